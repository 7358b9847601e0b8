// The single-instance lock between real processes.

#include "platform/SingleInstance.h"

#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs acquireNamedLock in a child process; returns its answer (or -1 when it died).
int acquireInChild(const std::string& name) {
    const pid_t pid = fork();
    if (pid == 0) {
        _exit(plat::acquireNamedLock(name) ? 1 : 0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

class TstSingleInstance : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() {
        QVERIFY(m_dir.isValid());
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_dir.path()));
    }

    // With XDG_RUNTIME_DIR set, the lock path is that folder plus the name and ".lock".
    void lockFileLivesInTheRuntimeFolder() {
        QCOMPARE(QString::fromStdString(plat::namedLockPath("frmNuvoro")),
                 m_dir.filePath(QStringLiteral("frmNuvoro.lock")));
        // Without XDG_RUNTIME_DIR, the path falls back to TMPDIR, and the user id joins the name:
        // for uid 1000 it is "frmNuvoro-1000.lock".
        qunsetenv("XDG_RUNTIME_DIR");
        qputenv("TMPDIR", QFile::encodeName(m_dir.path()));
        QCOMPARE(QString::fromStdString(plat::namedLockPath("frmNuvoro")),
                 m_dir.filePath(QStringLiteral("frmNuvoro-%1.lock").arg(getuid())));
        qunsetenv("TMPDIR");
    }

    void secondHolderIsRefusedUntilTheFirstDies() {
        // A child that takes the lock and waits to be killed.
        int ready[2];
        // The pipe makes the parent wait until the holder has really tried the lock, so the probes
        // below cannot run before it is taken.
        QCOMPARE(pipe(ready), 0);
        const pid_t holder = fork();
        if (holder == 0) {
            const char c = plat::acquireNamedLock("guard") ? 'y' : 'n';
            (void)!write(ready[1], &c, 1);
            // pause keeps the holder alive, and with it the lock, until the SIGKILL below.
            pause();
            _exit(0);
        }
        char answer = 0;
        QCOMPARE(read(ready[0], &answer, 1), ssize_t(1));
        QCOMPARE(answer, 'y');

        QCOMPARE(acquireInChild("guard"), 0);
        // A different name is a separate lock, so it is granted while "guard" is held.
        QCOMPARE(acquireInChild("another"), 1);

        kill(holder, SIGKILL); // the kernel drops the lock with the process
        // Reaping the holder first means it has fully exited before the lock is probed again.
        waitpid(holder, nullptr, 0);
        QCOMPARE(acquireInChild("guard"), 1);
        close(ready[0]);
        close(ready[1]);
    }

    void holderMayAskAgain() {
        QVERIFY(plat::acquireNamedLock("again"));
        // Asking again from the process that already holds the lock is also answered with true.
        QVERIFY(plat::acquireNamedLock("again"));
    }

private:
    // One folder serves every test of the object, since init only points the environment at it.
    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(TstSingleInstance)
#include "tst_singleinstance.moc"
