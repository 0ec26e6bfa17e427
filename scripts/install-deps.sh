#!/usr/bin/env bash
# Installs the Debian packages the project builds and tests with, only those
# that are missing. Runs apt-get as root, or through sudo for a normal user.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  libwxgtk3.2-dev
  zlib1g-dev libcurl4-openssl-dev tzdata
  libcairo2-dev fonts-dejavu-core libexpat1-dev
  libcli11-dev
  libncurses-dev tmux
  libgtest-dev libgmock-dev googletest
  libbenchmark-dev
  xvfb xauth xclip imagemagick
  python3 jq
  desktop-file-utils groff-base man-db dpkg-dev binutils file
  chromium libxml2-utils poppler-utils
  clang libclang-rt-14-dev
  clickhouse-server clickhouse-client openssl
  libpcre2-dev libyaml-cpp-dev libmaxminddb-dev iso-codes libmaxmind-db-writer-perl nlohmann-json3-dev
)
# npm fetches the pinned data packages (scripts/fetch-data.sh); a machine
# with its own Node.js keeps it, another gets Debian's.
command -v npm >/dev/null || packages+=(npm)
if [ "${1:-}" = "--with-bench" ]; then
  packages+=(goaccess webalizer time)
fi

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [ "$status" = "install ok installed" ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq "${missing[@]}"
