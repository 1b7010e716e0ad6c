// tests/planar/cs_2dTest.cpp
//
// The solver's interface outside the change protocol: relation texts, where each description is
// filed, the settings, null handles, the half-space hint, constants, fix notifications and the
// identities with the dictionary's refusals.
#include "tests/planar/cs_2dTestSupport.h"

#include "network/transfer/CSTO_NFT.h"
#include "network/graph/cn_arg.h"
#include "planar/CSConfigInfo.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace cs2d_test;

// ---- relation texts -----------------------------------------------------------------------------

struct RelationCase {
    // Becomes the suffix of the generated test name, so it must be unique in the table and use
    // letters, digits and underscores.
    const char* name;
    const char* text;
    int kind;   // -1: not a relation
};
// googletest finds this by argument-dependent lookup when it prints a parameter. The quotes keep
// the empty text and the trailing blank of ">= " visible in a failure message.
void PrintTo(const RelationCase& c, std::ostream* out) { *out << '"' << c.text << '"'; }

// Kinds 0 to 5 are the numbers parseRelation returns and relationName takes back. The -1 rows are
// near misses: a lone "=", a valid relation followed by a blank, no text, and ">=" with its
// characters swapped. A parser that compared prefixes, or skipped blanks, would accept some of
// them.
const RelationCase kRelationCases[] = {
    {"equal", "==", 0},          {"at_least", ">=", 1},      {"at_most", "<=", 2},
    {"greater", ">", 3},         {"less", "<", 4},           {"unequal", "!=", 5},
    {"single_equals", "=", -1},  {"trailing_blank", ">= ", -1}, {"empty", "", -1},
    {"reversed", "=>", -1},
};

class cs_2dRelationTest : public SolverTest, public ::testing::WithParamInterface<RelationCase> {};

TEST_P(cs_2dRelationTest, WholeTextsOnlyAreRelations)
{
    const RelationCase& k = GetParam();
    EXPECT_EQ(solver->isValidRelation(k.text), k.kind != -1);
    EXPECT_EQ(cs_2d::parseRelation(k.text), k.kind);
    // The way back from number to text is checked for real relations alone. relationName(-1) gives
    // "=" whatever text was refused, so ">= " or "=>" could not come back.
    if (k.kind != -1) {
        EXPECT_STREQ(cs_2d::relationName(k.kind), k.text);
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, cs_2dRelationTest, ::testing::ValuesIn(kRelationCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SolverTest, NullRelationIsAPlainEquation)
{
    EXPECT_FALSE(solver->isValidRelation(nullptr));
    EXPECT_EQ(cs_2d::parseRelation(nullptr), -1);
    EXPECT_STREQ(cs_2d::relationName(-1), "=");
    EXPECT_STREQ(cs_2d::relationName(6), "??");
}

// ---- where descriptions are filed ---------------------------------------------------------------

struct PlacementCase {
    const char* name;
    bool line;         // lagl of two lines, else vtov of two points
    double value;      // distance or angle
    int status;
    bool identity;     // expected in the identity list
};
void PrintTo(const PlacementCase& c, std::ostream* out) { *out << c.name; }

// A vtov is an identity when its value is 0 and its parameter is not free, since a free 0 may
// still change in a solve. A lagl needs more: the angle must be 0 or pi and the parameter frozen,
// so a merely fixed pi stays a constraint.
const PlacementCase kPlacementCases[] = {
    {"vtov_zero_free", false, 0.0, CSTO_free, false},
    {"vtov_zero_fixed", false, 0.0, CSTO_fixed, true},
    {"vtov_zero_frozen", false, 0.0, CSTO_frozen, true},
    {"vtov_nonzero_fixed", false, 0.5, CSTO_fixed, false},
    {"lagl_frozen_pi", true, kPi, CSTO_frozen, true},
    {"lagl_frozen_zero", true, 0.0, CSTO_frozen, true},
    {"lagl_free_pi", true, kPi, CSTO_free, false},
    {"lagl_fixed_pi", true, kPi, CSTO_fixed, false},
    {"lagl_frozen_one", true, 1.0, CSTO_frozen, false},
};

// Each case runs on a fixture of its own, so the lists start empty and the counts of 1 and 0 hold.
class cs_2dPlacementTest : public SolverTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(cs_2dPlacementTest, DegenerateRelationsGoToTheIdentityList)
{
    const PlacementCase& k = GetParam();
    // The points start one apart and the lines do not coincide, even in the cases with value 0.
    // Filing therefore has to go by the parameter, not by where the elements currently lie.
    TestPoint p("p", 0, 0), q("q", 1, 0);
    TestLine l1("l1", 0, 0), l2("l2", 1, 0);
    TestParam value("value", k.value, k.status);
    netDescr* d = k.line ? solver->lagl(&l1, &l2, &value) : solver->vtov(&p, &q, &value, nullptr);
    ASSERT_NE(d, nullptr);
    // Both lists are looked at, so a description filed twice or in the wrong list fails here.
    const KVNArray<netDescr*>& expected = k.identity ? impl().identityList() : impl().constraintList();
    const KVNArray<netDescr*>& other = k.identity ? impl().constraintList() : impl().identityList();
    ASSERT_EQ(expected.count(), 1u);
    EXPECT_EQ(*expected.at(0), d);
    EXPECT_EQ(other.count(), 0u);
    // Filing marks just the list that received the description; the other flag has to stay clear.
    EXPECT_EQ(impl().identityListDirty(), k.identity);
    EXPECT_EQ(impl().constraintListDirty(), !k.identity);
}

INSTANTIATE_TEST_SUITE_P(Cases, cs_2dPlacementTest, ::testing::ValuesIn(kPlacementCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SolverTest, SimplifiedLinearEquationBecomesAnIdentity)
{
    // The equation is y = 1 * x + 0 with both coefficients frozen, which says no more than that y
    // and x are the same value.
    TestParam y("y", 2), x("x", 2), one("one", 1, CSTO_frozen), zero("zero", 0, CSTO_frozen);
    solver->lnEq(&y, &one, &x, &zero, nullptr, true);
    EXPECT_EQ(impl().identityList().count(), 1u);
    // The same equation with a written "==" is filed as a constraint. A null relation and "==" are
    // thus not interchangeable, although both express equality.
    solver->lnEq(&y, &one, &x, &zero, "==", true);
    EXPECT_EQ(impl().constraintList().count(), 1u);
}

TEST_F(SolverTest, RemoveCnsTakesADescriptionOutOnce)
{
    TestPoint p("p", 0, 0), q("q", 1, 0);
    TestParam d("d", 1, CSTO_fixed);
    // Two descriptions over the same objects, differing in point order and relation, so removal
    // has to find its target by handle and not by the objects it names.
    netDescr* kept = solver->vtov(&p, &q, &d, nullptr);
    netDescr* removed = solver->vtov(&q, &p, &d, ">=");
    impl().makeConsistent(nullptr);   // the rebuild clears the dirty flags
    ASSERT_FALSE(impl().constraintListDirty());
    // A return of 1 means the description was found in a list; that list is then marked for the
    // next rebuild.
    EXPECT_EQ(solver->removeCns(removed), 1);
    EXPECT_TRUE(impl().constraintListDirty());
    ASSERT_EQ(impl().constraintList().count(), 1u);
    EXPECT_EQ(*impl().constraintList().at(0), kept);
    // Clears the flags again, so that the checks below can tell whether the second removal sets
    // one.
    impl().makeConsistent(nullptr);
    // A description that is no longer filed gives 0 and leaves both flags clear, so repeating a
    // removal does not cause a rebuild.
    EXPECT_EQ(solver->removeCns(removed), 0);
    EXPECT_FALSE(impl().constraintListDirty());
    EXPECT_FALSE(impl().identityListDirty());
    // The handle stays valid after its removal.
    solver->activateCns(removed);
    // Reading the state through the old handle shows that removal takes a description out of the
    // lists without destroying it.
    EXPECT_EQ(removed->isActive(), 1);
}

TEST_F(SolverTest, NullHandlesChangeNothing)
{
    // A null handle is answered with 0, the same result removeCns gives for a description that is
    // not filed. The flags of a new solver start clear, which the two checks at the end rely on.
    EXPECT_EQ(solver->removeCns(nullptr), 0);
    EXPECT_EQ(solver->deactivateCns(nullptr), 0);
    EXPECT_EQ(solver->activateCns(nullptr), 0);
    EXPECT_EQ(solver->removeElement(nullptr), 0);
    EXPECT_FALSE(impl().identityListDirty());
    EXPECT_FALSE(impl().constraintListDirty());
}

TEST_F(SolverTest, SwitchingADescriptionMarksTheIdentityListOnlyOnARealChange)
{
    TestPoint p("p", 0, 0), q("q", 1, 0);
    TestParam d("d", 1, CSTO_fixed);
    netDescr* vtov = solver->vtov(&p, &q, &d, nullptr);
    // Filing left the constraint list marked; the rebuild gives the following checks a clean
    // start.
    solver->makeConsistent(nullptr);
    // The description is already active. The call still returns 1, so the result says that the
    // handle was accepted, not that something changed; the dirty flag is what tells the two apart.
    EXPECT_EQ(solver->activateCns(vtov), 1);
    EXPECT_FALSE(impl().identityListDirty());
    EXPECT_EQ(solver->deactivateCns(vtov), 1);
    // The identity list is the one marked, even though a vtov with a fixed distance of 1 is filed
    // among the constraints.
    EXPECT_TRUE(impl().identityListDirty());
    EXPECT_EQ(vtov->isActive(), 0);
}

// ---- half-space hint ----------------------------------------------------------------------------

TEST_F(SolverTest, HalfSpaceHintNeedsATagAndExactlyThreePoints)
{
    // From a to b the direction is (1, 0), and c lies at (0, 1). The cross product is 1 * 1 - 0 *
    // 0 = 1, which is positive, so c is on the left.
    TestPoint a("a", 0, 0), b("b", 1, 0), c("c", 0, 1), e("e", 1, 1);
    CSConfigInfo2_True left;
    EXPECT_EQ(solver->hintXHSpts2(&left, {&a, &b}), nullptr);
    EXPECT_EQ(solver->hintXHSpts2(&left, {&a, &b, &c, &e}), nullptr);
    // A hint without a tag has no side; taking it would crash its later tests.
    EXPECT_EQ(solver->hintXHSpts2(nullptr, {&a, &b, &c}), nullptr);
    // The three refused hints must not have filed anything, or the count of 1 below would be
    // wrong.
    EXPECT_EQ(impl().constraintList().count(), 0u);
    netDescr* hint = solver->hintXHSpts2(&left, {&a, &b, &c});
    ASSERT_NE(hint, nullptr);
    ASSERT_EQ(impl().constraintList().count(), 1u);
    EXPECT_EQ(*impl().constraintList().at(0), hint);
    EXPECT_TRUE(hint->holds());   // c lies left of a -> b
}

// ---- settings -----------------------------------------------------------------------------------

TEST_F(SolverTest, ANewSolverUsesTheWeakDistributionAndOneContext)
{
    // The weak distribution is on from construction, without a call to a setter.
    EXPECT_EQ(solver->getContext()->DBG_B_WEAK_DA, 1);
    EXPECT_EQ(solver->getContextSynced(0), solver->getContext());
    // The context is reached here through the CNManager base. It has to be the same object,
    // otherwise switches set through the solver would not be the ones the manager reads.
    EXPECT_EQ(static_cast<CNManager&>(impl()).getContext(), solver->getContext());
    // The solver is its own handler. The cast gives the address of that base within the object,
    // which can differ from the address of the object itself, so the comparison is made on that
    // address.
    EXPECT_EQ(solver->getExtPlanDefHandler(), static_cast<extPlanDefHandler2d*>(&impl()));
}

// A number as the caller passes it, and the plan type the manager holds afterwards.
struct IterPlanTypeCase {
    int given;
    int stored;
};
void PrintTo(const IterPlanTypeCase& c, std::ostream* out) { *out << c.given << " -> " << c.stored; }

class cs_2dIterPlanTypeTest : public SolverTest,
                              public ::testing::WithParamInterface<IterPlanTypeCase> {};

TEST_P(cs_2dIterPlanTypeTest, CallerNumbersMapToPlanTypes)
{
    solver->setIterPlanType(GetParam().given);
    EXPECT_EQ(impl().getPlanType(), GetParam().stored);
}

// 1 and 2 change places and 3 stays. Numbers outside 1 to 3 end as 0, with 0, 7 and -1 standing
// for the middle, the high and the negative side.
INSTANTIATE_TEST_SUITE_P(Types, cs_2dIterPlanTypeTest,
                         ::testing::Values(IterPlanTypeCase{1, 2}, IterPlanTypeCase{2, 1},
                                           IterPlanTypeCase{3, 3}, IterPlanTypeCase{0, 0},
                                           IterPlanTypeCase{7, 0}, IterPlanTypeCase{-1, 0}),
                         [](const auto& info) {
                             // A test name may not contain a minus sign, so -1 becomes
                             // "givenMinus1" while 7 becomes "given7".
                             const int given = info.param.given;
                             return (given < 0 ? "givenMinus" : "given") + std::to_string(std::abs(given));
                         });

TEST_F(SolverTest, NegativeMaxGuessesAreIgnored)
{
    // Sets a value that differs from both later arguments, so that keeping 5 after -1 is
    // distinguishable from storing it or resetting to 0.
    solver->setMaxGuesses(5);
    solver->setMaxGuesses(-1);
    EXPECT_EQ(impl().getMaxGuesses(), 5);
    // 0 is a legal limit and is stored; the refusal starts below it.
    solver->setMaxGuesses(0);
    EXPECT_EQ(impl().getMaxGuesses(), 0);
}

TEST_F(SolverTest, CanTryOtherPlanOneSwitchesTheRetryOff)
{
    // The sense is inverted between the two interfaces: 0 here turns the manager's retry on and 1
    // turns it off. Callers have to pass the opposite of what the name suggests.
    solver->setCanTryOtherPlan(0);
    EXPECT_EQ(impl().getTryOtherDistributions(), 1);
    solver->setCanTryOtherPlan(1);
    EXPECT_EQ(impl().getTryOtherDistributions(), 0);
}

TEST_F(SolverTest, UseTypeOrderAndToleranceReachTheManager)
{
    solver->setUseTypeOrder(0);
    EXPECT_EQ(solver->getContext()->DBG_B_USE_TYPE_IN_DA, 0);
    solver->setTolerance(1e-9);
    // Exact comparison, because the tolerance is expected to be stored unchanged.
    EXPECT_EQ(impl().getTolerance(), 1e-9);
}

TEST_F(SolverTest, VerboseSwitchesTheDragTracesOnAndEveryPrintOff)
{
    cnContext* context = solver->getContext();
    // Switching on reaches the drag and plan traces listed below, and each of them is expected to
    // read exactly 1.
    solver->setVerbose(1);
    EXPECT_EQ(impl().verbose(), 1);
    for (int value : {context->DBG_P_COM_CNMNG_CNEL, context->DBG_P_CRE_CNELEM_FREE,
                      context->DBG_P_COM_DISTRCMD, context->DBG_P_TIME_DRAG,
                      context->DBG_P_FUNC_CNMNG_DRAG, context->DBG_P_BUILDPLAN,
                      context->DBG_P_BUILDPLAN_IT})
        EXPECT_EQ(value, 1);
    // This switch is set by hand and is not in the list above, so its return to 0 shows that
    // switching off covers more prints than those seven.
    context->DBG_P_EV_ERROR = 1;
    solver->setVerbose(0);
    EXPECT_EQ(context->DBG_P_EV_ERROR, 0);
    EXPECT_EQ(context->DBG_P_BUILDPLAN, 0);
    EXPECT_EQ(context->DBG_P_COM_CNMNG_CNEL, 0);
    EXPECT_EQ(context->DBG_B_WEAK_DA, 1);   // behaviour switches stay
}

// ---- constants, features, bindings --------------------------------------------------------------

TEST_F(SolverTest, ConstantIsEnteredAsAManagerMadeParameter)
{
    CSTO_paramNFT* constant = solver->getCSTOConst(2.5, "");
    ASSERT_NE(constant, nullptr);
    EXPECT_EQ(constant->getValue(), 2.5);
    EXPECT_EQ(constant->getStatus(), CSTO_frozen);
    // The value alone identifies a constant; asking for 2.5 under another name returns the same
    // object.
    EXPECT_EQ(solver->getCSTOConst(2.5, "other"), constant);
    // The dictionary entry marks the parameter as made by the manager, and its network object is
    // named after the value: 2.5 gives "const 2.5".
    cn2_dictEntry* entry = impl().transformer().entryOf(constant);
    EXPECT_TRUE(entry->managerMade());
    ASSERT_NE(entry->netObject(), nullptr);
    EXPECT_STREQ(entry->netObject()->getName(), "const 2.5");
}

// A constant's transfer object is the manager's for the solver's whole life: a description keeps
// pointing at it while the network around it is rebuilt, and the same value gives it again.
TEST_F(SolverTest, ConstantInADescriptionSurvivesRebuilds)
{
    // The constant 3.0 takes the place of the coupler length between b and c, so position checks
    // on C depend on the constant still being read correctly after each rebuild.
    FourBar m;
    CSTO_paramNFT* coupler = solver->getCSTOConst(3.0, "");
    ASSERT_NE(coupler, nullptr);
    solver->vtov(&m.a, &m.b, &m.crank, nullptr);
    solver->vslv(&m.a, &m.b, &m.theta);
    solver->vtov(&m.b, &m.c, coupler, nullptr);
    solver->vtov(&m.d, &m.c, &m.rocker, nullptr);
    // X and Y share no object with the four-bar. Switching or removing their description forces a
    // rebuild without changing where C is expected.
    TestPoint x("X", 5, 5, CSTO_fixed), y("Y", 6, 5);
    TestParam dxy("dxy", 1, CSTO_fixed);
    netDescr* unrelated = solver->vtov(&x, &y, &dxy, nullptr);

    int step = 0;
    // Each call turns the crank 0.1 further from kTheta0, so it must run between initChg and
    // stopChg. The return type lets ASSERT_TRUE print the step number and the reason for a
    // failure.
    auto crankStep = [&]() {
        const double angle = FourBar::kTheta0 + 0.1 * ++step;
        TestParam source("source", angle);
        if (solver->chgParam(&m.theta, &source) != 1)
            return ::testing::AssertionFailure() << "step " << step << " rejected";
        // The reference position is computed from the angle alone, so an error in one step cannot
        // carry over into the expectation for the next.
        const point_obj expected = FourBar::couplerAt(angle, 1.0);
        if (positionOf(m.c).minus(expected).length() > kSamePosition)
            return ::testing::AssertionFailure() << "step " << step << ": C off";
        return ::testing::AssertionSuccess();
    };
    ASSERT_NE(solver->initChg(&m.theta, 1), 0);
    ASSERT_TRUE(crankStep());
    // Every round rebuilds twice in the middle of the change, once without the unrelated
    // description and once with it again. With the step before the loop this makes seven crank
    // steps.
    for (int round = 0; round < 3; ++round) {
        solver->deactivateCns(unrelated);
        ASSERT_TRUE(crankStep());
        solver->activateCns(unrelated);
        ASSERT_TRUE(crankStep());
    }
    // Y takes its description with it, which changes the network once more while the change on
    // theta is still open.
    EXPECT_EQ(solver->removeElement(&y), 1);
    ASSERT_TRUE(crankStep());
    EXPECT_EQ(solver->stopChg(&m.theta), 1);

    // Rebuilt outside a change too, and described once more with the constant.
    TestPoint e("E", 0, 3), f("F", 3, 3);
    // The constant is asked for by value with a null name this time; the pointer check below shows
    // that this created no second object.
    solver->vtov(&e, &f, solver->getCSTOConst(3.0, nullptr), nullptr);
    ASSERT_EQ(solver->makeConsistent(nullptr), 1);
    EXPECT_NEAR(positionOf(e).minus(positionOf(f)).length(), 3.0, kSamePosition);
    EXPECT_EQ(solver->getCSTOConst(3.0, ""), coupler);
    EXPECT_EQ(coupler->getValue(), 3.0);
    EXPECT_EQ(coupler->getStatus(), CSTO_frozen);
    // A second change on the rebuilt network. step is not reset, so this is the ninth step and the
    // crank reaches kTheta0 + 0.9.
    ASSERT_NE(solver->initChg(&m.theta, 1), 0);
    ASSERT_TRUE(crankStep());
    EXPECT_EQ(solver->stopChg(&m.theta), 1);
}

TEST_F(SolverTest, ActiveFeatureIsTheElementsNetworkObject)
{
    TestPoint p("P", 1, 2);
    // setActFeature reports on standard output; capturing it keeps the test log quiet and lets the
    // exact line be checked.
    testing::internal::CaptureStdout();
    solver->setActFeature(&p);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "actFeature set to >P<\n");
    ASSERT_NE(impl().getActFeature(), nullptr);
    // What becomes active is the network object the transformer keeps for the point, not the point
    // itself. Passing null clears it again.
    EXPECT_EQ(impl().getActFeature(), impl().transformer().netObjectOf(&p));
    solver->setActFeature(nullptr);
    EXPECT_EQ(impl().getActFeature(), nullptr);
}

TEST_F(SolverTest, FixAndReleaseMarkBothListsAndForgetTheChange)
{
    TestPoint p("P", 1, 2);
    // Fixing and releasing are held to the same outcome: both lists marked and the running change
    // dropped.
    for (bool fix : {true, false}) {
        ASSERT_NE(solver->initChg(&p, 2), 0);
        ASSERT_EQ(impl().changedElement(), &p);
        EXPECT_EQ(fix ? solver->notifyFixed(&p) : solver->notifyReleased(&p), 1);
        EXPECT_TRUE(impl().identityListDirty());
        EXPECT_TRUE(impl().constraintListDirty());
        // The change is already forgotten here, which is why the second pass calls initChg again
        // with no stopChg in between.
        EXPECT_EQ(impl().changedElement(), nullptr);
    }
}

TEST_F(SolverTest, RemoveElementDropsItsDescriptionsAndCircleBindings)
{
    TestPoint m("M", 0, 0), p("P", 1, 0), q("Q", 2, 0);
    TestParam r("r", 1), d("d", 1, CSTO_fixed);
    TestCircle circle("circle", 0, 0, 1);
    // The midpoint and radius bindings are not descriptions. The count of 2 below comes from vinc
    // and vtov alone, so removal has to clear the bindings separately.
    solver->setCircleMidPoint(&m, &circle);
    solver->setCircleRadius(&r, &circle);
    solver->vinc(&p, &circle);
    netDescr* kept = solver->vtov(&p, &q, &d, nullptr);
    ASSERT_EQ(impl().constraintList().count(), 2u);
    EXPECT_EQ(solver->removeElement(&circle), 1);
    ASSERT_EQ(impl().constraintList().count(), 1u);
    EXPECT_EQ(*impl().constraintList().at(0), kept);
    // A later circle at the same address must not inherit the dead circle's parts.
    cn2_circleDictEntry* entry = impl().transformer().circleEntry(&circle);
    EXPECT_EQ(entry->boundMidPoint(), nullptr);
    EXPECT_EQ(entry->boundRadius(), nullptr);
}

// The lists as removal always left them: walk each list from the front, move the last
// description into the place of one that goes, and look at that place again.
struct ReferenceLists {
    std::vector<netDescr*> identities;
    std::vector<netDescr*> constraints;

    // The order of what remains depends on this walk. From [A, B, C, D] with A and D going, D
    // first moves into A's place, giving [D, B, C]; D then goes too and C moves in, leaving [C,
    // B]. Erasing in place would leave [B, C], a different order.
    static void dropFrom(std::vector<netDescr*>& list, const std::function<bool(netDescr*)>& goes)
    {
        size_t i = 0;
        while (i < list.size()) {
            // The index advances only past a description that stays, because the one moved in from
            // the end has not been tested yet.
            if (!goes(list[i])) {
                ++i;
                continue;
            }
            list[i] = list.back();
            list.pop_back();
        }
    }
    void removeElement(const CSTransfObj* element)
    {
        // Asks each description whether it names the element. This runs after the solver's own
        // removal in the tests, so removed descriptions must still be readable.
        for (auto* list : {&identities, &constraints})
            dropFrom(*list, [element](netDescr* d) { return d->uses(element); });
    }
    void removeCns(netDescr* description)
    {
        // A description is filed in one list, so the search stops at the first hit. If it is in
        // neither, nothing happens, matching the solver's result of 0 for a repeated removal.
        for (auto* list : {&constraints, &identities}) {
            auto found = std::find(list->begin(), list->end(), description);
            if (found != list->end()) {
                *found = list->back();
                list->pop_back();
                return;
            }
        }
    }
};

// Copies the list into a vector, so that one comparison covers both content and order and a
// failure prints both sides.
std::vector<netDescr*> itemsOf(const KVNArray<netDescr*>& list)
{
    std::vector<netDescr*> items;
    for (unsigned i = 0; i < list.count(); ++i)
        items.push_back(*list.at(i));
    return items;
}

// Many descriptions over a few shared objects, then removals of elements and of single
// descriptions mixed: after each, both lists hold exactly what the walk above leaves, in its order.
TEST_F(SolverTest, RemovalsLeaveTheListsAsTheFrontToBackWalkDoes)
{
    // Held by pointer because descriptions refer to the objects by address; objects stored
    // directly in a vector would move when it grows.
    std::vector<std::unique_ptr<TestPoint>> points;
    std::vector<std::unique_ptr<TestParam>> params;
    std::vector<std::unique_ptr<TestLine>> lines;
    for (int i = 0; i < 8; ++i)
        points.push_back(std::make_unique<TestPoint>("p", i, 0));
    for (int i = 0; i < 4; ++i)
        params.push_back(std::make_unique<TestParam>("a", 1 + i));
    params.push_back(std::make_unique<TestParam>("zero", 0, CSTO_fixed));   // vtov over it merges
    for (int i = 0; i < 3; ++i)
        lines.push_back(std::make_unique<TestLine>("l", i, 0.1 * i));
    // The pool removals draw from: 8 points, 5 parameters and 3 lines.
    std::vector<CSTransfObj*> objects;
    for (auto& p : points)
        objects.push_back(p.get());
    for (auto& a : params)
        objects.push_back(a.get());
    for (auto& l : lines)
        objects.push_back(l.get());

    // A fixed seed keeps runs repeatable. The unsigned arithmetic wraps by definition, and the low
    // 8 bits are dropped because the low bits of such a generator repeat after very short periods.
    unsigned seed = 12345;
    auto next = [&seed](size_t bound) {
        seed = seed * 1103515245u + 12345u;
        return size_t((seed >> 8) % bound);
    };
    auto point = [&] { return points[next(points.size())].get(); };
    auto param = [&] { return params[next(params.size())].get(); };
    auto line = [&] { return lines[next(lines.size())].get(); };

    ReferenceLists reference;
    std::vector<netDescr*> made;
    for (int i = 0; i < 120; ++i) {
        netDescr* d = nullptr;
        // The order in which the two or three draws of one call are evaluated is unspecified, so
        // compilers may build different mixtures. The checks still hold, since the reference
        // records the descriptions actually made.
        switch (next(6)) {
        case 0: d = solver->veqv(point(), point()); break;   // may name one point twice
        case 1: d = solver->vtov(point(), point(), param(), nullptr); break;
        case 2: d = solver->aeqa(param(), param()); break;
        case 3: d = solver->vinl(point(), line()); break;
        case 4: d = solver->vslv(point(), point(), param()); break;
        default: d = solver->lagl(line(), line(), param()); break;
        }
        // Which list received the description is read off the solver: if its identity list is now
        // longer than the reference, it went there. The test therefore checks removal and takes
        // the filing as given.
        const bool identity = impl().identityList().count() > reference.identities.size();
        (identity ? reference.identities : reference.constraints).push_back(d);
        made.push_back(d);
    }
    // With either list empty, the comparisons for it would pass without testing anything.
    ASSERT_FALSE(reference.identities.empty());
    ASSERT_FALSE(reference.constraints.empty());

    for (int step = 0; step < 12; ++step) {
        // Steps 2, 5, 8 and 11 remove a single description, the other eight an element.
        if (step % 3 == 2) {
            // made keeps every handle, so the draw may hit a description that is already gone.
            // Both sides must then leave their lists alone.
            netDescr* d = made[next(made.size())];
            solver->removeCns(d);
            reference.removeCns(d);
        } else {
            CSTransfObj* element = objects[next(objects.size())];
            solver->removeElement(element);
            reference.removeElement(element);
        }
        ASSERT_EQ(itemsOf(impl().identityList()), reference.identities) << "step " << step;
        ASSERT_EQ(itemsOf(impl().constraintList()), reference.constraints) << "step " << step;
    }
    // A removed element is free to be named again by a new description, which goes with it.
    CSTransfObj* reused = points[0].get();
    // The element may already have been removed in the loop; a repeated removal must do no harm to
    // later use of the same object.
    solver->removeElement(reused);
    reference.removeElement(reused);
    netDescr* again = solver->veqv(points[0].get(), points[1].get());
    reference.identities.push_back(again);
    // The new description is found through its other point as well, so it has to disappear from
    // the identities here.
    solver->removeElement(points[1].get());
    reference.removeElement(points[1].get());
    EXPECT_EQ(itemsOf(impl().identityList()), reference.identities);
    EXPECT_EQ(itemsOf(impl().constraintList()), reference.constraints);
}

// Objects filed with two solvers: each solver's removals leave its own lists as the walk does,
// whichever solver held the object's place first and after it gave the place up.
TEST_F(SolverTest, ObjectsFiledWithTwoSolversLeaveEachSolversListsAsTheWalkDoes)
{
    std::unique_ptr<cs_virtInterface2d> other{createPlanarSolver()};
    // Casting to a reference throws if the solver is of another type, so the test stops here
    // instead of reading through a bad pointer.
    cs_2d& second = *dynamic_cast<cs_2d*>(other.get());
    TestPoint p0("p0", 0, 0), p1("p1", 1, 0), p2("p2", 2, 0);
    TestParam a("a", 1), b("b", 2);
    ReferenceLists first, seconds;
    // Files a description in the reference list that matches the solver's choice, told by whether
    // the identity list outgrew its reference. It has to be called right after each single
    // description is made.
    auto file = [](cs_2d& filedWith, ReferenceLists& reference, netDescr* d) {
        const bool identity = filedWith.identityList().count() > reference.identities.size();
        (identity ? reference.identities : reference.constraints).push_back(d);
    };
    file(impl(), first, solver->vtov(&p0, &p1, &a, nullptr));
    file(impl(), first, solver->vtov(&p1, &p2, &b, nullptr));
    file(second, seconds, other->vtov(&p0, &p2, &b, nullptr));
    file(second, seconds, other->vtov(&p1, &p2, &a, nullptr));
    file(second, seconds, other->veqv(&p0, &p1));
    // All four lists are compared after each step, because a removal in one solver must not
    // disturb the lists of the other.
    auto check = [&](const char* step) {
        EXPECT_EQ(itemsOf(impl().identityList()), first.identities) << step;
        EXPECT_EQ(itemsOf(impl().constraintList()), first.constraints) << step;
        EXPECT_EQ(itemsOf(second.identityList()), seconds.identities) << step;
        EXPECT_EQ(itemsOf(second.constraintList()), seconds.constraints) << step;
    };

    solver->removeElement(&p0);   // the first solver gives p0's place up
    first.removeElement(&p0);
    check("p0 from the first");
    // The second solver now has p0 in its first and last constraint. Removing p0 moves the last
    // one to the front, where it has to go as well, leaving the one between p1 and p2.
    file(second, seconds, other->vtov(&p0, &p2, &a, nullptr));   // the second takes it
    other->removeElement(&p0);
    seconds.removeElement(&p0);
    check("p0 from the second");
    other->removeElement(&p1);    // held by the first solver's place
    seconds.removeElement(&p1);
    check("p1 from the second");
    solver->removeElement(&p1);
    first.removeElement(&p1);
    check("p1 from the first");
    // Both solvers' lists are already empty, as each remaining description also named p1. This
    // covers removing an element that no filed description uses any more.
    solver->removeElement(&p2);
    first.removeElement(&p2);
    other->removeElement(&p2);
    seconds.removeElement(&p2);
    check("p2 from both");
    EXPECT_TRUE(first.identities.empty() && first.constraints.empty());
    EXPECT_TRUE(seconds.identities.empty() && seconds.constraints.empty());
}

// Removing an element reaches the conditional constraints through its descriptions: an entry
// testing one goes, an entry switching one keeps its other descriptions.
TEST_F(SolverTest, RemovingAnElementTakesItsDescriptionsOutOfConditionalConstraints)
{
    TestPoint p("P", 0, 0), q("Q", 1, 0), r("R", 2, 0), s("S", 3, 0);
    TestParam d("d", 1);
    netDescr* test = solver->vtov(&p, &q, &d, ">=");
    netDescr* first = solver->vtov(&q, &r, &d, nullptr);
    netDescr* second = solver->vtov(&r, &s, &d, nullptr);
    // test is the condition, first and second are what it switches. In the next entry second is
    // itself the condition, so removing S affects one entry as a switched description and the
    // other as a tested one.
    solver->addCondCnss("switch", {test}, {0}, {first, second});
    solver->addCondCnss("other", {second}, {0}, {first});
    CNCondCnssHandlerND& handler = impl().condHandler();
    ASSERT_EQ(handler.count(), 2);

    solver->removeElement(&s);   // second: the entry testing it goes, the other keeps first
    ASSERT_EQ(handler.count(), 1);
    EXPECT_EQ(handler.entryAt(0)->thenDescriptions(), std::vector<netDescr*>{first});
    EXPECT_EQ(handler.entryAt(0)->ifConditions(), std::vector<netDescr*>{test});
    // P is used by test, the condition of the remaining entry, so that entry goes even though its
    // switched description is still filed.
    solver->removeElement(&p);
    EXPECT_EQ(handler.count(), 0);
    // first joins Q and R, neither of which was removed. Losing the entries that switched it does
    // not take it out of the constraint list.
    EXPECT_EQ(itemsOf(impl().constraintList()), std::vector<netDescr*>{first});
}

// ---- identities ---------------------------------------------------------------------------------

// Two fixed values that differ cannot be one: the merge is refused with the dictionary's warning
// and both keep their values. A free one takes the fixed one's value.
TEST_F(SolverTest, ConflictingFixedPointsAreNotMerged)
{
    TestPoint p("P", 1, 2, CSTO_fixed), q("Q", 3, 4, CSTO_fixed);
    solver->veqv(&p, &q);
    // The whole output is compared, so an additional message during the solve would fail the test
    // too.
    testing::internal::CaptureStdout();
    solver->makeConsistent(nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "inconsist. overcns fixed points Q (3.000000, 4.000000) AND P (1.000000, 2.000000) "
              "-> will ignore equality constraint!\n");
    // The warning names Q first and Q still has its own coordinates, so the refused merge did not
    // copy P over it.
    EXPECT_EQ(q.getX(), 3.0);
    EXPECT_EQ(q.getY(), 4.0);
}

TEST_F(SolverTest, ConflictingFixedParametersAreNotMerged)
{
    TestParam a("a", 1, CSTO_fixed), b("b", 2, CSTO_fixed);
    solver->aeqa(&a, &b);
    testing::internal::CaptureStdout();
    solver->makeConsistent(nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "inconsist. overcns parameter b (fixed 2.000000) AND a (fixed 1.000000) -> will "
              "ignore equality constraint!\n");
    EXPECT_EQ(b.getValue(), 2.0);
}

TEST_F(SolverTest, ConflictingFixedLinesAreNotMerged)
{
    for (int sense : {0, 1}) {
        // A solver for each sense, so that the equality refused in the first pass is not reported
        // again in the second.
        std::unique_ptr<cs_virtInterface2d> own(createPlanarSolver());
        TestLine l1("l1", 1, 0, CSTO_fixed), l2("l2", 2, 0.5, CSTO_fixed);
        own->leql(&l1, &l2, sense);
        testing::internal::CaptureStdout();
        own->makeConsistent(nullptr);
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  std::string("inconsist. overcns line l2 (fix) AND l1 (fix) -> will ignore ") +
                      (sense ? "opposite " : "") + "equality constraint!\n");
    }
}

TEST_F(SolverTest, MergedFreeElementsTakeTheFixedValues)
{
    TestPoint p("P", 1, 2, CSTO_fixed), q("Q", 5, 6);
    TestParam a("a", 1.5, CSTO_fixed), b("b", 7);
    // Both free lines start with identical values, so their different results can only come from
    // the sense passed to leql.
    TestLine l1("l1", 1, 0, CSTO_fixed), same("same", 3, 0.5), opposite("opposite", 3, 0.5);
    solver->veqv(&p, &q);
    solver->aeqa(&a, &b);
    solver->leql(&l1, &same, 0);
    solver->leql(&l1, &opposite, 1);
    ASSERT_EQ(impl().identityList().count(), 4u);
    ASSERT_EQ(solver->makeConsistent(nullptr), 1);
    EXPECT_EQ(q.getX(), 1.0);
    EXPECT_EQ(q.getY(), 2.0);
    EXPECT_EQ(b.getValue(), 1.5);
    EXPECT_EQ(same.getDistance(), 1.0);
    EXPECT_EQ(same.getAngle(), 0.0);
    // The same line run the other way: (a + pi, -d).
    EXPECT_NEAR(opposite.getDistance(), -1.0, kSamePosition);
    EXPECT_NEAR(std::cos(opposite.getAngle()), -1.0, kSamePosition);
    std::vector<CSTO2_point*> merged;
    solver->collectIdentPoints(merged, &q);
    ASSERT_FALSE(merged.empty());
    // Asked about q, the list begins with p, the fixed point whose values the merged pair took.
    EXPECT_EQ(merged.front(), &p);
}

// An angle between two lines, one of which runs against the class it was merged into: the
// network relates the classes' representatives, so the angle asked must be turned by pi for
// that line. lA is fixed along +x, lB is lA run the other way, l2 goes through the fixed point Q
// and l2r is l2 run the other way; a second, free angle from lA to l2r measures the result.
struct LineAngleCase {
    const char* name;
    int first;    // index into (lA, lB, l2, l2r)
    int second;
};
void PrintTo(const LineAngleCase& c, std::ostream* out) { *out << c.name; }

// lB and l2r are the reversed lines. The cases cover neither, the first, the second and both of
// the two lines being reversed, with the last one starting from l2r instead of lB. In the case of
// both, the two half turns cancel.
const LineAngleCase kLineAngleCases[] = {
    {"from_line_along_its_class", 0, 2},
    {"from_line_against_its_class", 1, 2},
    {"to_line_against_its_class", 2, 1},
    {"between_two_lines_against_their_classes", 1, 3},
    {"from_other_line_against_its_class", 3, 0},
};

class cs_2dLineAngleTest : public SolverTest, public ::testing::WithParamInterface<LineAngleCase> {
protected:
    // Angles that differ by whole turns are the same direction: a difference of 2 pi becomes 0, so
    // the checks do not depend on which turn the solver chose.
    static double turn(double a) { return std::remainder(a, 2.0 * kPi); }   // into [-pi, pi]
};

TEST_P(cs_2dLineAngleTest, SolvedAngleIsTheOneAsked)
{
    // The asked angle differs from the starting direction of 0.3, so the solve has to turn l2 and
    // cannot pass by leaving it where it is.
    constexpr double kAngle = 0.5;
    constexpr double kStart = 0.3;   // l2's direction before the solve
    // Normal form sin(a)x - cos(a)y = d; the reversed line is (a + pi, -d).
    const double d2 = std::sin(kStart) - std::cos(kStart);   // through Q (1, 1)
    TestLine lA("lA", 0.0, 0.0, CSTO_fixed), lB("lB", 0.0, kPi);
    // With kStart at 0.3, d2 is about -0.66, so l2r starts at distance 0.66 and angle 3.44. Both
    // merged pairs thus already agree before the solve.
    TestLine l2("l2", d2, kStart), l2r("l2r", -d2, kStart + kPi);
    TestPoint q("Q", 1.0, 1.0, CSTO_fixed);
    TestParam angle("angle", kAngle, CSTO_fixed);
    TestLine* lines[] = {&lA, &lB, &l2, &l2r};
    solver->leql(&lA, &lB, 1);
    solver->leql(&l2, &l2r, 1);
    // Q is fixed and l2 must pass through it, so the line's direction is all that is left for the
    // asked angle to determine.
    solver->vinl(&q, &l2);
    const LineAngleCase& k = GetParam();
    netDescr* description = solver->lagl(lines[k.first], lines[k.second], &angle);
    // A second angle between the same classes is linked to the first one's constraint.
    TestParam measured("measured", 0.0);
    // This angle is free, so it does not restrict the lines; the solve has to write the angle it
    // finds into it.
    solver->lagl(&lA, &l2r, &measured);

    ASSERT_EQ(solver->makeConsistent(nullptr), 1);
    EXPECT_NEAR(turn(l2r.getAngle() - lA.getAngle() - measured.getValue()), 0.0, kSamePosition);
    // The angle runs from the first line to the second. For lB (pi) to l2 with 0.5 asked, l2 has
    // to end at pi + 0.5; without the half turn it would end at 0.5 and miss by pi.
    EXPECT_NEAR(turn(lines[k.second]->getAngle() - lines[k.first]->getAngle() - kAngle), 0.0,
                kSamePosition);
    EXPECT_TRUE(description->holds());
    // The merged lines still run against their classes.
    EXPECT_NEAR(turn(lB.getAngle() - lA.getAngle() - kPi), 0.0, kSamePosition);
    EXPECT_NEAR(turn(l2r.getAngle() - l2.getAngle() - kPi), 0.0, kSamePosition);
}

INSTANTIATE_TEST_SUITE_P(Cases, cs_2dLineAngleTest, ::testing::ValuesIn(kLineAngleCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- feature information and dumps --------------------------------------------------------------

namespace {

// Returns numbers the solver would not produce by itself: 7 from attach, and a running count from
// update. That makes it visible when the solver passes these results on to its caller.
class CountingFeatureInfo : public CNFeatureInfo {
public:
    int update() override { return ++updates; }
    int attach(CNManager*) override { return 7; }
    int currentFeature(cn_feat*&) override { return 0; }
    void setCurrentFeature(cn_feat*) override {}
    int updates = 0;
};

}  // namespace

TEST_F(SolverTest, FeatureInfoIsUpdatedAfterEveryRebuildAndRemoval)
{
    CountingFeatureInfo info;
    EXPECT_EQ(solver->setFeatureInfo(&info), 7);
    TestPoint p("P", 0, 0), q("Q", 1, 0);
    TestParam d("d", 1, CSTO_fixed);
    solver->vtov(&p, &q, &d, nullptr);
    solver->makeConsistent(nullptr);
    // Filing the description did not call update; the rebuild did, once.
    EXPECT_EQ(info.updates, 1);
    solver->makeConsistent(nullptr);   // nothing dirty: no rebuild
    EXPECT_EQ(info.updates, 1);
    // The removal triggers the second update and returns its count, where a solver without feature
    // information returned 1 in the tests above.
    EXPECT_EQ(solver->removeElement(&q), 2);   // the update's result
    // Detaching returns 0. It must happen before the test body ends, since info is a local object
    // while the solver belongs to the fixture and outlives it.
    EXPECT_EQ(solver->setFeatureInfo(nullptr), 0);
}

TEST_F(SolverTest, DumpsFollowTheirSwitches)
{
    cnContext* context = solver->getContext();
    // Clears each switch whose name starts with the prefix, writing through the pointer in its
    // table entry. The test then does not depend on the defaults, and a dump switch added to the
    // table later is covered as well.
    for (const cnSwitchEntry& entry : context->getSwitches())
        if (std::string(entry.name).rfind("DBG_B_DUMP_", 0) == 0)
            *entry.value = 0;
    testing::internal::CaptureStdout();
    // Both streams are captured, so that a dump written to either one is noticed while the
    // switches are off.
    testing::internal::CaptureStderr();
    solver->dumpBySwitches();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    // One switch on means one dump. Nothing has been filed with this solver, so the transformer
    // prints its heading and closing line with no entries between them.
    context->DBG_B_DUMP_TRF = 1;
    testing::internal::CaptureStdout();
    solver->dumpBySwitches();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "##########################################################\n##  Transformer\n\n"
              "##########################################################\n\n");
}
