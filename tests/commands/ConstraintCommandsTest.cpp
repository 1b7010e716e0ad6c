// tests/commands/ConstraintCommandsTest.cpp
//
// The constraint, equation and conditional commands and the two constraint prefixes, run
// through a real commander on a real drawing: which word plays which role, the values and
// relations that reach the elements, the codes of refused lines (which must leave the drawing
// unchanged) and that a prefix lasts for its own line only.
#include "commands/InternalSymbolCommander.h"
#include "elements/PrincipleElement.h"
#include "elements/SymbolCnsDimensions.h"
#include "elements/SymbolCnsGeometric.h"
#include "elements/SymbolCnsRelations.h"
#include "elements/SymbolParam.h"
#include "elements/SymbolPoint.h"
#include "planar/netDescr.h"
#include "symbols/SymbolManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// What 90 degrees must become after conversion to radians.
constexpr double kHalfPi = 1.5707963267948966;

class ConstraintCommandsTest : public ::testing::Test {
protected:
    // Members are initialised in the order of their declaration, so symbols_ must stay declared
    // before commander_, which takes its pointer.
    ConstraintCommandsTest() : symbols_(new SymbolManager), commander_(symbols_) {}
    ~ConstraintCommandsTest() override { delete symbols_; }

    // Points A, B, C of a 3-4-5 triangle, two parallel lines, two circles apart, and parameters.
    void SetUp() override {
        // The drawing is built through the commander itself, so a fault in these basic commands
        // shows up here, with the line as message, and the test body does not run.
        for (const char* line :
             {"Point2 A 0 0", "Point2 B 3 0", "Point2 C 0 4", "Line2 l1 0 0 0", "Line2 l2 0 1 0",
              "Circle2 c1 0 0 1", "Circle2 c2 5 0 1", "Param len 5", "Param s 0.5", "Param a 0.5",
              "Param y 1", "Param x 1", "Param m 2", "Param n 3"})
            ASSERT_TRUE(run(line)) << line;
    }

    bool run(const std::string& line) { return commander_.executeCommandLine(line.c_str()); }

    // The code a failing line reports; -1 when the line succeeded.
    int failureCode(const std::string& line) {
        // The capture is closed before either return, because Googletest allows one at a time.
        testing::internal::CaptureStderr();
        const bool ok = run(line);
        const std::string err = testing::internal::GetCapturedStderr();
        if (ok) return -1;
        const std::size_t at = err.rfind("Error ");
        // The last "Error " in the output counts, and 6 is the length of that word with its space.
        // Without such a text the result is -2, which no test expects.
        return at == std::string::npos ? -2 : std::atoi(err.c_str() + at + 6);
    }

    template <class Element>
    Element* find(const char* name) const {
        return dynamic_cast<Element*>(symbols_->findElement(name));
    }
    // The element made last of that class.
    template <class Element>
    Element* newest() const {
        // Walks from the tail, where new elements are added, so the first match is the newest.
        for (PrElList::Node* n = symbols_->elements().tail(); n != nullptr; n = n->prev)
            if (auto* e = dynamic_cast<Element*>(n->element)) return e;
        return nullptr;
    }
    bool isActive(const char* name) const {
        // False also for an unknown name and for an element without a network object. The tests
        // therefore make sure that the line succeeded before they expect false.
        PrincipleElement* e = symbols_->findElement(name);
        return e && e->cnObject() && e->cnObject()->isActive();
    }

    SymbolManager* symbols_;   // the commander does not own its drawing
    InternalSymbolCommander commander_;
};

TEST_F(ConstraintCommandsTest, DistanceWordsAreReadByCountAndKind) {
    // Three words can be two points and a value or a name and two points; the kind of the words
    // decides.
    ASSERT_TRUE(run("VtoV A B 2.5"));   // a number in third place is the value
    SymbolCnsVtoV* v = newest<SymbolCnsVtoV>();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->firstPoint(), symbols_->findPoint("A"));
    ASSERT_NE(v->givenParam(), nullptr);
    EXPECT_DOUBLE_EQ(v->givenParam()->getValue(), 2.5);
    // A number in the line becomes a new parameter with status 1, the same as the constants that
    // Sin makes below.
    EXPECT_EQ(v->givenParam()->getStatus(), 1);

    ASSERT_TRUE(run("VtoV A C len"));   // a parameter name in third place is the value
    // The comparison with v proves that a second constraint was made before its value is examined.
    ASSERT_NE(newest<SymbolCnsVtoV>(), v);
    EXPECT_EQ(newest<SymbolCnsVtoV>()->givenParam(), symbols_->findParam("len"));

    // The words shift by one: d1 is the name, so B is the second point and no value remains, which
    // leaves givenParam null.
    ASSERT_TRUE(run("VtoV d1 A B"));   // anything else in first place is the name
    ASSERT_NE(find<SymbolCnsVtoV>("d1"), nullptr);
    EXPECT_EQ(find<SymbolCnsVtoV>("d1")->secondPoint(), symbols_->findPoint("B"));
    EXPECT_EQ(find<SymbolCnsVtoV>("d1")->givenParam(), nullptr);

    // With four words there is no choice left: name, two points, value.
    ASSERT_TRUE(run("VtoV d2 B C 5"));
    ASSERT_NE(find<SymbolCnsVtoV>("d2"), nullptr);
    EXPECT_DOUBLE_EQ(find<SymbolCnsVtoV>("d2")->givenParam()->getValue(), 5.0);
}

TEST_F(ConstraintCommandsTest, OnlyTheLineAngleIsConvertedFromDegrees) {
    // 90 degrees reach the solver as pi/2.
    ASSERT_TRUE(run("LagL g l1 l2 90"));
    EXPECT_DOUBLE_EQ(find<SymbolCnsLagL>("g")->givenParam()->getValue(), kHalfPi);
    ASSERT_TRUE(run("LagL h l1 l2 a"));   // a parameter is taken as it is
    EXPECT_EQ(find<SymbolCnsLagL>("h")->givenParam(), symbols_->findParam("a"));
    // VslV takes the same word 90 as a plain number; converting it would give about 1.571.
    ASSERT_TRUE(run("VslV k A B 90"));
    EXPECT_DOUBLE_EQ(find<SymbolCnsVslV>("k")->givenParam()->getValue(), 90.0);
    ASSERT_TRUE(run("LtoL t l1 l2 1"));
    EXPECT_DOUBLE_EQ(find<SymbolCnsLtoL>("t")->givenParam()->getValue(), 1.0);
}

TEST_F(ConstraintCommandsTest, PairConstraintsTakeAnOptionalName) {
    const char* lines[] = {"VeqV e A B", "LeqL e l1 l2", "VonL e A l1", "VonC e A c1",
                           "LtgC e l1 c1", "CtgC e c1 c2"};
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        ASSERT_TRUE(run(line));
        PrincipleElement* e = symbols_->findElement("e");
        ASSERT_NE(e, nullptr);
        EXPECT_NE(e->cnObject(), nullptr);
        // Every line uses the name e, so the constraint has to go before the next one is made.
        symbols_->removeElement(e);
    }
    const int before = symbols_->elements().count();
    // Without a name there is nothing to look up, so the growing count shows that the constraint
    // was made.
    ASSERT_TRUE(run("VonL A l1"));
    EXPECT_GT(symbols_->elements().count(), before);
}

TEST_F(ConstraintCommandsTest, HalfSpaceHintTakesTheSideWord) {
    // R and L choose the side, and the three points follow. With five words the name comes first;
    // with four the side does.
    ASSERT_TRUE(run("XHS h1 R A B C"));
    ASSERT_NE(find<SymbolHintXHS>("h1"), nullptr);
    EXPECT_TRUE(find<SymbolHintXHS>("h1")->isRight());
    EXPECT_EQ(find<SymbolHintXHS>("h1")->pointC(), symbols_->findPoint("C"));
    ASSERT_TRUE(run("XHS L A B C"));
    ASSERT_NE(newest<SymbolHintXHS>(), nullptr);
    EXPECT_FALSE(newest<SymbolHintXHS>()->isRight());
}

TEST_F(ConstraintCommandsTest, LinearEquationArrangements) {
    // y, x, m = 2 and n = 3 are parameters; "e" is the id where one is given.
    struct Case {
        // The equation is y = m * x + n. The element holds y as a, the factor as b, x as c and the
        // offset as d.
        const char* line;
        bool named;
        // Expected values of factor and offset: 1 where no factor is written and 0 where no offset
        // is.
        double m, n;
        // A plain = and a missing relation both give the empty string, while == is kept as a
        // relation of its own.
        const char* relation;
    };
    // The rows go by number of words. Four words may be "y 2 * x" or "e y > x", so the place of
    // the operator decides whether the first word is an id.
    const Case cases[] = {
        {"LnEq y x", false, 1, 0, ""},
        {"LnEq y >= x", false, 1, 0, ">="},
        {"LnEq e y x", true, 1, 0, ""},
        {"LnEq y x + n", false, 1, 3, ""},
        {"LnEq y 2 * x", false, 2, 0, ""},
        {"LnEq e y > x", true, 1, 0, ">"},
        {"LnEq e y = x", true, 1, 0, ""},   // an untested relation the solver does not know
        {"LnEq y <= m * x", false, 2, 0, "<="},
        {"LnEq y > x + 1", false, 1, 1, ">"},
        {"LnEq e y m * x", true, 2, 0, ""},
        {"LnEq e y x + n", true, 1, 3, ""},
        {"LnEq e y < m * x", true, 2, 0, "<"},
        {"LnEq y 2 * x + 1", false, 2, 1, ""},
        {"LnEq e y == x + n", true, 1, 3, "=="},
        {"LnEq y != m * x + n", false, 2, 3, "!="},
        {"LnEq e y m * x + n", true, 2, 3, ""},
        {"LnEq e y >= m * x + n", true, 2, 3, ">="},
        {"LnEq e y = m * x + n", true, 2, 3, ""},   // as the text save writes it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ASSERT_TRUE(run(c.line));
        // Unnamed rows are found as the newest equation, which the success of the line above makes
        // the one just built.
        SymbolCnsLnEq* eq = c.named ? find<SymbolCnsLnEq>("e") : newest<SymbolCnsLnEq>();
        ASSERT_NE(eq, nullptr);
        EXPECT_EQ(eq->a(), symbols_->findParam("y"));
        EXPECT_EQ(eq->c(), symbols_->findParam("x"));
        // Compared by value, because the factor may be the parameter m or a constant made from the
        // written 2.
        EXPECT_DOUBLE_EQ(eq->b()->getValue(), c.m);
        EXPECT_DOUBLE_EQ(eq->d()->getValue(), c.n);
        EXPECT_EQ(eq->relation(), c.relation);
        // Frees the id e for the following rows.
        symbols_->removeElement(eq);
    }
}

TEST_F(ConstraintCommandsTest, AbsentFactorAndOffsetAreTheStandardConstants) {
    ASSERT_TRUE(run("LnEq e y x"));
    // Compared as pointers: the absent parts share the drawing's constants and do not get
    // parameters of their own.
    EXPECT_EQ(find<SymbolCnsLnEq>("e")->b(), symbols_->standardConstantOf(1.0));
    EXPECT_EQ(find<SymbolCnsLnEq>("e")->d(), symbols_->standardConstantOf(0.0));
}

TEST_F(ConstraintCommandsTest, UnaryRelationsReadRelationAndNumbers) {
    // The numbers are taken as given, with no check that 0.25 is the sine of 0.75.
    ASSERT_TRUE(run("Sin 0.25 0.75"));   // both numbers become new constants
    SymbolCnsSin* sine = newest<SymbolCnsSin>();
    ASSERT_NE(sine, nullptr);
    EXPECT_DOUBLE_EQ(sine->a()->getValue(), 0.25);
    EXPECT_DOUBLE_EQ(sine->b()->getValue(), 0.75);
    EXPECT_EQ(sine->a()->getStatus(), 1);

    ASSERT_TRUE(run("Cos s >= a"));
    // With a relation in the middle, three words are the two parameters and the relation, with no
    // id.
    EXPECT_EQ(newest<SymbolCnsCos>()->relation(), ">=");
    EXPECT_EQ(newest<SymbolCnsCos>()->a(), symbols_->findParam("s"));
    ASSERT_TRUE(run("Abs u s a"));   // three words without a relation: id first
    ASSERT_NE(find<SymbolCnsAbs>("u"), nullptr);
    EXPECT_EQ(find<SymbolCnsAbs>("u")->relation(), "");
    // Four words hold both an id and a relation.
    ASSERT_TRUE(run("Abs w s < a"));
    EXPECT_EQ(find<SymbolCnsAbs>("w")->relation(), "<");
}

struct RefusedCase {
    // Run in a drawing that also holds d1, d2 and k1, which the CNIfCond rows need.
    const char* line;
    int code;
};

// Each code belongs to one role. For LnEq, 122 is the left side, 123 the factor, 124 the right
// parameter, 125 the offset and 126 an arrangement with the wrong operators, such as a minus or a
// division. For CNIfCond, 127 is a missing CNThenCnss, 128 a bad condition, 129 an unknown
// constraint, 130 a constraint listed twice and 131 an empty list after the keyword. Words such as
// 2x, 0x10 and nan are not numbers.
const RefusedCase kRefusedCases[] = {
    {"VtoV nope B", 106},
    {"VtoV A nope", 107},
    {"VtoV A B nope", 107},   // read as id A, points B and nope
    {"VtoV d A B 2x", 112},
    {"VslV d A B q", 113},
    {"LagL d l1 l2 q", 114},
    {"LtoL nope l2", 116},
    {"LtoL l1 nope", 117},
    {"LtoL d l1 l2 q", 112},
    {"VeqV nope A", 106},
    {"VeqV A nope", 107},
    {"LeqL nope l1", 116},
    {"LeqL l1 nope", 117},
    {"VonL nope l1", 106},
    {"VonL A nope", 117},
    {"VonL v (A l1)", 106},   // the parenthesised form is not read
    {"VonC nope c1", 106},
    {"VonC A nope", 119},
    {"LtgC nope c1", 116},
    {"LtgC l1 nope", 119},
    {"CtgC nope c2", 118},
    {"CtgC c1 nope", 119},
    {"XHS h Q A B C", 160},
    {"XHS h Q nope B C", 160},   // the side is checked before any look-up
    {"XHS nope A B C", 160},
    {"XHS h R nope B C", 106},
    {"XHS h R A nope C", 107},
    {"XHS h R A B nope", 152},
    {"LnEq y", 4},
    {"LnEq q x", 122},
    {"LnEq y q * x", 123},
    {"LnEq y q", 124},
    {"LnEq y x + q", 125},
    {"LnEq e y a b c", 126},
    {"LnEq e y = x - n", 126},
    {"LnEq e y = m * x - n", 126},
    {"LnEq e y = m / x + n", 126},
    {"LnEq 0x10 x", 122},
    {"Sin q a", 139},
    {"Sin s q", 140},
    {"Cos q a", 141},
    {"Cos s q", 142},
    {"Abs q a", 143},
    {"Abs s q", 144},
    {"Abs e s >= nan", 144},
    {"CNIfCond d1 k1 k2", 127},
    {"CNIfCond CNThenCnss k1 nope", 129},
    {"CNIfCond CNThenCnss k1 k1", 130},
    {"CNIfCond d1 d2 CNThenCnss", 131},
    {"CNIfCond A CNThenCnss k1", 128},   // a point has no network object
    {"CNIfCond !nope CNThenCnss k1", 128},
    {"CNIfCond d1 nope CNThenCnss nope", 128},   // conditions before constraints
    {"Modifier => VtoV m1 A B 2", 121},
    {"Modifier >=", 121},
};

TEST_F(ConstraintCommandsTest, RefusedLinesReportTheirCodeAndChangeNothing) {
    ASSERT_TRUE(run("VtoV d1 A B 3"));
    ASSERT_TRUE(run("VtoV d2 A C 4"));
    ASSERT_TRUE(run("VtoV k1 B C 5"));
    for (const RefusedCase& c : kRefusedCases) {
        SCOPED_TRACE(c.line);
        // Counted anew for every row, so a row that left something behind is the one reported.
        const int before = symbols_->elements().count();
        EXPECT_EQ(failureCode(c.line), c.code);
        EXPECT_EQ(symbols_->elements().count(), before);
    }
    // A refused prefix stops the whole line; the VtoV behind it must not run.
    EXPECT_EQ(symbols_->findElement("m1"), nullptr);
}

TEST_F(ConstraintCommandsTest, ConstraintsFollowTheirNegatedConditions) {
    // A and B are 3 apart, so "at least 1" holds; A and C are 4 apart, so "at most 10" holds too.
    ASSERT_TRUE(run("Modifier >= VtoV c1d A B 1"));
    ASSERT_TRUE(run("Modifier <= VtoV c2d A C 10"));
    // Both constraints start switched off, so an active k2 at the end can come only from its
    // condition.
    ASSERT_TRUE(run("CNInactive VtoV k1 B C 5"));
    ASSERT_TRUE(run("CNInactive VtoV k2 A C 4"));
    // k1 needs c1d and the opposite of c2d. As c2d holds, the second part fails and k1 stays off;
    // k2 needs c1d alone and comes on.
    ASSERT_TRUE(run("CNIfCond c1d !c2d CNThenCnss k1"));
    ASSERT_TRUE(run("CNIfCond c1d CNThenCnss k2"));
    // The conditions are judged when the drawing is made consistent, so the states are read after
    // this call.
    symbols_->makeConsistent(nullptr);
    EXPECT_FALSE(isActive("k1"));
    EXPECT_TRUE(isActive("k2"));
}

TEST_F(ConstraintCommandsTest, InactivePrefixSwitchesOffEveryKindOfConstraint) {
    const char* lines[] = {"CNInactive VtoV e A B 2", "CNInactive LagL e l1 l2 30",
                           "CNInactive VonL e A l1",  "CNInactive XHS e R A B C",
                           "CNInactive LnEq e y x",   "CNInactive Sin e s a"};
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        ASSERT_TRUE(run(line));
        // The success asserted above is what gives this check its meaning, since isActive is false
        // for a missing element too.
        EXPECT_FALSE(isActive("e"));
        symbols_->removeElement(symbols_->findElement("e"));
    }
}

TEST_F(ConstraintCommandsTest, PrefixLastsForItsOwnLineOnly) {
    ASSERT_TRUE(run("CNInactive VtoV d1 A B 3"));
    EXPECT_FALSE(isActive("d1"));
    ASSERT_TRUE(run("VtoV d2 A C 4"));
    EXPECT_TRUE(isActive("d2"));

    // X is no point, so the line fails after its prefix was read; the prefix must not pass to the
    // next line.
    EXPECT_EQ(failureCode("CNInactive VtoV d3 A X 2"), 107);
    ASSERT_TRUE(run("VtoV d4 B C 5"));
    EXPECT_TRUE(isActive("d4"));

    // The result is left unchecked on purpose; what matters is that d5 comes out active.
    run("CNInactive");   // a line of prefixes only, whatever its outcome
    ASSERT_TRUE(run("VtoV d5 A B 3"));
    EXPECT_TRUE(isActive("d5"));

    EXPECT_EQ(failureCode("Modifier >= VtoV d6 A X 2"), 107);
    ASSERT_TRUE(run("VtoV d7 A B 3"));
    EXPECT_EQ(find<SymbolCnsVtoV>("d7")->relation(), "");
    // The commander's own state must be empty again after both the failed line and the good one.
    EXPECT_FALSE(commander_.currentModifier.has_value());
    EXPECT_EQ(commander_.inactiveNext, 0);
}

TEST_F(ConstraintCommandsTest, ModifierRelationReachesTheConstraint) {
    ASSERT_TRUE(run("Modifier >= VtoV d1 A B 2"));
    EXPECT_EQ(find<SymbolCnsVtoV>("d1")->relation(), ">=");
    // The line itself says >=, but the element must hold the <= of the prefix.
    ASSERT_TRUE(run("Modifier <= LnEq e y >= x"));   // the prefix wins over the line's word
    EXPECT_EQ(find<SymbolCnsLnEq>("e")->relation(), "<=");
    ASSERT_TRUE(run("Modifier != Sin f s a"));
    EXPECT_EQ(find<SymbolCnsSin>("f")->relation(), "!=");
    // LtoL must not fail because of the prefix.
    ASSERT_TRUE(run("Modifier >= LtoL t l1 l2"));   // accepted and ignored
    EXPECT_NE(find<SymbolCnsLtoL>("t"), nullptr);
    // The prefixes are read one after the other before the command, and neither cancels the other.
    ASSERT_TRUE(run("CNInactive Modifier > VtoV d2 A C 1"));   // both prefixes on one line
    EXPECT_EQ(find<SymbolCnsVtoV>("d2")->relation(), ">");
    EXPECT_FALSE(isActive("d2"));
}

}  // namespace
