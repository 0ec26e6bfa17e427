#!/usr/bin/env bash
# Installs what is missing, builds the desktop program (only it), and starts
# it; a database given as the argument is opened: ./run.sh site.twx
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
TRAWLEX_TARGET="trawlex help_book" scripts/build.sh build
exec build/trawlex "$@"
