#!/usr/bin/env bash
# Configures and builds into the folder given first; further arguments go to cmake.
# TRAWLEX_JOBS sets how many compilers run at once (default: one per core);
# TRAWLEX_TARGET names the targets to build (default: everything).
set -euo pipefail
cd "$(dirname "$0")/.."
dir=$1; shift
cmake -G Ninja -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$dir" -j "${TRAWLEX_JOBS:-$(nproc)}" ${TRAWLEX_TARGET:+--target $TRAWLEX_TARGET}
