// tests/network/plans/ev_chkTest.cpp
#include "network/plans/ev_chk.h"

#include "network/CNManager.h"
#include "network/graph/cn_arg.h"
#include "network/plans/ev_meas.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Creates an argument and calls ev_init at once, so that constraints and steps can evaluate it
// without further setup.
cn_arg* makeArg(CNManager& manager, double value, const char* name)
{
    auto* arg = new cn_arg(value, &manager, name);
    arg->ev_init();
    return arg;
}

}  // namespace

TEST(ev_chk, WithoutEntriesSucceeds)
{
    ev_chk check(0);
    // With no entries nothing can fail, so the check succeeds. Index 0 is already past the end and
    // gives null.
    EXPECT_EQ(check.evaluate(), 1);
    EXPECT_EQ(check.getNumCnss(), 0);
    EXPECT_EQ(check.getCns(0), nullptr);
    EXPECT_STREQ(check.getTypeName(), "??? unnamed type");
    EXPECT_STREQ(check.getPurposeName(), "ev_chk");
    EXPECT_EQ(check.getKindId(), 3);
}

TEST(ev_chk, FailsAtTheFirstConstraintThatDoesNotHold)
{
    CNManager manager;
    cn_arg* y = makeArg(manager, 7.0, "y");
    cn_arg* m = makeArg(manager, 2.0, "m");
    cn_arg* x = makeArg(manager, 3.0, "x");
    cn_arg* n = makeArg(manager, 1.0, "n");
    auto* holds = new cn_lnEq(y, m, x, n, &manager, "holds");   // 7 = 2 * 3 + 1
    auto* fails = new cn_sin(y, x, &manager, "fails");          // 7 != sin 3
    // Slot 1 is left unset for the first evaluation and slot 2 is explicitly null. Empty slots do
    // not make the check fail.
    ev_chk check(3);
    check.setEntry(0, holds);
    check.setEntry(2, nullptr);
    EXPECT_EQ(check.evaluate(), 1);
    check.setEntry(1, fails);
    EXPECT_EQ(check.evaluate(), 0);
    y->setValue(6.0, 0);   // the evaluation values decide
    // With slot 1 empty again, only the first constraint can fail. It does, because y now
    // evaluates to 6 while 2 * 3 + 1 is 7.
    check.setEntry(1, nullptr);
    EXPECT_EQ(check.evaluate(), 0);

    testing::internal::CaptureStderr();
    check.setEntry(1, fails);
    // The first prefix opens the heading and the second opens each line after it. The empty slot
    // is printed as question marks here, while print_id leaves it out.
    check.printIndented(">", "#", nullptr);
    check.print_id();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              ">---------- CHECK (3)----------\n"
              "#   0: >holds\n"
              "#   1: >fails\n"
              "#   2: ????????????????\n"
              "#------------ END CHECK -----------\n"
              "ev_chk(  holds  fails )\n");
}

TEST(ev_chk, NothingToCheckGivesNoStep)
{
    CNManager manager;
    cn_arg* a = makeArg(manager, 1.0, "a");
    // An argument without constraints, no object at all and an empty list each give null instead
    // of an empty check, so a caller must test the result before using it.
    EXPECT_EQ(makeCheckForObject(a, nullptr, false), nullptr);
    EXPECT_EQ(makeCheckForObject(nullptr, nullptr, false), nullptr);
    cn_list none;
    EXPECT_EQ(makeCheckForObjects(none, false), nullptr);
}

TEST(ev_chk, ExtraConstraintsAreTakenOnceInReverseOrder)
{
    CNManager manager;
    cn_arg* s = makeArg(manager, 0.0, "s");
    cn_arg* a = makeArg(manager, 0.0, "a");
    auto* first = new cn_sin(s, a, &manager, "first");
    auto* second = new cn_cos(s, a, &manager, "second");
    cn_list extra;
    extra.append(listEntry(first));
    extra.append(listEntry(second));
    // The repeated entry must not lead to a second check of the same constraint.
    extra.append(listEntry(first));
    // The null object contributes nothing, so the entries can only come from the extra list.
    ev_chk* check = makeCheckForObject(nullptr, &extra, false);
    ASSERT_NE(check, nullptr);
    ASSERT_EQ(check->getNumCnss(), 2);
    // Without the repeat the list reads first, second. The entries are stored the other way round,
    // which puts second at index 0.
    EXPECT_EQ(check->getCns(0), second);
    EXPECT_EQ(check->getCns(1), first);
    // A check computes nothing, not even s, which is the result side of both constraints.
    EXPECT_EQ(check->computes(s, 0), 0);
    // The returned step belongs to the caller.
    delete check;
}

TEST(ev_meas, ReportsTheResidualOfItsEquation)
{
    CNManager manager;
    cn_arg* y = makeArg(manager, 10.0, "y");
    cn_arg* m = makeArg(manager, 2.0, "m");
    cn_arg* x = makeArg(manager, 3.0, "x");
    cn_arg* n = makeArg(manager, 1.0, "n");
    auto* eq = new cn_lnEq(y, m, x, n, &manager, "eq");
    ev_base* step = eq->makeMeasurement();
    ASSERT_NE(step, nullptr);
    EXPECT_STREQ(step->getTypeName(), "ms_lnEq");
    EXPECT_EQ(step->getKindId(), 153);
    EXPECT_STREQ(step->getName(), "eq");
    EXPECT_STREQ(step->getPurposeName(), "ev_meas");
    EXPECT_EQ(step->evaluate(), 1);
    EXPECT_DOUBLE_EQ(step->getError(), 3.0);   // 10 - (2 * 3 + 1)
    // The step has no parent and so is its own root, which makes the root value equal to its
    // error.
    EXPECT_DOUBLE_EQ(step->getRootValue(), 3.0);
    EXPECT_EQ(step->getNumArgs(), 4);
    // The arguments keep the order of the equation y, m, x, n, so n has index 3 and index 4 is
    // past the end.
    EXPECT_EQ(step->getArg(3), n);
    EXPECT_EQ(step->getArg(4), nullptr);
    // The one constraint is returned even for index 7, so the index does not select anything here.
    EXPECT_EQ(step->getCns(7), eq);
    // A measurement only reports an error and computes no object, hence the null target.
    EXPECT_EQ(step->getTarget(), nullptr);
    testing::internal::CaptureStderr();
    step->print_id();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "ms_lnEq( eq ) \n");
    delete step;
}

// The type name and kind id expected from one equation's measurement.
struct MeasCase {
    const char* typeName;
    int kind;
};

TEST(ev_meas, EveryEquationMakesItsOwnMeasurement)
{
    CNManager manager;
    // The values satisfy none of the four equations, so each residual is nonzero and the
    // comparison below cannot pass as 0 against 0.
    cn_arg* a = makeArg(manager, 0.5, "a");
    cn_arg* b = makeArg(manager, 0.25, "b");
    cn_arg* c = makeArg(manager, 1.0, "c");
    cn_constr* equations[] = {
        new cn_sin(a, b, &manager, "s"),
        new cn_cos(a, b, &manager, "co"),
        new cn_abs(a, b, &manager, "ab"),
        new cn_atan2(a, b, c, &manager, "at"),
    };
    // The rows are matched to the equations by index, so both arrays must keep the same order and
    // the loop bound must follow their length.
    const MeasCase expected[] = {{"ms_sin", 150}, {"ms_cos", 151}, {"ms_abs", 152}, {"ms_atan2", 154}};
    for (int i = 0; i < 4; ++i) {
        ev_base* step = equations[i]->makeMeasurement();
        ASSERT_NE(step, nullptr);
        EXPECT_STREQ(step->getTypeName(), expected[i].typeName);
        EXPECT_EQ(step->getKindId(), expected[i].kind);
        // The evaluation has to come first, since getError reports what it found.
        step->evaluate();
        // The equation's own residual is the reference, so no value has to be worked out by hand
        // for each type.
        EXPECT_DOUBLE_EQ(step->getError(), equations[i]->residual(0));
        delete step;
    }
}
