#pragma once

#include "scene/TBitmap.h"
#include "scene/TControl.h"

#include <QColor>
#include <QVector>

// Colours are 32-bit ARGB values; 0 is fully transparent and draws nothing.
using TAlphaColor = quint32;
inline constexpr TAlphaColor claNull = 0x00000000;
QColor toQColor(TAlphaColor c);

enum class TBrushKind { None, Solid, Gradient, Bitmap };
enum class TWrapMode { Tile, Stretch };

struct TGradientPoint {
    TAlphaColor Color = claNull;
    double Offset = 0;
};

// How a shape's inside is painted: one colour, a linear gradient between two points of the
// unit square (0,0 top left, 1,1 bottom right) through colour stops, or a picture.
struct TBrush {
    TBrushKind Kind = TBrushKind::Solid;
    TAlphaColor Color = 0xFFE0E0E0;
    QPointF StartPosition{0, 0};
    QPointF StopPosition{0, 1};
    QVector<TGradientPoint> Points;
    TBitmap Bitmap;
    TWrapMode WrapMode = TWrapMode::Tile;

    // True when painting with this brush leaves every pixel untouched.
    bool DrawsNothing() const;
};

struct TStrokeBrush {
    TAlphaColor Color = 0xFF000000;
    double Thickness = 1;

    bool DrawsNothing() const { return (Color >> 24) == 0 || Thickness <= 0; }
};

// A control drawn as a geometric shape with a fill and a stroke.
class TShape : public TControl {
public:
    using TControl::TControl;

    const TBrush& Fill() const { return m_fill; }
    void setFill(const TBrush& fill);
    void setFillColor(TAlphaColor c);
    const TStrokeBrush& Stroke() const { return m_stroke; }
    void setStroke(const TStrokeBrush& stroke);
    void setStrokeColor(TAlphaColor c);
    void setStrokeThickness(double t);

protected:
    double Overhang() const override { return m_stroke.Thickness / 2; }
    // The box the outline runs along: inset by half the stroke, as the stroke is centred on it.
    QRectF ShapeRect() const;
    void paintFill(QPainter& p, const QPainterPath& area) const;
    void paintStroke(QPainter& p, const QPainterPath& outline) const;

private:
    TBrush m_fill;
    TStrokeBrush m_stroke;
};

enum TCorner : unsigned { TopLeft = 1, TopRight = 2, BottomLeft = 4, BottomRight = 8 };
inline constexpr unsigned AllCorners = TopLeft | TopRight | BottomLeft | BottomRight;

// A rectangle, with optional rounded corners: each corner in Corners gets the radii
// XRadius / YRadius, unless a radius of its own was given.
class TRectangle : public TShape {
public:
    using TShape::TShape;

    double XRadius() const { return m_rx; }
    double YRadius() const { return m_ry; }
    void setXRadius(double r);
    void setYRadius(double r);
    unsigned Corners() const { return m_corners; }
    void setCorners(unsigned corners);
    // A radius for one corner alone (both axes); a negative value goes back to the common one.
    void setCornerRadius(TCorner corner, double radius);

    QPainterPath DrawnShape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    QPainterPath shape() const override { return Outline(); }
    QPainterPath Outline() const;
    // The radii a corner is drawn with, before fitting into the box.
    virtual QSizeF CornerRadii(TCorner corner) const;

private:
    double m_rx = 0;
    double m_ry = 0;
    unsigned m_corners = AllCorners;
    double m_radiiProprios[4] = {-1, -1, -1, -1};
};

// A rectangle whose rounded corners are as round as the box allows: the radius is half the
// shorter side. Corners not in Corners stay square.
class TRoundRect : public TRectangle {
public:
    using TRectangle::TRectangle;

protected:
    QSizeF CornerRadii(TCorner corner) const override;
};

enum class TLineType { Top, Left, Diagonal };

// A line along one edge of its box (or across it), drawn with the stroke.
class TLine : public TShape {
public:
    using TShape::TShape;

    TLineType LineType() const { return m_tipo; }
    void setLineType(TLineType t);

    QPainterPath DrawnShape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    QLineF Segment() const;
    TLineType m_tipo = TLineType::Diagonal;
};
