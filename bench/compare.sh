#!/usr/bin/env bash
# Times one whole run of `trawlex-cli read` (read, visits, sorting, filtering,
# save) on an access log, side by side with GoAccess on the same log and with
# `wc -l` (the cost of just reading the bytes), and prints the ratios.
# See bench/README.md.
set -euo pipefail

usage() {
    cat <<'EOF'
usage: bench/compare.sh [--build DIR] [--lines N] [--runs R] [LOG]
  --build DIR  build folder holding trawlex-cli and bench/generate_log
               (default: $BUILD, else ./build)
  --lines N    lines to generate when no LOG is given (default 1000000)
  --runs R     runs of each command; the fastest is shown (default 3)
  LOG          the access log to read; a log is generated when it is omitted
EOF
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
        -*) echo "compare.sh: unknown option '$1'" >&2; usage >&2; exit 1 ;;
        *) [ -z "$log" ] || { echo "compare.sh: one LOG only" >&2; exit 1; }; log=$1; shift ;;
    esac
done
case $runs in ''|*[!0-9]*|0) echo "compare.sh: --runs needs a whole number above 0" >&2; exit 1 ;; esac
case $lines in ''|*[!0-9]*) echo "compare.sh: --lines needs a whole number" >&2; exit 1 ;; esac

cli=$build/trawlex-cli
[ -x "$cli" ] || { echo "compare.sh: $cli not found: build it first (cmake --build $build --target trawlex-cli)" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "compare.sh: GNU time (/usr/bin/time, Debian package time) is not installed" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/trawlex-compare-XXXXXX")
trap 'rm -rf "$work"' EXIT
# trawlex-cli reads its options and writes the default search-engine file in
# its settings folder: a private one keeps the run reproducible and leaves the
# user's settings alone.
export TRAWLEX_CONFIG_DIR=$work/config

if [ -z "$log" ]; then
    generator=$build/bench/generate_log
    [ -x "$generator" ] || { echo "compare.sh: $generator not found: build it first (target generate_log)" >&2; exit 2; }
    log=$work/generated.log
    echo "Generating $lines lines into $log ..."
    "$generator" --lines "$lines" --out "$log"
fi
[ -r "$log" ] || { echo "compare.sh: $log: cannot read file" >&2; exit 2; }
# Every tool gets the log from the page cache, not the first one from the disk.
cat "$log" >/dev/null

# timeRun NAME COMMAND...: runs the command $runs times; sets best_seconds
# (the fastest run) and peak_kb (the largest resident size of any run).
timeRun() {
    local name=$1; shift
    best_seconds="" peak_kb=0
    local i seconds kb
    for ((i = 1; i <= runs; i++)); do
        if ! /usr/bin/time -f '%e %M' -o "$work/time" "$@" >"$work/$name.out" 2>"$work/$name.err"; then
            echo "compare.sh: $name failed:" >&2
            tail -n 5 "$work/$name.err" >&2
            return 1
        fi
        read -r seconds kb < <(tail -n 1 "$work/time")
        if [ -z "$best_seconds" ] || awk -v a="$seconds" -v b="$best_seconds" 'BEGIN { exit !(a < b) }'; then
            best_seconds=$seconds
        fi
        if [ "$kb" -gt "$peak_kb" ]; then peak_kb=$kb; fi
    done
}

declare -A seconds_of memory_of
timeRun trawlex "$cli" read "$log" --db "$work/out.twx"
seconds_of[trawlex]=$best_seconds memory_of[trawlex]=$peak_kb
[ -s "$work/out.twx" ] || { echo "compare.sh: trawlex-cli wrote no database" >&2; exit 2; }
trawlex_summary=$(tail -n 1 "$work/trawlex.err")

have_goaccess=no
if command -v goaccess >/dev/null 2>&1; then
    have_goaccess=yes
    # --no-progress: its progress display would only cost it time.
    timeRun goaccess goaccess "$log" --log-format=COMBINED --no-progress -o "$work/report.json"
    seconds_of[goaccess]=$best_seconds memory_of[goaccess]=$peak_kb
fi

timeRun wc wc -l "$log"
seconds_of[wc]=$best_seconds memory_of[wc]=$peak_kb
log_lines=$(awk '{ print $1 }' "$work/wc.out")
log_mb=$(du -m "$log" | awk '{ print $1 }')

echo
echo "Whole runs on $log ($log_lines lines, $log_mb MB), fastest of $runs, one core each"
printf '%-34s %10s %12s\n' "command" "seconds" "peak MB"
row() { printf '%-34s %10.2f %12.1f\n' "$1" "$2" "$(awk -v k="$3" 'BEGIN { print k / 1024 }')"; }
row "trawlex-cli read --db OUT.twx" "${seconds_of[trawlex]}" "${memory_of[trawlex]}"
if [ $have_goaccess = yes ]; then
    row "goaccess --log-format=COMBINED" "${seconds_of[goaccess]}" "${memory_of[goaccess]}"
else
    printf '%-34s %10s %12s\n' "goaccess" "skipped" "(not installed: Debian package goaccess)"
fi
row "wc -l" "${seconds_of[wc]}" "${memory_of[wc]}"
echo
echo "trawlex-cli: $trawlex_summary"
# ratio A B: A / B, or "n/a" when B rounds to 0 (wc -l can take under 0.01 s).
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.3f", a / b; else print "n/a" }'; }
if [ $have_goaccess = yes ]; then
    r=$(ratio "${seconds_of[trawlex]}" "${seconds_of[goaccess]}")
    verdict=$(awk -v r="$r" 'BEGIN { if (r == "n/a") print "n/a"; else if (r <= 0.1) print "met"; else printf "missed: %.1f times too slow", r / 0.1 }')
    echo "time trawlex / goaccess: $r   (target 0.100 or less: $verdict)"
else
    echo "time trawlex / goaccess: n/a (goaccess not installed)"
fi
echo "time trawlex / wc -l:    $(ratio "${seconds_of[trawlex]}" "${seconds_of[wc]}")"
