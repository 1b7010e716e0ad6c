// tests/symbols/TextSaveTest.cpp
//
// The text save: framing, dependency passes, "Fix" lines, the final pass and the unique names.
// Writer is a small element that writes "W <name> [<waited-for name>]" once the element it waits
// for is written, so the order of the passes shows in the text; real points and parameters check
// that their lines fit the framing. The full scene of real elements has its own golden test.
#include "symbols/SymbolManager.h"

#include "drawing/RecordingDrawAssistant.h"
#include "elements/SymbolParam.h"
#include "elements/SymbolPoint.h"
#include "support/WrittenText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

namespace {

const std::string kRule = "# ----------------------------------------";
const std::string kOpening = "\n" + kRule + "\n";
const std::string kSeparator = kRule + "\n\n";

class Writer : public PrincipleElement {
public:
    Writer(const char* name, SymbolManager* owner, PrincipleElement* parent = nullptr)
        : PrincipleElement(name, owner, parent) {}

    bool writeCommand(FILE* file) override {
        ++calls;
        if (hasParent()) return writeAsSubElement();
        if (refusals > 0) {
            --refusals;
            return false;
        }
        if (waitsFor && !waitsFor->isWritten()) return false;
        if (waitsFor)
            std::fprintf(file, "W %s %s\n", name(), waitsFor->name());
        else
            std::fprintf(file, "W %s\n", name());
        return true;
    }
    void writeConnections(FILE* file) override {
        if (connected) std::fprintf(file, "Connect %s\n", name());
    }
    void draw() override {}
    double x() const override { return 0.0; }
    double y() const override { return 0.0; }
    double angle() const override { return 0.0; }

    // Two elements of one name only arise from outside (a script read into a drawing that has
    // the name already under another spelling); the test forces it.
    void forceName(const char* name) { name_ = name; }

    PrincipleElement* waitsFor = nullptr;
    int refusals = 0;        // answers false this many times before it writes
    int calls = 0;
    bool connected = false;
};

std::string save(SymbolManager& doc) {
    return kelo::test::writtenBy([&doc](FILE* f) { doc.writeModelText(f); });
}

std::string framed(const std::string& elements, const std::string& attributes = "") {
    return kOpening + elements + kSeparator + attributes + kSeparator;
}

}  // namespace

TEST(TextSaveFraming, EmptyDrawingIsOnlyTheSeparators) {
    kelo::test::RecordingDrawAssistant da;   // outlives the document that draws on it
    SymbolManager doc;
    EXPECT_EQ(save(doc), framed(""));
    EXPECT_EQ(doc.saveNesting(), 0);

    doc.setDrawAssistant(&da);
    const std::string text = save(doc);
    const std::string layer = "SetAttributes $DrawAssistant BarLineWidth ";
    const std::size_t second = text.find(kSeparator);
    ASSERT_NE(second, std::string::npos);
    EXPECT_EQ(text.compare(second + kSeparator.size(), layer.size(), layer), 0) << text;
}

TEST(TextSavePasses, DependencyOrderFixLinesAndConnections) {
    SymbolManager doc;
    Writer* a = new Writer("a", &doc);
    Writer* b = new Writer("b", &doc);
    Writer* c = new Writer("c", &doc);
    Writer* sub = new Writer("sub", &doc, b);
    a->waitsFor = b;                            // registered before what it names
    c->waitsFor = doc.findParam("const1");      // a standard symbol counts as written
    b->setFixed(1);
    sub->setFixed(1);                           // a sub-element gets no fix line
    a->connected = b->connected = true;
    a->setColor(3);

    // Connections and attributes in the order the element lines were written, which is the
    // order a reload builds the elements in.
    const std::string expected = framed(
        "W b\nFix b\nW c const1\nW a b\n"
        "Connect b\nConnect a\n",
        "SetAttributes a Color 3\n");
    EXPECT_EQ(save(doc), expected);
    // Written flags and names are reset by the next save.
    EXPECT_EQ(save(doc), expected);
    EXPECT_TRUE(a->isWritten());
    EXPECT_TRUE(sub->isWritten());
}

TEST(TextSavePasses, FinalPassFixesOnlyWhatItWroteAndReportsTheRest) {
    SymbolManager doc;
    Writer* x = new Writer("x", &doc);
    Writer* y = new Writer("y", &doc);
    Writer* late = new Writer("late", &doc);
    Writer* sub = new Writer("sub", &doc, x);
    x->waitsFor = y;
    y->waitsFor = x;
    x->setFixed(1);
    late->setFixed(1);
    sub->setFixed(1);

    // A first save in which late never writes counts the passes (the final one included); the
    // second lets it refuse in every ordinary pass and write in the final one.
    late->refusals = 1000;
    testing::internal::CaptureStderr();
    EXPECT_EQ(save(doc), framed(""));
    testing::internal::GetCapturedStderr();
    late->refusals = late->calls - 1;

    testing::internal::CaptureStderr();
    const std::string text = save(doc);
    std::string errors;
    std::istringstream lines(testing::internal::GetCapturedStderr());
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("ERROR:", 0) == 0) errors += line + "\n";   // the solver's dumps go there too

    EXPECT_EQ(text, framed("W late\nFix late\n"));
    EXPECT_EQ(errors,
              "ERROR: text save: x is not written: an element it refers to is missing\n"
              "ERROR: text save: y is not written: an element it refers to is missing\n");
    EXPECT_FALSE(x->isWritten());
    EXPECT_FALSE(late->isWritten());   // the final pass sets no written flag
}

TEST(TextSaveNames, DuplicatesGetNumberedNamesInEveryBlock) {
    SymbolManager doc;
    Writer* taken = new Writer("x._2", &doc);
    Writer* first = new Writer("x", &doc);
    Writer* second = new Writer("x2", &doc);
    Writer* third = new Writer("x3", &doc);
    second->forceName("x");
    third->forceName("x");
    second->waitsFor = first;
    for (Writer* w : {taken, first, second, third}) {
        w->connected = true;
        w->setColor(5);
    }
    third->setFixed(1);

    // x._2 is a name handed out already, so the second x skips to x._3.
    const std::string expected = framed(
        "W x._2\nW x\nW x._3 x\nW x._4\nFix x._4\n"
        "Connect x._2\nConnect x\nConnect x._3\nConnect x._4\n",
        "SetAttributes x._2 Color 5\nSetAttributes x Color 5\n"
        "SetAttributes x._3 Color 5\nSetAttributes x._4 Color 5\n");
    EXPECT_EQ(save(doc), expected);
    EXPECT_EQ(save(doc), expected);

    // Outside a save every element answers its own name.
    EXPECT_STREQ(third->name(), "x");
    EXPECT_STREQ(doc.uniqueSaveName(third, "x"), "x");
}

TEST(TextSaveNames, NameFirstAskedInTheAttributeBlockComesAfterTheConnectionBlock) {
    // Sub-elements write no line of their own, so the first sub-element's name is first asked
    // by its attribute line and the second one's by its connection line: the connection block
    // comes first and so takes the plain name, though the first sub-element comes first in
    // the block order.
    SymbolManager doc;
    Writer* parent = new Writer("p", &doc);
    Writer* coloured = new Writer("x", &doc, parent);
    Writer* connected = new Writer("x2", &doc, parent);
    connected->forceName("x");
    coloured->setColor(5);
    connected->connected = true;

    const std::string expected = framed("W p\nConnect x\n", "SetAttributes x._2 Color 5\n");
    EXPECT_EQ(save(doc), expected);
    EXPECT_EQ(save(doc), expected);
}

TEST(TextSaveNames, NestedSaveSharesTheNamesOfTheOuterOne) {
    // On its first call, writes a whole nested save from inside the outer one and keeps its text.
    class Nester : public Writer {
    public:
        using Writer::Writer;
        bool writeCommand(FILE* file) override {
            // Made in a SymbolManager below, which its ElementOwner is.
            SymbolManager* doc = static_cast<SymbolManager*>(owner());
            if (calls++ == 0)
                nested = save(*doc);
            else
                nestingSeen = doc->saveNesting();
            return Writer::writeCommand(file);
        }
        std::string nested;
        int calls = 0;
        int nestingSeen = 0;
    };
    SymbolManager doc;
    Writer* second = new Writer("x2", &doc);
    Nester* nester = new Nester("n", &doc);
    new Writer("x", &doc);
    second->forceName("x");

    const std::string outer = save(doc);
    EXPECT_EQ(nester->nestingSeen, 2);
    EXPECT_EQ(nester->nested, framed("W x\nW n\nW x._2\n"));
    // Closing the nested level kept the names the outer save had handed out.
    EXPECT_EQ(outer, framed("W x\nW n\nW x._2\n"));
    EXPECT_EQ(doc.saveNesting(), 0);
}

TEST(TextSaveRealElements, PointsAndParametersFitTheFraming) {
    SymbolManager doc;
    SymbolPoint* pt = new SymbolPoint(1.0, 2.0, "pt", nullptr, &doc, nullptr);
    pt->setFixed(1);
    new SymbolParam(0.5, "p", &doc, nullptr);

    EXPECT_EQ(save(doc), framed("Point2 pt 1.000000 2.000000\nFix pt\nParam p 0.500000\n"));
}
