#!/usr/bin/env bash
# Installs what is missing, builds twice (plain, and with the address and undefined-behaviour
# sanitizers), checks that no include or link points up the layers, then runs every test: the core
# tests in both builds, the GUI tests one at a time in a real window under Xvfb. A third build
# with clang holds only the fuzz targets: each replays its corpus, then fuzzes for a short while.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
install_missing
jobs=$(nproc)

configure_and_build build
configure_and_build build-asan -DKELO_SANITIZE=ON -DKELO_GUI=OFF -DKELO_BENCH=OFF
configure build-fuzz -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DKELO_FUZZ=ON -DKELO_GUI=OFF -DKELO_BENCH=OFF
cmake --build build-fuzz -j "$jobs" --target kelo_fuzz_targets
# The layers stay one-way: no file compiles against a header of a folder above its own and no
# target links one, read from what the compiler and CMake recorded in the builds (costs about a
# second; python3, which setup installs where the machine lacks it).
scripts/check-layers.sh build build-fuzz

# Every fuzz target at once for a few seconds, each in a throwaway copy of its corpus so the
# committed corpus never grows here. A crash leaves its input in build-fuzz/crashes/<target>/.
fuzz_briefly() {
  local seconds=15 failed=0 target work works=()
  local -A pids=()
  rm -rf build-fuzz/crashes
  for corpus in tests/fuzz/corpus/*/; do
    target=$(basename "$corpus")
    work=$(mktemp -d)
    cp -r "$corpus". "$work"
    mkdir -p "build-fuzz/crashes/$target"
    local dict=() options=()
    [ -f "tests/fuzz/$target.dict" ] && dict=("-dict=tests/fuzz/$target.dict")
    [ -f "tests/fuzz/$target.options" ] && read -ra options < "tests/fuzz/$target.options"
    "build-fuzz/tests/fuzz/$target" "${dict[@]}" -max_total_time=$seconds -timeout=10 "${options[@]}" \
      -close_fd_mask=3 -artifact_prefix="build-fuzz/crashes/$target/" "$work" \
      >"build-fuzz/crashes/$target.log" 2>&1 &
    pids[$target]=$!
    works+=("$work")
  done
  for target in "${!pids[@]}"; do
    if ! wait "${pids[$target]}"; then
      echo "fuzz: $target failed; its input is in build-fuzz/crashes/$target/"
      tail -n 15 "build-fuzz/crashes/$target.log"
      # Replayed with its own messages, which the fuzzing run silenced.
      for input in "build-fuzz/crashes/$target"/*; do
        [ -f "$input" ] && { "build-fuzz/tests/fuzz/$target" "$input" 2>&1 | tail -n 40 || true; }
      done
      failed=1
    fi
  done
  rm -rf "${works[@]}"
  return $failed
}

# Every sanitizer run below reads the same leak suppressions.
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"

status=0
ctest --test-dir build -LE gui -j "$jobs" --output-on-failure || status=1
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan -j "$jobs" --output-on-failure || status=1
# -noreset: every test program's last client leaving would reset the server, and the next
# program's first connection could come during the reset and be turned away.
xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" ctest --test-dir build -L gui --output-on-failure || status=1
ctest --test-dir build-fuzz -L fuzz --output-on-failure || status=1
fuzz_briefly || status=1
exit $status
