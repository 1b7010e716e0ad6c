// tests/fuzz/FuzzScratch.h
//
// The scratch directory of one fuzz process: readers that only take a file name get each input
// written here, and anything a target writes stays here. It is made on first use under $TMPDIR
// (or /tmp) and removed with its files when the process ends normally; after a crash it stays,
// beside the crash file libFuzzer keeps.
#pragma once

#include <boost/filesystem.hpp>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace kelo::fuzz {

inline const std::string& scratchDir() {
    // Never destroyed, so the exit handler that removes the directory can still read its name.
    static const std::string* dir = [] {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/kelo-fuzz-XXXXXX";
        if (!mkdtemp(pattern.data())) {
            std::perror("kelo fuzz: cannot make a scratch directory");
            std::abort();
        }
        std::atexit([] {
            boost::system::error_code ignored;
            boost::filesystem::remove_all(scratchDir(), ignored);
        });
        return new std::string(pattern);
    }();
    return *dir;
}

// The path of `name` inside the scratch directory.
inline std::string scratchPath(const std::string& name) { return scratchDir() + "/" + name; }

// Writes the input as the file `name` in the scratch directory and answers its path.
inline std::string writeScratchFile(const std::string& name, const uint8_t* data, size_t size) {
    const std::string path = scratchPath(name);
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out || std::fwrite(data, 1, size, out) != size || std::fclose(out) != 0) {
        std::perror(("kelo fuzz: cannot write " + path).c_str());
        std::abort();
    }
    return path;
}

}  // namespace kelo::fuzz
