// tests/planar/cs_2dProtocolTest.cpp
//
// The call protocol file and the parameter search.
#include "tests/planar/cs_2dTestSupport.h"

#include "tests/support/Scratch.h"

#include <string>
#include <vector>

using namespace cs2d_test;
using kelo::test::readFile;

// Opening the protocol writes its own call as number 1, and each logged call takes the next
// number. The closing line carries none.
TEST_F(SolverTest, ProtocolFileHoldsTheNumberedLines)
{
    EXPECT_EQ(solver->dbgProtCallsToFile("calls.txt"), 1);
    EXPECT_EQ(solver->dbgProtCount(), 1);
    // Raw text goes in as given and uses no number, so the getCSTOConst call that follows is still
    // logged as 2.
    EXPECT_TRUE(solver->dbgProtWrite("user line\n"));
    solver->getCSTOConst(2.5, "half");
    // Taking a number writes nothing by itself: 3 and 4 are used up here but appear nowhere in the
    // expected file.
    EXPECT_EQ(impl().dbgProtNextNo(), 3);
    EXPECT_EQ(impl().dbgProtNextNo(), 4);
    EXPECT_TRUE(solver->dbgStopProtCallsToFile());
    EXPECT_EQ(solver->dbgProtCount(), 0);
    EXPECT_EQ(readFile("calls.txt"),
              "   1: cs_theModItf::dbgProtCallsToFile(calls.txt)\n"
              "user line\n"
              "   2: cs_2d::getCSTOConst(2.500000, half)\n"
              "cs_theModItf::dbgStopProtCallsToFile()\n");
    // Closed: nothing more is written, and the constant's line is not written either.
    EXPECT_FALSE(solver->dbgStopProtCallsToFile());
    EXPECT_FALSE(solver->dbgProtWrite("late\n"));
    // With no protocol open a logged call must not advance the count either, so it stays at 0.
    solver->getCSTOConst(3.0, "three");
    EXPECT_EQ(solver->dbgProtCount(), 0);
}

TEST_F(SolverTest, ReopeningTheProtocolStopsTheFirstAndRestartsTheCount)
{
    ASSERT_EQ(solver->dbgProtCallsToFile("first.txt"), 1);
    // Uses up number 2 in the first protocol, so the count of 1 after reopening shows a restart
    // and not a continuation at 3.
    impl().dbgProtNextNo();
    ASSERT_EQ(solver->dbgProtCallsToFile("second.txt"), 1);
    // The closing line shows that opening a second protocol ends the first the same way an
    // explicit stop does.
    EXPECT_EQ(readFile("first.txt"),
              "   1: cs_theModItf::dbgProtCallsToFile(first.txt)\n"
              "cs_theModItf::dbgStopProtCallsToFile()\n");
    EXPECT_EQ(solver->dbgProtCount(), 1);
    // A null path ends the protocol and opens none.
    EXPECT_EQ(solver->dbgProtCallsToFile(nullptr), 0);
    EXPECT_EQ(readFile("second.txt"),
              "   1: cs_theModItf::dbgProtCallsToFile(second.txt)\n"
              "cs_theModItf::dbgStopProtCallsToFile()\n");
    EXPECT_FALSE(solver->dbgProtWrite("x"));
}

TEST_F(SolverTest, UnwritableProtocolPathLeavesNoProtocolOpen)
{
    // The directory does not exist, so the file cannot be created; the failed open must leave the
    // count at 0 and nothing to stop.
    EXPECT_EQ(solver->dbgProtCallsToFile("no/such/directory/calls.txt"), 0);
    EXPECT_FALSE(solver->dbgProtWrite("text"));
    EXPECT_FALSE(solver->dbgStopProtCallsToFile());
    EXPECT_EQ(solver->dbgProtCount(), 0);
}

TEST_F(SolverTest, ProtocolOpenAtTheSolversEndIsClosed)
{
    ASSERT_EQ(solver->dbgProtCallsToFile("open.txt"), 1);
    // Destroying the solver closes the file without the closing line that an explicit stop writes.
    // The fixture's solver is empty from here on, so neither it nor impl() may be used afterwards.
    solver.reset();
    EXPECT_EQ(readFile("open.txt"), "   1: cs_theModItf::dbgProtCallsToFile(open.txt)\n");
}

// ---- parameter search ---------------------------------------------------------------------------

class cs_2dParamSearchTest : public SolverTest, public ::testing::WithParamInterface<int> {};

TEST_P(cs_2dParamSearchTest, OnlyModeOneSearches)
{
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    solver->dbgParamSearch(GetParam());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    // No constraints means that the test mechanism was not even built.
    EXPECT_EQ(impl().constraintList().count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Modes, cs_2dParamSearchTest, ::testing::Values(0, 2, -1),
                         [](const auto& info) {
                             // Test names may not contain a minus sign, so -1 becomes modeMinus1.
                             return (info.param < 0 ? "modeMinus" : "mode") + std::to_string(std::abs(info.param));
                         });

// The search used to loop for ever and, with the plan dropped after every solve, to "step"
// configurations of no plan. Bounded, it ends; with a plan kept over the sweep, the steps p4, p5
// and p6 really change configuration.
TEST_F(SolverTest, ParamSearchEndsAndStepsTheConfigurations)
{
    EXPECT_EQ(impl().paramSearchIterations(), cs_2d::kDefaultParamSearchIterations);
    // Set before the search starts, since this bound is what makes it end.
    impl().setParamSearchIterations(2);
    // Makes each configuration change print a "new plan cfg: " line, which the loop below looks
    // for.
    solver->getContext()->DBG_P_PLAN_CFG_CHG = 1;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    solver->dbgParamSearch(1);
    testing::internal::GetCapturedStderr();
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string rule = "\n-------------------------------------------------------\n\n";
    // rfind from position 0 can match only at the start, so this checks that the output begins
    // with the heading.
    EXPECT_EQ(out.rfind(rule + "   Search for other interesting parameters of 6pts01.mec\n" + rule, 0),
              0u)
        << out.substr(0, 200);
    bool p4Zero = false;
    bool p4One = false;
    for (const std::string& line : kelo::test::splitLines(out)) {
        if (line.rfind("new plan cfg: ", 0) != 0)
            continue;
        p4Zero = p4Zero || line.find("[p4:0 of 2]") != std::string::npos;
        p4One = p4One || line.find("[p4:1 of 2]") != std::string::npos;
    }
    // Seeing p4 in both configurations proves that it was really stepped; one value alone could be
    // a plan that never changed.
    EXPECT_TRUE(p4Zero && p4One) << out;
    // The test mechanism is gone with the search; the solver is as before.
    EXPECT_EQ(solver->getContext()->DBG_B_AUTO_PLAN, 0);
    EXPECT_EQ(impl().identityList().count(), 0u);
    EXPECT_EQ(impl().constraintList().count(), 0u);
    EXPECT_EQ(impl().getPlan(), nullptr);
    EXPECT_EQ(impl().changedElement(), nullptr);
}
