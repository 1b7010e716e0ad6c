// files/FileReplacement.h
//
// FileReplacement: a file written whole. Every writer that writes a file at once (the model
// file, the text save, pictures, EPS, switch and debug files) goes through it; files written
// piece by piece over a longer time (appended logs, protocols held open) do not. A new name or
// a plain file of one name gets a temporary beside it that takes the file's place only once
// every write, its sync and the close succeeded, so a full disk, a write error, a failed sync or
// a crash leaves the old bytes or the new ones. The folder is not synced after the rename (the
// plain save makes no call for it): a crash soon after the commit can still bring back the old
// file, or no file for a new name. The name is looked at once; a link is followed by the
// system's own open, with its checks. What the file was stays:
// - a link stays a link: the file at the end of its chain gets the bytes; a chain that loops is
//   refused (ELOOP) as opening it would be. A dangling link's target is made only once the bytes
//   are whole, as a new name in a folder held since the start (the links to it followed one by
//   one, each as the system would let this process follow it), then written and synced; its
//   folder is not synced, so a crash soon after can leave the link dangling again. A failure (a
//   failed sync too) removes only the file made then, and nothing else; a file put at the name
//   meanwhile is written into as any a link reaches, and a FIFO or a device there is refused,
//   never waited on;
// - the owner, group and permissions stay where the process may set them; where it may not, a
//   set-user-ID or set-group-ID bit is not carried to a file whose owner or group changed;
// - a file reached through a link, one with other names, or one the process writes through a
//   descriptor of its own (standard output redirected to it) gets the whole temporary copied
//   into it, so every name and every descriptor sees the new bytes (the descriptor's: where it
//   stands, nothing cut); so does a file that cannot be renamed over (one mounted over another,
//   another user's in a sticky folder) or whose folder may not be written. Room for the new
//   bytes is taken before the first old byte changes, so a full disk leaves the old ones there
//   too (where the file system cannot reserve room, it may cut the file); the file is synced
//   before the commit says it saved. A failed sync fails the commit but leaves the new bytes in
//   the file, not known to be on the disk; a crash or a SIGKILL in the middle of the copy can
//   leave old bytes and new ones mixed;
// - devices and pipes are written in place.
// A file without any write bit, or one the process may not write, is refused, also for root.
// A run ended by SIGINT or SIGTERM leaves no temporary: a handler removes the live ones (one
// being made, once its openat returned), then ends the run as the signal would have; one that
// arrives while a file is being copied into or made takes effect once the file is whole.
#pragma once

#include <sys/stat.h>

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
    // True when the bytes go straight into the target (a device, a pipe), without a temporary:
    // a failure on the way leaves what was written so far.
    bool writesInPlace() const { return temporary_.empty() && target_ < 0 && madeFolder_ < 0; }
    // Flushes and closes the stream; when no write, flush or close failed, the bytes take the
    // target's place. True when the target now holds what was written, synced (see above);
    // false with errno set otherwise, and always when nothing was opened. After a false the
    // target holds its old bytes (or is not there), except one written over whose sync failed,
    // which holds the new ones, and one written in place, which holds what reached it.
    bool commit();

    // Whether the constructor could open target, asked without opening anything: false for a
    // directory, a looping link, a file in a directory that is missing or may not be written,
    // and for an existing file that is write-protected (as above).
    static bool canOpen(const std::string& target);

private:
    bool openTemporary(const struct stat* old);   // beside the file, old's owner and mode on it
    void openNamelessTemporary();                 // for bytes copied into target_
    void openTarget(bool link);                   // the system opens the name, following a link
    bool copyInto(int temporary);   // the temporary's bytes into target_ or the held descriptor
    bool make(int temporary);       // the temporary's bytes into a file made at madeName_
    void dropTemporary();           // closes and removes the temporary, if any

    FILE* file_ = nullptr;
    int folder_ = -1;          // the folder the name lies in, for every call on the name
    std::string name_;         // the name's last part, within folder_
    std::string temporary_;    // the temporary in folder_ that is renamed to name_; else empty
    int target_ = -1;          // the file the bytes are copied into; -1 when renamed or in place
    int madeFolder_ = -1;      // for a dangling link: the folder its target is made in, at commit
    std::string madeName_;     // the target's name within madeFolder_
    int heldDescriptor_ = -1;  // the process's own descriptor of the file, which the copy goes to
    int slot_ = -1;            // the temporary's entry among those a signal removes; -1: none
};
