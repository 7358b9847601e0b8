#pragma once

#include <QString>
#include <stdexcept>

namespace plat {

// Base of every error the platform layer raises. The message is meant for the user.
class Exception : public std::runtime_error {
public:
    explicit Exception(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const noexcept { return m_message; }

private:
    QString m_message;
};

// A text that could not be converted to a number, date or time.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// A file that could not be written, and why.
class EFileWriteError : public Exception {
public:
    enum class Cause { Other, DiskFull, NoPermission, NoFolder };
    explicit EFileWriteError(const QString& message, Cause cause = Cause::Other)
        : Exception(message), m_cause(cause) {}
    Cause cause() const noexcept { return m_cause; }

private:
    Cause m_cause;
};

// A profile (INI) file that could not be written, or a change that it cannot hold.
class EIniFileException : public EFileWriteError {
public:
    using EFileWriteError::EFileWriteError;
};

// An error reported by the database client library, with its own text.
class EIBError : public Exception {
public:
    EIBError(const QString& message, long gdsCode = 0, int sqlCode = 0)
        : Exception(message), m_gdsCode(gdsCode), m_sqlCode(sqlCode) {}
    // The client library's primary error code (isc_...), 0 when the error is ours.
    long gdsCode() const noexcept { return m_gdsCode; }
    int sqlCode() const noexcept { return m_sqlCode; }

private:
    long m_gdsCode;
    int m_sqlCode;
};

} // namespace plat
