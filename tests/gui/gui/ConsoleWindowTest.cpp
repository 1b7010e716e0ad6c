// tests/gui/gui/ConsoleWindowTest.cpp
//
// The console in this process: standard output and standard error are pointed at scratch files
// first, so the files show what still reaches the original streams while the window captures.
#include "gui/ConsoleWindow.h"

#include "GuiDriver.h"
#include "support/Scratch.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using kelo::test::readFile;

struct RedirectedStream {
    int fd;
    const char* file;
    int saved;
};

class ConsoleWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::fflush(nullptr);
        for (auto& stream : streams_) {
            stream.saved = dup(stream.fd);
            int file = open(stream.file, O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(file, stream.fd);
            close(file);
        }
        static char name[] = "ConsoleWindowTest";
        static char* argv[] = {name, nullptr};
        int argc = 1;
        app_ = new FXApp("ConsoleWindowTest", "kelo");
        app_->init(argc, argv);
        console_ = new ConsoleWindow(app_);
        app_->create();
    }

    void TearDown() override {
        destroyConsole();
        delete app_;
        std::fflush(nullptr);
        for (auto& stream : streams_) {
            dup2(stream.saved, stream.fd);
            close(stream.saved);
        }
        // Failure messages went to the scratch files as well; show them where the runner looks.
        if (HasFailure())
            for (const auto& stream : streams_)
                std::printf("--- %s:\n%s\n", stream.file, readFile(stream.file).c_str());
    }

    // Dispatches events until the window shows `expected` or the deadline passes.
    bool showsWithin(const std::string& expected) {
        return kelo::test::GuiDriver(app_).pumpUntil(
            [&] { return shown().find(expected) != std::string::npos; });
    }

    std::string shown() const {
        FXString text = console_->text();
        return std::string(text.text(), static_cast<size_t>(text.length()));
    }

    void destroyConsole() {
        delete console_;
        console_ = nullptr;
    }

    // The X server's view of the window (its name and map state), which the toolkit's own
    // flags alone would not prove.
    std::string serverView() {
        app_->flush(true);
        return kelo::test::GuiDriver(app_).run({"xwininfo", "-id", std::to_string(console_->id())})
            .output;
    }

    RedirectedStream streams_[2] = {{1, "out.txt", -1}, {2, "err.txt", -1}};
    FXApp* app_ = nullptr;
    ConsoleWindow* console_ = nullptr;
};

TEST_F(ConsoleWindowTest, OutputAndErrorAppearInTheWindowAndInTheOriginalStreams) {
    std::printf("printed line\n");   // no fflush: standard output must be line-buffered now
    write(2, "error bytes\n", 12);
    EXPECT_TRUE(showsWithin("printed line\n")) << shown();
    EXPECT_TRUE(showsWithin("error bytes\n")) << shown();
    EXPECT_NE(readFile("out.txt").find("printed line\n"), std::string::npos);
    EXPECT_NE(readFile("err.txt").find("error bytes\n"), std::string::npos);
}

TEST_F(ConsoleWindowTest, MebibyteWrittenWithoutDispatchingEventsNeitherBlocksNorIsLost) {
    // Sixteen times what a pipe holds, so only a reader outside the event loop lets it through.
    std::string expected;
    char line[16];
    for (int i = 0; i < (1 << 17); ++i) {
        std::snprintf(line, sizeof line, "%07d\n", i);
        expected += line;
    }
    ASSERT_EQ(expected.size(), 1u << 20);
    for (size_t done = 0; done < expected.size();) {
        ssize_t n = write(1, expected.data() + done, expected.size() - done);
        ASSERT_GT(n, 0);
        done += static_cast<size_t>(n);
    }
    EXPECT_TRUE(showsWithin(expected.substr(expected.size() - 16)));
    EXPECT_EQ(console_->text().length(), static_cast<FXint>(expected.size()));
    destroyConsole();
    EXPECT_EQ(readFile("out.txt"), expected);
}

TEST_F(ConsoleWindowTest, CloseRequestLeavesTheWindowAsItWas) {
    for (bool visible : {true, false}) {
        if (console_->isVisible() != visible) console_->toggle();
        // What the toolkit sends when the window manager's close button is pressed.
        console_->handle(app_, FXSEL(SEL_CLOSE, 0), nullptr);
        app_->runWhileEvents();
        if (app_->findWindowWithId(console_->id()) != console_) {
            console_ = nullptr;   // the toolkit has deleted it
            FAIL() << "closed while visible " << visible;
        }
        EXPECT_EQ(console_->isVisible(), visible);
    }
}

TEST_F(ConsoleWindowTest, ToggleMapsAndUnmapsTheWindowNamedConsole) {
    ASSERT_FALSE(console_->isVisible());
    console_->toggle();
    EXPECT_TRUE(console_->isVisible());
    std::string view = serverView();
    EXPECT_NE(view.find("\"Console\""), std::string::npos) << view;
    EXPECT_NE(view.find("Map State: IsViewable"), std::string::npos) << view;
    console_->toggle();
    EXPECT_FALSE(console_->isVisible());
    view = serverView();
    EXPECT_NE(view.find("Map State: IsUnMapped"), std::string::npos) << view;
}

TEST_F(ConsoleWindowTest, AfterDestructionWritesGoStraightToTheOriginalStreams) {
    std::printf("before\n");
    write(2, "before\n", 7);
    destroyConsole();   // nothing dispatched: the pipes still hold both lines
    std::printf("after\n");
    std::fflush(stdout);
    write(2, "after\n", 6);
    EXPECT_EQ(readFile("out.txt"), "before\nafter\n");
    EXPECT_NE(readFile("err.txt").find("before\nafter\n"), std::string::npos);
}

TEST_F(ConsoleWindowTest, ChildHoldingTheStreamsDoesNotHoldUpDestruction) {
    pid_t child = 0;
    char sleepName[] = "sleep", seconds[] = "60";
    char* argv[] = {sleepName, seconds, nullptr};
    ASSERT_EQ(posix_spawnp(&child, "sleep", nullptr, nullptr, argv, environ), 0);
    std::printf("from the parent\n");
    destroyConsole();   // returns although the child still has the pipes as its streams
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    EXPECT_EQ(readFile("out.txt"), "from the parent\n");
}

}  // namespace
