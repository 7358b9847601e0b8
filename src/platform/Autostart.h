#pragma once

#include <QString>

// Programs that start with the user's session: XDG autostart entries, one
// "<name>.desktop" file per program in $XDG_CONFIG_HOME/autostart (~/.config/autostart when
// the variable is unset or not absolute).
namespace plat::autostart {

// The folder of the user's autostart entries.
QString folder();
// The entry of that name ('/' in the name becomes '_', as a file name cannot hold it).
QString entryPath(const QString& name);

// One argument of an Exec line, quoted where it needs to be, as it stands in the file
// (string escapes applied).
QString execArgument(const QString& argument);

// What an entry carries beside its name and program.
struct Details {
    // Given to the program in its environment (env WINEPREFIX=... in Exec); empty: none.
    QString winePrefix;
    QString icon;    // an icon name of the theme (Icon)
    QString comment; // a line for the desktop's list of startup programs (Comment)
};

// The text of the entry that starts the program at that path. The user's opt-out in the
// entry that is there now (Hidden=true, X-GNOME-Autostart-enabled=false) is kept, and so are
// the keys and groups of it that this program does not set.
QString entryText(const QString& name, const QString& program, const Details& details,
                  const QString& existing = QString());

// Writes (or replaces) the entry that starts the program at that path. Raises
// plat::EFileWriteError when the entry cannot be written; an existing entry is then left as it
// was.
void add(const QString& name, const QString& program, const Details& details = {});
// Removes the entry; a missing one is no error, and a failure is not reported.
void remove(const QString& name);

} // namespace plat::autostart
