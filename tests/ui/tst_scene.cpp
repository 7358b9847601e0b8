// The scene layer: what the shapes draw, how opacity, visibility and rotation pass to the
// children, which control the pointer reaches, and the region the host window keeps.

#include "scene/TForm.h"
#include "scene/TImage.h"
#include "scene/TShapes.h"
#include "scene/TText.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPainter>
#include <QtTest>

namespace {

// Paints the scene's top left w by h area one to one into an image cleared to transparent, so any
// pixel no shape covers reads alpha 0, and image coordinates equal scene coordinates.
QImage render(QGraphicsScene& cena, int w = 200, int h = 200) {
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    cena.render(&p, QRectF(0, 0, w, h), QRectF(0, 0, w, h));
    return img;
}

// Start (0.5, 1) is the bottom centre and stop (0.5, 0) the top centre, in units of the shape's
// size, so `de` lands at the bottom edge and `para` at the top edge.
TBrush gradiente(TAlphaColor de, TAlphaColor para) {
    TBrush b;
    b.Kind = TBrushKind::Gradient;
    b.StartPosition = {0.5, 1};
    b.StopPosition = {0.5, 0};
    b.Points = {{de, 0}, {para, 1}};
    return b;
}

} // namespace

class TstScene : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each shape sets either its stroke or its fill to claNull, so every probed pixel shows one
    // paint part alone.
    void fillsStrokesAndCorners() {
        QGraphicsScene cena;
        auto* solido = new TRectangle(&cena);
        solido->setSize(40, 40);
        solido->setFillColor(0xFFFF0000);
        // Without a stroke the 40 by 40 square covers exactly columns 0 to 39, which leaves column
        // 45 empty.
        solido->setStrokeColor(claNull);

        auto* grad = new TRectangle(&cena);
        grad->setPosition(50, 0);
        grad->setSize(40, 100);
        grad->setFill(gradiente(0xFFB4B4B4, 0xFFE5E5E5));
        grad->setStrokeColor(claNull);

        // Rounded only at the top right and the bottom left.
        auto* caixa = new TRoundRect(&cena);
        caixa->setPosition(100, 0);
        caixa->setSize(60, 30);
        // The box spans 100 to 159 across and 0 to 29 down, so the probes below sit one pixel
        // inside each of its four corners.
        caixa->setCorners(TopRight | BottomLeft);
        caixa->setFillColor(0xFF454545);
        caixa->setStrokeColor(claNull);

        auto* contorno = new TRectangle(&cena);
        contorno->setPosition(0, 120);
        contorno->setSize(40, 40);
        contorno->setFillColor(claNull);
        // Pen of width 2 and no fill: the top edge at row 120 is blue while the middle, at row
        // 140, stays transparent.
        contorno->setStroke({0xFF0000FF, 2});

        auto* linha = new TLine(&cena);
        linha->setPosition(100, 120);
        linha->setSize(20, 40);
        // With the Left type the test expects green at column 101 and nothing at 115, so the line
        // runs down the left side of its 20 by 40 box.
        linha->setLineType(TLineType::Left);
        linha->setStroke({0xFF00FF00, 2});

        const QImage img = render(cena);
        QCOMPARE(img.pixel(20, 20), 0xFFFF0000u);
        // Column 45 lies in the gap between the solid square (0 to 39) and the gradient (50 to
        // 89).
        QCOMPARE(qAlpha(img.pixel(45, 20)), 0);
        // The gradient runs from the bottom's colour up to the top's.
        QVERIFY(qGray(img.pixel(70, 97)) < qGray(img.pixel(70, 50)));
        QVERIFY(qGray(img.pixel(70, 50)) < qGray(img.pixel(70, 2)));
        QCOMPARE(qAlpha(img.pixel(158, 1)), 0);    // top right: rounded
        QCOMPARE(qAlpha(img.pixel(101, 28)), 0);   // bottom left: rounded
        QCOMPARE(qAlpha(img.pixel(100, 0)), 255);  // top left: square
        QCOMPARE(qAlpha(img.pixel(159, 29)), 255); // bottom right: square
        // Row 120 is the outline's top edge.
        QCOMPARE(img.pixel(20, 120), 0xFF0000FFu);
        QCOMPARE(qAlpha(img.pixel(20, 140)), 0);
        QCOMPARE(img.pixel(101, 140), 0xFF00FF00u);
        QCOMPARE(qAlpha(img.pixel(115, 140)), 0);
    }

    // The picture is 10 by 10, red in its top left 5 by 5 quarter and green elsewhere, and fills a
    // 20 by 20 rectangle.
    void bitmapFillTilesThePicture() {
        QImage quadro(10, 10, QImage::Format_ARGB32);
        quadro.fill(0xFF00FF00);
        for (int y = 0; y < 5; ++y) {
            for (int x = 0; x < 5; ++x) {
                quadro.setPixel(x, y, 0xFFFF0000);
            }
        }
        QGraphicsScene cena;
        auto* r = new TRectangle(&cena);
        r->setSize(20, 20);
        r->setStrokeColor(claNull);
        TBrush b;
        b.Kind = TBrushKind::Bitmap;
        b.Bitmap = TBitmap(quadro);
        r->setFill(b);
        const QImage img = render(cena);
        QCOMPARE(img.pixel(2, 2), 0xFFFF0000u);
        // Pixel (12, 12) is (2, 2) of the second tile and so is red; a picture stretched to 20 by
        // 20 would show green there, because red would only cover 0 to 9.
        QCOMPARE(img.pixel(12, 12), 0xFFFF0000u); // the second tile
        // (17, 17) falls on (7, 7) of the second tile, which is green.
        QCOMPARE(img.pixel(17, 17), 0xFF00FF00u);
    }

    void opacityAndVisibilityReachTheChildren() {
        QGraphicsScene cena;
        auto* pai = new TRectangle(&cena);
        // The parent paints nothing, so the probed pixel shows only the child.
        pai->setFillColor(claNull);
        pai->setStrokeColor(claNull);
        pai->setOpacity(0.5);
        auto* filho = new TRectangle(pai);
        filho->setSize(20, 20);
        filho->setFillColor(0xFF000000);
        filho->setStrokeColor(claNull);
        filho->setOpacity(0.5);
        // Opacities multiply down the tree: 0.5 times 0.5 is 0.25 of 255, about 64, with 2 allowed
        // for rounding.
        QVERIFY(qAbs(qAlpha(render(cena).pixel(10, 10)) - 64) <= 2);

        // A value of 3 is clamped to 1.
        pai->setOpacity(3); // kept within 0 to 1
        QCOMPARE(pai->opacity(), 1.0);
        // Hiding the parent makes the child report itself as hidden and drop out of the render,
        // although the child's own visibility is never set.
        pai->setVisible(false);
        QVERIFY(!filho->isVisible());
        QCOMPARE(qAlpha(render(cena).pixel(10, 10)), 0);
    }

    // The needle's turn: around the bottom left corner of its box.
    void rotationAroundARelativeCentre() {
        // The box is 20 by 61 at (74, 15). The relative centre (0, 1) is local (0, 61), the bottom
        // left corner, which is scene (74, 76).
        QGraphicsScene cena;
        auto* linha = new TLine(&cena);
        linha->setPosition(74, 15);
        linha->setSize(20, 61);
        linha->setRotationCenter(0, 1);
        linha->setRotationAngle(90);
        // The pivot itself does not move under the rotation.
        QCOMPARE(linha->mapToScene(QPointF(0, 61)), QPointF(74, 76));
        // The local top left corner lies 61 above the pivot; after a 90 degree turn it lies 61 to
        // the right of it, at (135, 76).
        const QPointF topo = linha->mapToScene(QPointF(0, 0));
        QCOMPARE(qRound(topo.x()), 135);
        QCOMPARE(qRound(topo.y()), 76);
        // With a height of 41 the relative centre (0, 1) is now recomputed as (0, 41).
        linha->setSize(20, 41); // the centre stays relative
        QCOMPARE(linha->transformOriginPoint(), QPointF(0, 41));
    }

    // Controls lists children in the order they were created. IsExactly checks the exact class,
    // and BringToFront moves a control to the end of that list.
    void ownershipAndExactClass() {
        QGraphicsScene cena;
        auto* raiz = new TRectangle(&cena);
        auto* a = new TRectangle(raiz);
        auto* b = new TRoundRect(raiz);
        auto* c = new TLabel(raiz);
        QCOMPARE(raiz->Controls(), (QList<TControl*>{a, b, c}));
        QCOMPARE(b->Owner(), raiz);
        QVERIFY(a->IsExactly<TRectangle>());
        QVERIFY(!b->IsExactly<TRectangle>());
        a->BringToFront();
        QCOMPARE(raiz->Controls().last(), a);
    }

    // A press reaches the topmost control that takes part in hit testing; a label lets it
    // through to the panel below. Enter and leave go to the control under the pointer.
    void pointerEvents() {
        // With no frame and top left alignment, viewport coordinates equal scene coordinates. The
        // panel covers 0 to 99, the label starts at (10, 10), and the button covers 10 to 29
        // across and 50 to 69 down.
        QWidget janela;
        janela.resize(200, 200);
        QGraphicsScene cena(0, 0, 200, 200);
        QGraphicsView vista(&cena, &janela);
        vista.setFrameShape(QFrame::NoFrame);
        vista.resize(200, 200);
        vista.setAlignment(Qt::AlignLeft | Qt::AlignTop);
        auto* painel = new TRectangle(&cena);
        painel->setSize(100, 100);
        auto* rotulo = new TLabel(painel);
        rotulo->setPosition(10, 10);
        auto* botao = new TRectangle(painel);
        botao->setPosition(10, 50);
        botao->setSize(20, 20);

        QStringList eventos;
        // Each handler keeps its own copy of the label text and a reference to the shared list,
        // which records events in the order they fire.
        auto anota = [&eventos](const QString& o) {
            return [&eventos, o](TComponent*) { eventos << o; };
        };
        painel->OnMouseDown = [&](TComponent*, const TMouseInfo& i) {
            eventos << QStringLiteral("painel down %1").arg(int(i.Button));
        };
        painel->OnMouseEnter = anota(QStringLiteral("painel enter"));
        painel->OnMouseLeave = anota(QStringLiteral("painel leave"));
        botao->OnClick = anota(QStringLiteral("botao click"));
        janela.show();
        // Synthetic mouse events need a mapped, exposed viewport.
        QVERIFY(QTest::qWaitForWindowExposed(&janela));

        // The first move starts outside the panel, so the next move, onto the label, produces the
        // panel's enter.
        QTest::mouseMove(vista.viewport(), QPoint(150, 150));
        QTest::mouseMove(vista.viewport(), QPoint(15, 15));
        QTest::mousePress(vista.viewport(), Qt::LeftButton, {}, QPoint(15, 15));
        QTest::mouseRelease(vista.viewport(), Qt::LeftButton, {}, QPoint(15, 15));
        // The click over the button records only the button's click; the expected list holds no
        // second press for the panel.
        QTest::mouseClick(vista.viewport(), Qt::LeftButton, {}, QPoint(20, 60));
        QTest::mouseMove(vista.viewport(), QPoint(150, 150));
        // Moving over the label and the button inside the panel gives the panel neither a leave
        // nor a second enter; it leaves only when the pointer exits its 100 by 100 box.
        QCOMPARE(eventos,
                 (QStringList{QStringLiteral("painel enter"), QStringLiteral("painel down 1"),
                              QStringLiteral("botao click"), QStringLiteral("painel leave")}));
    }

    void textAutoSize() {
        QGraphicsScene cena;
        auto* t = new TText(&cena);
        t->setFontFamily(QStringLiteral("DejaVu Sans"));
        t->setFontSize(15);
        t->setFontStyle(fsBold);
        t->setAutoSize(true);
        t->setText(QStringLiteral("Nuvoro"));
        // Width taken from one word, used as the baseline for the longer text.
        const double curta = t->Width();
        t->setText(QStringLiteral("Nuvoro Nuvoro"));
        QVERIFY(t->Width() > curta);
        QVERIFY(t->Height() >= 15);

        // With word wrap the width stays and the height follows the lines.
        t->setText(QString());
        t->setWordWrap(true);
        t->setWidth(60);
        const double umaLinha = t->Height();
        t->setText(QStringLiteral("Valor total das vendas:"));
        QCOMPARE(t->Width(), 60.0);
        QVERIFY(t->Height() > umaLinha);
    }

    // The host window keeps the pointer only where something visible is drawn.
    void drawnRegionFollowsTheScene() {
        // The container has neither fill nor stroke, the strip starts hidden, and the last
        // rectangle has opacity 0. The region must therefore hold the 100 by 50 panel alone.
        TForm form;
        form.resize(400, 400);
        form.cena()->setSceneRect(0, 0, 400, 400);
        auto* recipiente = new TRectangle(form.cena());
        recipiente->setSize(300, 200);
        recipiente->setFillColor(claNull);
        recipiente->setStrokeColor(claNull);
        auto* painel = new TRectangle(recipiente);
        painel->setSize(100, 50);
        painel->setStrokeColor(claNull);
        auto* faixa = new TRectangle(recipiente);
        faixa->setPosition(200, 0);
        faixa->setSize(23, 23);
        faixa->setStrokeColor(claNull);
        faixa->setVisible(false);
        auto* apagado = new TRectangle(recipiente);
        apagado->setPosition(0, 100);
        apagado->setOpacity(0);

        QCOMPARE(form.regiaoDesenhada(), QRegion(0, 0, 100, 50));
        faixa->setVisible(true);
        QCOMPARE(form.regiaoDesenhada(), QRegion(0, 0, 100, 50) + QRegion(200, 0, 23, 23));
        // Moving the container by (10, 20) shifts every child's share of the region by the same
        // amount.
        recipiente->setPosition(10, 20);
        QCOMPARE(form.regiaoDesenhada(), QRegion(10, 20, 100, 50) + QRegion(210, 20, 23, 23));

        // An image counts where its picture has pixels, not its whole box.
        QImage disco(40, 40, QImage::Format_ARGB32);
        // A 40 by 40 transparent picture with an opaque 20 by 20 square at 10 to 29; placed at
        // (300, 300), the opaque part covers 310 to 329.
        disco.fill(Qt::transparent);
        {
            QPainter p(&disco);
            p.setBrush(Qt::black);
            p.setPen(Qt::NoPen);
            p.drawRect(10, 10, 20, 20);
        }
        auto* imagem = new TImage(form.cena());
        imagem->setPosition(300, 300);
        imagem->setSize(40, 40);
        imagem->setBitmap(TBitmap(disco));
        // (320, 320) lies on opaque pixels; (302, 302) lies in the transparent border inside the
        // image's box.
        QVERIFY(form.regiaoDesenhada().contains(QPoint(320, 320)));
        QVERIFY(!form.regiaoDesenhada().contains(QPoint(302, 302)));
    }

    // A shape far larger than its gadget (a thermometer column at 10^9 %, turned upwards)
    // takes the pointer only inside the gadget, and neither the region nor a repaint costs
    // more than the visible part.
    void hugeShapesAreCutToTheirGadget_data() {
        QTest::addColumn<double>("comprimento");
        QTest::newRow("10^4 %") << 1e4;
        QTest::newRow("10^9 %") << 1e9;
        QTest::newRow("-10^9 %") << -1e9;
    }
    // The gadget sits at (100, 150) and paints nothing. The column's pivot, at relative (0, 1), is
    // local (50, 110) in the gadget, which is scene (150, 260).
    void hugeShapesAreCutToTheirGadget() {
        QFETCH(double, comprimento);
        TForm form;
        form.resize(400, 400);
        form.cena()->setSceneRect(0, 0, 400, 400);
        auto* gadget = new TRectangle(form.cena());
        gadget->setPosition(100, 150);
        gadget->setSize(200, 200);
        gadget->setFillColor(claNull);
        gadget->setStrokeColor(claNull);
        auto* coluna = new TRectangle(gadget);
        coluna->setPosition(50, 100);
        coluna->setSize(comprimento, 10);
        coluna->setStrokeColor(claNull);
        coluna->setRotationCenter(0, 1);
        // At 270 degrees the column's length points upwards from the pivot and its 10 px thickness
        // extends to its left, giving columns 140 to 149.
        coluna->setRotationAngle(270);

        const QRegion regiao = form.regiaoDesenhada();
        // An empty region also passes; the message prints the bounding rectangle when the check
        // fails.
        QVERIFY2(regiao.isEmpty() || QRect(100, 150, 200, 200).contains(regiao.boundingRect()),
                 qPrintable(QStringLiteral("%1,%2 %3x%4")
                                .arg(regiao.boundingRect().x())
                                .arg(regiao.boundingRect().y())
                                .arg(regiao.boundingRect().width())
                                .arg(regiao.boundingRect().height())));
        // Only positive lengths are checked for exact bounds. Rows 150 to 259 are the part between
        // the gadget's top edge and the pivot.
        if (comprimento > 0) {
            // The column runs from its base up to the gadget's top edge.
            QCOMPARE(regiao.boundingRect(), QRect(140, 150, 10, 110));
        }
        // Grabbing the whole form must finish and give a picture of the form's 400 by 400 size
        // even with the huge column in the scene.
        const QImage foto = form.grab().toImage();
        QCOMPARE(foto.size(), QSize(400, 400));
    }
};

QTEST_MAIN(TstScene)
#include "tst_scene.moc"
