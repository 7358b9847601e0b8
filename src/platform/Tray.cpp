#include "platform/Tray.h"

#include "platform/Application.h"

#include <QCoreApplication>
#include <QMenu>
#include <QPointer>
#include <QSystemTrayIcon>

namespace plat::tray {

namespace {

struct Estado {
    // Owned by the application object, so it never outlives it.
    QPointer<QSystemTrayIcon> icone;
    QPointer<QMenu> menu;
    QString titulo;
    QString estado;
    std::function<void()> aoClicar;
};

Estado& estado() {
    static Estado e;
    return e;
}

QString textoDica() {
    const Estado& e = estado();
    return e.estado.isEmpty() ? e.titulo : e.titulo + QLatin1Char('\n') + e.estado;
}

QSystemTrayIcon& icone() {
    Estado& e = estado();
    if (!e.icone) {
        e.icone = new QSystemTrayIcon(QCoreApplication::instance());
        e.icone->setContextMenu(e.menu);
        QObject::connect(e.icone.data(), &QSystemTrayIcon::activated, e.icone.data(),
                         [](QSystemTrayIcon::ActivationReason motivo) {
                             // A second click soon after the first comes as a double click.
                             const bool clique = motivo == QSystemTrayIcon::Trigger ||
                                                 motivo == QSystemTrayIcon::DoubleClick;
                             if (clique && estado().aoClicar) {
                                 estado().aoClicar();
                             }
                         });
    }
    return *e.icone;
}

} // namespace

void show(const QIcon& icon, const QString& title) {
    estado().titulo = title;
    // A native Wayland session without a tray host has nowhere to show it (and Qt's X11
    // fallback would only warn there).
    if (!estado().icone && waylandNativo() && !QSystemTrayIcon::isSystemTrayAvailable()) {
        return;
    }
    QSystemTrayIcon& i = icone();
    // The same picture again is left as it is: setting it would paint the icon anew.
    if (i.icon().cacheKey() != icon.cacheKey()) {
        i.setIcon(icon);
    }
    i.setToolTip(textoDica());
    i.show();
}

void remove() {
    if (estado().icone) {
        estado().icone->hide();
    }
}

void setState(const QString& state) {
    estado().estado = state;
    if (estado().icone) {
        estado().icone->setToolTip(textoDica());
    }
}

void setMenu(QMenu* menu) {
    estado().menu = menu;
    if (estado().icone) {
        estado().icone->setContextMenu(menu);
    }
}

void setOnActivate(std::function<void()> action) {
    estado().aoClicar = std::move(action);
}

int count() {
    return estado().icone && estado().icone->isVisible() ? 1 : 0;
}

QString tip() {
    return estado().icone ? estado().icone->toolTip() : QString();
}

QSystemTrayIcon* object() {
    return estado().icone.data();
}

} // namespace plat::tray
