// tests/model/extras/ShapeTest.cpp
//
// The "Shapes" section: the manager's factories and copies, a Shape's scale and script in the
// file, the order of its geometries after reading (Booleans behind their operands), copies
// whose Boolean operands point into the copy, and the geometries a script makes: kept in the
// Shape, never written, deleted by clearScriptGeometries alone.
#include "model/extras/Shape.h"

#include "model/Mechanism.h"
#include "model/ModelNamespaces.h"
#include "model/extras/Animations.h"
#include "model/extras/BooleanGeometry.h"
#include "model/extras/Geometry.h"
#include "model/extras/ShapeManager.h"
#include "support/Scratch.h"

#include "WrittenSection.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <sstream>

using namespace VARNSDK;
using kelo::test::writtenSection;
using SHAPES::Geometry;
using SHAPES::Shape;
using SHAPES::ShapeManager;

namespace {

const std::string kSchemaDirectory = std::string(KELO_SOURCE_DIR) + "/model/schema";
const std::string kSectionStart = "<Shapes xmlns=\"urn:kelo:zvkm:shapes\">";

class ShapeTest : public ::testing::Test {
protected:
    ShapeTest() : mechanism("m") {}
    void SetUp() override {
        xmlReadError = 0;
        xmlWriteError = 0;
        mechanism.getXMLHandler()->setSchemaDirectory(kSchemaDirectory);
        reader.getXMLHandler()->setSchemaDirectory(kSchemaDirectory);
        manager = mechanism.obtainShapeManager();
        manager->setNamespace(kShapesNamespace);
    }

    // Reads a document whose "Shapes" section holds the given content into reader; the error
    // stream is kept in messages. The reader alone judges: no schema is named.
    int readShapes(const std::string& content) {
        kelo::test::writeFile("input.zvkm", "<Mechanism zvklib_MecID=\"1\">" + kSectionStart + content +
                                                "</Shapes></Mechanism>");
        testing::internal::CaptureStderr();
        const int result = reader.readFile("input.zvkm", "", false);
        messages = testing::internal::GetCapturedStderr();
        return result;
    }

    TrackedRef<Shape> readShape(std::size_t index = 0) const {
        RefList<Shape> shapes;
        if (reader.hasShapeManager()) reader.getShapeManager()->getShapes(shapes);
        for (const TrackedRef<Shape>& shape : shapes)
            if (index-- == 0) return shape;
        return TrackedRef<Shape>();
    }

    // The ids of the Shape's geometries in list order, joined by blanks.
    static std::string geometryIds(const Shape& shape) {
        RefList<Geometry> geometries;
        shape.getGeometries(geometries);
        std::string ids;
        for (const TrackedRef<Geometry>& geometry : geometries) ids += (ids.empty() ? "" : " ") + geometry->getId();
        return ids;
    }

    Mechanism mechanism;
    Mechanism reader{"r"};
    TrackedRef<ShapeManager> manager;
    std::string messages;
};

}  // namespace

TEST_F(ShapeTest, ManagerNamesShapesAndNeverChecksTheirIds) {
    TrackedRef<Shape> unnamed = manager->createShape("", 2);
    EXPECT_EQ(unnamed->getId(), "shape" + std::to_string(unnamed->getNumber()));
    TrackedRef<Shape> first = manager->createShape("gear", 1);
    TrackedRef<Shape> second = manager->createShape("gear", 1);
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(findChildById(*manager, "gear").get(), first.get());
    EXPECT_EQ(mechanism.obtainShapeManager().get(), manager.get());
    EXPECT_EQ(manager->getParent().get(), &mechanism);
    EXPECT_EQ(manager->getId(), "shapes");

    OwnerPtr<Shape>(first).reset();   // a deleted Shape leaves the manager's list
    RefList<Shape> shapes;
    manager->getShapes(shapes);
    ASSERT_EQ(shapes.size(), 2u);
    EXPECT_EQ(shapes.back().get(), second.get());
    EXPECT_EQ(findChildById(*manager, "gear").get(), second.get());
    EXPECT_FALSE(findChildById(*manager, "wheel"));
}

// Shapes read from a file and copies of them are found by id as well as those made.
TEST_F(ShapeTest, ReadAndCopiedShapesAreFoundById) {
    ASSERT_EQ(readShapes("<Shape id=\"a\"/><Shape id=\"b\"/>"), 0);
    const TrackedRef<Shape> b = readShape(1);
    EXPECT_EQ(findChildById(*reader.getShapeManager(), "b").get(), b.get());
    const TrackedRef<Shape> copy = manager->addShapeCopy(b);
    EXPECT_EQ(findChildById(*manager, "b").get(), copy.get());
    EXPECT_FALSE(findChildById(*manager, "a"));
}

// Scale 1 is left out, any other written; the script follows the geometries after a line end,
// and geometries the script made are not written.
TEST_F(ShapeTest, ShapeIsWrittenWithScaleOnlyWhenNotOneAndWithoutScriptGeometries) {
    TrackedRef<Shape> plain = manager->createShape("plain", 1.0);
    plain->addLine("edge", false, 0, 0, 1, 0.1);
    plain->addCircle("made", true, true, 0, 0, 1);
    plain->setScript("function init() {}");
    manager->createShape("half", 0.5);
    EXPECT_EQ(writtenSection(mechanism, "Shapes"),
              kSectionStart +
                  "<Shape id=\"plain\"><Line id=\"plain.edge\" x1=\"0\" x2=\"1\" y1=\"0\" y2=\"0.1\"/>"
                  "<![CDATA[function init() {}]]></Shape>"
                  "<Shape id=\"half\" scale=\"0.5\"/></Shapes>");
    EXPECT_NE(kelo::test::readFile("out.zvkm").find("<![CDATA[\nfunction init() {}]]>"), std::string::npos);
}

TEST_F(ShapeTest, EmptyManagerWritesAnEmptySectionThatReadsAsAFailure) {
    EXPECT_NE(writtenSection(mechanism, "Shapes").find("<Shapes xmlns=\"urn:kelo:zvkm:shapes\"/>"), std::string::npos);
    EXPECT_EQ(readShapes(""), 1);
}

TEST_F(ShapeTest, WritingWithoutNamespaceFailsUnlessLenient) {
    manager->setNamespace("");
    manager->createShape("s", 1);
    mechanism.setStringField(kMechanismNamespace);
    mechanism.setSchemaLocation(std::string(kMechanismNamespace) + " " + kMechanismSchemaFile);
    testing::internal::CaptureStderr();
    EXPECT_EQ(mechanism.writeFile("out.zvkm", true), 0);
    EXPECT_EQ(mechanism.writeFile("strict.zvkm", false), 1);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("ShapeManager write error: No namespace provided.\n"), std::string::npos);
    EXPECT_FALSE(kelo::test::fileExists("strict.zvkm"));
}

TEST_F(ShapeTest, ShapesSectionIsWrittenFirst) {
    manager->createShape("s", 1);
    mechanism.obtainAnimationManager()->setNamespace(kAnimationsNamespace);
    writtenSection(mechanism, "Shapes");
    const std::string text = kelo::test::readFile("out.zvkm");
    EXPECT_LT(text.find("<Shapes"), text.find("<Animations"));
}

TEST_F(ShapeTest, MissingScaleReadsAsOneAndScriptIsTrimmed) {
    ASSERT_EQ(readShapes("<Shape id=\"a\"> \n\tx = 1;&#13;\n </Shape><Shape id=\"b\" scale=\"0.25\"/>"), 0)
        << messages;
    EXPECT_EQ(readShape(0)->getScale(), 1.0);
    EXPECT_EQ(readShape(0)->getScript(), "x = 1;\r");
    EXPECT_EQ(readShape(1)->getScale(), 0.25);
    EXPECT_EQ(reader.getShapeManager()->getNamespace(), kShapesNamespace);
}

TEST_F(ShapeTest, ShapeWithoutIdFailsTheReadAndStopsTheSection) {
    EXPECT_EQ(readShapes("<Shape scale=\"2\"><Line id=\"x.a\" x1=\"0\" y1=\"0\" x2=\"1\" y2=\"1\"/></Shape>"
                         "<Shape id=\"later\"/>"),
              1);
    ASSERT_TRUE(readShape(0));
    EXPECT_EQ(readShape(0)->getId(), "");
    EXPECT_EQ(readShape(0)->getScale(), 0);
    EXPECT_EQ(geometryIds(*readShape(0)), "");
    EXPECT_FALSE(readShape(1));
    EXPECT_EQ(messages.rfind("An error occured while creating the Shape from XML.\n", 0), 0u) << messages;
}

namespace {

// The file's order does not matter: geometries come grouped by class, then every Boolean
// stands behind its operands, each operand once, before its first user.
struct OrderCase {
    const char* name;
    const char* content;
    const char* ids;
};
void PrintTo(const OrderCase& c, std::ostream* out) { *out << c.name; }
#define KELO_LINE(id) "<Line id=\"s." id "\" x1=\"0\" y1=\"0\" x2=\"1\" y2=\"1\"/>"
#define KELO_CIRCLE(id) "<Circle id=\"s." id "\" cx=\"0\" cy=\"0\" radius=\"1\" filled=\"false\"/>"
#define KELO_UNION(id, a, b) "<Union id=\"s." id "\" geometry1=\"" a "\" geometry2=\"" b "\"/>"
const OrderCase kOrderCases[] = {
    {"line_before_circle", KELO_CIRCLE("c") KELO_LINE("l"), "l c"},
    {"union_before_its_operands", KELO_UNION("u", "a", "b") KELO_LINE("a") KELO_LINE("b"), "a b u"},
    {"unused_geometry_first", KELO_LINE("a") KELO_UNION("u", "a", "b") KELO_LINE("c") KELO_LINE("b"), "c a b u"},
    {"shared_operand_once", KELO_LINE("a") KELO_LINE("b") KELO_LINE("c") KELO_UNION("u1", "a", "b")
                                KELO_UNION("u2", "a", "c"),
     "a b u1 c u2"},
    {"nested_union_listed_first", KELO_UNION("u2", "u1", "c") KELO_UNION("u1", "a", "b") KELO_LINE("a")
                                      KELO_LINE("b") KELO_CIRCLE("c"),
     "a b u1 c u2"},
};

class ShapeOrderTest : public ShapeTest, public ::testing::WithParamInterface<OrderCase> {};

}  // namespace

TEST_P(ShapeOrderTest, GeometriesEndInWriteOrder) {
    ASSERT_EQ(readShapes(std::string("<Shape id=\"s\">") + GetParam().content + "</Shape>"), 0) << messages;
    EXPECT_EQ(geometryIds(*readShape()), GetParam().ids);
}

INSTANTIATE_TEST_SUITE_P(Table, ShapeOrderTest, ::testing::ValuesIn(kOrderCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The import copies the Shapes it read and then drops the Mechanism it read them into; the
// copy's Union used to keep pointing at the dropped operands and so could not be written.
TEST_F(ShapeTest, CopiedUnionPointsIntoTheCopyAndWritesAfterTheSourceIsGone) {
    auto source = std::make_unique<Mechanism>("source");
    TrackedRef<Shape> original = source->obtainShapeManager()->createShape("s", 2);
    TrackedRef<Geometry> a = original->addLine("a", false, 0, 0, 1, 0);
    TrackedRef<Geometry> b = original->addCircle("b", false, false, 0, 0, 1);
    original->addUnion("u", a, b, false);
    original->setScript("var k = 1;");

    TrackedRef<Shape> copy = manager->addShapeCopy(original);
    EXPECT_EQ(copy->getId(), "s");
    EXPECT_NE(copy->getNumber(), original->getNumber());
    EXPECT_EQ(copy->getScale(), 2);
    EXPECT_EQ(copy->getScript(), "var k = 1;");
    EXPECT_EQ(copy->getScriptEngine(), nullptr);
    source.reset();

    RefList<Geometry> geometries;
    copy->getGeometries(geometries);
    ASSERT_EQ(geometries.size(), 3u);
    TrackedRef<SHAPES::Boolean> copiedUnion = refCast<SHAPES::Boolean>(geometries.back());
    ASSERT_TRUE(copiedUnion);
    EXPECT_EQ(copiedUnion->getGeometry1().get(), geometries.front().get());
    EXPECT_EQ(copiedUnion->getGeometry2().get(), std::next(geometries.begin())->get());
    EXPECT_EQ(writtenSection(mechanism, "Shapes"),
              kSectionStart +
                  "<Shape id=\"s\" scale=\"2\"><Line id=\"s.a\" x1=\"0\" x2=\"1\" y1=\"0\" y2=\"0\"/>"
                  "<Circle cx=\"0\" cy=\"0\" filled=\"false\" id=\"s.b\" radius=\"1\"/>"
                  "<Union geometry1=\"a\" geometry2=\"b\" id=\"s.u\"/>"
                  "<![CDATA[var k = 1;]]></Shape></Shapes>");
}

// clearScriptGeometries deletes what the script made; a Union of a kept and a deleted
// geometry stays with one operand.
TEST_F(ShapeTest, ClearingDeletesOnlyScriptGeometries) {
    TrackedRef<Shape> shape = manager->createShape("s", 1);
    TrackedRef<Geometry> kept = shape->addLine("kept", false, 0, 0, 1, 0);
    TrackedRef<Geometry> made = shape->addCircle("", false, true, 0, 0, 1);
    TrackedRef<SHAPES::Union> both = shape->addUnion("both", kept, made, false);
    shape->addRectangle("", true, true, 0, 0, 1, 1);
    shape->clearScriptGeometries();
    EXPECT_FALSE(made);
    EXPECT_EQ(geometryIds(*shape), "kept both");
    EXPECT_EQ(both->getGeometry1().get(), kept.get());
    EXPECT_FALSE(both->getGeometry2());
}

// A script runs only through init and test, each after the script's own text; "]]>" in it
// survives the file, and a last line that is a comment no longer swallows the call.
TEST_F(ShapeTest, ScriptChangesReadGeometryAndItsOwnGeometriesAreNotWritten) {
    const std::string script = "function init() { l1.x1 = 3; if (l1.y1 == 0) new Circle(0, 0, 1); }\n"
                               "function test() { l1.y1 = [[5]][0][0]>4 ? 7 : 0; }  // a[b[c]]>d";
    TrackedRef<Shape> shape = manager->createShape("s", 1);
    shape->addLine("l1", false, 0, 0, 1, 1);
    shape->setScript(script);
    writtenSection(mechanism, "Shapes");

    testing::internal::CaptureStderr();
    ASSERT_EQ(reader.readFile("out.zvkm", kMechanismSchemaFile, false), 0);
    messages = testing::internal::GetCapturedStderr();
    EXPECT_EQ(messages, "");
    TrackedRef<Shape> back = readShape();
    EXPECT_EQ(back->getScript(), script);
    RefList<Geometry> geometries;
    back->getGeometries(geometries);
    ASSERT_EQ(geometries.size(), 2u);
    std::ostringstream line;
    geometries.front()->print(line);
    EXPECT_EQ(line.str(), "  Line l1 x1=3 y1=7 x2=1 y2=1\n");
    EXPECT_TRUE(geometries.back()->isCreatedByScript());

    reader.getShapeManager()->setNamespace(kShapesNamespace);
    EXPECT_EQ(writtenSection(reader, "Shapes", false, "again.zvkm").find("<Circle"), std::string::npos);
    EXPECT_NE(kelo::test::readFile("again.zvkm").find("x1=\"3\""), std::string::npos);
}

namespace {

// The head of a function is looked for as written: "function init()" exactly.
struct RunCase {
    const char* name;
    const char* script;
    double x1;
};
void PrintTo(const RunCase& c, std::ostream* out) { *out << c.name; }
const RunCase kRunCases[] = {
    {"neither_function_never_runs", "l.x1 = 9;", 0},
    {"blank_before_parenthesis_is_not_called", "function init () { l.x1 = 9; }", 0},
    {"init_runs_after_a_trailing_comment", "function init() { l.x1 = 9; } // done", 9},
    {"top_level_runs_once_per_call", "l.x1 = l.x1 + 1; function init() {} function test() {}", 2},
};

class ShapeRunTest : public ShapeTest, public ::testing::WithParamInterface<RunCase> {};

}  // namespace

TEST_P(ShapeRunTest, RunsTheScriptOnlyThroughInitAndTest) {
    ASSERT_EQ(readShapes(std::string("<Shape id=\"s\">" KELO_LINE("l") "<![CDATA[") + GetParam().script +
                         "]]></Shape>"),
              0)
        << messages;
    RefList<Geometry> geometries;
    readShape()->getGeometries(geometries);
    ASSERT_EQ(geometries.size(), 1u);
    EXPECT_EQ(refCast<SHAPES::Line>(geometries.front())->x1, GetParam().x1);
}

INSTANTIATE_TEST_SUITE_P(Table, ShapeRunTest, ::testing::ValuesIn(kRunCases),
                         [](const auto& info) { return std::string(info.param.name); });
