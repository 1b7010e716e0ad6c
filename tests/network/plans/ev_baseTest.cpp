// tests/network/plans/ev_baseTest.cpp
#include "network/plans/ev_base.h"

#include "network/CNManager.h"
#include "network/graph/cn_arg.h"
#include "network/plans/ev_simple.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A step with n configurations and nothing to compute.
class configStep : public ev_simple {
public:
    // The null target and zero arguments leave only the name and the number of configurations for
    // a test to observe.
    configStep(const char* name, int configs) : ev_simple(nullptr, 0, configs, name) {}
};

// A guess step whose reference direction the test sets.
class angleGuess : public gs_simple {
public:
    angleGuess(double dx, double dy, double scale) : gs_simple(nullptr, 0, 1, "g")
    {
        // Both members are set after the base constructor has run, so the test's direction and
        // scale are the ones the guess uses.
        refDirection_[0] = dx;
        refDirection_[1] = dy;
        scale_ = scale;
    }
    // Sets the error as it is. Going through init_arg would multiply the value by the scale first.
    void setError(double e) { error_ = e; }
};

// A step that reads one argument, so that clearing its mark reaches the argument's step.
class readerStep : public ev_simple {
public:
    // Has one argument slot and one configuration. The argument may be null, which a test uses for
    // a step that only has a target.
    readerStep(cn_object* target, cn_object* arg) : ev_simple(target, 1, 1, "reader") { setArg(0, arg); }
};

}  // namespace

TEST(ev_base, SetConfigAcceptsOnlyExistingConfigurationsAndIgnoresTheFixedFlag)
{
    configStep step("P3", 2);
    // Two configurations are numbered 0 and 1, so -1 and 2 are the nearest values outside the
    // range. A refused value leaves the current configuration as it was.
    EXPECT_FALSE(step.setConfig(-1));
    EXPECT_FALSE(step.setConfig(2));
    EXPECT_EQ(step.getConfig(), 0);
    // The flag holds back nextConfig and resetConfig, but an explicit setConfig still takes
    // effect.
    step.setConfigFixed(1);
    EXPECT_TRUE(step.setConfig(1));
    EXPECT_EQ(step.getConfig(), 1);
}

TEST(ev_base, NextConfigWrapsOnceAndLeavesAFixedStepAlone)
{
    configStep two("P3", 2);
    EXPECT_TRUE(two.nextConfig());
    EXPECT_EQ(two.getConfig(), 1);
    // The step goes from 1 back to 0 and answers false. That false is the carry which tells an
    // odometer to advance the next step.
    EXPECT_FALSE(two.nextConfig());
    EXPECT_EQ(two.getConfig(), 0);

    // With one configuration or none there is nowhere to go, so the first call already reports the
    // wrap and the configuration stays 0.
    configStep one("Q", 1);
    EXPECT_FALSE(one.nextConfig());
    configStep none("R", 0);
    EXPECT_FALSE(none.nextConfig());
    EXPECT_EQ(none.getConfig(), 0);

    // A fixed step never changes and reports itself wrapped, so an odometer moves past it.
    two.setConfig(1);
    two.setConfigFixed(1);
    // A step with two configurations that still moved would answer true on one of any two
    // successive calls, so repeating the call exposes it from either position.
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(two.nextConfig());
    EXPECT_EQ(two.getConfig(), 1);
    // The call answers 1 although the fixed step stays at configuration 1, so the result does not
    // show whether anything moved. Once the flag is cleared, the same call goes back to 0.
    EXPECT_EQ(two.resetConfig(), 1);
    EXPECT_EQ(two.getConfig(), 1);
    two.setConfigFixed(0);
    two.resetConfig();
    EXPECT_EQ(two.getConfig(), 0);
}

TEST(ev_base, ConfigTextNamesOnlyFreeStepsWithAChoice)
{
    configStep p3("P3", 2);
    p3.setConfig(1);
    std::string text;
    // The text is appended, not replaced. The same string goes through the later calls, so finding
    // it unchanged proves that they added nothing.
    p3.appendConfigText(text);
    EXPECT_EQ(text, "[P3:1 of 2]");

    configStep single("S", 1);
    single.appendConfigText(text);
    p3.setConfigFixed(1);
    p3.appendConfigText(text);
    EXPECT_EQ(text, "[P3:1 of 2]");
}

TEST(ev_base, SetConfigByNameIsCaseSensitive)
{
    configStep step("P3", 2);
    // A name that does not match is reported with false and changes nothing, even though
    // configuration 1 exists.
    EXPECT_FALSE(step.setConfigByName("p3", 1));
    EXPECT_EQ(step.getConfig(), 0);
    EXPECT_TRUE(step.setConfigByName("P3", 1));
    EXPECT_EQ(step.getConfig(), 1);
}

// Only the quotient of error and scale matters. For direction (0, 1), error 0.75 and scale 1 the
// sum is 90 + 135 = 225 degrees, which wraps to -135.
struct AngleCase {
    const char* name;
    double dx, dy, scale, error;
    double degrees;
};
// GoogleTest finds this overload by its name and prints the case name on a failure instead of the
// raw bytes of the struct.
void PrintTo(const AngleCase& c, std::ostream* out) { *out << c.name; }

// Expected: atan2 of the reference direction in degrees plus error / scale half turns, in (-180, 180].
const AngleCase kAngleCases[] = {
    {"left_direction_is_180_not_minus_180", -1.0, 0.0, 1.0, 0.0, 180.0},
    {"exactly_minus_180_becomes_180", 1.0, 0.0, 2.0, -2.0, 180.0},
    {"quarter_turn_on_x_axis", 1.0, 0.0, 2.0, 1.0, 90.0},
    {"past_180_wraps_down", 0.0, 1.0, 1.0, 0.75, -135.0},
    {"below_minus_180_wraps_up", 0.0, -1.0, 1.0, -0.75, 135.0},
};

class GuessAngleTest : public ::testing::TestWithParam<AngleCase> {};

TEST_P(GuessAngleTest, MatchesHandCalculation)
{
    const AngleCase& c = GetParam();
    angleGuess guess(c.dx, c.dy, c.scale);
    guess.setError(c.error);
    double out = 0.0;
    EXPECT_TRUE(guess.guessAngle(&out));
    // The tolerance absorbs rounding only. A result of -180 where 180 is expected is off by 360
    // and fails.
    EXPECT_NEAR(out, c.degrees, 1e-12);
}

// The row names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, GuessAngleTest, ::testing::ValuesIn(kAngleCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(gs_simple, InitArgScalesTheGuessAndGuessLengthReturnsIt)
{
    angleGuess guess(1.0, 0.0, 4.0);
    // The error becomes 0.5 * 4 = 2. The two 99.0 values are large enough to show up if they
    // entered the result.
    EXPECT_EQ(guess.init_arg(0.5, 99.0, 99.0), 1);
    EXPECT_DOUBLE_EQ(guess.getError(), 2.0);
    double length = 0.0;
    EXPECT_TRUE(guess.guessLength(&length));
    // The expected length is 8, which equals the error 2 times the scale 4.
    EXPECT_DOUBLE_EQ(length, 8.0);
    EXPECT_EQ(guess.isGuess(), 1);
    EXPECT_STREQ(guess.getPurposeName(), "gs_simple");
}

TEST(ev_simple, InitArgWithoutDirectionKeepsThePreviousDirection)
{
    configStep step("s", 1);
    const double p1[3] = {1.0, 2.0, 3.0};
    const double d1[3] = {0.0, 1.0, 0.0};
    EXPECT_EQ(step.init_arg(p1, d1, 1), 1);
    const double p2[3] = {4.0, 5.0, 6.0};
    // A null direction replaces the position and the mode but must not clear the stored direction.
    step.init_arg(p2, nullptr, 0);
    EXPECT_EQ(step.hasInitValues(), 1);
    EXPECT_EQ(step.getInitMode(), 0);
    EXPECT_DOUBLE_EQ(step.getInitPosition()[0], 4.0);
    // Component 1 is the only nonzero one in d1, so reading 1.0 here shows that the first call's
    // direction survived.
    EXPECT_DOUBLE_EQ(step.getInitDirection()[1], 1.0);
}

TEST(ev_simple, TypeNamesBeyondTheCountsAreDashes)
{
    CNManager manager;
    auto* a = new cn_arg(1.0, &manager, "a");
    auto* b = new cn_arg(2.0, &manager, "b");
    readerStep step(a, b);
    EXPECT_STREQ(step.getArgTypeName(0), "cn_arg");
    // The step has one argument and no constraint, so these indexes lie past the end. The names
    // come back as dashes and getArg gives null.
    EXPECT_STREQ(step.getArgTypeName(1), "-");
    EXPECT_STREQ(step.getCnsTypeName(0), "-");
    EXPECT_STREQ(step.getTargetTypeName(), "cn_arg");
    // Only the target counts as computed. The argument b is read by the step and therefore answers
    // 0.
    EXPECT_EQ(step.computes(a, 0), 1);
    EXPECT_EQ(step.computes(b, 0), 0);
    EXPECT_EQ(step.getArg(1), nullptr);
}

TEST(ev_simple, ClearMarkWalksBackThroughTheStepsThatFeedTheArguments)
{
    CNManager manager;
    auto* a = new cn_arg(1.0, &manager, "a");
    auto* b = new cn_arg(2.0, &manager, "b");
    readerStep feeder(a, nullptr);   // computes a
    readerStep reader(b, a);         // reads a
    // This link is the path clearMark follows: from the reader to its argument a, and from a to
    // the step that computes it.
    a->setConstructor(&feeder);
    feeder.setMark(7);
    reader.setMark(7);
    reader.clearMark(7);
    // A cleared mark reads -1.
    EXPECT_EQ(reader.getMark(), -1);
    EXPECT_EQ(feeder.getMark(), -1);

    feeder.setMark(3);
    reader.setMark(7);
    reader.clearMark(7);   // the feeder carries another mark and keeps it
    EXPECT_EQ(feeder.getMark(), 3);
    // The steps are declared after the manager and are destroyed before it, so the argument must
    // not keep a pointer to the feeder.
    a->setConstructor(nullptr);
}

TEST(ev_simple, RollbackAndAssignMoveValuesBetweenEvaluationAndCommit)
{
    CNManager manager;
    auto* a = new cn_arg(1.0, &manager, "a");
    readerStep step(a, nullptr);
    // With 0 as second argument only the evaluation value changes. The committed value stays 1,
    // and rollback restores the evaluation value from it.
    a->setValue(5.0, 0);
    step.rollback();
    EXPECT_DOUBLE_EQ(a->getEvalValue(), 1.0);
    a->setValue(6.0, 0);
    // The opposite direction: the evaluation value 6 becomes the committed one.
    step.assign();
    EXPECT_DOUBLE_EQ(a->getValue(), 6.0);
}

TEST(ev_base, TrivialStepsAndTheKindNameMap)
{
    ev_nop nop;
    EXPECT_EQ(nop.evaluate(), 1);
    EXPECT_EQ(nop.getKindId(), 2);
    EXPECT_STREQ(nop.getTypeName(), "ev_nop");
    EXPECT_EQ(g_evFail.evaluate(), 0);
    EXPECT_EQ(g_evFail.getKindId(), 1);
    EXPECT_STREQ(g_evFail.getName(), "");

    const auto& ids = evaluatorKindIds();
    EXPECT_EQ(ids.size(), 171u);   // 174 ids, three without a name
    EXPECT_EQ(ids.at("gs_arg"), 10);
    EXPECT_EQ(ids.at("ms_atan2"), 154);
    EXPECT_EQ(ids.at("ms3_veqv"), 173);
    // Kind 3, which an ev_chk step reports, is one of the ids without a name. The reverse lookup
    // gives null for it, so a caller must test the result before using it as text.
    EXPECT_EQ(ids.count("ev_chk"), 0u);
    EXPECT_EQ(evaluatorKindName(3), nullptr);
    EXPECT_STREQ(evaluatorKindName(49), "ev2_pt_dd");
}

TEST(ev_base, BaseOperationsTraceTheirName)
{
    ev_base step("b");
    // The capture must start before the first call, because each of the four operations writes its
    // line to stderr as it runs.
    testing::internal::CaptureStderr();
    EXPECT_EQ(step.evaluate(), 0);
    EXPECT_EQ(step.reset(), 1);
    step.assign();
    EXPECT_EQ(step.init_arg(1.0, 2.0, 3.0), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "ev_base::evaluate( b )\nev_base::reset( b )\nev_base::assign( b )\nev_base::init_arg( b )\n");
}

TEST(ev_base, RootValueComesFromTheRootStep)
{
    // Exposes the protected root value, so that parent and child can hold different ones.
    class valueStep : public ev_base {
    public:
        valueStep() : ev_base("v") {}
        void setRootValue(double v) { rootValue_ = v; }
    };
    valueStep root;
    valueStep child;
    child.setParent(&root);
    root.setRootValue(2.5);
    // The child's own value differs from the root's, so an answer taken from the child itself
    // would be noticed.
    child.setRootValue(-1.0);
    EXPECT_EQ(child.getRoot(), &root);
    EXPECT_DOUBLE_EQ(child.getRootValue(), 2.5);
}

namespace {

// The composite's odometer: the last step fastest; false once every combination was visited.
bool nextCombination(std::vector<ev_base*>& steps)
{
    // A step that wraps is back at its first configuration and answers false, which passes the
    // move on to the step before it. The first step that moves ends the search.
    for (auto it = steps.rbegin(); it != steps.rend(); ++it)
        if ((*it)->nextConfig())
            return true;
    return false;
}

}  // namespace

// A fixed last step used to answer "moved" forever, so the odometer never reached the first
// step and never reported the end of the combinations.
TEST(ev_base, OdometerMovesPastFixedStepsAndEnds)
{
    configStep first("A", 2);
    configStep fixedStep("F", 3);
    fixedStep.setConfig(2);
    fixedStep.setConfigFixed(1);
    configStep last("B", 2);
    std::vector<ev_base*> steps = {&first, &fixedStep, &last};
    std::vector<std::string> seen;
    do {
        // Each combination is recorded before the move, so the starting one is included. The limit
        // of 10 ends the loop even if the odometer never reports the end.
        seen.push_back(std::to_string(first.getConfig()) + std::to_string(fixedStep.getConfig()) +
                       std::to_string(last.getConfig()));
    } while (nextCombination(steps) && seen.size() < 10);
    // The digits are A, F and B. After "021" B wraps to 0, F passes the move on and A advances,
    // which gives "120".
    EXPECT_EQ(seen, (std::vector<std::string>{"020", "021", "120", "121"}));
    // The call that reported the end has wrapped both free steps, so they stand at their start
    // again.
    EXPECT_EQ(first.getConfig(), 0);
    EXPECT_EQ(last.getConfig(), 0);
}
