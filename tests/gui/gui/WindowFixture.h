// tests/gui/gui/WindowFixture.h
//
// The main window of one edition in this test's process, on the test's display, with its own
// settings registry below a scratch HOME. Each test opens its own application, since a
// language is fixed for an application's life. Also the widget walks the window tests share.
#pragma once

#include "GuiDriver.h"

#include "app/miniVarnApp.h"
#include "gui/miniVarnWindow.h"
#include "symbols/SymbolManager.h"

#include <fx.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kelo::test {

inline const char* const kAppName = "Varn Free Edition";
inline const char* const kVendor = "Varn Team";

// Every window below `root`, depth first, in the order the window built them.
inline void forEachWidget(FX::FXWindow* root, const std::function<void(FX::FXWindow*)>& visit) {
    for (FX::FXWindow* child = root->getFirst(); child; child = child->getNext()) {
        visit(child);
        forEachWidget(child, visit);
    }
}

// The widgets of exactly this class below `root`; the toolkit's isMemberOf admits derived
// classes too, which the walks here do not want.
template <class Widget>
std::vector<Widget*> widgetsOf(FX::FXWindow* root) {
    std::vector<Widget*> found;
    forEachWidget(root, [&](FX::FXWindow* w) {
        if (w->getMetaClass() == FXMETACLASS(Widget)) found.push_back(static_cast<Widget*>(w));
    });
    return found;
}

inline std::vector<std::string> withArgs(std::vector<std::string> args,
                                         const std::vector<std::string>& more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// `Window` is the main window or a test's subclass of it (one that answers its dialogs).
template <class Window = miniVarnWindow>
class WindowFixtureOf : public ::testing::Test {
protected:
    // Skips the test without a display. Language 0 is the English edition, 1 the German one.
    void open(int language) {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
        setenv("HOME", scratchDir().c_str(), 1);   // the settings registry lies below HOME
        static int argc = 1;
        static char name[] = "kelo-gui-test";
        static char* argv[] = {name, nullptr};
        app_ = new miniVarnApp(kAppName, kVendor, language);
        app_->init(argc, argv);
        window_ = new Window(app_);
        app_->create();
        window_->show(FX::PLACEMENT_SCREEN);
        driver_ = std::make_unique<GuiDriver>(app_);
        driver_->releaseHeldKeys();
        driver_->settle();
    }
    void TearDown() override { delete app_; }

    SymbolManager& document() const { return *window_->document(); }
    void command(FX::FXSelector id) { window_->handle(window_, FXSEL(FX::SEL_COMMAND, id), nullptr); }

    FX::FXButton* toolButton(FX::FXSelector id) const {
        for (FX::FXButton* b : widgetsOf<FX::FXButton>(window_))
            if (b->getSelector() == id) return b;
        ADD_FAILURE() << "no tool button with id " << id;
        return nullptr;
    }
    // A click in the middle of the widget, given in the main window's coordinates so that
    // xdotool needs only the one window id. The widget shows the window's state first, as a
    // user sees it (an engaged tool button takes no click).
    void click(FX::FXWindow* widget) {
        driver_->settle();
        FX::FXint x = 0, y = 0;
        widget->translateCoordinatesTo(x, y, window_, widget->getWidth() / 2, widget->getHeight() / 2);
        driver_->xdotool({"mousemove", "--window", std::to_string(window_->id()), std::to_string(x),
                          std::to_string(y), "click", "1"});
    }

    miniVarnApp* app_ = nullptr;
    Window* window_ = nullptr;
    std::unique_ptr<GuiDriver> driver_;
};

}  // namespace kelo::test
