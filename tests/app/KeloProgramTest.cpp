// tests/app/KeloProgramTest.cpp
//
// Starts each edition of the built program on the test's X server, finds its window by the
// edition's title, checks on a screenshot that the sketch's bar colours are on screen, then
// closes the window the way a window manager does and expects exit status 0.
#include "support/Scratch.h"

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using kelo::test::ProgramResult;
using kelo::test::runProgram;
using kelo::test::scratchDir;

// The program owns the screen for this long at most before the test gives up on it.
constexpr int kWindowWaitSeconds = 30;
constexpr int kExitWaitSeconds = 30;
constexpr int kScreenshotTries = 20;
// Each bar is about 100 pixels long and 4 wide on the 600 × 360 window; far fewer pixels of a
// bar colour mean the bar is missing, not just short.
constexpr long kMinBarPixels = 100;

struct Edition {
    const char* name;
    const char* program;   // below the build tree
    const char* title;
};
void PrintTo(const Edition& edition, std::ostream* out) { *out << edition.name; }

const Edition kEditions[] = {
    {"English", "/app/kelo", "Varn Free Edition - unnamed"},
    {"German", "/app/kelo-de", "Varn Free Edition - unbenannt"},
};

// Pixel counts by "#RRGGBB" from ImageMagick's histogram of the picture.
std::map<std::string, long> colourCounts(const std::string& picture) {
    const ProgramResult r =
        runProgram({"/usr/bin/convert", picture, "-format", "%c", "histogram:info:-"});
    std::map<std::string, long> counts;
    std::istringstream lines(r.output);
    std::string line;
    while (std::getline(lines, line)) {
        const auto colon = line.find(':');
        const auto hash = line.find('#');
        if (colon == std::string::npos || hash == std::string::npos) continue;
        counts[line.substr(hash, 7)] += std::atol(line.substr(0, colon).c_str());
    }
    return counts;
}

// What a window manager sends when the user closes a window.
bool sendDeleteWindow(unsigned long window) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    const Status sent = XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
    XCloseDisplay(display);
    return sent != 0;
}

class KeloProgramTest : public ::testing::TestWithParam<Edition> {
protected:
    void TearDown() override {
        if (pid_ > 0) {   // the test failed before the program ended
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }

    // Starts the program with HOME in the scratch directory, so its settings stay there.
    void start(const std::string& path) {
        setenv("HOME", scratchDir().c_str(), 1);
        char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
        ASSERT_EQ(posix_spawn(&pid_, path.c_str(), nullptr, nullptr, argv, environ), 0) << path;
    }

    // The exit status, or -1 when the program was killed or did not end in time.
    int waitForExit() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kExitWaitSeconds);
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return -1;
    }

    pid_t pid_ = -1;
};

TEST_P(KeloProgramTest, ShowsTheSketchAndEndsWithStatusZeroWhenClosed) {
    const Edition& edition = GetParam();
    start(std::string(KELO_BINARY_DIR) + edition.program);

    const ProgramResult search = runProgram({"timeout", std::to_string(kWindowWaitSeconds),
                                             "xdotool", "search", "--sync", "--name", edition.title});
    ASSERT_EQ(search.exitCode, 0) << "no window titled \"" << edition.title << "\": " << search.output;
    const unsigned long window = std::strtoul(search.output.c_str(), nullptr, 10);
    ASSERT_NE(window, 0ul) << search.output;

    // The first paint may still be on its way when the window appears.
    std::map<std::string, long> counts;
    for (int i = 0; i < kScreenshotTries; ++i) {
        ASSERT_EQ(runProgram({"import", "-window", "root", "shot.png"}).exitCode, 0);
        counts = colourCounts("shot.png");
        if (counts["#FF0000"] >= kMinBarPixels && counts["#00FF00"] >= kMinBarPixels &&
            counts["#0000FF"] >= kMinBarPixels) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    EXPECT_GE(counts["#0000FF"], kMinBarPixels) << "the blue crank";
    EXPECT_GE(counts["#FF0000"], kMinBarPixels) << "the red coupler";
    EXPECT_GE(counts["#00FF00"], kMinBarPixels) << "the green rocker";

    ASSERT_TRUE(sendDeleteWindow(window));
    EXPECT_EQ(waitForExit(), 0);
}

INSTANTIATE_TEST_SUITE_P(Editions, KeloProgramTest, ::testing::ValuesIn(kEditions),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
