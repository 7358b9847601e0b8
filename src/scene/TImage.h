#pragma once

#include "scene/TBitmap.h"
#include "scene/TControl.h"

#include <QRegion>

// How an image's picture is laid into its box: scaled to fit with its proportions kept and
// centred, stretched to the box, or at its own size from the top left corner.
enum class TImageWrapMode { Fit, Stretch, Original };

// A picture in a box. Drawn from the picture itself at the screen's pixel density, so an SVG
// picture stays sharp at any device pixel ratio.
class TImage : public TControl {
public:
    using TControl::TControl;

    const TBitmap& Bitmap() const { return m_bitmap; }
    void setBitmap(const TBitmap& bitmap);
    // The picture at this path of the resource system (":/...") or of the file system.
    void LoadFromFile(const QString& path) { setBitmap(TBitmap(path)); }
    TImageWrapMode WrapMode() const { return m_modo; }
    void setWrapMode(TImageWrapMode mode);

    // Where the picture lands in the box.
    QRectF PictureRect() const;
    // The pixels the picture covers (alpha of at least one half).
    QPainterPath DrawnShape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    void Resized() override { m_formaValida = false; }

private:
    TBitmap m_bitmap;
    TImageWrapMode m_modo = TImageWrapMode::Fit;
    mutable QPainterPath m_forma;
    mutable bool m_formaValida = false;
};
