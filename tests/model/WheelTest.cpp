// tests/model/WheelTest.cpp
//
// Wheels: made from values a wheel is its centre "pt1", the horizontal line through it and its
// radius; read from a file it needs a line and some parameter, and takes the last radius it
// finds. Any element answers for its line and its sizing parameter without a cast, and a wheel's
// line, unlike a bar's, is no axis.
#include "model/Wheel.h"

#include "model/Connection.h"
#include "model/Coupling.h"
#include "model/Line.h"
#include "model/Point.h"
#include "model/Position.h"

#include "ElementFragmentFixture.h"

#include <cstring>
#include <utility>

using namespace VARNSDK;
using namespace VARNSDK::COMPONENTSPACES;
using kelo::test::ElementFragmentFixture;
using kelo::test::valueOf;

namespace {

// pos1 = (2, 3); s1, s2 a line (dir 0, offs -3); s3, s4 two radii.
const std::string kValues = "<Position id=\"pos1\" x=\"2\" y=\"3\"/><Scalar id=\"s1\" value=\"0\"/>"
                            "<Scalar id=\"s2\" value=\"-3\"/><Scalar id=\"s3\" value=\"0.5\"/>"
                            "<Scalar id=\"s4\" value=\"0.75\"/>";
const std::string kPoint = "<Point id=\"w1.pt1\" posRef=\"pos1\" fixed=\"false\"/>";
const std::string kLine = "<Line id=\"w1.line\" fixed=\"false\"><Param id=\"w1.line.dir\" scalarRef=\"s1\" "
                          "fixed=\"false\"/><Param id=\"w1.line.offs\" scalarRef=\"s2\" fixed=\"false\"/></Line>";
const std::string kRadius = "<Param id=\"w1.radius\" scalarRef=\"s3\" fixed=\"false\"/>";

class WheelTest : public ElementFragmentFixture {};

}  // namespace

// Made from values, the line through the centre (2, 3) has direction 0 and offset 3, as a
// coupling's line has.
TEST_F(WheelTest, WheelFromValuesHasCentreLineAndRadius) {
    space->createBar("", 0, 0, 1, 0);   // the element counter runs over every kind
    TrackedRef<Wheel> wheel = space->createWheel("", 2, 3, 0.5);
    EXPECT_EQ(wheel->getId(), "wheel2");
    EXPECT_EQ(wheel->getTypeName(), "Wheel");
    EXPECT_EQ(wheel->getTypeName(1), "Element");
    TrackedRef<ElementPoint> centre = wheel->getPt1();
    EXPECT_EQ(centre->getNumber(), 1);
    EXPECT_EQ(centre->getPositionRef()->getX(), 2);
    EXPECT_EQ(centre->getPositionRef()->getY(), 3);
    EXPECT_FALSE(wheel->getPt2());
    EXPECT_EQ(valueOf(wheel->getMainParam()), 0.5);
    EXPECT_EQ(valueOf(wheel->getLine()->getDirectionRef()), 0);
    EXPECT_EQ(valueOf(wheel->getLine()->getOffsetRef()), 3);

    // Through the element interface: the line and the radius, but no axis.
    const Element& element = *wheel;
    EXPECT_EQ(element.getLine().get(), wheel->getLine().get());
    EXPECT_EQ(element.getMainParam().get(), wheel->findParam("radius").get());
    EXPECT_FALSE(element.getAxis());
}

struct WheelFindParamCase {
    const char* name;
    const char* query;
    const char* expect;   // "radius", "dir", "offs" or "" for none
};
const WheelFindParamCase kWheelFindParamCases[] = {
    {"radius", "radius", "radius"}, {"empty_name", "", "radius"}, {"dir", "dir", "dir"},
    {"offs", "offs", "offs"},       {"line_dir", "line.dir", ""}, {"length", "length", ""},
};

class WheelFindParamTest : public WheelTest, public ::testing::WithParamInterface<WheelFindParamCase> {};

TEST_P(WheelFindParamTest, FindsTheNamedParameter) {
    TrackedRef<Wheel> wheel = space->createWheel("", 2, 3, 0.5);
    const std::string expect = GetParam().expect;
    const Param* want = expect == "radius" ? wheel->getMainParam().get()
                        : expect == "dir"  ? wheel->getLine()->getDirectionRef().get()
                        : expect == "offs" ? wheel->getLine()->getOffsetRef().get()
                                           : nullptr;
    EXPECT_EQ(wheel->findParam(GetParam().query).get(), want);
}

INSTANTIATE_TEST_SUITE_P(Table, WheelFindParamTest, ::testing::ValuesIn(kWheelFindParamCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WheelTest, ReadsTheLastRadiusAndWritesCentreLineRadius) {
    DOMElement* element =
        readFragment("Wheel", kValues + "<Wheel id=\"w1\" fixed=\"true\">" + kPoint + kLine + kRadius +
                                  "<Param id=\"other.radius\" scalarRef=\"s4\" fixed=\"false\"/></Wheel>");
    TrackedRef<Wheel> wheel = space->createWheelFromXml(element, false);
    ASSERT_EQ(xmlReadError, 0);
    EXPECT_TRUE(wheel->isFixed());
    EXPECT_EQ(valueOf(wheel->getMainParam()), 0.75);
    EXPECT_EQ(valueOf(wheel->getLine()->getOffsetRef()), -3);

    DOMElement* root = newOutputRoot();
    ASSERT_EQ(wheel->writeXml(root, false), 0);
    DOMElement* written = child(root, "Wheel");
    EXPECT_EQ(attribute(written, "fixed"), "true");
    EXPECT_EQ(childIds(written, "Point"), "w1.pt1");
    EXPECT_EQ(childIds(written, "Line"), "w1.line");
    EXPECT_EQ(childIds(written, "Param"), "w1.radius");
}

struct WheelReadCase {
    const char* name;
    const char* children;
    int result;
    const char* message;
};
const WheelReadCase kWheelReadCases[] = {
    {"no_line", "POINT RADIUS", 1, "An error occured while creating the Wheel w1 from XML.\n"},
    {"no_param", "POINT LINE", 1, "An error occured while creating the Wheel w1 from XML.\n"},
    {"no_centre",
     "<Point id=\"w1.pt2\" posRef=\"pos1\" fixed=\"false\"/> LINE RADIUS", 1,
     "Wheel w1 must have a Point named: <ElementName>.pt1\nAn error occured while creating the Wheel w1 from XML.\n"},
    // Some other parameter is enough to read; the wheel then lacks its radius.
    {"no_radius", "POINT LINE <Param id=\"w1.size\" scalarRef=\"s4\" fixed=\"false\"/>", 0, ""},
};

class WheelReadTest : public WheelTest, public ::testing::WithParamInterface<WheelReadCase> {};

TEST_P(WheelReadTest, ReadsOrFailsWithTheMessages) {
    std::string children = GetParam().children;
    for (auto [mark, text] : {std::pair{"POINT", kPoint}, {"LINE", kLine}, {"RADIUS", kRadius}})
        if (std::size_t at = children.find(mark); at != std::string::npos)
            children.replace(at, std::strlen(mark), text);
    DOMElement* element = readFragment("Wheel", kValues + "<Wheel id=\"w1\" fixed=\"false\">" + children + "</Wheel>");
    testing::internal::CaptureStderr();
    TrackedRef<Wheel> wheel = space->createWheelFromXml(element, false);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), GetParam().message);
    EXPECT_EQ(xmlReadError, GetParam().result);
    // Without its line or radius a wheel is not written strictly.
    if (!wheel->getLine() || !wheel->getMainParam()) {
        EXPECT_EQ(wheel->writeXml(newOutputRoot(), false), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, WheelReadTest, ::testing::ValuesIn(kWheelReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A line that a line connection names stays; an unconnected one goes, with its scalars.
TEST_F(WheelTest, PruneDropsOnlyAnUnconnectedLine) {
    TrackedRef<Wheel> connected = space->createWheel("", 0, 0, 1);
    TrackedRef<Wheel> loose = space->createWheel("", 5, 0, 1);
    TrackedRef<SlidingJoint> joint = space->createSlidingJoint("", 0, 0);
    space->createLineConnection("", connected->getLine(), joint->getLineRef());
    TrackedRef<Scalar> looseDirection = loose->getLine()->getDirectionRef()->getScalarRef();

    connected->pruneUnusedParts();
    loose->pruneUnusedParts();
    EXPECT_TRUE(connected->getLine());
    EXPECT_FALSE(loose->getLine());
    EXPECT_FALSE(looseDirection);
    EXPECT_TRUE(loose->getMainParam());
    EXPECT_FALSE(loose->findParam("dir"));
}

// Deleting a wheel takes its position and its three scalars out of the space.
TEST_F(WheelTest, DeletedWheelLeavesNothingBehind) {
    TrackedRef<Wheel> wheel = space->createWheel("", 2, 3, 0.5);
    TrackedRef<Position> centre = wheel->getPt1()->getPositionRef();
    TrackedRef<Param> radius = wheel->getMainParam();
    OwnerPtr<Wheel>(wheel).reset();
    EXPECT_FALSE(wheel);
    EXPECT_FALSE(centre);
    EXPECT_FALSE(radius);
    for (const char* scalar : {"scalar1", "scalar2", "scalar3"}) EXPECT_FALSE(space->getScalar(scalar)) << scalar;
    RefList<Element> listed;
    space->getElements(listed);
    EXPECT_TRUE(listed.empty());
}
