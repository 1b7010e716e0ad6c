#!/usr/bin/env bash
# Fails when a file compiles against a header of a folder its subsystem does not build on, or when
# a CMake target links a library of such a folder, so the layers stay one-way. It parses no
# source: it reads what the build itself recorded, after the build.
#   - The headers: the dependency files the compiler writes beside each object (-MD, the .o.d
#     files; with Ninja, its own record of them), so every file the compiler opened counts,
#     however its include was spelled.
#   - The links: CMake's file API (its codemodel), with every generator expression evaluated.
# Every target built in the build tree is checked whole; a build tree none of whose targets is
# built fails. Usage: scripts/check-layers.sh [build tree ...] (default: build). Costs a second.
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -gt 0 ] || set -- build
for tree in "$@"; do
  # The codemodel is written at configure time once this query is there; a tree configured
  # before it was asked for is configured again, once.
  query="$tree/.cmake/api/v1/query/codemodel-v2"
  if [ ! -e "$query" ] || ! ls "$tree"/.cmake/api/v1/reply/codemodel-v2-*.json >/dev/null 2>&1; then
    [ -f "$tree/CMakeCache.txt" ] || { echo "layers: $tree is no build tree; build first"; exit 1; }
    mkdir -p "$(dirname "$query")" && touch "$query"
    cmake "$tree" >/dev/null
  fi
done
exec python3 - "$@" <<'PYTHON'
import functools
import glob
import json
import os
import subprocess
import sys

# What each folder's subsystem builds on (the order of building; it is no simple order: the
# model file needs nothing of the drawing, the solver or the elements, and the elements nothing
# of the model). A folder may use its own headers and libraries and those of everything it
# builds on, directly or through another folder.
NEEDS = {
    # A file written whole, which the drawing's writers and the model file share.
    "files": [],
    "drawing": ["files"],
    "model": ["files"],
    "network": ["drawing"],
    "planar": ["network"],
    "elements": ["drawing", "network", "planar"],
    "symbols": ["elements", "model"],
    "commands": ["symbols"],
    # The main window and the programs are one subsystem.
    "gui": ["commands", "app"],
    "app": ["commands", "gui"],
    # The shared test helpers build model files.
    "tests/support": ["model"],
}

def closure(folder, seen=None):
    seen = set() if seen is None else seen
    for needed in NEEDS[folder]:
        if needed not in seen:
            seen.add(needed)
            closure(needed, seen)
    return seen

ALLOWED = {folder: closure(folder) | {folder} for folder in NEEDS}

# A test folder stands on what it tests, with the tests of what that builds on and the shared
# helpers. The elements are tested inside the document that owns them, so their tests stand on
# symbols/; the fuzz targets and the benchmarks drive the whole program.
TESTED = {"tests/files": "files", "tests/drawing": "drawing", "tests/model": "model",
          "tests/network": "network", "tests/planar": "planar", "tests/elements": "symbols",
          "tests/symbols": "symbols", "tests/commands": "commands", "tests/gui": "gui",
          "tests/app": "app", "tests/fuzz": "app", "bench": "app"}
for folder, tested in TESTED.items():
    ALLOWED[folder] = (ALLOWED[tested] | {"tests/" + f for f in ALLOWED[tested]}
                       | ALLOWED["tests/support"] | {folder, "tests/support"})

ROOT = os.path.realpath(".")
LIBRARY_TYPES = {"STATIC_LIBRARY", "SHARED_LIBRARY", "MODULE_LIBRARY", "OBJECT_LIBRARY",
                 "INTERFACE_LIBRARY"}
problems = []

def folder_of(path):
    """The folder a path of the tree stands in: its first part, or tests/<part> below tests/."""
    parts = path.split("/")
    if parts[0] == "tests":
        return "tests/" + parts[1] if len(parts) > 2 else "tests"
    return parts[0] if len(parts) > 1 else "."

def build_trees():
    """Every build tree inside the source tree: the folders that hold a CMakeCache.txt."""
    found = []
    for top, dirs, files in os.walk(ROOT):
        if "CMakeCache.txt" in files:
            found.append(top)
            dirs[:] = []
        else:
            dirs[:] = [d for d in dirs if not d.startswith(".")]
    return found

BUILD_TREES = build_trees()

def in_tree(path, base):
    """A file the build named, relative to the top of the source tree, links followed; None
    for a file outside the tree or inside a build tree (a generated file)."""
    return tree_path(os.path.normpath(os.path.join(base, path)))

@functools.lru_cache(maxsize=None)
def tree_path(path):
    real = os.path.realpath(path)
    if not real.startswith(ROOT + os.sep):
        return None
    if any(real.startswith(tree + os.sep) for tree in BUILD_TREES):
        return None
    return os.path.relpath(real, ROOT).replace(os.sep, "/")

def check_use(user, used, what):
    own, their = folder_of(user), folder_of(used)
    if own not in ALLOWED:
        problems.append(f"{user}: the folder {own} has no layer in scripts/check-layers.sh")
    elif their not in ALLOWED and their != own:
        problems.append(f"{used}: the folder {their} has no layer in scripts/check-layers.sh")
    elif their not in ALLOWED[own]:
        problems.append(f"{user} {what} {used}, in {their}/, which {own}/ does not build on")

def read_depfile(path):
    """The target and the prerequisites of a make rule as the compiler writes it."""
    with open(path, encoding="utf-8", errors="surrogateescape") as f:
        text = f.read().replace("\\\n", " ")
    rule = text.split("\n", 1)[0]
    target, _, rest = rule.partition(": ")
    words, word, escaped = [], "", False
    for c in rest:
        if escaped:
            word += c
            escaped = False
        elif c == "\\":
            escaped = True
        elif c in " \t":
            if word:
                words.append(word)
            word = ""
        else:
            word += c
    if word:
        words.append(word)
    return target, words

def ninja_deps(tree):
    """object -> the files the compiler opened for it, as Ninja recorded them."""
    out = subprocess.run(["ninja", "-C", tree, "-t", "deps"], capture_output=True, text=True,
                         check=True).stdout
    deps, current = {}, None
    for line in out.split("\n"):
        if line and not line.startswith(" "):
            current = line.split(":", 1)[0]
            deps[current] = []
        elif line.strip() and current is not None:
            deps[current].append(line.strip())
    return deps

def check_tree(tree):
    reply = os.path.join(tree, ".cmake/api/v1/reply")
    with open(max(glob.glob(os.path.join(reply, "index-*.json")))) as f:
        index = json.load(f)
    codemodel_file = index["reply"]["codemodel-v2"]["jsonFile"]
    # Ninja runs every compile and link at the top of the build tree, Make in the folder of the
    # target's CMakeLists; the file API gives a library on a link line relative to that place.
    ninja = index["cmake"]["generator"]["name"].startswith("Ninja")
    with open(os.path.join(reply, codemodel_file)) as f:
        codemodel = json.load(f)
    source_dir = codemodel["paths"]["source"]
    if os.path.realpath(source_dir) != ROOT:
        problems.append(f"{tree}: built from {source_dir}, not from this tree")
        return
    targets = {}
    for entry in codemodel["configurations"][0]["targets"]:
        with open(os.path.join(reply, entry["jsonFile"])) as f:
            target = json.load(f)
        targets[target["id"]] = target

    recorded = ninja_deps(tree) if ninja else None
    checked = 0
    def home_of(target):
        """A file of the folder the target belongs to: its first compiled source's, else that of
        the CMakeLists that made it."""
        for source in target.get("sources", []):
            if "compileGroupIndex" in source:
                path = in_tree(source["path"], ROOT)
                if path is not None:
                    return path
        made = target["paths"]["source"]
        return "x" if made == "." else made + "/x"

    by_artifact = {os.path.normpath(os.path.join(tree, a["path"])): t
                   for t in targets.values() for a in t.get("artifacts", [])}

    def check_link(target, used):
        own, their = folder_of(home_of(target)), folder_of(home_of(used))
        where = f"{target['paths']['source']}/CMakeLists.txt: {target['name']}"
        if own not in ALLOWED:
            problems.append(f"{where}: the folder {own} has no layer in scripts/check-layers.sh")
        elif their not in ALLOWED[own]:
            problems.append(f"{where} ({own}/) links {used['name']} of {their}/, which {own}/ "
                            "does not build on")

    for target in targets.values():
        home = home_of(target)
        # The links: every library the target depends on (a dependency on a program or a custom
        # target is a build order, not a link), and every library on a program's link line,
        # which also holds what its static libraries link in turn, cycles among them included.
        for dependency in target.get("dependencies", []):
            used = targets.get(dependency["id"])
            if used is not None and used["type"] in LIBRARY_TYPES:
                check_link(target, used)
        for fragment in target.get("link", {}).get("commandFragments", []):
            if fragment["role"] == "libraries":
                linked_in = tree if ninja else os.path.join(tree, target["paths"]["build"])
                path = os.path.join(linked_in, fragment["fragment"])
                used = by_artifact.get(os.path.normpath(path))
                if used is not None:
                    check_link(target, used)
        # The headers: only a target that is built has its compilers' records.
        artifacts = [os.path.join(tree, a["path"]) for a in target.get("artifacts", [])]
        if target["type"] == "INTERFACE_LIBRARY" or not artifacts or \
                not all(os.path.exists(a) for a in artifacts):
            continue
        checked += 1
        compiled = [s["path"] for s in target.get("sources", []) if "compileGroupIndex" in s]
        objects = os.path.join(tree, target["paths"]["build"], "CMakeFiles", target["name"] + ".dir")
        seen = set()
        if ninja:
            prefix = os.path.relpath(objects, tree) + "/"
            records = [(tree, deps) for obj, deps in recorded.items() if obj.startswith(prefix)]
        else:
            records = []
            for top, _, files in os.walk(objects):
                for name in files:
                    if name.endswith(".o.d"):
                        _, deps = read_depfile(os.path.join(top, name))
                        # Make runs the compiler in the folder of the target's CMakeLists.
                        records.append((os.path.join(tree, target["paths"]["build"]), deps))
        # An object's source is the first of its files that the target compiles (a sanitizer
        # build names its ignore list first); an object without one is left from a removed
        # source, or comes from a generated one.
        sources = {in_tree(source, ROOT) for source in compiled} - {None}
        for base, deps in records:
            files = [in_tree(dep, base) for dep in deps]
            source = next((f for f in files if f in sources), None)
            if source is None:
                continue
            seen.add(source)
            for used in files:
                if used is not None and used != source:
                    check_use(source, used, "opens")
        for path in sorted(sources):
            if path not in seen:
                problems.append(f"{path}: no record of its compilation in {tree} (target "
                                f"{target['name']}); build it first")
    if checked == 0:
        problems.append(f"{tree}: no target is built; the check reads the build's records, so "
                        "build first")

for tree in sys.argv[1:]:
    check_tree(tree)

if problems:
    print("\n".join(sorted(set(problems))))
    print("layers: a folder uses one it does not build on. files needs nothing of the tree; "
          "drawing and model files only; network needs drawing; planar network; elements planar; "
          "symbols elements and model; commands symbols; gui and app commands (scripts/check-layers.sh)")
    sys.exit(1)
PYTHON
