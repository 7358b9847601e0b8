#include "platform/IBDatabase.h"

#include "platform/EndSignals.h"
#include "platform/FbClient.h"

#include <algorithm>
#include <vector>

namespace plat {

using namespace Firebird;

namespace {

template <class T> void addOnce(std::vector<T*>& list, T* item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) {
        list.push_back(item);
    }
}

template <class T> void removeAll(std::vector<T*>& list, T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

// Read only, snapshot of committed data, waiting on locks. Nothing is ever written.
const unsigned char kReadOnlyTpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_concurrency,
                                      isc_tpb_wait};

} // namespace

// ---------------------------------------------------------------------------------------------

struct TIBDatabase::Handle {
    fb::Ref<IAttachment> attachment;
    std::vector<TIBTransaction*> transactions; // those that name this database, either way
};

struct TIBTransaction::Handle {
    fb::Ref<ITransaction> transaction;
    std::vector<TIBDatabase*> databases; // those that name this transaction, either way
};

// ---------------------------------------------------------------------------------------------

TIBDatabase::TIBDatabase() : m_handle(std::make_unique<Handle>()) {}

TIBDatabase::~TIBDatabase() {
    try {
        setConnected(false);
    } catch (const Exception&) {
        // Going away regardless; the attachment reference was dropped by setConnected.
    }
    const std::vector<TIBTransaction*> transactions = m_handle->transactions;
    for (TIBTransaction* t : transactions) {
        t->databaseDestroyed(this);
    }
}

bool isServerDatabaseName(const QString& name) {
    if (name.startsWith(QLatin1String("\\\\"))) {
        return true;
    }
    const qsizetype colon = name.indexOf(u':');
    // "C:\..." is a drive letter, not a host; an absolute path has no host at all.
    return colon > 1 && !name.startsWith(u'/');
}

void TIBDatabase::setParamsText(const QString& text) {
    QString lines = text;
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    lines.replace(u'\r', u'\n');
    m_params = lines.split(u'\n');
}

void TIBDatabase::setDefaultTransaction(TIBTransaction* transaction) {
    if (transaction == m_defaultTransaction) {
        return;
    }
    TIBTransaction* old = m_defaultTransaction;
    m_defaultTransaction = transaction;
    if (old) {
        old->unlinkIfUnused(this);
    }
    if (transaction) {
        transaction->link(this);
    }
}

bool TIBDatabase::Connected() const {
    return bool(m_handle->attachment);
}

IAttachment* TIBDatabase::attachment() const {
    return m_handle->attachment.get();
}

void TIBDatabase::transactionDestroyed(TIBTransaction* transaction) {
    removeAll(m_handle->transactions, transaction);
    if (m_defaultTransaction == transaction) {
        m_defaultTransaction = nullptr;
    }
}

void TIBDatabase::rollbackTransactions() {
    const std::vector<TIBTransaction*> transactions = m_handle->transactions;
    for (TIBTransaction* t : transactions) {
        if (t->m_database == this && t->Active()) {
            t->setActive(false);
        }
    }
}

namespace {

// The parameter block of an attach from the parameter lines. Messages name a parameter but
// never show a value (one of them is the password).
// Without the password when the embedded engine is asked directly: it does not check one, and
// leaving it out spares the client the password handshake.
void buildDpb(fb::DpbBuilder& dpb, const QStringList& params, int connectionTimeout,
              bool embeddedOnly = false) {
    for (const QString& line : params) {
        if (line.trimmed().isEmpty()) {
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0) {
            throw EIBError(QStringLiteral("Linha de parâmetro do banco de dados sem '=' (linha %1)")
                               .arg(params.indexOf(line) + 1));
        }
        QString name = line.left(eq).trimmed().toLower();
        if (name.startsWith(QLatin1String("isc_dpb_"))) {
            name = name.mid(8);
        }
        const QString value = line.mid(eq + 1);
        if (name == QLatin1String("user_name")) {
            dpb.addString(isc_dpb_user_name, value.toUtf8());
        } else if (name == QLatin1String("password")) {
            if (!embeddedOnly) {
                dpb.addString(isc_dpb_password, value.toUtf8());
            }
        } else if (name == QLatin1String("lc_ctype")) {
            dpb.addString(isc_dpb_lc_ctype, value.trimmed().toLatin1());
        } else if (name == QLatin1String("sql_role_name")) {
            dpb.addString(isc_dpb_sql_role_name, value.toUtf8());
        } else {
            throw EIBError(QStringLiteral("Parâmetro do banco de dados desconhecido: \"%1\"").arg(name));
        }
    }
    QByteArray config;
    if (connectionTimeout > 0) {
        config += QByteArray("ConnectionTimeout=") + QByteArray::number(connectionTimeout) + '\n';
    }
    if (embeddedOnly) {
        config += "Providers=Engine12\n";
    }
    if (!config.isEmpty()) {
        dpb.addString(isc_dpb_config, config);
    }
}

// One attach with that parameter block; raises EIBError on failure.
IAttachment* attach(const QString& databaseName, fb::DpbBuilder& dpb) {
    fb::Status status;
    const QByteArray name = fb::toClient(databaseName);
    IAttachment* a =
        fb::provider()->attachDatabase(status.get(), name.constData(), dpb.length(), dpb.buffer());
    endsignals::reassert(); // the client, or the engine it has just loaded, may have taken them
    if (status.failed()) {
        if (a) {
            a->release();
        }
        status.check();
    }
    return a;
}

} // namespace

void TIBDatabase::setConnected(bool value) {
    if (value == Connected()) {
        return;
    }
    if (value) {
        if (m_databaseName.trimmed().isEmpty()) {
            throw EIBError(QStringLiteral("O nome do banco de dados não foi informado"));
        }
        if (!isServerDatabaseName(m_databaseName)) {
            // A local file: the embedded engine first. Where it cannot open the file (a
            // server holds it, say) the full attach below tries every provider.
            fb::DpbBuilder direct;
            buildDpb(direct, m_params, m_connectionTimeout, true);
            try {
                m_handle->attachment.reset(attach(m_databaseName, direct));
                return;
            } catch (const EIBError&) {
            }
        }
        fb::DpbBuilder dpb;
        buildDpb(dpb, m_params, m_connectionTimeout);
        m_handle->attachment.reset(attach(m_databaseName, dpb));
        return;
    }

    rollbackTransactions();
    fb::Status status;
    m_handle->attachment->detach(status.get());
    if (!status.failed()) {
        m_handle->attachment.take(); // detach released it
        return;
    }
    // The attachment is dropped either way, so that a later attach can start afresh. A
    // connection that is already gone is simply detached.
    m_handle->attachment.reset();
    if (!fb::isConnectionLost(fb::primaryCode(status.get()))) {
        status.check();
    }
}

// ---------------------------------------------------------------------------------------------

TIBTransaction::TIBTransaction() : m_handle(std::make_unique<Handle>()) {}

TIBTransaction::~TIBTransaction() {
    rollbackQuietly();
    const std::vector<TIBDatabase*> databases = m_handle->databases;
    for (TIBDatabase* d : databases) {
        d->transactionDestroyed(this);
    }
}

void TIBTransaction::link(TIBDatabase* database) {
    addOnce(m_handle->databases, database);
    addOnce(database->m_handle->transactions, this);
}

void TIBTransaction::unlinkIfUnused(TIBDatabase* database) {
    if (m_database == database || database->m_defaultTransaction == this) {
        return;
    }
    removeAll(m_handle->databases, database);
    removeAll(database->m_handle->transactions, this);
}

void TIBTransaction::setDefaultDatabase(TIBDatabase* database) {
    if (database == m_database) {
        return;
    }
    if (Active()) {
        throw EIBError(QStringLiteral("Não é possível trocar o banco de dados de uma transação ativa"));
    }
    TIBDatabase* old = m_database;
    m_database = database;
    if (old) {
        unlinkIfUnused(old);
    }
    if (database) {
        link(database);
    }
}

void TIBTransaction::databaseDestroyed(TIBDatabase* database) {
    if (m_database == database) {
        rollbackQuietly();
        m_database = nullptr;
    }
    removeAll(m_handle->databases, database);
}

bool TIBTransaction::Active() const {
    return bool(m_handle->transaction);
}

ITransaction* TIBTransaction::transaction() const {
    return m_handle->transaction.get();
}

void TIBTransaction::rollbackQuietly() {
    try {
        setActive(false);
    } catch (const Exception&) {
        // setActive dropped the handle; nothing more can be done here.
    }
}

void TIBTransaction::setActive(bool value) {
    if (value == Active()) {
        return;
    }
    if (value) {
        if (!m_database) {
            throw EIBError(QStringLiteral("A transação não tem banco de dados"));
        }
        if (!m_database->Connected()) {
            throw EIBError(QStringLiteral("O banco de dados não está conectado"));
        }
        fb::Status status;
        ITransaction* t = m_database->attachment()->startTransaction(
            status.get(), unsigned(sizeof kReadOnlyTpb), kReadOnlyTpb);
        if (status.failed()) {
            if (t) {
                t->release();
            }
            status.check();
        }
        m_handle->transaction.reset(t);
        return;
    }

    fb::Status status;
    m_handle->transaction->rollback(status.get());
    if (!status.failed()) {
        m_handle->transaction.take(); // rollback released it
        return;
    }
    m_handle->transaction.reset();
    if (!fb::isConnectionLost(fb::primaryCode(status.get()))) {
        status.check();
    }
}

} // namespace plat
