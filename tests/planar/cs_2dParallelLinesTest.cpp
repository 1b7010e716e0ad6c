// tests/planar/cs_2dParallelLinesTest.cpp
//
// Parallel lines at a distance (ltol) described and solved through the solver's interface: the
// sense word decides whether the second line runs with the first or against it, and the
// description must report the picture the solver made as holding.
#include "tests/planar/cs_2dTestSupport.h"

#include "planar/netDescr.h"

#include <string>

using namespace cs2d_test;

namespace {

// l1 is fixed at direction angle kAlpha and normal-form value kOffset: sin(a)x - cos(a)y = d.
// A point t to the left of a line lowers that value by t, so the line t to the left of l1,
// running the same way, is (kAlpha, kOffset - t); running the other way its normal and value
// both change sign: (kAlpha + pi, t - kOffset).
constexpr double kAlpha = 0.3;
constexpr double kOffset = 0.5;

struct ParallelCase {
    const char* name;
    int sense;          // 1: l2 runs against l1
    bool l1Reversed;    // l1 runs against the fixed line that leads its class and places it
    double gap;         // l2 lies this far left of l1
    int gapStatus;      // a free gap is also driven through the change protocol
};

const ParallelCase kParallelCases[] = {
    {"same_way", 0, false, 2.0, CSTO_free},
    {"opposite_ways", 1, false, 2.0, CSTO_free},
    {"same_way_from_a_reversed_line", 0, true, 2.0, CSTO_free},
    {"opposite_ways_from_a_reversed_line", 1, true, 2.0, CSTO_free},
    // A distance frozen at 0 joins the two lines into one.
    {"coincident_same_way", 0, false, 0.0, CSTO_frozen},
    {"coincident_opposite_ways", 1, false, 0.0, CSTO_frozen},
};

void PrintTo(const ParallelCase& k, std::ostream* out) { *out << k.name; }

class cs_2dParallelLinesTest : public SolverTest, public ::testing::WithParamInterface<ParallelCase> {};

// l2 lies gap to the left of l1, running with it or, for sense 1, against it.
void expectGap(const ParallelCase& k, const TestLine& l2, double gap)
{
    const double angle = k.sense == 1 ? kAlpha + kPi : kAlpha;
    const double offset = k.sense == 1 ? gap - kOffset : kOffset - gap;
    EXPECT_NEAR(std::cos(l2.getAngle()), std::cos(angle), kSamePosition) << "gap " << gap;
    EXPECT_NEAR(std::sin(l2.getAngle()), std::sin(angle), kSamePosition) << "gap " << gap;
    EXPECT_NEAR(l2.getDistance(), offset, kSamePosition) << "gap " << gap;
}

// The solver used to place l2 running with l1 whatever the sense, so the description of an
// opposite pair failed, and to measure the gap from a reversed l1's leader with the wrong sign.
TEST_P(cs_2dParallelLinesTest, SolvedLinesMatchTheSenseAndTheDescriptionHolds)
{
    const ParallelCase& k = GetParam();
    // A fixed line leads its class: a free l1 joined to lead takes lead's place, run the other way.
    TestLine l1("l1", k.l1Reversed ? 0.0 : kOffset, k.l1Reversed ? 0.0 : kAlpha,
                k.l1Reversed ? CSTO_free : CSTO_fixed);
    TestLine lead("lead", -kOffset, kAlpha + kPi, CSTO_fixed);
    TestLine l2("l2", 0.0, 1.0);   // anywhere: the solver must place it
    TestParam gap("gap", k.gap, k.gapStatus);
    if (k.l1Reversed)
        solver->leql(&lead, &l1, 1);
    netDescr* parallel = solver->ltol(&l1, &l2, &gap, k.sense);
    ASSERT_NE(parallel, nullptr);

    ASSERT_EQ(solver->makeConsistent(nullptr), 1);
    ASSERT_NEAR(std::cos(l1.getAngle()), std::cos(kAlpha), kSamePosition);
    ASSERT_NEAR(std::sin(l1.getAngle()), std::sin(kAlpha), kSamePosition);
    ASSERT_NEAR(l1.getDistance(), kOffset, kSamePosition);
    expectGap(k, l2, k.gap);
    EXPECT_TRUE(parallel->holds());
    if (k.gapStatus == CSTO_frozen)
        return;

    // The gap driven through the change protocol: l2 follows in the same sense.
    ASSERT_NE(solver->initChg(&gap, 1), 0);
    TestParam wider("wider", k.gap + 1.0);
    ASSERT_EQ(solver->chgParam(&gap, &wider), 1);
    expectGap(k, l2, k.gap + 1.0);
    EXPECT_TRUE(parallel->holds());
    EXPECT_EQ(solver->stopChg(&gap), 1);
}

INSTANTIATE_TEST_SUITE_P(Table, cs_2dParallelLinesTest, ::testing::ValuesIn(kParallelCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
