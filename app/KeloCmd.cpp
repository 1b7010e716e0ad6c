// app/KeloCmd.cpp
//
// kelo-cmd: the command language on a console, without a window. One drawing lives for the whole
// run. With no arguments (or "-") the lines of standard input run one by one and a failing line
// does not stop the rest, as at a console; each file argument runs through "LoadFile", which
// stops that file at its first failing line. Exit 0 when every line succeeded, 1 otherwise,
// 2 for an option it does not know.
#include "commands/InternalSymbolCommander.h"
#include "commands/SymbolCommander.h"
#include "symbols/SymbolManager.h"

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

namespace {

constexpr int kExitFailedLine = 1;
constexpr int kExitUsage = 2;

bool isStandardInput(const char* argument) { return std::strcmp(argument, "-") == 0; }

// A line of nothing but white space is skipped, as "LoadFile" skips it in a file; the
// interpreter alone would count it as a failure without a message.
bool isBlank(const std::string& line) {
    return line.find_first_not_of(" \t\n\v\f\r") == std::string::npos;
}

bool runStandardInput(SymbolCommander& commander) {
    bool allGood = true;
    for (std::string line; std::getline(std::cin, line);) {
        if (isBlank(line)) continue;
        if (!commander.executeCommandLine(line.c_str())) allGood = false;
    }
    return allGood;
}

// Through the interpreter's own "LoadFile" operation rather than a "LoadFile" line, so that a
// file name with blanks in it still works.
bool runFile(InternalSymbolCommander& interpreter, const char* fileName) {
    int code = 0;
    if (interpreter.loadFile(code, fileName)) return true;
    std::fprintf(stderr, "Error %d in command line (%s)\n", code, interpreter.errorText(code));
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (argv[i][0] == '-' && !isStandardInput(argv[i])) {
            std::fprintf(stderr, "usage: kelo-cmd [script ...]\n");
            return kExitUsage;
        }
    }

    SymbolCommander* commander = createCommander();
    auto* interpreter = static_cast<InternalSymbolCommander*>(commander);
    bool allGood = true;
    if (argc == 1) allGood = runStandardInput(*commander);
    for (int i = 1; i < argc; ++i) {
        const bool ok = isStandardInput(argv[i]) ? runStandardInput(*commander)
                                                 : runFile(*interpreter, argv[i]);
        allGood = allGood && ok;
    }

    // The commander never deletes its drawing.
    SymbolManager* drawing = commander->getSymbolManager();
    delete commander;
    delete drawing;
    std::fflush(stdout);
    return allGood ? 0 : kExitFailedLine;
}
