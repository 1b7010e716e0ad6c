// tests/gui/gui/GuiDriver.cpp
#include "GuiDriver.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <X11/Xlib.h>   // last: its macros (None, Bool, Status) would reach the headers after it

extern char** environ;

namespace kelo::test {

namespace {
constexpr auto kPollInterval = std::chrono::milliseconds(5);
constexpr auto kSettleTime = std::chrono::milliseconds(50);

// The server resets when its last client leaves, and the atoms the toolkit keeps in static
// storage would then name nothing for the next application of the test program: this
// connection, open from start to exit, keeps every application on the same server generation.
Display* const g_keepServer = XOpenDisplay(nullptr);
}  // namespace

ProgramResult GuiDriver::run(const std::vector<std::string>& argv) {
    ProgramResult result;
    FILE* output = std::tmpfile();
    if (!output) return result;
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fileno(output), 1);
    posix_spawn_file_actions_adddup2(&actions, fileno(output), 2);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned == 0) {
        int status = 0;
        while (waitpid(pid, &status, WNOHANG) == 0) {
            app_->flush();
            app_->runWhileEvents();
            std::this_thread::sleep_for(kPollInterval);
        }
        if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    }
    std::rewind(output);
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, output)) > 0;)
        result.output.append(buffer, n);
    std::fclose(output);
    return result;
}

void GuiDriver::xdotool(const std::vector<std::string>& args) {
    std::vector<std::string> argv{"xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    const ProgramResult r = run(argv);
    EXPECT_EQ(r.exitCode, 0) << r.output;
}

bool GuiDriver::pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds deadline) {
    const auto until = std::chrono::steady_clock::now() + deadline;
    for (;;) {
        app_->flush();
        app_->runWhileEvents();
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(kPollInterval);
    }
}

void GuiDriver::settle() {
    app_->flush(true);
    app_->runWhileEvents();
    std::this_thread::sleep_for(kSettleTime);
    app_->flush(true);
    app_->runWhileEvents();
}

}  // namespace kelo::test
