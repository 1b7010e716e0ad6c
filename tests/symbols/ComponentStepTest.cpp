// tests/symbols/ComponentStepTest.cpp
//
// The interactive steps that lay down components: the two-click segment components and how they
// join the points clicked on, the joint steps and their selection rules, the coupling of two
// marked elements, the four-bar, the three-click wheel pair and double lever, the joints of the
// bar chain and points in polar coordinates of a wheel or a bar. The steps are called directly,
// as the pointer dispatch calls them after its pick; a pick is played by marking with select().
#include "symbols/SymbolManager.h"

#include "drawing/RecordingDrawAssistant.h"
#include "elements/DirectionConnection.h"
#include "elements/ForceArrow.h"
#include "elements/GenevaMec.h"
#include "elements/LinearDriver.h"
#include "elements/PiezoStick.h"
#include "elements/PtInLocPolar.h"
#include "elements/RigidJoint.h"
#include "elements/SimpleBar.h"
#include "elements/SimpleSpring.h"
#include "elements/SlidingJoint.h"
#include "elements/SwivelJoint.h"
#include "elements/SymbolCircle.h"
#include "elements/SymbolLine.h"
#include "elements/SymbolParam.h"
#include "elements/SymbolPoint.h"
#include "elements/Wheel.h"
#include "elements/WheelCnct.h"
#include "symbols/IInstructor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

// Needed only for expected angles: the bar slanted at a quarter of pi and the wheel whose
// reference direction stands at half of pi.
constexpr double kPi = 3.141592653589793;
// Positions come from the clicks through a few arithmetic steps, or from one solve of a drawing
// that is already consistent; either stays far below this.
constexpr double kTol = 1e-6;

// Keeps the shown texts in order, so a test can compare the whole sequence, repeats included, or
// only the latest one. Clearing texts between steps narrows the check to one step.
class RecordingInstructor : public IInstructor {
public:
    // The characters are copied into a std::string, so the caller's buffer need not outlive the
    // call. A null text must not be passed, because std::string cannot be built from it.
    void showInstruction(const char* text) override { texts.emplace_back(text); }
    // Gives an empty string before the first instruction, since back() on an empty vector is
    // undefined.
    std::string last() const { return texts.empty() ? std::string() : texts.back(); }
    std::vector<std::string> texts;
};

// Each test gets a fresh document wired to a drawing assistant and an instructor that record. The
// helpers walk the document's element list instead of keeping their own books, so they see
// whatever a step registered, including parts it does not return.
class ComponentStepTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The world window reaches from -5 to 5 in both directions, and the coordinates used in
        // the tests stay within it.
        da.setWorldWindow(-5, 5, -5, 5, 0);
        da.setPixelWindow(0, 799, 599, 0);
        doc.setDrawAssistant(&da);
        doc.setInstructor(&instructor);
    }

    // Counts by dynamic_cast, so elements of classes derived from T count too: SymbolPoint as T
    // would also take in the swivel joints. Checks that need the exact class compare typeid
    // instead.
    template <class T>
    int countOf() const {
        int n = 0;
        for (PrElList::Node* node = doc.elements().head(); node; node = node->next)
            if (dynamic_cast<T*>(node->element)) ++n;
        return n;
    }
    // Returns the matches in list order. Several tests index the result and rely on this being the
    // order of creation, for example wheels[0] as the wheel of the first click. The pointers are
    // borrowed from the document.
    template <class T>
    std::vector<T*> allOf() const {
        std::vector<T*> found;
        for (PrElList::Node* node = doc.elements().head(); node; node = node->next)
            if (auto* e = dynamic_cast<T*>(node->element)) found.push_back(e);
        return found;
    }
    // Null when there is no match, so tests that dereference the result directly first assert the
    // count.
    template <class T>
    T* lastOf() const {
        std::vector<T*> all = allOf<T>();
        return all.empty() ? nullptr : all.back();
    }
    // The lookup runs from the joint's side, so the joint goes first and the end of the component
    // second. The joint must not be null, which is why joints that were looked up are asserted
    // before they get here.
    static bool joined(SymbolPoint* joint, SymbolPoint* end) {
        return joint->findConnection(end) != nullptr;
    }
    // Both coordinates are checked even if the first is off, and a failure does not end the
    // calling test. It is reported at these lines, so loops add a SCOPED_TRACE to tell which round
    // failed.
    static void expectAt(const PrincipleElement* e, double x, double y) {
        EXPECT_NEAR(e->x(), x, kTol);
        EXPECT_NEAR(e->y(), y, kTol);
    }
    // The swivel joint at the position, or null.
    SwivelJoint* jointAt(double x, double y) const {
        // Compares the straight distance with kTol, so the caller has to give the final position,
        // not a click near it. If two joints share a place, the one earlier in the list is
        // returned.
        for (SwivelJoint* j : allOf<SwivelJoint>())
            if (std::hypot(j->x() - x, j->y() - y) < kTol) return j;
        return nullptr;
    }

    // The document is handed the addresses of the assistant and the instructor. Members are
    // destroyed in reverse order of declaration, so declaring doc last makes it go first, while
    // both are still alive.
    kelo::test::RecordingDrawAssistant da;
    RecordingInstructor instructor;
    SymbolManager doc;
};

// ---- two-click components ----

TEST_F(ComponentStepTest, BarFromAJointToEmptyCanvasJoinsOnlyTheFirstEnd) {
    SwivelJoint* j = doc.createSwivelJoint(1, 1, 0, nullptr, nullptr);
    doc.select(j);
    // The first click lies near the joint; the pick marked it, so the bar starts on it exactly.
    EXPECT_EQ(doc.createBarAtClick(1.05, 0.95, 0, nullptr), nullptr);
    // A null result from the first click is no refusal: the step is now open and waits for the
    // second point, and no bar is registered yet.
    EXPECT_TRUE(doc.creationStepOpen());
    EXPECT_EQ(countOf<SimpleBar>(), 0);

    SimpleBar* bar = doc.createBarAtClick(3, 1, 0, nullptr);
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(doc.creationStepOpen());
    expectAt(bar->firstPoint(), 1, 1);
    expectAt(bar->secondPoint(), 3, 1);
    EXPECT_TRUE(joined(j, bar->firstPoint()));
    EXPECT_FALSE(joined(j, bar->secondPoint()));
    EXPECT_EQ(j->connectionCount(), 1);
    EXPECT_TRUE(doc.selection().empty());
    // The whole list is compared, so the repeated text for the second point is part of what is
    // expected. The last text already invites the first point of the next bar.
    EXPECT_EQ(instructor.texts,
              (std::vector<std::string>{"Select location of second point of bar.",
                                        "Select location of second point of bar.",
                                        "Select location of first point of bar."}));

    // The joint was consumed: a following bar on empty canvas is free at both ends.
    doc.createBarAtClick(0, -2, 0, nullptr);
    SimpleBar* free = doc.createBarAtClick(2, -2, 0, nullptr);
    ASSERT_NE(free, nullptr);
    EXPECT_EQ(j->connectionCount(), 1);
}

// The flag is passed with both clicks. The result is compared with 1 and not just taken as true,
// so a bar whose value had been raised twice would fail.
TEST_F(ComponentStepTest, FixedBarFromTheDispatchIsFixedOnce) {
    doc.createBarAtClick(0, 0, 1, nullptr);
    SimpleBar* bar = doc.createBarAtClick(1, 0, 1, nullptr);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->isFixed(), 1);
}

// A sliding joint reaches bars only through the Connect tool; every other two-point component
// takes it at the end clicked on, as it takes any point.
TEST_F(ComponentStepTest, SlidingJointAtTheFirstClickIsOfferedTheEndByAllButTheBar) {
    using Step = std::function<SymbolLineSeg*(SymbolManager&, double, double)>;
    // The lambdas bring the differently typed steps to one signature by converting each result to
    // SymbolLineSeg*. The kind is held by reference because type_info cannot be copied; the
    // objects typeid refers to last until the program ends.
    const struct {
        const char* what;
        Step step;
        const std::type_info& kind;
        bool joinsSlider;
    } cases[] = {
        {"bar", [](SymbolManager& d, double x, double y) { return d.createBarAtClick(x, y, 0, nullptr); }, typeid(SimpleBar), false},
        {"spring", [](SymbolManager& d, double x, double y) { return d.createSpringAtClick(x, y, 0, nullptr); }, typeid(SimpleSpring), true},
        {"piezo", [](SymbolManager& d, double x, double y) { return d.createPiezoStickAtClick(x, y, 0, nullptr); }, typeid(PiezoStick), true},
        {"arrow", [](SymbolManager& d, double x, double y) { return d.createForceArrowAtClick(x, y, 0, nullptr); }, typeid(ForceArrow), true},
        {"driver", [](SymbolManager& d, double x, double y) { return d.createLinearDriverAtClick(x, y, 0, nullptr); }, typeid(LinearDriver), true},
        {"geneva", [](SymbolManager& d, double x, double y) { return d.createGenevaMecAtClick(x, y, 0, nullptr); }, typeid(GenevaMec), true},
    };
    // Every kind works on its own row, from -4 in steps of 1.5 up to 3.5 for the sixth, so the
    // joints of one case never lie where another case clicks.
    double y = -4;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SlidingJoint* slider = doc.createSlidingJoint(0, y, 0.0, nullptr, 0, 0, nullptr, nullptr);
        SwivelJoint* swivel = doc.createSwivelJoint(2, y, 0, nullptr, nullptr);
        // The slider is marked for the first click and the swivel joint for the second, so one
        // component shows both behaviours: the end at the slider depends on the kind, the end at
        // the swivel joint is joined for all.
        doc.select(slider);
        EXPECT_EQ(c.step(doc, 0, y), nullptr);
        doc.select(swivel);
        SymbolLineSeg* seg = c.step(doc, 2, y);
        ASSERT_NE(seg, nullptr);
        // Applied to the dereferenced pointer, typeid gives the class of the object itself. Unlike
        // a dynamic_cast, this would also reject a class derived from the expected one.
        EXPECT_EQ(typeid(*seg), c.kind);
        // For the bar this must be false although the bar itself is made: a marked slider does not
        // block the step, it is just not joined.
        EXPECT_EQ(joined(slider, seg->firstPoint()), c.joinsSlider);
        EXPECT_TRUE(joined(swivel, seg->secondPoint()));
        EXPECT_FALSE(doc.creationStepOpen());
        EXPECT_TRUE(doc.selection().empty());
        y += 1.5;
    }
    ASSERT_EQ(countOf<ForceArrow>(), 1);
    EXPECT_TRUE(lastOf<ForceArrow>()->isRelative());
    // Only the bar shows texts.
    EXPECT_EQ(instructor.texts.size(), 3u);
}

// ---- joints ----

TEST_F(ComponentStepTest, SwivelJointOnEmptyCanvasFreeOrFixed) {
    SwivelJoint* free = doc.createSwivelJointAtClick(1, 2, 0, nullptr);
    ASSERT_NE(free, nullptr);
    expectAt(free, 1, 2);
    EXPECT_EQ(free->isFixed(), 0);
    SwivelJoint* fixed = doc.createSwivelJointAtClick(-1, 2, 1, nullptr);
    ASSERT_NE(fixed, nullptr);
    EXPECT_EQ(fixed->isFixed(), 1);
}

TEST_F(ComponentStepTest, SwivelJointWithAHorizontalGuideAsTheDispatchMakesIt) {
    SwivelJoint* j = doc.createSwivelJointAtClick(1, 1, 0, nullptr);
    ASSERT_NE(j, nullptr);
    // The test itself asks for the direction here, as a call of its own after the click step. The
    // guide is not returned, so it is found by its name, the joint's own name followed by
    // ".fixDir".
    j->setFixedDirection(0.0);
    SymbolLine* guide = doc.findLine((j->ownName() + ".fixDir").c_str());
    ASSERT_NE(guide, nullptr);
    EXPECT_NEAR(guide->angle(), 0.0, kTol);
}

TEST_F(ComponentStepTest, SwivelJointOnAPlainPointBindsToItAndThePointStays) {
    SymbolPoint* p = doc.createPoint(2, -1, 0, nullptr, nullptr);
    doc.select(p);
    const int before = doc.elements().count();
    // The click is about 0.14 away from the point, far more than kTol, so the position check
    // passes only if the joint takes the coordinates of the marked point instead of those of the
    // click.
    SwivelJoint* j = doc.createSwivelJointAtClick(2.1, -1.1, 0, nullptr);
    ASSERT_NE(j, nullptr);
    expectAt(j, 2, -1);
    EXPECT_TRUE(joined(j, p));
    EXPECT_TRUE(doc.isRegistered(p));
    // Only growth is asked for, which leaves open how many elements a joint brings along. That the
    // point was not replaced by the joint is what the registration check shows.
    EXPECT_GT(doc.elements().count(), before);
    EXPECT_TRUE(doc.selection().empty());
}

TEST_F(ComponentStepTest, SwivelJointOnAJointOrOnSeveralPointsMakesNothing) {
    SwivelJoint* earlier = doc.createSwivelJointAtClick(0, 0, 0, nullptr);
    ASSERT_NE(earlier, nullptr);

    // A second joint on a joint makes nothing and returns none, not the earlier joint.
    doc.select(earlier);
    int before = doc.elements().count();
    EXPECT_EQ(doc.createSwivelJointAtClick(0, 0, 0, nullptr), nullptr);
    EXPECT_EQ(doc.elements().count(), before);
    EXPECT_TRUE(doc.selection().empty());

    SymbolPoint* a = doc.createPoint(1, 0, 0, nullptr, nullptr);
    SymbolPoint* b = doc.createPoint(2, 0, 0, nullptr, nullptr);
    doc.select(a);
    doc.select(b);
    before = doc.elements().count();
    // The capture must be closed by GetCapturedStdout before another one can start. The check in
    // between is therefore an EXPECT: a failing ASSERT would leave the test with the capture still
    // open.
    testing::internal::CaptureStdout();
    EXPECT_EQ(doc.createSwivelJointAtClick(1, 0, 0, nullptr), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "more than 1 point selected\n");
    EXPECT_EQ(doc.elements().count(), before);
    // Both marks survive this refusal, whereas the refusal on an existing joint above clears the
    // selection.
    EXPECT_EQ(doc.selection().count(), 2);
}

TEST_F(ComponentStepTest, SlidingJointOnTheMarkedBarOrRefusedForTwoBars) {
    SimpleBar* slanted = doc.createBar(0, 0, 2, 2, 0, nullptr, nullptr);
    doc.select(slanted);
    // The third argument asks for a fixed axis and the fourth for a fixed joint, as the calls in
    // this test show: 1, 0 gives a fixed axis, 0, 1 a fixed joint and 0, 0 neither. The click at
    // (2, 0) is projected on the direction (1, 1), which gives 2 / 2 = 1 for both coordinates.
    SlidingJoint* onBar = doc.createSlidingJointAtClick(2, 0, 1, 0, nullptr);
    ASSERT_NE(onBar, nullptr);
    // The foot of (2, 0) on the bar, and the bar's angle.
    expectAt(onBar, 1, 1);
    EXPECT_NEAR(onBar->angle(), kPi / 4, kTol);
    EXPECT_EQ(onBar->bar(), slanted);
    EXPECT_TRUE(onBar->isAxisFixed());
    EXPECT_TRUE(doc.selection().empty());

    SlidingJoint* loose = doc.createSlidingJointAtClick(-3, 3, 0, 0, nullptr);
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(loose->bar(), nullptr);
    EXPECT_FALSE(loose->isAxisFixed());
    EXPECT_EQ(loose->isFixed(), 0);
    SlidingJoint* fixed = doc.createSlidingJointAtClick(-3, 4, 0, 1, nullptr);
    ASSERT_NE(fixed, nullptr);
    EXPECT_EQ(fixed->isFixed(), 1);

    SimpleBar* other = doc.createBar(0, -1, 2, -1, 0, nullptr, nullptr);
    doc.select(slanted);
    doc.select(other);
    const int before = doc.elements().count();
    testing::internal::CaptureStdout();
    EXPECT_EQ(doc.createSlidingJointAtClick(1, 0, 0, 0, nullptr), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "more than 1 bar selected\n");
    EXPECT_EQ(doc.elements().count(), before);
    // With two bars marked the selection is cleared, unlike the refusals for several points in the
    // swivel and rigid joint steps, which keep it.
    EXPECT_TRUE(doc.selection().empty());
}

TEST_F(ComponentStepTest, RigidJointAtTheClickOnAPointOrRefusedForSeveral) {
    RigidJoint* alone = doc.createRigidJointAtClick(3, 3, nullptr);
    ASSERT_NE(alone, nullptr);
    expectAt(alone, 3, 3);

    SimpleBar* bar = doc.createBar(0, 0, 1, 0, 0, nullptr, nullptr);
    doc.select(bar->secondPoint());
    // The click is off the bar's end by 0.1 in both directions; the joint still has to sit exactly
    // on the end at (1, 0).
    RigidJoint* onEnd = doc.createRigidJointAtClick(1.1, 0.1, nullptr);
    ASSERT_NE(onEnd, nullptr);
    expectAt(onEnd, 1, 0);
    EXPECT_TRUE(joined(onEnd, bar->secondPoint()));
    EXPECT_TRUE(doc.selection().empty());

    doc.select(bar->firstPoint());
    doc.select(bar->secondPoint());
    testing::internal::CaptureStdout();
    EXPECT_EQ(doc.createRigidJointAtClick(0, 0, nullptr), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "more than 1 point selected\n");
    // The two are the one on empty canvas and the one on the bar's end, so the refused third call
    // added none. The marks of both ends stay.
    EXPECT_EQ(countOf<RigidJoint>(), 2);
    EXPECT_EQ(doc.selection().count(), 2);
}

TEST_F(ComponentStepTest, ConnectNeedsExactlyTwoMarkedElements) {
    SimpleBar* b1 = doc.createBar(0, 0, 1, 0, 0, nullptr, nullptr);
    SimpleBar* b2 = doc.createBar(1, 0, 1, 1, 0, nullptr, nullptr);
    SimpleBar* b3 = doc.createBar(1, 1, 0, 1, 0, nullptr, nullptr);
    doc.select(b1);
    doc.connectSelectedBars();
    EXPECT_EQ(countOf<DirectionConnection>(), 0);
    doc.select(b2);
    doc.select(b3);
    doc.connectSelectedBars();
    EXPECT_EQ(countOf<DirectionConnection>(), 0);
    // Neither refusal touches the marks: b1 is still marked from the first try, so b2 and b3 make
    // three. That is why taking b1 out is enough to leave a valid pair.
    EXPECT_EQ(doc.selection().count(), 3);

    doc.deselect(b1);
    doc.connectSelectedBars();
    ASSERT_EQ(countOf<DirectionConnection>(), 1);
    DirectionConnection* link = lastOf<DirectionConnection>();
    // Marking order decides the order of the pair.
    EXPECT_EQ(link->firstElement(), b2);
    EXPECT_EQ(link->secondElement(), b3);
    EXPECT_TRUE(doc.selection().empty());

    // A declined coupling (a line is no partner of a bar) keeps the selection for another try.
    SymbolLine* line = doc.createLine(0, 3, 0, 0, nullptr, nullptr);
    doc.select(b1);
    doc.select(line);
    doc.connectSelectedBars();
    EXPECT_EQ(doc.selection().count(), 2);
}

// ---- composite tools ----

TEST_F(ComponentStepTest, FourBarAtTheOrigin) {
    // This point is marked but lies away from the click. The tool must neither build on it nor use
    // up its mark, which the last check confirms.
    SymbolPoint* marked = doc.createPoint(4, 4, 0, nullptr, nullptr);
    doc.select(marked);
    doc.createFourBarAtClick(0, 0);

    const struct {
        double x, y;
        int fixed;
    } joints[] = {{0, 0, 1}, {0.75, 0, 1}, {0, 0.2, 0}, {0.75, 0.75, 0}};
    // Exactly four, so no joint may be doubled where two bars meet. The first two are fixed and
    // stand for the frame of the four-bar, which is why only three bars are expected.
    ASSERT_EQ(countOf<SwivelJoint>(), 4);
    SwivelJoint* j[4];
    for (int i = 0; i < 4; ++i) {
        j[i] = jointAt(joints[i].x, joints[i].y);
        ASSERT_NE(j[i], nullptr) << "joint " << i;
        EXPECT_EQ(j[i]->isFixed(), joints[i].fixed) << "joint " << i;
    }
    // J1-J3, J3-J4, J4-J2, each end on the joint at its side.
    const int ends[3][2] = {{0, 2}, {2, 3}, {3, 1}};
    // The bars come in list order, so bars[i] belongs to ends[i], whose numbers index j. For
    // example {3, 1} says that the third bar starts on J4 and ends on J2.
    std::vector<SimpleBar*> bars = allOf<SimpleBar>();
    ASSERT_EQ(bars.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(joined(j[ends[i][0]], bars[i]->firstPoint()));
        EXPECT_TRUE(joined(j[ends[i][1]], bars[i]->secondPoint()));
    }
    EXPECT_FALSE(doc.creationStepOpen());
    EXPECT_TRUE(doc.isSelected(marked));
}

TEST_F(ComponentStepTest, WheelPairGivesTwoTouchingWheelsOnFixedJoints) {
    // The creation type follows the progress of the tool: 31 while the centres are picked, 32 once
    // both are known and the ratio is awaited, and 31 again after the pair is made, ready for the
    // next one.
    doc.setCreationType(31);
    doc.startWheelPair(0, 0);
    EXPECT_EQ(instructor.last(), "Select second wheel center.");
    doc.startWheelPair(3, 0);
    EXPECT_EQ(instructor.last(), "Select diameter ratio.");
    EXPECT_EQ(doc.creationType(), 32);
    EXPECT_EQ(doc.effectiveType(), 32);
    EXPECT_TRUE(doc.creationStepOpen());

    doc.createWheelPair(1, 0, nullptr);
    EXPECT_EQ(instructor.last(), "Select first wheel center.");
    std::vector<Wheel*> wheels = allOf<Wheel>();
    ASSERT_EQ(wheels.size(), 2u);
    // The third click sets both radii. Its distance from the first centre is the first radius, 1,
    // and the rest of the centre distance, 3 - 1 = 2, is the second, so the wheels touch.
    const double radius[2] = {1, 2}, centreX[2] = {0, 3};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(wheels[i]->radius(), radius[i], kTol);
        EXPECT_NEAR(wheels[i]->angle(), 0.0, kTol);
        expectAt(wheels[i], centreX[i], 0);
        SwivelJoint* j = jointAt(centreX[i], 0);
        ASSERT_NE(j, nullptr);
        EXPECT_EQ(j->isFixed(), 1);
        EXPECT_TRUE(joined(j, wheels[i]->rim()->center()));
    }
    ASSERT_EQ(countOf<WheelCnct>(), 1);
    WheelCnct* contact = lastOf<WheelCnct>();
    // The contact keeps the wheels in the order in which their centres were clicked.
    EXPECT_EQ(contact->firstElement(), wheels[0]);
    EXPECT_EQ(contact->secondElement(), wheels[1]);
    EXPECT_EQ(contact->mode(), -1);
    EXPECT_FALSE(doc.creationStepOpen());
    EXPECT_EQ(doc.creationType(), 31);
    EXPECT_EQ(doc.effectiveType(), 31);
}

TEST_F(ComponentStepTest, WheelPairCentreOnAPickedJointUsesIt) {
    SwivelJoint* hub = doc.createSwivelJoint(0, 0, 0, nullptr, nullptr);
    doc.setCreationType(31);
    doc.select(hub);
    // The hub is marked, so this click beside it stands for the hub itself.
    doc.startWheelPair(0.1, 0);
    doc.startWheelPair(3, 0);
    doc.createWheelPair(1, 0, nullptr);
    ASSERT_EQ(countOf<Wheel>(), 2);
    EXPECT_TRUE(joined(hub, allOf<Wheel>()[0]->rim()->center()));
    // Only the second centre needed a joint of its own.
    EXPECT_EQ(countOf<SwivelJoint>(), 2);
    // The hub was made free and stays so. Fixed joints are what the tool makes itself where no
    // joint was picked, as in the test above.
    EXPECT_EQ(hub->isFixed(), 0);
}

// A wheel of no or negative radius is never made: the click is refused and the step waits.
TEST_F(ComponentStepTest, WheelPairRefusesARadiusOutsideTheCentreDistance) {
    doc.setCreationType(31);
    doc.startWheelPair(0, 0);
    doc.startWheelPair(3, 0);
    // The valid distances from the first centre lie strictly between 0 and 3. These clicks are at
    // 0, 3, 4 and 3.5, which would give the first wheel a radius of 0 or the second one 0, -1 or
    // -0.5.
    const struct {
        const char* what;
        double x, y;
    } refused[] = {{"on the first centre", 0, 0},
                   {"on the second centre", 3, 0},
                   {"beyond the second centre", 4, 0},
                   {"far off to the side", 0, 3.5}};
    const int before = doc.elements().count();
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        // Emptied for each case, so every refusal has to show the prompt again itself, and just
        // once.
        instructor.texts.clear();
        doc.createWheelPair(c.x, c.y, nullptr);
        EXPECT_EQ(doc.elements().count(), before);
        EXPECT_TRUE(doc.creationStepOpen());
        EXPECT_EQ(doc.creationType(), 32);
        EXPECT_EQ(instructor.texts, std::vector<std::string>{"Select diameter ratio."});
    }
    // After four refusals the same open step still completes. The click lies straight above the
    // first centre, off the line of centres, and gives 2 and 3 - 2 = 1: what counts is its
    // distance, not its projection on that line.
    doc.createWheelPair(0, 2, nullptr);
    std::vector<Wheel*> wheels = allOf<Wheel>();
    ASSERT_EQ(wheels.size(), 2u);
    EXPECT_NEAR(wheels[0]->radius(), 2, kTol);
    EXPECT_NEAR(wheels[1]->radius(), 1, kTol);
}

TEST_F(ComponentStepTest, DoubleLeverTurnsOnAFixedJointAtTheSecondClick) {
    // As with the wheel pair, the type moves on by one, to 34, once two points are given, and
    // falls back to 33 when the third click finishes the lever.
    doc.setCreationType(33);
    doc.startDoubleLever(0, 0);
    EXPECT_EQ(instructor.last(), "Select second point of double lever.");
    doc.startDoubleLever(1, 0);
    EXPECT_EQ(instructor.last(), "Select third point of double lever.");
    EXPECT_EQ(doc.creationType(), 34);
    EXPECT_EQ(doc.effectiveType(), 34);

    doc.createDoubleLever(1, 1, nullptr);
    EXPECT_EQ(instructor.last(), "Select first point of double lever.");
    std::vector<SimpleBar*> bars = allOf<SimpleBar>();
    ASSERT_EQ(bars.size(), 2u);
    expectAt(bars[0]->firstPoint(), 0, 0);
    expectAt(bars[0]->secondPoint(), 1, 0);
    expectAt(bars[1]->firstPoint(), 1, 0);
    expectAt(bars[1]->secondPoint(), 1, 1);
    ASSERT_EQ(countOf<DirectionConnection>(), 1);
    EXPECT_EQ(lastOf<DirectionConnection>()->firstElement(), bars[0]);
    EXPECT_EQ(lastOf<DirectionConnection>()->secondElement(), bars[1]);
    // Only the second click gets a joint. The outer ends at (0, 0) and (1, 1) stay bare, and the
    // coupling of the two directions makes the bars turn together around the pivot.
    ASSERT_EQ(countOf<SwivelJoint>(), 1);
    SwivelJoint* pivot = jointAt(1, 0);
    ASSERT_NE(pivot, nullptr);
    EXPECT_EQ(pivot->isFixed(), 1);
    EXPECT_TRUE(joined(pivot, bars[0]->secondPoint()));
    EXPECT_TRUE(joined(pivot, bars[1]->firstPoint()));
    EXPECT_FALSE(doc.creationStepOpen());
    EXPECT_EQ(doc.creationType(), 33);
}

TEST_F(ComponentStepTest, DoubleLeverLeavesTheFirstPickedPointAlone) {
    SwivelJoint* start = doc.createSwivelJoint(0, 0, 0, nullptr, nullptr);
    SwivelJoint* pivot = doc.createSwivelJoint(1, 0, 0, nullptr, nullptr);
    doc.setCreationType(33);
    doc.select(start);
    doc.startDoubleLever(0, 0);
    doc.select(pivot);
    doc.startDoubleLever(1, 0);
    doc.createDoubleLever(1, 1, nullptr);
    std::vector<SimpleBar*> bars = allOf<SimpleBar>();
    ASSERT_EQ(bars.size(), 2u);
    // Although it was marked at the first click, this joint gains no connection, while the one
    // marked at the second click carries both bars. It also keeps its own state: a picked pivot
    // stays free, whereas one made by the tool is fixed.
    EXPECT_EQ(start->connectionCount(), 0);
    EXPECT_TRUE(joined(pivot, bars[0]->secondPoint()));
    EXPECT_TRUE(joined(pivot, bars[1]->firstPoint()));
    EXPECT_EQ(countOf<SwivelJoint>(), 2);
    EXPECT_EQ(pivot->isFixed(), 0);
}

// ---- bar chain joints ----

TEST_F(ComponentStepTest, ChainJointByWhatIsMarkedAndTheModifier) {
    doc.setCreationType(35);

    // Nothing marked: a free joint, a fixed one with Shift.
    PrincipleElement* free = doc.placeChainJoint(1, 1, true);
    ASSERT_NE(dynamic_cast<SwivelJoint*>(free), nullptr);
    EXPECT_EQ(free->isFixed(), 0);
    // The state holds until it is set again, so 1 (Shift) also applies to the first case with a
    // marked bar below. Later 2 stands for Ctrl and 0 for no modifier.
    doc.setModifierState(1);
    PrincipleElement* fixed = doc.placeChainJoint(2, 1, false);
    ASSERT_NE(dynamic_cast<SwivelJoint*>(fixed), nullptr);
    EXPECT_EQ(fixed->isFixed(), 1);

    // A marked bar: Shift a slider with a fixed axis, Ctrl a plain one, no modifier a swivel
    // joint riding on a slider with a fixed axis.
    SimpleBar* bar = doc.createBar(-4, -2, 4, -2, 0, nullptr, nullptr);
    doc.select(bar);
    auto* shiftSlider = dynamic_cast<SlidingJoint*>(doc.placeChainJoint(-3, -1.9, false));
    ASSERT_NE(shiftSlider, nullptr);
    EXPECT_EQ(shiftSlider->bar(), bar);
    EXPECT_TRUE(shiftSlider->isAxisFixed());

    doc.setModifierState(2);
    doc.select(bar);
    auto* ctrlSlider = dynamic_cast<SlidingJoint*>(doc.placeChainJoint(-1, -2.1, false));
    ASSERT_NE(ctrlSlider, nullptr);
    EXPECT_EQ(ctrlSlider->bar(), bar);
    EXPECT_FALSE(ctrlSlider->isAxisFixed());

    doc.setModifierState(0);
    doc.select(bar);
    auto* rider = dynamic_cast<SwivelJoint*>(doc.placeChainJoint(1, -1.9, false));
    ASSERT_NE(rider, nullptr);
    expectAt(rider, 1, -2);
    // The call returns the swivel joint, not the slider under it, so the slider is taken as the
    // last one in the list. Comparing it with the Ctrl slider shows that a new one was made.
    SlidingJoint* carrier = lastOf<SlidingJoint>();
    ASSERT_NE(carrier, ctrlSlider);
    EXPECT_TRUE(carrier->isAxisFixed());
    EXPECT_TRUE(joined(rider, carrier));
    EXPECT_TRUE(doc.selection().empty());
}

TEST_F(ComponentStepTest, ChainJointOnAMarkedPointIsThatPointAndOnAWheelNothingChanges) {
    doc.setCreationType(35);
    SwivelJoint* existing = doc.createSwivelJoint(2, 2, 0, nullptr, nullptr);
    doc.select(existing);
    // The chain step remembers the point (keeping its mark) before it places the joint.
    double x = 2.1, y = 2.1;
    ASSERT_TRUE(doc.takePickedPointKeepMark(x, y));
    const int before = doc.elements().count();
    EXPECT_EQ(doc.placeChainJoint(x, y, true), existing);
    EXPECT_EQ(doc.elements().count(), before);
    EXPECT_TRUE(doc.selection().empty());

    Wheel* wheel = doc.createWheel(-2, -2, 1, 0, 0, nullptr, nullptr);
    const int withWheel = doc.elements().count();
    doc.select(wheel);
    // With a wheel marked the call does not return null but the joint from the step before, so a
    // caller cannot tell from the pointer alone that nothing was made. The element count shows it.
    EXPECT_EQ(doc.placeChainJoint(-2, -2, false), existing);
    EXPECT_EQ(doc.elements().count(), withWheel);
}

// ---- points in local polar coordinates ----

TEST_F(ComponentStepTest, PolarPointsAreNamedAfterTheirWheelOrBar) {
    Wheel* wheel = doc.createWheel(0, 0, 1, kPi / 2, 0, "W", nullptr);
    doc.select(wheel);
    PtInLocPolar* onWheel = doc.createPtInLocPolarAtClick(0.5, 0);
    ASSERT_NE(onWheel, nullptr);
    // The numbering goes on after the points the wheel already has: its centre is W.pt1, so the
    // first polar point is W.pt2 and the next W.pt3.
    EXPECT_EQ(onWheel->ownName(), "W.pt2");
    EXPECT_EQ(onWheel->parent(), wheel);
    expectAt(onWheel, 0.5, 0);
    EXPECT_EQ(onWheel->referencePoint(), wheel->rim()->center());
    EXPECT_EQ(onWheel->directionParam(), wheel->referenceDirection());
    // Measured from the wheel's angle (pi/2): the point lies a quarter turn clockwise of it.
    EXPECT_NEAR(onWheel->localSlopeParam()->getValue(), -kPi / 2, kTol);
    EXPECT_EQ(onWheel->line(), static_cast<CSTO2_line*>(wheel->referenceLine()));
    EXPECT_TRUE(doc.selection().empty());
    doc.select(wheel);
    ASSERT_NE(doc.createPtInLocPolarAtClick(-0.5, 0), nullptr);
    EXPECT_NE(doc.findPoint("W.pt3"), nullptr);

    SimpleBar* bar = doc.createBar(1, 1, 3, 1, 0, "B", nullptr);
    doc.select(bar);
    // A click on the bar lands on it.
    PtInLocPolar* onBar = doc.createPtInLocPolarAtClick(2, 1.01);
    ASSERT_NE(onBar, nullptr);
    // A bar already has its two ends as B.pt1 and B.pt2, so its polar points start at 3.
    EXPECT_EQ(onBar->ownName(), "B.pt3");
    EXPECT_EQ(onBar->parent(), bar);
    expectAt(onBar, 2, 1);
    EXPECT_EQ(onBar->referencePoint(), bar->firstPoint());
    EXPECT_EQ(onBar->directionParam(), bar->axis()->directionParam());
    EXPECT_EQ(onBar->line(), static_cast<CSTO2_line*>(bar->axis()));
    doc.select(bar);
    // This click is two units away from the bar and still yields a point. Only its name is checked
    // here, not its position.
    ASSERT_NE(doc.createPtInLocPolarAtClick(1, 3), nullptr);
    EXPECT_NE(doc.findPoint("B.pt4"), nullptr);
}

TEST_F(ComponentStepTest, PolarPointWithoutAMarkedWheelOrBarMakesNothing) {
    SimpleSpring* spring = doc.createSpring(0, 0, 1, 0, 0, nullptr, nullptr);
    doc.select(spring);
    const int before = doc.elements().count();
    EXPECT_EQ(doc.createPtInLocPolarAtClick(0.5, 0), nullptr);
    EXPECT_EQ(doc.elements().count(), before);
    // A spring has two ends like a bar but does not serve as a reference for polar points. The
    // refused step leaves it marked.
    EXPECT_TRUE(doc.isSelected(spring));
}

// ---- through the pointer, as the canvas calls the document ----

TEST_F(ComponentStepTest, PointerClicksGuideTheNewJointButNeverAnExistingOne) {
    SwivelJoint* existing = doc.createSwivelJoint(-2, -2, 0, nullptr, nullptr);
    doc.setMode(0);
    doc.setCreationType(18);
    // Plays one click without dragging: move, press and release at the same place.
    auto click = [this](double x, double y) {
        doc.handleMove(x, y, 0);
        doc.handleDown(x, y, 1);
        doc.handleUp(x, y, 1);
    };
    click(1, 1);
    ASSERT_EQ(countOf<SwivelJoint>(), 2);
    SwivelJoint* made = jointAt(1, 1);
    ASSERT_NE(made, nullptr);
    // Here the guide comes from the pointer dispatch, with no call by the test, unlike in the
    // direct test of the guide above.
    EXPECT_NE(doc.findLine((made->ownName() + ".fixDir").c_str()), nullptr);

    // A click on a joint picks it: nothing is made, and no joint gets a guide it was not given.
    click(-2, -2);
    EXPECT_EQ(countOf<SwivelJoint>(), 2);
    double angle = 0.0;
    // The return value tells whether a direction is set. The angle is only there to be passed and
    // is not looked at.
    EXPECT_FALSE(existing->fixedDirection(angle));
}

TEST_F(ComponentStepTest, PointerClicksMakeAWheelPair) {
    doc.setMode(0);
    doc.setCreationType(31);
    // The same clicks as in the direct test: centres at 0 and 3, then the ratio click at 1, giving
    // the radii 1 and 2. The dispatch has to change from the centre step to the ratio step by
    // itself.
    for (double x : {0.0, 3.0, 1.0}) {
        doc.handleMove(x, 0, 0);
        doc.handleDown(x, 0, 1);
        doc.handleUp(x, 0, 1);
    }
    std::vector<Wheel*> wheels = allOf<Wheel>();
    ASSERT_EQ(wheels.size(), 2u);
    EXPECT_NEAR(wheels[0]->radius(), 1, kTol);
    EXPECT_NEAR(wheels[1]->radius(), 2, kTol);
    EXPECT_EQ(countOf<WheelCnct>(), 1);
    EXPECT_EQ(doc.creationType(), 31);
}

// ---- without a drawing layer ----

TEST_F(ComponentStepTest, StepsWorkWithoutADrawingLayer) {
    // This document gets neither an assistant nor an instructor, so each step has to cope without
    // both. The creation type is not set either, which shows that direct calls do not depend on
    // it.
    SymbolManager headless;
    headless.startWheelPair(0, 0);
    headless.startWheelPair(3, 0);
    headless.createWheelPair(1, 0, nullptr);
    headless.createBarAtClick(0, 2, 0, nullptr);
    EXPECT_NE(headless.createBarAtClick(1, 2, 0, nullptr), nullptr);
    headless.createFourBarAtClick(0, -3);
    int wheels = 0;
    // The fixture's helpers look only at doc, so the elements of this document are counted by
    // hand.
    for (PrElList::Node* n = headless.elements().head(); n; n = n->next)
        if (dynamic_cast<Wheel*>(n->element)) ++wheels;
    EXPECT_EQ(wheels, 2);
}

}  // namespace
