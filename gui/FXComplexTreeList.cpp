// gui/FXComplexTreeList.cpp
#include "gui/FXComplexTreeList.h"

#include "gui/FXTextFieldWithData.h"
#include "network/transfer/CSTO_param.h"

#include <fxkeys.h>

#include <algorithm>
#include <cstdio>

using namespace FX;

namespace {

// A hidden window of the application in which lists made by the class registry wait for their
// owner; one per application, found again among the application's top windows.
class FXComplexTreeNursery : public FXTopWindow {
    FXDECLARE(FXComplexTreeNursery)
public:
    // A bare one-pixel top window without decorations. Nothing here shows it, so the lists parked
    // in it stay off the screen.
    explicit FXComplexTreeNursery(FXApp* app)
        : FXTopWindow(app, "", nullptr, nullptr, DECOR_NONE, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0) {}
protected:
    // The toolkit's class registration makes objects through a default constructor, so FXIMPLEMENT
    // needs this one to exist.
    FXComplexTreeNursery() = default;
};
FXIMPLEMENT(FXComplexTreeNursery, FXTopWindow, nullptr, 0)

FXComposite* nursery() {
    FXApp* app = FXApp::instance();
    // fxerror ends the program, so the lines below can rely on app being non-null.
    if (!app) fxerror("FXComplexTreeList: a list can only be made while an application exists.\n");
    // The metaclass is compared for identity, so a window of a derived class would not match. A
    // nursery made by an earlier call hangs below the root window and is found here, which keeps
    // it to one per application.
    for (FXWindow* w = app->getRootWindow()->getFirst(); w; w = w->getNext())
        if (w->getMetaClass() == FXMETACLASS(FXComplexTreeNursery)) return static_cast<FXComposite*>(w);
    return new FXComplexTreeNursery(app);
}

// Gives an embedded widget its server window, but only once the list has one and the widget has
// none yet. Constructors call it for rows added to a live list, and the items' create() calls it
// again for rows built before the list was created. The id checks make the repeated call harmless.
void createIfListExists(FXComposite* list, FXWindow* w) {
    if (list && list->id() && w && !w->id()) w->create();
}

}  // namespace

// ---------------------------------------------------------------------------------------------

FXDEFMAP(FXCnLabel) FXCnLabelMap[] = {
    FXMAPFUNC(SEL_RIGHTBUTTONPRESS, 0, FXCnLabel::onRightButton),
    FXMAPFUNC(SEL_RIGHTBUTTONRELEASE, 0, FXCnLabel::onRightButton),
};
FXIMPLEMENT(FXCnLabel, FXLabel, FXCnLabelMap, ARRAYNUMBER(FXCnLabelMap))

FXCnLabel::FXCnLabel(FXComposite* parent, const FXString& text, FXuint options, FXint pl, FXint pr)
    : FXLabel(parent, text, nullptr, options, 0, 0, 0, 0, pl, pr) {}

long FXCnLabel::onRightButton(FXObject* sender, FXSelector sel, void* event) {
    // One handler serves both press and release. When the parent is a complex tree list, the event
    // counts as consumed and the label's own handling is skipped; anywhere else the label behaves
    // like a plain one.
    if (FXComplexTreeList::handRightButtonToList(this, sel, event)) return 1;
    return FXSELTYPE(sel) == SEL_RIGHTBUTTONPRESS ? FXLabel::onRightBtnPress(sender, sel, event)
                                                  : FXLabel::onRightBtnRelease(sender, sel, event);
}

// ---------------------------------------------------------------------------------------------

FXDEFMAP(FXCnCheckButton) FXCnCheckButtonMap[] = {
    FXMAPFUNC(SEL_RIGHTBUTTONPRESS, 0, FXCnCheckButton::onRightButton),
    FXMAPFUNC(SEL_RIGHTBUTTONRELEASE, 0, FXCnCheckButton::onRightButton),
};
FXIMPLEMENT(FXCnCheckButton, FXCheckButton, FXCnCheckButtonMap, ARRAYNUMBER(FXCnCheckButtonMap))

FXCnCheckButton::FXCnCheckButton(FXComposite* parent, const FXString& text)
    : FXCheckButton(parent, text, nullptr, 0, CHECKBUTTON_NORMAL) {}

long FXCnCheckButton::onRightButton(FXObject* sender, FXSelector sel, void* event) {
    // As for the label: inside a complex tree list the list gets the button, elsewhere the
    // selector type picks the matching base handler.
    if (FXComplexTreeList::handRightButtonToList(this, sel, event)) return 1;
    return FXSELTYPE(sel) == SEL_RIGHTBUTTONPRESS ? FXCheckButton::onRightBtnPress(sender, sel, event)
                                                  : FXCheckButton::onRightBtnRelease(sender, sel, event);
}

// ---------------------------------------------------------------------------------------------

FXIMPLEMENT(FXComplexTreeItem, FXTreeItem, nullptr, 0)

FXComplexTreeItem::FXComplexTreeItem(FXComposite* list, const FXString& text)
    : FXTreeItem(text), list_(list) {
    // A new item has no row position until the list computes one. The sentinel keeps layoutWidgets
    // from placing widgets and updateVisibility from showing them before that.
    y = kUnknownY;
}

FXint FXComplexTreeItem::offsetX() const {
    // A null list, or one that does not scroll, gives an offset of 0, so content and list
    // coordinates are then the same.
    auto* area = dynamic_cast<FXScrollArea*>(list_);
    return area ? area->getXPosition() : 0;
}
FXint FXComplexTreeItem::offsetY() const {
    auto* area = dynamic_cast<FXScrollArea*>(list_);
    return area ? area->getYPosition() : 0;
}

void FXComplexTreeItem::moveBy(FXint dx, FXint dy) { x += dx; y += dy; }
// -1 means the item has no such column. equalizeColumns starts its maximum at -1, so items like
// this do not influence the common width.
FXint FXComplexTreeItem::getColumnWidth(int) const { return -1; }
void FXComplexTreeItem::setColumnWidth(int, FXint) {}
// An item without widgets reports itself hidden, and its toggleShown does nothing, so
// updateVisibility may call it repeatedly without effect.
bool FXComplexTreeItem::isShown() const { return false; }
void FXComplexTreeItem::toggleShown() {}
void FXComplexTreeItem::invalidatePosition() { y = kUnknownY; }

void FXComplexTreeItem::updateVisibility(FXint offset, FXint listHeight) {
    // The cast is unchecked: a non-null list_ must really be an FXTreeList.
    const FXint h = list_ ? getHeight(static_cast<FXTreeList*>(list_)) : 0;
    // A row counts as visible when part of it touches the viewport. With offset -100, height 20
    // and a viewport of 200, the row at y 80 has its bottom at 0 and is visible, the one at 79
    // ends at -1 and is hidden, and the one at 300 starts at 200 and is hidden.
    const bool visible = y != kUnknownY && offset + y < listHeight && offset + y + h >= 0;
    // toggleShown flips the state rather than setting it, so it must be called only when the
    // wanted state differs from the present one.
    if (visible != isShown()) toggleShown();
}

FXString FXComplexTreeItem::getItemText() const { return "???"; }
void FXComplexTreeItem::refresh() {}
// False means the item did not use the key, and the list then applies its own key handling.
bool FXComplexTreeItem::onItemKeyPress(FXEvent*) { return false; }
bool FXComplexTreeItem::onItemKeyRelease(FXEvent*) { return false; }
void FXComplexTreeItem::layoutWidgets() {}
bool FXComplexTreeItem::holds(const FXWindow*) const { return false; }

// ---------------------------------------------------------------------------------------------

FXDEFMAP(FXComplexTreeList) FXComplexTreeListMap[] = {
    FXMAPFUNC(SEL_PAINT, 0, FXComplexTreeList::onPaint),
    FXMAPFUNC(SEL_KEYPRESS, 0, FXComplexTreeList::onKeyPress),
    FXMAPFUNC(SEL_KEYRELEASE, 0, FXComplexTreeList::onKeyRelease),
};
FXIMPLEMENT(FXComplexTreeList, FXTreeList, FXComplexTreeListMap, ARRAYNUMBER(FXComplexTreeListMap))

FXComplexTreeList::FXComplexTreeList()
    : FXTreeList(nursery(), nullptr, 0,
                 TREELIST_SHOWS_LINES | TREELIST_SHOWS_BOXES | TREELIST_ROOT_BOXES |
                     TREELIST_BROWSESELECT | LAYOUT_FILL_X | LAYOUT_FILL_Y) {}

FXComplexTreeList::FXComplexTreeList(FXComposite* parent, FXObject* target, FXSelector selector,
                                     FXuint options, FXint x, FXint y, FXint w, FXint h)
    : FXTreeList(parent, target, selector, options, x, y, w, h) {}

void FXComplexTreeList::placeItems() {
    // Old positions are wiped first because recompute assigns new ones only to rows it reaches.
    // Items below a closed branch keep the sentinel, and updateVisibility hides their widgets.
    forEachComplexItem([](FXComplexTreeItem* item) { item->invalidatePosition(); });
    recompute();
    const FXint offset = getYPosition();
    const FXint height = getViewportHeight();
    forEachComplexItem([&](FXComplexTreeItem* item) {
        // Widgets are placed before they are shown, so that a row scrolling into view does not
        // appear at its old position first.
        item->layoutWidgets();
        item->updateVisibility(offset, height);
    });
}

long FXComplexTreeList::onPaint(FXObject* sender, FXSelector sel, void* data) {
    // Placing comes before equalizing because layoutWidgets measures the name widths that
    // equalizeColumns compares.
    placeItems();
    if (columnsDirty_) equalizeColumns();
    return FXTreeList::onPaint(sender, sel, data);
}

void FXComplexTreeList::layout() {
    // The base layout runs first, since it may change the viewport and scroll position that
    // placeItems reads.
    FXTreeList::layout();
    placeItems();
}

void FXComplexTreeList::moveContents(FXint nx, FXint ny) {
    // The differences must be taken before the base class stores the new position. Scrolling from
    // -20 to -50 gives dy = -30, so a widget at y 100 moves to 70.
    const FXint dx = nx - getXPosition(), dy = ny - getYPosition();
    // The widgets are windows of their own: the scrolled pixels do not carry them along.
    if (nx != 0 || ny != 0 || dx != 0 || dy != 0)
        forEachComplexItem([&](FXComplexTreeItem* item) { item->moveBy(dx, dy); });
    FXTreeList::moveContents(nx, ny);
    // moveBy has shifted the items' own x and y along with the widgets. Recomputing restores the
    // rows to content coordinates and updates which of them are in view.
    placeItems();
}

long FXComplexTreeList::onKeyPress(FXObject* sender, FXSelector sel, void* data) {
    // The current item is offered the key first. Returning 1 keeps the key from the tree's own
    // navigation; a key the item declines goes on to the base class.
    if (auto* item = dynamic_cast<FXComplexTreeItem*>(getCurrentItem())) {
        std::printf("Sent key press\n");
        if (item->onItemKeyPress(static_cast<FXEvent*>(data))) {
            std::printf(" -> handled!\n");
            return 1;
        }
        std::printf(" -> unhandled!\n");
    }
    return FXTreeList::onKeyPress(sender, sel, data);
}

long FXComplexTreeList::onKeyRelease(FXObject* sender, FXSelector sel, void* data) {
    if (auto* item = dynamic_cast<FXComplexTreeItem*>(getCurrentItem())) {
        std::printf("Sent key release\n");
        if (item->onItemKeyRelease(static_cast<FXEvent*>(data))) {
            std::printf(" -> handled!\n");
            return 1;
        }
        std::printf(" -> unhandled!\n");
    }
    return FXTreeList::onKeyRelease(sender, sel, data);
}

bool FXComplexTreeList::makeCurrentFor(const FXWindow* widget) {
    FXComplexTreeItem* holder = nullptr;
    forEachComplexItem([&](FXComplexTreeItem* item) {
        if (!holder && item->holds(widget)) holder = item;
    });
    if (!holder) return false;
    // Setting the item again would send the target another change notification, so an item that is
    // already current is left alone. TRUE asks for that notification when the item does change.
    if (getCurrentItem() != holder) setCurrentItem(holder, TRUE);
    return true;
}

long FXComplexTreeList::handRightButtonToList(FXWindow* widget, FXSelector selector, void* event) {
    // Only the direct parent is examined, so a widget nested deeper inside a row would not be
    // recognized.
    auto* list = dynamic_cast<FXComplexTreeList*>(widget->getParent());
    if (!list || !event) return 0;
    // The position is changed in a copy, so the caller's event stays as it was. A press at (5, 3)
    // in a widget at (40, 60) reaches the list at (45, 63).
    FXEvent atList = *static_cast<const FXEvent*>(event);
    atList.win_x += widget->getX();
    atList.win_y += widget->getY();
    // The message id is reset to 0 and only the event type kept, as for a button event arriving at
    // the list itself. The list's own result is ignored: 1 is returned even if it did nothing with
    // the event.
    list->handle(widget, FXSEL(FXSELTYPE(selector), 0), &atList);
    return 1;
}

void FXComplexTreeList::equalizeColumns() {
    // Two passes are needed, since the maximum must be known before it is imposed. Names of 50 and
    // 72 beside a check box row reporting -1 give 72 for both names. With no name column at all
    // the result stays -1, which computeSize treats as no imposed width.
    FXint widest = -1;
    forEachComplexItem([&](FXComplexTreeItem* item) { widest = std::max(widest, item->getColumnWidth(1)); });
    forEachComplexItem([&](FXComplexTreeItem* item) { item->setColumnWidth(1, widest); });
    columnsDirty_ = false;
}

// ---------------------------------------------------------------------------------------------

FXIMPLEMENT(FXLBoxCkbInt01, FXComplexTreeItem, nullptr, 0)

FXLBoxCkbInt01::FXLBoxCkbInt01() : FXLBoxCkbInt01(nullptr, nullptr, -1, "??") {}

FXLBoxCkbInt01::FXLBoxCkbInt01(FXComposite* list, int* value, int initial, const FXString& text)
    : FXComplexTreeItem(list, text) {
    if (!list) return;   // the registry's item has no list to put a button in
    button_ = new FXCnCheckButton(list, text);
    // The data target keeps the address of the integer, so the integer must outlive this item.
    // Through ID_VALUE a click writes to it and GUI updates read from it. With a null value the
    // button stays unconnected.
    if (value) {
        target_.connect(*value);
        button_->setTarget(&target_);
        button_->setSelector(FXDataTarget::ID_VALUE);
        // An initial value of 0 or 1 sets the check mark directly; any other takes it from the
        // integer. With initial -1 and *value 5 the box starts checked. The integer itself is not
        // written here.
        button_->setCheck((initial == 0 || initial == 1) ? initial : (*value ? TRUE : FALSE));
    }
    // The button stays hidden until placeItems has given its row a position.
    button_->hide();
    createIfListExists(list, button_);
}

// The button is a child window of the list, but the item deletes it. A deleted window unlinks
// itself from its parent, so the list does not delete it a second time.
FXLBoxCkbInt01::~FXLBoxCkbInt01() { delete button_; }

void FXLBoxCkbInt01::create() {
    FXComplexTreeItem::create();
    createIfListExists(list_, button_);
}

bool FXLBoxCkbInt01::holds(const FXWindow* widget) const { return widget && widget == button_; }

void FXLBoxCkbInt01::moveBy(FXint dx, FXint dy) {
    FXComplexTreeItem::moveBy(dx, dy);
    if (button_) button_->move(button_->getX() + dx, button_->getY() + dy);
}
bool FXLBoxCkbInt01::isShown() const { return button_ && button_->shown(); }
void FXLBoxCkbInt01::toggleShown() {
    if (!button_) return;
    if (button_->shown()) button_->hide(); else button_->show();
}
FXString FXLBoxCkbInt01::getItemText() const { return button_ ? button_->getText() : getText(); }
void FXLBoxCkbInt01::refresh() { if (button_) button_->update(); }

bool FXLBoxCkbInt01::onItemKeyPress(FXEvent* event) {
    if (!button_) return false;
    // The key is passed straight to the button, without the button needing the keyboard focus. The
    // result tells the list whether the key was used.
    const long handled = button_->handle(button_, FXSEL(SEL_KEYPRESS, 0), event);
    std::printf("keyPrC: %s\n", button_->getText().text());
    button_->update();
    return handled != 0;
}
bool FXLBoxCkbInt01::onItemKeyRelease(FXEvent* event) {
    if (!button_) return false;
    const long handled = button_->handle(button_, FXSEL(SEL_KEYRELEASE, 0), event);
    std::printf("keyReC: %s\n", button_->getText().text());
    button_->update();
    return handled != 0;
}

FXint FXLBoxCkbInt01::getWidth(const FXTreeList*) const {
    // Two extra pixels leave a border of one on each side. A button of 80 by 18 takes a row of 82
    // by 20, and layoutWidgets puts it one pixel in from the row's corner at its own size.
    return button_ ? button_->getDefaultWidth() + 2 : 0;
}
FXint FXLBoxCkbInt01::getHeight(const FXTreeList*) const {
    return button_ ? button_->getDefaultHeight() + 2 : 0;
}

void FXLBoxCkbInt01::layoutWidgets() {
    if (!button_ || y == kUnknownY) return;
    const auto* tree = static_cast<const FXTreeList*>(list_);
    // The font has to be set before measuring, because the button's default size depends on it.
    button_->setFont(tree->getFont());
    button_->position(offsetX() + x + 1, offsetY() + y + 1, getWidth(tree) - 2, getHeight(tree) - 2);
}

void FXLBoxCkbInt01::draw(const FXTreeList* list, FXDC& dc, FXint, FXint, FXint, FXint) const {
    if (!button_) return;
    const FXint w = getWidth(list), h = getHeight(list);
    // The fill shows only in the border around the button, which is a window of its own; the
    // button therefore gets the same background colour and a repaint request.
    if (hasFocus()) {
        dc.setForeground(list->getSelBackColor());
        dc.fillRectangle(offsetX() + x, offsetY() + y, w, h);
        button_->setBackColor(list->getSelBackColor());
    } else {
        button_->setBackColor(list->getBackColor());
    }
    button_->update();
}

// ---------------------------------------------------------------------------------------------

namespace {
const char* const kTipName = "Das ist der Parametername.";
// The two escaped bytes are the UTF-8 form of the letter ä.
const char* const kTipField = "Durch ziehen der Maus lassen sich die Werte \xc3\xa4ndern.";
// These tips name what a click will do, so the one about fixing belongs to the state "var" and the
// one about releasing to "fix".
const char* const kTipVar = "Hier klicken um den Wert zu fixieren.";
const char* const kTipFix = "Hier klicken um den Wert frei zu geben.";
const char* const kTipConst = "Bleibt stets konstant!";
}  // namespace

FXDEFMAP(FXLBoxTFWithData) FXLBoxTFWithDataMap[] = {
    FXMAPFUNC(SEL_LEFTBUTTONPRESS, 0, FXLBoxTFWithData::onLabelClicked),
    FXMAPFUNC(SEL_LEFTBUTTONRELEASE, 0, FXLBoxTFWithData::onLabelReleased),
};
FXIMPLEMENT(FXLBoxTFWithData, FXComplexTreeItem, FXLBoxTFWithDataMap, ARRAYNUMBER(FXLBoxTFWithDataMap))

FXLBoxTFWithData::FXLBoxTFWithData() : FXComplexTreeItem(nullptr, "") {}

FXLBoxTFWithData::FXLBoxTFWithData(FXComposite* list, const FXString& name, const FXString& status)
    : FXComplexTreeItem(list, name) {
    if (!list) return;
    name_ = new FXCnLabel(list, name, LABEL_NORMAL | JUSTIFY_LEFT, 4, 4);
    name_->setTipText(kTipName);
    field_ = new FXTextFieldWithData(list);
    field_->setPadLeft(4);
    field_->setPadRight(4);
    field_->setTipText(kTipField);
    status_ = new FXCnLabel(list, status, LABEL_NORMAL | JUSTIFY_LEFT, 4, 4);
    status_->setTipText(kTipVar);
    // The status label sends its mouse messages to this item, where the message map matches id 0,
    // the label's default. The name label has no target and so does not switch the status.
    status_->setTarget(this);
    for (FXWindow* w : {static_cast<FXWindow*>(name_), static_cast<FXWindow*>(field_),
                        static_cast<FXWindow*>(status_)}) {
        w->hide();
        createIfListExists(list, w);
    }
}

FXLBoxTFWithData::~FXLBoxTFWithData() {
    delete name_;
    delete field_;
    delete status_;
}

void FXLBoxTFWithData::create() {
    FXComplexTreeItem::create();
    createIfListExists(list_, name_);
    createIfListExists(list_, field_);
    createIfListExists(list_, status_);
}

bool FXLBoxTFWithData::holds(const FXWindow* widget) const {
    // The null test matters for a registry-made item, whose widget pointers are all null and would
    // otherwise match a null widget.
    return widget && (widget == name_ || widget == field_ || widget == status_);
}

void FXLBoxTFWithData::computeSize(const FXTreeList* list) const {
    if (!field_) return;
    rowHeight_ = std::max({name_->getDefaultHeight(), field_->getDefaultHeight(),
                           status_->getDefaultHeight()});
    // A width imposed by equalizeColumns replaces the label's own, which lines up the fields of
    // all rows. Zero or less means none is imposed.
    nameWidth_ = imposedNameWidth_ > 0 ? imposedNameWidth_ : name_->getDefaultWidth() + 10;
    statusWidth_ = status_->getDefaultWidth() + 10;
    if (list) {
        // The row ends at the visible right edge, so the status label is never under the scroll bar.
        const FXScrollBar* bar = list->verticalScrollBar();
        const FXint visible = list->getWidth() - (bar && bar->shown() ? bar->getWidth() : 0);
        // With a name of 70, a status of 40, 400 visible pixels and x at 20, the row is max(150,
        // 376) = 376 wide. In a narrow list the minimum applies, keeping about 40 pixels for the
        // field.
        rowWidth_ = std::max(nameWidth_ + statusWidth_ + 40, visible - x - 4);
    } else {
        field_->updateText();
        rowWidth_ = field_->getDefaultWidth() + statusWidth_ + nameWidth_;
    }
    cacheValid_ = true;
}

FXint FXLBoxTFWithData::getWidth(const FXTreeList* list) const {
    computeSize(list);
    return rowWidth_;
}
FXint FXLBoxTFWithData::getHeight(const FXTreeList* list) const {
    computeSize(list);
    return rowHeight_;
}

void FXLBoxTFWithData::moveBy(FXint dx, FXint dy) {
    FXComplexTreeItem::moveBy(dx, dy);
    if (!field_) return;
    for (FXWindow* w : {static_cast<FXWindow*>(name_), static_cast<FXWindow*>(field_),
                        static_cast<FXWindow*>(status_)})
        w->move(w->getX() + dx, w->getY() + dy);
    std::printf("MoveIt : %4d %4d %s\n", dx, dy, status_->getText().text());
}

FXint FXLBoxTFWithData::getColumnWidth(int column) const { return column == 1 ? nameWidth_ : -1; }
void FXLBoxTFWithData::setColumnWidth(int column, FXint width) {
    if (column == 1) imposedNameWidth_ = width;
}

bool FXLBoxTFWithData::isShown() const {
    return field_ && (name_->shown() || field_->shown() || status_->shown());
}
void FXLBoxTFWithData::toggleShown() {
    if (!field_) return;
    // The decision is taken once, before the loop. Asked again inside it, isShown would turn true
    // after the first widget was shown, and the next one would be hidden.
    const bool hide = isShown();
    for (FXWindow* w : {static_cast<FXWindow*>(field_), static_cast<FXWindow*>(name_),
                        static_cast<FXWindow*>(status_)}) {
        if (hide) w->hide(); else w->show();
    }
}

FXString FXLBoxTFWithData::getItemText() const { return name_ ? name_->getText() : getText(); }

void FXLBoxTFWithData::refresh() {
    if (!field_) return;
    // Only a field bound to a transfer parameter has a status to display; for other bindings the
    // label keeps the text it was constructed with.
    if (field_->bindingKind() == FXTextFieldWithData::kTransfer) {
        static const struct { const char* text; const char* tip; } kStates[] = {
            {"var", kTipVar}, {"fix", kTipFix}, {"const", kTipConst}};
        const int status = field_->boundTransfer()->getStatus();
        // The status is the index into kStates: 0 is "var", 1 "fix" and 2 "const". Other values
        // clear both text and tip instead of reading past the table.
        const bool known = status >= 0 && status <= 2;
        status_->setText(known ? kStates[status].text : "");
        status_->setTipText(known ? kStates[status].tip : "");
    }
    name_->update();
    field_->update();
    status_->update();
}

long FXLBoxTFWithData::onLabelClicked(FXObject* sender, FXSelector, void*) {
    // Returning 0 leaves the press to the label's normal handling.
    if (!field_ || sender != status_ || field_->bindingKind() != FXTextFieldWithData::kTransfer)
        return 0;
    CSTO_param* transfer = field_->boundTransfer();
    const int status = transfer->getStatus();
    // A click swaps 0 and 1. Status 2 stays 2, so a constant cannot be freed here, and any other
    // value also becomes 2.
    transfer->setStatus(status == 0 ? 1 : status == 1 ? 0 : 2);
    refresh();
    return 1;
}

long FXLBoxTFWithData::onLabelReleased(FXObject*, FXSelector, void*) { return 1; }

bool FXLBoxTFWithData::handToField(FXSelector type, FXEvent* event, const char* trace) {
    if (!field_) return false;
    const long handled = field_->handle(field_, FXSEL(type, 0), event);
    // trace is used as the format string, so it must contain exactly one %s and no other
    // conversion.
    std::printf(trace, field_->getText().text());
    // Return or keypad Enter commits the typed text. The type is checked as well, so releasing the
    // key does not commit a second time.
    if (type == SEL_KEYPRESS && (event->code == KEY_Return || event->code == KEY_KP_Enter))
        field_->applyText();
    else
        field_->update();
    return handled != 0;
}

bool FXLBoxTFWithData::onItemKeyPress(FXEvent* event) {
    return handToField(SEL_KEYPRESS, event, "keyPrD: %s\n");
}
bool FXLBoxTFWithData::onItemKeyRelease(FXEvent* event) {
    return handToField(SEL_KEYRELEASE, event, "keyReD: %s\n");
}

void FXLBoxTFWithData::setFocus(FXbool focus) {
    FXComplexTreeItem::setFocus(focus);
    // The field's focus change makes the list report a focus change back: answer it only once.
    if (!field_ || focusing_ || !field_->id()) return;
    focusing_ = true;
    if (focus) field_->setFocus(); else field_->killFocus();
    focusing_ = false;
}

void FXLBoxTFWithData::layoutWidgets() {
    if (!field_ || y == kUnknownY) return;
    const auto* tree = static_cast<const FXTreeList*>(list_);
    // Measuring comes first, as all the positions below depend on the sizes it stores.
    computeSize(tree);
    const FXint nameW = cacheValid_ ? nameWidth_ : 40;
    const FXint statusW = cacheValid_ ? statusWidth_ : 40;
    const FXint h = rowHeight_ - 2;
    const FXint left = offsetX() + x + 1, top = offsetY() + y + 1;
    // With left 21, a row of 376, a name of 70 and a status of 40, the name covers 21 to 91, the
    // field is 264 wide and ends at 355, and the status starts there and ends at 395, one pixel
    // inside the row.
    name_->position(left, top, nameW, h);
    field_->position(left + nameW, top, std::max(1, rowWidth_ - nameW - statusW - 2), h);
    status_->position(left + rowWidth_ - statusW - 2, top, statusW, h);
}

void FXLBoxTFWithData::draw(const FXTreeList* list, FXDC& dc, FXint, FXint, FXint, FXint) const {
    if (!field_) return;
    computeSize(list);
    for (FXWindow* w : {static_cast<FXWindow*>(name_), static_cast<FXWindow*>(status_)})
        static_cast<FXLabel*>(w)->setFont(list->getFont());
    field_->setFont(list->getFont());
    // Only the two labels take the row's colour; the field's background is left unchanged, so it
    // still stands out in a selected row.
    const FXColor back = hasFocus() ? list->getSelBackColor() : list->getBackColor();
    if (hasFocus()) {
        dc.setForeground(back);
        dc.fillRectangle(offsetX() + x, offsetY() + y, rowWidth_, rowHeight_);
    }
    name_->setBackColor(back);
    status_->setBackColor(back);
    // The three widgets are separate windows and are not painted through dc, so each is asked to
    // repaint itself.
    name_->update();
    field_->update();
    status_->update();
}
