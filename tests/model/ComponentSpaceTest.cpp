// tests/model/ComponentSpaceTest.cpp
//
// Component spaces and their manager: numbering and its restart, references that read null
// once a space is gone, the lists grouped by kind, and the reading and writing of the
// "ComponentSpaces" section with its required parts.
#include "model/ComponentSpace.h"

#include "model/ComponentSpaceManager.h"
#include "model/Coupling.h"
#include "model/LineSegElement.h"
#include "model/Wheel.h"
#include "model/Position.h"
#include "model/Scalar.h"

#include "ComponentSpaceFixture.h"

#include <vector>

using namespace VARNSDK;
using namespace VARNSDK::COMPONENTSPACES;
using kelo::test::ComponentSpaceFixture;

namespace {

class ComponentSpaceTest : public ComponentSpaceFixture {
protected:
    // The root of a document whose "ComponentSpaces" holds the given text.
    DOMElement* parseSection(const std::string& spaces) {
        return parseText("<Mechanism zvklib_MecID=\"1\"><ComponentSpaces xmlns=\"urn:kelo:zvkm:componentspaces\">" +
                         spaces + "</ComponentSpaces></Mechanism>");
    }
};

const char* const kEmptySections = "<Positions/><Scalars/><Elements/><Couplings/><Connections/>";

}  // namespace

TEST_F(ComponentSpaceTest, DeletedSpaceNullsItsReferencesAndRestartsTheNumbers) {
    TrackedRef<ComponentSpace> second = manager->createComponentSpace("");
    TrackedRef<Scalar> scalar = second->createScalar("", TrackedRef<Param>(), 1.5);
    EXPECT_EQ(space->getId(), "cspace1");
    EXPECT_EQ(second->getId(), "cspace2");
    EXPECT_EQ(scalar->getId(), "scalar1");
    EXPECT_EQ(manager->getComponentSpace("cspace2").get(), second.get());
    EXPECT_EQ(manager->getComponentSpaceByNumber(2).get(), second.get());

    OwnerPtr<ComponentSpace>(manager->getComponentSpace("cspace2")).reset();
    EXPECT_FALSE(second);
    EXPECT_FALSE(scalar);   // a scalar no parameter claimed goes with its space
    EXPECT_FALSE(manager->getComponentSpace("cspace2"));
    EXPECT_EQ(manager->createComponentSpace("")->getId(), "cspace1");
    EXPECT_EQ(manager->getComponentSpace("cspace1").get(), space.get());   // the first of that id
}

TEST_F(ComponentSpaceTest, FactoryReferencesReadNullAfterTheManagerIsGone) {
    TrackedRef<Position> position = space->createPosition("p", TrackedRef<Point>(), 1, 2);
    Mechanism other("other");
    TrackedRef<ComponentSpace> otherSpace = other.obtainComponentSpaceManager()->createComponentSpace("");
    TrackedRef<Position> otherPosition = otherSpace->createPosition("", TrackedRef<Point>(), 3, 4);
    { OwnerPtr<ComponentSpaceManager> owned(other.getComponentSpaceManager()); }
    EXPECT_FALSE(otherSpace);
    EXPECT_FALSE(otherPosition);
    EXPECT_TRUE(position);
}

namespace {

// Each owning list of a space keeps its kinds in order, equal kinds in the order they came;
// an entry above the list's highest kind is passed over, never inserted before.
struct GroupingCase {
    const char* name;
    std::vector<int> kinds;   // in the order of creation
    int highestKind;
    const char* listed;       // the list, each object named by its place in the creation order
};
void PrintTo(const GroupingCase& c, std::ostream* out) { *out << c.name; }

const GroupingCase kGroupingCases[] = {
    {"wheel_bar_wheel", {WheelKind, BarKind, WheelKind}, LastElementKind, "1 0 2 "},
    {"rigid_then_swivel", {RigidJointKind, SwivelJointKind}, LastCouplingKind, "1 0 "},
    {"all_connections_backwards",
     {CamConnectionKind, CouplingConnectionKind, GearRackConnectionKind, WheelConnectionKind, LineConnectionKind,
      PointConnectionKind, PointBarStopperKind},
     LastConnectionKind, "6 5 4 3 2 1 0 "},
    {"equal_kinds_keep_their_order", {SpringKind, BarKind, SpringKind, BarKind}, LastElementKind, "1 3 0 2 "},
    {"above_the_highest_kind_is_passed_over", {99, CamdiscKind, BarKind}, LastElementKind, "0 2 1 "},
};

// Stands in for an element, coupling or connection of the given kind.
class Member : public MetaObject {
public:
    Member(int code, const std::string& id) : MetaObject(id) { kind = code; }
};
class GroupingTest : public ::testing::TestWithParam<GroupingCase> {};
}  // namespace

TEST_P(GroupingTest, KeepsKindsInOrder) {
    OwnerList<MetaObject> list;
    int place = 0;
    for (int code : GetParam().kinds)
        insertGrouped<MetaObject>(list, new Member(code, std::to_string(place++)), GetParam().highestKind);
    std::string listed;
    for (const TrackedRef<MetaObject>& entry : list) listed += entry->getId() + " ";
    EXPECT_EQ(listed, GetParam().listed);
}

INSTANTIATE_TEST_SUITE_P(Table, GroupingTest, ::testing::ValuesIn(kGroupingCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ComponentSpaceTest, ReadsTheSectionInFileOrder) {
    DOMElement* root = parseSection(
        "<ComponentSpace id=\"main\" type=\"spatial\"><Connections/><Elements/><Couplings/>"
        "<Scalars><Scalar id=\"a\" value=\"1\"/><Scalar id=\"b\" value=\"2\"/></Scalars>"
        "<Positions><Position id=\"p\" x=\"1\" y=\"2\"/></Positions></ComponentSpace>"
        "<ComponentSpace type=\"planar\">" +
        std::string(kEmptySections) + "</ComponentSpace>");
    ComponentSpaceManager read(TrackedRef<MetaObject>(&mechanism), root, false);
    ASSERT_EQ(xmlReadError, 0);
    TrackedRef<ComponentSpace> main = read.getComponentSpace("main");
    ASSERT_TRUE(main);
    EXPECT_EQ(main->getType(), "spatial");
    EXPECT_EQ(main->getScalar("b")->getValue(), 2);
    EXPECT_EQ(refCast<Position>(findChildById(*main, "p"))->getY(), 2);
    // Without an id a space keeps its default one.
    EXPECT_TRUE(read.getComponentSpace("cspace3"));
}

namespace {

struct SectionFailureCase {
    const char* name;
    const char* spaces;    // the content of "ComponentSpaces"
    const char* message;   // on the error stream
};
void PrintTo(const SectionFailureCase& c, std::ostream* out) { *out << c.name; }

const SectionFailureCase kSectionFailureCases[] = {
    {"no_component_space", "", "An error occured while creating the ComponentSpaceManager cspaces from XML.\n"},
    {"no_type", "<ComponentSpace id=\"s\"><Positions/><Scalars/><Elements/><Couplings/><Connections/></ComponentSpace>",
     "An error occured while creating the ComponentSpace s from XML.\n"
     "An error occured while creating the ComponentSpaceManager cspaces from XML.\n"},
    {"no_positions",
     "<ComponentSpace id=\"s\" type=\"planar\"><Scalars/><Elements/><Couplings/><Connections/></ComponentSpace>",
     "An error occured while creating the ComponentSpace s from XML.\n"
     "An error occured while creating the ComponentSpaceManager cspaces from XML.\n"},
    {"no_connections",
     "<ComponentSpace id=\"s\" type=\"planar\"><Positions/><Scalars/><Elements/><Couplings/></ComponentSpace>",
     "An error occured while creating the ComponentSpace s from XML.\n"
     "An error occured while creating the ComponentSpaceManager cspaces from XML.\n"},
};

class SectionFailureTest : public ComponentSpaceTest, public ::testing::WithParamInterface<SectionFailureCase> {};

}  // namespace

TEST_P(SectionFailureTest, FailsWithTheConstructionMessages) {
    DOMElement* root = parseSection(GetParam().spaces);
    testing::internal::CaptureStderr();
    ComponentSpaceManager read(TrackedRef<MetaObject>(&mechanism), root, false);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), GetParam().message);
    EXPECT_EQ(xmlReadError, 1);
}

INSTANTIATE_TEST_SUITE_P(Table, SectionFailureTest, ::testing::ValuesIn(kSectionFailureCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ComponentSpaceTest, ReadingStopsAtTheFirstFailedObjectButKeepsIt) {
    DOMElement* root = parseSection("<ComponentSpace id=\"s\" type=\"planar\"><Positions>"
                                    "<Position id=\"p1\" x=\"1\"/><Position id=\"p2\" x=\"1\" y=\"2\"/>"
                                    "</Positions><Scalars/><Elements/><Couplings/><Connections/></ComponentSpace>");
    testing::internal::CaptureStderr();
    ComponentSpaceManager read(TrackedRef<MetaObject>(&mechanism), root, false);
    testing::internal::GetCapturedStderr();
    TrackedRef<ComponentSpace> s = read.getComponentSpace("s");
    ASSERT_TRUE(s);
    EXPECT_TRUE(findChildById(*s, "p1"));
    EXPECT_FALSE(findChildById(*s, "p2"));
}

TEST_F(ComponentSpaceTest, StrictWriteWithoutNamespaceFails) {
    manager->setNamespace("");
    DOMElement* root = newOutputRoot();
    testing::internal::CaptureStderr();
    EXPECT_EQ(manager->writeXml(root, false), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "ComponentSpaceManager write error: No namespace provided.\n");

    xmlWriteError = 0;
    DOMElement* lenientRoot = newOutputRoot();
    EXPECT_EQ(manager->writeXml(lenientRoot, true), 0);
    EXPECT_TRUE(child(child(lenientRoot, "ComponentSpaces"), "ComponentSpace"));
}

TEST_F(ComponentSpaceTest, WritesEverySectionAlsoWhenEmpty) {
    DOMElement* root = newOutputRoot();
    ASSERT_EQ(manager->writeXml(root, false), 0);
    DOMElement* written = child(child(root, "ComponentSpaces"), "ComponentSpace");
    ASSERT_NE(written, nullptr);
    EXPECT_EQ(attribute(written, "id"), "cspace1");
    EXPECT_EQ(attribute(written, "type"), "planar");
    for (const char* section : {"Positions", "Scalars", "Elements", "Couplings", "Connections"})
        EXPECT_TRUE(child(written, section)) << section;
}

// Ids may repeat in a file read without schema: a lookup gives the first listed object of an
// id, and the next one once the first has left the list, whether deleted or given back.
TEST_F(ComponentSpaceTest, LookupsGiveTheFirstListedOfAnIdAlsoAfterItLeaves) {
    TrackedRef<Scalar> firstA = space->createScalar("a", TrackedRef<Param>(), 1);
    TrackedRef<Scalar> b = space->createScalar("b", TrackedRef<Param>(), 2);
    TrackedRef<Scalar> secondA = space->createScalar("a", TrackedRef<Param>(), 3);
    TrackedRef<Position> firstP = space->createPosition("p", TrackedRef<Point>(), 1, 0);
    TrackedRef<Position> secondP = space->createPosition("p", TrackedRef<Point>(), 2, 0);
    EXPECT_EQ(space->getScalar("a").get(), firstA.get());
    EXPECT_EQ(findChildById(*space, "p").get(), firstP.get());

    OwnerPtr<Scalar>(firstA).reset();
    OwnerPtr<Position>(firstP).reset();
    EXPECT_EQ(space->getScalar("a").get(), secondA.get());
    EXPECT_EQ(space->getScalar("b").get(), b.get());
    EXPECT_EQ(findChildById(*space, "p").get(), secondP.get());

    OwnerPtr<Scalar> givenBack(secondA);   // out of the list but alive, as a parameter keeps it
    EXPECT_EQ(space->removeScalar(TrackedRef<Scalar>(secondA)), 3);
    EXPECT_FALSE(space->getScalar("a"));
    EXPECT_EQ(space->createScalar("a", TrackedRef<Param>(), 4)->getValue(), 4);
    EXPECT_EQ(space->getScalar("a")->getValue(), 4);
}

// Elements and couplings that share an id are found as the list holds them, also when a later
// one went in before an earlier one, and the next takes over when the first is deleted.
TEST_F(ComponentSpaceTest, LooksUpTheFirstListedOfAnId) {
    TrackedRef<Wheel> wheel = space->createWheel("x", 0, 0, 1);
    TrackedRef<Bar> bar = space->createBar("x", 0, 0, 1, 1);   // bars stand before wheels
    RefList<Element> listed;
    space->getElements(listed);
    ASSERT_EQ(listed.front().getObject(), bar.getObject());
    EXPECT_EQ(space->getElement("x").getObject(), bar.getObject());
    OwnerPtr<Bar>(bar).reset();
    EXPECT_EQ(space->getElement("x").getObject(), wheel.getObject());

    TrackedRef<SlidingJoint> sliding = space->createSlidingJoint("j", 0, 0);
    TrackedRef<SwivelJoint> swivel = space->createSwivelJoint("j", 0, 0);   // swivel joints first
    EXPECT_EQ(space->getCoupling("j").getObject(), swivel.getObject());
    EXPECT_FALSE(space->getCoupling("none"));
}
