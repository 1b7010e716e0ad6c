// tests/support/BoundedChild.h
//
// Work run in a child process under a resource bound (processor time, address space), so a
// test can show that work ends inside the bound without letting the old fault hang or abort
// the test binary.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kelo::test {

struct ChildOutcome {
    bool exited = false;   // false when a signal (the bound, an abort) ended the child
    int code = -1;         // the work's result when it exited, else the signal's number
    std::string describe() const {
        return exited ? "exited with " + std::to_string(code) : "ended by signal " + std::to_string(code);
    }
};

// Runs work in a forked child with the resource (RLIMIT_CPU, RLIMIT_AS ...) set to bound; the
// child exits with work's result. With output, the child's standard output and error come back
// there through a pipe (a pipe, not a file, so that a bound on file size leaves them whole).
inline ChildOutcome runBoundedChild(int resource, rlim_t bound, const std::function<int()>& work,
                                    std::string* output = nullptr) {
    int fds[2] = {-1, -1};
    if (output != nullptr && pipe(fds) != 0) return ChildOutcome();
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) return ChildOutcome();
    if (child == 0) {
        const rlimit limit{bound, bound};
        setrlimit(resource, &limit);
        if (output != nullptr) {
            dup2(fds[1], 1);
            dup2(fds[1], 2);
            close(fds[0]);
            close(fds[1]);
        }
        const int result = work();
        std::fflush(nullptr);
        _exit(result);
    }
    if (output != nullptr) {
        close(fds[1]);
        char buffer[4096];
        for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) output->append(buffer, std::size_t(n));
        close(fds[0]);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child) return ChildOutcome();
    if (WIFEXITED(status)) return {true, WEXITSTATUS(status)};
    return {false, WIFSIGNALED(status) ? WTERMSIG(status) : -1};
}

// The address space the calling process holds now (bytes), from /proc/self/statm.
inline rlim_t addressSpaceInUse() {
    long pages = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld", &pages) != 1) pages = 0;
        std::fclose(statm);
    }
    return rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE));
}

}  // namespace kelo::test
