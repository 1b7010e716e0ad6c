// tests/support/Scratch.cpp
#include "support/Scratch.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include <boost/filesystem.hpp>

namespace kelo::test {

std::string scratchDir() {
    return boost::filesystem::current_path().string();
}

std::string sourcePath(const std::string& relative) {
    return std::string(KELO_SOURCE_DIR_FOR_SUPPORT) + "/" + relative;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::ostringstream text;
    // An empty file inserts no characters and sets failbit on `text`, which does no harm: the
    // result is the empty string, the same as for a file that did not open.
    text << in.rdbuf();
    return text.str();
}

bool fileExists(const std::string& path) {
    return boost::filesystem::exists(path);
}

void writeFile(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary);
    out << content;
}

// Blank lines inside the text are kept: "a\n\nb\n" gives "a", "" and "b", and an empty text gives
// no lines at all.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string::size_type start = 0;
    while (start < text.size()) {
        auto end = text.find('\n', start);
        // A last line without a newline ends at the text's end; `start` then becomes size + 1,
        // which ends the loop.
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

ProgramResult runProgram(const std::vector<std::string>& argv) {
    ProgramResult result;
    if (argv.empty()) return result;
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return result;
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid < 0) {
        close(pipeFds[0]);
        close(pipeFds[1]);
        return result;
    }
    if (pid == 0) {
        dup2(pipeFds[1], 1);
        dup2(pipeFds[1], 2);
        close(pipeFds[0]);
        close(pipeFds[1]);
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        // Returns only on failure, so the `_exit` below is reached just then: the caller sees exit
        // code 127, and the forked copy of the test binary runs no exit handlers.
        execvp(args[0], args.data());
        _exit(127);
    }
    // The parent must drop its own write end, or the read loop below would never see end of file.
    close(pipeFds[1]);
    char buffer[4096];
    ssize_t n;
    while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0) result.output.append(buffer, n);
    close(pipeFds[0]);
    int status = 0;
    // Waiting comes after the pipe is drained, since a child with more output than the pipe holds
    // would block in its write and never end.
    waitpid(pid, &status, 0);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

bool haveProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::istringstream dirs(path);
    std::string dir;
    while (std::getline(dirs, dir, ':'))
        if (!dir.empty() && access((dir + "/" + name).c_str(), X_OK) == 0) return true;
    return false;
}

ProgramResult installComponent(const std::string& buildDir, const std::string& component, const std::string& prefix) {
    // The build's script writes the manifest by its absolute path; the copy writes it here.
    std::string script = readFile(buildDir + "/cmake_install.cmake");
    const std::string manifest = "/${CMAKE_INSTALL_MANIFEST}\"";
    const std::string::size_type at = script.find(buildDir + manifest);
    // Stopping here keeps an unchanged script from running and writing its manifest into the build
    // tree. A script that could not be read ends here too, as its text is empty.
    if (at == std::string::npos) return {-1, "no install manifest named in " + buildDir + "/cmake_install.cmake"};
    // Only the directory in front of the manifest variable changes; other mentions of `buildDir`
    // must stay, as the script may read from there.
    script.replace(at, buildDir.size() + manifest.size(), scratchDir() + manifest);
    const std::string copy = scratchDir() + "/cmake_install.cmake";
    writeFile(copy, script);
    return runProgram({"cmake", "-DCMAKE_INSTALL_PREFIX=" + prefix, "-DCMAKE_INSTALL_COMPONENT=" + component, "-P", copy});
}

}  // namespace kelo::test
