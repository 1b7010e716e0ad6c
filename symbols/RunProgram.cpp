// symbols/RunProgram.cpp
#include "symbols/RunProgram.h"

#include "drawing/ProgramPath.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

// Resolves the program to a file, builds a null-terminated argument vector, spawns the child with
// this process's environment and blocks until it ends; each failure path prints its own error line
// and returns -1.
extern char** environ;

int runProgram(const std::string& program, const std::vector<std::string>& args, int output)
{
    const std::string found = findProgramOnPath(program);
    if (found.empty()) {
        std::fprintf(stderr, "ERROR: cannot start %s: not found in the absolute directories of PATH\n",
                     program.c_str());
        return -1;
    }
    // posix_spawn takes non-const texts; these copies live until the child has started.
    std::vector<std::string> words;
    words.reserve(args.size() + 1);
    words.push_back(program);
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    // These pointers reach into the strings of words, so words must not be changed or resized from
    // here until the spawn.
    for (std::string& word : words) argv.push_back(&word[0]);
    argv.push_back(nullptr);

    // What the caller printed comes before what the program prints.
    std::fflush(stdout);
    pid_t child = 0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The redirection happens in the child only; the caller's own standard output stays as it was.
    if (output >= 0) posix_spawn_file_actions_adddup2(&actions, output, 1);
    // posix_spawn returns the error number instead of setting errno, hence strerror(startError)
    // below.
    const int startError = ::posix_spawn(&child, found.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (startError != 0) {
        std::fprintf(stderr, "ERROR: cannot start %s: %s\n", program.c_str(), std::strerror(startError));
        return -1;
    }
    int status = 0;
    // A signal handled by the caller can interrupt the wait (EINTR) while the child still runs, so
    // the wait is repeated.
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            std::fprintf(stderr, "ERROR: lost %s while waiting for it: %s\n", program.c_str(),
                         std::strerror(errno));
            return -1;
        }
    }
    // Exit statuses are 0..255, so -1 stays distinct: a child calling exit(-1) gives 255 here.
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    std::fprintf(stderr, "ERROR: %s ended through signal %d\n", program.c_str(),
                 WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    return -1;
}
