// tests/gui/gui/GuiDriver.h
//
// GuiDriver: runs outside programs (xdotool, ImageMagick) against a window of the test's own
// process. The event loop keeps running while the program works, so the window answers the
// server (grabs, exposes, pointer events) exactly as it would in the running program.
// Linking it also keeps one display connection open for the whole test program (see the .cpp).
#pragma once

#include "support/Scratch.h"

#include <fx.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace kelo::test {

class GuiDriver {
public:
    explicit GuiDriver(FX::FXApp* application) : app_(application) {}

    // Runs argv[0] from PATH with the arguments, no shell, dispatching the application's events
    // until it exits. Its standard output and error together, and its exit code.
    ProgramResult run(const std::vector<std::string>& argv);

    // xdotool with the arguments; a failing xdotool is reported as a test failure.
    void xdotool(const std::vector<std::string>& args);

    // Dispatches events until `done` holds or the deadline passes; whether `done` held.
    bool pumpUntil(const std::function<bool()>& done,
                   std::chrono::milliseconds deadline = std::chrono::seconds(5));
    // Dispatches what is pending, waits a moment for late events and dispatches those too.
    void settle();

private:
    FX::FXApp* app_;
};

}  // namespace kelo::test
