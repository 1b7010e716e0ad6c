// gui/FXPopUpManager.cpp
//
// Each menu is built anew for every showPopup, so the check marks show the state of the moment
// and no pane outlives its menu.
#include "gui/FXPopUpManager.h"

#include "drawing/DrawAssistant.h"
#include "elements/SimpleBar.h"
#include "elements/SymbolLine.h"
#include "elements/SymbolParam.h"
#include "gui/ViewCommands.h"
#include "symbols/SymbolManager.h"

#include <FXTranslator.h>   // not part of fx.h

#include <cmath>

using namespace FX;

namespace {

// Turns static item tables into a context menu and carries out the picked item. showPopup notes
// the element, fills a pane through addElementItems or addCanvasItems and then blocks in a modal
// loop; a pick comes back as SEL_COMMAND to onCommand, which passes the id to elementCommand,
// barCommand or documentCommand. They share current_, which is set before the pane is filled and
// cleared after the pane is deleted, so an element is acted on only while showPopup runs. kContext
// is the context under which the item texts are translated.
const char* const kContext = "FXPopUpManager";

// The parameter mode that moves a value through the solver's change protocol, so the
// mechanism follows the new angle instead of tearing.
constexpr int kDrivenMode = 2;
// showHide: toggle the sub-elements.
constexpr int kToggleSubElements = 0;

// `check` only picks the kind of entry; whether the mark is set comes from the caller of addItem
// at build time.
struct MenuItem {
    const char* text;   // null: a separator
    FXSelector id;
    bool check;
};

// The closing separator sets off whatever follows, the bar items or "Properties" alone.
const MenuItem kElementItems[] = {
    {"Fixed", FXPopUpManager::ID_FIXED, true},
    {"Delete", FXPopUpManager::ID_DELETE, false},
    {"Hide", FXPopUpManager::ID_HIDE, false},
    {nullptr, 0, false},
};
const MenuItem kBarItems[] = {
    {"Fixed length", FXPopUpManager::ID_FIXED_LENGTH, true},
    {"Fixed direction", FXPopUpManager::ID_FIXED_DIRECTION, true},
    {"Animate", FXPopUpManager::ID_ANIMATE, false},
    {"Show sub elements", FXPopUpManager::ID_SHOW_SUB_ELEMENTS, false},
    {"Show dimensions", FXPopUpManager::ID_SHOW_DIMENSIONS, true},
    {"Align horizontally", FXPopUpManager::ID_ALIGN_HORIZONTALLY, false},
    {"Align vertically", FXPopUpManager::ID_ALIGN_VERTICALLY, false},
};
// Kept out of the tables because it has to come after the optional bar items.
const MenuItem kLastElementItem = {"Properties", FXPopUpManager::ID_PROPERTIES, false};
const MenuItem kCanvasItems[] = {
    {"View All", FXPopUpManager::ID_VIEW_ALL, false},
    {"Reset View", FXPopUpManager::ID_RESET_VIEW, false},
    {"Mark All", FXPopUpManager::ID_MARK_ALL, false},
    {"Unmark All", FXPopUpManager::ID_UNMARK_ALL, false},
    {nullptr, 0, false},
    {"Raster", FXPopUpManager::ID_RASTER, true},
};

// One entry of a menu: a separator, a command, or a check item showing `checked`.
void addItem(FXMenuPane* pane, FXObject* target, const FXTranslator* translator,
             const MenuItem& item, bool checked) {
    if (!item.text) {
        new FXMenuSeparator(pane);
        return;
    }
    // The text is also the lookup key, so rewording an item changes the key its translation is
    // found by. Without a translator the text is shown as it stands.
    const FXString text = translator ? translator->tr(kContext, item.text) : item.text;
    if (item.check)
        (new FXMenuCheck(pane, text, target, item.id))->setCheck(checked);
    else
        new FXMenuCommand(pane, text, nullptr, target, item.id);
}

// A null element counts as not fixed, so callers may pass a bar's axis or length parameter
// unchecked.
bool isFixed(const PrincipleElement* element) { return element && element->isFixed() != 0; }

void toggleFixed(PrincipleElement* element) {
    if (element) element->setFixed(isFixed(element) ? 0 : 1);
}

// The axis angle that lays the bar horizontally: 0 for a bar pointing right of the vertical
// (-pi/2 < a < pi/2), else pi, so the bar turns the short way and keeps its sense.
double horizontalAngle(double a) { return (a > -M_PI / 2 && a < M_PI / 2) ? 0.0 : M_PI; }
// The vertical one: pi/2 for a bar pointing upwards (0 < a < pi), else -pi/2.
double verticalAngle(double a) { return (a > 0 && a < M_PI) ? M_PI / 2 : -M_PI / 2; }

}  // namespace

// The range is inclusive, 0 to 18. An id added above ID_HIDE would not reach onCommand until the
// upper end is moved.
FXDEFMAP(FXPopUpManager) FXPopUpManagerMap[] = {
    FXMAPFUNCS(SEL_COMMAND, FXPopUpManager::ID_FIXED, FXPopUpManager::ID_HIDE,
               FXPopUpManager::onCommand),
};

FXIMPLEMENT(FXPopUpManager, FXObject, FXPopUpManagerMap, ARRAYNUMBER(FXPopUpManagerMap))

FXPopUpManager::FXPopUpManager(FXApp* application, FXWindow* owner, SymbolManager* document)
    : application_(application), owner_(owner), document_(document) {}

void FXPopUpManager::showPopup(PrincipleElement* element, int screenX, int screenY) {
    propertiesRequested_ = false;
    animateRequested_ = false;
    current_ = element;
    auto* pane = new FXMenuPane(owner_);
    if (element)
        addElementItems(pane);
    else
        addCanvasItems(pane);
    // The pane needs its server-side window before popup can show it, and it gets that only after
    // all items are in.
    pane->create();
    pane->popup(nullptr, screenX, screenY);
    // Blocks until the pane is hidden. The picked command runs inside this loop, so current_ and
    // the pane have to stay valid up to here.
    application_->runModalWhileShown(pane);
    delete pane;
    current_ = nullptr;
}

void FXPopUpManager::addElementItems(FXMenuPane* pane) {
    const FXTranslator* translator = application_->getTranslator();
    // Every item is handed the element's fixed state, but only "Fixed" is a check item and uses
    // it.
    for (const MenuItem& item : kElementItems)
        addItem(pane, this, translator, item, isFixed(current_));
    if (auto* bar = dynamic_cast<SimpleBar*>(current_)) {
        for (const MenuItem& item : kBarItems) {
            bool checked = false;
            // The marks of a bar belong to its parts: a bar can be free while its length or axis
            // is fixed.
            if (item.id == ID_FIXED_LENGTH) checked = isFixed(bar->lengthParam());
            if (item.id == ID_FIXED_DIRECTION) checked = isFixed(bar->axis());
            if (item.id == ID_SHOW_DIMENSIONS) checked = bar->showDimensions();
            addItem(pane, this, translator, item, checked);
        }
    }
    addItem(pane, this, translator, kLastElementItem, false);
}

void FXPopUpManager::addCanvasItems(FXMenuPane* pane) {
    // Without a document or a drawing assistant the menu still opens, with "Raster" unchecked.
    const DrawAssistant* canvas = document_ ? document_->drawAssistant() : nullptr;
    const bool snapping = canvas && canvas->isSnapToRaster();
    for (const MenuItem& item : kCanvasItems)
        addItem(pane, this, application_->getTranslator(), item, snapping);
}

long FXPopUpManager::onCommand(FXObject*, FXSelector sel, void*) {
    const FXSelector id = FXSELID(sel);
    switch (id) {
    case ID_FIXED:
    case ID_PROPERTIES:
        elementCommand(id);
        break;
    case ID_FIXED_DIRECTION:
    case ID_FIXED_LENGTH:
    case ID_SHOW_DIMENSIONS:
    case ID_SHOW_SUB_ELEMENTS:
        barCommand(id);
        break;
    // The two align ids also take this way: documentCommand hands them on to barCommand, so they
    // act only when there is a document.
    default:
        documentCommand(id);
        break;
    }
    return 1;
}

void FXPopUpManager::elementCommand(FXSelector id) {
    if (!current_) return;
    switch (id) {
    case ID_FIXED:
        toggleFixed(current_);
        break;
    case ID_PROPERTIES:
        // Nothing in the drawing has changed, so this leaves without the redraw below.
        propertiesRequested_ = true;
        return;
    }
    if (document_) document_->redraw();
}

void FXPopUpManager::barCommand(FXSelector id) {
    auto* bar = dynamic_cast<SimpleBar*>(current_);
    if (!bar) return;
    switch (id) {
    case ID_FIXED_DIRECTION:
        toggleFixed(bar->axis());
        break;
    case ID_FIXED_LENGTH:
        // Toggled first, because the line after it reads the new state: fixing a free length hides
        // the dimensions, freeing it shows them.
        toggleFixed(bar->lengthParam());
        // The dimensions are shown exactly while the length is free to change.
        bar->setShowDimensions(!isFixed(bar->lengthParam()));
        break;
    case ID_SHOW_DIMENSIONS:
        bar->setShowDimensions(!bar->showDimensions());
        break;
    case ID_SHOW_SUB_ELEMENTS:
        bar->showHide(kToggleSubElements);
        break;
    case ID_ALIGN_HORIZONTALLY:
    case ID_ALIGN_VERTICALLY: {
        SymbolParam* direction = bar->axis() ? bar->axis()->directionParam() : nullptr;
        if (!direction) return;
        const double a = bar->angle();
        // With a = 2.0 the bar leans left and up: horizontally it goes to pi, vertically to pi/2.
        // With a = -0.5 the results are 0 and -pi/2. The limits themselves fall to the second
        // choice: a = pi/2 gives pi, and a = 0 gives -pi/2.
        direction->setValue(id == ID_ALIGN_HORIZONTALLY ? horizontalAngle(a) : verticalAngle(a),
                            kDrivenMode);
        break;
    }
    }
    if (document_) document_->redraw();
}

void FXPopUpManager::documentCommand(FXSelector id) {
    if (!document_) return;
    switch (id) {
    case ID_DELETE:
        if (!current_) return;
        document_->removeElement(current_);
        // Cleared at once, so that neither a later command nor currentElement() hands out the
        // removed element.
        current_ = nullptr;
        break;
    case ID_RASTER:
        toggleRaster(*document_);
        break;
    case ID_ANIMATE:
        if (!dynamic_cast<SimpleBar*>(current_)) return;
        // Clearing the old selection first leaves the bar as the one element selected for the
        // animation request.
        document_->deselectAll();
        document_->select(current_);
        animateRequested_ = true;
        return;
    case ID_VIEW_ALL:
        viewAll(*document_);
        return;
    case ID_RESET_VIEW:
        resetView(*document_);
        return;
    case ID_MARK_ALL:
        document_->selectAll();
        break;
    case ID_UNMARK_ALL:
        document_->deselectAll();
        break;
    case ID_ALIGN_HORIZONTALLY:
    case ID_ALIGN_VERTICALLY:
        // barCommand does its own redraw, hence the return instead of a break.
        barCommand(id);
        return;
    case ID_HIDE:
        if (!current_) return;
        current_->setVisibility(1, false);
        break;
    // Ids in the gaps of the enum, such as 5 or 10, lie within the mapped range and end here
    // without a redraw.
    default:
        return;
    }
    document_->redraw();
}
