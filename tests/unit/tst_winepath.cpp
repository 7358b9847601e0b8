// Windows paths mapped into the Wine prefix, matching names without regard to case.

#include "platform/WinePath.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace plat;

namespace {

// Sets an environment variable for the life of the object, then puts the old state back.
class ScopedEnv {
public:
    // The previous state is captured before the change, so the destructor can restore it. A null
    // value unsets the variable, while an empty non-null value sets it to an empty string.
    ScopedEnv(const char* name, const QString& value)
        : m_name(name), m_wasSet(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name)) {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, QFile::encodeName(value));
    }
    // A variable that was unset before is unset again rather than left empty.
    ~ScopedEnv() {
        if (m_wasSet)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    // Only the pointer is stored, so the name passed in must outlive the object, as the string
    // literals used here do.
    const char* m_name;
    bool m_wasSet;
    QByteArray m_old;
};

} // namespace

class TestWinePath : public QObject {
    Q_OBJECT

    QTemporaryDir m_prefix;

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_prefix.isValid());
        // The folder and file get mixed-case names so the rows can show lookups that ignore case
        // and still return the spelling on disk.
        QVERIFY(QDir(m_prefix.path()).mkpath("drive_c/TempBrenk"));
        QFile file(m_prefix.filePath("drive_c/TempBrenk/ConfigGadget.ini"));
        // Opening for writing creates the empty file that the lookups must find.
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Drives other than C resolve under dosdevices/<lower-case letter>:, so d: is created
        // there with a mixed-case Dados folder.
        QVERIFY(QDir(m_prefix.path()).mkpath("dosdevices/d:/Dados"));
    }

    void mapped_data() {
        QTest::addColumn<QString>("windowsPath");
        QTest::addColumn<QString>("expected"); // relative to the prefix
        QTest::newRow("case-insensitive match") << "C:\\tempbrenk\\configgadget.ini"
                                                << "drive_c/TempBrenk/ConfigGadget.ini";
        QTest::newRow("exact spelling") << "C:\\TempBrenk\\ConfigGadget.ini"
                                        << "drive_c/TempBrenk/ConfigGadget.ini";
        QTest::newRow("lower-case drive, forward slashes") << "c:/TEMPBRENK/configGADGET.INI"
                                                           << "drive_c/TempBrenk/ConfigGadget.ini";
        // Path components with no match on disk are kept as written, after the part that does
        // exist has been matched to its real spelling.
        QTest::newRow("missing file keeps its spelling") << "C:\\tempbrenk\\Novo.ini"
                                                         << "drive_c/TempBrenk/Novo.ini";
        QTest::newRow("missing folder keeps its spelling") << "C:\\Outra\\Pasta\\x.ini"
                                                           << "drive_c/Outra/Pasta/x.ini";
        // Repeated separators collapse, and a trailing separator is dropped from the result.
        QTest::newRow("doubled separators") << "C:\\\\tempbrenk\\"
                                            << "drive_c/TempBrenk";
        QTest::newRow("drive alone") << "C:"
                                     << "drive_c";
        QTest::newRow("other drive") << "D:\\dados\\x.fdb"
                                     << "dosdevices/d:/Dados/x.fdb";
        QTest::newRow("upper-case other drive") << "d:\\DADOS"
                                                << "dosdevices/d:/Dados";
    }
    void mapped() {
        QFETCH(QString, windowsPath);
        QFETCH(QString, expected);
        // WINEPREFIX points at the temporary prefix only for the duration of this row.
        ScopedEnv prefix("WINEPREFIX", m_prefix.path());
        QCOMPARE(localPathForWindowsPath(windowsPath), m_prefix.path() + u'/' + expected);
    }

    void notADrivePath_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("unix path") << "/etc/vortena.ini";
        QTest::newRow("relative") << "config.ini";
        // Only a single ASCII letter followed by a colon and a separator counts as a drive path.
        // Anything else, including a drive letter with no separator, is returned unchanged.
        QTest::newRow("drive-relative") << "C:config.ini";
        QTest::newRow("network path") << "\\\\server\\share\\x.ini";
        QTest::newRow("empty") << "";
        QTest::newRow("digit for a drive") << "1:\\x.ini";
        QTest::newRow("non-ASCII letter for a drive") << "é:\\x.ini";
    }
    void notADrivePath() {
        QFETCH(QString, path);
        ScopedEnv prefix("WINEPREFIX", m_prefix.path());
        QCOMPARE(localPathForWindowsPath(path), path);
    }

    // With WINEPREFIX unset, the prefix falls back to .wine under HOME. HOME is redirected to a
    // temporary folder, so the real home directory is never touched.
    void defaultPrefixInHome() {
        QTemporaryDir home;
        QVERIFY(home.isValid());
        QVERIFY(QDir(home.path()).mkpath(".wine/drive_c/TempBrenk"));
        ScopedEnv homeVar("HOME", home.path());
        // A null QString unsets the variable for this test, and the destructor restores it
        // afterwards.
        ScopedEnv prefix("WINEPREFIX", QString());
        QCOMPARE(localPathForWindowsPath("C:\\TEMPBRENK\\a.ini"),
                 home.path() + QStringLiteral("/.wine/drive_c/TempBrenk/a.ini"));
    }
};

QTEST_GUILESS_MAIN(TestWinePath)
#include "tst_winepath.moc"
