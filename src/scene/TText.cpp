/*
 * Implements a text control whose setters store a value, call Refit to resize the box when auto
 * size is on, and then call Changed. Flags turns word wrap and the two alignments into one set of
 * Qt text flags. Measuring in Refit, TextRect and painting all use those flags, so the measured
 * layout matches the drawn one. Refit is also reached through Resized, and the m_ajustando flag
 * makes a nested call return at once. TLabel only turns word wrap on and hit testing off after
 * TText's own set-up.
 */
#include "scene/TText.h"

#include <QFontMetricsF>
#include <QPainter>

TText::TText(TControl* owner) : TControl(owner) {
    init();
}

TText::TText(QGraphicsScene* scene) : TControl(scene) {
    init();
}

// Starts at a pixel size of 12 and a 120 by 17 box; auto size is still off here, so this setSize
// does not refit.
void TText::init() {
    m_fonte.setPixelSize(12);
    setSize(120, 17);
}

void TText::setText(const QString& text) {
    m_texto = text;
    Refit();
    Changed();
}

void TText::setFontFamily(const QString& family) {
    m_fonte.setFamily(family);
    Refit();
    Changed();
}

void TText::setFontSize(int pixels) {
    // Sizes below one pixel are raised to 1, so 0 or -3 both give a 1-pixel font.
    m_fonte.setPixelSize(std::max(1, pixels));
    Refit();
    Changed();
}

void TText::setFontStyle(unsigned styles) {
    m_estilo = styles;
    m_fonte.setBold(styles & fsBold);
    m_fonte.setItalic(styles & fsItalic);
    m_fonte.setUnderline(styles & fsUnderline);
    m_fonte.setStrikeOut(styles & fsStrikeOut);
    Refit();
    Changed();
}

void TText::setColor(TAlphaColor c) {
    m_cor = c;
    Changed();
}

void TText::setHorzAlign(TTextAlign a) {
    m_horz = a;
    Changed();
}

void TText::setVertAlign(TTextAlign a) {
    m_vert = a;
    Changed();
}

void TText::setWordWrap(bool on) {
    m_quebra = on;
    Refit();
    Changed();
}

void TText::setAutoSize(bool on) {
    m_autoSize = on;
    Refit();
    Changed();
}

int TText::Flags() const {
    int f = m_quebra ? Qt::TextWordWrap : Qt::TextSingleLine;
    f |= m_horz == TTextAlign::Leading  ? Qt::AlignLeft
         : m_horz == TTextAlign::Center ? Qt::AlignHCenter
                                        : Qt::AlignRight;
    f |= m_vert == TTextAlign::Leading  ? Qt::AlignTop
         : m_vert == TTextAlign::Center ? Qt::AlignVCenter
                                        : Qt::AlignBottom;
    return f;
}

void TText::Resized() {
    Refit();
}

void TText::Refit() {
    // Returns when auto size is off or when a Refit is already running, since the setSize below
    // can lead back here through Resized.
    if (!m_autoSize || m_ajustando) {
        return;
    }
    m_ajustando = true;
    const QFontMetricsF fm(m_fonte);
    if (m_quebra) {
        // With wrap the width is kept and the text is laid out in a column that tall (1e6) to
        // measure its height; at least one line's height is kept, so empty text still gets one
        // line.
        const QRectF r = fm.boundingRect(QRectF(0, 0, Width(), 1e6), Flags(), m_texto);
        setSize(Width(), std::ceil(std::max(r.height(), fm.height())));
    } else {
        // Without wrap the box takes the text's advance and one line's height, both rounded up so
        // no fraction of a pixel is cut off.
        setSize(std::ceil(fm.horizontalAdvance(m_texto)), std::ceil(fm.height()));
    }
    m_ajustando = false;
}

QRectF TText::TextRect() const {
    // Empty text yields a null rectangle, which DrawnShape then finds empty.
    if (m_texto.isEmpty()) {
        return {};
    }
    return QFontMetricsF(m_fonte).boundingRect(LocalRect(), Flags(), m_texto);
}

QPainterPath TText::DrawnShape() const {
    QPainterPath p;
    // A colour with alpha 0 draws nothing, so the shape stays empty. With wrap the text rect is
    // clipped to the box; without wrap it is intersected with itself, so text running past the box
    // still counts.
    if ((m_cor >> 24) != 0) {
        const QRectF r = TextRect().intersected(m_quebra ? LocalRect() : TextRect());
        if (!r.isEmpty()) {
            p.addRect(r);
        }
    }
    return p;
}

void TText::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    // Nothing is drawn for empty text or a fully transparent colour.
    if (m_texto.isEmpty() || (m_cor >> 24) == 0) {
        return;
    }
    painter->setRenderHint(QPainter::TextAntialiasing);
    painter->setFont(m_fonte);
    painter->setPen(toQColor(m_cor));
    painter->drawText(LocalRect(), Flags(), m_texto);
}

TLabel::TLabel(TControl* owner) : TText(owner) {
    init();
}

TLabel::TLabel(QGraphicsScene* scene) : TText(scene) {
    init();
}

// Runs after TText's init; setWordWrap also calls Refit, which returns at once while auto size is
// off.
void TLabel::init() {
    setWordWrap(true);
    setHitTest(false);
}
