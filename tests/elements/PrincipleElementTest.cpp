// tests/elements/PrincipleElementTest.cpp
#include "elements/PrincipleElement.h"

#include "drawing/AttributeList.h"
#include "drawing/RecordingDrawAssistant.h"
#include "elements/PropertyDescriptors.h"
#include "elements/SymbolLine.h"
#include "elements/SymbolPoint.h"
#include "network/transfer/CSTO_simple.h"
#include "planar/cs_virtInterface2d.h"
#include "symbols/SymbolManager.h"
#include "support/WrittenText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

// The smallest concrete element: a spot at (x, y) with an optional sub-element and an optional
// transfer object, so that the base can be driven alone.
class TestElement : public PrincipleElement {
public:
    // The sub-element is built with the default flags, so nesting stops after one level. A name is
    // required when withSub is set, because it goes into a std::string; without a sub-element it
    // may be null.
    TestElement(const char* name, SymbolManager* owner, PrincipleElement* parent = nullptr,
                bool withSub = false, bool withTransfer = false)
        : PrincipleElement(name, owner, parent), hasTransfer_(withTransfer) {
        // Passing the same owner registers the sub-element under "name.sub", and passing this
        // makes it follow the parent's colour, marks and written state.
        if (withSub) sub = new TestElement((std::string(name) + ".sub").c_str(), owner, this);
    }
    TestElement(const char* prefix, int number, SymbolManager* owner)
        : PrincipleElement(prefix, number, owner, nullptr) {}
    // The parent owns its sub-element. The pointer is null when none was built through withSub,
    // which includes children that a test creates separately with this element as parent.
    ~TestElement() override { removeSubElement(sub); }

    // A sub-element has no line of its own. Its answer comes from the base, which goes by the
    // parent's written mark; a top-level element writes one line with its name.
    bool writeCommand(FILE* file) override {
        if (hasParent()) return writeAsSubElement();
        std::fprintf(file, "Test %s\n", name());
        return true;
    }
    void draw() override { ++draws; }
    // Null stands for an element the solver doesn't know; setFixed then changes just the flag.
    CSTransfObj* transferObject() override { return hasTransfer_ ? &value_ : nullptr; }
    // A disc around the spot with the rim included, so the result follows the drawing layer's
    // scale through pickTolerance.
    bool hitTest(double x, double y) override {
        return std::hypot(x - px, y - py) <= pickTolerance();
    }
    double x() const override { return px; }
    double y() const override { return py; }
    double angle() const override { return pa; }

    // Opens the base's label pointer to the tests; it is null when no drawing layer was there at
    // construction.
    DATextLabel* label() const { return textLabel_; }

    TestElement* sub = nullptr;
    double px = 0, py = 0, pa = 0;
    int draws = 0;

private:
    bool hasTransfer_ = false;
    CSTO_simpleParam value_;
};

using kelo::test::writtenBy;

// A drawing layer of 10 pixels per world unit.
void setUpScale(kelo::test::RecordingDrawAssistant& da) {
    // 100 pixels over 10 world units. The pick tolerance test divides by this 10, so changing
    // either window changes its expected value.
    da.setPixelWindow(0, 100, 0, 100);
    da.setWorldWindow(0, 10, 0, 10, 0);
}

}  // namespace

// ---- naming -----------------------------------------------------------------------------------

TEST(PrincipleElementNaming, TakenNamesGetNewAppended) {
    // The suffix is added until the name is free: the third element finds "p" and "p_new" taken
    // and ends at "p_new_new". The manager owns the elements, hence no delete here.
    SymbolManager doc;
    auto* a = new TestElement("p", &doc);
    auto* b = new TestElement("p", &doc);
    auto* c = new TestElement("p", &doc);
    EXPECT_EQ(a->ownName(), "p");
    EXPECT_EQ(b->ownName(), "p_new");
    EXPECT_EQ(c->ownName(), "p_new_new");
    EXPECT_EQ(doc.findElement("p"), a);
    EXPECT_EQ(doc.findElement("p_new"), b);
    EXPECT_EQ(doc.findElement("p_new_new"), c);
}

TEST(PrincipleElementNaming, FallbackCounterIsSharedAndNeverReset) {
    SymbolManager doc;
    // Checks the prefix and returns the counter behind it; "unknownPE" has nine characters, so the
    // digits start at index 9.
    auto number = [](const PrincipleElement* e) {
        const std::string& n = e->ownName();
        EXPECT_EQ(n.rfind("unknownPE", 0), 0u) << n;
        return std::stoi(n.substr(9));
    };
    auto* first = new TestElement("", &doc);
    // The start value depends on what ran earlier in the process, so just the distance from it is
    // compared.
    const int n = number(first);
    auto* second = new TestElement(nullptr, &doc);
    EXPECT_EQ(number(second), n + 1);
    // Both numbers are free again after this, yet the next element gets n + 2. It has no owner,
    // which shows that the counter doesn't belong to a manager.
    doc.removeElement(second);
    doc.removeElement(first);
    TestElement third("", nullptr);
    EXPECT_EQ(number(&third), n + 2);
}

TEST(PrincipleElementNaming, PrefixAndNumber) {
    TestElement e("tst", 1, nullptr);
    EXPECT_EQ(e.ownName(), "tst1");
    EXPECT_STREQ(e.name(), "tst1");
}

// A blank or a line break in a name would split a saved line or start a new one.
TEST(PrincipleElementNaming, WhiteSpaceAndControlCharactersBecomeUnderscores) {
    // Blanks, tabs, line ends, DEL and other control codes are replaced one for one, so the length
    // stays. The byte DF must pass unchanged: where char is signed it is negative, and a plain
    // "less than blank" test would catch it.
    const std::pair<std::string, std::string> cases[] = {
        {"a b", "a_b"},       {"a\nb", "a_b"},    {"\tx\r", "_x_"},    {"a\x7f", "a_"},
        {"x\x01y", "x_y"},    {"", ""},           {"wei\xDF", "wei\xDF"}, {"p.1_a", "p.1_a"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PrincipleElement::sanitizeName(c.first), c.second);

    // The constructor cleans the name before registering it, so the lookup has to use the cleaned
    // form.
    SymbolManager doc;
    auto* e = new TestElement("my point\nFix x", &doc);
    EXPECT_EQ(e->ownName(), "my_point_Fix_x");
    EXPECT_EQ(doc.findElement("my_point_Fix_x"), e);
}

// The dialog shows "Identifier" (show/hide) and "Color", and no editable field with the name.
TEST(PrincipleElementNaming, ThreeBaseDescriptorsBoundToTheFields) {
    TestElement e("p", nullptr);
    ASSERT_EQ(e.descriptors().size(), 3u);
    auto it = e.descriptors().begin();
    // The descriptors are checked in order, each by its concrete type. The ASSERT after each cast
    // ends the test before a null pointer is used.
    auto* text = dynamic_cast<propDescrConstCharPoi*>(it->get());
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text->label(), "Identifier");
    EXPECT_STREQ(text->text(), "p");
    auto* show = dynamic_cast<propDescrEnum<SM_show>*>((++it)->get());
    ASSERT_NE(show, nullptr);
    EXPECT_STREQ(show->label(), "Identifier");
    *show->valuePointer() = SM_shown;
    // Nothing is called between the write and this read, so the descriptor must point at the
    // element's own field and not at a copy.
    EXPECT_EQ(e.isNameShown(), 1);
    auto* colour = dynamic_cast<propDescrEnum<DA_color>*>((++it)->get());
    ASSERT_NE(colour, nullptr);
    EXPECT_STREQ(colour->label(), "Color");
    *colour->valuePointer() = DA_blue;
    EXPECT_EQ(e.color(false), DA_blue);
    for (const auto& d : e.descriptors())
        EXPECT_EQ(dynamic_cast<propDescrCharPoi*>(d.get()), nullptr);
}

TEST(PrincipleElementNaming, DrawingLayerGivesLabelAndLineWidth) {
    // Declared before the manager and therefore destroyed after it, so the layer is still there
    // when remaining elements give their labels back.
    kelo::test::RecordingDrawAssistant da;
    setUpScale(da);
    SymbolManager doc;
    // Has to come before the element is built: the label is taken during construction.
    doc.setDrawAssistant(&da);
    auto* e = new TestElement("p", &doc);
    EXPECT_NE(e->label(), nullptr);
    EXPECT_DOUBLE_EQ(e->lineWidth(), da.getLineWidth());
    // Kept now because the element is gone after removeElement; later the pointer is just
    // compared.
    DATextLabel* label = e->label();
    doc.removeElement(e);
    // Returned to the pool: the next label handed out is the same one.
    DATextLabel* again = da.getTextLabel();
    EXPECT_EQ(again, label);
    // This label was taken by the test and not by an element, so the test returns it.
    da.returnTextLabel(again);

    // With no owner there is no way to a drawing layer: no label, and the fixed line width 0.01.
    TestElement alone("q", nullptr);
    EXPECT_EQ(alone.label(), nullptr);
    EXPECT_DOUBLE_EQ(alone.lineWidth(), 0.01);
}

// ---- colours, marking, visibility ------------------------------------------------------------

TEST(PrincipleElementColours, SubElementInheritsAndShowsMarkedAncestor) {
    // Colour 0 means "not set" and sends the lookup on to the parent.
    struct Case {
        int parentColour, ownColour;
        bool parentMarked;
        int expected;   // drawColor(0)
    };
    // In the second row the child has no colour and its parent is marked, so the marking colour 4
    // wins over the parent's own 5. With nothing set anywhere the result is 2.
    const Case cases[] = {
        {5, 0, false, 5},   // blue from the parent
        {5, 0, true, 4},    // green: the parent is marked
        {0, 0, false, 2},   // black
        {5, 3, false, 3},   // own colour first
    };
    for (const Case& c : cases) {
        // Ancestors come first so that they are destroyed last. The parents' sub pointers stay
        // null, so no parent tries to delete a child that lives on the stack.
        TestElement grandparent("g", nullptr);
        TestElement parent("p", nullptr, &grandparent);
        TestElement child("c", nullptr, &parent);
        parent.setColor(c.parentColour);
        child.setColor(c.ownColour);
        parent.setMarked(c.parentMarked);
        EXPECT_EQ(child.drawColor(0), c.expected);
        // color(false) reports the element's own setting alone, still 0 where drawColor found the
        // parent's.
        EXPECT_EQ(child.color(false), c.ownColour);
    }
    TestElement grandparent("g", nullptr);
    TestElement parent("p", nullptr, &grandparent);
    TestElement child("c", nullptr, &parent);
    // The mark sits two levels up, so isMarked(true) has to climb past the unmarked parent, while
    // isMarked(false) looks at the child alone.
    grandparent.setMarked(1);
    EXPECT_TRUE(child.isMarked(true));
    EXPECT_FALSE(child.isMarked(false));
    // No colour is set in the chain, so the fallback is returned; the grandparent's mark doesn't
    // change that.
    EXPECT_EQ(child.colorOr(6), 6);
}

TEST(PrincipleElementColours, MarkingAndVisibility) {
    TestElement e("p", nullptr);
    // setMarked reduces a non-zero value such as 7 to 1, whereas setMarkedRaw stores the number as
    // given.
    EXPECT_EQ(e.setMarked(7), 1);
    EXPECT_EQ(e.marked(), 1);
    e.setMarkedRaw(7);
    EXPECT_EQ(e.marked(), 7);
    e.setVisibility(5, false);
    EXPECT_EQ(e.isHidden(), 1);
    EXPECT_EQ(e.isNameShown(), 0);
    // Hiding the element and showing its name are separate states: this call turns the name on and
    // leaves the element hidden.
    e.setVisibility(0, true);
    EXPECT_EQ(e.isNameShown(), 1);
    EXPECT_EQ(e.isHidden(), 1);
}

// ---- fixing ---------------------------------------------------------------------------------

TEST(PrincipleElementFixing, FrozenStaysFrozen) {
    struct Case {
        int from;
        int op;   // -1: toggleFixed, else setFixed(op)
        int to;
    };
    // 0 is free, 1 fixed and 2 frozen. Toggling swaps 0 and 1; from 2 neither toggling nor
    // setFixed leads back.
    const Case cases[] = {
        {0, 1, 1}, {1, 0, 0}, {0, 2, 2}, {1, 2, 2}, {2, 0, 2}, {2, 1, 2},
        {0, -1, 1}, {1, -1, 0}, {2, -1, 2},
    };
    for (const Case& c : cases) {
        TestElement e("p", nullptr);
        e.setFixed(c.from);
        // The answer is 1 even when a frozen element refuses the change, so a caller has to ask
        // isFixed for the outcome.
        EXPECT_EQ(c.op < 0 ? e.toggleFixed() : e.setFixed(c.op), 1);
        EXPECT_EQ(e.isFixed(), c.to) << c.from << " op " << c.op;
    }
}

// The solver forgets an open change when it hears of a fix or a release, so an open change that
// still stops cleanly shows that it was not told.
TEST(PrincipleElementFixing, TellsTheSolverOnlyOnAChange) {
    SymbolManager doc;
    cs_virtInterface2d* solver = doc.solver();
    ASSERT_NE(solver, nullptr);
    auto* e = new TestElement("p", &doc, nullptr, false, true);
    // Opens a change, sets the flag and tries to close the change. A stopChg result of 0 means the
    // change was already forgotten, that is, the solver was told.
    auto told = [&](int value) {
        solver->initChg(e->transferObject(), 1);
        e->setFixed(value);
        return solver->stopChg(e->transferObject()) == 0;
    };
    // These calls build on each other, taking the flag through 1, 1, 0, 2 and 2; reordering them
    // changes which ones count as a change.
    EXPECT_TRUE(told(1));
    EXPECT_FALSE(told(1));    // same value: no call
    EXPECT_TRUE(told(0));
    EXPECT_TRUE(told(2));
    EXPECT_FALSE(told(0));    // frozen: unchanged, no call

    auto* plain = new TestElement("q", &doc);   // no transfer object: only the flag
    // The change is opened on e because the plain element has nothing to open one with. It must
    // survive fixing the other element.
    solver->initChg(e->transferObject(), 1);
    plain->setFixed(1);
    EXPECT_NE(solver->stopChg(e->transferObject()), 0);
    EXPECT_EQ(plain->isFixed(), 1);
}

// ---- text save and attributes ---------------------------------------------------------------

TEST(PrincipleElementSave, SubElementFollowsItsParentsMark) {
    TestElement parent("p", nullptr, nullptr, true);
    TestElement* sub = parent.sub;
    FILE* file = std::tmpfile();
    // False means "not yet": the sub-element comes into being with its parent's line, so it has to
    // wait until that is written.
    EXPECT_FALSE(sub->writeCommand(file));
    EXPECT_FALSE(sub->isWritten());
    // Just the parent is marked; the sub-element reads its state from there.
    parent.setWritten(1);
    EXPECT_TRUE(sub->isWritten());
    EXPECT_TRUE(sub->writeCommand(file));
    EXPECT_EQ(std::ftell(file), 0);   // the sub-element itself wrote nothing
    std::fclose(file);
}

TEST(PrincipleElementSave, WriteAttributesOnlyWithAColour) {
    TestElement e("p", nullptr);
    // With colour 0 there is nothing to save, which still counts as success.
    EXPECT_EQ(writtenBy([&](FILE* f) { EXPECT_TRUE(e.writeAttributes(f)); }), "");
    e.setColor(3);
    EXPECT_EQ(writtenBy([&](FILE* f) { e.writeAttributes(f); }), "SetAttributes p Color 3\n");
}

TEST(PrincipleElementSave, ReadAttributes) {
    struct Case {
        // Keyword and value pairs, as they follow the element's name.
        std::vector<std::string> tokens;
        // False as soon as one pair was bad, even if a later one was stored.
        bool ok;
        int colour;   // from 1
    };
    // An unknown keyword is skipped together with its value, so "Foo 1" doesn't disturb the colour
    // after it. A bad value doesn't end the reading either: after -1 is refused, 8 is still
    // stored, but the answer stays false.
    const Case cases[] = {
        {{"Foo", "1", "Color", "4"}, true, 4},
        {{}, true, 1},
        {{"Color"}, false, 1},               // value missing at the end
        {{"Color", "2", "Color"}, false, 2}, // what was read stays
        {{"Color", "9"}, false, 1},          // not a colour code: not stored
        {{"Color", "-1", "Color", "8"}, false, 8},
        {{"Color", "0"}, true, 0},
    };
    for (const Case& c : cases) {
        TestElement e("p", nullptr);
        // Starting from 1 tells "left alone" apart from "set to 0" in the last row.
        e.setColor(1);
        // The list starts with the element's name, which readAttributes must not take for a
        // keyword.
        std::vector<std::string> words = {"p"};
        words.insert(words.end(), c.tokens.begin(), c.tokens.end());
        AttributeList list(words);
        EXPECT_EQ(e.readAttributes(list), c.ok) << words.size();
        EXPECT_EQ(e.color(false), c.colour) << words.size();
    }
}

// ---- picking -------------------------------------------------------------------------------

TEST(PrincipleElementPicking, ToleranceFromTheDrawingLayer) {
    kelo::test::RecordingDrawAssistant da;
    setUpScale(da);
    da.setVisRadius(0.2);
    SymbolManager doc;
    auto* e = new TestElement("p", &doc);
    // Without a layer there is no scale to convert pixels with, so a fixed world distance is used.
    EXPECT_DOUBLE_EQ(e->pickTolerance(), 0.05);   // no drawing layer yet
    doc.setDrawAssistant(&da);
    // The visible radius plus 5 pixels at 10 pixels per unit: 0.2 + 0.5 = 0.7 world units. The
    // layer is asked at each call, so attaching it after construction is enough.
    EXPECT_DOUBLE_EQ(e->pickTolerance(), 0.2 + 5.0 / 10.0);
    doc.setPickingDisabled(true);
    EXPECT_EQ(e->pickTolerance(), 0.0);
    doc.setPickingDisabled(false);
    doc.setDrawAssistant(nullptr);
}

TEST(PrincipleElementPicking, ParentHitOfType) {
    TestElement parent("p", nullptr, nullptr, true);
    // The parent is at (1, 0) and the sub-element stays at the origin, so a hit near x = 1 can
    // come from the parent alone. The hit is 0.01 away and the miss a full unit.
    parent.px = 1;
    EXPECT_TRUE(parent.sub->isParentHitOfType(1.01, 0, 53));
    EXPECT_FALSE(parent.sub->isParentHitOfType(1.01, 0, 1));   // not a point
    EXPECT_FALSE(parent.sub->isParentHitOfType(2, 0, 53));     // missed
    EXPECT_FALSE(parent.isParentHitOfType(1, 0, 53));          // no parent
}

// ---- position trace --------------------------------------------------------------------------

TEST(PositionTrace, PrintsWholeSamplesOnly) {
    // Kind 5 with three values per sample. Seven values make 7 / 3 = 2 whole samples, and the
    // trailing -7 is not printed.
    PositionTrace t(5, 3);
    t.values = {1, 2, 3, 4, 5, 6, -7};
    EXPECT_EQ(writtenBy([&](FILE* f) { t.print(f, "slj1"); }),
              " 5                 slj1  3    2: "
              "+1.000000,+2.000000,+3.000000|+4.000000,+5.000000,+6.000000 \n");
    PositionTrace empty(1, 0);
    // A sample size of 0 is replaced by 3, which also appears in the printed line.
    EXPECT_EQ(empty.valuesPerSample, 3);
    EXPECT_EQ(writtenBy([&](FILE* f) { empty.print(f, "p"); }),
              " 1                    p  3    0: \n");
    // A null file must be accepted; returning from the call is the whole check.
    t.print(nullptr, "slj1");
}

TEST(PositionTrace, NoTraceForAnElementThatIsNoPoint) {
    SymbolManager doc;
    auto* line = new SymbolLine(0, 0, "l", &doc, nullptr);
    EXPECT_EQ(writtenBy([&](FILE* f) { line->controlTrace(true, false, f, false); }), "");
    EXPECT_EQ(line->trace(), nullptr);
    // Starting created no trace for the line, so recording and clearing have to cope with a null
    // one.
    line->recordTrace();
    line->controlTrace(false, true, nullptr, true);
    EXPECT_EQ(line->trace(), nullptr);
}

TEST(PositionTrace, PointRecordsWhileStartedAndKeepsItsTraceWhenCleared) {
    SymbolManager doc;
    auto* p = new SymbolPoint(1, 2, "p", nullptr, &doc, nullptr);
    // The arguments are start, stop, the file to print to or null, and clear. Starting creates the
    // trace, here with two values per sample, x and y.
    p->controlTrace(true, false, nullptr, false);
    ASSERT_NE(p->trace(), nullptr);
    EXPECT_EQ(p->trace()->kind, 1);
    EXPECT_EQ(p->trace()->valuesPerSample, 2);
    p->recordTrace();
    p->recordTrace();
    p->controlTrace(false, true, nullptr, false);
    p->recordTrace();   // stopped: not recorded
    // Neither starts nor stops, just prints. recordTrace ran three times, but the call after the
    // stop added nothing, so two samples appear.
    EXPECT_EQ(writtenBy([&](FILE* f) { p->controlTrace(false, false, f, false); }),
              " 1                    p  2    2: +1.000000,+2.000000|+1.000000,+2.000000 \n");
    // Start and clear together: the values go, the trace object stays and recording is on again.
    p->controlTrace(true, false, nullptr, true);
    EXPECT_TRUE(p->trace()->values.empty());
    EXPECT_EQ(p->trace()->recording, 1);
    p->recordTrace();
    // One sample of a point is two numbers.
    EXPECT_EQ(p->trace()->values.size(), 2u);
}

// ---- deletion -------------------------------------------------------------------------------

TEST(PrincipleElementDeletion, SubElementsGoWithTheirParent) {
    SymbolManager doc;
    auto* e = new TestElement("p", &doc, nullptr, true);
    ASSERT_EQ(doc.findElement("p.sub"), e->sub);
    doc.removeElement(e);
    // e and its sub pointer are dangling by now, so the check goes through the names in the
    // manager.
    EXPECT_EQ(doc.findElement("p"), nullptr);
    EXPECT_EQ(doc.findElement("p.sub"), nullptr);

    // Without an owner the parent deletes its sub-element itself (a leak shows in ASan).
    auto* alone = new TestElement("q", nullptr, nullptr, true);
    delete alone;
}
