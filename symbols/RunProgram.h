// symbols/RunProgram.h
//
// runProgram: starts an outside program (converter, compressor, force-plan builder) straight from
// an argument vector and waits for it. No command interpreter ever sees the arguments, so a file
// name is passed as it is, whatever characters it holds.
#pragma once

#include <string>
#include <vector>

// Looks the program up in the absolute directories of PATH only (findProgramOnPath), starts it
// with args after its own name (standard output and error are the caller's, so its messages
// reach the terminal; with output, standard output goes to that descriptor) and waits for it to
// end. Gives its exit status; -1, with an "ERROR:" line on standard error, when it could not be
// started or ended through a signal.
int runProgram(const std::string& program, const std::vector<std::string>& args, int output = -1);
