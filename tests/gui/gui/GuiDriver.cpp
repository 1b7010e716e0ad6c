// tests/gui/gui/GuiDriver.cpp
#include "GuiDriver.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Last: their macros (None, Bool, Status) would reach the headers after them.
#include <X11/Xlib.h>
#include <X11/XKBlib.h>

extern char** environ;

namespace kelo::test {

namespace {
constexpr auto kPollInterval = std::chrono::milliseconds(5);
// Dispatching can send requests that bring new events (a map brings its expose); a window that
// keeps itself busy (an animation) would do so for ever.
constexpr int kSettleRounds = 50;
// Beside a menu pane: outside it, still on the screen.
constexpr FX::FXint kBesideMenu = 40;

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

void GuiDriver::pressKeys(FX::FXWindow* window, const std::vector<std::string>& keys) {
    xdotool({"windowfocus", "--sync", std::to_string(window->id())});
    std::vector<std::string> args{"key"};
    args.insert(args.end(), keys.begin(), keys.end());
    xdotool(args);
}

void GuiDriver::releaseHeldKeys() {
    auto* display = static_cast<Display*>(app_->getDisplay());
    char held[32];
    XQueryKeymap(display, held);
    for (int code = 0; code < 256; ++code) {
        if (!(held[code / 8] & (1 << (code % 8)))) continue;
        const KeySym sym = XkbKeycodeToKeysym(display, static_cast<KeyCode>(code), 0, 0);
        if (const char* name = sym != NoSymbol ? XKeysymToString(sym) : nullptr)
            xdotool({"keyup", name});
    }
}

bool GuiDriver::pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds deadline) {
    const auto until = std::chrono::steady_clock::now() + deadline;
    for (;;) {
        settle();
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(kPollInterval);
    }
}

void GuiDriver::settle() {
    auto* display = static_cast<Display*>(app_->getDisplay());
    for (int round = 0; round < kSettleRounds; ++round) {
        app_->flush(true);
        const bool queued = XPending(display) > 0;
        app_->runWhileEvents();
        // What the idle loop would do, one widget per idle moment: update every widget now.
        app_->forceRefresh();
        if (!queued) return;
    }
}

bool GuiDriver::viewable(FX::FXWindow* window) {
    XWindowAttributes attributes;
    return window && window->id() &&
           XGetWindowAttributes(static_cast<Display*>(app_->getDisplay()), window->id(), &attributes) &&
           attributes.map_state == IsViewable;
}

void GuiDriver::movePointer(FX::FXint rootX, FX::FXint rootY) {
    auto there = [&] {
        FX::FXint x = 0, y = 0;
        FX::FXuint buttons = 0;
        app_->getRootWindow()->getCursorPosition(x, y, buttons);
        return x == rootX && y == rootY;
    };
    // A synced move to where the pointer already is would wait for a motion that never comes.
    if (!there()) xdotool({"mousemove", "--sync", std::to_string(rootX), std::to_string(rootY)});
    EXPECT_TRUE(pumpUntil(there)) << "the pointer did not reach " << rootX << "," << rootY;
}

// A shown pane holds the pointer while it is outside the pane and lets go of it once it is
// inside, so that the items get its events. A press the server sees while the pane still holds
// the pointer goes to the pane, which closes without a choice, so the item's click would be
// lost. Hence the press waits until the item is highlighted and the pane has let go (beside the
// pane: until the pane holds the pointer), as the program and then the server see it.
bool GuiDriver::clickMenu(FX::FXPopup* pane, FX::FXWindow* item) {
    FX::FXint x = pane->getX() + pane->getWidth() + kBesideMenu, y = pane->getY() + 5;
    if (item)
        item->translateCoordinatesTo(x, y, app_->getRootWindow(), item->getWidth() / 2,
                                     item->getHeight() / 2);
    movePointer(x, y);
    FX::FXWindow* holder = pane->getGrabOwner();
    auto ready = [&] { return item ? item->isActive() && !holder->grabbed() : holder->grabbed(); };
    // Ready, and still so after one more round trip: the server has what the program did last
    // (the grab or its release).
    const bool armed = pumpUntil([&] {
        if (!ready()) return false;
        settle();
        return ready();
    });
    EXPECT_TRUE(armed) << (item ? "the menu item never lit up" : "the menu never took the pointer");
    xdotool({"click", "1"});
    return pumpUntil([&] { return !pane->shown(); });
}

bool GuiDriver::keepScreenshot(FX::FXWindow* window, const std::string& name) {
    const std::string dir = std::string(KELO_BINARY_DIR) + "/artifacts";
    std::filesystem::create_directories(dir);
    const std::string file = dir + "/" + name + ".png";
    // Written under a name of this process, then renamed: test programs running side by side
    // never take each other's file for their own.
    const std::string part = file + "." + std::to_string(getpid());
    run({"import", "-window", window ? std::to_string(window->id()) : "root", "png:" + part});
    return std::rename(part.c_str(), file.c_str()) == 0;
}

}  // namespace kelo::test
