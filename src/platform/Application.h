#pragma once

#include <QApplication>

namespace plat {

// The application object. An error that escapes an event handler or a timer is caught here,
// at the event loop's edge, and reported in a modal box; while one such box is open, later
// errors are not stacked on top of it.
class TApplication : public QApplication {
    Q_OBJECT
public:
    TApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // Reports an error in a modal box (or drops it when a report is already open).
    static void reportError(const QString& message);
};

} // namespace plat
