#include "platform/Tray.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSystemTrayIcon>

namespace plat::tray {

namespace {
// Owned by the application object, so it never outlives it.
QPointer<QSystemTrayIcon> icone;
} // namespace

void show(const QIcon& icon, const QString& tip) {
    if (!icone) {
        icone = new QSystemTrayIcon(QCoreApplication::instance());
    }
    icone->setIcon(icon);
    icone->setToolTip(tip);
    icone->show();
}

void remove() {
    // The object goes with the icon, so the tray sees it leave at once.
    delete icone.data();
}

int count() {
    return icone && icone->isVisible() ? 1 : 0;
}

QString tip() {
    return icone ? icone->toolTip() : QString();
}

} // namespace plat::tray
