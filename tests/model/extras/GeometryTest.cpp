// tests/model/extras/GeometryTest.cpp
//
// The plane geometries: their printed line, their transform script, the one counter behind
// every default id, and what their file elements read as (ids cut after the last ".", the
// boolean forms, the messages of a missing attribute).
#include "model/extras/Geometry.h"

#include "model/Mechanism.h"
#include "model/extras/Shape.h"
#include "model/extras/ShapeManager.h"
#include "support/Scratch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>

using namespace VARNSDK;
using SHAPES::Circle;
using SHAPES::Geometry;
using SHAPES::Rectangle;
using SHAPES::Shape;

namespace {

// Two Mechanisms serve the tests: geometries made by calls go into Shape "s" of mechanism, while
// reader takes only what comes from a file. The id "m" given to reader reappears in the last error
// message the read cases expect.
class GeometryTest : public ::testing::Test {
protected:
    GeometryTest() : mechanism("w"), reader("m") {}
    // Both error variables live outside the fixture, so they are zeroed here to keep one test's
    // failure from reaching the next.
    void SetUp() override {
        xmlReadError = 0;
        xmlWriteError = 0;
        shape = mechanism.obtainShapeManager()->createShape("s", 1.0);
    }

    // Reads a file whose only Shape "s" holds the given content; the error stream goes to messages.
    int readShape(const std::string& content) {
        kelo::test::writeFile("input.zvkm", "<Mechanism zvklib_MecID=\"1\"><Shapes><Shape id=\"s\">" + content +
                                                "</Shape></Shapes></Mechanism>");
        testing::internal::CaptureStderr();
        const int result = reader.readFile("input.zvkm", "", false);
        messages = testing::internal::GetCapturedStderr();
        // The Shape is fetched whatever the result, because failing cases also check what their
        // geometry holds. The content must therefore still leave a Shape in the manager.
        RefList<Shape> shapes;
        reader.getShapeManager()->getShapes(shapes);
        read = shapes.back();
        return result;
    }

    // Needs readShape first, which sets read. Gives an empty reference when the Shape holds no
    // geometry, so callers test it before use.
    TrackedRef<Geometry> firstReadGeometry() const {
        RefList<Geometry> geometries;
        read->getGeometries(geometries);
        return geometries.empty() ? TrackedRef<Geometry>() : geometries.front();
    }

    Mechanism mechanism;
    Mechanism reader;
    TrackedRef<Shape> shape;
    TrackedRef<Shape> read;
    std::string messages;
};

std::string printed(const Geometry& geometry) {
    std::ostringstream out;
    geometry.print(out);
    return out.str();
}

// Numbers print with the stream's default six significant digits; booleans as 1 or 0.
struct PrintCase {
    const char* name;
    // Called in the test body with the fixture's Shape, since no Shape exists yet when the table
    // is built.
    std::function<TrackedRef<Geometry>(Shape&)> make;
    const char* line;
    const char* transform;
};
// GoogleTest finds this overload through the namespace of its argument and then shows the case
// name instead of the raw bytes of the struct.
void PrintTo(const PrintCase& c, std::ostream* out) { *out << c.name; }
// A line scales both end points, but a circle scales only its radius, by sx, and a rectangle its
// width and height, leaving the centres alone. The values show the rounding: 1.0 / 3 prints as
// 0.333333 and 1234567 as 1.23457e+06. addRectangle takes the height before the width.
const PrintCase kPrintCases[] = {
    {"line", [](Shape& s) { return TrackedRef<Geometry>(s.addLine("edge", false, 0, 0, 2.5, 1)); },
     "  Line edge x1=0 y1=0 x2=2.5 y2=1\n",
     "edge.x1=edge.x1*sx;edge.y1=edge.y1*sy;edge.x2=edge.x2*sx;edge.y2=edge.y2*sy;"},
    {"filled_circle", [](Shape& s) { return TrackedRef<Geometry>(s.addCircle("c", true, false, 1, -2, 1.0 / 3)); },
     "  Circle c cx=1 cy=-2 radius=0.333333 filled=1\n", "c.radius=c.radius*sx;"},
    {"open_rectangle",
     [](Shape& s) { return TrackedRef<Geometry>(s.addRectangle("r", false, false, 0, 0, 2, 1234567)); },
     "  Rectangle r cx=0 cy=0 height=2 width=1.23457e+06 filled=0\n", "r.width=r.width*sx;r.height=r.height*sy;"},
};

class GeometryPrintTest : public GeometryTest, public ::testing::WithParamInterface<PrintCase> {};

}  // namespace

TEST_P(GeometryPrintTest, PrintsOneLineAndScalesOnlyTheSizes) {
    TrackedRef<Geometry> geometry = GetParam().make(*shape);
    EXPECT_EQ(printed(*geometry), GetParam().line);
    EXPECT_EQ(geometry->transformScript(), GetParam().transform);
}

INSTANTIATE_TEST_SUITE_P(Table, GeometryPrintTest, ::testing::ValuesIn(kPrintCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GeometryTest, DefaultIdCountsGeometriesOfEveryClassAndConstructor) {
    TrackedRef<Geometry> first = shape->addCircle("", false, true, 0, 0, 1);
    // The count equals the number given last, so it is compared before another geometry is made.
    // No fixed number is expected, as geometries made earlier in the process have already moved
    // the counter.
    EXPECT_EQ(first->getId(), "geometry" + std::to_string(SHAPES::geometryCount()));
    shape->addGeometryCopy(first);   // a copy takes a number too
    TrackedRef<Geometry> next = shape->addLine("", false, 0, 0, 1, 1);
    // If the circle got 7, the copy took 8 and the line has 9, hence the default id "geometry9".
    EXPECT_EQ(next->getNumber(), first->getNumber() + 2);
    EXPECT_EQ(next->getId(), "geometry" + std::to_string(next->getNumber()));
}

TEST_F(GeometryTest, CopyKeepsIdFieldsAndScriptFlagUnderANewNumber) {
    TrackedRef<Rectangle> source = shape->addRectangle("r", true, true, 1, 2, 3, 4);
    TrackedRef<Shape> other = mechanism.getShapeManager()->createShape("t", 1.0);
    TrackedRef<Geometry> copy = other->addGeometryCopy(source);
    // One comparison of the printed lines covers the id and all the printed fields.
    EXPECT_EQ(printed(*copy), printed(*source));
    EXPECT_TRUE(copy->isCreatedByScript());
    EXPECT_NE(copy->getNumber(), source->getNumber());
    EXPECT_EQ(copy->getParent().get(), other.get());
}

namespace {

// Every attribute is required; "filled" reads "true", "false", "1" and "0" only. A read that
// fails leaves the messages of the geometry, then those of its Shape, the manager and the Mechanism.
#define KELO_CREATION(what) "An error occured while creating the " what " from XML.\n"
// Adjacent literals join into one text, from the innermost object outwards. The ids must match the
// Shape written by readShape and the name given to reader.
#define KELO_OUTER KELO_CREATION("Shape s") KELO_CREATION("ShapeManager shapes") KELO_CREATION("Mechanism m")
struct ReadCase {
    const char* name;
    const char* element;
    int result;
    const char* printedLine;   // of the geometry read
    // Only what the geometry itself reports; the test adds the outer messages when result is 1.
    const char* messages;
};
void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.name; }
// Reading stops at the first attribute that fails: without cy, cx stays 1 while height and width
// remain 0 although the element gives them. "yes" for filled leaves the sizes intact because
// filled is read last. A number that cannot be parsed is no failure: y1="x" reads as 0.
const ReadCase kReadCases[] = {
    {"dotted_id_keeps_the_last_part", "<Line id=\"shape1.part.a\" x1=\"1\" y1=\"2\" x2=\"3\" y2=\"4\"/>", 0,
     "  Line a x1=1 y1=2 x2=3 y2=4\n", ""},
    {"plain_id_is_kept", "<Line id=\"a\" x1=\"1.5e3\" y1=\"x\" x2=\"-0\" y2=\"4\"/>", 0,
     "  Line a x1=1500 y1=0 x2=-0 y2=4\n", ""},
    {"filled_one_is_true", "<Circle id=\"s.c\" cx=\"0\" cy=\"0\" radius=\"2\" filled=\"1\"/>", 0,
     "  Circle c cx=0 cy=0 radius=2 filled=1\n", ""},
    {"filled_is_required", "<Circle id=\"s.c\" cx=\"0\" cy=\"0\" radius=\"2\"/>", 1,
     "  Circle c cx=0 cy=0 radius=2 filled=0\n", KELO_CREATION("Circle")},
    {"filled_yes_is_no_boolean", "<Rectangle id=\"s.r\" cx=\"1\" cy=\"1\" height=\"2\" width=\"3\" filled=\"yes\"/>",
     1, "  Rectangle r cx=1 cy=1 height=2 width=3 filled=0\n", KELO_CREATION("Rectangle")},
    {"missing_attribute_keeps_the_default", "<Rectangle id=\"s.r\" cx=\"1\" height=\"2\" width=\"3\" filled=\"1\"/>",
     1, "  Rectangle r cx=1 cy=0 height=0 width=0 filled=0\n", KELO_CREATION("Rectangle")},
    {"missing_id_gives_both_messages", "<Line x1=\"1\" y1=\"2\" x2=\"3\" y2=\"4\"/>", 1,
     "  Line  x1=0 y1=0 x2=0 y2=0\n", KELO_CREATION("Geometry") KELO_CREATION("Line")},
};

class GeometryReadTest : public GeometryTest, public ::testing::WithParamInterface<ReadCase> {};

}  // namespace

TEST_P(GeometryReadTest, ReadsTheElementAsTheFileFormSays) {
    EXPECT_EQ(readShape(GetParam().element), GetParam().result);
    TrackedRef<Geometry> geometry = firstReadGeometry();
    ASSERT_TRUE(geometry);
    EXPECT_FALSE(geometry->isCreatedByScript());
    EXPECT_EQ(printed(*geometry), GetParam().printedLine);
    // The geometry's own messages come first; an id that is no script name is then refused by
    // the engine, and the outer objects report last.
    const std::string head = GetParam().messages;
    const std::string outer = GetParam().result ? KELO_OUTER : "";
    EXPECT_EQ(messages.substr(0, head.size()), head);
    // Taking the smaller size keeps the unsigned subtraction from wrapping when the stream is
    // shorter than outer. With an empty outer the start is the end of the text, which substr
    // accepts and answers with "".
    EXPECT_EQ(messages.substr(messages.size() - std::min(messages.size(), outer.size())), outer);
    // On success head and outer are both empty and would match any stream, so the whole text is
    // compared here.
    if (GetParam().result == 0) {
        EXPECT_EQ(messages, "");
    }
}

// Case names become part of the test names, so they must be unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Table, GeometryReadTest, ::testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GeometryTest, DeletedGeometryLeavesItsShapesList) {
    TrackedRef<Geometry> doomed = shape->addLine("a", false, 0, 0, 1, 0);
    shape->addLine("b", false, 0, 0, 1, 0);
    TrackedRef<Geometry> held(doomed);
    // The temporary owner deletes the geometry. The separate reference held must then turn empty
    // by itself, and the Shape must drop its entry, leaving only "b".
    OwnerPtr<Geometry>(doomed).reset();
    EXPECT_FALSE(held);
    RefList<Geometry> rest;
    shape->getGeometries(rest);
    ASSERT_EQ(rest.size(), 1u);
    EXPECT_EQ(rest.front()->getId(), "b");
}
