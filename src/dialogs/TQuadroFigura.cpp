/*
 * Draws a picture scaled to the widget's own size, proportions kept and centred, and lets mouse
 * events pass through to whatever lies beneath it.
 */
#include "dialogs/TQuadroFigura.h"

#include <QPainter>

TQuadroFigura::TQuadroFigura(const TBitmap& figura, QWidget* parent)
    : QWidget(parent), FFigura(figura) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TQuadroFigura::paintEvent(QPaintEvent*) {
    if (FFigura.isEmpty()) {
        return;
    }
    QSizeF tamanho = FFigura.size();
    tamanho.scale(QSizeF(size()), Qt::KeepAspectRatio);
    // Example: a 100×50 picture in a 55×55 box scales to 55×27.5, so it starts at x 0 and y 13.75.
    const QRectF alvo(QPointF((width() - tamanho.width()) / 2, (height() - tamanho.height()) / 2),
                      tamanho);
    QPainter pintor(this);
    pintor.setRenderHint(QPainter::Antialiasing);
    FFigura.draw(pintor, alvo);
}
