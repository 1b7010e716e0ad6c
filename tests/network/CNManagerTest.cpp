// tests/network/CNManagerTest.cpp
#include "network/CNManager.h"

#include "network/matching/CNBiGrMtc.h"
#include "network/matching/CNBipartiteGraph.h"
#include "network/transfer/CSTO_NFT.h"
#include "network/graph/cn_arg.h"
#include "network/graph/cn_element.h"
#include "network/plans/ev_base.h"
#include "support/Scratch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <regex>
#include <string>
#include <vector>

namespace {

// Checks CNManager on small networks of cn_arg objects, some joined by cn_sin constraints, and on
// plain elements. The network tests create elements with new and hand them the manager's address;
// construction enters the cn_arg and cn_sin elements in its tables and graph, whose counts are
// then compared. The matching tests run computeGroupOrder and then findFirstMatching before they
// read a distribution. ChangingManager and OneTargetStep reach the change state and the plan,
// which the plain manager does not let a test set. Dumps are captured from stderr or stdout, and
// addresses are masked where the text is compared whole.
struct TrimCase { const char* name; const char* text; const char* result; int shortened; };
// gtest finds this overload by argument-dependent lookup, so a failing case prints its name
// instead of the raw bytes of the struct.
void PrintTo(const TrimCase& c, std::ostream* out) { *out << c.name; }
// shortened is the expected return value: 1 when the text was edited, 0 when it was left alone.
// "2.000" loses its zeros and then the bare point, while "2." has no zero to remove and keeps the
// point. ".000" must end as "0", not as an empty text, and "const .00" asks for the same behind a
// blank.
const TrimCase kTrimCases[] = {
    {"trailing_zero", "1.50", "1.5", 1},
    {"whole_number", "2.000", "2", 1},
    {"bare_point_zeros", ".000", "0", 1},
    {"after_blank", "const .00", "const 0", 1},
    {"zero", "0.0", "0", 1},
    {"no_point", "100", "100", 0},
    {"point_last", "2.", "2.", 0},
    {"empty", "", "", 0},
    {"no_trailing_zero", "3.25", "3.25", 0},
};
class TrimNumberTest : public ::testing::TestWithParam<TrimCase> {};

}  // namespace

TEST_P(TrimNumberTest, RemovesTrailingZerosAfterThePoint)
{
    // trimNumber edits its argument in place, so the literal is first copied to a writable buffer.
    // 64 bytes leave ample room for the longest row, "const .00".
    char text[64];
    std::snprintf(text, sizeof text, "%s", GetParam().text);
    EXPECT_EQ(trimNumber(text), GetParam().shortened);
    EXPECT_STREQ(text, GetParam().result);
}

// The row names become part of the test names, so they must stay unique and hold only letters,
// digits and underscores, or gtest rejects the suite.
INSTANTIATE_TEST_SUITE_P(Table, TrimNumberTest, ::testing::ValuesIn(kTrimCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CNManager, ConstantsAreSharedNamedAndFrozen)
{
    CNManager manager;
    cn_arg* c = manager.makeConstArg(2.5, "");
    // The value alone is the key: a second request for 2.5 gets the same element, and its
    // different name is ignored.
    EXPECT_EQ(manager.makeConstArg(2.5, "other"), c);
    EXPECT_STREQ(c->getName(), "const 2.5");
    EXPECT_EQ(c->isConst(), 1);
    // Null and "" both ask for a name built from the value, with trailing zeros trimmed: 3.0 gives
    // "const 3".
    EXPECT_STREQ(manager.makeConstArg(3.0, nullptr)->getName(), "const 3");
    // 1e-11 is too small for the decimals that are printed, so its name reads as zero although the
    // value is not.
    EXPECT_STREQ(manager.makeConstArg(1e-11, nullptr)->getName(), "const 0");
    // The two zeros differ in their sign bit but compare equal, so they must share one constant.
    EXPECT_EQ(manager.makeConstArg(-0.0, nullptr), manager.makeConstArg(0.0, nullptr));
    // The transfer for 2.5 must hang on the constant made above rather than on a new one; the
    // pointer check at the end of this group proves it.
    CSTO_paramNFT* transfer = manager.constArgTransfer(2.5, nullptr);
    ASSERT_NE(transfer, nullptr);
    EXPECT_EQ(transfer->getStatus(), 2);
    EXPECT_STREQ(transfer->getName(), "const 2.5");
    EXPECT_EQ(c->getTransferObject(), transfer);
    // A huge constant must not overrun the name buffer.
    EXPECT_EQ(std::string(manager.makeConstArg(-DBL_MAX, nullptr)->getName()).size(), 6u + 309u + 1u);
}

// NaN used to be a key of the constants: it was handed the first constant made and, once stored
// itself, it was handed out for other values.
TEST(CNManager, NaNIsNeverAConstant)
{
    CNManager manager;
    const double nan = std::nan("");
    // Counted before the first request, so that a refused NaN can be shown to leave no element
    // behind.
    const int elements = manager.numElements();
    EXPECT_EQ(manager.makeConstArg(nan, nullptr), nullptr);
    EXPECT_EQ(manager.numElements(), elements);
    // An ordinary value asked for right after a refused NaN must get a constant of its own. The
    // assertion stops the test before a null pointer is read.
    cn_arg* two = manager.makeConstArg(2.0, nullptr);
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->getValue(), 2.0);
    EXPECT_EQ(manager.makeConstArg(nan, "named"), nullptr);
    EXPECT_EQ(manager.constArgTransfer(nan, nullptr), nullptr);
    // The one additional element is the constant 2.0; the three NaN requests added nothing,
    // whether or not a name was given.
    EXPECT_EQ(manager.numElements(), elements + 1);
    EXPECT_EQ(manager.makeConstArg(2.0, nullptr), two);
}

TEST(CNManager, RegisterTwiceKeepsOneEntry)
{
    CNManager manager;
    // The constructor already registers p, so the explicit registerElem below is the second
    // registration.
    auto* p = new cn_arg(1.0, &manager, "p");
    // The message is expected with this trace switch on, so it is raised just around the call
    // under test and put back to 0 afterwards.
    manager.getContext()->DBG_P_COM_CNMNG_CNEL = 1;
    testing::internal::CaptureStderr();
    manager.registerElem(p);
    const std::string err = testing::internal::GetCapturedStderr();
    manager.getContext()->DBG_P_COM_CNMNG_CNEL = 0;
    EXPECT_NE(err.find("ERROR: element is already registered!"), std::string::npos);
    // The two entries are the root, which the manager registers itself, and p.
    EXPECT_EQ(manager.numElements(), 2);
    EXPECT_EQ(manager.objectTable().count(), 2);
}

TEST(CNManager, GroupLookupsAnswerBothWays)
{
    CNManager manager;
    auto* p = new cn_arg(1.0, &manager, "p");
    auto* q = new cn_arg(0.0, &manager, "q");
    // Result first, argument second: this states q = sin(p).
    auto* eq = new cn_sin(q, p, &manager, "");
    int group = -1;
    char letter = '?';
    // group and letter are output arguments. The letter tells the kind of element: 'C' for a
    // constraint, 'O' for an object.
    ASSERT_TRUE(manager.groupOfElement(eq, group, letter));
    EXPECT_EQ(letter, 'C');
    // Source and sink groups are numbered apart: the side-aware name lookup finds the constraint.
    EXPECT_STREQ(manager.groupName(unsigned(group), 0), eq->getName());
    ASSERT_TRUE(manager.groupOfElement(p, group, letter));
    EXPECT_EQ(letter, 'O');
    cn_element* found = nullptr;
    // No side is passed here, so a number in use as both a source and a sink group is ambiguous,
    // and the lookup settles it in favour of the object.
    ASSERT_TRUE(manager.elementOfGroup(group, found, letter));   // sink ids: the object wins
    EXPECT_EQ(found, p);
    // An unknown group gives a fixed text rather than null, so the result can be printed as it is.
    EXPECT_STREQ(manager.groupName(9999, 1), "unknown in Boss");
    // Disabling takes the constraint out of the group tables but not out of the element list,
    // which is why the group lookup fails while isRegistered still holds.
    manager.disableCnsInDA(eq);
    EXPECT_FALSE(manager.groupOfElement(eq, group, letter));
    EXPECT_TRUE(manager.isRegistered(eq));
}

TEST(CNManager, ResetNetKillsTheNetworkAndMakesANewRoot)
{
    CNManager manager;
    auto* p = new cn_arg(1.0, &manager, "p");
    auto* q = new cn_arg(0.0, &manager, "q");
    new cn_sin(q, p, &manager, "");
    p->makeNegated(nullptr);
    manager.resetNet();
    // What remains is the new root alone. p and q are not used after the reset.
    EXPECT_EQ(manager.numElements(), 1);
    ASSERT_NE(manager.getRoot(), nullptr);
    EXPECT_EQ(manager.elementAt(0), manager.getRoot());
    EXPECT_EQ(manager.constraintTable().count(), 0);
}

// ---- registry, graph, dumps ------------------------------------------------------------------

namespace {

// Replaces each printed pointer with P, so that dumps can be compared as whole texts. Both forms
// are covered: hexadecimal such as 0x7f3a, and "(nil)", which glibc prints for null.
std::string maskAddresses(const std::string& text)
{
    return std::regex_replace(text, std::regex("0x[0-9a-fA-F]+|\\(nil\\)"), "P");
}

// A manager whose change state a test can set, as the change protocol does.
class ChangingManager : public CNManager {
public:
    // Writes the inherited members directly. A maxDof of 1 selects the maximal-DOF mode used by
    // the change count test.
    void setChange(cn_object* object, int maxDof)
    {
        changeObject_ = object;
        maxDofMode_ = maxDof;
    }
    void setChangeList(std::vector<cn_object*> objects) { changeObjects_ = std::move(objects); }
    // Takes ownership: the plan held before is deleted, so a plan passed in must come from new and
    // must not be deleted by the caller.
    void setPlan(ev_base* plan)
    {
        delete plan_;
        plan_ = plan;
    }
};

// A plan step that computes one object and records the tolerance it was given.
class OneTargetStep : public ev_base {
public:
    explicit OneTargetStep(const cn_element* target) : ev_base("step"), target_(target) {}
    // A non-zero result says that this step computes the element. The second argument is ignored,
    // so the answer is the same for any value of it.
    int computes(const cn_element* element, int) const override { return element == target_; }
    // Keeps the value so the test can see that the manager's tolerance reached the plan.
    void setEpsZeroY(double eps) override { eps_ = eps; }
    const cn_element* target_;
    double eps_ = 0.0;
};

}  // namespace

TEST(CNManager, ConstructionMakesTheChangeGroupAndRegistersTheRootLast)
{
    CNManager manager;
    CNBipartiteGraph* graph = manager.getGraph();
    ASSERT_NE(graph, nullptr);
    EXPECT_TRUE(graph->isSourceInUse(manager.getChangeGroup()));
    // The change group exists from the start but has no degrees of freedom until something is
    // changed, so it counts as a source group with cardinality 0.
    EXPECT_EQ(graph->sourceGroup(manager.getChangeGroup())->cardinality, 0);
    EXPECT_EQ(graph->numSourceGroups(), 1);
    // The root found its tables: it is registered and owns a sink group of cardinality 0.
    ASSERT_EQ(manager.numElements(), 1);
    EXPECT_EQ(manager.elementAt(0), manager.getRoot());
    ASSERT_EQ(manager.objectTable().count(), 1);
    EXPECT_EQ(graph->numSinkGroups(), 1);
    // The table stores group numbers as int while the graph takes unsigned, hence the cast here
    // and in the tests below.
    EXPECT_EQ(graph->sinkGroup(unsigned(manager.objectTable().at(0).group))->cardinality, 0);
    EXPECT_EQ(manager.getTolerance(), 1e-7);
}

TEST(CNManager, RegistryKeepsGraphGroupsAndEdgesInStep)
{
    CNManager manager;
    auto* p = new cn_arg(1.0, &manager, "p");
    auto* q = new cn_arg(0.0, &manager, "q");
    auto* eq = new cn_sin(q, p, &manager, "");
    CNBipartiteGraph* graph = manager.getGraph();
    EXPECT_EQ(graph->numSourceGroups(), 2);   // change group and the equation
    EXPECT_EQ(graph->numSinkGroups(), 3);     // root, p, q
    // The source sum is 1 from the equation and 0 from the change group. The sink sum is 2, one
    // DOF each from p and q, with 0 from the root.
    EXPECT_EQ(graph->sumSourceCard(), 1);
    EXPECT_EQ(graph->sumSinkCard(), 2);
    int group = -1;
    char letter = '?';
    ASSERT_TRUE(manager.groupOfElement(eq, group, letter));
    EXPECT_EQ(graph->sourceGroup(unsigned(group))->members.count(), 2u);   // edges to q and p

    manager.getContext()->DBG_P_COM_CNMNG_CNEL = 1;
    testing::internal::CaptureStderr();
    // The equation's links already exist, so redirecting them must rebuild and not add: the edge
    // count is still 2 further down.
    manager.notifyRedirectLinks(eq);
    // Null is accepted here and in unregisterElem; with the trace switch on, each call leaves one
    // line.
    manager.notifyRedirectLinks(nullptr);
    manager.unregisterElem(nullptr);
    std::string trace = maskAddresses(testing::internal::GetCapturedStderr());
    EXPECT_EQ(trace, "CNManager::notifyRedirectLinks(P) " + std::string(eq->getName()) + "\n"
                     "CNManager::notifyRedirectLinks(0) was called\n"
                     "CNManager::unregisterElem(0 was called)\n");
    EXPECT_EQ(graph->sourceGroup(unsigned(group))->members.count(), 2u);
    manager.getContext()->DBG_P_COM_CNMNG_CNEL = 0;

    // Fixing p takes its DOF out of the graph; killing q takes the equation with it.
    p->updateDof();
    EXPECT_EQ(graph->sumSinkCard(), 1);
    // Killing q removes its sink group and also the equation that uses it. Sources go from 2 to 1,
    // the change group, and sinks from 3 to 2, the root and p. Neither q nor eq is used
    // afterwards.
    q->killYourSelf(0);
    EXPECT_EQ(graph->numSourceGroups(), 1);
    EXPECT_EQ(graph->numSinkGroups(), 2);
    EXPECT_EQ(manager.constraintTable().count(), 0);
}

TEST(CNManager, ForcedDistributionGivesTheSoleObject)
{
    // q = sin(p) with p fixed: the only free DOF is q's, so the equation must take it.
    CNManager manager;
    auto* p = new cn_arg(0.5, &manager, "p");
    auto* q = new cn_arg(0.0, &manager, "q");
    auto* eq = new cn_sin(q, p, &manager, "");
    p->updateDof();
    EXPECT_EQ(manager.soleObjectOf(eq), nullptr);   // nothing matched yet
    // The order must be computed before the matching, and both are run again after the DOFs
    // change, because a distribution found earlier does not follow them.
    ASSERT_TRUE(manager.computeGroupOrder());
    ASSERT_TRUE(manager.getGraph()->findFirstMatching(*manager.getMatching(), 0));
    EXPECT_EQ(manager.soleObjectOf(eq), q);
    // With q fixed instead the distribution moves to p.
    p->refreshDof();
    q->updateDof();
    ASSERT_TRUE(manager.computeGroupOrder());
    ASSERT_TRUE(manager.getGraph()->findFirstMatching(*manager.getMatching(), 0));
    EXPECT_EQ(manager.soleObjectOf(eq), p);
    // A constraint outside the graph has no distribution, so the answer is null again although a
    // matching was found before.
    manager.disableCnsInDA(eq);
    EXPECT_EQ(manager.soleObjectOf(eq), nullptr);
}

TEST(CNManager, ChangeDofCountFollowsModeAndMatching)
{
    ChangingManager manager;
    auto* p = new cn_arg(0.5, &manager, "p");
    auto* q = new cn_arg(0.0, &manager, "q");
    new cn_sin(q, p, &manager, "");
    // Without a changed object there is nothing to count, so the result is 0 even before any
    // matching exists.
    EXPECT_EQ(manager.changeDofCount(), 0);
    manager.setChange(p, 1);
    ASSERT_TRUE(manager.computeGroupOrder());
    ASSERT_TRUE(manager.getGraph()->findFirstMatching(*manager.getMatching(), 0));
    // Tallies the matching for the change group before the count is read. p and q bring 2 DOFs and
    // the equation uses 1, which leaves 1.
    manager.getMatching()->countUse(manager.getChangeGroup());
    // Maximal-DOF mode puts the changed p last on level 2, so the one equation takes q's DOF
    // first and p keeps its single DOF free.
    EXPECT_EQ(manager.changeDofCount(), 1);
}

TEST(CNManager, PlanDecidesFixedObjectsAndTakesTheTolerance)
{
    ChangingManager manager;
    auto* p = new cn_arg(0.5, &manager, "p");
    auto* q = new cn_arg(0.0, &manager, "q");
    EXPECT_FALSE(manager.isFixedInPlan(p));   // no plan
    auto* step = new OneTargetStep(q);
    // The manager holds the step from here on; the test keeps the pointer just to read eps_ back.
    manager.setPlan(step);
    // An object counts as fixed when a plan exists and does not compute it. The step's target is
    // q, so p is fixed and q is not.
    EXPECT_TRUE(manager.isFixedInPlan(p));
    EXPECT_FALSE(manager.isFixedInPlan(q));
    // The tolerance is kept by the manager and also passed on to the current plan, so both places
    // must show the new value.
    manager.setTolerance(1e-9);
    EXPECT_EQ(step->eps_, 1e-9);
    EXPECT_EQ(manager.getTolerance(), 1e-9);
}

namespace {

// Stands in for a feature provider. attach returns 7, a value unlikely to arise by itself, so the
// test can tell that setFeatureInfo hands the provider's result through. sets counts the calls
// separately from current, since a repeated call with the same feature would leave current
// unchanged.
class RecordingFeatureInfo : public CNFeatureInfo {
public:
    int update() override { return 1; }
    int attach(CNManager* manager) override
    {
        attached = manager;
        return 7;
    }
    int currentFeature(cn_feat*& feature) override
    {
        feature = current;
        return 1;
    }
    void setCurrentFeature(cn_feat* feature) override
    {
        current = feature;
        ++sets;
    }
    CNManager* attached = nullptr;
    cn_feat* current = nullptr;
    int sets = 0;
};

}  // namespace

TEST(CNManager, ActiveFeatureIsPrintedAndHandedToTheProvider)
{
    CNManager manager;
    auto* p = new cn_arg(0.5, &manager, "p");
    // Declared after the manager and so destroyed before it; the provider is therefore detached
    // with null at the end of the test.
    RecordingFeatureInfo info;
    EXPECT_EQ(manager.setFeatureInfo(&info), 7);
    EXPECT_EQ(info.attached, &manager);
    testing::internal::CaptureStdout();
    manager.setActFeature(p);
    // The line is printed a second time, but the manager first asks currentFeature and skips the
    // provider when it already has p. That leaves 2 sets in the end: p, then null. The null call
    // prints nothing.
    manager.setActFeature(p);   // the provider already holds it
    manager.setActFeature(nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "actFeature set to >p<\nactFeature set to >p<\n");
    EXPECT_EQ(info.sets, 2);
    EXPECT_EQ(info.current, nullptr);
    EXPECT_EQ(manager.setFeatureInfo(nullptr), 0);
}

TEST(CNManager, DumpElementsListsCountersLettersAndGroups)
{
    CNManager manager;
    auto* p = new cn_arg(1.0, &manager, "p");
    auto* q = new cn_arg(0.0, &manager, "q");
    auto* eq = new cn_sin(q, p, &manager, "");
    manager.disableCnsInDA(eq);   // registered, in neither table
    p->addDistCounters(12, 3);    // the dump caps e and d at 9
    testing::internal::CaptureStderr();
    manager.dumpElements();
    const std::string text = maskAddresses(testing::internal::GetCapturedStderr());
    // Rows follow the order of registration, starting with the nameless root in group 0. p was
    // given 12 and 3, so its e column shows the cap of 9 and its d column 3. The disabled equation
    // is in neither table, so its letter is "?" and its group is a dashed line.
    EXPECT_EQ(text, "Address : (o, c, e, d) Type GrpID name\n"
                    "P: (0, 0, 0, 0) O:    0  \n"
                    "P: (1, 0, 9, 3) O:    1  p\n"
                    "P: (1, 0, 0, 0) O:    2  q\n"
                    "P: (0, 1, 0, 0) ?:----  " + std::string(eq->getName()) + "\n");
}

TEST(CNManager, PrintResidualsMarksConstraintsThatFail)
{
    CNManager manager;
    auto* x = new cn_arg(0.0, &manager, "x");
    auto* y = new cn_arg(0.0, &manager, "y");
    auto* z = new cn_arg(1.0, &manager, "z");
    new cn_sin(y, x, &manager, "ok");    // 0 = sin 0
    new cn_sin(z, x, &manager, "bad");   // 1 != sin 0: residual magnitude 1
    testing::internal::CaptureStderr();
    manager.printResiduals(false);
    std::string onlyFailing = testing::internal::GetCapturedStderr();
    testing::internal::CaptureStderr();
    manager.printResiduals(true);
    std::string all = testing::internal::GetCapturedStderr();
    // One newline means one line, so the satisfied constraint was left out.
    EXPECT_EQ(std::count(onlyFailing.begin(), onlyFailing.end(), '\n'), 1);
    EXPECT_NE(onlyFailing.find(" bad   <----\n"), std::string::npos);
    // rfind with start position 0 can match only at the beginning, which makes it a test for a
    // prefix. Failing rows start with "# ", satisfied ones with blanks.
    EXPECT_EQ(onlyFailing.rfind("# ", 0), 0u);
    EXPECT_NE(all.find("  0.000000 ok\n"), std::string::npos);
}

TEST(CNManager, DumpBipartiteGraphLevelsAndDistribution)
{
    CNManager manager;
    new cn_arg(1.0, &manager, "p");
    // Each call captures its own output, so the texts of different levels can be joined and
    // compared.
    auto dump = [&](int level) {
        testing::internal::CaptureStderr();
        manager.dumpBipartiteGraph(level);
        return testing::internal::GetCapturedStderr();
    };
    const std::string summary = dump(0), level1 = dump(1), level2 = dump(2);
    EXPECT_NE(level1.find("Bipartite Graph Level 1:\n"), std::string::npos);
    EXPECT_NE(level1.find(" p"), std::string::npos);   // names come from the manager
    // Levels 0, 1 and 2 each print one part. Numbers outside that range, such as 7 and -1, print
    // all three in order.
    EXPECT_EQ(dump(7), summary + level1 + level2);
    EXPECT_EQ(dump(-1), summary + level1 + level2);
    testing::internal::CaptureStderr();
    manager.dumpDistribution();
    EXPECT_EQ(testing::internal::GetCapturedStderr().rfind("Results\n", 0), 0u);
}

TEST(CNManager, FeatureHierarchyPrintsEachFeatureOnce)
{
    // w holds a and b; a also belongs to v, which is printed from a's super list later.
    CNManager manager;
    auto* w = new cn_arg(0.0, &manager, "w");
    auto* a = new cn_arg(0.0, &manager, "a");
    auto* b = new cn_arg(0.0, &manager, "b");
    auto* v = new cn_arg(0.0, &manager, "v");
    // The part comes first and the feature that holds it second, so w gets two parts and a ends up
    // with two holders.
    manager.linkSubFeatures(a, w);
    manager.linkSubFeatures(b, w);
    manager.linkSubFeatures(a, v);
    testing::internal::CaptureStderr();
    // With null as the start the whole hierarchy is printed, here in the indented form.
    manager.dumpFeatureHierarchy(nullptr, false);
    // A line gives the number of parts, then the holders by name, with three blanks of indent per
    // depth. a is reached first under w and again under v, where it is marked as seen and not
    // followed further.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "\n\n####  FEATURE HIERARCHY (parts connected with cn_el) #####\n\n"
              " (0 subs; 0 cmps)\n"
              "w (2 subs; 0 cmps)\n"
              "   a (0 subs; 2 cmps : w v)\n"
              "   b (0 subs; 1 cmps : w)\n"
              "v (1 subs; 0 cmps)\n"
              "   a : ALREADY SEEN !!! (0 subs; 2 cmps : w v)\n"
              "\n\n-------  END of feature hierarchy ------\n\n");
    testing::internal::CaptureStderr();
    manager.dumpFeatureHierarchy(nullptr, true);
    const std::string compact = maskAddresses(testing::internal::GetCapturedStderr());
    // The compact form replaces the indent with the depth and the address. Just the beginning is
    // compared: w at depth 0, then its part a at depth 1.
    EXPECT_EQ(compact.rfind("(0 P) w (2 subs; 0 cmps)\n(1 P) a (0 subs; 2 cmps : w v)\n", 0), 0u);
}

TEST(CNManager, GraphFileNumbersNodesInOrderOfFirstSight)
{
    CNManager manager;
    auto* p = new cn_arg(1.0, &manager, "p");
    auto* q = new cn_arg(0.0, &manager, "q");
    new cn_sin(q, p, &manager, "");
    // Without a name the file is net_isom.txt in the working directory.
    manager.writeGraphFile(nullptr);
    // root 1 (kind 6), p 2 and q 3 (kind 8), the sine 4 (kind 9) joined to q and p.
    EXPECT_EQ(kelo::test::readFile("net_isom.txt"),
              "# Knotenanzahl\n    4\n# Kantenanzahl\n    2\n# Typenanzahl\n    3\n"
              "# Kanten\n4 3\n4 2\n# Typen\n6\n8\n8\n9\n");
    manager.writeGraphFile("other.txt");
    EXPECT_TRUE(kelo::test::fileExists("other.txt"));
}

TEST(CNManager, GraphFileHeaderHoldsCountsOfSixDigits)
{
    // Used to overwrite "# Kantenanzahl" once the node count needed more than five digits.
    // Plain elements: in the element list but in no graph group, so registering many stays cheap.
    CNManager manager;
    // Together with the root this makes 100001 nodes, the first size range with six digits.
    const int kElements = 100000;
    for (int i = 0; i < kElements; ++i)
        manager.registerElem(new cn_element(&manager, "e"));
    manager.writeGraphFile(nullptr);
    const auto lines = kelo::test::splitLines(kelo::test::readFile("net_isom.txt"));
    ASSERT_GE(lines.size(), 7u);
    EXPECT_EQ(lines[0], "# Knotenanzahl");
    // Counts are padded to five places, as the "    0" below shows; a longer number takes the
    // width it needs.
    EXPECT_EQ(lines[1], "100001");
    EXPECT_EQ(lines[2], "# Kantenanzahl");
    EXPECT_EQ(lines[3], "    0");
    EXPECT_EQ(lines[5], "    2");
    EXPECT_EQ(lines[6], "# Kanten");
    EXPECT_EQ(lines[7], "# Typen");
    // Eight lines come before the kinds: three headings with their counts, then the two block
    // headings with no edges between them. One line per node follows.
    EXPECT_EQ(lines.size(), 8u + 100001u);
}

TEST(CNManager, ResetNetLeavesAUsableNetwork)
{
    CNManager manager;
    auto* p = new cn_arg(1.0, &manager, "p");
    auto* q = new cn_arg(0.0, &manager, "q");
    new cn_sin(q, p, &manager, "");
    manager.makeConstArg(2.5, nullptr);
    manager.resetNet();
    // A reset must give the same graph as a new manager: one source group and one sink group.
    EXPECT_EQ(manager.getGraph()->numSourceGroups(), 1);   // the change group stays
    EXPECT_EQ(manager.getGraph()->numSinkGroups(), 1);     // the new root
    EXPECT_EQ(manager.findObjectByName("p"), nullptr);
    auto* r = new cn_arg(1.0, &manager, "r");
    EXPECT_EQ(manager.findObjectByName("r"), r);
    // The constant made before the reset must not be handed out again from a stale entry; the
    // request has to yield a usable element with the usual name.
    EXPECT_STREQ(manager.makeConstArg(2.5, nullptr)->getName(), "const 2.5");
}
