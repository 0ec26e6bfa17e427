#!/usr/bin/env bash
# Times trawlex-cli against a ClickHouse server of its own (Debian's
# clickhouse-server on free loopback ports, a temporary data folder, stopped
# after): a plain `read` into a database beside `read --into` the server, the
# File Summary and the HTML report from the table, with the wall time and peak
# memory of trawlex-cli and of the server. Prints the ratios beside their
# targets. See bench/README.md.
set -euo pipefail

usage() {
    cat <<'USAGE'
usage: bench/clickhouse_bench.sh [--build DIR] [--lines N] [LOG]
  --build DIR  build folder holding trawlex-cli and bench/generate_log
               (default: $BUILD, else ./build)
  --lines N    lines to generate when no LOG is given (default 1000000)
  LOG          the access log to read; a log is generated when it is omitted
USAGE
}

build=${BUILD:-build}
lines=1000000
log=""
while [ $# -gt 0 ]; do
    case $1 in
        --build) build=${2:?--build needs a folder}; shift 2 ;;
        --lines) lines=${2:?--lines needs a number}; shift 2 ;;
        -h|--help) usage; exit 0 ;;
        -*) echo "clickhouse_bench.sh: unknown option '$1'" >&2; usage >&2; exit 1 ;;
        *) log=$1; shift ;;
    esac
done
case $lines in ''|*[!0-9]*) echo "clickhouse_bench.sh: --lines needs a whole number" >&2; exit 1 ;; esac
cli=$build/trawlex-cli
server=/usr/sbin/clickhouse-server
for program in "$cli" "$server" /usr/bin/time python3; do
    [ -x "$program" ] || command -v "$program" >/dev/null || { echo "clickhouse_bench.sh: $program is missing" >&2; exit 2; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/trawlex-ch-bench-XXXXXX")
server_pid=""
cleanup() {
    if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT
export TRAWLEX_CONFIG_DIR=$work/settings
mkdir -p "$TRAWLEX_CONFIG_DIR"

if [ -z "$log" ]; then
    log=$work/access.log
    "$build/bench/generate_log" --lines "$lines" > "$log"
fi

free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }
http=$(free_port)
tcp=$(free_port)
cat > "$work/config.xml" <<XML
<?xml version="1.0"?>
<yandex>
  <logger><level>warning</level><log>$work/server.log</log><errorlog>$work/error.log</errorlog></logger>
  <listen_host>127.0.0.1</listen_host>
  <http_port>$http</http_port><tcp_port>$tcp</tcp_port>
  <path>$work/data/</path><tmp_path>$work/tmp/</tmp_path>
  <users_config>$work/users.xml</users_config>
  <default_profile>default</default_profile><default_database>default</default_database>
  <mark_cache_size>268435456</mark_cache_size>
</yandex>
XML
cat > "$work/users.xml" <<XML
<?xml version="1.0"?>
<yandex>
  <profiles><default><max_memory_usage>4000000000</max_memory_usage></default></profiles>
  <users><default><password></password><networks><ip>127.0.0.1</ip></networks><profile>default</profile><quota>default</quota></default></users>
  <quotas><default></default></quotas>
</yandex>
XML
"$server" --config-file="$work/config.xml" > "$work/console.log" 2>&1 &
server_pid=$!
query() { python3 - "$http" "$1" <<'PY'
import sys, urllib.request
print(urllib.request.urlopen(urllib.request.Request(f"http://127.0.0.1:{sys.argv[1]}/", data=sys.argv[2].encode()), timeout=60).read().decode(), end="")
PY
}
for _ in $(seq 1 300); do query "SELECT 1" >/dev/null 2>&1 && break; sleep 0.1; done
query "CREATE DATABASE web" >/dev/null
address=clickhouse://127.0.0.1:$http/web.hits

# wall seconds and peak KB of one command
timed() { /usr/bin/time -f '%e %M' -o "$work/time" "$@" > /dev/null 2> "$work/err" || { cat "$work/err" >&2; exit 2; }; cat "$work/time"; }
server_peak() { awk '/VmHWM/ { print $2 }' "/proc/$server_pid/status"; }

cat "$log" > /dev/null  # into the page cache
hits=$(wc -l < "$log")
read -r read_s read_kb < <(timed "$cli" read "$log" --db "$work/site.twx")
read -r into_s into_kb < <(timed "$cli" read "$log" --into "$address")
held=$(query "SELECT count() FROM web.hits")
query "OPTIMIZE TABLE web.hits FINAL" >/dev/null || true
read -r summary_s summary_kb < <(timed "$cli" show "$address" --view "File Summary")
read -r local_s local_kb < <(timed "$cli" show "$work/site.twx" --view "File Summary")
read -r report_s report_kb < <(timed "$cli" report "$address" -o "$work/report.html")
server_kb=$(server_peak)

printf '%-44s %10s %12s\n' "command ($hits lines, $held hits held)" "seconds" "peak KB"
printf '%-44s %10s %12s\n' "read LOG --db site.twx" "$read_s" "$read_kb"
printf '%-44s %10s %12s\n' "read LOG --into clickhouse://" "$into_s" "$into_kb"
printf '%-44s %10s %12s\n' "show clickhouse:// --view \"File Summary\"" "$summary_s" "$summary_kb"
printf '%-44s %10s %12s\n' "show site.twx --view \"File Summary\"" "$local_s" "$local_kb"
printf '%-44s %10s %12s\n' "report clickhouse://" "$report_s" "$report_kb"
printf '%-44s %10s %12s\n' "clickhouse-server (whole run)" "" "$server_kb"
python3 - "$read_s" "$into_s" "$summary_s" "$report_s" <<'PY'
import sys
read, into, summary, report = map(float, sys.argv[1:])
print(f"read --into / read: {into / max(read, 0.01):.2f} (target 2 or less)")
print(f"File Summary from ClickHouse: {summary:.2f} s (target 0.5 s or less)")
print(f"report from ClickHouse: {report:.2f} s (target 2 s or less)")
PY
