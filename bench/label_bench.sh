#!/usr/bin/env bash
# Times `trawlex-cli chart` (SVG and PNG) and `report` on a log of 21 hits,
# one with a 64 KB referrer and one with a 1 MB URL: fitting those labels
# into a chart must cost a few measurements, not one per character. See
# bench/README.md.
#   bench/label_bench.sh [--build DIR]
set -euo pipefail

build=${BUILD:-build}
while [ $# -gt 0 ]; do
    case $1 in
        --build) build=${2:?--build needs a folder}; shift 2 ;;
        -h|--help) sed -n '2,6p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
        *) echo "label_bench.sh: unknown argument '$1'" >&2; exit 1 ;;
    esac
done
cli=$build/trawlex-cli
[ -x "$cli" ] || { echo "label_bench.sh: $cli not found: build it first" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/trawlex-labels-XXXXXX")
trap 'rm -rf "$work"' EXIT
export TRAWLEX_CONFIG_DIR=$work/config

# 20 hits from referrers of one site, the first with a path of N bytes, and
# one hit on a URL of N bytes.
make_log() {
    local n=$1 long
    long=$(head -c "$n" /dev/zero | tr '\0' 'u')
    for i in $(seq 0 19); do
        local path=r$i
        [ "$i" -eq 0 ] && path=$long
        printf '10.0.0.%d - - [07/Jan/2004:10:%02d:00 +0000] "GET /p%d.html HTTP/1.1" 200 100 "http://%s.example.com/" "A"\n' \
            "$i" "$i" "$i" "$path"
    done
    printf '10.0.0.1 - - [07/Jan/2004:11:00:00 +0000] "GET /%s HTTP/1.1" 200 100 "-" "A"\n' "$long"
}

seconds() {
    /usr/bin/time -f %e -o "$work/time" "$@" >/dev/null 2>&1 || { echo "failed: $*" >&2; exit 1; }
    tail -1 "$work/time"
}

printf '%-8s %-36s %8s\n' label run seconds
for size in 65536 1048576; do
    make_log "$size" >"$work/long.log"
    "$cli" read "$work/long.log" --db "$work/long.twx" >/dev/null 2>&1
    name=$((size / 1024))KB
    for view in "Domain Referrer Summary" "File Summary"; do
        for form in svg png; do
            t=$(seconds "$cli" chart "$work/long.twx" --view "$view" --first 20 -o "$work/chart.$form")
            printf '%-8s %-36s %8s\n' "$name" "chart $form, $view" "$t"
        done
    done
    t=$(seconds "$cli" report "$work/long.twx" -o "$work/report.html")
    printf '%-8s %-36s %8s\n' "$name" "report" "$t"
done
