// drawing/ProgramPath.h
//
// Where an outside program (converter, compressor, force-plan builder, 3-D viewer, opener) is
// found. Only the absolute directories of PATH are searched, after the running program's own
// folder for the programs that come with kelo: empty and relative entries name the working
// directory or lie below it, which anyone who can write there could fill.
#pragma once

#include <string>

// The full name of `program` in the first absolute PATH directory that holds it as an
// executable regular file; /usr/local/bin, /usr/bin and /bin when PATH is not set. Empty when
// there is none, and for a name that holds a '/' (only plain program names are looked up).
std::string findProgramOnPath(const std::string& program);

// The programs that come with kelo (curvetoeps) lie beside the running program, in a build and
// in an install alike: the folder of /proc/self/exe first (an absolute path, written by whoever
// installed the program), then the absolute directories of PATH as findProgramOnPath. Empty
// when neither holds it, and for a name with a '/'.
std::string findCompanionProgram(const std::string& program);
