// tests/symbols/FactoriesTest.cpp
//
// The document's element factories and built-in test linkages, on a real SymbolManager with its
// solver: naming, the fixed request, the standard constants, joining segment ends to points,
// the couplings chosen by class and the colour walk over rigidly coupled bars.
#include "symbols/SymbolManager.h"

#include "elements/DirectionConnection.h"
#include "elements/ForceArrow.h"
#include "elements/GearRackConnection.h"
#include "elements/GenevaMec.h"
#include "elements/LinearDriver.h"
#include "elements/ObjNode.h"
#include "elements/PiezoStick.h"
#include "elements/PointStopperConnection.h"
#include "elements/PtInLocPolar.h"
#include "elements/PureFeature.h"
#include "elements/RigidShape.h"
#include "elements/SimpleBar.h"
#include "elements/SimpleSpring.h"
#include "elements/SlidingJoint.h"
#include "elements/SwivelJoint.h"
#include "elements/SymbolCircle.h"
#include "elements/SymbolCnsGeometric.h"
#include "elements/SymbolLine.h"
#include "elements/SymbolParam.h"
#include "elements/SymbolPoint.h"
#include "elements/Wheel.h"
#include "elements/WheelCnct.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.141592653589793;
// Positions are built from the arguments with a few arithmetic steps; nothing is solved.
constexpr double kPositionTolerance = 1e-9;

// The fixture behind the tests here. GoogleTest builds a new fixture object for each test, so
// names and element counts start afresh every time and a prefix or suffix taken in one test can't
// leak into another. The document isn't empty at the start: standard constants such as const0 can
// be found before a test has made anything.
class FactoriesTest : public ::testing::Test {
protected:
    SymbolManager doc;

    // Walks the linked element list and counts by dynamic_cast, so an element of a class derived
    // from T counts as well. Where a scene is set up first, callers compare two counts instead of
    // expecting an absolute number.
    template <class T>
    int countOf() const {
        int n = 0;
        for (PrElList::Node* node = doc.elements().head(); node; node = node->next)
            if (dynamic_cast<T*>(node->element)) ++n;
        return n;
    }
    // Keeps overwriting the result while it walks, so the match nearest the tail wins; nullptr
    // means there was none. Using it to get the element made last relies on new elements being
    // appended to the list.
    template <class T>
    T* lastOf() const {
        T* found = nullptr;
        for (PrElList::Node* node = doc.elements().head(); node; node = node->next)
            if (auto* e = dynamic_cast<T*>(node->element)) found = e;
        return found;
    }
    // The question goes to the joint, and the argument order matters: a connection is looked up on
    // the side that made it, so swapping the two may find nothing.
    static bool joined(SymbolPoint* joint, SymbolPoint* end) {
        return joint->findConnection(end) != nullptr;
    }
};

// ---- createParam ----

TEST_F(FactoriesTest, FrozenConstantOfAStandardValueIsTheStandardConstantItself) {
    // A status of 2 with no name asks for a frozen constant. For these values the document already
    // owns one, and the factory must hand that out instead of making a twin.
    const struct {
        double value;
        const char* constant;
    } cases[] = {{0.0, "const0"}, {kPi / 2, "constPI2"}, {-kPi / 2, "constMPI2"},
                 {-3 * kPi / 4, "constM3PI4"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.constant);
        // Taken before both calls. The equal count afterwards shows that neither the null name nor
        // the empty one left an extra parameter behind, which the pointer comparison alone would
        // not reveal.
        const int before = doc.elements().count();
        SymbolParam* p = doc.createParam(c.value, 2, nullptr, nullptr);
        EXPECT_EQ(p, doc.findParam(c.constant));
        EXPECT_EQ(doc.createParam(c.value, 2, "", nullptr), p);
        EXPECT_EQ(doc.elements().count(), before);
    }
}

TEST_F(FactoriesTest, FrozenConstantOfAnyOtherValueIsNamedFromTheValue) {
    // The name holds the value shortened to 11 significant digits without trailing zeros: 3.0
    // gives const_3, and 2π = 6.283185307179586 gives const_6.2831853072. Only the name is
    // rounded; the stored value is compared exactly.
    const struct {
        double value;
        const char* name;
    } cases[] = {{0.5, "const_0.5"},
                 {3.0, "const_3"},
                 {-2.25, "const_-2.25"},
                 {2 * kPi, "const_6.2831853072"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SymbolParam* p = doc.createParam(c.value, 2, nullptr, nullptr);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->ownName(), c.name);
        EXPECT_EQ(p->getValue(), c.value);
        EXPECT_EQ(p->getStatus(), 2);
    }
    // Other values are not shared the way the standard ones are. The loop above has already taken
    // const_0.5, so asking again makes a second parameter, which gets the suffix.
    EXPECT_EQ(doc.createParam(0.5, 2, nullptr, nullptr)->ownName(), "const_0.5_new");
}

TEST_F(FactoriesTest, NamedOrUnfrozenParametersAreAlwaysNew) {
    // Having a name is enough to get a new parameter, even with the frozen status 2.
    SymbolParam* k = doc.createParam(3.0, 2, "k", nullptr);
    EXPECT_EQ(k->ownName(), "k");
    EXPECT_EQ(k->getStatus(), 2);
    // A name bypasses the standard constants even for their values.
    SymbolParam* zero = doc.createParam(0.0, 2, "zero", nullptr);
    EXPECT_NE(zero, doc.findParam("const0"));

    // Here the value is a standard one and the name is missing, but status 1 is not the frozen
    // status, so const1 must not be returned.
    SymbolParam* fixedOne = doc.createParam(1.0, 1, nullptr, nullptr);
    EXPECT_NE(fixedOne, doc.findParam("const1"));
    EXPECT_EQ(fixedOne->getStatus(), 1);

    SymbolParam* plain = doc.createParam(5.0, 0, nullptr, nullptr);
    // regex_match has to cover the whole name, so nothing may follow the digits. The number itself
    // is left open, because it can depend on what the document has already numbered.
    EXPECT_TRUE(std::regex_match(plain->ownName(), std::regex("arg[0-9]+")));
    EXPECT_EQ(plain->getStatus(), 0);
}

// ---- names and the fixed request ----

TEST_F(FactoriesTest, EmptyNameTakesTheClassPrefixAndATakenNameGetsNew) {
    // One row per factory. The lambdas hide the different argument lists behind one signature that
    // takes only the document and the name, and their results convert to the common base class. A
    // new factory with an automatic name needs just one more row.
    const struct {
        const char* prefix;
        std::function<PrincipleElement*(SymbolManager&, const char*)> make;
    } cases[] = {
        {"pt", [](SymbolManager& d, const char* n) { return d.createPoint(0, 0, 0, n, nullptr); }},
        {"swj", [](SymbolManager& d, const char* n) { return d.createSwivelJoint(0, 0, 0, n, nullptr); }},
        {"line", [](SymbolManager& d, const char* n) { return d.createLine(0, 0, 0, 0, n, nullptr); }},
        {"circ", [](SymbolManager& d, const char* n) { return d.createCircle(0, 0, 1, 0, n, nullptr); }},
        {"Wheel", [](SymbolManager& d, const char* n) { return d.createWheel(0, 0, 1, 0, 0, n, nullptr); }},
        {"objNode", [](SymbolManager& d, const char* n) { return d.createObjNode(0, 0, 0, 0, n, nullptr); }},
        {"feat", [](SymbolManager& d, const char* n) { return d.createPureFeature(0, n, nullptr); }},
        {"sBar", [](SymbolManager& d, const char* n) { return d.createBar(0, 0, 1, 0, 0, n, nullptr); }},
        {"sSpring", [](SymbolManager& d, const char* n) { return d.createSpring(0, 0, 1, 0, 0, n, nullptr); }},
        {"piezoStick", [](SymbolManager& d, const char* n) { return d.createPiezoStick(0, 0, 1, 0, 0, n, nullptr); }},
        {"linDrv", [](SymbolManager& d, const char* n) { return d.createLinearDriver(0, 0, 1, 0, 0, n, nullptr); }},
        {"gMec", [](SymbolManager& d, const char* n) { return d.createGenevaMec(0, 0, 1, 0, 0, n, nullptr); }},
        {"F", [](SymbolManager& d, const char* n) { return d.createForceArrow(0, 0, 1, 0, 0, n, 0, false, nullptr); }},
        {"slj", [](SymbolManager& d, const char* n) { return d.createSlidingJoint(0, 0, 0, nullptr, 0, 0, n, nullptr); }},
    };
    // Each row runs its factory four times on the same document, so the order matters: the third
    // call takes the name and only then can the fourth collide with it. For points that is mypt,
    // then mypt_new.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prefix);
        const std::regex automatic(std::string(c.prefix) + "[0-9]+");
        EXPECT_TRUE(std::regex_match(c.make(doc, nullptr)->ownName(), automatic));
        EXPECT_TRUE(std::regex_match(c.make(doc, "")->ownName(), automatic));
        const std::string name = std::string("my") + c.prefix;
        EXPECT_EQ(c.make(doc, name.c_str())->ownName(), name);
        EXPECT_EQ(c.make(doc, name.c_str())->ownName(), name + "_new");
    }
}

TEST_F(FactoriesTest, FixedRequestFixesTheNewElementOnce) {
    // The flag is compared with exactly 1 and 0, not just as true or false, so a request applied
    // twice would show if it changed the value.
    EXPECT_EQ(doc.createSwivelJoint(0, 0, 1, nullptr, nullptr)->isFixed(), 1);
    EXPECT_EQ(doc.createSwivelJoint(0, 0, 0, nullptr, nullptr)->isFixed(), 0);
    EXPECT_EQ(doc.createCircle(0, 0, 1, 1, nullptr, nullptr)->isFixed(), 1);
    // The point forms pass the request through the coordinate form only.
    SwivelJoint* a = doc.createSwivelJoint(0, 0, 0, nullptr, nullptr);
    SwivelJoint* b = doc.createSwivelJoint(1, 0, 0, nullptr, nullptr);
    EXPECT_EQ(doc.createBar(a, b, 1, nullptr, nullptr)->isFixed(), 1);
}

TEST_F(FactoriesTest, LineThroughAPointIsStoredInNormalForm) {
    // The expected distances fit d = x·sin a − y·cos a. Through (0, 1) at angle 0 that is 0·0 −
    // 1·1 = −1, so the sign tells on which side of the origin the line runs.
    SymbolLine* horizontal = doc.createLine(0, 1, 0, 0, nullptr, nullptr);
    EXPECT_NEAR(horizontal->getDistance(), -1.0, kPositionTolerance);
    EXPECT_EQ(horizontal->getAngle(), 0.0);
    // Through (1, 0) at 90 degrees: x = 1, d = 1·sin 90°.
    EXPECT_NEAR(doc.createLine(1, 0, kPi / 2, 0, nullptr, nullptr)->getDistance(), 1.0,
                kPositionTolerance);
}

TEST_F(FactoriesTest, HalfPlaneSideNonZeroIsTheLeftOne) {
    // Seen from a towards b, c lies on the left. All three points stay the same for both calls, so
    // the different answers come from the side argument and not from where c happens to be.
    SymbolPoint* a = doc.createPoint(0, 0, 0, nullptr, nullptr);
    SymbolPoint* b = doc.createPoint(1, 0, 0, nullptr, nullptr);
    SymbolPoint* c = doc.createPoint(0, 1, 0, nullptr, nullptr);
    EXPECT_FALSE(doc.createHintXHS(a, b, c, 1, nullptr, nullptr)->isRight());
    EXPECT_TRUE(doc.createHintXHS(a, b, c, 0, nullptr, nullptr)->isRight());
}

// ---- segments at points ----

TEST_F(FactoriesTest, SegmentEndIsJoinedOnlyToAPointThatAccepts) {
    // A plain point only lends its coordinates: the bar starts at (0, 0), but no connection is
    // recorded, and the point and the bar end stay independent.
    SymbolPoint* plain = doc.createPoint(0, 0, 0, nullptr, nullptr);
    SimpleBar* fromPlain = doc.createBar(plain, 2, 0, 0, nullptr, nullptr);
    EXPECT_EQ(fromPlain->firstPoint()->x(), 0.0);
    EXPECT_EQ(plain->connectionCount(), 0);

    SwivelJoint* joint = doc.createSwivelJoint(1, 1, 0, nullptr, nullptr);
    SimpleBar* fromJoint = doc.createBar(joint, 3, 1, 0, nullptr, nullptr);
    // Only the end placed at the joint is joined. The other end was given as bare coordinates and
    // must stay free.
    EXPECT_TRUE(joined(joint, fromJoint->firstPoint()));
    EXPECT_FALSE(joined(joint, fromJoint->secondPoint()));
}

TEST_F(FactoriesTest, DecliningPointStillGivesTheSegmentAndFixesNothingElse) {
    // The first point declines and the second accepts. The refusal must not stop the factory
    // before it reaches the second end, and the fixed request must reach the bar alone, leaving
    // both given points movable.
    SymbolPoint* plain = doc.createPoint(0, 0, 0, nullptr, nullptr);
    SwivelJoint* joint = doc.createSwivelJoint(2, 0, 0, nullptr, nullptr);
    SimpleBar* bar = doc.createBar(plain, joint, 1, nullptr, nullptr);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->isFixed(), 1);
    EXPECT_EQ(plain->isFixed(), 0);
    EXPECT_EQ(joint->isFixed(), 0);
    EXPECT_EQ(plain->connectionCount(), 0);
    EXPECT_TRUE(joined(joint, bar->secondPoint()));
}

TEST_F(FactoriesTest, SpringBetweenTwoJointsIsJoinedAtBothEnds) {
    SwivelJoint* a = doc.createSwivelJoint(0, 0, 0, nullptr, nullptr);
    SwivelJoint* b = doc.createSwivelJoint(0, 2, 0, nullptr, nullptr);
    // The spring gets its end positions from the joints, hence y = 2 at its second end. The fixed
    // request and both joins are checked on the same object, so neither can get in the way of the
    // other.
    SimpleSpring* spring = doc.createSpring(a, b, 1, "s", nullptr);
    EXPECT_EQ(spring->isFixed(), 1);
    EXPECT_TRUE(joined(a, spring->firstPoint()));
    EXPECT_TRUE(joined(b, spring->secondPoint()));
    EXPECT_NEAR(spring->secondPoint()->y(), 2.0, kPositionTolerance);
}

TEST_F(FactoriesTest, ForceArrowFormsCarryColourAndRelativeFlag) {
    // The two joints serve the three forms that start from or end at a point. Colour and relative
    // flag differ between the calls, so a form that dropped or swapped them would show.
    SwivelJoint* j = doc.createSwivelJoint(1, 1, 0, nullptr, nullptr);
    SwivelJoint* k = doc.createSwivelJoint(3, 1, 0, nullptr, nullptr);
    ForceArrow* free = doc.createForceArrow(0, 0, 1, 0, 0, nullptr, 3, true, nullptr);
    EXPECT_EQ(free->color(false), 3);
    EXPECT_TRUE(free->isRelative());

    ForceArrow* from = doc.createForceArrow(j, 2, 2, 0, nullptr, 5, false, nullptr);
    EXPECT_EQ(from->color(false), 5);
    EXPECT_FALSE(from->isRelative());
    EXPECT_TRUE(joined(j, from->firstPoint()));

    // With a joint at each end, the arrow must join both, the first argument taking the first end.
    ForceArrow* both = doc.createForceArrow(j, k, 0, nullptr, 1, false, nullptr);
    EXPECT_TRUE(joined(j, both->firstPoint()));
    EXPECT_TRUE(joined(k, both->secondPoint()));

    // The fourth form ends at the point, which takes the second end.
    ForceArrow* to = doc.createForceArrow(-1, 1, k, 0, nullptr, 2, false, nullptr);
    EXPECT_EQ(to->firstPoint()->x(), -1.0);
    EXPECT_EQ(to->secondPoint()->x(), 3.0);
    EXPECT_TRUE(joined(k, to->secondPoint()));
    EXPECT_FALSE(joined(k, to->firstPoint()));
}

TEST_F(FactoriesTest, SlidingJointOnABarLandsOnTheBarAtTheBarsAngle) {
    // The request is (3, 1) at angle 1.0, but the bar covers only x from 0 to 2 at y = 0. The
    // closest place on it is its end (2, 0), not (3, 0) on the extended line, and the bar's angle
    // 0 replaces the requested one.
    SimpleBar* bar = doc.createBar(0, 0, 2, 0, 0, nullptr, nullptr);
    SlidingJoint* beyond = doc.createSlidingJoint(3, 1, 1.0, bar, 1, 0, nullptr, nullptr);
    EXPECT_NEAR(beyond->x(), 2.0, kPositionTolerance);
    EXPECT_NEAR(beyond->y(), 0.0, kPositionTolerance);
    EXPECT_NEAR(beyond->angle(), 0.0, kPositionTolerance);
    EXPECT_EQ(beyond->bar(), bar);
    EXPECT_TRUE(beyond->isAxisFixed());

    // The same position and angle without a bar are kept as given, which shows that the bar caused
    // the change above. The fifth argument, 1 above and 0 here, is what isAxisFixed reports.
    SlidingJoint* free = doc.createSlidingJoint(3, 1, 1.0, nullptr, 0, 0, nullptr, nullptr);
    EXPECT_EQ(free->x(), 3.0);
    EXPECT_NEAR(free->angle(), 1.0, kPositionTolerance);
    EXPECT_FALSE(free->isAxisFixed());
}

// ---- connectBars ----

struct Scene {
    // scene() fills this struct by position, so a member added or moved here needs the same change
    // in the braced list there.
    SymbolPoint* plain;
    SwivelJoint* swivel;
    SlidingJoint* slider;
    SimpleBar* bar;
    SimpleBar* bar2;
    SimpleBar* onCentre;   // first end on the wheel's centre
    SimpleBar* rack;       // both ends away from the centre
    Wheel* wheel;
    Wheel* wheel2;
};

// The outcome a case expects. The first four couplings show up as a new element of their own
// class; the last three are recognised by the state of the slider or the swivel.
enum class Made {
    nothing, stopper, direction, gearRack, wheelContact, sliderOnBar, sliderJoinsPoint, jointToCentre
};

// One row of the coupling table. The operands are functions, not pointers, because the table is
// built before any document exists; each test applies them to its own scene. In the table a false
// result goes with Made::nothing and a true one with some coupling.
struct ConnectCase {
    const char* name;
    std::function<PrincipleElement*(Scene&)> a;
    std::function<PrincipleElement*(Scene&)> b;
    bool result;
    Made made;
};

// Deriving from WithParamInterface as well adds the parameter to the existing fixture, so the
// helpers and the document above can be used unchanged.
class ConnectBarsTest : public FactoriesTest, public ::testing::WithParamInterface<ConnectCase> {
protected:
    // The positions decide some cases. The wheel's centre is (10, 0): onCentre starts exactly
    // there, while both ends of rack lie away from it, at y = −1. The second wheel, at distance 3
    // with both radii 1, doesn't touch the first, so the wheel contact can't depend on the rims
    // meeting. The slider starts without a bar, so that gaining one can be noticed.
    Scene scene() {
        return {doc.createPoint(5, 5, 0, nullptr, nullptr),
                doc.createSwivelJoint(6, 5, 0, nullptr, nullptr),
                doc.createSlidingJoint(7, 5, 0, nullptr, 0, 0, nullptr, nullptr),
                doc.createBar(0, 3, 2, 3, 0, nullptr, nullptr),
                doc.createBar(0, 4, 2, 5, 0, nullptr, nullptr),
                doc.createBar(10, 0, 12, 0, 0, nullptr, nullptr),
                doc.createBar(9, -1, 11, -1, 0, nullptr, nullptr),
                doc.createWheel(10, 0, 1, 0, 0, nullptr, nullptr),
                doc.createWheel(13, 0, 1, 0, 0, nullptr, nullptr)};
    }
};

TEST_P(ConnectBarsTest, ChoosesTheCouplingByClassAndArgumentOrder) {
    const ConnectCase& c = GetParam();
    Scene s = scene();
    // The counts are taken after the scene is built, so only what connectBars adds is measured.
    const int before = doc.elements().count();
    const int stoppers = countOf<PointStopperConnection>();
    const int directions = countOf<DirectionConnection>();
    const int racks = countOf<GearRackConnection>();
    const int contacts = countOf<WheelCnct>();

    EXPECT_EQ(doc.connectBars(c.a(s), c.b(s)), c.result);

    // Every class is checked in every case, not just the expected one. A call that made the right
    // coupling plus a second of another kind would fail here.
    EXPECT_EQ(countOf<PointStopperConnection>() - stoppers, c.made == Made::stopper ? 1 : 0);
    EXPECT_EQ(countOf<DirectionConnection>() - directions, c.made == Made::direction ? 1 : 0);
    EXPECT_EQ(countOf<GearRackConnection>() - racks, c.made == Made::gearRack ? 1 : 0);
    EXPECT_EQ(countOf<WheelCnct>() - contacts, c.made == Made::wheelContact ? 1 : 0);
    // Putting a slider on a bar sets the slider's own bar, so that is read instead of counting
    // elements. The comparison also catches a bar set in a case that should leave the slider
    // alone.
    EXPECT_EQ(s.slider->bar() != nullptr, c.made == Made::sliderOnBar);
    if (c.made == Made::sliderOnBar) {
        EXPECT_EQ(s.slider->bar(), s.bar);
    }
    if (c.made == Made::sliderJoinsPoint) {
        EXPECT_TRUE(joined(s.slider, s.swivel));
    }
    if (c.made == Made::jointToCentre) {
        EXPECT_TRUE(joined(s.swivel, s.wheel->rim()->center()));
    }
    // A refusal must leave the document as it was. The total count also covers element classes
    // that aren't counted one by one above.
    if (c.made == Made::nothing) {
        EXPECT_EQ(doc.elements().count(), before);
    }
}

// Several pairs appear in both orders because the order counts: a swivel followed by a bar gives a
// stopper, the reverse is refused, and the wheel must come before its rack. A wheel followed by a
// bar splits further by geometry: a bar starting on the centre gets a direction connection, one
// away from it a gear rack.
const ConnectCase kConnectCases[] = {
    {"bar_then_plain_point", [](Scene& s) { return s.bar; }, [](Scene& s) { return s.plain; }, false, Made::nothing},
    {"plain_point_then_bar", [](Scene& s) { return s.plain; }, [](Scene& s) { return s.bar; }, true, Made::stopper},
    {"bar_then_slider", [](Scene& s) { return s.bar; }, [](Scene& s) { return s.slider; }, true, Made::sliderOnBar},
    {"swivel_then_slider", [](Scene& s) { return s.swivel; }, [](Scene& s) { return s.slider; }, true, Made::sliderJoinsPoint},
    {"swivel_then_bar", [](Scene& s) { return s.swivel; }, [](Scene& s) { return s.bar; }, true, Made::stopper},
    {"bar_then_swivel", [](Scene& s) { return s.bar; }, [](Scene& s) { return s.swivel; }, false, Made::nothing},
    {"wheel_then_swivel", [](Scene& s) { return s.wheel; }, [](Scene& s) { return s.swivel; }, true, Made::jointToCentre},
    {"two_bars", [](Scene& s) { return s.bar; }, [](Scene& s) { return s.bar2; }, true, Made::direction},
    {"two_wheels", [](Scene& s) { return s.wheel; }, [](Scene& s) { return s.wheel2; }, true, Made::wheelContact},
    {"wheel_then_bar_on_centre", [](Scene& s) { return s.wheel; }, [](Scene& s) { return s.onCentre; }, true, Made::direction},
    {"wheel_then_rack", [](Scene& s) { return s.wheel; }, [](Scene& s) { return s.rack; }, true, Made::gearRack},
    {"rack_then_wheel", [](Scene& s) { return s.rack; }, [](Scene& s) { return s.wheel; }, false, Made::nothing},
    {"wheel_then_plain_point", [](Scene& s) { return s.wheel; }, [](Scene& s) { return s.plain; }, false, Made::nothing},
};

// The case name becomes part of the test name. GoogleTest accepts only letters, digits and
// underscores there and needs each name to be unique, so new rows must follow that.
INSTANTIATE_TEST_SUITE_P(Table, ConnectBarsTest, ::testing::ValuesIn(kConnectCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- rigid shape slot ----

TEST_F(FactoriesTest, RigidShapeNeedsAKnownParentAndKeepsTheOpenOneOtherwise) {
    // No shape is open yet, so there is nothing to receive the vertex and the call reports false.
    EXPECT_FALSE(doc.addRigidShapeVertex(0, 0));
    SimpleBar* bar = doc.createBar(0, 0, 1, 0, 0, "b", nullptr);
    RigidShape* shape = doc.createRigidShape(nullptr, "b");
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->parent(), bar);
    EXPECT_EQ(doc.openRigidShape(), shape);

    // The parent is looked up by name. When it isn't found, the request must have no effect at
    // all: the shape opened before stays open, and no element called other remains in the
    // document.
    EXPECT_EQ(doc.createRigidShape("other", "nosuch"), nullptr);
    EXPECT_EQ(doc.openRigidShape(), shape);
    EXPECT_EQ(doc.findElement("other"), nullptr);

    // Vertices go to whichever shape is open, without naming it. Closing empties that slot, so the
    // next vertex is refused just as before the first shape was made.
    EXPECT_TRUE(doc.addRigidShapeVertex(0.5, 0.25));
    EXPECT_EQ(shape->vertices().size(), 1u);
    EXPECT_TRUE(doc.closeRigidShape());
    EXPECT_EQ(doc.openRigidShape(), nullptr);
    EXPECT_FALSE(doc.addRigidShapeVertex(0, 0));
}

TEST_F(FactoriesTest, FindBarAndFindWheelLookOnlyAtTheirClasses) {
    SimpleBar* bar = doc.createBar(0, 0, 1, 0, 0, "b", nullptr);
    Wheel* wheel = doc.createWheel(0, 0, 1, 0, 0, "w", nullptr);
    // Both names exist in the document, so the nullptr results below come from the class check and
    // not from an unknown name. A null name also gives nullptr.
    EXPECT_EQ(doc.findBar("b"), bar);
    EXPECT_EQ(doc.findWheel("w"), wheel);
    EXPECT_EQ(doc.findBar("w"), nullptr);
    EXPECT_EQ(doc.findWheel("b"), nullptr);
    EXPECT_EQ(doc.findBar(nullptr), nullptr);
}

// ---- colour walk ----

TEST_F(FactoriesTest, ColourSpreadsOverDirectionConnectionsAndEndsOnACycle) {
    // Three bars form a chain through two direction connections, and a fourth has no connection,
    // to show that the walk follows couplings and doesn't simply colour every bar.
    SimpleBar* a = doc.createBar(0, 0, 1, 0, 0, nullptr, nullptr);
    SimpleBar* b = doc.createBar(1, 0, 1, 1, 0, nullptr, nullptr);
    SimpleBar* c = doc.createBar(1, 1, 0, 2, 0, nullptr, nullptr);
    SimpleBar* apart = doc.createBar(5, 5, 6, 5, 0, nullptr, nullptr);
    DirectionConnection* ab = doc.createDirectionConnection(a, b);
    DirectionConnection* bc = doc.createDirectionConnection(b, c);

    // Starting at the middle bar makes the walk go both ways, to a and to c. The connections it
    // passes through take the colour too.
    doc.propagateBarColor(6, b);
    for (PrincipleElement* e : std::vector<PrincipleElement*>{a, b, c, ab, bc})
        EXPECT_EQ(e->color(false), 6) << e->ownName();
    EXPECT_EQ(apart->color(false), 0);

    // Closing the chain into a cycle still ends.
    DirectionConnection* ca = doc.createDirectionConnection(c, a);
    // The new colour differs from the 6 left by the first walk, so each element on the ring must
    // really have been coloured again. A walk without a stop for elements already visited would go
    // round forever.
    doc.propagateBarColor(3, a);
    for (PrincipleElement* e : std::vector<PrincipleElement*>{a, b, c, ab, bc, ca})
        EXPECT_EQ(e->color(false), 3) << e->ownName();
}

TEST_F(FactoriesTest, ColourCrossesOnlyLockedSlidingJoints) {
    // The slider sits on the rail and the arm starts at the slider, so the only way from rail to
    // arm leads through it. The wheel and its bar form a separate pair for the last part.
    SimpleBar* rail = doc.createBar(0, 0, 4, 0, 0, nullptr, nullptr);
    SlidingJoint* slider = doc.createSlidingJoint(1, 0, 0, rail, 0, 0, nullptr, nullptr);
    SimpleBar* arm = doc.createBar(slider, 1, 2, 0, nullptr, nullptr);
    Wheel* wheel = doc.createWheel(8, 0, 1, 0, 0, nullptr, nullptr);
    ASSERT_TRUE(doc.connectBars(wheel, doc.createBar(8, 0, 9, 0, 0, nullptr, nullptr)));
    // Without this join the arm would keep colour 0 for the wrong reason, and the check on the
    // unlocked slider would prove nothing.
    ASSERT_TRUE(joined(slider, arm->firstPoint()));

    // While the slider is unlocked, the arm can move against the rail, so the two don't count as
    // one rigid body and the colour stops before the arm.
    doc.propagateBarColor(5, rail);
    EXPECT_EQ(arm->color(false), 0);

    // Locking is the only change before the same call is repeated, so the arm's new colour can be
    // put down to the lock.
    slider->setLocked(1);
    doc.propagateBarColor(5, rail);
    EXPECT_EQ(slider->color(false), 5);
    EXPECT_EQ(arm->color(false), 5);
    // From the arm's side the walk reaches the rail through the slider as well.
    doc.propagateBarColor(7, arm);
    EXPECT_EQ(rail->color(false), 7);

    // A wheel reached through a connection keeps its colour; the connection takes it.
    SimpleBar* spoke = lastOf<SimpleBar>();
    // The bar was created inside the connectBars call, so no variable holds it; it is the last bar
    // in the list because none was made after it. Its first end lies on the wheel's centre, which
    // is why the coupling is a direction connection.
    doc.propagateBarColor(2, spoke);
    EXPECT_EQ(wheel->color(false), 0);
    EXPECT_EQ(lastOf<DirectionConnection>()->color(false), 2);
}

// ---- built-in test linkages ----

TEST_F(FactoriesTest, FourBarHasItsNamedJointsAndBars) {
    SwivelJoint *j1, *j2, *j3, *j4;
    SimpleBar *b1, *b2, *b3;
    // The builder hands back its joints and bars through the arguments, which hold no value before
    // the call.
    doc.buildFourBar(j1, j2, j3, j4, b1, b2, b3);
    const struct {
        SwivelJoint* joint;
        const char* name;
        double x, y;
        int fixed;
    } joints[] = {{j1, "swj1", 0, 0, 1}, {j2, "swj2", 1, 0, 1}, {j3, "swj3", 0, 1, 0},
                  {j4, "swj4", 1, 1, 0}};
    for (const auto& j : joints) {
        EXPECT_EQ(j.joint->ownName(), j.name);
        EXPECT_EQ(j.joint->x(), j.x);
        EXPECT_EQ(j.joint->y(), j.y);
        EXPECT_EQ(j.joint->isFixed(), j.fixed);
    }
    // The bars run in one chain from pivot to pivot: j1, j3, j4, j2. First and second point follow
    // that direction, so bar3 starts at the moving joint j4 and ends at the fixed j2.
    const struct {
        SimpleBar* bar;
        const char* name;
        SwivelJoint* from;
        SwivelJoint* to;
    } bars[] = {{b1, "bar1", j1, j3}, {b2, "bar2", j3, j4}, {b3, "bar3", j4, j2}};
    for (const auto& b : bars) {
        EXPECT_EQ(b.bar->ownName(), b.name);
        EXPECT_TRUE(joined(b.from, b.bar->firstPoint())) << b.name;
        EXPECT_TRUE(joined(b.to, b.bar->secondPoint())) << b.name;
        EXPECT_EQ(b.bar->isFixed(), 0);
    }

    SwivelJoint *k1, *k2, *k3, *k4;
    SimpleBar *c1, *c2, *c3;
    // A second linkage in the same document finds every name taken. It must still be complete,
    // with the suffix on its own elements, instead of reusing those of the first.
    doc.buildFourBar(k1, k2, k3, k4, c1, c2, c3);
    EXPECT_EQ(k1->ownName(), "swj1_new");
    EXPECT_EQ(k4->ownName(), "swj4_new");
    EXPECT_EQ(c1->ownName(), "bar1_new");
    EXPECT_EQ(c3->ownName(), "bar3_new");
}

TEST_F(FactoriesTest, WheelConnectionTestCouplesTwoWheelsOnFixedJoints) {
    // The method prints its title, so the output is captured from before the call until it is read
    // back. The exact comparison also fails if anything else is printed.
    testing::internal::CaptureStdout();
    WheelCnct* contact = doc.wheelConnectionTest();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "WheelConnectionTest\n");
    ASSERT_NE(contact, nullptr);
    Wheel* w1 = doc.findWheel("Wheel1");
    Wheel* w2 = doc.findWheel("Wheel2");
    EXPECT_EQ(contact->firstElement(), w1);
    EXPECT_EQ(contact->secondElement(), w2);
    // The import test's expected modes, −1 and 1, belong to a contact with direction different and
    // one with direction same, so this linkage uses the latter kind.
    EXPECT_EQ(contact->mode(), 1);
    auto* pivot = dynamic_cast<SwivelJoint*>(doc.findElement("Swj1"));
    ASSERT_NE(pivot, nullptr);
    EXPECT_EQ(pivot->isFixed(), 1);
    EXPECT_TRUE(joined(pivot, w1->rim()->center()));
    auto* top = dynamic_cast<PtInLocPolar*>(doc.findElement("Wheel1.pt2"));
    ASSERT_NE(top, nullptr);
    EXPECT_NEAR(top->x(), -0.2, kPositionTolerance);
    EXPECT_NEAR(top->y(), 0.75, kPositionTolerance);
    // polarDependents adds its results to the caller's vector, so it starts empty. Comparing the
    // whole list shows that the wheel knows this point and has no other.
    std::vector<PrincipleElement*> onWheel;
    w1->polarDependents(onWheel);
    EXPECT_EQ(onWheel, std::vector<PrincipleElement*>{top});
}

TEST_F(FactoriesTest, GearRackTestLaysNineTeethAlongTheRack) {
    testing::internal::CaptureStdout();
    doc.gearRackConnectionTest();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "GearRackConnectionTest\n");
    EXPECT_EQ(countOf<GearRackConnection>(), 1);
    // Nine of the ten polar points are the teeth checked below; the remaining one is not among the
    // rack's dependents.
    EXPECT_EQ(countOf<PtInLocPolar>(), 10);
    SimpleBar* rack = doc.findBar("sBar1");
    ASSERT_NE(rack, nullptr);
    EXPECT_EQ(rack->axis()->isFixed(), 1);

    std::vector<PrincipleElement*> teeth;
    rack->polarDependents(teeth);
    // This has to stop the test on failure, because the expected positions below are worked out
    // from the index and would make no sense for another number of teeth.
    ASSERT_EQ(teeth.size(), 9u);
    std::set<std::string> names;
    for (std::size_t i = 0; i < teeth.size(); ++i) {
        // The teeth must come in order along the rack, 0.2 apart: index 0 at x = −0.3, index 8 at
        // −0.3 + 1.6 = 1.3, all at the same height.
        EXPECT_NEAR(teeth[i]->x(), -0.3 + 0.2 * static_cast<double>(i), kPositionTolerance);
        EXPECT_NEAR(teeth[i]->y(), -0.2, kPositionTolerance);
        // rfind with position 0 looks only at the start of the name, so this is a prefix check
        // that allows a suffix to follow.
        EXPECT_EQ(teeth[i]->ownName().rfind("sBar1.pt2", 0), 0u) << teeth[i]->ownName();
        names.insert(teeth[i]->ownName());
    }
    // A set drops duplicates, so nine entries mean that all nine teeth have different names
    // although they share one prefix.
    EXPECT_EQ(names.size(), 9u);
}

}  // namespace
