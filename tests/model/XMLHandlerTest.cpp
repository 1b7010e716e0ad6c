// tests/model/XMLHandlerTest.cpp
//
// The XML gateway: attribute conventions, exact numbers, element text and CDATA, the parse
// with its hardening (schema locations mapped to the local copy, no outside text), and the
// write with its failure handling. Each test runs in its own scratch directory.
#include "model/XMLHandler.h"

#include "support/BoundedChild.h"
#include "support/Scratch.h"

#include <xercesc/dom/DOM.hpp>

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <cmath>
#include <csignal>
#include <cstring>
#include <limits>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace VARNSDK;
using kelo::test::fileExists;
using kelo::test::readFile;
using kelo::test::writeFile;

namespace {

const std::string kSchemaDirectory = std::string(KELO_SOURCE_DIR) + "/model/schema";

class XMLHandlerTest : public ::testing::Test {
protected:
    void SetUp() override { handler.setSchemaDirectory(kSchemaDirectory); }

    // Parses the text as a file of the scratch directory; gives the root (null on failure).
    DOMElement* parseText(const std::string& text, const std::string& schemaLocation = "") {
        writeFile("input.xml", text);
        if (handler.parse("input.xml", schemaLocation) != 0) return nullptr;
        return handler.getParsedDocument()->getDocumentElement();
    }

    // A document with the root "Root" in no namespace.
    DOMElement* newDocument() {
        DOMElement* root = nullptr;
        EXPECT_EQ(XMLHandler::createDocument(&handler, root, "", "Root"), 0);
        return root;
    }

    XMLHandler handler;
};

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

struct BaseDirectoryCase {
    const char* name;
    const char* fileName;
    const char* expect;
};
void PrintTo(const BaseDirectoryCase& c, std::ostream* out) { *out << c.name; }
const BaseDirectoryCase kBaseDirectoryCases[] = {
    {"backslashes_only", "C:\\models\\m.zvkm", "C:\\models\\"},
    {"slash_after_backslash", "a\\b/m.zvkm", "a\\b/"},
    {"backslash_after_slash", "a/b\\m.zvkm", "a/"},
    {"bare_name", "m.zvkm", "./"},
};

class BaseDirectoryTest : public ::testing::TestWithParam<BaseDirectoryCase> {};

TEST_P(BaseDirectoryTest, IsTheNameUpToItsLastSeparator) {
    XMLHandler handler;
    testing::internal::CaptureStderr();   // the file is not there: the parser says so
    handler.parse(GetParam().fileName, "");
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(handler.getBaseDirectory(), GetParam().expect);
}

INSTANTIATE_TEST_SUITE_P(Table, BaseDirectoryTest, ::testing::ValuesIn(kBaseDirectoryCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(XMLHandlerTest, NumberAttributesReadAsAtoiAndAtofWould) {
    DOMElement* root = parseText("<Root e=\"1.5e3\" old=\"1.23457e+06\" blank=\" +0.25\" junk=\"abc\" "
                                 "big=\"99999999999\"/>");
    ASSERT_NE(root, nullptr);
    int asInt = -1;
    double asDouble = -1;
    EXPECT_EQ(XMLHandler::getIntAttribute(root, "e", asInt), 0);
    EXPECT_EQ(asInt, 1);
    EXPECT_EQ(XMLHandler::getDoubleAttribute(root, "e", asDouble), 0);
    EXPECT_EQ(asDouble, 1500.0);
    EXPECT_EQ(XMLHandler::getDoubleAttribute(root, "old", asDouble), 0);   // the 6-digit form of older files
    EXPECT_EQ(asDouble, 1234570.0);
    EXPECT_EQ(XMLHandler::getDoubleAttribute(root, "blank", asDouble), 0);
    EXPECT_EQ(asDouble, 0.25);
    EXPECT_EQ(XMLHandler::getDoubleAttribute(root, "junk", asDouble), 0);
    EXPECT_EQ(asDouble, 0.0);
    EXPECT_EQ(XMLHandler::getIntAttribute(root, "big", asInt), 0);
    EXPECT_EQ(asInt, std::numeric_limits<int>::max());
    float asFloat = 0;
    EXPECT_EQ(XMLHandler::getFloatAttribute(root, "blank", asFloat), 0);
    EXPECT_EQ(asFloat, 0.25f);
}

TEST_F(XMLHandlerTest, MissingAttributeOrElementLeavesTheDefault) {
    DOMElement* root = parseText("<Root/>");
    ASSERT_NE(root, nullptr);
    std::string text = "default";
    double value = 7;
    EXPECT_EQ(XMLHandler::getStringAttribute(root, "none", text), 1);
    EXPECT_EQ(XMLHandler::getDoubleAttribute(nullptr, "x", value), 1);
    EXPECT_EQ(text, "default");
    EXPECT_EQ(value, 7);
}

struct BoolCase {
    const char* name;
    const char* text;
    int result;
    bool value;   // the value read, or the default true kept on failure
};
void PrintTo(const BoolCase& c, std::ostream* out) { *out << c.name; }
const BoolCase kBoolCases[] = {
    {"word_true", "true", 0, true},   {"digit_one", "1", 0, true},    {"word_false", "false", 0, false},
    {"digit_zero", "0", 0, false},    {"yes_is_no_bool", "yes", 1, true}, {"capital_true", "True", 1, true},
};

class BoolAttributeTest : public XMLHandlerTest, public ::testing::WithParamInterface<BoolCase> {};

TEST_P(BoolAttributeTest, AcceptsOnlyTheFourWords) {
    DOMElement* root = parseText(std::string("<Root b=\"") + GetParam().text + "\"/>");
    ASSERT_NE(root, nullptr);
    bool value = true;
    EXPECT_EQ(XMLHandler::getBoolAttribute(root, "b", value), GetParam().result);
    EXPECT_EQ(value, GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Table, BoolAttributeTest, ::testing::ValuesIn(kBoolCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct DoubleCase {
    const char* name;
    double value;
    const char* text;
};
void PrintTo(const DoubleCase& c, std::ostream* out) { *out << c.name; }
const DoubleCase kDoubleCases[] = {
    {"one_tenth", 0.1, "0.1"},
    {"one_third", 1.0 / 3.0, "0.3333333333333333"},
    {"negative_zero", -0.0, "-0"},
    {"tiny", 1e-300, "1e-300"},
    {"many_digits", 123456.789012345, "123456.789012345"},
    {"hundred_thousand", 100000, "100000"},
    {"seven_integer_digits", 1234567, "1234567"},
    {"huge", 1e16, "1e+16"},
    {"denormal", 5e-324, "5e-324"},
    {"infinity", std::numeric_limits<double>::infinity(), "INF"},
    {"minus_infinity", -std::numeric_limits<double>::infinity(), "-INF"},
};

class DoubleAttributeTest : public XMLHandlerTest, public ::testing::WithParamInterface<DoubleCase> {};

TEST_P(DoubleAttributeTest, IsWrittenShortAndReadBackBitIdentical) {
    EXPECT_EQ(XMLHandler::formatDouble(GetParam().value), GetParam().text);
    DOMElement* root = newDocument();
    ASSERT_EQ(XMLHandler::setDoubleAttribute(root, "v", GetParam().value), 0);
    double back = 42;
    ASSERT_EQ(XMLHandler::getDoubleAttribute(root, "v", back), 0);
    EXPECT_TRUE(sameBits(back, GetParam().value)) << back;
}

INSTANTIATE_TEST_SUITE_P(Table, DoubleAttributeTest, ::testing::ValuesIn(kDoubleCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(XMLHandlerTest, NotANumberIsWrittenAsSchemaNaN) {
    DOMElement* root = newDocument();
    ASSERT_EQ(XMLHandler::setDoubleAttribute(root, "v", std::nan("")), 0);
    std::string text;
    XMLHandler::getStringAttribute(root, "v", text);
    EXPECT_EQ(text, "NaN");
    double back = 0;
    XMLHandler::getDoubleAttribute(root, "v", back);
    EXPECT_TRUE(std::isnan(back));
}

TEST_F(XMLHandlerTest, ElementTextPrefersTheCDataAfterAText) {
    DOMElement* root = parseText("<Root><K>plain<![CDATA[cdata]]></K><T>only text</T><E/></Root>");
    ASSERT_NE(root, nullptr);
    DOMElement* element = nullptr;
    std::string text = "unchanged";
    XMLHandler::firstChildElement(root, "K", element);
    XMLHandler::getElementText(element, text);
    EXPECT_EQ(text, "cdata");
    XMLHandler::firstChildElement(root, "T", element);
    XMLHandler::getElementText(element, text);
    EXPECT_EQ(text, "only text");
    text = "unchanged";
    XMLHandler::firstChildElement(root, "E", element);
    XMLHandler::getElementText(element, text);
    EXPECT_EQ(text, "unchanged");
}

// A text holding "]]>" used to come back cut at the first section, without the "]]>".
TEST_F(XMLHandlerTest, CDataHoldingTheSectionEndComesBackWhole) {
    const std::string script = "if (a[b[c]]>d) x = \"]]>\";\n]]>";
    DOMElement* root = newDocument();
    DOMElement* keywords = nullptr;
    ASSERT_EQ(XMLHandler::appendChildElement("Keywords", keywords, &handler, root), 0);
    ASSERT_EQ(XMLHandler::appendCData(script, keywords, &handler), 0);
    ASSERT_EQ(handler.write("out.xml"), 0);

    ASSERT_EQ(handler.parse("out.xml", ""), 0);
    DOMElement* read = nullptr;
    XMLHandler::firstChildElement(handler.getParsedDocument()->getDocumentElement(), "Keywords", read);
    std::string text;
    XMLHandler::getElementText(read, text);
    EXPECT_EQ(text, script);
}

TEST_F(XMLHandlerTest, CharactersXmlForbidsNeverReachTheFile) {
    DOMElement* root = newDocument();
    DOMElement* comment = nullptr;
    ASSERT_EQ(XMLHandler::appendChildElement("Comment", comment, &handler, root), 0);
    ASSERT_EQ(XMLHandler::appendCData(std::string("a\x01" "b\x1f" "c\tä"), comment, &handler), 0);
    ASSERT_EQ(XMLHandler::setStringAttribute(root, "lang", "D\x02" "E"), 0);
    ASSERT_EQ(handler.write("out.xml"), 0);

    ASSERT_EQ(handler.parse("out.xml", ""), 0);
    DOMElement* back = handler.getParsedDocument()->getDocumentElement();
    std::string lang;
    std::string text;
    XMLHandler::getStringAttribute(back, "lang", lang);
    XMLHandler::firstChildElement(back, "Comment", comment);
    XMLHandler::getElementText(comment, text);
    EXPECT_EQ(lang, "DE");
    EXPECT_EQ(text, "abc\tä");
}

TEST_F(XMLHandlerTest, TextThatIsNotUtf8IsRefused) {
    DOMElement* root = newDocument();
    EXPECT_EQ(XMLHandler::setStringAttribute(root, "name", "L\xe4nge"), 1);   // ISO 8859-1 bytes
}

TEST_F(XMLHandlerTest, WrittenFileHasNoByteOrderMark) {
    newDocument();
    ASSERT_EQ(handler.write("out.xml"), 0);
    EXPECT_EQ(readFile("out.xml").substr(0, 5), "<?xml");
}

TEST_F(XMLHandlerTest, StdoutTargetPrintsAndCreatesNoFile) {
    DOMElement* root = newDocument();
    XMLHandler::setIntAttribute(root, "n", 5);
    testing::internal::CaptureStdout();
    const int result = handler.write("@stdout");
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(result, 0);
    EXPECT_NE(printed.find("<Root n=\"5\"/>"), std::string::npos) << printed;
    EXPECT_FALSE(fileExists("@stdout"));
}

TEST_F(XMLHandlerTest, ParseFailsOnAMalformedFileWithTheLibrarysLocation) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(parseText("<Root>\n<open></Root>"), nullptr);
    const std::string messages = testing::internal::GetCapturedStderr();
    EXPECT_NE(messages.find("Fatal Error at file "), std::string::npos) << messages;
    EXPECT_NE(messages.find("input.xml, line 2, char "), std::string::npos) << messages;
    EXPECT_NE(messages.find("\n  Message: "), std::string::npos) << messages;
}

// The text of a local file named by an external entity once reached the document.
TEST_F(XMLHandlerTest, ExternalEntityIsNotExpanded) {
    writeFile("secret.txt", "SECRET");
    testing::internal::CaptureStderr();
    parseText("<!DOCTYPE Root [<!ENTITY e SYSTEM \"secret.txt\">]>\n<Root a=\"x\">&e;</Root>");
    testing::internal::GetCapturedStderr();
    const DOMDocument* document = handler.getParsedDocument();
    ASSERT_NE(document, nullptr);
    ASSERT_NE(document->getDocumentElement(), nullptr);
    {
        std::string text;
        XMLHandler::getElementText(document->getDocumentElement(), text);
        EXPECT_EQ(text.find("SECRET"), std::string::npos);
        const XMLCh* content = document->getDocumentElement()->getTextContent();
        EXPECT_EQ(std::u16string(content ? content : u"").find(u"SECRET"), std::u16string::npos);
    }
}

// Validation would need the DTD, which is not loaded: the parse fails and brings nothing in.
TEST_F(XMLHandlerTest, ExternalDtdIsNotLoaded) {
    writeFile("model.dtd", "<!ATTLIST Root a CDATA \"from-dtd\">");
    testing::internal::CaptureStderr();
    EXPECT_EQ(parseText("<!DOCTYPE Root SYSTEM \"model.dtd\">\n<Root/>"), nullptr);
    testing::internal::GetCapturedStderr();
    const DOMDocument* document = handler.getParsedDocument();
    std::string value;
    if (document) {
        EXPECT_EQ(XMLHandler::getStringAttribute(document->getDocumentElement(), "a", value), 1);
    }
}

TEST_F(XMLHandlerTest, EntityBombIsStopped) {
    std::string bomb = "<!DOCTYPE Root [<!ENTITY a \"aaaaaaaaaa\">";
    const char* names = "abcdefgh";
    for (int level = 1; level < 8; ++level) {
        bomb += std::string("<!ENTITY ") + names[level] + " \"";
        for (int i = 0; i < 10; ++i) bomb += std::string("&") + names[level - 1] + ";";
        bomb += "\">";
    }
    bomb += "]>\n<Root>&h;</Root>";
    testing::internal::CaptureStderr();
    EXPECT_EQ(parseText(bomb), nullptr);
    testing::internal::GetCapturedStderr();
}

struct FailedWriteCase {
    const char* name;
    const char* target;
};
void PrintTo(const FailedWriteCase& c, std::ostream* out) { *out << c.name; }
const FailedWriteCase kFailedWriteCases[] = {
    {"full_disk", "/dev/full"},
    {"missing_directory", "no-such-directory/out.zvkm"},
    {"directory_is_a_file", "plain.txt/out.zvkm"},
};

class FailedWriteTest : public XMLHandlerTest, public ::testing::WithParamInterface<FailedWriteCase> {};

TEST_P(FailedWriteTest, GivesOneAndSaysWhichFile) {
    writeFile("plain.txt", "a file, not a directory");
    newDocument();
    testing::internal::CaptureStderr();
    EXPECT_EQ(handler.write(GetParam().target), 1);
    const std::string messages = testing::internal::GetCapturedStderr();
    EXPECT_NE(messages.find(std::string("ERROR: cannot write ") + GetParam().target), std::string::npos) << messages;
}

INSTANTIATE_TEST_SUITE_P(Table, FailedWriteTest, ::testing::ValuesIn(kFailedWriteCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A write that runs out of space half way used to leave a cut file in place of the old one.
TEST_F(XMLHandlerTest, WriteThatRunsOutOfSpaceLeavesThePreviousFile) {
    writeFile("model.zvkm", "previous content");
    DOMElement* root = newDocument();
    XMLHandler::setStringAttribute(root, "long", std::string(4096, 'x'));

    // A file size limit below the document makes the write fail like a full disk does.
    rlimit old;
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 1024;
    void (*oldHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    testing::internal::CaptureStderr();
    const int result = handler.write("model.zvkm");
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    testing::internal::GetCapturedStderr();

    EXPECT_EQ(result, 1);
    EXPECT_EQ(readFile("model.zvkm"), "previous content");
    EXPECT_EQ(kelo::test::runProgram({"sh", "-c", "ls model.zvkm.* 2>/dev/null"}).output, "");   // no temporary left
}

// A file nested 200,000 deep once took minutes inside the library; nesting is now refused at
// the element past the limit, before the rest is built. The schema itself nests 7 deep.
struct NestingCase {
    const char* name;
    int depth;
    bool reads;
};
void PrintTo(const NestingCase& c, std::ostream* out) { *out << c.name; }
const NestingCase kNestingCases[] = {
    {"as_deep_as_the_schema", 7, true},
    {"at_the_limit", 32, true},
    {"one_past_the_limit", 33, false},
    {"two_hundred_thousand", 200000, false},
};

class NestingTest : public XMLHandlerTest, public ::testing::WithParamInterface<NestingCase> {};

TEST_P(NestingTest, DeeperThanTheLimitIsRefused) {
    std::string text;
    for (int i = 0; i < GetParam().depth; ++i) text += "<a>";
    for (int i = 0; i < GetParam().depth; ++i) text += "</a>";
    testing::internal::CaptureStderr();
    DOMElement* root = parseText(text);
    const std::string messages = testing::internal::GetCapturedStderr();
    EXPECT_EQ(root != nullptr, GetParam().reads) << messages;
    if (!GetParam().reads) {
        EXPECT_NE(messages.find("ERROR: cannot read input.xml: elements are nested deeper than 32"), std::string::npos)
            << messages;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, NestingTest, ::testing::ValuesIn(kNestingCases),
                         [](const auto& info) { return std::string(info.param.name); });

// An element with 40,000 attributes took 12 s inside the library, which files each attribute by
// a walk through those before it; an element past the limit is now refused before it is built.
// Namespace declarations are attributes to the library and count alike.
struct CrowdedCase {
    const char* name;
    int attributes;
    int declarations;
    bool reads;
};
void PrintTo(const CrowdedCase& c, std::ostream* out) { *out << c.name; }
const CrowdedCase kCrowdedCases[] = {
    {"as_many_as_the_schema_gives", 10, 0, true},
    {"at_the_limit", 254, 2, true},
    {"one_past_the_limit", 257, 0, false},
    {"one_past_with_declarations", 254, 3, false},
    {"forty_thousand", 40000, 0, false},
};

class CrowdedElementTest : public XMLHandlerTest, public ::testing::WithParamInterface<CrowdedCase> {};

TEST_P(CrowdedElementTest, MoreAttributesThanTheLimitAreRefused) {
    const CrowdedCase& c = GetParam();
    std::string text = "<Root";
    for (int i = 0; i < c.attributes; ++i) text += " a" + std::to_string(i) + "=\"1\"";
    for (int i = 0; i < c.declarations; ++i) text += " xmlns:p" + std::to_string(i) + "=\"urn:p\"";
    testing::internal::CaptureStderr();
    DOMElement* root = parseText(text + "/>");
    const std::string messages = testing::internal::GetCapturedStderr();
    ASSERT_EQ(root != nullptr, c.reads) << messages;
    if (c.reads)
        EXPECT_EQ(root->getAttributes()->getLength(), XMLSize_t(c.attributes + c.declarations));
    else
        EXPECT_NE(messages.find("ERROR: cannot read input.xml: an element has more than 256 attributes"),
                  std::string::npos)
            << messages;
}

INSTANTIATE_TEST_SUITE_P(Table, CrowdedElementTest, ::testing::ValuesIn(kCrowdedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// One large entity referenced many times passed the expansion count: a small file expanded
// to gigabytes. An entity may hold at most 2^20 / 10000 = 104 characters, so the 10000
// expansions allowed add at most 2^20 characters, in text and attributes alike.
struct ExpansionCase {
    const char* name;
    int entityLength;
    int references;
    bool inAttribute;
    const char* refusal;   // null when the file reads
};
void PrintTo(const ExpansionCase& c, std::ostream* out) { *out << c.name; }
const ExpansionCase kExpansionCases[] = {
    {"text_within_the_bounds", 104, 1000, false, nullptr},
    {"attribute_within_the_bounds", 104, 1000, true, nullptr},
    {"entity_too_long_in_text", 105, 1, false, "an entity is longer than 104 characters"},
    {"large_entity_in_text", 10000, 1000, false, "an entity is longer than 104 characters"},
    {"large_entity_in_attribute", 10000, 1000, true, "an entity is longer than 104 characters"},
};

class ExpansionTest : public XMLHandlerTest, public ::testing::WithParamInterface<ExpansionCase> {};

TEST_P(ExpansionTest, TotalExpandedTextIsCapped) {
    const ExpansionCase& c = GetParam();
    std::string references;
    for (int i = 0; i < c.references; ++i) references += "&e;";
    const std::string text = "<!DOCTYPE Root [<!ELEMENT Root (#PCDATA)><!ATTLIST Root a CDATA #IMPLIED>"
                             "<!ENTITY e \"" + std::string(c.entityLength, 'x') + "\">]>\n" +
                             (c.inAttribute ? "<Root a=\"" + references + "\"/>" : "<Root>" + references + "</Root>");
    testing::internal::CaptureStderr();
    DOMElement* root = parseText(text);
    const std::string messages = testing::internal::GetCapturedStderr();
    ASSERT_EQ(root != nullptr, c.refusal == nullptr) << messages;
    if (!c.refusal) {
        const XMLCh* value = c.inAttribute ? root->getAttribute(u"a") : root->getTextContent();
        EXPECT_EQ(xercesc::XMLString::stringLen(value), XMLSize_t(c.entityLength) * c.references);
    } else {
        EXPECT_NE(messages.find(std::string("ERROR: cannot read input.xml: ") + c.refusal), std::string::npos)
            << messages;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ExpansionTest, ::testing::ValuesIn(kExpansionCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Defaulted attributes multiply text without any entity: what a document delivers beyond its
// own size is capped at 2^20 characters all the same.
TEST_F(XMLHandlerTest, DefaultedAttributesPastTheAllowanceAreRefused) {
    const std::string dtd = "<!DOCTYPE Root [<!ELEMENT Root (e*)><!ELEMENT e EMPTY><!ATTLIST e a CDATA \"" +
                            std::string(100000, 'x') + "\">]>\n";
    std::string within = dtd + "<Root>", past = dtd + "<Root>";
    for (int i = 0; i < 10; ++i) within += "<e/>";   // 1e6 characters: within 2^20 and the file's size
    for (int i = 0; i < 13; ++i) past += "<e/>";     // 1.3e6: past them
    testing::internal::CaptureStderr();
    DOMElement* refused = parseText(past + "</Root>");
    DOMElement* read = parseText(within + "</Root>");   // the handler reads on after a refusal
    const std::string messages = testing::internal::GetCapturedStderr();
    EXPECT_NE(read, nullptr) << messages;
    EXPECT_EQ(refused, nullptr);
    EXPECT_NE(messages.find("ERROR: cannot read input.xml: it expands to more than"), std::string::npos)
        << messages;
}

// A read that ran out of memory ended the program on the library's uncaught out-of-memory
// exception; it is now a failed read. A child process whose address space leaves 32 MiB
// reads a legal 24 MB text, which the document would hold as 48 MB of UTF-16. The sanitizers
// reserve address space of their own, so the bound cannot be set under them.
TEST_F(XMLHandlerTest, ReadThatRunsOutOfMemoryFails) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "an address-space bound does not work under AddressSanitizer";
#endif
    writeFile("input.xml", "<Root>" + std::string(24 << 20, 'x') + "</Root>");
    const kelo::test::ChildOutcome outcome =
        kelo::test::runBoundedChild(RLIMIT_AS, kelo::test::addressSpaceInUse() + (32 << 20),
                                    [&] { return handler.parse("input.xml", ""); });
    EXPECT_TRUE(outcome.exited && outcome.code == 1) << outcome.describe();
}

// The replacement's rename needs only the directory's permission; the file's own must hold too,
// also for root, so a file without any write bit is kept. A link to it is no way round.
struct ProtectedWriteCase {
    const char* name;
    mode_t mode;
    const char* target;   // the file itself or a link to it
    int result;
};
void PrintTo(const ProtectedWriteCase& c, std::ostream* out) { *out << c.name; }
const ProtectedWriteCase kProtectedWriteCases[] = {
    {"read_only", 0444, "model.zvkm", 1},
    {"no_permission_at_all", 0, "model.zvkm", 1},
    {"read_only_through_a_link", 0444, "link.zvkm", 1},
    {"writable_by_its_group_only", 0464, "model.zvkm", 0},
    {"writable", 0644, "model.zvkm", 0},
};

class ProtectedWriteTest : public XMLHandlerTest, public ::testing::WithParamInterface<ProtectedWriteCase> {};

TEST_P(ProtectedWriteTest, KeepsAFileThatMayNotBeWritten) {
    const std::string previous = "previous content";
    writeFile("model.zvkm", previous);
    ASSERT_EQ(symlink("model.zvkm", "link.zvkm"), 0);
    ASSERT_EQ(chmod("model.zvkm", GetParam().mode), 0);
    newDocument();
    testing::internal::CaptureStderr();
    const int result = handler.write(GetParam().target);
    const std::string messages = testing::internal::GetCapturedStderr();
    chmod("model.zvkm", 0644);   // lets the scratch directory go and the file be read by anyone

    EXPECT_EQ(result, GetParam().result);
    struct stat status;
    ASSERT_EQ(lstat("model.zvkm", &status), 0);
    EXPECT_TRUE(S_ISREG(status.st_mode));
    if (GetParam().result) {
        EXPECT_EQ(readFile("model.zvkm"), previous);
        EXPECT_NE(messages.find(std::string("ERROR: cannot write ") + GetParam().target), std::string::npos)
            << messages;
    } else {
        EXPECT_EQ(readFile("model.zvkm").rfind("<?xml", 0), 0u);   // the new document
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ProtectedWriteTest, ::testing::ValuesIn(kProtectedWriteCases),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

// The schema set as the programs look for it, laid out in the scratch directory: the folders that
// hold the document's schema file, and which of them a program in "prefix/bin" takes (empty: the
// source tree's model/schema).
struct SchemaPlaceCase {
    const char* name;
    std::vector<std::string> folders;
    std::string found;
};
void PrintTo(const SchemaPlaceCase& c, std::ostream* out) { *out << c.name; }
const SchemaPlaceCase kSchemaPlaceCases[] = {
    {"beside_the_program_first", {"prefix/bin/schema", "prefix/share/kelo/schema"}, "prefix/bin/schema"},
    {"installed_data_folder", {"prefix/share/kelo/schema"}, "prefix/share/kelo/schema"},
    {"source_tree", {}, ""},
};

class SchemaPlaceTest : public ::testing::TestWithParam<SchemaPlaceCase> {};

std::string canonical(const std::string& path) {
    boost::system::error_code error;
    const auto resolved = boost::filesystem::canonical(path, error);
    return error ? "missing: " + path : resolved.string();
}

}  // namespace

TEST_P(SchemaPlaceTest, TakesTheFirstFolderThatHoldsTheSchema) {
    const std::string root = kelo::test::scratchDir() + "/";
    boost::filesystem::create_directories(root + "prefix/bin");
    for (const std::string& folder : GetParam().folders) {
        boost::filesystem::create_directories(root + folder);
        writeFile(root + folder + "/mechanism.xsd", "<schema/>");
    }
    const std::string expected = GetParam().found.empty() ? kSchemaDirectory : root + GetParam().found;
    EXPECT_EQ(canonical(XMLHandler::findSchemaDirectory(root + "prefix/bin")), canonical(expected));
}

INSTANTIATE_TEST_SUITE_P(Table, SchemaPlaceTest, ::testing::ValuesIn(kSchemaPlaceCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A program of the build started from anywhere: nothing lies beside this test program, so the
// source tree's copy serves.
TEST(SchemaPlace, ABuildFallsBackToTheSourceTree) {
    const std::string given = XMLHandler::getDefaultSchemaDirectory();
    XMLHandler::setDefaultSchemaDirectory("");
    const std::string found = XMLHandler::getDefaultSchemaDirectory();
    XMLHandler::setDefaultSchemaDirectory(given);
    EXPECT_EQ(canonical(found), canonical(kSchemaDirectory));
}

// cmake --install puts the schema set where a program installed into the same prefix's "bin"
// finds it, whatever the prefix. The install's manifest goes to the scratch directory: it
// used to be left in the build tree.
TEST(SchemaPlace, AnInstallFindsItsSchema) {
    if (!kelo::test::haveProgram("cmake")) GTEST_SKIP() << "no cmake";
    const std::string prefix = kelo::test::scratchDir() + "/installed";
    const auto install = kelo::test::installComponent(KELO_BINARY_DIR, "kelo_schema", prefix);
    ASSERT_EQ(install.exitCode, 0) << install.output;
    EXPECT_NE(readFile("install_manifest_kelo_schema.txt").find(prefix + "/share/kelo/schema/componentspaces.xsd"),
              std::string::npos);
    boost::filesystem::create_directories(prefix + "/bin");   // the programs' folder, not installed here
    EXPECT_EQ(canonical(XMLHandler::findSchemaDirectory(prefix + "/bin")), canonical(prefix + "/share/kelo/schema"));
    EXPECT_EQ(readFile(prefix + "/share/kelo/schema/componentspaces.xsd"),
              readFile(kSchemaDirectory + "/componentspaces.xsd"));
}
