// tests/fuzz/command_script_fuzz.cpp
//
// Fuzzes whole command scripts: each input's lines run one by one through a fresh commander's
// executeCommandLine, as a console feeds them, on a new drawing; then the drawing writes itself
// as command text, so whatever a script built must also save. The commands that write files
// ("SaveModel", "SnapShot", ...) write them into the scratch directory, which is emptied before
// each input so that no input reads what an earlier one left there.
#include "commands/InternalSymbolCommander.h"
#include "network/CNManager.h"
#include "planar/cs_virtInterface2d.h"
#include "symbols/SymbolManager.h"
#include "FuzzScratch.h"
#include "FuzzText.h"

#include <boost/filesystem.hpp>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The input runs inside the emptied scratch directory; libFuzzer reads its corpus by paths that
// may be relative, so the working directory is given back after each input.
class InScratch {
public:
    InScratch() : home_(boost::filesystem::current_path()) {
        const std::string& dir = kelo::fuzz::scratchDir();
        for (boost::filesystem::directory_iterator it(dir), end; it != end; ++it) {
            boost::system::error_code ignored;
            boost::filesystem::remove_all(it->path(), ignored);
        }
        boost::filesystem::current_path(dir);
    }
    ~InScratch() { boost::filesystem::current_path(home_); }

private:
    boost::filesystem::path home_;
};

// Commands that take time, not faults, are skipped on any line naming them, so that no "Alias"
// can bring them back under another name: "Sleep" waits real seconds; "Anim" runs until a stop
// that no screen delivers here; "Optimize" searches up to 100000 candidates; "Test" runs long
// searches and outside programs. A path with a '/' could reach files outside the scratch
// directory.
bool skipped(const std::string& line) {
    if (line.find('/') != std::string::npos) return true;
    for (const std::string& word : kelo::fuzz::words(line))
        if (word == "Sleep" || word == "Anim" || word == "Optimize" || word == "Test") return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const InScratch scratch;
    SymbolManager drawing;
    // A drawing whose solve searches until the watchdog stops it is no fault, and the sanitizers
    // make the program's five seconds thirty: a quarter second keeps the inputs coming.
    if (auto* solver = dynamic_cast<CNManager*>(drawing.solver())) solver->setWatchdogLimit(0.25);
    {
        InternalSymbolCommander commander(&drawing);
        std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
        for (std::string line; std::getline(in, line);)
            if (!skipped(line)) commander.executeCommandLine(line.c_str());
    }
    const std::string saved =
        kelo::fuzz::writtenBy([&drawing](FILE* out) { drawing.writeModelText(out); });
    (void)saved;
    return 0;
}
