// tests/planar/ev2_lineTest.cpp
//
// The line steps: on random solved pictures each step reproduces the committed line, tangents
// touch their circles, two-solution steps keep their branch while the inputs move, failing
// steps write nothing, and the hand-computed edge cases.
#include "Ev2TestSupport.h"

#include "planar/ev2_line.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace ev2_test;

namespace {

struct LinePicture {
    ev_base* step = nullptr;
    cn2_line* target = nullptr;
    std::vector<cn2_crcl*> touched;   // circles the line must be tangent to
};

// The other direction u and the angle constraint between it and the new line's direction w,
// with u first (w = u turned by a) or w first (u = w turned by a).
cn2_dagd* angleTo(CNManager& m, Dice& dice, cn2_line* target, const point_obj& w)
{
    const double a = dice.uniform(-2.0, 2.0);
    if (dice.coin()) {
        auto* other = new cn2_dir(w.rotated(-a), &m, "");
        return new cn2_dagd(other, target->direction(), arg(m, a), &m, "");
    }
    auto* other = new cn2_dir(w.rotated(a), &m, "");
    return new cn2_dagd(target->direction(), other, arg(m, a), &m, "");
}

// A circle touching the line (base b, unit direction w) on a random side.
cn2_ltgc* tangentCircle(CNManager& m, Dice& dice, cn2_line* target, double along, LinePicture& pic)
{
    const line_obj l = target->getLine();
    const double r = dice.uniform(0.5, 1.5);
    const bool left = dice.coin();
    const point_obj centre = l.base.plus(l.dir.scaled(along)).plus(leftOf(l.dir).scaled(left ? r : -r));
    cn2_crcl* c = circle(m, centre, r);
    pic.touched.push_back(c);
    return new cn2_ltgc(target, c, left ? 1 : 0, &m, "");
}

// A line parallel to target at a random distance, with target as first or second object.
cn2_lpdl* parallelTo(CNManager& m, Dice& dice, cn2_line* target)
{
    const line_obj l = target->getLine();
    const double d = dice.uniform(-3.0, 3.0);
    const point_obj n = leftOf(l.dir);
    if (dice.coin()) {   // target second: it lies d left of the other
        cn2_line* other = line(m, l.base.minus(n.scaled(d)).plus(l.dir.scaled(1.7)), l.dir);
        return new cn2_lpdl(other, target, arg(m, d), &m, "");
    }
    cn2_line* other = line(m, l.base.plus(n.scaled(d)).plus(l.dir.scaled(-0.9)), l.dir);
    return new cn2_lpdl(target, other, arg(m, d), &m, "");
}

using LineBuilder = std::function<LinePicture(CNManager&, Dice&)>;

struct LineCase {
    const char* name;
    LineBuilder build;
};
void PrintTo(const LineCase& c, std::ostream* out) { *out << c.name; }

LinePicture randomLine(CNManager& m, Dice& dice)
{
    LinePicture pic;
    pic.target = line(m, dice.point(), fromAngle(dice.angle()));
    return pic;
}

cn2_vinl* onLine(CNManager& m, Dice& dice, cn2_line* target)
{
    const line_obj l = target->getLine();
    return new cn2_vinl(pt(m, l.base.plus(l.dir.scaled(dice.uniform(-3.0, 3.0)))), target, &m, "");
}

const LineCase kLineCases[] = {
    {"ii", [](CNManager& m, Dice& dice) {
         LinePicture pic = randomLine(m, dice);
         cn2_vinl* a = onLine(m, dice, pic.target);
         cn2_vinl* b = onLine(m, dice, pic.target);
         pic.step = new ev2_ln_ii(pic.target, a, b);
         return pic;
     }},
    {"ia", [](CNManager& m, Dice& dice) {
         LinePicture pic = randomLine(m, dice);
         cn2_vinl* on = onLine(m, dice, pic.target);
         pic.step = new ev2_ln_ia(pic.target, on, angleTo(m, dice, pic.target, pic.target->getLine().dir));
         return pic;
     }},
    {"it", [](CNManager& m, Dice& dice) {
         LinePicture pic = randomLine(m, dice);
         cn2_ltgc* t = tangentCircle(m, dice, pic.target, 0.0, pic);
         const line_obj l = pic.target->getLine();
         const double along = dice.coin() ? dice.uniform(1.0, 3.0) : dice.uniform(-3.0, -1.0);
         auto* on = new cn2_vinl(pt(m, l.base.plus(l.dir.scaled(along))), pic.target, &m, "");
         pic.step = new ev2_ln_it(pic.target, on, t);
         return pic;
     }},
    {"at", [](CNManager& m, Dice& dice) {
         LinePicture pic = randomLine(m, dice);
         cn2_dagd* a = angleTo(m, dice, pic.target, pic.target->getLine().dir);
         pic.step = new ev2_ln_at(pic.target, a, tangentCircle(m, dice, pic.target, dice.uniform(-2.0, 2.0), pic));
         return pic;
     }},
    {"tt", [](CNManager& m, Dice& dice) {
         LinePicture pic = randomLine(m, dice);
         cn2_ltgc* t1 = tangentCircle(m, dice, pic.target, dice.uniform(-4.0, -3.0), pic);
         cn2_ltgc* t2 = tangentCircle(m, dice, pic.target, dice.uniform(3.0, 4.0), pic);
         pic.step = new ev2_ln_tt(pic.target, t1, t2);
         return pic;
     }},
    {"lpdl", [](CNManager& m, Dice& dice) {
         LinePicture pic = randomLine(m, dice);
         pic.step = new ev2_ln_lpdl(pic.target, parallelTo(m, dice, pic.target));
         return pic;
     }},
    {"vinl", [](CNManager& m, Dice& dice) {
         LinePicture pic = randomLine(m, dice);
         pic.step = new ev2_ln_vinl(pic.target, onLine(m, dice, pic.target));
         return pic;
     }},
    {"dagd", [](CNManager& m, Dice& dice) {
         LinePicture pic = randomLine(m, dice);
         pic.step = new ev2_ln_dagd(pic.target, angleTo(m, dice, pic.target, pic.target->getLine().dir));
         return pic;
     }},
    {"ltgc", [](CNManager& m, Dice& dice) {
         LinePicture pic = randomLine(m, dice);
         pic.step = new ev2_ln_ltgc(pic.target, tangentCircle(m, dice, pic.target, dice.uniform(-2.0, 2.0), pic));
         return pic;
     }},
    {"dirI", [](CNManager& m, Dice& dice) {
         LinePicture pic = randomLine(m, dice);
         pic.step = new ev2_ln_dirI(pic.target, onLine(m, dice, pic.target));
         return pic;
     }},
    {"dirT", [](CNManager& m, Dice& dice) {
         LinePicture pic = randomLine(m, dice);
         pic.step = new ev2_ln_dirT(pic.target, tangentCircle(m, dice, pic.target, dice.uniform(-2.0, 2.0), pic));
         return pic;
     }},
    {"dirP", [](CNManager& m, Dice& dice) {
         LinePicture pic = randomLine(m, dice);
         pic.step = new ev2_ln_dirP(pic.target, parallelTo(m, dice, pic.target));
         return pic;
     }},
};

class LineRoundTripTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineRoundTripTest, ReproducesCommittedLineAndTouchesItsCircles)
{
    Dice dice;
    for (int i = 0; i < 40; ++i) {
        CNManager manager;
        LinePicture pic = GetParam().build(manager, dice);
        std::unique_ptr<ev_base> step(pic.step);
        ASSERT_EQ(step->evaluate(), 1) << "picture " << i;
        EXPECT_TRUE(sameLine(pic.target)) << "picture " << i;
        for (const cn2_crcl* c : pic.touched)
            EXPECT_NEAR(tangentGap(pic.target->getEvalLine(), c->getEvalCircle()), 0.0, kTangentTol) << "picture " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, LineRoundTripTest, ::testing::ValuesIn(kLineCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A line tangent to two circles, through the origin along +x, both circles above it: circle 2
// then walks up and right in small steps. The tangent must turn with it and never jump to another
// of the four tangents (both centres stay on its left, its direction does not flip).
TEST(Ev2LnTt, StaysOnItsTangentWhileACircleMoves)
{
    CNManager m;
    cn2_line* target = line(m, point_obj(0.0, 0.0), point_obj(1.0, 0.0));
    cn2_crcl* c1 = circle(m, point_obj(0.0, 1.0), 1.0);
    cn2_crcl* c2 = circle(m, point_obj(5.0, 0.5), 0.5);
    ev2_ln_tt step(target, new cn2_ltgc(target, c1, 1, &m, ""), new cn2_ltgc(target, c2, 1, &m, ""));
    for (int k = 1; k <= 60; ++k) {
        c2->midPoint()->setPoint(point_obj(5.0 + 0.05 * k, 0.5 + 0.05 * k), 1);
        const point_obj before = target->getLine().dir;
        ASSERT_EQ(step.evaluate(), 1) << k;
        const line_obj l = target->getEvalLine();
        EXPECT_GT(l.dir.dot(before), 0.99) << k;
        EXPECT_TRUE(l.isLeft(c1->getEvalCircle().centre)) << k;
        EXPECT_TRUE(l.isLeft(c2->getEvalCircle().centre)) << k;
        EXPECT_NEAR(tangentGap(l, c1->getEvalCircle()), 0.0, kTangentTol);
        EXPECT_NEAR(tangentGap(l, c2->getEvalCircle()), 0.0, kTangentTol);
        step.assign();
    }
}

// A tangent from a point that circles the unit circle at distance 3: the tangent touching on the
// chosen side keeps that side the whole way round.
TEST(Ev2LnIt, StaysOnItsTangentWhileThePointMoves)
{
    CNManager m;
    const double t = std::sqrt(8.0);
    cn2_crcl* c = circle(m, point_obj(0.0, 0.0), 1.0);
    cn2_pt* p = pt(m, point_obj(3.0, 0.0));
    // The tangent from (3, 0) touching at (1/3, sqrt(8)/3), pointing towards the touching point.
    cn2_line* target = line(m, point_obj(3.0, 0.0), point_obj(1.0 / 3.0 - 3.0, t / 3.0));
    ev2_ln_it step(target, new cn2_vinl(p, target, &m, ""), new cn2_ltgc(target, c, 0, &m, ""));
    const bool leftAtStart = target->getLine().isLeft(point_obj(0.0, 0.0));
    for (int k = 1; k <= 120; ++k) {
        const double phi = kTwoPi * k / 120.0;
        p->setPoint(point_obj(3.0 * std::cos(phi), 3.0 * std::sin(phi)), 1);
        const point_obj before = target->getLine().dir;
        ASSERT_EQ(step.evaluate(), 1) << k;
        const line_obj l = target->getEvalLine();
        EXPECT_GT(l.dir.dot(before), 0.98) << k;
        EXPECT_EQ(l.isLeft(point_obj(0.0, 0.0)), leftAtStart) << k;
        EXPECT_NEAR(tangentGap(l, c->getEvalCircle()), 0.0, kTangentTol);
        step.assign();
    }
}

TEST(Ev2LnIt, PointInsideTheCircleFailsWritesNothingAndLeavesTheDeficit)
{
    CNManager m;
    cn2_line* target = line(m, point_obj(0.0, 3.0), point_obj(1.0, 0.0));
    cn2_crcl* c = circle(m, point_obj(0.0, 0.0), 3.0);
    cn2_pt* p = pt(m, point_obj(0.0, 3.0));
    ev2_ln_it step(target, new cn2_vinl(p, target, &m, ""), new cn2_ltgc(target, c, 0, &m, ""));
    p->setPoint(point_obj(1.0, 0.0), 0);   // D = 1 inside r = 3
    EXPECT_EQ(step.evaluate(), 0);
    EXPECT_NEAR(step.getRootValue(), 2.0, 1e-15);
    EXPECT_EQ(target->getEvalLine().base.y, 3.0);
    EXPECT_EQ(target->getEvalLine().dir.x, 1.0);
}

TEST(Ev2LnTt, OneCircleInsideTheOtherHasNoTangentAndWritesNothing)
{
    CNManager m;
    cn2_line* target = line(m, point_obj(0.0, 0.0), point_obj(1.0, 0.0));
    cn2_crcl* c1 = circle(m, point_obj(0.0, 1.0), 1.0);
    cn2_crcl* c2 = circle(m, point_obj(5.0, 1.0), 1.0);
    ev2_ln_tt step(target, new cn2_ltgc(target, c1, 1, &m, ""), new cn2_ltgc(target, c2, 1, &m, ""));
    c1->midPoint()->setPoint(point_obj(5.0, 1.0), 0);
    c1->radius()->setValue(3.0, 0);   // circle 2 lies inside circle 1
    EXPECT_EQ(step.evaluate(), 0);
    EXPECT_EQ(target->getEvalLine().base.y, 0.0);
    EXPECT_EQ(target->getEvalLine().dir.x, 1.0);
}

TEST(Ev2LnIi, CoincidentPointsKeepTheCommittedDirection)
{
    CNManager m;
    cn2_line* target = line(m, point_obj(0.0, 0.0), point_obj(0.6, 0.8));
    cn2_pt* a = pt(m, point_obj(0.0, 0.0));
    cn2_pt* b = pt(m, point_obj(3.0, 4.0));
    ev2_ln_ii step(target, new cn2_vinl(a, target, &m, ""), new cn2_vinl(b, target, &m, ""));
    b->setPoint(point_obj(2.0, 2.0), 0);
    a->setPoint(point_obj(2.0, 2.0), 0);
    ASSERT_EQ(step.evaluate(), 1);
    EXPECT_NEAR(target->getEvalLine().base.x, 2.0, 1e-15);
    EXPECT_NEAR(target->getEvalLine().dir.x, 0.6, 1e-15);
    EXPECT_NEAR(target->getEvalLine().dir.y, 0.8, 1e-15);
}

TEST(Ev2LnIi, KeepsPointingFromPointTwoToPointOneAfterTheySwapSides)
{
    CNManager m;
    cn2_line* target = line(m, point_obj(4.0, 0.0), point_obj(-1.0, 0.0));   // from b towards a
    cn2_pt* a = pt(m, point_obj(0.0, 0.0));
    cn2_pt* b = pt(m, point_obj(4.0, 0.0));
    ev2_ln_ii step(target, new cn2_vinl(a, target, &m, ""), new cn2_vinl(b, target, &m, ""));
    EXPECT_EQ(step.getConfig(), 0);
    a->setPoint(point_obj(4.0, 0.0), 0);
    b->setPoint(point_obj(0.0, 0.0), 0);
    ASSERT_EQ(step.evaluate(), 1);
    EXPECT_NEAR(target->getEvalLine().dir.x, 1.0, 1e-15);   // from b (0, 0) to a (4, 0)
    EXPECT_NEAR(target->getEvalLine().base.x, 0.0, 1e-15);
}

// The other line runs along +x through the origin; the constraint's distance is 2.
TEST(Ev2LnLpdl, SecondObjectLiesLeftFirstObjectRight)
{
    for (const bool targetSecond : {true, false}) {
        CNManager m;
        cn2_line* other = line(m, point_obj(0.0, 0.0), point_obj(1.0, 0.0));
        cn2_line* target = line(m, point_obj(3.0, 7.0), point_obj(1.0, 0.0));
        cn2_lpdl* c = targetSecond ? new cn2_lpdl(other, target, arg(m, 2.0), &m, "")
                                   : new cn2_lpdl(target, other, arg(m, 2.0), &m, "");
        ev2_ln_lpdl step(target, c);
        ASSERT_EQ(step.evaluate(), 1);
        EXPECT_NEAR(target->getEvalLine().base.y, targetSecond ? 2.0 : -2.0, 1e-15);
        EXPECT_NEAR(target->getEvalLine().base.x, 3.0, 1e-15);
    }
}

// Asked to run opposite ways, the target runs along -x, and either way it lies on y = 2: as the
// second object 2 left of the other; as the first, the other lies 2 to its left, which is -y.
TEST(Ev2LnLpdl, OppositeLinesRunBackOnTheSameSideEitherWay)
{
    for (const bool targetSecond : {true, false}) {
        CNManager m;
        cn2_line* other = line(m, point_obj(0.0, 0.0), point_obj(1.0, 0.0));
        cn2_line* target = line(m, point_obj(3.0, 7.0), point_obj(1.0, 0.0));
        cn2_lpdl* c = targetSecond ? new cn2_lpdl(other, target, arg(m, 2.0), 1, &m, "")
                                   : new cn2_lpdl(target, other, arg(m, 2.0), 1, &m, "");
        ev2_ln_lpdl step(target, c);
        ASSERT_EQ(step.evaluate(), 1);
        EXPECT_NEAR(target->getEvalLine().dir.x, -1.0, 1e-15) << targetSecond;
        EXPECT_NEAR(target->getEvalLine().base.y, 2.0, 1e-15) << targetSecond;
        EXPECT_NEAR(target->getEvalLine().base.x, 3.0, 1e-15) << targetSecond;
    }
}

// Configuration 2: orientation bit 0 (angle negated), side bit 1 (parallelTangent side 1).
TEST(Ev2LnAt, ConfigurationTwoNegatesTheAngleAndTakesSideOne)
{
    CNManager m;
    auto* other = new cn2_dir(point_obj(1.0, 0.0), &m, "");
    cn2_line* target = line(m, point_obj(0.0, 0.0), point_obj(0.0, -1.0));
    cn2_crcl* c = circle(m, point_obj(2.0, 0.0), 1.0);   // left of a line running along -y
    // Target first, angle +pi/2: other = target turned by +pi/2, so target = other turned by -pi/2.
    ev2_ln_at step(target, new cn2_dagd(target->direction(), other, arg(m, kPi / 2.0), &m, ""),
                   new cn2_ltgc(target, c, 1, &m, ""));
    EXPECT_EQ(step.getConfig(), 2);   // other not first; centre (2, 0) lies left of a line going -y
    ASSERT_EQ(step.evaluate(), 1);
    const line_obj l = target->getEvalLine();
    EXPECT_NEAR(l.dir.x, 0.0, 1e-15);
    EXPECT_NEAR(l.dir.y, -1.0, 1e-15);
    EXPECT_NEAR(l.base.x, 1.0, 1e-15);   // the tangent x = 1, centre on its left
}

TEST(Ev2LnNone, StartPositionGivesBaseAndDirectionAngle)
{
    CNManager m;
    cn2_line* target = line(m, point_obj(0.0, 0.0), point_obj(1.0, 0.0));
    ev2_ln_none step(target);
    ASSERT_EQ(step.evaluate(), 1);
    EXPECT_EQ(target->getEvalLine().base.x, 0.0);   // nothing written without a start position
    step.init_arg(1.0, 2.0, 0.5);
    ASSERT_EQ(step.evaluate(), 1);
    const line_obj l = target->getEvalLine();
    EXPECT_NEAR(l.base.x, 1.0, 1e-15);
    EXPECT_NEAR(l.base.y, 2.0, 1e-15);
    EXPECT_NEAR(l.dir.x, std::cos(0.5), 1e-15);
    EXPECT_NEAR(l.dir.y, std::sin(0.5), 1e-15);
}

TEST(Ev2LnVinl, TurnsTowardsTheStartPositionKeepingTheOrientation)
{
    CNManager m;
    cn2_line* target = line(m, point_obj(0.0, 0.0), point_obj(1.0, 0.0));
    cn2_pt* p = pt(m, point_obj(0.0, 0.0));
    ev2_ln_vinl step(target, new cn2_vinl(p, target, &m, ""));
    step.init_arg(-3.0, -4.0, 9.0);   // behind the point: the direction is turned round
    ASSERT_EQ(step.evaluate(), 1);
    EXPECT_NEAR(target->getEvalLine().dir.x, 0.6, 1e-15);
    EXPECT_NEAR(target->getEvalLine().dir.y, 0.8, 1e-15);
}

TEST(Gs2LnLtgc, GuessZeroTouchesAtTheCirclePointNearestTheLine)
{
    CNManager m;
    cn2_line* target = line(m, point_obj(0.0, 0.0), point_obj(1.0, 0.0));
    cn2_crcl* c = circle(m, point_obj(2.0, 3.0), 1.0);
    gs2_ln_ltgc step(target, new cn2_ltgc(target, c, 1, &m, ""));
    step.reset();
    step.init_arg(0.0, 0.0, 0.0);
    ASSERT_EQ(step.evaluate(), 1);
    const line_obj l = target->getEvalLine();
    line_obj unit;
    unit.setFrom(l.base, l.dir);
    EXPECT_NEAR(unit.distance(point_obj(2.0, 2.0)), 0.0, 1e-15);   // through the nearest point
    EXPECT_NEAR(std::fabs(l.dir.unit().x), 1.0, 1e-15);             // parallel to the old line
}

TEST(Gs2LnDir, GuessShiftsTheLineAlongItsLeftNormal)
{
    CNManager m;
    cn2_line* target = line(m, point_obj(1.0, 1.0), point_obj(0.0, 1.0));
    gs2_ln_dir step(target);
    step.reset();
    step.init_arg(0.5, 0.0, 0.0);   // x = 0.5 times the scale
    ASSERT_EQ(step.evaluate(), 1);
    EXPECT_NEAR(target->getEvalLine().base.x, 1.0 - 0.5 * step.getScale(), 1e-15);
    EXPECT_NEAR(target->getEvalLine().dir.y, 1.0, 1e-15);
}

}  // namespace
