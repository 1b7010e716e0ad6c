// tests/planar/ev2_dirArgTest.cpp
//
// The direction and argument steps and the planar measurements: hand-computed values, the
// round trip of an argument measured from a solved picture, and the steps the constraints hand
// out for their arguments and measurements.
#include "Ev2TestSupport.h"

#include "planar/ev2_dirArg.h"

#include <gtest/gtest.h>

#include <memory>

using namespace ev2_test;

namespace {

TEST(Ev2ArgVtov, WritesTheDistance)
{
    CNManager m;
    // The committed 1.0 disagrees with the points, which are 5 apart, so a step that only read the
    // argument back would fail.
    cn_arg* d = arg(m, 1.0);
    ev2_arg_vtov step(d, new cn2_vtov(pt(m, point_obj(0.0, 0.0)), pt(m, point_obj(3.0, 4.0)), d, &m, ""));
    ASSERT_EQ(step.evaluate(), 1);
    EXPECT_NEAR(d->getEvalValue(), 5.0, 1e-15);
    EXPECT_EQ(d->getValue(), 1.0);   // only the evaluation value
}

// The slope is signed and taken from the first point to the second: straight down is -pi/2, not 3
// pi/2.
TEST(Ev2ArgVslv, WritesTheSlopeAngle)
{
    CNManager m;
    cn_arg* a = arg(m, 0.0);
    ev2_arg_vslv step(a, new cn2_vslv(pt(m, point_obj(0.0, 0.0)), pt(m, point_obj(0.0, -2.0)), a, &m, ""));
    ASSERT_EQ(step.evaluate(), 1);
    EXPECT_NEAR(a->getEvalValue(), -kPi / 2.0, 1e-15);
}

TEST(Ev2ArgDagd, WritesTheAngleFromFirstToSecond)
{
    CNManager m;
    cn_arg* a = arg(m, 0.0);
    // The angles 3 and -3 lie on either side of the cut at pi, so their plain difference of -6
    // must come back as the short turn of about 0.28.
    auto* u1 = new cn2_dir(fromAngle(3.0), &m, "");
    auto* u2 = new cn2_dir(fromAngle(-3.0), &m, "");
    ev2_arg_dagd step(a, new cn2_dagd(u1, u2, a, &m, ""));
    ASSERT_EQ(step.evaluate(), 1);
    EXPECT_NEAR(a->getEvalValue(), kTwoPi - 6.0, 1e-14);   // -3 - 3 folded
}

struct LpdlCase {
    const char* name;
    point_obj d1, b2, d2;   // line 1 runs through the origin along d1
    double expect;
};
void PrintTo(const LpdlCase& c, std::ostream* out) { *out << c.name; }

const LpdlCase kLpdlCases[] = {
    {"parallel", {1.0, 0.0}, {5.0, 2.0}, {1.0, 0.0}, 2.0},
    {"opposite_orientation", {1.0, 0.0}, {5.0, 2.0}, {-1.0, 0.0}, 0.0},
    {"crossing", {1.0, 0.0}, {5.0, 2.0}, {std::cos(-0.5), std::sin(-0.5)}, 0.0},
    // Both lines run along -x, one with the direction angle +pi, the other -pi; the second lies
    // 2 to the right of the first (its left is -y). A raw angle difference of 2 pi used to call
    // these not parallel and write 0.
    {"along_minus_x_at_plus_and_minus_pi", {-1.0, 1e-17}, {5.0, 2.0}, {-1.0, -1e-17}, -2.0},
};

class Ev2ArgLpdlTest : public ::testing::TestWithParam<LpdlCase> {};

// Lines that are not parallel are no failure: evaluate() still returns 1, and 0 is written as the
// distance.
TEST_P(Ev2ArgLpdlTest, WritesTheParallelDistanceOrZero)
{
    CNManager m;
    const LpdlCase& c = GetParam();
    cn_arg* d = arg(m, 0.0);
    cn2_line* l1 = line(m, point_obj(0.0, 0.0), c.d1);
    cn2_line* l2 = line(m, c.b2, c.d2);
    ev2_arg_lpdl step(d, new cn2_lpdl(l1, l2, d, &m, ""));
    ASSERT_EQ(step.evaluate(), 1);
    EXPECT_NEAR(d->getEvalValue(), c.expect, 1e-14);
}

// The row names serve as test names, where GoogleTest allows only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, Ev2ArgLpdlTest, ::testing::ValuesIn(kLpdlCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A constraint on lines running opposite ways measures such lines and writes 0 for lines running
// the same way. Line 1 runs along +x through the origin, line 2 through (5, 2): 2 to its left.
TEST(Ev2ArgLpdl, OppositeConstraintMeasuresLinesRunningOppositeWays)
{
    const struct {
        point_obj d2;
        double expect;
    } cases[] = {{{-1.0, 0.0}, 2.0}, {{1.0, 0.0}, 0.0}};
    for (const auto& c : cases) {
        CNManager m;
        cn_arg* d = arg(m, 0.0);
        cn2_line* l1 = line(m, point_obj(0.0, 0.0), point_obj(1.0, 0.0));
        cn2_line* l2 = line(m, point_obj(5.0, 2.0), c.d2);
        ev2_arg_lpdl step(d, new cn2_lpdl(l1, l2, d, 1, &m, ""));
        ASSERT_EQ(step.evaluate(), 1);
        EXPECT_NEAR(d->getEvalValue(), c.expect, 1e-14) << c.d2.x;
    }
}

// Pairs a step with the argument it writes, so one loop can check all kinds. The loop takes over
// the step.
struct MeasuredArg {
    cn_arg* argument;
    ev_base* step;
};

// Random solved pictures: each argument step measures back the committed argument.
TEST(Ev2ArgSteps, ReproduceTheCommittedArgumentOnRandomPictures)
{
    Dice dice;
    for (int i = 0; i < 40; ++i) {
        CNManager m;
        const point_obj p = dice.point();
        // A distance of at least 0.5 keeps the two points apart, so the slope between them is well
        // defined.
        const double dist = dice.uniform(0.5, 4.0);
        // Slope and turn stay within 3 of zero, short of pi, so the measured angle comes back as
        // the same number and not shifted by 2 pi.
        const double slope = dice.uniform(-3.0, 3.0);
        const double turn = dice.uniform(-3.0, 3.0);
        const double offset = dice.uniform(-3.0, 3.0);
        cn2_pt* a = pt(m, p);
        cn2_pt* b = pt(m, p.plus(fromAngle(slope).scaled(dist)));
        auto* u1 = new cn2_dir(fromAngle(slope), &m, "");
        // The sum can pass pi, for example 2 + 2 = 4, but the direction is stored as a vector and
        // the measured turn must still be 2.
        auto* u2 = new cn2_dir(fromAngle(slope + turn), &m, "");
        cn2_line* l1 = line(m, p, fromAngle(slope));
        // Moved 2 along the common direction as well as sideways, so a step measuring from base to
        // base would not give the offset.
        cn2_line* l2 = line(m, p.plus(leftOf(fromAngle(slope)).scaled(offset)).plus(fromAngle(slope).scaled(2.0)), fromAngle(slope));
        cn_arg* xDist = arg(m, dist);
        cn_arg* xSlope = arg(m, slope);
        cn_arg* xTurn = arg(m, turn);
        cn_arg* xOffset = arg(m, offset);
        const MeasuredArg steps[] = {
            {xDist, new ev2_arg_vtov(xDist, new cn2_vtov(a, b, xDist, &m, ""))},
            {xSlope, new ev2_arg_vslv(xSlope, new cn2_vslv(a, b, xSlope, &m, ""))},
            {xTurn, new ev2_arg_dagd(xTurn, new cn2_dagd(u1, u2, xTurn, &m, ""))},
            {xOffset, new ev2_arg_lpdl(xOffset, new cn2_lpdl(l1, l2, xOffset, &m, ""))},
        };
        for (const auto& s : steps) {
            std::unique_ptr<ev_base> owned(s.step);
            ASSERT_EQ(owned->evaluate(), 1);
            // The committed value is the number the picture was built with; evaluation leaves it
            // alone, so it can serve as the expected one.
            EXPECT_NEAR(s.argument->getEvalValue(), s.argument->getValue(), kReproduceTol)
                << owned->getTypeName() << " picture " << i;
        }
    }
}

TEST(Ev2DirDagd, DirectionThatIsTheFirstObjectTurnsTheOtherByMinusTheAngle)
{
    CNManager m;
    auto* target = new cn2_dir(point_obj(1.0, 0.0), &m, "");
    auto* other = new cn2_dir(point_obj(0.0, 1.0), &m, "");
    // The constraint says that other is target turned by 0.5. Solved for target, that is the
    // other's angle pi/2 less 0.5, about 1.07.
    ev2_dir_dagd step(target, new cn2_dagd(target, other, arg(m, 0.5), &m, ""));
    // The configuration follows from target being the first object, and it is reported as fixed,
    // so there is no second solution to choose.
    EXPECT_EQ(step.getConfig(), 0);
    EXPECT_NE(step.isConfigFixed(), 0);
    ASSERT_EQ(step.evaluate(), 1);
    EXPECT_NEAR(target->getEvalVector().x, std::cos(kPi / 2.0 - 0.5), 1e-15);
    EXPECT_NEAR(target->getEvalVector().y, std::sin(kPi / 2.0 - 0.5), 1e-15);
}

TEST(Ev2DirNone, StartPositionGivesTheAngleElseNothingIsWritten)
{
    CNManager m;
    auto* target = new cn2_dir(point_obj(1.0, 0.0), &m, "");
    ev2_dir_none step(target);
    ASSERT_EQ(step.evaluate(), 1);
    EXPECT_EQ(target->getEvalVector().x, 1.0);
    // Only the first start value is used, as an angle: pi/2 gives (0, 1).
    step.init_arg(kPi / 2.0, 0.0, 0.0);
    ASSERT_EQ(step.evaluate(), 1);
    EXPECT_NEAR(target->getEvalVector().y, 1.0, 1e-15);
}

TEST(Gs2Dir, GuessTurnsTheCommittedDirectionByPiTimesX)
{
    CNManager m;
    auto* target = new cn2_dir(point_obj(0.0, 1.0), &m, "");
    gs2_dir step(target);
    // Takes the committed direction, +y, as the zero of the guesses. The guess -0.5 then turns it
    // by -pi/2, clockwise, to +x.
    step.reset();
    step.init_arg(-0.5, 0.0, 0.0);
    ASSERT_EQ(step.evaluate(), 1);
    EXPECT_NEAR(target->getEvalVector().x, 1.0, 1e-15);
    EXPECT_NEAR(target->getEvalVector().y, 0.0, 1e-15);
}

// The constraints hand out the argument step for their own argument only, and their measurement.
TEST(Cn2ConstraintSteps, ArgumentStepsAndMeasurementsCarryTheirKinds)
{
    CNManager m;
    cn2_pt* a = pt(m, point_obj(0.0, 0.0));
    cn2_pt* b = pt(m, point_obj(3.0, 4.0));
    cn_arg* d = arg(m, 5.0);
    auto* vtov = new cn2_vtov(a, b, d, &m, "");
    // The caller owns the step that is handed out, hence the unique_ptr.
    std::unique_ptr<ev_base> argStep(vtov->makeArgEvaluator(d));
    ASSERT_NE(argStep, nullptr);
    EXPECT_EQ(argStep->getKindId(), 11);
    EXPECT_STREQ(argStep->getTypeName(), "ev2_arg_vtov");
    // The point a belongs to the constraint too, but it is not its argument, so there is no
    // argument step for it.
    EXPECT_EQ(vtov->makeArgEvaluator(a), nullptr);

    cn2_line* l1 = line(m, point_obj(0.0, 0.0), point_obj(1.0, 0.0));
    cn2_line* l2 = line(m, point_obj(0.0, 1.0), point_obj(1.0, 0.0));
    cn2_crcl* c1 = circle(m, point_obj(0.0, 3.0), 1.0);
    cn2_crcl* c2 = circle(m, point_obj(0.0, 6.0), 2.0);
    const struct {
        cn_constr* constraint;
        int kind;
        const char* name;
    } cases[] = {
        {vtov, 155, "ms2_vtov"},
        {new cn2_vinl(a, l1, &m, ""), 156, "ms2_vinl"},
        {new cn2_vinc(a, c1, &m, ""), 157, "ms2_vinc"},
        {new cn2_vslv(a, b, arg(m, 0.9), &m, ""), 158, "ms2_vslv"},
        {new cn2_dagd(l1->direction(), l2->direction(), arg(m, 0.0), &m, ""), 159, "ms2_dagd"},
        {new cn2_ltgc(l1, c1, 1, &m, ""), 160, "ms2_ltgc"},
        {new cn2_ctgc(c1, c2, 1, &m, ""), 161, "ms2_ctgc"},
        {new cn2_lpdl(l1, l2, arg(m, 1.0), &m, ""), 162, "ms2_lpdl"},
    };
    // The picture does not fulfil every constraint: a is 3 from the centre of c1, whose radius is
    // 1. A measurement must evaluate successfully all the same.
    for (const auto& c : cases) {
        std::unique_ptr<ev_base> measurement(c.constraint->makeMeasurement());
        ASSERT_NE(measurement, nullptr) << c.name;
        EXPECT_EQ(measurement->getKindId(), c.kind);
        EXPECT_STREQ(measurement->getTypeName(), c.name);
        EXPECT_EQ(measurement->evaluate(), 1);
    }
}

}  // namespace
