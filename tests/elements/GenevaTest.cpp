// tests/elements/GenevaTest.cpp
//
// The Geneva drive: its construction, its command line, its symbol, its deletion, and its motion
// through the real solver, compared with the closed form of a four-slot Geneva wheel.
#include "elements/GenevaMec.h"
#include "elements/SimpleSpring.h"

#include "drawing/RecordingDrawAssistant.h"
#include "elements/SwivelJoint.h"
#include "elements/SymbolCircle.h"
#include "elements/SymbolLine.h"
#include "elements/SymbolParam.h"
#include "elements/SymbolPoint.h"
#include "planar/CNCondCnssHandlerND.h"
#include "planar/cs_2d.h"
#include "planar/netDescr.h"
#include "support/WrittenText.h"
#include "symbols/SymbolManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using kelo::test::RecordingDrawAssistant;
using kelo::test::writtenBy;

namespace {

constexpr double kPi = 3.141592653589793;
// The solver solves this construction exactly (lines through points, a tangent): what is left
// is round-off of a few ulps.
constexpr double kExact = 1e-9;

const char* const kSubElements[] = {".axis1",   ".axis2",   ".drvLn",     ".hlpLn",  ".drvPt",
                                    ".hlpAgl1", ".hlpAgl2", ".drvCircle", ".gnvSwj", ".drvSwj"};

double wrapQuarterTurn(double a) {   // into (-pi/4, pi/4]
    return a - kPi / 2 * std::ceil((a - kPi / 4) / (kPi / 2));
}
double wrapTurn(double a) {   // into (-pi, pi]
    return a - 2 * kPi * std::ceil((a - kPi) / (2 * kPi));
}

class GenevaTest : public ::testing::Test {
protected:
    RecordingDrawAssistant da;
    SymbolManager doc;

    void SetUp() override { doc.setDrawAssistant(&da); }

    cs_2d& solver() { return *dynamic_cast<cs_2d*>(doc.solver()); }
    unsigned descriptionCount() {
        return solver().constraintList().count() + solver().identityList().count();
    }
};

// ---- construction ----

TEST_F(GenevaTest, BuildsPinAtCrankRadiusOnTheCentreLineWithHiddenConstruction) {
    const int before = GenevaMec::nextNumber;
    auto* g = new GenevaMec(1, 1, 4, 5, &doc, nullptr);   // L = 5
    EXPECT_EQ(std::string(g->name()), "gMec" + std::to_string(before));
    for (const char* suffix : kSubElements) {
        PrincipleElement* e = doc.findElement((g->ownName() + suffix).c_str());
        ASSERT_NE(e, nullptr) << suffix;
        EXPECT_EQ(e->parent(), g) << suffix;
    }
    const double k = 1 / std::sqrt(2.0);
    EXPECT_NEAR(g->pin()->x(), k * 1 + (1 - k) * 4, kExact);
    EXPECT_NEAR(g->pin()->y(), k * 1 + (1 - k) * 5, kExact);
    EXPECT_NEAR(g->pinCircle()->radius(), 5 * k, kExact);
    EXPECT_NEAR(std::fabs(wrapTurn(g->slotAxis2()->angle() - g->slotAxis1()->angle())), kPi / 2,
                kExact);
    EXPECT_NEAR(g->slotAxis2()->signedDistance(1, 1), 0.0, kExact);
    EXPECT_EQ(g->lengthParam()->isFixed(), 1);
    EXPECT_EQ(g->wheelBearing()->connectionCount(), 1);
    EXPECT_EQ(g->crankBearing()->connectionAt(0), g->secondPoint());
    EXPECT_EQ(solver().condHandler().count(), 7);
    for (PrincipleElement* e : {static_cast<PrincipleElement*>(g->firstPoint()),
                                static_cast<PrincipleElement*>(g->pin()),
                                static_cast<PrincipleElement*>(g->slotAxis1()),
                                static_cast<PrincipleElement*>(g->helperLine()),
                                static_cast<PrincipleElement*>(g->pinCircle()->center())})
        EXPECT_EQ(e->isHidden(), 1) << e->name();
    g->showHide(0);
    EXPECT_EQ(g->pinCircle()->isHidden(), 0);
    EXPECT_EQ(g->crankLine()->isHidden(), 0);
    g->showHide(0);
    EXPECT_EQ(g->pinCircle()->isHidden(), 1);
}

TEST(GenevaWithoutOwner, IsBuiltWithoutConstraintsAndWritesCoordinates) {
    auto* g = new GenevaMec(0, 0, 2, 0, "free", nullptr, nullptr);
    EXPECT_EQ(g->isValid(), 1);
    EXPECT_NEAR(g->pin()->x(), 2 - std::sqrt(2.0), kExact);
    g->draw();
    EXPECT_EQ(writtenBy([&](FILE* f) { g->writeCommand(f); }),
              "GenevaMec4 free 0.000000 0.000000 2.000000 0.000000\n");
    delete g;
}

// ---- command line ----

// The line is one the command reader reads back; the drive's own bearings make their
// connections again, so a "Connect" for them would fail on reload.
TEST_F(GenevaTest, WritesOutsideJointsOrCoordinatesAndNoConnectForItsOwnBearings) {
    auto* g = new GenevaMec(0, 0, 2, 0, "gm", &doc, nullptr);
    EXPECT_EQ(writtenBy([&](FILE* f) { EXPECT_TRUE(g->writeCommand(f)); }),
              "GenevaMec4 gm 0.000000 0.000000 2.000000 0.000000\n");

    auto* j = new SwivelJoint(2, 0, "j", &doc, nullptr);
    ASSERT_EQ(j->connect(g->secondPoint()), 1);
    const std::string text = writtenBy([&](FILE* f) { doc.writeModelText(f); });
    EXPECT_NE(text.find("Swj j 2.000000 0.000000\nGenevaMec4 gm 0.000000 0.000000 j\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("Connect"), std::string::npos) << text;
}

TEST_F(GenevaTest, WaitsForAnUnwrittenOutsideJoint) {
    auto* g = new GenevaMec(0, 0, 2, 0, "gm", &doc, nullptr);
    auto* j = new SwivelJoint(0, 0, "j", &doc, nullptr);
    j->connect(g->firstPoint());
    bool answer = true;
    EXPECT_EQ(writtenBy([&](FILE* f) { answer = g->writeCommand(f); }), "");
    EXPECT_FALSE(answer);
}

// ---- symbol ----

// L = 10 sqrt 2 makes the unit s (a tenth of the crank radius) 1; wheel at the origin, crank
// pointing along +x, so every frame is the world frame.
TEST_F(GenevaTest, DrawsSlotsRimsPinAndLockingDisc) {
    const double L = 10 * std::sqrt(2.0);
    auto* g = new GenevaMec(0, 0, L, 0, "gm", &doc, nullptr);
    da.clearLog();
    g->draw();
    EXPECT_EQ(da.linesOf("drawLine").size(), 21u);   // 4 slots of 5 strokes, the arm
    const double alpha = std::acos((1.03 * 1.03 - 0.64 + 2) / (2 * 1.03 * std::sqrt(2.0)));
    const double beta = std::acos((1.03 * 1.03 - 0.64 - 2) / std::sqrt(2.0) * 0.625);
    using kelo::test::fmtCall;
    const std::vector<std::string> arcs = {
        fmtCall("drawArc", {10, 10, 8, -kPi / 2, -kPi}),
        fmtCall("drawArc", {10, -10, 8, kPi / 2, kPi}),
        fmtCall("drawArc", {-10, -10, 8, kPi / 2, 0}),
        fmtCall("drawArc", {-10, 10, 8, -kPi / 2, 0}),
        fmtCall("drawArc", {0, 0, 10.3, alpha, -alpha}),
        fmtCall("drawArc", {L, 0, 8, beta, -beta}),
    };
    EXPECT_EQ(da.linesOf("drawArc"), arcs);
    EXPECT_EQ(da.linesOf("drawCircle"),
              std::vector<std::string>{fmtCall("drawCircle", {L - 10, 0, 1, 0, 0})});
    const auto lines = da.linesOf("drawLine");
    EXPECT_EQ(lines.front(), fmtCall("drawLine", {-2, 10, -1, 10, 2}));
    EXPECT_EQ(lines.back(), fmtCall("drawLine", {L - 9, 0, 10.3, 0, 2}));
}

// ---- deletion ----

TEST_F(GenevaTest, DeletingTheDriveOrAVitalPartRemovesAllOfItAndItsConstraints) {
    for (const char* victim : {"gm", "gm.drvPt", "gm.hlpAgl1", "gm.drvCircle.rad", "gm.pt1"}) {
        const unsigned before = descriptionCount();
        auto* g = new GenevaMec(0, 0, 2, 0, "gm", &doc, nullptr);
        g->crankLine()->directionParam()->setValue(0.3, 2);   // switch some conditions on
        PrincipleElement* e = doc.findElement(victim);
        ASSERT_NE(e, nullptr) << victim;
        doc.removeElement(e);
        EXPECT_EQ(doc.findElement("gm"), nullptr) << victim;
        for (const char* suffix : kSubElements)
            EXPECT_EQ(doc.findElement((std::string("gm") + suffix).c_str()), nullptr) << victim;
        EXPECT_EQ(descriptionCount(), before) << victim;
        EXPECT_EQ(solver().condHandler().count(), 0) << victim;
    }
}

// Pin outside the reach, wheel turned to the positive side: only "ccns6" rules, axis1 touches
// the pin circle, and with both centres fixed nothing can turn the wheel.
TEST_F(GenevaTest, OutsideTheReachOnlyTheTangentLocksTheWheel) {
    auto* g = new GenevaMec(0, 0, 2, 0, "gm", &doc, nullptr);
    g->setFixed(1);
    for (int deg = 5; deg <= 180; deg += 5)
        g->crankLine()->directionParam()->setValue(deg * kPi / 180, 2);
    ASSERT_GT(g->wheelAngle()->getValue(), 0.0);
    CNCondCnssHandlerND& handler = solver().condHandler();
    ASSERT_EQ(handler.count(), 7);
    for (int i = 0; i < handler.count(); ++i) {
        const bool lockEntry = std::string(handler.entryAt(i)->name()) == "ccns6";
        EXPECT_EQ(handler.entryAt(i)->thenDescriptions()[0]->isActive(), lockEntry ? 1 : 0)
            << handler.entryAt(i)->name();
    }
    EXPECT_NEAR(std::fabs(g->slotAxis1()->signedDistance(2, 0)), std::sqrt(2.0), kExact);

    const double locked = g->slotAxis1()->angle();
    g->slotAxis1()->directionParam()->setValue(locked + 0.5, 2);
    EXPECT_NEAR(g->slotAxis1()->angle(), locked, kExact);
}

// ---- motion ----

// Classical four-slot Geneva kinematics, in the frame of the centre line (wheel centre at the
// origin, crank centre at (L, 0)): with the crank turned by psi from the centre line, the pin is
// at (L - R cos psi, -R sin psi) and lies within the wheel's reach (distance <= R) exactly while
// |psi| <= 45 degrees. Then the slot through the pin has the angle atan2(-R sin psi,
// L - R cos psi); otherwise the wheel is locked with its slots at 45 degrees to the centre line.
// Slots repeat every quarter turn, so angles are compared modulo 90 degrees; the wheel's whole
// turn, followed step by step, must be one quarter turn per crank turn against the crank.
struct MotionCase {
    const char* name;
    double x1, y1;       // wheel centre
    double L, frameDeg;  // centre distance and direction of the crank centre
    double stepDeg;      // crank step; 360 / step whole steps per turn
    int turns;
};
void PrintTo(const MotionCase& c, std::ostream* out) { *out << c.name; }
const MotionCase kMotionCases[] = {
    {"along_x_5deg_steps_hit_the_engagement_edges", 0, 0, 2, 0, 5, 3},
    {"turned_and_shifted_8deg_steps", 1, -0.5, 3, 30, 8, 3},
    {"crank_turned_backwards_4deg", -2, 1, 1.5, 200, -4, 2},
};

class GenevaMotionTest : public ::testing::TestWithParam<MotionCase> {
protected:
    RecordingDrawAssistant da;
    SymbolManager doc;
};

TEST_P(GenevaMotionTest, WheelFollowsThePinInTheSlotAndIsLockedOutsideIt) {
    const MotionCase& c = GetParam();
    const double frame = c.frameDeg * kPi / 180;
    const double x2 = c.x1 + c.L * std::cos(frame), y2 = c.y1 + c.L * std::sin(frame);
    const double R = c.L / std::sqrt(2.0);
    doc.setDrawAssistant(&da);
    auto* g = new GenevaMec(c.x1, c.y1, x2, y2, "gm", &doc, nullptr);
    g->setFixed(1);   // both centres stay put
    SymbolParam* crank = g->crankLine()->directionParam();
    const double crank0 = crank->getValue();
    ASSERT_NEAR(wrapTurn(crank0 - frame), 0.0, kExact);

    const int stepsPerTurn = static_cast<int>(std::lround(360 / std::fabs(c.stepDeg)));
    double wheelTurn = 0.0;   // the wheel's angle followed through every step
    double lastAxis = g->slotAxis1()->angle();
    bool lastInReach = true;
    for (int i = 1; i <= c.turns * stepsPerTurn; ++i) {
        const double psi = i * c.stepDeg * kPi / 180;
        crank->setValue(crank0 + psi, 2);
        SCOPED_TRACE("step " + std::to_string(i));

        // The pin, in the centre-line frame.
        const double px = c.L - R * std::cos(psi), py = -R * std::sin(psi);
        const double cf = std::cos(frame), sf = std::sin(frame);
        ASSERT_NEAR(g->pin()->x(), c.x1 + px * cf - py * sf, kExact);
        ASSERT_NEAR(g->pin()->y(), c.y1 + px * sf + py * cf, kExact);

        const bool inReach = std::cos(psi) >= 1 / std::sqrt(2.0) - 1e-12;
        const double slot = inReach ? std::atan2(py, px) : kPi / 4;
        const double axis = g->slotAxis1()->angle();
        ASSERT_NEAR(wrapQuarterTurn(axis - frame - slot), 0.0, kExact);
        if (!inReach && !lastInReach) {
            ASSERT_NEAR(wrapTurn(axis - lastAxis), 0.0, kExact);   // locked
        }
        wheelTurn += wrapTurn(axis - lastAxis);
        lastAxis = axis;
        lastInReach = inReach;
        if (i % stepsPerTurn == 0) {
            const double turns = i / stepsPerTurn;
            ASSERT_NEAR(wheelTurn, -std::copysign(kPi / 2, c.stepDeg) * turns, kExact);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, GenevaMotionTest, ::testing::ValuesIn(kMotionCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The spring shares nothing with the drive; a distribution of its DOF that gives no plan must not
// end the search before the drive's distributions are tried.
TEST_F(GenevaTest, AnUnrelatedSpringDoesNotKeepTheDriveFromSolving) {
    auto* g = new GenevaMec(30, 0, 34, 0, "gm", &doc, nullptr);
    new SimpleSpring(0, 20, 3, 24, "sp", &doc, nullptr);
    const double pinX = g->pin()->x();
    const double pinY = g->pin()->y();
    // The search passes many distributions; a slow build must not trip the search's clock.
    solver().setWatchdogLimit(1e6);
    EXPECT_EQ(doc.solver()->makeConsistent(nullptr), 1);
    EXPECT_NEAR(g->pin()->x(), pinX, kExact);
    EXPECT_NEAR(g->pin()->y(), pinY, kExact);
}

}  // namespace
