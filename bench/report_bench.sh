#!/usr/bin/env bash
# Times `trawlex-cli report` on a database of a generated million-line log,
# beside `trawlex-cli show DB --limit 0` (loading the database and building
# the Total Summary), and prints what the report costs beyond loading, with
# the page's size. See bench/README.md.
#   bench/report_bench.sh [--build DIR] [--runs R] [DB]
set -euo pipefail

build=${BUILD:-build}
runs=3
db=""
while [ $# -gt 0 ]; do
    case $1 in
        --build) build=${2:?--build needs a folder}; shift 2 ;;
        --runs) runs=${2:?--runs needs a number}; shift 2 ;;
        -h|--help) sed -n '2,6p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
        -*) echo "report_bench.sh: unknown option '$1'" >&2; exit 1 ;;
        *) db=$1; shift ;;
    esac
done
case $runs in ''|*[!0-9]*|0) echo "report_bench.sh: --runs needs a whole number above 0" >&2; exit 1 ;; esac
cli=$build/trawlex-cli
[ -x "$cli" ] || { echo "report_bench.sh: $cli not found: build it first" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/trawlex-report-XXXXXX")
trap 'rm -rf "$work"' EXIT
export TRAWLEX_CONFIG_DIR=$work/config
if [ -z "$db" ]; then
    echo "Generating 1000000 lines and reading them into a database ..."
    "$build/bench/generate_log" --lines 1000000 --seed 1 --out "$work/bench.log"
    db=$work/bench.twx
    "$cli" read "$work/bench.log" --db "$db" >/dev/null
fi

# The fastest of R runs, in seconds.
fastest() {
    local best="" t
    for _ in $(seq "$runs"); do
        /usr/bin/time -f %e -o "$work/time" "$@" >/dev/null 2>&1
        t=$(tail -1 "$work/time")
        if [ -z "$best" ] || awk "BEGIN{exit !($t < $best)}"; then best=$t; fi
    done
    echo "$best"
}

load=$(fastest "$cli" show "$db" --limit 0)
report=$(fastest "$cli" report "$db" -o "$work/report.html")
size=$(stat -c %s "$work/report.html")
printf 'load + Total Summary (show --limit 0): %6.2f s\n' "$load"
printf 'report (load + every view + charts):  %6.2f s\n' "$report"
printf 'report beyond loading:                %6.2f s   (target: 1.00 s or less)\n' \
    "$(awk "BEGIN{print $report - $load}")"
printf 'report size:                          %6d bytes\n' "$size"
