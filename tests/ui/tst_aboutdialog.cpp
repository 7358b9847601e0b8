// The About box: the texts it takes from a gadget, its reuse with the button focused, and its
// look read back from the drawn box.

#include "GadgetTeste.h"

#include "dialogs/TBotaoOk.h"
#include "dialogs/TQuadroFigura.h"
#include "dialogs/UAbout.h"
#include "platform/SysUtils.h"
#include "support/TestEnv.h"

#include <QLabel>
#include <QTimer>
#include <QtTest>

// init() gives each test a fresh TestEnv, host form and GadgetTeste. cleanup() first frees the
// shared About box, then drops the rest in the reverse order of creation.
class TstAboutDialog : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnv> env;
    std::unique_ptr<TForm> form;
    std::unique_ptr<GadgetTeste> gadget;

    // The four texts CarregaInformacoes fills, in the order setInformacoes takes them, so that a
    // row's input and its expected list line up index by index.
    static QStringList textos(const TfrmAbout& a) {
        return {a.lblTitulo->text(), a.lblVersao->text(), a.lblRelCons->text(),
                a.txtDescricao->text()};
    }

private Q_SLOTS:
    void init() {
        // Format settings are global, so each test sets pt_BR before it builds anything.
        plat::setFormatSettings(plat::TFormatSettings::forLocale(QStringLiteral("pt_BR")));
        env = std::make_unique<TestEnv>();
        form = std::make_unique<TForm>();
        preparaForm(*form);
        gadget = std::make_unique<GadgetTeste>(form.get());
    }

    void cleanup() {
        // The About box made through abrirSobre outlives a single opening, so it is freed here;
        // otherwise the next test would reuse it.
        liberarFrmAbout();
        gadget.reset();
        form.reset();
        env.reset();
    }

    // A box made directly and never shown. The test checks its fixed size, its frameless and
    // translucent window, where the labels sit, and that both images loaded.
    void builtAsDesigned() {
        TfrmAbout a;
        QCOMPARE(a.windowTitle(), QStringLiteral("About"));
        QCOMPARE(a.size(), QSize(380, 204));
        QVERIFY(a.windowFlags().testFlag(Qt::FramelessWindowHint));
        QVERIFY(a.testAttribute(Qt::WA_TranslucentBackground));
        QVERIFY(!a.isVisible());
        QCOMPARE(a.lblVer->text(), QStringLiteral("Versão:"));
        QCOMPARE(a.lblRC->text(), QStringLiteral("Equivalência:"));
        QCOMPARE(a.lblDesc->text(), QStringLiteral("Descrição:"));
        QCOMPARE(a.lblVer->geometry(), QRect(5, 61, 76, 15));
        QCOMPARE(a.lblDesc->geometry(), QRect(5, 103, 76, 15));
        QVERIFY(a.lblRC->alignment().testFlag(Qt::AlignRight));
        QVERIFY(a.lblRC->font().bold());
        QCOMPARE(a.lblTitulo->geometry(), QRect(75, 15, 288, 32));
        QCOMPARE(a.txtDescricao->geometry(), QRect(87, 103, 286, 62));
        QVERIFY(a.txtDescricao->wordWrap());
        QCOMPARE(a.btnOk->text(), QStringLiteral("OK"));
        QCOMPARE(a.btnOk->geometry(), QRect(150, 173, 80, 22));
        QCOMPARE(a.imgIcone->geometry(), QRect(17, 4, 55, 55));
        QCOMPARE(a.imgLogo->geometry(), QRect(320, 176, 53, 17));
        QVERIFY(!a.imgIcone->figura().isEmpty());
        QVERIFY(!a.imgLogo->figura().isEmpty());
    }

    void textsFromTheGadget_data() {
        QTest::addColumn<QStringList>("informacoes");
        QTest::addColumn<QStringList>("mostradas");

        QTest::newRow("all given")
            << QStringList{"Vendas", "2.1", "Relatório de vendas", "Vendas líquidas do período."}
            << QStringList{"Vendas", "2.1", "Relatório de vendas", "Vendas líquidas do período."};
        // Empty information falls back to a default title and version, while the equivalence and
        // the description stay empty.
        QTest::newRow("none given")
            << QStringList{"", "", "", ""} << QStringList{"Quorin Gadgets", "17.04bb", "", ""};
    }

    void textsFromTheGadget() {
        QFETCH(QStringList, informacoes);
        QFETCH(QStringList, mostradas);
        gadget->setInformacoes(informacoes[0], informacoes[1], informacoes[2], informacoes[3]);
        TfrmAbout a;
        a.CarregaInformacoes(gadget.get());
        QCOMPARE(textos(a), mostradas);
        // A null gadget changes nothing.
        a.CarregaInformacoes(nullptr);
        QCOMPARE(textos(a), mostradas);
    }

    // The About button of a gadget: one box, reloaded and with OK focused at every opening.
    void opensWithOkFocused() {
        // abrirSobre runs the box modally and returns only when it closes, so each answer is
        // queued beforehand. A zero-delay single shot fires inside the modal loop, records what is
        // open, moves the focus elsewhere and clicks OK.
        QList<TfrmAbout*> vistos;
        QList<QWidget*> focos;
        QStringList titulos;
        const auto responde = [&] {
            QTimer::singleShot(0, this, [&] {
                // A null entry is recorded as well, so an opening that shows no box fails the
                // checks below rather than going unseen.
                auto* aberto = qobject_cast<TfrmAbout*>(QApplication::activeModalWidget());
                vistos << aberto;
                if (!aberto) {
                    return;
                }
                focos << aberto->focusWidget();
                titulos << aberto->lblTitulo->text();
                // Something else takes the focus before the box closes.
                aberto->lblTitulo->setFocusPolicy(Qt::StrongFocus);
                aberto->lblTitulo->setFocus();
                // Clicking OK ends the modal loop, so abrirSobre returns and the next step of the
                // test runs.
                QTest::mouseClick(aberto->btnOk, Qt::LeftButton);
            });
        };
        gadget->setInformacoes(QStringLiteral("Primeiro"), {}, {}, {});
        responde();
        abrirSobre(gadget.get(), gadget->rtgPrincipal);
        gadget->setInformacoes(QStringLiteral("Segundo"), {}, {}, {});
        responde();
        abrirSobre(gadget.get(), gadget->rtgPrincipal);

        // Two openings are checked, and both show the same object, the one obterFrmAbout holds.
        // The focus is on OK both times although the first answer left it on the title, so every
        // opening resets the focus.
        QCOMPARE(vistos.size(), 2);
        QVERIFY(vistos[0]);
        QCOMPARE(vistos[0], obterFrmAbout());
        QCOMPARE(vistos[1], vistos[0]);
        QCOMPARE(focos, (QList<QWidget*>{vistos[0]->btnOk, vistos[0]->btnOk}));
        QCOMPARE(titulos, (QStringList{"Primeiro", "Segundo"}));
        QVERIFY(!vistos[0]->isVisible());
    }

    void look() {
        gadget->setInformacoes(QStringLiteral("Vendas"), {}, {}, {});
        TfrmAbout a;
        a.CarregaInformacoes(gadget.get());
        a.show();
        QVERIFY(QTest::qWaitForWindowExposed(&a));
        // grab() renders the box into a pixmap; ARGB32 keeps the alpha channel that the corner
        // checks read.
        const QImage imagem = a.grab().toImage().convertToFormat(QImage::Format_ARGB32);
        // Pixels are addressed in device pixels, so logical points are scaled by the ratio; at a
        // ratio of 2, point (379, 203) reads pixel (758, 406).
        const qreal dpr = imagem.devicePixelRatio();
        const auto cor = [&](int x, int y) {
            return imagem.pixelColor(QPoint(qRound(x * dpr), qRound(y * dpr)));
        };
        QCOMPARE(cor(0, 0).alpha(), 0); // rounded corners
        QCOMPARE(cor(379, 203).alpha(), 0);
        const QColor topo = cor(190, 1);
        // Near white at the top and about 0xB6 at the bottom, with red equal to blue in both, so
        // the background shades from light grey to darker grey.
        QVERIFY2(topo.red() >= 0xFD && topo.red() == topo.blue(), qPrintable(topo.name()));
        const QColor fundo = cor(100, 202);
        QVERIFY2(qAbs(fundo.red() - 0xB6) <= 2 && fundo.red() == fundo.blue(),
                 qPrintable(fundo.name()));
        QCOMPARE(a.lblTitulo->palette().color(QPalette::WindowText), QColor(0x00, 0x80, 0x80));

        // The button turns light blue under the pointer, and back when it leaves.
        const QColor claro(0xEF, 0xEF, 0xEF);
        const QColor azul(0xA5, 0xD9, 0xFF);
        QCOMPARE(a.btnOk->corFundo(), claro);
        QTest::mouseMove(a.btnOk, a.btnOk->rect().center());
        // QTRY_COMPARE keeps the event loop running until the hover colour arrives or the default
        // timeout passes, since enter and leave come as events.
        QTRY_COMPARE(a.btnOk->corFundo(), azul);
        // (20, 120) lies in the box but outside the button, which spans x 150 to 230 and y 173 to
        // 195, so the pointer leaves the button.
        QTest::mouseMove(&a, QPoint(20, 120));
        QTRY_COMPARE(a.btnOk->corFundo(), claro);
    }
};

// Builds the application object and runs each private slot as a test, with init() and cleanup()
// around each one.
QTEST_MAIN(TstAboutDialog)
#include "tst_aboutdialog.moc"
