// drawing/FileReplacement.cpp
#include "drawing/FileReplacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

namespace {

// The file a write to name reaches: the file a link names, when the link resolves; else name.
std::string resolved(const std::string& name) {
    struct stat status;
    if (lstat(name.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return name;
    char* real = realpath(name.c_str(), nullptr);
    if (!real) return name;
    std::string path = real;
    std::free(real);
    return path;
}

std::string directoryOf(const std::string& path) {
    const std::string parent = std::filesystem::path(path).parent_path().string();
    return parent.empty() ? "." : parent;
}

// How a file is written: replaced (a regular file, or none yet), in place (any other file), or
// not at all; errno says why not.
enum class Route { replace, inPlace, refused };

Route routeOf(const std::string& path) {
    struct stat status;
    if (stat(path.c_str(), &status) == 0) {
        if (S_ISDIR(status.st_mode)) {
            errno = EISDIR;
            return Route::refused;
        }
        // The rename needs only the directory's permission, so the file's own is asked here.
        if (access(path.c_str(), W_OK) != 0) return Route::refused;
        if (!S_ISREG(status.st_mode)) return Route::inPlace;
    } else if (errno != ENOENT) {
        return Route::refused;
    }
    return access(directoryOf(path).c_str(), W_OK | X_OK) == 0 ? Route::replace : Route::refused;
}

// The replacement keeps the old file's permissions; a new file gets what creating it would give.
mode_t modeFor(const std::string& path) {
    struct stat old;
    if (stat(path.c_str(), &old) == 0) return old.st_mode & 07777;
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

}  // namespace

FileReplacement::FileReplacement(const std::string& target) {
    const std::string path = resolved(target);
    const Route route = routeOf(path);
    if (route == Route::refused) return;
    if (route == Route::inPlace) {
        file_ = std::fopen(path.c_str(), "wb");
        if (file_) path_ = path;
        return;
    }
    std::string temporary = path + ".XXXXXX";
    const int descriptor = mkostemp(&temporary[0], O_CLOEXEC);
    if (descriptor < 0) return;
    file_ = fchmod(descriptor, modeFor(path)) == 0 ? fdopen(descriptor, "wb") : nullptr;
    if (!file_) {
        const int error = errno;
        close(descriptor);
        unlink(temporary.c_str());
        errno = error;
        return;
    }
    path_ = temporary;
    target_ = path;
}

FileReplacement::~FileReplacement() {
    const int error = errno;
    if (file_) std::fclose(file_);
    if (!target_.empty()) unlink(path_.c_str());
    errno = error;
}

bool FileReplacement::commit() {
    if (!file_) {
        if (errno == 0) errno = EBADF;
        return false;
    }
    bool written = std::fflush(file_) == 0 && !std::ferror(file_);
    if (!written && errno == 0) errno = EIO;
    int error = errno;
    if (std::fclose(file_) != 0 && written) {
        written = false;
        error = errno;
    }
    file_ = nullptr;
    if (written && !target_.empty() && std::rename(path_.c_str(), target_.c_str()) != 0) {
        written = false;
        error = errno;
    }
    if (!written && !target_.empty()) unlink(path_.c_str());
    target_.clear();
    path_.clear();
    if (!written) errno = error;
    return written;
}

bool FileReplacement::canOpen(const std::string& target) {
    return routeOf(resolved(target)) != Route::refused;
}
