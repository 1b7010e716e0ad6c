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

// Starts kelo-cmd with the arguments and `input` as its standard input, both output streams
// into one pipe; readEnd is the pipe's end to read them from (the caller closes it). The
// child's process id, or -1 when it could not be started.
inline pid_t startKeloCmd(const std::vector<std::string>& args, const std::string& input, int& readEnd) {
    writeFile("stdin.txt", input);
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return -1;
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) {
        close(pipeFds[0]);
        close(pipeFds[1]);
        return -1;
    }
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
    readEnd = pipeFds[0];
    return pid;
}

// The exit code of a started child once it ends; -1 when a signal ended it.
inline int waitForExit(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs kelo-cmd with the arguments and `input` as its standard input; the result holds both
// output streams together.
inline ProgramResult runKeloCmd(const std::vector<std::string>& args, const std::string& input = "") {
    ProgramResult result;
    int readEnd = -1;
    const pid_t pid = startKeloCmd(args, input, readEnd);
    if (pid < 0) return result;
    char buffer[4096];
    for (ssize_t n; (n = read(readEnd, buffer, sizeof buffer)) > 0;) result.output.append(buffer, size_t(n));
    close(readEnd);
    result.exitCode = waitForExit(pid);
    return result;
}

}  // namespace kelo::test
