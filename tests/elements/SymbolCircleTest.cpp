// tests/elements/SymbolCircleTest.cpp
//
// SymbolCircle: its centre and radius sub-elements, the transfer object that delegates to them,
// the geometry, the drawing, fixing and the deletion cascade.
#include "elements/SymbolCircle.h"

#include "drawing/RecordingDrawAssistant.h"
#include "elements/SymbolParam.h"
#include "elements/SymbolPoint.h"
#include "network/transfer/CSTO_simple.h"
#include "symbols/SymbolManager.h"
#include "support/WrittenText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

namespace {

using kelo::test::writtenBy;

using kelo::test::RecordingDrawAssistant;

// Round-off of a handful of products and one square root.
constexpr double kExact = 1e-12;

// Gives each test a window and a manager to own its circles. The assistant is declared ahead of
// the manager so that it is destroyed after it, while elements may still use it.
class SymbolCircleTest : public ::testing::Test {
protected:
    void SetUp() override {
        da.setWorldWindow(-10, 10, -10, 10, 0);
        da.setVisRadius(0.2);
        doc.setDrawAssistant(&da);
    }

    RecordingDrawAssistant da;
    SymbolManager doc;
};

// ---- construction and the transfer object ------------------------------------------------------

TEST_F(SymbolCircleTest, OwnsItsCentreAndAFixedRadius) {
    // The number for generated names is static and shared by all circles, so it is reset to make
    // the name circ1 whatever ran before.
    SymbolCircle::nextNumber = 1;
    auto* circle = new SymbolCircle(1, 2, 3, &doc, nullptr);
    EXPECT_EQ(circle->ownName(), "circ1");
    ASSERT_NE(circle->center(), nullptr);
    ASSERT_NE(circle->radiusParam(), nullptr);
    EXPECT_EQ(circle->center()->ownName(), "circ1.mp");
    EXPECT_EQ(circle->radiusParam()->ownName(), "circ1.rad");
    EXPECT_EQ(circle->center()->parent(), circle);
    EXPECT_EQ(circle->radiusParam()->parent(), circle);
    // The radius is fixed from the start, although nobody fixed the circle itself.
    EXPECT_EQ(circle->radiusParam()->isFixed(), 1);
    EXPECT_EQ(circle->center()->getX(), 1);
    EXPECT_EQ(circle->center()->getY(), 2);
    EXPECT_EQ(circle->getRadius(), 3);
    EXPECT_STREQ(circle->getDescription(), "o");
}

TEST_F(SymbolCircleTest, TransferObjectReadsAndWritesTheSubElements) {
    auto* circle = new SymbolCircle(1, 2, 3, "c", &doc, nullptr);
    // The getter fills an object passed in by the caller.
    CSTO2_simplePoint centre;
    circle->getCenter(centre);
    EXPECT_EQ(centre.getX(), 1);
    EXPECT_EQ(centre.getY(), 2);

    // Writing through the circle must show up in the sub-elements and the other way round, because
    // the values live there and the circle keeps no second copy that could go stale.
    circle->setCenter(CSTO2_simplePoint(-4, 5), 0);
    EXPECT_EQ(circle->center()->getX(), -4);
    EXPECT_EQ(circle->center()->getY(), 5);
    circle->setRadius(6, 0);
    EXPECT_EQ(circle->radiusParam()->getValue(), 6);
    EXPECT_EQ(circle->radius(), 6);
}

TEST(SymbolCircle, WorksWithoutOwner) {
    // With no manager to own it, the circle can live on the stack and takes its sub-elements with
    // it.
    SymbolCircle circle(1, 2, 3, "c", nullptr, nullptr);
    EXPECT_EQ(circle.x(), 1);
    EXPECT_EQ(circle.radius(), 3);
    circle.setRadius(4, 0);
    EXPECT_EQ(circle.size(), 4);
}

// ---- text line -------------------------------------------------------------------------------------

TEST_F(SymbolCircleTest, WritesCentreAndRadiusAndNothingAsSubElement) {
    auto* circle = new SymbolCircle(1, -2, 0.5, "c", &doc, nullptr);
    // The last argument makes this circle a part of the first one, which is what silences it. The
    // return value is checked inside the lambda, since writtenBy hands back just the text.
    auto* sub = new SymbolCircle(0, 0, 1, "s", &doc, circle);
    EXPECT_EQ(writtenBy([&](FILE* f) { EXPECT_TRUE(circle->writeCommand(f)); }),
              "Circle2 c 1.000000 -2.000000 0.500000\n");
    EXPECT_EQ(writtenBy([&](FILE* f) { EXPECT_FALSE(sub->writeCommand(f)); }), "");
}

// ---- geometry ----------------------------------------------------------------------------------------

// The circle around (1, 1) with radius 2.
struct ProjectCase {
    const char* name;
    double px, py;
    // When set, a point inside or on the circle stays where it is.
    bool onlyOutside;
    double ex, ey;
};
// Worked example for the diagonal case: (4, 5) is (3, 4) away from the centre, a distance of 5, so
// the offset is scaled by 2/5 to (1.2, 1.6). The centre itself has no direction to follow and goes
// to angle zero, (1 + 2, 1).
const ProjectCase kProjectCases[] = {
    {"inside_left_alone_when_only_outside", 2, 1, true, 2, 1},
    {"on_the_circle_left_alone", 3, 1, true, 3, 1},
    {"outside_moves_onto_the_circle", 1, 5, true, 1, 3},
    {"inside_moves_out_when_asked", 1, 0, false, 1, -1},
    {"diagonal_outside", 4, 5, false, 1 + 1.2, 1 + 1.6},
    {"centre_goes_to_angle_zero", 1, 1, false, 3, 1},
};
class SymbolCircleProjectTest : public ::testing::TestWithParam<ProjectCase> {};
TEST_P(SymbolCircleProjectTest, AlongTheRayFromTheCentre) {
    const ProjectCase& c = GetParam();
    SymbolCircle circle(1, 1, 2, "c", nullptr, nullptr);
    // projectPoint changes its arguments in place, so it works on copies of the table values.
    double x = c.px, y = c.py;
    circle.projectPoint(x, y, c.onlyOutside);
    EXPECT_NEAR(x, c.ex, kExact);
    EXPECT_NEAR(y, c.ey, kExact);
}
INSTANTIATE_TEST_SUITE_P(Table, SymbolCircleProjectTest, ::testing::ValuesIn(kProjectCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct ApartCase {
    const char* name;
    // The second centre lies on the x axis, so x2 is also the distance between the centres.
    double x2, r1, r2;
    bool apart;
};
// The first centre at the origin, the second at (x2, 0).
const ApartCase kApartCases[] = {
    {"far_apart", 10, 1, 2, true},
    {"centre_inside_the_larger", 1.5, 1, 2, false},
    {"centre_just_beyond_the_larger", 2.5, 1, 2, true},
    {"overlapping_but_centre_outside", 3, 2, 2, true},
    {"distance_equals_radius_is_not_apart", 2, 2, 1, false},
};
class SymbolCircleApartTest : public ::testing::TestWithParam<ApartCase> {};
TEST_P(SymbolCircleApartTest, CentresFurtherThanTheLargerRadius) {
    const ApartCase& c = GetParam();
    SymbolCircle a(0, 0, c.r1, "a", nullptr, nullptr);
    SymbolCircle b(c.x2, 0, c.r2, "b", nullptr, nullptr);
    // Asked from both sides, because the larger radius may belong to either circle.
    EXPECT_EQ(a.isApartFrom(&b), c.apart);
    EXPECT_EQ(b.isApartFrom(&a), c.apart);
}
INSTANTIATE_TEST_SUITE_P(Table, SymbolCircleApartTest, ::testing::ValuesIn(kApartCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SymbolCircleTest, HitOnTheRimWithinThePickTolerance) {
    auto* circle = new SymbolCircle(0, 0, 3, "c", &doc, nullptr);
    const double tolerance = circle->pickTolerance();
    // With a tolerance of 0 the hit and the miss probes below would be the same point.
    ASSERT_GT(tolerance, 0);
    // The probes sit at 0.9 and 1.1 of the tolerance, just either side of the limit, and one
    // approaches the rim from within. The last, (1, 1), is about 1.41 from the centre: the
    // interior of the circle doesn't count as a hit.
    EXPECT_TRUE(circle->hitTest(3 + 0.9 * tolerance, 0));
    EXPECT_TRUE(circle->hitTest(0, -3 + 0.9 * tolerance));
    EXPECT_FALSE(circle->hitTest(3 + 1.1 * tolerance, 0));
    EXPECT_FALSE(circle->hitTest(1, 1));
}

// ---- drawing and fixing --------------------------------------------------------------------------

TEST_F(SymbolCircleTest, DrawsTheRimUnfilledThenTheCentre) {
    auto* circle = new SymbolCircle(1, 2, 3, "c", &doc, nullptr);
    // Anything logged while the circle was being built would spoil the check on the first entry.
    da.clearLog();
    circle->draw();
    ASSERT_FALSE(da.linesOf("drawCircle").empty());
    // Just the first circle is compared, because the centre is drawn after the rim and may add
    // more. The fourth number is the colour, 2 normally and 4 when marked, and the last 0 means
    // unfilled.
    EXPECT_EQ(da.linesOf("drawCircle").front(), "drawCircle(1, 2, 3, 2, 0)");
    circle->setMarked(1);
    da.clearLog();
    circle->draw();
    EXPECT_EQ(da.linesOf("drawCircle").front(), "drawCircle(1, 2, 3, 4, 0)");
}

TEST_F(SymbolCircleTest, FixingTheCircleFixesItsCentre) {
    auto* circle = new SymbolCircle(1, 2, 3, "c", &doc, nullptr);
    circle->setFixed(1);
    EXPECT_EQ(circle->center()->isFixed(), 1);
    circle->setFixed(0);
    EXPECT_EQ(circle->center()->isFixed(), 0);
}

// ---- deletion ------------------------------------------------------------------------------------

TEST_F(SymbolCircleTest, DeletingTheRadiusDeletesTheCircleAndItsCentre) {
    auto* circle = new SymbolCircle(1, 2, 3, "c", &doc, nullptr);
    // After the removal the circle pointer is dead, so the checks look the parts up by name.
    doc.removeElement(circle->radiusParam());
    EXPECT_EQ(doc.findCircle("c"), nullptr);
    EXPECT_EQ(doc.findPoint("c.mp"), nullptr);
}

TEST_F(SymbolCircleTest, DeletingTheCentreDeletesTheCircleAndItsRadius) {
    auto* circle = new SymbolCircle(1, 2, 3, "c", &doc, nullptr);
    // The cascade goes up from the part to the circle and down again to the other part.
    doc.removeElement(circle->center());
    EXPECT_EQ(doc.findCircle("c"), nullptr);
    EXPECT_EQ(doc.findParam("c.rad"), nullptr);
}

TEST_F(SymbolCircleTest, DeletingTheCircleDeletesBothSubElements) {
    auto* circle = new SymbolCircle(1, 2, 3, "c", &doc, nullptr);
    // Starting from the top, both parts must go, each under its own name in the manager.
    doc.removeElement(circle);
    EXPECT_EQ(doc.findPoint("c.mp"), nullptr);
    EXPECT_EQ(doc.findParam("c.rad"), nullptr);
}

}   // namespace
