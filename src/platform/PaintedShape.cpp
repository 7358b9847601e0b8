/*
 * Works out a window's bounding shape from the alpha of its own rendered picture, and keeps a
 * dialog cut to that shape while no compositor runs. paintedRegion turns an image into a one-bit
 * mask, then into a region, scaled back to logical pixels when the image has a device pixel ratio.
 * ShapeWithoutCompositor is an event filter owned by its widget that calls reshape on Show and
 * Resize. reshape grabs the widget and sets its mask, with m_reshaping blocking the Resize that
 * the grab itself sends.
 */
#include "platform/PaintedShape.h"

#include "platform/X11Desktop.h"

#include <QBitmap>
#include <QEvent>
#include <QPixmap>
#include <QWidget>

#include <cmath>

namespace plat {

QRegion paintedRegion(const QImage& image) {
    if (image.isNull()) {
        return {};
    }
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage mono(argb.size(), QImage::Format_MonoLSB);
    mono.setColorCount(2);
    mono.setColor(0, qRgb(255, 255, 255)); // left out
    mono.setColor(1, qRgb(0, 0, 0));       // painted
    mono.fill(0);
    for (int y = 0; y < argb.height(); ++y) {
        const auto* linha = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        uchar* bits = mono.scanLine(y);
        for (int x = 0; x < argb.width(); ++x) {
            if (qAlpha(linha[x]) != 0) {
                // Format_MonoLSB keeps pixel x in byte x/8 at bit x%8, counting from the least
                // significant bit, so x = 10 sets bit 2 of byte 1; a set bit (colour index 1)
                // marks the pixel as part of the region.
                bits[x >> 3] |= uchar(1u << (x & 7));
            }
        }
    }
    const QRegion pixels(QBitmap::fromImage(mono));
    const qreal dpr = image.devicePixelRatio();
    if (qFuzzyCompare(dpr, 1.0)) {
        return pixels;
    }
    QRegion logica;
    for (const QRect& r : pixels) {
        // Rounding outwards keeps every partly painted logical pixel: with dpr 2, device columns
        // 3..4 become floor(1.5) = 1 to ceil(5/2) - 1 = 2.
        logica += QRect(QPoint(int(std::floor(r.left() / dpr)), int(std::floor(r.top() / dpr))),
                        QPoint(int(std::ceil((r.right() + 1) / dpr)) - 1,
                               int(std::ceil((r.bottom() + 1) / dpr)) - 1));
    }
    return logica;
}

void ShapeWithoutCompositor::install(QWidget* window) {
    if (window) {
        window->installEventFilter(new ShapeWithoutCompositor(window));
    }
}

ShapeWithoutCompositor::ShapeWithoutCompositor(QWidget* window)
    : QObject(window), m_window(window) {}

bool ShapeWithoutCompositor::eventFilter(QObject* watched, QEvent* event) {
    // Show comes before the window is mapped: the first picture is already cut.
    // Taking the picture sends the widget its pending resize: that one is not followed.
    if (watched == m_window && !m_reshaping &&
        (event->type() == QEvent::Show || event->type() == QEvent::Resize)) {
        reshape();
    }
    return false;
}

void ShapeWithoutCompositor::reshape() {
    if (!x11::available()) {
        return;
    }
    if (x11::compositorRunning()) {
        m_window->clearMask();
        return;
    }
    // The picture of the whole widget, children included, on a transparent ground.
    m_reshaping = true;
    m_window->clearMask();
    const QRegion forma = paintedRegion(m_window->grab().toImage());
    // An empty region passed to setMask removes the mask, so a window with no painted pixel keeps
    // one pixel instead of showing whole.
    m_window->setMask(forma.isEmpty() ? QRegion(0, 0, 1, 1) : forma);
    m_reshaping = false;
}

} // namespace plat
