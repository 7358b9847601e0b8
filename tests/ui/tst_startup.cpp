// The real programs as processes: their command lines, and the single-instance guard under
// simultaneous starts.

#include "app/Versao.h"
#include "support/TestEnv.h"

#include <QProcess>
#include <QtTest>

#include <memory>
#include <vector>

namespace {

QString programPath(const QString& name = QStringLiteral("vortena")) {
    return QString::fromLocal8Bit(qgetenv("VORTENA_BIN_DIR")) + QLatin1Char('/') + name;
}

std::unique_ptr<QProcess> startProgram(const QProcessEnvironment& env) {
    auto p = std::make_unique<QProcess>();
    p->setProcessEnvironment(env);
    p->start(programPath(), {});
    return p;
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
};

QTEST_GUILESS_MAIN(TstStartup)
#include "tst_startup.moc"
