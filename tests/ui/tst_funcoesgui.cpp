// The desktop helpers: the session autostart entry and the notification-area icon.

#include "common/UFuncoesVariaveisGui.h"
#include "platform/Autostart.h"
#include "platform/Errors.h"
#include "platform/Tray.h"

#include <QCoreApplication>
#include <QFile>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Reads a Desktop Entry file's key the way a session starter does: string escapes first.
QString valor(const QString& arquivo, const QString& chave) {
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) {
        return {};
    }
    for (const QString& linha : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        if (!linha.startsWith(chave + QLatin1Char('='))) {
            continue;
        }
        const QString bruto = linha.mid(chave.size() + 1);
        QString out;
        for (qsizetype i = 0; i < bruto.size(); ++i) {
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
        return out;
    }
    return {};
}

// Splits an Exec value into its arguments under the Desktop Entry quoting rules.
QStringList argumentos(const QString& exec) {
    QStringList out;
    QString atual;
    bool temArg = false;
    bool aspas = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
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
    if (temArg) {
        out << atual;
    }
    return out;
}

} // namespace

class TstFuncoesGui : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;

private Q_SLOTS:
    void init() {
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir->path()));
    }
    void cleanup() { plat::tray::remove(); }

    void entryRoundTrips_data() {
        QTest::addColumn<QString>("programa");
        QTest::newRow("plain") << "/usr/bin/vortena";
        QTest::newRow("space") << "/home/ana/Meus Programas/vortena";
        QTest::newRow("quotes") << "/opt/o'brien/\"vortena\"";
        QTest::newRow("dollar and backquote") << "/opt/$HOME/`id`/vortena";
        QTest::newRow("backslash") << "/opt/a\\b/vortena";
        QTest::newRow("percent") << "/opt/100%/%f/vortena";
        QTest::newRow("shell characters") << "/opt/a;b&c|d<e>f(g)*?#~/vortena";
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
        QCOMPARE(argumentos(valor(arquivo, QStringLiteral("Exec"))), QStringList{programa});
    }

    void registrationFollowsTheRunningProgram() {
        const QString arquivo = dir->path() + QStringLiteral("/autostart/Nuvoro.desktop");
        QVERIFY(IniciarComWindows(QStringLiteral("Nuvoro"), true));
        QCOMPARE(argumentos(valor(arquivo, QStringLiteral("Exec"))),
                 QStringList{QCoreApplication::applicationFilePath()});
        // Written again, it is replaced, not doubled.
        QVERIFY(IniciarComWindows(QStringLiteral("Nuvoro"), true));
        QCOMPARE(QDir(dir->path() + QStringLiteral("/autostart")).entryList(QDir::Files).size(), 1);

        QVERIFY(IniciarComWindows(QStringLiteral("Nuvoro"), false));
        QVERIFY(!QFile::exists(arquivo));
        // Removing what is not there reports nothing and touches nothing.
        QVERIFY(IniciarComWindows(QStringLiteral("Nuvoro"), false));
        QVERIFY(IniciarComWindows(QStringLiteral("Outro"), false));
    }

    void unwritableFolderDoesNotStopTheGadget() {
        // A file where the folder should be.
        QFile bloqueio(dir->path() + QStringLiteral("/autostart"));
        QVERIFY(bloqueio.open(QIODevice::WriteOnly));
        bloqueio.close();
        QVERIFY(!IniciarComWindows(QStringLiteral("Nuvoro"), true));
        QVERIFY_THROWS_EXCEPTION(
            plat::Exception, plat::autostart::add(QStringLiteral("Nuvoro"), QStringLiteral("/x")));
    }

    void defaultFolderWhenTheVariableIsUnusable() {
        qputenv("XDG_CONFIG_HOME", "relative/path");
        QCOMPARE(plat::autostart::folder(),
                 QDir::homePath() + QStringLiteral("/.config/autostart"));
        QCOMPARE(plat::autostart::entryPath(QStringLiteral("a/b")),
                 QDir::homePath() + QStringLiteral("/.config/autostart/a_b.desktop"));
    }

    // However the calls come, the process holds at most one icon, with the last tip.
    void oneTrayIcon() {
        DestroiIcone();
        QCOMPARE(plat::tray::count(), 0);
        CriaIcone(nullptr, QStringLiteral("Nuvoro"));
        DestroiIcone();
        CriaIcone(nullptr, QStringLiteral("Nuvoro"));
        QCOMPARE(plat::tray::count(), 1);
        CriaIcone(nullptr, QStringLiteral("Outro"));
        QCOMPARE(plat::tray::count(), 1);
        QCOMPARE(plat::tray::tip(), QStringLiteral("Outro"));
        QCOMPARE(QCoreApplication::instance()->findChildren<QSystemTrayIcon*>().size(), 1);
        CriaIcone(nullptr, QString(200, QLatin1Char('x')));
        QCOMPARE(plat::tray::tip().size(), 127);
        DestroiIcone();
        DestroiIcone();
        QCOMPARE(plat::tray::count(), 0);
        QCOMPARE(QCoreApplication::instance()->findChildren<QSystemTrayIcon*>().size(), 0);
    }
};

QTEST_MAIN(TstFuncoesGui)
#include "tst_funcoesgui.moc"
