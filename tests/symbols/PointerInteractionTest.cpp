// tests/symbols/PointerInteractionTest.cpp
//
// Pointer interaction of the document: modes and creation types, picking with its priority and
// cycling, the right button, the bar chain, the wheel, the selection rectangle, panning and a
// release during an animation. The document is driven as the drawing layer drives it: a press
// is handleMove then handleDown, a release handleDrag then handleUp, at the same position.
// World window -5..5 on 800 x 600 pixels (aspect not kept), so the pick tolerance is about 0.07.
#include "symbols/SymbolManager.h"

#include "drawing/RecordingDrawAssistant.h"
#include "elements/SimpleBar.h"
#include "elements/SwivelJoint.h"
#include "elements/SymbolPoint.h"
#include "elements/elementTypeCode.h"
#include "symbols/DialogManager.h"
#include "symbols/IInstructor.h"
#include "symbols/PopUpManager.h"
#include "symbols/SymbolManagerListener.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Keeps the shown texts in call order, so a test can compare the whole vector and thereby also
// catch a text shown twice or one too many.
class RecordingInstructor : public IInstructor {
public:
    // The text is copied into a string, so the pointer need not stay valid after the call, but it
    // must not be null.
    void showInstruction(const char* text) override { texts.push_back(text); }
    std::vector<std::string> texts;
};

// Status texts, mode changes and chosen points go into separate vectors: the order within one kind
// is kept, the order between the kinds is not.
class Listener : public SymbolManagerListener {
public:
    void statusText(const char* text) override { status.push_back(text); }
    void modeChanged(int mode) override { modes.push_back(mode); }
    // The word before the name tells which of the three callbacks was used, so "first a" and
    // "third a" stay distinct. The point is dereferenced and must not be null.
    void pointChosenFirst(SymbolPoint* p) override { chosen.push_back("first " + p->ownName()); }
    void pointChosenSecond(SymbolPoint* p) override { chosen.push_back("second " + p->ownName()); }
    void pointChosenThird(SymbolPoint* p) override { chosen.push_back("third " + p->ownName()); }
    std::vector<std::string> status;
    std::vector<int> modes;
    std::vector<std::string> chosen;
};

// Stands in for the property dialog: it records the request and returns at once. shown and
// handlers grow together, so equal indices belong to the same call.
class FakeDialogs : public DialogManager {
public:
    void closeKey(PrincipleElement*) override {}
    void showProperties(PrincipleElement* element, propChangeNotificationHandler* handler, int x,
                        int y) override {
        shown.push_back(element);
        handlers.push_back(handler);
        at = {x, y};
    }
    std::vector<PrincipleElement*> shown;
    std::vector<propChangeNotificationHandler*> handlers;
    // Pixel position of the latest call, as x then y; it is overwritten by the next call and empty
    // before the first.
    std::vector<int> at;
};

// Plays the user at the context menu: showPopup returns at once, and the answer to
// propertiesRequested is whatever the test stored in properties beforehand.
class FakePopUp : public PopUpManager {
public:
    void showPopup(PrincipleElement* element, int x, int y) override {
        shown.push_back(element);
        at = {x, y};
    }
    bool propertiesRequested() const override { return properties; }
    bool animateRequested() const override { return false; }
    bool properties = false;
    // May hold a null entry: a menu opened on the empty canvas is reported with no element.
    std::vector<PrincipleElement*> shown;
    std::vector<int> at;
};

class PointerTest : public ::testing::Test {
protected:
    // Aspect keeping is switched off before the windows are set, so the world window stays -5..5
    // in both directions although the pixel area is not square. The dialog and pop-up fakes are
    // not attached here; tests that need them do it themselves.
    PointerTest() {
        da.setKeepAspect(0);
        da.setPixelWindow(0, 799, 599, 0);
        da.setWorldWindow(-5, 5, -5, 5, 0);
        doc.setDrawAssistant(&da);
        doc.setInstructor(&instructor);
        doc.addListener(&listener);
    }

    // The modifier keys are no argument: they come from the last setModifierState call and stay in
    // force until it is called again.
    void press(double x, double y, int button = 1) {
        doc.handleMove(x, y, button);
        doc.handleDown(x, y, button);
    }
    // The drag at the release position also carries a running drag to its end, so press(1, 1), a
    // small drag and release(1.5, 1) leave the dragged point at x = 1.5.
    void release(double x, double y, int button = 1) {
        doc.handleDrag(x, y, button);
        doc.handleUp(x, y, button);
    }
    void click(double x, double y, int button = 1) {
        press(x, y, button);
        release(x, y, button);
    }
    // Entering mode 3 clears the selection, so a test that needs a marked element must select it
    // after this call.
    void markAndMove() {
        doc.setCreationType(ETC_any);
        doc.setMode(3);
    }
    // The names come in the order of the selection list, which is the order of marking. The status
    // text uses the drawing order instead, so the two can differ.
    std::vector<std::string> markedNames() const {
        std::vector<std::string> names;
        for (PrElList::Node* n = doc.selection().head(); n; n = n->next)
            names.push_back(n->element->ownName());
        return names;
    }
    // A bar that belongs to another element has a parent and is left out, so the count covers
    // free-standing bars.
    int countTopLevelBars() const {
        int count = 0;
        for (PrElList::Node* n = doc.elements().head(); n; n = n->next)
            if (dynamic_cast<SimpleBar*>(n->element) && !n->element->hasParent()) ++count;
        return count;
    }

    // The services outlive the document, which still talks to them while it is destroyed.
    kelo::test::RecordingDrawAssistant da;
    RecordingInstructor instructor;
    Listener listener;
    FakeDialogs dialogs;
    FakePopUp popUp;
    // Must stay the last member: members are destroyed in reverse order of declaration, so the
    // document goes first while the services it points to still exist.
    SymbolManager doc;
};

using Names = std::vector<std::string>;

// ---- modes and creation types ----

struct ModeCase {
    // Becomes the suffix of the test name, so it must be unique within the table and consist of
    // letters, digits and underscores.
    const char* name;
    int requested;
    int mode;
    // Expected addToSelection flag after the call. Requests 4 and 3 both end in mode 3 and differ
    // in this flag alone.
    bool adding;
    bool instructed;       // "Select or move." shown
    bool keepsSelection;
};
const ModeCase kModeCases[] = {
    {"add_to_selection_becomes_mark_and_move", 4, 3, true, true, false},
    {"mark_and_move", 3, 3, false, true, false},
    {"create_on_element_keeps_selection", 1, 1, false, false, true},
    {"create_clears_selection", 0, 0, false, false, false},
};
class SetModeTest : public PointerTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(SetModeTest, SetsModeInstructsAndKeepsOrClearsSelection) {
    const ModeCase& c = GetParam();
    PrincipleElement* a = doc.createPoint(1, 1, 0, "a", nullptr);
    doc.select(a);
    // Drops whatever was shown during the set-up, so that the comparison below sees the texts of
    // this one setMode call.
    instructor.texts.clear();
    doc.setMode(c.requested);
    EXPECT_EQ(doc.mode(), c.mode);
    EXPECT_EQ(doc.addToSelection(), c.adding);
    EXPECT_EQ(instructor.texts, c.instructed ? Names{"Select or move."} : Names{});
    EXPECT_EQ(doc.isSelected(a), c.keepsSelection);
    ASSERT_FALSE(listener.modes.empty());
    EXPECT_EQ(listener.modes.back(), c.mode);
}
// The generator names the instances after the table rows instead of numbering them, so a failure
// names its row and a single row can be filtered.
INSTANTIATE_TEST_SUITE_P(Table, SetModeTest, ::testing::ValuesIn(kModeCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct TypeCase {
    const char* name;
    int mode;
    int type;
    const char* text;   // null: no text shown
    // Number expected in the setCursor call, which the drawing assistant logs as "setCursor(11)".
    int cursor;
};
// Type 99 is accepted and stored although it has no text of its own, while type 53 is silent. The
// last row shows that mode 3 gives cursor 0 but still shows the type's text.
const TypeCase kTypeCases[] = {
    {"unknown_type", 0, 99, "No info available.", 11},
    {"mark_and_move_type", 0, 53, nullptr, 11},
    {"bar", 0, 14, "Select location of first point of bar.", 12},
    {"four_bar", 0, 40, "Select location of swiveljoint 1 of the Viergelenk.", 11},
    {"fixed_joint", 0, 17, "Select location of fix swiveljoint.", 9},
    {"cursor_0_in_mark_and_move", 3, 16, "Select location of swiveljoint.", 0},
};
class SetCreationTypeTest : public PointerTest, public ::testing::WithParamInterface<TypeCase> {};

TEST_P(SetCreationTypeTest, ShowsTheTypesTextAndCursor) {
    const TypeCase& c = GetParam();
    // The mode is set before the logs are cleared because setMode may show a text itself: mode 3
    // shows "Select or move.", which would otherwise count as the type's text.
    doc.setMode(c.mode);
    instructor.texts.clear();
    da.clearLog();
    doc.setCreationType(c.type);
    EXPECT_EQ(doc.creationType(), c.type);
    EXPECT_EQ(doc.effectiveType(), c.type);
    EXPECT_EQ(instructor.texts, c.text ? Names{c.text} : Names{});
    // Comparing the whole list demands exactly one setCursor call, not merely a right last one.
    EXPECT_EQ(da.linesOf("setCursor"), Names{kelo::test::fmtCall("setCursor", {double(c.cursor)})});
}
INSTANTIATE_TEST_SUITE_P(Table, SetCreationTypeTest, ::testing::ValuesIn(kTypeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// In mode 2 the effective type follows the cursor shape: cursor 3 stands for type 4 and cursor 6
// for type 7. The creation type is translated to a shape first, and one without a shape changes
// neither.
TEST_F(PointerTest, ShapePickingTakesTheCursorOfTheChosenPieceKind) {
    doc.setMode(2);
    EXPECT_EQ(da.linesOf("setCursor").back(), "setCursor(3)");
    EXPECT_EQ(doc.effectiveType(), 4);   // cursor 3 is the free bar

    ::testing::internal::CaptureStdout();
    doc.setCreationType(7);   // the bound arc, cursor 6
    // setCreationType prints this line in mode 2. It is captured to keep it out of the test log,
    // and the exact match fails on any further output.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "sdff\n");
    EXPECT_EQ(doc.currentCursorShape(), 6);
    EXPECT_EQ(doc.effectiveType(), 7);
    EXPECT_EQ(da.linesOf("setCursor").back(), "setCursor(6)");

    // A type without a piece kind leaves the cursor where it was.
    ::testing::internal::CaptureStdout();
    doc.setCreationType(99);
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(doc.currentCursorShape(), 6);
    EXPECT_EQ(doc.effectiveType(), 7);
}

TEST_F(PointerTest, ChainToolCursorFollowsTheModifierKeys) {
    doc.setCreationType(35);
    // States 3 and 0 both give cursor 8 and follow each other here: with the log cleared in
    // between, the second must send the cursor again although it has not changed.
    const std::pair<int, const char*> cases[] = {{1, "setCursor(9)"}, {2, "setCursor(10)"},
                                                 {3, "setCursor(8)"}, {0, "setCursor(8)"}};
    for (const auto& [state, cursor] : cases) {
        da.clearLog();
        doc.setModifierState(state);
        EXPECT_EQ(da.linesOf("setCursor"), Names{cursor}) << "modifier " << state;
    }
}

TEST_F(PointerTest, ModeAndTypeAreFrozenWhileAnAnimationRuns) {
    markAndMove();
    // A stop flag of 0 means an animation is running. From here on both setters must be ignored,
    // so the values set by markAndMove remain.
    doc.setStopAnim(0);
    doc.setMode(0);
    doc.setCreationType(16);
    EXPECT_EQ(doc.mode(), 3);
    EXPECT_EQ(doc.creationType(), ETC_any);
}

// ---- picking ----

TEST_F(PointerTest, CtrlClicksCycleThroughOverlappingElements) {
    // Two points at one place make two candidates for a pick, met in the order of their creation:
    // the first click marks a, the second moves the mark to b, the third leaves nothing marked.
    doc.createPoint(1, 1, 0, "a", nullptr);
    doc.createPoint(1, 1, 0, "b", nullptr);
    markAndMove();
    // State 2 is Ctrl, 1 is Shift, 3 is Alt and 0 is no key.
    doc.setModifierState(2);
    click(1, 1);
    EXPECT_EQ(markedNames(), Names{"a"});
    // The status text ends each name with a space, the last one too; with no mark it is an empty
    // string, which is still sent.
    EXPECT_EQ(listener.status.back(), "Selected: a ");
    click(1, 1);
    EXPECT_EQ(markedNames(), Names{"b"});
    EXPECT_EQ(listener.status.back(), "Selected: b ");
    click(1, 1);
    EXPECT_EQ(markedNames(), Names{});
    EXPECT_EQ(listener.status.back(), "");
}

TEST_F(PointerTest, CtrlClicksAddElsewhereAndStatusListsMarksInDrawingOrder) {
    doc.createPoint(1, 1, 0, "a", nullptr);
    doc.createPoint(-2, 0, 0, "b", nullptr);
    markAndMove();
    doc.setModifierState(2);
    click(-2, 0);
    click(1, 1);
    // The marks stand in the order of the clicks, b before a, while the status below lists a first
    // because it was created first.
    EXPECT_EQ(markedNames(), (Names{"b", "a"}));
    EXPECT_EQ(listener.status.back(), "Selected: a b ");
}

// The press on an already marked element does not pick; its release does, and without Ctrl it
// first unmarks everything, so the marked element is not marked again.
TEST_F(PointerTest, ClickOnMarkedElementUnmarksEverything) {
    doc.createPoint(1, 1, 0, "a", nullptr);
    doc.createPoint(-2, 0, 0, "b", nullptr);
    markAndMove();
    doc.setModifierState(2);
    click(-2, 0);
    click(1, 1);
    doc.setModifierState(0);
    press(1, 1);
    EXPECT_EQ(markedNames(), (Names{"b", "a"}));   // the press alone changes nothing
    release(1, 1);
    EXPECT_EQ(markedNames(), Names{});
    click(1, 1);
    EXPECT_EQ(markedNames(), Names{"a"});
}

// The drag start picks at the first drag position like a click does, so a point that is marked
// when the drag begins is unmarked there and not dragged; the next drag of it moves it.
TEST_F(PointerTest, DragOfAMarkedPointFirstUnmarksItInsteadOfMovingIt) {
    SymbolPoint* a = doc.createPoint(1, 1, 0, "a", nullptr);
    markAndMove();
    click(1, 1);
    ASSERT_EQ(markedNames(), Names{"a"});

    press(1, 1);
    // The first step is 0.02, inside the pick tolerance of about 0.07, so the pick at the start of
    // the drag still meets the point. A first drag straight to 1.5 would look for it half a unit
    // away.
    doc.handleDrag(1.02, 1, 1);
    release(1.5, 1);
    EXPECT_DOUBLE_EQ(a->x(), 1.0);
    EXPECT_EQ(markedNames(), Names{});

    press(1, 1);
    doc.handleDrag(1.02, 1, 1);
    release(1.5, 1);
    // With the point unmarked before the press, the drag start marks it and the rest of the drag
    // carries it along. The small tolerance allows for round-off in the moved position.
    EXPECT_NEAR(a->x(), 1.5, 1e-9);
    EXPECT_EQ(markedNames(), Names{});   // a drag ends with the point unmarked
}

struct PriorityCase {
    const char* name;
    int onTop;   // 0 plain point, 1 swivel joint
};
const PriorityCase kPriorityCases[] = {{"swivel_joint_before_bar", 1}, {"point_before_bar", 0}};
class PickPriorityTest : public PointerTest, public ::testing::WithParamInterface<PriorityCase> {};

// Points at one place are cycled in creation order, which would put the earlier bar first here.
// That the element on top comes first shows that the kind of element outranks the order of
// creation.
TEST_P(PickPriorityTest, ElementOnABarIsPickedFirstThenTheBar) {
    doc.createBar(-2, 0, 2, 0, 0, "bar", nullptr);   // registered before the element on it
    if (GetParam().onTop)
        doc.createSwivelJoint(0, 0, 0, "top", nullptr);
    else
        doc.createPoint(0, 0, 0, "top", nullptr);
    markAndMove();
    doc.setModifierState(2);
    click(0, 0);
    EXPECT_EQ(markedNames(), Names{"top"});
    click(0, 0);
    EXPECT_EQ(markedNames(), Names{"bar"});
}
INSTANTIATE_TEST_SUITE_P(Table, PickPriorityTest, ::testing::ValuesIn(kPriorityCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PointerTest, PickSkipsHiddenElementsAndThoseOutsideTheFilter) {
    PrincipleElement* hidden = doc.createPoint(1, 1, 0, "hidden", nullptr);
    hidden->setVisibility(1, false);
    // The bar runs through (1, 1), so the hidden point and the bar both lie under the pick. Its
    // own ends are a whole unit away and cannot answer the point filter.
    doc.createBar(0, 1, 2, 1, 0, "bar", nullptr);
    doc.setMode(1);
    doc.pickAt(1, 1, ETC_point);
    EXPECT_EQ(markedNames(), Names{});
    EXPECT_EQ(listener.status.back(), "");
    doc.pickAt(1, 1, ETC_bar);
    EXPECT_EQ(markedNames(), Names{"bar"});
}

TEST_F(PointerTest, TakePickedPointSnapsToTheFirstMarkedPoint) {
    SymbolPoint* a = doc.createPoint(1, 2, 0, "a", nullptr);
    // The position is far from the point at (1, 2): snapping depends on the mark, not on the
    // distance. Without a marked point the call returns false and leaves the coordinates alone.
    double x = 0.03, y = 0.04;
    EXPECT_FALSE(doc.takePickedPoint(x, y));
    EXPECT_EQ(x, 0.03);

    doc.select(a);
    EXPECT_TRUE(doc.takePickedPointKeepMark(x, y));
    EXPECT_EQ(x, 1.0);
    EXPECT_EQ(y, 2.0);
    EXPECT_TRUE(doc.isSelected(a));

    // Reset so that the next call has to write the coordinates again. Unlike the variant above, it
    // also takes the mark off the point.
    x = y = 0;
    EXPECT_TRUE(doc.takePickedPoint(x, y));
    EXPECT_EQ(x, 1.0);
    EXPECT_EQ(y, 2.0);
    EXPECT_FALSE(doc.isSelected(a));
}

// ---- modes that act on the picked element ----

struct ChoiceCase {
    const char* name;
    int mode;
    const char* told;
};
// The mode numbers do not follow the order of the points: 11 chooses the third, 12 the first and
// 13 the second.
const ChoiceCase kChoiceCases[] = {
    {"mode_11_third", 11, "third a"}, {"mode_12_first", 12, "first a"}, {"mode_13_second", 13, "second a"}};
class PointChoiceTest : public PointerTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(PointChoiceTest, PickedPointGoesToTheListenersAndIsUnmarked) {
    doc.createPoint(1, 1, 0, "a", nullptr);
    doc.setMode(GetParam().mode);
    click(1, 1);
    EXPECT_EQ(listener.chosen, Names{GetParam().told});
    // The mark is gone once the listeners have been told, so the point does not stay selected for
    // the next choice.
    EXPECT_EQ(markedNames(), Names{});
    click(3, 3);   // nothing there: nobody is told
    EXPECT_EQ(listener.chosen.size(), 1u);
}
INSTANTIATE_TEST_SUITE_P(Table, PointChoiceTest, ::testing::ValuesIn(kChoiceCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PointerTest, DeleteModeRemovesOnlyTheKindOfTheCreationType) {
    doc.createSwivelJoint(1, 1, 0, "j", nullptr);
    doc.createBar(-3, -1, 3, -1, 0, "bar", nullptr);
    // In delete mode the creation type acts as the filter: with type 16 a click on the bar's
    // middle must leave it, while the same click on a swivel joint deletes it.
    doc.setCreationType(16);
    doc.setMode(6);
    click(0, -1);   // the bar is not of the joint kind
    EXPECT_NE(doc.findElement("bar"), nullptr);
    click(1, 1);
    // Looked up by name, since a pointer kept from the creation would no longer be valid after the
    // deletion.
    EXPECT_EQ(doc.findElement("j"), nullptr);
}

TEST_F(PointerTest, FixModeTogglesThePickedElement) {
    PrincipleElement* a = doc.createPoint(1, 1, 0, "a", nullptr);
    doc.setCreationType(1);
    doc.setMode(9);
    click(1, 1);
    EXPECT_EQ(a->isFixed(), 1);
    // The mark is removed after each toggle, so the second click picks the point afresh and turns
    // the flag from 1 back to 0.
    EXPECT_EQ(markedNames(), Names{});
    click(1, 1);
    EXPECT_EQ(a->isFixed(), 0);
}

// ---- creation dispatch ----

// A click of the guided-joint tool on an existing joint makes nothing; no joint, the old one
// included, may get the horizontal guide then.
TEST_F(PointerTest, GuidedJointToolGuidesOnlyAJointItMade) {
    SymbolPoint* old = doc.createSwivelJoint(1, 1, 0, "old", nullptr);
    doc.setMode(0);
    doc.setCreationType(18);
    const int before = doc.elements().count();
    click(1, 1);
    double angle = 0;
    EXPECT_FALSE(old->fixedDirection(angle));
    EXPECT_EQ(doc.elements().count(), before);

    click(-2, -2);
    SymbolPoint* made = nullptr;
    // Finds the new joint by excluding the old one; should there be several, the last in the list
    // is taken.
    for (PrElList::Node* n = doc.elements().head(); n; n = n->next)
        if (auto* j = dynamic_cast<SwivelJoint*>(n->element); j && j != old) made = j;
    ASSERT_NE(made, nullptr);
    EXPECT_DOUBLE_EQ(made->x(), -2.0);
    // Preset to a value other than the expected one, so that the 0.0 below proves that the call
    // wrote the angle.
    angle = 1;
    EXPECT_TRUE(made->fixedDirection(angle));
    EXPECT_DOUBLE_EQ(angle, 0.0);
}

// ---- the right button ----

TEST_F(PointerTest, RightClickInShapePickingCyclesThePieceKind) {
    doc.setMode(2);
    ::testing::internal::CaptureStdout();
    // Button 3 is the right button. Mode 2 starts with cursor 3, and one right click moves on to
    // cursor 6 with type 7 instead of leaving the mode.
    click(1, 1, 3);
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(doc.mode(), 2);
    EXPECT_EQ(doc.currentCursorShape(), 6);
    EXPECT_EQ(doc.effectiveType(), 7);
}

struct LeaveCase {
    const char* name;
    int mode;
    int type;
};
const LeaveCase kLeaveCases[] = {
    {"swivel_joint_tool", 0, 16}, {"bar_tool", 0, 14}, {"point_on_object", 1, 24},
    {"type_without_step", 0, 99}, {"fix_mode", 9, 1},
};
class RightButtonLeavesToolTest : public PointerTest, public ::testing::WithParamInterface<LeaveCase> {};

// No point has been placed yet, so there is no step to end and one right click leaves the tool at
// once. The element count shows that the click created nothing.
TEST_P(RightButtonLeavesToolTest, ReturnsToMarkAndMove) {
    doc.setCreationType(GetParam().type);
    doc.setMode(GetParam().mode);
    const std::size_t before = doc.elements().count();
    click(1, 1, 3);
    EXPECT_EQ(doc.mode(), 3);
    EXPECT_EQ(doc.creationType(), ETC_any);
    EXPECT_EQ(static_cast<std::size_t>(doc.elements().count()), before);
}
INSTANTIATE_TEST_SUITE_P(Table, RightButtonLeavesToolTest, ::testing::ValuesIn(kLeaveCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct MenuCase {
    const char* name;
    int modifier;
    // The answer the fake menu gives, whereas the last two fields are the expected results:
    // whether a menu and whether the property dialog appeared.
    bool propertiesRequested;
    bool onElement;
    bool markedBefore;
    bool popup;
    bool properties;
};
// The Shift row has the menu answer set to false, so its dialog cannot come from the menu. The
// Ctrl row has it set to true and still expects no dialog, because no menu is shown to be
// answered.
const MenuCase kMenuCases[] = {
    {"menu_only", 0, false, true, false, true, false},
    {"menu_then_properties", 0, true, true, false, true, true},
    {"menu_of_a_marked_element", 0, true, true, true, true, true},
    {"canvas_menu_has_no_properties", 0, true, false, false, true, false},
    {"shift_opens_properties_directly", 1, false, true, false, false, true},
    {"ctrl_does_nothing", 2, true, true, false, false, false},
};
class ContextMenuTest : public PointerTest, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(ContextMenuTest, RightReleaseInMarkModeShowsMenuAndProperties) {
    const MenuCase& c = GetParam();
    PrincipleElement* a = doc.createPoint(1, 1, 0, "a", nullptr);
    popUp.properties = c.propertiesRequested;
    doc.setDialogManager(&dialogs);
    doc.setPopUpManager(&popUp);
    markAndMove();
    // Must follow markAndMove, whose mode change would clear the mark again.
    if (c.markedBefore) doc.select(a);
    doc.setModifierState(c.modifier);
    const double x = c.onElement ? 1.0 : -3.0, y = c.onElement ? 1.0 : 2.0;
    click(x, y, 3);

    // The click is given in world coordinates but the services receive pixels, so the expected
    // position goes through the same assistant the document draws with.
    const std::vector<int> at{da.worldToPixelX(x), da.worldToPixelY(y)};
    PrincipleElement* expected = c.onElement ? a : nullptr;
    if (c.popup) {
        EXPECT_EQ(popUp.shown, std::vector<PrincipleElement*>{expected});
        EXPECT_EQ(popUp.at, at);
    } else {
        EXPECT_TRUE(popUp.shown.empty());
    }
    if (c.properties) {
        EXPECT_EQ(dialogs.shown, std::vector<PrincipleElement*>{a});
        // The document passes itself as the handler, so that changes made in the dialog are
        // reported back to it.
        EXPECT_EQ(dialogs.handlers, std::vector<propChangeNotificationHandler*>{&doc});
        EXPECT_EQ(dialogs.at, at);
    } else {
        EXPECT_TRUE(dialogs.shown.empty());
    }
    EXPECT_EQ(doc.mode(), 3);
}
INSTANTIATE_TEST_SUITE_P(Table, ContextMenuTest, ::testing::ValuesIn(kMenuCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PointerTest, RightReleaseWithoutDialogServiceShowsNoMenu) {
    // Only the pop-up service is attached: the menu appears when both services are present, and
    // the missing dialog service suppresses it.
    doc.setPopUpManager(&popUp);
    doc.createPoint(1, 1, 0, "a", nullptr);
    markAndMove();
    click(1, 1, 3);
    EXPECT_TRUE(popUp.shown.empty());
}

// ---- the bar chain ----

TEST_F(PointerTest, ChainOfThreeClicksGivesTwoBarsJoinedAtTheMiddleJoint) {
    doc.setMode(0);
    doc.setCreationType(35);
    click(0, 0);
    click(2, 0);
    click(2, 2);
    ASSERT_EQ(countTopLevelBars(), 2);

    SimpleBar* first = nullptr;
    SimpleBar* second = nullptr;
    // The first bar found fills first and later ones go to second. The list is in creation order,
    // so first is the bar from (0, 0) to (2, 0).
    for (PrElList::Node* n = doc.elements().head(); n; n = n->next)
        if (auto* bar = dynamic_cast<SimpleBar*>(n->element)) (first ? second : first) = bar;
    ASSERT_TRUE(first && second);
    EXPECT_DOUBLE_EQ(first->secondPoint()->x(), 2.0);
    EXPECT_DOUBLE_EQ(second->firstPoint()->x(), 2.0);
    EXPECT_DOUBLE_EQ(second->secondPoint()->y(), 2.0);

    // Exactly one joint sits at the middle and holds both bars' ends there.
    SwivelJoint* middle = nullptr;
    int joints = 0;
    for (PrElList::Node* n = doc.elements().head(); n; n = n->next)
        if (auto* j = dynamic_cast<SwivelJoint*>(n->element)) {
            ++joints;
            if (j->x() == 2.0 && j->y() == 0.0) middle = j;
        }
    // One joint for each click, at (0, 0), (2, 0) and (2, 2). Two bars with joints of their own
    // would give four.
    EXPECT_EQ(joints, 3);
    ASSERT_NE(middle, nullptr);
    EXPECT_NE(middle->findConnection(first->secondPoint()), nullptr);
    EXPECT_NE(middle->findConnection(second->firstPoint()), nullptr);
    EXPECT_TRUE(doc.creationStepOpen());   // the preview runs on from the last joint
}

TEST_F(PointerTest, RightClickEndsTheChainAndDropsAJointWithoutBar) {
    doc.setMode(0);
    doc.setCreationType(35);
    const int before = doc.elements().count();
    click(0, 0);
    ASSERT_GT(doc.elements().count(), before);   // the chain's first joint
    // One joint without a bar is no result, so ending the chain must bring the element count back
    // to its starting value, with no part of the preview left behind.
    click(1, 1, 3);
    EXPECT_EQ(doc.elements().count(), before);
    EXPECT_EQ(doc.mode(), 0);   // the tool stays
    EXPECT_EQ(doc.creationType(), 35);
    EXPECT_FALSE(doc.creationStepOpen());

    // A chain with a bar keeps it; the next right click then leaves the tool.
    click(0, 0);
    click(2, 0);
    click(1, 1, 3);
    // The open preview that followed the second click must not survive as a second bar.
    EXPECT_EQ(countTopLevelBars(), 1);
    EXPECT_EQ(doc.mode(), 0);
    click(1, 1, 3);
    EXPECT_EQ(doc.mode(), 3);
}

// ---- wheel ----

struct WheelCase {
    const char* name;
    int delta;
    bool shift;
    double factor;
};
// Only the sign of the delta counts: -2 gives 0.8, not 0.8 twice over. Zero is treated like a
// positive step.
const WheelCase kWheelCases[] = {
    {"zero_counts_as_positive", 0, false, 1.2},
    {"positive_zooms_out", 1, false, 1.2},
    {"negative_zooms_in", -2, false, 0.8},
    {"shift_grows_symbols", 0, true, 1.2},
    {"shift_shrinks_symbols", -1, true, 0.8},
};
class WheelTest : public PointerTest, public ::testing::WithParamInterface<WheelCase> {};

TEST_P(WheelTest, ScalesViewAboutItsCentreOrSymbolsWithShift) {
    const WheelCase& c = GetParam();
    // The wheel position (4, 4) passed below differs from this centre, so the result shows that
    // the zoom ignores it. With factor 1.2 the window becomes -1.4..3.4 by -0.2..2.2.
    da.setWorldWindow(-1, 3, 0, 2, 0);   // centre (1, 1), half extents 2 and 1
    da.setVisRadius(0.5);
    da.setBarLineWidth(0.25);
    doc.setModifierState(c.shift ? 1 : 0);
    doc.handleWheel(4, 4, c.delta);

    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    da.getWorldWindow(x1, x2, y1, y2);
    // One of the two factors is 1: without Shift the window changes and the symbols keep their
    // size, with Shift it is the other way round, for instance radius 0.5 to 0.6.
    const double zoom = c.shift ? 1.0 : c.factor;
    const double symbols = c.shift ? c.factor : 1.0;
    EXPECT_DOUBLE_EQ(x1, 1 - 2 * zoom);
    EXPECT_DOUBLE_EQ(x2, 1 + 2 * zoom);
    EXPECT_DOUBLE_EQ(y1, 1 - 1 * zoom);
    EXPECT_DOUBLE_EQ(y2, 1 + 1 * zoom);
    EXPECT_DOUBLE_EQ(da.getVisRadius(), 0.5 * symbols);
    EXPECT_DOUBLE_EQ(da.getBarLineWidth(), 0.25 * symbols);
}
INSTANTIATE_TEST_SUITE_P(Table, WheelTest, ::testing::ValuesIn(kWheelCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- animation, rectangle, panning ----

TEST_F(PointerTest, ReleaseDuringAnimationOnlyStopsIt) {
    doc.createPoint(1, 1, 0, "a", nullptr);
    markAndMove();
    // Started after markAndMove, because the mode and the type can no longer be changed while an
    // animation runs.
    doc.setStopAnim(0);
    click(1, 1);
    EXPECT_EQ(doc.stopAnim(), 1);
    EXPECT_EQ(markedNames(), Names{});
    click(1, 1);   // the animation is over: the next click picks
    EXPECT_EQ(markedNames(), Names{"a"});
}

TEST_F(PointerTest, ShiftDragOpensSelectionRectangle) {
    // Away from the origin, where the standard symbols have their reference points.
    doc.createPoint(2, 2, 0, "inside", nullptr);
    doc.createPoint(4, 4, 0, "outside", nullptr);
    markAndMove();
    doc.setModifierState(1);
    // The rectangle is drawn from (3, 3) to (1, 1), right to left and downwards, so the corners
    // arrive in descending order. It holds (2, 2) but not (4, 4).
    press(3, 3);
    EXPECT_TRUE(doc.creationStepOpen());
    doc.handleDrag(2, 2, 1);
    doc.handleDrag(1, 1, 1);
    doc.handleUp(1, 1, 1);
    EXPECT_EQ(markedNames(), Names{"inside"});
    EXPECT_FALSE(doc.creationStepOpen());
}

TEST_F(PointerTest, ShiftPressInCreationModeOpensNoRectangle) {
    // Type 99 has no creation step of its own, so a step found open after the press could come
    // only from the selection rectangle.
    doc.setCreationType(99);
    doc.setMode(0);
    doc.setModifierState(1);
    press(-1, -1);
    EXPECT_FALSE(doc.creationStepOpen());
}

TEST_F(PointerTest, AltPressPansAndItsReleasePicksNothing) {
    doc.createPoint(1, 1, 0, "a", nullptr);
    markAndMove();
    doc.setModifierState(3);
    press(1, 1);
    doc.handleDrag(2, 1, 1);   // the world point pressed comes back under the pointer
    doc.handleUp(2, 1, 1);
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    da.getWorldWindow(x1, x2, y1, y2);
    // The pointer went from x = 1 to x = 2, so the window shifts by -1: -5..5 becomes -6..4, which
    // puts world x = 1 where x = 2 was.
    EXPECT_DOUBLE_EQ(x1, -6.0);
    EXPECT_DOUBLE_EQ(x2, 4.0);
    EXPECT_EQ(markedNames(), Names{});

    // Without the key the same click picks again, so the pan must not remain active after its
    // release.
    doc.setModifierState(0);
    click(1, 1);
    EXPECT_EQ(markedNames(), Names{"a"});
}

}  // namespace
