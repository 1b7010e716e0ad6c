// tests/model/CamdiscTest.cpp
//
// Cam discs: the polar profile pairs radius k with angle k. After reading, the angles are
// exactly angle1 .. angle<n> for n radii in ascending order, missing ones spread evenly between
// their neighbours, or towards angle1 plus a full turn of 6.283185308 at the end.
#include "model/Camdisc.h"

#include "model/Line.h"
#include "model/Point.h"

#include "ElementFragmentFixture.h"

#include <vector>

using namespace VARNSDK;
using namespace VARNSDK::COMPONENTSPACES;
using kelo::test::ElementFragmentFixture;
using kelo::test::valueOf;

namespace {

const std::string kValues = "<Position id=\"pos1\" x=\"0\" y=\"0\"/><Scalar id=\"s1\" value=\"0\"/>"
                            "<Scalar id=\"s2\" value=\"0\"/>";
const std::string kPointAndLine =
    "<Point id=\"c1.pt1\" posRef=\"pos1\" fixed=\"false\"/><Line id=\"c1.line\" fixed=\"false\">"
    "<Param id=\"c1.line.dir\" scalarRef=\"s1\" fixed=\"false\"/>"
    "<Param id=\"c1.line.offs\" scalarRef=\"s2\" fixed=\"false\"/></Line>";

class CamdiscTest : public ElementFragmentFixture {
protected:
    // Reads the cam disc "c1" with the given "Param" children, named "c1.<name>", each with a
    // scalar of its own value.
    TrackedRef<Camdisc> readCamdisc(const std::vector<std::pair<std::string, double>>& params) {
        std::string scalars;
        std::string children;
        for (const auto& [name, value] : params) {
            scalars += "<Scalar id=\"v" + name + "\" value=\"" + XMLHandler::formatDouble(value) + "\"/>";
            children += "<Param id=\"c1." + name + "\" scalarRef=\"v" + name + "\" fixed=\"false\"/>";
        }
        DOMElement* element = readFragment("Camdisc", kValues + scalars + "<Camdisc id=\"c1\" fixed=\"false\">" +
                                                          kPointAndLine + children + "</Camdisc>");
        return space->createCamdiscFromXml(element, false);
    }
};

struct ProfileCase {
    const char* name;
    std::vector<std::pair<std::string, double>> params;   // as in the file
    std::vector<double> angles;                           // angle1 .. angle<n> after reading
};
const ProfileCase kProfileCases[] = {
    {"gap_between_two_angles",
     {{"radius1", 1}, {"radius2", 1}, {"radius3", 1}, {"radius4", 1}, {"angle1", 0}, {"angle4", 3}},
     {0, 1, 2, 3}},
    // The end runs to angle1 plus 6.283185308: thirds of it.
    {"gap_at_the_end",
     {{"radius1", 1}, {"radius2", 1}, {"radius3", 1}, {"angle1", 0}},
     {0, 2.094395102666667, 4.188790205333333}},
    {"no_angle_at_all", {{"radius1", 1}, {"radius2", 1}}, {0, 3.141592654}},
    // Angles past the radii and other names leave; the file's order does not matter.
    {"extra_and_unordered",
     {{"angle3", 0.3}, {"radius1", 1}, {"angle7", 7}, {"angleX", 9}, {"radius2", 1}, {"radius3", 1}, {"angle1", 0.1}},
     {0.1, 0.2, 0.3}},
    {"no_radius", {{"angle2", 5}}, {0}},
};

class CamdiscProfileTest : public CamdiscTest, public ::testing::WithParamInterface<ProfileCase> {};

}  // namespace

TEST_P(CamdiscProfileTest, CompletesTheAnglesInAscendingOrder) {
    TrackedRef<Camdisc> camdisc = readCamdisc(GetParam().params);
    ASSERT_EQ(xmlReadError, 0);
    const std::vector<double>& angles = GetParam().angles;
    std::string expectIds;
    for (std::size_t k = 1; k <= angles.size(); ++k) {
        ASSERT_TRUE(camdisc->findAngle(int(k))) << k;
        EXPECT_NEAR(valueOf(camdisc->findAngle(int(k))), angles[k - 1], 1e-15) << k;
        expectIds += " c1.angle" + std::to_string(k);
    }
    // The angles are written after the radii, in the order of the list.
    DOMElement* root = newOutputRoot();
    ASSERT_EQ(camdisc->writeXml(root, false), 0);
    const std::string ids = childIds(child(root, "Camdisc"), "Param");
    EXPECT_EQ(ids.substr(ids.size() - expectIds.size() + 1), expectIds.substr(1));
}

INSTANTIATE_TEST_SUITE_P(Table, CamdiscProfileTest, ::testing::ValuesIn(kProfileCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CamdiscTest, FindsRadiiByIdButNoAngles) {
    TrackedRef<Camdisc> camdisc = readCamdisc({{"radius1", 2}, {"radiusTip", 3}, {"angle1", 0}, {"angle2", 1}});
    ASSERT_EQ(xmlReadError, 0);
    EXPECT_EQ(valueOf(camdisc->findParam("radiusTip")), 3);   // any text after "radius" makes a radius
    EXPECT_EQ(camdisc->findParam("dir").get(), camdisc->getLine()->getDirectionRef().get());
    EXPECT_FALSE(camdisc->findParam("angle2"));
    EXPECT_FALSE(camdisc->getMainParam());
    EXPECT_FALSE(camdisc->getAxis());
}

// The reader ignores xsi:type; the writer names the polar profile with it.
TEST_F(CamdiscTest, WritesItsProfileKind) {
    TrackedRef<Camdisc> camdisc = readCamdisc({{"radius1", 2}});
    DOMElement* root = newOutputRoot();
    ASSERT_EQ(camdisc->writeXml(root, false), 0);
    DOMElement* written = child(root, "Camdisc");
    std::string type;
    EXPECT_EQ(XMLHandler::getStringAttribute(written, "xsi:type", type), 0);
    EXPECT_EQ(type, "CamdiscPolar");
    EXPECT_EQ(childIds(written, "Param"), "c1.radius1 c1.angle1");
}

TEST_F(CamdiscTest, WithoutLineFailsToRead) {
    DOMElement* element = readFragment(
        "Camdisc", kValues + "<Camdisc id=\"c1\" fixed=\"false\"><Point id=\"c1.pt1\" posRef=\"pos1\" "
                             "fixed=\"false\"/></Camdisc>");
    testing::internal::CaptureStderr();
    TrackedRef<Camdisc> camdisc = space->createCamdiscFromXml(element, false);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "An error occured while creating the Camdisc c1 from XML.\n");
    EXPECT_EQ(xmlReadError, 1);
    EXPECT_TRUE(camdisc->findAngle(1));   // the profile is completed all the same
    xmlReadError = 0;
    EXPECT_EQ(camdisc->writeXml(newOutputRoot(), false), 1);
}
