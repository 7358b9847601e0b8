// The desktop helpers: the session autostart entry and the notification-area icon.

#include "common/UFuncoesVariaveisGui.h"
#include "platform/Autostart.h"
#include "platform/Errors.h"
#include "platform/Tray.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Reads a Desktop Entry file's key the way a session starter does: string escapes first.
QString valor(const QString& arquivo, const QString& chave) {
    QFile f(arquivo);
    // A missing or unreadable file gives an empty string, the same result as a missing key, so the
    // callers' checks cannot tell the two apart.
    if (!f.open(QIODevice::ReadOnly)) {
        return {};
    }
    // Only the first line that begins exactly with the key and an equals sign counts, whatever
    // group it is in. A line with spaces around the equals sign is not found.
    for (const QString& linha : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        if (!linha.startsWith(chave + QLatin1Char('='))) {
            continue;
        }
        // The value starts right after the equals sign. For example, with the key "Exec" the line
        // "Exec=a\sb" gives the raw value "a\sb".
        const QString bruto = linha.mid(chave.size() + 1);
        QString out;
        for (qsizetype i = 0; i < bruto.size(); ++i) {
            // A backslash followed by s, n, t or r gives a space, newline, tab or carriage return,
            // so "a\sb" becomes "a b". Any other escaped character is kept without its backslash.
            // A lone backslash at the very end is kept as it is.
            if (bruto[i] == QLatin1Char('\\') && i + 1 < bruto.size()) {
                const QChar c = bruto[++i];
                out += c == QLatin1Char('s')   ? QChar(' ')
                       : c == QLatin1Char('n') ? QChar('\n')
                       : c == QLatin1Char('t') ? QChar('\t')
                       : c == QLatin1Char('r') ? QChar('\r')
                                               : c;
            } else {
                out += bruto[i];
            }
        }
        // The loop stops at the first matching line.
        return out;
    }
    return {};
}

// Splits an Exec value into its arguments under the Desktop Entry quoting rules.
QStringList argumentos(const QString& exec) {
    QStringList out;
    QString atual;
    // temArg lets an empty quoted argument count as one argument, so the value "" x gives two
    // arguments, "" and x, while a run of spaces gives none.
    bool temArg = false;
    bool aspas = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        // Inside quotes a backslash escapes only a double quote, backquote, dollar sign or
        // backslash. Before any other character the backslash is kept as written.
        if (aspas) {
            if (c == QLatin1Char('"')) {
                aspas = false;
            } else if (c == QLatin1Char('\\') && i + 1 < exec.size() &&
                       QStringLiteral("\"`$\\").contains(exec[i + 1])) {
                atual += exec[++i];
            } else {
                atual += c;
            }
        } else if (c == QLatin1Char('"')) {
            // A quote can open in the middle of a word and joins onto it, so ab"c d" gives the
            // single argument "abc d".
            aspas = true;
            temArg = true;
        } else if (c == QLatin1Char(' ')) {
            if (temArg) {
                out << atual;
            }
            atual.clear();
            temArg = false;
        } else {
            atual += c;
            temArg = true;
        }
        // Field codes: only the escaped percent sign may appear.
        if (atual.endsWith(QStringLiteral("%%"))) {
            atual.chop(1);
        }
    }
    // The last argument has no space after it, so it is added here.
    if (temArg) {
        out << atual;
    }
    return out;
}

} // namespace

// Every test function points XDG_CONFIG_HOME at a fresh temporary folder, so the autostart entries
// land in that folder's autostart subfolder. The tests build that path by hand and compare against
// it.
class TstFuncoesGui : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;

private Q_SLOTS:
    void init() {
        // Replacing the unique_ptr destroys the previous QTemporaryDir, which by default deletes
        // its folder, so no entry is left over from an earlier test function.
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir->path()));
    }
    // QtTest runs cleanup after each test function, so every test starts with no tray icon left by
    // the one before it.
    void cleanup() { plat::tray::remove(); }

    void entryRoundTrips_data() {
        // Each row is a program path holding characters that need quoting in an Exec line, an
        // escape in a Desktop Entry value, or both.
        QTest::addColumn<QString>("programa");
        QTest::newRow("plain") << "/usr/bin/vortena";
        QTest::newRow("space") << "/home/ana/Meus Programas/vortena";
        QTest::newRow("quotes") << "/opt/o'brien/\"vortena\"";
        QTest::newRow("dollar and backquote") << "/opt/$HOME/`id`/vortena";
        QTest::newRow("backslash") << "/opt/a\\b/vortena";
        // The "%f" part would be read as a field code if the writer did not double the percent
        // sign.
        QTest::newRow("percent") << "/opt/100%/%f/vortena";
        QTest::newRow("shell characters") << "/opt/a;b&c|d<e>f(g)*?#~/vortena";
        // The tab and newline have to survive two steps: the value escapes that valor undoes, and
        // then the quoting that argumentos undoes.
        QTest::newRow("tab and newline") << "/opt/a\tb\nc/vortena";
    }

    // The Exec line, read back and unquoted, gives the path exactly, as one argument.
    void entryRoundTrips() {
        QFETCH(QString, programa);
        plat::autostart::add(QStringLiteral("Nuvoro"), programa);
        const QString arquivo = dir->path() + QStringLiteral("/autostart/Nuvoro.desktop");
        QVERIFY(QFile::exists(arquivo));
        QCOMPARE(valor(arquivo, QStringLiteral("Type")), QStringLiteral("Application"));
        QCOMPARE(valor(arquivo, QStringLiteral("Name")), QStringLiteral("Nuvoro"));
        // Comparing against a one-element list shows that spaces and shell characters did not
        // split the path into several arguments.
        QCOMPARE(argumentos(valor(arquivo, QStringLiteral("Exec"))), QStringList{programa});
    }

    void registrationFollowsTheRunningProgram() {
        const QString arquivo = dir->path() + QStringLiteral("/autostart/Nuvoro.desktop");
        // Passing true writes an entry for the running test executable itself, not for a path
        // given by the caller.
        QVERIFY(IniciarComWindows(QStringLiteral("Nuvoro"), true));
        QCOMPARE(argumentos(valor(arquivo, QStringLiteral("Exec"))),
                 QStringList{QCoreApplication::applicationFilePath()});
        // Written again, it is replaced, not doubled.
        QVERIFY(IniciarComWindows(QStringLiteral("Nuvoro"), true));
        // Counting the files in the folder shows that the second write rewrote the same file under
        // the same name.
        QCOMPARE(QDir(dir->path() + QStringLiteral("/autostart")).entryList(QDir::Files).size(), 1);

        QVERIFY(IniciarComWindows(QStringLiteral("Nuvoro"), false));
        QVERIFY(!QFile::exists(arquivo));
        // Removing what is not there reports nothing and touches nothing.
        QVERIFY(IniciarComWindows(QStringLiteral("Nuvoro"), false));
        // The last call asks to remove a name that was never written, and it still reports
        // success.
        QVERIFY(IniciarComWindows(QStringLiteral("Outro"), false));
    }

    // What the session and its "startup applications" list show, and a Wine prefix other
    // than the default given to the program it starts, so it reads the same file.
    void entryCarriesWhatTheSessionNeeds_data() {
        QTest::addColumn<QByteArray>("prefixo");
        QTest::addColumn<QStringList>("antesDoPrograma");
        // The default prefix is the home folder plus "/.wine/", with the trailing slash. The row
        // expects no env step for it, so that spelling is treated as the default.
        const QByteArray casa = QFile::encodeName(QDir::homePath());
        QTest::newRow("no WINEPREFIX") << QByteArray() << QStringList{};
        QTest::newRow("the default") << casa + "/.wine/" << QStringList{};
        // The space inside the prefix must stay inside the single WINEPREFIX argument.
        QTest::newRow("another, with a space")
            << QByteArray("/srv/lojas/wine de teste")
            << QStringList{"env", "WINEPREFIX=/srv/lojas/wine de teste"};
    }

    void entryCarriesWhatTheSessionNeeds() {
        QFETCH(QByteArray, prefixo);
        QFETCH(QStringList, antesDoPrograma);
        const QByteArray antes = qgetenv("WINEPREFIX");
        // The guard puts the variable back when the function returns, including an early return
        // from a failed check.
        const auto restaura = qScopeGuard([&] { qputenv("WINEPREFIX", antes); });
        // The first row's null QByteArray means "unset the variable", not "set it to an empty
        // value".
        if (prefixo.isNull()) {
            qunsetenv("WINEPREFIX");
        } else {
            qputenv("WINEPREFIX", prefixo);
        }
        QVERIFY(IniciarComWindows(QStringLiteral("Nuvoro"), true));
        const QString arquivo = dir->path() + QStringLiteral("/autostart/Nuvoro.desktop");
        const QString programa = QCoreApplication::applicationFilePath();
        QCOMPARE(argumentos(valor(arquivo, QStringLiteral("Exec"))),
                 antesDoPrograma + QStringList{programa});
        // TryExec holds the bare path with only the value escapes undone, not the Exec quoting.
        QCOMPARE(valor(arquivo, QStringLiteral("TryExec")), programa);
        QCOMPARE(valor(arquivo, QStringLiteral("Icon")), QStringLiteral("vortena"));
        QVERIFY(!valor(arquivo, QStringLiteral("Comment")).isEmpty());
        QCOMPARE(valor(arquivo, QStringLiteral("X-GNOME-Autostart-enabled")),
                 QStringLiteral("true"));
        // The external validator runs only where desktop-file-validate is found on PATH. On other
        // machines this part is skipped without any message.
        const QString validador = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
        if (!validador.isEmpty()) {
            QProcess v;
            v.start(validador, {arquivo});
            QVERIFY(v.waitForFinished());
            // The validator's output becomes the failure message, so a failure shows which line it
            // rejected.
            QVERIFY2(v.exitCode() == 0, v.readAllStandardOutput().constData());
        }
    }

    // A user who switched the entry off in the desktop's settings keeps it off when the
    // gadget starts again; what else the user's entry holds stays, the program's keys are
    // brought up to date.
    void userOptOutIsKept_data() {
        QTest::addColumn<QByteArray>("existente");
        QTest::addColumn<QString>("hidden");
        QTest::addColumn<QString>("habilitado");
        // The user's Hidden=true stays in place while X-GNOME-Autostart-enabled is written as
        // true.
        QTest::newRow("Hidden")
            << QByteArray("[Desktop Entry]\nType=Application\nName=Nuvoro\nExec=/old/vortena\n"
                          "Hidden=true\nX-GNOME-Autostart-Delay=10\n")
            << "true" << "true";
        // There is no Hidden key, so valor returns an empty string. The user's false switch and
        // the second group both stay.
        QTest::newRow("GNOME switch, and another group")
            << QByteArray("[Desktop Entry]\nName=Nuvoro\nExec=/old/vortena\n"
                          "X-GNOME-Autostart-enabled=false\nX-GNOME-Autostart-Delay=10\n\n"
                          "[Desktop Action Extra]\nName=Extra\n")
            << "" << "false";
        // The expected Hidden is empty, and the check further down counts no "Hidden=" at all, so
        // a Hidden=false line is dropped from the file, not kept.
        QTest::newRow("switched on again")
            << QByteArray("[Desktop Entry]\nName=Nuvoro\nExec=/old/vortena\nHidden=false\n"
                          "X-GNOME-Autostart-enabled=true\nX-GNOME-Autostart-Delay=10\n")
            << "" << "true";
    }

    void userOptOutIsKept() {
        QFETCH(QByteArray, existente);
        QFETCH(QString, hidden);
        QFETCH(QString, habilitado);
        const QString arquivo = dir->path() + QStringLiteral("/autostart/Nuvoro.desktop");
        // The folder and the user's own file are made before the program writes, as if the
        // desktop's settings had made them.
        QVERIFY(QDir().mkpath(dir->path() + QStringLiteral("/autostart")));
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(existente);
        f.close();

        QVERIFY(IniciarComWindows(QStringLiteral("Nuvoro"), true));
        QCOMPARE(valor(arquivo, QStringLiteral("Hidden")), hidden);
        QCOMPARE(valor(arquivo, QStringLiteral("X-GNOME-Autostart-enabled")), habilitado);
        // The delay key is not one the program writes, so it must come through untouched.
        QCOMPARE(valor(arquivo, QStringLiteral("X-GNOME-Autostart-Delay")), QStringLiteral("10"));
        // The last argument is compared because an env prefix may come before the program.
        QCOMPARE(argumentos(valor(arquivo, QStringLiteral("Exec"))).constLast(),
                 QCoreApplication::applicationFilePath());
        // The file is read again as raw bytes to count headers and keys, which valor cannot do
        // because it returns only the first match.
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray depois = f.readAll();
        QCOMPARE(depois.count("[Desktop Entry]"), 1);
        QCOMPARE(depois.count("Hidden="), hidden.isEmpty() ? 0 : 1);
        // The other group must survive word for word, but only in the row that had it.
        QCOMPARE(depois.contains("[Desktop Action Extra]\nName=Extra\n"),
                 existente.contains("[Desktop Action Extra]"));
        // The close button still removes it.
        QVERIFY(IniciarComWindows(QStringLiteral("Nuvoro"), false));
        QVERIFY(!QFile::exists(arquivo));
    }

    void unwritableFolderDoesNotStopTheGadget() {
        // A file where the folder should be.
        QFile bloqueio(dir->path() + QStringLiteral("/autostart"));
        QVERIFY(bloqueio.open(QIODevice::WriteOnly));
        bloqueio.close();
        // The same failure shows up two ways: IniciarComWindows reports false, while
        // plat::autostart::add throws plat::Exception.
        QVERIFY(!IniciarComWindows(QStringLiteral("Nuvoro"), true));
        QVERIFY_THROWS_EXCEPTION(
            plat::Exception, plat::autostart::add(QStringLiteral("Nuvoro"), QStringLiteral("/x")));
    }

    void defaultFolderWhenTheVariableIsUnusable() {
        // A relative value is ignored, and the folder falls back to .config under the home folder.
        qputenv("XDG_CONFIG_HOME", "relative/path");
        QCOMPARE(plat::autostart::folder(),
                 QDir::homePath() + QStringLiteral("/.config/autostart"));
        // The slash in the name becomes an underscore, "a/b" giving "a_b.desktop", so the entry
        // stays a single file directly in the folder.
        QCOMPARE(plat::autostart::entryPath(QStringLiteral("a/b")),
                 QDir::homePath() + QStringLiteral("/.config/autostart/a_b.desktop"));
    }

    // However the calls come, the process holds at most one icon, the same object all along
    // (an icon made anew would blink and move among the others), with the last tip.
    void oneTrayIcon() {
        // Starting with a destroy makes the count zero whatever state the process is in.
        DestroiIcone();
        QCOMPARE(plat::tray::count(), 0);
        CriaIcone(nullptr, QStringLiteral("Nuvoro"));
        // The pointer is kept so later steps can check that the same object comes back after a
        // destroy and a new create.
        QSystemTrayIcon* const icone = plat::tray::object();
        DestroiIcone();
        QCOMPARE(plat::tray::count(), 0);
        CriaIcone(nullptr, QStringLiteral("Nuvoro"));
        QCOMPARE(plat::tray::count(), 1);
        // A create with another title changes only the tip. It adds no second icon.
        CriaIcone(nullptr, QStringLiteral("Outro"));
        QCOMPARE(plat::tray::count(), 1);
        QCOMPARE(plat::tray::tip(), QStringLiteral("Outro"));
        QCOMPARE(plat::tray::object(), icone);
        // Exactly one QSystemTrayIcon is a child of the application object.
        QCOMPARE(QCoreApplication::instance()->findChildren<QSystemTrayIcon*>().size(), 1);

        // The state goes below the title, and stays when the title is set again.
        DefineEstadoIcone(QStringLiteral("Vendas: 1,00\nAtualizado às 10:00"));
        // The tip is the title, a newline, then the state text.
        QCOMPARE(plat::tray::tip(), QStringLiteral("Outro\nVendas: 1,00\nAtualizado às 10:00"));
        CriaIcone(nullptr, QStringLiteral("Nuvoro"));
        QCOMPARE(plat::tray::tip(), QStringLiteral("Nuvoro\nVendas: 1,00\nAtualizado às 10:00"));
        // An empty state leaves the title alone, with no trailing newline.
        DefineEstadoIcone(QString());
        QCOMPARE(plat::tray::tip(), QStringLiteral("Nuvoro"));

        CriaIcone(nullptr, QString(200, QLatin1Char('x')));
        // A 200-character title is cut down to 127 characters.
        QCOMPARE(plat::tray::tip().size(), 127);
        DestroiIcone();
        // A second destroy in a row does nothing more.
        DestroiIcone();
        QCOMPARE(plat::tray::count(), 0);
        // count reports zero after a destroy, yet the object is still a child of the application.
        // That is the object the create after the first destroy reused.
        QCOMPARE(QCoreApplication::instance()->findChildren<QSystemTrayIcon*>().size(), 1);
    }
};

QTEST_MAIN(TstFuncoesGui)
#include "tst_funcoesgui.moc"
