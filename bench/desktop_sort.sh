#!/usr/bin/env bash
# Clicks on the headings of a six-million-row record view in the real desktop
# program under Xvfb: generates the log (or takes DB), reads it into a
# database with trawlex-cli, runs desktop_sort on it and, 0.3 s after each
# click, takes a screenshot of the screen (SHOTS/sort-N.png) to show what the
# status bar says while the sort runs.
#   bench/desktop_sort.sh BUILD_DIR [SHOTS_DIR] [DB]
set -euo pipefail
build=${1:?usage: bench/desktop_sort.sh BUILD_DIR [SHOTS_DIR] [DB]}
shots=${2:-.}
db=${3:-}
work=$(mktemp -d)
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT
if [ -z "$db" ]; then
  "$build/bench/generate_log" --lines 6000000 --out "$work/access.log"
  "$build/trawlex-cli" read "$work/access.log" --db "$work/site.twx" >/dev/null
  rm -f "$work/access.log"
  db=$work/site.twx
fi
display=:$(( 90 + RANDOM % 100 ))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp &
xvfb=$!
sleep 1
mkdir -p "$shots"
n=0
DISPLAY=$display TRAWLEX_CONFIG_DIR="$work/settings" "$build/bench/desktop_sort" "$db" |
  while IFS= read -r line; do
    echo "$line"
    case $line in
      clicking*)
        n=$((n + 1))
        # The program waits a second before the click, then sorts.
        (sleep 1.3; DISPLAY=$display import -window root "$shots/sort-$n.png") &
        ;;
    esac
  done
sleep 2  # the last screenshot
