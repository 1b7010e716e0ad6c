// files/FileReplacement.cpp
#include "files/FileReplacement.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/random.h>
#include <sys/resource.h>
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
// The temporary's name: a short prefix and six random letters, so that it fits beside any name
// the folder can hold.
constexpr char kTemporaryPrefix[] = ".kelo-";
constexpr std::size_t kTemporaryNameBytes = sizeof kTemporaryPrefix - 1 + 6;

std::string directoryOf(const std::string& path) {
    const std::string::size_type slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// ---- links ----

// The name a write to name reaches: each link in turn replaced by what it names (a relative one
// read against the link's folder), up to a name that is no link or does not exist. False with
// ELOOP for a chain longer than the system follows, with errno for a name that cannot be read.
// Only for asking: a writer opens the name and lets the system follow the links.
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

// Whether the system would let this process follow link, which lies in folder, with its check
// of links in folders that everyone may write (fs.protected_symlinks, taken as on): its own
// link, one in a folder not both sticky and writable by all, or one of the folder's owner.
bool mayFollow(const struct stat& link, const struct stat& folder) {
    return link.st_uid == geteuid() || (folder.st_mode & (S_ISVTX | S_IWOTH)) != (S_ISVTX | S_IWOTH) ||
           link.st_uid == folder.st_uid;
}

// openReached's answer for a name that reaches nothing: the file is to be made there.
constexpr int kAbsent = -2;

// Opens for writing what name in folder reaches, by the system's open, which follows a link
// with its own checks. Where that finds nothing (a dangling link), the links are followed one
// at a time, each held by a descriptor while it is read and its folder opened, up to the name
// that is missing: kAbsent, with folder (replaced, still owned by the caller) and name then
// naming it. -1 with errno otherwise: ELOOP once followed passes the system's limit. Without
// mayWait the open does not wait (a FIFO without a reader: ENXIO).
int openReached(int& folder, std::string& name, int& followed, bool mayWait = true) {
    for (;; ++followed) {
        if (followed > kMaxLinksFollowed) {
            errno = ELOOP;
            return -1;
        }
        const int opened = openat(folder, name.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | (mayWait ? 0 : O_NONBLOCK));
        if (opened >= 0 || errno != ENOENT) return opened;
        const int link = openat(folder, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
        if (link < 0) return errno == ENOENT ? kAbsent : -1;
        struct stat linkStatus, folderStatus;
        char text[PATH_MAX];
        ssize_t length = -1;
        if (fstat(link, &linkStatus) == 0 && fstat(folder, &folderStatus) == 0) {
            if (!S_ISLNK(linkStatus.st_mode)) errno = EAGAIN;   // put there meanwhile: opened again
            else if (!mayFollow(linkStatus, folderStatus)) errno = EACCES;
            else length = readlinkat(link, "", text, sizeof text);
        }
        close(link);
        if (length < 0 && errno == EAGAIN) continue;
        if (length < 0) return -1;
        const std::string next(text, static_cast<std::size_t>(length));
        const std::string last = next.substr(next.find_last_of('/') + 1);
        if (length == static_cast<ssize_t>(sizeof text) || last.empty() || last == "." || last == "..") {
            errno = length == static_cast<ssize_t>(sizeof text) ? ENAMETOOLONG : EISDIR;
            return -1;
        }
        const int nextFolder = openat(folder, directoryOf(next).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (nextFolder < 0) return -1;
        close(folder);
        folder = nextFolder;
        name = last;
    }
}

// ---- the question every writer asks ----

// A file without any write bit is kept also for root, whom access() would let write it.
bool isWriteProtected(int folder, const char* name, const struct stat& status) {
    return (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || faccessat(folder, name, W_OK, 0) != 0;
}

// A descriptor of this process open for writing on the file, duplicated; -1 when none is (own,
// the replacement's descriptor of it, does not count). A replacement would leave such a
// descriptor writing to a file no name reaches any more.
int heldDescriptorOf(const struct stat& file, int own = -1) {
    DIR* descriptors = opendir("/proc/self/fd");
    if (!descriptors) return -1;
    int held = -1;
    for (const dirent* entry; held < 0 && (entry = readdir(descriptors)) != nullptr;) {
        char* end = nullptr;
        const long number = std::strtol(entry->d_name, &end, 10);
        if (end == entry->d_name || *end != '\0' || number == dirfd(descriptors) || number == own) continue;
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

// A fixed table, so that the handler only reads memory and calls unlinkat, both safe in it. A
// temporary is named by its folder's descriptor, so no path is too long for the table.
struct GuardedName {
    std::atomic<int> state{0};   // kFree, kFilling, kCreating, kLive
    int folder = -1;
    char name[kTemporaryNameBytes + 1];
};
constexpr int kFree = 0, kFilling = 1, kCreating = 2, kLive = 3;
GuardedName gGuarded[kGuardedTemporaries];
// A signal that came while a temporary was being made: raised again once its openat returned.
std::atomic<int> gPendingSignal{0};
struct sigaction gPreviousInt, gPreviousTerm;

void removeGuardedAndEnd(int signal, siginfo_t* info, void* context) {
    const int error = errno;
    // A temporary being made may exist before its openat returns: the maker takes the signal
    // over and raises it again once the temporary is live. Whoever takes it acts on it.
    gPendingSignal.store(signal);
    bool creating = false;
    for (GuardedName& name : gGuarded) creating = creating || name.state.load() == kCreating;
    if (creating || gPendingSignal.exchange(0) == 0) {
        errno = error;
        return;
    }
    for (GuardedName& name : gGuarded)
        if (name.state.load() == kLive) unlinkat(name.folder, name.name, 0);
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

// An entry of the table for a temporary in folder; -1 when the table is full.
int claimGuard(int folder) {
    guardAgainstSignals();
    for (int slot = 0; slot < kGuardedTemporaries; ++slot) {
        int expected = kFree;
        if (!gGuarded[slot].state.compare_exchange_strong(expected, kFilling)) continue;
        gGuarded[slot].folder = folder;
        return slot;
    }
    return -1;
}

void unguard(int slot) {
    if (slot >= 0) gGuarded[slot].state.store(kFree);
}

// Creates name in folder, guarded from before the openat: a signal meanwhile waits until the
// entry is live (or free again) and then removes the temporary as any other.
int createGuarded(int slot, int folder, const std::string& name, mode_t mode) {
    if (slot >= 0) {
        std::memcpy(gGuarded[slot].name, name.c_str(), name.size() + 1);
        gGuarded[slot].state.store(kCreating);
    }
    const int descriptor = openat(folder, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (slot >= 0) {
        const int error = errno;
        gGuarded[slot].state.store(descriptor >= 0 ? kLive : kFilling);
        if (const int signal = gPendingSignal.exchange(0)) raise(signal);
        errno = error;
    }
    return descriptor;
}

// ---- the temporary ----

// Creates kTemporaryPrefix + six random letters in folder, with mode as creating the file would
// give it (the system applies the umask and a folder's default permissions; nothing
// process-wide changes). slot is its entry among those a signal removes (-1: none).
int createTemporary(int folder, mode_t mode, std::string& temporary, int& slot) {
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static std::atomic<unsigned> counter{0};
    temporary = std::string(kTemporaryPrefix) + "XXXXXX";
    slot = claimGuard(folder);
    for (int attempt = 0; attempt < kNameTries; ++attempt) {
        unsigned char random[6];
        if (getrandom(random, sizeof random, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof random)) {
            unsigned mixed = counter.fetch_add(1) * 2654435761u ^ static_cast<unsigned>(getpid());
            for (unsigned char& r : random) r = static_cast<unsigned char>(mixed >>= 5);
        }
        for (int i = 0; i < 6; ++i) temporary[temporary.size() - 6 + i] = kLetters[random[i] % 62];
        const int descriptor = createGuarded(slot, folder, temporary, mode);
        if (descriptor >= 0) return descriptor;
        if (errno != EEXIST) break;
    }
    const int error = errno;
    unguard(slot);
    slot = -1;
    errno = error;
    return -1;
}

// A temporary without a name, for bytes that are copied into the file: nothing is left of it
// when the run ends in any way.
int createNamelessTemporary() {
    const int descriptor = memfd_create("kelo-save", MFD_CLOEXEC);
    if (descriptor >= 0 || errno != ENOSYS) return descriptor;
    return open("/tmp", O_RDWR | O_TMPFILE | O_CLOEXEC, 0600);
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

// Whether a temporary that cannot be made beside the file means copying into the file: the
// folder may not be written. Any other failure (no space, no descriptors) would only fail again.
bool copyAfter(int error) {
    return error == EACCES || error == EPERM || error == EROFS;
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

// Room for count bytes at offset in the file, taken before any byte of it changes: false, with
// errno, when the disk, a quota or the size limit has no room. A file system that cannot
// reserve (EOPNOTSUPP) counts as room; a full disk may then cut the file.
bool reserve(int descriptor, off_t offset, off_t count) {
    struct rlimit limit;
    if (getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        static_cast<rlim_t>(offset + count) > limit.rlim_cur) {
        errno = EFBIG;
        return false;
    }
    return count == 0 || fallocate(descriptor, FALLOC_FL_KEEP_SIZE, offset, count) == 0 || errno == EOPNOTSUPP;
}

}  // namespace

FileReplacement::FileReplacement(const std::string& target) {
    if (target.empty()) {
        errno = ENOENT;
        return;
    }
    name_ = target.substr(target.find_last_of('/') + 1);
    folder_ = open(directoryOf(target).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder_ < 0) return;
    // The name is looked at once, without following a link; a link is followed only by the
    // system's own open, so nothing can change between a look and the write.
    struct stat old;
    if (name_.empty() || fstatat(folder_, name_.c_str(), &old, AT_SYMLINK_NOFOLLOW) != 0) {
        if (name_.empty()) errno = EISDIR;
        // Nothing there: the temporary takes the name (a link put there meanwhile is replaced,
        // not followed).
        if (errno == ENOENT) openTemporary(nullptr);
        return;
    }
    if (S_ISDIR(old.st_mode)) {
        errno = EISDIR;
        return;
    }
    if (S_ISREG(old.st_mode)) {
        if (isWriteProtected(folder_, name_.c_str(), old)) {
            errno = EACCES;
            return;
        }
        if (old.st_nlink == 1) heldDescriptor_ = heldDescriptorOf(old);
        if (old.st_nlink == 1 && heldDescriptor_ < 0) {
            if (openTemporary(&old) || !copyAfter(errno)) return;
            // No temporary beside it: the bytes are copied into the file itself.
            target_ = openat(folder_, name_.c_str(), O_WRONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
            if (target_ >= 0) openNamelessTemporary();
            return;
        }
    }
    openTarget(S_ISLNK(old.st_mode));
}

bool FileReplacement::openTemporary(const struct stat* old) {
    const int descriptor = createTemporary(folder_, old ? 0600 : 0666, temporary_, slot_);
    if (descriptor < 0) {
        temporary_.clear();
        return false;
    }
    file_ = !old || takeOver(descriptor, *old) ? fdopen(descriptor, "w+b") : nullptr;
    if (!file_) {
        const int error = errno;
        close(descriptor);
        dropTemporary();
        errno = error;
    }
    return file_ != nullptr;
}

void FileReplacement::openNamelessTemporary() {
    const int descriptor = createNamelessTemporary();
    file_ = descriptor >= 0 ? fdopen(descriptor, "w+b") : nullptr;
    if (!file_ && descriptor >= 0) {
        const int error = errno;
        close(descriptor);
        errno = error;
    }
}

// A link, a file with other names or one held open, a device or a pipe: the system opens the
// name, following a link with its own checks, and the bytes go to what it opened. A name that
// was no link is not followed should it have become one. A dangling link's target is made only
// once the bytes are whole (see make); here its folder is held and asked whether it may be written.
void FileReplacement::openTarget(bool link) {
    if (link) {
        madeFolder_ = fcntl(folder_, F_DUPFD_CLOEXEC, 0);
        madeName_ = name_;
        int followed = 0;
        target_ = madeFolder_ < 0 ? -1 : openReached(madeFolder_, madeName_, followed);
        if (target_ == kAbsent) {
            target_ = -1;
            if (faccessat(madeFolder_, ".", W_OK | X_OK, 0) == 0) openNamelessTemporary();
            return;
        }
        if (madeFolder_ >= 0) close(madeFolder_);
        madeFolder_ = -1;
    } else {
        target_ = openat(folder_, name_.c_str(), O_WRONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    }
    struct stat reached;
    if (target_ < 0 || fstat(target_, &reached) != 0) return;
    if ((reached.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        errno = EACCES;
        return;
    }
    if (!S_ISREG(reached.st_mode)) {
        // A device or a pipe cannot be replaced: written in place.
        file_ = fdopen(target_, "wb");
        if (file_) target_ = -1;   // the stream owns it now
        return;
    }
    if (heldDescriptor_ < 0) heldDescriptor_ = heldDescriptorOf(reached, target_);
    openNamelessTemporary();
}

FileReplacement::~FileReplacement() {
    const int error = errno;
    if (file_) std::fclose(file_);
    file_ = nullptr;
    dropTemporary();
    for (int descriptor : {heldDescriptor_, target_, madeFolder_, folder_})
        if (descriptor >= 0) close(descriptor);
    errno = error;
}

void FileReplacement::dropTemporary() {
    if (temporary_.empty()) return;
    unlinkat(folder_, temporary_.c_str(), 0);
    unguard(slot_);
    slot_ = -1;
    temporary_.clear();
}

// The temporary's bytes into the file, or where the held descriptor stands. Room for them is
// taken first, so a full disk leaves the old bytes; a SIGINT or SIGTERM meanwhile ends the run
// only once the file is whole.
bool FileReplacement::copyInto(int temporary) {
    const int destination = heldDescriptor_ >= 0 ? heldDescriptor_ : target_;
    struct stat source, file;
    if (fstat(temporary, &source) != 0 || fstat(destination, &file) != 0) return false;
    off_t at = 0;
    if (destination == heldDescriptor_) {
        // What the process wrote there through its own streams comes first.
        std::fflush(stdout);
        std::fflush(stderr);
        at = fcntl(destination, F_GETFL) & O_APPEND ? file.st_size : lseek(destination, 0, SEEK_CUR);
    }
    if (at < 0 || !reserve(destination, at, source.st_size)) return false;
    sigset_t ending, previous;
    sigemptyset(&ending);
    sigaddset(&ending, SIGINT);
    sigaddset(&ending, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &ending, &previous);
    bool copied = lseek(temporary, 0, SEEK_SET) == 0;
    char block[kCopyBlockBytes];
    for (ssize_t count; copied && (count = read(temporary, block, sizeof block)) != 0;) {
        if (count < 0 && errno == EINTR) continue;
        copied = count > 0 && writeWhole(destination, block, static_cast<std::size_t>(count));
    }
    if (copied && destination == target_) copied = ftruncate(target_, source.st_size) == 0;
    const int error = errno;
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    errno = error;
    // On the disk before the save says it saved; a crash in the middle of the copy can still
    // leave old bytes and new ones mixed.
    return copied && fsync(destination) == 0;
}

// The bytes into a new file at the end of a dangling link. It is made only now, as a new name
// (O_EXCL), and SIGINT and SIGTERM wait until it is whole or removed again, so nothing a failure
// or a signal could leave is ever seen, and only a file made here is removed, within the folder
// held since the start. Something put at the name meanwhile is written into as any file a link
// reaches; it is opened without waiting, as the signals are held back: a FIFO or device put there
// is refused, never waited on.
bool FileReplacement::make(int temporary) {
    sigset_t ending, previous;
    sigemptyset(&ending);
    sigaddset(&ending, SIGINT);
    sigaddset(&ending, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &ending, &previous);
    bool made = false;
    for (int followed = 0; target_ < 0; ++followed) {
        target_ = openat(madeFolder_, madeName_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
        made = target_ >= 0;
        if (target_ < 0 && errno == EEXIST) target_ = openReached(madeFolder_, madeName_, followed, false);
        if (target_ == -1) break;
        if (target_ == kAbsent) target_ = -1;
    }
    struct stat mine {}, there;
    bool written = target_ >= 0 && fstat(target_, &mine) == 0;
    made = made && written;   // removed only when known to be the file made here
    if (written && !made && (!S_ISREG(mine.st_mode) || (mine.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)) {
        errno = EACCES;
        written = false;
    }
    written = written && copyInto(temporary);
    const int error = errno;
    if (!written && made && fstatat(madeFolder_, madeName_.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0 &&
        there.st_dev == mine.st_dev && there.st_ino == mine.st_ino)
        unlinkat(madeFolder_, madeName_.c_str(), 0);
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    errno = error;
    return written;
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
        if (written && renameat(folder_, temporary_.c_str(), folder_, name_.c_str()) == 0) {
            unguard(slot_);
            slot_ = -1;
            temporary_.clear();
        } else if (written) {
            // A file mounted over another (EBUSY, EXDEV) or another user's in a sticky folder
            // (EPERM) cannot be renamed over: it gets the bytes copied in.
            written = (errno == EBUSY || errno == EXDEV || errno == EPERM) &&
                      (target_ = openat(folder_, name_.c_str(), O_WRONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC)) >= 0 &&
                      copyInto(fileno(file_));
        }
    } else if (written && madeFolder_ >= 0) {
        written = make(fileno(file_));
    } else if (written && target_ >= 0) {
        written = copyInto(fileno(file_));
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
    if (stat(target.c_str(), &status) == 0)
        return !S_ISDIR(status.st_mode) && !isWriteProtected(AT_FDCWD, target.c_str(), status);
    std::string path = target;
    return errno == ENOENT && followLinks(path) && access(directoryOf(path).c_str(), W_OK | X_OK) == 0;
}
