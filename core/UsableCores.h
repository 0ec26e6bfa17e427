// How many cores this process may run on, for the parts of a read or a load
// that pick a number of threads.
#pragma once

namespace trawlex {

// The cores of the process's affinity mask (which a container or taskset may
// narrow below the machine's), at least 1.
unsigned usableCores();

}  // namespace trawlex
