// tests/model/extras/SourceDescriptionManagerTest.cpp
//
// The "SourceDescription" section: origin numbers, keywords and comments read from a file
// (texts trimmed of blanks, line feeds and tabs at both ends), every missing required part
// failing the read, and the section written back in its fixed order with texts as CDATA.
#include "model/extras/SourceDescriptionManager.h"

#include "model/Mechanism.h"
#include "model/ModelNamespaces.h"
#include "model/extras/Comment.h"
#include "support/ModelSchemaCheck.h"
#include "support/Scratch.h"

#include <gtest/gtest.h>

using namespace VARNSDK;
using SOURCEDESCRIPTION::Comment;
using SOURCEDESCRIPTION::SourceDescriptionManager;

namespace {

// Built from the source tree's root and not from the working directory, where these tests put
// their input and output files.
const std::string kSchemaDirectory = std::string(KELO_SOURCE_DIR) + "/model/schema";
// Serves twice: as the start of the input when a schema is named, and as the text expected in the
// written file. Spacing and attribute order therefore count.
const std::string kRootStart =
    "<Mechanism xmlns=\"urn:kelo:zvkm:mechanism\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
    "xsi:schemaLocation=\"urn:kelo:zvkm:mechanism mechanism.xsd\" zvklib_MecID=\"4\">";
// Only expected in output; the input files are written without an XML declaration. The blank
// before the closing mark is part of the comparison.
const std::string kXmlHeader = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>\n";

// GoogleTest builds a new fixture object for each test, so no section or comment carries over. A
// test calls readSection first, then looks at the result through description() and comment().
class SourceDescriptionManagerTest : public ::testing::Test {
protected:
    // The name "m" appears in the expected failure text, "creating the Mechanism m from XML".
    SourceDescriptionManagerTest() : mechanism("m") {}
    void SetUp() override { mechanism.getXMLHandler()->setSchemaDirectory(kSchemaDirectory); }

    // Reads a document whose root holds the given section (with its start tag); the error
    // stream is kept in messages. A non-empty schema makes the parser validate too.
    int readSection(const std::string& section, const std::string& schema = "") {
        // Without a schema the root has no namespace, and the section may go without one too. The
        // strict write test depends on this, since it needs a section that was read without a
        // namespace.
        const std::string root = schema.empty() ? "<Mechanism zvklib_MecID=\"4\">" : kRootStart;
        kelo::test::writeFile("input.zvkm", root + section + "</Mechanism>");
        // The capture surrounds the read alone, so messages holds nothing else. GoogleTest allows
        // one stderr capture at a time, so it must end before a test starts its own.
        testing::internal::CaptureStderr();
        const int result = mechanism.readFile("input.zvkm", schema, false);
        messages = testing::internal::GetCapturedStderr();
        return result;
    }
    // The manager read with the file (the create operation only gives the existing one).
    TrackedRef<SourceDescriptionManager> description() {
        // Call this after readSection, which brings the manager into being; the null argument
        // offers no XML to read from.
        return mechanism.createSourceDescriptionManagerFromXml(nullptr, false);
    }
    // The index is not checked, and stepping past the end of the list is undefined behaviour.
    // Tests assert the list's size before they call this.
    const Comment& comment(int index) {
        auto entry = description()->getComments().begin();
        std::advance(entry, index);
        // The first star yields the list entry, the second the object it refers to.
        return static_cast<const Comment&>(**entry);
    }

    Mechanism mechanism;
    // Replaced by each readSection call, so it describes the latest read only.
    std::string messages;
};

// What a Keywords element holds and the text kept of it.
struct KeywordsCase {
    // Becomes the end of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* name;
    // Put between the Keywords tags as it stands, so it has to be well-formed XML content, with
    // escapes and CDATA marks written out.
    const char* content;
    const char* keywords;
};
// GoogleTest finds this by argument-dependent lookup and shows the case's name; otherwise it would
// print the struct's raw bytes.
void PrintTo(const KeywordsCase& c, std::ostream* out) { *out << c.name; }
// Trimming works from both ends and stops at the first other character. In the first row the two
// blanks inside "four-bar  linkage" therefore stay. In "gear\r\n" the line feed goes, then the
// carriage return ends the trimming. Content of blanks alone gives an empty text, not a failed
// read.
const KeywordsCase kKeywordsCases[] = {
    {"blanks_tabs_and_line_feeds_around", "<![CDATA[ \t\n four-bar  linkage\t\n ]]>", "four-bar  linkage"},
    {"plain_text", "\n  crank rocker\n", "crank rocker"},
    // XML turns a CR LF of the file into LF; only a character reference keeps the CR.
    {"trailing_carriage_return_stays", "gear&#13;\n", "gear\r"},
    {"cdata_wins_over_text_before_it", "plain<![CDATA[cdata]]>", "cdata"},
    {"only_blanks", "<![CDATA[ \n\t ]]>", ""},
    {"empty", "", ""},
};

class KeywordsTest : public SourceDescriptionManagerTest, public ::testing::WithParamInterface<KeywordsCase> {};

}  // namespace

TEST_P(KeywordsTest, AreTrimmedOfBlanksLineFeedsAndTabs) {
    // The Origin with both its numbers is there because the read fails without it, whatever the
    // keywords are.
    ASSERT_EQ(readSection("<SourceDescription><Origin zvklib_DocID=\"1\" zvklib_LocalImageID=\"2\"/><Keywords>" +
                          std::string(GetParam().content) + "</Keywords></SourceDescription>"),
              0)
        << messages;
    EXPECT_EQ(description()->getKeywords(), GetParam().keywords);
}

// Ties the table to the test; the lambda replaces GoogleTest's numbered suffixes by the case
// names.
INSTANTIATE_TEST_SUITE_P(Table, KeywordsTest, ::testing::ValuesIn(kKeywordsCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The languages come as FR, EN, DE, so an alphabetical sort would show. Keywords and Origin stand
// between the comments, which shows that the reader does not depend on the order of the elements.
TEST_F(SourceDescriptionManagerTest, CommentsKeepFileOrderAndTheirLanguage) {
    ASSERT_EQ(readSection("<SourceDescription>"
                          "<Comment lang=\"FR\"><![CDATA[ bielle ]]></Comment>"
                          "<Keywords/><Origin zvklib_DocID=\"17\" zvklib_LocalImageID=\"x\"/>"
                          "<Comment lang=\"EN\">\tcrank\n</Comment><Comment lang=\"DE\"/>"
                          "</SourceDescription>"),
              0)
        << messages;
    EXPECT_EQ(description()->getDocId(), 17);
    EXPECT_EQ(description()->getLocalImageId(), 0);   // not a number: read as 0
    ASSERT_EQ(description()->getComments().size(), 3u);
    // The language code serves as the comment's id.
    EXPECT_EQ(comment(0).getId(), "FR");
    EXPECT_EQ(comment(0).getNumber(), 0);
    EXPECT_EQ(comment(0).getText(), "bielle");
    EXPECT_EQ(comment(1).getId(), "EN");
    EXPECT_EQ(comment(1).getNumber(), 1);
    EXPECT_EQ(comment(1).getText(), "crank");
    // The number is not the place in the list: the third comment has 0 again, as the first does.
    EXPECT_EQ(comment(2).getNumber(), 0);
    // An empty Comment element is accepted as long as it names its language.
    EXPECT_EQ(comment(2).getText(), "");
}

namespace {

struct FailureCase {
    const char* name;
    const char* section;
    const char* messages;   // before the manager's and the Mechanism's construction messages
};
void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }
// The first four rows each lack one required part and add no message of their own. An empty
// Keywords element is enough, but a missing one fails the read. Only the comment without a
// language adds lines.
const FailureCase kFailureCases[] = {
    {"no_origin", "<SourceDescription><Keywords/></SourceDescription>", ""},
    {"no_document_id", "<SourceDescription><Origin zvklib_LocalImageID=\"2\"/><Keywords/></SourceDescription>", ""},
    {"no_local_image_id", "<SourceDescription><Origin zvklib_DocID=\"1\"/><Keywords/></SourceDescription>", ""},
    {"no_keywords", "<SourceDescription><Origin zvklib_DocID=\"1\" zvklib_LocalImageID=\"2\"/></SourceDescription>", ""},
    {"comment_without_language",
     "<SourceDescription><Origin zvklib_DocID=\"1\" zvklib_LocalImageID=\"2\"/><Keywords/>"
     "<Comment>lost</Comment><Comment lang=\"EN\">never read</Comment></SourceDescription>",
     "ReadError: No language provided!\nAn error occured while creating the Comment from XML.\n"},
};

class SourceDescriptionFailureTest : public SourceDescriptionManagerTest,
                                     public ::testing::WithParamInterface<FailureCase> {};

}  // namespace

// Even a failed read leaves a manager behind, which is why description() can be used after it.
TEST_P(SourceDescriptionFailureTest, FailsTheWholeRead) {
    EXPECT_EQ(readSection(GetParam().section), 1);
    // Compared as a whole, so the order counts: the innermost element reports first, then the
    // manager, then the Mechanism.
    EXPECT_EQ(messages, std::string(GetParam().messages) +
                            "An error occured while creating the SourceDescriptionManager sourcedescription from XML.\n"
                            "An error occured while creating the Mechanism m from XML.\n");
    // The comment without language keeps no text, and none after it is read.
    for (const TrackedRef<Comment>& entry : description()->getComments()) EXPECT_EQ(entry->getText(), "");
    // An upper bound, because one check serves all rows: the first four have no comments, and in
    // the last the EN comment must not become a second entry.
    EXPECT_LE(description()->getComments().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Table, SourceDescriptionFailureTest, ::testing::ValuesIn(kFailureCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Written back: Origin, Keywords (empty here), then the comments in file order with their
// texts as CDATA, whatever the order in the file; the output passes the schema and reads the same.
TEST_F(SourceDescriptionManagerTest, WritesTheSectionInItsFixedOrder) {
    // The origin numbers try a negative value and the largest 32-bit signed integer. The comment
    // "a]]>b" holds the mark that ends a CDATA section, so the writer must split it into two
    // sections, "a]]" and ">b".
    ASSERT_EQ(readSection("<SourceDescription xmlns=\"urn:kelo:zvkm:sourcedescription\">"
                          "<Comment lang=\"DE\">Kurbel</Comment><Keywords>  </Keywords>"
                          "<Comment lang=\"xx\"> a]]&gt;b </Comment>"
                          "<Origin zvklib_DocID=\"-3\" zvklib_LocalImageID=\"2147483647\"/><Comment lang=\"EN\"/>"
                          "</SourceDescription>",
                          kMechanismSchemaFile),
              0)
        << messages;
    ASSERT_EQ(mechanism.writeFile("out.zvkm", false), 0);
    const std::string written = kelo::test::readFile("out.zvkm");
    EXPECT_EQ(written, kXmlHeader + kRootStart +
                           "\n  <SourceDescription xmlns=\"urn:kelo:zvkm:sourcedescription\">\n"
                           "    <Origin zvklib_DocID=\"-3\" zvklib_LocalImageID=\"2147483647\"/>\n"
                           "    <Keywords/>\n"
                           "    <Comment lang=\"DE\"><![CDATA[Kurbel]]></Comment>\n"
                           "    <Comment lang=\"xx\"><![CDATA[a]]]]><![CDATA[>b]]></Comment>\n"
                           "    <Comment lang=\"EN\"/>\n"
                           "  </SourceDescription>\n"
                           "</Mechanism>\n");
    kelo::test::expectSchemaValid("out.zvkm");

    // The second Mechanism has another name, yet its output must equal the first, so the name does
    // not reach the file.
    Mechanism back("back");
    back.getXMLHandler()->setSchemaDirectory(kSchemaDirectory);
    ASSERT_EQ(back.readFile("out.zvkm", kMechanismSchemaFile, false), 0);
    ASSERT_EQ(back.writeFile("again.zvkm", false), 0);
    // Writing what was just read must change nothing, split CDATA sections included.
    EXPECT_EQ(kelo::test::readFile("again.zvkm"), written);
}

TEST_F(SourceDescriptionManagerTest, StrictWriteNeedsTheSectionNamespace) {
    ASSERT_EQ(readSection("<SourceDescription><Origin zvklib_DocID=\"1\" zvklib_LocalImageID=\"2\"/>"
                          "<Keywords>k</Keywords></SourceDescription>"),
              0)
        << messages;
    // The root was read without namespace or schema location. Both are set here so that the
    // section's namespace is the one thing the strict write lacks.
    mechanism.setStringField(kMechanismNamespace);
    mechanism.setSchemaLocation(std::string(kMechanismNamespace) + " " + kMechanismSchemaFile);
    testing::internal::CaptureStderr();
    EXPECT_EQ(mechanism.writeFile("out.zvkm", false), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "SourceDescriptionManager write error: No namespace provided.\n"
              "An writeError occured while creating the output document. XML is not written.\n");
    // The refused write must not leave a file behind, not even a partial one.
    EXPECT_FALSE(kelo::test::fileExists("out.zvkm"));

    // With the lenient flag the same section is written, its start tag bare of any namespace.
    ASSERT_EQ(mechanism.writeFile("out.zvkm", true), 0);
    EXPECT_NE(kelo::test::readFile("out.zvkm").find("<SourceDescription>\n"), std::string::npos);
}

TEST_F(SourceDescriptionManagerTest, DeletedCommentLeavesTheListAndNullsItsReferences) {
    ASSERT_EQ(readSection("<SourceDescription><Origin zvklib_DocID=\"1\" zvklib_LocalImageID=\"2\"/><Keywords/>"
                          "<Comment lang=\"DE\">a</Comment><Comment lang=\"EN\">b</Comment></SourceDescription>"),
              0)
        << messages;
    // A second reference, taken while the comment is alive, to observe what the deletion does to
    // it.
    TrackedRef<Comment> german(description()->getComments().front());
    // The temporary owner takes the comment over and its reset deletes it; nothing calls
    // removeComment here, so the list has to lose the entry through the deletion itself.
    OwnerPtr<Comment>(german).reset();
    EXPECT_FALSE(german);
    ASSERT_EQ(description()->getComments().size(), 1u);
    EXPECT_EQ(comment(0).getText(), "b");
    // Removing a null reference is allowed and returns 0.
    EXPECT_EQ(description()->removeComment(TrackedRef<Comment>()), 0);
}
