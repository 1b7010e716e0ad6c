// tests/elements/MechanismTest.cpp
//
// Whole linkages built from the drawing's own elements (swivel and sliding joints, bars, a linear
// drive) and driven through the owner's real solver as the user drives them: every step must be
// accepted and land on the closed form of the linkage, on the branch it started on, and a step
// past a stop must be refused without moving anything.
#include "elements/LinearDriver.h"
#include "elements/SimpleBar.h"
#include "elements/SlidingJoint.h"
#include "elements/SwivelJoint.h"
#include "elements/SymbolLine.h"
#include "elements/SymbolParam.h"
#include "symbols/SymbolManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRadPerDeg = kPi / 180.0;

// Every expected position is a short closed form (two circles meeting, a circle meeting a line),
// good to about 1e-15; a drift or a jump to the mirror branch shows far above this, while the
// solver's own zero tolerance (1e-7) is never what is measured.
constexpr double kSamePosition = 1e-9;

struct Point {
    double x;
    double y;
};

// The point at distance r1 from p and r2 from q, left of p -> q. With e = |q - p| the chord foot
// lies a = (r1² - r2² + e²) / (2e) from p, the half-chord is h = sqrt(r1² - a²).
Point circlesMeetLeft(Point p, Point q, double r1, double r2)
{
    const double ex = q.x - p.x;
    const double ey = q.y - p.y;
    const double e = std::hypot(ex, ey);
    const double a = (r1 * r1 - r2 * r2 + e * e) / (2.0 * e);
    const double h = std::sqrt(r1 * r1 - a * a);
    return {p.x + (a * ex - h * ey) / e, p.y + (a * ey + h * ex) / e};
}

// (q - p) × (r - p): positive when r lies left of p -> q.
double cross(Point p, Point q, Point r)
{
    return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
}

Point at(const SymbolPoint* p)
{
    return {p->x(), p->y()};
}

void expectAt(const SymbolPoint* p, Point expected, const std::string& where)
{
    EXPECT_NEAR(p->x(), expected.x, kSamePosition) << where << " " << p->name();
    EXPECT_NEAR(p->y(), expected.y, kSamePosition) << where << " " << p->name();
}

// Every linkage turns a crank of length 1 about the fixed joint A at the origin:
// B = (cos t, sin t). The second bar joins B to the joint C.
//
// Four-bar: ground A (0, 0) - D (4, 0), coupler B-C 3.5, rocker C-D 3. A Grashof crank-rocker
// (1 + 4 <= 3.5 + 3), so the crank turns fully; |B - D| stays in [3, 5], inside (0.5, 6.5) where
// the coupler and rocker circles cross twice, so C never meets a dead point. C stays left of
// B -> D (above the ground).
//
// Slider-crank: rod B-C 3; C is a swivel joint on a slider S that runs on the fixed guide y = e
// from (0, e) to (6, e). With |e| + 1 < 3 the rod never stands across the guide, so C stays
// right of B: C = (B.x + sqrt(9 - (e - B.y)²), e), and C.x stays in [1.9, 4.1], between the
// guide's ends.
//
// Slotted lever: a lever of 4 turns about the fixed joint O (0, -2); the slider S on it carries
// the crank end B (no second bar, C is B). As |B - O| stays in [1, 3], S never reaches the
// lever's ends; the lever points from O towards B: its end E = O + 4 (B - O) / |B - O|.
constexpr double kCrank = 1.0;
constexpr Point kGroundA{0.0, 0.0};
constexpr Point kGroundD{4.0, 0.0};
constexpr double kCoupler = 3.5;
constexpr double kRocker = 3.0;
constexpr double kRod = 3.0;
constexpr double kGuideStartX = 0.0;
constexpr double kGuideEndX = 6.0;
constexpr Point kLeverPivot{0.0, -2.0};
constexpr double kLever = 4.0;

struct MechanismCase {
    const char* name;
    enum Kind { FourBar, SliderCrank, SlottedLever } kind;
    double offset;     // slider-crank: the guide's height e
    double startRad;   // the crank angle the linkage is drawn at
    double stepDeg;    // signed crank step, at most 10 degrees
};
void PrintTo(const MechanismCase& c, std::ostream* out) { *out << c.name; }

const MechanismCase kMechanismCases[] = {
    {"four_bar_forward", MechanismCase::FourBar, 0.0, 0.3, 10.0},
    // Drawn with the crank pointing back left: its axis starts beyond pi/2.
    {"four_bar_backward_from_left", MechanismCase::FourBar, 0.0, 2.5, -7.5},
    {"slider_crank_centred", MechanismCase::SliderCrank, 0.0, 0.3, 10.0},
    {"slider_crank_offset", MechanismCase::SliderCrank, 0.5, 0.3, 10.0},
    {"slider_crank_offset_backward", MechanismCase::SliderCrank, -0.5, -2.0, -10.0},
    // The bar the slider runs on turns with the crank.
    {"slotted_lever", MechanismCase::SlottedLever, 0.0, 0.3, 10.0},
};

Point crankAt(double t)
{
    return {kGroundA.x + kCrank * std::cos(t), kGroundA.y + kCrank * std::sin(t)};
}

// The joint C of the case's linkage for the crank end b.
Point jointCAt(const MechanismCase& k, Point b)
{
    switch (k.kind) {
    case MechanismCase::FourBar: return circlesMeetLeft(b, kGroundD, kCoupler, kRocker);
    case MechanismCase::SliderCrank: {
        const double dy = k.offset - b.y;
        return {b.x + std::sqrt(kRod * kRod - dy * dy), k.offset};
    }
    case MechanismCase::SlottedLever: return b;
    }
    return b;
}

Point leverEndAt(Point b)
{
    const double r = std::hypot(b.x - kLeverPivot.x, b.y - kLeverPivot.y);
    return {kLeverPivot.x + kLever * (b.x - kLeverPivot.x) / r,
            kLeverPivot.y + kLever * (b.y - kLeverPivot.y) / r};
}

// The linkage as the user builds it: a joint at each bar end, each end connected to its joint.
class Linkage {
public:
    Linkage(SymbolManager& doc, const MechanismCase& k, double guideEndX = kGuideEndX) : k_(k)
    {
        const Point b = crankAt(k.startRad);
        const Point c = jointCAt(k, b);
        a_ = fixedJoint(doc, "A", kGroundA);
        b_ = new SwivelJoint(b.x, b.y, "B", &doc, nullptr);
        crank_ = bar(doc, "crank", a_, b_);
        switch (k.kind) {
        case MechanismCase::FourBar:
            c_ = new SwivelJoint(c.x, c.y, "C", &doc, nullptr);
            coupler_ = bar(doc, "coupler", b_, c_);
            d_ = fixedJoint(doc, "D", kGroundD);
            bar(doc, "rocker", c_, d_);
            break;
        case MechanismCase::SliderCrank:
            c_ = new SwivelJoint(c.x, c.y, "C", &doc, nullptr);
            coupler_ = bar(doc, "rod", b_, c_);
            guide_ = new SimpleBar(kGuideStartX, k.offset, guideEndX, k.offset, "guide", &doc,
                                   nullptr);
            guide_->toggleFixed();
            // The rod reaches the slider through a swivel joint: joined to the slider directly,
            // its end would keep its angle to the guide and the crank could not turn.
            slider_ = new SlidingJoint(c.x, c.y, 0.0, guide_, "S", &doc, nullptr);
            EXPECT_EQ(slider_->connect(c_), 1);
            break;
        case MechanismCase::SlottedLever: {
            c_ = b_;
            d_ = fixedJoint(doc, "O", kLeverPivot);
            const Point e = leverEndAt(b);
            guide_ = new SimpleBar(kLeverPivot.x, kLeverPivot.y, e.x, e.y, "lever", &doc, nullptr);
            EXPECT_EQ(d_->connect(guide_->firstPoint()), 1);
            ends_.emplace_back(d_, guide_->firstPoint());
            slider_ = new SlidingJoint(b.x, b.y, 0.0, guide_, "S", &doc, nullptr);
            EXPECT_EQ(slider_->connect(b_), 1);
            break;
        }
        }
    }

    SymbolParam* drive() const { return crank_->axis()->directionParam(); }
    SimpleBar* coupler() const { return coupler_; }
    const SwivelJoint* b() const { return b_; }
    const SwivelJoint* c() const { return c_; }
    const SlidingJoint* slider() const { return slider_; }

    // Every joint, and every bar end on its joint, at the closed form for the crank angle t, and
    // the linkage on the branch it was drawn on.
    void expectAtCrankAngle(double t, const std::string& where) const
    {
        const Point b = crankAt(t);
        const Point c = jointCAt(k_, b);
        expectAt(a_, kGroundA, where);
        expectAt(b_, b, where);
        expectAt(c_, c, where);
        for (const auto& [joint, end] : ends_)
            expectAt(end, at(joint), where);
        switch (k_.kind) {
        case MechanismCase::FourBar:
            expectAt(d_, kGroundD, where);
            EXPECT_GT(cross(at(b_), at(d_), at(c_)), 0.0) << where << ": C crossed B -> D";
            break;
        case MechanismCase::SliderCrank:
            expectAt(slider_, c, where);
            EXPECT_NEAR(slider_->distanceParam()->getValue(), c.x - kGuideStartX, kSamePosition)
                << where;
            EXPECT_GT(c_->x(), b_->x()) << where << ": the slider crossed to the crank's left";
            break;
        case MechanismCase::SlottedLever: {
            const Point e = leverEndAt(b);
            expectAt(d_, kLeverPivot, where);
            expectAt(slider_, b, where);
            expectAt(guide_->secondPoint(), e, where);
            EXPECT_NEAR(slider_->distanceParam()->getValue(),
                        std::hypot(b.x - kLeverPivot.x, b.y - kLeverPivot.y), kSamePosition)
                << where;
            const Point o = kLeverPivot;
            EXPECT_GT((e.x - o.x) * (b.x - o.x) + (e.y - o.y) * (b.y - o.y), 0.0)
                << where << ": the lever turned away from the crank";
            break;
        }
        }
    }

private:
    SwivelJoint* fixedJoint(SymbolManager& doc, const char* name, Point p)
    {
        auto* joint = new SwivelJoint(p.x, p.y, name, &doc, nullptr);
        joint->toggleFixed();
        return joint;
    }

    SimpleBar* bar(SymbolManager& doc, const char* name, SwivelJoint* from, SwivelJoint* to)
    {
        auto* bar = new SimpleBar(from->x(), from->y(), to->x(), to->y(), name, &doc, nullptr);
        EXPECT_EQ(from->connect(bar->firstPoint()), 1);
        EXPECT_EQ(to->connect(bar->secondPoint()), 1);
        ends_.emplace_back(from, bar->firstPoint());
        ends_.emplace_back(to, bar->secondPoint());
        return bar;
    }

    MechanismCase k_;
    SwivelJoint* a_ = nullptr;
    SwivelJoint* b_ = nullptr;
    SwivelJoint* c_ = nullptr;
    SwivelJoint* d_ = nullptr;
    SimpleBar* crank_ = nullptr;
    SimpleBar* coupler_ = nullptr;
    SimpleBar* guide_ = nullptr;
    SlidingJoint* slider_ = nullptr;
    std::vector<std::pair<const SymbolPoint*, const SymbolPoint*>> ends_;   // joint, bar end
};

class MechanismDriveTest : public ::testing::TestWithParam<MechanismCase> {};

TEST_P(MechanismDriveTest, CrankTurnFollowsTheClosedFormOnOneBranch)
{
    const MechanismCase& k = GetParam();
    SymbolManager doc;
    Linkage linkage(doc, k);
    linkage.expectAtCrankAngle(k.startRad, "start");
    ASSERT_FALSE(HasFailure());
    const int steps = static_cast<int>(std::lround(360.0 / std::fabs(k.stepDeg)));
    for (int i = 1; i <= steps && !HasFailure(); ++i) {
        const double t = k.startRad + i * k.stepDeg * kRadPerDeg;
        const std::string where = "step " + std::to_string(i);
        linkage.drive()->setValue(t, 2);
        ASSERT_NEAR(linkage.drive()->getValue(), t, kSamePosition) << where << " refused";
        linkage.expectAtCrankAngle(t, where);
    }
}

INSTANTIATE_TEST_SUITE_P(Linkages, MechanismDriveTest, ::testing::ValuesIn(kMechanismCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A deleted coupler must take its constraints out of the solver: the crank then turns alone and
// the rocker side stays where it was. Half a turn puts B 5.3 from where C stands, beyond the
// coupler's 3.5, so a constraint left behind would move C or refuse the step.
TEST(MechanismEditTest, DeletingTheCouplerFreesTheCrank)
{
    const MechanismCase& k = kMechanismCases[0];
    SymbolManager doc;
    Linkage linkage(doc, k);
    const Point c0 = at(linkage.c());
    doc.removeElement(linkage.coupler());
    const double t = k.startRad + kPi;
    linkage.drive()->setValue(t, 2);
    ASSERT_NEAR(linkage.drive()->getValue(), t, kSamePosition);
    expectAt(linkage.b(), crankAt(t), "after the deletion");
    expectAt(linkage.c(), c0, "after the deletion");
}

// The centred slider-crank on a guide that ends at x = 3.5, drawn at crank angle 2 (C.x = 2.44)
// and turned forward by 10 degrees: C first runs left to 2, then right; the step that would put
// it past the guide's end (from 3.45 to 3.61) is refused and leaves the linkage where it was.
TEST(MechanismEditTest, SliderStopsAtTheEndOfItsGuide)
{
    constexpr double kShortGuideEndX = 3.5;
    const MechanismCase k{"short_guide", MechanismCase::SliderCrank, 0.0, 2.0, 10.0};
    SymbolManager doc;
    Linkage linkage(doc, k, kShortGuideEndX);
    double last = k.startRad;
    for (int i = 1; i <= 36; ++i) {
        const double t = k.startRad + i * k.stepDeg * kRadPerDeg;
        const std::string where = "step " + std::to_string(i);
        linkage.drive()->setValue(t, 2);
        if (jointCAt(k, crankAt(t)).x >= kShortGuideEndX) {
            EXPECT_NEAR(linkage.drive()->getValue(), last, kSamePosition) << where;
            linkage.expectAtCrankAngle(last, where + " (refused)");
            return;
        }
        ASSERT_NEAR(linkage.drive()->getValue(), t, kSamePosition) << where;
        linkage.expectAtCrankAngle(t, where);
        last = t;
    }
    ADD_FAILURE() << "the slider never reached the guide's end";
}

// A rocker arm A-B of 2 about the fixed joint A (0, 0), pushed by a linear drive from the fixed
// joint D (3, 0) to B. Drawn with B at (0, 2), the drive is sqrt(13) long, its piston 2/3 of
// that, so it may take any length L in [p, 2p] = [2.4037, 4.8074], inside the arm's reach
// [1, 5]; B then lies 2 from A and L from D, above the ground. The drive is stepped by 0.1 out
// to its upper limit and back in to its lower one: the last steps inside each limit are
// accepted (they stay 0.0018 clear of it, far above the solver's tolerance), the first ones
// beyond are refused and leave the linkage where it was.
TEST(MechanismEditTest, LinearDriveStopsAtItsLengthLimits)
{
    constexpr double kArm = 2.0;
    constexpr Point kDriveBase{3.0, 0.0};
    constexpr double kLengthStep = 0.1;
    SymbolManager doc;
    auto* a = new SwivelJoint(kGroundA.x, kGroundA.y, "A", &doc, nullptr);
    auto* d = new SwivelJoint(kDriveBase.x, kDriveBase.y, "D", &doc, nullptr);
    auto* b = new SwivelJoint(0.0, kArm, "B", &doc, nullptr);
    a->toggleFixed();
    d->toggleFixed();
    auto* arm = new SimpleBar(a->x(), a->y(), b->x(), b->y(), "arm", &doc, nullptr);
    auto* drive = new LinearDriver(d->x(), d->y(), b->x(), b->y(), "drive", &doc, nullptr);
    ASSERT_EQ(a->connect(arm->firstPoint()), 1);
    ASSERT_EQ(b->connect(arm->secondPoint()), 1);
    ASSERT_EQ(d->connect(drive->firstPoint()), 1);
    ASSERT_EQ(b->connect(drive->secondPoint()), 1);
    const double piston = drive->pistonLength()->getValue();
    ASSERT_NEAR(piston, 2.0 / 3.0 * std::sqrt(13.0), kSamePosition);

    SymbolParam* length = drive->lengthParam();
    int refused = 0;
    for (const double sense : {1.0, -1.0}) {
        for (int i = 0; i < 30; ++i) {
            const double before = length->getValue();
            const double wanted = before + sense * kLengthStep;
            const bool inside = wanted >= piston && wanted <= 2.0 * piston;
            const double expected = inside ? wanted : before;
            const std::string where = "length " + std::to_string(wanted);
            length->setValue(wanted, 2);
            ASSERT_NEAR(length->getValue(), expected, kSamePosition) << where;
            EXPECT_NEAR(drive->length(), expected, kSamePosition) << where;
            expectAt(b, circlesMeetLeft(kGroundA, kDriveBase, kArm, expected), where);
            expectAt(arm->secondPoint(), at(b), where);
            expectAt(drive->secondPoint(), at(b), where);
            if (!inside) {
                ++refused;
                break;
            }
        }
    }
    EXPECT_EQ(refused, 2);
}

}  // namespace
