// Start-up of the host form: the failure paths with their message boxes, and the window itself.

#include "app/UNuvoro.h"
#include "gadgets/ClassNuvoro.h"
#include "platform/SysUtils.h"
#include "platform/Tray.h"
#include "support/ErpFixture.h"
#include "support/ModalBoxes.h"
#include "support/TestEnv.h"

#include <QGraphicsScene>
#include <QPointer>
#include <QScreen>
#include <QtTest>

namespace {

// Turns each CRLF of a message constant into a bare newline, so that it can be compared with the
// box text the answerer recorded.
QString shown(QString text) {
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

} // namespace

class TstInicializacao : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs before every test: the pt_BR settings give the day/month/year order that
    // successfulStart expects in DataInicial.
    void init() {
        plat::setFormatSettings(plat::TFormatSettings::forLocale(QStringLiteral("pt_BR")));
    }

    // Each row gives the file's bytes, whether a folder takes the file's path, the one expected
    // message and icon, and whether Inic is left with a configuration and a connection.
    void failurePaths_data() {
        QTest::addColumn<QByteArray>("config");
        QTest::addColumn<bool>("folderInsteadOfFile");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("icon");
        QTest::addColumn<bool>("hasConfig");
        QTest::addColumn<bool>("hasConnection");

        const int warning = QMessageBox::Warning;
        // A null QByteArray means no file is written at all (see the isNull check in
        // failurePaths).
        QTest::newRow("no file") << QByteArray() << false << MSG_GADGETS_NAO_CONFIGURADAS
                                 << warning << false << false;
        QTest::newRow("a folder of that name")
            << QByteArray() << true << MSG_GADGETS_NAO_CONFIGURADAS << warning << false << false;
        // Only the gadget's section: the configuration loads, but no database is named, so no
        // connection object is made.
        QTest::newRow("no common section")
            << QByteArray("[GadGetVendas]\r\nModo=G\r\n") << false << MSG_BANCO_NAO_INFORMADO
            << warning << true << false;
        QTest::newRow("no password")
            << QByteArray("[Configuracoes]\r\nCaminhoBanco=/x.fdb\r\nUsuario=SYSDBA\r\n") << false
            << MSG_BANCO_NAO_INFORMADO << warning << true << false;
        // A complete common section naming a path that does not exist: the connection object is
        // made but never attached, and its box carries no icon.
        QTest::newRow("database cannot be opened")
            << QByteArray("[Configuracoes]\r\nCaminhoBanco=/nonexistent/erp.fdb\r\n"
                          "Usuario=SYSDBA\r\nSenha=x\r\n")
            << false << MSG_SEM_CONEXAO << int(QMessageBox::NoIcon) << true << true;
    }

    void failurePaths() {
        QFETCH(QByteArray, config);
        QFETCH(bool, folderInsteadOfFile);
        QFETCH(QString, message);
        QFETCH(int, icon);
        QFETCH(bool, hasConfig);
        QFETCH(bool, hasConnection);

        // A fresh TestEnv for each row, so no row sees another's configuration file.
        TestEnv env;
        if (folderInsteadOfFile) {
            // A directory made at the configuration file's own path, so a folder is found where
            // the file is expected.
            QVERIFY(QDir().mkpath(env.configFile()));
        } else if (!config.isNull()) {
            env.writeConfig(config);
        }

        // Made before the form, so the box the form's constructor shows is answered and recorded
        // rather than blocking.
        ModalBoxAnswerer answerer;
        TfrmNuvoro form;
        // Exactly one box per failure path, with the row's message.
        QCOMPARE(answerer.texts(), QStringList{shown(message)});
        QCOMPARE(int(answerer.boxes().first().icon), icon);
        // Every failure path leaves the form asking to be closed.
        QVERIFY(form.encerramentoPedido());
        QCOMPARE(Inic->getConfiguracao() != nullptr, hasConfig);
        QCOMPARE(Inic->getConexao() != nullptr, hasConnection);
        if (hasConnection) {
            QVERIFY(!Inic->getConexao()->conectado());
        }
        // The gadget's first start is not armed when start-up fails.
        QVERIFY(!Inic->IniciandoGadget());
        // Nothing is written on any failure path.
        if (!folderInsteadOfFile) {
            // Bytes compared as they are; with no file written, readConfig must still give an
            // empty array.
            QCOMPARE(env.readConfig(), config.isNull() ? QByteArray() : config);
        }
    }

    // A good configuration: the database reached, defaults saved, the gadget's start armed;
    // the first activation runs once however often the window is activated.
    void successfulStart() {
        TestEnv env;
        // A fixed clock, so the saved default DataInicial is 10/03/2026.
        plat::setFixedNow(QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
        vtest::TempDbDir dir;
        vtest::ErpFixture db(dir.freshPath());
        // The fixture lets go of the database before the form's start-up attaches to it.
        db.detach();
        const QByteArray common = "[Configuracoes]\r\nLocRem=L\r\nServidor=\r\nCaminhoBanco=" +
                                  QFile::encodeName(db.databaseName()) +
                                  "\r\nUsuario=SYSDBA\r\nSenha=x\r\n";
        env.writeConfig(common);

        ModalBoxAnswerer answerer;
        TfrmNuvoro form;
        QVERIFY(answerer.boxes().isEmpty());
        QVERIFY(!form.encerramentoPedido());
        QVERIFY(Inic->IniciandoGadget());
        // Reached, then detached again: nothing stays attached (nor a transaction open) for
        // the whole run.
        QVERIFY(!Inic->getConexao()->conectado());
        // The defaults follow the common section, which is kept byte for byte.
        QVERIFY(env.readConfig().startsWith(common + "[GadGetVendas]\r\nSempreVisivel=0\r\n"));
        QVERIFY(env.readConfig().contains("DataInicial=10/03/2026\r\n"));

        // Shown: the first activation makes the one gadget.
        form.show();
        // Polled, since the gadget is made only when the shown window is first activated through
        // the event loop.
        QTRY_VERIFY(Gadget != nullptr);
        QVERIFY(!Inic->IniciandoGadget());
        // Timed refreshes run from the start, at the configured period.
        QVERIFY(Gadget->tmrPrincipal->IsCounting());
        QCOMPARE(Gadget->tmrPrincipal->Interval(), 60000);
        // The first gadget's container: it goes with its gadget, should another replace it.
        const QPointer<TControl> primeiro = Gadget->rtgGadget;
        // Counts the scene's top-level items; the count must stay at 1 across the repeated
        // activations.
        const auto gadgetsNaCena = [&form] {
            int n = 0;
            for (const QGraphicsItem* item : form.cena()->items()) {
                n += item->parentItem() == nullptr; // each gadget is one top-level container
            }
            return n;
        };
        QCOMPARE(gadgetsNaCena(), 1);
        // The tray icon count is taken now, so a later activation that adds an icon would show.
        const int icones = plat::tray::count();
        // Activated again, by the window system and directly: still that one gadget.
        QEvent ativacao(QEvent::WindowActivate);
        QCoreApplication::sendEvent(&form, &ativacao);
        // Activated both through a window event and by a direct call, so that neither route makes
        // a second gadget.
        form.FormActivate();
        QCoreApplication::processEvents();
        QVERIFY(primeiro);
        QCOMPARE(Gadget->rtgGadget, primeiro.data());
        QCOMPARE(gadgetsNaCena(), 1);
        QCOMPARE(plat::tray::count(), icones);
        // The clock is set free again so that later tests run on real time.
        plat::setFixedNow(QDateTime());
    }

    void hostFormCoversTheDesktop() {
        TestEnv env;
        ModalBoxAnswerer answerer;
        TfrmNuvoro form;
        QCOMPARE(frmNuvoro, &form);
        QCOMPARE(form.objectName(), QStringLiteral("frmNuvoro"));
        QCOMPARE(form.windowTitle(), QStringLiteral("Form1"));
        // The host window spans the whole virtual desktop, and the scene's rectangle matches it.
        QCOMPARE(form.geometry(), QGuiApplication::primaryScreen()->virtualGeometry());
        QCOMPARE(form.cena()->sceneRect(), QRectF(form.geometry()));
        QVERIFY(form.windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(form.testAttribute(Qt::WA_TranslucentBackground));
    }
};

QTEST_MAIN(TstInicializacao)
#include "tst_inicializacao.moc"
