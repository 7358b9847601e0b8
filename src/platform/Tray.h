#pragma once

#include <QIcon>
#include <QString>

// The program's icon in the notification area: at most one per process, whatever the order
// of the calls.
namespace plat::tray {

// Shows the icon with this tip, replacing the tip and picture of one already shown.
void show(const QIcon& icon, const QString& tip);
// Removes the icon; nothing happens when none is shown.
void remove();
// How many icons this process has in the notification area (0 or 1), and the tip shown.
int count();
QString tip();

} // namespace plat::tray
