// tests/model/MechanismTest.cpp
//
// The document level of the model file: the root attributes, the messages of a failed read or
// write, the schema locations (a missing schema raises Exception(0), a remote one is read
// from the local copy without any network), and the round trip through a file.
#include "model/Mechanism.h"

#include "model/ComponentSpace.h"
#include "model/ComponentSpaceManager.h"
#include "model/ModelNamespaces.h"
#include "support/ModelSchemaCheck.h"
#include "support/Scratch.h"

#include <gtest/gtest.h>

using namespace VARNSDK;
using kelo::test::fileExists;
using kelo::test::readFile;
using kelo::test::writeFile;

namespace {

const std::string kSchemaDirectory = std::string(KELO_SOURCE_DIR) + "/model/schema";
const std::string kXmlHeader = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>\n";
const std::string kSchemaInstance = "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"";
// A host address reserved for documentation (TEST-NET-1): never routed anywhere.
const std::string kRemoteSchema = "http://192.0.2.1/kelo/schema/mechanism.xsd";

class MechanismTest : public ::testing::Test {
protected:
    MechanismTest() : mechanism("m") {}
    void SetUp() override {
        xmlReadError = 0;
        xmlWriteError = 0;
        mechanism.getXMLHandler()->setSchemaDirectory(kSchemaDirectory);
    }

    // Reads the text as a model file of the scratch directory.
    int readText(const std::string& text, const std::string& schemaLocation = "") {
        writeFile("input.zvkm", text);
        return mechanism.readFile("input.zvkm", schemaLocation, false);
    }

    // A document root in our namespace that names its schema by the given location.
    static std::string rootWithSchema(const std::string& location, const std::string& modelNumber) {
        return "<Mechanism xmlns=\"urn:kelo:zvkm:mechanism\" " + kSchemaInstance +
               " xsi:schemaLocation=\"urn:kelo:zvkm:mechanism " + location + "\" zvklib_MecID=\"" +
               modelNumber + "\"/>";
    }

    void nameTheDocument() {
        mechanism.setStringField(kMechanismNamespace);
        mechanism.setSchemaLocation(std::string(kMechanismNamespace) + " " + kMechanismSchemaFile);
    }

    Mechanism mechanism;
};

struct RootCase {
    const char* name;
    const char* text;
    int result;
    int modelNumber;   // read into the number (0 when the read failed before)
};
void PrintTo(const RootCase& c, std::ostream* out) { *out << c.name; }
const RootCase kRootCases[] = {
    {"no_model_number", "<Mechanism/>", 1, 0},
    {"no_model_number_with_namespace_and_schema",
     "<Mechanism xmlns=\"urn:kelo:zvkm:mechanism\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
     "xsi:schemaLocation=\"urn:kelo:zvkm:mechanism mechanism.xsd\"/>",
     1, 0},
    {"namespace_without_schema_location", "<Mechanism xmlns=\"urn:kelo:other\" zvklib_MecID=\"3\"/>", 1, 3},
    {"neither_namespace_nor_schema_location", "<Mechanism zvklib_MecID=\"3\"/>", 0, 3},
    // Taken as the schema location, such an attribute was written back in the real namespace,
    // and the saved file no longer read.
    {"xsi_prefix_bound_elsewhere",
     "<Mechanism xmlns=\"urn:kelo:other\" xmlns:xsi=\"urn:kelo:not-the-schema-instance\" "
     "xsi:schemaLocation=\"urn:kelo:other nothere.xsd\" zvklib_MecID=\"3\"/>",
     1, 3},
};

class MechanismRootTest : public MechanismTest, public ::testing::WithParamInterface<RootCase> {};

}  // namespace

TEST_P(MechanismRootTest, ReadsTheModelNumberAndNeedsASchemaForANamespace) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(readText(GetParam().text), GetParam().result);
    const std::string messages = testing::internal::GetCapturedStderr();
    EXPECT_EQ(mechanism.getNumber(), GetParam().modelNumber);
    const std::string failure = "An error occured while creating the Mechanism m from XML.\n";
    if (GetParam().result)
        EXPECT_NE(messages.find(failure), std::string::npos) << messages;
    else
        EXPECT_EQ(messages, "");
}

INSTANTIATE_TEST_SUITE_P(Table, MechanismRootTest, ::testing::ValuesIn(kRootCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MechanismTest, RootWithoutNamespaceLeavesBothStringsEmpty) {
    ASSERT_EQ(readText("<Mechanism zvklib_MecID=\"12\"/>"), 0);
    EXPECT_EQ(mechanism.getNamespaceUri(), "");
    EXPECT_EQ(mechanism.getSchemaLocation(), "");
    EXPECT_FALSE(mechanism.hasComponentSpaceManager());
}

TEST_F(MechanismTest, WithoutManagersTheDocumentIsTheRootAlone) {
    nameTheDocument();
    ASSERT_EQ(readText("<Mechanism zvklib_MecID=\"42\"/>"), 0);
    nameTheDocument();
    ASSERT_EQ(mechanism.writeFile("out.zvkm", false), 0);
    EXPECT_EQ(readFile("out.zvkm"),
              kXmlHeader + "<Mechanism xmlns=\"urn:kelo:zvkm:mechanism\" " + kSchemaInstance +
                  " xsi:schemaLocation=\"urn:kelo:zvkm:mechanism mechanism.xsd\" zvklib_MecID=\"42\"/>\n");
    kelo::test::expectSchemaValid("out.zvkm");

    Mechanism back("back");
    back.getXMLHandler()->setSchemaDirectory(kSchemaDirectory);
    ASSERT_EQ(back.readFile("out.zvkm", "", false), 0);
    EXPECT_EQ(back.getNumber(), 42);
    EXPECT_EQ(back.getNamespaceUri(), kMechanismNamespace);
    EXPECT_EQ(back.getSchemaLocation(), "urn:kelo:zvkm:mechanism mechanism.xsd");
}

TEST_F(MechanismTest, StrictWriteWithoutNamespaceWritesNothing) {
    mechanism.setSchemaLocation("urn:kelo:zvkm:mechanism mechanism.xsd");
    testing::internal::CaptureStderr();
    EXPECT_EQ(mechanism.writeFile("out.zvkm", false), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Mechanism write error: No namespace provided.\n"
              "An writeError occured while creating the output document. XML is not written.\n");
    EXPECT_FALSE(fileExists("out.zvkm"));
}

TEST_F(MechanismTest, StrictWriteWithoutSchemaLocationWritesNothing) {
    mechanism.setStringField(kMechanismNamespace);
    testing::internal::CaptureStderr();
    EXPECT_EQ(mechanism.writeFile("out.zvkm", false), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Mechanism: No schemaLocation provided.\n"
              "An writeError occured while creating the output document. XML is not written.\n");
    EXPECT_FALSE(fileExists("out.zvkm"));
}

TEST_F(MechanismTest, LenientWriteWithoutNamespaceOrSchemaWritesAPlainRoot) {
    ASSERT_EQ(mechanism.writeFile("out.zvkm", true), 0);
    EXPECT_EQ(readFile("out.zvkm"), kXmlHeader + "<Mechanism zvklib_MecID=\"0\"/>\n");
}

// The status words used to stay set after a failure, so every later read failed unseen.
TEST_F(MechanismTest, ReadAfterAFailedReadStartsClear) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(readText("<Mechanism/>"), 1);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(readText("<Mechanism zvklib_MecID=\"5\"/>"), 0);
    EXPECT_EQ(mechanism.getNumber(), 5);
}

TEST_F(MechanismTest, WriteAfterAFailedWriteStartsClear) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(mechanism.writeFile("out.zvkm", false), 1);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(mechanism.writeFile("out.zvkm", true), 0);
}

struct BadSchemaCase {
    const char* name;
    const char* fileLocation;       // the schema the file names
    const char* argumentLocation;   // the schema readFile is asked to validate against
};
void PrintTo(const BadSchemaCase& c, std::ostream* out) { *out << c.name; }
const BadSchemaCase kBadSchemaCases[] = {
    {"file_names_a_missing_schema", "nothere.xsd", ""},
    {"file_names_a_schema_outside_the_schema_directory", "/etc/outside.xsd", ""},
    {"argument_names_a_missing_schema", "mechanism.xsd", "/nowhere/nothere.xsd"},
    {"file_names_a_remote_schema_of_another_name", "http://192.0.2.1/kelo/other.xsd", ""},
};

class BadSchemaLocationTest : public MechanismTest, public ::testing::WithParamInterface<BadSchemaCase> {};

TEST_P(BadSchemaLocationTest, RaisesTheSchemaException) {
    try {
        readText(rootWithSchema(GetParam().fileLocation, "1"), GetParam().argumentLocation);
        FAIL() << "no exception";
    } catch (const Exception& error) {
        EXPECT_EQ(error.getCode(), 0);
        EXPECT_STREQ(error.what(), "Bad Schema Location");
    }
}

INSTANTIATE_TEST_SUITE_P(Table, BadSchemaLocationTest, ::testing::ValuesIn(kBadSchemaCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A remote location of our schema is read from the local copy: a fetch would fail without
// network, and the invalid model number shows the grammar was really applied.
TEST_F(MechanismTest, RemoteSchemaIsReadFromTheLocalCopy) {
    EXPECT_EQ(readText(rootWithSchema(kRemoteSchema, "8")), 0);
    EXPECT_EQ(mechanism.getNumber(), 8);

    testing::internal::CaptureStderr();
    EXPECT_EQ(readText(rootWithSchema(kRemoteSchema, "eight")), 1);
    const std::string messages = testing::internal::GetCapturedStderr();
    EXPECT_NE(messages.find("Error at file "), std::string::npos) << messages;
    EXPECT_NE(messages.find("eight"), std::string::npos) << messages;
}

// The schema given to readFile is the grammar: the file's own hint is not even looked at.
TEST_F(MechanismTest, SchemaArgumentIsUsedInsteadOfTheFilesHint) {
    EXPECT_EQ(readText(rootWithSchema("nothere.xsd", "8"), kRemoteSchema), 0);
    testing::internal::CaptureStderr();
    EXPECT_EQ(readText(rootWithSchema("nothere.xsd", "eight"), kRemoteSchema), 1);
    const std::string messages = testing::internal::GetCapturedStderr();
    EXPECT_NE(messages.find("eight"), std::string::npos) << messages;
}

namespace {

// Writes a mechanism with one component space "cspace1" holding a position; gives the file text.
std::string writtenWithOneSpace() {
    Mechanism source("source");
    source.setStringField(kMechanismNamespace);
    source.setSchemaLocation(std::string(kMechanismNamespace) + " " + kMechanismSchemaFile);
    TrackedRef<COMPONENTSPACES::ComponentSpaceManager> manager = source.obtainComponentSpaceManager();
    manager->setNamespace(kComponentSpacesNamespace);
    manager->createComponentSpace("cspace1")->createPosition("p1", TrackedRef<COMPONENTSPACES::Point>(), 0.1, 2);
    EXPECT_EQ(source.writeFile("written.zvkm", false), 0);
    return readFile("written.zvkm");
}

// The "ComponentSpaces" section of a written file, with its space renamed.
std::string sectionWithSpace(const std::string& text, const std::string& spaceId) {
    const std::string::size_type begin = text.find("<ComponentSpaces");
    const std::string::size_type end = text.find("</ComponentSpaces>") + std::string("</ComponentSpaces>").size();
    std::string section = text.substr(begin, end - begin);
    section.replace(section.find("\"cspace1\""), 9, "\"" + spaceId + "\"");
    return section;
}

}  // namespace

// Sections are found by name: an Animations section first and a second ComponentSpaces
// section change nothing.
TEST_F(MechanismTest, SectionsAreFoundByNameAndOnlyTheFirstCounts) {
    const std::string text = writtenWithOneSpace();
    const std::string::size_type sectionsStart = text.find("<ComponentSpaces");
    const std::string reordered = text.substr(0, sectionsStart) +
                                  "<Animations xmlns=\"urn:kelo:zvkm:animations\"/>\n" +
                                  text.substr(sectionsStart, text.find("</Mechanism>") - sectionsStart) +
                                  sectionWithSpace(text, "second") + "\n</Mechanism>\n";
    ASSERT_EQ(readText(reordered, kMechanismSchemaFile), 0) << reordered;
    TrackedRef<COMPONENTSPACES::ComponentSpaceManager> manager = mechanism.getComponentSpaceManager();
    ASSERT_TRUE(manager);
    EXPECT_TRUE(manager->getComponentSpace("cspace1"));
    EXPECT_FALSE(manager->getComponentSpace("second"));
}

TEST_F(MechanismTest, ReadingKeepsAManagerThatIsAlreadyThere) {
    const std::string text = writtenWithOneSpace();
    mechanism.obtainComponentSpaceManager()->createComponentSpace("mine");
    ASSERT_EQ(readText(text), 0);
    TrackedRef<COMPONENTSPACES::ComponentSpaceManager> manager = mechanism.getComponentSpaceManager();
    EXPECT_TRUE(manager->getComponentSpace("mine"));
    EXPECT_FALSE(manager->getComponentSpace("cspace1"));
}

TEST_F(MechanismTest, WrittenFileReadsBackAndWritesTheSameBytes) {
    const std::string first = writtenWithOneSpace();
    kelo::test::expectSchemaValid("written.zvkm");
    ASSERT_EQ(mechanism.readFile("written.zvkm", kMechanismSchemaFile, false), 0);
    ASSERT_EQ(mechanism.writeFile("again.zvkm", false), 0);
    EXPECT_EQ(readFile("again.zvkm"), first);
}
