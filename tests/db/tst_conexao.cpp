// TConexao: the database name from the settings, the two parameter lines, opening and
// reopening, and the bounded attach against missing files, refused logins, closed ports and
// servers that never answer. Remote cases use the loopback server (VORTENA_FB_HOST) and only
// databases that server created.

#include "gadgets/TConexao.h"
#include "platform/FormatSettings.h"
#include "platform/IBQuery.h"
#include "support/ErpFixture.h"
#include "support/SilentServer.h"

#include <QElapsedTimer>
#include <QTest>
#include <QThread>

#include <arpa/inet.h>
#include <memory>
#include <netinet/in.h>
#include <optional>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

using namespace std::chrono_literals;
using vtest::ErpFixture;

namespace {

double countPedidos(TConexao& c) {
    plat::TIBQuery q;
    q.setDatabase(c.getBancoDados());
    q.setTransaction(c.getTransaction());
    q.SQL() << QStringLiteral("SELECT COUNT(*) AS N FROM PEDIDOC");
    q.Open();
    return q.FieldByName(QStringLiteral("N")).AsFloat();
}

// Collects what the process logs, to show that a password never reaches it.
QStringList g_logged;
// A port on 127.0.0.1 whose queue of connections waiting to be accepted is full: the kernel
// drops every further connection request, as a firewall that drops packets does.
class FilaCheia {
public:
    FilaCheia() {
        m_escuta = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t tam = sizeof a;
        if (m_escuta < 0 || ::bind(m_escuta, reinterpret_cast<sockaddr*>(&a), tam) != 0 ||
            ::listen(m_escuta, 0) != 0 ||
            ::getsockname(m_escuta, reinterpret_cast<sockaddr*>(&a), &tam) != 0) {
            return;
        }
        // A backlog of 0 holds one connection; a few more make sure the queue is full.
        for (int i = 0; i < 3; ++i) {
            const int c = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            ::connect(c, reinterpret_cast<sockaddr*>(&a), sizeof a);
            m_clientes.push_back(c);
        }
        QThread::msleep(100);
        m_porta = ntohs(a.sin_port);
    }
    ~FilaCheia() {
        for (const int c : m_clientes) {
            ::close(c);
        }
        if (m_escuta >= 0) {
            ::close(m_escuta);
        }
    }
    FilaCheia(const FilaCheia&) = delete;
    FilaCheia& operator=(const FilaCheia&) = delete;
    quint16 port() const { return m_porta; }

private:
    int m_escuta = -1;
    quint16 m_porta = 0;
    std::vector<int> m_clientes;
};

void collect(QtMsgType, const QMessageLogContext&, const QString& text) {
    g_logged << text;
}

} // namespace

class TstConexao : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        plat::setFormatSettings(plat::TFormatSettings::forLocale(QStringLiteral("pt_BR")));
    }

    void databaseName_data() {
        QTest::addColumn<QString>("locRem");
        QTest::addColumn<QString>("protocolo");
        QTest::addColumn<bool>("set");
        QTest::addColumn<QString>("expected");
        const QString path = QStringLiteral("C:\\ERP\\DADOS.FDB");
        QTest::newRow("local") << "L"
                               << "0" << true << path;
        QTest::newRow("empty is local") << ""
                                        << "1" << true << path;
        QTest::newRow("lower-case r is local") << "r"
                                               << "0" << true << path;
        QTest::newRow("R with blank is local") << "R "
                                               << "0" << true << path;
        QTest::newRow("TCP/IP") << "R"
                                << "0" << true << "srv01:C:\\ERP\\DADOS.FDB";
        QTest::newRow("named pipes") << "R"
                                     << "1" << true << "\\\\srv01\\C:\\ERP\\DADOS.FDB";
        QTest::newRow("SPX") << "R"
                             << "2" << true << "srv01@C:\\ERP\\DADOS.FDB";
        QTest::newRow("unknown protocol") << "R"
                                          << "3" << false << "";
        QTest::newRow("empty protocol") << "R"
                                        << "" << false << "";
        QTest::newRow("protocol with blank") << "R"
                                             << "0 " << false << "";
    }

    void databaseName() {
        QFETCH(QString, locRem);
        QFETCH(QString, protocolo);
        QFETCH(bool, set);
        QFETCH(QString, expected);
        TConexao c;
        c.setConfiguracao(locRem, protocolo, QStringLiteral("srv01"),
                          QStringLiteral("C:\\ERP\\DADOS.FDB"), QStringLiteral("SYSDBA"),
                          QStringLiteral("x"));
        QString nome = QStringLiteral("before");
        QCOMPARE(c.nomeBanco(nome), set);
        if (set) {
            QCOMPARE(nome, expected);
        }
    }

    void settingsReachTheDatabaseObject() {
        vtest::TempDbDir dir;
        const QString missing = dir.freshPath(QStringLiteral("missing"));
        TConexao c;
        c.setLimites(3, 1, 3000ms);
        QVERIFY(!c.conectado());

        // A remote setting with an unknown protocol on a new connection: no name, no attach.
        c.setConfiguracao(QStringLiteral("R"), QStringLiteral("7"), QStringLiteral("127.0.0.1"),
                          missing, QStringLiteral("SYSDBA"), QStringLiteral("segredo"));
        QVERIFY(!c.conectarBanco());
        QCOMPARE(c.getBancoDados()->DatabaseName(), QString());
        QCOMPARE(c.tentativasFeitas(), 1);

        // From here no attach is attempted (no time for one): the settings alone are checked.
        c.setLimites(1, 1, 0ms);

        // An empty password still gives the second line.
        c.getBancoDados()->Params() << QStringLiteral("lc_ctype=UTF8");
        c.setConfiguracao(QStringLiteral("L"), QString(), QString(), missing,
                          QStringLiteral("SYSDBA"), QString());
        QVERIFY(!c.conectarBanco());
        QCOMPARE(c.getBancoDados()->DatabaseName(), missing);
        QCOMPARE(c.getBancoDados()->Params(),
                 (QStringList{QStringLiteral("user_name=SYSDBA"), QStringLiteral("password=")}));
        QVERIFY(!c.getBancoDados()->LoginPrompt());
        QCOMPARE(c.getBancoDados()->DefaultTransaction(), c.getTransaction());
        QCOMPARE(c.getTransaction()->DefaultDatabase(), c.getBancoDados());

        // An unknown protocol later keeps the name set before.
        c.setConfiguracao(QStringLiteral("R"), QStringLiteral("9"), QStringLiteral("127.0.0.1"),
                          QStringLiteral("/elsewhere.fdb"), QStringLiteral("SYSDBA"),
                          QStringLiteral("segredo"));
        QVERIFY(!c.conectarBanco());
        QCOMPARE(c.getBancoDados()->DatabaseName(), missing);
        QCOMPARE(c.getBancoDados()->Params().value(1), QStringLiteral("password=segredo"));
        QCOMPARE(c.tentativasFeitas(), 0);
    }

    void embeddedOpenAndReopen() {
        vtest::TempDbDir dir;
        ErpFixture erp(dir.freshPath());
        erp.addPedido({});
        TConexao c;
        c.setConfiguracao(QStringLiteral("L"), QStringLiteral("0"), QStringLiteral("ignored"),
                          erp.databaseName(), QStringLiteral("SYSDBA"), vtest::localPassword());
        QElapsedTimer t;
        t.start();
        QVERIFY(c.conectarBanco());
        qInfo("embedded attach and start: %lld ms", t.elapsed());
        QVERIFY(c.conectado());
        QVERIFY(c.getTransaction()->Active());
        QCOMPARE(countPedidos(c), 1.0);

        // A reopening reads in a new transaction, so it sees what was committed meanwhile.
        erp.addPedido({});
        QCOMPARE(countPedidos(c), 1.0);
        QVERIFY(c.conectarBanco());
        QVERIFY(c.conectado());
        QVERIFY(c.getTransaction()->Active());
        QCOMPARE(countPedidos(c), 2.0);

        // A wrong path afterwards: false, not retried, detached and inactive.
        c.setConfiguracao(QStringLiteral("L"), QString(), QString(),
                          dir.freshPath(QStringLiteral("missing")), QStringLiteral("SYSDBA"),
                          vtest::localPassword());
        t.restart();
        QVERIFY(!c.conectarBanco());
        const qint64 ms = t.elapsed();
        qInfo("missing file: %lld ms", ms);
        // Known at once: well inside the 5 s that a single attempt may wait.
        QVERIFY2(ms < 5000, qPrintable(QString::number(ms)));
        QCOMPARE(c.tentativasFeitas(), 1);
        QVERIFY(!c.conectado());
        QVERIFY(!c.getTransaction()->Active());
        QVERIFY_THROWS_EXCEPTION(plat::EIBError, countPedidos(c));
    }

    void unreachableServer_data() {
        QTest::addColumn<QString>("servidor");
        QTest::addColumn<int>("tentativas");
        QTest::addColumn<int>("totalMs");
        QTest::addColumn<int>("attempts");
        QTest::addColumn<qint64>("atLeastMs");
        QTest::newRow("never answers") << "silent" << 2 << 3000 << 2 << qint64(1000);
        // The total bound ends the attempts before their number does.
        QTest::newRow("never answers, total bound") << "silent" << 5 << 2500 << 2 << qint64(2000);
        QTest::newRow("closed port") << "closed" << 2 << 3000 << 2 << qint64(0);
        // Connection requests that are never answered (a host behind a firewall that drops
        // them): without a look at the port first, each attempt waits for the kernel's
        // retries, over two minutes.
        QTest::newRow("requests dropped") << "dropping" << 2 << 3000 << 2 << qint64(1000);
    }

    void unreachableServer() {
        QFETCH(QString, servidor);
        QFETCH(int, tentativas);
        QFETCH(int, totalMs);
        QFETCH(int, attempts);
        QFETCH(qint64, atLeastMs);
        vtest::SilentServer server;
        std::optional<FilaCheia> fila;
        QString hostAndPort = server.hostAndPort();
        QVERIFY(server.port() != 0);
        if (servidor != QLatin1String("silent")) {
            server.close();
        }
        if (servidor == QLatin1String("dropping")) {
            fila.emplace();
            QVERIFY(fila->port() != 0);
            hostAndPort = QStringLiteral("127.0.0.1/%1").arg(fila->port());
        }
        TConexao c;
        c.setLimites(tentativas, 1, std::chrono::milliseconds(totalMs));
        c.setConfiguracao(QStringLiteral("R"), QStringLiteral("0"), hostAndPort,
                          QStringLiteral("/srv/erp.fdb"), QStringLiteral("SYSDBA"),
                          vtest::localPassword());
        QElapsedTimer t;
        t.start();
        QVERIFY(!c.conectarBanco());
        const qint64 ms = t.elapsed();
        qInfo("%s: %lld ms", qPrintable(servidor), ms);
        QVERIFY2(ms >= atLeastMs && ms < 8000, qPrintable(QString::number(ms)));
        QCOMPARE(c.tentativasFeitas(), attempts); // neither is a reason to give up early
        if (servidor == QLatin1String("silent")) {
            // Each attempt reached it twice, the look at the port and the client, and waited.
            QCOMPARE(server.connectionCount(), 2 * attempts);
        }
        if (servidor == QLatin1String("dropping")) {
            QVERIFY2(c.ultimoErro().contains(QStringLiteral("não respondeu")),
                     qPrintable(c.ultimoErro()));
        }
        QVERIFY(!c.conectado());
        QVERIFY(!c.getTransaction()->Active());
    }

    void remoteLogin_data() {
        QTest::addColumn<QString>("locRem");
        QTest::addColumn<QString>("form"); // %1 host, %2 port, %3 path
        QTest::addColumn<bool>("rightPassword");
        QTest::newRow("R + TCP/IP") << "R"
                                    << "%1:%3" << true;
        QTest::newRow("R + TCP/IP, host/port") << "R"
                                               << "%1/%2:%3" << true;
        QTest::newRow("server form as a local path") << "L"
                                                     << "%1/%2:%3" << true;
        QTest::newRow("wrong password") << "R"
                                        << "%1/%2:%3" << false;
    }

    void remoteLogin() {
        QFETCH(QString, locRem);
        QFETCH(QString, form);
        QFETCH(bool, rightPassword);
        const auto server = vtest::loopbackServer();
        if (!server) {
            QSKIP("VORTENA_FB_HOST is not set: no loopback server");
        }
        vtest::TempDbDir dir(true);
        const QString path = dir.freshPath();
        ErpFixture erp(server->databaseName(path), QStringLiteral("SYSDBA"), server->password);
        erp.addPedido({});

        const QString full = QString(form)
                                 .replace(QLatin1String("%1"), server->host)
                                 .replace(QLatin1String("%2"), QString::number(server->port))
                                 .replace(QLatin1String("%3"), path);
        const qsizetype colon = full.indexOf(u':');
        const QString senha = rightPassword ? server->password : server->password + "-errada";
        TConexao c;
        if (locRem == QLatin1String("R")) {
            c.setConfiguracao(locRem, QStringLiteral("0"), full.left(colon), full.mid(colon + 1),
                              QStringLiteral("SYSDBA"), senha);
        } else {
            c.setConfiguracao(locRem, QString(), QString(), full, QStringLiteral("SYSDBA"), senha);
        }
        QString nome;
        QVERIFY(c.nomeBanco(nome));
        QCOMPARE(nome, full);

        g_logged.clear();
        const QtMessageHandler previous = qInstallMessageHandler(collect);
        QElapsedTimer t;
        t.start();
        const bool ok = c.conectarBanco();
        const qint64 ms = t.elapsed();
        qInstallMessageHandler(previous);
        qInfo("remote attach (%s): %lld ms", rightPassword ? "right password" : "wrong password",
              ms);
        for (const QString& line : std::as_const(g_logged)) {
            QVERIFY(!line.contains(senha));
        }

        QCOMPARE(ok, rightPassword);
        QCOMPARE(c.conectado(), rightPassword);
        if (rightPassword) {
            QCOMPARE(countPedidos(c), 1.0);
            QVERIFY(c.conectarBanco());
            QCOMPARE(countPedidos(c), 1.0);
        } else {
            // A refused login is not tried again (the server would delay each retry).
            QCOMPARE(c.tentativasFeitas(), 1);
            QVERIFY(!c.getTransaction()->Active());
        }
    }
};

QTEST_GUILESS_MAIN(TstConexao)
#include "tst_conexao.moc"
