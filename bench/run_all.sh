#!/usr/bin/env bash
# Runs every benchmark on one generated million-line log: the engine's Google
# Benchmark suite (trawlex_bench), then the whole-run comparison with GoAccess
# and wc -l (compare.sh).
#   bench/run_all.sh BUILD_DIR [TRAWLEX_BENCH_ARGS...]
# Further arguments go to trawlex_bench (for example --benchmark_filter=BM_ReadLog).
set -euo pipefail

if [ $# -lt 1 ] || [ "$1" = "-h" ] || [ "$1" = "--help" ]; then
    echo "usage: bench/run_all.sh BUILD_DIR [TRAWLEX_BENCH_ARGS...]" >&2
    exit 1
fi
build=$1; shift
here=$(cd "$(dirname "$0")" && pwd)

for program in "$build/bench/generate_log" "$build/bench/trawlex_bench" "$build/trawlex-cli"; do
    [ -x "$program" ] || { echo "run_all.sh: $program not found: build $build first" >&2; exit 2; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/trawlex-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT
log=$work/bench.log
echo "Generating 1000000 lines into $log ..."
"$build/bench/generate_log" --lines 1000000 --seed 1 --out "$log"

echo
echo "== Engine benchmarks (trawlex_bench) =="
TRAWLEX_BENCH_LOG=$log TRAWLEX_CONFIG_DIR=$work/config "$build/bench/trawlex_bench" "$@"

echo
echo "== Whole runs (compare.sh) =="
"$here/compare.sh" --build "$build" "$log"
