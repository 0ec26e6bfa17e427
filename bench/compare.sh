#!/usr/bin/env bash
# Times whole runs of `trawlex-cli` on an access log: a fresh read (read,
# sorting, save), opening the saved database and showing its File Summary,
# and appending the log's last 30,000 lines onto a database of the rest;
# side by side with Webalizer (the fastest peer), GoAccess and `wc -l` (the
# cost of just reading the bytes) on the same log, and a synced copy of the
# database (the cost of just writing it); prints the ratios beside their
# targets. See bench/README.md.
set -euo pipefail

usage() {
    cat <<'EOF'
usage: bench/compare.sh [--build DIR] [--lines N] [--runs R] [LOG]
  --build DIR  build folder holding trawlex-cli and bench/generate_log
               (default: $BUILD, else ./build)
  --lines N    lines to generate when no LOG is given (default 1000000; the
               30,000 lines to append are generated on top)
  --runs R     runs of each command; the fastest is shown (default 3)
  LOG          the access log to read; a log is generated when it is omitted
EOF
}

build=${BUILD:-build}
lines=1000000
runs=3
log=""
append_lines=30000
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
    echo "Generating $lines + $append_lines lines into $log ..."
    "$generator" --lines $((lines + append_lines)) --out "$log"
fi
[ -r "$log" ] || { echo "compare.sh: $log: cannot read file" >&2; exit 2; }
# Every tool gets the log from the page cache, not the first one from the disk.
cat "$log" >/dev/null

# timeRun NAME COMMAND...: runs the command $runs times; sets best_seconds
# (the fastest run) and peak_kb (the largest resident size of any run).
# When $before_each_run names a command, it runs before each run, untimed.
before_each_run=""
timeRun() {
    local name=$1; shift
    best_seconds="" peak_kb=0
    local i seconds kb
    for ((i = 1; i <= runs; i++)); do
        if [ -n "$before_each_run" ]; then $before_each_run; fi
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

# The appended lines come last in the log, so that an append (which reads
# only hits after the database's last record) takes every one of them.
total_lines=$(wc -l <"$log")
[ "$total_lines" -gt $append_lines ] || { echo "compare.sh: $log needs more than $append_lines lines" >&2; exit 2; }
head -n $((total_lines - append_lines)) "$log" >"$work/base.log"
tail -n $append_lines "$log" >"$work/append.log"

declare -A seconds_of memory_of
# A fresh read writes a new database: the one the run before wrote is
# removed first, untimed, so that no run pays for freeing its blocks.
noDatabase() { rm -f "$work/out.twx"; sync; }
before_each_run=noDatabase
timeRun trawlex "$cli" read "$log" --db "$work/out.twx"
before_each_run=""
seconds_of[trawlex]=$best_seconds memory_of[trawlex]=$peak_kb
[ -s "$work/out.twx" ] || { echo "compare.sh: trawlex-cli wrote no database" >&2; exit 2; }
trawlex_summary=$(tail -n 1 "$work/trawlex.err")
hits=$(echo "$trawlex_summary" | sed -n 's/^Read [0-9,]* logs\{0,1\}: \([0-9,]*\) records added.*/\1/p' | tr -d ,)

timeRun open "$cli" show "$work/out.twx" --view "File Summary"
seconds_of[open]=$best_seconds memory_of[open]=$peak_kb

# Each append starts from a fresh copy of the database of the rest of the
# log; the copying is not timed. The copy is synced to the disk first, as a
# database written some time before would be: left dirty, its 90 MB would be
# written out during the append and slow the append's own sync down.
"$cli" read "$work/base.log" --db "$work/base.twx" 2>/dev/null
freshCopy() { cp "$work/base.twx" "$work/appended.twx"; sync; }
before_each_run=freshCopy
timeRun append "$cli" read --append "$work/append.log" --db "$work/appended.twx"
before_each_run=""
seconds_of[append]=$best_seconds memory_of[append]=$peak_kb

# The floor of any append that writes the whole database again: the save's
# own steps with no encoding, a copy of the database of the rest of the log
# into a new file, synced, renamed over a database of the same size and the
# folder synced. The file layout puts the records between the string tables
# and the id lists, so an append that adds one text moves every record.
replaceCopy='dd if="$1/base.twx" of="$1/copy.new" bs=8M conv=fsync status=none && mv "$1/copy.new" "$1/copy.twx" && sync "$1"'
oldCopy() { cp "$work/base.twx" "$work/copy.twx"; sync; }
before_each_run=oldCopy
timeRun copy bash -c "$replaceCopy" replace-copy "$work"
before_each_run=""
seconds_of[copy]=$best_seconds memory_of[copy]=$peak_kb

have_webalizer=no
if command -v webalizer >/dev/null 2>&1; then
    have_webalizer=yes
    # No configuration file, no DNS, a fresh (not incremental) run.
    : >"$work/webalizer.conf"
    mkdir -p "$work/webalizer"
    timeRun webalizer webalizer -c "$work/webalizer.conf" -Q -N 0 -F clf -o "$work/webalizer" "$log"
    seconds_of[webalizer]=$best_seconds memory_of[webalizer]=$peak_kb
fi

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
echo "Whole runs on $log ($log_lines lines, $log_mb MB), fastest of $runs"
printf '%-40s %10s %12s\n' "command" "seconds" "peak MB"
row() { printf '%-40s %10.2f %12.1f\n' "$1" "$2" "$(awk -v k="$3" 'BEGIN { print k / 1024 }')"; }
row "trawlex-cli read --db OUT.twx" "${seconds_of[trawlex]}" "${memory_of[trawlex]}"
row "trawlex-cli show OUT.twx (File Summary)" "${seconds_of[open]}" "${memory_of[open]}"
row "trawlex-cli read --append (30,000)" "${seconds_of[append]}" "${memory_of[append]}"
row "synced copy replacing the database" "${seconds_of[copy]}" "${memory_of[copy]}"
if [ $have_webalizer = yes ]; then
    row "webalizer -F clf" "${seconds_of[webalizer]}" "${memory_of[webalizer]}"
else
    printf '%-34s %10s %12s\n' "webalizer" "skipped" "(not installed: Debian package webalizer)"
fi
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
# verdict RATIO TARGET: whether the ratio is within its target.
verdict() { awk -v r="$1" -v t="$2" 'BEGIN { if (r == "n/a") print "n/a"; else if (r <= t) print "met"; else printf "missed: %.1f times the target", r / t }'; }
if [ $have_webalizer = yes ]; then
    r=$(ratio "${seconds_of[trawlex]}" "${seconds_of[webalizer]}")
    echo "read / webalizer:              $r   (target 0.200 or less: $(verdict "$r" 0.2))"
    r=$(ratio "${seconds_of[open]}" "${seconds_of[webalizer]}")
    echo "open + File Summary / webalizer: $r   (target 0.100 or less: $(verdict "$r" 0.1))"
else
    echo "read / webalizer: n/a (webalizer not installed)"
fi
r=$(ratio "${seconds_of[append]}" "${seconds_of[trawlex]}")
echo "append 30,000 / fresh read:    $r   (target 0.333 or less: $(verdict "$r" 0.3334))"
echo "synced copy / fresh read:      $(ratio "${seconds_of[copy]}" "${seconds_of[trawlex]}")   (the floor of an append that saves the whole file)"
if [ -n "$hits" ] && [ "$hits" -gt 0 ]; then
    per_hit=$(awk -v k="${memory_of[trawlex]}" -v h="$hits" 'BEGIN { printf "%.0f", k * 1024 / h }')
    echo "read peak memory per hit:      $per_hit bytes   (target 150 or less: $(verdict "$per_hit" 150))"
fi
if [ $have_goaccess = yes ]; then
    echo "read / goaccess:               $(ratio "${seconds_of[trawlex]}" "${seconds_of[goaccess]}")"
fi
echo "read / wc -l:                  $(ratio "${seconds_of[trawlex]}" "${seconds_of[wc]}")"
