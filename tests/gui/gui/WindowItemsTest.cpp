// tests/gui/gui/WindowItemsTest.cpp
//
// Every menu item and tool button of the main window, one table row each: the row prepares the
// drawing, says how what the item opens is answered, and checks the item's effect. Menu items
// are activated as a click activates them (their SEL_COMMAND to their target); tool buttons and
// canvas clicks are real pointer clicks. A last test makes sure the table misses no item.
#include "ScriptedWindow.h"
#include "WindowFixture.h"
#include "support/OpenerRecorder.h"

#include "commands/SymbolCommander.h"
#include "drawing/DA_fox.h"
#include "elements/PrincipleElement.h"
#include "elements/SimpleBar.h"
#include "elements/SwivelJoint.h"
#include "elements/elementTypeCode.h"
#include "gui/ConsoleWindow.h"
#include "gui/helpCenter.h"
#include "model/ModelNamespaces.h"
#include "model/XMLHandler.h"

#include <fx.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

using namespace FX;
using kelo::test::kAppName;
using kelo::test::readFile;
using kelo::test::scratchDir;
using kelo::test::widgetsOf;
using kelo::test::writeFile;

namespace {

using kelo::test::ScriptedWindow;
using W = miniVarnWindow;

// Answers the next modal dialog the program runs: records its title and hands it to the action,
// which must end the modal loop.
class ModalAnswer : public FXObject {
    // The FOX macro adds the metaclass and the handle() that looks messages up in ModalAnswerMap
    // below; without it the timeout would never reach onPoll.
    FXDECLARE(ModalAnswer)
public:
    enum { ID_POLL = 1 };
    // FOX's FXIMPLEMENT generates a factory that needs a default constructor. An object made this
    // way has a null app_, runs no timer and so never answers a dialog.
    ModalAnswer() = default;
    // The poll has to be started before the dialog is opened: the call that runs a modal dialog
    // returns only when the dialog has ended, and the timeout then fires inside the dialog's own
    // event loop.
    ModalAnswer(FXApp* application, std::function<void(FXWindow*)> action)
        : app_(application), action_(std::move(action)) {
        app_->addTimeout(this, ID_POLL, kPollMs);
    }
    // A timeout may still be pending when no dialog ever came up. FOX keeps a plain pointer to its
    // target, so it must be withdrawn before this object goes.
    ~ModalAnswer() override {
        if (app_) app_->removeTimeout(this, ID_POLL);
    }
    long onPoll(FXObject*, FXSelector, void*) {
        // The application names a modal window only while a modal loop runs, and that window may
        // not be shown yet. In both cases the answer waits for a later poll. The class check also
        // makes the cast to FXTopWindow valid.
        FXWindow* modal = app_->getModalWindow();
        if (modal && modal->shown() && modal->isMemberOf(FXMETACLASS(FXTopWindow))) {
            // The title is copied before the action runs, since the action closes the dialog.
            // After the action no new timeout is set, so one ModalAnswer answers one dialog.
            titles.emplace_back(static_cast<FXTopWindow*>(modal)->getTitle().text());
            action_(modal);
        } else {
            // A FOX timeout fires once, so each poll that finds no dialog has to order the next
            // one.
            app_->addTimeout(this, ID_POLL, kPollMs);
        }
        // A nonzero result tells FOX that the message was handled.
        return 1;
    }
    std::vector<std::string> titles;

private:
    static constexpr FXuint kPollMs = 50;
    FXApp* app_ = nullptr;
    std::function<void(FXWindow*)> action_;
};

// Connects the timeout with the poll: a SEL_TIMEOUT carrying ID_POLL calls onPoll. The
// constructor, destructor and onPoll use the same id, so a change of it must reach them all.
FXDEFMAP(ModalAnswer) ModalAnswerMap[] = {
    FXMAPFUNC(SEL_TIMEOUT, ModalAnswer::ID_POLL, ModalAnswer::onPoll),
};
FXIMPLEMENT(ModalAnswer, FXObject, ModalAnswerMap, ARRAYNUMBER(ModalAnswerMap))

void cancelDialog(FXWindow* dialog) {
    // FXDialogBox answers ID_CANCEL by stopping its modal loop and hiding itself, which meets the
    // rule that a ModalAnswer action must end the loop.
    dialog->handle(dialog, FXSEL(SEL_COMMAND, FXDialogBox::ID_CANCEL), nullptr);
}

// Presses the dialog's button with that label as a click would.
void pressButton(FXWindow* dialog, const char* label) {
    // widgetsOf takes exactly FXButton, so a button of a derived class is not found here. The
    // first button with the label wins.
    for (FXButton* b : widgetsOf<FXButton>(dialog)) {
        if (b->getText() == label) {
            b->getTarget()->handle(b, FXSEL(SEL_COMMAND, b->getSelector()), nullptr);
            return;
        }
    }
    // A missing label fails the test, but the dialog must still be closed: otherwise its modal
    // loop would go on and the activating call would not return.
    ADD_FAILURE() << "no button " << label;
    cancelDialog(dialog);
}

// Declared early because the functions in Row take the fixture by reference, while the fixture
// itself needs Row as its parameter type.
class WindowItemsTest;

// One menu item (menu and item label as the window shows them) or one tool button (id).
struct Row {
    // A null menu marks a tool button row, whose item is null too; a menu row leaves button at 0.
    // PrintTo, rowName and the test body all tell the two kinds apart by menu alone.
    const char* menu;
    const char* item;
    FXSelector button;
    std::function<void(WindowItemsTest&)> prepare;   // the drawing and the answers
    std::function<void(WindowItemsTest&)> check;     // the item's effect
};

// GoogleTest finds this function by argument lookup and uses it to describe a failing row, instead
// of dumping the bytes of the struct.
void PrintTo(const Row& row, std::ostream* os) {
    if (row.menu)
        *os << row.menu << " / " << row.item;
    else
        *os << "button " << row.button;
}

// The fixture keeps its members protected, but the functions in the table are plain lambdas
// outside the class. The public accessors here give them the window, drawing, canvas and driver.
class WindowItemsTest : public kelo::test::WindowFixtureOf<ScriptedWindow>,
                        public ::testing::WithParamInterface<Row> {
public:
    void SetUp() override {
        // Set before the window opens, so that model files read or written by any row find their
        // schema in the source tree rather than in an installed place.
        VARNSDK::XMLHandler::setDefaultSchemaDirectory(kelo::test::sourcePath("model/schema"));
        open(0);
        // The drawing outlives each window: every row starts from an empty one.
        window_->commander()->doAction(AC_newModel);
        // Taken after the new model, so it counts only what an empty drawing already holds. Rows
        // compare against baseCount, or baseCount + fourBarCount, and never against a fixed
        // number.
        baseCount = elementCount();   // the drawing's built-in parameters and lines
    }

    ScriptedWindow& window() { return *window_; }
    SymbolManager& doc() { return document(); }
    SymbolCommander& commander() { return *window_->commander(); }
    DA_fox& canvas() { return *window_->canvas(); }
    FXApp& app() { return *app_; }
    kelo::test::GuiDriver& driver() { return *driver_; }
    void send(FXSelector id) { command(id); }
    std::string path(const std::string& name) const { return scratchDir() + "/" + name; }
    // Counts every list entry, parts of other elements included; topLevel() looks at the same list
    // but leaves the parts out.
    int elementCount() { return doc().elements().count(); }
    // The elements that are no part of another one, with the names of their classes.
    std::vector<std::string> topLevel() {
        std::vector<std::string> found;
        for (PrElList::Node* n = doc().elements().head(); n; n = n->next)
            if (!n->element->hasParent()) {
                // The type's name without the length the compiler writes before it.
                std::string name = typeid(*n->element).name();
                // GCC and Clang write a class outside any namespace as its length and name:
                // "11SwivelJoint" becomes "SwivelJoint". A class inside a namespace starts with a
                // letter instead and would keep its encoded form.
                found.push_back(name.substr(name.find_first_not_of("0123456789")));
            }
        // The names stand in list order, which expectTool relies on to tell new elements from old
        // ones.
        return found;
    }
    std::string title() const { return window_->getTitle().text(); }
    // Filled by the prepare function of the ID_FIX row and compared in its check; the fixture
    // object is made anew for each row, so nothing carries over.
    std::vector<int> fixedBefore;   // a row's state before its item acts

    // Draws the built-in four-bar linkage and remembers how many elements it makes.
    void drawFourBar() {
        SwivelJoint *j1, *j2, *j3, *j4;
        SimpleBar *b1, *b2, *b3;
        const int before = elementCount();
        // The seven pointers are results: buildFourBar sets them, and they have no value before
        // the call.
        doc().buildFourBar(j1, j2, j3, j4, b1, b2, b3);
        // The difference takes in the parts the elements bring along, so it can be larger than the
        // seven pointers kept in fourBar.
        fourBarCount = elementCount() - before;
        fourBar = {j1, j2, j3, j4, b1, b2, b3};
    }
    int fourBarCount = 0;
    int baseCount = 0;
    // Plain pointers to elements of the drawing. Mark them only while they are still in it, that
    // is before a new model or a deletion.
    std::vector<PrincipleElement*> fourBar;   // its top-level elements
    void markFourBar() {
        for (PrincipleElement* e : fourBar) doc().select(e);
    }
    // Writes the drawing to a new model file through Save as.
    void saveTo(const std::string& file) {
        // The window asks for a file name, and ScriptedWindow takes the answer from this queue.
        // The assignment replaces answers already queued, so a row sets its own after calling
        // saveTo.
        window_->fileAnswers = {file};
        // A failed ASSERT leaves only this function, not the row's prepare function. The test body
        // catches it with HasFatalFailure once prepare is done.
        ASSERT_TRUE(window_->saveMechanism(true));
    }
    // A pointer click on the canvas at a world position, handled by the canvas on return.
    void clickWorld(double x, double y) {
        FXint wx = 0, wy = 0;
        // worldToPixel gives canvas pixels, but xdotool gets the main window's id, so the position
        // is shifted by the canvas's place in the window.
        canvas().translateCoordinatesTo(wx, wy, window_, canvas().worldToPixelX(x),
                                        canvas().worldToPixelY(y));
        driver_->xdotool({"mousemove", "--window", std::to_string(window_->id()),
                          std::to_string(wx), std::to_string(wy), "click", "1"});
        // xdotool only sends the event to the X server. Without this step the canvas might not
        // have handled it when the caller counts elements or makes the next click.
        driver_->settle();
    }
    // Runs the update cycle, which sets the check marks.
    void update() {
        // FOX menu checks take their state from SEL_UPDATE messages during the GUI update, not
        // from the command itself. Call this before menuChecked().
        app_->forceRefresh();
        driver_->settle();
    }
    // The colour of the canvas pixel at a world position, as ImageMagick names it.
    std::string pixelAt(double x, double y) {
        // The screenshot is of the canvas window alone, so its top left corner is the canvas
        // origin and worldToPixel values can be used unshifted, unlike in clickWorld. The canvas
        // must have been repainted before.
        const std::string shot = path("canvas.png");
        driver_->run({"import", "-window", std::to_string(canvas().id()), shot});
        // For a point at canvas pixel 120, 80 this makes "%[pixel:p{120,80}]", which ImageMagick
        // replaces by the colour there. Callers look only for the part "(255,0,0)", so the colour
        // space name in front does not matter.
        const std::string probe = "%[pixel:p{" + std::to_string(canvas().worldToPixelX(x)) +
                                  "," + std::to_string(canvas().worldToPixelY(y)) + "}]";
        return driver_->run({"convert", shot, "-format", probe, "info:"}).output;
    }

    // The menu items as (menu, label) with their widgets, and the tool buttons.
    std::vector<std::pair<std::pair<std::string, std::string>, FXMenuCommand*>> menuItems() {
        std::vector<std::pair<std::pair<std::string, std::string>, FXMenuCommand*>> items;
        // A menu's pane is not a child of its title, so a walk below the window does not reach the
        // items; they are fetched through getMenu().
        for (FXMenuTitle* title : widgetsOf<FXMenuTitle>(window_)) {
            for (FXWindow* w = title->getMenu()->getFirst(); w; w = w->getNext()) {
                // Comparing the exact classes keeps separators and other pane entries out.
                // FXMenuCheck derives from FXMenuCommand, so one cast serves both.
                if (w->getMetaClass() == FXMETACLASS(FXMenuCommand) ||
                    w->getMetaClass() == FXMETACLASS(FXMenuCheck))
                    items.push_back({{title->getText().text(),
                                      static_cast<FXMenuCommand*>(w)->getText().text()},
                                     static_cast<FXMenuCommand*>(w)});
            }
        }
        return items;
    }
    FXMenuCommand* menuItem(const std::string& menu, const std::string& item) {
        for (const auto& entry : menuItems())
            if (entry.first == std::make_pair(menu, item)) return entry.second;
        // Null means no such item. The test body asserts on it before use.
        return nullptr;
    }
    bool menuChecked(const std::string& menu, const std::string& item) {
        // The cast gives null both for a missing item and for one without a check mark, so either
        // counts as not checked. Comparing with TRUE also rules out FOX's third state, MAYBE.
        auto* check = dynamic_cast<FXMenuCheck*>(menuItem(menu, item));
        return check && check->getCheck() == TRUE;
    }
    // A pointer click on the tool button, waited for until the window has its command.
    void clickButton(FXSelector id) {
        // Emptied first, so that an earlier command with the same id cannot pass for this click.
        window_->commands.clear();
        click(toolButton(id));
        // The click travels through the X server and arrives some time after xdotool has returned,
        // so events are pumped until ScriptedWindow has noted the command. If it never comes, the
        // row fails here with the id.
        EXPECT_TRUE(driver_->pumpUntil([&] {
            const auto& c = window_->commands;
            return std::find(c.begin(), c.end(), id) != c.end();
        })) << "the click on button " << id << " did not arrive";
        driver_->settle();
    }

    // The tool button's mode and type, and what clicks on the canvas then create.
    void expectTool(int mode, int type, const std::vector<std::pair<double, double>>& clicks,
                    std::multiset<std::string> created) {
        EXPECT_EQ(commander().getMode(), mode);
        EXPECT_EQ(commander().getElementType(), type);
        // Counted after the tool was chosen and before the first click. With 2 top-level elements
        // before and 3 after, only the third is compared with created.
        const std::size_t before = topLevel().size();
        for (const auto& [x, y] : clicks) clickWorld(x, y);
        const std::vector<std::string> after = topLevel();
        // Must be fatal: with fewer elements than before, after.begin() + before would lie past
        // the end.
        ASSERT_GE(after.size(), before);
        // A multiset ignores the order in which a tool makes its elements but keeps their number,
        // so a pair of wheels needs "Wheel" twice. Rows with no clicks and an empty set check only
        // mode and type.
        EXPECT_EQ(std::multiset<std::string>(after.begin() + before, after.end()), created);
    }
};

// The top-level window with that title, when it is shown.
FXTopWindow* shownTopWindow(FXApp& app, const char* title) {
    // In FOX all top-level windows are children of the root window, so going through its direct
    // children is enough.
    for (FXWindow* w = app.getRootWindow()->getFirst(); w; w = w->getNext())
        if (w->shown() && w->isMemberOf(FXMETACLASS(FXTopWindow)) &&
            static_cast<FXTopWindow*>(w)->getTitle() == title)
            return static_cast<FXTopWindow*>(w);
    return nullptr;
}

// One state per element in list order. Two results can be compared as long as no element was added
// or removed in between.
std::vector<int> fixedStates(const SymbolManager& doc) {
    std::vector<int> fixed;
    for (PrElList::Node* n = doc.elements().head(); n; n = n->next) fixed.push_back(n->element->isFixed());
    return fixed;
}

int markedCount(const SymbolManager& doc) {
    int marked = 0;
    for (PrElList::Node* n = doc.elements().head(); n; n = n->next) marked += n->element->isMarked(false);
    return marked;
}

// Answers the modal dialog the item opens and checks its title.
void expectModal(WindowItemsTest& t, const std::function<void()>& activate,
                 const char* title, const std::function<void(FXWindow*)>& answer) {
    // Has to exist before activate() is called, since that call blocks until the dialog is closed.
    ModalAnswer modal(&t.app(), answer);
    activate();
    // Fatal, because titles[0] does not exist if the item opened no modal dialog.
    ASSERT_EQ(modal.titles.size(), 1u);
    EXPECT_EQ(modal.titles[0], title);
}

const auto nothing = [](WindowItemsTest&) {};
const std::string kNamespace = VARNSDK::kMechanismNamespace;

// ---------------------------------------------------------------- the table

const Row kRows[] = {
    // File
    {"File", "New", 0,
     [](WindowItemsTest& t) {
         t.drawFourBar();
         // Answers the question whether to save the drawing. The body later checks that the answer
         // was used up, so the row also proves that the question was asked.
         t.window().boxAnswers = {MBOX_CLICKED_NO};
     },
     [](WindowItemsTest& t) {
         EXPECT_EQ(t.elementCount(), t.baseCount);
         // The name for a drawing without a file is German in the English edition too.
         EXPECT_EQ(t.title(), std::string(kAppName) + " - unbenannt");
     }},
    {"File", "Open...", 0,
     [](WindowItemsTest& t) {
         t.drawFourBar();
         t.saveTo(t.path("open.zvkm"));
         // Empties the drawing after saving, so the elements counted in the check can only come
         // from the opened file.
         t.commander().doAction(AC_newModel);
         t.window().boxAnswers = {MBOX_CLICKED_NO};
         t.window().fileAnswers = {t.path("open.zvkm")};
     },
     [](WindowItemsTest& t) {
         EXPECT_EQ(t.elementCount(), t.baseCount + t.fourBarCount);
         EXPECT_EQ(t.title(), std::string(kAppName) + " - open.zvkm");
     }},
    {"File", "Re-Open", 0,
     [](WindowItemsTest& t) {
         t.drawFourBar();
         t.saveTo(t.path("again.zvkm"));
         t.markFourBar();
         t.commander().doAction(AC_deleteMarked);
         // Makes sure the linkage is gone, otherwise the check would pass without anything being
         // read. No file answer is queued, as Re-Open must use the file just saved.
         ASSERT_EQ(t.elementCount(), t.baseCount);
     },
     [](WindowItemsTest& t) { EXPECT_EQ(t.elementCount(), t.baseCount + t.fourBarCount); }},
    {"File", "Save", 0,
     [](WindowItemsTest& t) {
         t.drawFourBar();
         // The new drawing has no file yet, so Save has to ask for a name as Save As does.
         t.window().fileAnswers = {t.path("saved.zvkm")};
     },
     [](WindowItemsTest& t) {
         EXPECT_NE(readFile(t.path("saved.zvkm")).find("<"), std::string::npos);
         EXPECT_EQ(t.title(), std::string(kAppName) + " - saved.zvkm");
     }},
    {"File", "Save As...", 0,
     [](WindowItemsTest& t) {
         t.drawFourBar();
         t.window().fileAnswers = {t.path("as.zvkm")};
     },
     [](WindowItemsTest& t) {
         EXPECT_TRUE(std::filesystem::exists(t.path("as.zvkm")));
         EXPECT_EQ(t.window().fileAsks.at(0).title, "Save as");
         EXPECT_EQ(t.window().fileAsks.at(0).patterns, "Mechanism (*.zvkm)\nAll Files (*)");
     }},
    {"File", "Set XMLSchema...", 0,
     [](WindowItemsTest& t) {
         t.window().fileAnswers = {kelo::test::sourcePath("model/schema/mechanism.xsd")};
     },
     [](WindowItemsTest& t) {
         const std::string schema = kelo::test::sourcePath("model/schema/mechanism.xsd");
         EXPECT_EQ(t.window().fileAsks.at(0).title, "XMLSchema-Datei für Validierung wählen");
         EXPECT_EQ(t.window().fileAsks.at(0).patterns, "XMLSchema (*.xsd)");
         // An XML schema location is a pair of namespace and file, separated by a space.
         EXPECT_EQ(t.doc().schemaLocation(), kNamespace + " " + schema);
         // Model files are still read, validated against the chosen schema.
         t.drawFourBar();
         t.saveTo(t.path("valid.zvkm"));
         EXPECT_TRUE(t.doc().importMechanism(t.path("valid.zvkm"), false));
         // The import replaces the drawing: were it added to the linkage already there, the count
         // would be baseCount + 2 * fourBarCount.
         EXPECT_EQ(t.elementCount(), t.baseCount + t.fourBarCount);
         // The chosen schema holds for this run only and is not written to the settings.
         EXPECT_FALSE(t.app().reg().existingEntry("Paths", "SchemaLocation"));
     }},
    {"File", "Set Background...", 0,
     [](WindowItemsTest& t) {
         std::filesystem::create_directories(t.path("pictures"));
         ASSERT_EQ(t.driver().run({"convert", "-size", "200x100", "xc:red", t.path("pictures/bg.gif")})
                       .exitCode,
                   0);
         // The dialog has to start in this stored directory; afterwards the directory of the
         // chosen picture must have taken its place.
         t.app().reg().writeStringEntry("Paths", "BackgroundDirectory", "/start/here");
         t.window().fileAnswers = {t.path("pictures/bg.gif")};
     },
     [](WindowItemsTest& t) {
         EXPECT_EQ(t.window().fileAsks.at(0).title, "background");
         EXPECT_EQ(t.window().fileAsks.at(0).startDirectory, "/start/here");
         EXPECT_STREQ(t.app().reg().readStringEntry("Paths", "BackgroundDirectory", ""),
                      t.path("pictures").c_str());
         // The picture has 200 x 100 pixels and the layer 2 x 1 world units, so 100 pixels make
         // one unit. Centred on the origin it spans -1 to 1 and -0.5 to 0.5.
         EXPECT_DOUBLE_EQ(t.canvas().getBGLayerWidth(), 2.0);
         EXPECT_DOUBLE_EQ(t.canvas().getBGLayerHeight(), 1.0);
         EXPECT_DOUBLE_EQ(t.canvas().getBGLayerCenterX(), 0.0);
         EXPECT_DOUBLE_EQ(t.canvas().getBGLayerCenterY(), 0.0);
         t.driver().settle();
         // Red within the 2 x 1 layer around the origin, the canvas ground above it.
         for (const auto& [x, y] : std::vector<std::pair<double, double>>{{0.0, 0.0}, {0.9, 0.4}})
             EXPECT_NE(t.pixelAt(x, y).find("(255,0,0)"), std::string::npos) << x << "," << y;
         // 0.75 lies above the layer's upper edge at 0.5, which shows that the picture does not
         // fill the whole canvas.
         EXPECT_EQ(t.pixelAt(0.0, 0.75).find("(255,0,0)"), std::string::npos);
     }},
    {"File", "Exit", 0, [](WindowItemsTest& t) { t.window().boxAnswers = {MBOX_CLICKED_CANCEL}; },
     [](WindowItemsTest& t) {
         ASSERT_EQ(t.window().boxes.size(), 1u);
         EXPECT_EQ(t.window().boxes[0].caption, kAppName);
         EXPECT_EQ(t.window().boxes[0].text, "Do you want to save the current mechanism?");
         // The answer Cancel has to stop the exit, which also keeps the window alive for the
         // checks.
         EXPECT_TRUE(t.window().shown());
     }},
    // View
    {"View", "View All", 0,
     [](WindowItemsTest& t) {
         t.drawFourBar();
         t.canvas().setWorldWindow(10, 20, 10, 20, 0);
     },
     [](WindowItemsTest& t) {
         double x1, x2, y1, y2;
         t.canvas().getWorldWindow(x1, x2, y1, y2);
         for (PrElList::Node* n = t.doc().elements().head(); n; n = n->next) {
             if (auto* joint = dynamic_cast<SwivelJoint*>(n->element)) {
                 EXPECT_TRUE(x1 < joint->x() && joint->x() < x2) << joint->name();
                 EXPECT_TRUE(y1 < joint->y() && joint->y() < y2) << joint->name();
             }
         }
     }},
    {"View", "Reset View", 0, [](WindowItemsTest& t) { t.canvas().setWorldWindow(5, 6, 5, 6, 0); },
     [](WindowItemsTest& t) {
         double x1, x2, y1, y2;
         t.canvas().getWorldWindow(x1, x2, y1, y2);
         // The canvas keeps its aspect, so the shorter axis is -1 to 1 and the other wider.
         EXPECT_LE(x1, -1.0);
         EXPECT_GE(x2, 1.0);
         EXPECT_LE(y1, -1.0);
         EXPECT_GE(y2, 1.0);
         // A canvas twice as wide as high shows x from -2 to 2 and y from -1 to 1, so the second
         // half holds; on a tall canvas the first does.
         EXPECT_TRUE((x1 == -1.0 && x2 == 1.0) || (y1 == -1.0 && y2 == 1.0));
     }},
    {"View", "Raster", 0, nothing,
     [](WindowItemsTest& t) {
         EXPECT_TRUE(t.canvas().isSnapToRaster());
         t.update();
         EXPECT_TRUE(t.menuChecked("View", "Raster"));
     }},
    {"View", "Show Solver Properties", 0, nothing,
     [](WindowItemsTest& t) {
         t.driver().settle();
         // This window is not modal: the item returns at once and the window stays open, so no
         // ModalAnswer is needed. Its title depends on the language, hence tr().
         EXPECT_NE(shownTopWindow(t.app(), t.window().tr("Solver properties")), nullptr);
     }},
    // Extras
    {"Extras", "Record animation", 0, nothing,
     [](WindowItemsTest& t) {
         EXPECT_TRUE(t.doc().animationRecording());
         t.update();
         EXPECT_TRUE(t.menuChecked("Extras", "Record animation"));
     }},
    {"Extras", "Generate variants...", 0, nothing, nothing},   // the dialog: see the test body
    {"Extras", "Wheel connection test", 0, nothing,
     [](WindowItemsTest& t) { EXPECT_GT(t.elementCount(), t.baseCount); }},
    {"Extras", "No symbol type", 0, [](WindowItemsTest& t) { t.send(W::ID_TOOL_BAR); },
     [](WindowItemsTest& t) { t.expectTool(0, ETC_any, {{0.3, 0.3}, {-0.3, 0.2}}, {}); }},
    // Info
    {"Info", "Help...", 0, nothing, nothing},   // the opener: see the test body
    {"Info", "About Varn Free Edition", 0, nothing, nothing},
    {"Info", "About FOX", 0, nothing, nothing},
    {"Info", "Console", 0, nothing,
     [](WindowItemsTest& t) {
         ConsoleWindow* console = static_cast<miniVarnApp&>(t.app()).console();
         ASSERT_NE(console, nullptr);
         EXPECT_TRUE(console->isVisible());
     }},
    // Activities
    {nullptr, nullptr, W::ID_MARK_MOVE, [](WindowItemsTest& t) { t.send(W::ID_TOOL_SWIVEL); },
     [](WindowItemsTest& t) { t.expectTool(3, ETC_any, {}, {}); }},
    {nullptr, nullptr, W::ID_UNMARK_ALL,
     [](WindowItemsTest& t) {
         t.drawFourBar();
         t.markFourBar();
         // Without marked elements at the start, the zero in the check would prove nothing.
         ASSERT_GT(markedCount(t.doc()), 0);
     },
     [](WindowItemsTest& t) {
         EXPECT_EQ(markedCount(t.doc()), 0);
         EXPECT_EQ(t.elementCount(), t.baseCount + t.fourBarCount);
     }},
    {nullptr, nullptr, W::ID_DELETE,
     [](WindowItemsTest& t) {
         t.drawFourBar();
         t.markFourBar();
     },
     [](WindowItemsTest& t) { EXPECT_EQ(t.elementCount(), t.baseCount); }},
    {nullptr, nullptr, W::ID_FIX,
     [](WindowItemsTest& t) {
         t.drawFourBar();
         t.fixedBefore = fixedStates(t.doc());
         t.markFourBar();
     },
     [](WindowItemsTest& t) { EXPECT_NE(fixedStates(t.doc()), t.fixedBefore); }},
    {nullptr, nullptr, W::ID_START_ANIMATION, nothing,
     [](WindowItemsTest& t) {
         alternateButton& button = *t.window().animationButton();
         EXPECT_FALSE(button.primaryShown());
         EXPECT_EQ(button.button()->getSelector(), FXSelector(W::ID_STOP_ANIMATION));
         // While the animation runs the button carries the stop id, so the click has to look for
         // that one. Stopping must bring the start id back.
         t.clickButton(W::ID_STOP_ANIMATION);
         EXPECT_TRUE(button.primaryShown());
         EXPECT_EQ(button.button()->getSelector(), FXSelector(W::ID_START_ANIMATION));
     }},
    // Symbols: mode, type and what clicks on the canvas create. The drawing starts with the
    // swivel joint's tool, whose engaged button takes no click: Mark/Move comes first.
    {nullptr, nullptr, W::ID_TOOL_SWIVEL, [](WindowItemsTest& t) { t.send(W::ID_MARK_MOVE); },
     [](WindowItemsTest& t) { t.expectTool(0, ETC_swivelJoint, {{0.2, 0.2}}, {"SwivelJoint"}); }},
    {nullptr, nullptr, W::ID_TOOL_SLIDING_SWIVEL, nothing,
     [](WindowItemsTest& t) { t.expectTool(0, ETC_slidingSwivelJoint, {{0.2, 0.2}}, {"SwivelJoint"}); }},
    {nullptr, nullptr, W::ID_TOOL_FIXED_SWIVEL, nothing,
     [](WindowItemsTest& t) { t.expectTool(0, ETC_fixedSwivelJoint, {{0.2, 0.2}}, {"SwivelJoint"}); }},
    {nullptr, nullptr, W::ID_TOOL_SLIDING, nothing,
     [](WindowItemsTest& t) { t.expectTool(0, ETC_slidingJoint, {{0.2, 0.2}}, {"SlidingJoint"}); }},
    {nullptr, nullptr, W::ID_TOOL_RIGID, nothing,
     [](WindowItemsTest& t) { t.expectTool(0, ETC_rigidJoint, {{0.2, 0.2}}, {"RigidJoint"}); }},
    {nullptr, nullptr, W::ID_TOOL_BAR, nothing,
     [](WindowItemsTest& t) { t.expectTool(0, ETC_barTool, {{-0.5, 0.0}, {0.5, 0.0}}, {"SimpleBar"}); }},
    {nullptr, nullptr, W::ID_TOOL_POINT_AT_ELEMENT, nothing,
     [](WindowItemsTest& t) { t.expectTool(1, ETC_segmentOrWheel, {}, {}); }},
    {nullptr, nullptr, W::ID_TOOL_WHEEL, nothing,
     [](WindowItemsTest& t) { t.expectTool(0, ETC_wheel, {{0.0, 0.0}, {0.4, 0.0}}, {"Wheel"}); }},
    {nullptr, nullptr, W::ID_TOOL_WHEEL_PAIR, nothing,
     [](WindowItemsTest& t) {
         t.expectTool(0, ETC_wheelPair, {{-0.5, 0.0}, {0.5, 0.0}, {-0.2, 0.0}},
                      {"Wheel", "Wheel", "WheelCnct", "SwivelJoint", "SwivelJoint"});
     }},
    {nullptr, nullptr, W::ID_TOOL_FOUR_BAR, nothing,
     [](WindowItemsTest& t) { t.drawFourBar();
         // The new model comes after the button was clicked, so the row also expects the chosen
         // tool to outlast it. One click must then make all seven elements.
         t.commander().doAction(AC_newModel);
         t.expectTool(0, ETC_fourBar, {{-0.4, -0.4}},
                      {"SwivelJoint", "SwivelJoint", "SwivelJoint", "SwivelJoint", "SimpleBar",
                       "SimpleBar", "SimpleBar"}); }},
};

// What the item's own dialog or outside program shows; empty for the items without one.
void activateAnswering(WindowItemsTest& t, const Row& row, const std::function<void()>& activate) {
    // Button rows have a null item, from which no std::string may be made; the empty text leads
    // them to the last branch.
    const std::string item = row.item ? row.item : "";
    if (item == "Generate variants...") {
        const int before = t.elementCount();
        expectModal(t, activate, "GenerationDialog",
                    [](FXWindow* d) { pressButton(d, "Abbrechen"); });
        // Cancelling the dialog, whose button label is German in this edition too, must leave the
        // drawing as it was.
        EXPECT_EQ(t.elementCount(), before);
    } else if (item == "About Varn Free Edition") {
        expectModal(t, activate, "About Varn Free Edition", cancelDialog);
    } else if (item == "About FOX") {
        expectModal(t, activate, "About FOX", cancelDialog);
    } else if (item == "Help...") {
        // A stand-in opener first on PATH logs the page it is given.
        const std::string help = t.path("hlp/");
        std::filesystem::create_directories(help);
        writeFile(help + "allg.html", "<html></html>\n");
        // Must be in place before the item is activated and stay until its log has been read.
        const kelo::test::OpenerRecorder opener(scratchDir());
        theHelpCenter()->setHtmlDir(help);
        activate();
        // The opener runs as a process of its own, so its entry in the log may come after
        // activate() has returned.
        EXPECT_TRUE(t.driver().pumpUntil([&] { return !opener.calls().empty(); }));
        EXPECT_EQ(opener.calls(), std::vector<kelo::test::OpenerRecorder::Call>{{help + "allg.html"}});
    } else {
        activate();
    }
}

TEST_P(WindowItemsTest, DoesWhatItsItemSays) {
    const Row& row = GetParam();
    row.prepare(*this);
    // An ASSERT inside a row's prepare lambda ends only that lambda; this stops the test before
    // the item acts on a half-prepared drawing.
    if (HasFatalFailure()) return;
    if (row.menu) {
        // Labels must match exactly what the window shows, dots included.
        FXMenuCommand* item = menuItem(row.menu, row.item);
        ASSERT_NE(item, nullptr);
        activateAnswering(*this, row, [item] {
            item->getTarget()->handle(item, FXSEL(SEL_COMMAND, item->getSelector()), nullptr);
        });
    } else {
        activateAnswering(*this, row, [&] { clickButton(row.button); });
    }
    driver_->settle();
    row.check(*this);
    // An answer left over means that the window did not ask a question the row expected. Checked
    // after row.check, since that may save files as well.
    EXPECT_TRUE(window_->fileAnswers.empty());
    EXPECT_TRUE(window_->boxAnswers.empty());
}

std::string rowName(const ::testing::TestParamInfo<Row>& info) {
    std::string name = info.param.menu ? std::string(info.param.menu) + "_" + info.param.item
                                       : "button" + std::to_string(info.param.button);
    // GoogleTest allows only letters, digits and underscores in these names: "File" and "Save
    // As..." become "File_Save_As___". Two labels that differ only in other characters would
    // clash.
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Table, WindowItemsTest, ::testing::ValuesIn(kRows), rowName);

// Each menu item and tool button of the window has its row, and each row its widget.
class WindowItemsTableTest : public kelo::test::WindowFixtureOf<ScriptedWindow> {};

TEST_F(WindowItemsTableTest, CoversEveryMenuItemAndToolButton) {
    open(0);
    std::set<std::pair<std::string, std::string>> shownItems, rowItems;
    std::set<FXSelector> shownButtons, rowButtons;
    for (FXMenuTitle* title : widgetsOf<FXMenuTitle>(window_))
        for (FXWindow* w = title->getMenu()->getFirst(); w; w = w->getNext())
            if (w->getMetaClass() == FXMETACLASS(FXMenuCommand) ||
                w->getMetaClass() == FXMETACLASS(FXMenuCheck))
                shownItems.insert({title->getText().text(),
                                   static_cast<FXMenuCommand*>(w)->getText().text()});
    // In a window just opened the animation button carries its start id, so the stop id needs no
    // row of its own.
    for (FXButton* b : widgetsOf<FXButton>(window_)) shownButtons.insert(b->getSelector());
    for (const Row& row : kRows) {
        if (row.menu)
            rowItems.insert({row.menu, row.item});
        else
            rowButtons.insert(row.button);
    }
    // Equal sets check both directions: an item added to the window without a row fails, and so
    // does a row whose item was renamed or removed.
    EXPECT_EQ(rowItems, shownItems);
    EXPECT_EQ(rowButtons, shownButtons);
}

}  // namespace
