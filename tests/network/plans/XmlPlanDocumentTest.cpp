// tests/network/plans/XmlPlanDocumentTest.cpp
#include "network/plans/XmlWriter.h"

#include "network/CNManager.h"
#include "network/graph/cn_arg.h"
#include "network/plans/ev_arg.h"
#include "tests/support/Scratch.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using kelo::test::haveProgram;
using kelo::test::runProgram;

namespace {

// The steps are borrowed, so callers can pass addresses of locals. The text is read while the
// writer still exists, so writeXmlPlan has to put the whole document on the stream before it
// returns. The stream is declared first and therefore outlives the writer.
std::string writePlan(const std::vector<ev_base*>& steps, XmlObjectCollection& ids, bool indent)
{
    std::ostringstream out;
    XmlWriter writer(out, indent);
    writeXmlPlan(writer, ids, steps);
    return out.str();
}

// GTEST_SKIP returns from the function it stands in, so this helper must return void, and it
// leaves only the helper: the rest of the calling test would still run. Both callers make it their
// last statement.
void expectWellFormed(const std::string& text)
{
    if (!haveProgram("xmllint"))
        GTEST_SKIP() << "xmllint not installed";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before xmllint opens it.
    std::ofstream("plan.xml") << text;
    const auto result = runProgram({"xmllint", "--noout", "plan.xml"});
    EXPECT_EQ(result.exitCode, 0) << result.output << text;
}

}  // namespace

// The objects section stands before the entries although the steps name its objects first.
TEST(XmlPlanDocument, ObjectsSectionPrecedesEntries)
{
    CNManager manager;
    auto* a = new cn_arg(1.0 / 3.0, &manager, "a");
    ev_arg_none step(a);
    XmlExtIdTables tables;
    // The lookup goes by the kind of object and then by name: both tables hold the key "a", and
    // only the entry from args may appear. Its ampersand must come out as &amp; in the attribute.
    tables.args["a"] = "A&1";
    tables.vertices["a"] = "wrong table";
    XmlObjectCollection ids;
    ids.withObjects = true;
    ids.withValues = true;
    ids.extIds = &tables;
    const std::string text = writePlan({&step}, ids, true);
    EXPECT_EQ(text,
              "<plan>\n"
              "  <objects>\n"
              "    <arg id=\"a\" extid=\"A&amp;1\" value=\"0.3333333333333333\"/>\n"
              "  </objects>\n"
              "  <entries>\n"
              "    <entry type=\"ev_arg_none\" client=\"a\"/>\n"
              "  </entries>\n"
              "</plan>\n");
    expectWellFormed(text);
}

TEST(XmlPlanDocument, WithoutObjectsOnlyEntries)
{
    CNManager manager;
    auto* y = new cn_arg(0.0, &manager, "y");
    auto* x = new cn_arg(3.0, &manager, "x");
    // The equation is y = 2.5 * x + 0.1. Its two constants have empty names, so they can only be
    // told apart in the entry by value.
    auto* eq = new cn_lnEq(y, manager.makeConstArg(2.5, ""), x, manager.makeConstArg(0.1, ""), &manager, "eq");
    ev_arg_lnEq step(y, eq);
    // withObjects is left at its default here, and that alone must keep the objects section out.
    XmlObjectCollection ids;
    const std::string text = writePlan({&step}, ids, false);
    EXPECT_EQ(text.find("<objects"), std::string::npos);
    // A search backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    EXPECT_EQ(text.rfind("<plan>\n<entries>\n", 0), 0u) << text;
    EXPECT_NE(text.find("<parameter value=\"0.1\"/>"), std::string::npos) << text;
    expectWellFormed(text);
}

// Numbers are written the way boost::lexical_cast writes them at 16 significant digits; constant
// arguments stay out of the objects section; an argument without an external id gets none.
TEST(XmlPlanDocument, ObjectValuesAndConstants)
{
    struct Case {
        double value;
        const char* text;
    };
    // The last row shows the digit limit: 2/3 is stored as 0.66666666666666663 to 17 digits and is
    // cut to 0.6666666666666666 at 16. Small numbers switch to an exponent of at least two digits.
    const Case cases[] = {{2.0, "2"},           {0.1, "0.1"},     {-1.5, "-1.5"},
                          {2.5e-7, "2.5e-07"},     {123456789.125, "123456789.125"},
                          {2.0 / 3.0, "0.6666666666666666"}};
    for (const Case& c : cases) {
        CNManager manager;
        auto* arg = new cn_arg(c.value, &manager, "p");
        std::ostringstream out;
        {
            XmlWriter writer(out, false);
            XmlWriter::writeObject(writer, arg, nullptr, true);
            // Neither the constant nor the null object may write anything, so the expected text
            // below holds just the element of the first call.
            XmlWriter::writeObject(writer, manager.makeConstArg(c.value, ""), nullptr, true);
            XmlWriter::writeObject(writer, nullptr, nullptr, true);
        }
        EXPECT_EQ(out.str(), std::string("<arg id=\"p\" value=\"") + c.text + "\"/>\n");
    }
    CNManager manager;
    auto* arg = new cn_arg(1.0, &manager, "p");
    std::ostringstream out;
    {
        XmlWriter writer(out, false);
        XmlWriter::writeObject(writer, arg, nullptr, false);
    }
    EXPECT_EQ(out.str(), "<arg id=\"p\"/>\n");
}
