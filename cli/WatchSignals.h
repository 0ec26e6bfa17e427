// SIGINT, SIGTERM and SIGHUP end a watch: each only raises a flag, which the
// loop reads between steps, so a save under way is finished (the file old or
// new) and the last lines are read and saved before the program exits. The
// handlers interrupt a wait (no SA_RESTART), so the exit is prompt.
#pragma once

namespace trawlex::cli {

void installStopSignals();
bool stopRequested();
// The signal that asked for the stop, 0 when none did.
int stopSignal();

}  // namespace trawlex::cli
