#!/usr/bin/env bash
# Times the desktop program's Read Log command on a log of a million lines,
# side by side with `trawlex-cli read` of the same log and with the engine's
# own read inside the desktop program, and prints the ratios. See
# bench/README.md.
set -euo pipefail

usage() {
    cat <<'EOF2'
usage: bench/desktop_compare.sh [--build DIR] [--lines N] [--runs R] [LOG]
  --build DIR  build folder holding trawlex-cli, bench/desktop_read and
               bench/generate_log (default: $BUILD, else ./build)
  --lines N    lines to generate when no LOG is given (default 1000000)
  --runs R     runs of each; the fastest is shown (default 3)
  LOG          the access log to read; a log is generated when it is omitted
EOF2
}

build=${BUILD:-build}
lines=1000000
runs=3
log=""
while [ $# -gt 0 ]; do
    case $1 in
        --build) build=${2:?--build needs a folder}; shift 2 ;;
        --lines) lines=${2:?--lines needs a number}; shift 2 ;;
        --runs) runs=${2:?--runs needs a number}; shift 2 ;;
        -h|--help) usage; exit 0 ;;
        -*) echo "desktop_compare.sh: unknown option '$1'" >&2; usage >&2; exit 1 ;;
        *) log=$1; shift ;;
    esac
done

cli=$build/trawlex-cli
desktop=$build/bench/desktop_read
for program in "$cli" "$desktop"; do
    [ -x "$program" ] || { echo "desktop_compare.sh: $program not found: build it first" >&2; exit 2; }
done
command -v xvfb-run >/dev/null || { echo "desktop_compare.sh: xvfb-run (Debian package xvfb) is not installed" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/trawlex-desktop-compare-XXXXXX")
trap 'rm -rf "$work"' EXIT
export TRAWLEX_CONFIG_DIR=$work/config

if [ -z "$log" ]; then
    "$build/bench/generate_log" --lines "$lines" --out "$work/generated.log"
    log=$work/generated.log
fi
cat "$log" >/dev/null  # from the page cache for every run

best=""
for ((i = 1; i <= runs; i++)); do
    start=$(date +%s.%N)
    "$cli" read "$log" --db "$work/out.twx" 2>/dev/null
    seconds=$(awk -v s="$start" -v e="$(date +%s.%N)" 'BEGIN { printf "%.3f", e - s }')
    if [ -z "$best" ] || awk -v a="$seconds" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$seconds; fi
done
cli_seconds=$best

desktop_line=$(xvfb-run -a -s "-screen 0 1280x1024x24" "$desktop" --runs "$runs" "$log")
engine_line=$(xvfb-run -a -s "-screen 0 1280x1024x24" "$desktop" --engine --runs "$runs" "$log")
desktop_seconds=$(awk '{ print $(NF - 1) }' <<<"$desktop_line")
engine_seconds=$(awk '{ print $(NF - 1) }' <<<"$engine_line")

echo "Reading $log, fastest of $runs"
printf '%-52s %8s\n' "what" "seconds"
printf '%-52s %8.3f\n' "trawlex-cli read LOG --db OUT.twx (whole run)" "$cli_seconds"
printf '%-52s %8.3f\n' "desktop Read Log command (dialogs, read, view shown)" "$desktop_seconds"
printf '%-52s %8.3f\n' "engine read in the desktop process (no dialog)" "$engine_seconds"
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.3f", a / b; else print "n/a" }'; }
r=$(ratio "$desktop_seconds" "$cli_seconds")
verdict=$(awk -v r="$r" 'BEGIN { if (r == "n/a") print "n/a"; else if (r <= 1.1) print "met"; else print "missed" }')
echo "desktop / trawlex-cli:  $r   (target 1.100 or less: $verdict)"
echo "desktop / engine read:  $(ratio "$desktop_seconds" "$engine_seconds")   (the progress dialog's own cost)"
