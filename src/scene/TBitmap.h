#pragma once

#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <memory>

class QPainter;

// A picture that shapes and images draw: an SVG drawing (drawn as vectors, sharp at any
// device pixel ratio) or a raster image. Copies share the picture.
class TBitmap {
public:
    TBitmap() = default;
    // Loads a picture from the resource system or a file; ".svg" files stay vectors.
    // An unreadable source gives an empty bitmap.
    explicit TBitmap(const QString& source);
    explicit TBitmap(const QImage& image);

    bool isEmpty() const { return !m_dados; }
    // The picture's own size in pixels.
    QSizeF size() const;
    // Draws the whole picture into the target rectangle, scaled to it.
    void draw(QPainter& painter, const QRectF& target) const;
    // The picture rendered at a size in device pixels, with its alpha.
    QImage toImage(const QSize& pixels) const;

private:
    struct Dados;
    std::shared_ptr<const Dados> m_dados;
};
