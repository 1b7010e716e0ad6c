// tests/model/ModelSchemaTest.cpp
//
// The schema set of the model file, applied by the parser: a file holding every kind of
// component-space member validates, and each fault planted in it is found. The files are
// written by hand, so the schema is checked apart from the writers.
#include "model/XMLHandler.h"

#include "model/Mechanism.h"
#include "model/ModelNamespaces.h"
#include "support/ModelSchemaCheck.h"
#include "support/Scratch.h"

#include <gtest/gtest.h>

using namespace VARNSDK;

namespace {

const std::string kSchemaDirectory = std::string(KELO_SOURCE_DIR) + "/model/schema";

// One member of every kind, in the form the writers give them.
const std::string kFullModel = R"(<?xml version="1.0" encoding="UTF-8" standalone="no" ?>
<Mechanism xmlns="urn:kelo:zvkm:mechanism" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xsi:schemaLocation="urn:kelo:zvkm:mechanism mechanism.xsd" zvklib_MecID="7">
  <Shapes xmlns="urn:kelo:zvkm:shapes"><Shape id="shape1"/></Shapes>
  <ComponentSpaces xmlns="urn:kelo:zvkm:componentspaces">
    <ComponentSpace id="cspace1" type="planar">
      <Positions>
        <Position id="pos1" x="0" y="0"/><Position id="pos2" x="3" y="4"/><Position id="pos3" x="-0" y="1e-300"/>
      </Positions>
      <Scalars>
        <Scalar id="scalar1" value="0.9272952180016122"/><Scalar id="scalar2" value="0"/><Scalar id="scalar3" value="5"/>
        <Scalar id="scalar4" value="INF"/><Scalar id="scalar5" value="NaN"/><Scalar id="scalar6" value="2.5"/>
      </Scalars>
      <Elements>
        <Bar id="bar1" fixed="false">
          <Point id="bar1.pt1" posRef="pos1" fixed="false"/><Point id="bar1.pt2" posRef="pos2" fixed="true"/>
          <Line id="bar1.line" fixed="false">
            <Param id="bar1.line.dir" scalarRef="scalar1" fixed="false"/><Param id="bar1.line.offs" scalarRef="scalar2" fixed="false"/>
          </Line>
          <Param id="bar1.length" scalarRef="scalar3" fixed="1"/>
        </Bar>
        <Wheel id="wheel2" fixed="false">
          <Point id="wheel2.pt1" posRef="pos3" fixed="false"/>
          <Line id="wheel2.line" fixed="false">
            <Param id="wheel2.line.dir" scalarRef="scalar4" fixed="false"/><Param id="wheel2.line.offs" scalarRef="scalar5" fixed="false"/>
          </Line>
          <Param id="wheel2.radius" scalarRef="scalar6" fixed="false"/>
        </Wheel>
        <Camdisc id="cd1" fixed="false" xsi:type="CamdiscPolar">
          <Point id="cd1.pt1" posRef="pos1" fixed="false"/>
          <Line id="cd1.line" fixed="false">
            <Param id="cd1.line.dir" scalarRef="scalar1" fixed="false"/><Param id="cd1.line.offs" scalarRef="scalar2" fixed="false"/>
          </Line>
          <Param id="cd1.radius1" scalarRef="scalar3" fixed="false"/><Param id="cd1.angle1" scalarRef="scalar2" fixed="false"/>
        </Camdisc>
        <PointRepresentation id="pr1" fixed="false"><Point id="pr1.pt1" posRef="pos2" fixed="false"/></PointRepresentation>
      </Elements>
      <Couplings>
        <SwivelJoint id="swj1" fixed="false">
          <Point id="swj1.pt" posRef="pos2" fixed="false"/>
          <Line id="swj1.line" fixed="false">
            <Param id="swj1.line.dir" scalarRef="scalar2" fixed="false"/><Param id="swj1.line.offs" scalarRef="scalar3" fixed="false"/>
          </Line>
        </SwivelJoint>
      </Couplings>
      <Connections>
        <PointBarStopper id="stop1" pointRef="pr1.pt1" barRef="bar1"/>
        <PointConnection id="pointcon1" elementPointRef="bar1.pt2" couplingPointRef="swj1.pt"/>
        <LineConnection id="linecon1" elementLineRef="bar1.line" couplingLineRef="swj1.line"/>
        <WheelConnection id="wheelcon1" wheel1Ref="wheel2" wheel2Ref="wheel2" direction="different"/>
        <GearRackConnection id="gearrackcon1" wheelRef="wheel2" barRef="bar1"/>
        <CouplingConnection id="couplingcon1" coupling1Ref="swj1" coupling2Ref="swj1" role=""/>
        <CamConnection id="camcon1" camdiscRef="cd1" wheelRef="wheel2"/>
      </Connections>
    </ComponentSpace>
  </ComponentSpaces>
  <Animations xmlns="urn:kelo:zvkm:animations"/>
</Mechanism>
)";

// A fault planted in the full model: the first occurrence of find becomes replace. Xerces
// checks no identity constraints while it validates only documents that name a grammar (the
// parser's setting), so the reference faults are left to the reader and to xmllint.
struct FaultCase {
    const char* name;
    const char* find;
    const char* replace;
    bool parserFinds = true;
};
void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.name; }
const FaultCase kFaultCases[] = {
    {"model_number_not_an_int", "zvklib_MecID=\"7\"", "zvklib_MecID=\"1.5e3\""},
    {"unknown_section", "<Animations xmlns=\"urn:kelo:zvkm:animations\"/>", "<Animations/>"},
    {"section_without_component_space", "<ComponentSpace id=\"cspace1\" type=\"planar\">", "<Other>"},
    {"space_without_type", " type=\"planar\"", ""},
    {"space_without_positions", "<Positions>", "<Unknown>"},
    {"lowercase_infinity", "value=\"INF\"", "value=\"inf\""},
    {"point_naming_no_position", "posRef=\"pos3\"", "posRef=\"pos9\"", false},
    {"param_naming_no_scalar", "scalarRef=\"scalar6\"", "scalarRef=\"scalar\"", false},
    {"two_scalars_of_one_id", "<Scalar id=\"scalar2\"", "<Scalar id=\"scalar1\"", false},
    {"fixed_not_a_boolean", "fixed=\"1\"", "fixed=\"yes\""},
    {"point_without_fixed", " posRef=\"pos1\" fixed=\"false\"", " posRef=\"pos1\""},
    {"line_with_one_param", "<Param id=\"bar1.line.offs\" scalarRef=\"scalar2\" fixed=\"false\"/>", ""},
    {"bar_with_one_point", "<Point id=\"bar1.pt2\" posRef=\"pos2\" fixed=\"true\"/>", ""},
    {"coupling_without_line", "<Line id=\"swj1.line\"", "<Lines id=\"swj1.line\""},
    {"unknown_cam_profile", "CamdiscPolar", "CamdiscCartesian"},
    {"direction_in_capitals", "direction=\"different\"", "direction=\"Different\""},
    {"connection_without_end", " barRef=\"bar1\"/>", "/>"},
    {"unknown_element_kind", "<PointRepresentation id=\"pr1\" fixed=\"false\">", "<Gear id=\"pr1\" fixed=\"false\">"},
};

class ModelSchemaTest : public ::testing::Test {
protected:
    void SetUp() override { handler.setSchemaDirectory(kSchemaDirectory); }

    // Parses the text as a file, validating against our schema; 0 when it is valid.
    int validate(const std::string& text) {
        kelo::test::writeFile("model.zvkm", text);
        testing::internal::CaptureStderr();
        const int result = handler.parse("model.zvkm", kMechanismSchemaFile);
        messages = testing::internal::GetCapturedStderr();
        return result;
    }

    XMLHandler handler;
    std::string messages;
};

class ModelSchemaFaultTest : public ModelSchemaTest, public ::testing::WithParamInterface<FaultCase> {};

}  // namespace

TEST_F(ModelSchemaTest, FullModelIsValid) {
    EXPECT_EQ(validate(kFullModel), 0) << messages;
    kelo::test::expectSchemaValid("model.zvkm");
    // A cam disc need not name its profile kind.
    std::string withoutProfileKind = kFullModel;
    withoutProfileKind.erase(withoutProfileKind.find(" xsi:type=\"CamdiscPolar\""), 24);
    EXPECT_EQ(validate(withoutProfileKind), 0) << messages;
}

TEST_P(ModelSchemaFaultTest, IsFound) {
    std::string text = kFullModel;
    const std::size_t at = text.find(GetParam().find);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, std::string(GetParam().find).size(), GetParam().replace);
    if (GetParam().parserFinds) {
        EXPECT_EQ(validate(text), 1);
        EXPECT_NE(messages.find("Error at file "), std::string::npos) << messages;
    }
    if (kelo::test::haveProgram("xmllint")) {
        kelo::test::writeFile("model.zvkm", text);
        const auto check = kelo::test::runProgram(
            {"xmllint", "--noout", "--schema", kSchemaDirectory + "/mechanism.xsd", "model.zvkm"});
        EXPECT_NE(check.exitCode, 0) << check.output;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ModelSchemaFaultTest, ::testing::ValuesIn(kFaultCases),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

// The identity faults the parser leaves to the reader: xmllint rejects each file, and reading it
// fails with a message that names the id (for a reference that finds nothing, the Point or Param
// that holds it). The first row leaves the full model whole: both accept it.
struct IdentityCase {
    const char* name;
    const char* find;
    const char* replace;
    const char* named;   // on the error stream
    int result = 1;      // of the read; xmllint fails exactly when this does
};
void PrintTo(const IdentityCase& c, std::ostream* out) { *out << c.name; }
const IdentityCase kIdentityCases[] = {
    {"whole", "<Position id=\"pos3\"", "<Position id=\"pos3\"", "", 0},
    {"two_positions_of_one_id", "<Position id=\"pos3\"", "<Position id=\"pos1\"", "Position id pos1 is given twice."},
    {"two_scalars_of_one_id", "<Scalar id=\"scalar5\"", "<Scalar id=\"scalar4\"", "Scalar id scalar4 is given twice."},
    {"point_naming_no_position", "posRef=\"pos3\"", "posRef=\"pos9\"", "Point wheel2.pt1"},
    {"param_naming_no_scalar", "scalarRef=\"scalar6\"", "scalarRef=\"scalar\"", "Param wheel2.radius"},
    // A second element, coupling or connection of an id is named before its parts are read:
    // the wheel's line, named below "wheel2", would not be found below "bar1".
    {"two_elements_of_one_id", "<Wheel id=\"wheel2\"", "<Wheel id=\"bar1\"", "Wheel id bar1 is given twice."},
    {"two_couplings_of_one_id", "      </Couplings>",
     "<RigidJoint id=\"swj1\" fixed=\"false\"><Point id=\"swj1.pt\" posRef=\"pos1\" fixed=\"false\"/>"
     "<Line id=\"swj1.line\" fixed=\"false\"><Param id=\"swj1.line.dir\" scalarRef=\"scalar2\" fixed=\"false\"/>"
     "<Param id=\"swj1.line.offs\" scalarRef=\"scalar2\" fixed=\"false\"/></Line></RigidJoint></Couplings>",
     "RigidJoint id swj1 is given twice."},
    {"two_connections_of_one_id", "id=\"linecon1\"", "id=\"pointcon1\"", "LineConnection id pointcon1 is given twice."},
};
class ModelIdentityTest : public ::testing::TestWithParam<IdentityCase> {};

}  // namespace

TEST_P(ModelIdentityTest, FailsTheReadNamingTheId) {
    std::string text = kFullModel;
    const std::size_t at = text.find(GetParam().find);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, std::string(GetParam().find).size(), GetParam().replace);
    kelo::test::writeFile("model.zvkm", text);
    if (kelo::test::haveProgram("xmllint")) {
        const auto check = kelo::test::runProgram(
            {"xmllint", "--noout", "--schema", kSchemaDirectory + "/mechanism.xsd", "model.zvkm"});
        EXPECT_EQ(check.exitCode != 0, GetParam().result != 0) << check.output;
    }
    Mechanism mechanism("read");
    mechanism.getXMLHandler()->setSchemaDirectory(kSchemaDirectory);
    testing::internal::CaptureStderr();
    const int result = mechanism.readFile("model.zvkm", kMechanismSchemaFile, false);
    const std::string messages = testing::internal::GetCapturedStderr();
    EXPECT_EQ(result, GetParam().result) << messages;
    EXPECT_NE(messages.find(GetParam().named), std::string::npos) << messages;
}

INSTANTIATE_TEST_SUITE_P(Table, ModelIdentityTest, ::testing::ValuesIn(kIdentityCases),
                         [](const auto& info) { return std::string(info.param.name); });
