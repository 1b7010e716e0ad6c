// tests/planar/EvChoiceTest.cpp
//
// The evaluator choice of points, lines, circles and directions: for each combination of ready
// constraints and DOF counters, the step class, the order in which it took its constraints and
// what is left over as surplus. A case spells its ready list as one letter per constraint; the
// expected steps come from the choice tables, not from the code. A four-bar linkage driven
// through two turns by the chosen steps checks that the choice builds a working plan.
#include "network/CNManager.h"
#include "network/graph/cn_arg.h"
#include "network/plans/ev_simple.h"
#include "planar/CSConfigInfo.h"
#include "planar/cn2_constraints.h"
#include "planar/cn2_crcl.h"
#include "planar/cn2_dir.h"
#include "planar/cn2_kinds.h"
#include "planar/cn2_line.h"
#include "planar/cn2_pt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// The expected answer of one choice.
struct ChoiceCase {
    const char* name;
    const char* ready;         // one letter per ready constraint, in list order
    int unmatched;             // the target's own unmatched DOF
    int guesses;
    const char* step;          // the step's type name; "" for none, "g_evFail" for the shared step
    std::vector<int> cns;      // ready positions of the step's constraints, in the step's order
    std::vector<int> surplus;  // ready positions of the surplus list, in its order
    int preferCircles = 1;     // DBG_B_PREF_CIRC2D
    int partUnmatched = 0;     // unmatched DOF of the first part (a point's x)
    int solve = 1;             // the target is to be solved (evDof 1)
};
void PrintTo(const ChoiceCase& c, std::ostream* out) { *out << c.name; }

std::string caseName(const ::testing::TestParamInfo<ChoiceCase>& info) { return info.param.name; }

line_obj lineThrough(double x, double y, double dx, double dy)
{
    line_obj l;
    l.base = point_obj(x, y);
    l.dir = point_obj(dx, dy);
    return l;
}

circle_obj circleAt(double x, double y, double r)
{
    circle_obj c;
    c.setFrom(point_obj(x, y), r);
    return c;
}

// The part constraint that ties part to whole (it is a user of the whole).
cn_constr* partConstraint(cn_object* whole, const cn_element* part)
{
    for (int i = 0; i < whole->numUsers(); ++i) {
        cn_constr* c = whole->userAt(i);
        if (c != nullptr && c->getCnsCode() == cnCodeIsSub && static_cast<cn_isSub*>(c)->getPart() == part)
            return c;
    }
    return nullptr;
}

// A network around one target of each kind, with a factory for ready constraints by letter.
class ChoiceNet {
public:
    ChoiceNet()
    {
        point = new cn2_pt(1.0, 2.0, &manager, "P");
        line = new cn2_line(lineThrough(0.0, 0.5, 1.0, 0.0), &manager, "T");
        circle = new cn2_crcl(circleAt(2.0, 2.0, 1.5), &manager, "K");
    }

    std::string nextName(const char* prefix) { return prefix + std::to_string(++made_); }
    cn2_pt* newPoint(double x, double y) { return new cn2_pt(x, y, &manager, nextName("Q").c_str()); }
    cn_arg* newArg(double v) { return new cn_arg(v, &manager, nextName("a").c_str()); }
    cn2_dir* newDir(double angle)
    {
        return new cn2_dir(point_obj(std::cos(angle), std::sin(angle)), &manager, nextName("W").c_str());
    }

    // Constraints of a class that the target's kind does not sort: the choice calls them other.
    cn_constr* unrelatedDistance()
    {
        return new cn2_vtov(newPoint(-9.0, -9.0), newPoint(-8.0, -9.0), newArg(1.0), &manager, "");
    }
    cn_constr* unrelatedAngle() { return new cn2_dagd(newDir(0.1), newDir(0.2), newArg(0.1), &manager, ""); }

    // d distance, D coincident distance (two equations), i on line, c on circle, s slope,
    // h half-plane hint, o other, x / y the known coordinate; b a distance and B a slope to one
    // partner point, as a bar whose slope is given.
    cn_constr* forPoint(char letter)
    {
        const double k = made_;
        switch (letter) {
        case 'd': return new cn2_vtov(point, newPoint(5.0 + k, 1.0), newArg(3.0), &manager, "");
        case 'D': {
            cn_constr* c = forPoint('d');
            c->addDof(0, 2 - c->fixedDofCount());
            return c;
        }
        case 'i':
            return new cn2_vinl(point, new cn2_line(lineThrough(0.0, -1.0 - k, 1.0, 0.1 * k), &manager,
                                                    nextName("L").c_str()), &manager, "");
        case 'c':
            return new cn2_vinc(point, new cn2_crcl(circleAt(k, -3.0, 2.0), &manager, nextName("C").c_str()),
                                &manager, "");
        case 's': return new cn2_vslv(newPoint(-3.0, k), point, newArg(0.5), &manager, "");
        case 'h': return new cn2_xhs3Pts(newPoint(0.0, 0.0), newPoint(1.0, 0.0), point, &tag, &manager, "");
        case 'o': return unrelatedAngle();
        case 'b': return new cn2_vtov(point, barPartner(), newArg(3.0), &manager, "");
        case 'B': return new cn2_vslv(barPartner(), point, newArg(0.5), &manager, "");
        case 'x': return partConstraint(point, point->xArg());
        case 'y': return partConstraint(point, point->yArg());
        default: return nullptr;
        }
    }

    // i on line, a angle to the line's direction, t tangent circle, p parallel line, D the known
    // direction, o other.
    cn_constr* forLine(char letter)
    {
        const double k = made_;
        switch (letter) {
        case 'i': return new cn2_vinl(newPoint(k, 3.0), line, &manager, "");
        case 'a': return new cn2_dagd(line->direction(), newDir(0.2 * k), newArg(0.7), &manager, "");
        case 't':
            return new cn2_ltgc(line, new cn2_crcl(circleAt(k, 4.0, 1.0), &manager, nextName("C").c_str()), 1,
                                &manager, "");
        case 'p':
            return new cn2_lpdl(new cn2_line(lineThrough(0.0, -2.0 - k, 1.0, 0.0), &manager, nextName("L").c_str()),
                                line, newArg(2.0), &manager, "");
        case 'D': return partConstraint(line, line->direction());
        case 'o': return unrelatedDistance();
        default: return nullptr;
        }
    }

    // c point on circle, t tangent line, 2 tangent circle, r / m the known radius / mid point, o other.
    cn_constr* forCircle(char letter)
    {
        const double k = made_;
        switch (letter) {
        case 'c': return new cn2_vinc(newPoint(2.0 + k, 0.5), circle, &manager, "");
        case 't':
            return new cn2_ltgc(new cn2_line(lineThrough(0.0, -k, 1.0, 0.2), &manager, nextName("L").c_str()),
                                circle, 1, &manager, "");
        case '2':
            return new cn2_ctgc(new cn2_crcl(circleAt(6.0 + k, 2.0, 1.0), &manager, nextName("C").c_str()), circle,
                                1, &manager, "");
        case 'r': return partConstraint(circle, circle->radius());
        case 'm': return partConstraint(circle, circle->midPoint());
        case 'o': return unrelatedDistance();
        default: return nullptr;
        }
    }

    // a angle from the line's direction to another, P the direction known as the line's part, o other.
    cn_constr* forDirection(char letter)
    {
        switch (letter) {
        case 'a': return forLine('a');
        case 'P': return partConstraint(line, line->direction());
        case 'o': return unrelatedDistance();
        default: return nullptr;
        }
    }

    CSConfigInfo2_True tag;
    CNManager manager;   // after the tag: destroyed before it
    cn2_pt* point = nullptr;
    cn2_line* line = nullptr;
    cn2_crcl* circle = nullptr;

private:
    cn2_pt* barPartner()
    {
        if (partner_ == nullptr)
            partner_ = newPoint(-4.0, 2.0);
        return partner_;
    }

    int made_ = 0;
    cn2_pt* partner_ = nullptr;
};

// Runs one case: builds the ready list, sets the counters, chooses and compares.
template <class Factory>
void checkChoice(ChoiceNet& net, cn_object* target, const ChoiceCase& tc, Factory factory)
{
    std::vector<cn_constr*> ready;
    cn_list readyList;
    for (const char* letter = tc.ready; *letter != '\0'; ++letter) {
        cn_constr* c = factory(*letter);
        ASSERT_NE(c, nullptr) << "no constraint for letter " << *letter;
        ready.push_back(c);
        readyList.append(listEntry(c));
    }
    target->setDistCounters(tc.solve, tc.unmatched);
    if (tc.partUnmatched != 0)
        target->partAt(0)->setDistCounters(0, tc.partUnmatched);
    net.manager.getContext()->DBG_B_PREF_CIRC2D = tc.preferCircles;

    cn_list surplus;
    surplus.append(listEntry(net.point));   // stale content the choice must replace
    ev_base* step = target->makeConstructor(readyList, surplus, tc.guesses);
    EXPECT_EQ(target->findConstructor(false), step);

    const std::string expected = tc.step;
    if (expected.empty()) {
        EXPECT_EQ(step, nullptr) << step->getTypeName();
    } else if (expected == "g_evFail") {
        EXPECT_EQ(step, &g_evFail);
    } else {
        ASSERT_NE(step, nullptr);
        EXPECT_NE(step, &g_evFail);
        EXPECT_STREQ(step->getTypeName(), tc.step);
        EXPECT_EQ(step->getTarget(), target);
        ASSERT_EQ(step->getNumCnss(), static_cast<int>(tc.cns.size()));
        for (size_t i = 0; i < tc.cns.size(); ++i)
            EXPECT_EQ(step->getCns(static_cast<int>(i)), ready[tc.cns[i]]) << "constraint " << i;
    }

    std::vector<cn_constr*> leftOver;
    cn_listCursor cursor(surplus);
    while (!cursor.finished())
        if (cn_object* entry = cursor.next())
            leftOver.push_back(listElement(entry)->asConstraint());
    std::vector<cn_constr*> expectedLeftOver;
    for (int i : tc.surplus)
        expectedLeftOver.push_back(ready[i]);
    EXPECT_EQ(leftOver, expectedLeftOver);

    if (step != &g_evFail)
        delete step;
    target->clearConstructor();
}

// ---- points ------------------------------------------------------------------------------------

const ChoiceCase kPointCases[] = {
    // Two constraints, no unmatched DOF: the first of two alike becomes the step's second.
    {"dd_takesSecondFirst", "dd", 0, 0, "ev2_pt_dd", {1, 0}, {}},
    {"ddd_leavesThird", "ddd", 0, 0, "ev2_pt_dd", {1, 0}, {2}},
    {"ii", "ii", 0, 0, "ev2_pt_ii", {1, 0}, {}},
    {"is", "si", 0, 0, "ev2_pt_is", {1, 0}, {}},
    {"dis_prefersSlope", "dis", 0, 0, "ev2_pt_is", {1, 2}, {0}},
    // A distance and a slope to one partner place the point from it, whatever else is ready.
    {"ibB_barIsPolar", "ibB", 0, 0, "ev2_pt_ds", {1, 2}, {0}},
    {"iiBb_barBeforeTwoLines", "iiBb", 0, 0, "ev2_pt_ds", {3, 2}, {0, 1}},
    {"sbB_slopeOfTheBar", "sbB", 0, 0, "ev2_pt_ds", {1, 2}, {0}},
    {"di", "id", 0, 0, "ev2_pt_di", {1, 0}, {}},
    {"dic_distanceBeforeCircle", "cid", 0, 0, "ev2_pt_di", {2, 1}, {0}},
    {"ic", "ci", 0, 0, "ev2_pt_ic", {1, 0}, {}},
    {"ss", "ss", 0, 0, "ev2_pt_ss", {1, 0}, {}},
    {"cs", "sc", 0, 0, "ev2_pt_cs", {1, 0}, {}},
    {"dcs_circleBeforeDistance", "dcs", 0, 0, "ev2_pt_cs", {1, 2}, {0}},
    {"ds", "sd", 0, 0, "ev2_pt_ds", {1, 0}, {}},
    {"cc", "cc", 0, 0, "ev2_pt_cc", {1, 0}, {}},
    {"dc", "cd", 0, 0, "ev2_pt_dc", {1, 0}, {}},
    // Surplus order: other, then distance, on-line, on-circle, slope and hint leftovers.
    {"surplusInClassOrder", "hsdddo", 0, 0, "ev2_pt_ds", {2, 1}, {5, 3, 4, 0}},
    // One constraint and an unmatched DOF: the preferred family wins.
    {"di_prefersCircle", "di", 1, 0, "ev2_pt_vtov", {0}, {1}},
    {"di_prefersLine", "di", 1, 0, "ev2_pt_vinl", {1}, {0}, 0},
    {"cs_prefersCircle", "sc", 1, 0, "ev2_pt_vinc", {1}, {0}},
    {"cs_prefersSlope", "sc", 1, 0, "ev2_pt_vslv", {0}, {1}, 0},
    {"dc_prefersLineFallsToCircle", "dc", 1, 0, "ev2_pt_vinc", {1}, {0}, 0},
    {"d_switchOff", "d", 1, 0, "ev2_pt_vtov", {0}, {}, 0},
    {"s_one", "s", 1, 0, "ev2_pt_vslv", {0}, {}},
    {"i_one", "i", 1, 0, "ev2_pt_vinl", {0}, {}},
    {"nothing_twoFree", "", 2, 0, "ev2_pt_none", {}, {}},
    {"o_twoFree", "o", 2, 0, "ev2_pt_none", {}, {0}},
    // The unmatched DOF sits in a coordinate: one constraint plus a foreign one cannot fix it.
    {"do_partFree", "do", 0, 0, "", {}, {1, 0}, 1, 1},
    {"d_partFree", "d", 0, 0, "ev2_pt_vtov", {0}, {}, 1, 1},
    // Too few constraints and nothing unmatched: a guess step when allowed, else none.
    {"d_guess", "d", 0, 1, "gs2_pt_vtov", {0}, {}},
    {"c_guess", "c", 0, 1, "gs2_pt_vinc", {0}, {}},
    {"dc_guessTwoAlreadyEnough", "dc", 0, 1, "ev2_pt_dc", {0, 1}, {}},
    {"i_guess", "i", 0, 1, "gs2_pt_vinl", {0}, {}},
    {"s_guess", "s", 0, 1, "gs2_pt_vslv", {0}, {}},
    {"nothing_guess", "", 0, 1, "", {}, {}},
    {"d_noGuess", "d", 0, 0, "", {}, {0}},
    // One coordinate known.
    {"xdi_coordD", "xid", 0, 0, "ev2_pt_CoordD", {2}, {1}},
    {"yic_coordC", "icy", 0, 0, "ev2_pt_CoordC", {1}, {0}},
    {"xsi_coordI", "six", 0, 0, "ev2_pt_CoordI", {1}, {0}},
    {"ys_coordS", "ys", 0, 0, "ev2_pt_CoordS", {1}, {}},
    {"x_guess", "x", 0, 1, "gs2_pt_Coord", {}, {}},
    {"x_alone", "x", 0, 0, "ev2_pt_Coord0", {}, {}},
    {"xo_none", "xo", 0, 0, "", {}, {1}},
    {"xo_ownFree", "xo", 1, 0, "ev2_pt_Coord0", {}, {1}},
    // Both coordinates known, coincident points.
    {"xy_solve", "xyd", 0, 0, "ev2_pt_none", {}, {2}},
    {"xy_known", "yx", 0, 0, "g_evFail", {}, {}, 1, 0, 0},
    {"D_coincident", "iD", 0, 0, "ev2_pt_vtov", {1}, {0}},
};

class EvChoicePointTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(EvChoicePointTest, ChoosesTheTabledStep)
{
    ChoiceNet net;
    checkChoice(net, net.point, GetParam(), [&](char letter) { return net.forPoint(letter); });
}

INSTANTIATE_TEST_SUITE_P(Table, EvChoicePointTest, ::testing::ValuesIn(kPointCases), caseName);

// ---- lines -------------------------------------------------------------------------------------

const ChoiceCase kLineCases[] = {
    {"ii", "ii", 0, 0, "ev2_ln_ii", {1, 0}, {}},
    {"ia", "ai", 0, 0, "ev2_ln_ia", {1, 0}, {}},
    {"it", "ti", 0, 0, "ev2_ln_it", {1, 0}, {}},
    {"at", "ta", 0, 0, "ev2_ln_at", {1, 0}, {}},
    {"tt", "tt", 0, 0, "ev2_ln_tt", {1, 0}, {}},
    // A parallel distance fixes the line whatever else is ready; surplus other, i, a, t.
    {"p_winsOverAll", "tiopa", 0, 0, "ev2_ln_lpdl", {3}, {2, 1, 4, 0}},
    {"p_alone", "p", 0, 0, "ev2_ln_lpdl", {0}, {}},
    // Two angles count as one, so they cannot place the line.
    {"aa_countsOnce", "aa", 0, 0, "", {}, {0, 1}},
    {"aat", "aat", 0, 0, "ev2_ln_at", {0, 2}, {1}},
    // One constraint and an unmatched DOF.
    {"p_oneFree", "p", 1, 0, "ev2_ln_none", {}, {0}},
    {"i_one", "ai", 1, 0, "ev2_ln_vinl", {1}, {0}},
    {"a_one", "ta", 1, 0, "ev2_ln_dagd", {1}, {0}},
    {"t_one", "t", 1, 0, "ev2_ln_ltgc", {0}, {}},
    {"nothing_twoFree", "", 2, 0, "ev2_ln_none", {}, {}},
    // Guesses.
    {"i_guess", "i", 0, 1, "gs2_ln_vinl", {0}, {}},
    {"t_guess", "t", 0, 1, "gs2_ln_ltgc", {0}, {}},
    {"a_guess", "a", 0, 1, "gs2_ln_dagd", {0}, {}},
    {"nothing_guess", "", 0, 1, "", {}, {}},
    {"t_noGuess", "t", 0, 0, "", {}, {0}},
    // The direction is known.
    {"Dti_dirI", "tDi", 0, 0, "ev2_ln_dirI", {2}, {0}},
    {"Dpt_dirT", "pDt", 0, 0, "ev2_ln_dirT", {2}, {0}},
    {"Dp_dirP", "Dp", 0, 0, "ev2_ln_dirP", {1}, {}},
    {"D_guess", "D", 0, 1, "gs2_ln_dir", {}, {}},
    {"D_alone", "D", 0, 0, "ev2_ln_dir0", {}, {}},
    {"Do_none", "Do", 0, 0, "", {}, {1}},
    // A known direction and an unmatched DOF of its own: nothing left to determine.
    {"D_ownFree", "Di", 1, 0, "ev2_ln_none", {}, {1}},
    {"D_ownFreeKnown", "D", 1, 0, "g_evFail", {}, {}, 1, 0, 0},
};

class EvChoiceLineTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(EvChoiceLineTest, ChoosesTheTabledStep)
{
    ChoiceNet net;
    checkChoice(net, net.line, GetParam(), [&](char letter) { return net.forLine(letter); });
}

INSTANTIATE_TEST_SUITE_P(Table, EvChoiceLineTest, ::testing::ValuesIn(kLineCases), caseName);

// ---- circles -----------------------------------------------------------------------------------

const ChoiceCase kCircleCases[] = {
    {"cc", "cc", 0, 0, "ev2_cl_cc", {1, 0}, {}},
    {"c2", "2c", 0, 0, "ev2_cl_c2", {1, 0}, {}},
    {"ct", "tc", 0, 0, "ev2_cl_ct", {1, 0}, {}},
    {"c2t_tangentCircleFirst", "t2c", 0, 0, "ev2_cl_c2", {2, 1}, {0}},
    {"22", "22", 0, 0, "ev2_cl_22", {1, 0}, {}},
    {"t2", "2t", 0, 0, "ev2_cl_t2", {1, 0}, {}},
    {"tt", "tt", 0, 0, "ev2_cl_tt", {1, 0}, {}},
    // Surplus: other, then on-circle, tangent-line and tangent-circle leftovers.
    {"cc_surplus", "2ctoc", 0, 0, "ev2_cl_cc", {4, 1}, {3, 2, 0}},
    {"c_one", "c", 0, 0, "ev2_cl_vinc", {0}, {}},
    {"2_one", "2", 0, 0, "ev2_cl_ctgc", {0}, {}},
    {"t_one", "t", 0, 0, "ev2_cl_ltgc", {0}, {}},
    {"nothing", "", 0, 0, "ev2_cl_none", {}, {}},
    {"c_guess", "c", 0, 1, "gs2_cl_vinc", {0}, {}},
    {"2_guess", "2", 0, 1, "gs2_cl_ctgc", {0}, {}},
    {"t_guess", "t", 0, 1, "gs2_cl_ltgc", {0}, {}},
    {"nothing_guess", "", 0, 1, "", {}, {}},
    // Too few constraints for the DOF left, with a foreign one present: none.
    {"co_needsThree", "co", 0, 0, "", {}, {1, 0}},
    {"rco_needsTwo", "rco", 0, 0, "", {}, {2, 1}},
    {"rcco_two", "rcco", 0, 0, "ev2_cl_cc", {2, 1}, {3}},
    {"mco_needsOne", "mco", 0, 0, "ev2_cl_vinc", {1}, {2}},
    {"co_guessCounts", "co", 2, 1, "", {}, {1, 0}},
    {"co_unmatchedCounts", "co", 2, 0, "ev2_cl_vinc", {0}, {1}},
    {"rm_solve", "rm", 0, 0, "ev2_cl_none", {}, {}},
    {"rm_known", "mr", 0, 0, "g_evFail", {}, {}, 1, 0, 0},
};

class EvChoiceCircleTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(EvChoiceCircleTest, ChoosesTheTabledStep)
{
    ChoiceNet net;
    checkChoice(net, net.circle, GetParam(), [&](char letter) { return net.forCircle(letter); });
}

INSTANTIATE_TEST_SUITE_P(Table, EvChoiceCircleTest, ::testing::ValuesIn(kCircleCases), caseName);

// ---- directions --------------------------------------------------------------------------------

const ChoiceCase kDirectionCases[] = {
    {"a", "oa", 0, 0, "ev2_dir_dagd", {1}, {0}},
    {"aa", "aa", 0, 0, "ev2_dir_dagd", {0}, {1}},
    {"nothing", "", 0, 0, "", {}, {}},
    {"o", "o", 0, 0, "", {}, {0}},
    {"P_solve", "aP", 0, 0, "ev2_dir_none", {}, {0}},
    {"P_known", "P", 0, 0, "g_evFail", {}, {}, 1, 0, 0},
    // One guess: every ready constraint is surplus, parts included.
    {"guess", "aPo", 0, 1, "gs2_dir", {}, {0, 1, 2}},
    {"twoGuesses", "a", 0, 2, "", {}, {}},
};

class EvChoiceDirectionTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(EvChoiceDirectionTest, ChoosesTheTabledStep)
{
    ChoiceNet net;
    checkChoice(net, net.line->direction(), GetParam(), [&](char letter) { return net.forDirection(letter); });
}

INSTANTIATE_TEST_SUITE_P(Table, EvChoiceDirectionTest, ::testing::ValuesIn(kDirectionCases), caseName);

// ---- special cases -----------------------------------------------------------------------------

// A circle's mid point whose circle is known is fixed: part constraints never reach the surplus.
TEST(EvChoice, MidPointOfAKnownCircleIsFixed)
{
    ChoiceNet net;
    cn2_pt* mid = net.circle->midPoint();
    cn_list ready;
    ready.append(listEntry(partConstraint(net.circle, mid)));
    cn_list surplus;
    mid->setDistCounters(1, 0);
    ev_base* step = mid->makeConstructor(ready, surplus, 0);
    ASSERT_NE(step, nullptr);
    EXPECT_STREQ(step->getTypeName(), "ev2_pt_none");
    EXPECT_TRUE(surplus.isEmpty());
    delete step;
    mid->clearConstructor();
}

// The coordinate steps complete the coordinate that is not known: on the line y = x a known x of
// 2 gives y = 2, a known y of -3 gives x = -3.
TEST(EvChoice, CoordinateStepCompletesTheUnknownCoordinate)
{
    for (const char known : {'x', 'y'}) {
        ChoiceNet net;
        auto* diagonal = new cn2_line(lineThrough(0.0, 0.0, 1.0, 1.0), &net.manager, "Diag");
        cn_list ready;
        ready.append(listEntry(net.forPoint(known)));
        ready.append(listEntry(new cn2_vinl(net.point, diagonal, &net.manager, "")));
        cn_list surplus;
        ev_base* step = net.point->makeConstructor(ready, surplus, 0);
        ASSERT_NE(step, nullptr);
        ASSERT_STREQ(step->getTypeName(), "ev2_pt_CoordI");
        net.point->setPoint(known == 'x' ? point_obj(2.0, 40.0) : point_obj(40.0, -3.0), 0);
        ASSERT_EQ(step->evaluate(), 1);
        const point_obj p = net.point->getEvalPoint();
        const point_obj expected = known == 'x' ? point_obj(2.0, 2.0) : point_obj(-3.0, -3.0);
        EXPECT_NEAR(p.x, expected.x, 1e-12) << known;
        EXPECT_NEAR(p.y, expected.y, 1e-12) << known;
        delete step;
        net.point->clearConstructor();
    }
}

// ---- scalar arguments ------------------------------------------------------------------------

struct ArgCase {
    const char* name;
    const char* ready;         // D: the distance that carries the argument, d: another distance,
                               // s: a slope with its own angle
    const char* step;          // "" for none
    std::vector<int> surplus;  // ready positions, in order
};

const ArgCase kArgCases[] = {
    {"noConstraint", "", "ev_arg_none", {}},
    {"oneThatBuilds", "D", "ev2_arg_vtov", {}},
    {"oneThatCannot", "d", "", {}},
    {"firstBuilds", "Dsd", "ev2_arg_vtov", {1, 2}},
    {"onlyTheThirdBuilds", "dsD", "ev2_arg_vtov", {0, 1}},
    {"noneBuilds", "ds", "", {}},
};

// An argument asks its ready constraints in order; the first that can compute it wins and every
// other ready constraint is surplus.
TEST(EvChoice, ArgumentTakesTheFirstConstraintThatBuildsAStep)
{
    for (const ArgCase& tc : kArgCases) {
        ChoiceNet net;
        cn_arg* length = net.newArg(2.0);
        std::vector<cn_constr*> ready;
        cn_list readyList;
        for (const char* letter = tc.ready; *letter != '\0'; ++letter) {
            cn2_pt* a = net.newPoint(0.0, 0.0);
            cn2_pt* b = net.newPoint(2.0, 0.0);
            cn_constr* c = *letter == 'D'   ? new cn2_vtov(a, b, length, &net.manager, "")
                           : *letter == 'd' ? new cn2_vtov(a, b, net.newArg(2.0), &net.manager, "")
                                            : static_cast<cn_constr*>(new cn2_vslv(a, b, net.newArg(0.0), &net.manager, ""));
            ready.push_back(c);
            readyList.append(listEntry(c));
        }
        cn_list surplus;
        ::testing::internal::CaptureStderr();
        ev_base* step = length->makeConstructor(readyList, surplus, 0);
        const std::string errors = ::testing::internal::GetCapturedStderr();
        if (*tc.step == '\0') {
            EXPECT_EQ(step, nullptr) << tc.name;
            EXPECT_EQ(errors.rfind(std::string("ERROR(ev_arg_1 for ") + length->getName() + "): invalid constructor! ", 0), 0u)
                << tc.name << ": " << errors;
        } else {
            ASSERT_NE(step, nullptr) << tc.name;
            EXPECT_STREQ(step->getTypeName(), tc.step) << tc.name;
            EXPECT_EQ(step->getTarget(), length) << tc.name;
        }
        std::vector<cn_constr*> leftOver;
        cn_listCursor cursor(surplus);
        while (!cursor.finished())
            if (cn_object* entry = cursor.next())
                leftOver.push_back(listElement(entry)->asConstraint());
        std::vector<cn_constr*> expectedLeftOver;
        for (int i : tc.surplus)
            expectedLeftOver.push_back(ready[i]);
        EXPECT_EQ(leftOver, expectedLeftOver) << tc.name;
        delete step;
        length->clearConstructor();
    }
}

// A single constraint that cannot compute the argument is named in the error line.
TEST(EvChoice, ArgumentWithOneUnfitConstraintNamesIt)
{
    ChoiceNet net;
    cn_arg* length = new cn_arg(2.0, &net.manager, "len");
    cn_list ready;
    ready.append(listEntry(new cn2_vtov(net.newPoint(0.0, 0.0), net.newPoint(1.0, 0.0), net.newArg(1.0), &net.manager, "bar")));
    cn_list surplus;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(length->makeConstructor(ready, surplus, 0), nullptr);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "ERROR(ev_arg_1 for len): invalid constructor! (cns code 10, bar)\n");
    EXPECT_TRUE(surplus.isEmpty());
}

// ---- a four-bar linkage solved by the chosen steps ---------------------------------------------

// Ground A (0, 0) - D (3, 0), crank A-B 1, coupler B-C 3, rocker C-D 2: a Grashof crank-rocker
// (1 + 3 <= 3 + 2), so the crank turns fully and the coupler and rocker never line up
// (|B - D| stays within [2, 4], inside (|3 - 2|, 3 + 2)). C stays on one branch throughout.
class EvChoiceFourBar : public ::testing::Test {
protected:
    static constexpr double kCrank = 1.0;
    static constexpr double kCoupler = 3.0;
    static constexpr double kRocker = 2.0;
    static constexpr double kGround = 3.0;
    // Every position is a short closed-form construction of well-separated circles: round-off
    // stays near 1e-15, so a drift or a branch jump shows far above this.
    static constexpr double kSamePosition = 1e-9;

    // C for crank angle theta on the branch left of B -> D (two circles meet).
    static point_obj closedFormC(double theta)
    {
        const point_obj b(kCrank * std::cos(theta), kCrank * std::sin(theta));
        const point_obj d(kGround, 0.0);
        const double ex = d.x - b.x;
        const double ey = d.y - b.y;
        const double e = std::sqrt(ex * ex + ey * ey);
        const double a = (kCoupler * kCoupler - kRocker * kRocker + e * e) / (2.0 * e);
        const double h = std::sqrt(kCoupler * kCoupler - a * a);
        return point_obj(b.x + (a * ex - h * ey) / e, b.y + (a * ey + h * ex) / e);
    }

    CNManager manager;
};

TEST_F(EvChoiceFourBar, ChosenStepsFollowTheClosedFormOverTwoTurns)
{
    const double theta0 = 0.3;
    const point_obj c0 = closedFormC(theta0);
    auto* a = new cn2_pt(0.0, 0.0, &manager, "A");
    auto* d = new cn2_pt(kGround, 0.0, &manager, "D");
    auto* b = new cn2_pt(kCrank * std::cos(theta0), kCrank * std::sin(theta0), &manager, "B");
    auto* c = new cn2_pt(c0.x, c0.y, &manager, "C");
    auto* crankAngle = new cn_arg(theta0, &manager, "theta");
    auto* crank = new cn2_vtov(a, b, new cn_arg(kCrank, &manager, "crank"), &manager, "");
    auto* slope = new cn2_vslv(a, b, crankAngle, &manager, "");
    auto* coupler = new cn2_vtov(b, c, new cn_arg(kCoupler, &manager, "coupler"), &manager, "");
    auto* rocker = new cn2_vtov(c, d, new cn_arg(kRocker, &manager, "rocker"), &manager, "");

    // B: distance and slope from the known A; C: two distances from the known B and D.
    cn_list readyB;
    readyB.append(listEntry(crank));
    readyB.append(listEntry(slope));
    cn_list readyC;
    readyC.append(listEntry(coupler));
    readyC.append(listEntry(rocker));
    cn_list surplus;
    b->setDistCounters(2, 0);
    c->setDistCounters(2, 0);
    ev_base* stepB = b->makeConstructor(readyB, surplus, 0);
    ASSERT_NE(stepB, nullptr);
    EXPECT_STREQ(stepB->getTypeName(), "ev2_pt_ds");
    ev_base* stepC = c->makeConstructor(readyC, surplus, 0);
    ASSERT_NE(stepC, nullptr);
    EXPECT_STREQ(stepC->getTypeName(), "ev2_pt_dd");
    EXPECT_TRUE(surplus.isEmpty());

    const int kSteps = 720;   // half a degree per step, two full turns
    for (int i = 1; i <= kSteps; ++i) {
        const double theta = theta0 + 4.0 * kPi * i / kSteps;
        crankAngle->setValue(theta, 1);
        ASSERT_EQ(stepB->evaluate(), 1) << "step " << i;
        ASSERT_EQ(stepC->evaluate(), 1) << "step " << i;
        stepB->assign();
        stepC->assign();
        const point_obj pb = b->getPoint();
        const point_obj pc = c->getPoint();
        const point_obj expected = closedFormC(theta);
        ASSERT_NEAR(pb.x, kCrank * std::cos(theta), kSamePosition) << "step " << i;
        ASSERT_NEAR(pb.y, kCrank * std::sin(theta), kSamePosition) << "step " << i;
        ASSERT_NEAR(pc.x, expected.x, kSamePosition) << "step " << i;
        ASSERT_NEAR(pc.y, expected.y, kSamePosition) << "step " << i;
    }
    delete stepB;
    delete stepC;
    b->clearConstructor();
    c->clearConstructor();
}

}  // namespace
