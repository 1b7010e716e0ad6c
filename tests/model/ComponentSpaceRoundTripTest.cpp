// tests/model/ComponentSpaceRoundTripTest.cpp
//
// The model file round trip of a component space: the written file is valid against our
// schema, reads back (validated), and written again is the same byte for byte; every double
// comes back bit for bit.
#include "model/ComponentSpace.h"

#include "model/Line.h"
#include "model/Param.h"
#include "model/Point.h"
#include "model/Position.h"
#include "model/Scalar.h"

#include "ComponentSpaceFixture.h"

#include <limits>

using namespace VARNSDK;
using namespace VARNSDK::COMPONENTSPACES;
using kelo::test::ComponentSpaceFixture;
using kelo::test::PartOwner;
using kelo::test::sameBits;

namespace {

const std::string kSchemaDirectory = std::string(KELO_SOURCE_DIR) + "/model/schema";

// Values whose shortest text is long, tiny, signed zero, subnormal or at the ends of the range.
const double kValues[] = {
    0.1, 1.0 / 3, -0.0, 1e-300, 123456.789012345, 6.02214076e23, 4.9406564584124654e-324,
    1.7976931348623157e308, std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
};

class ComponentSpaceRoundTripTest : public ComponentSpaceFixture {
protected:
    void SetUp() override {
        ComponentSpaceFixture::SetUp();
        mechanism.getXMLHandler()->setSchemaDirectory(kSchemaDirectory);
        mechanism.setStringField(kMechanismNamespace);
        mechanism.setSchemaLocation(std::string(kMechanismNamespace) + " " + kMechanismSchemaFile);
    }
};

}  // namespace

TEST_F(ComponentSpaceRoundTripTest, WrittenFileIsValidAndReadsBackExactly) {
    for (double value : kValues) {
        space->createScalar("", TrackedRef<Param>(), value);
        space->createPosition("", TrackedRef<Point>(), value, -value);
    }
    // A line and a point as an element holds them: their computed values go through the file too.
    PartOwner bar(spaceRef(), "bar1");
    ElementLine line(TrackedRef<MetaObject>(&bar), "line", 0.1, 1.0 / 3, 123456.789012345, -0.0);
    ElementPoint point(TrackedRef<MetaObject>(&bar), "pt1", 1, 1.0 / 3, 1e-300);
    ASSERT_EQ(mechanism.writeFile("first.zvkm", false), 0);
    const std::string first = kelo::test::readFile("first.zvkm");

    if (kelo::test::haveProgram("xmllint")) {
        const auto check = kelo::test::runProgram(
            {"xmllint", "--noout", "--schema", kSchemaDirectory + "/mechanism.xsd", "first.zvkm"});
        EXPECT_EQ(check.exitCode, 0) << check.output;
    }

    Mechanism back("mech");
    back.getXMLHandler()->setSchemaDirectory(kSchemaDirectory);
    ASSERT_EQ(back.readFile("first.zvkm", kMechanismSchemaFile, false), 0);
    TrackedRef<ComponentSpace> backSpace = back.getComponentSpaceManager()->getComponentSpace("cspace1");
    ASSERT_TRUE(backSpace);
    EXPECT_EQ(backSpace->getType(), "planar");

    auto expectSameScalar = [&](const TrackedRef<Scalar>& written) {
        TrackedRef<Scalar> read = backSpace->getScalar(written->getId());
        ASSERT_TRUE(read) << written->getId();
        EXPECT_TRUE(sameBits(read->getValue(), written->getValue())) << written->getId();
    };
    auto expectSamePosition = [&](const TrackedRef<Position>& written) {
        TrackedRef<Position> read = refCast<Position>(findChildById(*backSpace, written->getId()));
        ASSERT_TRUE(read) << written->getId();
        EXPECT_TRUE(sameBits(read->getX(), written->getX())) << written->getId();
        EXPECT_TRUE(sameBits(read->getY(), written->getY())) << written->getId();
    };
    for (int number = 1; number <= int(std::size(kValues)); ++number) {
        expectSameScalar(space->getScalar("scalar" + std::to_string(number)));
        expectSamePosition(refCast<Position>(findChildById(*space, "pos" + std::to_string(number))));
    }
    expectSameScalar(line.getDirectionRef()->getScalarRef());
    expectSameScalar(line.getOffsetRef()->getScalarRef());
    expectSamePosition(point.getPositionRef());

    ASSERT_EQ(back.writeFile("second.zvkm", false), 0);
    EXPECT_EQ(kelo::test::readFile("second.zvkm"), first);
}

// Files of older versions hold six significant digits; they still read.
TEST_F(ComponentSpaceRoundTripTest, SixDigitNumbersStillRead) {
    kelo::test::writeFile("old.zvkm",
                          "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>\n"
                          "<Mechanism xmlns=\"urn:kelo:zvkm:mechanism\" "
                          "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                          "xsi:schemaLocation=\"urn:kelo:zvkm:mechanism mechanism.xsd\" zvklib_MecID=\"3\">"
                          "<ComponentSpaces xmlns=\"urn:kelo:zvkm:componentspaces\">"
                          "<ComponentSpace id=\"cspace1\" type=\"planar\"><Positions>"
                          "<Position id=\"pos1\" x=\"123457\" y=\"1.23457e+06\"/></Positions>"
                          "<Scalars><Scalar id=\"scalar1\" value=\"0.333333\"/></Scalars>"
                          "<Elements/><Couplings/><Connections/></ComponentSpace></ComponentSpaces></Mechanism>\n");
    Mechanism old("old");
    old.getXMLHandler()->setSchemaDirectory(kSchemaDirectory);
    ASSERT_EQ(old.readFile("old.zvkm", kMechanismSchemaFile, false), 0);
    TrackedRef<ComponentSpace> oldSpace = old.getComponentSpaceManager()->getComponentSpace("cspace1");
    ASSERT_TRUE(oldSpace);
    EXPECT_EQ(oldSpace->getScalar("scalar1")->getValue(), 0.333333);
    TrackedRef<Position> position = refCast<Position>(findChildById(*oldSpace, "pos1"));
    EXPECT_EQ(position->getX(), 123457);
    EXPECT_EQ(position->getY(), 1.23457e+06);
}
