#pragma once

// A TCP port on 127.0.0.1 that takes every connection and never sends a byte: a database server
// that hangs. Connections are accepted on a thread of the server's own, so they complete and
// are counted even while the test's thread is blocked (for instance in a client call that
// waits for the answer). Plain sockets: no event loop and no network module needed.
//
// close() ends the hang: the listener and every connection it holds are closed, and a client
// still waiting sees the connection end and fails at once. The destructor does the same, so a
// worker thread of the code under test never outlives the test waiting for an answer.

#include <QString>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace vtest {

class SilentServer {
public:
    SilentServer();
    ~SilentServer();
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

    // The port it listens on; 0 when the socket could not be set up.
    quint16 port() const { return m_port; }
    // "127.0.0.1/<port>", the server part of a remote database name.
    QString hostAndPort() const;

    // Connections taken so far.
    int connectionCount() const { return m_count.load(); }
    // Waits up to `ms` for at least `count` connections; true when they came.
    bool waitForConnections(int count, int ms) const;

    // Closes the listener and every connection: later connections are refused, waiting
    // clients see the end of their connection.
    void close();

private:
    void serve();

    int m_listener = -1;
    quint16 m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_count{0};
    std::mutex m_mutex;
    std::vector<int> m_connections;
    std::thread m_thread;
};

} // namespace vtest
