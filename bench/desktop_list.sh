#!/usr/bin/env bash
# The desktop list on a million-hit database: generates the log, reads it with
# trawlex-cli into a database, then runs the real program on it under Xvfb.
#   bench/desktop_list.sh BUILD_DIR [LINES] [--pages-per-step N]
set -euo pipefail
build=${1:?usage: bench/desktop_list.sh BUILD_DIR [LINES] [--pages-per-step N]}
lines=${2:-1000000}
shift $(( $# >= 2 ? 2 : 1 ))
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bench/generate_log" --lines "$lines" --out "$work/access.log"
"$build/trawlex-cli" read "$work/access.log" --db "$work/site.twx" >/dev/null
TRAWLEX_CONFIG_DIR="$work/settings" xvfb-run -a -s "-screen 0 1280x1024x24" \
  "$build/bench/desktop_list" "$work/site.twx" "$@"
