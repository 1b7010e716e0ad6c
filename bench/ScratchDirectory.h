// bench/ScratchDirectory.h
//
// ScratchDirectory: a new directory under $TMPDIR (or /tmp) that is also the working directory,
// so no file of the caller's directory (a model template) enters what a benchmark writes;
// removed with everything in it when the object goes.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

struct ScratchDirectory {
    std::string dir;
    explicit ScratchDirectory(const char* prefix) {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + prefix + "-XXXXXX";
        if (!mkdtemp(pattern.data()) || chdir(pattern.c_str()) != 0) std::abort();
        dir = pattern;
    }
    ~ScratchDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;
    std::string path(const std::string& name) const { return dir + "/" + name; }
};
