// drawing/FileReplacement.h
//
// FileReplacement: a file written whole. The bytes go to a temporary file beside the target,
// which is renamed over the target only once every write and the close succeeded, so a full disk
// or a write error leaves the old file byte for byte. Every writer that writes a file at once
// (text save, pictures, EPS, switch and debug files) goes through it; files written piece by
// piece over a longer time (appended logs, protocols held open) do not.
#pragma once

#include <cstdio>
#include <string>

class FileReplacement {
public:
    // Opens the stream that will become target: a temporary in target's directory, or target
    // itself when that exists and is no regular file (a device or a pipe cannot be replaced, it
    // is written in place). A link is followed: the file it names is replaced. file() is null,
    // with errno set, when nothing can be opened (see canOpen).
    explicit FileReplacement(const std::string& target);
    // Without a successful commit the temporary is removed; the target stays as it was.
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // The stream to write (binary); null when nothing could be opened.
    FILE* file() const { return file_; }
    // Flushes and closes the stream; when no write, flush or close failed, the temporary takes
    // the target's place. True when the target now holds what was written; false with errno set
    // otherwise (and always when nothing was opened).
    bool commit();

    // Whether the constructor could open target, asked without opening anything: false for a
    // directory, for a file in a directory that is missing or may not be written, and for an
    // existing file without write permission.
    static bool canOpen(const std::string& target);

private:
    FILE* file_ = nullptr;
    std::string path_;        // the temporary, or the target when written in place
    std::string target_;      // the file to replace, a link's target; empty when in place
};
