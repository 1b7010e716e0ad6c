// tests/gui/gui/GuiDriver.h
//
// GuiDriver: runs outside programs (xdotool, ImageMagick) against a window of the test's own
// process. The event loop keeps running while the program works, so the window answers the
// server (grabs, exposes, pointer events) exactly as it would in the running program.
// Linking it also keeps one display connection open for the whole test program (see the .cpp).
//
// Every wait is for a state: the server's (a window mapped, the pointer's position, who holds
// the pointer) or the window's. The deadlines only end a wait that will never succeed.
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
    // Far beyond any wait that succeeds, even on a machine busy with other work.
    static constexpr std::chrono::milliseconds kGuard = std::chrono::seconds(30);

    explicit GuiDriver(FX::FXApp* application) : app_(application) {}

    // Runs argv[0] from PATH with the arguments, no shell, dispatching the application's events
    // until it exits. Its standard output and error together, and its exit code.
    ProgramResult run(const std::vector<std::string>& argv);

    // xdotool with the arguments; a failing xdotool is reported as a test failure.
    void xdotool(const std::vector<std::string>& args);

    // Dispatches events until `done` holds or the deadline passes; whether `done` held.
    bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds deadline = kGuard);
    // Dispatches everything the server has for the application and brings every widget up to
    // date. A round trip to the server comes first: by its answer the server has handled every
    // request sent before it, the program's own and those of an xdotool that has ended, and has
    // queued the events they caused.
    void settle();

    // Gives the window the keyboard focus, waits until the server has it there, then presses and
    // releases the keys (xdotool's key syntax, "alt+c") through the server's test extension. Keys
    // sent to a window by id go that way only while the window has the focus and as sent events
    // once it has lost it: a key that closes its window was pressed for the server and never
    // released, and the next press of that key, in this program or the next, went nowhere.
    void pressKeys(FX::FXWindow* window, const std::vector<std::string>& keys);
    // Releases every key the server holds down. The server outlives each test program, and a
    // key an earlier program left down would swallow this program's first press of it.
    void releaseHeldKeys();

    // Whether the server shows the window: mapped, and every window above it too.
    bool viewable(FX::FXWindow* window);
    // Moves the pointer to the position on the screen and waits until the server has it there.
    void movePointer(FX::FXint rootX, FX::FXint rootY);
    // A click on the item of the shown menu pane, or beside the pane (null): the press goes out
    // only once the pane is ready for it, and the click is waited for until the pane closes.
    // Whether it closed.
    bool clickMenu(FX::FXPopup* pane, FX::FXWindow* item);

    // A screenshot of the window (null: the whole screen) as artifacts/<name>.png below the
    // build tree, where it outlives the scratch directory of a passing test; whether it was kept.
    bool keepScreenshot(FX::FXWindow* window, const std::string& name);

private:
    FX::FXApp* app_;
};

}  // namespace kelo::test
