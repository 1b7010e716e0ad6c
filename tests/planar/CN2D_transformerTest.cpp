// tests/planar/CN2D_transformerTest.cpp
//
// The transformer's relation builders (results, merges, repeated relations turned into argument
// links), the network objects it makes (names, type strings, fixing, bound circle parts), and its
// value, write-back and listing operations. Listings follow the dictionary's address order, so
// they are compared as sets.
#include "planar/CN2D_transformer.h"

#include "PlanarNetTestSupport.h"
#include "TransferTestObjects.h"

#include "network/graph/cn_arg.h"
#include "planar/CSConfigInfo.h"
#include "planar/cn2_constraints.h"
#include "planar/cn2_crcl.h"
#include "planar/cn2_dir.h"
#include "planar/cn2_line.h"
#include "planar/cn2_pt.h"
#include "tests/support/Scratch.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <regex>
#include <set>
#include <string>
#include <vector>

using namespace planar_test;
using kelo::test::splitLines;

namespace {

// Absolute tolerance for link factors, offsets and line normals. These are constants such as 1,
// -1, 0 or pi, so more than rounding error means the wrong value was stored.
constexpr double kExact = 1e-12;

// Runs one transformer over the manager that the base fixture supplies. Tests call a relation
// builder, then look at the manager's element list with the helpers below, because a return code
// alone doesn't tell whether a constraint, a merge or an argument link came out of the call.
class TransformerTest : public PlanarNetTest {
protected:
    // The base class part is built before this member and destroyed after it, so the manager
    // behind the pointer outlives the transformer.
    CN2D_transformer trf{&manager};

    // Matches the exact class name string, so a subclass reporting another name isn't counted.
    // Tests use a count of 0 to prove that a relation was settled by a merge or a plain check.
    int countOf(const char* className) const
    {
        int n = 0;
        for (int i = 0; i < manager.numElements(); ++i)
            if (std::strcmp(manager.elementAt(i)->className(), className) == 0)
                ++n;
        return n;
    }
    // Goes by dynamic type, unlike countOf, so subclasses match too. It returns the first match in
    // the manager's order, or nullptr when there is none. Where several could exist, pair it with
    // countOf.
    template <class Constraint>
    Constraint* firstOf() const
    {
        for (int i = 0; i < manager.numElements(); ++i)
            if (auto* c = dynamic_cast<Constraint*>(manager.elementAt(i)))
                return c;
        return nullptr;
    }
    // The linear equation whose left side is the argument of param.
    cn_lnEq* equationFor(CSTO_param* param)
    {
        // Works through the representative's argument, so a parameter that was merged into another
        // finds the equation of its class. A parameter without a network object may get one here;
        // no equation can hold that new argument yet, so the search ends in nullptr, as the "no
        // equation" checks expect.
        cn_object* y = trf.netObjectOf(param);
        for (int i = 0; i < manager.numElements(); ++i)
            if (auto* eq = dynamic_cast<cn_lnEq*>(manager.elementAt(i))) {
                cn_arg *ey, *m, *x, *n;
                // Operands come back in the order of y = m · x + n.
                eq->getOperands(ey, m, x, n);
                if (ey == y)
                    return eq;
            }
        return nullptr;
    }
    // The equation of param reads param = factor · x + offset.
    void expectLink(CSTO_param* param, cn_object* x, double factor, double offset)
    {
        cn_lnEq* eq = equationFor(param);
        // A failed ASSERT leaves just this helper, not the calling test. It is here to keep the
        // null pointer from being used in the lines below.
        ASSERT_NE(eq, nullptr);
        cn_arg *y, *m, *ex, *n;
        eq->getOperands(y, m, ex, n);
        EXPECT_EQ(ex, x);
        EXPECT_NEAR(m->getValue(), factor, kExact);
        EXPECT_NEAR(n->getValue(), offset, kExact);
    }
    // The equation of param ties it to the constant value.
    void expectFixedTo(CSTO_param* param, double value)
    {
        cn_lnEq* eq = equationFor(param);
        ASSERT_NE(eq, nullptr);
        cn_arg *y, *m, *x, *n;
        eq->getOperands(y, m, x, n);
        // The value sits in the constant x operand, with m = 1 and n = 0, so a tie to 3 reads y =
        // 1 · 3 + 0. An equation that carried the value in n instead would fail here.
        EXPECT_TRUE(x->isConst());
        EXPECT_NEAR(x->getValue(), value, kExact);
        EXPECT_NEAR(m->getValue(), 1.0, kExact);
        EXPECT_NEAR(n->getValue(), 0.0, kExact);
    }
};

// A transfer object with a description of its own.
class DescribedPoint : public TestPoint {
public:
    // The name is null, as the tests using this class look at the type string alone. The
    // description pointer is stored without a copy, so the text has to outlive the object; the
    // string literals in the case table do.
    DescribedPoint(const char* description, int status)
        : TestPoint(nullptr, 0.0, 0.0, status), description_(description) {}
    const char* getDescription() const override { return description_; }

private:
    const char* description_;
};

// A pure feature: a transfer object without a value.
class TestFeature : public CSTransfObj {
public:
    // Both texts may be null, which is how tests ask for a generated name and the default type
    // string. The pointers are kept, not copied.
    TestFeature(const char* name, const char* description, int status = CSTO_free)
        : name_(name), description_(description), status_(status) {}
    const char* getName() const override { return name_; }
    const char* getDescription() const override { return description_; }
    int getStatus() const override { return status_; }

private:
    const char* name_;
    const char* description_;
    int status_;
};

// Runs the action with stdout redirected and returns what it printed. gtest allows one stdout
// capture at a time, so the action must not start another. A failing ASSERT inside the lambda
// leaves the lambda only, and the capture is still closed.
std::string captured(const std::function<void()>& action)
{
    testing::internal::CaptureStdout();
    action();
    return testing::internal::GetCapturedStdout();
}

// A multiset drops the order but keeps repeats, so a line printed twice still makes the comparison
// fail.
std::multiset<std::string> lineSet(const std::string& text)
{
    std::multiset<std::string> lines;
    for (const std::string& line : splitLines(text))
        lines.insert(line);
    return lines;
}

// ---- identities --------------------------------------------------------------------------------

TEST_F(TransformerTest, SecondAeqaOfTheSamePairIsPresent)
{
    // The values differ on purpose: joining two free parameters goes ahead whatever they currently
    // hold.
    TestParam a("a", 1.0), b("b", 2.0);
    // For the identity builders 1 means the relation was made, 2 that it already held, and 0 that
    // it contradicts what is known.
    EXPECT_EQ(trf.aeqa(&a, &b), 1);
    EXPECT_EQ(trf.aeqa(&a, &b), 2);
    EXPECT_EQ(trf.aeqa(&b, &a), 2);
    EXPECT_EQ(trf.netObjectOf(&a), trf.netObjectOf(&b));
}

TEST_F(TransformerTest, VeqvMergesUnlessADistanceKeepsTheClassesApart)
{
    // The points lie apart, yet p and q merge below, since free points are joined without regard
    // to their coordinates.
    TestPoint p("p", 0, 0), q("q", 1, 0), r("r", 2, 0);
    TestParam d("d", 1.0);
    EXPECT_EQ(trf.veqv(&p, &q), 1);
    EXPECT_EQ(trf.veqv(&q, &p), 2);
    EXPECT_EQ(trf.netObjectOf(&p), trf.netObjectOf(&q));
    // The relation code -1 stands for "none given". The distance is recorded between r and the
    // class of p and q, which is why the next call can refuse r and p although no distance was
    // ever stated for that pair. A free distance of 1 is enough for the refusal.
    EXPECT_EQ(trf.vtov(&q, &r, &d, -1), 1);
    EXPECT_EQ(trf.veqv(&r, &p), 0);   // found under either order of the classes
    EXPECT_NE(trf.netObjectOf(&p), trf.netObjectOf(&r));
}

TEST_F(TransformerTest, LeqlComparesTheSenseWithinOneClass)
{
    TestLine l1("l1", 0, 0), l2("l2", 0, 0), l3("l3", 0, 0);
    // The last argument is the sense: 0 joins the lines in the same direction, 1 in opposite
    // directions. Asking again with the other value contradicts the class and gives 0.
    EXPECT_EQ(trf.leql(&l1, &l2, 1), 1);
    EXPECT_EQ(trf.leql(&l1, &l2, 1), 2);
    EXPECT_EQ(trf.leql(&l2, &l1, 1), 2);
    EXPECT_EQ(trf.leql(&l1, &l2, 0), 0);
    EXPECT_EQ(trf.leql(&l2, &l3, 1), 1);   // l3 runs opposite to l2, so along l1
    EXPECT_EQ(trf.leql(&l1, &l3, 0), 2);
    EXPECT_EQ(trf.leql(&l3, &l1, 1), 0);
    int sense = 0;
    EXPECT_EQ(trf.repEntryOf(&l3, &sense), trf.repEntryOf(&l1));
    // Two reversals, l1 to l2 and l2 to l3, add up to an even number. Testing the parity accepts a
    // count of 2 as well as a reduced 0.
    EXPECT_EQ(sense % 2, 0);
}

TEST_F(TransformerTest, LeqlRefusesLinesThatAnAngleKeepsApart)
{
    TestLine l1("l1", 0, 0), l2("l2", 0, 1);
    TestParam angle("angle", 1.0);
    EXPECT_EQ(trf.lagl(&l1, &l2, &angle), 1);
    // Asked with the lines swapped, so the recorded angle has to be found under either order. The
    // angle is free, and its presence alone blocks the merge.
    EXPECT_EQ(trf.leql(&l2, &l1, 0), 0);
    EXPECT_NE(trf.netObjectOf(&l1), trf.netObjectOf(&l2));
}

// ---- distances ---------------------------------------------------------------------------------

struct MergedVtovCase {
    // One distance asked for between two points that are already merged, so the true distance is
    // 0. The relation is tested with the parameter's value on the left and 0 on the right.
    const char* label;
    double value;
    int status;
    int relation;
    int expected;
};
void PrintTo(const MergedVtovCase& c, std::ostream* out) { *out << c.label; }

// Codes 0 to 5 are equal, at least, at most, greater, less and not equal; -1 is treated like
// equal. The value 0.00005 counts as zero, so it passes "equal" and fails "greater". With value 1
// the test 1 >= 0 holds and gives 1, while 1 <= 0 fails and gives 0.
const MergedVtovCase kMergedVtovCases[] = {
    {"FrozenNearZeroEqual", 0.00005, CSTO_frozen, 0, 1},
    {"FrozenOneEqual", 1.0, CSTO_frozen, 0, 0},
    {"FrozenOneNoRelation", 1.0, CSTO_frozen, -1, 0},
    {"FrozenOneAtLeastZero", 1.0, CSTO_frozen, 1, 1},
    {"FrozenOneAtMostZero", 1.0, CSTO_frozen, 2, 0},
    {"FrozenNearZeroGreater", 0.00005, CSTO_frozen, 3, 0},
    {"FrozenMinusOneLess", -1.0, CSTO_frozen, 4, 1},
    {"FrozenOneNotEqual", 1.0, CSTO_frozen, 5, 1},
};

class MergedVtov : public TransformerTest,
                   public ::testing::WithParamInterface<MergedVtovCase> {};

TEST_P(MergedVtov, FrozenDistanceIsCheckedAgainstCoincidence)
{
    const MergedVtovCase& c = GetParam();
    TestPoint p("p", 0, 0), q("q", 0, 0);
    TestParam d("d", c.value, c.status);
    ASSERT_EQ(trf.veqv(&p, &q), 1);
    // The relation between two constants is either true or false, so nothing is added to the
    // network: the two checks below expect neither a distance constraint nor an equation for d. A
    // relation that holds is reported as 1 here, not as 2.
    EXPECT_EQ(trf.vtov(&p, &q, &d, c.relation), c.expected);
    EXPECT_EQ(countOf("cn2_vtov"), 0);
    EXPECT_EQ(equationFor(&d), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Table, MergedVtov, ::testing::ValuesIn(kMergedVtovCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(TransformerTest, FreeDistanceBetweenMergedPointsIsTiedToZero)
{
    TestPoint p("p", 0, 0), q("q", 0, 0);
    TestParam d("d", 3.0);
    ASSERT_EQ(trf.veqv(&p, &q), 1);
    // The start value 3 is no contradiction because d is free. The builder reports 1 since it made
    // something, namely the equation d = 0, and not a distance constraint between a point and
    // itself.
    EXPECT_EQ(trf.vtov(&q, &p, &d, -1), 1);
    EXPECT_EQ(countOf("cn2_vtov"), 0);
    expectFixedTo(&d, 0.0);
}

TEST_F(TransformerTest, DistanceFrozenAtZeroMergesThePoints)
{
    TestPoint p("p", 0, 0), q("q", 0, 0);
    TestParam zero("zero", 0.0, CSTO_frozen);
    // A distance frozen at zero is a coincidence in disguise, so the call turns into a merge and
    // leaves no distance constraint behind.
    EXPECT_EQ(trf.vtov(&p, &q, &zero, 0), 1);
    EXPECT_EQ(trf.netObjectOf(&p), trf.netObjectOf(&q));
    EXPECT_EQ(trf.vtov(&q, &p, &zero, -1), 2);   // veqv's answer
    EXPECT_EQ(countOf("cn2_vtov"), 0);
}

TEST_F(TransformerTest, RepeatedRelationLessVtovTiesToTheFirstDistance)
{
    // The coordinates form a 3-4-5 triangle, so 5 is the true distance and d1 and d2 agree with
    // it.
    TestPoint p("p", 0, 0), q("q", 3, 4);
    TestParam d1("d1", 5.0), d2("d2", 5.0), d3("d3", 2.0);
    EXPECT_EQ(trf.vtov(&p, &q, &d1, -1), 1);
    EXPECT_EQ(trf.vtov(&q, &p, &d2, -1), 1);
    EXPECT_EQ(countOf("cn2_vtov"), 1);
    // Distance is symmetric, so the swapped pair needs no change of sign: d2 = 1 · d1 + 0.
    expectLink(&d2, trf.netObjectOf(&d1), 1.0, 0.0);

    // A distance with a relation keeps its own check.
    EXPECT_EQ(trf.vtov(&p, &q, &d3, cnRelGreaterEq), 1);
    EXPECT_EQ(countOf("cn2_vtov"), 2);
    EXPECT_EQ(equationFor(&d3), nullptr);
    // Of the two distance constraints exactly one may carry the relation. Any other count would
    // mean that the new request altered the first constraint or lost its own relation.
    int withRelation = 0;
    for (int i = 0; i < manager.numElements(); ++i)
        if (auto* c = dynamic_cast<cn2_vtov*>(manager.elementAt(i)))
            withRelation += c->getRelation() == cnRelGreaterEq ? 1 : 0;
    EXPECT_EQ(withRelation, 1);
}

// ---- slopes and angles -------------------------------------------------------------------------

TEST_F(TransformerTest, ReversedSlopeIsTheFirstOnePlusPi)
{
    TestPoint p("p", 0, 0), q("q", 1, 1), q2("q2", 1, 1);
    // The start values roughly fit the geometry: 0.7 one way and 0.7 + pi, about 3.84, the other
    // way. The link is checked against exact pi, not against these values.
    TestParam a1("a1", 0.7), a2("a2", 3.8), a3("a3", 0.7), a4("a4", 0.0);
    EXPECT_EQ(trf.vslv(&p, &q, &a1), 1);
    EXPECT_EQ(trf.vslv(&q, &p, &a2), 1);
    expectLink(&a2, trf.netObjectOf(&a1), 1.0, kPi);
    // q2 joins q after the slope was recorded, so the next call succeeds only if the pair is
    // looked up by class and not by the transfer objects passed in.
    ASSERT_EQ(trf.veqv(&q, &q2), 1);
    EXPECT_EQ(trf.vslv(&p, &q2, &a3), 1);   // the same pair of classes
    expectLink(&a3, trf.netObjectOf(&a1), 1.0, 0.0);
    EXPECT_EQ(countOf("cn2_vslv"), 1);

    // The slope between coincident points is undefined, so the angle stays free of any equation
    // although the answer is 1.
    EXPECT_EQ(trf.vslv(&q, &q2, &a4), 1);   // one point: nothing to make
    EXPECT_EQ(countOf("cn2_vslv"), 1);
    EXPECT_EQ(equationFor(&a4), nullptr);
}

// An angle asked for between two lines of one class. It can only be 0 when they run the same way,
// or pi when they run opposite.
struct OneClassAngleCase {
    const char* label;
    double value;
    int status;
    int lineSense;   // how l2 joined l1
    int expected;
};
void PrintTo(const OneClassAngleCase& c, std::ostream* out) { *out << c.label; }

// A frozen angle that matches the class is already present (2), and one that doesn't is refused
// (0): pi fits lines joined with sense 1 but not with sense 0. A free angle gets tied to the
// fitting constant, which counts as made (1).
const OneClassAngleCase kOneClassAngleCases[] = {
    {"ZeroSameSense", 0.0, CSTO_frozen, 0, 2},
    {"ZeroOppositeSense", 0.0, CSTO_frozen, 1, 0},
    {"PiSameSense", kPi, CSTO_frozen, 0, 0},
    {"PiOppositeSense", kPi, CSTO_frozen, 1, 2},
    {"OtherFrozenAngle", 1.0, CSTO_frozen, 0, 0},
    {"FreeSameSense", 1.0, CSTO_free, 0, 1},
    {"FreeOppositeSense", 1.0, CSTO_free, 1, 1},
};

class OneClassAngle : public TransformerTest,
                      public ::testing::WithParamInterface<OneClassAngleCase> {};

TEST_P(OneClassAngle, AngleWithinOneLineClass)
{
    const OneClassAngleCase& c = GetParam();
    TestLine l1("l1", 0, 0), l2("l2", 0, 0);
    TestParam angle("angle", c.value, c.status);
    ASSERT_EQ(trf.leql(&l1, &l2, c.lineSense), 1);
    EXPECT_EQ(trf.lagl(&l1, &l2, &angle), c.expected);
    EXPECT_EQ(countOf("cn2_dagd"), 0);
    // The free angle starts at 1, so the constant found in the equation must come from the sense
    // of the lines and not from the parameter.
    if (c.status == CSTO_free)
        expectFixedTo(&angle, c.lineSense == 1 ? kPi : 0.0);
    else
        EXPECT_EQ(equationFor(&angle), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Table, OneClassAngle, ::testing::ValuesIn(kOneClassAngleCases),
                         [](const auto& info) { return std::string(info.param.label); });

// A second angle between two line classes is linked to the first: the reversed pair measures the
// other way (factor −1), and a line running against its class turns the angle by pi.
TEST_F(TransformerTest, RepeatedAngleIsLinkedToTheFirst)
{
    // The normals stand at 0, 1 and pi, which fits l3 running opposite to l1.
    TestLine l1("l1", 0, 0), l2("l2", 0, 1.0), l3("l3", 0, kPi);
    TestParam a1("a1", 1.0), a2("a2", -1.0), a3("a3", 1.0), a4("a4", 1.0), a5("a5", 1.0);
    ASSERT_EQ(trf.leql(&l1, &l3, 1), 1);
    // This first request fixes the reference: the angle from l1 to l2. The later ones are
    // expressed through it and add no further angle constraint.
    EXPECT_EQ(trf.lagl(&l1, &l2, &a1), 1);
    EXPECT_EQ(countOf("cn2_dagd"), 1);
    cn_object* first = trf.netObjectOf(&a1);

    EXPECT_EQ(trf.lagl(&l2, &l1, &a2), 1);
    expectLink(&a2, first, -1.0, 0.0);
    EXPECT_EQ(trf.lagl(&l3, &l2, &a3), 1);
    // With a1 = 1 the angle from the reversed l3 to l2 is 1 - pi, about -2.14. Swapping the pair
    // gives pi - 1, about 2.14, hence factor -1 and offset +pi in the next link. The start values
    // of a3 and a4 don't match these results, as links are made without comparing values.
    expectLink(&a3, first, 1.0, -kPi);
    EXPECT_EQ(trf.lagl(&l2, &l3, &a4), 1);
    expectLink(&a4, first, -1.0, kPi);
    EXPECT_EQ(trf.lagl(&l1, &l2, &a5), 1);
    expectLink(&a5, first, 1.0, 0.0);
    EXPECT_EQ(countOf("cn2_dagd"), 1);

    auto* dagd = firstOf<cn2_dagd>();
    ASSERT_NE(dagd, nullptr);
    // The operand order must still be that of the first request. If a later reversed call had
    // swapped it, the signs of the links already made would be wrong.
    EXPECT_EQ(dagd->objectAt(0), static_cast<cn2_line*>(trf.netObjectOf(&l1))->direction());
    EXPECT_EQ(dagd->objectAt(1), static_cast<cn2_line*>(trf.netObjectOf(&l2))->direction());
}

// ---- parallel lines at a distance --------------------------------------------------------------

TEST_F(TransformerTest, LtolMakesParallelDistanceAndRecordsItsDirection)
{
    // A test line takes the distance from the origin and then the angle of its normal, so these
    // two are parallel and 2 apart.
    TestLine l1("l1", 0, 0), l2("l2", 2, 0);
    TestParam d("d", 2.0), angle("angle", 0.0);
    EXPECT_EQ(trf.ltol(&l1, &l2, &d, 0), 1);
    auto* lpdl = firstOf<cn2_lpdl>();
    ASSERT_NE(lpdl, nullptr);
    EXPECT_EQ(lpdl->getArg(), trf.netObjectOf(&d));
    // The lpdl's own parallel constraint now stands for the pair's direction.
    EXPECT_EQ(trf.leql(&l1, &l2, 0), 0);
    // The pair is given in the reverse of the order used for ltol, so the new angle is minus the
    // recorded one. The link goes to the angle argument inside the distance constraint, which
    // shows that no second parallel constraint is needed.
    EXPECT_EQ(trf.lagl(&l2, &l1, &angle), 1);
    expectLink(&angle, lpdl->getAngleCns()->getArg(), -1.0, 0.0);
}

TEST_F(TransformerTest, LtolWithDistanceFrozenAtZeroIsLeql)
{
    // The normals point in opposite directions, matching the sense 1 asked for below.
    TestLine l1("l1", 0, 0), l2("l2", 0, kPi);
    TestParam zero("zero", 0.0, CSTO_frozen);
    EXPECT_EQ(trf.ltol(&l1, &l2, &zero, 1), 1);
    EXPECT_EQ(trf.netObjectOf(&l1), trf.netObjectOf(&l2));
    EXPECT_EQ(countOf("cn2_lpdl"), 0);
    EXPECT_EQ(trf.ltol(&l1, &l2, &zero, 0), 0);   // leql's answer for the wrong sense
}

// A distance asked for between two lines already in one class, where the true distance is 0.
struct OneClassDistanceCase {
    const char* label;
    double value;
    int status;
    int sense;   // asked of ltol; the lines joined in the same sense
    int expected;
};
void PrintTo(const OneClassDistanceCase& c, std::ostream* out) { *out << c.label; }

// The sense is judged as well as the value: 0.00005 counts as zero and gives 2 with the class's
// own sense, yet 0 with the opposite one. A frozen 1 contradicts the coincidence. A free distance
// is tied to 0 and reported as made.
const OneClassDistanceCase kOneClassDistanceCases[] = {
    {"FrozenNearZero", 0.00005, CSTO_frozen, 0, 2},
    {"FrozenOne", 1.0, CSTO_frozen, 0, 0},
    {"AgainstTheClassSense", 0.00005, CSTO_frozen, 1, 0},
    {"Free", 1.0, CSTO_free, 0, 1},
};

class OneClassDistance : public TransformerTest,
                         public ::testing::WithParamInterface<OneClassDistanceCase> {};

TEST_P(OneClassDistance, DistanceWithinOneLineClass)
{
    const OneClassDistanceCase& c = GetParam();
    TestLine l1("l1", 0, 0), l2("l2", 0, 0);
    TestParam d("d", c.value, c.status);
    ASSERT_EQ(trf.leql(&l1, &l2, 0), 1);
    EXPECT_EQ(trf.ltol(&l1, &l2, &d, c.sense), c.expected);
    EXPECT_EQ(countOf("cn2_lpdl"), 0);
    // Result 1 occurs in the free row alone, and that is the one case in which an equation is
    // made. The frozen rows are answered by a check and must leave no trace.
    if (c.expected == 1)
        expectFixedTo(&d, 0.0);
    else
        EXPECT_EQ(equationFor(&d), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Table, OneClassDistance, ::testing::ValuesIn(kOneClassDistanceCases),
                         [](const auto& info) { return std::string(info.param.label); });

// ---- incidences and tangencies -----------------------------------------------------------------

TEST_F(TransformerTest, IncidencesAreMadeOncePerPairOfNetworkObjects)
{
    TestPoint p("p", 0, 0), q("q", 0, 0);
    TestLine l("l", 0, 0);
    TestCircle c("c", 0, 0, 1);
    ASSERT_EQ(trf.veqv(&p, &q), 1);
    EXPECT_EQ(trf.vinl(&p, &l), 1);
    // q shares p's network object, so this is the same incidence as the line before, although a
    // different transfer object is passed.
    EXPECT_EQ(trf.vinl(&q, &l), 2);
    EXPECT_EQ(trf.vinc(&q, &c), 1);
    EXPECT_EQ(trf.vinc(&p, &c), 2);
    EXPECT_EQ(countOf("cn2_vinl"), 1);
    EXPECT_EQ(countOf("cn2_vinc"), 1);
}

TEST_F(TransformerTest, TangentToAReversedLineStoresTheOppositeSide)
{
    TestLine l0("l0", 0, 0), l1("l1", 0, kPi);
    TestCircle c("c", 0, 1, 1);
    ASSERT_EQ(trf.leql(&l0, &l1, 1), 1);
    // The constraint is stored on the class's own line l0. As l1 runs against it, flag 1 turns
    // into 0.
    EXPECT_EQ(trf.ltgc(&l1, &c, 1), 1);
    auto* made = firstOf<cn2_ltgc>();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getTangencyFlag(), 0);
    EXPECT_EQ(made->objectAt(0), trf.netObjectOf(&l0));
    // The stored flag is 0 on l0, which equals 1 on l1, so both forms are present. Flag 1 on l0 is
    // the other side of the same line and is refused.
    EXPECT_EQ(trf.ltgc(&l0, &c, 0), 2);
    EXPECT_EQ(trf.ltgc(&l1, &c, 1), 2);
    EXPECT_EQ(trf.ltgc(&l0, &c, 1), 0);
    EXPECT_EQ(countOf("cn2_ltgc"), 1);
}

TEST_F(TransformerTest, CircleTangencyIsFoundInEitherOrder)
{
    // The centres are 2 apart and both radii are 1, so the circles touch.
    TestCircle c1("c1", 0, 0, 1), c2("c2", 2, 0, 1);
    EXPECT_EQ(trf.ctgc(&c1, &c2, 1), 1);
    EXPECT_EQ(trf.ctgc(&c2, &c1, 1), 2);
    // The same pair with the other flag contradicts the stored tangency instead of adding a second
    // one.
    EXPECT_EQ(trf.ctgc(&c1, &c2, 0), 0);
    EXPECT_EQ(countOf("cn2_ctgc"), 1);
}

// ---- scalar equations --------------------------------------------------------------------------

struct FunctionCase {
    const char* label;
    // The three builders share one signature, so a member pointer lets a single test body drive
    // them all.
    int (CN2D_transformer::*build)(CSTO_param*, CSTO_param*, int);
    const char* className;
    int relation;
};
void PrintTo(const FunctionCase& c, std::ostream* out) { *out << c.label; }

const FunctionCase kFunctionCases[] = {
    {"Sin", &CN2D_transformer::sin, "cn_sin", -1},
    {"Cos", &CN2D_transformer::cos, "cn_cos", cnRelLessEq},
    {"Abs", &CN2D_transformer::abs, "cn_abs", cnRelGreater},
};

class Functions : public TransformerTest, public ::testing::WithParamInterface<FunctionCase> {};

TEST_P(Functions, MakeTheirEquationWithTheRelation)
{
    const FunctionCase& c = GetParam();
    TestParam y("y", 0.0), x("x", 0.0);
    // The parentheses around trf.*c.build are needed, since a call binds more tightly than the .*
    // operator.
    EXPECT_EQ((trf.*c.build)(&y, &x, c.relation), 1);
    ASSERT_EQ(countOf(c.className), 1);
    for (int i = 0; i < manager.numElements(); ++i)
        if (std::strcmp(manager.elementAt(i)->className(), c.className) == 0) {
            // The cast is unchecked and rests on the class name matched above, so a class added to
            // the table has to derive from cn_unaryEq.
            auto* eq = static_cast<cn_unaryEq*>(manager.elementAt(i));
            cn_arg *ey, *ex;
            eq->getOperands(ey, ex);
            EXPECT_EQ(ey, trf.netObjectOf(&y));
            EXPECT_EQ(ex, trf.netObjectOf(&x));
            // Without a relation (-1) the equation is an ordinary equality. With one it takes over
            // that relation and is given the check role.
            EXPECT_EQ(eq->getRelation(), c.relation == -1 ? cnRelEqual : c.relation);
            EXPECT_EQ(eq->hasRole(cnRoleCheck), c.relation != -1);
        }
}

INSTANTIATE_TEST_SUITE_P(Table, Functions, ::testing::ValuesIn(kFunctionCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(TransformerTest, Atan2UsesTheRepresentatives)
{
    TestParam y("y", 0.0), a("a", 1.0), b("b", 1.0), b2("b2", 1.0);
    ASSERT_EQ(trf.aeqa(&b, &b2), 1);
    // b2 is passed although it was merged into b, so the third operand must be the one argument
    // shared by that class.
    EXPECT_EQ(trf.atan2(&y, &a, &b2, cnRelLess), 1);
    auto* eq = firstOf<cn_atan2>();
    ASSERT_NE(eq, nullptr);
    cn_arg *ey, *ea, *eb;
    eq->getOperands(ey, ea, eb);
    EXPECT_EQ(eb, trf.netObjectOf(&b));
    EXPECT_EQ(eq->getRelation(), cnRelLess);
}

// One equation y = m · x + n. Which operands are constant decides whether it collapses into a
// plain equality of two parameters.
struct LnEqCase {
    const char* label;
    // Values of y, m, x, n; frozen marks constants. Angles carry "agl.accu" in their name.
    double y, m, x, n;
    bool yFrozen, mFrozen, xFrozen, nFrozen;
    bool yAngle;
    int relation;
    const char* merged;   // "yn", "yx", "ym", "nx", "nm", or "" for an equation
};
void PrintTo(const LnEqCase& c, std::ostream* out) { *out << c.label; }

// A constant m or x of 0 leaves y = n. With n = 0, m = 1 leaves y = x, and x = 1 leaves y = m.
// With y = 0, m = -1 gives 0 = -x + n, so n = x, and x = -1 gives n = m. The last three rows must
// stay equations: an angle isn't merged with a length, a relation is no identity, and values of 1
// and 0 don't count unless they are frozen.
const LnEqCase kLnEqCases[] = {
    {"MZeroMergesNY", 1, 0, 5, 1, false, true, false, false, false, -1, "yn"},
    {"XZeroMergesNY", 1, 5, 0, 1, false, false, true, false, false, -1, "yn"},
    {"UnitSlopeMergesYX", 2, 1, 2, 0, false, true, false, true, false, -1, "yx"},
    {"UnitXMergesYM", 2, 2, 1, 0, false, false, true, true, false, -1, "ym"},
    {"MinusSlopeMergesNX", 0, -1, 2, 2, true, true, false, false, false, -1, "nx"},
    {"MinusXMergesNM", 0, 2, -1, 2, true, false, true, false, false, -1, "nm"},
    {"AngleAndLengthStay", 2, 1, 2, 0, false, true, false, true, true, -1, ""},
    {"RelationStays", 2, 1, 2, 0, false, true, false, true, false, cnRelGreaterEq, ""},
    {"NothingConstant", 2, 1, 2, 0, false, false, false, false, false, -1, ""},
};

class LnEqRules : public TransformerTest, public ::testing::WithParamInterface<LnEqCase> {};

TEST_P(LnEqRules, MergeOrEquation)
{
    const LnEqCase& c = GetParam();
    auto status = [](bool frozen) { return frozen ? CSTO_frozen : CSTO_free; };
    TestParam y(c.yAngle ? "y.agl.accu" : "y", c.y, status(c.yFrozen));
    TestParam m("m", c.m, status(c.mFrozen)), x("x", c.x, status(c.xFrozen)),
        n("n", c.n, status(c.nFrozen));
    // Both outcomes report 1, so the result doesn't tell a merge from an equation; the checks
    // below do.
    EXPECT_EQ(trf.lnEq(&y, &m, &x, &n, c.relation), 1);
    const std::string merged = c.merged;
    EXPECT_EQ(countOf("cn_lnEq"), merged.empty() ? 1 : 0);
    // Indexed by character code, so that "yn" in the table leads to y and n directly. 128 entries
    // cover the ASCII letters.
    CSTO_param* named[128] = {};
    named['y'] = &y;
    named['m'] = &m;
    named['x'] = &x;
    named['n'] = &n;
    if (!merged.empty()) {
        EXPECT_EQ(trf.netObjectOf(named[int(merged[0])]), trf.netObjectOf(named[int(merged[1])]));
    } else if (c.relation != -1) {
        EXPECT_EQ(firstOf<cn_lnEq>()->getRelation(), c.relation);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, LnEqRules, ::testing::ValuesIn(kLnEqCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(TransformerTest, LnEqMergeOfAPresentPairIsPresent)
{
    // A constant 1 and a constant 0 reduce the equation to y = x, which already holds, so the
    // answer is that of the merge: 2.
    TestParam y("y", 2), m("m", 1, CSTO_frozen), x("x", 2), n("n", 0, CSTO_frozen);
    ASSERT_EQ(trf.aeqa(&y, &x), 1);
    EXPECT_EQ(trf.lnEq(&y, &m, &x, &n, -1), 2);
}

TEST_F(TransformerTest, HalfPlaneHintNeedsATagAndThreePoints)
{
    const CSConfigInfo2_True tag;
    TestPoint p("p", 0, 0), q("q", 1, 0), r("r", 0, 1);
    EXPECT_EQ(trf.xhsPts2(&tag, {&p, &q}), 0);
    EXPECT_EQ(trf.xhsPts2(nullptr, {&p, &q, &r}), 0);
    EXPECT_EQ(countOf("cn2_xhs3Pts"), 0);
    // The answer is 0 here too, although the hint is made. The result can't tell success from the
    // two refusals above; only the manager's elements can.
    EXPECT_EQ(trf.xhsPts2(&tag, {&p, &q, &r}), 0);
    auto* hint = firstOf<cn2_xhs3Pts>();
    ASSERT_NE(hint, nullptr);
    // The hint holds the caller's pointer and not a copy, so the tag must live as long as the hint
    // is used.
    EXPECT_EQ(hint->getTag(), &tag);
    EXPECT_EQ(hint->objectAt(2), trf.netObjectOf(&r));
}

// ---- network objects ---------------------------------------------------------------------------

TEST_F(TransformerTest, GeneratedNamesCountFromZeroPerKindAgainAfterClear)
{
    // A null name and an empty one both lead to a generated name, while "P" is kept.
    TestPoint p1(nullptr, 0, 0), p2("", 1, 0), named("P", 2, 0);
    // The frozen parameter shares the counter of the free one and just gets a prefix, giving
    // param0 and then "const param1". Pure features follow the same pattern.
    TestParam d1(nullptr, 1.0), d2(nullptr, 2.0, CSTO_frozen);
    TestLine l(nullptr, 0, 0);
    TestCircle c(nullptr, 0, 0, 1);
    TestFeature f1(nullptr, nullptr), f2(nullptr, nullptr, CSTO_frozen);
    // Asking for the objects in a fixed order matters, because the numbers follow the order of the
    // requests. The lambda runs three times: at first, after reset and after clear. The same list
    // each time shows that the numbering doesn't run on to point2.
    auto names = [&] {
        std::vector<std::string> out;
        for (CSTransfObj* o : std::vector<CSTransfObj*>{&p1, &p2, &named, &d1, &d2, &l, &c, &f1, &f2})
            out.push_back(trf.featureObjectOf(o)->getName());
        return out;
    };
    const std::vector<std::string> expected = {"point0", "point1", "P", "param0", "const param1",
                                               "line0", "circle0", "pureFeature0",
                                               "const pureFeature1"};
    EXPECT_EQ(names(), expected);
    trf.reset(nullptr);
    EXPECT_EQ(names(), expected);
    trf.clear();
    EXPECT_EQ(names(), expected);
}

TEST_F(TransformerTest, PureFeatureHasNoNetObjectButAPlainFeatureObject)
{
    TestFeature feature("F", "bar");
    TestPoint p("p", 0, 0);
    // A feature has no value, so there is no network object for it. The feature object asked for
    // next is a plain node without freedoms that takes its name and type string from the feature.
    EXPECT_EQ(trf.netObjectOf(&feature), nullptr);
    cn_object* object = trf.featureObjectOf(&feature);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->dofCount(), 0);
    EXPECT_STREQ(object->getName(), "F");
    EXPECT_STREQ(object->getTypeString(), "bar");
    EXPECT_TRUE(manager.isRegistered(object));
    // A second request must return the same object and not register another.
    EXPECT_EQ(trf.featureObjectOf(&feature), object);

    EXPECT_EQ(trf.linkSubFeature(&p, &feature), 1);
    EXPECT_EQ(object->numSubs(), 3);   // the point and, through it, its two coordinates
    EXPECT_GE(trf.netObjectOf(&p)->numSupers(), 1);
}

struct TypeCase {
    const char* label;
    const char* description;
    const char* expected;
};
void PrintTo(const TypeCase& c, std::ostream* out) { *out << c.label; }

// A null or empty description, or one that merely repeats the transfer class name, gives the kind
// letter. Other text is used as the type string unchanged.
const TypeCase kPointTypeCases[] = {
    {"NullDescription", nullptr, "p"},
    {"EmptyDescription", "", "p"},
    {"ClassName", "CSTO2_point", "p"},
    {"OwnDescription", "joint", "joint"},
};

class PointTypes : public TransformerTest, public ::testing::WithParamInterface<TypeCase> {};

TEST_P(PointTypes, TypeStringFromTheDescription)
{
    DescribedPoint point(GetParam().description, CSTO_free);
    EXPECT_STREQ(trf.netObjectOf(&point)->getTypeString(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, PointTypes, ::testing::ValuesIn(kPointTypeCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(TransformerTest, KindLettersAndPlainFeatureType)
{
    TestParam d("d", 1.0);
    TestLine l("l", 0, 0);
    TestCircle c("c", 0, 0, 1);
    TestFeature f("f", nullptr);
    // Parameters have a letter of their own, while lines and circles share "o". A feature without
    // a description has no kind to fall back on and gets "?".
    EXPECT_STREQ(trf.netObjectOf(&d)->getTypeString(), "d");
    EXPECT_STREQ(trf.netObjectOf(&l)->getTypeString(), "o");
    EXPECT_STREQ(trf.netObjectOf(&c)->getTypeString(), "o");
    EXPECT_STREQ(trf.featureObjectOf(&f)->getTypeString(), "?");
}

TEST_F(TransformerTest, StatusFixesObjectsAndFreezesParametersToConstants)
{
    // Fixed and frozen differ in the network: a fixed parameter keeps its one freedom and has it
    // marked as fixed, while a frozen one becomes a constant with no freedom to fix.
    TestParam free("free", 1.0), fixed("fixed", 1.0, CSTO_fixed), frozen("frozen", 1.0, CSTO_frozen);
    cn_object* a = trf.netObjectOf(&free);
    cn_object* b = trf.netObjectOf(&fixed);
    cn_object* c = trf.netObjectOf(&frozen);
    EXPECT_EQ(a->dofCount(), 1);
    EXPECT_EQ(a->fixedDofCount(), 0);
    EXPECT_EQ(b->dofCount(), 1);
    EXPECT_EQ(b->fixedDofCount(), 1);
    EXPECT_EQ(c->dofCount(), 0);
    EXPECT_EQ(c->fixedDofCount(), 0);
    EXPECT_TRUE(static_cast<cn_arg*>(c)->isConst());

    TestPoint p("p", 1, 2, CSTO_fixed), q("q", 1, 2);
    auto* fixedPoint = static_cast<cn2_pt*>(trf.netObjectOf(&p));
    // Fixing a point has to reach both coordinate arguments, as the freedoms are held there.
    EXPECT_EQ(fixedPoint->xArg()->fixedDofCount(), 1);
    EXPECT_EQ(fixedPoint->yArg()->fixedDofCount(), 1);
    EXPECT_EQ(static_cast<cn2_pt*>(trf.netObjectOf(&q))->xArg()->fixedDofCount(), 0);

    TestLine l("l", 1, 0, CSTO_fixed);
    EXPECT_GT(trf.netObjectOf(&l)->fixedDofCount(), 0);
}

TEST_F(TransformerTest, CircleIsBuiltOverItsBoundMidPointAndRadius)
{
    TestPoint centre("centre", 1, 2, CSTO_fixed), other("other", 1, 2);
    TestParam radius("radius", 3.0);
    TestCircle c("c", 1, 2, 3);
    // The circle is bound to "other", not to the fixed centre. The merge below then makes "centre"
    // the representative, so the test shows that the binding is resolved through the class.
    trf.setCircleMidPoint(&other, &c);
    trf.setCircleRadius(&radius, &c);
    ASSERT_EQ(trf.veqv(&centre, &other), 1);   // the fixed centre stays on top
    // The circle's object is first requested here, after the bindings and the merge, so that it is
    // built over the representative's objects.
    auto* circle = static_cast<cn2_crcl*>(trf.netObjectOf(&c));
    EXPECT_EQ(circle->midPoint(), trf.netObjectOf(&centre));
    EXPECT_EQ(circle->radius(), trf.netObjectOf(&radius));
    EXPECT_EQ(circle->midPoint()->xArg()->fixedDofCount(), 1);

    // The bindings outlive a rebuild.
    trf.reset(nullptr);
    // The circle is fetched again after the reset. The merge is gone but the binding is not, so
    // the mid point is now the object of "other" itself.
    circle = static_cast<cn2_crcl*>(trf.netObjectOf(&c));
    EXPECT_EQ(circle->midPoint(), trf.netObjectOf(&other));
    EXPECT_EQ(circle->radius(), trf.netObjectOf(&radius));
}

// A removed element takes its circle bindings with it, so a later circle at the same address
// inherits nothing.
TEST_F(TransformerTest, ForgetBindingsDropsTheRemovedCirclesParts)
{
    TestPoint centre("centre", 1, 2);
    TestParam radius("radius", 3.0);
    TestCircle c("c", 1, 2, 3);
    trf.setCircleMidPoint(&centre, &c);
    trf.setCircleRadius(&radius, &c);
    // Called before the reset, so the circle built afterwards finds no bound parts and makes its
    // own, with a mid point named after the circle: "c.MP".
    trf.forgetBindings(&c);
    trf.reset(nullptr);
    auto* circle = static_cast<cn2_crcl*>(trf.netObjectOf(&c));
    EXPECT_NE(circle->midPoint(), trf.netObjectOf(&centre));
    EXPECT_NE(circle->radius(), trf.netObjectOf(&radius));
    EXPECT_STREQ(circle->midPoint()->getName(), "c.MP");
}

TEST_F(TransformerTest, FindNetObjectNeverMakesOne)
{
    TestLine l1("l1", 0, 0), l2("l2", 0, kPi), l3("l3", 0, 0);
    // The value 7 is a marker: a lookup of a line without an entry must leave the caller's
    // variable alone.
    int sense = 7;
    EXPECT_EQ(trf.findNetObject(&l1, &sense, true), nullptr);
    EXPECT_EQ(sense, 7);
    ASSERT_EQ(trf.leql(&l1, &l2, 1), 1);
    EXPECT_EQ(trf.findNetObject(&l2, &sense, true), nullptr);   // entries, but no object yet
    cn_object* object = trf.netObjectOf(&l1);
    sense = 0;
    // With true as the last argument the lookup goes on to the representative, and the sense
    // reports that l2 runs against it.
    EXPECT_EQ(trf.findNetObject(&l2, &sense, true), object);
    EXPECT_EQ(sense, 1);
    sense = 5;
    // With false only the line's own object counts. The sense is still written, from 5 to 0, even
    // though nothing is found.
    EXPECT_EQ(trf.findNetObject(&l2, &sense, false), nullptr);   // a merged line has none itself
    EXPECT_EQ(sense, 0);
    // The sense pointer may be null when the caller doesn't need it.
    EXPECT_EQ(trf.findNetObject(&l1, nullptr, false), object);
    EXPECT_EQ(trf.findNetObject(&l3, nullptr, true), nullptr);
}

TEST_F(TransformerTest, ConstParamEntryKeepsTheManagersArgument)
{
    cn_arg* constant = manager.makeConstArg(2.5, nullptr);
    TestParam p("p", 2.5, CSTO_frozen);
    // The entry adopts the argument handed in instead of making one for the parameter, and marks
    // it as made by the manager.
    cn2_paramDictEntry* entry = trf.constParamEntry(&p, constant);
    EXPECT_TRUE(entry->managerMade());
    EXPECT_EQ(trf.netObjectOf(&p), constant);
    // The first argument wins. The second constant, 3.5, is ignored because the parameter already
    // has an entry.
    cn2_paramDictEntry* again = trf.constParamEntry(&p, manager.makeConstArg(3.5, nullptr));
    EXPECT_EQ(again, entry);
    EXPECT_EQ(trf.netObjectOf(&p), constant);
}

// ---- merges through the dictionary -------------------------------------------------------------

TEST_F(TransformerTest, RefusedMergesWarnAndStillReportMade)
{
    // Both members of each pair are fixed at different values, so neither can give way to the
    // other.
    TestParam a("a", 1.0, CSTO_fixed), b("b", 2.0, CSTO_fixed);
    TestPoint p("p", 0, 0, CSTO_fixed), q("q", 1, 0, CSTO_fixed);
    TestLine l1("l1", 0, 0, CSTO_fixed), l2("l2", 1, 0, CSTO_fixed);
    std::string out = captured([&] {
        // The answer is 1 although the merge is refused, so a caller can't conclude from it that
        // the objects are now one. The refusal shows in the printed warning and in the network
        // objects, which stay distinct.
        EXPECT_EQ(trf.aeqa(&a, &b), 1);
        EXPECT_EQ(trf.veqv(&p, &q), 1);
        EXPECT_EQ(trf.leql(&l1, &l2, 0), 1);
    });
    EXPECT_NE(out.find("inconsist. overcns parameter"), std::string::npos) << out;
    EXPECT_NE(out.find("inconsist. overcns fixed points"), std::string::npos) << out;
    EXPECT_NE(out.find("inconsist. overcns line"), std::string::npos) << out;
    EXPECT_NE(trf.netObjectOf(&a), trf.netObjectOf(&b));
    EXPECT_NE(trf.netObjectOf(&p), trf.netObjectOf(&q));
    EXPECT_NE(trf.netObjectOf(&l1), trf.netObjectOf(&l2));
}

TEST_F(TransformerTest, WriteBackCopiesTheRepresentativesValues)
{
    TestParam a("a", 1.5), b("b", 7.0);
    TestPoint p("p", 1, 2, CSTO_fixed), q("q", 5, 5);
    TestLine l1("l1", 2.0, 0.5), l2("l2", 0, 0);
    ASSERT_EQ(trf.aeqa(&a, &b), 1);
    // p is given second but becomes the representative because it is fixed, so its coordinates are
    // the ones copied to q.
    ASSERT_EQ(trf.veqv(&q, &p), 1);   // the fixed point stays on top
    ASSERT_EQ(trf.leql(&l1, &l2, 1), 1);
    // The three objects written are b, q and l2, one from each merged pair. The representatives
    // already hold the values.
    EXPECT_EQ(trf.writeBack(), 3);
    EXPECT_DOUBLE_EQ(b.getValue(), 1.5);
    EXPECT_DOUBLE_EQ(q.getX(), 1.0);
    EXPECT_DOUBLE_EQ(q.getY(), 2.0);
    EXPECT_DOUBLE_EQ(p.getX(), 1.0);
    // l2 runs against l1, so the normal is turned round: distance 2 becomes -2 and angle 0.5
    // becomes 0.5 - pi, which describes the same line.
    EXPECT_NEAR(l2.getDistance(), -2.0, kExact);
    EXPECT_NEAR(l2.getAngle(), 0.5 - kPi, kExact);
}

TEST_F(TransformerTest, SetValuesReachTheRepresentativesObjects)
{
    TestParam a("a", 1.0), b("b", 1.0);
    TestPoint p("p", 0, 0), q("q", 0, 0);
    TestLine l("l", 0, 0);
    TestCircle c("c", 0, 0, 1);
    ASSERT_EQ(trf.aeqa(&a, &b), 1);
    ASSERT_EQ(trf.veqv(&p, &q), 1);

    const CSTO_simpleParam value(4.0);
    // The value is set through the merged-in parameter and read back through the representative,
    // as both stand for one argument.
    EXPECT_EQ(trf.setParamValue(&b, &value), 1);
    EXPECT_DOUBLE_EQ(static_cast<cn_arg*>(trf.netObjectOf(&a))->getValue(), 4.0);

    const CSTO2_simplePoint position(3.0, -1.0);
    EXPECT_EQ(trf.setPointValue(&q, &position), 1);
    auto* point = static_cast<cn2_pt*>(trf.netObjectOf(&p));
    EXPECT_DOUBLE_EQ(point->getPoint().x, 3.0);
    EXPECT_DOUBLE_EQ(point->getPoint().y, -1.0);

    // Distance 2 from the origin, with the normal at a right angle to the x axis.
    const CSTO2_simpleLine normal(2.0, kPi / 2);
    EXPECT_EQ(trf.setLineValue(&l, &normal), 1);
    EXPECT_NEAR(static_cast<cn2_line*>(trf.netObjectOf(&l))->originDistance(1), 2.0, 1e-9);

    const TestCircle target(nullptr, 5, 6, 7);
    EXPECT_EQ(trf.setCircleValue(&c, &target), 1);
    const circle_obj circle = static_cast<cn2_crcl*>(trf.netObjectOf(&c))->getCircle();
    EXPECT_DOUBLE_EQ(circle.radius, 7.0);

    // Unlike values, a handle belongs to the single transfer object: q keeps 42, while p, which
    // shares its network object, still has 0.
    trf.setHandle(&q, 42);
    EXPECT_EQ(trf.getHandle(&q), 42);
    EXPECT_EQ(trf.getHandle(&p), 0);
}

// ---- listings ----------------------------------------------------------------------------------

TEST_F(TransformerTest, PrintListsEveryEntryWithItsRepresentative)
{
    TestLine l1("l1", 0, 0), l2(nullptr, 0, kPi);
    TestPoint p("p", 0, 0);
    ASSERT_EQ(trf.leql(&l1, &l2, 1), 1);
    // Requesting the object gives p an address in the listing. The two lines have entries from
    // leql but no object yet, so theirs is printed as nil.
    trf.netObjectOf(&p);
    const std::string out = captured([&] { trf.print(); });
    const std::vector<std::string> lines = splitLines(out);
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[0], "##########################################################");
    EXPECT_EQ(lines[1], "##  Transformer");
    EXPECT_EQ(lines[2], "");
    // Entries in address order: mask the running number and the object address.
    std::multiset<std::string> entries;
    const std::regex entry(R"(^ *[123] : (.*) cno: (0x[0-9a-f]+|\(nil\)) ref:(.*)$)");
    for (size_t i = 3; i < 6; ++i) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(lines[i], m, entry)) << lines[i];
        // The address changes from run to run, so it is reduced to "obj" or "nil" before the
        // comparison.
        entries.insert(m[1].str() + (m[2].str() == "(nil)" ? " nil " : " obj ") + m[3].str());
    }
    EXPECT_EQ(entries, (std::multiset<std::string>{"l1 nil l1 (0)", "??? nil l1 (1)", "p obj p (0)"}));
    EXPECT_EQ(lines[6], "##########################################################");
}

TEST_F(TransformerTest, PointMapGroupsMergedPoints)
{
    TestPoint p("p", 0, 0), q("q", 0, 0), r("r", 1, 0), u(nullptr, 1, 0);
    ASSERT_EQ(trf.veqv(&p, &q), 1);
    ASSERT_EQ(trf.veqv(&r, &u), 1);
    TestParam d("d", 1.0);
    trf.netObjectOf(&d);   // a parameter entry is no point
    std::vector<std::pair<CSTO2_point*, std::vector<CSTO2_point*>>> groups;
    const std::string out = captured([&] { trf.listPointMap(groups); });
    // One line per point with its representative, then a closing 2, which here is the number of
    // classes and of merged-in points alike.
    EXPECT_EQ(lineSet(out), (std::multiset<std::string>{"p -> p", "q -> p", "r -> r", "??? -> r", "2"}));
    EXPECT_EQ(splitLines(out).back(), "2");
    using Group = std::pair<CSTO2_point*, std::vector<CSTO2_point*>>;
    // A group pairs the representative with the other members, so p and r don't appear in their
    // own lists.
    EXPECT_EQ(std::set<Group>(groups.begin(), groups.end()),
              (std::set<Group>{{&p, {&q}}, {&r, {&u}}}));
}

TEST_F(TransformerTest, IdentPointsAreTheWholeClassHeadedByItsRepresentative)
{
    TestPoint p("p", 0, 0), q("q", 0, 0), s("s", 0, 0), r("r", 1, 0);
    ASSERT_EQ(trf.veqv(&p, &q), 1);
    // s joins through q, so p and s are related only by way of the class.
    ASSERT_EQ(trf.veqv(&q, &s), 1);
    trf.netObjectOf(&r);
    std::vector<CSTO2_point*> list;
    // Asked with a member that isn't the representative. The list must still start with p, include
    // s itself and leave out r, which has an entry of its own.
    trf.collectIdentPoints(list, &s);
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list.front(), &p);
    EXPECT_EQ(std::set<CSTO2_point*>(list.begin(), list.end()),
              (std::set<CSTO2_point*>{&p, &q, &s}));
}

}  // namespace
