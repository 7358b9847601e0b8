#pragma once

#include <QApplication>

#include <memory>

namespace plat {

// Chooses the windowing system before the application object exists. On a Wayland session that
// also runs an X server (XWayland: DISPLAY is set) the gadget goes through X11, where it can be
// placed, stay on top, stay off the taskbar and let clicks through where it draws nothing;
// native Wayland remains the fallback when that X server cannot be reached. A platform the
// user chose (QT_QPA_PLATFORM, -platform) is left alone.
void escolhePlataforma();
// True when the program runs as a native Wayland client.
bool waylandNativo();

// The application object. An error that escapes an event handler or a timer is caught here,
// at the event loop's edge, and reported in a modal box; while one such box is open, later
// errors are not stacked on top of it.
class TApplication : public QApplication {
    Q_OBJECT
public:
    // On native Wayland it says once, on standard error, what the session does not allow.
    TApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // Reports an error in a modal box (or drops it when a report is already open).
    static void reportError(const QString& message);
};

// Builds the application object. A desktop that cannot be opened (no display, no usable
// platform plugin) ends the program with one Portuguese line on standard error and exit status
// 1, instead of an abort; what the toolkit says meanwhile is printed only when it succeeds.
std::unique_ptr<TApplication> abreAplicacao(int& argc, char** argv);

} // namespace plat
