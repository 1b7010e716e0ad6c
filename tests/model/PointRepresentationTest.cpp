// tests/model/PointRepresentationTest.cpp
//
// Point representations: an element of points only, "pt1" required; written back as its points.
#include "model/PointRepresentation.h"

#include "model/Point.h"

#include "ElementFragmentFixture.h"

using namespace VARNSDK;
using namespace VARNSDK::COMPONENTSPACES;
using kelo::test::ElementFragmentFixture;

namespace {

// Reads PointRepresentation elements through the component space and checks what they answer, what
// they write back and how a read without the first point fails. The shared positions are put in
// front of the element in both tests, because its points name pos1 and pos2 by posRef and each
// reference must find its position.
const std::string kValues = "<Position id=\"pos1\" x=\"1\" y=\"2\"/><Position id=\"pos2\" x=\"3\" y=\"4\"/>";

class PointRepresentationTest : public ElementFragmentFixture {};

}  // namespace

TEST_F(PointRepresentationTest, ReadsAndWritesItsPoints) {
    DOMElement* element = readFragment(
        "PointRepresentation", kValues + "<PointRepresentation id=\"r1\" fixed=\"false\">"
                                         "<Point id=\"r1.pt1\" posRef=\"pos1\" fixed=\"false\"/>"
                                         "<Point id=\"r1.pt5\" posRef=\"pos2\" fixed=\"true\"/></PointRepresentation>");
    TrackedRef<PointRepresentation> points = space->createPointRepresentationFromXml(element, false);
    ASSERT_EQ(xmlReadError, 0);
    EXPECT_EQ(points->getTypeName(), "PointRepresentation");
    // The number comes from the order of reading, not from the digits in the name: pt5 is the
    // second Point of the element, so it gets 2.
    EXPECT_EQ(points->findPoint("pt5")->getNumber(), 2);
    EXPECT_FALSE(points->getLine());
    // The empty name finds nothing here, as there is no main parameter it could stand for.
    EXPECT_FALSE(points->findParam(""));

    DOMElement* root = newOutputRoot();
    ASSERT_EQ(points->writeXml(root, false), 0);
    EXPECT_EQ(childIds(child(root, "PointRepresentation"), "Point"), "r1.pt1 r1.pt5");
}

TEST_F(PointRepresentationTest, WithoutFirstPointFailsWithItsMessages) {
    const std::string onlySecond = "<PointRepresentation id=\"r1\" fixed=\"false\">"
                                   "<Point id=\"r1.pt2\" posRef=\"pos1\" fixed=\"false\"/></PointRepresentation>";
    DOMElement* element = readFragment("PointRepresentation", kValues + onlySecond);
    testing::internal::CaptureStderr();
    space->createPointRepresentationFromXml(element, false);
    // The specific cause comes first, then the general construction failure.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "PointRepresentation r1 must have a Point named: <ElementName>.pt1\n"
              "An error occured while creating the PointRepresentation r1 from XML.\n");
    EXPECT_EQ(xmlReadError, 1);
}
