// tests/files/FileReplacementTest.cpp
//
// What a replacement keeps of the file it replaces: a link stays a link to the file that now
// holds the new bytes, the old permissions, owner and other names stay, a device is written in
// place and stays a device; where no temporary can be made the file is written in place; a
// name that cannot be opened opens nothing and leaves nothing behind, nor does a run ended by a
// signal. Every expected value is read back from the file system (stat, readlink).
#include "files/FileReplacement.h"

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
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using kelo::test::readFile;
using kelo::test::writeFile;

// The user and group the tests that drop root become ("nobody" on Debian).
constexpr uid_t kOtherUser = 65534;
constexpr gid_t kOtherGroup = 65534;

// Writes text through a replacement of target; true when committed.
bool replace(const std::string& target, const std::string& text) {
    FileReplacement out(target);
    return out.file() && std::fputs(text.c_str(), out.file()) >= 0 && out.commit();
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

INSTANTIATE_TEST_SUITE_P(Table, LinkTest, ::testing::ValuesIn(kLinkCases),
                         [](const auto& info) { return std::string(info.param.name); });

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

// Where no temporary can be made beside the file, it is written in place, as a plain write
// of it would be: a folder the user may not write, a name too long for the temporary's suffix.
// Both used to refuse the save.
TEST(FileReplacementTest, WithoutATemporaryTheFileIsWrittenInPlace) {
    const std::string longName(250, 'n');   // legal: NAME_MAX is 255
    writeFile(longName, "old");
    ASSERT_TRUE(replace(longName, "new"));
    EXPECT_EQ(readFile(longName), "new");
    EXPECT_EQ(entries(), std::vector<std::string>{longName});

    if (geteuid() != 0) GTEST_SKIP() << "a folder the user may not write needs a second user";
    ASSERT_EQ(chmod(".", 0755), 0);
    ASSERT_EQ(mkdir("closed", 0755), 0);
    writeFile("closed/t.txt", "old");
    ASSERT_EQ(chmod("closed/t.txt", 0666), 0);
    EXPECT_EQ(asOtherUser([] { return replace("closed/t.txt", "new") ? 0 : 1; }), 0);
    EXPECT_EQ(readFile("closed/t.txt"), "new");
    EXPECT_EQ(entries("closed"), std::vector<std::string>{"t.txt"});
    // A new file there is refused, with the folder's error.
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
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("source.txt", "mounted.txt", nullptr, MS_BIND, nullptr) != 0)
            _exit(77);
        _exit(replace("mounted.txt", "new") && readFile("mounted.txt") == "new" ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no mount namespace of its own here (needs root)";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(readFile("source.txt"), "new");
    EXPECT_EQ(readFile("mounted.txt"), "covered");
    EXPECT_EQ(entries(), (std::vector<std::string>{"mounted.txt", "source.txt"}));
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

// A run ended by SIGINT or SIGTERM in the middle of a write left its temporary beside the
// file. The child writes half a file, says so through one pipe and then waits on another that
// never delivers, so the signal comes while the temporary is there, without any sleep.
class SignalTest : public ::testing::TestWithParam<int> {};

TEST_P(SignalTest, ARunEndedByTheSignalLeavesNoTemporary) {
    const int signal = GetParam();
    writeFile("kept.txt", "old");
    int ready[2], never[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(never), 0);
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        FileReplacement out("kept.txt");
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
    EXPECT_EQ(entries().size(), 2u);   // the file and its temporary
    kill(child, signal);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    close(ready[0]);
    close(never[0]);
    close(never[1]);
    // Ended by the signal itself, as without the handler.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
    EXPECT_EQ(entries(), std::vector<std::string>{"kept.txt"});
    EXPECT_EQ(readFile("kept.txt"), "old");
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalTest, ::testing::Values(SIGINT, SIGTERM),
                         [](const auto& info) { return std::string(info.param == SIGINT ? "SIGINT" : "SIGTERM"); });

}  // namespace
