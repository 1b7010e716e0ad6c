// tests/fuzz/switch_file_fuzz.cpp
//
// Fuzzes the switch files a network context reads: the working directory's "cnvaldef.def" when a
// context is made, and any file the user loads by name. Each input is read both ways; then the
// switches are saved and read into a fresh context, which must come out with the same values.
#include "FuzzScratch.h"

#include "network/cnContext.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

// A new context reads "cnvaldef.def" from the working directory: make it in the scratch
// directory, then go back, so libFuzzer's own files land where it was started.
std::unique_ptr<cnContext> newContextInScratch() {
    char previous[4096];
    if (!getcwd(previous, sizeof previous) || chdir(kelo::fuzz::scratchDir().c_str()) != 0)
        std::abort();
    auto context = std::make_unique<cnContext>();
    if (chdir(previous) != 0) std::abort();
    return context;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using kelo::fuzz::scratchPath;
    kelo::fuzz::writeScratchFile("cnvaldef.def", data, size);
    const auto atStart = newContextInScratch();

    // Out of the way, so the next contexts start from the defaults.
    const std::string userFile = scratchPath("user.def");
    if (std::rename(scratchPath("cnvaldef.def").c_str(), userFile.c_str()) != 0) std::abort();
    const auto loaded = newContextInScratch();
    loaded->loadSwitches(userFile.c_str());

    const std::string savedFile = scratchPath("saved.def");
    if (!loaded->saveSwitches(savedFile.c_str(), "fuzz")) std::abort();
    const auto reread = newContextInScratch();
    reread->loadSwitches(savedFile.c_str());

    const auto& a = atStart->getSwitches();
    const auto& b = loaded->getSwitches();
    const auto& c = reread->getSwitches();
    for (size_t i = 0; i < a.size(); ++i) {
        if (*a[i].value != *b[i].value || *b[i].value != *c[i].value) {
            std::fprintf(stderr, "switch %s: %d read at construction, %d loaded, %d after a save\n",
                         a[i].name, *a[i].value, *b[i].value, *c[i].value);
            std::abort();
        }
    }
    return 0;
}
