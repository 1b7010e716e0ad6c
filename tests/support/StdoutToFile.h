// tests/support/StdoutToFile.h
//
// Standard output sent to a file in the scratch directory for as long as the object lives, and
// readable meanwhile: for output a window's handlers print while the event loop runs, which
// gtest's capture cannot see across a nested loop.
#pragma once

#include "support/Scratch.h"

#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace kelo::test {

class StdoutToFile {
public:
    StdoutToFile() : path_(scratchDir() + "/stdout.txt") {
        std::fflush(stdout);
        saved_ = dup(1);
        const int fd = open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fd, 1);
        close(fd);
    }
    ~StdoutToFile() {
        std::fflush(stdout);
        dup2(saved_, 1);
        close(saved_);
    }
    StdoutToFile(const StdoutToFile&) = delete;
    StdoutToFile& operator=(const StdoutToFile&) = delete;
    std::string text() const { return readFile(path_); }

private:
    std::string path_;
    int saved_;
};

}  // namespace kelo::test
