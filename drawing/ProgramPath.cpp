// drawing/ProgramPath.cpp
#include "drawing/ProgramPath.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace {

const char* const kFallbackPath = "/usr/local/bin:/usr/bin:/bin";

}  // namespace

std::string findProgramOnPath(const std::string& program) {
    if (program.empty() || program.find('/') != std::string::npos) return {};
    const char* path = std::getenv("PATH");
    const std::string dirs = path ? path : kFallbackPath;
    std::size_t begin = 0;
    while (begin <= dirs.size()) {
        std::size_t end = dirs.find(':', begin);
        if (end == std::string::npos) end = dirs.size();
        const std::string dir = dirs.substr(begin, end - begin);
        begin = end + 1;
        if (dir.empty() || dir[0] != '/') continue;
        const std::string candidate = dir + "/" + program;
        struct stat info {};
        if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return {};
}
