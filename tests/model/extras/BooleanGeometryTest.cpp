// tests/model/extras/BooleanGeometryTest.cpp
//
// Union, Intersection and Difference: operands resolved after every geometry of the Shape
// exists, in either "a" or "shape.a" form; the messages of unresolved operands; operands that
// would close a loop of Booleans refused, so reading ends; the written form; and operands that
// read empty once their geometry is deleted.
#include "model/extras/BooleanGeometry.h"

#include "model/Mechanism.h"
#include "model/ModelNamespaces.h"
#include "model/extras/Shape.h"
#include "model/extras/ShapeManager.h"
#include "support/Scratch.h"

#include "WrittenSection.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace VARNSDK;
using namespace VARNSDK::SHAPES;
using kelo::test::writtenSection;

namespace {

const std::string kSchemaDirectory = std::string(KELO_SOURCE_DIR) + "/model/schema";

// Two plane geometries a and b of the Shape s1, for the Booleans to combine.
const std::string kOperands =
    "<Line id=\"s1.a\" x1=\"0\" y1=\"0\" x2=\"1\" y2=\"0\"/>"
    "<Circle id=\"s1.b\" cx=\"0\" cy=\"0\" radius=\"1\" filled=\"false\"/>";

class BooleanGeometryTest : public ::testing::Test {
protected:
    BooleanGeometryTest() : mechanism("m") {}
    void SetUp() override {
        xmlReadError = 0;
        xmlWriteError = 0;
        mechanism.getXMLHandler()->setSchemaDirectory(kSchemaDirectory);
    }

    // Reads a model file whose Shape "s1" holds the given geometry elements; the error stream is
    // kept in messages. The reader alone judges: no schema is named.
    int readShape(const std::string& geometries) {
        kelo::test::writeFile("input.zvkm", "<Mechanism zvklib_MecID=\"1\"><Shapes xmlns=\"urn:kelo:zvkm:shapes\">"
                                            "<Shape id=\"s1\">" + geometries + "</Shape></Shapes></Mechanism>");
        testing::internal::CaptureStderr();
        const int result = mechanism.readFile("input.zvkm", "", false);
        messages = testing::internal::GetCapturedStderr();
        return result;
    }

    TrackedRef<Shape> shape() const {
        RefList<Shape> shapes;
        if (mechanism.hasShapeManager()) mechanism.getShapeManager()->getShapes(shapes);
        return shapes.empty() ? TrackedRef<Shape>() : shapes.front();
    }

    // The geometry of the Shape with that id, as T.
    template <class T>
    TrackedRef<T> geometry(const std::string& id) const {
        return refCast<T>(findChildById(*shape(), id));
    }

    static std::string printed(const Geometry& geometry) {
        std::ostringstream out;
        geometry.print(out);
        return out.str();
    }

    Mechanism mechanism;
    std::string messages;
};

}  // namespace

// The Union stands before its operands in the file and names one of them with the Shape's id:
// both resolve. Written, it names its operands by their own ids.
TEST_F(BooleanGeometryTest, OperandsAfterTheBooleanResolveInEitherForm) {
    ASSERT_EQ(readShape("<Union id=\"s1.u1\" geometry1=\"s1.a\" geometry2=\"b\"/>" + kOperands), 0) << messages;
    TrackedRef<Union> u1 = geometry<Union>("u1");
    ASSERT_TRUE(u1);
    EXPECT_EQ(u1->getGeometry1().get(), geometry<Geometry>("a").get());
    EXPECT_EQ(u1->getGeometry2().get(), geometry<Geometry>("b").get());
    EXPECT_EQ(printed(*u1), "  Union u1 georef1=a georef2=b\n");

    mechanism.getShapeManager()->setNamespace(kShapesNamespace);
    const std::string section = writtenSection(mechanism, "Shapes");
    EXPECT_NE(section.find("<Union geometry1=\"a\" geometry2=\"b\" id=\"s1.u1\"/>"), std::string::npos) << section;
}

namespace {

struct UnresolvedCase {
    const char* name;
    const char* elements;
    const char* message;
};
void PrintTo(const UnresolvedCase& c, std::ostream* out) { *out << c.name; }

// Each fails the read. Both operands are always attempted, so a missing first one does not keep
// the second from resolving; an operand that would make a Boolean its own operand, directly or
// through others, is refused, which is what keeps every later walk along the operands finite.
const UnresolvedCase kUnresolvedCases[] = {
    {"first_operand_unknown", "<Difference id=\"s1.d\" geometry1=\"x\" geometry2=\"b\"/>",
     "geometry1 reference of m.shapes.s1.d not found!\n"},
    {"second_operand_attribute_missing", "<Intersection id=\"s1.i\" geometry1=\"a\"/>",
     "geometry2 reference of m.shapes.s1.i not found!\n"},
    {"own_operand", "<Union id=\"s1.u\" geometry1=\"a\" geometry2=\"u\"/>",
     "ERROR: m.shapes.s1.u: geometry2 reference u would make the Boolean geometry its own operand\n"},
    {"loop_of_two",
     "<Union id=\"s1.u\" geometry1=\"d\" geometry2=\"a\"/><Difference id=\"s1.d\" geometry1=\"u\" geometry2=\"b\"/>",
     "ERROR: m.shapes.s1.d: geometry1 reference u would make the Boolean geometry its own operand\n"},
    {"loop_of_three",
     "<Union id=\"s1.u\" geometry1=\"a\" geometry2=\"i\"/><Intersection id=\"s1.i\" geometry1=\"d\" geometry2=\"b\"/>"
     "<Difference id=\"s1.d\" geometry1=\"b\" geometry2=\"u\"/>",
     "ERROR: m.shapes.s1.d: geometry2 reference u would make the Boolean geometry its own operand\n"},
};

class UnresolvedOperandTest : public BooleanGeometryTest, public ::testing::WithParamInterface<UnresolvedCase> {};

}  // namespace

TEST_P(UnresolvedOperandTest, FailsTheReadWithAMessage) {
    EXPECT_EQ(readShape(kOperands + GetParam().elements), 1);
    EXPECT_NE(messages.find(GetParam().message), std::string::npos) << messages;
}

INSTANTIATE_TEST_SUITE_P(Table, UnresolvedOperandTest, ::testing::ValuesIn(kUnresolvedCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BooleanGeometryTest, MissingFirstOperandStillResolvesTheSecond) {
    EXPECT_EQ(readShape(kOperands + "<Union id=\"s1.u\" geometry2=\"b\"/>"), 1);
    TrackedRef<Union> u = geometry<Union>("u");
    ASSERT_TRUE(u);
    EXPECT_FALSE(u->getGeometry1());
    EXPECT_EQ(u->getGeometry2().get(), geometry<Geometry>("b").get());
}

// An id without the Shape's id is read, but its element is not found when the operands are
// resolved: no message, the read succeeds, and the empty operands fail a later write.
TEST_F(BooleanGeometryTest, BooleanIdWithoutTheShapesIdKeepsEmptyOperandsAndFailsToWrite) {
    ASSERT_EQ(readShape(kOperands + "<Union id=\"u\" geometry1=\"a\" geometry2=\"b\"/>"), 0) << messages;
    EXPECT_EQ(messages.find("reference"), std::string::npos) << messages;
    TrackedRef<Union> u = geometry<Union>("u");
    ASSERT_TRUE(u);
    EXPECT_FALSE(u->getGeometry1());
    EXPECT_FALSE(u->getGeometry2());
    mechanism.getShapeManager()->setNamespace(kShapesNamespace);
    testing::internal::CaptureStderr();
    EXPECT_EQ(mechanism.writeFile("out.zvkm", false), 1);
    testing::internal::GetCapturedStderr();
}

// Deleting an operand empties the reference; the Boolean stays, prints without it and no
// longer writes.
TEST_F(BooleanGeometryTest, DeletedOperandLeavesAnEmptyReference) {
    TrackedRef<Shape> s1 = mechanism.obtainShapeManager()->createShape("s1", 1.0);
    TrackedRef<Line> a = s1->addLine("a", true, 0, 0, 1, 0);
    TrackedRef<Circle> b = s1->addCircle("b", false, false, 0, 0, 1);
    TrackedRef<Difference> d = s1->addDifference("d", TrackedRef<Geometry>(b), TrackedRef<Geometry>(a), false);
    EXPECT_EQ(printed(*d), "  Difference d georef1=b georef2=a\n");

    s1->clearScriptGeometries();   // deletes a, which the script made
    ASSERT_TRUE(d);
    EXPECT_FALSE(d->getGeometry2());
    EXPECT_EQ(printed(*d), "  Difference d georef1=b \n");
    mechanism.getShapeManager()->setNamespace(kShapesNamespace);
    testing::internal::CaptureStderr();
    EXPECT_EQ(mechanism.writeFile("out.zvkm", false), 1);
    testing::internal::GetCapturedStderr();
}

// Changing operands afterwards is refused when it would close a loop, and allowed otherwise.
TEST_F(BooleanGeometryTest, SetOperandsRefusesALoop) {
    TrackedRef<Shape> s1 = mechanism.obtainShapeManager()->createShape("s1", 1.0);
    TrackedRef<Geometry> a(s1->addLine("a", false, 0, 0, 1, 0));
    TrackedRef<Geometry> b(s1->addLine("b", false, 0, 1, 1, 1));
    TrackedRef<Union> u1 = s1->addUnion("u1", a, b, false);
    TrackedRef<Intersection> u2 = s1->addIntersection("u2", TrackedRef<Geometry>(u1), a, false);

    EXPECT_EQ(u1->setOperands(TrackedRef<Geometry>(u2), b), 1);
    EXPECT_EQ(u1->setOperands(a, TrackedRef<Geometry>(u1)), 1);
    EXPECT_EQ(u1->getGeometry1().get(), a.get());
    EXPECT_EQ(u1->getGeometry2().get(), b.get());
    EXPECT_EQ(u1->setOperands(b, a), 0);
    EXPECT_EQ(u1->getGeometry1().get(), b.get());
    EXPECT_TRUE(u2->uses(b.get()));
}
