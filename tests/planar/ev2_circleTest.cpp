// tests/planar/ev2_circleTest.cpp
//
// The circle steps: on random solved pictures each step reproduces the committed circle, a
// two-solution step keeps its branch while a point moves, failures write nothing, and the
// hand-computed edge cases.
#include "Ev2TestSupport.h"

#include "planar/ev2_circle.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

using namespace ev2_test;

namespace {

// A builder's result: step is a raw pointer which the caller must take over, and target is the
// circle the step writes, whose committed value serves as the expected answer.
struct CirclePicture {
    ev_base* step = nullptr;
    cn2_crcl* target = nullptr;
};

// The target circle: centre within the box, radius 1 to 2.
cn2_crcl* randomCircle(CNManager& m, Dice& dice) { return circle(m, dice.point(), dice.uniform(1.0, 2.0)); }

// Reads the committed circle, not the evaluation value, so points placed with it fulfil their
// incidence before a step is made.
point_obj onCircle(const cn2_crcl* c, double angle)
{
    const circle_obj k = c->getCircle();
    return k.centre.plus(fromAngle(angle).scaled(k.radius));
}

// Puts a new point on the circle at a random angle, so the returned incidence already holds in the
// committed picture.
cn2_vinc* pointOn(CNManager& m, Dice& dice, cn2_crcl* target)
{
    return new cn2_vinc(pt(m, onCircle(target, dice.angle())), target, &m, "");
}

// A line touching the target where the given angle points, running either way.
cn2_ltgc* tangentLine(CNManager& m, Dice& dice, cn2_crcl* target, double angle)
{
    // The tangent runs at right angles to the radius at the given angle. The line's base then
    // slides up to 2 either way along it, so the base is generally not the touching point.
    const point_obj w = leftOf(fromAngle(angle));
    cn2_line* l = line(m, onCircle(target, angle).plus(w.scaled(dice.uniform(-2.0, 2.0))), dice.coin() ? w : w.negated());
    // The side flag is read off the finished line because the coin may have reversed it: running
    // along w the centre lies left (1), running along the negated w it lies right (0).
    return new cn2_ltgc(l, target, l->getLine().isLeft(target->getCircle().centre) ? 1 : 0, &m, "");
}

// Another circle touching the target from outside, or holding it inside (radius 3 to 4).
cn2_ctgc* touchingCircle(CNManager& m, Dice& dice, cn2_crcl* target, double angle)
{
    const circle_obj t = target->getCircle();
    const bool outside = dice.coin();
    // The target's radius is at most 2, so a holding circle of radius 3 or more keeps the gap at 1
    // or above and the two centres never coincide. For radii 2 and 3 the gap is 1; outside, radii
    // 1 and 0.5 give 1.5.
    const double rB = outside ? dice.uniform(0.5, 1.5) : dice.uniform(3.0, 4.0);
    const double gap = outside ? t.radius + rB : rB - t.radius;
    // The angle gives the direction of the new circle's centre. Outside, the circles also touch
    // there; when the new circle holds the target, they touch on the opposite side of the target.
    cn2_crcl* b = circle(m, t.centre.plus(fromAngle(angle).scaled(gap)), rB);
    return new cn2_ctgc(b, target, outside ? 1 : 0, &m, "");
}

// One row of the table: build draws a picture whose constraints already hold, then makes the step
// for it, and name becomes part of the test's name.
struct CircleCase {
    const char* name;
    std::function<CirclePicture(CNManager&, Dice&)> build;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the row's name instead of
// its raw bytes.
void PrintTo(const CircleCase& c, std::ostream* out) { *out << c.name; }

// Each row draws the target first and derives the other objects from it, so the right answer is
// known without solving anything. The constraints must exist before the step, which takes them in
// its constructor.
const CircleCase kCircleCases[] = {
    {"cc", [](CNManager& m, Dice& d) {
         CirclePicture p{nullptr, randomCircle(m, d)};
         const double a = d.angle();
         auto* on1 = new cn2_vinc(pt(m, onCircle(p.target, a)), p.target, &m, "");
         // An offset from 0.3 to 6.0 stays clear of 0 and of 2 pi (about 6.28), so the two points
         // never fall together and their chord has a definite direction.
         auto* on2 = new cn2_vinc(pt(m, onCircle(p.target, a + d.uniform(0.3, 6.0))), p.target, &m, "");
         p.step = new ev2_cl_cc(p.target, on1, on2);
         return p;
     }},
    {"ct", [](CNManager& m, Dice& d) {
         CirclePicture p{nullptr, randomCircle(m, d)};
         const double a = d.angle();
         cn2_ltgc* t = tangentLine(m, d, p.target, a);
         auto* on = new cn2_vinc(pt(m, onCircle(p.target, a + d.uniform(0.3, 6.0))), p.target, &m, "");
         p.step = new ev2_cl_ct(p.target, on, t);
         return p;
     }},
    {"c2", [](CNManager& m, Dice& d) {
         CirclePicture p{nullptr, randomCircle(m, d)};
         const double a = d.angle();
         cn2_ctgc* t = touchingCircle(m, d, p.target, a);
         auto* on = new cn2_vinc(pt(m, onCircle(p.target, a + d.uniform(0.3, 6.0))), p.target, &m, "");
         p.step = new ev2_cl_c2(p.target, on, t);
         return p;
     }},
    {"tt", [](CNManager& m, Dice& d) {
         CirclePicture p{nullptr, randomCircle(m, d)};
         const double a = d.angle();
         cn2_ltgc* t1 = tangentLine(m, d, p.target, a);
         // The touching points are at least 0.3 short of both 0 and pi apart, so the two lines are
         // neither the same nor parallel and really do cross.
         cn2_ltgc* t2 = tangentLine(m, d, p.target, a + d.uniform(0.3, kPi - 0.3));
         p.step = new ev2_cl_tt(p.target, t1, t2);
         return p;
     }},
    {"t2", [](CNManager& m, Dice& d) {
         CirclePicture p{nullptr, randomCircle(m, d)};
         const double a = d.angle();
         cn2_ltgc* t = tangentLine(m, d, p.target, a);
         cn2_ctgc* c = touchingCircle(m, d, p.target, a + d.uniform(0.5, 2.0 * kPi - 0.5));
         p.step = new ev2_cl_t2(p.target, t, c);
         return p;
     }},
    {"22", [](CNManager& m, Dice& d) {
         CirclePicture p{nullptr, randomCircle(m, d)};
         const double a = d.angle();
         cn2_ctgc* c1 = touchingCircle(m, d, p.target, a);
         // Seen from the target, the two centres lie at least 0.5 rad apart either way round, so
         // they cannot coincide and the line joining them has a direction.
         cn2_ctgc* c2 = touchingCircle(m, d, p.target, a + d.uniform(0.5, 2.0 * kPi - 0.5));
         p.step = new ev2_cl_22(p.target, c1, c2);
         return p;
     }},
    {"vinc", [](CNManager& m, Dice& d) {
         CirclePicture p{nullptr, randomCircle(m, d)};
         // A single constraint leaves the circle free to move. As the constraint already holds,
         // the step is expected to leave the circle where it is.
         p.step = new ev2_cl_vinc(p.target, pointOn(m, d, p.target));
         return p;
     }},
    {"ltgc", [](CNManager& m, Dice& d) {
         CirclePicture p{nullptr, randomCircle(m, d)};
         p.step = new ev2_cl_ltgc(p.target, tangentLine(m, d, p.target, d.angle()));
         return p;
     }},
    {"ctgc", [](CNManager& m, Dice& d) {
         CirclePicture p{nullptr, randomCircle(m, d)};
         p.step = new ev2_cl_ctgc(p.target, touchingCircle(m, d, p.target, d.angle()));
         return p;
     }},
};

class CircleRoundTripTest : public ::testing::TestWithParam<CircleCase> {};

// The committed circle is the reference: evaluate() writes evaluation values, so the result can be
// compared with the circle the picture was built from.
TEST_P(CircleRoundTripTest, ReproducesTheCommittedCircle)
{
    Dice dice;
    ::testing::internal::CaptureStdout();   // ev2_cl_22 reports its configuration
    for (int i = 0; i < 40; ++i) {
        // The manager is declared before the step, so at the end of each round the step is
        // destroyed first, while the manager still exists.
        CNManager manager;
        CirclePicture pic = GetParam().build(manager, dice);
        // Ownership is taken before the first ASSERT, which leaves the function when it fails.
        std::unique_ptr<ev_base> step(pic.step);
        ASSERT_EQ(step->evaluate(), 1) << "picture " << i;
        EXPECT_TRUE(sameCircle(pic.target)) << "picture " << i;
        // Picks the lines out of the step's arguments and checks that the evaluated circle touches
        // each of them. Arguments of other types are passed over.
        for (int k = 0; k < step->getNumArgs(); ++k) {
            if (auto* l = dynamic_cast<cn2_line*>(step->getArg(k))) {
                EXPECT_NEAR(tangentGap(l->getEvalLine(), pic.target->getEvalCircle()), 0.0, kTangentTol);
            }
        }
    }
    ::testing::internal::GetCapturedStdout();
}

// The prefix gives names such as cl_cc and cl_22 in the test list.
INSTANTIATE_TEST_SUITE_P(Table, CircleRoundTripTest, ::testing::ValuesIn(kCircleCases),
                         [](const auto& info) { return std::string("cl_") + info.param.name; });

// Radius 5 through (0, 0) and (6, 0): the centres (3, -4) and (3, 4); 12 apart is past a diameter.
TEST(Ev2ClCc, ChoosesTheCentreByConfigurationAndFailsBeyondADiameter)
{
    CNManager m;
    cn2_crcl* target = circle(m, point_obj(3.0, 4.0), 5.0);
    cn2_pt* a = pt(m, point_obj(0.0, 0.0));
    cn2_pt* b = pt(m, point_obj(6.0, 0.0));
    ev2_cl_cc step(target, new cn2_vinc(a, target, &m, ""), new cn2_vinc(b, target, &m, ""));
    // The configuration is known before the first evaluation: the committed centre (3, 4) lies
    // left of a -> b, which is 1.
    EXPECT_EQ(step.getConfig(), 1);
    for (const int config : {0, 1}) {
        step.setConfig(config);
        ASSERT_EQ(step.evaluate(), 1);
        EXPECT_NEAR(target->getEvalCircle().centre.x, 3.0, 1e-14);
        // Half the chord is 3, so the centre lies sqrt(25 - 9) = 4 off it, above for configuration
        // 1 and below for 0.
        EXPECT_NEAR(target->getEvalCircle().centre.y, config == 1 ? 4.0 : -4.0, 1e-14);
    }
    // Puts the evaluation value back to the committed centre, so the exact comparison below shows
    // that the failing step wrote nothing. Half of the new chord is 6, more than the radius 5.
    target->ev_init();
    b->setPoint(point_obj(12.0, 0.0), 0);
    EXPECT_EQ(step.evaluate(), 0);
    EXPECT_EQ(target->getEvalCircle().centre.y, 4.0);
}

// Point b slides continuously along the x axis from 6 to -6 and back: the centre must stay on
// the upper side of a -> b (it swaps sides with the chord, never jumping across it).
TEST(Ev2ClCc, StaysOnItsSideWhileAPointMoves)
{
    CNManager m;
    cn2_crcl* target = circle(m, point_obj(3.0, 4.0), 5.0);
    cn2_pt* a = pt(m, point_obj(0.0, 0.0));
    cn2_pt* b = pt(m, point_obj(6.0, 0.0));
    ev2_cl_cc step(target, new cn2_vinc(a, target, &m, ""), new cn2_vinc(b, target, &m, ""));
    // The chord keeps its length 6, so the centre turns about a at distance 5. Each step moves it
    // about 5 * pi / 50 = 0.31, under the limit of 0.5, while the mirror centre would be 8 away.
    for (int k = 1; k <= 50; ++k) {
        const double phi = kPi * k / 50.0;   // b turns about a at distance 6
        b->setPoint(point_obj(6.0 * std::cos(phi), 6.0 * std::sin(phi)), 1);
        const point_obj before = target->getCircle().centre;
        ASSERT_EQ(step.evaluate(), 1) << k;
        const point_obj centre = target->getEvalCircle().centre;
        EXPECT_LT(centre.distance(before), 0.5) << k;
        EXPECT_TRUE(centre.sideOf(point_obj(0.0, 0.0), b->getPoint())) << k;
        // Commits the new circle, so that the next round measures its movement from here and not
        // from the start.
        step.assign();
    }
}

// Tangency fixes only the distance between the centres, 2 + 3 = 5. The direction comes from the
// target's present centre, or from the start position once one is given.
TEST(Ev2ClCtgc, OutsideTangencyMovesAlongTheLineOfCentres)
{
    CNManager m;
    cn2_crcl* target = circle(m, point_obj(6.0, 8.0), 2.0);
    cn2_crcl* other = circle(m, point_obj(0.0, 0.0), 3.0);
    ev2_cl_ctgc step(target, new cn2_ctgc(other, target, 1, &m, ""));
    ASSERT_EQ(step.evaluate(), 1);
    EXPECT_NEAR(target->getEvalCircle().centre.x, 3.0, 1e-14);   // 5 along (0.6, 0.8)
    EXPECT_NEAR(target->getEvalCircle().centre.y, 4.0, 1e-14);
    // Coinciding centres give no direction; the expected result shows the step falling back on +x.
    step.init_arg(0.0, 0.0, 0.0);   // a start position on the other centre
    ASSERT_EQ(step.evaluate(), 1);
    EXPECT_NEAR(target->getEvalCircle().centre.x, 5.0, 1e-14);
    EXPECT_NEAR(target->getEvalCircle().centre.y, 0.0, 1e-14);
}

TEST(Ev2ClVinc, FailsOnTheCentreAndFollowsAStartPosition)
{
    CNManager m;
    cn2_crcl* target = circle(m, point_obj(1.0, 1.0), 2.0);
    cn2_pt* p = pt(m, point_obj(1.0, 1.0));
    ev2_cl_vinc step(target, new cn2_vinc(p, target, &m, ""));
    // Differs from the committed centre (1, 1), so either a write by the failing step or a reset
    // to the committed value would show.
    target->midPoint()->setPoint(point_obj(9.0, 9.0), 0);   // an evaluation value to keep
    EXPECT_EQ(step.evaluate(), 0);
    EXPECT_EQ(target->getEvalCircle().centre.x, 9.0);
    // The start position lies 4 above the point. The centre goes towards it only as far as the
    // radius 2, to (1, 3).
    step.init_arg(1.0, 5.0, 0.0);
    ASSERT_EQ(step.evaluate(), 1);
    EXPECT_NEAR(target->getEvalCircle().centre.x, 1.0, 1e-14);
    EXPECT_NEAR(target->getEvalCircle().centre.y, 3.0, 1e-14);
}

// Both centres are about 3.61 from the target's, where tangency would ask for 3 and 4. The picture
// is thus not a solved one, and only the choice of configuration is tested.
TEST(Ev2Cl22, PrintsItsInitialConfigurationOnceWhenBuilt)
{
    CNManager m;
    cn2_crcl* target = circle(m, point_obj(0.0, 3.0), 1.0);
    cn2_crcl* b1 = circle(m, point_obj(-2.0, 0.0), 2.0);   // distance sqrt(13) > 2: outside
    cn2_crcl* b2 = circle(m, point_obj(2.0, 0.0), 5.0);    // distance sqrt(13) < 5: inside
    ::testing::internal::CaptureStdout();
    ev2_cl_22 step(target, new cn2_ctgc(b1, target, 1, &m, ""), new cn2_ctgc(b2, target, 0, &m, ""));
    // Evaluated inside the capture, so the exact match below also proves that evaluating prints no
    // second line.
    step.evaluate();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "conf22: 5\n");   // left of b1 -> b2, inside b2
}

TEST(Gs2ClCtgc, GuessZeroKeepsTheDirectionSeenAtReset)
{
    CNManager m;
    cn2_crcl* target = circle(m, point_obj(0.0, 7.0), 1.0);
    cn2_crcl* other = circle(m, point_obj(0.0, 0.0), 2.0);
    gs2_cl_ctgc step(target, new cn2_ctgc(other, target, 1, &m, ""));
    // Records the direction from the other centre to the target, here +y. The guesses that follow
    // are turns from it, so a guess of zero gives (0, 3), at distance 2 + 1, and is not read as a
    // position.
    step.reset();
    step.init_arg(0.0, 0.0, 0.0);
    ASSERT_EQ(step.evaluate(), 1);
    EXPECT_NEAR(target->getEvalCircle().centre.x, 0.0, 1e-14);
    EXPECT_NEAR(target->getEvalCircle().centre.y, 3.0, 1e-14);
    step.init_arg(0.5, 0.0, 0.0);   // a quarter turn: x = 0.5 pi
    ASSERT_EQ(step.evaluate(), 1);
    EXPECT_NEAR(target->getEvalCircle().centre.x, -3.0, 1e-14);
    EXPECT_NEAR(target->getEvalCircle().centre.y, 0.0, 1e-14);
}

// With no constraint and no start position the step still succeeds and leaves the circle alone.
// The third start value, 0.0, must not reach the radius, which stays 2.5.
TEST(Ev2ClNone, StartPositionBecomesTheCentreWithTheCommittedRadius)
{
    CNManager m;
    cn2_crcl* target = circle(m, point_obj(0.0, 0.0), 2.5);
    ev2_cl_none step(target);
    ASSERT_EQ(step.evaluate(), 1);
    EXPECT_EQ(target->getEvalCircle().centre.x, 0.0);
    step.init_arg(4.0, -1.0, 0.0);
    ASSERT_EQ(step.evaluate(), 1);
    EXPECT_EQ(target->getEvalCircle().centre.x, 4.0);
    EXPECT_EQ(target->getEvalCircle().centre.y, -1.0);
    EXPECT_EQ(target->getEvalCircle().radius, 2.5);
}

}  // namespace
