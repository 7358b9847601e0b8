#pragma once

#include <QString>

namespace plat {

// Maps a Windows path to the local file that stands for it. On Linux the drive C: is
// $WINEPREFIX/drive_c (default ~/.wine/drive_c), where the family's Windows programs, run under
// Wine, keep their files; other drives are $WINEPREFIX/dosdevices/<x>:. Each component that
// does not exist with its exact spelling is matched without regard to case, as Wine does.
// A path that is not a Windows drive path is returned unchanged.
QString localPathForWindowsPath(const QString& windowsPath);

// The Wine prefix in force as an absolute path when it is not the default (~/.wine); empty
// when WINEPREFIX is unset or names the default. Programs started elsewhere (the session's
// autostart) need it given to them to find the same files.
QString nonDefaultWinePrefix();

} // namespace plat
