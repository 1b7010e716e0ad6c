#!/usr/bin/env bash
# Installs what is missing, builds, and starts kelo. `./run.sh de` starts the German edition.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
install_missing
configure_and_build build
case "${1:-en}" in
  de) exec build/app/kelo-de ;;
  en) exec build/app/kelo ;;
  *)  echo "usage: ./run.sh [en|de]" >&2; exit 2 ;;
esac
