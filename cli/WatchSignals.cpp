/*
 * Remembers the number of the latest stop signal for the watch loop to poll.
 */
#include "cli/WatchSignals.h"

#include <csignal>
#include <initializer_list>

namespace trawlex::cli {

namespace {

// A type the handler can write without tearing; a second signal overwrites the first.
volatile std::sig_atomic_t requested = 0;

extern "C" void onStopSignal(int signal) { requested = signal; }

}  // namespace

void installStopSignals() {
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        sigaction(signal, &action, nullptr);
    }
}

bool stopRequested() { return requested != 0; }
int stopSignal() { return requested; }

}  // namespace trawlex::cli
