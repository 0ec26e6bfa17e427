#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build-fuzz and runs each one
# over its checked-in seed corpus (tests/fuzz/corpus/<target>/), then for
# FUZZ_SECONDS (default 25) on new inputs, TRAWLEX_JOBS targets at a time.
# New inputs go to a scratch folder, never into the checked-in corpus. A
# target that fails leaves its input in build-fuzz/artifacts/<target>/ and
# fails the run; turn such an input into a case of the regular tests.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${TRAWLEX_JOBS:-$(nproc)}
seconds=${FUZZ_SECONDS:-25}
build=build-fuzz

CXX=clang++ scripts/build.sh "$build" -DTRAWLEX_FUZZ=ON -DTRAWLEX_SANITIZE=ON \
  "${TRAWLEX_SANITIZED_FLAGS:--DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG}" \
  -DTRAWLEX_BUILD_UI=OFF -DTRAWLEX_BUILD_TESTS=OFF -DTRAWLEX_BUILD_BENCH=OFF -DTRAWLEX_UNITY=ON

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# The targets that make a record book read and write settings; keep them away
# from the user's.
export TRAWLEX_CONFIG_DIR=$scratch/config
mkdir -p "$TRAWLEX_CONFIG_DIR"

run_target() {
  local target=$1 corpus=tests/fuzz/corpus/$1 log=$scratch/$1.log
  local artifacts=$build/artifacts/$target/
  mkdir -p "$artifacts" "$scratch/$target"
  local options=(-rss_limit_mb=2048 -timeout=30 -artifact_prefix="$artifacts" -print_final_stats=1)
  if ! "$build/tests/fuzz/$target" "${options[@]}" -runs=0 "$corpus" >"$log" 2>&1 ||
     ! "$build/tests/fuzz/$target" "${options[@]}" -max_total_time="$seconds" \
       "$scratch/$target" "$corpus" >>"$log" 2>&1; then
    echo "FAILED fuzz target $target (inputs in $artifacts):"
    tail -n 40 "$log"
    return 1
  fi
  echo "fuzz target $target: $(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | tail -n 1 |
    grep -o '[0-9]*$') runs, $(grep -o 'cov: [0-9]*' "$log" | tail -n 1)"
}
export -f run_target
export build seconds scratch

targets=()
for source in tests/fuzz/*_fuzz.cpp; do
  targets+=("$(basename "$source" .cpp)")
done
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_target {}'
