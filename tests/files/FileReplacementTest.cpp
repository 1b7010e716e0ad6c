// tests/files/FileReplacementTest.cpp
//
// What a replacement keeps of the file it replaces: a link stays a link to the file that now
// holds the new bytes, the old permissions, owner and other names stay, a device is written in
// place and stays a device; where no temporary can be made beside it the file is written into;
// a full disk leaves every name with the old bytes or the new ones whole; a name that cannot be
// opened opens nothing and leaves nothing behind, nor does a run ended by a signal; a link put
// at the name after it was looked at is not followed; a failed save removes only a file it made,
// and never waits on a FIFO with the signals held back. Every expected value is read back from
// the file system (stat, readlink) or is the bytes written before.
#include "files/FileReplacement.h"

#include "support/BoundedChild.h"
#include "support/Scratch.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The calls on names and the writes the writer makes are wrapped at link time (see this
// folder's CMakeLists), so a test can act between two of them as another process could.
// Unarmed, each wrapper only passes its call on.
namespace window {
// At the lookAt-th call that names a file called name (counting from 1), act runs first; a
// name ending in '*' stands for every name that begins with what comes before it.
std::string name;
int lookAt = 0;
int looks = 0;
bool afterTheCall = false;   // act runs once the call returned instead (openat only)
std::function<void()> act;
// At the writeAt-th write into the file with this identity, SIGTERM is raised first.
dev_t writtenDevice = 0;
ino_t writtenInode = 0;
int writeAt = 0;
int writes = 0;
// While watchingSyncs, the files synced since their last write, by identity.
bool watchingSyncs = false;
std::vector<std::pair<dev_t, ino_t>> synced;
// While failingSyncs, every fsync fails (EIO) without syncing.
bool failingSyncs = false;

bool named(const char* path) {
    const char* slash = std::strrchr(path, '/');
    const std::string last = slash ? slash + 1 : path;
    return !name.empty() && name.back() == '*' ? last.compare(0, name.size() - 1, name, 0, name.size() - 1) == 0
                                                : last == name;
}

void look(const char* path, bool after = false) {
    if (lookAt == 0 || !path || after != afterTheCall) return;
    if (named(path) && ++looks == lookAt) act();
}

// Records a sync of descriptor, or forgets it on a write.
void noteSync(int descriptor, bool isSync) {
    struct stat status;
    if (!watchingSyncs || fstat(descriptor, &status) != 0) return;
    const std::pair<dev_t, ino_t> file{status.st_dev, status.st_ino};
    synced.erase(std::remove(synced.begin(), synced.end(), file), synced.end());
    if (isSync) synced.push_back(file);
}
}  // namespace window

extern "C" {
int __real_stat(const char*, struct stat*);
int __real_lstat(const char*, struct stat*);
int __real_fstatat(int, const char*, struct stat*, int);
ssize_t __real_readlink(const char*, char*, size_t);
int __real_open(const char*, int, ...);
int __real_openat(int, const char*, int, ...);
int __real_rename(const char*, const char*);
int __real_renameat(int, const char*, int, const char*);
ssize_t __real_write(int, const void*, size_t);
int __real_fsync(int);

int __wrap_stat(const char* path, struct stat* status) {
    window::look(path);
    return __real_stat(path, status);
}
int __wrap_lstat(const char* path, struct stat* status) {
    window::look(path);
    return __real_lstat(path, status);
}
int __wrap_fstatat(int folder, const char* path, struct stat* status, int flags) {
    window::look(path);
    return __real_fstatat(folder, path, status, flags);
}
ssize_t __wrap_readlink(const char* path, char* text, size_t size) {
    window::look(path);
    return __real_readlink(path, text, size);
}
int __wrap_open(const char* path, int flags, mode_t mode) {
    window::look(path);
    return __real_open(path, flags, mode);
}
int __wrap_openat(int folder, const char* path, int flags, mode_t mode) {
    window::look(path);
    const int descriptor = __real_openat(folder, path, flags, mode);
    const int error = errno;
    window::look(path, true);
    errno = error;
    return descriptor;
}
int __wrap_rename(const char* from, const char* to) {
    window::look(to);
    return __real_rename(from, to);
}
int __wrap_renameat(int fromFolder, const char* from, int toFolder, const char* to) {
    window::look(to);
    return __real_renameat(fromFolder, from, toFolder, to);
}
ssize_t __wrap_write(int descriptor, const void* bytes, size_t count) {
    struct stat status;
    if (window::writeAt > 0 && fstat(descriptor, &status) == 0 && status.st_dev == window::writtenDevice &&
        status.st_ino == window::writtenInode && ++window::writes == window::writeAt)
        raise(SIGTERM);
    window::noteSync(descriptor, false);
    return __real_write(descriptor, bytes, count);
}
int __wrap_fsync(int descriptor) {
    if (window::failingSyncs) {
        errno = EIO;
        return -1;
    }
    const int result = __real_fsync(descriptor);
    if (result == 0) window::noteSync(descriptor, true);
    return result;
}
}

namespace {

using kelo::test::readFile;
using kelo::test::writeFile;

// The user and group the tests that drop root become ("nobody" on Debian).
constexpr uid_t kOtherUser = 65534;
constexpr gid_t kOtherGroup = 65534;

// Names a table's test after its case.
struct ByName {
    template <class Info>
    std::string operator()(const Info& info) const {
        return info.param.name;
    }
};

// Writes text through a replacement of target; true when committed.
bool replace(const std::string& target, const std::string& text) {
    FileReplacement out(target);
    return out.file() && std::fputs(text.c_str(), out.file()) >= 0 && out.commit();
}

// The same with the file size limit set to limit only before the commit, so that the bytes,
// which wait in memory under the same limit, are whole; run it in a child.
bool replaceWithLimitAtCommit(const std::string& target, const std::string& text, rlim_t limit) {
    std::signal(SIGXFSZ, SIG_IGN);
    FileReplacement out(target);
    if (!out.file() || std::fputs(text.c_str(), out.file()) < 0 || std::fflush(out.file()) != 0) return false;
    const rlimit bound{limit, limit};
    return setrlimit(RLIMIT_FSIZE, &bound) == 0 && out.commit();
}

// The names in a folder, sorted.
std::vector<std::string> entries(const std::string& folder = ".") {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

bool isLink(const std::string& name) {
    struct stat status {};
    return lstat(name.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

std::string linkText(const std::string& name) {
    char text[4096];
    const ssize_t length = readlink(name.c_str(), text, sizeof text);
    return length < 0 ? "" : std::string(text, std::size_t(length));
}

struct stat statusOf(const std::string& name) {
    struct stat status {};
    stat(name.c_str(), &status);
    return status;
}

void shell(const std::string& command) {
    ASSERT_EQ(kelo::test::runProgram({"sh", "-c", command}).exitCode, 0) << command;
}

// Runs work in a forked child as the other user (and its group); its result, or -1.
int asOtherUser(const std::function<int()>& work) {
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        if (setgroups(0, nullptr) != 0 || setgid(kOtherGroup) != 0 || setuid(kOtherUser) != 0) _exit(126);
        _exit(work());
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// Runs work in a forked child with a mount namespace of its own, so that nothing outside the
// test sees its mounts; work's result, 77 when the child cannot have one (needs root), or -1.
int inOwnMountNamespace(const std::function<int()>& work) {
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) _exit(77);
        _exit(work());
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

TEST(FileReplacementTest, ALinkStaysALinkToTheFileThatNowHoldsTheBytes) {
    writeFile("real.txt", "old");
    ASSERT_EQ(symlink("real.txt", "link.txt"), 0);
    ASSERT_TRUE(replace("link.txt", "new"));
    EXPECT_TRUE(isLink("link.txt"));
    EXPECT_EQ(readFile("real.txt"), "new");
    EXPECT_EQ(entries(), (std::vector<std::string>{"link.txt", "real.txt"}));
}

// A dangling link or a chain of them used to become a regular file, the target never made; a
// looping one too. Each link now stays as it was and the end of the chain gets the bytes, a
// relative link read against its own folder; a loop is refused as opening it is.
struct LinkCase {
    const char* name;
    const char* setup;                    // shell commands in the scratch folder
    const char* written;                  // the name written to
    std::vector<std::string> links;       // names that must still be links, with their texts
    std::vector<std::string> linkTexts;
    const char* holder;                   // the file that holds the new bytes; null: refused
    int error;                            // errno when refused
};
void PrintTo(const LinkCase& c, std::ostream* out) { *out << c.name; }

const LinkCase kLinkCases[] = {
    {"dangling", "mkdir real && ln -s real/none l", "l", {"l"}, {"real/none"}, "real/none", 0},
    {"chain_relative_to_each_folder", "mkdir d && echo old > d/c.txt && ln -s c.txt d/b && ln -s d/b a", "a",
     {"a", "d/b"}, {"d/b", "c.txt"}, "d/c.txt", 0},
    {"dangling_chain", "mkdir d && ln -s c.txt d/b && ln -s d/b a", "a", {"a", "d/b"}, {"d/b", "c.txt"},
     "d/c.txt", 0},
    {"absolute", "mkdir d && ln -s \"$PWD/d/c.txt\" a", "a", {"a"}, {}, "d/c.txt", 0},
    {"loop_of_one", "ln -s loop loop", "loop", {"loop"}, {"loop"}, nullptr, ELOOP},
    {"loop_of_two", "ln -s b a && ln -s a b", "a", {"a", "b"}, {"b", "a"}, nullptr, ELOOP},
};

class LinkTest : public ::testing::TestWithParam<LinkCase> {};

TEST_P(LinkTest, ALinkStaysALink) {
    const LinkCase& c = GetParam();
    shell(c.setup);
    const std::vector<std::string> before = entries();
    errno = 0;
    FileReplacement out(c.written);
    const int error = errno;
    if (out.file()) std::fputs("new", out.file());
    const bool written = out.commit();
    EXPECT_EQ(written, c.holder != nullptr);
    for (std::size_t i = 0; i < c.links.size(); ++i) {
        EXPECT_TRUE(isLink(c.links[i])) << c.links[i];
        if (i < c.linkTexts.size()) {
            EXPECT_EQ(linkText(c.links[i]), c.linkTexts[i]) << c.links[i];
        }
    }
    if (c.holder) {
        EXPECT_EQ(readFile(c.holder), "new");
    } else {
        EXPECT_EQ(error, c.error);
        EXPECT_FALSE(FileReplacement::canOpen(c.written));
        EXPECT_EQ(entries(), before);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, LinkTest, ::testing::ValuesIn(kLinkCases), ByName());

TEST(FileReplacementTest, TheOldPermissionsStay) {
    writeFile("private.txt", "old");
    ASSERT_EQ(chmod("private.txt", 0640), 0);
    ASSERT_TRUE(replace("private.txt", "new"));
    EXPECT_EQ(statusOf("private.txt").st_mode & 07777, 0640u);
    EXPECT_EQ(readFile("private.txt"), "new");
}

// Root saving over another user's set-user-ID file left a set-user-ID file of root's. Root
// keeps the owner and the group; a user who cannot give the file its owner back gets it
// without the set-ID bits.
TEST(FileReplacementTest, TheOwnerStaysOrTheSetIdBitsGo) {
    if (geteuid() != 0) GTEST_SKIP() << "changing a file's owner needs root";
    ASSERT_EQ(chmod(".", 0777), 0);
    writeFile("other.txt", "old");
    ASSERT_EQ(chown("other.txt", kOtherUser, kOtherGroup), 0);
    ASSERT_EQ(chmod("other.txt", 04755), 0);
    ASSERT_TRUE(replace("other.txt", "new"));
    struct stat status = statusOf("other.txt");
    EXPECT_EQ(status.st_uid, kOtherUser);
    EXPECT_EQ(status.st_gid, kOtherGroup);
    EXPECT_EQ(status.st_mode & 07777, 04755u);
    EXPECT_EQ(readFile("other.txt"), "new");

    // Root's file, writable by all, saved by the other user: the new file is the other user's.
    writeFile("roots.txt", "old");
    ASSERT_EQ(chmod("roots.txt", 06777), 0);
    EXPECT_EQ(asOtherUser([] { return replace("roots.txt", "new") ? 0 : 1; }), 0);
    status = statusOf("roots.txt");
    EXPECT_EQ(status.st_uid, kOtherUser);
    EXPECT_EQ(status.st_mode & 07777, 0777u);
    EXPECT_EQ(readFile("roots.txt"), "new");
}

// A name too long for a suffix of its own once took no temporary and was written in place; its
// temporary's name no longer grows with it, so it is replaced as any other: a new file.
TEST(FileReplacementTest, ALongNameIsReplacedAsAnyOther) {
    const std::string longName(255, 'n');   // NAME_MAX
    writeFile(longName, "old");
    const ino_t old = statusOf(longName).st_ino;
    ASSERT_TRUE(replace(longName, "new"));
    EXPECT_EQ(readFile(longName), "new");
    EXPECT_NE(statusOf(longName).st_ino, old);
    EXPECT_EQ(entries(), std::vector<std::string>{longName});
}

// A file the other user may write, in a folder of root's that the user may not write (0755) or
// that is sticky (01777, where the rename over root's file is refused with EPERM): the bytes
// are written into the file, which stays root's. The sticky folder's save used to fail.
TEST(FileReplacementTest, AFileInAFolderOfAnotherUserIsWrittenInto) {
    if (geteuid() != 0) GTEST_SKIP() << "a folder of another user needs a second user";
    ASSERT_EQ(chmod(".", 0755), 0);
    for (const auto& [folder, mode] : {std::pair{"closed", 0755}, std::pair{"sticky", 01777}}) {
        SCOPED_TRACE(folder);
        const std::string file = std::string(folder) + "/t.txt";
        ASSERT_EQ(mkdir(folder, 0755), 0);
        ASSERT_EQ(chmod(folder, mode), 0);
        writeFile(file, "old");
        ASSERT_EQ(chmod(file.c_str(), 0666), 0);
        EXPECT_EQ(asOtherUser([&file] { return replace(file, "new") ? 0 : 1; }), 0);
        EXPECT_EQ(readFile(file), "new");
        EXPECT_EQ(statusOf(file).st_uid, 0u);
        EXPECT_EQ(entries(folder), std::vector<std::string>{"t.txt"});
    }
    // A new file in the closed folder is refused, with the folder's error.
    EXPECT_EQ(asOtherUser([] {
        FileReplacement out("closed/new.txt");
        return out.file() == nullptr && errno == EACCES ? 0 : 1;
    }), 0);
}

// A file with a second name, or one the process writes through a descriptor of its own, used
// to be renamed over: the other name kept the old bytes, and the descriptor wrote on into a
// file no name reached. Both now see the new bytes; the descriptor's go on after them.
TEST(FileReplacementTest, OtherNamesAndOwnDescriptorsSeeTheNewBytes) {
    writeFile("first.txt", "old");
    ASSERT_EQ(link("first.txt", "second.txt"), 0);
    ASSERT_TRUE(replace("first.txt", "new"));
    EXPECT_EQ(readFile("second.txt"), "new");
    EXPECT_EQ(statusOf("first.txt").st_ino, statusOf("second.txt").st_ino);

    const int log = open("log.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(log, 0);
    ASSERT_EQ(write(log, "before\n", 7), 7);
    ASSERT_TRUE(replace("log.txt", "saved\n"));
    ASSERT_TRUE(replace("/proc/self/fd/" + std::to_string(log), "again\n"));
    ASSERT_EQ(write(log, "after\n", 6), 6);
    close(log);
    EXPECT_EQ(readFile("log.txt"), "before\nsaved\nagain\nafter\n");
    EXPECT_EQ(entries(), (std::vector<std::string>{"first.txt", "log.txt", "second.txt"}));
}

// A file mounted over another, as a container mounts one file, cannot be renamed over (EBUSY):
// the save used to fail. It now gets the bytes copied in. The mount lives in a child's own
// mount namespace, so nothing outside the test sees it.
TEST(FileReplacementTest, AFileMountedOverAnotherGetsTheBytes) {
    writeFile("source.txt", "old");
    writeFile("mounted.txt", "covered");
    const int result = inOwnMountNamespace([] {
        if (mount("source.txt", "mounted.txt", nullptr, MS_BIND, nullptr) != 0) return 77;
        return replace("mounted.txt", "new") && readFile("mounted.txt") == "new" ? 0 : 1;
    });
    if (result == 77) GTEST_SKIP() << "no mount namespace of its own here (needs root)";
    EXPECT_EQ(result, 0);
    EXPECT_EQ(readFile("source.txt"), "new");
    EXPECT_EQ(readFile("mounted.txt"), "covered");
    EXPECT_EQ(entries(), (std::vector<std::string>{"mounted.txt", "source.txt"}));
}

// A save that cannot be renamed into place copies the new bytes into the file; it used to cut
// the file first, so a disk with room for the temporary but not for a second copy was left
// with neither the old bytes nor the new ones, as was a full disk under a name too long for
// the temporary's suffix, which was written in place. Each case runs on a small disk of its own
// (a tmpfs in a child's mount namespace), once with room for the new bytes once, once without:
// the save either succeeds and every name holds the new bytes, or fails and every name holds the
// old ones and the disk holds what it held.
struct FullDiskCase {
    const char* name;
    std::function<bool()> setup;      // in the child, the disk mounted at "disk"; false: cannot
    const char* saved;                // the name saved to
    std::vector<const char*> holders; // names that hold kOldText before, the new bytes after
    bool asOtherUser = false;         // saved by the other user
    bool holdersNew = false;          // the holders do not exist before
};
void PrintTo(const FullDiskCase& c, std::ostream* out) { *out << c.name; }

const std::string kOldText = "old\n";
const std::string kLongName = "disk/" + std::string(250, 'n');   // legal: NAME_MAX is 255

bool oldFile(const char* name) {
    writeFile(name, kOldText);
    return readFile(name) == kOldText;
}

const FullDiskCase kFullDiskCases[] = {
    {"other_name", [] { return oldFile("disk/t") && link("disk/t", "disk/t2") == 0; }, "disk/t",
     {"disk/t", "disk/t2"}},
    // Held where it starts, so the new bytes go over the old ones.
    {"held_open", [] { return oldFile("disk/t") && open("disk/t", O_WRONLY) >= 0; }, "disk/t", {"disk/t"}},
    // The mount point lies outside the small disk, so the temporary beside it is written whole.
    {"bind_mounted",
     [] {
         writeFile("m", "covered");
         return oldFile("disk/t") && mount("disk/t", "m", nullptr, MS_BIND, nullptr) == 0;
     },
     "m", {"m", "disk/t"}},
    {"folder_not_writable",
     [] {
         return chmod(".", 0755) == 0 && oldFile("disk/t") && chmod("disk/t", 0666) == 0 && chmod("disk", 0755) == 0;
     },
     "disk/t", {"disk/t"}, true},
    {"long_name", [] { return oldFile(kLongName.c_str()); }, kLongName.c_str(), {kLongName.c_str()}},
    {"through_a_link", [] { return oldFile("disk/t") && symlink("t", "disk/l") == 0; }, "disk/l", {"disk/t"}},
    // Nothing existed at the link's end: after a failure nothing is there either.
    {"dangling_link", [] { return symlink("t", "disk/l") == 0; }, "disk/l", {"disk/t"}, false, true},
};

// The disk's size and the size of the new bytes.
struct DiskRoom {
    const char* name;
    const char* mountOptions;
    std::size_t newBytes;
    bool fits;   // the new bytes fit on the disk once
};
void PrintTo(const DiskRoom& room, std::ostream* out) { *out << room.name; }
const DiskRoom kDiskRooms[] = {{"room_for_one_copy", "size=96k,mode=0777", 56 * 1024, true},
                               {"no_room", "size=64k,mode=0777", 256 * 1024, false}};

class FullDiskTest : public ::testing::TestWithParam<std::tuple<FullDiskCase, DiskRoom>> {};

TEST_P(FullDiskTest, EveryNameHoldsTheOldBytesOrTheNew) {
    const auto& [c, room] = GetParam();
    // Bits of the child's result: 1 the save succeeded where it cannot, 2 a name holds neither
    // the old bytes nor the new ones (or not what the result says), 4 the disk holds other names.
    const int result = inOwnMountNamespace([&c = c, &room = room] {
        if (mkdir("disk", 0755) != 0 || mount("tmpfs", "disk", "tmpfs", 0, room.mountOptions) != 0 || !c.setup())
            return 77;
        std::vector<std::string> names = entries("disk");
        const std::string text(room.newBytes, 'n');
        const bool saved = c.asOtherUser ? asOtherUser([&] { return replace(c.saved, text) ? 0 : 1; }) == 0
                                         : replace(c.saved, text);
        int found = saved && !room.fits ? 1 : 0;
        for (const char* name : c.holders) {
            if (readFile(name) != (saved ? text : c.holdersNew ? "" : kOldText)) found |= 2;
            if (saved && c.holdersNew) names.push_back(std::filesystem::path(name).filename());
        }
        std::sort(names.begin(), names.end());
        if (entries("disk") != names) found |= 4;
        return found;
    });
    if (result == 77) GTEST_SKIP() << "no tmpfs in a mount namespace of its own here (needs root)";
    EXPECT_EQ(result, 0) << "1: saved without room, 2: a name holds neither the old bytes nor the new, 4: names changed";
}

INSTANTIATE_TEST_SUITE_P(Table, FullDiskTest, ::testing::Combine(::testing::ValuesIn(kFullDiskCases), ::testing::ValuesIn(kDiskRooms)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

// A size limit is no room either: a save that would take the file held open past it fails
// before a byte reaches the file. The copy used to stop at the limit, half the save appended.
TEST(FileReplacementTest, ASaveThatWouldPassTheSizeLimitLeavesTheFile) {
    const std::string before(900, 'o');
    writeFile("log.txt", before);
    const kelo::test::ChildOutcome outcome = kelo::test::runBoundedChild(RLIMIT_FSIZE, 1024, [] {
        std::signal(SIGXFSZ, SIG_IGN);
        const int log = open("log.txt", O_WRONLY | O_APPEND);
        return log >= 0 && !replace("log.txt", std::string(200, 'n')) ? 0 : 1;
    });
    EXPECT_TRUE(outcome.exited && outcome.code == 0) << outcome.describe();
    EXPECT_EQ(readFile("log.txt"), before);
}

// Arms the window: act runs at the lookAt-th call on name (after it with afterTheCall).
void actAt(const std::string& name, int lookAt, std::function<void()> act, bool afterTheCall = false) {
    window::name = name;
    window::looks = 0;
    window::lookAt = lookAt;
    window::afterTheCall = afterTheCall;
    window::act = std::move(act);
}

// Root saving to a name that does not exist in a folder everyone may write looked twice: once
// to see nothing there, once to follow links by hand. A link to a root file that another user
// put there between the two was followed, and the root file replaced. The name is now looked at
// once; a link put there later is replaced by the save, not followed. A file with a second name
// is opened without following a link: in a folder of the other user, whose link the system
// would follow, one put in its place just before that open leaves root's file as it was.
struct LateLinkCase {
    const char* name;
    const char* folder;   // root's, or the other user's (mode 0755)
    bool othersFolder;
    bool secondName;      // "out" is a file with a second name before the save; else nothing
};
void PrintTo(const LateLinkCase& c, std::ostream* out) { *out << c.name; }

class LateLinkTest : public ::testing::TestWithParam<LateLinkCase> {};

TEST_P(LateLinkTest, ALinkPutThereAfterTheLookIsNotFollowed) {
    if (geteuid() != 0) GTEST_SKIP() << "the link of another user needs root";
    const LateLinkCase& c = GetParam();
    const std::string folder = c.folder, out = folder + "/out";
    ASSERT_EQ(chmod(".", 0755), 0);
    ASSERT_EQ(mkdir(c.folder, 0755), 0);
    ASSERT_EQ(c.othersFolder ? chown(c.folder, kOtherUser, kOtherGroup) : chmod(c.folder, 01777), 0);
    if (c.secondName) {
        writeFile(out, "old");
        ASSERT_EQ(link(out.c_str(), (out + "2").c_str()), 0);
        ASSERT_EQ(chown(out.c_str(), kOtherUser, kOtherGroup), 0);
    }
    writeFile("V", "root's own");
    ASSERT_EQ(chmod("V", 0600), 0);
    const ino_t inode = statusOf("V").st_ino;
    const std::string victim = kelo::test::scratchDir() + "/V";
    // The second call on the name: the rename of the temporary, or the open of the file.
    actAt("out", 2, [&victim, &out] {
        if ((unlink(out.c_str()) != 0 && errno != ENOENT) || symlink(victim.c_str(), out.c_str()) != 0 ||
            lchown(out.c_str(), kOtherUser, kOtherGroup) != 0)
            std::abort();
    });
    const bool saved = replace(out, "saved by root");
    window::lookAt = 0;
    EXPECT_GE(window::looks, 2) << "the link was never put there";
    EXPECT_EQ(readFile("V"), "root's own");
    EXPECT_EQ(statusOf("V").st_ino, inode);
    if (saved) {
        EXPECT_FALSE(isLink(out));
        EXPECT_EQ(readFile(out), "saved by root");
    }
}

const LateLinkCase kLateLinkCases[] = {{"nothing_there_in_a_sticky_folder", "S", false, false},
                                       {"second_name_in_a_folder_of_the_other_user", "U", true, true}};
INSTANTIATE_TEST_SUITE_P(Table, LateLinkTest, ::testing::ValuesIn(kLateLinkCases), ByName());

// A save through a dangling link made the link's end by opening the link a second time, with
// O_CREAT, took whatever that opened for a file of its own making and removed it when the save
// failed. Another user who swapped a folder of the link's path for a link to root's folder
// between the two opens had root's file removed. The end is now made only at commit, as a new
// name in the folder held since the start; a file found there is written into as any file a
// link reaches, never removed. A link is followed by hand only where the system would follow
// it: not another user's, put in a sticky folder after the system's open found nothing there.
struct RedirectCase {
    const char* name;
    const char* linkText;     // of root's link "l", whose end does not exist
    const char* watched;      // the other user acts before the lookAt-th call on this name
    int lookAt;
    const char* otherLink;    // the other user's link put there: its name and its text
    const char* otherText;
    bool swapFolder;          // A/sub is moved away first, the link taking its place
    mode_t victimMode;        // of root's V/t
    rlim_t sizeLimit;         // at the commit, which passes it
};
void PrintTo(const RedirectCase& c, std::ostream* out) { *out << c.name; }

const RedirectCase kRedirectCases[] = {
    {"folder_swapped_file_write_protected", "A/sub/t", "l", 3, "A/sub", "../V", true, 0444, RLIM_INFINITY},
    {"folder_swapped_save_past_the_size_limit", "A/sub/t", "l", 3, "A/sub", "../V", true, 0600, 1024},
    {"link_put_in_a_sticky_folder", "S/t", "t", 2, "S/t", "../V/t", false, 0600, RLIM_INFINITY},
};

class RedirectTest : public ::testing::TestWithParam<RedirectCase> {};

TEST_P(RedirectTest, AFailedSaveThroughADanglingLinkRemovesNoOtherFile) {
    if (geteuid() != 0) GTEST_SKIP() << "another user's folder needs root";
    const RedirectCase& c = GetParam();
    ASSERT_EQ(chmod(".", 0755), 0);
    ASSERT_EQ(mkdir("V", 0755), 0);
    writeFile("V/t", "root's own");
    ASSERT_EQ(chmod("V/t", c.victimMode), 0);
    const struct stat victim = statusOf("V/t");
    for (const char* folder : {"A", "A/sub"}) {
        ASSERT_EQ(mkdir(folder, 0755), 0);
        ASSERT_EQ(chown(folder, kOtherUser, kOtherGroup), 0);
    }
    ASSERT_EQ(mkdir("S", 0755), 0);
    ASSERT_EQ(chmod("S", 01777), 0);
    ASSERT_EQ(symlink(c.linkText, "l"), 0);
    const kelo::test::ChildOutcome outcome = kelo::test::runBoundedChild(RLIMIT_FSIZE, RLIM_INFINITY, [&c] {
        actAt(c.watched, c.lookAt, [&c] {
            if (asOtherUser([&c] {
                    return (!c.swapFolder || rename("A/sub", "A/away") == 0) && symlink(c.otherText, c.otherLink) == 0 ? 0 : 1;
                }) != 0)
                std::abort();
        });
        const bool saved = replaceWithLimitAtCommit("l", std::string(4096, 'n'), c.sizeLimit);
        return window::looks < c.lookAt ? 2 : saved ? 1 : 0;
    });
    EXPECT_TRUE(outcome.exited && outcome.code == 0) << outcome.describe() << " (1: saved, 2: never acted)";
    EXPECT_EQ(readFile("V/t"), "root's own");
    EXPECT_EQ(statusOf("V/t").st_ino, victim.st_ino);
    EXPECT_EQ(statusOf("V/t").st_mode, victim.st_mode);
    EXPECT_TRUE(isLink("l"));
}

INSTANTIATE_TEST_SUITE_P(Table, RedirectTest, ::testing::ValuesIn(kRedirectCases), ByName());

// A signal that came as a file was being made: a temporary whose openat had made it but not yet
// returned was left beside the file, the table of temporaries not told yet. The wrapper raises
// SIGTERM as that openat returns. A dangling link's end is made at commit, where the signal
// waits until the file is whole.
struct MadeSignalCase {
    const char* name;
    const char* setup;     // shell commands in the scratch folder
    const char* target;
    const char* made;      // the signal comes as the made-th call on this name returns
    int madeAt;
    std::vector<std::string> left;   // the names there after the run
    const char* holder;    // the file that holds the new bytes, or kept "old"
    bool holdsNew;
};
void PrintTo(const MadeSignalCase& c, std::ostream* out) { *out << c.name; }

const MadeSignalCase kMadeSignalCases[] = {
    {"temporary", "echo old > kept.txt", "kept.txt", ".kelo-*", 1, {"kept.txt"}, "kept.txt", false},
    // Looked at twice when the save starts (nothing there), made at the commit.
    {"dangling_links_end", "ln -s x l", "l", "x", 3, {"l", "x"}, "x", true},
};

class MadeSignalTest : public ::testing::TestWithParam<MadeSignalCase> {};

TEST_P(MadeSignalTest, ASignalAsAFileIsMadeLeavesNoTemporary) {
    const MadeSignalCase& c = GetParam();
    shell(c.setup);
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        actAt(c.made, c.madeAt, [] { raise(SIGTERM); }, true);
        replace(c.target, "new");
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    EXPECT_EQ(entries(), c.left);
    EXPECT_EQ(readFile(c.holder), c.holdsNew ? "new" : "old\n");
}

INSTANTIATE_TEST_SUITE_P(Table, MadeSignalTest, ::testing::ValuesIn(kMadeSignalCases), ByName());

// A save written over the file itself was never synced, so a crash after the save said it
// saved could still lose the bytes. The wrapped fsync notes each file synced since its last
// write: after the commit, the file that holds the bytes is one of them.
struct SyncCase {
    const char* name;
    const char* setup;    // shell commands in the scratch folder
    const char* target;
    bool held;            // the test holds "t" open for writing
    const char* unsynced; // what "t" holds after a save whose sync failed; null: no "t"
};
void PrintTo(const SyncCase& c, std::ostream* out) { *out << c.name; }

const SyncCase kSyncCases[] = {
    {"renamed_into_place", "echo old > t", "t", false, "old\n"},
    {"through_a_link", "echo old > t && ln -s t l", "l", false, "new"},
    {"second_name", "echo old > t && ln t t2", "t", false, "new"},
    {"held_open", "echo old > t", "t", true, "new"},
    {"dangling_links_end", "ln -s t l", "l", false, nullptr},
};

class SyncTest : public ::testing::TestWithParam<SyncCase> {};

TEST_P(SyncTest, WhatIsWrittenOverIsSyncedBeforeTheSaveSaysSo) {
    const SyncCase& c = GetParam();
    shell(c.setup);
    const int held = c.held ? open("t", O_WRONLY | O_TRUNC) : -1;
    window::synced.clear();
    window::watchingSyncs = true;
    const bool saved = replace(c.target, "new");
    window::watchingSyncs = false;
    if (held >= 0) close(held);
    ASSERT_TRUE(saved);
    EXPECT_EQ(readFile("t"), "new");
    const struct stat file = statusOf("t");
    EXPECT_NE(std::find(window::synced.begin(), window::synced.end(), std::pair{file.st_dev, file.st_ino}),
              window::synced.end());
}

// A failed sync fails the save. A temporary not synced never takes the file's place, and a file
// made at a dangling link's end is removed again; a file written over keeps the new bytes, which
// cannot be taken back. The wrapped fsync fails without syncing.
TEST_P(SyncTest, AFailedSyncFailsTheSave) {
    const SyncCase& c = GetParam();
    shell(c.setup);
    const int held = c.held ? open("t", O_WRONLY | O_TRUNC) : -1;
    const std::vector<std::string> before = entries();
    window::failingSyncs = true;
    const bool saved = replace(c.target, "new");
    window::failingSyncs = false;
    if (held >= 0) close(held);
    EXPECT_FALSE(saved);
    EXPECT_EQ(entries(), before);
    if (c.unsynced) {
        EXPECT_EQ(readFile("t"), c.unsynced);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, SyncTest, ::testing::ValuesIn(kSyncCases), ByName());

// A SIGTERM that came while the bytes were copied into a file with a second name ended the run
// there, the file cut in the middle. It now takes effect once the file holds the new bytes
// whole. The child raises it itself at its second write into the file.
TEST(FileReplacementTest, ASignalDuringTheCopyWaitsForTheWholeFile) {
    writeFile("t", "old");
    ASSERT_EQ(link("t", "t2"), 0);
    const std::string text(200 * 1024, 'n');   // several blocks of the copy
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const struct stat status = statusOf("t");
        window::writtenDevice = status.st_dev;
        window::writtenInode = status.st_ino;
        window::writeAt = 2;
        replace("t", text);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    EXPECT_EQ(readFile("t2") == text, true) << readFile("t2").size() << " bytes";
    EXPECT_EQ(entries(), (std::vector<std::string>{"t", "t2"}));
}

TEST(FileReplacementTest, ADeviceIsWrittenInPlace) {
    ASSERT_TRUE(replace("/dev/null", "bytes"));
    EXPECT_TRUE(S_ISCHR(statusOf("/dev/null").st_mode));
    // A full device opens but takes nothing: the commit says so.
    FileReplacement full("/dev/full");
    ASSERT_NE(full.file(), nullptr);
    std::fputs("bytes", full.file());
    EXPECT_FALSE(full.commit());
}

TEST(FileReplacementTest, ANameThatCannotBeOpenedOpensNothing) {
    ASSERT_EQ(mkdir("dir", 0755), 0);
    writeFile("plain.txt", "plain");
    writeFile("readonly.txt", "kept");
    ASSERT_EQ(chmod("readonly.txt", 0444), 0);
    // Write-protected also for root, whom the system would let write it.
    for (const char* name : {"dir", "missing/x.txt", "plain.txt/x", "readonly.txt"}) {
        EXPECT_FALSE(FileReplacement::canOpen(name)) << name;
        FileReplacement out(name);
        EXPECT_EQ(out.file(), nullptr) << name;
        EXPECT_FALSE(out.commit()) << name;
    }
    EXPECT_TRUE(FileReplacement::canOpen("new.txt"));
    EXPECT_EQ(readFile("readonly.txt"), "kept");
    EXPECT_EQ(entries(), (std::vector<std::string>{"dir", "plain.txt", "readonly.txt"}));
}

// Without a commit the target keeps its bytes and the temporary goes.
TEST(FileReplacementTest, AReplacementDroppedUnfinishedLeavesTheTarget) {
    writeFile("kept.txt", "old");
    {
        FileReplacement out("kept.txt");
        ASSERT_NE(out.file(), nullptr);
        std::fputs("half", out.file());
    }
    EXPECT_EQ(readFile("kept.txt"), "old");
    EXPECT_EQ(entries(), std::vector<std::string>{"kept.txt"});
}

// Folders below the scratch folder, 200 bytes a name, that together pass PATH_MAX.
constexpr int kDeepLevels = PATH_MAX / 200 + 1;
const std::string kDeepName(200, 'd');

// While it lives, the working folder lies that deep (when deep); it removes the folders and what
// is in them again, as the scratch folder's removal cannot reach them by name.
struct DeepFolder {
    int levels = 0;
    explicit DeepFolder(bool deep) {
        while (deep && levels < kDeepLevels && mkdir(kDeepName.c_str(), 0755) == 0 && chdir(kDeepName.c_str()) == 0)
            ++levels;
    }
    ~DeepFolder() {
        for (; levels > 0; --levels) {
            for (const std::string& name : entries())
                if (name != kDeepName) std::filesystem::remove_all(name);
            if (chdir("..") != 0 || rmdir(kDeepName.c_str()) != 0) break;
        }
    }
};

// A run ended by SIGINT or SIGTERM in the middle of a write left its temporary beside the
// file, and one in a folder whose absolute name is PATH_MAX or longer still did; one saving
// through a dangling link left an empty file at the link's end. The child writes half a file,
// says so through one pipe and then waits on another that never delivers, so the signal comes
// while the temporary is there, without any sleep.
struct SignalCase {
    const char* name;
    int signal;
    bool deep;       // in a folder whose absolute name is longer than PATH_MAX
    bool dangling;   // saved through the link "l" to "real/x", which does not exist
};
void PrintTo(const SignalCase& c, std::ostream* out) { *out << c.name; }

class SignalTest : public ::testing::TestWithParam<SignalCase> {
protected:
    void SetUp() override {
        deep_.emplace(GetParam().deep);
        ASSERT_EQ(deep_->levels, GetParam().deep ? kDeepLevels : 0);
    }
    void TearDown() override { deep_.reset(); }
    std::optional<DeepFolder> deep_;
};

TEST_P(SignalTest, ARunEndedByTheSignalLeavesNoTemporary) {
    const SignalCase& c = GetParam();
    if (c.dangling)
        shell("mkdir real && ln -s real/x l");
    else
        writeFile("kept.txt", "old");
    const std::vector<std::string> before = entries();
    int ready[2], never[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(never), 0);
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        FileReplacement out(c.dangling ? "l" : "kept.txt");
        std::fputs("half", out.file());
        std::fflush(out.file());
        char byte = 'r';
        if (write(ready[1], &byte, 1) != 1) _exit(2);
        if (read(never[0], &byte, 1) >= 0) _exit(3);
        _exit(4);
    }
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    // The temporary beside the file; through the dangling link the bytes wait in memory.
    EXPECT_EQ(entries().size(), before.size() + (c.dangling ? 0 : 1));
    kill(child, c.signal);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    close(ready[0]);
    close(never[0]);
    close(never[1]);
    // Ended by the signal itself, as without the handler.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << status;
    EXPECT_EQ(entries(), before);
    if (c.dangling)
        EXPECT_EQ(entries("real"), std::vector<std::string>{});
    else
        EXPECT_EQ(readFile("kept.txt"), "old");
}

const SignalCase kSignalCases[] = {{"SIGINT", SIGINT, false, false},
                                   {"SIGTERM", SIGTERM, false, false},
                                   {"SIGTERM_deep_folder", SIGTERM, true, false},
                                   {"SIGINT_dangling_link", SIGINT, false, true}};
INSTANTIATE_TEST_SUITE_P(Signals, SignalTest, ::testing::ValuesIn(kSignalCases), ByName());

// A save through a dangling link that failed on the size limit removed the file it had made by
// the name the system gives its descriptor, which a folder deeper than PATH_MAX does not have:
// the empty file stayed. It is now made at commit and removed within its folder.
TEST(FileReplacementTest, AFailedSaveThroughADanglingLinkLeavesNothingInADeepFolder) {
    for (const bool deep : {false, true}) {
        SCOPED_TRACE(deep ? "deep folder" : "scratch folder");
        DeepFolder folder(deep);
        ASSERT_EQ(folder.levels, deep ? kDeepLevels : 0);
        ASSERT_EQ(symlink("x", "l"), 0);
        const kelo::test::ChildOutcome outcome = kelo::test::runBoundedChild(RLIMIT_FSIZE, RLIM_INFINITY, [] {
            return replaceWithLimitAtCommit("l", std::string(4096, 'n'), 1024) ? 1 : 0;
        });
        EXPECT_TRUE(outcome.exited && outcome.code == 0) << outcome.describe();
        EXPECT_EQ(entries(), std::vector<std::string>{"l"});
        ASSERT_EQ(unlink("l"), 0);
    }
}

// A save through a dangling link that fails for room at its commit removes only a file it made
// there: the end is made as a new name (O_EXCL), and removed only while it is still the file
// made. Another file put at the link's end just before the commit's create, or in place of the
// made file just before its removal, keeps its bytes. The commit passes the size limit, so it
// fails before a byte reaches the file.
struct CommitRaceCase {
    const char* name;
    // "theirs" is renamed to "x" before this call on "x": the save's open looks twice, the
    // commit creates it (3) and looks at it before removing it (4).
    int lookAt;
};
void PrintTo(const CommitRaceCase& c, std::ostream* out) { *out << c.name; }

const CommitRaceCase kCommitRaceCases[] = {{"file_put_there_before_the_create", 3},
                                           {"made_file_replaced_before_its_removal", 4}};

class CommitRaceTest : public ::testing::TestWithParam<CommitRaceCase> {};

TEST_P(CommitRaceTest, AFailedCommitRemovesOnlyTheFileItMade) {
    const CommitRaceCase& c = GetParam();
    ASSERT_EQ(symlink("x", "l"), 0);
    writeFile("theirs", "their own");
    const ino_t inode = statusOf("theirs").st_ino;
    const kelo::test::ChildOutcome outcome = kelo::test::runBoundedChild(RLIMIT_FSIZE, RLIM_INFINITY, [&c] {
        actAt("x", c.lookAt, [] {
            if (rename("theirs", "x") != 0) std::abort();
        });
        const bool saved = replaceWithLimitAtCommit("l", std::string(4096, 'n'), 1024);
        return window::looks < c.lookAt ? 2 : saved ? 1 : 0;
    });
    EXPECT_TRUE(outcome.exited && outcome.code == 0) << outcome.describe() << " (1: saved, 2: never acted)";
    EXPECT_EQ(readFile("x"), "their own");
    EXPECT_EQ(statusOf("x").st_ino, inode);
    EXPECT_TRUE(isLink("l"));
    EXPECT_EQ(entries(), (std::vector<std::string>{"l", "x"}));
}

INSTANTIATE_TEST_SUITE_P(Table, CommitRaceTest, ::testing::ValuesIn(kCommitRaceCases), ByName());

// Whether process sleeps with SIGTERM come and held back, so that the signal cannot end it; read
// from /proc (false when that cannot be read).
bool sleepsDeafToSigterm(pid_t process, bool& readable) {
    std::FILE* status = std::fopen(("/proc/" + std::to_string(process) + "/status").c_str(), "r");
    readable = status != nullptr;
    if (!status) return false;
    char state = 0;
    unsigned long long pending = 0, shared = 0, blocked = 0;
    char line[256];
    while (std::fgets(line, sizeof line, status)) {
        std::sscanf(line, "State: %c", &state);
        std::sscanf(line, "SigPnd: %llx", &pending);
        std::sscanf(line, "ShdPnd: %llx", &shared);
        std::sscanf(line, "SigBlk: %llx", &blocked);
    }
    std::fclose(status);
    const unsigned long long term = 1ull << (SIGTERM - 1);
    return state == 'S' && ((pending | shared) & term) && (blocked & term);
}

// A save through a dangling link opened at its commit what had been put at the link's end, with
// SIGINT and SIGTERM held back: a FIFO put there made it wait for a reader, and only SIGKILL
// ended the run. The child puts the FIFO there just before the commit's create, says so and
// goes on once the SIGTERM has been sent, which must then end it, the FIFO left as it was.
// Should the child sleep with the signal held back instead, a reader is opened to let it go on.
TEST(FileReplacementTest, AFifoPutAtADanglingLinksEndCannotHoldTheSaveDeafToSignals) {
    ASSERT_EQ(symlink("x", "l"), 0);
    int ready[2], sent[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(sent), 0);
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        actAt("x", 3, [&ready, &sent] {
            char byte = 'r';
            if (mkfifo("x", 0666) != 0 || write(ready[1], &byte, 1) != 1 || read(sent[0], &byte, 1) != 1) _exit(2);
        });
        _exit(replace("l", "new") ? 1 : 0);
    }
    char byte = 0;
    const bool acted = read(ready[0], &byte, 1) == 1;
    kill(child, SIGTERM);
    const bool told = write(sent[1], &byte, 1) == 1;
    for (int end : {ready[0], ready[1], sent[0], sent[1]}) close(end);
    bool deaf = false, readable = true;
    int status = 0;
    pid_t ended = 0;
    while ((ended = waitpid(child, &status, WNOHANG)) == 0 && !(deaf = sleepsDeafToSigterm(child, readable)) && readable)
        sched_yield();
    if (ended == 0) {
        const int reader = open("x", O_RDONLY | O_NONBLOCK);
        ASSERT_EQ(waitpid(child, &status, 0), child);
        if (reader >= 0) close(reader);
    }
    EXPECT_TRUE(acted && told) << "the FIFO was never put there";
    EXPECT_TRUE(readable) << "no /proc status of the child";
    EXPECT_FALSE(deaf) << "the save waited on the FIFO with SIGTERM held back";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    struct stat fifo {};
    EXPECT_EQ(lstat("x", &fifo), 0);
    EXPECT_TRUE(S_ISFIFO(fifo.st_mode));
    EXPECT_TRUE(isLink("l"));
    EXPECT_EQ(entries(), (std::vector<std::string>{"l", "x"}));
}

}  // namespace
