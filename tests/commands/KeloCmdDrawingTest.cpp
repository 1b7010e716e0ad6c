// tests/commands/KeloCmdDrawingTest.cpp
//
// kelo-cmd's off-screen drawing layer, run as a child process: the pictures it exports are read
// back by outside tools (ghostscript for EPS, ImageMagick for PNG) and must show the bar where
// the view rectangle puts it; an export whose write fails is a failed line.
#include "support/KeloCmdRun.h"
#include "support/PpmFile.h"
#include "support/Scratch.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

namespace {

using kelo::test::haveProgram;
using kelo::test::kKeloCmd;
using kelo::test::readFile;
using kelo::test::runKeloCmd;
using kelo::test::runProgram;
using kelo::test::writeFile;

// A pixel is dark when every component is below half; a dark pixel within one pixel of
// (column, row) counts, since renderers may put a one-pixel line on either side of a border.
bool darkNear(const kelo::test::PpmPicture& p, int column, int row) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int x = column + dx, y = row + dy;
            if (x < 0 || y < 0 || x >= p.width || y >= p.height) continue;
            const unsigned char* c = p.pixel(x, y);
            if (c[0] < 128 && c[1] < 128 && c[2] < 128) return true;
        }
    return false;
}

// The view 0..7.99 by 0..5.99 on 800 x 600 pixels with the aspect kept: x spans 799 pixel
// steps, so 100 pixels per unit, and y keeps 7.99 · 599 / 799 = 5.99 units above 0. A world
// point (x, y) is pixel column 100·x and row 599 - 100·y (rows grow downwards).
const char* const kBarScript =
    "SetLimits 0 7.99 0 5.99\n"
    "Swj A 1 1\n"
    "Swj B 5 3\n"
    "Bar b A B\n"
    "SnapShot ppm bar.ppm\n"
    "SnapShot png bar.png\n"
    "SnapShot ps bar.eps\n";

struct PixelPoint {
    int column, row;
};

// On the bar from (1, 1) to (5, 3): a quarter, a half and three quarters along.
const PixelPoint kOnBar[] = {{200, 449}, {300, 399}, {400, 349}};
// Twenty pixels above and below those, and the corners far from the drawing: blank.
const PixelPoint kOffBar[] = {{200, 429}, {300, 419}, {400, 369}, {700, 100}, {50, 50}};

void expectBarWhereTheViewPutsIt(const kelo::test::PpmPicture& p, const char* what) {
    ASSERT_EQ(p.width, 800) << what;
    ASSERT_EQ(p.height, 600) << what;
    for (const PixelPoint& at : kOnBar) EXPECT_TRUE(darkNear(p, at.column, at.row)) << what << " " << at.column;
    for (const PixelPoint& at : kOffBar) EXPECT_FALSE(darkNear(p, at.column, at.row)) << what << " " << at.column;
}

TEST(KeloCmdDrawingTest, SnapshotsShowTheBarWhereTheViewPutsIt) {
    const kelo::test::ProgramResult run = runKeloCmd({}, kBarScript);
    ASSERT_EQ(run.exitCode, 0) << run.output;

    expectBarWhereTheViewPutsIt(kelo::test::readPpm("bar.ppm"), "ppm");
    if (haveProgram("convert")) {
        ASSERT_EQ(runProgram({"convert", "bar.png", "png-read.ppm"}).exitCode, 0);
        expectBarWhereTheViewPutsIt(kelo::test::readPpm("png-read.ppm"), "png");
    }
    if (haveProgram("gs")) {
        // The EPS bounding box is the canvas, one point per pixel, with y growing upwards.
        const kelo::test::ProgramResult gs = runProgram({"gs", "-q", "-dSAFER", "-dNOPAUSE", "-dBATCH",
                                                         "-sDEVICE=ppmraw", "-r72", "-g800x600",
                                                         "-sOutputFile=eps-read.ppm", "bar.eps"});
        ASSERT_EQ(gs.exitCode, 0) << gs.output;
        expectBarWhereTheViewPutsIt(kelo::test::readPpm("eps-read.ppm"), "eps");
    }
}

// The drawing layer's attribute lines of a text saved in the window load, and are saved again.
TEST(KeloCmdDrawingTest, DrawingLayerAttributeLinesLoadAndSaveAgain) {
    const kelo::test::ProgramResult run = runKeloCmd(
        {}, "SetAttributes $DrawAssistant BarLineWidth 0.03 VisRadius 0.05\n"
            "SetAttributes $DrawAssistant CaptureCanvas 1 2 3 4 5 6 7 8\n"
            "SaveModel out.txt\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string saved = readFile("out.txt");
    EXPECT_NE(saved.find("SetAttributes $DrawAssistant BarLineWidth 0.030000 VisRadius 0.050000\n"),
              std::string::npos) << saved;
    EXPECT_NE(saved.find("SetAttributes $DrawAssistant CaptureCanvas 1.000000 2.000000 3.000000 "
                         "4.000000 5 6 7 8\n"), std::string::npos) << saved;
}

// ---- exports whose write fails ----

bool isCharacterDevice(const char* path) {
    struct stat info {};
    return ::stat(path, &info) == 0 && S_ISCHR(info.st_mode);
}

struct UnwritableCase {
    const char* name;
    const char* target;   // the export's file name
    bool sizeLimited;     // run under a file size limit of 1 KiB, over an older file
    const char* error;    // the line's error line
};

const char* const kCannotOpen = "Error 8 in command line (can not open file )";
const char* const kNotWritten = "Error 171 in command line (file could not be written)";

// Every test runs as root, so permissions do not stop a write: a directory in the file's place,
// a path through a file (neither can be opened), a full device, and a write cut short by the file
// size limit over an older picture that is still there (both opened, but not written).
const UnwritableCase kUnwritable[] = {
    {"directory_in_its_place", "taken", false, kCannotOpen},
    {"full_device", "/dev/full", false, kNotWritten},
    {"path_through_a_file", "plain.txt/x", false, kCannotOpen},
    {"write_cut_short_over_an_older_file", "old", true, kNotWritten},
};

class UnwritableExportTest : public ::testing::TestWithParam<UnwritableCase> {};

TEST_P(UnwritableExportTest, FailsTheLine) {
    const UnwritableCase& c = GetParam();
    ASSERT_EQ(::mkdir("taken", 0755), 0);
    writeFile("taken/keep", "x");
    writeFile("plain.txt", "plain");
    writeFile("old", std::string(4096, 'o'));
    for (const char* kind : {"ppm", "ps", "png"}) {
        if (std::string(kind) == "png" && !haveProgram("convert")) continue;
        const std::string script = "Swj A 1 1\nSwj B 5 3\nBar b A B\nSnapShot " + std::string(kind) + " " + c.target + "\n";
        writeFile("script.txt", script);
        // A signal ignored before exec stays ignored: the write then fails with EFBIG instead.
        const kelo::test::ProgramResult run =
            c.sizeLimited ? runProgram({"sh", "-c", std::string("trap '' XFSZ; ulimit -f 1; exec ") + kKeloCmd + " script.txt"})
                          : runKeloCmd({"script.txt"});
        EXPECT_EQ(run.exitCode, 1) << kind << "\n" << run.output;
        EXPECT_NE(run.output.find(c.error), std::string::npos) << kind << "\n" << run.output;
    }
    EXPECT_TRUE(isCharacterDevice("/dev/full"));
    EXPECT_EQ(readFile("taken/keep"), "x");
    EXPECT_EQ(readFile("plain.txt"), "plain");
}

INSTANTIATE_TEST_SUITE_P(Table, UnwritableExportTest, ::testing::ValuesIn(kUnwritable),
                         [](const ::testing::TestParamInfo<UnwritableCase>& info) { return info.param.name; });

}  // namespace
