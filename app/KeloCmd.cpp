// app/KeloCmd.cpp
//
// kelo-cmd: the command language on a console, without a window. One drawing lives for the whole
// run. With no scripts and no opened file (or with "-") the lines of standard input run one by
// one and a failing line does not stop the rest, as at a console, but a line too long ends the
// reading of standard input, as it ends a file; each file argument runs through
// "LoadFile", which stops that file at its first failing line. "--open <file>" reads a model file
// into the drawing before any script runs; "--model <file>" writes the drawing as a model file
// once every script has run. Exit 0 when every line succeeded (and the model file was opened
// whole and written), 1 otherwise, 2 for an option it does not know; "--help" (or "-h") writes the
// usage to standard output and exits 0. The drawing is drawn into an
// off-screen raster, so image exports, view rectangles and the drawing layer's attribute lines
// work as in the window.
#include "commands/InternalSymbolCommander.h"
#include "commands/SymbolCommander.h"
#include "commands/mdlCmdErrorManager.h"
#include "drawing/DA_raster.h"
#include "symbols/SymbolManager.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr int kExitFailedLine = 1;
constexpr int kExitUsage = 2;

// The off-screen drawing layer: its size in pixels and the point radius the window's canvas uses.
constexpr int kRasterWidth = 800;
constexpr int kRasterHeight = 600;
constexpr double kVisRadius = 0.02;

const char kUsage[] = "usage: kelo-cmd [--open <file>] [--model <file>] [script | - ...]\n";

bool isStandardInput(const char* argument) { return std::strcmp(argument, "-") == 0; }

// The word after "--open" or "--model" is its file unless it is an option itself: "--model
// --open x" is "--model" without its file, not a model file named "--open".
bool isFileWord(const char* argument) {
    return argument != nullptr && (argument[0] != '-' || isStandardInput(argument));
}

bool asksForHelp(const char* argument) {
    return std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0;
}

// A line of nothing but white space is skipped, as "LoadFile" skips it in a file; the
// interpreter alone would count it as a failure without a message.
bool isBlank(const std::string& line) {
    return line.find_first_not_of(" \t\n\v\f\r") == std::string::npos;
}

// The "Error <code> in command line (<text>)" line names neither the file nor the word it is
// about; this line after it does, when the failing command noted one: the code's text and the
// name, "ERROR: can not open file "x.txt"".
void nameErrorSubject(const InternalSymbolCommander& interpreter) {
    const std::string& subject = interpreter.errorSubject();
    if (subject.empty()) return;
    std::string text = interpreter.errorText(interpreter.errorSubjectCode());
    text.erase(text.find_last_not_of(' ') + 1);
    std::fprintf(stderr, "ERROR: %s \"%s\"\n", text.c_str(), subject.c_str());
}

// One line of input (standard input's buffer) without its line feed, a character at a time so
// that a console's lines run as they come; false at the end with nothing read. A line that grows
// past what the interpreter takes is flagged as soon as it does, with the rest of it unread.
bool readLine(std::streambuf* in, std::string& line, bool& tooLong) {
    line.clear();
    tooLong = false;
    for (int c; (c = in->sbumpc()) != std::char_traits<char>::eof();) {
        if (c == '\n') return true;
        if (line.size() == static_cast<std::size_t>(kMaxCommandLineLength)) {
            tooLong = true;
            return true;
        }
        line += static_cast<char>(c);
    }
    return !line.empty();
}

void reportRefusedLine(const InternalSymbolCommander& interpreter, int code) {
    std::fprintf(stderr, "Error %d in command line (%s)\n", code, interpreter.errorText(code));
}

// A line too long is refused as soon as it passes the limit, and the reading ends there, as
// "LoadFile" ends a file: where the next line starts is known only once the line feed has come,
// and input without one (/dev/zero) would be read for ever.
bool runStandardInput(InternalSymbolCommander& interpreter) {
    bool allGood = true;
    std::string line;
    for (bool tooLong = false; readLine(std::cin.rdbuf(), line, tooLong);) {
        if (tooLong) {
            reportRefusedLine(interpreter, CEC_lineTooLong);
            return false;
        }
        if (isBlank(line)) continue;
        // The interpreter's text would end at the NUL: the line would run cut short.
        if (line.find('\0') != std::string::npos) {
            reportRefusedLine(interpreter, MEC_lineHoldsNul);
            allGood = false;
            continue;
        }
        if (interpreter.executeCommandLine(line.c_str())) continue;
        nameErrorSubject(interpreter);
        allGood = false;
    }
    return allGood;
}

// Through the interpreter's own "LoadFile" operation rather than a "LoadFile" line, so that a
// file name with blanks in it still works.
bool runFile(InternalSymbolCommander& interpreter, const char* fileName) {
    int code = 0;
    if (interpreter.loadFile(code, fileName)) return true;
    std::fprintf(stderr, "Error %d in command line (%s)\n", code, interpreter.errorText(code));
    nameErrorSubject(interpreter);
    return false;
}

// The import prints what it meets; a file that cannot be opened ends the run before the scripts,
// which would otherwise work on a drawing the user did not mean.
bool readModelFile(SymbolManager& drawing, const char* fileName) {
    if (drawing.importMechanism(fileName, false)) return true;
    std::fprintf(stderr, "ERROR: model file \"%s\" not opened\n", fileName);
    return false;
}

// A file opened in part is worked on as opened, but the run ends with an error, as a save that
// leaves something out does.
bool openedWhole(const SymbolManager& drawing, const char* fileName) {
    const int leftOut = drawing.importLeftOut();
    if (leftOut == 0) return true;
    std::fprintf(stderr, "ERROR: model file \"%s\" not wholly opened: %d object%s left out\n", fileName,
                 leftOut, leftOut == 1 ? "" : "s");
    return false;
}

// The drawing as a model file; what the file cannot hold is named on standard error.
bool writeModelFile(SymbolManager& drawing, const char* fileName) {
    const SymbolManager::ModelExport result = drawing.exportMechanism(fileName, 0, false);
    if (!result.notSaved.empty()) std::fprintf(stderr, "%s\n", result.notSaved.c_str());
    if (!result.written) std::fprintf(stderr, "ERROR: model file \"%s\" not written\n", fileName);
    return result.written;
}

}  // namespace

int main(int argc, char** argv) {
    // A write past the file-size limit then fails (EFBIG) and takes the failed line's path,
    // instead of the signal ending the run with the rest of the lines unrun.
    std::signal(SIGXFSZ, SIG_IGN);
    const char* modelFile = nullptr;
    const char* openedFile = nullptr;
    std::vector<const char*> scripts;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--model") == 0 && isFileWord(argv[i + 1]) && !modelFile) {
            modelFile = argv[++i];
        } else if (std::strcmp(argv[i], "--open") == 0 && isFileWord(argv[i + 1]) && !openedFile) {
            openedFile = argv[++i];
        } else if (asksForHelp(argv[i])) {
            // Asked for, the usage is the answer and no fault: standard output, exit 0.
            std::fputs(kUsage, stdout);
            return 0;
        } else if (argv[i][0] == '-' && !isStandardInput(argv[i])) {
            std::fputs(kUsage, stderr);
            return kExitUsage;
        } else {
            scripts.push_back(argv[i]);
        }
    }

    SymbolCommander* commander = createCommander();
    auto* interpreter = static_cast<InternalSymbolCommander*>(commander);
    DA_raster raster(kRasterWidth, kRasterHeight);
    raster.setListener(commander);
    raster.setVisRadius(kVisRadius);
    commander->setDrawAssistant(&raster);
    SymbolManager* drawing = commander->getSymbolManager();
    // No window here to stop an animation from: one that only a stop would end is refused.
    drawing->setStopRequestsPossible(false);
    if (openedFile && !readModelFile(*drawing, openedFile)) {
        commander->setDrawAssistant(nullptr);
        delete commander;
        delete drawing;
        return kExitFailedLine;
    }
    bool allGood = !openedFile || openedWhole(*drawing, openedFile);
    // An opened file is a drawing to work on already: standard input only when "-" asks for it.
    if (scripts.empty() && !openedFile) allGood = runStandardInput(*interpreter);
    for (const char* script : scripts) {
        const bool ok = isStandardInput(script) ? runStandardInput(*interpreter)
                                                : runFile(*interpreter, script);
        allGood = allGood && ok;
    }

    // The commander never deletes its drawing.
    if (modelFile && !writeModelFile(*drawing, modelFile)) allGood = false;
    commander->setDrawAssistant(nullptr);
    delete commander;
    delete drawing;
    std::fflush(stdout);
    return allGood ? 0 : kExitFailedLine;
}
