// tests/planar/cn2_constraintsTest.cpp
//
// Residuals and holds of the planar constraints on hand-computed configurations, the graded
// value of a distance, the half-plane hint's names and reference points, and the distance range
// found from cycles of known distances.
#include "PlanarNetTestSupport.h"

#include "network/graph/cn_arg.h"
#include "planar/CSConfigInfo.h"
#include "planar/cn2_constraints.h"
#include "planar/cn2_crcl.h"
#include "planar/cn2_dir.h"
#include "planar/cn2_kinds.h"
#include "planar/cn2_line.h"
#include "planar/cn2_pt.h"
#include "planar/normAngle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using planar_test::PlanarNetTest;

namespace {

// The hand values below carry at most a few ulps of trigonometric round-off.
constexpr double kResidualTol = 1e-9;
constexpr double kDeg = kPi / 180.0;

// The hints take their tag by address, so both tags sit at namespace scope and outlive the
// constraints made in each test.
const CSConfigInfo2_True kTrueTag;
const CSConfigInfo2_False kFalseTag;

// The builders hand the manager's address to the constructor and return a bare pointer that no
// test deletes. Only the arguments built with a null manager, in the distance range test, are
// ended by hand.
cn2_pt* pt(CNManager& m, double x, double y) { return new cn2_pt(x, y, &m, ""); }
cn_arg* arg(CNManager& m, double v) { return new cn_arg(v, &m, ""); }

cn2_line* line(CNManager& m, double bx, double by, double dx, double dy)
{
    line_obj l;
    l.base = point_obj(bx, by);
    l.dir = point_obj(dx, dy);
    return new cn2_line(l, &m, "");
}

cn2_crcl* circle(CNManager& m, double x, double y, double r)
{
    circle_obj c;
    c.setFrom(point_obj(x, y), r);
    return new cn2_crcl(c, &m, "");
}

// The angle goes in through its cosine and sine, so full turns are lost: a direction made from 370
// degrees would be that of 10 degrees. Only an argument made with arg can carry the extra turn,
// which the dagd row with 370 relies on.
cn2_dir* dir(CNManager& m, double angle) { return new cn2_dir(point_obj(std::cos(angle), std::sin(angle)), &m, ""); }

// Skipping setRelation for cnRelEqual makes the equality rows run with the relation the
// constructor itself left, so they also check that default. Returning the same pointer lets a
// caller build and adjust in one expression.
cn_constr* related(cn_constr* c, int kind)
{
    if (kind != cnRelEqual)
        c->setRelation(kind);
    return c;
}

// build is a plain function pointer, which works because the table's lambdas capture nothing.
// Construction is put off until a test runs, so each case's objects go into that test's own
// manager. residual is the signed value expected whatever the relation; holds is the verdict once
// relation and tolerance are applied.
struct ResidualCase {
    const char* name;
    cn_constr* (*build)(CNManager&);
    double residual;
    bool holds;
};
void PrintTo(const ResidualCase& c, std::ostream* out) { *out << c.name; }

// A relation changes the verdict but leaves the residual alone: length 4 against 5 gives -1 and
// fails under greater, while 4.99995 gives -0.00005 and passes, since the tolerance covers strict
// relations too. Folding: 10 - 350 degrees is -340, which becomes 20. Line and circle: a centre 2
// to the left with radius 2 and flag 0 is compared with -2, so 2 - (-2) = 4. Two circles: centres
// 3 apart with radii 1 and 2 and flag 0 give 3 - |1 - 2| = 2.
const ResidualCase kResidualCases[] = {
    // cn2_vtov: |b - a| - d.
    {"vtov_3_4_5", [](CNManager& m) -> cn_constr* { return new cn2_vtov(pt(m, 0, 0), pt(m, 3, 4), arg(m, 5), &m, ""); }, 0.0, true},
    {"vtov_within_tolerance", [](CNManager& m) -> cn_constr* { return new cn2_vtov(pt(m, 0, 0), pt(m, 5.00005, 0), arg(m, 5), &m, ""); }, 0.00005, true},
    {"vtov_too_far", [](CNManager& m) -> cn_constr* { return new cn2_vtov(pt(m, 0, 0), pt(m, 5.1, 0), arg(m, 5), &m, ""); }, 0.1, false},
    {"vtov_greater_just_short", [](CNManager& m) { return related(new cn2_vtov(pt(m, 0, 0), pt(m, 4.99995, 0), arg(m, 5), &m, ""), cnRelGreater); }, -0.00005, true},
    {"vtov_greater_eq_just_short", [](CNManager& m) { return related(new cn2_vtov(pt(m, 0, 0), pt(m, 4.99995, 0), arg(m, 5), &m, ""), cnRelGreaterEq); }, -0.00005, true},
    {"vtov_greater_too_short", [](CNManager& m) { return related(new cn2_vtov(pt(m, 0, 0), pt(m, 4, 0), arg(m, 5), &m, ""), cnRelGreater); }, -1.0, false},
    {"vtov_less_just_over", [](CNManager& m) { return related(new cn2_vtov(pt(m, 0, 0), pt(m, 5.00005, 0), arg(m, 5), &m, ""), cnRelLess); }, 0.00005, true},
    {"vtov_less_eq_too_far", [](CNManager& m) { return related(new cn2_vtov(pt(m, 0, 0), pt(m, 6, 0), arg(m, 5), &m, ""), cnRelLessEq); }, 1.0, false},
    {"vtov_not_equal_apart", [](CNManager& m) { return related(new cn2_vtov(pt(m, 0, 0), pt(m, 6, 0), arg(m, 5), &m, ""), cnRelNotEqual); }, 1.0, true},
    {"vtov_not_equal_met", [](CNManager& m) { return related(new cn2_vtov(pt(m, 0, 0), pt(m, 5, 0), arg(m, 5), &m, ""), cnRelNotEqual); }, 0.0, false},
    // cn2_vslv: direction(a -> b) - angle, folded.
    {"vslv_diagonal", [](CNManager& m) -> cn_constr* { return new cn2_vslv(pt(m, 0, 0), pt(m, 1, 1), arg(m, kPi / 4), &m, ""); }, 0.0, true},
    {"vslv_quarter_off", [](CNManager& m) -> cn_constr* { return new cn2_vslv(pt(m, 0, 0), pt(m, 0, 1), arg(m, 0), &m, ""); }, kPi / 2, false},
    // Regression: direction just below -pi against a slope of pi used to leave -2 pi.
    {"vslv_half_turn_across_cut", [](CNManager& m) -> cn_constr* { return new cn2_vslv(pt(m, 0, 0), pt(m, -1, -1e-13), arg(m, kPi), &m, ""); }, 0.0, true},
    // Regression: an argument unwrapped past a full turn used to leave 2 pi.
    {"vslv_unwrapped_argument", [](CNManager& m) -> cn_constr* { return new cn2_vslv(pt(m, 0, 0), pt(m, -1, 1), arg(m, 0.75 * kPi + 2 * kPi), &m, ""); }, 0.0, true},
    {"vslv_points_too_close", [](CNManager& m) -> cn_constr* { return new cn2_vslv(pt(m, 0, 0), pt(m, 0, 0.00005), arg(m, 1.0), &m, ""); }, 0.0, true},
    // cn2_vinl: unsigned distance from the line.
    {"vinl_on_line", [](CNManager& m) -> cn_constr* { return new cn2_vinl(pt(m, 3, 0), line(m, 0, 0, 1, 0), &m, ""); }, 0.0, true},
    {"vinl_right_of_line", [](CNManager& m) -> cn_constr* { return new cn2_vinl(pt(m, 1, -2), line(m, 0, 0, 1, 0), &m, ""); }, 2.0, false},
    {"vinl_greater_eq_never", [](CNManager& m) { return related(new cn2_vinl(pt(m, 3, 0), line(m, 0, 0, 1, 0), &m, ""), cnRelGreaterEq); }, 0.0, false},
    // cn2_vinc: |p - centre| - r.
    {"vinc_on_circle", [](CNManager& m) -> cn_constr* { return new cn2_vinc(pt(m, 3, 4), circle(m, 0, 0, 5), &m, ""); }, 0.0, true},
    {"vinc_outside", [](CNManager& m) -> cn_constr* { return new cn2_vinc(pt(m, 0, 6), circle(m, 0, 0, 5), &m, ""); }, 1.0, false},
    // cn2_dagd: angle(a -> b) - angle, folded.
    {"dagd_10_against_350", [](CNManager& m) -> cn_constr* { return new cn2_dagd(dir(m, 0), dir(m, 10 * kDeg), arg(m, 350 * kDeg), &m, ""); }, 20 * kDeg, false},
    {"dagd_10_against_370", [](CNManager& m) -> cn_constr* { return new cn2_dagd(dir(m, 0), dir(m, 10 * kDeg), arg(m, 370 * kDeg), &m, ""); }, 0.0, true},
    {"dagd_opposite", [](CNManager& m) -> cn_constr* { return new cn2_dagd(dir(m, 0), dir(m, kPi), arg(m, -kPi), &m, ""); }, 0.0, true},
    // cn2_ltgc: signed distance of the centre - (left ? r : -r).
    {"ltgc_left_touching", [](CNManager& m) -> cn_constr* { return new cn2_ltgc(line(m, 0, 0, 1, 0), circle(m, 0, 2, 2), 1, &m, ""); }, 0.0, true},
    {"ltgc_wrong_side", [](CNManager& m) -> cn_constr* { return new cn2_ltgc(line(m, 0, 0, 1, 0), circle(m, 0, 2, 2), 0, &m, ""); }, 4.0, false},
    {"ltgc_right_touching", [](CNManager& m) -> cn_constr* { return new cn2_ltgc(line(m, 0, 0, 1, 0), circle(m, 5, -1, 1), 0, &m, ""); }, 0.0, true},
    // cn2_ctgc: centre distance - (r1 + r2 | |r1 - r2|).
    {"ctgc_outer_touching", [](CNManager& m) -> cn_constr* { return new cn2_ctgc(circle(m, 0, 0, 1), circle(m, 3, 0, 2), 1, &m, ""); }, 0.0, true},
    {"ctgc_outer_taken_inner", [](CNManager& m) -> cn_constr* { return new cn2_ctgc(circle(m, 0, 0, 1), circle(m, 3, 0, 2), 0, &m, ""); }, 2.0, false},
    {"ctgc_inner_touching", [](CNManager& m) -> cn_constr* { return new cn2_ctgc(circle(m, 0, 0, 1), circle(m, 1, 0, 2), 0, &m, ""); }, 0.0, true},
    // cn2_lpdl: |s - d| + |angle(a -> b) - turn|, the turn pi for lines asked to run opposite ways.
    {"lpdl_parallel_at_distance", [](CNManager& m) -> cn_constr* { return new cn2_lpdl(line(m, 0, 0, 1, 0), line(m, 5, 3, 1, 0), arg(m, 3), &m, ""); }, 0.0, true},
    {"lpdl_parallel_wrong_distance", [](CNManager& m) -> cn_constr* { return new cn2_lpdl(line(m, 0, 0, 1, 0), line(m, 5, 3, 1, 0), arg(m, 2), &m, ""); }, 1.0, false},
    {"lpdl_antiparallel", [](CNManager& m) -> cn_constr* { return new cn2_lpdl(line(m, 0, 0, 1, 0), line(m, 5, 3, -1, 0), arg(m, 3), &m, ""); }, kPi, false},
    {"lpdl_antiparallel_asked_opposite", [](CNManager& m) -> cn_constr* { return new cn2_lpdl(line(m, 0, 0, 1, 0), line(m, 5, 3, -1, 0), arg(m, 3), 1, &m, ""); }, 0.0, true},
    {"lpdl_parallel_asked_opposite", [](CNManager& m) -> cn_constr* { return new cn2_lpdl(line(m, 0, 0, 1, 0), line(m, 5, 3, 1, 0), arg(m, 3), 1, &m, ""); }, kPi, false},
    // Regression: both lines along -x, one at angle +pi and one at -pi, used to differ by 2 pi.
    {"lpdl_along_minus_x_across_cut", [](CNManager& m) -> cn_constr* { return new cn2_lpdl(line(m, 0, 0, -1, 0.0), line(m, 0, -2, -1, -0.0), arg(m, 2), &m, ""); }, 0.0, true},
    {"lpdl_greater_eq_farther", [](CNManager& m) { return related(new cn2_lpdl(line(m, 0, 0, 1, 0), line(m, 5, 3, 1, 0), arg(m, 2), &m, ""), cnRelGreaterEq); }, 1.0, true},
    // cn2_xhs3Pts: 0 when the side of p2 matches the tag.
    {"xhs_true_left", [](CNManager& m) -> cn_constr* { return new cn2_xhs3Pts(pt(m, 0, 0), pt(m, 1, 0), pt(m, 0, 1), &kTrueTag, &m, ""); }, 0.0, true},
    {"xhs_true_right", [](CNManager& m) -> cn_constr* { return new cn2_xhs3Pts(pt(m, 0, 0), pt(m, 1, 0), pt(m, 0, -1), &kTrueTag, &m, ""); }, 1.0, false},
    {"xhs_false_right", [](CNManager& m) -> cn_constr* { return new cn2_xhs3Pts(pt(m, 0, 0), pt(m, 1, 0), pt(m, 0, -1), &kFalseTag, &m, ""); }, 0.0, true},
    {"xhs_true_on_ray", [](CNManager& m) -> cn_constr* { return new cn2_xhs3Pts(pt(m, 0, 0), pt(m, 1, 0), pt(m, 2, 0), &kTrueTag, &m, ""); }, 0.0, true},
    {"xhs_false_on_ray", [](CNManager& m) -> cn_constr* { return new cn2_xhs3Pts(pt(m, 0, 0), pt(m, 1, 0), pt(m, 2, 0), &kFalseTag, &m, ""); }, 1.0, false},
    {"xhs_true_p1_on_p0", [](CNManager& m) -> cn_constr* { return new cn2_xhs3Pts(pt(m, 0, 0), pt(m, 0, 0), pt(m, 0, -1), &kTrueTag, &m, ""); }, 0.0, true},
};

class ResidualTest : public ::testing::TestWithParam<ResidualCase> {};

TEST_P(ResidualTest, MatchesHandCalculation)
{
    const ResidualCase& c = GetParam();
    CNManager manager;
    cn_constr* constraint = c.build(manager);
    for (int which : {0, 1}) {   // fresh objects: evaluation and committed values agree
        EXPECT_NEAR(constraint->residual(which), c.residual, kResidualTol) << "which " << which;
        EXPECT_EQ(constraint->holds(which) != 0, c.holds) << "which " << which;
    }
}

// The generator makes each row's name part of the test name, so the names in the table must be
// unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, ResidualTest, ::testing::ValuesIn(kResidualCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// ---- graded value ----------------------------------------------------------------------------

struct GradedCase { const char* name; int relation; double length; double expect; };
void PrintTo(const GradedCase& c, std::ostream* out) { *out << c.name; }
// Distance 5; the ramp runs from L = 0.00001 to U = 0.001 (the context's bounds).
const GradedCase kGradedCases[] = {
    {"equal_met", cnRelEqual, 5.0, 1.0},
    {"equal_on_ramp", cnRelEqual, 5.00005, (0.001 - 0.00005) / (0.001 - 0.00001)},
    {"equal_off_ramp", cnRelEqual, 5.1, 0.0},
    {"not_equal_on_ramp", cnRelNotEqual, 4.99995, -(0.001 - 0.00005) / (0.001 - 0.00001)},
    {"less_eq_well_inside", cnRelLessEq, 4.0, 1.0},
    {"greater_on_ramp", cnRelGreater, 5.00005, -(0.001 - 0.00005) / (0.001 - 0.00001)},
    {"greater_eq_far_below", cnRelGreaterEq, 4.0, -1.0},
    {"less_far_above", cnRelLess, 6.0, 0.0},
};
class GradedValueTest : public ::testing::TestWithParam<GradedCase> {};
// Length 5.00005 misses 5 by 0.00005, between L and U, so equality scores 0.00095 / 0.00099, about
// 0.96. Length 4.99995 misses by the same amount on the other side, and not-equal gives the same
// size with a minus sign. Beyond the ramp the end value depends on the relation: greater-or-equal
// drops to -1 far below the distance, while less stops at 0 far above it.
TEST_P(GradedValueTest, FollowsTheRamp)
{
    const GradedCase& c = GetParam();
    CNManager manager;
    cn_constr* d = related(new cn2_vtov(pt(manager, 0, 0), pt(manager, c.length, 0), arg(manager, 5), &manager, ""),
                           c.relation);
    EXPECT_NEAR(d->holdsValue(1), c.expect, kResidualTol);
}
INSTANTIATE_TEST_SUITE_P(Table, GradedValueTest, ::testing::ValuesIn(kGradedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- codes, names, equations ---------------------------------------------------------------

using cn2_constraints = PlanarNetTest;

// An empty name and a null name both ask for the default, which is built from the names of the
// objects the constraint joins; a non-empty name is kept as given. The fixture is used through an
// alias because TEST_F takes the suite name from the fixture's name.
TEST_F(cn2_constraints, DefaultNamesComeFromTheObjects)
{
    cn2_pt* a = new cn2_pt(0, 0, &manager, "A");
    cn2_pt* b = new cn2_pt(1, 0, &manager, "B");
    cn2_pt* c = new cn2_pt(0, 1, &manager, "C");
    cn2_line* l = new cn2_line(line_obj(), &manager, "L");
    cn2_line* k = new cn2_line(line_obj(), &manager, "K");
    cn2_crcl* o = new cn2_crcl(circle_obj(), &manager, "O");
    // The tag picks the first letter: T for the true tag, F for the false one, 0 when there is no
    // tag.
    EXPECT_STREQ((new cn2_xhs3Pts(a, b, c, &kTrueTag, &manager, ""))->getName(), "THS(A, B, C)");
    EXPECT_STREQ((new cn2_xhs3Pts(a, b, c, &kFalseTag, &manager, nullptr))->getName(), "FHS(A, B, C)");
    EXPECT_STREQ((new cn2_xhs3Pts(a, b, c, nullptr, &manager, ""))->getName(), "0HS(A, B, C)");
    EXPECT_STREQ((new cn2_vtov(a, b, arg(manager, 1), &manager, ""))->getName(), "A_to_B");
    EXPECT_STREQ((new cn2_vslv(a, b, arg(manager, 1), &manager, ""))->getName(), "A_sl_B");
    EXPECT_STREQ((new cn2_vinl(a, l, &manager, ""))->getName(), "A_in_L");
    EXPECT_STREQ((new cn2_vinc(a, o, &manager, ""))->getName(), "A_in_O");
    EXPECT_STREQ((new cn2_ltgc(l, o, 1, &manager, ""))->getName(), "L_tg_O");
    // The distance constraint between two lines carries an angle constraint of its own, which
    // joins the lines' directions; its default name is therefore put together from L.D and K.D.
    cn2_lpdl* p = new cn2_lpdl(l, k, arg(manager, 1), &manager, "");
    EXPECT_STREQ(p->getName(), "L_pd_K");
    EXPECT_STREQ(p->getAngleCns()->getName(), "L.D_ag_K.D");
    EXPECT_STREQ((new cn2_vtov(a, c, arg(manager, 1), &manager, "given"))->getName(), "given");
}

TEST_F(cn2_constraints, KindsCodesAndEquationsFollowTheTable)
{
    cn2_pt* a = new cn2_pt(0, 0, &manager, "A");
    cn2_pt* b = new cn2_pt(1, 0, &manager, "B");
    cn2_crcl* o = new cn2_crcl(circle_obj(), &manager, "O");
    cn2_crcl* q = new cn2_crcl(circle_obj(), &manager, "Q");
    cn2_line* l = new cn2_line(line_obj(), &manager, "L");
    cn2_line* k = new cn2_line(line_obj(), &manager, "K");
    struct Row { cn_constr* c; int kind; int code; int equations; int type; const char* className; };
    // Kind and code are separate numberings and neither follows from the other by a fixed offset:
    // cn2_vslv has kind 20 and code 16, while cn2_vinl after it has 21 and 11. The hint is the one
    // row with 0 equations, as it only picks a side.
    const Row rows[] = {
        {new cn2_xhs3Pts(a, b, a, &kTrueTag, &manager, ""), 18, 9, 0, 1, "cn2_xhs3Pts"},
        {new cn2_vtov(a, b, arg(manager, 1), &manager, ""), 19, 10, 1, 1, "cn2_vtov"},
        {new cn2_vslv(a, b, arg(manager, 1), &manager, ""), 20, 16, 1, 1, "cn2_vslv"},
        {new cn2_vinl(a, l, &manager, ""), 21, 11, 1, 6, "cn2_vinl"},
        {new cn2_vinc(a, o, &manager, ""), 22, 12, 1, 1, "cn2_vinc"},
        {new cn2_dagd(l->direction(), k->direction(), arg(manager, 1), &manager, ""), 23, 13, 1, 2, "cn2_dagd"},
        {new cn2_ltgc(l, o, 1, &manager, ""), 24, 14, 1, 6, "cn2_ltgc"},
        {new cn2_ctgc(o, q, 1, &manager, ""), 25, 15, 1, 1, "cn2_ctgc"},
        {new cn2_lpdl(l, k, arg(manager, 1), &manager, ""), 26, 17, 1, 6, "cn2_lpdl"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.className);
        EXPECT_EQ(row.c->getKind(), row.kind);
        EXPECT_EQ(row.c->getCnsCode(), row.code);
        EXPECT_STREQ(row.c->className(), row.className);
        EXPECT_TRUE(manager.isRegisteredCns(row.c));
        // Both start at -1, a value no row expects, so an output that getEquations leaves
        // unwritten shows up as a failure.
        int n = -1;
        int type = -1;
        EXPECT_EQ(row.c->getEquations(n, type), 1);
        EXPECT_EQ(n, row.equations);
        EXPECT_EQ(type, row.type);
        row.c->setRelation(cnRelGreaterEq);   // a check contributes no equation
        // n still holds the count for equality, so a 0 afterwards proves that this call wrote it.
        // Only for the hint, which had 0 before, does the check say nothing new.
        row.c->getEquations(n, type);
        EXPECT_EQ(n, 0);
    }
}

// The point a fills the first and third places of the hint but must count it as one user; entering
// it once per place would raise the count by 2.
TEST_F(cn2_constraints, HintEntersEachDistinctPointOnce)
{
    cn2_pt* a = new cn2_pt(0, 0, &manager, "A");
    cn2_pt* b = new cn2_pt(1, 0, &manager, "B");
    const int before = a->numUsers();
    new cn2_xhs3Pts(a, b, a, &kTrueTag, &manager, "");
    EXPECT_EQ(a->numUsers(), before + 1);
}

TEST_F(cn2_constraints, TangencyFlagIsKept)
{
    cn2_crcl* o = new cn2_crcl(circle_obj(), &manager, "O");
    cn2_crcl* q = new cn2_crcl(circle_obj(), &manager, "Q");
    cn2_line* l = new cn2_line(line_obj(), &manager, "L");
    EXPECT_EQ((new cn2_ctgc(o, q, 0, &manager, ""))->getTangencyFlag(), 0);
    EXPECT_EQ((new cn2_ltgc(l, o, 1, &manager, ""))->getTangencyFlag(), 1);
}

// Seen from b the direction is turned by pi, and the sign of the angle decides which way: a
// positive one loses pi, a negative one gains it, so the result stays between -pi and pi. Here
// pi/4 becomes -3 pi/4, and -pi/4 becomes 3 pi/4.
TEST_F(cn2_constraints, SlopeSeenFromTheSecondPointIsReversed)
{
    cn2_pt* a = new cn2_pt(0, 0, &manager, "A");
    cn2_pt* b = new cn2_pt(1, 1, &manager, "B");
    cn2_vslv* up = new cn2_vslv(a, b, arg(manager, kPi / 4), &manager, "");
    // This slope contradicts the points, which lie at pi/4 from each other, so the value checked
    // below can only come from the argument and not from the positions.
    cn2_vslv* down = new cn2_vslv(a, b, arg(manager, -kPi / 4), &manager, "");
    EXPECT_DOUBLE_EQ(up->angleSeenFrom(a, 1), kPi / 4);
    EXPECT_DOUBLE_EQ(up->angleSeenFrom(b, 1), kPi / 4 - kPi);
    EXPECT_DOUBLE_EQ(down->angleSeenFrom(b, 1), -kPi / 4 + kPi);
    cn_object* first = nullptr;
    cn_object* second = nullptr;
    cn_arg* angle = nullptr;
    getArgObjects(up, &first, &second, &angle);
    EXPECT_EQ(first, a);
    EXPECT_EQ(second, b);
    EXPECT_DOUBLE_EQ(angle->getValue(), kPi / 4);
}

TEST_F(cn2_constraints, ResidualReadsEvaluationOrCommittedValues)
{
    cn2_pt* a = new cn2_pt(0, 0, &manager, "A");
    cn2_pt* b = new cn2_pt(3, 4, &manager, "B");
    cn2_vtov* d = new cn2_vtov(a, b, arg(manager, 5), &manager, "");
    // Index 0 writes the evaluation position only. The evaluated length is then 10, giving 10 - 5
    // = 5, while the committed (3, 4) still gives 5 - 5 = 0.
    b->setPoint(point_obj(6, 8), 0);   // a running plan moved b
    EXPECT_NEAR(d->residual(0), 5.0, kResidualTol);
    EXPECT_NEAR(d->residual(1), 0.0, kResidualTol);
}

// ---- half-plane hint -----------------------------------------------------------------------

namespace {

// The side of x relative to the directed line q -> s: + left, - right.
double sideOf(const point_obj& x, const point_obj& q, const point_obj& s)
{
    // Cross product of s - q and x - q: zero on the line, and its size grows with the length of
    // the edge, so callers use only the sign. For q = (4, 0), s = (1, 3) and x = (0, 0) it is (1 -
    // 4) * (0 - 0) - (3 - 0) * (0 - 4) = 12, so x is on the left.
    return (s.x - q.x) * (x.y - q.y) - (s.y - q.y) * (x.x - q.x);
}

}  // namespace

// Counter-clockwise triangle (0, 0), (4, 0), (1, 3): with the true tag each reference point lies
// on the side of the edge opposite its client where the client itself lies; with the false tag
// on the other side.
TEST_F(cn2_constraints, HintReferencePointsLieOnTheClientsSide)
{
    cn2_pt* p[3] = {pt(manager, 0, 0), pt(manager, 4, 0), pt(manager, 1, 3)};
    cn2_xhs3Pts* yes = new cn2_xhs3Pts(p[0], p[1], p[2], &kTrueTag, &manager, "");
    cn2_xhs3Pts* no = new cn2_xhs3Pts(p[0], p[1], p[2], &kFalseTag, &manager, "");
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // The edge opposite client i runs from i + 1 to i + 2, wrapped by the remainder; for i = 2
        // that is p[0] to p[1]. Going round in this order keeps the triangle on the left of each
        // edge, so clientSide is positive for all three clients.
        const point_obj q = p[(i + 1) % 3]->getPoint();
        const point_obj s = p[(i + 2) % 3]->getPoint();
        const double clientSide = sideOf(p[i]->getPoint(), q, s);
        point_obj ref;
        ASSERT_EQ(yes->getRefPtFor(p[i], ref, 1), 1);
        // The product is positive only when both points lie on the same side of the edge; the
        // strict comparison also rejects a reference point on the edge itself.
        EXPECT_GT(sideOf(ref, q, s) * clientSide, 0.0);
        ASSERT_EQ(no->getRefPtFor(p[i], ref, 1), 1);
        EXPECT_LT(sideOf(ref, q, s) * clientSide, 0.0);
    }
}

TEST_F(cn2_constraints, HintRefusesAStrangerWithAMessage)
{
    cn2_xhs3Pts* hint = new cn2_xhs3Pts(pt(manager, 0, 0), pt(manager, 1, 0), pt(manager, 0, 1), &kTrueTag, &manager, "");
    cn2_pt* stranger = new cn2_pt(5, 5, &manager, "S");
    // The point starts at a recognisable value, so the last check can tell that a refused call
    // leaves it alone.
    point_obj ref(7, 7);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(hint->getRefPtFor(stranger, ref, 1), 0);
    EXPECT_EQ(hint->getRefPtFor(nullptr, ref, 1), 0);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find(": S) in cn2_xhs3Pts::getRefPtFor\n"), std::string::npos) << out;
    EXPECT_NE(out.find(": NULL) in cn2_xhs3Pts::getRefPtFor\n"), std::string::npos) << out;
    EXPECT_EQ(ref.x, 7.0);
}

TEST_F(cn2_constraints, FlipUnlessHoldsNegatesTheArgumentOfAViolatedHint)
{
    cn2_xhs3Pts* holding = new cn2_xhs3Pts(pt(manager, 0, 0), pt(manager, 1, 0), pt(manager, 0, 1), &kTrueTag, &manager, "");
    cn2_xhs3Pts* violated = new cn2_xhs3Pts(pt(manager, 0, 0), pt(manager, 1, 0), pt(manager, 0, -1), &kTrueTag, &manager, "");
    cn_arg* a = arg(manager, 2.0);
    EXPECT_EQ(holding->flipUnlessHolds(a, 1), 1);
    EXPECT_DOUBLE_EQ(a->getValue(), 2.0);
    violated->flipUnlessHolds(a, 1);
    EXPECT_DOUBLE_EQ(a->getValue(), -2.0);
    // The committed flip before this had also brought the evaluation value to -2, which is why
    // flipping the evaluation alone now gives 2 while the committed value stays at -2.
    violated->flipUnlessHolds(a, 0);   // evaluation value only
    EXPECT_DOUBLE_EQ(a->getEvalValue(), 2.0);
    EXPECT_DOUBLE_EQ(a->getValue(), -2.0);
}

// ---- distance range from cycles --------------------------------------------------------------

// Points a, c, b with |a c| = 3 and |c b| = 5 known: |a b| lies in [2, 8]. Known lengths are
// arguments without a manager (always known); with a manager they count as known only inside a
// plan, and there is no plan here.
TEST_F(cn2_constraints, DistanceRangeFollowsTheTriangleInequality)
{
    cn2_pt* a = pt(manager, 0, 0);
    cn2_pt* b = pt(manager, 1, 0);
    cn2_pt* c = pt(manager, 0, 1);
    cn_arg* ac = new cn_arg(3.0, nullptr, "ac");
    cn_arg* cb = new cn_arg(5.0, nullptr, "cb");
    // The argument under test has a manager, so its own value 1, which lies outside [2, 8], is not
    // taken as known and cannot narrow the range.
    cn_arg* ab = arg(manager, 1.0);
    new cn2_vtov(a, c, ac, &manager, "");
    new cn2_vtov(c, b, cb, &manager, "");
    new cn2_vtov(a, b, ab, &manager, "");
    double lower = -1.0;
    double upper = -1.0;
    // The lower bound is |3 - 5| = 2, with the path over c folded back on itself, and the upper
    // one is 3 + 5 = 8, with the path stretched straight.
    EXPECT_EQ(ab->valueRange(lower, upper), 1);
    EXPECT_DOUBLE_EQ(lower, 2.0);
    EXPECT_DOUBLE_EQ(upper, 8.0);

    // A second known distance straight from a to b pins the range.
    cn_arg* direct = new cn_arg(4.0, nullptr, "direct");
    // Built from b to a, against the order of the constraint being asked about, because the
    // direction of a distance must not matter. The result is the overlap of [2, 8] and [4, 4].
    new cn2_vtov(b, a, direct, &manager, "");
    EXPECT_EQ(ab->valueRange(lower, upper), 1);
    EXPECT_DOUBLE_EQ(lower, 4.0);
    EXPECT_DOUBLE_EQ(upper, 4.0);
    // These three have no manager, so the test ends them itself; ab has one and is not touched
    // here.
    for (cn_arg* known : {ac, cb, direct})
        known->killYourSelf(0);   // takes its distance constraint with it
}

TEST_F(cn2_constraints, DistanceRangeWithoutAPlanIsOnlyNonNegative)
{
    cn2_pt* a = pt(manager, 0, 0);
    cn2_pt* b = pt(manager, 1, 0);
    cn2_pt* c = pt(manager, 0, 1);
    new cn2_vtov(a, c, arg(manager, 3.0), &manager, "");
    new cn2_vtov(c, b, arg(manager, 5.0), &manager, "");
    cn_arg* ab = arg(manager, 1.0);
    cn2_vtov* d = new cn2_vtov(a, b, ab, &manager, "");
    // The starting range has a set lower bound of -7 and no upper one, which leaves something to
    // improve: a distance cannot be negative, so -7 rises to 0. The lengths 3 and 5 have a manager
    // but no plan, so they yield no upper bound.
    double lower = -7.0;
    double upper = 0.0;
    bool lowerSet = true;
    bool upperSet = false;
    EXPECT_EQ(d->extraCheck(ab, lower, lowerSet, upper, upperSet), 1);   // the negative lower bound rose
    EXPECT_DOUBLE_EQ(lower, 0.0);
    EXPECT_FALSE(upperSet);
    // The result tells whether a bound moved, so a repeat on the bounds just found must give 0; a
    // caller that repeats until nothing changes would otherwise never stop.
    EXPECT_EQ(d->extraCheck(ab, lower, lowerSet, upper, upperSet), 0);   // nothing more to find
    EXPECT_EQ(d->extraCheck(a->xArg(), lower, lowerSet, upper, upperSet), 0);   // not its argument
}
