#include "platform/Notificacao.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QStringList>
#include <QVariantMap>

namespace plat {

namespace {
Notificador& notificadorDeTeste() {
    static Notificador n;
    return n;
}
} // namespace

void setNotificador(Notificador notificador) {
    notificadorDeTeste() = std::move(notificador);
}

bool notificar(const QString& aplicativo, const QString& icone, const QString& titulo,
               const QString& texto) {
    if (notificadorDeTeste()) {
        return notificadorDeTeste()(aplicativo, icone, titulo, texto);
    }
    QDBusConnection barramento = QDBusConnection::sessionBus();
    if (!barramento.isConnected()) {
        return false;
    }
    QDBusMessage chamada = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"),
        QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    // app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout (-1: the
    // service's default).
    chamada << aplicativo << 0u << icone << titulo << texto << QStringList() << QVariantMap()
            << -1;
    // Sent without waiting for the answer: a service that is slow or missing never holds
    // up the gadget.
    return barramento.send(chamada);
}

} // namespace plat
