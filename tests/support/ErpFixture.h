#pragma once

// Test support: builds ERP databases as the gadget finds them (character set WIN1252, dialect
// 3, the tables PEDIDOC, CDOPERC, FILIAIS and TIPOVENDA) and fills them with the rows a test
// names. It writes, being test support; the product never does.

#include <QDate>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <optional>

namespace vtest {

// The loopback server the database tests may use, from VORTENA_FB_HOST, VORTENA_FB_PORT and
// VORTENA_FB_PASSWORD (SYSDBA's password). Empty when VORTENA_FB_HOST is not set.
struct FbServer {
    QString host;
    int port = 3050;
    QString password;

    // "host/port:path", a name the client sends to this server.
    QString databaseName(const QString& path) const;
};
std::optional<FbServer> loopbackServer();

// The password embedded tests pass. The engine ignores it, but when it cannot open a plain path
// the client offers the login to a server on this machine too, and a server slows down after a
// run of refused logins: so this is the loopback server's password when there is one.
QString localPassword();

// A folder for fixture databases, removed with everything in it at the end. For a server's
// databases the folder is open to every user, so that the server's own account can create
// files in it.
class TempDbDir {
public:
    explicit TempDbDir(bool forServer = false);
    bool isValid() const { return m_dir.isValid(); }
    // A path in the folder that no file has yet.
    QString freshPath(const QString& stem = QStringLiteral("erp"));

private:
    QTemporaryDir m_dir;
    int m_count = 0;
};

// One order of PEDIDOC. Defaults make a plain invoiced sale of branch "001"; a test sets what
// its case is about.
struct Pedido {
    QString codEmpresa = QStringLiteral("001");
    QDate dataPedido = QDate(2024, 5, 2);
    std::optional<QDate> dataFatura = QDate(2024, 5, 2); // nullopt: NULL
    double totalPedido = 100.0;
    std::optional<double> descontoTroca; // nullopt: NULL
    double frete = 0.0;
    QString tipoFrete = QStringLiteral("1");
    QString codOper = QStringLiteral("5102");
    std::optional<QString> faturado = QStringLiteral("S"); // nullopt: NULL
    QString codTVenda = QStringLiteral("001");
    QString tipoPedido = QStringLiteral("51");
};

class ErpFixture {
public:
    // Creates the database: a plain path opens in this process (embedded engine), a server
    // form ("host/port:/path") is created by that server. Raises plat::EIBError on failure.
    // The fixture stays attached until it is destroyed or detach() runs.
    explicit ErpFixture(const QString& databaseName, const QString& user = QStringLiteral("SYSDBA"),
                        const QString& password = localPassword());
    ~ErpFixture(); // detaches; a database made through a server is dropped
    ErpFixture(const ErpFixture&) = delete;
    ErpFixture& operator=(const ErpFixture&) = delete;

    const QString& databaseName() const { return m_databaseName; }

    // Runs one statement in a transaction of its own and commits it.
    void execute(const QString& sql);

    void addPedido(const Pedido& pedido);
    void addOperacao(const QString& codOper, const QString& mapaVenda = QStringLiteral("S"),
                     const QString& devVenda = QStringLiteral("N"));
    void addFilial(const QString& codEmpresa, const QString& nome,
                   const QString& ativa = QStringLiteral("S"));
    void addTipoVenda(const QString& codTVenda, const QString& descricao);

    // Leaves the database file in place and closes the fixture's attachment.
    void detach();
    // Drops the database file now.
    void drop();

    // SQL literal helpers.
    static QString quoted(const QString& text); // 'text' with quotes doubled
    static QString dateLiteral(const QDate& date);

private:
    struct Handle;
    std::unique_ptr<Handle> m_handle;
    QString m_databaseName;
    bool m_remote = false;
};

} // namespace vtest
