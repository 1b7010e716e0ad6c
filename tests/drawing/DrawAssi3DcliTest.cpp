// tests/drawing/DrawAssi3DcliTest.cpp
//
// The viewer client against stand-ins of our own put first on PATH: one that records its input,
// one that quits at once, and none at all. No real viewer is needed.
#include "drawing/DrawAssi3Dcli.h"

#include "support/Scratch.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using kelo::test::readFile;
using kelo::test::scratchDir;
using kelo::test::splitLines;

namespace {

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "the expected byte strings below are written for a little-endian host");

// Bytes written as hex pairs, blanks ignored: "01000000 00000000".
std::string bytesFromHex(const char* hex) {
    std::string bytes;
    std::string pair;
    for (const char* c = hex; *c; ++c) {
        if (*c == ' ') continue;
        pair += *c;
        if (pair.size() == 2) {
            bytes += static_cast<char>(std::stoi(pair, nullptr, 16));
            pair.clear();
        }
    }
    return bytes;
}

class DrawAssi3DcliTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* path = std::getenv("PATH");
        oldPath_ = path ? path : "";
        binDir_ = scratchDir() + "/bin";
        mkdir(binDir_.c_str(), 0755);
    }
    void TearDown() override { setenv("PATH", oldPath_.c_str(), 1); }

    // A stand-in viewer with the given shell body, first on PATH.
    void installViewer(const std::string& body) {
        const std::string file = binDir_ + "/view3dhost";
        kelo::test::writeFile(file, "#!/bin/sh\n" + body + "\n");
        chmod(file.c_str(), 0755);
        setenv("PATH", (binDir_ + ":" + oldPath_).c_str(), 1);
    }
    // Only the empty bin directory on PATH: no viewer anywhere.
    void hideAllViewers() { setenv("PATH", binDir_.c_str(), 1); }

    std::string received() const { return readFile(scratchDir() + "/received.bin"); }
    void installRecorder() {
        installViewer("echo $$ > '" + scratchDir() + "/viewer.pid'\nexec cat > '" + scratchDir() +
                      "/received.bin'");
    }

    std::string oldPath_;
    std::string binDir_;
};

TEST_F(DrawAssi3DcliTest, WritesTheExactRecordStreamAndOneTraceLinePerCall) {
    installRecorder();
    testing::internal::CaptureStdout();
    {
        DrawAssi3Dcli client("view3dhost");
        ASSERT_TRUE(client.hasPipe());
        int first = -5, second = -5, given = 77;
        EXPECT_TRUE(client.addElem(first, false));
        EXPECT_TRUE(client.addElem(second, false));
        EXPECT_TRUE(client.addElem(given, true));
        EXPECT_EQ(first, 0);
        EXPECT_EQ(second, 1);
        EXPECT_EQ(given, 77);
        const double onePoint[3] = {1.0, 2.0, -0.5};
        EXPECT_TRUE(client.setRawData_2d_1(77, 0, 0, onePoint));
        EXPECT_TRUE(client.setRawData_2d_1(9, -1, 0, nullptr));
        EXPECT_TRUE(client.delElem(2));
        EXPECT_TRUE(client.hideElem(-3));
        EXPECT_TRUE(client.showElem(256));
    }
    const std::string trace = testing::internal::GetCapturedStdout();
    EXPECT_EQ(splitLines(trace), (std::vector<std::string>{
                                     "DrawAssi3Dcli::addElem(x)",
                                     "DrawAssi3Dcli::addElem(x)",
                                     "DrawAssi3Dcli::addElem(77)",
                                     "DrawAssi3Dcli::setRawData_2d_1(77)",
                                     "DrawAssi3Dcli::setRawData_2d_1(9)",
                                     "DrawAssi3Dcli::delElem(2)",
                                     "DrawAssi3Dcli::hideElem(-3)",
                                     "DrawAssi3Dcli::showElem(256)",
                                 }));
    // 1.0 = 3FF0 0000 0000 0000, 2.0 = 4000 ..., -0.5 = BFE0 ...; ints little-endian.
    const std::string expected = bytesFromHex(
        "01000000 00000000"                                  // addElem 0
        "01000000 01000000"                                  // addElem 1
        "01000000 4D000000"                                  // addElem 77
        "00000000 4D000000 00000000 00000000"                // raw data 77, nx 0, ny 0
        "000000000000F03F 0000000000000040 000000000000E0BF" // (1, 2, -0.5)
        "00000000 09000000 FFFFFFFF 00000000"                // raw data 9, nx -1: no doubles
        "02000000 02000000"                                  // delElem 2
        "03000000 FDFFFFFF"                                  // hideElem -3
        "04000000 00010000");                                // showElem 256
    EXPECT_EQ(received(), expected);
}

TEST_F(DrawAssi3DcliTest, SurfaceSamplesAreSentInTheCallersOrder) {
    installRecorder();
    // nx = 1, ny = 2: (1 + 1) * (2 + 1) = 6 points, 18 doubles.
    std::vector<double> samples(18);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = 0.25 * double(i) - 1.0;
    {
        DrawAssi3Dcli client("view3dhost");
        EXPECT_TRUE(client.setRawData_2d_1(4, 1, 2, samples.data()));
    }
    const std::string bytes = received();
    ASSERT_EQ(bytes.size(), 16u + 18u * 8u);
    EXPECT_EQ(bytes.substr(0, 16), bytesFromHex("00000000 04000000 01000000 02000000"));
    for (size_t i = 0; i < samples.size(); ++i) {
        double value;
        std::memcpy(&value, bytes.data() + 16 + 8 * i, sizeof value);
        EXPECT_EQ(value, samples[i]) << "sample " << i;
    }
}

TEST_F(DrawAssi3DcliTest, MissingViewerAnswersFalseAndLeavesTheIdAlone) {
    hideAllViewers();
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    DrawAssi3Dcli client("view3dhost");
    int id = 42;
    const double point[3] = {0, 0, 0};
    EXPECT_FALSE(client.hasPipe());
    EXPECT_FALSE(client.addElem(id, false));
    EXPECT_EQ(id, 42);
    EXPECT_FALSE(client.addElem(id, true));
    EXPECT_FALSE(client.setRawData_2d_1(1, 0, 0, point));
    EXPECT_FALSE(client.delElem(1));
    EXPECT_FALSE(client.hideElem(1));
    EXPECT_FALSE(client.showElem(1));
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    const auto errorLines = splitLines(errors);
    ASSERT_EQ(errorLines.size(), 1u);
    EXPECT_EQ(errorLines[0].rfind("ERROR: cannot start the 3-D viewer \"view3dhost\"", 0), 0u)
        << errors;
}

TEST_F(DrawAssi3DcliTest, FreshIdsContinueWhereTheyStoppedAfterGivenIds) {
    installRecorder();
    DrawAssi3Dcli client("view3dhost");
    int id = 0, given = 0;
    testing::internal::CaptureStdout();
    client.addElem(id, false);
    EXPECT_EQ(id, 0);
    client.addElem(given, true);   // a caller's id 0 does not move the fresh ids
    client.addElem(id, false);
    EXPECT_EQ(id, 1);
    client.addElem(id, false);
    EXPECT_EQ(id, 2);
    testing::internal::GetCapturedStdout();
}

// A viewer that quits used to kill the whole program with SIGPIPE on the next write.
TEST_F(DrawAssi3DcliTest, ViewerThatQuitsMakesWritesFailQuietlyAndDropsThePipe) {
    installViewer("exit 0");
    DrawAssi3Dcli client("view3dhost");
    ASSERT_TRUE(client.hasPipe());
    // Far more than a pipe holds: the write cannot finish before the stand-in is gone, so it
    // must meet the closed pipe.
    const int n = 100;
    std::vector<double> samples(size_t(n + 1) * (n + 1) * 3, 0.5);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(client.setRawData_2d_1(1, n, n, samples.data()));
    EXPECT_FALSE(client.hasPipe());
    int id = 13;
    EXPECT_FALSE(client.addElem(id, false));
    EXPECT_EQ(id, 13);
    EXPECT_FALSE(client.showElem(1));
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(splitLines(testing::internal::GetCapturedStdout()),
              std::vector<std::string>{"DrawAssi3Dcli::setRawData_2d_1(1)"});
    EXPECT_NE(errors.find("ERROR: the 3-D viewer \"view3dhost\" stopped reading"), std::string::npos)
        << errors;

    // The program's own SIGPIPE handling is untouched and no SIGPIPE is left pending.
    struct sigaction current {};
    sigaction(SIGPIPE, nullptr, &current);
    EXPECT_EQ(current.sa_handler, SIG_DFL);
    sigset_t pending;
    sigpending(&pending);
    EXPECT_EQ(sigismember(&pending, SIGPIPE), 0);
}

TEST_F(DrawAssi3DcliTest, ClosingTheClientEndsAndReapsTheViewer) {
    installRecorder();
    pid_t viewer = -1;
    {
        DrawAssi3Dcli client("view3dhost");
        int id = 0;
        ASSERT_TRUE(client.addElem(id, false));   // the stand-in has started once it has read this
        for (int i = 0; i < 500 && readFile(scratchDir() + "/viewer.pid").empty(); ++i) usleep(10000);
        viewer = std::atoi(readFile(scratchDir() + "/viewer.pid").c_str());
        ASSERT_GT(viewer, 0);
    }
    // A reaped child is gone; an unreaped one would still answer as a zombie.
    EXPECT_EQ(kill(viewer, 0), -1);
    EXPECT_EQ(errno, ESRCH);
    EXPECT_EQ(received(), bytesFromHex("01000000 00000000"));
}

TEST_F(DrawAssi3DcliTest, SamplesMissingForAGridAreRefusedWithoutWriting) {
    installRecorder();
    testing::internal::CaptureStderr();
    {
        DrawAssi3Dcli client("view3dhost");
        EXPECT_FALSE(client.setRawData_2d_1(1, 2, 2, nullptr));
        EXPECT_TRUE(client.hasPipe());
        EXPECT_TRUE(client.delElem(1));
    }
    EXPECT_NE(testing::internal::GetCapturedStderr().find("ERROR: "), std::string::npos);
    EXPECT_EQ(received(), bytesFromHex("02000000 01000000"));
}

}  // namespace

namespace {

// A viewer that never reads: the record that does not fit the pipe is given up after a while,
// the viewer is dropped with a message and the call comes back. The alarm only ends a run that
// would otherwise hang; it measures nothing.
TEST_F(DrawAssi3DcliTest, ViewerThatReadsNothingIsDroppedAndTheCallReturns) {
    installViewer("exec sleep 60");
    alarm(60);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    {
        DrawAssi3Dcli client("view3dhost");
        ASSERT_TRUE(client.hasPipe());
        // Far more than a pipe holds.
        const int n = 100;
        const std::vector<double> samples(size_t(n + 1) * (n + 1) * 3, 0.5);
        EXPECT_FALSE(client.setRawData_2d_1(1, n, n, samples.data()));
        EXPECT_FALSE(client.hasPipe());
        EXPECT_FALSE(client.showElem(1));
    }
    alarm(0);
    testing::internal::GetCapturedStdout();
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("ERROR: the 3-D viewer \"view3dhost\" took no record for 2000 ms; it is dropped"),
              std::string::npos) << errors;
}

}  // namespace
