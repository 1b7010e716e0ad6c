#!/usr/bin/env bash
# Shared set-up of run.sh and test.sh: install the Debian packages that are missing, then
# configure and build. On a prepared machine this costs only the incremental build.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

packages=(
  build-essential cmake ninja-build pkg-config ccache python3
  libfox-1.6-dev libxerces-c-dev libmozjs-102-dev libboost-dev libboost-filesystem-dev
  libgtest-dev libgmock-dev libbenchmark-dev libslvs1-dev
  xvfb xauth xdotool imagemagick ghostscript libxml2-utils fonts-dejavu-core x11-utils xdg-utils
  clang libclang-rt-dev strace
)

install_missing() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "setup: installing ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# configure DIR [cmake options...]
configure() {
  local dir=$1; shift
  local launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  # The layer check reads the targets and their links from CMake's file API, which answers
  # at configure time only what was asked before.
  mkdir -p "$here/$dir/.cmake/api/v1/query" && touch "$here/$dir/.cmake/api/v1/query/codemodel-v2"
  # Line tables only: enough for stack traces and the debugger's line stepping, and it keeps
  # the three build trees to a few gigabytes on a machine that shares its disk.
  cmake -S "$here" -B "$here/$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
    "${launcher[@]}" "$@" >/dev/null
}

# configure_and_build DIR [cmake options...]
configure_and_build() {
  configure "$@"
  cmake --build "$here/$1" -j "$(nproc)"
}

# ccache keyed on paths relative to the tree, so a fresh clone elsewhere reuses earlier builds.
export CCACHE_BASEDIR="$here"
export CCACHE_NOHASHDIR=true
export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-3G}
