#pragma once

#include <QString>

namespace plat {

// Shows a desktop notification through the session's notification service (the
// org.freedesktop.Notifications interface on the session bus). It does not wait for the
// service: without a session bus or a service, nothing happens and false is returned.
bool notificar(const QString& aplicativo, const QString& icone, const QString& titulo,
               const QString& texto);

} // namespace plat
