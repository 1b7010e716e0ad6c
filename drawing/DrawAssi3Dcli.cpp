// drawing/DrawAssi3Dcli.cpp
#include "drawing/DrawAssi3Dcli.h"

#include "drawing/ProgramPath.h"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

enum ViewerOpcode : std::int32_t {
    kOpSetRawData = 0,
    kOpAddElem = 1,
    kOpDelElem = 2,
    kOpHideElem = 3,
    kOpShowElem = 4,
};

// How long a viewer may take to quit after its input ends before it is told to (and then made
// to). Only reached when the client goes; a well-behaved viewer quits on end of input at once.
constexpr int kViewerQuitPollMs = 10;
constexpr int kViewerQuitPolls = 200;     // 2 s after end of input, then SIGTERM
constexpr int kViewerTermPolls = 100;     // 1 s after SIGTERM, then SIGKILL
// How long one record may wait for room in the pipe: a viewer that takes nothing for this long
// is dropped, so a stuck viewer never stops the program.
constexpr int kRecordTakeMs = 2000;

void appendBytes(std::vector<unsigned char>& record, const void* bytes, size_t size) {
    const auto* p = static_cast<const unsigned char*>(bytes);
    record.insert(record.end(), p, p + size);
}

void appendInt(std::vector<unsigned char>& record, std::int32_t value) {
    appendBytes(record, &value, sizeof value);
}

// The program and its arguments: words separated by blanks, taken literally.
std::vector<std::string> splitCommand(const char* command) {
    std::vector<std::string> words;
    std::string word;
    for (const char* c = command; *c; ++c) {
        if (*c == ' ' || *c == '\t') {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word += *c;
        }
    }
    if (!word.empty()) words.push_back(word);
    return words;
}

long long monotonicMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// write() to the non-blocking pipe that cannot raise SIGPIPE: SIGPIPE is blocked in this thread
// for the call and a SIGPIPE that the call itself raised is taken back before the mask is
// restored. This keeps the rest of the program's signal handling as it was. While the pipe is
// full it waits for room, kRecordTakeMs at most for the whole record. Answers 0, ETIMEDOUT when
// the viewer took too little in that time, or the errno of the failed write.
int writeAllNoSigpipe(int fd, const unsigned char* bytes, size_t size) {
    sigset_t pipeSet, oldMask, pending;
    sigemptyset(&pipeSet);
    sigaddset(&pipeSet, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSet, &oldMask);
    sigpending(&pending);
    const bool pipeWasPending = sigismember(&pending, SIGPIPE) == 1;

    int error = 0;
    const long long deadline = monotonicMs() + kRecordTakeMs;
    while (size > 0) {
        ssize_t n = write(fd, bytes, size);
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            const long long left = deadline - monotonicMs();
            pollfd room{fd, POLLOUT, 0};
            if (left <= 0 || poll(&room, 1, static_cast<int>(left)) == 0) {
                error = ETIMEDOUT;
                break;
            }
            continue;
        }
        if (n < 0) {
            if (errno == EINTR) continue;
            error = errno;
            break;
        }
        bytes += n;
        size -= static_cast<size_t>(n);
    }

    if (error == EPIPE && !pipeWasPending) {
        const timespec noWait{0, 0};
        while (sigtimedwait(&pipeSet, nullptr, &noWait) < 0 && errno == EINTR) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &oldMask, nullptr);
    return error;
}

// True once the child has ended and is reaped (or is not ours to reap any more).
bool reapedWithin(pid_t pid, int polls) {
    for (int i = 0;; ++i) {
        int status = 0;
        pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid || (r < 0 && errno != EINTR)) return true;
        if (i >= polls) return false;
        const timespec pause{0, kViewerQuitPollMs * 1000000L};
        nanosleep(&pause, nullptr);
    }
}

}  // namespace

DrawAssi3Dcli::DrawAssi3Dcli(const char* command) : command_(command) {
    start();
    ids_.push_back(0);
}

DrawAssi3Dcli::~DrawAssi3Dcli() {
    dropPipe();
}

void DrawAssi3Dcli::start() {
    const std::vector<std::string> words = splitCommand(command_ ? command_ : "");
    if (words.empty()) {
        std::fprintf(stderr, "ERROR: cannot start the 3-D viewer: no command given\n");
        return;
    }
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        std::fprintf(stderr, "ERROR: cannot start the 3-D viewer \"%s\": %s\n", command_,
                     std::strerror(errno));
        return;
    }

    // The read end becomes the viewer's stdin; both originals close at exec (O_CLOEXEC).
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
    // The viewer gets default signal handling whatever this process does with SIGPIPE.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t defaults, noneBlocked;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigemptyset(&noneBlocked);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setsigmask(&attr, &noneBlocked);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    std::vector<char*> argv;
    for (const std::string& w : words) argv.push_back(const_cast<char*>(w.c_str()));
    argv.push_back(nullptr);

    const std::string program = findProgramOnPath(words[0]);
    pid_t pid = -1;
    const int err = program.empty() ? ENOENT
                                    : posix_spawn(&pid, program.c_str(), &actions, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    close(fds[0]);
    if (err != 0) {
        close(fds[1]);
        std::fprintf(stderr, "ERROR: cannot start the 3-D viewer \"%s\": %s\n", command_,
                     std::strerror(err));
        return;
    }
    // Writes never block: a viewer that stops reading is dropped after a while (writeRecord).
    fcntl(fds[1], F_SETFL, fcntl(fds[1], F_GETFL) | O_NONBLOCK);
    pipeFd_ = fds[1];
    viewerPid_ = pid;
}

void DrawAssi3Dcli::dropPipe() {
    if (pipeFd_ >= 0) {
        close(pipeFd_);
        pipeFd_ = -1;
    }
    if (viewerPid_ > 0) {
        if (!reapedWithin(viewerPid_, kViewerQuitPolls)) {
            kill(viewerPid_, SIGTERM);
            if (!reapedWithin(viewerPid_, kViewerTermPolls)) {
                kill(viewerPid_, SIGKILL);
                reapedWithin(viewerPid_, kViewerTermPolls);
            }
        }
        viewerPid_ = -1;
    }
}

bool DrawAssi3Dcli::writeRecord(const void* bytes, size_t size) {
    const int error = writeAllNoSigpipe(pipeFd_, static_cast<const unsigned char*>(bytes), size);
    if (error == 0) return true;
    if (error == ETIMEDOUT)
        std::fprintf(stderr, "ERROR: the 3-D viewer \"%s\" took no record for %d ms; it is dropped\n",
                     command_, kRecordTakeMs);
    else
        std::fprintf(stderr, "ERROR: the 3-D viewer \"%s\" stopped reading (%s); it gets no more data\n",
                     command_, std::strerror(error));
    dropPipe();
    return false;
}

bool DrawAssi3Dcli::writeIdRecord(int opcode, int id) {
    const std::int32_t record[2] = {opcode, id};
    return writeRecord(record, sizeof record);
}

bool DrawAssi3Dcli::setRawData_2d_1(int id, int nx, int ny, const double* data) {
    if (!hasPipe()) return false;
    // In 64 bits: the sample count of a large grid does not fit an int.
    const std::int64_t doubleCount =
        (nx >= 0 && ny >= 0) ? (std::int64_t(nx) + 1) * (std::int64_t(ny) + 1) * 3 : 0;
    if (doubleCount > 0 && data == nullptr) {
        std::fprintf(stderr, "ERROR: DrawAssi3Dcli::setRawData_2d_1(%d): no samples given\n", id);
        return false;
    }
    std::printf("DrawAssi3Dcli::setRawData_2d_1(%d)\n", id);
    std::vector<unsigned char> record;
    record.reserve(16 + size_t(doubleCount) * sizeof(double));
    appendInt(record, kOpSetRawData);
    appendInt(record, id);
    appendInt(record, nx);
    appendInt(record, ny);
    if (doubleCount > 0) appendBytes(record, data, size_t(doubleCount) * sizeof(double));
    return writeRecord(record.data(), record.size());
}

bool DrawAssi3Dcli::addElem(int& id, bool idGiven) {
    if (!hasPipe()) return false;
    if (idGiven) {
        std::printf("DrawAssi3Dcli::addElem(%d)\n", id);
    } else {
        std::printf("DrawAssi3Dcli::addElem(x)\n");
        id = ids_.back();
        // The last id left in the queue is the counter of fresh ids.
        if (ids_.size() == 1) {
            ++ids_.back();
        } else {
            ids_.pop_back();
        }
    }
    return writeIdRecord(kOpAddElem, id);
}

bool DrawAssi3Dcli::delElem(int id) {
    if (!hasPipe()) return false;
    std::printf("DrawAssi3Dcli::delElem(%d)\n", id);
    return writeIdRecord(kOpDelElem, id);
}

bool DrawAssi3Dcli::hideElem(int id) {
    if (!hasPipe()) return false;
    std::printf("DrawAssi3Dcli::hideElem(%d)\n", id);
    return writeIdRecord(kOpHideElem, id);
}

bool DrawAssi3Dcli::showElem(int id) {
    if (!hasPipe()) return false;
    std::printf("DrawAssi3Dcli::showElem(%d)\n", id);
    return writeIdRecord(kOpShowElem, id);
}
