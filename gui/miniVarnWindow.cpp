// gui/miniVarnWindow.cpp
//
// The main window's construction and its handlers. The tool buttons and menu items all target
// the window; onUpdate answers each of them on every update cycle with check or uncheck, so the
// engaged tool always follows the commander's mode and type, whoever changed them.
#include "gui/miniVarnWindow.h"

#include "app/miniVarnApp.h"
#include "commands/SymbolCommander.h"
#include "drawing/DA_fox.h"
#include "elements/elementTypeCode.h"
#include "gui/ConsoleWindow.h"
#include "gui/FXDialogManager.h"
#include "gui/FXPopUpManager.h"
#include "gui/ToolIcons.h"
#include "gui/helpCenter.h"
#include "gui/VarnTranslator.h"
#include "gui/ViewCommands.h"
#include "symbols/SymbolManager.h"

#include <fxkeys.h>

#include <cstdio>
#include <cstring>

using namespace FX;

namespace {

// The size the window opens with.
constexpr FXint kWindowWidth = 600;
constexpr FXint kWindowHeight = 360;
// Both button grids use this width. The rows follow from the tables: five activities fill two
// rows, ten symbols fill four with one button in the last.
constexpr FXint kToolColumns = 3;
// The radius of a point's dot on the canvas, in world units.
constexpr double kVisRadius = 0.02;

// Interaction modes of the drawing the window chooses.
constexpr int kModeCreate = 0;
// Chosen for the one tool whose type is ETC_segmentOrWheel; the other entries of kToolTypes work
// in kModeCreate.
constexpr int kModeCreateOnElement = 1;
constexpr int kModeMarkAndMove = 3;

// The drawing's modifier state (setModifierState) of each modifier key, the first one held
// counting; with none held the state is 0.
struct ModifierState {
    // Tested against the state bits of a FOX key event.
    FXuint mask;
    int state;
};
// The order is the priority, since applyModifierKeys stops at the first mask that matches: Alt
// with Shift gives 3, Shift with Control gives 1.
const ModifierState kModifierStates[] = {{ALTMASK, 3}, {SHIFTMASK, 1}, {CONTROLMASK, 2}};

// Serves twice: statusText compares it with the start of the untranslated text, and tr takes it as
// a key. It must therefore match what the drawing sends, trailing blank included.
const char* const kSelectedPrefix = "Selected: ";
// Relative to the help directory. helpPageOf falls back to it for ids that have no entry in
// helpPages_.
const char* const kDefaultHelpPage = "allg.html";

// Read in both directions of control: onCommand turns a tool's id into the type to set, and
// onUpdate compares that type with the commander's to decide which tool looks engaged.
struct ToolType {
    FXSelector id;
    int type;   // elementTypeCode
};
// The tool ids and the elementTypeCode each chooses; the ids without a button are reached by
// commands only.
const ToolType kToolTypes[] = {
    {miniVarnWindow::ID_TOOL_BAR, ETC_barTool},
    {miniVarnWindow::ID_TOOL_WHEEL, ETC_wheel},
    {miniVarnWindow::ID_TOOL_WHEEL_PAIR, ETC_wheelPair},
    {miniVarnWindow::ID_TOOL_SWIVEL, ETC_swivelJoint},
    {miniVarnWindow::ID_TOOL_FIXED_SWIVEL, ETC_fixedSwivelJoint},
    {miniVarnWindow::ID_TOOL_SLIDING_SWIVEL, ETC_slidingSwivelJoint},
    {miniVarnWindow::ID_TOOL_SLIDING, ETC_slidingJoint},
    {miniVarnWindow::ID_TOOL_RIGID, ETC_rigidJoint},
    {miniVarnWindow::ID_TOOL_POINT_AT_ELEMENT, ETC_segmentOrWheel},
    {miniVarnWindow::ID_TOOL_MARK_TYPE, ETC_any},
    {miniVarnWindow::ID_TOOL_FOUR_BAR, ETC_fourBar},
};

// One button of the tool panel; a null help page or status text is not given.
struct ToolButton {
    // The command the button sends, and also the key under which its help page is stored.
    FXSelector id;
    const char** icon;
    // The tip and the status text are keys for tr, so rewording one here also needs the
    // translator's entry changed.
    const char* tip;
    // Null and "" differ: null stores nothing and leads to kDefaultHelpPage, while "" is stored
    // and found as an empty page name.
    const char* helpPage;
    const char* statusText;
};
// The table order is the order of the buttons in the grid. buildToolPanel looks for the
// ID_START_ANIMATION row and needs it to be here.
const ToolButton kActivityButtons[] = {
    {miniVarnWindow::ID_MARK_MOVE, toolIcons::markMove, "Mark/Move", "auswahl.html",
     "Click to mark or move."},
    {miniVarnWindow::ID_UNMARK_ALL, toolIcons::unmarkAll, "Unmark All", "unmark.html",
     "Click to unmark all symbols."},
    {miniVarnWindow::ID_DELETE, toolIcons::deleteMarked, "Delete", "loeschen.html",
     "Click to delete the marked symbols."},
    {miniVarnWindow::ID_FIX, toolIcons::fixUnfix, "Fix/Unfix", "fixit.html",
     "Click to fix/unfix the marked symbols."},
    {miniVarnWindow::ID_START_ANIMATION, toolIcons::startAnimation, "Start animation",
     "anim.html", "Click to start the animation of marked bars."},
};
const ToolButton kSymbolButtons[] = {
    {miniVarnWindow::ID_TOOL_SWIVEL, toolIcons::swivelJoint, "SwivelJoint", "drehgel.html",
     "Choose this symbol to create a SwivelJoint with the mouse."},
    {miniVarnWindow::ID_TOOL_SLIDING_SWIVEL, toolIcons::slidingSwivelJoint, "Sliding SwivelJoint",
     "loslager.html", "Choose this symbol to create a Sliding SwivelJoint with the mouse."},
    {miniVarnWindow::ID_TOOL_FIXED_SWIVEL, toolIcons::fixedSwivelJoint, "fixed SwivelJoint",
     "festlager.html", "Choose this symbol to create a fixed SwivelJoint with the mouse."},
    {miniVarnWindow::ID_TOOL_SLIDING, toolIcons::slidingJoint, "SlidingJoint", "schubgel.html",
     "Choose this symbol to create a SlidingJoint with the mouse."},
    // The rigid joint has a help entry with an empty page name: F1 hands on the help directory,
    // whose general page the help centre shows.
    {miniVarnWindow::ID_TOOL_RIGID, toolIcons::rigidJoint, "RigidJoint", "",
     "Choose this symbol to create a RigidJoint with the mouse."},
    {miniVarnWindow::ID_TOOL_BAR, toolIcons::bar, "Bar", "getriebegl.html",
     "Choose this symbol to create a Bar with the mouse."},
    {miniVarnWindow::ID_TOOL_POINT_AT_ELEMENT, toolIcons::pointAtElement, "Point at element",
     nullptr, nullptr},
    // The composite tools have no page of their own: F1 over them shows the general page.
    {miniVarnWindow::ID_TOOL_WHEEL, toolIcons::wheel, "Wheel", nullptr,
     "Choose this symbol to create a Wheel with the mouse."},
    {miniVarnWindow::ID_TOOL_WHEEL_PAIR, toolIcons::wheelPair, "WheelConnection (inverse)", nullptr,
     "Choose this symbol to create a WheelConnection with the mouse."},
    {miniVarnWindow::ID_TOOL_FOUR_BAR, toolIcons::fourBar, "4-bar-linkage", nullptr,
     "Choose this symbol to create a 4-bar-linkage with the mouse."},
};

// The cast is unchecked, so the window must run under a miniVarnApp. The callers test the result,
// because there may be no console.
ConsoleWindow* consoleOf(FXApp* application) {
    return static_cast<miniVarnApp*>(application)->console();
}

}  // namespace

// ---------------------------------------------------------------- alternateButton

alternateButton::alternateButton(FXButton* button, FXSelector alternateId, FXIcon* alternateIcon,
                                 const FXString& alternateTip, const std::string& alternateHelpPage,
                                 const FXString& alternateHelpText)
    : button_(button),
      primaryId_(button->getSelector()),
      primaryIcon_(button->getIcon()),
      primaryTip_(button->getTipText()),
      primaryHelpText_(button->getHelpText()),
      alternateId_(alternateId),
      alternateIcon_(alternateIcon),
      alternateTip_(alternateTip),
      alternateHelpText_(alternateHelpText),
      alternateHelpPage_(alternateHelpPage) {}

// The alternate icon is owned here; the primary icon belongs to whoever made the button and is
// left alone.
alternateButton::~alternateButton() { delete alternateIcon_; }

// Turns the button into its second role. With the selector changed, the next click sends the
// alternate id, and an F1 over the button looks up the page of that id. A repeated call returns at
// once.
void alternateButton::showAlternate() {
    if (!primaryShown_) return;
    // The button creates just the icon it holds when it is created itself. This one comes later,
    // so its server-side resource has to be made before it can be drawn.
    if (!alternateIcon_->id()) alternateIcon_->create();
    button_->setSelector(alternateId_);
    button_->setIcon(alternateIcon_);
    button_->setTipText(alternateTip_);
    button_->setHelpText(alternateHelpText_);
    primaryShown_ = false;
}

// Puts back the values the constructor read from the button. They are read once, so a tip or icon
// set on the button afterwards is lost on the next change of state.
void alternateButton::showPrimary() {
    if (primaryShown_) return;
    button_->setSelector(primaryId_);
    button_->setIcon(primaryIcon_);
    button_->setTipText(primaryTip_);
    button_->setHelpText(primaryHelpText_);
    primaryShown_ = true;
}

// ---------------------------------------------------------------- miniVarnWindow

// The close command 58 arrives in several message types; all of them shut the program down.
FXDEFMAP(miniVarnWindow) miniVarnWindowMap[] = {
    FXMAPFUNCS(SEL_COMMAND, miniVarnWindow::ID_NONE, miniVarnWindow::ID_SOLVER_PROPERTIES,
               miniVarnWindow::onCommand),
    FXMAPFUNCS(SEL_UPDATE, miniVarnWindow::ID_NONE, miniVarnWindow::ID_SOLVER_PROPERTIES,
               miniVarnWindow::onUpdate),
    FXMAPFUNC(SEL_KEYPRESS, 0, miniVarnWindow::onKeyPress),
    FXMAPFUNC(SEL_KEYRELEASE, 0, miniVarnWindow::onKeyRelease),
    FXMAPFUNC(SEL_CLOSE, 0, miniVarnWindow::onClose),
    FXMAPFUNC(SEL_COMMAND, FXTopWindow::ID_CLOSE, miniVarnWindow::onClose),
    FXMAPFUNC(SEL_TIMEOUT, FXTopWindow::ID_CLOSE, miniVarnWindow::onClose),
    FXMAPFUNC(SEL_SIGNAL, FXTopWindow::ID_CLOSE, miniVarnWindow::onClose),
    FXMAPFUNC(SEL_CHORE, FXTopWindow::ID_CLOSE, miniVarnWindow::onClose),
};

// Commands and updates are routed by one id range, from ID_NONE to ID_SOLVER_PROPERTIES. A new id
// has to lie within it to reach onCommand and onUpdate; messages not in the map go on to
// FXMainWindow.
FXIMPLEMENT(miniVarnWindow, FXMainWindow, miniVarnWindowMap, ARRAYNUMBER(miniVarnWindowMap))

miniVarnWindow::miniVarnWindow() = default;

// The order of the steps matters twice. The children are packed in the order they are made, so
// menu bar and status bar take their edges before the splitter fills the rest. And the commander
// has to exist before document() gives the drawing that the managers are attached to.
miniVarnWindow::miniVarnWindow(FXApp* application)
    : FXMainWindow(application, application->getAppName(),
                   new FXXPMIcon(application, toolIcons::windowIcon),
                   new FXXPMIcon(application, toolIcons::windowMiniIcon), DECOR_ALL, 0, 0,
                   kWindowWidth, kWindowHeight) {
    // FOX does not delete a window's icons, so the two made in the initialiser list are handed to
    // icons_, which frees them with the window.
    icons_.emplace_back(getIcon());
    icons_.emplace_back(getMiniIcon());
    setTitle(application->getAppName() + " - " + tr("unnamed"));
    buildMenus();
    // The tips set on buttons and labels appear only if the application has a tooltip window.
    new FXToolTip(application);

    statusBar_ = new FXStatusBar(this, LAYOUT_SIDE_BOTTOM | LAYOUT_FILL_X |
                                           STATUSBAR_WITH_DRAGCORNER);
    // Replaces the default text that FOX gives a new status line.
    statusBar_->getStatusLine()->setNormalText("");

    auto* splitter = new FXSplitter(this, SPLITTER_HORIZONTAL | SPLITTER_TRACKING |
                                              LAYOUT_FILL_X | LAYOUT_FILL_Y);
    // The splitter gives the last child what the tool panel leaves.
    auto* toolPacker = new FXPacker(splitter, FRAME_LINE | LAYOUT_FILL_Y);
    auto* canvasPacker = new FXPacker(splitter, FRAME_LINE | LAYOUT_FILL_X | LAYOUT_FILL_Y);
    buildToolPanel(toolPacker);
    // The closing slash is required, because the help centre joins directory and page without a
    // separator: started in /work, "stop.html" becomes /work/hlp/stop.html. The working directory
    // is read once here, so changing it later does not move the help pages.
    theHelpCenter()->setHtmlDir(std::string(FXSystem::getCurrentDirectory().text()) + "/hlp/");

    // From here on document() is no longer null.
    commander_ = createCommander();
    canvas_ = new DA_fox(canvasPacker, this, ID_CANVAS);
    // Canvas and commander are linked both ways: the canvas reports to the commander as its
    // listener, and the commander is given the canvas as its draw assistant.
    canvas_->setListener(commander_);
    canvas_->setVisRadius(kVisRadius);
    // The whole world window stays in view, undistorted, when the window is resized.
    canvas_->setKeepAspect(1);
    canvas_->setResizeMode(1);
    commander_->setDrawAssistant(canvas_);
    commander_->addListener(this);
    document()->setInstructor(this);
    dialogManager_ = std::make_unique<FXDialogManager>(getApp());
    document()->setDialogManager(dialogManager_.get());
    // Takes the document as an argument, so it cannot be made before the commander.
    popUpManager_ = std::make_unique<FXPopUpManager>(getApp(), this, document());
    document()->setPopUpManager(popUpManager_.get());
}

// The guards on commander_ and canvas_ let a window that never went through the full constructor
// be destroyed too.
miniVarnWindow::~miniVarnWindow() {
    // The drawing outlives the window: it must not reach the canvas or this window again.
    if (commander_) {
        // Detaching happens in the destructor body because the two managers are members: they are
        // destroyed after it, and the drawing would be left with pointers to them.
        document()->setInstructor(nullptr);
        document()->setDialogManager(nullptr);
        document()->setPopUpManager(nullptr);
        document()->removeListener(this);
        commander_->setDrawAssistant(nullptr);
    }
    // The canvas refers to the background picture until it is told otherwise.
    if (canvas_ && backgroundImage_) canvas_->setLayerPicture(nullptr);
    // Freed after the canvas has let go of it, not before.
    backgroundImage_.reset();
    // A menu pane is a popup window of its own and not a child of the main window, so FOX does not
    // delete it along with the window's children.
    delete fileMenu_;
    delete viewMenu_;
    delete extrasMenu_;
    delete infoMenu_;
    helpPages_.clear();
}

// Each item's text has up to three parts separated by tabs: label, hot key and status-line help.
// Two tabs in a row mean no hot key, as in "Save As...\t\tSave Mechanism". The whole string is the
// key given to tr, so a translation has to keep the tabs.
void miniVarnWindow::buildMenus() {
    auto* menuBar = new FXMenuBar(this, LAYOUT_SIDE_TOP | LAYOUT_FILL_X);
    fileMenu_ = new FXMenuPane(this);
    viewMenu_ = new FXMenuPane(this);
    extrasMenu_ = new FXMenuPane(this);
    infoMenu_ = new FXMenuPane(this);
    new FXMenuTitle(menuBar, tr("&File"), nullptr, fileMenu_);
    new FXMenuTitle(menuBar, tr("&View"), nullptr, viewMenu_);
    new FXMenuTitle(menuBar, tr("&Extras"), nullptr, extrasMenu_);
    new FXMenuTitle(menuBar, tr("&Info"), nullptr, infoMenu_, LAYOUT_RIGHT);

    new FXMenuCommand(fileMenu_, tr("&New\tCtl-N\tNew Mechanism"), nullptr, this, ID_NEW);
    new FXMenuCommand(fileMenu_, tr("Open...\tCtl-O\tOpen Mechanism"), nullptr, this, ID_OPEN);
    new FXMenuCommand(fileMenu_, tr("Re-Open\t\tRe-Open Mechanism"), nullptr, this, ID_REOPEN);
    new FXMenuCommand(fileMenu_, tr("Save\tCtl-S\tSave Mechanism"), nullptr, this, ID_SAVE);
    new FXMenuCommand(fileMenu_, tr("Save As...\t\tSave Mechanism"), nullptr, this, ID_SAVE_AS);
    new FXMenuCommand(fileMenu_, tr("Set &XMLSchema...\tCtl-X\tChoose XML-Schema file"), nullptr,
                      this, ID_SET_SCHEMA);
    new FXMenuCommand(fileMenu_, tr("Set Background...\t\tSet the background image"), nullptr,
                      this, ID_BACKGROUND);
    new FXMenuSeparator(fileMenu_);
    // Sends the close command instead of an id of this window's range, so leaving by the menu
    // takes the same way through onClose as closing the window.
    new FXMenuCommand(fileMenu_, tr("E&xit\tCtl-Q\tQuit program"), nullptr, this,
                      FXTopWindow::ID_CLOSE);

    new FXMenuCommand(viewMenu_, tr("View All"), nullptr, this, ID_VIEW_ALL);
    new FXMenuCommand(viewMenu_, tr("Reset View"), nullptr, this, ID_RESET_VIEW);
    // The check mark follows the answer of onUpdate, so it shows the real state of the raster even
    // when something other than this item changed it.
    new FXMenuCheck(viewMenu_, tr("Raster"), this, ID_RASTER);
    new FXMenuSeparator(viewMenu_);
    // The starting text; onUpdate changes it between Show and Hide as the switch window comes and
    // goes.
    new FXMenuCommand(viewMenu_, tr("Show &Solver Properties"), nullptr, this,
                      ID_SOLVER_PROPERTIES);

    new FXMenuCheck(extrasMenu_,
                    tr("&Record animation\t\tRecord the next animation for the model file"), this,
                    ID_RECORD_ANIMATION);
    new FXMenuCommand(extrasMenu_,
                      tr("Generate &variants...\t\tGenerate variants of the mechanism"), nullptr,
                      this, ID_GENERATION);
    new FXMenuCommand(extrasMenu_,
                      tr("&Wheel connection test\t\tBuild the test linkage with a wheel connection"),
                      nullptr, this, ID_TEST3);
    // Sets ETC_any like Mark/Move does, but in kModeCreate instead of kModeMarkAndMove.
    new FXMenuCommand(extrasMenu_,
                      tr("&No symbol type\t\tClicks on the canvas place no symbol"), nullptr,
                      this, ID_TOOL_MARK_TYPE);

    new FXMenuCommand(infoMenu_, tr("&Help...\t\tShow the general help page"), nullptr, this,
                      ID_HELP);
    const FXString about = tr("About");
    new FXMenuCommand(infoMenu_, about + " " + getApp()->getAppName(), nullptr, this, ID_ABOUT);
    new FXMenuCommand(infoMenu_, about + " FOX", nullptr, this, ID_ABOUT_FOX);
    new FXMenuCheck(infoMenu_, tr("&Console"), this, ID_CONSOLE);
}

// Fills the panel from the two button tables and then gives the Start button its second role as
// Stop button.
void miniVarnWindow::buildToolPanel(FXComposite* panel) {
    auto* activities = new FXLabel(panel, tr("Activities"), nullptr, LAYOUT_FILL_X);
    activities->setTipText(tr("Activities which can be applied to marked symbols"));
    auto* activityGrid = new FXMatrix(panel, kToolColumns, MATRIX_BY_COLUMNS);
    // Must be found by the loop below: the constructor of alternateButton reads selector, icon and
    // texts through this pointer without a test.
    FXButton* startButton = nullptr;
    for (const ToolButton& b : kActivityButtons) {
        FXButton* button = addToolButton(activityGrid, b.id, ownIcon(b.icon), b.tip,
                                         b.helpPage, b.statusText);
        if (b.id == ID_START_ANIMATION) startButton = button;
    }

    new FXHorizontalSeparator(panel, SEPARATOR_GROOVE | LAYOUT_FILL_X);
    auto* symbols = new FXLabel(panel, tr("Symbols"), nullptr, LAYOUT_FILL_X);
    symbols->setTipText(tr("Types to place"));
    auto* symbolGrid = new FXMatrix(panel, kToolColumns, MATRIX_BY_COLUMNS);
    for (const ToolButton& b : kSymbolButtons)
        addToolButton(symbolGrid, b.id, ownIcon(b.icon), b.tip, b.helpPage,
                      b.statusText);

    // Made after the loop, when the button already has its tip and status text, since these are
    // copied as the primary state. The stop icon does not go through ownIcon, because
    // alternateButton deletes it itself.
    animationButton_ = std::make_unique<alternateButton>(
        startButton, ID_STOP_ANIMATION, new FXXPMIcon(getApp(), toolIcons::stopAnimation),
        tr("Stop animation"), "stop.html", tr("Click to stop the animation of marked bars."));
    // F1 over the button in its Stop state finds its page under the Stop id.
    helpPages_[ID_STOP_ANIMATION] = animationButton_->alternateHelpPage();
}

// The grid owns the button; the returned pointer is for further setup. The icon is borrowed and
// has to outlive the button's use of it.
FXButton* miniVarnWindow::addToolButton(FXComposite* grid, FXSelector id, FXIcon* icon,
                                        const char* tip, const char* helpPage,
                                        const char* statusText) {
    // The zeros are position, size and the four paddings, so the button shrinks to its icon.
    auto* button = new FXButton(grid, "", icon, this, id,
                                BUTTON_TOOLBAR | FRAME_RAISED | FRAME_THICK, 0, 0, 0, 0, 0, 0, 0, 0);
    button->setHiliteColor(FXRGB(255, 0, 0));
    button->setShadowColor(FXRGB(128, 0, 0));
    if (tip) button->setTipText(tr(tip));
    if (statusText) button->setHelpText(tr(statusText));
    // Tests the pointer and not the text, so the empty page name of the rigid joint is stored as
    // well.
    if (helpPage) helpPages_[id] = helpPage;
    return button;
}

// The returned pointer stays valid when icons_ grows: the vector moves its unique_ptrs, not the
// icons they point to.
FXIcon* miniVarnWindow::ownIcon(const char** xpm) {
    icons_.push_back(std::make_unique<FXXPMIcon>(getApp(), xpm));
    return icons_.back().get();
}

// Null until the constructor has made the commander. Most handlers use the result untested and so
// count on a fully built window.
SymbolManager* miniVarnWindow::document() const {
    return commander_ ? commander_->getSymbolManager() : nullptr;
}

// Returns false and leaves type untouched for an id that is not a tool, so callers give type a
// value first.
bool miniVarnWindow::elementTypeOfTool(FXSelector id, int& type) {
    for (const ToolType& t : kToolTypes) {
        if (t.id == id) {
            type = t.type;
            return true;
        }
    }
    return false;
}

// ID_DELETE gives "loeschen.html"; ID_TOOL_WHEEL, whose page is null, and the selector of a window
// that is no tool button give the general page.
std::string miniVarnWindow::helpPageOf(FXSelector id) const {
    const auto page = helpPages_.find(id);
    return page == helpPages_.end() ? kDefaultHelpPage : page->second;
}

// Handles Mark/Move first, then the tools by table, then the single commands. The result follows
// FOX's convention: 1 for handled, 0 for an id nobody here took.
long miniVarnWindow::onCommand(FXObject*, FXSelector sel, void*) {
    const FXSelector id = FXSELID(sel);
    // Not in kToolTypes, because that path would put the commander into a create mode.
    if (id == ID_MARK_MOVE) {
        commander_->setElementType(ETC_any);
        commander_->setMode(kModeMarkAndMove);
        return 1;
    }
    int type = 0;
    if (elementTypeOfTool(id, type)) {
        // ID_TOOL_BAR gives mode 0, ID_TOOL_POINT_AT_ELEMENT gives mode 1.
        commander_->setMode(type == ETC_segmentOrWheel ? kModeCreateOnElement : kModeCreate);
        commander_->setElementType(type);
        return 1;
    }
    switch (id) {
    case ID_SAVE:
        // The flag is all that tells Save from Save As.
        saveMechanism(false);
        return 1;
    case ID_SAVE_AS:
        saveMechanism(true);
        return 1;
    case ID_NEW:
        newMechanism();
        return 1;
    case ID_OPEN:
        openMechanism();
        return 1;
    case ID_REOPEN:
        reopenMechanism();
        return 1;
    case ID_SET_SCHEMA:
        chooseSchema();
        return 1;
    case ID_GENERATION:
        runGenerationDialog();
        return 1;
    case ID_TEST3:
        document()->runTest(3);
        return 1;
    case ID_BACKGROUND:
        chooseBackground();
        return 1;
    case ID_HELP:
        showHelpPage(kDefaultHelpPage);
        return 1;
    case ID_ABOUT: {
        const FXString name = getApp()->getAppName();
        // The text is passed through "%s" because the parameter is a printf format: a percent sign
        // in it would otherwise be read as a directive.
        FXMessageBox::information(this, MBOX_OK, (FXString(tr("About")) + " " + name).text(), "%s",
                                  tr(VarnTranslator::aboutText(name.text()).c_str()));
        return 1;
    }
    case ID_ABOUT_FOX:
        FXMessageBox::information(this, MBOX_OK, (FXString(tr("About")) + " FOX").text(), "%s",
                                  tr(VarnTranslator::kToolkitNotice));
        return 1;
    case ID_VIEW_ALL:
        viewAll(*document());
        return 1;
    case ID_RESET_VIEW:
        resetView(*document());
        return 1;
    case ID_RASTER:
        toggleRaster(*document());
        return 1;
    case ID_CONSOLE:
        if (ConsoleWindow* console = consoleOf(getApp())) console->toggle();
        return 1;
    case ID_RECORD_ANIMATION:
        document()->toggleAnimationRecording();
        return 1;
    case ID_DELETE:
        commander_->doAction(AC_deleteMarked);
        return 1;
    case ID_UNMARK_ALL:
        commander_->doAction(AC_unmarkAll);
        return 1;
    case ID_START_ANIMATION:
        startAnimation();
        return 1;
    case ID_STOP_ANIMATION:
        // The button returns to Start without waiting for a result of the action; if it already
        // shows Start, the call does nothing.
        animationButton_->showPrimary();
        commander_->doAction(AC_stopAnimation);
        return 1;
    case ID_FIX:
        commander_->doAction(AC_toggleFixMarked);
        return 1;
    case ID_SOLVER_PROPERTIES:
        toggleSolverProperties();
        return 1;
    default:
        return 0;
    }
}

// Works out whether the sender should look engaged and answers it with ID_CHECK or ID_UNCHECK. The
// state is read afresh from commander, drawing and console on each call and not stored in the
// window, so there is no copy to keep in step.
long miniVarnWindow::onUpdate(FXObject* sender, FXSelector sel, void*) {
    const FXSelector id = FXSELID(sel);
    bool checked = false;
    if (id == ID_MARK_MOVE) {
        checked = commander_->getMode() == kModeMarkAndMove;
    } else if (id == ID_RECORD_ANIMATION) {
        checked = document()->animationRecording();
    } else if (id == ID_RASTER) {
        // Drawing and draw assistant are both tested; if either is absent the raster item shows as
        // off.
        const SymbolManager* doc = document();
        checked = doc && doc->drawAssistant() && doc->drawAssistant()->isSnapToRaster();
    } else if (id == ID_CONSOLE) {
        const ConsoleWindow* console = consoleOf(getApp());
        checked = console && console->isVisible();
    }
    // This item tells its state by its wording and not by a check mark, so it returns before the
    // check answer below.
    if (id == ID_SOLVER_PROPERTIES) {
        auto* item = dynamic_cast<FXMenuCommand*>(sender);
        const FXString text = switchShell_ && switchShell_->shown() ? tr("Hide &Solver Properties")
                                                                    : tr("Show &Solver Properties");
        // The item keeps its text without the hot key's ampersand.
        if (item && item->getText() != stripHotKey(text)) item->setText(text);
        return 1;
    }
    int type = 0;
    // Compares the type alone: with ETC_wheel set, ID_TOOL_WHEEL is checked and ID_TOOL_BAR is
    // not.
    if (elementTypeOfTool(id, type) && commander_->getElementType() == type) checked = true;
    // Menu checks and buttons both understand these two messages; a sender without a handler for
    // them ignores the answer.
    sender->handle(this, FXSEL(SEL_COMMAND, checked ? ID_CHECK : ID_UNCHECK), nullptr);
    return 1;
}

// F1 and Delete end here with 1. Other keys first update the drawing's modifier state and then go
// to the base class, which still has to serve hot keys and focus.
long miniVarnWindow::onKeyPress(FXObject* sender, FXSelector sel, void* data) {
    const auto* event = static_cast<const FXEvent*>(data);
    if (event->code == KEY_F1) {
        // The help belongs to the window under the pointer, not to the one with the focus. It is
        // null when the pointer is over none of the program's windows.
        FXWindow* under = getApp()->getCursorWindow();
        std::printf("%s %p\n", tr("F1 pressed over"), static_cast<void*>(under));
        std::fflush(stdout);
        // Uses the selector the widget has at this moment, so the animation button leads to
        // "anim.html" or "stop.html" depending on its state.
        if (under) showHelpPage(helpPageOf(under->getSelector()));
        return 1;
    }
    if (event->code == KEY_Delete) {
        commander_->doAction(AC_deleteMarked);
        return 1;
    }
    applyModifierKeys(event);
    return FXMainWindow::onKeyPress(sender, sel, data);
}

long miniVarnWindow::onKeyRelease(FXObject* sender, FXSelector sel, void* data) {
    applyModifierKeys(static_cast<const FXEvent*>(data));
    return FXMainWindow::onKeyRelease(sender, sel, data);
}

// Derives the state anew from the whole mask on each key event instead of tracking single keys. If
// Alt and Shift are held the state is 3; once Alt is no longer in the mask it becomes 1, and with
// neither it becomes 0.
void miniVarnWindow::applyModifierKeys(const FXEvent* event) {
    int state = 0;
    for (const ModifierState& m : kModifierStates) {
        if (event->state & m.mask) {
            state = m.state;
            break;
        }
    }
    document()->setModifierState(state);
    // While a modifier is held the window keeps the keyboard, so its release reaches the drawing
    // whatever the pointer is over.
    if (state == 0)
        ungrabKeyboard();
    else
        grabKeyboard();
}

// Shows the page and reports a failure in the status line. An empty failure text means that the
// opener was started.
void miniVarnWindow::showHelpPage(const std::string& page) {
    ScriptHelpCenter* help = theHelpCenter();
    const std::string failure = help->failureText(help->showHtml(page), page);
    if (!failure.empty()) {
        setStatusText(failure.c_str());
        // Remembered so that a later success clears the line only while it still shows this
        // failure; a newer text of another origin stays.
        helpFailure_ = failure.c_str();
    } else if (statusText() == helpFailure_) {
        setStatusText("");   // the page opened: the earlier failure no longer holds
    }
}

// Clears selectionShown_ with each new text, so a caller that shows a selection has to set the
// flag after this call.
void miniVarnWindow::setStatusText(const FXString& text) {
    statusBar_->getStatusLine()->setNormalText(text);
    selectionShown_ = false;
}

FXString miniVarnWindow::statusText() const { return statusBar_->getStatusLine()->getNormalText(); }

// The text must not be null. Only the prefix is translated and the rest is appended as it came:
// for "Selected: B1" the prefix is 10 characters long, so "B1" follows the translated prefix.
void miniVarnWindow::statusText(const char* text) {
    const std::size_t prefix = std::strlen(kSelectedPrefix);
    if (std::strncmp(text, kSelectedPrefix, prefix) == 0) {
        setStatusText(FXString(tr(kSelectedPrefix)) + (text + prefix));
        // Set after setStatusText, which has just cleared it.
        selectionShown_ = true;
    } else {
        // Besides the pick's empty text the drawing sends only texts of the dictionary.
        setStatusText(*text ? tr(text) : "");
    }
}

// Sends the current selection through statusText again, which sets the flag anew if the text still
// begins with the prefix. When another text is showing, the flag is false and the redraw leaves it
// alone.
void miniVarnWindow::redrawStarted() {
    // Delete, New, Unmark All and the like end with a redraw: a shown selection follows the marks.
    if (selectionShown_) statusText(document()->selectionText().c_str());
}

// Shows the text as given, without tr. As selectionShown_ is cleared on the way, the next redraw
// does not replace the instruction with the selection.
void miniVarnWindow::showInstruction(const char* text) { setStatusText(text); }
