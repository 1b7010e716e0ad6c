#!/usr/bin/env bash
# Fails when a source or test file includes a header of a layer above its own, so the layers
# stay one-way. Reads only the #include "..." lines; costs well under a second.
set -euo pipefail
cd "$(dirname "$0")/.."

# Every C and C++ file of the tree, build trees and hidden folders left out.
mapfile -t files < <(find . -mindepth 1 -type d \( -name 'build*' -o -name '.*' \) -prune -o -type f \
    \( -name '*.h' -o -name '*.hpp' -o -name '*.c' -o -name '*.cc' -o -name '*.cpp' \) -print |
  sed 's|^\./||' | LC_ALL=C sort)

awk '
BEGIN {
    # The layers from the bottom up; a file may include from its own layer and those below.
    layer["model"] = 1;     name[1] = "model, drawing"
    layer["drawing"] = 1
    layer["network"] = 2;   name[2] = "network"
    layer["planar"] = 3;    name[3] = "planar"
    layer["elements"] = 4;  name[4] = "elements"
    layer["symbols"] = 5;   name[5] = "symbols"
    layer["commands"] = 6;  name[6] = "commands"
    layer["gui"] = 7;       name[7] = "gui, app"
    layer["app"] = 7
    # A test folder stands on the layer it tests. The elements are tested inside the document
    # that owns them, so their tests stand on symbols/. The shared test helpers build model
    # files; the fuzz targets and the benchmarks drive the whole program.
    layer["tests/support"] = 1
    layer["tests/model"] = 1
    layer["tests/drawing"] = 1
    layer["tests/network"] = 2
    layer["tests/planar"] = 3
    layer["tests/elements"] = 5
    layer["tests/symbols"] = 5
    layer["tests/commands"] = 6
    layer["tests/gui"] = 7
    layer["tests/app"] = 7
    layer["tests/fuzz"] = 8;  name[8] = "fuzz targets, benchmarks"
    layer["bench"] = 8
    failed = 0
}

# The folder a path stands in: its first part, or "tests/<part>" below tests/. An include
# "support/..." is read from tests/ as the tests do.
function folderOf(path,    part, n) {
    n = split(path, part, "/")
    if (part[1] == "support") return "tests/support"
    if (part[1] == "tests") return n > 2 ? "tests/" part[2] : "tests"
    return part[1]
}

FNR == 1 {
    own = folderOf(FILENAME)
    if (!(own in layer)) {
        print FILENAME ": the folder " own " has no layer in scripts/check-layers.sh"
        failed = 1
        nextfile
    }
}

/^[ \t]*#[ \t]*include[ \t]*"/ {
    header = $0
    sub(/^[^"]*"/, "", header)
    sub(/".*$/, "", header)
    if (header !~ /\// || header ~ /^\.\.?\//) next   # beside the file itself
    target = folderOf(header)
    if (!(target in layer)) next                       # not a folder of this tree
    if (layer[target] > layer[own]) {
        print FILENAME ":" FNR ": " header " is in a higher layer (" name[layer[target]] \
              ") than " own "/ (" name[layer[own]] ")"
        failed = 1
    }
}

END {
    if (failed) {
        print "layers: an include points upwards; the order is gui, app > commands > symbols >" \
              " elements > planar > network > model, drawing"
        exit 1
    }
}' "${files[@]}"
