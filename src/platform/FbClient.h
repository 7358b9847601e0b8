#pragma once

// Internal helpers over the Firebird client library (OO API): the master interface, a status
// object that turns a failed call into plat::EIBError with the client's own text, and small
// owners for the library's reference-counted interfaces. Not for use outside the platform
// layer and its test support.

#include "platform/Errors.h"

#include <firebird/Interface.h>

#include <QByteArray>
#include <QString>

namespace plat::fb {

Firebird::IMaster* master();
Firebird::IUtil* util();
// The dispatcher (every provider: remote, embedded engine, loopback); one for the process.
Firebird::IProvider* provider();

// The client's formatted text of a status, its primary gds code (0 when none) and its SQL code.
QString formatStatus(Firebird::IStatus* status);
long primaryCode(const Firebird::IStatus* status);
EIBError toError(Firebird::IStatus* status);

// Codes that mean the connection to the database is gone (server down, network broken,
// database shut down): nothing on that connection can be undone or finished any more.
bool isConnectionLost(long gdsCode);

// A status for one or more calls. check() raises EIBError when the last call failed.
class Status {
public:
    Status();
    ~Status();
    Status(const Status&) = delete;
    Status& operator=(const Status&) = delete;

    Firebird::CheckStatusWrapper* get() { return &m_wrapper; }
    bool failed() const;
    void check();
    void clear() { m_wrapper.init(); }

private:
    Firebird::IStatus* m_status;
    Firebird::CheckStatusWrapper m_wrapper;
};

// Owns one reference of a Firebird interface and releases it at the end of its life.
template <class T> class Ref {
public:
    Ref() = default;
    explicit Ref(T* p) : m_p(p) {}
    ~Ref() { reset(); }
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    Ref(Ref&& other) noexcept : m_p(other.take()) {}
    Ref& operator=(Ref&& other) noexcept {
        if (this != &other) {
            reset(other.take());
        }
        return *this;
    }

    T* get() const { return m_p; }
    T* operator->() const { return m_p; }
    explicit operator bool() const { return m_p != nullptr; }
    // Gives up the reference without releasing it (after a call such as free() or detach()
    // that released the interface itself).
    T* take() {
        T* p = m_p;
        m_p = nullptr;
        return p;
    }
    void reset(T* p = nullptr) {
        if (m_p) {
            m_p->release();
        }
        m_p = p;
    }

private:
    T* m_p = nullptr;
};

// Builds a database parameter block; values are passed as the bytes the client expects.
class DpbBuilder {
public:
    DpbBuilder();
    ~DpbBuilder();
    DpbBuilder(const DpbBuilder&) = delete;
    DpbBuilder& operator=(const DpbBuilder&) = delete;

    void addString(unsigned char tag, const QByteArray& value);
    void addInt(unsigned char tag, int value);
    const unsigned char* buffer();
    unsigned length();

private:
    Status m_status;
    Firebird::IXpbBuilder* m_builder;
};

// Text for the client library (file names, SQL with no literals outside ASCII).
QByteArray toClient(const QString& text);

} // namespace plat::fb
