#include "platform/SingleInstance.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <map>

namespace plat {

namespace {

std::string folderFromEnv(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? std::string(value) : std::string();
}

// Descriptors of the locks this process holds, by name. They stay open until the process
// ends: closing one would release its lock.
std::map<std::string, int>& heldLocks() {
    static std::map<std::string, int> locks;
    return locks;
}

} // namespace

std::string namedLockPath(const std::string& name) {
    const std::string runtime = folderFromEnv("XDG_RUNTIME_DIR");
    if (!runtime.empty()) {
        return runtime + "/" + name + ".lock";
    }
    std::string tmp = folderFromEnv("TMPDIR");
    if (tmp.empty()) {
        tmp = "/tmp";
    }
    return tmp + "/" + name + "-" + std::to_string(getuid()) + ".lock";
}

bool acquireNamedLock(const std::string& name) {
    auto& locks = heldLocks();
    if (locks.count(name)) {
        return true;
    }
    const std::string path = namedLockPath(name);
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        // No lock file to be had: carry on as a lone instance would.
        return true;
    }
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const bool heldElsewhere = errno == EWOULDBLOCK;
        ::close(fd);
        return !heldElsewhere;
    }
    locks.emplace(name, fd);
    return true;
}

} // namespace plat
