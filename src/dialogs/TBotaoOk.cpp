/*
 * A push button that paints itself. It draws a rounded box filled with an animated background
 * colour, then a two-tone gradient with an outline over it, then either an inner shade while
 * pressed or an inner highlight otherwise. Entering and leaving with the pointer start one colour
 * animation, whose every step stores the colour in FCorFundo and repaints. Gaining and losing the
 * focus switch a drop-shadow effect that is made once here and afterwards only enabled or
 * disabled.
 */
#include "dialogs/TBotaoOk.h"

#include <QEnterEvent>
#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

TBotaoOk::TBotaoOk(const QString& texto, QWidget* parent)
    : QPushButton(texto, parent), FAnimacao(new QVariantAnimation(this)),
      FBrilhoFoco(new QGraphicsDropShadowEffect(this)) {
    FAnimacao->setDuration(200);
    // Each animation step stores the interpolated colour and schedules a repaint, so paintEvent
    // always draws the current shade.
    connect(FAnimacao, &QVariantAnimation::valueChanged, this, [this](const QVariant& valor) {
        FCorFundo = valor.value<QColor>();
        update();
    });
    FBrilhoFoco->setColor(QColor::fromRgba(0x82005ACC));
    // With a zero offset the shadow spreads evenly on every side, so it reads as a glow around the
    // button.
    FBrilhoFoco->setOffset(0, 0);
    FBrilhoFoco->setBlurRadius(8);
    FBrilhoFoco->setEnabled(false);
    setGraphicsEffect(FBrilhoFoco);
    // Makes Qt repaint the button when the pointer enters or leaves it.
    setAttribute(Qt::WA_Hover);
}

void TBotaoOk::animaPara(const QColor& cor) {
    // The animation starts from the colour shown now rather than from the other end, so leaving
    // halfway through a fade turns back smoothly from where the colour stands.
    FAnimacao->stop();
    FAnimacao->setStartValue(FCorFundo);
    FAnimacao->setEndValue(cor);
    FAnimacao->start();
}

void TBotaoOk::enterEvent(QEnterEvent* evento) {
    animaPara(QColor::fromRgba(CorSobre));
    QPushButton::enterEvent(evento);
}

void TBotaoOk::leaveEvent(QEvent* evento) {
    animaPara(QColor::fromRgba(CorNormal));
    QPushButton::leaveEvent(evento);
}

void TBotaoOk::focusInEvent(QFocusEvent* evento) {
    FBrilhoFoco->setEnabled(true);
    QPushButton::focusInEvent(evento);
}

void TBotaoOk::focusOutEvent(QFocusEvent* evento) {
    FBrilhoFoco->setEnabled(false);
    QPushButton::focusOutEvent(evento);
}

void TBotaoOk::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the 1-pixel outline on whole pixels, so the widget's edges do not
    // cut it.
    const QRectF caixa = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);

    p.setPen(Qt::NoPen);
    p.setBrush(FCorFundo);
    p.drawRoundedRect(caixa, 3, 3);

    // A faint sheen on the upper half, a darker lower half, and the outline.
    QLinearGradient brilho(caixa.topLeft(), caixa.bottomLeft());
    brilho.setColorAt(0, QColor::fromRgba(0x24F4F4F4));
    brilho.setColorAt(0.499, QColor::fromRgba(0x24EAEAEA));
    brilho.setColorAt(0.5, QColor::fromRgba(0x4E868686));
    brilho.setColorAt(1, QColor::fromRgba(0x4E868686));
    p.setBrush(brilho);
    p.setPen(QPen(QColor::fromRgba(0xC84F4F4F), 1));
    p.drawRoundedRect(caixa, 3, 3);

    if (isDown()) {
        // The pressed look: a dark shade along the inner edge, fading inwards.
        for (int i = 1; i <= 4; ++i) {
            QColor sombra = QColor::fromRgba(0xFF4F4848);
            // The alpha falls from 0.45 at i 1 (0.9 × 4 / 8) to 0.1125 at i 4 (0.9 × 1 / 8), and
            // each ring sits one pixel further in, so the shade fades towards the middle.
            sombra.setAlphaF(0.9f * (5 - i) / 8.0f);
            p.setPen(QPen(sombra, 1));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(caixa.adjusted(i, i, -i, -i), 2, 2);
        }
    } else {
        p.setPen(QPen(QColor::fromRgba(0x96FCFCFC), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(caixa.adjusted(1, 1, -1, -1), 2, 2);
    }

    // The text is drawn last, over the gradient, inside a rectangle inset 5 pixels at the sides
    // and 3 at the top and bottom.
    p.setPen(palette().color(QPalette::ButtonText));
    p.setFont(font());
    p.drawText(QRectF(rect()).adjusted(5, 3, -5, -3), Qt::AlignCenter, text());
}
