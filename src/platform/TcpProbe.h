#pragma once

#include <QString>

#include <chrono>
#include <optional>

// A look at a database server's TCP port before the database client connects to it. The
// client's connection timeout covers a server that takes the connection and then says
// nothing, but not the connection itself: a host whose packets are dropped (down behind a
// firewall) holds a connect for the kernel's SYN retries, over two minutes.
namespace plat::tcpprobe {

struct Server {
    QString host;
    QString port; // a number or a service name
};

// The server of a TCP database name ("host:path", "host/port:path", "[v6 address]/port:path");
// nothing for a local file or a name of another protocol.
std::optional<Server> serverOf(const QString& databaseName);

enum class Result { Reachable, Refused, TimedOut };

// Connects to the server's port without blocking and waits at most `limit` for the answer
// (the host name's look-up included when it answers at once); the connection is closed again
// straight away. Refused covers every answer that is not a connection (refused, unreachable,
// an unknown host): the client then fails at once on its own, with its own text.
Result probe(const Server& server, std::chrono::milliseconds limit);

} // namespace plat::tcpprobe
