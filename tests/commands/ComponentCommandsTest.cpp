// tests/commands/ComponentCommandsTest.cpp
//
// The component commands through a real commander on a real drawing: which arrangement of
// words builds what, the codes of bad words (and that nothing is built then), the polar
// placement, the constraint node's mean position, the connection rules, and that the lines
// the text save writes for components read back into the same drawing.
#include "commands/InternalSymbolCommander.h"
#include "elements/ForceArrow.h"
#include "elements/GenevaMec.h"
#include "elements/LinearDriver.h"
#include "elements/ObjNode.h"
#include "elements/PiezoStick.h"
#include "elements/PtInLocPolar.h"
#include "elements/RigidJoint.h"
#include "elements/SimpleBar.h"
#include "elements/SimpleSpring.h"
#include "elements/SlidingJoint.h"
#include "elements/SwivelJoint.h"
#include "elements/SymbolCircle.h"
#include "elements/SymbolParam.h"
#include "elements/Wheel.h"
#include "symbols/SymbolManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <typeinfo>

namespace {

// Coordinates pass through the factories and the solver's first placement unchanged; only
// the polar placement computes with trigonometry.
constexpr double kExact = 1e-12;
// Looser than kExact because it also covers slopes written in degrees and turned into radians, not
// just the polar placement.
constexpr double kTrig = 1e-9;
constexpr double kPi = 3.141592653589793;

// Googletest makes a new fixture object for each test and runs SetUp and TearDown around it, so
// names used in one test are free again in the next. Inside one test the drawing keeps what
// earlier lines built, which is why the table rows that succeed use different names.
class ComponentCommandsTest : public ::testing::Test {
protected:
    // p1 (1, 2) and p2 (5, 2) are swivel joints, pt (0, 5) a plain point that joins nothing,
    // a a parameter of value 2, b1 a bar from (-1, 1) to (1, 1), W a wheel at (1, 1) of radius
    // 2 whose reference direction starts at 0.5 rad.
    void SetUp() override {
        // The drawing has to exist first, since the commander is constructed on its pointer.
        sm_ = new SymbolManager;
        cmd_ = new InternalSymbolCommander(sm_);
        p1_ = sm_->createSwivelJoint(1, 2, 0, "p1", nullptr);
        p2_ = sm_->createSwivelJoint(5, 2, 0, "p2", nullptr);
        sm_->createPoint(0, 5, 0, "pt", nullptr);
        sm_->createParam(2.0, 0, "a", nullptr);
        b1_ = sm_->createBar(-1, 1, 1, 1, 0, "b1", nullptr);
        wheel_ = sm_->createWheel(1, 1, 2, 0.5, 0, "W", nullptr);
        // A fatal failure in SetUp keeps the test body from running, so the tests use these
        // pointers without checking them again.
        ASSERT_TRUE(p1_ && p2_ && b1_ && wheel_);
    }
    void TearDown() override {
        // The commander goes before the drawing, so it never outlives the object it was built on.
        delete cmd_;
        delete sm_;
    }

    bool run(const std::string& line) { return cmd_->executeCommandLine(line.c_str()); }

    // The code the failing line reported; -1 when the line succeeded.
    int codeOf(const std::string& line) {
        ::testing::internal::CaptureStderr();
        // The line runs between the two capture calls. Googletest allows one stderr capture at a
        // time, so the capture is closed on the next line before any return; otherwise the next
        // call of codeOf would abort.
        const bool ok = run(line);
        const std::string err = ::testing::internal::GetCapturedStderr();
        if (ok) return -1;
        // -2 stands for a line that failed without an "Error <number>" text. It differs from -1
        // and from every code in the tables, so such a line cannot pass for an expected result.
        int code = -2;
        const std::size_t at = err.find("Error ");
        // The first "Error " in the output counts. If no number follows it, sscanf leaves the -2
        // in place.
        if (at != std::string::npos) std::sscanf(err.c_str() + at, "Error %d", &code);
        return code;
    }

    template <class T>
    T* find(const char* name) const {
        // The cast gives null for an element of another class as well as for a null look-up, so a
        // non-null result proves both the name and the class.
        return dynamic_cast<T*>(sm_->findElement(name));
    }

    // The fixture owns sm_ and cmd_ and deletes them in TearDown. The pointers below them refer to
    // elements of the drawing and are not deleted here.
    SymbolManager* sm_ = nullptr;
    InternalSymbolCommander* cmd_ = nullptr;
    SwivelJoint* p1_ = nullptr;
    SwivelJoint* p2_ = nullptr;
    SimpleBar* b1_ = nullptr;
    Wheel* wheel_ = nullptr;
};

// Checks the ends in order, so a segment built the wrong way round fails although it covers the
// same points. On a null segment the fatal assertion leaves this helper alone; the calling test
// goes on.
void expectEnds(const SymbolLineSeg* seg, double x1, double y1, double x2, double y2) {
    ASSERT_NE(seg, nullptr);
    EXPECT_NEAR(seg->firstPoint()->x(), x1, kExact);
    EXPECT_NEAR(seg->firstPoint()->y(), y1, kExact);
    EXPECT_NEAR(seg->secondPoint()->x(), x2, kExact);
    EXPECT_NEAR(seg->secondPoint()->y(), y2, kExact);
}

// ---- arrangements of the two-ended components ----

struct EndsCase {
    // Run as written. The rows share one drawing, so a new row needs a name that no other row
    // uses.
    const char* line;
    const char* name;     // the bar to look at
    double x1, y1, x2, y2;
    bool firstOnP1;       // first end joined to p1
    bool secondOnP2;      // second end joined to p2
    // Rows that leave this out still check it: the default false demands that the second end is
    // not joined to p1.
    bool secondOnP1 = false;   // second end joined to p1
};
const EndsCase kEndsCases[] = {
    {"Bar c1 p1 p2", "c1", 1, 2, 5, 2, true, true},
    {"Bar c2 p1 3 4", "c2", 1, 2, 3, 4, true, false},
    // a point after the coordinates takes the second end: the bar runs as its words run
    {"Bar c3 3 4 p1", "c3", 3, 4, 1, 2, false, false, true},
    {"Bar c4 0 0 3 4", "c4", 0, 0, 3, 4, false, false},
    // a parameter name is a coordinate: its present value
    {"Bar c5 p1 a 4", "c5", 1, 2, 2, 4, true, false},
    {"Bar c6 3 a p1", "c6", 3, 2, 1, 2, false, false, true},
    {"Bar c7 0 a 3 -4", "c7", 0, 2, 3, -4, false, false},
};

// Every row is checked for the joints it must not have as well as for those it must. In "Bar c2 p1
// 3 4" the first end hangs on p1, while the end made from coordinates must be unknown to p2 and
// p1.
TEST_F(ComponentCommandsTest, TwoEndedArrangementsBuildTheWrittenBar) {
    for (const EndsCase& c : kEndsCases) {
        SCOPED_TRACE(c.line);
        ASSERT_TRUE(run(c.line));
        auto* bar = find<SimpleBar>(c.name);
        expectEnds(bar, c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(p1_->findConnection(bar->firstPoint()) != nullptr, c.firstOnP1);
        EXPECT_EQ(p2_->findConnection(bar->secondPoint()) != nullptr, c.secondOnP2);
        EXPECT_EQ(p1_->findConnection(bar->secondPoint()) != nullptr, c.secondOnP1);
    }
}

TEST_F(ComponentCommandsTest, UnnamedFormsGetAutomaticNames) {
    // Counts the bars whose name starts with sBar; rfind with position 0 can match at the start
    // alone. Bars with a name of their own are left out.
    auto automaticBars = [this] {
        int n = 0;
        for (PrElList::Node* node = sm_->elements().head(); node; node = node->next)
            if (dynamic_cast<SimpleBar*>(node->element) &&
                std::string(node->element->name()).rfind("sBar", 0) == 0)
                ++n;
        return n;
    };
    // The fixture's b1 is a bar too, but its name does not start with sBar, so it does not enter
    // the count.
    const int before = automaticBars();
    // The last line starts with a parameter name. It must be read as the coordinate 2 and not as
    // the name of the bar, or the count below would be one short.
    for (const char* line : {"Bar p1 p2", "Bar p1 3 4", "Bar 3 4 p1", "Bar 0 0 3 4", "Bar a 4 p1"})
        EXPECT_TRUE(run(line)) << line;
    // One bar for each of the five lines. A word taken by mistake as a name would make the sum too
    // small.
    EXPECT_EQ(automaticBars(), before + 5);
}

// The four commands accept the same end arrangements as Bar: two points, four coordinates, or a
// point and two coordinates. The class is proved by the cast in find.
TEST_F(ComponentCommandsTest, EveryTwoEndedCommandBuildsItsClassFromPoints) {
    ASSERT_TRUE(run("Spring s p1 p2"));
    ASSERT_TRUE(run("PiezoStick z 0 0 1 0"));
    ASSERT_TRUE(run("LinDrv l p1 3 4"));
    ASSERT_TRUE(run("GenevaMec4 g 0 0 3 0"));
    expectEnds(find<SimpleSpring>("s"), 1, 2, 5, 2);
    expectEnds(find<PiezoStick>("z"), 0, 0, 1, 0);
    expectEnds(find<LinearDriver>("l"), 1, 2, 3, 4);
    // Checked for its name and class alone, not for its ends.
    EXPECT_NE(find<GenevaMec>("g"), nullptr);
}

TEST_F(ComponentCommandsTest, ForceArrowRunsTheWayTheWordsRun) {
    // The colour word and rel come after the ends and are not part of them: what remains is "p1 2
    // 3", a joined start and a free end at (2, 3).
    ASSERT_TRUE(run("ForceArrow F1 p1 2 3 red rel"));
    auto* f1 = find<ForceArrow>("F1");
    expectEnds(f1, 1, 2, 2, 3);
    EXPECT_TRUE(f1->isRelative());
    // The colour words arrive as numbers: red is 3, blue is 5, and an arrow without a colour word
    // has 2.
    EXPECT_EQ(f1->color(false), 3);
    EXPECT_NE(p1_->findConnection(f1->firstPoint()), nullptr);

    // the form the text save writes for an arrow joined only at its end
    ASSERT_TRUE(run("ForceArrow F2 2 3 p1"));
    auto* f2 = find<ForceArrow>("F2");
    expectEnds(f2, 2, 3, 1, 2);
    EXPECT_FALSE(f2->isRelative());
    EXPECT_EQ(f2->color(false), 2);   // black without a colour word
    EXPECT_NE(p1_->findConnection(f2->secondPoint()), nullptr);

    // The points are named in the reverse of their order on the drawing, so the arrow must run
    // from (5, 2) back to (1, 2).
    ASSERT_TRUE(run("ForceArrow F3 p2 p1 blue"));
    expectEnds(find<ForceArrow>("F3"), 5, 2, 1, 2);
    EXPECT_EQ(find<ForceArrow>("F3")->color(false), 5);
    // rel works without a colour word before it.
    ASSERT_TRUE(run("ForceArrow F4 0 0 1 1 rel"));
    EXPECT_TRUE(find<ForceArrow>("F4")->isRelative());
}

// ---- sliding joints ----

struct SliderCase {
    // A row with a null name builds an unnamed joint, which the test finds as the last one in the
    // list. The angle is the expected value in radians, though the words give degrees.
    const char* line;
    const char* name;
    double x, y, angle;
    bool onBar;
};
// The words are told apart by kind and count: a lone number is a slope, two are a position, three
// are position and slope. With a bar last, the position is projected onto it and the bar gives the
// direction. In the last row the foot of (3, 2) on b1 would be (3, 1), past the end at (1, 1), so
// the joint stops there and the slope 10 has no effect.
const SliderCase kSliderCases[] = {
    {"Slj b1", nullptr, 0, 1, 0, true},                      // foot of (0, 0) on b1
    {"Slj 30", nullptr, 0, 0, 30 * kPi / 180, false},
    {"Slj s1", "s1", 0, 0, 0, false},
    {"Slj s2 b1", "s2", 0, 1, 0, true},
    {"Slj 1 2", nullptr, 1, 2, 0, false},
    {"Slj s3 90", "s3", 0, 0, kPi / 2, false},
    {"Slj 0.5 3 b1", nullptr, 0.5, 1, 0, true},
    {"Slj s4 1 2", "s4", 1, 2, 0, false},
    {"Slj 1 2 45", nullptr, 1, 2, kPi / 4, false},
    {"Slj s5 0.5 2 b1", "s5", 0.5, 1, 0, true},
    {"Slj s6 1 2 -90", "s6", 1, 2, -kPi / 2, false},
    {"Slj s7 3 2 10 b1", "s7", 1, 1, 0, true},               // clamped to the bar's end
};

TEST_F(ComponentCommandsTest, SlidingJointArrangements) {
    for (const SliderCase& c : kSliderCases) {
        SCOPED_TRACE(c.line);
        // Taken before the line runs. Without the comparison below, an unnamed row that built
        // nothing could pick up the joint of an earlier row.
        const int before = sm_->elements().count();
        ASSERT_TRUE(run(c.line));
        SlidingJoint* joint = nullptr;
        if (c.name) {
            joint = find<SlidingJoint>(c.name);
        } else {   // the newest sliding joint
            // Each match overwrites the one before, so the last sliding joint in list order
            // remains.
            for (PrElList::Node* n = sm_->elements().head(); n; n = n->next)
                if (auto* j = dynamic_cast<SlidingJoint*>(n->element)) joint = j;
        }
        ASSERT_NE(joint, nullptr);
        // Asks for growth, not for exactly one new element.
        EXPECT_GT(sm_->elements().count(), before);
        EXPECT_NEAR(joint->x(), c.x, kExact);
        EXPECT_NEAR(joint->y(), c.y, kExact);
        EXPECT_NEAR(joint->angle(), c.angle, kTrig);
        // Rows without a bar must give a null bar, so an unwanted attachment fails as well.
        EXPECT_EQ(joint->bar(), c.onBar ? b1_ : nullptr);
        // A written slope sets the angle but does not fix the axis; "Slj 30" stays free to turn.
        EXPECT_FALSE(joint->isAxisFixed());
    }
}

TEST_F(ComponentCommandsTest, PointOnBarDiffersFromSliderOnlyInTheLock) {
    // Both lines carry the same words, so both points must land on (0.5, 1), the foot of (0.5, 3)
    // on b1, and any difference comes from the command.
    ASSERT_TRUE(run("Slj s 0.5 3 b1"));
    ASSERT_TRUE(run("PoB q 0.5 3 b1"));
    auto* s = find<SlidingJoint>("s");
    auto* q = find<SlidingJoint>("q");
    ASSERT_TRUE(s && q);
    EXPECT_FALSE(s->isLocked());
    EXPECT_TRUE(q->isLocked());
    EXPECT_FALSE(s->isAxisFixed() || q->isAxisFixed()) << "the bar turns with its point";
    EXPECT_EQ(q->bar(), b1_);
    EXPECT_NEAR(q->x(), s->x(), kExact);
    EXPECT_NEAR(q->y(), s->y(), kExact);
}

// ---- single positions, wheel, polar points ----

TEST_F(ComponentCommandsTest, PositionCommandsPlaceTheirElement) {
    ASSERT_TRUE(run("Swj j 3 4"));
    ASSERT_TRUE(run("Rgj r -1 2.5"));
    // An exponent and a fraction without a leading zero are both valid numbers.
    ASSERT_TRUE(run("ObjNode o 1e-3 -.5"));
    // A single word that is not a number is the name, and the joint then sits at the origin.
    ASSERT_TRUE(run("Swj named"));
    auto* j = find<SwivelJoint>("j");
    ASSERT_NE(j, nullptr);
    EXPECT_EQ(j->x(), 3);
    EXPECT_EQ(j->y(), 4);
    ASSERT_NE(find<RigidJoint>("r"), nullptr);
    EXPECT_EQ(find<RigidJoint>("r")->y(), 2.5);
    auto* o = find<ObjNode>("o");
    ASSERT_NE(o, nullptr);
    // Kind 0 is what ObjNode makes; the nodes made by CnsNode below have kind 1.
    EXPECT_EQ(o->nodeKind(), 0);
    EXPECT_EQ(o->x(), 1e-3);
    EXPECT_EQ(find<SwivelJoint>("named")->x(), 0);
    const int before = sm_->elements().count();
    // No words at all is a valid form too: an unnamed joint.
    EXPECT_TRUE(run("Swj"));
    EXPECT_TRUE(run("ObjNode 1 1"));
    EXPECT_GT(sm_->elements().count(), before);
}

TEST_F(ComponentCommandsTest, WheelTakesItsStartAngleUnconverted) {
    ASSERT_TRUE(run("Wheel w2 3 4 1.5 90"));
    auto* w = find<Wheel>("w2");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->x(), 3);
    EXPECT_EQ(w->radius(), 1.5);
    // Had the command converted from degrees, the value would be about 1.571 instead of 90.
    EXPECT_NEAR(w->referenceDirection()->getValue(), 90, kExact);
}

struct PolarCase {
    // The words give a global position, while radius and localAngle are what the element must
    // store: the distance from the reference point and the global angle minus the local direction.
    // For w1, (1, 3) lies 2 straight above (1, 1), so the angle is pi/2 - 0.5. For q2, (1, -1)
    // lies 3 below (1, 2), so it is -pi/2 - 2, about -3.57, which is not wrapped into the range
    // from -pi to pi.
    const char* line;
    const char* name;
    double x, y, radius, localAngle;
};
// W's centre (1, 1) and direction 0.5; p1 (1, 2) with a = 2.
const PolarCase kPolarCases[] = {
    {"PoW w1 1 3 W", "w1", 1, 3, 2, kPi / 2 - 0.5},
    {"PoW w2 3 1 W", "w2", 3, 1, 2, -0.5},
    {"PiLP q1 2 2 p1 a", "q1", 2, 2, 1, -2},
    {"PiLP q2 1 -1 p1 a", "q2", 1, -1, 3, -kPi / 2 - 2},
};

TEST_F(ComponentCommandsTest, PolarPointsKeepTheirGlobalPosition) {
    for (const PolarCase& c : kPolarCases) {
        SCOPED_TRACE(c.line);
        ASSERT_TRUE(run(c.line));
        auto* p = find<PtInLocPolar>(c.name);
        ASSERT_NE(p, nullptr);
        // The position is computed back from distance and angle, hence the trigonometric
        // tolerance.
        EXPECT_NEAR(p->x(), c.x, kTrig);
        EXPECT_NEAR(p->y(), c.y, kTrig);
        EXPECT_NEAR(p->distanceParam()->getValue(), c.radius, kTrig);
        EXPECT_NEAR(p->localSlopeParam()->getValue(), c.localAngle, kTrig);
    }
    // For a wheel the reference is the rim's own centre point, not a copy at the same place.
    EXPECT_EQ(find<PtInLocPolar>("w1")->referencePoint(), wheel_->rim()->center());
}

TEST_F(ComponentCommandsTest, PolarPointAtUnitRadiusAndZeroAngle) {
    // With the reference at the origin and a direction of 0, the point (1, 0) has distance 1 and
    // local angle 0.
    sm_->createPoint(0, 0, 0, "p0", nullptr);
    sm_->createParam(0.0, 0, "zero", nullptr);
    ASSERT_TRUE(run("PiLP 1 0 p0 zero"));
    PtInLocPolar* p = nullptr;
    // The line gives no name, so the point is found by its class.
    for (PrElList::Node* n = sm_->elements().head(); n; n = n->next)
        if (auto* q = dynamic_cast<PtInLocPolar*>(n->element)) p = q;
    ASSERT_NE(p, nullptr);
    EXPECT_NEAR(p->distanceParam()->getValue(), 1, kTrig);
    EXPECT_NEAR(p->localSlopeParam()->getValue(), 0, kTrig);
}

// ---- constraint nodes ----

TEST_F(ComponentCommandsTest, ConstraintNodeSitsAtTheMeanOfItsNeighbours) {
    // The neighbours at (0, 0) and (2, 4) have their mean at (1, 2).
    sm_->createObjNode(0, 0, 0, 0, "na", nullptr);
    sm_->createObjNode(2, 4, 0, 0, "nb", nullptr);
    ASSERT_TRUE(run("CnsNode n na nb"));
    auto* n = find<ObjNode>("n");
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->nodeKind(), 1);
    EXPECT_NEAR(n->x(), 1, kExact);
    EXPECT_NEAR(n->y(), 2, kExact);
    EXPECT_EQ(n->linkCount(), 2);
    // A link counts at both of its ends: n has two, and na has one from its side.
    EXPECT_EQ(find<ObjNode>("na")->linkCount(), 1);

    // Written coordinates win over the mean: with nb as its one neighbour the node would otherwise
    // sit at (2, 4).
    ASSERT_TRUE(run("CnsNode m 1 2 nb"));
    EXPECT_NEAR(find<ObjNode>("m")->x(), 1, kExact);
    EXPECT_NEAR(find<ObjNode>("m")->y(), 2, kExact);
    EXPECT_EQ(find<ObjNode>("m")->linkCount(), 1);

    // With no neighbours there is no mean to take, and the node stays at the origin.
    ASSERT_TRUE(run("CnsNode k"));
    EXPECT_EQ(find<ObjNode>("k")->x(), 0);
    EXPECT_EQ(find<ObjNode>("k")->linkCount(), 0);
}

TEST_F(ComponentCommandsTest, ConstraintNodeKeepsWhatItMadeBeforeAnUnknownNode) {
    sm_->createObjNode(3, 3, 0, 0, "na", nullptr);
    // The first na is linked before zz is looked up and refused, and that one link stays together
    // with the node.
    EXPECT_EQ(codeOf("CnsNode n na zz na"), 100);
    auto* n = find<ObjNode>("n");
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->linkCount(), 1);
}

// ---- connections ----

TEST_F(ComponentCommandsTest, ConnectFollowsTheClassesInTheirOrder) {
    // The joint starts at (5, 5), away from b1, and without a bar; Connect supplies the bar
    // afterwards.
    ASSERT_TRUE(run("Slj s 5 5"));
    ASSERT_TRUE(run("Connect s b1"));
    EXPECT_EQ(find<SlidingJoint>("s")->bar(), b1_);
    // The order of the two words matters: the same pair is refused here and accepted on the next
    // line. A result of -1 means the line succeeded.
    EXPECT_EQ(codeOf("Connect b1 pt"), 133);   // (bar, point) has no rule
    EXPECT_EQ(codeOf("Connect pt b1"), -1);    // (point, bar) makes a stopper
    ASSERT_TRUE(run("Wheel w2 5 5 1 0"));
    EXPECT_EQ(codeOf("Connect W w2"), -1);
    EXPECT_EQ(codeOf("Connect a W"), 133);
}

// ---- codes ----

struct CodeCase {
    // Refused lines build nothing, so the rows can use the name n again and again. The CnsNode row
    // does leave its node, and so has a name of its own.
    const char* line;
    int code;
};
// The code names the role of the bad word: 104 and 105 are a first and second coordinate, 106 and
// 107 a first and second point, 4 and 5 too few and too many words. A point written after
// coordinates reports 106 even though it takes the second end. Words such as 1.0x and 0x10 are not
// numbers. In "ForceArrow p1 red rel" the last two words do not count as ends, which leaves p1
// alone and gives code 4.
const CodeCase kCodeCases[] = {
    {"Bar p1 zz", 107},
    {"Bar zz p2", 106},
    {"Bar zz 3 4", 106},
    {"Bar p1 3 q", 105},
    {"Bar n zz p2", 106},
    {"Bar n x 0 3 4", 104},
    {"Bar n 0 0 3 y", 105},
    {"Bar n p1 q 4", 104},
    {"Bar n 3 q p1", 105},
    {"Bar n 3 4 zz", 106},
    {"Bar n a 3 4", 106},   // a parameter as the second of four words is read as the point
    {"Bar p1", 4},
    {"Bar n 1 2 3 4 5", 5},
    {"Spring p1 zz", 107},
    {"ForceArrow p1 red rel", 4},
    {"ForceArrow F 0 0 1 1 red green", 5},
    {"Swj q 1", 104},
    {"Swj s 1 q", 105},
    {"ObjNode 1.0x 1", 104},
    {"Rgj r 0x10 1", 104},
    {"Slj s x 2", 104},
    {"Slj 1 y", 105},
    {"Slj s zz", 113},
    {"Slj s 1 2 zz", 113},
    {"Slj 1 2 3 zz", 113},   // four words without a bar last: name, x, y, slope
    {"Slj s 1 2 3 zz", 108},
    {"PoW 1 2 zz", 149},
    {"PoW q 2 W", 104},
    {"PoW n 1 q W", 105},
    {"PoW 1 2 b1", 149},
    {"PiLP 1 0 zz a", 100},
    {"PiLP 1 0 p1 zz", 136},
    {"PiLP 1 0 p1 3", 136},   // a number is no direction
    {"PiLP n 1 q p1 a", 105},
    {"Wheel q 0 1 0", 104},
    {"Wheel 0 q 1 0", 105},
    {"Wheel 0 0 r 0", 120},
    {"Wheel w 0 0 1 q", 114},
    {"Connect zz p1", 11},
    {"Connect p1 zz", 12},
    {"Connect b1 pt", 133},
    {"CnsNode n1 zz", 100},
    {"Connect p1", 4},
};

TEST_F(ComponentCommandsTest, BadWordsReportTheirCodeAndBuildNothing) {
    for (const CodeCase& c : kCodeCases) {
        SCOPED_TRACE(c.line);
        const int before = sm_->elements().count();
        // A line that wrongly succeeds gives -1 and fails here as well.
        EXPECT_EQ(codeOf(c.line), c.code);
        // a constraint node stays when a listed node is unknown
        const bool keepsNode = std::string(c.line).rfind("CnsNode", 0) == 0;
        if (!keepsNode) {
            EXPECT_EQ(sm_->elements().count(), before);
        }
    }
}

// ---- the text save reads back ----

TEST_F(ComponentCommandsTest, SavedComponentsReadBackIntoAFreshDrawing) {
    // These lines add to the fixture's elements, so the save also has to carry p1, p2, b1, W and
    // a, which several of them refer to.
    for (const char* line :
         {"Bar c1 p1 p2", "Bar c2 3 4 p1", "Bar c3 0 0 3 4", "Spring s p2 7 7",
          "PiezoStick z 0 0 1 0", "LinDrv l 1 1 p2", "GenevaMec4 g 10 0 13 0",
          "ForceArrow F1 p1 2 3 red rel", "ForceArrow F2 2 3 p2", "Slj sl 0.5 3 b1",
          "PoB pb 4 4 30", "Slj ah 3 3 45", "Fix ah.axis", "Rgj r 2 2", "ObjNode o 1 1", "CnsNode n o", "PoW w1 1 3 W",
          "PiLP q1 2 2 p1 a"})
        ASSERT_TRUE(run(line)) << line;
    const std::string path = "components.txt";
    FILE* file = std::fopen(path.c_str(), "w");
    ASSERT_NE(file, nullptr);
    sm_->writeModelText(file);
    // Closing writes out the buffered text; the reader opens the same path afterwards.
    std::fclose(file);

    // Starts without the fixture's elements, so whatever is found in it below came from the file.
    SymbolManager fresh;
    InternalSymbolCommander reader(&fresh);
    ::testing::internal::CaptureStderr();
    const bool loaded = reader.executeCommandLine(("LoadFile " + path).c_str());
    const std::string err = ::testing::internal::GetCapturedStderr();
    std::ifstream saved(path);
    std::stringstream text;
    text << saved.rdbuf();
    // A failed load shows the reported error and the whole saved text, since the bad line may
    // stand anywhere in it.
    ASSERT_TRUE(loaded) << err << "\n" << text.str();

    for (const char* name : {"c1", "c2", "c3", "s", "z", "l", "F1", "F2"}) {
        SCOPED_TRACE(name);
        auto* before = dynamic_cast<SymbolLineSeg*>(sm_->findElement(name));
        auto* after = dynamic_cast<SymbolLineSeg*>(fresh.findElement(name));
        ASSERT_TRUE(before && after);
        // Both pointers have the base type, so typeid on the objects compares the real classes; a
        // spring that came back as a bar would fail here.
        EXPECT_EQ(typeid(*before), typeid(*after));
        expectEnds(after, before->firstPoint()->x(), before->firstPoint()->y(),
                   before->secondPoint()->x(), before->secondPoint()->y());
    }
    // Equal coordinates do not prove a joint, so the connections are checked separately, in the
    // new drawing's own points.
    auto* c1 = dynamic_cast<SimpleBar*>(fresh.findElement("c1"));
    EXPECT_NE(fresh.findPoint("p1")->findConnection(c1->firstPoint()), nullptr);
    EXPECT_NE(fresh.findPoint("p2")->findConnection(c1->secondPoint()), nullptr);
    auto* f2 = dynamic_cast<ForceArrow*>(fresh.findElement("F2"));
    EXPECT_NE(fresh.findPoint("p2")->findConnection(f2->secondPoint()), nullptr);
    EXPECT_TRUE(dynamic_cast<ForceArrow*>(fresh.findElement("F1"))->isRelative());
    EXPECT_NE(dynamic_cast<GenevaMec*>(fresh.findElement("g")), nullptr);

    auto* sl = dynamic_cast<SlidingJoint*>(fresh.findElement("sl"));
    ASSERT_NE(sl, nullptr);
    // The bar must be the new drawing's b1, not the fixture's.
    EXPECT_EQ(sl->bar(), fresh.findBar("b1"));
    auto* pb = dynamic_cast<SlidingJoint*>(fresh.findElement("pb"));
    ASSERT_NE(pb, nullptr);
    // pb is locked with a free axis and ah is the opposite, so a save that mixed up the two
    // properties would fail on one of them.
    EXPECT_TRUE(pb->isLocked());
    EXPECT_FALSE(pb->isAxisFixed());
    // Entered as 30 degrees. The save and the reader must agree on the unit for pi/6 to come back.
    EXPECT_NEAR(pb->angle(), kPi / 6, kTrig);
    auto* ah = dynamic_cast<SlidingJoint*>(fresh.findElement("ah"));
    ASSERT_NE(ah, nullptr);
    EXPECT_TRUE(ah->isAxisFixed());
    EXPECT_FALSE(ah->isLocked());
    EXPECT_NE(dynamic_cast<RigidJoint*>(fresh.findElement("r")), nullptr);
    EXPECT_EQ(dynamic_cast<ObjNode*>(fresh.findElement("n"))->linkCount(), 1);
    EXPECT_NEAR(fresh.findWheel("W")->referenceDirection()->getValue(), 0.5, kExact);
    for (const char* name : {"w1", "q1"}) {
        auto* p = dynamic_cast<PtInLocPolar*>(fresh.findElement(name));
        ASSERT_NE(p, nullptr) << name;
        // The written position is the reference here, so the reloaded points must match in the
        // plane and not merely in their stored distance and angle.
        EXPECT_NEAR(p->x(), sm_->findPoint(name)->x(), kTrig);
        EXPECT_NEAR(p->y(), sm_->findPoint(name)->y(), kTrig);
    }
}

}  // namespace
