#include "platform/X11Desktop.h"

#include <QGuiApplication>
#include <QWindow>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/shape.h>

#include <iterator>
#include <string>
#include <vector>

namespace plat::x11 {

namespace {

Display* display() {
    auto* native =
        qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return native ? native->display() : nullptr;
}

Atom atom(Display* dpy, const char* name) {
    return XInternAtom(dpy, name, False);
}

// Asks the window manager to add or remove up to two _NET_WM_STATE atoms of a mapped window.
void sendState(Display* dpy, Window id, bool add, Atom a, Atom b) {
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = id;
    ev.xclient.message_type = atom(dpy, "_NET_WM_STATE");
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = add ? 1 : 0; // _NET_WM_STATE_ADD / _REMOVE
    ev.xclient.data.l[1] = static_cast<long>(a);
    ev.xclient.data.l[2] = static_cast<long>(b);
    ev.xclient.data.l[3] = 1; // from an application
    XSendEvent(dpy, DefaultRootWindow(dpy), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &ev);
}

} // namespace

bool available() {
    return display() != nullptr;
}

void setSkipTaskbar(QWindow* window) {
    Display* dpy = display();
    if (!dpy || !window) {
        return;
    }
    const Window id = static_cast<Window>(window->winId());
    const Atom state = atom(dpy, "_NET_WM_STATE");
    const Atom wanted[] = {atom(dpy, "_NET_WM_STATE_SKIP_TASKBAR"),
                           atom(dpy, "_NET_WM_STATE_SKIP_PAGER")};

    // The property is what a window manager reads when the window is mapped; add only the
    // states it does not hold yet, so repeated calls change nothing.
    std::vector<Atom> missing(std::begin(wanted), std::end(wanted));
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(dpy, id, state, 0, 64, False, XA_ATOM, &type, &format, &count, &after,
                           &data) == Success &&
        data) {
        const auto* held = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < count; ++i) {
            std::erase(missing, held[i]);
        }
        XFree(data);
    }
    if (!missing.empty()) {
        XChangeProperty(dpy, id, state, XA_ATOM, 32, PropModeAppend,
                        reinterpret_cast<const unsigned char*>(missing.data()),
                        static_cast<int>(missing.size()));
    }

    if (window->isVisible()) {
        // A mapped window asks the window manager with a client message instead.
        sendState(dpy, id, true, wanted[0], wanted[1]);
    }
    XFlush(dpy);
}

bool compositorRunning() {
    Display* dpy = display();
    if (!dpy) {
        return false;
    }
    const std::string name = "_NET_WM_CM_S" + std::to_string(DefaultScreen(dpy));
    return XGetSelectionOwner(dpy, atom(dpy, name.c_str())) != None;
}

void setInputShape(QWindow* window, const QList<QRect>& rects) {
    Display* dpy = display();
    if (!dpy || !window) {
        return;
    }
    std::vector<XRectangle> xr;
    xr.reserve(static_cast<size_t>(rects.size()));
    for (const QRect& r : rects) {
        if (r.isEmpty()) {
            continue;
        }
        xr.push_back({static_cast<short>(r.x()), static_cast<short>(r.y()),
                      static_cast<unsigned short>(r.width()),
                      static_cast<unsigned short>(r.height())});
    }
    XShapeCombineRectangles(dpy, static_cast<Window>(window->winId()), ShapeInput, 0, 0, xr.data(),
                            static_cast<int>(xr.size()), ShapeSet, Unsorted);
    XFlush(dpy);
}

void setAbove(QWindow* window, bool above) {
    Display* dpy = display();
    if (!dpy || !window || !window->isVisible()) {
        // An unmapped window gets the state from its flags when it is mapped.
        return;
    }
    sendState(dpy, static_cast<Window>(window->winId()), above, atom(dpy, "_NET_WM_STATE_ABOVE"),
              0);
    XFlush(dpy);
}

} // namespace plat::x11
