#pragma once

#include <QIcon>
#include <QString>

#include <functional>

class QMenu;
class QSystemTrayIcon;

// The program's icon in the notification area: one object for the life of the process, so
// the icon keeps its place among the others and never blinks; showing it again only sets its
// state.
namespace plat::tray {

// Shows the icon with this title as the first line of its tip, replacing the title and
// picture of the icon already shown.
void show(const QIcon& icon, const QString& title);
// Takes the icon out of the notification area; nothing happens when it is not shown.
void remove();
// The lines of the tip below the title, the gadget's state (several lines joined with '\n');
// empty for none. Kept while the icon is hidden and shown again.
void setState(const QString& state);
// The icon's context menu (not owned; nullptr for none), and what a left click (or a double
// click) runs.
void setMenu(QMenu* menu);
void setOnActivate(std::function<void()> action);

// How many icons this process has in the notification area (0 or 1), and the tip shown.
int count();
QString tip();
// The icon's object, null before the first show (tests).
QSystemTrayIcon* object();

} // namespace plat::tray
