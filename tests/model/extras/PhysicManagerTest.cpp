// tests/model/extras/PhysicManagerTest.cpp
//
// The "Physics" section: the unit texts select the codes of their table, gravity and materials
// are read as given, each missing required part fails the read of the whole file, and the
// section never comes back out of a written file.
#include "model/extras/PhysicManager.h"

#include "model/Mechanism.h"
#include "model/ModelNamespaces.h"
#include "model/extras/Material.h"
#include "support/Scratch.h"

#include <gtest/gtest.h>

#include <array>
#include <set>

using namespace VARNSDK;
using PHYSICS::Material;
using PHYSICS::PhysicManager;

namespace {

const std::string kSchemaDirectory = std::string(KELO_SOURCE_DIR) + "/model/schema";
const std::string kOneMaterial = "<Materials><Material id=\"steel\" density=\"7850\" partRefs=\"bar1\"/></Materials>";

class PhysicManagerTest : public ::testing::Test {
protected:
    PhysicManagerTest() : mechanism("m") {}
    void SetUp() override { mechanism.getXMLHandler()->setSchemaDirectory(kSchemaDirectory); }

    // Reads a document whose root holds the given Physics content; the error stream is kept in
    // messages. The reader alone judges: no schema is named.
    int readPhysics(const std::string& content) {
        kelo::test::writeFile("input.zvkm", "<Mechanism zvklib_MecID=\"1\"><Physics>" + content +
                                                "</Physics></Mechanism>");
        testing::internal::CaptureStderr();
        const int result = mechanism.readFile("input.zvkm", "", false);
        messages = testing::internal::GetCapturedStderr();
        return result;
    }
    // The manager read with the file (the create operation only gives the existing one).
    TrackedRef<PhysicManager> physics() { return mechanism.createPhysicManagerFromXml(nullptr, false); }

    Mechanism mechanism;
    std::string messages;
};

// The codes as the unit table gives them: length m 5, mass kg 2, time s 3, angle rad 1 unless a
// listed text selects another; texts are compared exactly.
struct UnitsCase {
    const char* name;
    const char* units;             // the Units element, or "" for none
    std::array<int, 4> codes;      // length, mass, time, angle
};
void PrintTo(const UnitsCase& c, std::ostream* out) { *out << c.name; }
const UnitsCase kUnitsCases[] = {
    {"no_units_element", "", {5, 2, 3, 1}},
    {"empty_units_element", "<Units/>", {5, 2, 3, 1}},
    {"km_g_min_deg", "<Units length=\"km\" mass=\"g\" time=\"min\" angle=\"deg\"/>", {6, 1, 4, 0}},
    {"nm_mm_ns_rad", "<Units length=\"nm\" mass=\"mm\" time=\"ns\" angle=\"rad\"/>", {0, 0, 0, 1}},
    {"um_kg_us", "<Units length=\"um\" mass=\"kg\" time=\"us\"/>", {1, 2, 1, 1}},
    {"mm_ms", "<Units length=\"mm\" time=\"ms\"/>", {2, 2, 2, 1}},
    {"cm_h", "<Units length=\"cm\" time=\"h\"/>", {3, 2, 5, 1}},
    {"dm_s", "<Units length=\"dm\" time=\"s\"/>", {4, 2, 3, 1}},
    {"mass_t_is_not_listed", "<Units length=\"dm\" mass=\"t\"/>", {4, 2, 3, 1}},
    {"mass_in_capitals_is_not_listed", "<Units mass=\"KG\" angle=\"Deg\"/>", {5, 2, 3, 1}},
    {"missing_mass_whatever_the_length", "<Units length=\"km\"/>", {6, 2, 3, 1}},
    {"only_the_first_units_element", "<Units length=\"cm\"/><Units length=\"km\" mass=\"g\"/>", {3, 2, 3, 1}},
};

class PhysicUnitsTest : public PhysicManagerTest, public ::testing::WithParamInterface<UnitsCase> {};

}  // namespace

TEST_P(PhysicUnitsTest, ListedTextsSelectTheirCodes) {
    ASSERT_EQ(readPhysics(GetParam().units + kOneMaterial), 0) << messages;
    const std::array<int, 4> codes = {physics()->getLengthUnit(), physics()->getMassUnit(), physics()->getTimeUnit(),
                                      physics()->getAngleUnit()};
    EXPECT_EQ(codes, GetParam().codes);
}

INSTANTIATE_TEST_SUITE_P(Table, PhysicUnitsTest, ::testing::ValuesIn(kUnitsCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicManagerTest, GravityKeepsTheComponentsNotGiven) {
    ASSERT_EQ(readPhysics("<Gravity ycomp=\"-9.81\"/>" + kOneMaterial), 0) << messages;
    EXPECT_EQ(physics()->getGravityX(), 0);
    EXPECT_EQ(physics()->getGravityY(), -9.81);
    EXPECT_EQ(physics()->getGravityZ(), 0);
    EXPECT_EQ(physics()->getId(), "physics");
}

TEST_F(PhysicManagerTest, MaterialsAreReadInFileOrderWithTheirPartsAsASet) {
    ASSERT_EQ(readPhysics("<Materials>"
                          "<Material id=\"steel\" density=\"7850\" partRefs=\"b a b\"/>"
                          "<Material id=\"foam\" density=\"0.5\" partRefs=\"\"/>"
                          "<Material id=\"wood\" density=\"600\" partRefs=\" x  y\"/>"
                          "</Materials>"),
              0)
        << messages;
    const auto& materials = physics()->getMaterials();
    ASSERT_EQ(materials.size(), 3u);
    auto entry = materials.begin();
    const Material& steel = static_cast<const Material&>(**entry++);
    const Material& foam = static_cast<const Material&>(**entry++);
    const Material& wood = static_cast<const Material&>(**entry);
    EXPECT_EQ(steel.getId(), "steel");
    EXPECT_EQ(steel.getDensity(), 7850);
    EXPECT_EQ(steel.getPartRefs(), (std::set<std::string>{"a", "b"}));
    EXPECT_EQ(foam.getDensity(), 0.5);
    EXPECT_TRUE(foam.getPartRefs().empty());
    // Each single blank splits: a leading blank and two blanks in a row each give an empty name.
    EXPECT_EQ(wood.getPartRefs(), (std::set<std::string>{"", "x", "y"}));
    // Material numbers run on across the process: consecutive here.
    EXPECT_EQ(foam.getNumber(), steel.getNumber() + 1);
    EXPECT_EQ(wood.getNumber(), steel.getNumber() + 2);
    EXPECT_EQ(findChildById(*physics(), "foam").get(), &foam);
}

namespace {

struct FailureCase {
    const char* name;
    const char* content;
    const char* messages;   // the error stream, in full
};
void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }
const FailureCase kFailureCases[] = {
    {"no_materials", "<Units length=\"km\"/>",
     "An error occured while creating the PhysicManager physics from XML.\n"},
    {"materials_without_material", "<Materials/>",
     "An error occured while creating the PhysicManager physics from XML.\n"},
    {"material_without_id", "<Materials><Material density=\"1\" partRefs=\"a\"/></Materials>",
     "An error occured while creating the Material from XML.\n"
     "An error occured while creating the PhysicManager physics from XML.\n"},
    {"material_without_density", "<Materials><Material id=\"steel\" partRefs=\"a\"/></Materials>",
     "An error occured while creating the Material steel from XML.\n"
     "An error occured while creating the PhysicManager physics from XML.\n"},
    {"second_material_without_part_refs",
     "<Materials><Material id=\"steel\" density=\"1\" partRefs=\"a\"/><Material id=\"oak\" density=\"1\"/>"
     "<Material id=\"never\" density=\"1\" partRefs=\"\"/></Materials>",
     "An error occured while creating the Material oak from XML.\n"
     "An error occured while creating the PhysicManager physics from XML.\n"},
};

class PhysicFailureTest : public PhysicManagerTest, public ::testing::WithParamInterface<FailureCase> {};

}  // namespace

TEST_P(PhysicFailureTest, FailsTheWholeRead) {
    EXPECT_EQ(readPhysics(GetParam().content), 1);
    EXPECT_EQ(messages, std::string(GetParam().messages) + "An error occured while creating the Mechanism m from XML.\n");
    // A failed read stops at the failing material: the one after it is never made.
    EXPECT_FALSE(findChildById(*physics(), "never"));
}

INSTANTIATE_TEST_SUITE_P(Table, PhysicFailureTest, ::testing::ValuesIn(kFailureCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The section has no writer: a file read with it and written again has none, and the written
// file still passes the schema.
TEST_F(PhysicManagerTest, ReadSectionIsNeverWritten) {
    const std::string text =
        "<Mechanism xmlns=\"urn:kelo:zvkm:mechanism\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
        "xsi:schemaLocation=\"urn:kelo:zvkm:mechanism mechanism.xsd\" zvklib_MecID=\"3\">"
        "<Physics xmlns=\"urn:kelo:zvkm:physics\"><Materials><Material id=\"steel\" density=\"7850\" "
        "partRefs=\"a\"/></Materials><Gravity zcomp=\"-9.81\"/><Units length=\"mm\"/></Physics></Mechanism>";
    kelo::test::writeFile("input.zvkm", text);
    ASSERT_EQ(mechanism.readFile("input.zvkm", kMechanismSchemaFile, false), 0);
    EXPECT_EQ(physics()->getNamespaceUri(), kPhysicsNamespace);
    EXPECT_EQ(physics()->getLengthUnit(), PHYSICS::kMillimetre);
    EXPECT_EQ(physics()->getGravityZ(), -9.81);

    ASSERT_EQ(mechanism.writeFile("out.zvkm", false), 0);
    const std::string written = kelo::test::readFile("out.zvkm");
    EXPECT_EQ(written.find("Physics"), std::string::npos) << written;
    EXPECT_EQ(written.find("Material"), std::string::npos) << written;
}
