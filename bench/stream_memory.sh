#!/usr/bin/env bash
# Checks that `trawlex-cli show --format jsonl` (and csv, json) streams: the
# peak memory of writing every hit of a database must be that of writing a
# thousand of them. Prints both peaks per form and their difference.
# See bench/README.md.
set -euo pipefail

build=${1:-${BUILD:-build}}
lines=${2:-1000000}
cli=$build/trawlex-cli
gen=$build/bench/generate_log
for program in "$cli" "$gen"; do
    [ -x "$program" ] || { echo "stream_memory.sh: $program not found: build it first" >&2; exit 2; }
done
[ -x /usr/bin/time ] || { echo "stream_memory.sh: GNU time (/usr/bin/time) is not installed" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/trawlex-stream-XXXXXX")
trap 'rm -rf "$work"' EXIT
export TRAWLEX_CONFIG_DIR=$work/settings
"$gen" --lines "$lines" --out "$work/access.log"
"$cli" read "$work/access.log" --db "$work/site.twx" 2>/dev/null

peak() {  # peak resident KB and wall seconds of one show
    /usr/bin/time -f '%M %e' -o "$work/time" "$cli" show "$work/site.twx" --type record "$@" >/dev/null
    cat "$work/time"
}

printf '%-6s %16s %16s %12s\n' form "1,000 rows (KB)" "all rows (KB)" "difference"
for form in jsonl csv json; do
    read -r few _ < <(peak --format "$form" --limit 1000)
    read -r all seconds < <(peak --format "$form")
    printf '%-6s %16s %16s %12s   (all rows in %s s)\n' "$form" "$few" "$all" "$((all - few))" "$seconds"
done
