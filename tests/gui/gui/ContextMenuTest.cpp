// tests/gui/gui/ContextMenuTest.cpp
//
// The canvas's context menu on the test's display: opened with a real right click in
// mark-and-move mode or with showPopup, read back from the shown pane, and an item chosen with
// a real click while the menu's modal loop runs. The menu is handled from a timer, because the
// modal loop holds the test's thread until the menu closes.
#include "WindowFixture.h"

#include "app/miniVarnApp.h"
#include "drawing/DA_fox.h"
#include "elements/SimpleBar.h"
#include "elements/SwivelJoint.h"
#include "elements/SymbolLine.h"
#include "elements/SymbolParam.h"
#include "gui/FXPopUpManager.h"
#include "gui/miniVarnWindow.h"
#include "symbols/DialogManager.h"
#include "symbols/SymbolManager.h"

#include <fx.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace FX;
using kelo::test::GuiDriver;
using kelo::test::scratchDir;

namespace {

// Also divides the guard time into the poll count below, so a change here alters how often the
// timer looks but leaves the total wait about the same.
constexpr FXuint kPollMs = 20;
// A menu that has not appeared after this many polls never will.
constexpr int kMaxPolls = GuiDriver::kGuard.count() / kPollMs;
// The solver drives the axis angle to round-off.
constexpr double kAngleTolerance = 1e-6;

// Calls its action on a timer; the action re-arms it as long as it waits.
class MenuHook : public FXObject {
    FXDECLARE(MenuHook)
public:
    enum { ID_POLL = 1 };
    // Must be set before the timer is armed, because calling an empty std::function throws.
    std::function<void()> action;
    // A FOX timeout fires once per addTimeout, so an action that is still waiting has to arm the
    // timer again itself. Returning 1 marks the message as handled.
    long onPoll(FXObject*, FXSelector, void*) {
        action();
        return 1;
    }
};

// Ties the timeout to onPoll. A timer armed with an id other than ID_POLL would not reach the
// action.
FXDEFMAP(MenuHook) MenuHookMap[] = {FXMAPFUNC(SEL_TIMEOUT, MenuHook::ID_POLL, MenuHook::onPoll)};
FXIMPLEMENT(MenuHook, FXObject, MenuHookMap, ARRAYNUMBER(MenuHookMap))

// Records the property requests the drawing passes on after a menu.
class RecordingDialogs : public DialogManager {
public:
    void closeKey(PrincipleElement*) override {}
    void showProperties(PrincipleElement* element, propChangeNotificationHandler*, int, int) override {
        shown.push_back(element);
    }
    // Elements in the order they were requested. The pointers are kept for comparison and not
    // owned.
    std::vector<PrincipleElement*> shown;
};

// A pane's entries as shown: "---" for a separator, "[x] " or "[ ] " before a check item.
std::vector<std::string> entriesOf(FXMenuPane* pane) {
    // The order of the tests below matters: FXMenuCheck derives from FXMenuCommand, so the check
    // item has to be tried first or it would lose its "[x] " prefix. Children of other kinds are
    // left out and shift no index.
    std::vector<std::string> entries;
    for (FXWindow* w = pane->getFirst(); w; w = w->getNext()) {
        if (w->isMemberOf(FXMETACLASS(FXMenuSeparator))) {
            entries.push_back("---");
        } else if (auto* check = dynamic_cast<FXMenuCheck*>(w)) {
            entries.push_back(std::string(check->getCheck() ? "[x] " : "[ ] ") + check->getText().text());
        } else if (auto* command = dynamic_cast<FXMenuCommand*>(w)) {
            entries.push_back(command->getText().text());
        }
    }
    return entries;
}

// Opens the window with a recording property service in place of the drawing's own, and supplies
// the helpers that open a menu, read it and click in it. The derived fixtures choose the language
// and the way the menu is opened.
class ContextMenuFixture : public kelo::test::WindowFixtureOf<> {
protected:
    void open(int language) {
        WindowFixtureOf::open(language);
        // Without a window there is no document to prepare; TearDown makes the same check.
        if (!window_) return;
        // The drawing opens its menu only when it has a property service to pass requests to.
        previousDialogs_ = document().dialogManager();
        document().setDialogManager(&dialogs_);
        window_->handle(window_, FXSEL(SEL_COMMAND, miniVarnWindow::ID_MARK_MOVE), nullptr);
    }
    void TearDown() override {
        // Must come before the application is deleted, because document() is reached through
        // window_.
        if (window_) document().setDialogManager(previousDialogs_);
        delete app_;
    }

    SymbolManager& document() const { return *window_->document(); }
    DA_fox* canvas() const { return window_->canvas(); }

    // The context menu on the screen now, or null.
    FXMenuPane* shownMenu() const {
        // Popup panes are children of the root window, not of the window they belong to, so the
        // owner is what singles out this window's menu among the panes there.
        for (FXWindow* w = app_->getRootWindow()->getFirst(); w; w = w->getNext())
            if (w->isMemberOf(FXMETACLASS(FXMenuPane)) && w->getOwner() == window_ && w->shown())
                return static_cast<FXMenuPane*>(w);
        return nullptr;
    }

    // Runs `opener`, which leads to a menu; while it is shown, reads its entries, keeps a
    // screenshot when named, and clicks the entry with the text `choice` (null: a click beside
    // the menu dismisses it). The entries read.
    std::vector<std::string> useMenu(const std::function<void()>& opener, const char* choice,
                                     const char* screenshot = nullptr) {
        // The timer hook does the work while the opener may be blocked in the modal loop: it polls
        // for the pane, reads it, then clicks. The locals are captured by reference, so the hook
        // must not outlive this call.
        std::vector<std::string> entries;
        bool done = false;
        int polls = 0;
        MenuHook hook;
        hook.action = [&] {
            FXMenuPane* pane = shownMenu();
            if (!pane) {
                // When the polls run out the timer is not armed again, `done` stays false, and the
                // wait at the end reports the missing menu.
                if (++polls < kMaxPolls) app_->addTimeout(&hook, MenuHook::ID_POLL, kPollMs);
                return;
            }
            // Read before the click, so check marks show the state the menu opened with, not the
            // effect of the choice. Tests that toggle an item twice rely on this.
            entries = entriesOf(pane);
            if (screenshot) {
                // Painted once the server has shown it.
                EXPECT_TRUE(driver_->pumpUntil([&] { return driver_->viewable(pane); }));
                driver_->keepScreenshot(nullptr, screenshot);
            }
            clickUntilClosed(pane, choice);
            done = true;
        };
        // Armed before the opener runs: showPopup returns only after its menu has closed, which
        // would be too late to start polling.
        app_->addTimeout(&hook, MenuHook::ID_POLL, kPollMs);
        opener();
        // A right click only queues an event, so the menu may open during this wait rather than in
        // the opener. `done` tells a menu already handled from one that has not appeared yet,
        // since shownMenu() is null in both cases.
        EXPECT_TRUE(driver_->pumpUntil([&] { return done && !shownMenu(); })) << "no menu";
        // The hook is a local object; a timeout still pending after the return would call into a
        // destroyed one.
        app_->removeTimeout(&hook, MenuHook::ID_POLL);
        return entries;
    }

    void clickUntilClosed(FXMenuPane* pane, const char* choice) {
        // Stays null both for a dismissal and for a text that is not found. In the second case the
        // failure is recorded and the menu is still dismissed, so the modal loop ends instead of
        // hanging the test.
        FXWindow* item = nullptr;
        if (choice) {
            // Check items match here too, being commands by inheritance. The text has to match in
            // full, without the "[x] " prefix that entriesOf adds.
            for (FXWindow* w = pane->getFirst(); w; w = w->getNext())
                if (auto* c = dynamic_cast<FXMenuCommand*>(w); c && c->getText() == choice) item = w;
            if (!item) ADD_FAILURE() << "no menu item " << choice;
        }
        EXPECT_TRUE(driver_->clickMenu(pane, item)) << "the menu stayed open";
    }

    // A right click on the canvas at the world position.
    std::function<void()> rightClickAt(double x, double y) {
        // World coordinates are turned into pixels when the opener is called, not when it is
        // built, so the click follows the view in force at that moment.
        return [this, x, y] {
            driver_->xdotool({"mousemove", "--window", std::to_string(canvas()->id()),
                              std::to_string(canvas()->worldToPixelX(x)),
                              std::to_string(canvas()->worldToPixelY(y)), "click", "3"});
        };
    }

    RecordingDialogs dialogs_;
    DialogManager* previousDialogs_ = nullptr;
};

// ---------------------------------------------------------------- the menus of both editions

struct EditionCase {
    const char* name;
    int language;
    // The three expected menus are written in the format of entriesOf, separators included.
    std::vector<std::string> barMenu;
    std::vector<std::string> pointMenu;
    std::vector<std::string> canvasMenu;
};
// The bar menu's positions are also used by BarCommandsChangeTheBar: 4 is the fixed length, 5 the
// fixed direction and 8 the dimensions. An item inserted before them shifts those indices.
const EditionCase kEditionCases[] = {
    {"English", 0,
     {"[ ] Fixed", "Delete", "Hide", "---", "[x] Fixed length", "[ ] Fixed direction", "Animate",
      "Show sub elements", "[ ] Show dimensions", "Align horizontally", "Align vertically",
      "Properties"},
     {"[ ] Fixed", "Delete", "Hide", "---", "Properties"},
     {"View All", "Reset View", "Mark All", "Unmark All", "---", "[ ] Raster"}},
    {"German", 1,
     {"[ ] Fixiert", "Löschen", "Ausblenden", "---", "[x] Feste Länge", "[ ] Feste Richtung",
      "Animieren", "Unterelemente anzeigen", "[ ] Bemaßung anzeigen", "Waagerecht ausrichten",
      "Senkrecht ausrichten", "Eigenschaften"},
     {"[ ] Fixiert", "Löschen", "Ausblenden", "---", "Eigenschaften"},
     {"Alles anzeigen", "Ansicht zurücksetzen", "Alle markieren", "Alle Markierungen aufheben",
      "---", "[ ] Raster"}},
};

// GoogleTest finds this by argument-dependent lookup and prints the edition's name in failures
// instead of the struct's raw bytes.
void PrintTo(const EditionCase& c, std::ostream* out) { *out << c.name; }

class ContextMenuEditionTest : public ContextMenuFixture,
                               public ::testing::WithParamInterface<EditionCase> {
protected:
    void SetUp() override { open(GetParam().language); }
};

TEST_P(ContextMenuEditionTest, RightClicksShowTheMenuOfWhatIsUnderThePointer) {
    const EditionCase& c = GetParam();
    // The bar runs from x = -0.6 to 0.2 at y = 0, so the click at (-0.2, 0) below hits its middle,
    // away from both end points.
    auto* bar = new SimpleBar(-0.6, 0.0, 0.2, 0.0, "b", &document(), nullptr);
    auto* joint = document().createSwivelJoint(0.0, 0.6, 0, "j", nullptr);
    ASSERT_TRUE(joint);
    // The expected "[x] Fixed length" depends on a new bar having a fixed length; checking it here
    // separates a changed default from a wrong menu.
    ASSERT_TRUE(bar->lengthParam() && bar->lengthParam()->isFixed());
    document().redraw();
    driver_->settle();

    const std::string edition = std::string("context-menu-") + c.name;
    EXPECT_EQ(useMenu(rightClickAt(-0.2, 0.0), nullptr, (edition + "-bar").c_str()), c.barMenu);
    EXPECT_EQ(useMenu(rightClickAt(0.0, 0.6), nullptr, (edition + "-point").c_str()), c.pointMenu);
    // (0.7, -0.5) lies clear of the bar and the joint, so the canvas's own menu is expected.
    EXPECT_EQ(useMenu(rightClickAt(0.7, -0.5), nullptr), c.canvasMenu);
    // Dismissed menus ask for nothing.
    EXPECT_TRUE(dialogs_.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(Editions, ContextMenuEditionTest, ::testing::ValuesIn(kEditionCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- the commands

class ContextMenuTest : public ContextMenuFixture {
protected:
    // Language 0 is English, and the tests below pick items by their English texts.
    void SetUp() override { open(0); }

    // The element's menu (null: the canvas's) of a service of its own, opened with showPopup
    // beside the window; the choice clicked as in useMenu.
    std::vector<std::string> choose(FXPopUpManager& menu, PrincipleElement* element,
                                    const char* choice) {
        return useMenu([&] { menu.showPopup(element, 650, 100); }, choice);
    }

    // Created on first use, when SetUp has made the window and the document. The same object
    // serves the whole test, so its request flags can be read after a menu has closed and compared
    // from one menu to the next.
    FXPopUpManager& menu() {
        if (!menu_) menu_ = std::make_unique<FXPopUpManager>(app_, window_, &document());
        return *menu_;
    }

    std::unique_ptr<FXPopUpManager> menu_;
};

TEST_F(ContextMenuTest, FixedByRightClickShowsItsCheckMarkTheNextTime) {
    auto* bar = new SimpleBar(-0.6, 0.0, 0.2, 0.0, "b", &document(), nullptr);
    document().redraw();
    driver_->settle();
    useMenu(rightClickAt(-0.2, 0.0), "Fixed");
    EXPECT_TRUE(bar->isFixed());
    EXPECT_EQ(useMenu(rightClickAt(-0.2, 0.0), nullptr).front(), "[x] Fixed");

    // This goes through the canvas's own menu, so the request reaches dialogs_. The list holds the
    // bar exactly once, which also shows that the "Fixed" choice and the dismissed menu before it
    // requested nothing.
    useMenu(rightClickAt(-0.2, 0.0), "Properties");
    EXPECT_EQ(dialogs_.shown, std::vector<PrincipleElement*>{bar});
}

TEST_F(ContextMenuTest, PropertiesIsRequestedOnlyByTheMenuThatChoseIt) {
    auto* joint = document().createSwivelJoint(0.0, 0.6, 0, "j", nullptr);
    choose(menu(), joint, "Properties");
    EXPECT_TRUE(menu().propertiesRequested());
    EXPECT_FALSE(menu().animateRequested());
    EXPECT_EQ(menu().currentElement(), nullptr);
    // A dismissed menu must clear the flag left by the one before, or the caller would act on an
    // old request.
    choose(menu(), joint, nullptr);
    EXPECT_FALSE(menu().propertiesRequested());
}

TEST_F(ContextMenuTest, BarCommandsChangeTheBar) {
    auto* bar = new SimpleBar(-0.6, 0.0, 0.2, 0.0, "b", &document(), nullptr);
    SymbolParam* length = bar->lengthParam();
    SymbolLine* axis = bar->axis();
    ASSERT_TRUE(length && axis);

    // Freeing the length also turns the dimensions on, and fixing it again turns them off.
    choose(menu(), bar, "Fixed length");
    EXPECT_FALSE(length->isFixed());
    EXPECT_TRUE(bar->showDimensions());
    // One call does two checks: the returned entry shows the state left by the previous click, and
    // its own click then fixes the length again.
    EXPECT_EQ(choose(menu(), bar, "Fixed length")[4], "[ ] Fixed length");
    EXPECT_TRUE(length->isFixed());
    EXPECT_FALSE(bar->showDimensions());

    choose(menu(), bar, "Show dimensions");
    EXPECT_TRUE(bar->showDimensions());
    EXPECT_EQ(choose(menu(), bar, "Fixed direction")[8], "[x] Show dimensions");
    EXPECT_TRUE(axis->isFixed());
    EXPECT_EQ(choose(menu(), bar, "Fixed direction")[5], "[x] Fixed direction");
    EXPECT_FALSE(axis->isFixed());

    // Compared with the value before the click, so the test does not depend on whether a new axis
    // starts hidden.
    const int axisHidden = axis->isHidden();
    choose(menu(), bar, "Show sub elements");
    EXPECT_NE(axis->isHidden(), axisHidden);

    // Another element is selected first, to show that Animate replaces the selection with the bar
    // rather than adding to it.
    auto* other = document().createSwivelJoint(0.5, 0.5, 0, "j", nullptr);
    document().select(other);
    choose(menu(), bar, "Animate");
    EXPECT_TRUE(menu().animateRequested());
    EXPECT_FALSE(document().isSelected(other));
    EXPECT_TRUE(document().isSelected(bar));

    choose(menu(), bar, "Hide");
    EXPECT_TRUE(bar->isHidden());
    EXPECT_FALSE(menu().animateRequested());

    choose(menu(), bar, "Delete");
    // Looked up by name because `bar` must not be dereferenced once the element is deleted.
    EXPECT_EQ(document().findBar("b"), nullptr);
    EXPECT_EQ(menu().currentElement(), nullptr);
}

// Angles are in radians: the bar's direction at the start and the value expected in the axis's
// direction parameter afterwards.
struct AlignCase {
    const char* item;
    double barAngle;
    double axisAngle;
};
// Three rows are ties. From π/2 or -π/2 both horizontal directions are a quarter turn away and π
// is expected; from 0 both vertical ones are, and -π/2 is expected. 0.3 is plainly nearer to 0,
// and the last row is already vertical and stays.
const AlignCase kAlignCases[] = {
    {"Align horizontally", M_PI / 2, M_PI},
    {"Align horizontally", -M_PI / 2, M_PI},
    {"Align horizontally", 0.3, 0.0},
    {"Align vertically", 0.0, -M_PI / 2},
    {"Align vertically", M_PI / 2, M_PI / 2},
};

TEST_F(ContextMenuTest, AlignTurnsTheAxisToTheNearerSide) {
    int n = 0;
    for (const AlignCase& c : kAlignCases) {
        SCOPED_TRACE(std::string(c.item) + " from " + std::to_string(c.barAngle));
        // Each pass builds its own bar, b1 to b5, and removes it at the end, so no earlier bar
        // lies at the origin when the next is aligned.
        const std::string name = "b" + std::to_string(++n);
        auto* bar = new SimpleBar(0.0, 0.0, 0.5 * std::cos(c.barAngle), 0.5 * std::sin(c.barAngle),
                                  name.c_str(), &document(), nullptr);
        ASSERT_DOUBLE_EQ(bar->angle(), c.barAngle);
        choose(menu(), bar, c.item);
        // Compared without wrapping, so -π would fail where π is expected. The check on the bar's
        // own angle uses a sine, which is zero at every multiple of π, and so accepts either sense
        // of the same line.
        EXPECT_NEAR(bar->axis()->directionParam()->getValue(), c.axisAngle, kAngleTolerance);
        // The bar follows its axis.
        EXPECT_NEAR(std::sin(bar->angle() - c.axisAngle), 0.0, kAngleTolerance);
        document().removeElement(bar);
    }
}

TEST_F(ContextMenuTest, APointGetsNeitherTheBarItemsNorTheirEffects) {
    auto* joint = document().createSwivelJoint(0.0, 0.6, 0, "j", nullptr);
    MenuHook sender;
    bool sent = false;
    useMenu(
        [&] {
            // The bar commands arrive while the point's menu runs.
            sender.action = [&] {
                // Sent too early, the commands would not test a running menu, so the timer is
                // armed again until the pane is shown.
                if (!shownMenu()) {
                    app_->addTimeout(&sender, MenuHook::ID_POLL, kPollMs);
                    return;
                }
                for (FXSelector id : {FXPopUpManager::ID_ANIMATE, FXPopUpManager::ID_FIXED_LENGTH,
                                      FXPopUpManager::ID_ALIGN_VERTICALLY})
                    menu().handle(nullptr, FXSEL(SEL_COMMAND, id), nullptr);
                sent = true;
            };
            // Due after 1 ms, against 20 ms for the poll in useMenu that clicks "Fixed", so the
            // bar commands arrive while the menu is still open.
            app_->addTimeout(&sender, MenuHook::ID_POLL, 1);
            menu().showPopup(joint, 650, 100);
        },
        "Fixed");
    app_->removeTimeout(&sender, MenuHook::ID_POLL);
    // Without this the negative checks below would also pass if the commands had never been sent.
    EXPECT_TRUE(sent);
    EXPECT_TRUE(joint->isFixed());
    EXPECT_FALSE(menu().animateRequested());
    EXPECT_FALSE(document().isSelected(joint));
}

TEST_F(ContextMenuTest, CanvasCommandsActOnTheDrawingAndTheView) {
    auto* near = document().createSwivelJoint(0.1, 0.1, 0, "near", nullptr);
    auto* far = document().createSwivelJoint(6.0, 4.0, 0, "far", nullptr);

    choose(menu(), nullptr, "View All");
    EXPECT_TRUE(canvas()->isInWorldWindow(far->x(), far->y()));
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    canvas()->getWorldWindow(x1, x2, y1, y2);

    choose(menu(), nullptr, "Reset View");
    // Reset View has to leave the earlier view on the stack: after the y range is seen to be -1 to
    // 1, popping must bring back the numbers saved after View All.
    double rx1 = 0, rx2 = 0, ry1 = 0, ry2 = 0;
    canvas()->getWorldWindow(rx1, rx2, ry1, ry2);
    EXPECT_EQ(ry1, -1);
    EXPECT_EQ(ry2, 1);
    ASSERT_TRUE(canvas()->popWorldWindow());
    double px1 = 0, px2 = 0, py1 = 0, py2 = 0;
    canvas()->getWorldWindow(px1, px2, py1, py2);
    EXPECT_EQ(px1, x1);
    EXPECT_EQ(py2, y2);

    choose(menu(), nullptr, "Mark All");
    EXPECT_TRUE(document().isSelected(near) && document().isSelected(far));
    choose(menu(), nullptr, "Unmark All");
    EXPECT_TRUE(document().selection().empty());

    // One item switches snapping and the visible raster together. The second choice reads the
    // check mark set by the first, then turns both off again.
    choose(menu(), nullptr, "Raster");
    EXPECT_TRUE(canvas()->isSnapToRaster());
    EXPECT_TRUE(canvas()->isRasterVisible());
    EXPECT_EQ(choose(menu(), nullptr, "Raster").back(), "[x] Raster");
    EXPECT_FALSE(canvas()->isSnapToRaster());
    EXPECT_FALSE(canvas()->isRasterVisible());
    EXPECT_FALSE(menu().propertiesRequested() || menu().animateRequested());
}

TEST_F(ContextMenuTest, WithoutADocumentTheDocumentCommandsDoNothing) {
    auto* joint = document().createSwivelJoint(0.0, 0.6, 0, "j", nullptr);
    FXPopUpManager detached(app_, window_, nullptr);
    for (const char* item : {"Hide", "Delete"}) {
        choose(detached, joint, item);
        EXPECT_FALSE(joint->isHidden()) << item;
        EXPECT_EQ(document().findPoint("j"), joint) << item;
    }
    choose(detached, nullptr, "Mark All");
    EXPECT_TRUE(document().selection().empty());
    // "Fixed" still works without a document, in contrast to the commands above, and shows that
    // the detached menu does deliver its choices.
    choose(detached, joint, "Fixed");
    EXPECT_TRUE(joint->isFixed());
}

}  // namespace
