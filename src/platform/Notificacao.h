#pragma once

#include <QString>
#include <functional>

namespace plat {

// Shows a desktop notification through the session's notification service (the
// org.freedesktop.Notifications interface on the session bus). It does not wait for the
// service: without a session bus or a service, nothing happens and false is returned.
bool notificar(const QString& aplicativo, const QString& icone, const QString& titulo,
               const QString& texto);

// Where notifications go instead, for tests; an empty function restores the session's service.
using Notificador = std::function<bool(const QString& aplicativo, const QString& icone,
                                       const QString& titulo, const QString& texto)>;
void setNotificador(Notificador notificador);

} // namespace plat
