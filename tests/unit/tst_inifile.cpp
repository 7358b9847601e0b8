// Profile files on disk: reads, byte-exact writes, encodings and atomic saves.

#include "platform/Cp1252.h"
#include "platform/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace plat;

namespace {

// Builds a UTF-16LE file: the FF FE byte-order mark, then each QChar as two bytes, low byte first;
// 'ç' (U+00E7), for example, becomes E7 00. Each QChar is one UTF-16 code unit, so a lone
// surrogate such as 0xD800 is written as its own unpaired unit.
QByteArray utf16(const QString& text) {
    QByteArray bytes("\xFF\xFE");
    for (const QChar c : text) {
        bytes += static_cast<char>(c.unicode() & 0xFF);
        bytes += static_cast<char>(c.unicode() >> 8);
    }
    return bytes;
}

// The default handed to ReadString. A row that expects it means the key was not found, which keeps
// "not found" apart from a key whose value is empty.
const QString kDefault = QStringLiteral("<default>");

} // namespace

// QtTest runs init before every test function, so each test gets a new temporary folder. Replacing
// m_dir destroys the previous QTemporaryDir, which removes that test's folder.
class TestIniFile : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;

    // The path of a file inside the current test's folder. The default name is the same one put,
    // contents and the tests use, so they all refer to one file unless a name is given.
    QString path(const QString& name = QStringLiteral("config.ini")) const {
        return m_dir->filePath(name);
    }
    // Writes the bytes raw, with no text mode, so line terminators and encoding marks reach the
    // disk exactly as given. WriteOnly truncates an existing file. A failed check here only leaves
    // this helper; QtTest still marks the calling test as failed.
    void put(const QByteArray& bytes, const QString& name = QStringLiteral("config.ini")) {
        QFile file(path(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
    }
    // Returns the marker "<missing>" when the file cannot be opened, so a file that is absent
    // never compares equal to an expected content.
    QByteArray contents(const QString& name = QStringLiteral("config.ini")) const {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

private Q_SLOTS:
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }

    // Each row writes "file" as config.ini and reads one key. Section and key names are matched
    // without regard to case, and the value is given back as found.
    void read_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        const QString def = kDefault;
        QTest::newRow("blanks around names and value")
            << QByteArray("[ Sec ]\r\n Key = value \r\n") << "Sec"
            << "Key"
            << "value";
        QTest::newRow("tabs") << QByteArray("[S]\r\n\tKey\t=\tv\t\r\n") << "S"
                              << "Key"
                              << "v";
        QTest::newRow("double quotes keep inner blanks")
            << QByteArray("[S]\r\nK= \"  a b  \" \r\n") << "S"
            << "K"
            << "  a b  ";
        QTest::newRow("single quotes") << QByteArray("[S]\r\nK=' x '\r\n") << "S"
                                       << "K"
                                       << " x ";
        // Only a matching quote at both ends is removed; the inner quote stays, so "a"b" reads as
        // a"b.
        QTest::newRow("only the outer pair") << QByteArray("[S]\r\nK=\"a\"b\"\r\n") << "S"
                                             << "K"
                                             << "a\"b";
        QTest::newRow("mismatched quotes stay") << QByteArray("[S]\r\nK=\"x'\r\n") << "S"
                                                << "K"
                                                << "\"x'";
        QTest::newRow("lone quote stays") << QByteArray("[S]\r\nK=\"\r\n") << "S"
                                          << "K"
                                          << "\"";
        QTest::newRow("equals in value") << QByteArray("[S]\r\nK=a=b\r\n") << "S"
                                         << "K"
                                         << "a=b";
        QTest::newRow("empty value") << QByteArray("[S]\r\nK=\r\n") << "S"
                                     << "K"
                                     << "";
        // A line whose first non-blank character is ';' is a comment even when it is indented, so
        // the later K=2 is the first real K.
        QTest::newRow("comment never read") << QByteArray("[S]\r\n  ;K=1\r\nK=2\r\n") << "S"
                                            << "K"
                                            << "2";
        // Asking for the key ";K" finds nothing, because the whole line is a comment, not a key
        // with that name.
        QTest::newRow("commented key only") << QByteArray("[S]\r\n;K=1\r\n") << "S"
                                            << ";K" << def;
        QTest::newRow("hash is text") << QByteArray("[S]\r\n#K=1\r\n") << "S"
                                      << "#K"
                                      << "1";
        QTest::newRow("no inline comment") << QByteArray("[S]\r\nK=3 ; x\r\n") << "S"
                                           << "K"
                                           << "3 ; x";
        // [S] and [s] are the same section. Only the first of them is searched, so A comes from
        // the first, and B, which exists only in the second, is not found (next row).
        QTest::newRow("first duplicate section")
            << QByteArray("[S]\r\nA=1\r\n[s]\r\nA=2\r\nB=3\r\n") << "S"
            << "A"
            << "1";
        QTest::newRow("later duplicate section ignored")
            << QByteArray("[S]\r\nA=1\r\n[s]\r\nB=3\r\n") << "S"
            << "B" << def;
        QTest::newRow("first duplicate key") << QByteArray("[S]\r\nA=1\r\na=2\r\n") << "S"
                                             << "A"
                                             << "1";
        QTest::newRow("case of names ignored, value kept")
            << QByteArray("[Sec]\r\nKey=MiXeD\r\n") << "SEC"
            << "kEY"
            << "MiXeD";
        // Case is ignored beyond ASCII: the upper-case accented names in the request match the
        // lower-case ones in the Windows-1252 file.
        QTest::newRow("Latin-1 case ignored")
            << QByteArray("[Se\xE7\xE3o]\r\nCa\xE7\xE3o=1\r\n") << "SEÇÃO"
            << "CAÇÃO"
            << "1";
        QTest::newRow("text after bracket ignored") << QByteArray("[Sec] junk\r\nK=1\r\n") << "Sec"
                                                    << "K"
                                                    << "1";
        QTest::newRow("missing bracket") << QByteArray("[Sec \r\nK=1\r\n") << "Sec"
                                         << "K"
                                         << "1";
        // A line without '=' names a key with no value; as the first of its name it hides
        // later duplicates.
        QTest::newRow("no equals") << QByteArray("[S]\r\nK\r\n") << "S"
                                   << "K" << def;
        QTest::newRow("no equals hides duplicate") << QByteArray("[S]\r\nK\r\nK=2\r\n") << "S"
                                                   << "K" << def;
        // Keys above the first header belong to no section. They cannot be reached with an empty
        // section name, nor through the section that follows them.
        QTest::newRow("before first section, no name") << QByteArray("K=0\r\n[S]\r\nA=1\r\n") << ""
                                                       << "K" << def;
        QTest::newRow("before first section, next section")
            << QByteArray("K=0\r\n[S]\r\nA=1\r\n") << "S"
            << "K" << def;
        QTest::newRow("key of the next section") << QByteArray("[S]\r\n[T]\r\nK=1\r\n") << "S"
                                                 << "K" << def;
        QTest::newRow("missing section") << QByteArray("[S]\r\nK=1\r\n") << "X"
                                         << "K" << def;
        // A lone CR and a lone LF each end a line, just as CRLF does.
        QTest::newRow("CR only") << QByteArray("[S]\rA=1\rB=2\r") << "S"
                                 << "B"
                                 << "2";
        QTest::newRow("LF only") << QByteArray("[S]\nA=1\nB=2") << "S"
                                 << "B"
                                 << "2";
        // A value longer than 2047 characters is cut to its first 2047 characters.
        QTest::newRow("value cut to 2047")
            << QByteArray("[S]\r\nK=" + QByteArray(3000, 'x') + "\r\n") << "S"
            << "K" << QString(2047, u'x');
        // These bytes are not valid UTF-8 and there is no mark, so the file is read as
        // Windows-1252.
        QTest::newRow("Windows-1252") << QByteArray("[S]\r\nK=Jo\xE3o \x80\r\n") << "S"
                                      << "K"
                                      << "João €";
        // Valid multi-byte UTF-8 is recognised even without a mark.
        QTest::newRow("UTF-8 without mark") << QByteArray("[S]\r\nK=Jo\xC3\xA3o\r\n") << "S"
                                            << "K"
                                            << "João";
        QTest::newRow("UTF-8 with mark") << QByteArray("\xEF\xBB\xBF[S]\r\nK=\xC3\xA7\r\n") << "S"
                                         << "K"
                                         << "ç";
        // A UTF-16LE file is found by its mark, and its accented section name still matches when
        // asked in upper case.
        QTest::newRow("UTF-16LE") << utf16(QStringLiteral("[Seção]\r\nK=ação\r\n")) << "SEÇÃO"
                                  << "k"
                                  << "ação";
    }
    // Writes one row's file, then reads one value with a new TIniFile; kDefault comes back when
    // the lookup finds nothing.
    void read() {
        QFETCH(QByteArray, file);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        put(file);
        QCOMPARE(TIniFile(path()).ReadString(section, key, kDefault), expected);
    }

    // A file that does not exist reads as empty: the default comes back and nothing is thrown.
    void readMissingFile() { QCOMPARE(TIniFile(path()).ReadString("S", "K", kDefault), kDefault); }

    // Each triple (section, key, value) is one WriteString: a whole read-change-write.
    void write_data() {
        // Bytes on disk before the writes, the writes themselves, and the exact bytes expected
        // after them.
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QStringList>("writes");
        QTest::addColumn<QByteArray>("after");
        // A new key goes below the section's last key, above the blank line that separates it from
        // the next section. A section that does not exist yet is added at the end of the file.
        QTest::newRow("new keys and section")
            << QByteArray("[S]\r\nA=1\r\n\r\n[T]\r\nB=2\r\n")
            << QStringList{"S", "New", "v", "T", "New2", "w", "U", "K", "x"}
            << QByteArray("[S]\r\nA=1\r\nNew=v\r\n\r\n[T]\r\nB=2\r\nNew2=w\r\n[U]\r\nK=x\r\n");
        QTest::newRow("new keys keep their order")
            << QByteArray("[S]\r\nA=1\r\n") << QStringList{"S", "B", "2", "S", "C", "3"}
            << QByteArray("[S]\r\nA=1\r\nB=2\r\nC=3\r\n");
        // The key is found without regard to case. The line keeps its indent, its spelling of the
        // name and its own LF terminator; only the blanks around '=' and the old value are
        // rewritten.
        QTest::newRow("replace keeps indent, spelling and terminator")
            << QByteArray("[Sec]\r\n  MyKey = old \n[Other]\r\nMyKey=keep\r\n")
            << QStringList{"SEC", "MYKEY", "new"}
            << QByteArray("[Sec]\r\n  MyKey=new\n[Other]\r\nMyKey=keep\r\n");
        // Only the first of two duplicate keys changes; the second stays as it was.
        QTest::newRow("replace first duplicate")
            << QByteArray("[S]\r\nK=1\r\nK=2\r\n") << QStringList{"S", "k", "9"}
            << QByteArray("[S]\r\nK=9\r\nK=2\r\n");
        QTest::newRow("key without equals gets a value")
            << QByteArray("[S]\r\nK\r\n") << QStringList{"S", "K", "1"}
            << QByteArray("[S]\r\nK=1\r\n");
        // The new key goes into the first of the two [S] sections, which is also the only one
        // reads look at.
        QTest::newRow("first of duplicate sections")
            << QByteArray("[S]\r\nA=1\r\n[S]\r\nB=2\r\n") << QStringList{"S", "C", "3"}
            << QByteArray("[S]\r\nA=1\r\nC=3\r\n[S]\r\nB=2\r\n");
        // The header is found without regard to case and is not rewritten in the spelling of the
        // request.
        QTest::newRow("section spelled as in the file")
            << QByteArray("[Config]\r\n") << QStringList{"CONFIG", "Key", "v"}
            << QByteArray("[Config]\r\nKey=v\r\n");
        // Lines already in the file keep their LF, as B=3 does. The inserted N=v line is ended
        // with CRLF.
        QTest::newRow("LF file") << QByteArray("[S]\nA=1\n\n[T]\nB=2\n")
                                 << QStringList{"S", "N", "v", "T", "B", "3"}
                                 << QByteArray("[S]\nA=1\nN=v\r\n\n[T]\nB=3\n");
        QTest::newRow("CR file") << QByteArray("[S]\rA=1\r") << QStringList{"S", "A", "2"}
                                 << QByteArray("[S]\rA=2\r");
        // When the last line has no terminator, one is added before anything is appended after it.
        QTest::newRow("no final line break, new section")
            << QByteArray("[S]\r\nA=1") << QStringList{"T", "K", "v"}
            << QByteArray("[S]\r\nA=1\r\n[T]\r\nK=v\r\n");
        QTest::newRow("no final line break, new key")
            << QByteArray("[S]\r\nA=1") << QStringList{"S", "B", "2"}
            << QByteArray("[S]\r\nA=1\r\nB=2\r\n");
        // A replaced value on the last line keeps that line's lack of a terminator.
        QTest::newRow("no final line break, replace")
            << QByteArray("[S]\r\nA=1") << QStringList{"S", "A", "2"} << QByteArray("[S]\r\nA=2");
        // A new key goes right after the last key line. The comment and the blank line that close
        // the section stay below it.
        QTest::newRow("closing comment and blank stay below")
            << QByteArray("[S]\r\nA=1\r\n; end of S\r\n\r\n[T]\r\n") << QStringList{"S", "B", "2"}
            << QByteArray("[S]\r\nA=1\r\nB=2\r\n; end of S\r\n\r\n[T]\r\n");
        // In a section with no keys, the new key goes directly under the header, above the
        // comment.
        QTest::newRow("empty section: right after the header")
            << QByteArray("[S]\r\n; note\r\n\r\n[T]\r\n") << QStringList{"S", "K", "v"}
            << QByteArray("[S]\r\nK=v\r\n; note\r\n\r\n[T]\r\n");
        // An empty file gets the section created, and an empty value is written as "K=".
        QTest::newRow("empty file and empty value")
            << QByteArray() << QStringList{"S", "K", ""} << QByteArray("[S]\r\nK=\r\n");
        // The untouched lines keep every byte exactly, and the new value is encoded in the file's
        // own code page.
        QTest::newRow("Windows-1252 bytes kept")
            << QByteArray("[S]\r\n; coment\xE1rio\r\nX=\x81\x8D\x8F\x90\x9D\x80\xFF\r\nA=1\r\n")
            << QStringList{"S", "A", "ação €"}
            << QByteArray(
                   "[S]\r\n; coment\xE1rio\r\nX=\x81\x8D\x8F\x90\x9D\x80\xFF\r\nA=a\xE7\xE3o "
                   "\x80\r\n");
        // A character the code page cannot hold is written as '?'.
        QTest::newRow("outside the code page")
            << QByteArray("[S]\r\n") << QStringList{"S", "A", "✓"} << QByteArray("[S]\r\nA=?\r\n");
        // A file recognised as UTF-8 gets the new value in UTF-8, so mixed encodings never appear
        // in it.
        QTest::newRow("UTF-8 file stays UTF-8")
            << QByteArray("[S]\r\nNome=Jos\xC3\xA9\r\n") << QStringList{"S", "A", "ação"}
            << QByteArray("[S]\r\nNome=Jos\xC3\xA9\r\nA=a\xC3\xA7\xC3\xA3o\r\n");
        // The UTF-8 mark stays at the start of the file.
        QTest::newRow("UTF-8 with mark")
            << QByteArray("\xEF\xBB\xBF[S]\r\nA=1\r\n") << QStringList{"S", "A", "é"}
            << QByteArray("\xEF\xBB\xBF[S]\r\nA=\xC3\xA9\r\n");
        // A UTF-16LE file stays UTF-16LE with its mark. The B line keeps its LF, while new lines
        // and new sections end in CRLF.
        QTest::newRow("UTF-16LE") << utf16(QStringLiteral("[S]\r\nA=1\r\nB=ç\n"))
                                  << QStringList{"S", "A", "ã", "S", "C", "€", "T", "K", "v"}
                                  << utf16(QStringLiteral(
                                         "[S]\r\nA=ã\r\nB=ç\nC=€\r\n[T]\r\nK=v\r\n"));
    }
    // Each triple becomes one separate WriteString, applied in order, so a later triple sees the
    // file the earlier ones left. The condition i + 2 < size skips an incomplete trailing triple.
    void write() {
        QFETCH(QByteArray, before);
        QFETCH(QStringList, writes);
        QFETCH(QByteArray, after);
        put(before);
        TIniFile ini(path());
        for (qsizetype i = 0; i + 2 < writes.size(); i += 3)
            ini.WriteString(writes[i], writes[i + 1], writes[i + 2]);
        QCOMPARE(contents(), after);
    }

    // Whatever the bytes, reading and writing back without a change gives the same bytes.
    void roundTrip_data() {
        QTest::addColumn<QByteArray>("bytes");
        // Round trips with no change must leave bytes untouched, even where the encoding cannot be
        // fully decoded.
        QTest::newRow("mixed terminators") << QByteArray("[S]\r\nA=1\nB=2\rC=3\n\r\r\n\nD");
        // A file made of every byte value from 0 to 255 once, which includes NUL, CR and LF; it
        // must still come back byte for byte.
        QTest::newRow("every byte") << [] {
            QByteArray all;
            for (int b = 0; b < 256; ++b)
                all += static_cast<char>(b);
            return all;
        }();
        // A UTF-8 mark followed by bytes that are not valid UTF-8.
        QTest::newRow("invalid UTF-8 after mark")
            << QByteArray("\xEF\xBB\xBF[S]\r\nA=\xC3(\xFF\r\n");
        // A UTF-16LE file with one odd trailing byte, which does not form a whole code unit.
        QTest::newRow("UTF-16LE odd length") << QByteArray(utf16(QStringLiteral("[S]\rA=1")) + 'x');
        QTest::newRow("UTF-16LE lone surrogate")
            << utf16(QString(QChar(0xD800)) + QStringLiteral("\r\n"));
        QTest::newRow("mark only") << QByteArray("\xFF\xFE");
    }
    // Parses the bytes and serialises them again with no change in between; any normalising of
    // terminators, blanks or encoding would make the bytes differ.
    void roundTrip() {
        QFETCH(QByteArray, bytes);
        QCOMPARE(ProfileDocument::fromBytes(bytes).toBytes(), bytes);
    }

    // The encoding is kept as an int so the data column and the comparison need no metatype for
    // the enum.
    void encodingDetected_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("encoding");
        using E = ProfileDocument::Encoding;
        // Pure ASCII and Windows-1252 accents (bytes that are not valid UTF-8) both count as Ansi;
        // only valid multi-byte sequences count as UTF-8. A mark alone is enough, even with no
        // content after it.
        QTest::newRow("ASCII") << QByteArray("[S]\r\nA=1\r\n") << int(E::Ansi);
        QTest::newRow("1252 accents") << QByteArray("A=Jos\xE9\r\n") << int(E::Ansi);
        QTest::newRow("UTF-8 accents") << QByteArray("A=Jos\xC3\xA9\r\n") << int(E::Utf8);
        QTest::newRow("UTF-8 mark") << QByteArray("\xEF\xBB\xBF") << int(E::Utf8);
        QTest::newRow("UTF-16LE mark") << QByteArray("\xFF\xFE") << int(E::Utf16Le);
    }
    void encodingDetected() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, encoding);
        QCOMPARE(int(ProfileDocument::fromBytes(bytes).encoding()), encoding);
    }

    // WriteString creates a file that does not exist, with the header and key ended by CRLF.
    void createsMissingFile() {
        TIniFile(path()).WriteString("Config", "Key", "v");
        QCOMPARE(contents(), QByteArray("[Config]\r\nKey=v\r\n"));
    }

    // The write fails when the parent folder does not exist. The error gives the NoFolder cause
    // and names the full path, and the check that follows makes sure the folder was not created.
    void missingFolder() {
        const QString name = path("absent/config.ini");
        try {
            TIniFile(name).WriteString("S", "K", "v");
            QFAIL("the write succeeded");
        } catch (const EIniFileException& e) {
            QCOMPARE(e.cause(), EFileWriteError::Cause::NoFolder);
            QCOMPARE(e.message(), QStringLiteral("Não foi possível gravar o arquivo \"%1\": a "
                                                 "pasta não existe. O arquivo não foi alterado.")
                                      .arg(name));
        }
        QVERIFY(!QFileInfo::exists(path("absent")));
    }

    // A CR or LF in the section, the key or the value is refused, because it would split the entry
    // into lines that read back differently.
    void lineBreakRefused_data() {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("LF in value") << "S"
                                     << "K"
                                     << "a\nb";
        QTest::newRow("CR in value") << "S"
                                     << "K"
                                     << "a\rb";
        QTest::newRow("LF in key") << "S"
                                   << "K\n"
                                   << "v";
        QTest::newRow("CR in section") << "S\r"
                                       << "K"
                                       << "v";
    }
    // Every refused write throws an error whose message speaks of a line break, and it leaves the
    // existing file byte for byte as it was.
    void lineBreakRefused() {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        const QByteArray before("[S]\r\nK=1\r\n");
        put(before);
        try {
            TIniFile(path()).WriteString(section, key, value);
            QFAIL("a line break was written");
        } catch (const EIniFileException& e) {
            QVERIFY2(e.message().contains(QStringLiteral("quebra de linha")), qPrintable(e.message()));
        }
        QCOMPARE(contents(), before);
    }

    // The file is replaced by a rename (a new inode), with its permissions kept.
    void replacedAtomicallyWithPermissions() {
        put("[S]\r\nK=1\r\n");
        const auto perms = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                           QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ReadGroup;
        QVERIFY(QFile::setPermissions(path(), perms)); // 0640
        struct stat before {};
        QCOMPARE(::stat(QFile::encodeName(path()).constData(), &before), 0);

        TIniFile(path()).WriteString("S", "K", "2");

        struct stat after {};
        QCOMPARE(::stat(QFile::encodeName(path()).constData(), &after), 0);
        QCOMPARE(contents(), QByteArray("[S]\r\nK=2\r\n"));
        // The mask 07777 keeps the permission, setuid, setgid and sticky bits and drops the
        // file-type bits, so the mode is compared on its own.
        QCOMPARE(after.st_mode & 07777, 0640u);
        // A new inode shows the file was replaced by another one renamed over it, not rewritten in
        // place. The count of one file, hidden ones included, shows no temporary file was left
        // behind.
        QVERIFY(after.st_ino != before.st_ino);
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }

    // Writing through a symbolic link updates the file it points to, and the link itself stays a
    // link.
    void symlinkWrittenThrough() {
        put("[S]\r\nK=1\r\n", "real.ini");
        QVERIFY(QFile::link(path("real.ini"), path("link.ini")));
        TIniFile(path("link.ini")).WriteString("S", "K", "2");
        QVERIFY(QFileInfo(path("link.ini")).isSymLink());
        QCOMPARE(contents("real.ini"), QByteArray("[S]\r\nK=2\r\n"));
    }

    // The three changes, to two sections and one new section, made inside one Update are all in
    // the file afterwards. Load then reads the saved document back.
    void updateSavesOnce() {
        put("[S]\r\nA=1\r\n");
        TIniFile ini(path());
        ini.Update([](ProfileDocument& doc) {
            doc.setValue("S", "A", "2");
            doc.setValue("S", "B", "3");
            doc.setValue("T", "C", "4");
        });
        QCOMPARE(contents(), QByteArray("[S]\r\nA=2\r\nB=3\r\n[T]\r\nC=4\r\n"));
        QCOMPARE(ini.Load().value("T", "C"), std::optional<QString>(QStringLiteral("4")));
    }

    // A change that fails half-way leaves the file as it was.
    void failedUpdateChangesNothing() {
        const QByteArray before("[S]\r\nA=1\r\n");
        put(before);
        QVERIFY_THROWS_EXCEPTION(EIniFileException,
                                 TIniFile(path()).Update([](ProfileDocument& doc) {
                                     doc.setValue("S", "A", "2");
                                     doc.setValue("S", "B", "x\ny");
                                 }));
        QCOMPARE(contents(), before);
    }

    // All 256 bytes decode to 256 characters and encode back to the same bytes. 0x81 comes back as
    // U+0081, so bytes the table does not map still survive a round trip. On encoding, each
    // character outside the code page becomes one '?': the emoji, which is two QChars, also gives
    // a single '?', so the four characters give four bytes.
    void cp1252() {
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            all += static_cast<char>(b);
        const QString text = fromCp1252(all);
        QCOMPARE(text.size(), 256);
        QCOMPARE(toCp1252(text), all);
        QCOMPARE(text.at(0x80), QChar(0x20AC));
        QCOMPARE(text.at(0x81), QChar(0x81));
        QCOMPARE(text.at(0x9F), QChar(0x0178));
        QCOMPARE(text.at(0xE7), QChar(u'ç'));
        QCOMPARE(toCp1252(QStringLiteral("€Ÿ✓😀")), QByteArray("\x80\x9F??"));
    }
};

// Makes a main with QCoreApplication and no GUI. The .moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
