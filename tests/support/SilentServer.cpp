/*
 * Runs the hanging server with plain sockets. The constructor binds a listener to a free loopback
 * port and starts serve() on a thread of its own. That thread accepts connections and keeps their
 * descriptors under the mutex; it never reads from them or writes to them. close() sets the stop
 * flag and joins the thread first, and only then closes the listener and the held connections, so
 * no accept can add a descriptor after the list is emptied.
 */
#include "support/SilentServer.h"

#include <QElapsedTimer>
#include <QString>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vtest {

SilentServer::SilentServer() {
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listener < 0) {
        return;
    }
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    // The port in a is left zero, so the kernel picks a free one; getsockname then writes the
    // chosen port back into a, where m_port reads it.
    if (::bind(m_listener, reinterpret_cast<sockaddr*>(&a), len) != 0 ||
        ::listen(m_listener, 64) != 0 ||
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
        ::close(m_listener);
        m_listener = -1;
        return;
    }
    m_port = ntohs(a.sin_port);
    m_thread = std::thread(&SilentServer::serve, this);
}

SilentServer::~SilentServer() {
    close();
}

QString SilentServer::hostAndPort() const {
    return QStringLiteral("127.0.0.1/%1").arg(m_port);
}

// m_count only grows, so polling it every 5 ms is enough.
bool SilentServer::waitForConnections(int count, int ms) const {
    QElapsedTimer t;
    t.start();
    while (m_count.load() < count) {
        if (t.elapsed() >= ms) {
            return false;
        }
        QThread::msleep(5);
    }
    return true;
}

void SilentServer::serve() {
    pollfd p{m_listener, POLLIN, 0};
    while (!m_stop.load()) {
        // A short wait, so that close() is seen soon.
        if (::poll(&p, 1, 20) <= 0 || !(p.revents & POLLIN)) {
            continue;
        }
        const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            continue;
        }
        std::lock_guard lock(m_mutex);
        m_connections.push_back(fd);
        ++m_count;
    }
}

void SilentServer::close() {
    // Setting the flag before the join lets the serve loop see it at its next 20 ms poll.
    m_stop = true;
    if (m_thread.joinable()) {
        m_thread.join();
    }
    if (m_listener >= 0) {
        ::close(m_listener); // connections still queued in it are reset
        m_listener = -1;
    }
    std::lock_guard lock(m_mutex);
    for (int fd : m_connections) {
        ::shutdown(fd, SHUT_RDWR);
        ::close(fd);
    }
    m_connections.clear();
}

} // namespace vtest
