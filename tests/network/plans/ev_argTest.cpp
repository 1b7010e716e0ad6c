// tests/network/plans/ev_argTest.cpp
#include "network/plans/ev_arg.h"

#include "network/CNManager.h"
#include "network/graph/cn_arg.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Results are closed forms of a few operations: a few ulps of values near 1 to 10.
constexpr double kTol = 1e-12;

// One bit for each operand, so that a pattern in which the target fills several places can be
// written as a sum of bits: Y | M stands for t = t * x + n.
enum { Y = 1, M = 2, X = 4, N = 8 };

// One row of the table for y = m * x + n. With the target in several places the equation changes
// its form: for Y | M with x = 3 and n = 4 it reads t = 3t + 4, which gives t = -2. With x = 1 it
// has no solution unless n is 0, and then every t solves it and the start value is kept.
struct LnEqCase {
    const char* name;
    int targets;           // which of y, m, x, n are the target argument
    // The columns of operands that belong to the target are ignored; the target begins at start
    // instead.
    double y, m, x, n;     // values of the other operands
    // The start also selects between two roots. For M | X | N with y = 2 the equation is t * t + t
    // = 2, with roots -2 and 1: a start of -3 leads to -2, a start of 0 to 1.
    double start;          // the target's value before the step
    // The code follows from the operand pattern alone; rows with the same targets but different
    // values share it.
    int code;              // expected case code
    bool ok;
    double expect;         // the target's value after the step (start when it must stay)
};
// GoogleTest finds this overload through the argument's namespace and prints the row's name in
// failure messages instead of its raw bytes.
void PrintTo(const LnEqCase& c, std::ostream* out) { *out << c.name; }

// Hand-solved y = m*x + n for the target t in each operand pattern.
const LnEqCase kLnEqCases[] = {
    {"c1_y", Y, 0, 2, 3, 1, 0, 1, true, 7},
    {"c2_n", N, 7, 2, 3, 0, 0, 2, true, 1},
    {"c3_m", M, 7, 0, 3, 1, 0, 3, true, 2},
    {"c3_m_x_zero_y_eq_n_keeps_m", M, 1, 0, 0, 1, 5, 3, true, 5},
    {"c3_m_x_zero_y_ne_n_fails", M, 2, 0, 0, 1, 5, 3, false, 5},
    {"c4_x", X, 7, 2, 0, 1, 0, 4, true, 3},
    {"c4_x_m_zero_fails", X, 7, 0, 0, 1, 4, 4, false, 4},
    {"c5_all_four", Y | M | X | N, 0, 0, 0, 0, 4, 5, true, 0},
    {"c6_yxn", Y | X | N, 0, 2, 0, 0, 4, 6, true, 0},
    {"c6_yxn_m_zero_keeps", Y | X | N, 0, 0, 0, 0, 4, 6, true, 4},
    {"c7_ymn", Y | M | N, 0, 0, 3, 0, 4, 7, true, 0},
    {"c7_ymn_x_zero_keeps", Y | M | N, 0, 0, 0, 0, 4, 7, true, 4},
    {"c8_ym", Y | M, 0, 0, 3, 4, 0, 8, true, -2},
    {"c8_ym_x_one_n_zero_keeps", Y | M, 0, 0, 1, 0, 9, 8, true, 9},
    {"c8_ym_x_one_fails", Y | M, 0, 0, 1, 1, 9, 8, false, 9},
    {"c9_yx", Y | X, 0, 0.5, 0, 3, 0, 9, true, 6},
    {"c9_yx_m_one_fails", Y | X, 0, 1, 0, 3, 2, 9, false, 2},
    {"c10_yn_mx_zero_keeps", Y | N, 0, 0, 5, 0, 2, 10, true, 2},
    {"c10_yn_fails", Y | N, 0, 2, 3, 0, 2, 10, false, 2},
    {"c11_mn", M | N, 8, 0, 3, 0, 0, 11, true, 2},
    {"c11_mn_x_minus_one_y_zero_keeps", M | N, 0, 0, -1, 0, 6, 11, true, 6},
    {"c11_mn_x_minus_one_fails", M | N, 1, 0, -1, 0, 6, 11, false, 6},
    {"c12_xn", X | N, 8, 3, 0, 0, 0, 12, true, 2},
    {"c12_xn_m_minus_one_fails", X | N, 1, -1, 0, 0, 6, 12, false, 6},
    {"c13_mxn_left_root", M | X | N, 2, 0, 0, 0, -3, 13, true, -2},
    {"c13_mxn_right_root", M | X | N, 2, 0, 0, 0, 0, 13, true, 1},
    {"c13_mxn_fails", M | X | N, -0.3, 0, 0, 0, 0, 13, false, 0},
    {"c14_ymx_double_root_from_below", Y | M | X, 0, 0, 0, 0.25, 0, 14, true, 0.5},
    {"c14_ymx_double_root_from_above", Y | M | X, 0, 0, 0, 0.25, 1, 14, true, 0.5},
    {"c14_ymx_lower_root", Y | M | X, 0, 0, 0, 0, -1, 14, true, 0},
    {"c14_ymx_upper_root", Y | M | X, 0, 0, 0, 0, 2, 14, true, 1},
    {"c14_ymx_fails", Y | M | X, 0, 0, 0, 0.26, 0, 14, false, 0},
    {"c15_mx_negative_root", M | X, 5, 0, 0, 1, -3, 15, true, -2},
    {"c15_mx_positive_root", M | X, 5, 0, 0, 1, 3, 15, true, 2},
    {"c15_mx_fails", M | X, 0, 0, 0, 1, 3, 15, false, 3},
    // 1e300 * 1e300 lies beyond the largest double: no finite value solves the equation.
    {"c1_y_beyond_the_largest_double_fails", Y, 0, 1e300, 1e300, 0, 2, 1, false, 2},
    {"c2_n_beyond_the_largest_double_fails", N, 1, 1e300, 1e300, 0, 2, 2, false, 2},
};

class LnEqTest : public ::testing::TestWithParam<LnEqCase> {};

// A scalar argument with the same committed and evaluation value.
cn_arg* makeArg(CNManager& manager, double value, const char* name)
{
    auto* arg = new cn_arg(value, &manager, name);
    // Rows that expect an unchanged target rely on this, because they compare the evaluation value
    // with the start.
    arg->ev_init();
    return arg;
}

}  // namespace

TEST_P(LnEqTest, SolvesForTheTarget)
{
    const LnEqCase& c = GetParam();
    CNManager manager;
    cn_arg* t = makeArg(manager, c.start, "t");
    // Hands out the one shared target for each place whose bit is set and a fresh argument for the
    // others. The equation thus really sees the same object in several places, which is how the
    // step can tell the patterns apart.
    auto operand = [&](int bit, double value, const char* name) {
        return (c.targets & bit) != 0 ? t : makeArg(manager, value, name);
    };
    cn_arg* y = operand(Y, c.y, "y");
    cn_arg* m = operand(M, c.m, "m");
    cn_arg* x = operand(X, c.x, "x");
    cn_arg* n = operand(N, c.n, "n");
    auto* eq = new cn_lnEq(y, m, x, n, &manager, "eq");
    ev_arg_lnEq step(t, eq);
    // The case is already settled when the step is constructed, before anything is evaluated.
    EXPECT_EQ(step.getCase(), c.code);
    EXPECT_EQ(step.evaluate(), c.ok ? 1 : 0);
    // Checked for failing rows as well: a step that finds no solution must report 0 and leave the
    // target at its start value.
    EXPECT_NEAR(t->getEvalValue(), c.expect, kTol);
    // A failed step leaves an equation that does not hold, so the residual is tested only after
    // success. Nothing has been assigned at this point, so it has to be taken from the evaluation
    // values.
    if (c.ok) {
        EXPECT_NEAR(eq->residual(0), 0.0, kTol);
    }
}

// The row names become part of the test names, so they must be unique and consist of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, LnEqTest, ::testing::ValuesIn(kLnEqCases),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

// Bits for the three operands of T = atan2(C, A), combined like those of the linear equation.
enum { T = 1, C = 2, A = 4 };

// One row of the arc tangent table. Solving for a side uses C = A * tan(T) or A = C / tan(T), but
// the tangent repeats every half turn, so a computed side counts only if atan2 gives the same
// angle back. For T = 3pi/4 and A = -1, C is -1 * -1 = 1, and atan2(1, -1) is indeed 3pi/4.
struct Atan2Case {
    const char* name;
    int targets;         // which of T, C, A are the target
    // There is no separate start column: the target begins at the value in its own column, and a
    // failing row expects to find that value again.
    double t, c, a;      // values of all operands before the step (the target's too)
    // Codes 1 to 3 are T, C or A alone, 4 is all three together and 5 is C with A. The angle
    // paired with just one side has no code, as no step is made for it.
    int code;
    bool ok;
    double expect;       // the target's value after the step
};
void PrintTo(const Atan2Case& c, std::ostream* out) { *out << c.name; }

// T = atan2(C, A): a solved operand must give T back with the full-quadrant arc tangent.
const Atan2Case kAtan2Cases[] = {
    {"c1_second_quadrant", T, 0, 1, -1, 1, true, 3 * kPi / 4},
    {"c2_c_from_t_and_a", C, kPi / 4, 0, 2, 2, true, 2},
    {"c2_c_second_quadrant", C, 3 * kPi / 4, 0, -1, 2, true, 1},
    // Used to succeed with C = -0, although atan2(-0, -1) is -pi, not 0.
    {"c2_a_on_the_wrong_side_fails", C, 0, 5, -1, 2, false, 5},
    {"c2_a_zero_at_quarter_turn_fails", C, kPi / 2, 5, 0, 2, false, 5},
    {"c3_a_from_t_and_c", A, kPi / 4, 2, 0, 3, true, 2},
    {"c3_a_third_quadrant", A, -3 * kPi / 4, -1, 0, 3, true, -1},
    // Used to succeed with A = -1, which gives -3pi/4 instead of pi/4.
    {"c3_c_on_the_wrong_side_fails", A, kPi / 4, -1, 7, 3, false, 7},
    {"c3_t_zero_c_zero_a_positive_keeps", A, 0, 0, 3, 3, true, 3},
    {"c3_t_pi_c_zero_a_positive_fails", A, kPi, 0, 3, 3, false, 3},
    {"c3_t_zero_c_nonzero_fails", A, 0, 1, 3, 3, false, 3},
    {"c4_all_three", T | C | A, 0, 0, 0, 4, true, kPi / 4},
    // Used to fail always: tan(pi/4) - 1 is -1.1e-16, never within 1e-17.
    {"c5_quarter_turn_positive_holds", C | A, kPi / 4, 2, 2, 5, true, 2},
    {"c5_quarter_turn_negative_fails", C | A, kPi / 4, -2, -2, 5, false, -2},
    {"c5_three_quarter_turn_negative_holds", C | A, -3 * kPi / 4, -2, -2, 5, true, -2},
    {"c5_other_angle_fails", C | A, 1, 1, 1, 5, false, 1},
    // tan(1.5) = 14.1 times 1e308 lies beyond the largest double.
    {"c2_c_beyond_the_largest_double_fails", C, 1.5, 5, 1e308, 2, false, 5},
};

// With C and A the same argument t, atan2(t, t) can only be pi/4 for positive t and -3pi/4 for
// negative t. The rows of case 5 therefore test whether the given angle agrees with the sign of t,
// and a matching t is kept.
class Atan2Test : public ::testing::TestWithParam<Atan2Case> {};

}  // namespace

TEST_P(Atan2Test, SolvesForTheTargetInTheRightQuadrant)
{
    const Atan2Case& c = GetParam();
    CNManager manager;
    // When several bits are set, the first of T, C, A supplies the start value. The rows that
    // share operands give the same value in each shared column, so the choice makes no difference.
    const double start = (c.targets & T) ? c.t : (c.targets & C) ? c.c : c.a;
    cn_arg* target = makeArg(manager, start, "target");
    cn_arg* t = (c.targets & T) ? target : makeArg(manager, c.t, "T");
    cn_arg* cc = (c.targets & C) ? target : makeArg(manager, c.c, "C");
    cn_arg* a = (c.targets & A) ? target : makeArg(manager, c.a, "A");
    auto* eq = new cn_atan2(t, cc, a, &manager, "eq");
    ev_arg_atan2 step(target, eq);
    EXPECT_EQ(step.getCase(), c.code);
    EXPECT_EQ(step.evaluate(), c.ok ? 1 : 0);
    EXPECT_NEAR(target->getEvalValue(), c.expect, kTol);
    // The residual guards the quadrant: a side with the wrong sign would satisfy the tangent but
    // leave the angle half a turn off.
    if (c.ok) {
        EXPECT_NEAR(eq->residual(0), 0.0, kTol);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, Atan2Test, ::testing::ValuesIn(kAtan2Cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ev_arg_atan2, TheAngleAndOneSideTogetherGiveNoStep)
{
    CNManager manager;
    cn_arg* t = makeArg(manager, 1.0, "t");
    cn_arg* c = makeArg(manager, 1.0, "c");
    // Here t is both the angle and the second operand of atan2; the next equation makes it the
    // angle and the first operand. Both must refuse a step for t by returning null.
    auto* tIsA = new cn_atan2(t, c, t, &manager, "eq1");
    EXPECT_EQ(tIsA->makeArgEvaluator(t), nullptr);
    auto* tIsC = new cn_atan2(t, t, c, &manager, "eq2");
    EXPECT_EQ(tIsC->makeArgEvaluator(t), nullptr);
    // The refusal concerns the argument, not the equation: c fills only one place in the same
    // equation, so a step for it can be made.
    ev_base* step = tIsC->makeArgEvaluator(c);
    ASSERT_NE(step, nullptr);
    EXPECT_STREQ(step->getTypeName(), "ev_arg_atan2");
    EXPECT_EQ(step->getKindId(), 8);
    // The caller owns a step returned by makeArgEvaluator.
    delete step;
}

namespace {

enum class Fn { Sin, Cos, Abs };

// One row for the equations S = sin(A), C = cos(A) and U = |S|. When the target is the second
// operand, the step has to invert the function, so the sine and cosine rows need a first operand
// within -1 to 1.
struct UnaryCase {
    const char* name;
    Fn fn;
    int targets;       // 1: first operand (S, C, U), 2: second (A, A, S), 3: both
    // These are evaluation values. With targets 3 both operands are one argument and only the
    // first column is used.
    double first, second;
    // The inverse of abs has two answers, and the committed value decides. With U = 2, a committed
    // -5 and an evaluation value of 1, the result is -2; a committed 0 counts as positive.
    double committedSecond;   // committed value of the second operand (abs keeps its sign)
    bool ok;
    double expect;            // the target's value after the step
};
void PrintTo(const UnaryCase& c, std::ostream* out) { *out << c.name; }

// The rows where a value is a function of itself have their own answers: sin(t) = t only at 0,
// cos(t) = t only near 0.739, and t = |t| for any t that is not negative, so -4 becomes 4.
const UnaryCase kUnaryCases[] = {
    {"sin_of_pi_6", Fn::Sin, 1, 0, kPi / 6, 0, true, 0.5},
    {"arcsin_of_minus_one", Fn::Sin, 2, -1, 0, 0, true, -kPi / 2},
    {"arcsin_above_one_fails", Fn::Sin, 2, 1.0000001, 0.3, 0.3, false, 0.3},
    {"sin_of_itself", Fn::Sin, 3, 2, 2, 2, true, 0},
    {"cos_of_pi_3", Fn::Cos, 1, 0, kPi / 3, 0, true, 0.5},
    {"arccos_of_half", Fn::Cos, 2, 0.5, 0, 0, true, kPi / 3},
    {"arccos_below_minus_one_fails", Fn::Cos, 2, -1.5, 0.3, 0.3, false, 0.3},
    {"cos_of_itself_is_the_fixed_point", Fn::Cos, 3, 2, 2, 2, true, 0.7390851332151607},
    {"abs_of_negative", Fn::Abs, 1, 0, -3, -3, true, 3},
    {"abs_keeps_negative_committed_sign", Fn::Abs, 2, 2, 1, -5, true, -2},
    {"abs_zero_committed_is_positive", Fn::Abs, 2, 2, -1, 0, true, 2},
    {"abs_negative_u_fails", Fn::Abs, 2, -1, 4, 4, false, 4},
    {"abs_of_itself", Fn::Abs, 3, -4, -4, -4, true, 4},
};

class UnaryTest : public ::testing::TestWithParam<UnaryCase> {};

}  // namespace

TEST_P(UnaryTest, SolvesForTheTarget)
{
    const UnaryCase& c = GetParam();
    CNManager manager;
    cn_arg* first = makeArg(manager, c.first, "f");
    // The second operand is created with its committed value. For targets 3 it is merely another
    // name for the first.
    cn_arg* second = c.targets == 3 ? first : makeArg(manager, c.committedSecond, "s");
    // Passing 0 to setValue changes the evaluation value and leaves the committed one, which the
    // abs rows need in order to show which of the two is read.
    if (c.targets != 3)
        second->setValue(c.second, 0);   // the evaluation value differs from the committed one
    cn_arg* target = c.targets == 2 ? second : first;
    // The base pointers let the three kinds of equation share the checks behind the switch.
    cn_constr* eq = nullptr;
    ev_simple* step = nullptr;
    switch (c.fn) {
    case Fn::Sin: {
        auto* e = new cn_sin(first, second, &manager, "eq");
        step = new ev_arg_sin(target, e);
        eq = e;
        break;
    }
    case Fn::Cos: {
        auto* e = new cn_cos(first, second, &manager, "eq");
        step = new ev_arg_cos(target, e);
        eq = e;
        break;
    }
    case Fn::Abs: {
        auto* e = new cn_abs(first, second, &manager, "eq");
        step = new ev_arg_abs(target, e);
        eq = e;
        break;
    }
    }
    EXPECT_EQ(step->evaluate(), c.ok ? 1 : 0);
    EXPECT_NEAR(target->getEvalValue(), c.expect, kTol);
    if (c.ok) {
        EXPECT_NEAR(eq->residual(0), 0.0, kTol);
    }
    // The index 5 is deliberately large: these steps rest on one equation and return it all the
    // same.
    EXPECT_EQ(step->getCns(5), eq);
    // The test created the step itself and must delete it. The checks above are EXPECT macros,
    // which do not return early, so this line is reached even after a failure.
    delete step;
}

INSTANTIATE_TEST_SUITE_P(Table, UnaryTest, ::testing::ValuesIn(kUnaryCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ev_arg_lnEq, MakesAStepOnlyForAnOperandAndMarksTheEquationSolved)
{
    CNManager manager;
    cn_arg* y = makeArg(manager, 0.0, "y");
    cn_arg* m = makeArg(manager, 2.0, "m");
    cn_arg* x = makeArg(manager, 3.0, "x");
    cn_arg* n = makeArg(manager, 1.0, "n");
    cn_arg* other = makeArg(manager, 1.0, "other");
    auto* eq = new cn_lnEq(y, m, x, n, &manager, "eq");
    // An argument that is no operand of the equation gets null, not a step that would fail later.
    EXPECT_EQ(eq->makeArgEvaluator(other), nullptr);
    // Making the step is enough to mark the equation solved; the check of evDofCount comes before
    // any evaluation.
    ev_base* step = eq->makeArgEvaluator(y);
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(eq->evDofCount(), 0);   // solved
    EXPECT_STREQ(step->getName(), "y");
    EXPECT_EQ(step->getNumArgs(), 4);
    EXPECT_EQ(step->getNumCnss(), 1);
    EXPECT_EQ(step->getNumConfigs(), 1);
    // Operands are numbered from 0 in the order y, m, x, n, so index 2 is x.
    EXPECT_EQ(step->getArg(2), x);
    EXPECT_EQ(step->evaluate(), 1);
    // evaluate works on the evaluation values, and assign commits the result: 2 * 3 + 1 = 7.
    step->assign();
    EXPECT_DOUBLE_EQ(y->getValue(), 7.0);
    // print_id writes to stderr, so the capture has to begin before the call.
    testing::internal::CaptureStderr();
    step->print_id();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "ev_arg_lnEq( y ) y = m * x + n\n");
    delete step;
}

TEST(ev_arg_none, TakesTheStartPositionOrKeepsTheValue)
{
    CNManager manager;
    cn_arg* a = makeArg(manager, 4.0, "a");
    ev_arg_none step(a);
    // Without a start position the step still succeeds and keeps the 4.
    EXPECT_EQ(step.evaluate(), 1);
    EXPECT_DOUBLE_EQ(a->getEvalValue(), 4.0);
    // Only the first number matters for this scalar argument; the other two do not show in the
    // result.
    step.init_arg(9.0, 1.0, 1.0);
    EXPECT_EQ(step.evaluate(), 1);
    EXPECT_DOUBLE_EQ(a->getEvalValue(), 9.0);
}

TEST(gs_arg, WithoutBoundsGuessesAroundTheCommittedValueWithTheContextScale)
{
    CNManager manager;
    cn_arg* a = makeArg(manager, 10.0, "a");
    a->setValue(50.0, 0);   // the evaluation value does not move the center
    gs_arg guess(a);
    // reset works out the center and the scale, so it must run before either is read and before
    // the first guess.
    EXPECT_EQ(guess.reset(), 1);
    EXPECT_DOUBLE_EQ(guess.getCenter(), 10.0);
    EXPECT_DOUBLE_EQ(guess.getScale(), 3.0);
    // The position is relative: the guess is center + scale * position, here 10 + 3 * -1 = 7, and
    // 13 for position 1.
    guess.init_arg(-1.0, 0.0, 0.0);
    EXPECT_EQ(guess.evaluate(), 1);
    EXPECT_DOUBLE_EQ(a->getEvalValue(), 7.0);
    guess.init_arg(1.0, 0.0, 0.0);
    guess.evaluate();
    EXPECT_DOUBLE_EQ(a->getEvalValue(), 13.0);

    manager.getContext()->guessScale = 10.0;
    // The new guessScale is picked up by another reset.
    guess.reset();
    EXPECT_DOUBLE_EQ(guess.getScale(), 10.0);
}

namespace {

// A constraint that bounds its argument to [lower, upper].
class boundsCns : public cn_constr {
public:
    boundsCns(cn_arg* arg, double lower, double upper, CNManager* manager)
        : cn_constr(0, 1, manager, "bounds"), lower_(lower), upper_(upper)
    {
        // The guess is given only the argument, so these links are its way to the constraint and
        // its bounds.
        linkObjects(arg, nullptr);
        setObjects(arg, nullptr);
        manager->registerElem(this);
    }
    // This and the next two functions report a constraint that is always fulfilled, which leaves
    // the bounds as its one effect.
    double residual(int) const override { return 0.0; }
    int holds(int) const override { return 1; }
    double holdsValue(int) const override { return 1.0; }
    // The two flags tell the caller which ends are given; here both are, so both limits are valid.
    int extraCheck(cn_object*, double& lower, bool& lowerSet, double& upper, bool& upperSet) override
    {
        lower = lower_;
        upper = upper_;
        lowerSet = upperSet = true;
        return 1;
    }

private:
    double lower_, upper_;
};

}  // namespace

TEST(gs_arg, BothRangeEndsSpanTheGuess)
{
    CNManager manager;
    cn_arg* a = makeArg(manager, 10.0, "a");
    // The constraint must be in place before reset reads the bounds. They replace the committed
    // value as the source of the center: (2 + 6) / 2 = 4, with scale (6 - 2) / 2 = 2. Positions -1
    // and 1 then land exactly on 2 and 6, although the committed 10 lies outside the range.
    new boundsCns(a, 2.0, 6.0, &manager);
    gs_arg guess(a);
    guess.reset();
    EXPECT_DOUBLE_EQ(guess.getCenter(), 4.0);
    EXPECT_DOUBLE_EQ(guess.getScale(), 2.0);
    guess.init_arg(-1.0, 0.0, 0.0);
    guess.evaluate();
    EXPECT_DOUBLE_EQ(a->getEvalValue(), 2.0);
    guess.init_arg(1.0, 0.0, 0.0);
    guess.evaluate();
    EXPECT_DOUBLE_EQ(a->getEvalValue(), 6.0);
}
