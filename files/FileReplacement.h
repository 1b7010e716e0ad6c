// files/FileReplacement.h
//
// FileReplacement: a file written whole. Every writer that writes a file at once (the model
// file, the text save, pictures, EPS, switch and debug files) goes through it; files written
// piece by piece over a longer time (appended logs, protocols held open) do not. The bytes go to
// a temporary beside the file, synced, and take the file's place only once every write and the
// close succeeded, so a full disk or a write error leaves the old bytes. What the file was stays:
// - a link stays a link: the file at the end of its chain gets the bytes (a dangling link's
//   target is made); a chain that loops is refused (ELOOP) as opening it would be;
// - the owner, group and permissions stay where the process may set them; where it may not, a
//   set-user-ID or set-group-ID bit is not carried to a file whose owner or group changed;
// - a file with other names, or one the process writes through a descriptor of its own
//   (standard output redirected to it), gets the whole temporary copied into it, so every name
//   and every descriptor sees the new bytes (the descriptor's: where it stands, nothing cut);
// - where no temporary can be made beside the file (a folder that may not be written, a name
//   too long for the temporary's suffix) the file is written in place, as are devices and
//   pipes; a file mounted over another, which cannot be renamed over, gets the copy.
// A file without any write bit, or one the process may not write, is refused, also for root.
// A run ended by SIGINT or SIGTERM leaves no temporary: a handler removes the live ones, then
// ends the run as the signal would have.
#pragma once

#include <cstdio>
#include <string>

class FileReplacement {
public:
    // Opens the stream that will become target (see above). file() is null, with errno set, when
    // nothing can be opened (see canOpen).
    explicit FileReplacement(const std::string& target);
    // Without a successful commit the temporary is removed; the target stays as it was (a
    // target written in place keeps what reached it).
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // The stream to write (binary); null when nothing could be opened.
    FILE* file() const { return file_; }
    // True when the bytes go straight into the target, without a temporary: a failure on the
    // way leaves what was written so far.
    bool writesInPlace() const { return temporary_.empty(); }
    // Flushes and closes the stream; when no write, flush or close failed, the bytes take the
    // target's place. True when the target now holds what was written; false with errno set
    // otherwise (and always when nothing was opened).
    bool commit();

    // Whether the constructor could open target, asked without opening anything: false for a
    // directory, a looping link, a file in a directory that is missing or may not be written,
    // and for an existing file that is write-protected (as above).
    static bool canOpen(const std::string& target);

private:
    bool copyInto(int temporary);   // the temporary's bytes into the target or held descriptor
    void dropTemporary();           // closes and removes the temporary, if any

    FILE* file_ = nullptr;
    std::string temporary_;    // the temporary; empty when written in place
    std::string target_;       // the file that gets the temporary's bytes
    bool renamed_ = false;     // target_ is replaced by the rename; else the bytes are copied in
    int heldDescriptor_ = -1;  // the process's own descriptor of target_, which the copy goes to
    int slot_ = -1;            // the temporary's entry among those a signal removes; -1: none
};
