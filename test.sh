#!/usr/bin/env bash
# Installs what is missing, builds twice (plain, and with the address and undefined-behaviour
# sanitizers), then runs every test: the core tests in both builds, the GUI tests one at a
# time in a real window under Xvfb.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
install_missing
jobs=$(nproc)

configure_and_build build
configure_and_build build-asan -DKELO_SANITIZE=ON -DKELO_GUI=OFF -DKELO_BENCH=OFF

status=0
ctest --test-dir build -LE gui -j "$jobs" --output-on-failure || status=1
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan -j "$jobs" --output-on-failure || status=1
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --test-dir build -L gui --output-on-failure || status=1
exit $status
