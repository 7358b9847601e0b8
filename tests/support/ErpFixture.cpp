/*
 * Builds and tears down the ERP test database through the Firebird OO API. Server settings come
 * from environment variables, and TempDbDir hands out numbered database paths. ErpFixture creates
 * the database, runs the schema script one statement at a time, and inserts rows through
 * execute(), each in its own transaction. Its destructor drops a server database but only detaches
 * an embedded one. After an earlier detach() or drop() the destructor has nothing left to do.
 */
#include "support/ErpFixture.h"

#include "platform/FbClient.h"
#include "platform/IBDatabase.h"

#include <QFile>
#include <QLocale>

namespace vtest {

using namespace Firebird;
namespace fb = plat::fb;

// For example, host "localhost", port 3050 and path "/tmp/a.fdb" give "localhost/3050:/tmp/a.fdb".
QString FbServer::databaseName(const QString& path) const {
    return QStringLiteral("%1/%2:%3").arg(host).arg(port).arg(path);
}

// There is no server unless VORTENA_FB_HOST is set. A port that is missing, not a number, or not
// positive leaves the struct's own port unchanged.
std::optional<FbServer> loopbackServer() {
    const QString host = qEnvironmentVariable("VORTENA_FB_HOST");
    if (host.isEmpty()) {
        return std::nullopt;
    }
    FbServer s;
    s.host = host;
    bool ok = false;
    const int port = qEnvironmentVariable("VORTENA_FB_PORT").toInt(&ok);
    if (ok && port > 0) {
        s.port = port;
    }
    s.password = qEnvironmentVariable("VORTENA_FB_PASSWORD");
    return s;
}

// Uses the configured server password when one is set and non-empty, and "masterkey" otherwise.
QString localPassword() {
    const auto server = loopbackServer();
    return server && !server->password.isEmpty() ? server->password : QStringLiteral("masterkey");
}

TempDbDir::TempDbDir(bool forServer) {
    // For a server database the folder is opened to read, write and search by every user, so a
    // server process running under another account can create the file there.
    if (forServer && m_dir.isValid()) {
        QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                QFile::ReadGroup | QFile::WriteGroup |
                                                QFile::ExeGroup | QFile::ReadOther |
                                                QFile::WriteOther | QFile::ExeOther);
    }
}

QString TempDbDir::freshPath(const QString& stem) {
    // The pre-increment makes the first path "<stem>-1.fdb" and the next "<stem>-2.fdb", so every
    // call within one folder gives a new name.
    return m_dir.filePath(QStringLiteral("%1-%2.fdb").arg(stem).arg(++m_count));
}

// ---------------------------------------------------------------------------------------------

struct ErpFixture::Handle {
    fb::Ref<IAttachment> attachment;
};

namespace {

// The project's ERP schema (scripts/sql/erp-schema.sql), one statement at a time.
QStringList schemaStatements() {
    QFile file(QStringLiteral(VORTENA_ERP_SCHEMA_SQL));
    if (!file.open(QIODevice::ReadOnly)) {
        throw plat::EIBError(QStringLiteral("cannot read ") + file.fileName());
    }
    QString text;
    // Only lines whose first non-blank text is "--" are dropped. A comment that follows code on
    // the same line stays in the text.
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        if (!line.trimmed().startsWith(QLatin1String("--"))) {
            text += line + u'\n';
        }
    }
    QStringList statements;
    // Every ';' ends a statement. Empty pieces and COMMIT are skipped because execute() already
    // commits each statement.
    for (const QString& part : text.split(u';')) {
        const QString sql = part.trimmed();
        if (!sql.isEmpty() && sql.compare(QLatin1String("COMMIT"), Qt::CaseInsensitive) != 0) {
            statements << sql;
        }
    }
    return statements;
}

QString amount(double value) {
    // Four fixed decimals with a dot, whatever the locale: 2500.5 becomes "2500.5000".
    return QString::number(value, 'f', 4);
}

} // namespace

ErpFixture::ErpFixture(const QString& databaseName, const QString& user, const QString& password)
    : m_handle(std::make_unique<Handle>()), m_databaseName(databaseName),
      m_remote(plat::isServerDatabaseName(databaseName)) {
    fb::DpbBuilder dpb;
    dpb.addString(isc_dpb_user_name, user.toUtf8());
    dpb.addString(isc_dpb_password, password.toUtf8());
    // The fixture speaks UTF-8; the engine converts to each column's character set.
    dpb.addString(isc_dpb_lc_ctype, "UTF8");
    dpb.addString(isc_dpb_set_db_charset, "WIN1252");
    dpb.addInt(isc_dpb_sql_dialect, 3);
    dpb.addInt(isc_dpb_page_size, 8192);
    // A force_write of 0 turns off synchronous writes for the new database.
    dpb.addInt(isc_dpb_force_write, 0);

    fb::Status status;
    const QByteArray name = fb::toClient(databaseName);
    IAttachment* a =
        fb::provider()->createDatabase(status.get(), name.constData(), dpb.length(), dpb.buffer());
    // The partial attachment is released before check() throws, so a failed creation ends the
    // constructor by exception with nothing attached.
    if (status.failed()) {
        if (a) {
            a->release();
        }
        status.check();
    }
    m_handle->attachment.reset(a);
    // The schema runs only after the attachment is stored, because execute() throws while it is
    // null.
    for (const QString& ddl : schemaStatements()) {
        execute(ddl);
    }
}

ErpFixture::~ErpFixture() {
    // Errors are only logged, since the destructor must not throw.
    try {
        if (m_remote) {
            drop();
        } else {
            detach();
        }
    } catch (const plat::Exception& e) {
        qWarning("ErpFixture: %s", qPrintable(e.message()));
    }
}

void ErpFixture::execute(const QString& sql) {
    if (!m_handle->attachment) {
        throw plat::EIBError(QStringLiteral("The fixture is detached"));
    }
    fb::Status status;
    IAttachment* att = m_handle->attachment.get();
    // Each statement gets its own transaction, committed at once, so later statements see the
    // tables made by earlier DDL.
    fb::Ref<ITransaction> tra(att->startTransaction(status.get(), 0, nullptr));
    status.check();
    const QByteArray text = sql.toUtf8();
    att->execute(status.get(), tra.get(), unsigned(text.size()), text.constData(), SQL_DIALECT_V6,
                 nullptr, nullptr, nullptr, nullptr);
    // On failure the transaction is rolled back and the engine's error is rethrown. take() runs
    // only after a rollback or commit that succeeded.
    if (status.failed()) {
        fb::Status rb;
        tra->rollback(rb.get());
        if (!rb.failed()) {
            tra.take();
        }
        status.check();
    }
    tra->commit(status.get());
    status.check();
    tra.take();
}

// Doubles each single quote, so O'Brien becomes 'O''Brien'.
QString ErpFixture::quoted(const QString& text) {
    QString s = text;
    s.replace(u'\'', QStringLiteral("''"));
    return u'\'' + s + u'\'';
}

// For example, 2001-03-01 becomes DATE '2001-03-01'.
QString ErpFixture::dateLiteral(const QDate& date) {
    return QStringLiteral("DATE '%1'").arg(date.toString(QStringLiteral("yyyy-MM-dd")));
}

void ErpFixture::addPedido(const Pedido& p) {
    const QString null = QStringLiteral("NULL");
    // The first arg() call fills %1 to %9 and the second fills %10 and %11. Optional fields that
    // are unset are written as NULL.
    execute(QStringLiteral("INSERT INTO PEDIDOC (CODEMPRESA, DATAPEDIDO, DATAFATURA, TOTALPEDIDO,"
                           " DESCONTOTROCA, FRETE, TIPOFRETE, CODOPER, FATURADO, CODTVENDA,"
                           " TIPOPEDIDO) VALUES (%1, %2, %3, %4, %5, %6, %7, %8, %9, %10, %11)")
                .arg(quoted(p.codEmpresa), dateLiteral(p.dataPedido),
                     p.dataFatura ? dateLiteral(*p.dataFatura) : null, amount(p.totalPedido),
                     p.descontoTroca ? amount(*p.descontoTroca) : null, amount(p.frete),
                     quoted(p.tipoFrete), quoted(p.codOper),
                     p.faturado ? quoted(*p.faturado) : null)
                .arg(quoted(p.codTVenda), quoted(p.tipoPedido)));
}

void ErpFixture::addOperacao(const QString& codOper, const QString& mapaVenda,
                             const QString& devVenda) {
    execute(QStringLiteral("INSERT INTO CDOPERC (CODOPER, MAPAVENDA, DEVVENDA) VALUES (%1, %2, %3)")
                .arg(quoted(codOper), quoted(mapaVenda), quoted(devVenda)));
}

void ErpFixture::addFilial(const QString& codEmpresa, const QString& nome, const QString& ativa) {
    execute(QStringLiteral(
                "INSERT INTO FILIAIS (CODEMPRESA, NOMEEMPRESA, FILIALATIVA) VALUES (%1, %2, %3)")
                .arg(quoted(codEmpresa), quoted(nome), quoted(ativa)));
}

void ErpFixture::addTipoVenda(const QString& codTVenda, const QString& descricao) {
    execute(QStringLiteral("INSERT INTO TIPOVENDA (CODTVENDA, DESCRICAO) VALUES (%1, %2)")
                .arg(quoted(codTVenda), quoted(descricao)));
}

void ErpFixture::detach() {
    // Calling this a second time does nothing. If the detach fails, the handle is still cleared
    // before the error is thrown, so the fixture counts as detached either way.
    if (!m_handle->attachment) {
        return;
    }
    fb::Status status;
    m_handle->attachment->detach(status.get());
    if (!status.failed()) {
        m_handle->attachment.take();
        return;
    }
    m_handle->attachment.reset();
    status.check();
}

void ErpFixture::drop() {
    // Like detach(), this returns at once when nothing is attached, and it clears the handle
    // before throwing when the drop fails.
    if (!m_handle->attachment) {
        return;
    }
    fb::Status status;
    m_handle->attachment->dropDatabase(status.get());
    if (!status.failed()) {
        m_handle->attachment.take();
        return;
    }
    m_handle->attachment.reset();
    status.check();
}

} // namespace vtest
