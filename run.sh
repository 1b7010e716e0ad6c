#!/usr/bin/env bash
# Installs what is missing, builds, and starts kelo. `./run.sh de` starts the German edition.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
install_missing
configure_and_build build
# Each edition starts in a working directory of its own, which holds its help pages in hlp/.
case "${1:-en}" in
  de) cd build/app/de && exec ../kelo-de ;;
  en) cd build/app/en && exec ../kelo ;;
  *)  echo "usage: ./run.sh [en|de]" >&2; exit 2 ;;
esac
