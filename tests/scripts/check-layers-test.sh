#!/usr/bin/env bash
# The layer check names the same faults whichever generator built the tree. A scratch project of
# three folders: drawing/ and network/ link each other's libraries and drawing/ opens a header of
# network/; a test program in tests/drawing/ links drawing/, so its link line holds network/ too.
# It is built once with Make and once with Ninja, and the check (a copy of it placed in the
# scratch project, whose top it takes as the tree to check) must fail on each with the three
# faults written out below. Usage: check-layers-test.sh <source tree>
set -euo pipefail
source_tree=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"

mkdir -p drawing network tests/drawing scripts
cp "$source_tree/scripts/check-layers.sh" scripts/
cat > CMakeLists.txt <<'CMAKE'
cmake_minimum_required(VERSION 3.20)
project(scratch LANGUAGES CXX)
add_subdirectory(drawing)
add_subdirectory(network)
add_subdirectory(tests/drawing)
CMAKE
printf 'add_library(drawing STATIC d.cpp)\ntarget_link_libraries(drawing network)\n' > drawing/CMakeLists.txt
printf 'add_library(network STATIC n.cpp)\ntarget_link_libraries(network drawing)\n' > network/CMakeLists.txt
printf 'add_executable(t t.cpp)\ntarget_link_libraries(t drawing)\n' > tests/drawing/CMakeLists.txt
printf 'int network();\n' > network/n.h
printf '#include "../network/n.h"\nint drawing() { return 1; }\n' > drawing/d.cpp
printf 'int network() { return 2; }\n' > network/n.cpp
printf 'int drawing();\nint main() { return drawing() - 1; }\n' > tests/drawing/t.cpp

expected="drawing/CMakeLists.txt: drawing (drawing/) links network of network/, which drawing/ does not build on
drawing/d.cpp opens network/n.h, in network/, which drawing/ does not build on
tests/drawing/CMakeLists.txt: t (tests/drawing/) links network of network/, which tests/drawing/ does not build on"

failed=0
for generator in "Unix Makefiles" Ninja; do
  tree="build-${generator// /-}"
  mkdir -p "$tree/.cmake/api/v1/query" && touch "$tree/.cmake/api/v1/query/codemodel-v2"
  cmake -S . -B "$tree" -G "$generator" >/dev/null
  cmake --build "$tree" >/dev/null
  status=0
  output=$(scripts/check-layers.sh "$tree") || status=$?
  # The faults, without the closing summary line that says what each folder builds on.
  faults=$(grep -v '^layers: ' <<<"$output" || true)
  if [ "$status" -ne 1 ] || [ "$faults" != "$expected" ]; then
    echo "check-layers under $generator: exit $status, named"
    echo "$output"
    echo "expected exit 1 and"
    echo "$expected"
    failed=1
  fi
done
[ "$failed" -eq 0 ] && echo "check-layers names the same faults under Make and Ninja"
exit "$failed"
