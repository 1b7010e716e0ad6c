// tests/network/graph/cn_argTest.cpp
#include "network/graph/cn_arg.h"

#include "network/CNManager.h"
#include "network/transfer/CSTO_NFT.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

// Exercises scalar arguments and the equations between them, each test in a CNManager of its own.
// An argument carries two values: setValue with flag 0 changes only the evaluation value, flag 1
// the committed one as well, and residual and holds choose between them by the same flag. Derived
// arguments such as a negation or a sum are made on the first request and handed back as the same
// pointer afterwards, so many checks compare addresses. Arguments are created with new and
// registered through the manager passed to them; the tests do not delete them.
TEST(cn_arg, AccumulatedAngleUnwrapsAroundTheCommittedValue)
{
    CNManager manager;
    // The two arguments differ only in their names, so it is the ending .agl.accu that makes the
    // first an accumulated angle.
    auto* angle = new cn_arg(3.0, &manager, "crank.agl.accu");
    auto* plain = new cn_arg(3.0, &manager, "crank.agl");
    EXPECT_EQ(angle->isAngle(), 1);
    EXPECT_EQ(plain->isAngle(), 0);
    // From 3.0 straight to -3.0 is a way of 6; one turn more gives 3.2832, only 0.2832 away. The
    // plain argument takes -3.0 as it is.
    angle->setValue(-3.0, 1);
    plain->setValue(-3.0, 1);
    EXPECT_NEAR(angle->getValue(), -3.0 + 2 * kPi, 1e-12);   // 3.2832, the short way round
    EXPECT_DOUBLE_EQ(plain->getValue(), -3.0);
    // Seven half turns ahead lands within pi of the committed value again.
    angle->setValue(angle->getValue() + 7 * kPi + 0.5, 0);
    // The request lies 7 pi + 0.5 = 22.4911 above the committed 3.2832. Taking off four turns
    // (25.1327) leaves -2.6416, which is within pi, so the value becomes 0.6416.
    EXPECT_NEAR(angle->getEvalValue(), -3.0 + 2 * kPi + kPi + 0.5 - 2 * kPi, 1e-12);
    // Flag 0 left the committed value alone, and with it the reference for the next unwrapping.
    EXPECT_NEAR(angle->getValue(), -3.0 + 2 * kPi, 1e-12);
}

TEST(cn_arg, CommitWritesAChangedValueToTheTransferObject)
{
    CNManager manager;
    CSTO_paramNFT transfer(1.0);
    // The start value is read from the transfer object, here 1.0.
    auto* p = new cn_arg(&transfer, &manager, "p");
    EXPECT_DOUBLE_EQ(p->getValue(), 1.0);
    p->setValue(4.0, 0);
    EXPECT_DOUBLE_EQ(p->getValue(), 1.0);
    EXPECT_DOUBLE_EQ(p->getEvalValue(), 4.0);
    // Returns 0 when the evaluation value was new and had to be written, and 1 when there was
    // nothing to do, as the second call shows.
    EXPECT_EQ(p->commitValue(), 0);
    EXPECT_DOUBLE_EQ(p->getValue(), 4.0);
    EXPECT_DOUBLE_EQ(transfer.getValue(), 4.0);
    EXPECT_EQ(p->commitValue(), 1);   // already held
    // Locals are destroyed in reverse order, so transfer goes before manager. Killing p here keeps
    // it from outliving the transfer object it points to.
    p->killYourSelf(0);
}

TEST(cn_arg, NegationIsMadeOnceAndFoundFromBothSides)
{
    CNManager manager;
    auto* p = new cn_arg(0.75, &manager, "p");
    cn_arg* neg = p->makeNegated(nullptr);
    ASSERT_NE(neg, nullptr);
    EXPECT_STREQ(neg->getName(), "neg(p)");
    EXPECT_DOUBLE_EQ(neg->getValue(), -0.75);
    // Counted after the first makeNegated, so that the second call is shown to add no further
    // equation.
    const int constraints = manager.constraintTable().count();
    EXPECT_EQ(p->makeNegated(nullptr), neg);
    EXPECT_EQ(manager.constraintTable().count(), constraints);
    // The link works in both directions: negated() on the negation leads back to p.
    EXPECT_EQ(neg->negated(), p);
    EXPECT_EQ(p->isLinkedTo(neg), 1);
    // Starts at 0, which is no valid sign, so a call that leaves it unwritten is noticed. The
    // answer -1 says that neg is -1 times p.
    int sign = 0;
    EXPECT_EQ(neg->sameOrLinked(p, sign), 1);
    EXPECT_EQ(sign, -1);
    ASSERT_NE(manager.findConstraintByName("neg(p) = -p"), nullptr);
}

TEST(cn_arg, MirrorFormulaAndValue)
{
    CNManager manager;
    auto* p = new cn_arg(1.0, &manager, "p");
    cn_arg* mirror = p->makeMirrored(nullptr);
    ASSERT_NE(mirror, nullptr);
    EXPECT_STREQ(mirror->getName(), "mirror(p)");
    EXPECT_DOUBLE_EQ(mirror->getValue(), kPi - 1.0);
    // The name shows pi rounded to ten decimals, while the value above is computed with the full
    // kPi.
    EXPECT_NE(manager.findConstraintByName("mirror(p) = 3.1415926536 - p"), nullptr);
    EXPECT_EQ(p->mirrored(), mirror);
    EXPECT_EQ(mirror->mirrored(), p);
    EXPECT_EQ(p->makeMirrored(nullptr), mirror);
}

struct OppositeCase { const char* name; double value; double expected; };
void PrintTo(const OppositeCase& c, std::ostream* out) { *out << c.name; }
const OppositeCase kOppositeCases[] = {
    {"positive", 1.0, 1.0 - kPi},
    {"negative", -1.0, -1.0 + kPi},
    {"zero", 0.0, kPi},
};
class OppositeTest : public ::testing::TestWithParam<OppositeCase> {};

TEST_P(OppositeTest, ValueMovesByHalfATurnTowardsZero)
{
    CNManager manager;
    auto* p = new cn_arg(GetParam().value, &manager, "p");
    // The first call makes the argument; opposite() and the second call below must return this
    // same pointer.
    cn_arg* opposite = p->makeOpposite(nullptr);
    ASSERT_NE(opposite, nullptr);
    EXPECT_STREQ(opposite->getName(), "opposite(p)");
    EXPECT_DOUBLE_EQ(opposite->getValue(), GetParam().expected);
    EXPECT_EQ(p->opposite(), opposite);
    EXPECT_EQ(p->makeOpposite(nullptr), opposite);
}

INSTANTIATE_TEST_SUITE_P(Table, OppositeTest, ::testing::ValuesIn(kOppositeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(cn_arg, DifferenceIsMadeOnce)
{
    CNManager manager;
    auto* p = new cn_arg(5.0, &manager, "p");
    auto* q = new cn_arg(1.5, &manager, "q");
    // The first sign belongs to p, the second to q: 5.0 - 1.5 = 3.5.
    cn_arg* diff = p->sum(1, q, -1, nullptr);
    ASSERT_NE(diff, nullptr);
    EXPECT_STREQ(diff->getName(), "(p - q)");
    EXPECT_DOUBLE_EQ(diff->getValue(), 3.5);
    EXPECT_EQ(p->sum(1, q, -1, nullptr), diff);
    EXPECT_EQ(q->combine(-1, p, 1, false), diff);   // -q + p is the same argument
    // p + q has not been made yet, and combine answers null instead of making it; sum does that in
    // the next step.
    EXPECT_EQ(p->combine(1, q, 1, true), nullptr);

    cn_arg* total = p->sum(1, q, 1, nullptr);
    EXPECT_STREQ(total->getName(), "(p + q)");
    EXPECT_DOUBLE_EQ(total->getValue(), 6.5);
    // The order of the operands does not matter, so q + p is found as the existing p + q.
    EXPECT_EQ(q->sum(1, p, 1, nullptr), total);

    cn_arg* negTotal = p->sum(-1, q, -1, nullptr);   // -(p + q): -p is made, then -p - q
    EXPECT_STREQ(negTotal->getName(), "(neg(p) - q)");
    EXPECT_DOUBLE_EQ(negTotal->getValue(), -6.5);
}

TEST(cn_arg, SumOfConstantsIsTheManagersConstant)
{
    CNManager manager;
    cn_arg* two = manager.makeConstArg(2.0, nullptr);
    cn_arg* three = manager.makeConstArg(3.0, nullptr);
    // Equal constants share one argument in the manager, so 2 + 3 must give the very pointer that
    // makeConstArg returns for 5.
    EXPECT_EQ(two->sum(1, three, 1, nullptr), manager.makeConstArg(5.0, nullptr));
    // For a constant the negation is found without a makeNegated call, since it is simply the
    // constant -2.
    EXPECT_EQ(two->negated(), manager.makeConstArg(-2.0, nullptr));
    EXPECT_EQ(two->isLinkedTo(manager.makeConstArg(-2.0, nullptr)), 1);
}

TEST(cn_arg, EqualsConstOnlyForConstants)
{
    CNManager manager;
    auto* one = new cn_arg(1.0, &manager, "one");
    // The value is 1 at the moment, but an ordinary argument can change, so it does not count as
    // the constant 1.
    EXPECT_EQ(one->equalsConst(1.0), 0);
    EXPECT_EQ(manager.makeConstArg(1.0, nullptr)->equalsConst(1.0), 1);
}

TEST(cn_arg, FixedArgumentRefusesAConflictingValue)
{
    CNManager manager;
    auto* fixed = new cn_arg(2.0, &manager, "fixed");
    // Fixes the argument; from here on it accepts only values that agree with its own within a
    // tolerance.
    fixed->updateDof();
    auto* near = new cn_arg(2.0 + 1e-11, &manager, "near");
    auto* far = new cn_arg(2.1, &manager, "far");
    EXPECT_EQ(fixed->takeValueFrom(far), 0);
    EXPECT_DOUBLE_EQ(fixed->getValue(), 2.0);
    // A difference of 1e-11 is accepted, and the new value is really taken over: the comparison
    // below is fine enough to tell it from 2.0.
    EXPECT_EQ(fixed->takeValueFrom(near), 1);
    EXPECT_DOUBLE_EQ(fixed->getValue(), 2.0 + 1e-11);
    // The root is no scalar argument and has no value to give.
    EXPECT_EQ(fixed->takeValueFrom(manager.getRoot()), 0);
}

TEST(cn_arg, DisplayNameShowsFixedArgsAndConstantsByValue)
{
    CNManager manager;
    auto* arg = new cn_arg(1.25, &manager, "arg7");
    EXPECT_EQ(arg->displayName(1), "arg7");
    arg->updateDof();
    // Once fixed, the argument can no longer change, so its value replaces its name. Whole numbers
    // show no decimals, as the constant -2 does.
    EXPECT_EQ(arg->displayName(1), "1.25");
    EXPECT_EQ(manager.makeConstArg(-2.0, nullptr)->displayName(1), "-2");
}

// Formula names of the scalar equations, built with operand names y, a, b, x, m, n and constants.
TEST(cn_arg, FormulaTexts)
{
    CNManager manager;
    auto* y = new cn_arg(0.0, &manager, "y");
    auto* x = new cn_arg(0.0, &manager, "x");
    auto* m = new cn_arg(2.0, &manager, "m");
    auto* n = new cn_arg(1.0, &manager, "n");
    auto* a = new cn_arg(1.0, &manager, "a");
    auto* b = new cn_arg(1.0, &manager, "b");
    // Only constants from the manager shorten a formula, not arguments that happen to have the
    // same value: b is 1 as well, yet it gives atan2(a, b), while one gives atan(a).
    cn_arg* zero = manager.makeConstArg(0.0, nullptr);
    cn_arg* one = manager.makeConstArg(1.0, nullptr);
    cn_arg* minusOne = manager.makeConstArg(-1.0, nullptr);
    cn_arg* half = manager.makeConstArg(0.5, nullptr);

    struct Case { cn_constr* eq; const char* text; };
    // The operands of cn_lnEq stand for y = m * x + n, and factors of 1 or -1 and a zero n vanish
    // from the text. The last row passes a name, which is kept as given. Rows 0, 2 and 4 are
    // addressed by index further down, so new rows belong at the end.
    const Case cases[] = {
        {new cn_sin(y, x, &manager, ""), "y = sin(x)"},
        {new cn_cos(y, x, &manager, ""), "y = cos(x)"},
        {new cn_abs(y, x, &manager, ""), "y = abs(x)"},
        {new cn_atan2(y, a, one, &manager, ""), "y = atan(a)"},
        {new cn_atan2(y, a, b, &manager, ""), "y = atan2(a, b)"},
        {new cn_lnEq(y, one, x, zero, &manager, ""), "y = x"},
        {new cn_lnEq(y, m, one, zero, &manager, ""), "y = m"},
        {new cn_lnEq(y, minusOne, x, zero, &manager, ""), "y = -x"},
        {new cn_lnEq(y, m, minusOne, zero, &manager, ""), "y = -m"},
        {new cn_lnEq(y, m, x, zero, &manager, ""), "y = m * x"},
        {new cn_lnEq(y, one, x, n, &manager, ""), "y = x + n"},
        {new cn_lnEq(y, m, one, n, &manager, ""), "y = m + n"},
        {new cn_lnEq(y, minusOne, x, n, &manager, ""), "y = n - x"},
        {new cn_lnEq(y, m, minusOne, n, &manager, ""), "y = n - m"},
        {new cn_lnEq(y, m, x, n, &manager, ""), "y = m * x + n"},
        {new cn_lnEq(y, half, x, n, &manager, ""), "y = 0.5 * x + n"},
        {new cn_lnEq(y, m, x, n, &manager, "given"), "given"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.eq->getName(), c.text);

    EXPECT_EQ(cases[0].eq->relationText(), 2);   // unchanged
    cases[4].eq->setRelation(cnRelLess);
    EXPECT_STREQ(cases[4].eq->getName(), "y < atan2(a, b)");
    cases[2].eq->setRelation(cnRelNotEqual);
    EXPECT_STREQ(cases[2].eq->getName(), "y != abs(x)");
    // 7 is no relation code; the text then shows a question mark instead of failing.
    cases[2].eq->setRelation(7);
    EXPECT_STREQ(cases[2].eq->getName(), "y ? abs(x)");
}

// Residuals against closed forms at x = 0.5, a = 1, b = 2, m = 2, n = 1, y = 0.3.
TEST(cn_arg, ResidualsOfTheScalarEquations)
{
    CNManager manager;
    auto* y = new cn_arg(0.3, &manager, "y");
    auto* x = new cn_arg(0.5, &manager, "x");
    auto* m = new cn_arg(2.0, &manager, "m");
    auto* n = new cn_arg(1.0, &manager, "n");
    auto* a = new cn_arg(1.0, &manager, "a");
    auto* b = new cn_arg(2.0, &manager, "b");
    // A residual is the left side minus the right side, so its sign tells which side is larger.
    EXPECT_NEAR((new cn_sin(y, x, &manager, ""))->residual(1), 0.3 - 0.479425538604203, 1e-15);
    EXPECT_NEAR((new cn_cos(y, x, &manager, ""))->residual(1), 0.3 - 0.877582561890373, 1e-15);
    EXPECT_NEAR((new cn_abs(y, m, &manager, ""))->residual(1), 0.3 - 2.0, 1e-15);
    EXPECT_NEAR((new cn_atan2(y, a, b, &manager, ""))->residual(1), 0.3 - 0.463647609000806, 1e-15);
    auto* line = new cn_lnEq(y, m, x, n, &manager, "");
    // 2 * 0.5 + 1 = 2, against y = 0.3.
    EXPECT_NEAR(line->residual(1), 0.3 - 2.0, 1e-15);
    x->setValue(-0.35, 0);   // evaluation values: 2 * -0.35 + 1 = 0.3
    EXPECT_NEAR(line->residual(0), 0.0, 1e-15);
    EXPECT_EQ(line->holds(0), 1);
    // The committed x is still 0.5, so the same equation is violated for flag 1.
    EXPECT_EQ(line->holds(1), 0);
    EXPECT_DOUBLE_EQ(line->holdsValue(0), 1.0);
}

// A plain angle of 0.3 against an accumulated angle of 0.3 + 2 pi k: the same direction, so
// "normal = accumulated" holds; a travel of ratio (1) times the accumulated angle keeps its full
// residual, the ratio being a parameter of the drawing and not the constant 1.
TEST(cn_arg, AccumulatedAngleEqualsAPlainAngleUpToWholeTurns)
{
    CNManager manager;
    auto* normal = new cn_arg(0.3, &manager, "c.agl.norm");
    auto* turned = new cn_arg(0.3, &manager, "c.agl.accu");
    auto* length = new cn_arg(0.3, &manager, "c.dist");
    // Has the value 1 but is an ordinary argument, so travel is not treated as an equality of two
    // angles.
    auto* ratio = new cn_arg(1.0, &manager, "c.ratio");
    auto* start = new cn_arg(0.0, &manager, "c.start");
    cn_arg* zero = manager.makeConstArg(0.0, nullptr);
    cn_arg* one = manager.makeConstArg(1.0, nullptr);
    auto* sameAngle = new cn_lnEq(normal, one, turned, zero, &manager, "");
    auto* sameAngleReversed = new cn_lnEq(turned, one, normal, zero, &manager, "");
    auto* travel = new cn_lnEq(length, ratio, turned, start, &manager, "");
    for (const double turns : {1.0, -1.0, 3.0}) {
        // Taken there in steps below half a turn, as a drive turns it.
        const double target = 0.3 + 2 * kPi * turns;
        // A whole turn set in one go would be unwrapped straight back: 6.5832 asked for at 0.3
        // gives 0.3 again. Steps of 1.0 stay below pi and add up; the rest, at most 1.0, is set
        // after the loop.
        while (std::fabs(target - turned->getValue()) > 1.0)
            turned->setValue(turned->getValue() + (target > turned->getValue() ? 1.0 : -1.0), 1);
        turned->setValue(target, 1);
        ASSERT_NEAR(turned->getValue(), target, 1e-12);
        EXPECT_NEAR(sameAngle->residual(1), 0.0, 1e-12) << turns;
        EXPECT_NEAR(sameAngleReversed->residual(1), 0.0, 1e-12) << turns;
        EXPECT_EQ(sameAngle->holds(1), 1) << turns;
        // 0.3 - (1 * (0.3 + 2 pi k) + 0) leaves -2 pi k, for one turn -6.2832.
        EXPECT_NEAR(travel->residual(1), -2 * kPi * turns, 1e-12) << turns;
    }
    turned->setValue(turned->getValue() + 0.25, 1);   // a quarter radian apart is apart
    EXPECT_NEAR(sameAngle->residual(1), -0.25, 1e-12);
    EXPECT_EQ(sameAngle->holds(1), 0);
}

TEST(cn_arg, DuplicateTakesValueAndManager)
{
    CNManager manager;
    auto* p = new cn_arg(4.5, &manager, "p");
    cn_object* copy = p->duplicate();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getKind(), cnKindArg);
    EXPECT_DOUBLE_EQ(static_cast<cn_arg*>(copy)->getValue(), 4.5);
    // The copy does not inherit the name p; it gets a generated one that starts with its class
    // name.
    EXPECT_EQ(std::string(copy->getName()).rfind("cn_argGrp", 0), 0u);
    EXPECT_TRUE(manager.isRegistered(copy));
}
