#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the normal build
# (desktop tests under Xvfb included), then the engine and batch tests again
# built with AddressSanitizer and UndefinedBehaviorSanitizer, then every fuzz
# target over its seed corpus and for a short while on new inputs.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
jobs=${TRAWLEX_JOBS:-$(nproc)}

scripts/build.sh build
(cd build && ctest --output-on-failure -j "$jobs")

# The sanitizer builds keep line tables only (-g1): their reports still name
# file and line, and they compile a fifth faster than with full debug info.
# They also build the engine as unity sources (TRAWLEX_UNITY), which halves
# their compile time; the normal build keeps one object per file for quick
# rebuilds while working.
export TRAWLEX_SANITIZED_FLAGS="-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG"
scripts/build.sh build-asan -DTRAWLEX_SANITIZE=ON -DTRAWLEX_BUILD_UI=OFF -DTRAWLEX_BUILD_BENCH=OFF \
  -DTRAWLEX_UNITY=ON "$TRAWLEX_SANITIZED_FLAGS"
suppressions="$PWD/tests/lsan-suppressions.txt"
(cd build-asan && ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$suppressions:print_suppressions=0 ctest --output-on-failure -j "$jobs")

scripts/fuzz.sh
