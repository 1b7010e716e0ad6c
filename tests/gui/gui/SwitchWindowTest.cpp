// tests/gui/gui/SwitchWindowTest.cpp
//
// The solver's switch window, driven as a user would (xdotool clicks, typing and drags), and the
// logic of its rows and value fields on a list of the test's own.
#include "WindowFixture.h"
#include "support/StdoutToFile.h"

#include "gui/FXComplexTreeList.h"
#include "gui/FXTextFieldWithData.h"
#include "gui/contextCtrlWin.h"
#include "gui/miniVarnWindow.h"
#include "network/transfer/CSTO_param.h"
#include "network/cnContext.h"
#include "symbols/SymbolManager.h"

#include <fx.h>
#include <fxkeys.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <map>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace FX;

namespace FX {
// Readable failure messages for the toolkit's strings.
inline void PrintTo(const FXString& text, std::ostream* os) { *os << '"' << text.text() << '"'; }
}  // namespace FX

namespace {

using kelo::test::GuiDriver;
using kelo::test::readFile;
using kelo::test::scratchDir;
using kelo::test::widgetsOf;
using kelo::test::writeFile;

// Answers the next modal file dialog with a file name, as its OK button would, once it is mapped.
class FileAnswer : public FXObject {
    FXDECLARE(FileAnswer)
public:
    FileAnswer() = default;
    FileAnswer(FXApp* app, std::string file) : app_(app), file_(std::move(file)) {
        app_->addTimeout(this, 0, 50);
    }
    ~FileAnswer() override { app_->removeTimeout(this, 0); }
    long onTimeout(FXObject*, FXSelector, void*) {
        auto* dialog = dynamic_cast<FXFileDialog*>(app_->getModalWindow());
        if (dialog && dialog->shown() && !answered_) {
            answered_ = true;
            dialog->setFilename(file_.c_str());
            dialog->handle(dialog, FXSEL(SEL_COMMAND, FXDialogBox::ID_ACCEPT), nullptr);
        }
        if (!answered_) app_->addTimeout(this, 0, 50);
        return 1;
    }
    bool answered() const { return answered_; }

private:
    FXApp* app_ = nullptr;
    std::string file_;
    bool answered_ = false;
};
FXDEFMAP(FileAnswer) FileAnswerMap[] = {FXMAPFUNC(SEL_TIMEOUT, 0, FileAnswer::onTimeout)};
FXIMPLEMENT(FileAnswer, FXObject, FileAnswerMap, ARRAYNUMBER(FileAnswerMap))

// A scalar transfer object with a status a label click can change.
class TestParam : public CSTO_param {
public:
    double getValue() const override { return value; }
    void setValue(double v, int) override { value = v; }
    int getStatus() const override { return status; }
    void setStatus(int s) override { status = s; }
    double value = 0.0;
    int status = 0;
};

// A window as the server places it: its id and its outer rectangle on the screen.
struct ScreenWindow {
    FXID id = 0;
    FXint x = 0, y = 0, width = 0, height = 0;
};

// "name value" per line of a switch file, comments and blank lines left out.
std::map<std::string, int> switchLines(const std::string& text) {
    std::map<std::string, int> values;
    for (const std::string& line : kelo::test::splitLines(text)) {
        std::istringstream fields(line);
        std::string name;
        int value = 0;
        if (fields >> name && name[0] != '#' && fields >> value) values[name] = value;
    }
    return values;
}

class SwitchWindowTest : public kelo::test::WindowFixtureOf<> {
protected:
    void toggle() { command(miniVarnWindow::ID_SOLVER_PROPERTIES); }
    // Shows the switch window and returns its list.
    contextCtrlWin* showSwitchWindow() {
        toggle();
        shell_ = window_->solverPropertiesWindow();
        if (!shell_) return nullptr;
        EXPECT_TRUE(driver_->pumpUntil([&] { return shell_->shown() && shell_->id() != 0; }));
        driver_->settle();
        const auto lists = widgetsOf<contextCtrlWin>(shell_);
        return lists.size() == 1 ? lists.front() : nullptr;
    }
    // Pointer moves in the shell's coordinates, relative to a widget's top left corner.
    std::vector<std::string> at(FXWindow* widget, FXint x, FXint y) {
        FXint sx = 0, sy = 0;
        widget->translateCoordinatesTo(sx, sy, shell_, x, y);
        return {"mousemove", "--sync", "--window", std::to_string(shell_->id()), std::to_string(sx),
                std::to_string(sy)};
    }
    void clickIn(FXWindow* widget, int button = 1) {
        auto move = at(widget, widget->getWidth() / 2, widget->getHeight() / 2);
        move.insert(move.end(), {"click", std::to_string(button)});
        driver_->xdotool(move);
    }
    template <class Item>
    std::vector<Item*> itemsOf(FXTreeList* list) {
        std::vector<Item*> found;
        for (FXTreeItem* branch = list->getFirstItem(); branch; branch = branch->getNext())
            for (FXTreeItem* item = branch->getFirst(); item; item = item->getNext())
                if (auto* it = dynamic_cast<Item*>(item)) found.push_back(it);
        return found;
    }
    // The windows right below `parent` (0: the root window), as xwininfo lists them:
    // "0x... name: (class)  WxH+x+y  +X+Y", the last pair the place on the screen.
    std::vector<ScreenWindow> childrenOnScreen(FXID parent) {
        std::vector<std::string> args{"xwininfo", "-children"};
        if (parent == 0)
            args.push_back("-root");
        else
            args.insert(args.end(), {"-id", std::to_string(parent)});
        std::vector<ScreenWindow> found;
        for (const std::string& line : kelo::test::splitLines(driver_->run(args).output)) {
            std::istringstream words(line);
            std::vector<std::string> w{std::istream_iterator<std::string>(words), {}};
            ScreenWindow window;
            if (w.size() < 3 || w[0].rfind("0x", 0) != 0) continue;
            window.id = std::stoul(w[0], nullptr, 16);
            if (std::sscanf(w[w.size() - 2].c_str(), "%dx%d", &window.width, &window.height) == 2 &&
                std::sscanf(w.back().c_str(), "+%d+%d", &window.x, &window.y) == 2)
                found.push_back(window);
        }
        return found;
    }
    // The ids of the windows the server shows above all others without a window manager's
    // frame, as menus are: mapped children of the root with "override redirect".
    std::set<FXID> menusOnScreen() {
        std::set<FXID> menus;
        for (const ScreenWindow& w : childrenOnScreen(0)) {
            const std::string info = driver_->run({"xwininfo", "-id", std::to_string(w.id)}).output;
            if (info.find("Map State: IsViewable") != std::string::npos &&
                info.find("Override Redirect State: yes") != std::string::npos)
                menus.insert(w.id);
        }
        return menus;
    }
    FXTopWindow* shell_ = nullptr;
};

TEST_F(SwitchWindowTest, ShowsTheContextAndEditsItWithMouseAndKeys) {
    open(0);
    cnContext* context = document().solverContext();
    ASSERT_NE(context, nullptr);
    context->guessScale = 1.0;
    contextCtrlWin* list = showSwitchWindow();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->context(), context);
    EXPECT_EQ(context->getSwitchWindow(), list);
    EXPECT_EQ(list->getParent(), shell_);

    // One check item per switch, in order, and the three values.
    const auto checks = itemsOf<FXLBoxCkbInt01>(list);
    const auto& switches = context->getSwitches();
    ASSERT_EQ(checks.size(), switches.size());
    for (size_t i = 0; i < switches.size(); ++i)
        EXPECT_STREQ(checks[i]->getItemText().text(), switches[i].name);
    const auto rows = itemsOf<FXLBoxTFWithData>(list);
    ASSERT_EQ(rows.size(), 3u);
    const char* names[] = {"ineqRampUpper", "ineqRampLower", "guessScale"};
    for (int i = 0; i < 3; ++i) EXPECT_STREQ(rows[i]->getItemText().text(), names[i]);
    EXPECT_EQ(list->saveCommand()->getText(), "save " + FXString(context->getSwitchFileName().c_str()));

    // A click on the first check box flips its switch.
    FXCheckButton* first = checks.front()->button();
    ASSERT_TRUE(first->shown());
    const int before = *switches.front().value;
    clickIn(first);
    EXPECT_TRUE(driver_->pumpUntil([&] { return *switches.front().value != before; }));

    // Typing into the guess scale's field and Return stores the value.
    FXTextFieldWithData* scale = rows[2]->field();
    list->makeItemVisible(rows[2]);
    ASSERT_TRUE(driver_->pumpUntil([&] { return scale->shown(); }));
    driver_->settle();
    driver_->xdotool({"windowfocus", "--sync", std::to_string(shell_->id())});
    clickIn(scale);
    ASSERT_TRUE(driver_->pumpUntil([&] { return scale->hasFocus(); }));
    driver_->xdotool({"key", "--window", std::to_string(shell_->id()), "End", "shift+Home"});
    driver_->xdotool({"type", "--window", std::to_string(shell_->id()), "2.5"});
    driver_->xdotool({"key", "--window", std::to_string(shell_->id()), "Return"});
    EXPECT_TRUE(driver_->pumpUntil([&] { return context->guessScale == 2.5; }))
        << context->guessScale;

    // Dragging 40 pixels up over the ones digit adds 40 x 0.25, from 1.0 (a value changed
    // behind the window's back shows once the window is told).
    context->guessScale = 1.0;
    rows[2]->field()->killFocus();
    context->refreshSwitchWindow();
    ASSERT_TRUE(driver_->pumpUntil([&] { return scale->getText().find("1.0") >= 0; }))
        << scale->getText().text();
    const FXint onesX = scale->getBorderWidth() + scale->getPadLeft() +
                        scale->getFont()->getTextWidth("1", 1) / 2;
    const FXint midY = scale->getHeight() / 2;
    auto down = at(scale, onesX, midY);
    down.insert(down.end(), {"mousedown", "1"});
    driver_->xdotool(down);
    for (int step = 1; step <= 8; ++step) {
        driver_->xdotool(at(scale, onesX, midY - 5 * step));
        EXPECT_TRUE(driver_->pumpUntil(
            [&] { return context->guessScale >= 1.0 + 1.25 * step - 1e-9; }))
            << "step " << step;
    }
    driver_->xdotool({"mouseup", "1"});
    EXPECT_TRUE(driver_->pumpUntil([&] { return std::fabs(context->guessScale - 11.0) < 1e-9; }))
        << context->guessScale;
}

// The right button's menu as the server shows it: a window of its own above the others, one
// window per item from top to bottom (hide, save, save as, reload, reload from). Its "save"
// and "reload" items, clicked with the pointer, write the context's switch file and read it back.
TEST_F(SwitchWindowTest, RightButtonMenuOnTheScreenSavesAndReloadsTheSwitchFile) {
    open(0);
    cnContext* context = document().solverContext();
    ASSERT_NE(context, nullptr);
    contextCtrlWin* list = showSwitchWindow();
    ASSERT_NE(list, nullptr);
    const auto& switches = context->getSwitches();
    ASSERT_GE(switches.size(), 2u);
    const std::string own = scratchDir() + "/" + context->getSwitchFileName();
    std::remove(own.c_str());

    // Opens the menu with the right button; its item windows, top to bottom.
    auto openMenu = [&]() -> std::vector<ScreenWindow> {
        const std::set<FXID> before = menusOnScreen();
        clickIn(list, 3);
        FXID menu = 0;
        const bool shown = driver_->pumpUntil([&] {
            for (FXID id : menusOnScreen())
                if (!before.count(id)) menu = id;
            return menu != 0;
        });
        EXPECT_TRUE(shown) << "no menu window on the screen";
        if (!shown) return {};
        EXPECT_EQ(menu, list->popup()->id());
        std::vector<ScreenWindow> items = childrenOnScreen(menu);
        std::sort(items.begin(), items.end(),
                  [](const ScreenWindow& a, const ScreenWindow& b) { return a.y < b.y; });
        return items;
    };
    // A click on the item through the pointer; the menu closes.
    auto choose = [&](const ScreenWindow& item) {
        FXWindow* widget = app_->findWindowWithId(item.id);
        ASSERT_NE(widget, nullptr);
        FXint x = 0, y = 0;
        widget->translateCoordinatesTo(x, y, app_->getRootWindow(), 0, 0);
        EXPECT_EQ(x, item.x);
        EXPECT_EQ(y, item.y);
        EXPECT_TRUE(driver_->clickMenu(list->popup(), widget)) << "the menu stayed open";
    };

    // Every switch gets a value of the test's own; "save" writes them all.
    std::map<std::string, int> set;
    for (size_t i = 0; i < switches.size(); ++i)
        set[switches[i].name] = *switches[i].value = static_cast<int>(i % 2);
    std::vector<ScreenWindow> items = openMenu();
    ASSERT_EQ(items.size(), 5u);
    driver_->keepScreenshot(nullptr, "switch-window-menu");
    choose(items[1]);
    ASSERT_TRUE(driver_->pumpUntil([&] { return !switchLines(readFile(own)).empty(); }))
        << "no switch file " << own;
    EXPECT_EQ(switchLines(readFile(own)), set);

    // A file written by hand with other values; "reload" brings them in.
    std::map<std::string, int> byHand;
    std::string text = "# written by hand\n\n";
    for (const auto& [name, value] : set) {
        byHand[name] = 1 - value;
        text += name + "   " + std::to_string(1 - value) + "\n";
    }
    writeFile(own, text);
    items = openMenu();
    ASSERT_EQ(items.size(), 5u);
    choose(items[3]);
    std::map<std::string, int> loaded;
    EXPECT_TRUE(driver_->pumpUntil([&] {
        for (const cnSwitchEntry& entry : switches) loaded[entry.name] = *entry.value;
        return loaded == byHand;
    }));
    EXPECT_EQ(loaded, byHand);
}

// The right button opens the menu at the pointer wherever it is pressed in the list: over a
// switch's box and its name, over the name, value and status of a value row, and beside them.
// The server gives the press to the widget under the pointer, not to the list.
TEST_F(SwitchWindowTest, RightButtonMenuOpensAtThePointerOverEveryPartOfARow) {
    open(0);
    contextCtrlWin* list = showSwitchWindow();
    ASSERT_NE(list, nullptr);
    const auto checks = itemsOf<FXLBoxCkbInt01>(list);
    const auto rows = itemsOf<FXLBoxTFWithData>(list);
    ASSERT_FALSE(checks.empty());
    ASSERT_FALSE(rows.empty());

    // A press at a point of the list (its own coordinates); the menu window the server then
    // shows must lie with its top left corner at the pointer, as xdotool reports it.
    auto pressAt = [&](const char* place, FXint x, FXint y) {
        SCOPED_TRACE(place);
        driver_->xdotool(at(list, x, y));
        const std::string where = driver_->run({"xdotool", "getmouselocation", "--shell"}).output;
        FXint pointerX = -1, pointerY = -1;
        ASSERT_EQ(std::sscanf(where.c_str(), "X=%d Y=%d", &pointerX, &pointerY), 2) << where;
        const std::set<FXID> before = menusOnScreen();
        driver_->xdotool({"click", "3"});
        FXID menu = 0;
        ASSERT_TRUE(driver_->pumpUntil([&] {
            for (FXID id : menusOnScreen())
                if (!before.count(id)) menu = id;
            return menu != 0;
        })) << "no menu window on the screen";
        EXPECT_EQ(menu, list->popup()->id());
        bool found = false;
        for (const ScreenWindow& w : childrenOnScreen(0))
            if (w.id == menu) {
                found = true;
                EXPECT_EQ(w.x, pointerX);
                EXPECT_EQ(w.y, pointerY);
            }
        EXPECT_TRUE(found);
        if (std::string(place) == "value row's field")
            driver_->keepScreenshot(nullptr, "switch-window-menu-over-a-row");
        // Closed by the program: the pointer rests on the menu's corner, where the toolkit
        // lends the pointer to the menu's items or takes it back depending on which crossing
        // the server reports first.
        list->popup()->popdown();
        EXPECT_TRUE(driver_->pumpUntil([&] { return !menusOnScreen().count(menu); }));
    };
    // The middle of a widget's left or right part, in the list's coordinates.
    auto inside = [](FXWindow* w, FXint dx) { return std::pair(w->getX() + dx, w->getY() + w->getHeight() / 2); };

    FXCheckButton* box = checks.front()->button();
    ASSERT_TRUE(box->shown());
    const auto [boxX, boxY] = inside(box, box->getBorderWidth() + box->getPadLeft() + 6);
    pressAt("switch's box", boxX, boxY);
    const auto [nameX, nameY] = inside(box, box->getWidth() - 6);
    pressAt("switch's name", nameX, nameY);
    pressAt("margin", box->getX() / 2, boxY);
    pressAt("past the name", box->getX() + box->getWidth() + 8, boxY);

    FXLBoxTFWithData* row = rows.back();
    list->makeItemVisible(row);
    ASSERT_TRUE(driver_->pumpUntil([&] { return row->field()->shown(); }));
    driver_->settle();
    for (const auto& [place, widget] : {std::pair<const char*, FXWindow*>{"value row's name", row->nameLabel()},
                                        {"value row's field", row->field()},
                                        {"value row's status", row->statusLabel()}}) {
        const auto [x, y] = inside(widget, widget->getWidth() / 2);
        pressAt(place, x, y);
    }
}

TEST_F(SwitchWindowTest, SavesReloadsClosesAndRebuilds) {
    open(0);
    auto out = std::make_unique<kelo::test::StdoutToFile>();   // the commands' trace lines
    cnContext* context = document().solverContext();
    contextCtrlWin* list = showSwitchWindow();
    ASSERT_NE(list, nullptr);
    const auto& switches = context->getSwitches();
    ASSERT_GE(switches.size(), 2u);
    int* a = switches[0].value;
    int* b = switches[1].value;
    *a = 1;
    *b = 0;
    auto send = [&](FXSelector id) { list->handle(list, FXSEL(SEL_COMMAND, id), nullptr); };

    // 61 writes the context's own file; 63 brings its values back.
    send(contextCtrlWin::ID_SAVE_STD);
    const std::string own = scratchDir() + "/" + context->getSwitchFileName();
    ASSERT_FALSE(readFile(own).empty());
    *a = 0;
    *b = 1;
    send(contextCtrlWin::ID_RELOAD_STD);
    EXPECT_EQ(*a, 1);
    EXPECT_EQ(*b, 0);

    // 62 with a chosen file: a fresh context reads the same values from it, and the menu
    // commands are renamed after it.
    const std::string chosen = scratchDir() + "/chosen.def";
    *b = 1;
    {
        FileAnswer answer(app_, chosen);
        send(contextCtrlWin::ID_SAVE_OTHER);
        EXPECT_TRUE(answer.answered());
    }
    ASSERT_FALSE(readFile(chosen).empty());
    EXPECT_EQ(list->saveCommand()->getText(), "save chosen.def");
    EXPECT_EQ(list->reloadCommand()->getText(), "reload chosen.def");
    {
        cnContext fresh;
        fresh.loadSwitches(chosen.c_str());
        for (size_t i = 0; i < switches.size(); ++i)
            EXPECT_EQ(*fresh.getSwitches()[i].value, *switches[i].value) << switches[i].name;
    }
    *b = 0;
    {
        FileAnswer answer(app_, chosen);
        send(contextCtrlWin::ID_RELOAD_OTHER);
    }
    EXPECT_EQ(*b, 1);
    std::fflush(stdout);
    const std::string trace = out->text();
    out.reset();
    for (const char* line : {"save std", "open std", "save oth", "open oth",
                             " saveAs : selected file is ", " reload : selected file is "})
        EXPECT_NE(trace.find(line), std::string::npos) << line;

    // The View menu's item names what it will do.
    auto* pane = new FXMenuPane(window_);
    auto* item = new FXMenuCommand(pane, "", nullptr, window_, miniVarnWindow::ID_SOLVER_PROPERTIES);
    auto menuText = [&] {
        window_->handle(item, FXSEL(SEL_UPDATE, miniVarnWindow::ID_SOLVER_PROPERTIES), nullptr);
        return item->getText();
    };
    EXPECT_EQ(menuText(), "Hide Solver Properties");

    // The window manager's close hides the window; the next toggle shows it again, and one more
    // hides it. The Hide command hides the frame too.
    shell_->handle(shell_, FXSEL(SEL_CLOSE, 0), nullptr);
    EXPECT_FALSE(shell_->shown());
    EXPECT_EQ(menuText(), "Show Solver Properties");
    delete pane;
    EXPECT_EQ(showSwitchWindow(), list);
    EXPECT_TRUE(shell_->shown());
    toggle();
    EXPECT_FALSE(shell_->shown());
    EXPECT_EQ(showSwitchWindow(), list);
    send(contextCtrlWin::ID_HIDE);
    EXPECT_FALSE(shell_->shown());

    // A context that lets go of the window leaves it empty and without a context; the next
    // toggle builds the items again for the current context.
    context->clearSwitchWindow();
    EXPECT_EQ(list->getNumItems(), 0);
    EXPECT_EQ(list->context(), nullptr);
    EXPECT_EQ(showSwitchWindow(), list);
    EXPECT_EQ(itemsOf<FXLBoxCkbInt01>(list).size(), switches.size());
    EXPECT_EQ(context->getSwitchWindow(), list);

    // Without a context, 62 and 64 open no dialog and only trace; 61 and 63 write nothing.
    context->clearSwitchWindow();
    std::remove(own.c_str());
    for (FXSelector id : {contextCtrlWin::ID_SAVE_OTHER, contextCtrlWin::ID_RELOAD_OTHER,
                          contextCtrlWin::ID_SAVE_STD, contextCtrlWin::ID_RELOAD_STD})
        send(id);
    EXPECT_FALSE(kelo::test::fileExists(own));
}

// The rows' logic on a list of the test's own.
TEST_F(SwitchWindowTest, FieldsAndRowsFollowTheirRules) {
    open(0);
    auto* frame = new FXMainWindow(app_, "rows", nullptr, nullptr, DECOR_ALL, 0, 0, 320, 200);
    auto* list = new FXComplexTreeList(frame, nullptr, 0,
                                       TREELIST_SHOWS_LINES | LAYOUT_FILL_X | LAYOUT_FILL_Y);
    double shown = 12.345;
    auto* sensitivityRow = new FXLBoxTFWithData(list, "d", "");
    sensitivityRow->field()->bind(&shown);
    sensitivityRow->field()->setFormat(3, 3);
    int bounded = 0;
    auto* intRow = new FXLBoxTFWithData(list, "i", "");
    intRow->field()->bind(&bounded);
    intRow->field()->setLimits(0, 10);
    TestParam param;
    auto* paramRow = new FXLBoxTFWithData(list, "p", "var");
    paramRow->field()->bind(&param);
    FXTreeItem* branch = list->appendItem(nullptr, "rows");
    for (FXTreeItem* row : {static_cast<FXTreeItem*>(sensitivityRow), static_cast<FXTreeItem*>(intRow),
                            static_cast<FXTreeItem*>(paramRow)})
        list->appendItem(branch, row);
    std::vector<FXLBoxCkbInt01*> fillers;
    int flags[30] = {};
    for (int i = 0; i < 30; ++i)
        fillers.push_back(static_cast<FXLBoxCkbInt01*>(
            list->appendItem(branch, new FXLBoxCkbInt01(list, &flags[i], -1, "filler"))));
    list->expandTree(branch);
    frame->create();
    frame->show(PLACEMENT_SCREEN);
    ASSERT_TRUE(driver_->pumpUntil([&] { return sensitivityRow->field()->shown(); }));
    driver_->settle();

    // A press on each character of 12.345 sets the drag sensitivity by the digit's place.
    FXTextFieldWithData* field = sensitivityRow->field();
    // The field shows its value once it has painted itself.
    ASSERT_TRUE(driver_->pumpUntil([&] { return field->getText() == "12.345"; }));
    const struct { int index; double sensitivity; } presses[] = {
        {0, 2.5}, {1, 0.25}, {3, 0.025}, {2, 0.025}};
    for (const auto& p : presses) {
        FXEvent event{};
        event.win_x = field->getBorderWidth() + field->getPadLeft() +
                      field->getFont()->getTextWidth(field->getText().text(), p.index) +
                      field->getFont()->getTextWidth(field->getText().text() + p.index, 1) / 2;
        event.win_y = field->getHeight() / 2;
        event.click_count = 1;
        field->handle(field, FXSEL(SEL_LEFTBUTTONPRESS, 0), &event);
        EXPECT_DOUBLE_EQ(field->dragSensitivity(), p.sensitivity) << "index " << p.index;
        field->handle(field, FXSEL(SEL_LEFTBUTTONRELEASE, 0), &event);
        EXPECT_DOUBLE_EQ(shown, 12.345);   // a press and release without motion changes nothing
    }

    // "nan" and "inf" are no numbers: refused, the bound double keeps its value.
    testing::internal::CaptureStderr();
    for (const char* typed : {"nan", "inf", "-inf"}) {
        field->setText(typed);
        field->applyText();
        EXPECT_DOUBLE_EQ(shown, 12.345) << typed;
    }
    EXPECT_NE(testing::internal::GetCapturedStderr().find("ERROR: nan is no finite number"),
              std::string::npos);

    // 25 typed into a field with the maximum 10 stores 10 on Return.
    list->setCurrentItem(intRow);
    intRow->field()->setText("25");
    FXEvent enter{};
    enter.code = KEY_Return;
    list->handle(list, FXSEL(SEL_KEYPRESS, 0), &enter);
    EXPECT_EQ(bounded, 10);

    // A bound text takes typed texts up to the maximum length and refuses longer ones.
    FXString name = "old";
    FXTextFieldWithData* textField = intRow->field();
    textField->bind(&name);
    textField->setLimits(0, 5);
    const struct { const char* typed; const char* stored; } texts[] = {
        {"abcdef", "old"}, {"abcde", "abcde"}, {"", ""}};
    for (const auto& t : texts) {
        textField->setText(t.typed);
        textField->applyText();
        EXPECT_EQ(name, t.stored) << t.typed;
    }

    // A click on the status label: const stays const, var becomes fix and fix var again.
    FXCnLabel* status = paramRow->statusLabel();
    const struct { int before, after; const char* text; const char* tip; } clicks[] = {
        {2, 2, "const", "Bleibt stets konstant!"},
        {0, 1, "fix", "Hier klicken um den Wert frei zu geben."},
        {1, 0, "var", "Hier klicken um den Wert zu fixieren."}};
    for (const auto& c : clicks) {
        param.status = c.before;
        FXEvent press{};
        status->handle(status, FXSEL(SEL_LEFTBUTTONPRESS, 0), &press);
        status->handle(status, FXSEL(SEL_LEFTBUTTONRELEASE, 0), &press);
        EXPECT_EQ(param.status, c.after);
        EXPECT_EQ(status->getText(), c.text);
        EXPECT_EQ(status->getTipText(), c.tip);
    }

    // A row scrolled out of view hides its widgets, and shows them again when scrolled back;
    // shown widgets lie inside the visible part of the list.
    auto inside = [&](FXWindow* w) {
        return w->getY() + w->getHeight() > 0 && w->getY() < list->getViewportHeight();
    };
    EXPECT_TRUE(inside(field));
    list->makeItemVisible(fillers.back());
    ASSERT_TRUE(driver_->pumpUntil([&] { return !field->shown(); }));
    EXPECT_FALSE(sensitivityRow->nameLabel()->shown());
    EXPECT_FALSE(sensitivityRow->statusLabel()->shown());
    EXPECT_TRUE(fillers.back()->button()->shown());
    EXPECT_TRUE(inside(fillers.back()->button()));
    list->makeItemVisible(sensitivityRow);
    ASSERT_TRUE(driver_->pumpUntil([&] { return field->shown(); }));
    EXPECT_TRUE(inside(field));
    EXPECT_FALSE(fillers.back()->button()->shown());
}

// The German edition's switch window speaks German: its menu and its two groups, as its title
// does; the save and reload items keep the switch file's name.
TEST_F(SwitchWindowTest, GermanEditionShowsMenuAndGroupsInGerman) {
    open(1);
    contextCtrlWin* list = showSwitchWindow();
    ASSERT_NE(list, nullptr);
    const std::string file = document().solverContext()->getSwitchFileName();
    std::vector<std::string> menu;
    for (FXWindow* child = list->popup()->getFirst(); child; child = child->getNext())
        if (auto* item = dynamic_cast<FXMenuCommand*>(child)) menu.emplace_back(item->getText().text());
    const std::vector<std::string> expectedMenu{"Ausblenden", "save " + file, "Speichern unter...",
                                                "reload " + file, "Neu laden aus..."};
    EXPECT_EQ(menu, expectedMenu);
    std::vector<std::string> groups;
    for (FXTreeItem* group = list->getFirstItem(); group; group = group->getNext())
        groups.emplace_back(group->getText().text());
    EXPECT_EQ(groups, (std::vector<std::string>{"Schalter", "Werte"}));
    EXPECT_EQ(std::string(shell_->getTitle().text()), "Eigenschaften des Lösers");
}

// The German edition's value fields read the decimal comma; "0,5" used to be read as 0.
TEST_F(SwitchWindowTest, GermanEditionReadsTheDecimalCommaInAValueField) {
    open(1);
    auto* frame = new FXMainWindow(app_, "rows", nullptr, nullptr, DECOR_ALL, 0, 0, 320, 100);
    auto* list = new FXComplexTreeList(frame, nullptr, 0, LAYOUT_FILL_X | LAYOUT_FILL_Y);
    double value = 1.0;
    auto* row = new FXLBoxTFWithData(list, "d", "");
    row->field()->bind(&value);
    list->appendItem(nullptr, row);
    frame->create();
    frame->show(PLACEMENT_SCREEN);
    ASSERT_TRUE(driver_->pumpUntil([&] { return row->field()->shown(); }));
    list->setCurrentItem(row);

    const struct { const char* typed; double stored; } cases[] = {
        {"0,5", 0.5}, {"-2,25e1", -22.5}, {"abc", -22.5}, {"0.75", 0.75}, {"1.000,5", 0.75}};
    testing::internal::CaptureStderr();
    for (const auto& c : cases) {
        row->field()->setText(c.typed);
        FXEvent enter{};
        enter.code = KEY_Return;
        list->handle(list, FXSEL(SEL_KEYPRESS, 0), &enter);
        EXPECT_DOUBLE_EQ(value, c.stored) << c.typed;
    }
    EXPECT_NE(testing::internal::GetCapturedStderr().find("ERROR: abc is no finite number"),
              std::string::npos);
}

}  // namespace
