// tests/elements/RelationTest.cpp
#include "elements/SymbolCnsRelations.h"

#include "elements/SymbolParam.h"
#include "symbols/SymbolManager.h"
#include "support/WrittenText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>

namespace {

// The solver converges far below this; a few solves of round-off stay below it too.
constexpr double kSolved = 1e-9;

// The text is the return value, so the answer of writeCommand goes out through the pointer. It is
// set only while this call runs, so callers must read it afterwards.
std::string written(PrincipleElement* e, bool* answer) {
    return kelo::test::writtenBy([e, answer](FILE* f) { *answer = e->writeCommand(f); });
}

// Selects the relation class in makeRelation and the matching function in apply; a new kind needs
// a case in both.
enum class Kind { LnEq, Sin, Cos, Abs };

// LnEq with the standard constants m = 2, n = 1, so each kind is a = f(b).
PrincipleElement* makeRelation(Kind kind, SymbolManager& doc, SymbolParam* a, SymbolParam* b,
                               const char* name, const char* relation) {
    switch (kind) {
    case Kind::LnEq:
        // The operand order is result, factor, argument, summand, which is written as a = const2 *
        // b + const1. The constants come from the manager, so this kind needs a real one.
        return new SymbolCnsLnEq(a, doc.standardConstantOf(2.0), b, doc.standardConstantOf(1.0),
                                 name, &doc, nullptr, relation);
    case Kind::Sin: return new SymbolCnsSin(a, b, name, &doc, nullptr, relation);
    case Kind::Cos: return new SymbolCnsCos(a, b, name, &doc, nullptr, relation);
    case Kind::Abs: return new SymbolCnsAbs(a, b, name, &doc, nullptr, relation);
    }
    // Reached only by a value outside the enumeration, since each named kind returns above.
    return nullptr;
}

// Computes the expected value of a independently of the solver. It must use the same constants as
// makeRelation: for LnEq, b = 4 gives 2 * 4 + 1 = 9.
double apply(Kind kind, double b) {
    switch (kind) {
    case Kind::LnEq: return 2.0 * b + 1.0;
    case Kind::Sin: return std::sin(b);
    case Kind::Cos: return std::cos(b);
    case Kind::Abs: return std::fabs(b);
    }
    return 0.0;
}

// One drive of a relation: a and b start out satisfying it, then b is set to a new value and a has
// to follow.
struct DriveCase {
    const char* name;
    Kind kind;
    double b0;       // a starts at f(b0), so the drawing is solved before the drive
    double driven;   // the new value of b
};

// The Abs case starts at b = 1, a = 1 and drives b to -2, so the argument changes sign and a must
// become 2. A relation that merely kept a = b would end at -2.
const DriveCase kDriveCases[] = {
    {"lneq", Kind::LnEq, 0.0, 4.0},
    {"sin", Kind::Sin, 0.0, 0.5},
    {"cos", Kind::Cos, 0.0, 0.5},
    {"abs_of_negative", Kind::Abs, 1.0, -2.0},
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of DriveCase. Without it a failing case is printed as raw bytes.
void PrintTo(const DriveCase& c, std::ostream* os) { *os << c.name; }

class RelationDriveTest : public ::testing::TestWithParam<DriveCase> {};

}  // namespace

TEST_P(RelationDriveTest, HoldsAfterItsArgumentIsDriven) {
    const DriveCase& c = GetParam();
    SymbolManager doc;
    auto* a = new SymbolParam(apply(c.kind, c.b0), "a", &doc, nullptr);
    auto* b = new SymbolParam(c.b0, "b", &doc, nullptr);
    PrincipleElement* r = makeRelation(c.kind, doc, a, b, "r", nullptr);
    // Without a constraint object the solver would have nothing to keep, and the checks after the
    // drive would say nothing about the relation.
    ASSERT_NE(r->cnObject(), nullptr);

    b->setValue(c.driven, 2);

    // Both sides are checked because the relation alone would also hold if the solver had refused
    // the change and left a and b where they were.
    EXPECT_NEAR(b->getValue(), c.driven, kSolved);
    EXPECT_NEAR(a->getValue(), apply(c.kind, c.driven), kSolved);
}

// GoogleTest accepts only letters, digits and underscores in these generated names, which limits
// what the name column may contain.
INSTANTIATE_TEST_SUITE_P(Table, RelationDriveTest, ::testing::ValuesIn(kDriveCases),
                         [](const auto& info) { return std::string(info.param.name); });

// a <= 2x + 1 with a = 3, x = 1: the solver refuses every change that would break it.
TEST(RelationTest, InequalityRefusesChangesThatBreakIt) {
    SymbolManager doc;
    auto* a = new SymbolParam(3, "a", &doc, nullptr);
    auto* x = new SymbolParam(1, "x", &doc, nullptr);
    // The helper returns the common base class; the cast is valid because Kind::LnEq builds a
    // SymbolCnsLnEq, and relation() is called on that type.
    auto* r = static_cast<SymbolCnsLnEq*>(makeRelation(Kind::LnEq, doc, a, x, "r", "<="));
    EXPECT_EQ(r->relation(), "<=");

    x->setValue(0, 2);    // 3 <= 1 is false
    EXPECT_NEAR(x->getValue(), 1.0, kSolved);
    a->setValue(20, 2);   // 20 <= 3 is false
    EXPECT_NEAR(a->getValue(), 3.0, kSolved);
    // This raises the bound on a from 3 to 2 * 5 + 1 = 11. It is what lets a go to 10 below, a
    // value the old bound would have refused.
    x->setValue(5, 2);    // 3 <= 11
    EXPECT_NEAR(x->getValue(), 5.0, kSolved);
    EXPECT_NEAR(a->getValue(), 3.0, kSolved);   // an inequality does not pull a along
    a->setValue(10, 2);   // 10 <= 11
    EXPECT_NEAR(a->getValue(), 10.0, kSolved);
}

namespace {

// One relation word and the exact command line expected for it; a null word stands for a plain
// equation.
struct LineCase {
    const char* name;
    Kind kind;
    const char* relation;
    const char* expected;
};

// The relation words come back in the line; a word the solver does not know is an equation.
const LineCase kLineCases[] = {
    {"lneq_equation", Kind::LnEq, nullptr, "LnEq r a = const2 * b + const1\n"},
    {"lneq_at_most", Kind::LnEq, "<=", "LnEq r a <= const2 * b + const1\n"},
    {"lneq_unknown_word", Kind::LnEq, "=>", "LnEq r a = const2 * b + const1\n"},
    {"sin_equation", Kind::Sin, nullptr, "Sin r a b\n"},
    {"sin_at_least", Kind::Sin, ">=", "Sin r a >= b\n"},
    {"cos_not_equal", Kind::Cos, "!=", "Cos r a != b\n"},
    {"abs_equation", Kind::Abs, nullptr, "Abs r a b\n"},
    {"abs_less", Kind::Abs, "<", "Abs r a < b\n"},
    {"abs_single_equals", Kind::Abs, "=", "Abs r a b\n"},
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class RelationLineTest : public ::testing::TestWithParam<LineCase> {};

}  // namespace

TEST_P(RelationLineTest, WaitsForItsOperandsThenWritesItsLine) {
    const LineCase& c = GetParam();
    SymbolManager doc;
    auto* a = new SymbolParam(0, "a", &doc, nullptr);
    auto* b = new SymbolParam(0, "b", &doc, nullptr);
    PrincipleElement* r = makeRelation(c.kind, doc, a, b, "r", c.relation);
    // The LnEq line also names const2 and const1. Marking the constants as written leaves a and b
    // as the only operands the relation can be waiting for.
    for (int i = 0; i < SymbolManager::kStandardConstantCount; ++i)
        doc.standardConstant(i)->setWritten(1);

    // Starts as true so that the false expected below can only come from writeCommand.
    bool answer = true;
    a->setWritten(1);
    // With b still unwritten the relation must write nothing at all, not even part of a line, and
    // report false so that it can be tried again later.
    EXPECT_EQ(written(r, &answer), "");
    EXPECT_FALSE(answer);

    b->setWritten(1);
    EXPECT_EQ(written(r, &answer), c.expected);
    EXPECT_TRUE(answer);
}

INSTANTIATE_TEST_SUITE_P(Table, RelationLineTest, ::testing::ValuesIn(kLineCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Without a solver only the six relation words are kept.
TEST(RelationTest, KeepsOnlyRelationWordsWithoutSolver) {
    // The word has to match exactly: "=>" and "<= " with its trailing blank are dropped. A plain
    // "=" also comes back empty, which is the form an equation has.
    EXPECT_EQ(keptRelation(nullptr, "<="), "<=");
    EXPECT_EQ(keptRelation(nullptr, "!="), "!=");
    EXPECT_EQ(keptRelation(nullptr, "=>"), "");
    EXPECT_EQ(keptRelation(nullptr, "="), "");
    EXPECT_EQ(keptRelation(nullptr, "<= "), "");
    EXPECT_EQ(keptRelation(nullptr, nullptr), "");

    // These live on the stack with no manager to own them. The operands are declared before the
    // relation, so the relation is destroyed first.
    SymbolParam a(0, "a", nullptr, nullptr), b(0, "b", nullptr, nullptr);
    SymbolCnsSin s(&a, &b, "s", nullptr, nullptr, ">");
    // No manager means no solver and no constraint, yet the relation word is kept and still
    // appears in the line written below.
    EXPECT_EQ(s.cnObject(), nullptr);
    a.setWritten(1);
    b.setWritten(1);
    bool answer = false;
    EXPECT_EQ(written(&s, &answer), "Sin s a > b\n");
}

// a = m·x + n; deleting n deletes the relation, and a no longer follows x.
TEST(RelationTest, DeletingAnOperandDeletesTheRelationAndItsConstraint) {
    SymbolManager doc;
    auto* a = new SymbolParam(3, "a", &doc, nullptr);
    auto* m = new SymbolParam(2, "m", &doc, nullptr);
    auto* x = new SymbolParam(1, "x", &doc, nullptr);
    auto* n = new SymbolParam(1, "n", &doc, nullptr);
    // With the factor and the summand fixed, a change of x can only be answered by moving a: x = 2
    // gives 2 * 2 + 1 = 5. Otherwise the solver could adjust m or n instead.
    m->setFixed(1);
    n->setFixed(1);
    new SymbolCnsLnEq(a, m, x, n, "r", &doc, nullptr, nullptr);
    x->setValue(2, 2);
    ASSERT_NEAR(a->getValue(), 5.0, kSolved);

    doc.removeElement(n);

    EXPECT_EQ(doc.findElement("r"), nullptr);
    // Were the constraint still in the solver, a would go to 2 * 4 + 1 = 9; it has to stay at 5.
    x->setValue(4, 2);
    EXPECT_NEAR(x->getValue(), 4.0, kSolved);
    EXPECT_NEAR(a->getValue(), 5.0, kSolved);
}

// Deleting the relation itself frees its operands too.
TEST(RelationTest, DeletedRelationNoLongerActs) {
    SymbolManager doc;
    auto* a = new SymbolParam(0, "a", &doc, nullptr);
    auto* b = new SymbolParam(0, "b", &doc, nullptr);
    auto* r = new SymbolCnsAbs(a, b, "r", &doc, nullptr, nullptr);
    doc.removeElement(r);
    // A surviving constraint would pull a to |-2| = 2.
    b->setValue(-2, 2);
    EXPECT_NEAR(a->getValue(), 0.0, kSolved);
}

TEST(RelationTest, AutomaticNamesCountPerClass) {
    // The counters are static and shared by all tests in the program, so they are reset here to
    // make the names independent of which tests ran before.
    SymbolCnsLnEq::nextNumber = SymbolCnsSin::nextNumber = 1;
    SymbolCnsCos::nextNumber = SymbolCnsAbs::nextNumber = 1;
    SymbolManager doc;
    auto* a = new SymbolParam(0, "a", &doc, nullptr);
    auto* b = new SymbolParam(0, "b", &doc, nullptr);
    auto* one = doc.standardConstantOf(1.0);
    EXPECT_EQ((new SymbolCnsLnEq(a, one, b, one, &doc, nullptr, nullptr))->ownName(), "lneq1");
    EXPECT_EQ((new SymbolCnsSin(a, b, &doc, nullptr, nullptr))->ownName(), "sin1");
    EXPECT_EQ((new SymbolCnsCos(a, b, &doc, nullptr, nullptr))->ownName(), "cos1");
    EXPECT_EQ((new SymbolCnsAbs(a, b, &doc, nullptr, nullptr))->ownName(), "abs1");
    // The second sine gets number 2 although other relations were created in between, so the
    // classes do not share a counter.
    EXPECT_EQ((new SymbolCnsSin(a, b, &doc, nullptr, nullptr))->ownName(), "sin2");
}
