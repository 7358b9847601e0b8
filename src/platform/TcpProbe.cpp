/*
 * Decides from a database name whether the database client would reach a server over TCP, and if
 * so tries that server's port first. serverOf splits the name into a host and a port, with 3050
 * when the name gives none. probe resolves that pair and tries each resolved address in turn
 * through tentaEndereco. One time budget covers the look-up and every attempt, and probe stops at
 * the first address that connects.
 */
#include "platform/TcpProbe.h"

#include <QElapsedTimer>

#include <cerrno>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace plat::tcpprobe {

std::optional<Server> serverOf(const QString& databaseName) {
    const QString name = databaseName.trimmed();
    if (name.startsWith(QLatin1String("\\\\")) || name.startsWith(u'/')) {
        return std::nullopt; // named pipes, or a local absolute path
    }
    Server s;
    qsizetype fim = 0;
    if (name.startsWith(u'[')) {
        const qsizetype fecha = name.indexOf(u']');
        if (fecha < 0) {
            return std::nullopt;
        }
        // For "[::1]/3050:path" the host is "::1" and fim lands on the '/' after the bracket.
        s.host = name.mid(1, fecha - 1);
        fim = fecha + 1;
    } else {
        // An unbracketed host ends at the first ':' or '/'; for "db:/data/x.fdb" the host is "db"
        // and fim is 2.
        while (fim < name.size() && name.at(fim) != u':' && name.at(fim) != u'/') {
            ++fim;
        }
        s.host = name.left(fim);
    }
    // A '/' right after the host brings a port that runs up to the next ':', so "srv/4050:x" gives
    // port "4050".
    if (fim < name.size() && name.at(fim) == u'/') {
        const qsizetype doisPontos = name.indexOf(u':', fim);
        if (doisPontos < 0) {
            return std::nullopt;
        }
        s.port = name.mid(fim + 1, doisPontos - fim - 1);
        fim = doisPontos;
    }
    // "C:\..." is a drive letter; a name without ':' after the host is a local file.
    if (fim >= name.size() || name.at(fim) != u':' || s.host.size() < 2) {
        return std::nullopt;
    }
    if (s.port.isEmpty()) {
        s.port = QStringLiteral("3050");
    }
    return s;
}

namespace {

// One non-blocking connect to one address; Refused when it fails at once.
Result tentaEndereco(const addrinfo& a, int msRestantes) {
    const int fd = ::socket(a.ai_family, a.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                            a.ai_protocol);
    if (fd < 0) {
        return Result::Refused;
    }
    Result r = Result::Refused;
    if (::connect(fd, a.ai_addr, a.ai_addrlen) == 0) {
        r = Result::Reachable;
    } else if (errno == EINPROGRESS) {
        // Writability signals that the pending connect finished, either way; SO_ERROR then tells
        // success from failure.
        pollfd p{fd, POLLOUT, 0};
        int n;
        do {
            // A retry after EINTR waits the full msRestantes again rather than what is left of it.
            n = ::poll(&p, 1, msRestantes);
        } while (n < 0 && errno == EINTR);
        // A poll error other than EINTR leaves r as Refused.
        if (n == 0) {
            r = Result::TimedOut;
        } else if (n > 0) {
            int erro = 0;
            socklen_t tam = sizeof erro;
            ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &erro, &tam);
            r = erro == 0 ? Result::Reachable : Result::Refused;
        }
    }
    ::close(fd);
    return r;
}

} // namespace

Result probe(const Server& server, std::chrono::milliseconds limit) {
    QElapsedTimer relogio;
    relogio.start();
    addrinfo dica{};
    dica.ai_family = AF_UNSPEC;
    dica.ai_socktype = SOCK_STREAM;
    addrinfo* enderecos = nullptr;
    if (::getaddrinfo(server.host.toUtf8().constData(), server.port.toUtf8().constData(), &dica,
                      &enderecos) != 0) {
        return Result::Refused;
    }
    Result r = Result::Refused;
    for (const addrinfo* a = enderecos; a; a = a->ai_next) {
        // The budget counts time already spent in getaddrinfo and on earlier addresses: with a
        // 2000 ms limit and 1500 ms of look-up, the first address gets 500 ms.
        const qint64 restante = limit.count() - relogio.elapsed();
        if (restante <= 0) {
            r = Result::TimedOut;
            break;
        }
        // Each address's result replaces the previous one, so without a Reachable the outcome is
        // that of the last address tried.
        r = tentaEndereco(*a, int(restante));
        if (r == Result::Reachable) {
            break;
        }
    }
    ::freeaddrinfo(enderecos);
    return r;
}

} // namespace plat::tcpprobe
