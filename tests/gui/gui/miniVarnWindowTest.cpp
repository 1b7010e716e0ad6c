// tests/gui/gui/miniVarnWindowTest.cpp
//
// The main window in this process on the test's display: tool buttons pressed with real
// clicks, elements laid and dragged on the canvas, keys sent with xdotool, the view commands,
// the Start/Stop button and the widget tree of both editions. Each test has its own
// application, since a language is fixed for an application's life.
#include "WindowFixture.h"
#include "support/StdoutToFile.h"

#include "app/miniVarnApp.h"
#include "commands/SymbolCommander.h"
#include "drawing/DA_fox.h"
#include "elements/SimpleBar.h"
#include "elements/SwivelJoint.h"
#include "gui/ConsoleWindow.h"
#include "gui/miniVarnWindow.h"
#include "symbols/SymbolManager.h"

#include <fx.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

using namespace FX;
using kelo::test::GuiDriver;
using kelo::test::forEachWidget;
using kelo::test::widgetsOf;
using kelo::test::withArgs;
using kelo::test::readFile;
using kelo::test::scratchDir;
using kelo::test::StdoutToFile;

namespace {

// The solver keeps a bar's length to round-off; this is far below a pixel of the canvas.
constexpr double kLengthTolerance = 1e-6;
// The radius of a point's dot on the window's canvas (world units).
constexpr double kDotRadius = 0.02;

std::vector<SwivelJoint*> jointsOf(const SymbolManager& document) {
    std::vector<SwivelJoint*> joints;
    for (PrElList::Node* n = document.elements().head(); n; n = n->next)
        if (auto* joint = dynamic_cast<SwivelJoint*>(n->element)) joints.push_back(joint);
    return joints;
}

SimpleBar* firstBarOf(const SymbolManager& document) {
    for (PrElList::Node* n = document.elements().head(); n; n = n->next)
        if (auto* bar = dynamic_cast<SimpleBar*>(n->element)) return bar;
    return nullptr;
}

class WindowFixture : public kelo::test::WindowFixtureOf<> {
protected:
    DA_fox* canvas() const { return window_->canvas(); }

    // The canvas pixel of a world position as xdotool arguments.
    std::vector<std::string> onCanvas(double x, double y) const {
        return {"mousemove", "--window", std::to_string(canvas()->id()),
                std::to_string(canvas()->worldToPixelX(x)), std::to_string(canvas()->worldToPixelY(y))};
    }
    void clickCanvasAt(double x, double y) { driver_->xdotool(withArgs(onCanvas(x, y), {"click", "1"})); }
    // The pointer over the canvas and the keyboard focus on the main window, which a window
    // manager would give it; there is none on the test's display.
    void keysToTheWindow() {
        driver_->xdotool(onCanvas(0, -0.5));
        driver_->xdotool({"windowfocus", "--sync", std::to_string(window_->id())});
        driver_->settle();
    }
};

class miniVarnWindowTest : public WindowFixture {
protected:
    void SetUp() override { open(0); }
};

// ---------------------------------------------------------------- tool buttons

struct ToolCase {
    const char* tip;
    FXSelector id;
    int mode;
    int type;   // elementTypeCode
};
// Mark/Move first: the drawing starts with the swivel-joint type, so Mark/Move has a checked
// symbol button to clear, and every press changes what the one before set.
const ToolCase kToolCases[] = {
    {"Mark/Move", miniVarnWindow::ID_MARK_MOVE, 3, 53},
    {"SwivelJoint", miniVarnWindow::ID_TOOL_SWIVEL, 0, 16},
    {"Sliding SwivelJoint", miniVarnWindow::ID_TOOL_SLIDING_SWIVEL, 0, 18},
    {"fixed SwivelJoint", miniVarnWindow::ID_TOOL_FIXED_SWIVEL, 0, 17},
    {"SlidingJoint", miniVarnWindow::ID_TOOL_SLIDING, 0, 19},
    {"RigidJoint", miniVarnWindow::ID_TOOL_RIGID, 0, 20},
    {"Bar", miniVarnWindow::ID_TOOL_BAR, 0, 14},
    {"Point at element", miniVarnWindow::ID_TOOL_POINT_AT_ELEMENT, 1, 24},
};

TEST_F(miniVarnWindowTest, EachToolButtonSetsModeAndTypeAndIsTheOnlyOneChecked) {
    SymbolCommander* commander = window_->commander();
    for (const ToolCase& c : kToolCases) {
        SCOPED_TRACE(c.tip);
        FXButton* pressed = toolButton(c.id);
        ASSERT_NE(pressed, nullptr);
        click(pressed);
        ASSERT_TRUE(driver_->pumpUntil(
            [&] { return commander->getMode() == c.mode && commander->getElementType() == c.type; }));
        app_->forceRefresh();
        for (FXButton* b : widgetsOf<FXButton>(window_))
            EXPECT_EQ(b->getState() == STATE_ENGAGED, b == pressed) << b->getTipText().text();
    }
}

// ---------------------------------------------------------------- the canvas

// A dot of the canvas's dump: does the square of `half` pixels around the pixel hold
// anything but the white background?
bool somethingDrawnAround(DA_fox* canvas, int px, int py, int half) {
    canvas->dumpWindowToBMPFile("canvas.bmp");
    FXFileStream in;
    if (!in.open("canvas.bmp", FXStreamLoad)) return false;
    FXColor* data = nullptr;
    FXint width = 0, height = 0;
    bool drawn = false;
    if (fxloadBMP(in, data, width, height) && data) {
        for (int y = std::max(0, py - half); y <= std::min(height - 1, py + half); ++y)
            for (int x = std::max(0, px - half); x <= std::min(width - 1, px + half); ++x)
                drawn |= (data[y * width + x] | FXRGBA(0, 0, 0, 255)) != FXRGB(255, 255, 255);
    }
    FXFREE(&data);
    return drawn;
}

TEST_F(miniVarnWindowTest, SwivelJointToolAndACanvasClickDrawANewJoint) {
    command(miniVarnWindow::ID_MARK_MOVE);
    click(toolButton(miniVarnWindow::ID_TOOL_SWIVEL));
    ASSERT_TRUE(driver_->pumpUntil([&] { return window_->commander()->getElementType() == 16; }));
    // The tool's instruction reaches the status line through the window.
    EXPECT_STREQ(window_->statusBar()->getStatusLine()->getNormalText().text(),
                 "Select location of swiveljoint.");

    const double x = 0.3, y = -0.4;
    const int px = canvas()->worldToPixelX(x), py = canvas()->worldToPixelY(y);
    const int half = canvas()->worldToPixelLength(kDotRadius);
    ASSERT_FALSE(somethingDrawnAround(canvas(), px, py, half));
    const std::size_t before = jointsOf(document()).size();
    clickCanvasAt(x, y);
    ASSERT_TRUE(driver_->pumpUntil([&] { return jointsOf(document()).size() == before + 1; }));
    const SwivelJoint* joint = jointsOf(document()).back();
    EXPECT_NEAR(joint->x(), x, 1.0 / canvas()->getScaleX());
    EXPECT_NEAR(joint->y(), y, 1.0 / std::fabs(canvas()->getScaleY()));
    driver_->settle();
    EXPECT_TRUE(somethingDrawnAround(canvas(), px, py, half));
}

// A fixed joint at A, a free one at B, a bar between them laid with two clicks; dragging B in
// Mark/Move turns the bar about A: B moves, the bar keeps its length. The drag picks what lies
// under its first motion, so that one stays within the joint's dot.
TEST_F(miniVarnWindowTest, DraggingAJointOfABarKeepsTheBarsLength) {
    const double ax = -0.4, ay = 0.0, bx = 0.2, by = 0.0;
    command(miniVarnWindow::ID_TOOL_FIXED_SWIVEL);
    clickCanvasAt(ax, ay);
    command(miniVarnWindow::ID_TOOL_SWIVEL);
    clickCanvasAt(bx, by);
    ASSERT_TRUE(driver_->pumpUntil([&] { return jointsOf(document()).size() >= 2; }));
    command(miniVarnWindow::ID_TOOL_BAR);
    clickCanvasAt(ax, ay);
    clickCanvasAt(bx, by);
    ASSERT_TRUE(driver_->pumpUntil([&] { return firstBarOf(document()) != nullptr; }));
    const SimpleBar* bar = firstBarOf(document());
    const double length = bar->length();
    ASSERT_NEAR(length, bx - ax, 2.0 / canvas()->getScaleX());

    SwivelJoint *a = nullptr, *b = nullptr;
    for (SwivelJoint* j : jointsOf(document()))
        (std::fabs(j->x() - bx) < std::fabs(j->x() - ax) ? b : a) = j;
    ASSERT_TRUE(a && b);
    command(miniVarnWindow::ID_MARK_MOVE);
    // Motions queued together reach the canvas as the last one only, so each step of the drag
    // is sent and dispatched on its own.
    driver_->xdotool(withArgs(onCanvas(bx, by), {"mousedown", "1"}));
    driver_->settle();
    driver_->xdotool(onCanvas(bx, by + 0.01));
    driver_->settle();
    driver_->xdotool(withArgs(onCanvas(bx - 0.1, by + 0.3), {"mouseup", "1"}));
    driver_->settle();
    EXPECT_GT(b->y(), by + 0.1);
    EXPECT_NEAR(bar->length(), length, kLengthTolerance);
    EXPECT_NEAR(std::hypot(b->x() - a->x(), b->y() - a->y()), length, kLengthTolerance);
}

// ---------------------------------------------------------------- keys

TEST_F(miniVarnWindowTest, DeleteKeyDeletesTheMarkedElementsWhateverHasTheFocus) {
    SwivelJoint* first = document().createSwivelJoint(0.5, 0.5, 0, "first", nullptr);
    SwivelJoint* second = document().createSwivelJoint(-0.5, 0.5, 0, "second", nullptr);
    ASSERT_TRUE(first && second);
    keysToTheWindow();

    document().select(first);
    driver_->xdotool({"key", "Delete"});
    ASSERT_TRUE(driver_->pumpUntil([&] { return !document().findPoint("first"); }));
    EXPECT_NE(document().findPoint("second"), nullptr);

    toolButton(miniVarnWindow::ID_TOOL_BAR)->setFocus();
    document().select(second);
    driver_->xdotool({"key", "Delete"});
    EXPECT_TRUE(driver_->pumpUntil([&] { return !document().findPoint("second"); }));
}

TEST_F(miniVarnWindowTest, F1WritesTheWindowUnderThePointer) {
    keysToTheWindow();
    char expected[96];
    // The canvas has no page of its own: the help centre is asked for the general one.
    std::snprintf(expected, sizeof expected, "F1 pressed over %p\nScriptHelpCenter::showHtml()\n",
                  static_cast<void*>(canvas()));
    StdoutToFile out;
    driver_->xdotool({"key", "F1"});
    EXPECT_TRUE(driver_->pumpUntil([&] { return out.text() == expected; })) << out.text();
}

struct ModifierCase {
    const char* keys;   // held together, pressed in this order
    int state;          // the drawing's modifier state while they are held
};
const ModifierCase kModifierCases[] = {
    {"shift", 1},
    {"ctrl", 2},
    {"alt", 3},
    {"shift+ctrl", 1},
};

TEST_F(miniVarnWindowTest, HeldModifiersReachTheDrawingAndReleaseGivesNone) {
    keysToTheWindow();
    for (const ModifierCase& c : kModifierCases) {
        SCOPED_TRACE(c.keys);
        std::vector<std::string> keys;
        for (const char* k = c.keys; *k;) {
            const char* plus = std::strchr(k, '+');
            keys.emplace_back(k, plus ? plus - k : std::strlen(k));
            k = plus ? plus + 1 : k + std::strlen(k);
        }
        std::vector<std::string> down{"keydown"}, up{"keyup"};
        down.insert(down.end(), keys.begin(), keys.end());
        up.insert(up.end(), keys.rbegin(), keys.rend());
        driver_->xdotool(down);
        EXPECT_TRUE(driver_->pumpUntil([&] { return document().modifierState() == c.state; }))
            << document().modifierState();
        EXPECT_TRUE(window_->grabbedKeyboard());
        driver_->xdotool(up);
        EXPECT_TRUE(driver_->pumpUntil([&] { return document().modifierState() == 0; }));
        EXPECT_FALSE(window_->grabbedKeyboard());
    }
}

// ---------------------------------------------------------------- view and console

TEST_F(miniVarnWindowTest, ViewCommandsAndTheSwitches) {
    document().createSwivelJoint(5, 3, 0, "far", nullptr);
    document().createSwivelJoint(-4, -2, 0, "other", nullptr);
    command(miniVarnWindow::ID_VIEW_ALL);
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    canvas()->getWorldWindow(x1, x2, y1, y2);
    for (const SwivelJoint* j : jointsOf(document())) {
        EXPECT_TRUE(canvas()->isInWorldWindow(j->x(), j->y())) << j->x() << ", " << j->y();
    }

    command(miniVarnWindow::ID_RESET_VIEW);
    double rx1 = 0, rx2 = 0, ry1 = 0, ry2 = 0;
    canvas()->getWorldWindow(rx1, rx2, ry1, ry2);
    EXPECT_EQ(rx1, -1);
    EXPECT_EQ(ry1, -1);
    EXPECT_EQ(ry2, 1);
    // Kept aspect: the wide canvas shows more than 2 units across.
    EXPECT_NEAR(rx2 - rx1, 2.0 * canvas()->getPixelWidth() / canvas()->getPixelHeight(), 0.05);
    // The fitted view went to the history.
    ASSERT_TRUE(canvas()->popWorldWindow());
    double px1 = 0, px2 = 0, py1 = 0, py2 = 0;
    canvas()->getWorldWindow(px1, px2, py1, py2);
    EXPECT_EQ(px1, x1);
    EXPECT_EQ(py2, y2);

    FXMenuCheck* raster = nullptr;
    FXMenuCheck* console = nullptr;
    for (FXMenuTitle* title : widgetsOf<FXMenuTitle>(window_))
        for (FXMenuCheck* check : widgetsOf<FXMenuCheck>(title->getMenu())) {
            if (check->getSelector() == miniVarnWindow::ID_RASTER) raster = check;
            if (check->getSelector() == miniVarnWindow::ID_CONSOLE) console = check;
        }
    ASSERT_TRUE(raster && console);
    for (const bool on : {true, false}) {
        command(miniVarnWindow::ID_RASTER);
        EXPECT_EQ(canvas()->isSnapToRaster(), on);
        EXPECT_EQ(canvas()->isRasterVisible(), on);
        command(miniVarnWindow::ID_RECORD_ANIMATION);
        EXPECT_EQ(document().animationRecording(), on);
        command(miniVarnWindow::ID_CONSOLE);
        ASSERT_NE(app_->console(), nullptr);
        EXPECT_EQ(app_->console()->isVisible(), on);
        app_->forceRefresh();
        EXPECT_EQ(raster->getCheck(), on);
        EXPECT_EQ(console->getCheck(), on);
    }
}

// ---------------------------------------------------------------- the animation button

TEST_F(miniVarnWindowTest, StartAnimationTurnsIntoStopAndStopTurnsBack) {
    FXButton* button = toolButton(miniVarnWindow::ID_START_ANIMATION);
    ASSERT_NE(button, nullptr);
    click(button);
    ASSERT_TRUE(driver_->pumpUntil([&] { return !window_->animationButton()->primaryShown(); }));
    EXPECT_EQ(button->getSelector(), static_cast<FXSelector>(miniVarnWindow::ID_STOP_ANIMATION));
    EXPECT_STREQ(button->getTipText().text(), "Stop animation");
    EXPECT_STREQ(button->getHelpText().text(), "Click to stop the animation of marked bars.");
    EXPECT_EQ(window_->helpPageOf(button->getSelector()), "stop.html");

    click(button);
    ASSERT_TRUE(driver_->pumpUntil([&] { return window_->animationButton()->primaryShown(); }));
    EXPECT_EQ(button->getSelector(), static_cast<FXSelector>(miniVarnWindow::ID_START_ANIMATION));
    EXPECT_STREQ(button->getTipText().text(), "Start animation");
    EXPECT_EQ(window_->helpPageOf(button->getSelector()), "anim.html");
    EXPECT_EQ(document().stopAnim(), 1);
}

TEST_F(miniVarnWindowTest, HelpPagesOfToolIds) {
    const struct {
        FXSelector id;
        const char* page;
    } cases[] = {
        {miniVarnWindow::ID_MARK_MOVE, "auswahl.html"},
        {miniVarnWindow::ID_TOOL_RIGID, ""},
        {miniVarnWindow::ID_TOOL_POINT_AT_ELEMENT, "allg.html"},
        {miniVarnWindow::ID_LAST, "allg.html"},
    };
    for (const auto& c : cases) EXPECT_EQ(window_->helpPageOf(c.id), c.page) << c.id;
}

// ---------------------------------------------------------------- what the window shows

TEST_F(miniVarnWindowTest, MenusAndToolPanelListTheirItemsInOrder) {
    EXPECT_EQ(window_->getWidth(), 600);
    EXPECT_EQ(window_->getHeight(), 360);

    std::vector<std::string> items;
    std::vector<FXMenuTitle*> titles = widgetsOf<FXMenuTitle>(window_);
    for (FXMenuTitle* title : titles) {
        forEachWidget(title->getMenu(), [&](FXWindow* w) {
            if (w->isMemberOf(FXMETACLASS(FXMenuCheck)))
                items.push_back("check " + std::string(static_cast<FXMenuCheck*>(w)->getText().text()));
            else if (w->isMemberOf(FXMETACLASS(FXMenuCommand)))
                items.push_back(static_cast<FXMenuCommand*>(w)->getText().text());
        });
    }
    const std::vector<std::string> expectedItems = {
        "New", "Open...", "Re-Open", "Save", "Save As...", "Set XMLSchema...", "Set Background...",
        "Exit",
        "View All", "Reset View", "check Raster", "Show Solver Properties",
        "check Record animation", "Generate variants...", "Wheel connection test", "No symbol type",
        "Help...", "About Varn Free Edition", "About FOX", "check Console",
    };
    EXPECT_EQ(items, expectedItems);
    ASSERT_EQ(titles.size(), 4u);
    EXPECT_TRUE(titles[3]->getLayoutHints() & LAYOUT_RIGHT);

    std::vector<std::string> tips;
    for (FXButton* b : widgetsOf<FXButton>(window_)) tips.push_back(b->getTipText().text());
    const std::vector<std::string> expectedTips = {
        "Mark/Move", "Unmark All", "Delete", "Fix/Unfix", "Start animation",
        "SwivelJoint", "Sliding SwivelJoint", "fixed SwivelJoint", "SlidingJoint", "RigidJoint",
        "Bar", "Point at element", "Wheel", "WheelConnection (inverse)", "4-bar-linkage",
    };
    EXPECT_EQ(tips, expectedTips);
}

struct EditionCase {
    const char* name;
    int language;
    const char* title;
    std::vector<std::string> menuTitles;   // as shown: the '&' marks the mnemonic
    std::vector<std::string> panelLabels;
    std::vector<std::string> symbolTips;   // the joints and the bar, in panel order
    const char* selectedStatus;            // what the pick's "Selected: j1" shows
};
const EditionCase kEditionCases[] = {
    {"English", 0, "Varn Free Edition - unnamed", {"File", "View", "Extras", "Info"},
     {"Activities", "Symbols"},
     {"SwivelJoint", "Sliding SwivelJoint", "fixed SwivelJoint", "SlidingJoint", "RigidJoint", "Bar"},
     "Selected: j1"},
    {"German", 1, "Varn Free Edition - unbenannt", {"Datei", "Ansicht", "Extras", "Info"},
     {"Aktionen", "Symbole"},
     {"Drehgelenk", "Loslager", "Festlager", "Schubgelenk", "Schweißpunkt", "Getriebeglied"},
     "Ausgewählt: j1"},
};

void PrintTo(const EditionCase& c, std::ostream* out) { *out << c.name; }

class miniVarnWindowEditionTest : public WindowFixture,
                                  public ::testing::WithParamInterface<EditionCase> {
protected:
    void SetUp() override { open(GetParam().language); }
};

TEST_P(miniVarnWindowEditionTest, ShowsTheTextsOfItsLanguage) {
    const EditionCase& c = GetParam();
    EXPECT_STREQ(window_->getTitle().text(), c.title);

    std::vector<std::string> titles, labels, tips;
    for (FXMenuTitle* t : widgetsOf<FXMenuTitle>(window_)) titles.push_back(t->getText().text());
    for (FXLabel* l : widgetsOf<FXLabel>(window_)) labels.push_back(l->getText().text());
    for (FXButton* b : widgetsOf<FXButton>(window_)) tips.push_back(b->getTipText().text());
    EXPECT_EQ(titles, c.menuTitles);
    EXPECT_EQ(labels, c.panelLabels);
    ASSERT_GE(tips.size(), 11u);
    EXPECT_EQ(std::vector<std::string>(tips.begin() + 5, tips.begin() + 11), c.symbolTips);

    window_->statusText("Selected: j1");
    EXPECT_STREQ(window_->statusBar()->getStatusLine()->getNormalText().text(), c.selectedStatus);
}

INSTANTIATE_TEST_SUITE_P(Editions, miniVarnWindowEditionTest, ::testing::ValuesIn(kEditionCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
