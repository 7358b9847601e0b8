#pragma once

// Database and transaction objects over the Firebird client library (OO API of Firebird 3).
// They stand where the original's data-access components stood: a database named by a
// connection string and a list of parameter lines, and a transaction that can only read.

#include "platform/Errors.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace Firebird {
class IAttachment;
class ITransaction;
} // namespace Firebird

namespace plat {

class TIBTransaction;

// True for a name the client sends to a server ("host:path", "host/port:path",
// "\\\\host\\path"); false for a path that the embedded engine opens in this process.
bool isServerDatabaseName(const QString& name);

class TIBDatabase {
public:
    TIBDatabase();
    ~TIBDatabase(); // detaches (rolling back an active transaction first)
    TIBDatabase(const TIBDatabase&) = delete;
    TIBDatabase& operator=(const TIBDatabase&) = delete;

    // A file path (embedded engine) or a server form such as "host:/path", "host/port:/path".
    QString DatabaseName() const { return m_databaseName; }
    void setDatabaseName(const QString& name) { m_databaseName = name; }

    // Parameter lines "name=value". Known names: user_name, password, lc_ctype, sql_role_name.
    QStringList& Params() { return m_params; }
    const QStringList& Params() const { return m_params; }
    // Sets the lines from one text split at carriage returns and line feeds.
    void setParamsText(const QString& text);

    bool LoginPrompt() const { return m_loginPrompt; } // never asks: kept for the record
    void setLoginPrompt(bool value) { m_loginPrompt = value; }

    TIBTransaction* DefaultTransaction() const { return m_defaultTransaction; }
    // The database keeps track of the transaction, so that either may be destroyed first.
    void setDefaultTransaction(TIBTransaction* transaction);

    // Seconds the client waits for a server to answer an attach; 0 leaves the client default.
    // Sent as the connection's own "ConnectionTimeout" setting.
    int ConnectionTimeout() const { return m_connectionTimeout; }
    void setConnectionTimeout(int seconds) { m_connectionTimeout = seconds; }

    bool Connected() const;
    // true attaches (raises EIBError on failure), false detaches (nothing when not attached).
    void setConnected(bool value);

    Firebird::IAttachment* attachment() const;

private:
    friend class TIBTransaction;
    void transactionDestroyed(TIBTransaction* transaction);
    void rollbackTransactions(); // every active transaction started on this attachment

    struct Handle;
    std::unique_ptr<Handle> m_handle;
    QString m_databaseName;
    QStringList m_params;
    bool m_loginPrompt = true;
    int m_connectionTimeout = 0;
    TIBTransaction* m_defaultTransaction = nullptr;
};

// A read-only transaction (snapshot). Nothing is ever committed.
class TIBTransaction {
public:
    TIBTransaction();
    ~TIBTransaction(); // rolls back when active
    TIBTransaction(const TIBTransaction&) = delete;
    TIBTransaction& operator=(const TIBTransaction&) = delete;

    TIBDatabase* DefaultDatabase() const { return m_database; }
    void setDefaultDatabase(TIBDatabase* database);

    bool Active() const;
    // Changing the database of an active transaction is an error.
    // true starts the transaction on the attached database (EIBError when not attached);
    // false rolls back an active transaction.
    void setActive(bool value);

    Firebird::ITransaction* transaction() const;

private:
    friend class TIBDatabase;
    // The database detaches or goes away: roll back what was started on it; when it is going
    // away, forget it too.
    void rollbackQuietly();
    void databaseDestroyed(TIBDatabase* database);
    void link(TIBDatabase* database);
    void unlinkIfUnused(TIBDatabase* database);

    struct Handle;
    std::unique_ptr<Handle> m_handle;
    TIBDatabase* m_database = nullptr;
};

} // namespace plat
