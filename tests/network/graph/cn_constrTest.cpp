// tests/network/graph/cn_constrTest.cpp
#include "network/graph/cn_constr.h"

#include "network/CNManager.h"
#include "network/graph/cn_arg.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

// Tests how a residual is judged against a relation, and how constraints attach to the objects
// they use. A table drives relationHolds; the other tests build small graphs in a fresh CNManager
// and watch the lists of users, the names and the register. A constraint enters itself with its
// objects when it is constructed, so killing an object takes its constraints along, and disabling
// one or changing its relation has to move or remove these entries.
struct RelationCase {
    const char* name;
    double residual;
    // Index into the texts that relationKindText returns: 0 to 5 are ==, >=, <=, >, < and !=. The
    // values 6 and -1 are no relations and hold for no residual.
    int kind;
    bool holds;
};
void PrintTo(const RelationCase& c, std::ostream* out) { *out << c.name; }

// A residual that is not a number satisfies no relation in the table, not even !=, although a
// plain comparison with != would be true for it.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// The tolerance is 0.0001 and its edge belongs to equality. It widens ==, >= and <= and narrows >,
// < and !=, so opposite relations do not hold together: at 0.0001 <= is true and > false, at
// -0.00005 >= is true and < false.
const RelationCase kRelationCases[] = {
    {"eq_inside", 0.00005, 0, true},
    {"eq_outside", 0.0002, 0, false},
    {"eq_negative_inside", -0.0001, 0, true},
    {"ge_slightly_below", -0.00005, 1, true},
    {"ge_below", -0.0002, 1, false},
    {"le_at_eps", 0.0001, 2, true},
    {"le_above", 0.0002, 2, false},
    {"gt_at_eps", 0.0001, 3, false},
    {"gt_above", 0.0002, 3, true},
    {"lt_slightly_below", -0.00005, 4, false},
    {"lt_below", -0.0002, 4, true},
    {"ne_inside", 0.00005, 5, false},
    {"ne_outside", -0.0002, 5, true},
    {"kind6_zero", 0.0, 6, false},
    {"kind6_large", 5.0, 6, false},
    {"kind_negative", 0.0, -1, false},
    {"nan_eq", kNaN, 0, false},
    {"nan_ne", kNaN, 5, false},
    {"nan_ge", kNaN, 1, false},
};

class RelationHoldsTest : public ::testing::TestWithParam<RelationCase> {};

}  // namespace

TEST_P(RelationHoldsTest, MatchesTheRelationTable)
{
    const RelationCase& c = GetParam();
    EXPECT_EQ(relationHolds(c.residual, c.kind), c.holds);
}

INSTANTIATE_TEST_SUITE_P(Table, RelationHoldsTest, ::testing::ValuesIn(kRelationCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(cn_constr, RelationTexts)
{
    const char* const expected[] = {"==", ">=", "<=", ">", "<", "!=", "?"};
    for (int kind = 0; kind <= 6; ++kind)
        EXPECT_STREQ(relationKindText(kind), expected[kind]);
}

TEST(cn_isSub, EquationsAreThePartsDofAndTheNameJoinsBoth)
{
    CNManager manager;
    auto* whole = new cn_netObj(&manager, "W");
    auto* part = new cn_object(2, 0, &manager, "P");
    // Registered by hand before the constraint refers to it.
    manager.registerElem(part);
    auto* sub = new cn_isSub(part, whole, 0, &manager);
    EXPECT_STREQ(sub->getName(), "P_isSubOf_W");
    int n = 0;
    int type = 0;
    // The constraint brings as many equations as the part has degrees of freedom, here 2, and the
    // whole reports the same 2 through linkedDof.
    ASSERT_EQ(sub->getEquations(n, type), 1);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(type, 6);
    EXPECT_EQ(sub->getPart(), part);
    EXPECT_EQ(sub->getWhole(), whole);
    EXPECT_EQ(whole->linkedDof(false), 2);
}

TEST(cn_netLink, LinkToOwnMasterIsEnteredOnceInTheMaster)
{
    CNManager manager;
    auto* master = new cn_arg(1.0, &manager, "m");
    auto* slave = new cn_arg(1.0, &manager, "s");
    // With this tie a constraint on the slave is entered in the master as well.
    master->addSlave(slave);
    auto* link = new cn_netLink(slave, master, &manager, "");
    EXPECT_STREQ(link->getName(), "s_link_m");
    EXPECT_EQ(slave->numUsers(), 1);
    // The link reaches the master twice, directly and through the slave, but may be listed only
    // once; otherwise killing it could leave an entry behind.
    EXPECT_EQ(master->numUsers(), 1);
    link->killYourSelf(0);
    EXPECT_EQ(master->numUsers(), 0);
    EXPECT_EQ(slave->numUsers(), 0);
}

TEST(cn_netLink, KillingEitherObjectKillsTheLink)
{
    // Each round needs a new graph, because the kill destroys one of the arguments and the link.
    for (int which = 0; which < 2; ++which) {
        CNManager manager;
        auto* a = new cn_arg(1.0, &manager, "a");
        auto* b = new cn_arg(1.0, &manager, "b");
        // The pointer is not kept: the link is known to its two arguments and can be looked up by
        // name.
        new cn_netLink(a, b, &manager, "");
        (which == 0 ? a : b)->killYourSelf(0);
        EXPECT_EQ(manager.findConstraintByName("a_link_b"), nullptr);
        EXPECT_EQ((which == 0 ? b : a)->numUsers(), 0);
    }
}

TEST(cn_constr, DisabledConstraintLeavesItsObjectsAndTheRegister)
{
    CNManager manager;
    auto* p = new cn_arg(0.5, &manager, "p");
    auto* q = new cn_arg(0.0, &manager, "q");
    auto* eq = new cn_sin(q, p, &manager, "");
    // The constraint leaves the lists and the register but stays allocated, so the pointer remains
    // usable and enable() can enter it again.
    eq->disable();
    EXPECT_EQ(p->numUsers(), 0);
    EXPECT_FALSE(manager.isRegistered(eq));
    eq->enable();
    EXPECT_EQ(p->numUsers(), 1);
    EXPECT_TRUE(manager.isRegisteredCns(eq));
    eq->disable();
    EXPECT_NE(eq->killYourSelf(0), 0);   // tells no object: it is in none of their lists
    EXPECT_EQ(q->numUsers(), 0);
}

TEST(cn_constr, ValueTextShowsTheCommittedResidual)
{
    CNManager manager;
    auto* x = new cn_arg(-2.0, &manager, "x");
    auto* y = new cn_arg(2.0, &manager, "y");
    auto* eq = new cn_abs(y, x, &manager, "");
    char text[100];
    eq->valueText(0, text, sizeof text);
    EXPECT_STREQ(text, "OK");
    // With flag 1 the committed y is 2.5, which against abs(-2) gives the 0.5 in the text; the
    // evaluation value set next would give 0.7.
    y->setValue(2.5, 1);
    y->setValue(2.7, 0);   // both violated: the text shows the committed residual, 0.5
    eq->valueText(0, text, sizeof text);
    EXPECT_STREQ(text, "Error! Absolute error: 0.500000");
}

TEST(cn_constr, SetRelationMovesTheEquationToCheckUsers)
{
    CNManager manager;
    auto* y = new cn_arg(1.0, &manager, "y");
    auto* x = new cn_arg(1.0, &manager, "x");
    auto* eq = new cn_lnEq(y, manager.makeConstArg(1.0, nullptr), x, manager.makeConstArg(0.0, nullptr),
                           &manager, "");
    EXPECT_STREQ(eq->getName(), "y = x");
    // An inequality only checks values and does not determine any, so the equation leaves the
    // ordinary users for the check users, its equation count drops to 0 and its group counts
    // nothing.
    ASSERT_EQ(eq->setRelation(cnRelGreaterEq), 1);
    EXPECT_STREQ(eq->getName(), "y >= x");
    EXPECT_EQ(x->numUsers(), 0);
    EXPECT_EQ(x->numCheckUsers(), 1);
    EXPECT_EQ(y->numCheckUsers(), 1);
    int n = -1;
    int type = 0;
    eq->getEquations(n, type);
    EXPECT_EQ(n, 0);
    const ElementTable& table = manager.constraintTable();
    EXPECT_EQ(manager.cardinalityOf(table.at(table.findElement(eq)).group), 0);
    x->setValue(0.5, 1);
    EXPECT_EQ(eq->holds(1), 1);   // 1 >= 0.5
    x->killYourSelf(0);           // a check user dies with its object as well
    EXPECT_EQ(y->numCheckUsers(), 0);
}

TEST(cn_constr, BuildDirectionChoosesTheOnlySolvedObject)
{
    CNManager manager;
    auto* x = new cn_arg(0.0, &manager, "x");
    auto* y = new cn_arg(0.0, &manager, "y");
    auto* eq = new cn_sin(y, x, &manager, "");
    EXPECT_EQ(eq->buildDirection(true), 1);   // nothing solved: holds now, 0 = sin(0)
    EXPECT_EQ(eq->getTarget(), nullptr);
    y->setValue(1.0, 1);
    // Now 1 = sin(0) is violated and neither object is solved, so there is no direction to choose
    // and the call fails.
    EXPECT_EQ(eq->buildDirection(true), 0);
    EXPECT_EQ(eq->evDofCount(), 1);           // marked unsolved

    // Marks y as solved. As the only solved object it becomes the target, and the call succeeds
    // although the values still do not fit.
    y->setDistCounters(1, 0);
    EXPECT_EQ(eq->buildDirection(true), 1);
    EXPECT_EQ(eq->getTarget(), y);
    // A drive mark counts as solved too. With two solved objects neither can be singled out, so
    // the target is cleared.
    x->setDriveMark(1);
    EXPECT_EQ(eq->buildDirection(true), 1);
    EXPECT_EQ(eq->getSolvedCount(), 2);
    EXPECT_EQ(eq->getTarget(), nullptr);
}
