// tests/symbols/ProgramPathTest.cpp
//
// Outside programs are found only in the absolute directories of PATH: a probe planted in the
// working directory, where an empty or a relative PATH entry points, never runs, whether it is
// looked up directly, run by the program runner or started as the 3-D viewer.
#include "drawing/DrawAssi3Dcli.h"
#include "drawing/ProgramPath.h"
#include "symbols/RunProgram.h"

#include "support/Scratch.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <string>

namespace {

using kelo::test::fileExists;
using kelo::test::scratchDir;
using kelo::test::writeFile;

// Writes an executable shell script that leaves a marker file when it runs.
void plant(const std::string& file, const std::string& marker) {
    writeFile(file, "#!/bin/sh\necho ran > '" + scratchDir() + "/" + marker + "'\nexit 7\n");
    ::chmod(file.c_str(), 0755);
}

class ProgramPathTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* path = std::getenv("PATH");
        oldPath_ = path ? path : "";
        ::mkdir("rel", 0755);
        ::mkdir("abs", 0755);
        for (const char* name : {"kelo-probe", "view3dhost"}) {
            plant(name, std::string("cwd-") + name);
            plant(std::string("rel/") + name, std::string("rel-") + name);
        }
    }
    void TearDown() override { setenv("PATH", oldPath_.c_str(), 1); }

    std::string oldPath_;
};

TEST_F(ProgramPathTest, OnlyAbsoluteDirectoriesAreSearched) {
    const std::string abs = scratchDir() + "/abs";
    plant(abs + "/kelo-probe", "abs-kelo-probe");
    struct Case {
        std::string path;
        std::string found;
    };
    const Case cases[] = {
        {".", ""},
        {"", ""},
        {":", ""},
        {"rel:./rel", ""},
        {".::rel:" + abs, abs + "/kelo-probe"},
        {abs + ":.", abs + "/kelo-probe"},
    };
    for (const Case& c : cases) {
        setenv("PATH", c.path.c_str(), 1);
        EXPECT_EQ(findProgramOnPath("kelo-probe"), c.found) << '"' << c.path << '"';
    }
    // A name with a directory part is never looked up.
    EXPECT_EQ(findProgramOnPath("rel/kelo-probe"), "");
}

TEST_F(ProgramPathTest, PlantedProgramsDoNotRun) {
    setenv("PATH", ".::rel", 1);
    testing::internal::CaptureStderr();
    EXPECT_EQ(runProgram("kelo-probe", {}), -1);
    {
        DrawAssi3Dcli viewer("view3dhost");
        EXPECT_FALSE(viewer.hasPipe());
    }
    testing::internal::GetCapturedStderr();
    for (const char* marker : {"cwd-kelo-probe", "rel-kelo-probe", "cwd-view3dhost", "rel-view3dhost"})
        EXPECT_FALSE(fileExists(marker)) << marker;

    // The same probe in an absolute directory runs, and its exit status comes back.
    const std::string abs = scratchDir() + "/abs";
    plant(abs + "/kelo-probe", "abs-kelo-probe");
    setenv("PATH", (".:" + abs).c_str(), 1);
    EXPECT_EQ(runProgram("kelo-probe", {}), 7);
    EXPECT_TRUE(fileExists("abs-kelo-probe"));
    EXPECT_FALSE(fileExists("cwd-kelo-probe"));
}

}  // namespace
