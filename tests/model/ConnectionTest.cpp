// tests/model/ConnectionTest.cpp
//
// Connections: the factories name and group them; every kind writes its ends as ids or as
// "<owner>.<part>"; the readers resolve those ids in the space and accept only an end of the
// kind the attribute names. A missing id, a missing part or an object of another kind is an
// unresolved end: the reference message, and the read fails.
#include "model/Connection.h"

#include "model/Camdisc.h"
#include "model/Coupling.h"
#include "model/Line.h"
#include "model/LineSegElement.h"
#include "model/Point.h"
#include "model/Wheel.h"

#include "ElementFragmentFixture.h"

#include <functional>
#include <map>

using namespace VARNSDK;
using namespace VARNSDK::COMPONENTSPACES;
using kelo::test::ElementFragmentFixture;

namespace {

// The space every test starts from: bar b1 from (0, 0) to (4, 0); wheels w1 at the origin and
// w2 at (3, 0); joints swj1, slj2, rgj3; cam disc c1; and a swivel joint that is also named b1.
class ConnectionTest : public ElementFragmentFixture {
protected:
    // The creation order is part of the fixture: the joints without an id share one running
    // number, which gives swj1, slj2 and rgj3. The tests and tables below spell these names out,
    // so a joint added ahead of them would change the expected texts.
    void SetUp() override {
        ElementFragmentFixture::SetUp();
        bar = space->createBar("b1", 0, 0, 4, 0);
        wheel1 = space->createWheel("w1", 0, 0, 1);
        wheel2 = space->createWheel("w2", 3, 0, 2);
        swivel = space->createSwivelJoint("", 0, 0);
        sliding = space->createSlidingJoint("", 4, 0);
        rigid = space->createRigidJoint("", 3, 0);
        // Made last and with an explicit id, so it leaves the names of the three joints above
        // alone. It shares its id with the bar, which lets the tests see whether a reference is
        // looked up among the elements or the couplings.
        space->createSwivelJoint("b1", 9, 9);
        // The cam disc is read from a fragment that also holds the position and the two scalars
        // its point and line refer to.
        space->createCamdiscFromXml(
            readFragment("Camdisc", "<Position id=\"cpos\" x=\"0\" y=\"0\"/><Scalar id=\"cs1\" value=\"0\"/>"
                                    "<Scalar id=\"cs2\" value=\"0\"/><Camdisc id=\"c1\" fixed=\"false\">"
                                    "<Point id=\"c1.pt1\" posRef=\"cpos\" fixed=\"false\"/><Line id=\"c1.line\" "
                                    "fixed=\"false\"><Param id=\"c1.line.dir\" scalarRef=\"cs1\" fixed=\"false\"/>"
                                    "<Param id=\"c1.line.offs\" scalarRef=\"cs2\" fixed=\"false\"/></Line></Camdisc>"),
            false);
        // The read tests compare xmlReadError with their expected result, so it must be 0 before
        // they start. A fatal failure in SetUp keeps the test body from running.
        ASSERT_EQ(xmlReadError, 0);
    }

    // The end's full id below the space ("b1.pt1"); "" for an empty end.
    static std::string endName(const TrackedRef<MetaObject>& end) {
        // Cuts off the 21 characters of "mech.cspaces.cspace1.", so "mech.cspaces.cspace1.b1.pt1"
        // becomes "b1.pt1". The end must lie in that space, as substr throws when the start is
        // beyond the end of the text.
        return end ? end->getFullId().substr(std::string("mech.cspaces.cspace1.").size()) : "";
    }

    // These references do not own their objects; the space does. When a test deletes an object
    // through an OwnerPtr, the reference here reads null.
    TrackedRef<Bar> bar;
    TrackedRef<Wheel> wheel1, wheel2;
    TrackedRef<SwivelJoint> swivel;
    TrackedRef<SlidingJoint> sliding;
    TrackedRef<RigidJoint> rigid;
};

}  // namespace

// The connections are made in an order that differs from the order of the kinds, so that numbering
// and grouping can be told apart.
TEST_F(ConnectionTest, FactoriesNameConnectionsAndGroupThemByKind) {
    TrackedRef<WheelConnection> wheels = space->createWheelConnection("", wheel1, wheel2, 1);
    TrackedRef<PointConnection> point = space->createPointConnection("", bar->getPt1(), swivel->getPointRef());
    TrackedRef<LineConnection> line = space->createLineConnection("", bar->getLine(), sliding->getLineRef());
    TrackedRef<CouplingConnection> couplings = space->createCouplingConnection("", swivel, rigid);
    TrackedRef<GearRackConnection> gear = space->createGearRackConnection("", wheel2, bar);
    // All kinds draw from one counter: the number tells the order of creation and the prefix the
    // kind.
    EXPECT_EQ(wheels->getId(), "wheelcon1");
    EXPECT_EQ(point->getId(), "pointcon2");
    EXPECT_EQ(line->getId(), "linecon3");
    EXPECT_EQ(couplings->getId(), "couplingcon4");
    EXPECT_EQ(gear->getId(), "gearrackcon5");
    // For a line connection the first argument is the element's end and the second the coupling's
    // end.
    EXPECT_EQ(line->getElementLine().get(), bar->getLine().get());
    EXPECT_EQ(line->getCouplingLine().get(), sliding->getLineRef().get());

    RefList<Connection> listed;
    space->getConnections(listed);
    std::string order;
    for (const TrackedRef<Connection>& connection : listed) order += connection->getId() + " ";
    // The list follows the kinds and not the numbers: wheelcon1 was made first but stands third,
    // after the point and the line connection.
    EXPECT_EQ(order, "pointcon2 linecon3 wheelcon1 gearrackcon5 couplingcon4 ");
}

// The two numbers index the joints array in the test below, so its order and the meaning given
// here have to change together.
struct RoleCase {
    const char* name;
    int first;    // 0 swivel, 1 sliding, 2 rigid
    int second;
    const char* role;
};
// The role depends on the pair of kinds and not on which joint comes first, as the first two rows
// show. For a pair without a name of its own, such as two swivel joints, it is empty.
const RoleCase kRoleCases[] = {
    {"sliding_swivel", 1, 0, "SlidingSwivelJoint"},   {"swivel_sliding", 0, 1, "SlidingSwivelJoint"},
    {"rigid_sliding", 2, 1, "SlidingRigidJoint"},     {"rigid_swivel", 2, 0, "SwivelingRigidJoint"},
    {"two_swivel_joints", 0, 0, ""},
};

class CouplingRoleTest : public ConnectionTest, public ::testing::WithParamInterface<RoleCase> {};

TEST_P(CouplingRoleTest, RoleNamesThePairOfKinds) {
    // The order must match the numbers in RoleCase: 0 swivel, 1 sliding, 2 rigid.
    const TrackedRef<Coupling> joints[] = {swivel, sliding, rigid};
    TrackedRef<CouplingConnection> connection =
        space->createCouplingConnection("", joints[GetParam().first], joints[GetParam().second]);
    EXPECT_EQ(connection->getRole(), GetParam().role);
    // Written also when empty.
    DOMElement* root = newOutputRoot();
    // The helper attribute gives "(none)" when there is no such attribute, so an expected ""
    // checks that the role is present and empty. A reader depends on this: the row "role_missing"
    // below fails without the attribute.
    ASSERT_EQ(connection->writeXml(root, false), 0);
    EXPECT_EQ(attribute(child(root, "CouplingConnection"), "role"), GetParam().role);
}

// The case name becomes part of the test name, so it must be unique in the table and consist of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, CouplingRoleTest, ::testing::ValuesIn(kRoleCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The ids are given explicitly here, so the expected texts do not depend on the numbering.
TEST_F(ConnectionTest, EachKindWritesItsEnds) {
    space->createPointConnection("pc", bar->getPt2(), swivel->getPointRef());
    space->createLineConnection("lc", bar->getLine(), sliding->getLineRef());
    space->createWheelConnection("wc", wheel1, wheel2, 1);
    space->createGearRackConnection("gc", wheel2, bar);
    DOMElement* root = newOutputRoot();
    RefList<Connection> listed;
    space->getConnections(listed);
    for (const TrackedRef<Connection>& connection : listed) ASSERT_EQ(connection->writeXml(root, false), 0);

    // Joins the id and the named attributes of the element with this tag into one text. It looks
    // the element up by tag alone, which is enough because the test makes one connection of a
    // kind.
    auto attributes = [&](const char* tag, std::initializer_list<const char*> names) {
        std::string text = attribute(child(root, tag), "id");
        for (const char* name : names) text += " " + attribute(child(root, tag), name);
        return text;
    };
    // Ends that are parts are written with their owner, as in "b1.pt2", while whole wheels and
    // bars are written by their plain id. The wheel connection's direction 1 becomes the word
    // "different".
    EXPECT_EQ(attributes("PointConnection", {"elementPointRef", "couplingPointRef"}), "pc b1.pt2 swj1.pt");
    EXPECT_EQ(attributes("LineConnection", {"elementLineRef", "couplingLineRef"}), "lc b1.line slj2.line");
    EXPECT_EQ(attributes("WheelConnection", {"wheel1Ref", "wheel2Ref", "direction"}), "wc w1 w2 different");
    EXPECT_EQ(attributes("GearRackConnection", {"wheelRef", "barRef"}), "gc w2 b1");
}

// The tag does two jobs: it picks the element out of the fragment and the factory that reads it.
// The result is the expected xmlReadError, and the message is the complete text on the error
// stream, "" for a read that succeeds.
struct ConnectionReadCase {
    const char* name;
    const char* tag;
    const char* text;
    int result;
    const char* message;
    const char* first;    // the first end below the space, "" when empty
    const char* second;
};
// An end that names the wrong object leaves the other one readable, but a missing attribute stops
// the attributes after it: "wheel_attribute_missing" gives w2 and "same", yet both are reported as
// if empty. The reading order decides what survives: in "role_missing" both ends are already
// resolved when the role is found absent. The message about the failed creation comes last, after
// those on its cause.
const ConnectionReadCase kConnectionReadCases[] = {
    {"point", "PointConnection",
     "<PointConnection id=\"pc1\" elementPointRef=\"b1.pt2\" couplingPointRef=\"swj1.pt\"/>", 0, "", "b1.pt2",
     "swj1.pt"},
    // The part after the coupling's id is not looked at: a coupling has one point.
    {"coupling_point_any_text", "PointConnection",
     "<PointConnection id=\"pc1\" elementPointRef=\"b1.pt1\" couplingPointRef=\"slj2.whatever\"/>", 0, "", "b1.pt1",
     "slj2.pt"},
    {"element_point_missing", "PointConnection",
     "<PointConnection id=\"pc1\" elementPointRef=\"b1.pt7\" couplingPointRef=\"swj1.pt\"/>", 1,
     "Reference elementPointRef=b1.pt7 of PointConnection pc1 not found.\n"
     "An error occured while creating the PointConnection pc1 from XML.\n",
     "", "swj1.pt"},
    // An owner that names no element stops the read: the second end is not read.
    {"element_point_owner_missing", "PointConnection",
     "<PointConnection id=\"pc1\" elementPointRef=\"swj1.pt\" couplingPointRef=\"swj1.pt\"/>", 1,
     "Reference elementPointRef=swj1.pt of PointConnection pc1 not found.\n"
     "An error occured while creating the PointConnection pc1 from XML.\n",
     "", ""},
    {"line", "LineConnection", "<LineConnection id=\"lc1\" elementLineRef=\"b1.x\" couplingLineRef=\"slj2.line\"/>", 0,
     "", "b1.line", "slj2.line"},
    // A wheel's line is no axis.
    {"element_line_of_wheel", "LineConnection",
     "<LineConnection id=\"lc1\" elementLineRef=\"w1.line\" couplingLineRef=\"slj2.line\"/>", 1,
     "Reference elementLineRef=w1.line of LineConnection lc1 not found.\n"
     "An error occured while creating the LineConnection lc1 from XML.\n",
     "", "slj2.line"},
    {"wheels", "WheelConnection", "<WheelConnection id=\"wc1\" wheel1Ref=\"w1\" wheel2Ref=\"w2\" direction=\"same\"/>",
     0, "", "w1", "w2"},
    // The rest of the element is read all the same.
    {"wheel_missing", "WheelConnection",
     "<WheelConnection id=\"wc1\" wheel1Ref=\"w9\" wheel2Ref=\"w2\" direction=\"same\"/>", 1,
     "Reference wheel1Ref=w9 of WheelConnection wc1 not found.\n"
     "An error occured while creating the WheelConnection wc1 from XML.\n",
     "", "w2"},
    {"wheel_names_a_bar", "WheelConnection",
     "<WheelConnection id=\"wc1\" wheel1Ref=\"w1\" wheel2Ref=\"b1\" direction=\"same\"/>", 1,
     "Reference wheel2Ref=b1 of WheelConnection wc1 not found.\n"
     "An error occured while creating the WheelConnection wc1 from XML.\n",
     "w1", ""},
    {"wheel_attribute_missing", "WheelConnection", "<WheelConnection id=\"wc1\" wheel2Ref=\"w2\" direction=\"same\"/>",
     1,
     "Reference wheel1Ref= of WheelConnection wc1 not found.\nReference wheel2Ref= of WheelConnection wc1 not found.\n"
     "Unknown direction type!\nAn error occured while creating the WheelConnection wc1 from XML.\n",
     "", ""},
    {"direction_in_other_case", "WheelConnection",
     "<WheelConnection id=\"wc1\" wheel1Ref=\"w1\" wheel2Ref=\"w2\" direction=\"Same\"/>", 1,
     "Unknown direction type!\nAn error occured while creating the WheelConnection wc1 from XML.\n", "w1", "w2"},
    {"gear_rack", "GearRackConnection", "<GearRackConnection id=\"gc1\" wheelRef=\"w2\" barRef=\"b1\"/>", 0, "", "w2",
     "b1"},
    {"rack_names_a_wheel", "GearRackConnection", "<GearRackConnection id=\"gc1\" wheelRef=\"w2\" barRef=\"w1\"/>", 1,
     "Reference barRef=w1 of GearRackConnection gc1 not found.\n"
     "An error occured while creating the GearRackConnection gc1 from XML.\n",
     "w2", ""},
    {"couplings_any_role", "CouplingConnection",
     "<CouplingConnection id=\"cc1\" coupling1Ref=\"swj1\" coupling2Ref=\"rgj3\" role=\"any text\"/>", 0, "", "swj1",
     "rgj3"},
    {"coupling_names_an_element", "CouplingConnection",
     "<CouplingConnection id=\"cc1\" coupling1Ref=\"w1\" coupling2Ref=\"rgj3\" role=\"\"/>", 1,
     "Reference coupling1Ref=w1 of CouplingConnection cc1 not found.\n"
     "An error occured while creating the CouplingConnection cc1 from XML.\n",
     "", "rgj3"},
    {"role_missing", "CouplingConnection",
     "<CouplingConnection id=\"cc1\" coupling1Ref=\"swj1\" coupling2Ref=\"rgj3\"/>", 1,
     "An error occured while creating the CouplingConnection cc1 from XML.\n", "swj1", "rgj3"},
    {"cam", "CamConnection", "<CamConnection id=\"cam1\" camdiscRef=\"c1\" wheelRef=\"w2\"/>", 0, "", "c1", "w2"},
    {"cam_disc_names_a_wheel", "CamConnection", "<CamConnection id=\"cam1\" camdiscRef=\"w1\" wheelRef=\"w2\"/>", 1,
     "Reference camdiscRef=w1 of CamConnection cam1 not found.\n"
     "An error occured while creating the CamConnection cam1 from XML.\n",
     "", "w2"},
    // b1 names the bar and a joint: the element's point wins.
    {"stopper_on_element_point", "PointBarStopper", "<PointBarStopper id=\"ps1\" pointRef=\"b1.pt1\" barRef=\"b1\"/>",
     0, "", "b1.pt1", "b1"},
    {"stopper_on_coupling_point", "PointBarStopper",
     "<PointBarStopper id=\"ps1\" pointRef=\"swj1.pt\" barRef=\"b1\"/>", 0, "", "swj1.pt", "b1"},
    // The bar is read first; without it the point is not read, and not reported.
    {"stopper_without_bar", "PointBarStopper", "<PointBarStopper id=\"ps1\" pointRef=\"b1.pt1\"/>", 1,
     "Reference barRef= of PointBarStopper ps1 not found.\n"
     "An error occured while creating the PointBarStopper ps1 from XML.\n",
     "", ""},
    {"without_id", "GearRackConnection", "<GearRackConnection wheelRef=\"w2\" barRef=\"b1\"/>", 1,
     "An error occured while creating the Connection from XML.\n"
     "An error occured while creating the GearRackConnection from XML.\n",
     "", ""},
};

class ConnectionReadTest : public ConnectionTest, public ::testing::WithParamInterface<ConnectionReadCase> {};

TEST_P(ConnectionReadTest, ResolvesTheEndsOrFailsWithTheMessages) {
    using Factory = std::function<TrackedRef<Connection>(ComponentSpace&, DOMElement*)>;
    // The lambdas give the factories, whose return types differ, one common signature. The keys
    // must match the tags of the table, since at() throws for a tag that has no entry; a new kind
    // of connection needs a line here as well as its rows.
    const std::map<std::string, Factory> factories = {
        {"PointBarStopper", [](ComponentSpace& s, DOMElement* e) { return s.createPointBarStopperFromXml(e, false); }},
        {"PointConnection", [](ComponentSpace& s, DOMElement* e) { return s.createPointConnectionFromXml(e, false); }},
        {"LineConnection", [](ComponentSpace& s, DOMElement* e) { return s.createLineConnectionFromXml(e, false); }},
        {"WheelConnection", [](ComponentSpace& s, DOMElement* e) { return s.createWheelConnectionFromXml(e, false); }},
        {"GearRackConnection",
         [](ComponentSpace& s, DOMElement* e) { return s.createGearRackConnectionFromXml(e, false); }},
        {"CouplingConnection",
         [](ComponentSpace& s, DOMElement* e) { return s.createCouplingConnectionFromXml(e, false); }},
        {"CamConnection", [](ComponentSpace& s, DOMElement* e) { return s.createCamConnectionFromXml(e, false); }},
    };
    // The fragment is parsed before the capture starts, so the captured text holds just what the
    // factory reports.
    DOMElement* element = readFragment(GetParam().tag, GetParam().text);
    ASSERT_NE(element, nullptr);
    testing::internal::CaptureStderr();
    TrackedRef<Connection> connection = factories.at(GetParam().tag)(*space, element);
    // Fetching the text also ends the capture. The comparison is exact, so an additional message
    // or a different order of messages fails the case too.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), GetParam().message);
    EXPECT_EQ(xmlReadError, GetParam().result);
    // A failed read still returns a connection, with the ends that could be resolved. That is why
    // the ends are checked for the failing rows as well; endName turns an unresolved one into "".
    EXPECT_EQ(endName(connection->getRef1()), GetParam().first);
    EXPECT_EQ(endName(connection->getRef2()), GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(Table, ConnectionReadTest, ::testing::ValuesIn(kConnectionReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

// An end whose object is deleted reads null; the connection then cannot be written.
TEST_F(ConnectionTest, DeletedEndReadsNullAndFailsTheWrite) {
    // Direction 0 is one of the two values that can be written, so the failure below comes from
    // the missing end alone.
    TrackedRef<WheelConnection> connection = space->createWheelConnection("", wheel1, wheel2, 0);
    // The OwnerPtr takes the wheel over and reset destroys it. The connection itself stays in the
    // space, and just the end that referred to this wheel becomes null.
    OwnerPtr<Wheel>(wheel1).reset();
    EXPECT_FALSE(connection->getRef1());
    EXPECT_TRUE(connection->getRef2());
    EXPECT_EQ(connection->writeXml(newOutputRoot(), false), 1);

    // Deleting the connection takes it out of the list of its space, so no entry remains that
    // refers to it.
    OwnerPtr<WheelConnection>(connection).reset();
    RefList<Connection> listed;
    space->getConnections(listed);
    EXPECT_TRUE(listed.empty());
}

// The factory accepts the 2 and getDirection returns it unchanged; it is the write that rejects a
// direction it has no word for.
TEST_F(ConnectionTest, DirectionOtherThanZeroOrOneIsNotWritten) {
    TrackedRef<WheelConnection> connection = space->createWheelConnection("", wheel1, wheel2, 2);
    EXPECT_EQ(connection->getDirection(), 2);
    DOMElement* root = newOutputRoot();
    EXPECT_EQ(connection->writeXml(root, false), 1);
    // "(none)" is what the helper gives when it finds no such attribute, so no made-up text is
    // written for the 2.
    EXPECT_EQ(attribute(child(root, "WheelConnection"), "direction"), "(none)");
}

// The sliding joint's line is an end of both connections, so the answer for it depends on their
// order in the list. "first" was made first and wins, which gives the line of b1.
TEST_F(ConnectionTest, PartnerLineIsTheOtherEndOfTheFirstLineConnection) {
    TrackedRef<Bar> second = space->createBar("b2", 0, 1, 4, 1);
    space->createLineConnection("first", bar->getLine(), sliding->getLineRef());
    space->createLineConnection("second", second->getLine(), sliding->getLineRef());
    EXPECT_EQ(findPartnerLine(sliding->getLineRef()).get(), bar->getLine().get());
    // The search works from either side: an element's line finds the coupling's line just as the
    // reverse does. A line without a line connection, and a null reference, give null.
    EXPECT_EQ(findPartnerLine(second->getLine()).get(), sliding->getLineRef().get());
    EXPECT_FALSE(findPartnerLine(swivel->getLineRef()));
    EXPECT_FALSE(findPartnerLine(TrackedRef<Line>()));
}

// The sliding joint is passed first, so it is printed as coupling1 although its number is the
// higher one; the role is the same as for the reverse order. The first line shows the number 1
// next to the full id, which ends in the explicit "cc".
TEST_F(ConnectionTest, PrintNamesTheConnectionItsEndsAndRole) {
    TrackedRef<CouplingConnection> connection = space->createCouplingConnection("cc", sliding, swivel);
    testing::internal::CaptureStdout();
    connection->print();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "CouplingConnection id: 1 (mech.cspaces.cspace1.cc)\n"
              "  coupling1 (mech.cspaces.cspace1.slj2)\n"
              "  coupling2 (mech.cspaces.cspace1.swj1)\n"
              "  role SlidingSwivelJoint\n");
}
