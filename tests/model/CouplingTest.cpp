// tests/model/CouplingTest.cpp
//
// Couplings: a joint is one point "pt" and one horizontal line "line" through it; the three
// kinds share one counter and stand in the space swivel, sliding, rigid. The reader wants the
// point's id to end in "pt" and, strictly, a line.
#include "model/Coupling.h"

#include "model/Connection.h"
#include "model/Line.h"
#include "model/LineSegElement.h"
#include "model/Param.h"
#include "model/Point.h"
#include "model/Position.h"
#include "model/Scalar.h"

#include "ComponentSpaceFixture.h"

using namespace VARNSDK;
using namespace VARNSDK::COMPONENTSPACES;
using kelo::test::ComponentSpaceFixture;

namespace {

// Checks the joints a component space makes, either from coordinates or from a parsed XML
// fragment, by looking at ids, parameter values, written XML and messages on stderr. The fixture's
// space owns the parts, and the tests hold TrackedRefs, which read null once their target is
// deleted. For reading, the fragment's position and scalars enter the space first, then the
// joint's element goes to one of the space's factories. The outcome shows in the returned object
// and in the shared status words xmlReadError and xmlWriteError, where 0 means success.
double valueOf(const TrackedRef<Param>& param) { return param->getScalarRef()->getValue(); }

// Adds two helpers to the space fixture: one prepares the space for a read, the other turns the
// scalars it holds into one string to compare.
class CouplingTest : public ComponentSpaceFixture {
protected:
    // Reads pos1 = (3, 4), s1 = 0, s2 = -4 into the space, then gives the fragment's element named tag.
    DOMElement* readFragment(const std::string& tag, const std::string& element) {
        // The ids matter more than the layout: "posRef" and "scalarRef" in the element under test
        // name pos1, s1 and s2, so a renamed id here breaks the fragments below.
        DOMElement* root = parseText(
            "<Fragment><Position id=\"pos1\" x=\"3\" y=\"4\"/><Scalar id=\"s1\" value=\"0\"/>"
            "<Scalar id=\"s2\" value=\"-4\"/>" + element + "</Fragment>");
        if (!root) return nullptr;
        // These values must be in the space before the caller hands the returned element to a
        // factory, since the element refers to them by id only.
        space->createPositionFromXml(child(root, "Position"), false);
        // nextSiblingElement moves s itself to the next "Scalar", which is why the loop has no
        // assignment; s becomes null after the last one and ends it.
        for (DOMElement* s = child(root, "Scalar"); s; XMLHandler::nextSiblingElement("Scalar", s))
            space->createScalarFromXml(s, false);
        return child(root, tag);
    }

    // The ids of the scalars the space writes, with their values, in list order.
    std::string writtenScalars() {
        // The whole space is written, not one joint, so scalars left behind by a deleted part
        // would show up too. The check on the write is an EXPECT because an ASSERT cannot be used
        // in a function that returns a value.
        DOMElement* root = newOutputRoot();
        EXPECT_EQ(space->writeXml(root, false), 0);
        std::string text;
        // Each entry ends in a blank, the last one included, so expected strings need the trailing
        // blank; no scalars give "".
        for (DOMElement* s = child(child(child(root, "ComponentSpace"), "Scalars"), "Scalar"); s;
             XMLHandler::nextSiblingElement("Scalar", s))
            text += attribute(s, "id") + "=" + attribute(s, "value") + " ";
        return text;
    }
};

// A complete line for a joint with id "swj1": direction from s1 = 0, offset from s2 = -4. It is
// shared by the good read and by the failure table, whose rows must go wrong for another reason
// than the line's content.
const std::string kLine = "<Line id=\"swj1.line\" fixed=\"false\"><Param id=\"swj1.line.dir\" scalarRef=\"s1\" "
                          "fixed=\"false\"/><Param id=\"swj1.line.offs\" scalarRef=\"s2\" fixed=\"false\"/></Line>";

// A joint's line through (3, 4) is made from values: direction 0, offset 4.
TEST_F(CouplingTest, SwivelJointHasItsPointAndTheHorizontalLineThroughIt) {
    // An empty id makes the space choose one from the kind's prefix and the counter, here "swj1".
    TrackedRef<SwivelJoint> joint = space->createSwivelJoint("", 3, 4);
    EXPECT_EQ(joint->getId(), "swj1");
    TrackedRef<CouplingPoint> point = joint->getPointRef();
    // In memory the parts carry short ids, "pt" and "line"; the joint's id is put in front only in
    // the file, as "swj1.pt".
    EXPECT_EQ(point->getId(), "pt");
    EXPECT_EQ(point->getNumber(), 1);
    EXPECT_EQ(point->getPositionRef()->getX(), 3);
    EXPECT_EQ(point->getPositionRef()->getY(), 4);
    TrackedRef<CouplingLine> line = joint->getLineRef();
    EXPECT_EQ(line->getId(), "line");
    EXPECT_EQ(valueOf(line->getDirectionRef()), 0);
    EXPECT_EQ(valueOf(line->getOffsetRef()), 4);
    // Made from values, the line makes its offset first.
    EXPECT_EQ(writtenScalars(), "scalar1=4 scalar2=0 ");
}

TEST_F(CouplingTest, KindsShareOneCounterAndStandSwivelSlidingRigid) {
    // The joints are made in the reverse of the expected listing, so a list in order of creation
    // or of number would fail the check below.
    TrackedRef<RigidJoint> rigid = space->createRigidJoint("", 0, 0);
    TrackedRef<SlidingJoint> sliding = space->createSlidingJoint("", 0, 0);
    TrackedRef<SwivelJoint> swivel = space->createSwivelJoint("", 0, 0);
    // The prefix tells the kind while the number runs on across kinds: 1, 2, 3 rather than three
    // times 1.
    EXPECT_EQ(rigid->getId(), "rgj1");
    EXPECT_EQ(sliding->getId(), "slj2");
    EXPECT_EQ(swivel->getId(), "swj3");
    RefList<Coupling> listed;
    space->getCouplings(listed);
    std::string order;
    for (const TrackedRef<Coupling>& coupling : listed) order += coupling->getTypeName() + " ";
    EXPECT_EQ(order, "SwivelJoint SlidingJoint RigidJoint ");
    // The lookup by id covers the kinds together and gives the very same object, not an equal one.
    EXPECT_EQ(space->getCoupling("slj2").get(), sliding.get());
}

TEST_F(CouplingTest, WrittenWithPointThenLineDirectionFirst) {
    TrackedRef<SwivelJoint> joint = space->createSwivelJoint("", 3, 4);
    // Set after creation so that "true" in the output must come from the flag.
    joint->setFixed(true);
    DOMElement* root = newOutputRoot();
    ASSERT_EQ(joint->writeXml(root, false), 0);
    DOMElement* written = child(root, "SwivelJoint");
    EXPECT_EQ(attribute(written, "id"), "swj1");
    EXPECT_EQ(attribute(written, "fixed"), "true");
    EXPECT_EQ(attribute(child(written, "Point"), "id"), "swj1.pt");
    DOMElement* line = child(written, "Line");
    EXPECT_EQ(attribute(line, "id"), "swj1.line");
    // child gives the first "Param", so direction precedes offset in the file, although the scalar
    // of the offset is the one made first.
    EXPECT_EQ(attribute(child(line, "Param"), "id"), "swj1.line.dir");
}

// The expected parameter is given as a word because the joint, and so the pointer to compare with,
// exists only once the test runs.
struct FindPartCase {
    const char* name;
    const char* query;
    const char* expect;   // "dir", "offs" or "" for none
};
// Only the full dotted names of the line's two parameters are found. The line without a parameter,
// a parameter without its line and anything under the point give null.
const FindPartCase kFindPartCases[] = {
    {"line_dir", "line.dir", "dir"}, {"line_offs", "line.offs", "offs"}, {"point_part", "pt.x", ""},
    {"line_alone", "line", ""},      {"bare_dir", "dir", ""},
};

class CouplingFindPartTest : public CouplingTest, public ::testing::WithParamInterface<FindPartCase> {};

TEST_P(CouplingFindPartTest, FindsTheLinesParameters) {
    TrackedRef<SwivelJoint> joint = space->createSwivelJoint("", 3, 4);
    const std::string expect = GetParam().expect;
    // The word is turned into the joint's own parameter, so the comparison below is one of
    // identity; "" ends as nullptr.
    const Param* want = expect == "dir"    ? joint->getLineRef()->getDirectionRef().get()
                        : expect == "offs" ? joint->getLineRef()->getOffsetRef().get()
                                           : nullptr;
    EXPECT_EQ(joint->findPart(GetParam().query).get(), want);
}

// The lambda names each test after its row. GoogleTest wants these names unique and made of
// letters, digits and underscores, so a new row needs such a name.
INSTANTIATE_TEST_SUITE_P(Table, CouplingFindPartTest, ::testing::ValuesIn(kFindPartCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Unlike an element's, a coupling's box is its point, whatever the seeds.
TEST_F(CouplingTest, GetBoundsIsThePointWhateverTheSeeds) {
    TrackedRef<SlidingJoint> joint = space->createSlidingJoint("", 3, 4);
    double minX = 10, minY = 10, maxX = -10, maxY = -10;
    // The four values are passed in and changed in place; the result is a box without width or
    // height at (3, 4).
    joint->getBounds(minX, minY, maxX, maxY);
    EXPECT_EQ(minX, 3);
    EXPECT_EQ(maxX, 3);
    EXPECT_EQ(minY, 4);
    EXPECT_EQ(maxY, 4);
}

// A joint's line survives only when a line connection ties it to an element; the point stays.
TEST_F(CouplingTest, PruneKeepsOnlyAConnectedLine) {
    TrackedRef<Bar> bar = space->createBar("", 0, 0, 3, 4);
    TrackedRef<SwivelJoint> tied = space->createSwivelJoint("", 0, 0);
    TrackedRef<RigidJoint> free = space->createRigidJoint("", 1, 1);
    // The connection has to exist before pruning, as it is the only thing that sets the tied
    // joint's line apart from the free one's.
    space->createLineConnection("", bar->getLine(), tied->getLineRef());
    tied->pruneUnusedParts();
    free->pruneUnusedParts();
    EXPECT_TRUE(tied->getLineRef());
    EXPECT_FALSE(free->getLineRef());
    EXPECT_TRUE(free->getPointRef());
}

TEST_F(CouplingTest, DeletedCouplingLeavesNothingBehind) {
    // The references to the parts are collected while the joint lives, since afterwards there is
    // no joint to ask for them. Holding them does not keep the parts alive.
    TrackedRef<SwivelJoint> joint = space->createSwivelJoint("", 3, 4);
    TrackedRef<CouplingPoint> point = joint->getPointRef();
    TrackedRef<Position> position = point->getPositionRef();
    TrackedRef<CouplingLine> line = joint->getLineRef();
    TrackedRef<Scalar> direction = line->getDirectionRef()->getScalarRef();
    // OwnerPtr takes over the joint and reset deletes it; the TrackedRef it was made from then
    // reads null as well.
    OwnerPtr<SwivelJoint>(joint).reset();
    EXPECT_FALSE(joint);
    EXPECT_FALSE(point);
    EXPECT_FALSE(position);
    EXPECT_FALSE(line);
    EXPECT_FALSE(direction);
    EXPECT_FALSE(space->getCoupling("swj1"));
    // Both scalars of the line, offset and direction, have left the space with it.
    EXPECT_EQ(writtenScalars(), "");
}

TEST_F(CouplingTest, ReadsAJointAsWritten) {
    // The id "swj1" on a sliding joint is kept as read: the kind follows from the factory called,
    // not from the prefix of the id.
    DOMElement* element = readFragment(
        "SlidingJoint", "<SlidingJoint id=\"swj1\" fixed=\"true\"><Point id=\"swj1.pt\" posRef=\"pos1\" "
                        "fixed=\"false\"/>" + kLine + "</SlidingJoint>");
    TrackedRef<SlidingJoint> joint = space->createSlidingJointFromXml(element, false);
    ASSERT_EQ(xmlReadError, 0);
    EXPECT_EQ(joint->getKind(), SlidingJointKind);
    EXPECT_EQ(joint->getId(), "swj1");
    EXPECT_TRUE(joint->isFixed());
    EXPECT_EQ(joint->getPointRef()->getPositionRef()->getY(), 4);
    // The offset is the -4 of s2, while the point's y is 4, so the line is taken from the file and
    // not worked out again from the point.
    EXPECT_EQ(valueOf(joint->getLineRef()->getOffsetRef()), -4);
}

// Lenient, a joint without line gets the horizontal line through the origin.
TEST_F(CouplingTest, LenientReadWithoutLineGetsTheLineThroughTheOrigin) {
    // Besides the line, "fixed" is missing here; a strict read rejects either omission, as the
    // failure table shows.
    DOMElement* element = readFragment(
        "SwivelJoint", "<SwivelJoint id=\"swj1\"><Point id=\"swj1.pt\" posRef=\"pos1\" fixed=\"false\"/></SwivelJoint>");
    TrackedRef<SwivelJoint> joint = space->createSwivelJointFromXml(element, true);
    ASSERT_EQ(xmlReadError, 0);
    EXPECT_EQ(valueOf(joint->getLineRef()->getDirectionRef()), 0);
    // The point is at (3, 4), yet the offset is 0, whereas a joint made from the same coordinates
    // gets offset 4.
    EXPECT_EQ(valueOf(joint->getLineRef()->getOffsetRef()), 0);
}

// The element is a std::string, not a char pointer, because the rows are joined with kLine at run
// time and the result needs an owner.
struct CouplingFailureCase {
    const char* name;
    std::string element;
};
// Each row breaks one rule of the strict read: a point id not ending in "pt", no point, no line,
// no "fixed". The table must stay below kLine, since objects in one file are initialized in the
// order of their definition.
const CouplingFailureCase kCouplingFailureCases[] = {
    {"point_not_pt", "<SwivelJoint id=\"swj1\" fixed=\"false\"><Point id=\"swj1.p\" posRef=\"pos1\" fixed=\"false\"/>" +
                         kLine + "</SwivelJoint>"},
    {"no_point", "<SwivelJoint id=\"swj1\" fixed=\"false\">" + kLine + "</SwivelJoint>"},
    {"no_line", "<SwivelJoint id=\"swj1\" fixed=\"false\"><Point id=\"swj1.pt\" posRef=\"pos1\" fixed=\"false\"/>"
                "</SwivelJoint>"},
    {"no_fixed", "<SwivelJoint id=\"swj1\"><Point id=\"swj1.pt\" posRef=\"pos1\" fixed=\"false\"/>" + kLine +
                     "</SwivelJoint>"},
};

class CouplingReadFailureTest : public CouplingTest, public ::testing::WithParamInterface<CouplingFailureCase> {};

// Each fails with the construction message alone, naming the type "Coupling".
TEST_P(CouplingReadFailureTest, FailsNamingTheTypeCoupling) {
    DOMElement* element = readFragment("SwivelJoint", GetParam().element);
    ASSERT_NE(element, nullptr);
    // Capturing starts after the fragment's values are read, so the text holds only what the
    // joint's factory prints.
    testing::internal::CaptureStderr();
    TrackedRef<SwivelJoint> joint = space->createSwivelJointFromXml(element, false);
    // The whole text is compared, so a second message or a changed spelling in the library fails
    // the test.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "An error occured while creating the Coupling swj1 from XML.\n");
    EXPECT_EQ(xmlReadError, 1);
    // The lookup by id and the factory's result must agree even after a failed read.
    EXPECT_EQ(space->getCoupling("swj1").get(), joint.get());
}

INSTANTIATE_TEST_SUITE_P(Table, CouplingReadFailureTest, ::testing::ValuesIn(kCouplingFailureCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CouplingTest, StrictWriteOfAJointWithoutLineFails) {
    TrackedRef<RigidJoint> joint = space->createRigidJoint("", 1, 2);
    // Deletes the line alone; the joint lives on and its reference to the line reads null.
    OwnerPtr<CouplingLine>(joint->getLineRef()).reset();
    EXPECT_EQ(joint->writeXml(newOutputRoot(), false), 1);
    // The failed strict write left the status word set, and a lenient write still returns an
    // earlier failure, so without this reset the 0 expected below could not come.
    xmlWriteError = 0;
    // A new root keeps whatever the failed write may have put out of the checks that follow.
    DOMElement* root = newOutputRoot();
    EXPECT_EQ(joint->writeXml(root, true), 0);
    EXPECT_FALSE(child(child(root, "RigidJoint"), "Line"));
    EXPECT_TRUE(child(child(root, "RigidJoint"), "Point"));
}

}  // namespace
