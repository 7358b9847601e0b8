/*
 * Gives fill and stroke to shapes through TShape. ShapeRect insets the box by half the stroke so
 * the stroke stays inside it. paintFill and paintStroke draw whatever path a subclass builds. Each
 * subclass makes one outline for both paint and DrawnShape, so the window's pass-through region
 * follows the drawing.
 */
#include "scene/TShapes.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPathStroker>

QColor toQColor(TAlphaColor c) {
    return QColor::fromRgba(c);
}

bool TBrush::DrawsNothing() const {
    switch (Kind) {
    case TBrushKind::None:
        return true;
    case TBrushKind::Solid:
        // Alpha is the top byte; a fully transparent colour counts as drawing nothing.
        return (Color >> 24) == 0;
    case TBrushKind::Gradient:
        // A gradient with no points also draws nothing.
        return std::all_of(Points.begin(), Points.end(),
                           [](const TGradientPoint& g) { return (g.Color >> 24) == 0; });
    case TBrushKind::Bitmap:
        return Bitmap.isEmpty();
    }
    // Only reached for a Kind outside the listed ones, which counts as drawing nothing.
    return true;
}

void TShape::setFill(const TBrush& fill) {
    m_fill = fill;
    Changed();
}

void TShape::setFillColor(TAlphaColor c) {
    m_fill.Kind = TBrushKind::Solid;
    m_fill.Color = c;
    Changed();
}

void TShape::setStroke(const TStrokeBrush& stroke) {
    prepareGeometryChange();
    m_stroke = stroke;
    Changed();
}

void TShape::setStrokeColor(TAlphaColor c) {
    m_stroke.Color = c;
    Changed();
}

void TShape::setStrokeThickness(double t) {
    prepareGeometryChange();
    m_stroke.Thickness = t;
    Changed();
}

QRectF TShape::ShapeRect() const {
    // A 50 by 50 box with a stroke 4 thick gives (2, 2) sized 46 by 46.
    const double m = m_stroke.DrawsNothing() ? 0 : m_stroke.Thickness / 2;
    QRectF r = LocalRect().adjusted(m, m, -m, -m);
    // A stroke thicker than the box inverts the rect; it becomes a zero size rect at the centre,
    // for example (25, 25).
    return r.isValid() ? r : QRectF(LocalRect().center(), QSizeF(0, 0));
}

void TShape::paintFill(QPainter& p, const QPainterPath& area) const {
    if (m_fill.DrawsNothing() || area.isEmpty()) {
        return;
    }
    const QRectF box = area.boundingRect();
    switch (m_fill.Kind) {
    case TBrushKind::None:
        break;
    case TBrushKind::Solid:
        p.fillPath(area, toQColor(m_fill.Color));
        break;
    case TBrushKind::Gradient: {
        auto ponto = [&box](QPointF u) {
            // Gradient ends are fractions of the path's box: (0, 0) to (0, 1) on a box from y 2,
            // 46 high, runs from y 2 down to y 48.
            return QPointF(box.left() + u.x() * box.width(), box.top() + u.y() * box.height());
        };
        QLinearGradient g(ponto(m_fill.StartPosition), ponto(m_fill.StopPosition));
        for (const TGradientPoint& s : m_fill.Points) {
            // Offsets outside 0 to 1 are clamped.
            g.setColorAt(std::clamp(s.Offset, 0.0, 1.0), toQColor(s.Color));
        }
        p.fillPath(area, g);
        break;
    }
    case TBrushKind::Bitmap: {
        p.save();
        // The clip keeps stretched or tiled pictures inside the area.
        p.setClipPath(area, Qt::IntersectClip);
        if (m_fill.WrapMode == TWrapMode::Stretch) {
            m_fill.Bitmap.draw(p, box);
        } else {
            // Tiles of the picture's own size from the box's top left corner.
            const QSizeF t = m_fill.Bitmap.size();
            // A zero tile size would never advance, hence the guards. A box 100 wide with tiles 30
            // wide draws at x 0, 30, 60 and 90, and the clip cuts the last.
            for (double y = box.top(); t.height() > 0 && y < box.bottom(); y += t.height()) {
                for (double x = box.left(); t.width() > 0 && x < box.right(); x += t.width()) {
                    m_fill.Bitmap.draw(p, QRectF(QPointF(x, y), t));
                }
            }
        }
        p.restore();
        break;
    }
    }
}

void TShape::paintStroke(QPainter& p, const QPainterPath& outline) const {
    if (m_stroke.DrawsNothing()) {
        return;
    }
    // The pen is centred on the outline, so its outer half lands on the box edge that ShapeRect
    // left free.
    QPen pen(toQColor(m_stroke.Color), m_stroke.Thickness);
    // Miter joins keep the corners square.
    pen.setJoinStyle(Qt::MiterJoin);
    p.strokePath(outline, pen);
}

void TRectangle::setXRadius(double r) {
    m_rx = r;
    Changed();
}

void TRectangle::setYRadius(double r) {
    m_ry = r;
    Changed();
}

void TRectangle::setCorners(unsigned corners) {
    m_corners = corners;
    Changed();
}

void TRectangle::setCornerRadius(TCorner corner, double radius) {
    // Any value other than the first three maps to the bottom-right slot.
    const int i = corner == TopLeft ? 0 : corner == TopRight ? 1 : corner == BottomLeft ? 2 : 3;
    m_radiiProprios[i] = radius;
    Changed();
}

QSizeF TRectangle::CornerRadii(TCorner corner) const {
    const int i = corner == TopLeft ? 0 : corner == TopRight ? 1 : corner == BottomLeft ? 2 : 3;
    // A negative own radius falls back to the shared radii.
    if (m_radiiProprios[i] >= 0) {
        return {m_radiiProprios[i], m_radiiProprios[i]};
    }
    return {m_rx, m_ry};
}

QPainterPath TRectangle::Outline() const {
    const QRectF r = ShapeRect();
    auto raios = [&](TCorner c) {
        // A corner missing from the mask stays square.
        if (!(m_corners & c)) {
            return QSizeF(0, 0);
        }
        const QSizeF s = CornerRadii(c);
        // Radii are clamped to half the rect: 30 on a 46 by 46 rect becomes 23, and negatives
        // become 0.
        return QSizeF(std::clamp(s.width(), 0.0, r.width() / 2),
                      std::clamp(s.height(), 0.0, r.height() / 2));
    };
    const QSizeF tl = raios(TopLeft), tr = raios(TopRight), bl = raios(BottomLeft),
                 br = raios(BottomRight);
    QPainterPath p;
    // Traced clockwise from the end of the top-left corner; each arc sweeps a negative angle,
    // clockwise from Qt's counterclockwise start angle, e.g. 90 to 0 for the top-right corner.
    p.moveTo(r.left() + tl.width(), r.top());
    p.lineTo(r.right() - tr.width(), r.top());
    // An empty radius skips the arc, so the two edges meet in a sharp corner.
    if (!tr.isEmpty()) {
        p.arcTo(QRectF(r.right() - 2 * tr.width(), r.top(), 2 * tr.width(), 2 * tr.height()), 90,
                -90);
    }
    p.lineTo(r.right(), r.bottom() - br.height());
    if (!br.isEmpty()) {
        p.arcTo(QRectF(r.right() - 2 * br.width(), r.bottom() - 2 * br.height(), 2 * br.width(),
                       2 * br.height()),
                0, -90);
    }
    p.lineTo(r.left() + bl.width(), r.bottom());
    if (!bl.isEmpty()) {
        p.arcTo(QRectF(r.left(), r.bottom() - 2 * bl.height(), 2 * bl.width(), 2 * bl.height()),
                270, -90);
    }
    p.lineTo(r.left(), r.top() + tl.height());
    if (!tl.isEmpty()) {
        p.arcTo(QRectF(r.left(), r.top(), 2 * tl.width(), 2 * tl.height()), 180, -90);
    }
    p.closeSubpath();
    return p;
}

QPainterPath TRectangle::DrawnShape() const {
    // An empty path means the window lets the pointer through this shape.
    if (Fill().DrawsNothing() && Stroke().DrawsNothing()) {
        return {};
    }
    QPainterPath area = Outline();
    if (!Stroke().DrawsNothing()) {
        QPainterPathStroker s;
        s.setWidth(Stroke().Thickness);
        // Adds the stroke's outer half to the filled area.
        area = area.united(s.createStroke(area));
    }
    return area;
}

void TRectangle::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    painter->setRenderHint(QPainter::Antialiasing);
    const QPainterPath outline = Outline();
    // The fill goes first so the stroke covers its edge.
    paintFill(*painter, outline);
    paintStroke(*painter, outline);
}

QSizeF TRoundRect::CornerRadii(TCorner) const {
    // Uses the full box, and Outline then clamps to half of ShapeRect: 100 by 40 gives 20, but
    // with a stroke 4 thick ShapeRect is 96 by 36, so 18.
    const double r = std::min(Width(), Height()) / 2;
    return {r, r};
}

void TLine::setLineType(TLineType t) {
    m_tipo = t;
    Changed();
}

QLineF TLine::Segment() const {
    const QRectF r = ShapeRect();
    switch (m_tipo) {
    case TLineType::Top:
        return {r.topLeft(), r.topRight()};
    case TLineType::Left:
        return {r.topLeft(), r.bottomLeft()};
    case TLineType::Diagonal:
        break;
    }
    // Diagonal, and any other value, runs from top left to bottom right of ShapeRect.
    return {r.topLeft(), r.bottomRight()};
}

QPainterPath TLine::DrawnShape() const {
    if (Stroke().DrawsNothing()) {
        return {};
    }
    QPainterPath linha;
    linha.moveTo(Segment().p1());
    linha.lineTo(Segment().p2());
    QPainterPathStroker s;
    // The hit shape is at least one pixel wide, even for a thinner stroke.
    s.setWidth(std::max(1.0, Stroke().Thickness));
    return s.createStroke(linha);
}

void TLine::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    if (Stroke().DrawsNothing()) {
        return;
    }
    painter->setRenderHint(QPainter::Antialiasing);
    // Flat caps end the line exactly at the segment's endpoints.
    painter->setPen(QPen(toQColor(Stroke().Color), Stroke().Thickness, Qt::SolidLine, Qt::FlatCap));
    painter->drawLine(Segment());
}
