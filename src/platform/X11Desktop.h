#pragma once

#include <QList>
#include <QRect>

class QWindow;

namespace plat::x11 {

// True when the application runs on an X11 display (not offscreen, not Wayland).
bool available();
// Takes the window off the taskbar and the pager (_NET_WM_STATE_SKIP_TASKBAR and
// _NET_WM_STATE_SKIP_PAGER): set on the window before it is mapped, asked of the window
// manager once it is. Does nothing off X11.
void setSkipTaskbar(QWindow* window);
// True when a compositing manager runs on the window's screen (owner of _NET_WM_CM_S<n>).
bool compositorRunning();
// Sets the region of the window that receives pointer input to these rectangles (device
// pixels, window coordinates); everywhere else input reaches the windows below. The drawing
// is not touched. Does nothing off X11.
void setInputShape(QWindow* window, const QList<QRect>& rects);
// Keeps the window above other windows or stops doing so (_NET_WM_STATE_ABOVE), on the live
// window, without recreating it. Does nothing off X11.
void setAbove(QWindow* window, bool above);

} // namespace plat::x11
