/*
 * Shows a picture laid out by a wrap mode. PictureRect places it, paint draws it clipped to the
 * box, and DrawnShape turns its alpha into a path cached in m_forma. Each setter and Resized clear
 * m_formaValida, so the next DrawnShape builds the path anew.
 */
#include "scene/TImage.h"

#include <QBitmap>
#include <QPainter>

void TImage::setBitmap(const TBitmap& bitmap) {
    m_bitmap = bitmap;
    m_formaValida = false;
    Changed();
}

void TImage::setWrapMode(TImageWrapMode mode) {
    m_modo = mode;
    m_formaValida = false;
    Changed();
}

QRectF TImage::PictureRect() const {
    const QSizeF s = m_bitmap.size();
    const QRectF box = LocalRect();
    if (s.isEmpty()) {
        // A picture with no size gives an empty rect, and so an empty shape.
        return {};
    }
    switch (m_modo) {
    case TImageWrapMode::Stretch:
        return box;
    case TImageWrapMode::Original:
        // May reach past the box; paint clips it and DrawnShape cuts it to the box.
        return QRectF(QPointF(0, 0), s);
    case TImageWrapMode::Fit:
        break;
    }
    // A 200 by 100 picture in a 50 by 50 box becomes 50 by 25, centred from y 12.5 to 37.5.
    const QSizeF fit = s.scaled(box.size(), Qt::KeepAspectRatio);
    QRectF r(QPointF(0, 0), fit);
    r.moveCenter(box.center());
    return r;
}

QPainterPath TImage::DrawnShape() const {
    if (m_formaValida) {
        return m_forma;
    }
    m_forma = QPainterPath();
    const QRectF alvo = PictureRect();
    if (!alvo.isEmpty()) {
        // The mask is taken at the target size, rounded and at least 1 by 1.
        const QSize px = alvo.size().toSize().expandedTo(QSize(1, 1));
        const QImage img = m_bitmap.toImage(px);
        // Pixels of at least half alpha; a fainter fringe is left to the windows below.
        const QBitmap mascara = QBitmap::fromImage(
            img.createAlphaMask(Qt::MonoOnly | Qt::ThresholdDither | Qt::ThresholdAlphaDither));
        QPainterPath p;
        p.addRegion(QRegion(mascara));
        QTransform t;
        t.translate(alvo.left(), alvo.top());
        // Maps mask pixels back onto the target: a target 50.4 wide rendered at 50 pixels scales
        // by 1.008.
        t.scale(alvo.width() / px.width(), alvo.height() / px.height());
        QPainterPath caixa;
        caixa.addRect(LocalRect());
        m_forma = t.map(p).intersected(caixa);
    }
    m_formaValida = true;
    return m_forma;
}

void TImage::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->save();
    painter->setClipRect(LocalRect(), Qt::IntersectClip);
    m_bitmap.draw(*painter, PictureRect());
    painter->restore();
}
