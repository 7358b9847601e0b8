// The real program as a process: the single-instance guard under simultaneous starts.

#include "support/TestEnv.h"

#include <QProcess>
#include <QtTest>

#include <memory>
#include <vector>

namespace {

QString programPath() {
    return QString::fromLocal8Bit(qgetenv("VORTENA_BIN_DIR")) + QStringLiteral("/vortena");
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
