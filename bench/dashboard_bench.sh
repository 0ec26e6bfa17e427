#!/usr/bin/env bash
# The watch dashboard on a database of a million hits, in a tmux window of
# 160 x 50: the time of each redraw (the dashboard shows it in its bottom
# right corner) for each time window, the first frame after the key that
# shows it and the ones after, and the slowest frames after the start and
# after a filter set is chosen (which count the windows afresh). Needs tmux.
# Usage: bench/dashboard_bench.sh BUILD_DIR [LINES]
set -euo pipefail
build=$(cd "$1" && pwd)
lines=${2:-1000000}
work=$(mktemp -d)
socket=trawlex-bench-$$
trap 'tmux -L "$socket" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
export TRAWLEX_CONFIG_DIR=$work/config
"$build/bench/generate_log" --lines "$lines" --out "$work/access.log"
"$build/trawlex-cli" read "$work/access.log" --db "$work/site.twx" 2>/dev/null
tmux -L "$socket" new-session -d -s dash -x 160 -y 50 \
  "env LANG=C.UTF-8 TRAWLEX_CONFIG_DIR=$TRAWLEX_CONFIG_DIR $build/trawlex-cli watch $work/access.log --db $work/site.twx"
took() { tmux -L "$socket" capture-pane -p -t dash | tail -1 | grep -o '[0-9.]* ms' || echo "?"; }
# The slowest frame shown in the next N quarter-seconds.
slowest() {
  local most=0 t
  for _ in $(seq "$1"); do
    t=$(took | grep -o '^[0-9.]*' || echo 0)
    most=$(awk -v a="$most" -v b="${t:-0}" 'BEGIN { print (b > a ? b : a) }')
    sleep 0.25
  done
  echo "$most ms"
}
# The load of the database, then the first frames (the other windows are
# counted in the frames after the first, one window afresh a frame).
echo "first frames after the start: slowest $(slowest 24)"
for window in "last hour" "today" "everything"; do
  first=$(took)
  sleep 2.2
  echo "window $window: $(took) a redraw ($first the first frame after the key)"
  tmux -L "$socket" send-keys -t dash t
  sleep 0.3
done
# Another filter set (f; with one set, the same set prepared again) counts
# every window afresh.
tmux -L "$socket" send-keys -t dash f
echo "frames after f (every window counted afresh): slowest $(slowest 12)"
tmux -L "$socket" send-keys -t dash q
sleep 1
