// tests/network/plans/XmlWriterTest.cpp
#include "network/plans/XmlWriter.h"

#include "network/CNManager.h"
#include "network/graph/cn_arg.h"
#include "network/plans/ev_arg.h"
#include "network/plans/ev_chk.h"
#include "network/plans/ev_meas.h"
#include "tests/support/Scratch.h"

#include <boost/lexical_cast.hpp>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using kelo::test::haveProgram;
using kelo::test::runProgram;

TEST(XmlWriter, ElementWithoutChildrenClosesItself)
{
    // The stream must outlive the writer, so it is declared first here and in the other tests.
    std::ostringstream out;
    XmlWriter writer(out, true);
    // The start tag stays unfinished until something is put inside the element, which is what lets
    // endElement turn it into the short form.
    writer.startElement("a");
    EXPECT_EQ(writer.endElement(), 0);
    EXPECT_EQ(out.str(), "<a/>\n");
}

TEST(XmlWriter, AttributesEscapeQuoteAmpersandAndLessThan)
{
    // A greater-than sign is legal in an attribute value and stays as it is; only the three
    // characters that could end the value or start markup are replaced.
    EXPECT_EQ(XmlWriter::escapeAttribute("a\"b&c<d>e"), "a&quot;b&amp;c&lt;d>e");
    std::ostringstream out;
    XmlWriter writer(out, false);
    writer.startElement("x");
    // Callers pass raw text, because attribute does the escaping; text escaped beforehand would be
    // escaped twice.
    writer.attribute("v", "1 < 2 & \"3\"");
    writer.endElement();
    EXPECT_EQ(out.str(), "<x v=\"1 &lt; 2 &amp; &quot;3&quot;\"/>\n");
}

TEST(XmlWriter, NestedWriterTextPrecedesWhatTheParentWritesLater)
{
    std::ostringstream out;
    XmlWriter writer(out, true);
    writer.startElement("plan");
    // The nested writer takes its place in the text at the moment it is opened. What the parent
    // writes afterwards, here the entries element, has to come out behind it even though the
    // nested text is written later. It also continues at the parent's depth, so objects is
    // indented by two spaces.
    std::unique_ptr<XmlWriter> child = writer.openChild();
    writer.startElement("entries");
    writer.endElement();
    child->startElement("objects");
    child->startElement("arg");
    child->attribute("id", "a");
    child->endElement();
    child->endElement();
    child->close();
    writer.endElement();
    EXPECT_EQ(out.str(),
              "<plan>\n"
              "  <objects>\n"
              "    <arg id=\"a\"/>\n"
              "  </objects>\n"
              "  <entries/>\n"
              "</plan>\n");
}

TEST(XmlWriter, StartTagClosedByANestedWriterGetsAnUnindentedEndTag)
{
    std::ostringstream out;
    XmlWriter writer(out, true);
    writer.startElement("r");
    writer.startElement("a");
    {
        std::unique_ptr<XmlWriter> child = writer.openChild();
        child->startElement("b");
        child->endElement();
    }   // destroying the nested writer closes it
    writer.endElement();
    writer.endElement();
    // The child finished the start tag of a, and the parent then writes the end tag of a without
    // the two spaces its start tag had. The end tag of r is at column zero in either case, being
    // the root.
    EXPECT_EQ(out.str(), "<r>\n  <a>\n    <b/>\n</a>\n</r>\n");
}

TEST(XmlWriter, WithoutIndentEveryLineStartsAtColumnZero)
{
    std::ostringstream out;
    XmlWriter writer(out, false);
    writer.startElement("r");
    writer.startElement("a");
    writer.startElement("b");
    writer.endElement();
    writer.endElement();
    writer.endElement();
    // Switching indentation off removes the leading spaces but keeps one tag per line.
    EXPECT_EQ(out.str(), "<r>\n<a>\n<b/>\n</a>\n</r>\n");
}

TEST(XmlWriter, DoublesHaveSixteenSignificantDigits)
{
    // Sixteen digits hide the binary rounding of 0.1, which would show as 0.10000000000000001 at
    // seventeen.
    EXPECT_EQ(XmlWriter::writeDouble(0.1), "0.1");
    EXPECT_EQ(XmlWriter::writeDouble(2.5), "2.5");
    EXPECT_EQ(XmlWriter::writeDouble(1.0 / 3.0), "0.3333333333333333");
    EXPECT_EQ(XmlWriter::writeDouble(1e20), "1e+20");
}

namespace {

cn_arg* makeArg(CNManager& manager, double value, const char* name)
{
    auto* arg = new cn_arg(value, &manager, name);
    arg->ev_init();
    return arg;
}

}  // namespace

TEST(XmlWriter, StepsWriteWellFormedEntries)
{
    CNManager manager;
    cn_arg* y = makeArg(manager, 0.0, "y");
    cn_arg* m = manager.makeConstArg(2.5, "");
    // The name holds all three characters that need escaping, so writing it as an id checks the
    // escaping from inside a step.
    cn_arg* x = makeArg(manager, 3.0, "x&<\"");
    cn_arg* n = makeArg(manager, 1.0, "n");
    auto* eq = new cn_lnEq(y, m, x, n, &manager, "eq");
    // This equation shares x and n with the first one, so its objects are repeats for the
    // collection. Its changed relation must show up as a modifier.
    auto* bound = new cn_sin(n, x, &manager, "bound");
    bound->setRelation(cnRelGreaterEq);

    ev_arg_lnEq step(y, eq);
    step.init_arg(1.0, 0.0, 0.0);
    ev_chk check(2);
    check.setEntry(1, bound);
    ms_lnEq measure(eq);

    std::ostringstream out;
    XmlObjectCollection ids;
    {
        XmlWriter writer(out, true);
        writer.startElement("plan");
        // The objects section has to precede the entries, yet its content is known only after the
        // steps have been written. Opening the nested writer now reserves the place, and ids
        // collects the objects in the meantime.
        std::unique_ptr<XmlWriter> objects = writer.openChild();
        writer.startElement("entries");
        EXPECT_EQ(step.writeXml(writer, ids), 1);
        EXPECT_EQ(check.writeXml(writer, ids), 2);
        EXPECT_EQ(measure.writeXml(writer, ids), 1);
        writer.endElement();
        objects->startElement("objects");
        for (const cn_element* object : ids.objects()) {
            objects->startElement("arg");
            objects->attribute("id", object->getName());
            objects->endElement();
        }
        objects->endElement();
        // The nested writer is closed by hand because its pointer lives until the end of the
        // block, which is after the parent ends the plan element.
        objects->close();
        writer.endElement();
    }
    const std::string text = out.str();
    // An object counts once however many steps name it.
    EXPECT_EQ(ids.objects().size(), 4u);   // y, the constant, x, n
    // The parameters follow the operand order y, m, x, n. The constant is given by value, the
    // others by id.
    EXPECT_NE(text.find("<entry type=\"ev_arg_lnEq\" cursorusage=\"position\" client=\"y\">\n"
                        "      <parameter id=\"y\"/>\n"
                        "      <parameter value=\"2.5\"/>\n"
                        "      <parameter id=\"x&amp;&lt;&quot;\"/>\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("<modifier type=\">=\"/>"), std::string::npos) << text;
    EXPECT_NE(text.find("<entry type=\"ms_lnEq\">"), std::string::npos);
    // A missing objects section fails here too, since find then returns the largest possible
    // position.
    EXPECT_LT(text.find("<objects>"), text.find("<entries>"));

    // The skip returns from the test, so it stands behind the text checks, which run even where
    // xmllint is absent.
    if (!haveProgram("xmllint"))
        GTEST_SKIP() << "xmllint not installed";
    std::ofstream("plan.xml") << text;
    const auto result = runProgram({"xmllint", "--noout", "plan.xml"});
    EXPECT_EQ(result.exitCode, 0) << result.output << text;
}
