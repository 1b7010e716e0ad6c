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
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cctype>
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

// The window of one edition with a recording opener; the window takes the working directory
// (the scratch directory) for its help pages.
class HelpFixture : public kelo::test::WindowFixtureOf<HelpWindow> {
protected:
    void openWithOpener(int language) {
        helpDir_ = scratchDir() + "/hlp/";
        opener_ = std::make_unique<kelo::test::OpenerRecorder>(scratchDir());
        open(language);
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
        // F1 asks for the widget under the pointer; the tip of a button the pointer rested on
        // may lie over the next one until it hides again.
        EXPECT_TRUE(driver_->pumpUntil([&] { return app_->getCursorWindow() == widget; },
                                       std::chrono::seconds(10)));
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

class HelpTest : public HelpFixture {
protected:
    void SetUp() override {
        mkdir((scratchDir() + "/hlp").c_str(), 0755);
        for (const char* page : kPages) writeFile(scratchDir() + "/hlp/" + page, "<html></html>");
        openWithOpener(0);
    }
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
    // No page of its own: the help directory, which shows its general page.
    {miniVarnWindow::ID_TOOL_RIGID, "allg.html"},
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

// ---------------------------------------------------------------- the pages that ship

// The window of one edition started where the build lays out that edition's pages, as run.sh
// starts it: the working directory's hlp/ is the shipped set.
class ShippedHelpTest : public HelpFixture, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        const std::string shipped = std::string(KELO_BINARY_DIR) + "/app/" + edition() + "/hlp";
        ASSERT_EQ(symlink(shipped.c_str(), (scratchDir() + "/hlp").c_str()), 0);
        openWithOpener(GetParam());
    }
    const char* edition() const { return GetParam() == 1 ? "de" : "en"; }
    const char* generalTitle() const { return GetParam() == 1 ? "Hilfe" : "Help"; }

    // The one file the opener was handed after the `before` calls so far.
    std::string openedAfter(std::size_t before) {
        const std::vector<Call> found = calls(before + 1);
        if (found.size() != before + 1 || found.back().size() != 1) {
            ADD_FAILURE() << "the opener was called " << found.size() - before << " times";
            return "";
        }
        return found.back().front();
    }
    // xmllint's HTML parser on the page: the value of the XPath expression, and a failure when
    // the page is not well-formed HTML or holds a script.
    static std::string checkedPage(const std::string& file, const std::string& xpath) {
        const kelo::test::ProgramResult lint =
            kelo::test::runProgram({"xmllint", "--html", "--noout", file});
        EXPECT_EQ(lint.exitCode, 0) << file;
        EXPECT_EQ(lint.output, "") << file;
        std::string text = readFile(file);
        std::transform(text.begin(), text.end(), text.begin(), ::tolower);
        EXPECT_EQ(text.find("<script"), std::string::npos) << file;
        const kelo::test::ProgramResult value =
            kelo::test::runProgram({"xmllint", "--html", "--xpath", "string(" + xpath + ")", file});
        EXPECT_EQ(value.exitCode, 0) << file;
        std::string result = value.output;
        while (!result.empty() && result.back() == '\n') result.pop_back();
        return result;
    }
};

// F1 over every tool button, over Start animation in its Stop state, and Info, Help: each opens
// a page of the edition's language that names the tool as its button's tip does (the general
// page for the tools without one), and the window reports nothing missing.
TEST_P(ShippedHelpTest, EveryPageTheWindowOpensShipsInTheEditionsLanguage) {
    if (!kelo::test::haveProgram("xmllint")) GTEST_SKIP() << "no xmllint";
    std::vector<FXButton*> buttons;
    for (FXButton* b : widgetsOf<FXButton>(window_))
        if (b->getTarget() == window_) buttons.push_back(b);
    ASSERT_EQ(buttons.size(), 15u);   // five activities and ten symbols
    // The animation button again, in its Stop state.
    buttons.push_back(window_->animationButton()->button());
    int ownPages = 0;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        if (i + 1 == buttons.size()) window_->animationButton()->showAlternate();
        FXButton* button = buttons[i];
        const std::string tip = button->getTipText().text();
        SCOPED_TRACE(tip);
        const std::size_t before = opener_->calls().size();
        f1Over(button);
        const std::string file = openedAfter(before);
        EXPECT_EQ(statusLine(), "");
        ASSERT_EQ(file.compare(0, helpDir_.size(), helpDir_), 0) << file;
        // A page, never a folder the opener would list.
        struct stat info {};
        ASSERT_TRUE(stat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode)) << file;
        EXPECT_EQ(checkedPage(file, "/html/@lang"), edition()) << file;
        const std::string heading = checkedPage(file, "//h1");
        if (heading != generalTitle()) {
            EXPECT_EQ(heading, tip) << file;
            ++ownPages;
        }
    }
    EXPECT_EQ(ownPages, 11);

    const std::size_t before = opener_->calls().size();
    command(miniVarnWindow::ID_HELP);
    const std::string general = openedAfter(before);
    EXPECT_EQ(general, helpDir_ + "allg.html");
    EXPECT_EQ(checkedPage(general, "/html/@lang"), edition());
    EXPECT_EQ(checkedPage(general, "//h1"), generalTitle());
    EXPECT_EQ(statusLine(), "");
}

INSTANTIATE_TEST_SUITE_P(Editions, ShippedHelpTest, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == 1 ? "German" : "English";
                         });

}  // namespace
