// The gadget on a desktop of two monitors (offscreen, tests/ui/duas-telas.json; that platform
// makes the first screen by name the primary one): a laptop screen of 1280 x 800 on the left,
// the primary one, and 1920 x 1080 to its right. The host window covers both; a saved position
// is kept on either monitor and brought back from nowhere; dialogs stay on the gadget's
// monitor. Monitors that come and go while the program runs are tested on a real X server
// (tests/e2e/monitores.sh).

#include "GadgetTeste.h"

#include "app/UNuvoro.h"
#include "gadgets/TConfig.h"
#include "support/ModalBoxes.h"
#include "support/TestEnv.h"

#include <QScreen>
#include <QtTest>

class TstMonitores : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnv> env;
    std::unique_ptr<TForm> form;
    std::unique_ptr<TConfig> config;
    std::unique_ptr<GadgetTeste> gadget;

private Q_SLOTS:
    void initTestCase() {
        QCOMPARE(QGuiApplication::screens().size(), 2);
        QCOMPARE(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1280, 800));
    }

    void init() {
        env = std::make_unique<TestEnv>();
        form = std::make_unique<TForm>();
        const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
        form->setGeometry(desktop);
        form->cena()->setSceneRect(desktop);
        config = std::make_unique<TConfig>(QStringLiteral("GadGetVendas"));
        gadget = std::make_unique<GadgetTeste>(form.get()); // 233 x 110
        gadget->setConfig(config.get());
    }

    void cleanup() {
        gadget.reset();
        form.reset();
        config.reset();
        env.reset();
    }

    void hostFormCoversBothMonitors() {
        ModalBoxAnswerer respostas; // no configuration file: the start-up warning
        TfrmNuvoro host;
        QCOMPARE(host.geometry(), QRect(0, 0, 3200, 1080));
        QCOMPARE(host.cena()->sceneRect(), QRectF(0, 0, 3200, 1080));
    }

    void placement_data() {
        QTest::addColumn<QString>("posX");
        QTest::addColumn<QString>("posY");
        QTest::addColumn<QPointF>("esperado");
        QTest::newRow("on the right monitor") << "2500" << "900" << QPointF(2500, 900);
        QTest::newRow("across both") << "1200" << "300" << QPointF(1200, 300);
        // Below the laptop's screen, beside the larger monitor: on no screen.
        QTest::newRow("below the left monitor") << "600" << "900" << QPointF(1047, 20);
        QTest::newRow("right of every monitor") << "3500" << "100" << QPointF(1047, 20);
        QTest::newRow("above every monitor") << "2000" << "-300" << QPointF(1047, 20);
    }

    void placement() {
        QFETCH(QString, posX);
        QFETCH(QString, posY);
        QFETCH(QPointF, esperado);
        config->FPosX = posX;
        config->FPosY = posY;
        gadget->PosicionaGadGet();
        QCOMPARE(gadget->rtgGadget->pos(), esperado);
        // Nothing is written: the saved position waits for its monitor's return.
        QCOMPARE(config->FPosX, posX);
    }

    // What the host form does when a monitor goes away.
    void broughtBackFromNowhere() {
        gadget->rtgGadget->setPosition(2500, 900);
        gadget->RecolocaSeForaDaTela();
        QCOMPARE(gadget->rtgGadget->pos(), QPointF(2500, 900));
        gadget->rtgGadget->setPosition(3300, 900);
        gadget->RecolocaSeForaDaTela();
        QCOMPARE(gadget->rtgGadget->pos(), QPointF(1047, 20));
    }

    void dialogsKeptOnTheGadgetsMonitor_data() {
        QTest::addColumn<QPointF>("gadgetEm");
        QTest::addColumn<QRect>("antes");
        QTest::addColumn<QPoint>("depois");
        QTest::newRow("right monitor, right edge")
            << QPointF(3000, 50) << QRect(3050, 50, 250, 465) << QPoint(2950, 50);
        QTest::newRow("right monitor, bottom edge")
            << QPointF(2000, 900) << QRect(2000, 900, 250, 465) << QPoint(2000, 615);
        // Most of the gadget on the right monitor: the dialog does not fall back to the left.
        QTest::newRow("right monitor, left edge")
            << QPointF(1250, 600) << QRect(1100, 600, 250, 465) << QPoint(1280, 600);
        QTest::newRow("left monitor, bottom edge")
            << QPointF(100, 700) << QRect(100, 700, 250, 465) << QPoint(100, 335);
    }

    void dialogsKeptOnTheGadgetsMonitor() {
        QFETCH(QPointF, gadgetEm);
        QFETCH(QRect, antes);
        QFETCH(QPoint, depois);
        gadget->rtgGadget->setPosition(gadgetEm.x(), gadgetEm.y());
        QWidget dialogo;
        dialogo.setGeometry(antes);
        gadget->VerificaMargens(&dialogo);
        QCOMPARE(dialogo.pos(), depois);
    }
};

QTEST_MAIN(TstMonitores)
#include "tst_monitores.moc"
