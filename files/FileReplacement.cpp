// files/FileReplacement.cpp
#include "files/FileReplacement.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>

namespace {

// Links followed in a chain before it counts as a loop: the system's own limit.
constexpr int kMaxLinksFollowed = 40;
// Tries at a temporary's name before giving up (each a fresh random suffix).
constexpr int kNameTries = 100;
// The temporaries live at once whose names a signal can remove; more are written unguarded.
constexpr int kGuardedTemporaries = 32;
constexpr std::size_t kCopyBlockBytes = 64 * 1024;

std::string directoryOf(const std::string& path) {
    const std::string::size_type slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// ---- links ----

// The name a write to name reaches: each link in turn replaced by what it names (a relative one
// read against the link's folder), up to a name that is no link or does not exist. False with
// ELOOP for a chain longer than the system follows, with errno for a name that cannot be read.
bool followLinks(std::string& name) {
    for (int followed = 0;; ++followed) {
        struct stat status;
        if (lstat(name.c_str(), &status) != 0) return errno == ENOENT;
        if (!S_ISLNK(status.st_mode)) return true;
        if (followed == kMaxLinksFollowed) {
            errno = ELOOP;
            return false;
        }
        char text[PATH_MAX];
        const ssize_t length = readlink(name.c_str(), text, sizeof text);
        if (length < 0) return false;
        if (length == static_cast<ssize_t>(sizeof text)) {
            errno = ENAMETOOLONG;
            return false;
        }
        const std::string next(text, static_cast<std::size_t>(length));
        name = next[0] == '/' ? next : directoryOf(name) + "/" + next;
    }
}

// ---- the question every writer asks ----

// A file without any write bit is kept also for root, whom access() would let write it.
bool isWriteProtected(const std::string& path, const struct stat& status) {
    return (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || access(path.c_str(), W_OK) != 0;
}

// A descriptor of this process open for writing on the file, duplicated; -1 when none is. A
// replacement would leave such a descriptor writing to a file no name reaches any more.
int heldDescriptorOf(const struct stat& file) {
    DIR* descriptors = opendir("/proc/self/fd");
    if (!descriptors) return -1;
    int held = -1;
    for (const dirent* entry; held < 0 && (entry = readdir(descriptors)) != nullptr;) {
        char* end = nullptr;
        const long number = std::strtol(entry->d_name, &end, 10);
        if (end == entry->d_name || *end != '\0' || number == dirfd(descriptors)) continue;
        const int descriptor = static_cast<int>(number);
        struct stat status;
        if (fstat(descriptor, &status) != 0 || status.st_dev != file.st_dev || status.st_ino != file.st_ino)
            continue;
        const int flags = fcntl(descriptor, F_GETFL);
        if (flags >= 0 && (flags & O_ACCMODE) != O_RDONLY) held = fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
    }
    closedir(descriptors);
    return held;
}

// ---- temporaries a signal removes ----

// A fixed table, so that the handler only reads memory and calls unlink, both safe in it.
struct GuardedName {
    std::atomic<int> state{0};   // kFree, kFilling, kLive
    char path[PATH_MAX];
};
constexpr int kFree = 0, kFilling = 1, kLive = 2;
GuardedName gGuarded[kGuardedTemporaries];
struct sigaction gPreviousInt, gPreviousTerm;

void removeGuardedAndEnd(int signal, siginfo_t* info, void* context) {
    const int error = errno;
    for (GuardedName& name : gGuarded)
        if (name.state.load() == kLive) unlink(name.path);
    struct sigaction& previous = signal == SIGINT ? gPreviousInt : gPreviousTerm;
    if (previous.sa_flags & SA_SIGINFO) {
        previous.sa_sigaction(signal, info, context);
    } else if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN) {
        previous.sa_handler(signal);
    } else {
        // The default action, as if no handler had been there: the signal is blocked while
        // this runs and ends the process once it returns.
        sigaction(signal, &previous, nullptr);
        raise(signal);
    }
    errno = error;
}

// Installs the handler once, for each signal the process does not ignore.
void guardAgainstSignals() {
    static const bool installed = [] {
        struct sigaction action {};
        action.sa_sigaction = removeGuardedAndEnd;
        action.sa_flags = SA_SIGINFO | SA_RESTART;
        sigemptyset(&action.sa_mask);
        for (auto [signal, previous] : {std::pair{SIGINT, &gPreviousInt}, std::pair{SIGTERM, &gPreviousTerm}}) {
            if (sigaction(signal, nullptr, previous) == 0 && previous->sa_handler != SIG_IGN)
                sigaction(signal, &action, nullptr);
        }
        return true;
    }();
    (void)installed;
}

// The absolute name of a temporary entered in the table; -1 when the table is full or the
// name too long for it.
int guard(const std::string& temporary) {
    guardAgainstSignals();
    std::string absolute = temporary;
    if (absolute[0] != '/') {
        char here[PATH_MAX];
        if (!getcwd(here, sizeof here)) return -1;
        absolute = std::string(here) + "/" + absolute;
    }
    if (absolute.size() >= PATH_MAX) return -1;
    for (int slot = 0; slot < kGuardedTemporaries; ++slot) {
        int expected = kFree;
        if (!gGuarded[slot].state.compare_exchange_strong(expected, kFilling)) continue;
        std::memcpy(gGuarded[slot].path, absolute.c_str(), absolute.size() + 1);
        gGuarded[slot].state.store(kLive);
        return slot;
    }
    return -1;
}

void unguard(int slot) {
    if (slot >= 0) gGuarded[slot].state.store(kFree);
}

// ---- the temporary ----

// Creates path + "." + six random letters, with mode as creating the file would give it (the
// system applies the umask and a folder's default permissions; nothing process-wide changes).
int createTemporary(const std::string& path, mode_t mode, std::string& temporary) {
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static std::atomic<unsigned> counter{0};
    temporary = path + ".XXXXXX";
    for (int attempt = 0; attempt < kNameTries; ++attempt) {
        unsigned char random[6];
        if (getrandom(random, sizeof random, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof random)) {
            unsigned mixed = counter.fetch_add(1) * 2654435761u ^ static_cast<unsigned>(getpid());
            for (unsigned char& r : random) r = static_cast<unsigned char>(mixed >>= 5);
        }
        for (int i = 0; i < 6; ++i) temporary[temporary.size() - 6 + i] = kLetters[random[i] % 62];
        const int descriptor = open(temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (descriptor >= 0 || errno != EEXIST) return descriptor;
    }
    return -1;
}

// The old file's owner, group and permissions on the temporary. Where the owner or group cannot
// be kept, the set-ID bit that went with it goes.
bool takeOver(int descriptor, const struct stat& old) {
    mode_t mode = old.st_mode & 07777;
    if (fchown(descriptor, old.st_uid, old.st_gid) != 0) {
        // A member of the old group may still give the file that group.
        const bool groupKept = fchown(descriptor, static_cast<uid_t>(-1), old.st_gid) == 0;
        struct stat now;
        if (fstat(descriptor, &now) != 0) return false;
        if (now.st_uid != old.st_uid) mode &= ~(S_ISUID | S_ISGID);
        if (!groupKept && now.st_gid != old.st_gid) mode &= ~S_ISGID;
    }
    return fchmod(descriptor, mode) == 0;
}

// Whether a temporary that cannot be made means writing in place: the folder may not be
// written, or the name is too long for the suffix. Any other failure (no space, no descriptors)
// would only fail again in place, after cutting the old file.
bool writeInPlaceAfter(int error) {
    return error == EACCES || error == EPERM || error == EROFS || error == ENAMETOOLONG;
}

bool writeWhole(int descriptor, const char* bytes, std::size_t count) {
    while (count > 0) {
        const ssize_t written = write(descriptor, bytes, count);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes += written;
        count -= static_cast<std::size_t>(written);
    }
    return true;
}

}  // namespace

FileReplacement::FileReplacement(const std::string& target) {
    if (target.empty()) {
        errno = ENOENT;
        return;
    }
    std::string path = target;
    struct stat old;
    const bool exists = stat(target.c_str(), &old) == 0;
    if (!exists && (errno != ENOENT || !followLinks(path))) return;
    if (exists) {
        if (S_ISDIR(old.st_mode)) {
            errno = EISDIR;
            return;
        }
        if (isWriteProtected(target, old)) {
            errno = EACCES;
            return;
        }
        if (!S_ISREG(old.st_mode)) {
            // A device or a pipe cannot be replaced: written in place.
            file_ = std::fopen(target.c_str(), "wbe");
            return;
        }
        heldDescriptor_ = heldDescriptorOf(old);
        struct stat reached;
        // A name that reaches the file only by the system's own links (/proc) gets the copy.
        const bool followed = followLinks(path) && stat(path.c_str(), &reached) == 0 &&
                              reached.st_dev == old.st_dev && reached.st_ino == old.st_ino;
        if (!followed) path = target;
        renamed_ = followed && heldDescriptor_ < 0 && old.st_nlink == 1;
    } else {
        renamed_ = true;
    }
    target_ = path;
    const int descriptor = createTemporary(path, exists ? 0600 : 0666, temporary_);
    if (descriptor < 0) {
        temporary_.clear();
        if (!writeInPlaceAfter(errno)) return;
        file_ = heldDescriptor_ >= 0 ? fdopen(heldDescriptor_, "wb") : std::fopen(path.c_str(), "wbe");
        if (file_) heldDescriptor_ = -1;   // the stream owns it now
        return;
    }
    slot_ = guard(temporary_);
    file_ = !exists || takeOver(descriptor, old) ? fdopen(descriptor, "w+b") : nullptr;
    if (!file_) {
        const int error = errno;
        close(descriptor);
        dropTemporary();
        errno = error;
    }
}

FileReplacement::~FileReplacement() {
    const int error = errno;
    if (file_) std::fclose(file_);
    file_ = nullptr;
    dropTemporary();
    if (heldDescriptor_ >= 0) close(heldDescriptor_);
    errno = error;
}

void FileReplacement::dropTemporary() {
    if (temporary_.empty()) return;
    unlink(temporary_.c_str());
    unguard(slot_);
    slot_ = -1;
    temporary_.clear();
}

bool FileReplacement::copyInto(int temporary) {
    int destination = heldDescriptor_;
    if (destination < 0) {
        destination = open(target_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        if (destination < 0) return false;
    } else {
        // What the process wrote there through its own streams comes first.
        std::fflush(stdout);
        std::fflush(stderr);
    }
    bool copied = lseek(temporary, 0, SEEK_SET) == 0;
    char block[kCopyBlockBytes];
    for (ssize_t count; copied && (count = read(temporary, block, sizeof block)) != 0;) {
        if (count < 0 && errno == EINTR) continue;
        copied = count > 0 && writeWhole(destination, block, static_cast<std::size_t>(count));
    }
    const int error = errno;
    if (destination != heldDescriptor_ && close(destination) != 0 && copied) return false;
    errno = error;
    return copied;
}

bool FileReplacement::commit() {
    if (!file_) {
        if (errno == 0) errno = EBADF;
        return false;
    }
    bool written = std::fflush(file_) == 0 && !std::ferror(file_);
    if (!written && errno == 0) errno = EIO;
    if (written && !temporary_.empty()) {
        // The data reach the disk before the name does, so a crash leaves the old file or the
        // new one, never an empty one.
        written = fsync(fileno(file_)) == 0;
        if (written && renamed_ && std::rename(temporary_.c_str(), target_.c_str()) == 0) {
            unguard(slot_);
            slot_ = -1;
            temporary_.clear();
        } else if (written) {
            // A file mounted over another cannot be renamed over: it gets the bytes copied in.
            written = (!renamed_ || errno == EBUSY || errno == EXDEV) && copyInto(fileno(file_));
        }
    }
    int error = errno;
    if (std::fclose(file_) != 0 && written) {
        written = false;
        error = errno;
    }
    file_ = nullptr;
    dropTemporary();
    if (!written) errno = error;
    return written;
}

bool FileReplacement::canOpen(const std::string& target) {
    if (target.empty()) return false;
    struct stat status;
    if (stat(target.c_str(), &status) == 0) return !S_ISDIR(status.st_mode) && !isWriteProtected(target, status);
    std::string path = target;
    return errno == ENOENT && followLinks(path) && access(directoryOf(path).c_str(), W_OK | X_OK) == 0;
}
