// tests/drawing/FileReplacementTest.cpp
//
// What a replacement keeps of the file it replaces: a link stays a link to the file that now
// holds the new bytes, the old permissions stay, a device is written in place and stays a
// device; a name that cannot be opened opens nothing and leaves nothing behind.
#include "drawing/FileReplacement.h"

#include "support/Scratch.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

using kelo::test::readFile;
using kelo::test::writeFile;

// Writes text through a replacement of target; true when committed.
bool replace(const std::string& target, const std::string& text) {
    FileReplacement out(target);
    return out.file() && std::fputs(text.c_str(), out.file()) >= 0 && out.commit();
}

int entries() {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(".")) ++count;
    return count;
}

TEST(FileReplacementTest, ALinkStaysALinkToTheFileThatNowHoldsTheBytes) {
    writeFile("real.txt", "old");
    ASSERT_EQ(symlink("real.txt", "link.txt"), 0);
    ASSERT_TRUE(replace("link.txt", "new"));
    struct stat status {};
    ASSERT_EQ(lstat("link.txt", &status), 0);
    EXPECT_TRUE(S_ISLNK(status.st_mode));
    EXPECT_EQ(readFile("real.txt"), "new");
    EXPECT_EQ(entries(), 2);
}

TEST(FileReplacementTest, TheOldPermissionsStay) {
    writeFile("private.txt", "old");
    ASSERT_EQ(chmod("private.txt", 0640), 0);
    ASSERT_TRUE(replace("private.txt", "new"));
    struct stat status {};
    ASSERT_EQ(stat("private.txt", &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(readFile("private.txt"), "new");
}

TEST(FileReplacementTest, ADeviceIsWrittenInPlace) {
    ASSERT_TRUE(replace("/dev/null", "bytes"));
    struct stat status {};
    ASSERT_EQ(stat("/dev/null", &status), 0);
    EXPECT_TRUE(S_ISCHR(status.st_mode));
    // A full device opens but takes nothing: the commit says so.
    FileReplacement full("/dev/full");
    ASSERT_NE(full.file(), nullptr);
    std::fputs("bytes", full.file());
    EXPECT_FALSE(full.commit());
}

TEST(FileReplacementTest, ANameThatCannotBeOpenedOpensNothing) {
    ASSERT_EQ(mkdir("dir", 0755), 0);
    writeFile("plain.txt", "plain");
    for (const char* name : {"dir", "missing/x.txt", "plain.txt/x"}) {
        EXPECT_FALSE(FileReplacement::canOpen(name)) << name;
        FileReplacement out(name);
        EXPECT_EQ(out.file(), nullptr) << name;
        EXPECT_FALSE(out.commit()) << name;
    }
    EXPECT_TRUE(FileReplacement::canOpen("new.txt"));
    EXPECT_EQ(entries(), 2);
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
    EXPECT_EQ(entries(), 1);
}

}  // namespace
