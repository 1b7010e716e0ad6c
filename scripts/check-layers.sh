#!/usr/bin/env bash
# Fails when a file includes a header of a folder its subsystem does not build on, or when a
# CMake target links a library of such a folder, so the layers stay one-way. Every include is
# resolved as the compiler would (beside the file, then the project's include directories,
# "../" and symbolic links followed); an include through a macro cannot be resolved and fails.
# Only build trees (folders holding a CMakeCache.txt) and hidden folders are passed over.
# Costs well under a second.
set -euo pipefail
cd "$(dirname "$0")/.."
exec python3 - <<'PYTHON'
import os
import re
import sys

# What each folder's subsystem builds on (the order of building; it is no simple order: the
# model file needs nothing of the drawing, the solver or the elements, and the elements nothing
# of the model). A folder may use its own headers and libraries and those of everything it
# builds on, directly or through another folder.
NEEDS = {
    "drawing": [],
    "model": [],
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
TESTED = {"tests/drawing": "drawing", "tests/model": "model", "tests/network": "network",
          "tests/planar": "planar", "tests/elements": "symbols", "tests/symbols": "symbols",
          "tests/commands": "commands", "tests/gui": "gui", "tests/app": "app",
          "tests/fuzz": "app", "bench": "app"}
for folder, tested in TESTED.items():
    ALLOWED[folder] = (ALLOWED[tested] | {"tests/" + f for f in ALLOWED[tested]}
                       | ALLOWED["tests/support"] | {folder, "tests/support"})
# The CMake helpers of cmake/ give every test binary what each of them links.
ALLOWED["cmake"] = ALLOWED["tests/support"] | {"tests/support"}

SOURCE = re.compile(r"\.(c|cc|cpp|cxx|c\+\+|h|hh|hpp|hxx|h\+\+|inl|ipp|tpp|tcc|inc)$", re.I)
ROOT = os.path.realpath(".")
problems = []

def folder_of(path):
    """The folder a path of the tree stands in: its first part, or tests/<part> below tests/."""
    parts = path.split("/")
    if parts[0] == "tests":
        return "tests/" + parts[1] if len(parts) > 2 else "tests"
    return parts[0]

def in_tree(path):
    """The path relative to the top of the tree, links followed; None outside the tree."""
    real = os.path.realpath(path)
    if real != ROOT and not real.startswith(ROOT + os.sep):
        return None
    return os.path.relpath(real, ROOT).replace(os.sep, "/")

# The files of the tree, build trees and hidden folders left out.
sources, cmake_files = [], []
for top, dirs, files in os.walk("."):
    dirs[:] = sorted(d for d in dirs if not d.startswith(".")
                     and not os.path.isfile(os.path.join(top, d, "CMakeCache.txt")))
    rel = os.path.relpath(top, ".").replace(os.sep, "/")
    for name in sorted(files):
        path = name if rel == "." else rel + "/" + name
        if SOURCE.search(name):
            sources.append(path)
        elif name == "CMakeLists.txt" or name.endswith(".cmake"):
            cmake_files.append(path)

# ---- the CMake files: include directories, libraries and their links

def cmake_calls(text, names):
    """(command, words) of every call of the named commands, comments left out."""
    text = re.sub(r"#[^\n]*", "", text)
    pattern = re.compile(r"\b(" + "|".join(names) + r")\s*\(([^()]*(?:\([^()]*\)[^()]*)*)\)", re.I)
    return [(m.group(1).lower(), m.group(2).split()) for m in pattern.finditer(text)]

def expand(words, variables):
    out = []
    for word in words:
        name = re.fullmatch(r"\$\{(\w+)\}", word)
        out.extend(variables.get(name.group(1), []) if name else [word])
    return out

include_dirs = {"."}
libraries = {}          # library -> its folder
links = []              # (CMake file, target or None, owning folder, linked words)
parsed = []
for cmake in cmake_files:
    here = os.path.dirname(cmake) or "."
    with open(cmake, encoding="utf-8", errors="replace") as f:
        text = f.read()
    calls = cmake_calls(text, ["set", "list", "add_library", "add_executable",
                               "target_include_directories", "include_directories",
                               "target_link_libraries", "link_libraries", "kelo_add_tests",
                               "kelo_add_fuzz_target"])
    variables = {}
    for command, words in calls:
        if command == "set" and words:
            variables[words[0]] = words[1:]
        elif command == "list" and len(words) > 2 and words[0].upper() == "APPEND":
            variables.setdefault(words[1], []).extend(words[2:])
        elif command in ("target_include_directories", "include_directories"):
            for word in words[1:] if command.startswith("target") else words:
                if word.upper() in ("PUBLIC", "PRIVATE", "INTERFACE", "SYSTEM", "BEFORE", "AFTER"):
                    continue
                place = word
                for variable, value in (("${PROJECT_SOURCE_DIR}", "."), ("${CMAKE_SOURCE_DIR}", "."),
                                        ("${CMAKE_CURRENT_SOURCE_DIR}", here)):
                    place = place.replace(variable, value)
                if "$" in place:
                    continue
                if place == word and not os.path.isabs(place):
                    place = os.path.join(here, place)
                resolved = in_tree(place)
                if resolved is not None and os.path.isdir(place):
                    include_dirs.add(resolved)
        elif command == "add_library" and words and "$" not in words[0]:
            first = next((w for w in words[1:] if SOURCE.search(w)), None)
            libraries[words[0]] = folder_of(os.path.normpath(os.path.join(here, first or "x")))
    parsed.append((cmake, here, calls, variables))

executables = {}
for cmake, here, calls, variables in parsed:
    for command, words in calls:
        if command == "add_executable" and words and "$" not in words[0]:
            first = next((w for w in words[1:] if SOURCE.search(w)), None)
            executables[words[0]] = folder_of(os.path.normpath(os.path.join(here, first or "x")))

for cmake, here, calls, variables in parsed:
    own = folder_of(here + "/x") if here != "." else None
    for command, words in calls:
        words = expand(words, variables)
        if command == "target_link_libraries" and words:
            target, linked = words[0], words[1:]
        elif command == "link_libraries":
            target, linked = None, words
        elif command == "kelo_add_tests" and words:
            target, linked, taking = words[0], [], False
            for word in words[1:]:
                if word in ("SOURCES", "GUI", "LIBS"):
                    taking = word == "LIBS"
                elif taking:
                    linked.append(word)
        elif command == "kelo_add_fuzz_target" and words:
            target, linked = words[0], words[1:]
        else:
            continue
        folder = libraries.get(target) or executables.get(target) or own
        for word in linked:
            for name in re.findall(r"[\w:.+-]+", word):
                if name not in libraries:
                    continue
                if folder not in ALLOWED:
                    problems.append(f"{cmake}: {target or 'every target'} links {name}, but the "
                                    f"folder {folder} has no layer in scripts/check-layers.sh")
                elif libraries[name] not in ALLOWED[folder]:
                    problems.append(f"{cmake}: {target or 'every target'} ({folder}/) links {name} "
                                    f"of {libraries[name]}/, which {folder}/ does not build on")

# ---- the includes of every source file

DIRECTIVE = re.compile(r"[ \t]*#[ \t]*(include|include_next|import)\b[ \t]*(.*)$")
search = ["."] + sorted(include_dirs - {"."})

def resolve(path, header, quoted):
    """The file of the tree an include names, relative to the top; None outside the tree."""
    places = ([os.path.dirname(path) or "."] if quoted else []) + search
    for place in places:
        candidate = os.path.normpath(os.path.join(place, header))
        if os.path.isfile(candidate):
            return in_tree(candidate)
    # Not there (yet): what the name says beside the file or from the top of the tree, when that
    # is a folder of the tree.
    for place in places[:2] if quoted else places[:1]:
        candidate = os.path.normpath(os.path.join(place, header)).replace(os.sep, "/")
        if not candidate.startswith("../") and os.path.isdir(candidate.split("/")[0]) \
                and folder_of(candidate) in ALLOWED:
            return candidate
    return None

for path in sources:
    own = folder_of(path)
    if own not in ALLOWED:
        problems.append(f"{path}: the folder {own} has no layer in scripts/check-layers.sh")
        continue
    with open(path, encoding="utf-8", errors="replace") as f:
        text = f.read()
    if "include" not in text and "import" not in text:
        continue
    lines = text.split("\n")
    number = 0
    while number < len(lines):
        first = number
        line = lines[number]
        while line.endswith("\\") and number + 1 < len(lines):
            number += 1
            line = line[:-1] + lines[number]
        number += 1
        match = DIRECTIVE.match(line)
        if not match:
            continue
        line = first + 1
        operand = re.sub(r"/\*.*?\*/", " ", match.group(2)).strip()
        form = re.match(r'"([^"]*)"|<([^>]*)>', operand)
        if not form:
            problems.append(f"{path}:{line}: an include through a macro ({operand}) cannot be "
                            "checked; name the header")
            continue
        header = form.group(1) if form.group(1) is not None else form.group(2)
        target = resolve(path, header, form.group(1) is not None)
        if target is None:
            continue
        folder = folder_of(target)
        if folder in ALLOWED and folder not in ALLOWED[own]:
            problems.append(f"{path}:{line}: {header} is in {folder}/, which {own}/ does not "
                            "build on")

if problems:
    print("\n".join(problems))
    print("layers: a folder uses one it does not build on. drawing and model need nothing of "
          "the tree; network needs drawing; planar network; elements planar; symbols elements "
          "and model; commands symbols; gui and app commands (scripts/check-layers.sh)")
    sys.exit(1)
PYTHON
