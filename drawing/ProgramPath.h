// drawing/ProgramPath.h
//
// Where an outside program (converter, compressor, force-plan builder, 3-D viewer, opener) is
// found. Only the absolute directories of PATH are searched: empty and relative entries name the
// working directory or lie below it, which anyone who can write there could fill.
#pragma once

#include <string>

// The full name of `program` in the first absolute PATH directory that holds it as an
// executable regular file; /usr/local/bin, /usr/bin and /bin when PATH is not set. Empty when
// there is none, and for a name that holds a '/' (only plain program names are looked up).
std::string findProgramOnPath(const std::string& program);
