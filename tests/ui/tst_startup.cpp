// The real programs as processes: their command lines, the single-instance guard under
// simultaneous starts, a start without a display, and signals to end at every stage of
// start-up.

#include "app/Versao.h"
#include "support/SilentServer.h"
#include "support/TestEnv.h"

#include <QProcess>
#include <QtTest>

#include <csignal>
#include <memory>
#include <vector>

namespace {

QString programPath(const QString& name = QStringLiteral("vortena")) {
    return QString::fromLocal8Bit(qgetenv("VORTENA_BIN_DIR")) + QLatin1Char('/') + name;
}

std::unique_ptr<QProcess> startProgram(const QProcessEnvironment& env,
                                       const QString& program = programPath()) {
    auto p = std::make_unique<QProcess>();
    p->setProcessEnvironment(env);
    p->start(program, {});
    return p;
}

// A remote database on that server, as the control panel writes it.
QByteArray configRemota(const QString& servidor) {
    return "[Configuracoes]\r\nLocRem=R\r\nServidor=" + servidor.toUtf8() +
           "\r\nProtocolo=0\r\nCaminhoBanco=/dados/erp.fdb\r\nUsuario=SYSDBA\r\nSenha=x\r\n";
}

} // namespace

class TstStartup : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY2(QFile::exists(programPath()), qPrintable(programPath())); }

    void commandLine_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        const QString versao = QStringLiteral(VORTENA_VERSAO);
        QTest::newRow("gadget --version") << "vortena" << QStringList{"--version"} << 0
                                          << "vortena " + versao + "\n" << "";
        QTest::newRow("gadget -v") << "vortena" << QStringList{"-v"} << 0
                                   << "vortena " + versao + "\n" << "";
        QTest::newRow("gadget --help") << "vortena" << QStringList{"--help"} << 0
                                       << "Uso: vortena [opções]" << "";
        // Qt's own options are the application object's; the help is answered before it.
        QTest::newRow("gadget -platform offscreen -h")
            << "vortena" << QStringList{"-platform", "offscreen", "-h"} << 0
            << "Uso: vortena [opções]" << "";
        QTest::newRow("gadget --bogus") << "vortena" << QStringList{"--bogus"} << 2 << ""
                                        << "vortena: opção desconhecida: --bogus";
        QTest::newRow("gadget stray argument") << "vortena" << QStringList{"x.ini"} << 2 << ""
                                               << "argumento inesperado: x.ini";
        QTest::newRow("report --version") << "vortena-report" << QStringList{"--version"} << 0
                                          << "vortena-report " + versao + "\n" << "";
        QTest::newRow("report --help") << "vortena-report" << QStringList{"-h"} << 0
                                       << "Uso: vortena-report [--json]" << "";
        QTest::newRow("report -x") << "vortena-report" << QStringList{"-x"} << 2 << ""
                                   << "argumento desconhecido: -x";
    }

    // Informative options answer at once, also while another instance holds the lock; a
    // wrong argument is refused before the gadget starts.
    void commandLine() {
        QFETCH(QString, program);
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        QFETCH(QString, err);
        TestEnv env;
        QProcessEnvironment pe = QProcessEnvironment::systemEnvironment();
        pe.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // For the informative options, a running gadget (waiting at its "not configured"
        // box) holds the lock. (A second start with a wrong argument ends silently at the
        // lock, as any second start does.)
        std::unique_ptr<QProcess> running;
        if (exitCode == 0) {
            running = startProgram(pe);
            QVERIFY(running->waitForStarted());
            QTest::qWait(300);
            QCOMPARE(running->state(), QProcess::Running);
        }

        QProcess p;
        p.setProcessEnvironment(pe);
        p.start(programPath(program), args);
        QVERIFY(p.waitForFinished(20000));
        const QString stdOut = QString::fromUtf8(p.readAllStandardOutput());
        const QString stdErr = QString::fromUtf8(p.readAllStandardError());
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), exitCode);
        QVERIFY2(out.isEmpty() ? stdOut.isEmpty() : stdOut.startsWith(out), qPrintable(stdOut));
        QVERIFY2(err.isEmpty() ? stdErr.isEmpty() : stdErr.contains(err), qPrintable(stdErr));
        if (running) {
            running->kill();
            running->waitForFinished();
        }
        QVERIFY(!QFile::exists(env.configFile()));
    }

    // With no configuration file the one survivor waits at its warning box, which keeps it
    // alive while the others try to start.
    void simultaneousStartsLeaveOneInstance() {
        TestEnv env;
        QProcessEnvironment pe = QProcessEnvironment::systemEnvironment();
        pe.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

        for (int round = 0; round < 3; ++round) {
            std::vector<std::unique_ptr<QProcess>> procs;
            for (int i = 0; i < 8; ++i) {
                procs.push_back(startProgram(pe));
            }
            for (auto& p : procs) {
                QVERIFY(p->waitForStarted());
            }
            QTRY_COMPARE_WITH_TIMEOUT(
                std::count_if(procs.begin(), procs.end(),
                              [](const auto& p) { return p->state() == QProcess::NotRunning; }),
                std::ptrdiff_t(7), 20000);
            QTest::qWait(300); // the survivor stays
            int running = 0;
            for (auto& p : procs) {
                if (p->state() != QProcess::NotRunning) {
                    ++running;
                    continue;
                }
                QCOMPARE(p->exitStatus(), QProcess::NormalExit);
                QCOMPARE(p->exitCode(), 0);
                QCOMPARE(p->readAllStandardError(), QByteArray()); // silent
                QCOMPARE(p->readAllStandardOutput(), QByteArray());
            }
            QCOMPARE(running, 1);
            for (auto& p : procs) {
                p->kill();
                p->waitForFinished();
            }
        }
        QVERIFY(!QFile::exists(env.configFile())); // nobody wrote a file
    }

    // Without a display: one line in Portuguese, exit status 1, no abort.
    void noDisplay() {
        TestEnv env;
        QProcessEnvironment pe = QProcessEnvironment::systemEnvironment();
        for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
            pe.remove(QLatin1String(v));
        }
        auto p = startProgram(pe);
        QVERIFY(p->waitForFinished(20000));
        QCOMPARE(p->exitStatus(), QProcess::NormalExit);
        QCOMPARE(p->exitCode(), 1);
        const QString erro = QString::fromLocal8Bit(p->readAllStandardError());
        QCOMPARE(erro.count(u'\n'), 1);
        QVERIFY2(erro.startsWith(QStringLiteral("vortena: não foi possível abrir a tela")),
                 qPrintable(erro));
    }

    // A desktop logout (SIGTERM, SIGHUP) or Ctrl+C ends start-up while it waits for a server
    // that never answers, and while the "no connection" box waits for the user.
    void signalsEndStartUp_data() {
        QTest::addColumn<bool>("naCaixa");
        QTest::addColumn<int>("sinal");
        QTest::newRow("connecting, SIGTERM") << false << SIGTERM;
        QTest::newRow("connecting, SIGINT") << false << SIGINT;
        QTest::newRow("box open, SIGTERM") << true << SIGTERM;
        QTest::newRow("box open, SIGINT") << true << SIGINT;
        QTest::newRow("box open, SIGHUP") << true << SIGHUP;
    }
    void signalsEndStartUp() {
        QFETCH(bool, naCaixa);
        QFETCH(int, sinal);
        TestEnv env;
        vtest::SilentServer servidor;
        QVERIFY(servidor.port() != 0);
        env.writeConfig(configRemota(servidor.hostAndPort()));
        if (naCaixa) {
            servidor.close(); // refused at once: the attempts end and the box opens
        }
        QProcessEnvironment pe = QProcessEnvironment::systemEnvironment();
        pe.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        auto p = startProgram(pe);
        QVERIFY(p->waitForStarted());
        if (naCaixa) {
            QTest::qWait(2500);
            QCOMPARE(p->state(), QProcess::Running); // waiting at the box
        } else {
            QVERIFY(servidor.waitForConnections(1, 10000));
            QTest::qWait(300);
        }
        QCOMPARE(::kill(pid_t(p->processId()), sinal), 0);
        QVERIFY2(p->waitForFinished(3000), "the program did not end on the signal");
        QCOMPARE(p->exitStatus(), QProcess::NormalExit);
    }

    void signalEndsTheReportWhileConnecting() {
        TestEnv env;
        vtest::SilentServer servidor;
        env.writeConfig(configRemota(servidor.hostAndPort()));
        auto p = startProgram(QProcessEnvironment::systemEnvironment(),
                              programPath(QStringLiteral("vortena-report")));
        QVERIFY(servidor.waitForConnections(1, 10000));
        QTest::qWait(300);
        QCOMPARE(::kill(pid_t(p->processId()), SIGTERM), 0);
        QVERIFY2(p->waitForFinished(3000), "the report did not end on SIGTERM");
        QCOMPARE(p->exitCode(), 128 + SIGTERM);
    }
};

QTEST_GUILESS_MAIN(TstStartup)
#include "tst_startup.moc"
