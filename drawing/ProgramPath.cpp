// drawing/ProgramPath.cpp
#include "drawing/ProgramPath.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

namespace {

// Turns a plain program name into a full path by testing one folder after another; the first
// executable regular file wins. The companion lookup tries the running program's folder, then
// falls back to the PATH search. An empty string means not found at each step.
const char* const kFallbackPath = "/usr/local/bin:/usr/bin:/bin";

bool isExecutableFile(const std::string& candidate) {
    struct stat info {};
    // Searchable directories pass X_OK too, hence the regular-file test; stat follows links, so a
    // link to a program qualifies.
    return ::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           ::access(candidate.c_str(), X_OK) == 0;
}

// The folder of the running program, links resolved; empty when /proc cannot say.
std::string ownFolder() {
    char exe[PATH_MAX];
    // readlink writes no terminator, so the string below is built from the count n.
    const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return {};
    const std::string path(exe, std::size_t(n));
    const std::size_t slash = path.rfind('/');
    return path[0] == '/' && slash != std::string::npos ? path.substr(0, slash) : std::string();
}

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
        // Advancing before the skip keeps a rejected entry from looping forever; after the last
        // entry begin is size + 1, which ends the loop.
        begin = end + 1;
        if (dir.empty() || dir[0] != '/') continue;
        const std::string candidate = dir + "/" + program;
        if (isExecutableFile(candidate)) return candidate;
    }
    return {};
}

std::string findCompanionProgram(const std::string& program) {
    if (program.empty() || program.find('/') != std::string::npos) return {};
    const std::string folder = ownFolder();
    if (!folder.empty() && isExecutableFile(folder + "/" + program)) return folder + "/" + program;
    return findProgramOnPath(program);
}
