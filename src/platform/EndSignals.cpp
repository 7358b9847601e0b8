/*
 * One handler on SIGTERM, SIGHUP and SIGINT ends the process at once through _exit with the status
 * install() stored; reassert() puts it back only after install().
 */
#include "platform/EndSignals.h"

#include <atomic>
#include <csignal>
#include <unistd.h>

namespace plat::endsignals {

namespace {

std::atomic<bool> installed{false};
volatile std::sig_atomic_t status = 0;

void endNow(int signal) {
    // A negative stored status gives 128 plus the signal's number, e.g. 143 for SIGTERM (15).
    _exit(status >= 0 ? int(status) : 128 + signal);
}

void putHandlers() {
    struct sigaction action {};
    action.sa_handler = endNow;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        sigaction(signal, &action, nullptr);
    }
}

} // namespace

void install(int exitStatus) {
    status = exitStatus;
    installed = true;
    putHandlers();
}

void reassert() {
    if (installed) {
        putHandlers();
    }
}

} // namespace plat::endsignals
