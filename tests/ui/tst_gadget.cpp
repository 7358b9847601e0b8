// The gadget frame driven with pointer events on the host window: the strip and its fade,
// dragging, the buttons, first placement, dialog placement, and the simple gadget's start.

#include "GadgetTeste.h"

#include "gadgets/TConfig.h"
#include "platform/Autostart.h"
#include "platform/Cursor.h"
#include "platform/SysUtils.h"
#include "platform/Tray.h"
#include "scene/TImage.h"
#include "support/ModalBoxes.h"
#include "support/TestEnv.h"

#include <QFile>
#include <QWindow>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QtTest>

namespace {

// A point of a control, in the view's viewport.
QPoint ponto(const TForm& form, const TControl* c, QPointF local = {5, 5}) {
    // The control's local point is mapped to the scene and then to the view's viewport, which is
    // the widget the QTest mouse calls need.
    return form.vista()->mapFromScene(c->mapToScene(local));
}

} // namespace

// Each test function builds a fresh form, config and gadget at (100, 100) on the offscreen screen,
// then puts the pointer outside it, so the first move onto a control counts as an enter.
class TstGadget : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnv> env;
    std::unique_ptr<TForm> form;
    std::unique_ptr<TConfig> config;
    std::unique_ptr<GadgetTeste> gadget;

    // Mouse events go to the view's viewport, not to the form, because the viewport is the widget
    // that receives them.
    QWidget* viewport() const { return form->vista()->viewport(); }
    void move(const TControl* c, QPointF local = {5, 5}) {
        QTest::mouseMove(viewport(), ponto(*form, c, local));
    }
    // The point (2, 790) is below the gadget, which spans 100 to 210 vertically, so moving there
    // counts as leaving it.
    void moveOutside() { QTest::mouseMove(viewport(), QPoint(2, 790)); }

private Q_SLOTS:
    void init() {
        plat::setFormatSettings(plat::TFormatSettings::forLocale(QStringLiteral("pt_BR")));
        plat::setFixedNow(QDateTime(QDate(2024, 5, 10), QTime(10, 0)));
        env = std::make_unique<TestEnv>();
        // Autostart entries made during the tests go to the test environment's config folder, not
        // the user's.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(env->path(QStringLiteral("config"))));
        form = std::make_unique<TForm>();
        preparaForm(*form);
        config = std::make_unique<TConfig>(QStringLiteral("GadGetVendas"));
        // A setting of "60" becomes the opacity 0.6 that plain content gets on leave.
        config->FTransparencia = QStringLiteral("60");
        config->FAtualizaDados = QStringLiteral("5");
        gadget = std::make_unique<GadgetTeste>(form.get());
        gadget->setConfig(config.get());
        // This position is the starting point that the drag, button and placement tests count
        // from.
        gadget->rtgGadget->setPosition(100, 100);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        // The pointer starts outside the gadget, so the first move onto a control is an enter.
        moveOutside();
    }

    void cleanup() {
        // The gadget goes first because it was built on the form and holds the config pointer.
        // Then the form goes, and the config after it.
        gadget.reset();
        form.reset();
        config.reset();
        env.reset();
        // The fixed cursor position is cleared so it cannot carry into the next test function.
        plat::setFixedCursorPos(std::nullopt);
        plat::tray::remove();
    }

    void constructionBuildsTheStrip() {
        const TGadget& g = *gadget;
        QCOMPARE(g.rtgMenu->Name(), QStringLiteral("rtgMenu"));
        QVERIFY(!g.rtgMenu->isVisible());
        // Fitted around the 200 x 100 panel: the strip 5 pixels right of it.
        QCOMPARE(g.rtgGadget->Width(), 233.0);
        QCOMPARE(g.rtgGadget->Height(), 110.0);
        QCOMPARE(g.rtgMenu->pos(), QPointF(205, 0));
        const QList<TRectangle*> botoes = {g.rtgFechar, g.rtgMax,   g.rtgMin,
                                           g.rtgConfig, g.rtgAbout, g.rtgMover};
        // Max and Min share 21 because only one of them is shown at a time. Steps of 21 for
        // 23-pixel buttons make neighbours overlap by 2.
        const QList<double> ys = {0, 21, 21, 42, 63, 84};
        for (int i = 0; i < botoes.size(); ++i) {
            QCOMPARE(botoes[i]->Y(), ys[i]);
            QCOMPARE(botoes[i]->Fill().Kind, TBrushKind::Bitmap);
            QCOMPARE(botoes[i]->Fill().Bitmap.size(), QSizeF(23, 23));
        }
        QVERIFY(g.rtgMax->isVisibleTo(g.rtgMenu));
        QVERIFY(!g.rtgMin->isVisibleTo(g.rtgMenu));
        // No timer runs straight after construction.
        for (const TTimer* t : {g.tmrMover.get(), g.tmrEscMenu.get(), g.tmrPrincipal.get()}) {
            QVERIFY(!t->Enabled());
        }
        QCOMPARE(g.getTitulo(), QStringLiteral("Quorin Gadgets"));
        QCOMPARE(g.getVersao(), QStringLiteral("17.04bb"));
        // An empty second argument leaves getVersao unchanged, while the title and getRelCons take
        // the new values.
        gadget->setInformacoes(QStringLiteral("Nuvoro"), QString(), QStringLiteral("Rel"),
                               QStringLiteral("Desc"));
        QCOMPARE(g.getTitulo(), QStringLiteral("Nuvoro"));
        QCOMPARE(g.getVersao(), QStringLiteral("17.04bb"));
        QCOMPARE(g.getRelCons(), QStringLiteral("Rel"));
    }

    // Entering shows the strip and makes plain content rectangles opaque; leaving gives them
    // the configured opacity and, a second later, fades the strip out and hides it.
    void stripShownOnEnterAndFadedAfterLeave() {
        // Content of other kinds, away from the panel.
        auto* redondo = new TRoundRect(gadget->rtgGadget);
        redondo->setPosition(0, 300);
        redondo->setOpacity(0.3);
        auto* derivado = new TImage(gadget->rtgGadget);
        derivado->setPosition(0, 400);
        derivado->setOpacity(0.3);

        move(gadget->rtgPrincipal);
        QVERIFY(gadget->rtgMenu->isVisible());
        QCOMPARE(gadget->rtgMenu->opacity(), 1.0);
        QCOMPARE(gadget->rtgPrincipal->opacity(), 1.0);
        QCOMPARE(redondo->opacity(), 0.3);
        QCOMPARE(derivado->opacity(), 0.3);

        // Over a button of the strip: still shown, no fade pending.
        move(gadget->rtgConfig);
        // With the pointer over a strip button no fade timer is counting.
        QVERIFY(!gadget->tmrEscMenu->IsCounting());

        moveOutside();
        QCOMPARE(gadget->rtgPrincipal->opacity(), 0.6);
        QVERIFY(gadget->tmrEscMenu->IsCounting());
        // The fade waits 1000 ms after the leave before it starts.
        QCOMPARE(gadget->tmrEscMenu->Interval(), 1000);
        QVERIFY(gadget->rtgMenu->isVisible());
        // QTRY polls until the condition holds, because the fade and the hiding both come from
        // timers.
        QTRY_VERIFY(gadget->Esmaecendo());
        QTRY_VERIFY(!gadget->rtgMenu->isVisible());
        // The strip is hidden only after its opacity has reached zero, and then its timer is
        // stopped.
        QVERIFY(qFuzzyIsNull(gadget->rtgMenu->opacity()));
        QVERIFY(!gadget->tmrEscMenu->Enabled());
        QCOMPARE(redondo->opacity(), 0.3);

        // A setting that is not a whole number counts as fully opaque.
        config->FTransparencia = QStringLiteral("abc");
        move(gadget->rtgPrincipal);
        moveOutside();
        QCOMPARE(gadget->rtgPrincipal->opacity(), 1.0);
    }

    void fadeCancelledByNewEntry() {
        move(gadget->rtgPrincipal);
        moveOutside();
        QVERIFY(gadget->tmrEscMenu->IsCounting());
        move(gadget->rtgPrincipal);
        // Entering again switches the timer off entirely, not just its countdown.
        QVERIFY(!gadget->tmrEscMenu->Enabled());

        // Also once the fade has begun: the strip comes back at full opacity and stays.
        moveOutside();
        QTRY_VERIFY(gadget->Esmaecendo());
        move(gadget->rtgPrincipal);
        QVERIFY(!gadget->Esmaecendo());
        QCOMPARE(gadget->rtgMenu->opacity(), 1.0);
        // Waiting 1300 ms is longer than the 1000 ms delay, so a fade still pending would have
        // hidden the strip by now.
        QTest::qWait(1300);
        QVERIFY(gadget->rtgMenu->isVisible());
    }

    void drag_data() {
        QTest::addColumn<QPointF>("inicio");
        QTest::addColumn<QPoint>("delta");
        QTest::addColumn<QString>("posX");
        QTest::addColumn<QString>("posY");
        QTest::newRow("moved") << QPointF(100, 100) << QPoint(37, -12) << "137"
                               << "88";
        // Nothing holds the gadget on the screen: 100 - 300 gives -200 and 100 + 900 gives 1000.
        QTest::newRow("off the screen") << QPointF(100, 100) << QPoint(-300, 900) << "-200"
                                        << "1000";
        // The start is truncated, not rounded: 99.6 becomes 99, where rounding would give 100.
        QTest::newRow("fractional start truncated") << QPointF(100.7, 99.6) << QPoint(0, 0) << "100"
                                                    << "99";
    }

    // The gadget follows the pointer by its delta from the press; the release saves whole
    // numbers and starts the main timer, which the press stopped.
    void drag() {
        QFETCH(QPointF, inicio);
        QFETCH(QPoint, delta);
        QFETCH(QString, posX);
        QFETCH(QString, posY);

        gadget->rtgGadget->setPosition(inicio.x(), inicio.y());
        // The timer is switched on first so the check can show that the press stops it.
        gadget->tmrPrincipal->setEnabled(true);
        const QPoint tela(500, 400);
        // The drag reads the cursor's screen position, not the event's, so the test fixes that
        // position. The gadget moves by the difference from the press.
        plat::setFixedCursorPos(tela);
        QTest::mousePress(viewport(), Qt::LeftButton, {}, ponto(*form, gadget->rtgPrincipal));
        QVERIFY(gadget->Capturando());
        QVERIFY(!gadget->tmrPrincipal->Enabled());
        // While tmrMover counts it follows the cursor, so the move comes on a tick, which is why
        // the next check uses QTRY.
        QVERIFY(gadget->tmrMover->IsCounting());

        plat::setFixedCursorPos(tela + delta);
        // For example, with the start (100, 100) and delta (37, -12), the expected position is
        // (137, 88).
        const QPointF esperado(std::trunc(inicio.x()) + delta.x(),
                               std::trunc(inicio.y()) + delta.y());
        QTRY_COMPARE(gadget->rtgGadget->pos(), esperado);

        // Leaving during the drag starts no fade.
        moveOutside();
        // With capture on, leaving starts no fade timer.
        QVERIFY(!gadget->tmrEscMenu->Enabled());

        QTest::mouseRelease(viewport(), Qt::LeftButton, {}, ponto(*form, gadget->rtgPrincipal));
        QVERIFY(!gadget->Capturando());
        QVERIFY(!gadget->tmrMover->Enabled());
        QVERIFY(gadget->tmrPrincipal->IsCounting());
        QCOMPARE(config->FPosX, posX);
        QCOMPARE(config->FPosY, posY);
        const QByteArray arquivo = env->readConfig();
        // The saved file uses CRLF line ends, and the release writes it to disk, not only into
        // config.
        QVERIFY2(arquivo.contains("PosX=" + posX.toLatin1() + "\r\n"), arquivo.constData());
        QVERIFY2(arquivo.contains("PosY=" + posY.toLatin1() + "\r\n"), arquivo.constData());
    }

    void dragByTheMoveHandle() {
        move(gadget->rtgPrincipal);
        plat::setFixedCursorPos(QPoint(10, 10));
        // The press is at cursor (10, 10) and the release at (30, 15), a delta of (20, 5), which
        // takes the gadget from (100, 100) to (120, 105).
        QTest::mousePress(viewport(), Qt::LeftButton, {}, ponto(*form, gadget->rtgMover));
        plat::setFixedCursorPos(QPoint(30, 15));
        QTest::mouseRelease(viewport(), Qt::LeftButton, {}, ponto(*form, gadget->rtgMover));
        // No QTRY is used here, so the release itself applies the last cursor delta before saving.
        QCOMPARE(gadget->rtgGadget->pos(), QPointF(120, 105));
        QCOMPARE(config->FPosX, QStringLiteral("120"));
    }

    // A right-button press starts nothing; its release, like any release on a drag surface,
    // still saves the position and starts the main timer.
    void rightButtonDoesNotDrag() {
        plat::setFixedCursorPos(QPoint(10, 10));
        QTest::mousePress(viewport(), Qt::RightButton, {}, ponto(*form, gadget->rtgPrincipal));
        QVERIFY(!gadget->Capturando());
        QVERIFY(!gadget->tmrMover->Enabled());
        QVERIFY(!gadget->tmrPrincipal->Enabled());
        // The right-button press saves nothing.
        QVERIFY(config->FPosX.isEmpty());

        plat::setFixedCursorPos(QPoint(90, 90));
        // The cursor moves 80 pixels, yet the position stays put. The release still saves "100"
        // and starts the main timer.
        QTest::mouseRelease(viewport(), Qt::RightButton, {}, ponto(*form, gadget->rtgPrincipal));
        QCOMPARE(gadget->rtgGadget->pos(), QPointF(100, 100));
        QVERIFY(gadget->tmrPrincipal->IsCounting());
        QCOMPARE(config->FPosX, QStringLiteral("100"));
        QVERIFY(env->readConfig().contains("PosY=100\r\n"));
    }

    // The main timer runs at the configured period, two minutes here, at its real length,
    // and its tick is the gadget's own start.
    void mainTimerCallsTheOverride() {
        config->FAtualizaDados = QStringLiteral("2");
        gadget->basePassos = true;
        gadget->IniciarGadget(gadget.get());
        gadget->tmrPrincipal->setEnabled(true); // as the end of a drag does
        // A setting of "2" minutes becomes 2 × 60 × 1000 = 120000 ms.
        QCOMPARE(gadget->tmrPrincipal->Interval(), 120000);
        QVERIFY(gadget->tmrPrincipal->IsCounting());
        const int antes = gadget->inicios;
        // The handler is called directly instead of waiting the two minutes.
        gadget->tmrPrincipal->OnTimer(gadget->tmrPrincipal.get());
        QCOMPARE(gadget->inicios, antes + 1);
    }

    void buttonsCallTheOverrides() {
        move(gadget->rtgPrincipal);
        QTest::mouseClick(viewport(), Qt::LeftButton, {}, ponto(*form, gadget->rtgConfig));
        QTest::mouseClick(viewport(), Qt::LeftButton, {}, ponto(*form, gadget->rtgAbout));
        QCOMPARE(gadget->conf, 1);
        QCOMPARE(gadget->about, 1);

        // Max and Min swap each other's visibility.
        QTest::mouseClick(viewport(), Qt::LeftButton, {}, ponto(*form, gadget->rtgMax));
        QVERIFY(gadget->rtgMin->isVisible());
        QVERIFY(!gadget->rtgMax->isVisible());
        QTest::mouseClick(viewport(), Qt::LeftButton, {}, ponto(*form, gadget->rtgMin));
        QVERIFY(!gadget->rtgMin->isVisible());
        QVERIFY(gadget->rtgMax->isVisible());

        // A press that ends outside the button is no click.
        QTest::mousePress(viewport(), Qt::LeftButton, {}, ponto(*form, gadget->rtgConfig));
        // The release is at the point below the gadget, so the config click count stays at 1.
        QTest::mouseRelease(viewport(), Qt::LeftButton, {}, QPoint(2, 790));
        QCOMPARE(gadget->conf, 1);
    }

    // A file that cannot be written (here its folder is gone) does not keep the gadget
    // half-closed: the user is told what was lost, and the gadget ends all the same.
    void closeWithAnUnwritableFileStillEnds() {
        gadget->setInformacoes(QStringLiteral("Nuvoro"), {}, {}, {});
        gadget->basePassos = true;
        gadget->IniciarGadget(gadget.get());
        // Removing the config folder makes the save done on close fail.
        QVERIFY(QDir(env->configFolder()).removeRecursively());

        // The answerer records each modal box instead of letting it block the test.
        ModalBoxAnswerer caixas;
        gadget->RFecharClick(gadget->rtgFechar);
        QCOMPARE(caixas.boxes().size(), 1);
        const QString texto = caixas.boxes().constFirst().text;
        QVERIFY2(texto.contains(env->configFile()), qPrintable(texto));
        // The message names the lost position and the file's path, and holds no "Unable" text.
        QVERIFY2(texto.contains(QStringLiteral("posição")), qPrintable(texto));
        QVERIFY(!texto.contains(QStringLiteral("Unable")));
        QCOMPARE(plat::tray::count(), 0);
        QVERIFY(!form->isVisible());
    }

    void closeButtonEndsTheGadget() {
        gadget->setInformacoes(QStringLiteral("Nuvoro"), {}, {}, {});
        // The entry and FIniWindows "1" are set up first, so the close can be seen to remove the
        // entry and save IniWindows=0.
        plat::autostart::add(QStringLiteral("Nuvoro"), QStringLiteral("/usr/bin/vortena"));
        config->FIniWindows = QStringLiteral("1");
        gadget->basePassos = true;
        gadget->IniciarGadget(gadget.get());
        QCOMPARE(plat::tray::count(), 1);

        move(gadget->rtgPrincipal);
        QTest::mouseClick(viewport(), Qt::LeftButton, {}, ponto(*form, gadget->rtgFechar));
        QVERIFY(!QFile::exists(plat::autostart::entryPath(QStringLiteral("Nuvoro"))));
        QCOMPARE(plat::tray::count(), 0);
        QVERIFY(env->readConfig().contains("IniWindows=0\r\n"));
        QVERIFY(!form->isVisible());
    }

    // The notification-area icon's menu, in its order, each entry doing what it says; a left
    // click refreshes. "Trazer para a tela" brings a gadget lost off the screen back to the
    // top right corner and saves the position; "Fechar" is the close button.
    void trayMenu() {
        gadget->setInformacoes(QStringLiteral("Nuvoro"), {}, {}, {});
        plat::autostart::add(QStringLiteral("Nuvoro"), QStringLiteral("/usr/bin/vortena"));
        gadget->basePassos = true;
        gadget->IniciarGadget(gadget.get());
        QSystemTrayIcon* icone = plat::tray::object();
        QVERIFY(icone);
        QMenu* menu = icone->contextMenu();
        QVERIFY(menu);
        QStringList textos;
        QList<QAction*> acoes;
        for (QAction* a : menu->actions()) {
            // Separators are skipped so that the indexes of acoes line up with textos.
            if (!a->isSeparator()) {
                textos << a->text();
                acoes << a;
            }
        }
        QCOMPARE(textos, (QStringList{QStringLiteral("Atualizar agora"),
                                      QStringLiteral("Configurações…"), QStringLiteral("Sobre…"),
                                      QStringLiteral("Trazer para a tela"),
                                      QStringLiteral("Fechar")}));
        acoes[0]->trigger();
        // The start counted one, and "Atualizar agora" makes it two.
        QCOMPARE(gadget->inicios, 2);
        acoes[1]->trigger();
        QCOMPARE(gadget->conf, 1);
        acoes[2]->trigger();
        QCOMPARE(gadget->about, 1);
        Q_EMIT icone->activated(QSystemTrayIcon::Trigger);
        QCOMPARE(gadget->inicios, 3);
        Q_EMIT icone->activated(QSystemTrayIcon::DoubleClick);
        QCOMPARE(gadget->inicios, 4);
        // A Context activation only opens the menu. It does not refresh.
        Q_EMIT icone->activated(QSystemTrayIcon::Context);
        QCOMPARE(gadget->inicios, 4);

        gadget->rtgGadget->setPosition(-4000, 3000);
        acoes[3]->trigger();
        // The top right corner is 800 - 233 = 567 across and 20 down.
        QCOMPARE(gadget->rtgGadget->pos(), QPointF(800 - 233, 20));
        QCOMPARE(config->FPosX, QStringLiteral("567"));
        QVERIFY(env->readConfig().contains("PosX=567\r\n"));
        QVERIFY(env->readConfig().contains("PosY=20\r\n"));

        // "Fechar" has the same effects as the close button in closeButtonEndsTheGadget.
        acoes[4]->trigger();
        QVERIFY(!QFile::exists(plat::autostart::entryPath(QStringLiteral("Nuvoro"))));
        QCOMPARE(plat::tray::count(), 0);
        QVERIFY(env->readConfig().contains("IniWindows=0\r\n"));
        QVERIFY(!form->isVisible());

        // The icon outlives the gadget, without its menu and its click.
        gadget.reset();
        QCOMPARE(plat::tray::object(), icone);
        QCOMPARE(icone->contextMenu(), nullptr);
        // This emit has no check after it. The test gets past it only if the click no longer
        // reaches the destroyed gadget.
        Q_EMIT icone->activated(QSystemTrayIcon::Trigger);
    }

    void retiraMaxMin() {
        // Both Max and Min are hidden, and the buttons below move up one step: 42 becomes 21, and
        // so on.
        gadget->RetiraMaxMin();
        QVERIFY(!gadget->rtgMax->isVisible());
        QVERIFY(!gadget->rtgMin->isVisible());
        QList<double> ys;
        for (TControl* c : gadget->rtgMenu->Controls()) {
            if (c->isVisibleTo(gadget->rtgMenu)) {
                ys << c->Y();
            }
        }
        QCOMPARE(ys, (QList<double>{0, 21, 42, 63}));
        // The strip's height stays at 110 even though there is one step less.
        QCOMPARE(gadget->rtgMenu->Height(), 110.0);
    }

    void placement_data() {
        QTest::addColumn<QString>("posX");
        QTest::addColumn<QString>("posY");
        QTest::addColumn<QPointF>("esperado");
        // The offscreen screen is 800 x 800; the gadget is 233 x 110.
        QTest::newRow("none saved") << ""
                                    << "" << QPointF(567, 20);
        // With only one coordinate saved, it counts as nothing saved.
        QTest::newRow("only X saved") << "40"
                                      << "" << QPointF(567, 20);
        QTest::newRow("saved") << "-8"
                               << "650" << QPointF(-8, 650);
        // Enough left on the screen to take hold of it: it stays where it was put.
        QTest::newRow("saved, mostly off the screen") << "-190"
                                                      << "750" << QPointF(-190, 750);
        // Saved on a monitor that is not there (a larger screen, a second one): it comes back.
        QTest::newRow("saved on no screen") << "1803"
                                            << "-8" << QPointF(567, 20);
        QTest::newRow("saved below the screen") << "100"
                                                << "1250" << QPointF(567, 20);
        QTest::newRow("too little on the screen") << "-200"
                                                  << "100" << QPointF(567, 20);
        // The leading blank is accepted, and "$10" is read as hexadecimal, giving 16.
        QTest::newRow("saved with a blank") << " 12"
                                            << "$10" << QPointF(12, 16);
    }

    void placement() {
        QFETCH(QString, posX);
        QFETCH(QString, posY);
        QFETCH(QPointF, esperado);
        config->FPosX = posX;
        config->FPosY = posY;
        gadget->PosicionaGadGet();
        QCOMPARE(gadget->rtgGadget->pos(), esperado);
    }

    void placementWithABadPositionRaises() {
        config->FPosX = QStringLiteral("12,5");
        config->FPosY = QStringLiteral("3");
        // A decimal with a comma throws, even under pt_BR formats, because the position must be a
        // whole number.
        QVERIFY_THROWS_EXCEPTION(plat::EConvertError, gadget->PosicionaGadGet());
    }

    void dialogPlacement_data() {
        QTest::addColumn<int>("larguraForm");
        QTest::addColumn<QPoint>("esperado");
        // Gadget at (1000, 50); the content rectangle at (10, 20), 280 wide.
        QTest::newRow("wider, half to even down") << 401 << QPoint(950, 50);
        QTest::newRow("wider, half to even up") << 399 << QPoint(950, 50);
        QTest::newRow("wider, whole") << 400 << QPoint(950, 50);
        QTest::newRow("narrower") << 203 << QPoint(1048, 50);
        QTest::newRow("narrower, half to even") << 201 << QPoint(1050, 50);
        QTest::newRow("same width: at the corner") << 280 << QPoint(1010, 70);
    }

    void dialogPlacement() {
        QFETCH(int, larguraForm);
        QFETCH(QPoint, esperado);
        gadget->rtgGadget->setPosition(1000, 50);
        gadget->rtgPrincipal->setPosition(10, 20);
        gadget->rtgPrincipal->setWidth(280);
        QWidget dialogo;
        dialogo.resize(larguraForm, 100);
        gadget->VerificaPosForm(&dialogo, gadget->rtgPrincipal);
        QCOMPARE(dialogo.pos(), esperado);
    }

    void keptOnScreen_data() {
        QTest::addColumn<QRect>("antes");
        QTest::addColumn<QPoint>("depois");
        // The offscreen screen is 800 x 800.
        QTest::newRow("inside") << QRect(10, 20, 300, 200) << QPoint(10, 20);
        // The left and top edges are pulled in to 0.
        QTest::newRow("left and top") << QRect(-50, -7, 300, 200) << QPoint(0, 0);
        // 700 + 300 passes 800, so x becomes 800 - 300 = 500. 750 + 200 gives y = 600.
        QTest::newRow("right and bottom") << QRect(700, 750, 300, 200) << QPoint(500, 600);
        // When the dialog is larger than the screen, the right and bottom edges win and the left
        // and top go negative: 800 - 900 = -100 and 800 - 1000 = -200.
        QTest::newRow("larger than the screen") << QRect(-5, -5, 900, 1000) << QPoint(-100, -200);
    }

    void keptOnScreen() {
        QFETCH(QRect, antes);
        QFETCH(QPoint, depois);
        QWidget dialogo;
        dialogo.setGeometry(antes);
        gadget->VerificaMargens(&dialogo);
        QCOMPARE(dialogo.pos(), depois);
    }

    void startSteps_data() {
        QTest::addColumn<QString>("atualiza");
        QTest::addColumn<QString>("transparencia");
        QTest::addColumn<QString>("sempreVisivel");
        QTest::addColumn<int>("intervalo");
        QTest::addColumn<double>("opacidade");
        QTest::addColumn<bool>("noTopo");
        // Five minutes give 300000 ms, and "80" gives 0.8. Among these rows only "1" puts the
        // window on top.
        QTest::newRow("typical") << "5"
                                 << "80"
                                 << "1" << 300000 << 0.8 << true;
        QTest::newRow("zero minutes, transparent") << "0"
                                                   << "0"
                                                   << "0" << 0 << 0.0 << false;
        // 150 percent is held at full opacity. An empty on-top setting means not on top.
        QTest::newRow("over 100 percent") << "1"
                                          << "150"
                                          << "" << 60000 << 1.0 << false;
        QTest::newRow("other text") << "60"
                                    << "100"
                                    << "S" << 3600000 << 1.0 << false;
    }

    void startSteps() {
        QFETCH(QString, atualiza);
        QFETCH(QString, transparencia);
        QFETCH(QString, sempreVisivel);
        QFETCH(int, intervalo);
        QFETCH(double, opacidade);
        QFETCH(bool, noTopo);
        config->FAtualizaDados = atualiza;
        config->FTransparencia = transparencia;
        config->FSempreVisivel = sempreVisivel;
        gadget->basePassos = true;
        gadget->setInformacoes(QStringLiteral("Nuvoro"), {}, {}, {});
        // The native window id is taken before the start, to show that switching on top does not
        // recreate the window.
        const WId id = form->windowHandle()->winId();

        // Starting three times still leaves one tray icon and the same window, with the settings
        // applied once.
        for (int i = 0; i < 3; ++i) {
            gadget->IniciarGadget(gadget.get());
        }
        QCOMPARE(gadget->tmrPrincipal->Interval(), intervalo);
        QCOMPARE(gadget->rtgPrincipal->opacity(), opacidade);
        QCOMPARE(form->TopMost(), noTopo);
        QCOMPARE(form->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint), noTopo);
        // Switched on the live window: the native window is the same one.
        QCOMPARE(form->windowHandle()->winId(), id);
        QVERIFY(form->isVisible());
        QCOMPARE(plat::tray::count(), 1);
        QCOMPARE(plat::tray::tip(), QStringLiteral("Nuvoro"));
        QVERIFY(form->foraDaBarraTarefa());
        // The start sets the period only; the timer runs once a drag has ended.
        QVERIFY(!gadget->tmrPrincipal->Enabled());
    }

    void startStopsAtABadSetting() {
        config->FAtualizaDados = QStringLiteral("5");
        config->FTransparencia = QStringLiteral("80%");
        config->FSempreVisivel = QStringLiteral("1");
        gadget->basePassos = true;
        // The period is already set when "80%" throws, but the on-top and tray steps are not
        // reached, so they come after the transparency step.
        QVERIFY_THROWS_EXCEPTION(plat::EConvertError, gadget->IniciarGadget(gadget.get()));
        QCOMPARE(gadget->tmrPrincipal->Interval(), 300000);
        QVERIFY(!form->TopMost());
        QCOMPARE(plat::tray::count(), 0);
    }
};

QTEST_MAIN(TstGadget)
#include "tst_gadget.moc"
