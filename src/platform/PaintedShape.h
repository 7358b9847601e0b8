#pragma once

// Translucent windows without a compositing manager. Nothing blends a window with what lies
// below it then: a pixel the window leaves transparent shows black. Such a window is cut to
// the pixels it paints (its bounding shape), so everything it leaves transparent shows the
// windows below, as with a compositor.

#include <QImage>
#include <QObject>
#include <QRegion>

class QWidget;

namespace plat {

// The pixels of `image` with any alpha at all, in the image's logical coordinates (device
// pixels divided by its device pixel ratio, rounded outwards).
QRegion paintedRegion(const QImage& image);

// Keeps a translucent top-level widget (a dialog) cut to the pixels it paints whenever no
// compositing manager runs: the cut is made as the widget is shown, before its window is
// mapped, and again when it is resized. With a compositor the widget is left whole. Owned by
// the widget.
class ShapeWithoutCompositor : public QObject {
    Q_OBJECT
public:
    static void install(QWidget* window);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit ShapeWithoutCompositor(QWidget* window);
    void reshape();

    QWidget* m_window;
    bool m_reshaping = false;
};

} // namespace plat
