// tests/support/OpenerRecorder.h
//
// A stand-in for the desktop's opener: an `xdg-open` first on PATH that appends each call's
// arguments to a log, so a test sees exactly the argument vector the program passed. The real
// PATH comes back when the recorder goes.
#pragma once

#include "support/Scratch.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace kelo::test {

class OpenerRecorder {
public:
    using Call = std::vector<std::string>;

    // The opener and its log live in `directory`.
    explicit OpenerRecorder(const std::string& directory)
        : log_(directory + "/opener.log"), bin_(directory + "/bin") {
        const char* path = std::getenv("PATH");
        savedPath_ = path ? path : "";
        mkdir(bin_.c_str(), 0755);
        plantAt(bin_ + "/xdg-open");
        setenv("PATH", (bin_ + ":" + savedPath_).c_str(), 1);
    }
    ~OpenerRecorder() { setenv("PATH", savedPath_.c_str(), 1); }
    OpenerRecorder(const OpenerRecorder&) = delete;
    OpenerRecorder& operator=(const OpenerRecorder&) = delete;

    // Another executable copy of the recorder, logging to the same log.
    void plantAt(const std::string& path) const {
        // Count first, then the words, NUL-separated: blanks and quotes survive as they are.
        writeFile(path, "#!/bin/sh\nprintf '%s\\0' \"$#\" \"$@\" >> '" + log_ + "'\n");
        chmod(path.c_str(), 0755);
    }
    const std::string& bin() const { return bin_; }
    const std::string& savedPath() const { return savedPath_; }

    // The calls recorded so far, each its argument list.
    std::vector<Call> calls() const {
        const std::string log = readFile(log_);
        std::vector<std::string> words;
        for (std::size_t at = 0, end; (end = log.find('\0', at)) != std::string::npos; at = end + 1)
            words.push_back(log.substr(at, end - at));
        std::vector<Call> found;
        for (std::size_t i = 0; i < words.size();) {
            const std::size_t count = std::stoul(words[i++]);
            found.emplace_back(words.begin() + i, words.begin() + std::min(i + count, words.size()));
            i += count;
        }
        return found;
    }

private:
    std::string log_, bin_, savedPath_;
};

}  // namespace kelo::test
