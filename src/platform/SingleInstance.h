#pragma once

#include <string>

namespace plat {

// A process-wide named lock: an exclusive flock on a file named after the lock in
// $XDG_RUNTIME_DIR (else the temporary folder, with the user id in the name). The lock is
// held until the process ends; the kernel drops it when the process dies.
// Returns true when this process holds the lock (also when it already held it).
// Uses no Qt, so it can run before the application object exists.
bool acquireNamedLock(const std::string& name);

// The file that stands for the lock of that name.
std::string namedLockPath(const std::string& name);

} // namespace plat
