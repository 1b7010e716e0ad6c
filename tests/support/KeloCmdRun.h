// tests/support/KeloCmdRun.h
//
// The console program kelo-cmd run as a child process in the test's scratch directory.
#pragma once

#include "support/Scratch.h"

#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace kelo::test {

inline const char* const kKeloCmd = KELO_BINARY_DIR "/app/kelo-cmd";

// Runs kelo-cmd with the arguments and `input` as its standard input; the result holds both
// output streams together.
inline ProgramResult runKeloCmd(const std::vector<std::string>& args, const std::string& input = "") {
    ProgramResult result;
    writeFile("stdin.txt", input);
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return result;
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) return result;
    if (pid == 0) {
        const int in = open("stdin.txt", O_RDONLY);
        if (in < 0) _exit(127);
        dup2(in, 0);
        dup2(pipeFds[1], 1);
        dup2(pipeFds[1], 2);
        close(pipeFds[0]);
        close(pipeFds[1]);
        std::vector<char*> argv{const_cast<char*>(kKeloCmd)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(kKeloCmd, argv.data());
        _exit(127);
    }
    close(pipeFds[1]);
    char buffer[4096];
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) result.output.append(buffer, size_t(n));
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

}  // namespace kelo::test
