#!/usr/bin/env bash
# Writes the seed corpora in tests/fuzz/corpus/<target>/ from the test logs,
# databases the engine writes, and databases of every older layout version.
# Needs the fuzz build (build-fuzz, see CMakeLists.txt). The corpora are
# checked in; run this again when a layout or an input form changes.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build-fuzz}
corpus=tests/fuzz/corpus
data=tests/data
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export TRAWLEX_CONFIG_DIR=$scratch/config
mkdir -p "$TRAWLEX_CONFIG_DIR"

for target in archive_reader book_append book_load book_views command_line date_parse gzip_log output_forms \
              parse_line search_engine_file settings_file; do
  rm -rf "$corpus/${target}_fuzz"
  mkdir -p "$corpus/${target}_fuzz"
done

# Databases: every older layout, and what the engine writes from the test logs.
dbs=$scratch/dbs
mkdir -p "$dbs"
"$build/tests/fuzz/seed_databases" "$dbs"
"$build/trawlex-cli" read "$data/combined.log" --db "$dbs/combined.twx" >/dev/null
"$build/trawlex-cli" read "$data/common.log" --db "$dbs/common.twx" >/dev/null
"$build/trawlex-cli" read "$data/append-first.log" --db "$dbs/appended.twx" >/dev/null
"$build/trawlex-cli" read --append "$data/append-second.log" --db "$dbs/appended.twx" >/dev/null
for target in archive_reader book_append book_load book_views; do
  cp "$dbs"/*.twx "$corpus/${target}_fuzz/"
done

# Log lines, one a file, and whole logs; for the gzip target a leading byte
# chooses how the log is packed (0 as it is, 1 whole, 2 cut short, 3 in two parts).
n=0
for log in "$data"/*.log; do
  while IFS= read -r line; do
    n=$((n + 1))
    printf '%s' "$line" >"$corpus/parse_line_fuzz/line-$n"
  done <"$log"
  name=$(basename "$log" .log)
  cp "$log" "$corpus/parse_line_fuzz/log-$name"
  for mode in 1 2 3; do
    { printf "\\x0$mode"; cat "$log"; } >"$corpus/gzip_log_fuzz/$name-$mode"
  done
  { printf '\x00'; gzip -9 -c "$log"; } >"$corpus/gzip_log_fuzz/$name-gz"
done

# Dates and times as they are typed and as logs hold them.
i=0
for text in "05/01/04" "2004/01/05" "01/05/2004" "0/0/0" "29/02/2000" "31/12/2100" "1/1/00" \
            "23:59:59" "12:30" "05/Jan/2004:23:50:00" " 7.8.9 "; do
  i=$((i + 1))
  printf '%s' "$text" >"$corpus/date_parse_fuzz/date-$i"
done

# Command lines: words split at NUL; the first byte chooses read (even) or
# show (odd), the last word is the last record held (date u16, time).
i=0
while IFS= read -r line; do
  i=$((i + 1))
  printf "${line}\\x00\\x25\\x08\\x00\\x00\\x00\\x00" >"$corpus/command_line_fuzz/args-$i"
done <<'LINES'
\x00access.log\x00--db\x00site.twx\x00--from\x0001/01/04\x00--to\x0031/12/04
\x00--append\x00a.log\x00--db\x00s.twx\x00--to\x0005/01/04\x00--date-format\x001
\x00a.log\x00--db\x00s.twx\x00--page-extensions\x00htm, php,,\x00--image-extensions\x00gif,png
\x01site.twx\x00--type\x00summary\x00--sort\x00Bytes\x00Hits\x00--reverse\x00--format\x00csv
\x01site.twx\x00--view\x00Entry Pages\x00--limit\x0010\x00--totals\x00--domain-resolution\x002
LINES

# The settings file as the program writes it, then a NUL and a value.
cat >"$corpus/settings_file_fuzz/written" <<'SETTINGS'
# Trawlex settings: one value per line, 'number Name=123' or 'text Name=...'
number DateFormat=1
number CheckViewQuestion=0
text PageExtensions=htm,php,cgi,php,php3,phtml,pl
text ImageExtensions=jpg,jpeg,gif,bmp,png,ico
text SearchEngineFile=/home/ann/.config/Pellwick/Trawlex/SearchEngines.txt
number DomainResolution=2
text LastDocPath=/home/ann/logs/site\x3D1.twx
SETTINGS
printf '\0/new/path\\n with a line feed' >>"$corpus/settings_file_fuzz/written"
printf 'number DateFormat=7\r\ntext Broken\nnumber DomainResolution=99999999999\n\0DateFormat' \
  >"$corpus/settings_file_fuzz/hand-edited"

# Search-engine files.
printf 'google q=\nsearch.yahoo p=\n# a comment\naltavista\n' >"$corpus/search_engine_file_fuzz/engines"

# Output forms: cells as FuzzedDataProvider reads them, each text ended by a
# backslash and one more byte, the counts and flags taken from the end
# (2 columns, 3 rows, a totals row, the second column right-aligned).
printf 'File\.Hits\./index.html\.200\./esc\x1b[31m\."quoted",x\.=SUM(A1)\.' >"$corpus/output_forms_fuzz/cells"
printf '\xe2\x80\xaeabc\t\r\n\.caf\xc3\xa9\x07\x00\.Totals\.12\.' >>"$corpus/output_forms_fuzz/cells"
printf '\x01\x00\x01\x02\x01' >>"$corpus/output_forms_fuzz/cells"
