// tests/support/Scratch.h
//
// Helpers every test binary shares: the scratch directory each test runs in, reading files,
// and running outside judges (ghostscript, xmllint, ImageMagick) with an argument vector.
#pragma once

#include <string>
#include <vector>

namespace kelo::test {

// The scratch directory the current test runs in (also its working directory).
std::string scratchDir();

// An absolute path below the source tree, e.g. sourcePath("tests/drawing/data/x.txt").
std::string sourcePath(const std::string& relative);

// The whole file as bytes; an empty string when it cannot be read.
std::string readFile(const std::string& path);
bool fileExists(const std::string& path);
void writeFile(const std::string& path, const std::string& content);

// Splits text at '\n' (a final newline gives no empty last line).
std::vector<std::string> splitLines(const std::string& text);

struct ProgramResult {
    int exitCode = -1;      // -1 when the program could not be started or was killed
    std::string output;     // standard output and standard error together
};

// Runs argv[0] from PATH with the given arguments, no shell, and waits for it.
ProgramResult runProgram(const std::vector<std::string>& argv);

// True when a program of that name is on PATH.
bool haveProgram(const std::string& name);

// Installs one component of the build tree buildDir into prefix, as "cmake --install" does, but
// through a copy of the build's install script in the scratch directory, so that the install
// manifest ("install_manifest_<component>.txt") is written there, not into the build tree.
ProgramResult installComponent(const std::string& buildDir, const std::string& component, const std::string& prefix);

}  // namespace kelo::test
