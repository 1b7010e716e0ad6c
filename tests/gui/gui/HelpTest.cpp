// tests/gui/gui/HelpTest.cpp
//
// Help from the main window: F1 over each tool button, command 71 and the end of the program,
// with a recording stand-in for the desktop's opener first on PATH. The opener is not waited
// for, so its log is polled while the window's events are pumped.
#include "support/OpenerRecorder.h"
#include "WindowFixture.h"
#include "support/StdoutToFile.h"

#include "gui/miniVarnWindow.h"

#include <fx.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace FX;
using kelo::test::readFile;
using kelo::test::scratchDir;
using kelo::test::StdoutToFile;
using kelo::test::widgetsOf;
using kelo::test::writeFile;

namespace {

using Call = kelo::test::OpenerRecorder::Call;

const char* const kPages[] = {"allg.html",     "auswahl.html",  "unmark.html",    "loeschen.html",
                              "fixit.html",    "anim.html",     "stop.html",      "drehgel.html",
                              "loslager.html", "festlager.html", "schubgel.html", "getriebegl.html"};

// Answers the close question with No, so closing ends the program.
class HelpWindow : public miniVarnWindow {
public:
    explicit HelpWindow(FXApp* application) : miniVarnWindow(application) {}

protected:
    FXuint messageBox(BoxKind, FXuint, const FXString&, const FXString&) override {
        return MBOX_CLICKED_NO;
    }
};

class HelpTest : public kelo::test::WindowFixtureOf<HelpWindow> {
protected:
    // The window takes the working directory (the scratch directory) for its help pages.
    void SetUp() override {
        helpDir_ = scratchDir() + "/hlp/";
        mkdir(helpDir_.c_str(), 0755);
        for (const char* page : kPages) writeFile(helpDir_ + page, "<html></html>");
        opener_ = std::make_unique<kelo::test::OpenerRecorder>(scratchDir());
        open(0);
    }

    // The opener calls once there are `count` of them, or what there is at the deadline.
    std::vector<Call> calls(std::size_t count) {
        driver_->pumpUntil([&] { return opener_->calls().size() >= count; });
        return opener_->calls();
    }
    void f1Over(FXWindow* widget) {
        FXint x = 0, y = 0;
        widget->translateCoordinatesTo(x, y, window_, widget->getWidth() / 2, widget->getHeight() / 2);
        driver_->xdotool({"mousemove", "--window", std::to_string(window_->id()), std::to_string(x),
                          std::to_string(y)});
        driver_->xdotool({"windowfocus", "--sync", std::to_string(window_->id())});
        driver_->settle();
        driver_->xdotool({"key", "F1"});
    }
    std::string statusLine() const {
        return widgetsOf<FXStatusLine>(window_).front()->getNormalText().text();
    }

    std::string helpDir_;
    std::unique_ptr<kelo::test::OpenerRecorder> opener_;
};

struct ButtonPage {
    FXSelector id;
    const char* page;
};
const ButtonPage kButtonPages[] = {
    {miniVarnWindow::ID_MARK_MOVE, "auswahl.html"},
    {miniVarnWindow::ID_UNMARK_ALL, "unmark.html"},
    {miniVarnWindow::ID_DELETE, "loeschen.html"},
    {miniVarnWindow::ID_FIX, "fixit.html"},
    {miniVarnWindow::ID_START_ANIMATION, "anim.html"},
    {miniVarnWindow::ID_TOOL_SWIVEL, "drehgel.html"},
    {miniVarnWindow::ID_TOOL_SLIDING_SWIVEL, "loslager.html"},
    {miniVarnWindow::ID_TOOL_FIXED_SWIVEL, "festlager.html"},
    {miniVarnWindow::ID_TOOL_SLIDING, "schubgel.html"},
    {miniVarnWindow::ID_TOOL_RIGID, ""},   // no page of its own: the bare help directory
    {miniVarnWindow::ID_TOOL_BAR, "getriebegl.html"},
    {miniVarnWindow::ID_TOOL_POINT_AT_ELEMENT, "allg.html"},
};

TEST_F(HelpTest, F1OverEachToolButtonOpensItsPage) {
    std::vector<Call> expected;
    for (const ButtonPage& b : kButtonPages) {
        FXButton* button = toolButton(b.id);
        ASSERT_NE(button, nullptr);
        f1Over(button);
        expected.push_back({helpDir_ + b.page});
        // One at a time: the opener processes are not ordered among themselves.
        ASSERT_EQ(calls(expected.size()), expected) << "button " << b.id;
    }
    // The animation button in its Stop state.
    window_->animationButton()->showAlternate();
    f1Over(window_->animationButton()->button());
    expected.push_back({helpDir_ + "stop.html"});
    EXPECT_EQ(calls(expected.size()), expected);
    EXPECT_EQ(statusLine(), "");
}

TEST_F(HelpTest, TheHelpCommandOpensTheGeneralPageAndReportsAMissingOne) {
    command(miniVarnWindow::ID_HELP);
    EXPECT_EQ(calls(1), std::vector<Call>{{helpDir_ + "allg.html"}});

    std::remove((helpDir_ + "allg.html").c_str());
    command(miniVarnWindow::ID_HELP);
    EXPECT_EQ(statusLine(), "Help page not found: " + helpDir_ + "allg.html");

    const std::string path = std::getenv("PATH");
    setenv("PATH", "/nonexistent", 1);
    writeFile(helpDir_ + "allg.html", "<html></html>");
    command(miniVarnWindow::ID_HELP);
    EXPECT_EQ(statusLine(), "Help viewer could not be started: " + helpDir_ + "allg.html");
    EXPECT_EQ(calls(1).size(), 1u);

    // Once a page opens again, the failure is gone from the status line.
    setenv("PATH", path.c_str(), 1);
    command(miniVarnWindow::ID_HELP);
    EXPECT_EQ(calls(2).size(), 2u);
    EXPECT_EQ(statusLine(), "");
}

TEST_F(HelpTest, EndingTheProgramClosesTheViewOnceAndRunsNothing) {
    command(miniVarnWindow::ID_HELP);
    ASSERT_EQ(calls(1).size(), 1u);
    {
        StdoutToFile out;
        window_->handle(window_, FXSEL(SEL_CLOSE, 0), nullptr);
        const std::string text = out.text();
        const std::string trace = "helpCenter::closeView()\n";
        const auto first = text.find(trace);
        EXPECT_NE(first, std::string::npos) << text;
        EXPECT_EQ(text.find(trace, first + 1), std::string::npos) << text;
    }
    // A second request marks the end: anything the close started would have logged first.
    command(miniVarnWindow::ID_HELP);
    EXPECT_EQ(calls(2), (std::vector<Call>{{helpDir_ + "allg.html"}, {helpDir_ + "allg.html"}}));
}

}  // namespace
