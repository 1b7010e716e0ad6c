// tests/model/extras/StandardShapeTest.cpp
//
// The standard 2-D shapes of exported components: names, geometries and scripts exactly as
// drawn for each class and for free and fixed joints, the shape manager made even when no shape
// is, and written geometry ids that name the Shape once and read back as they were made.
#include "model/extras/StandardShape.h"

#include "model/Connection.h"
#include "model/Coupling.h"
#include "model/LineSegElement.h"
#include "model/Point.h"
#include "model/Wheel.h"
#include "model/extras/Geometry.h"
#include "model/extras/Shape.h"
#include "model/extras/ShapeManager.h"

#include "../ComponentSpaceFixture.h"
#include "WrittenSection.h"

#include <functional>
#include <sstream>

using namespace VARNSDK;
using namespace VARNSDK::COMPONENTSPACES;
using SHAPES::createStandardShape;
using SHAPES::Geometry;
using SHAPES::Shape;

namespace {

// Compares geometries through their print lines, so that one string covers their classes, ids,
// numbers and order together. The base fixture supplies the mechanism and the component space in
// which the parts are made.
class StandardShapeTest : public kelo::test::ComponentSpaceFixture {
protected:
    // The printed lines of the Shape's geometries, in list order.
    static std::string printedGeometries(const Shape& shape) {
        RefList<Geometry> geometries;
        shape.getGeometries(geometries);
        std::ostringstream out;
        for (const TrackedRef<Geometry>& geometry : geometries) geometry->print(out);
        return out.str();
    }
};

// The joint, its point held fixed or not.
TrackedRef<MetaObject> joint(const TrackedRef<Coupling>& coupling, bool fixed) {
    // The fixed state belongs to the joint's point, not to the joint. It must be set before
    // createStandardShape is called, because that call picks the ".normal" or the ".fixed" shape.
    coupling->getPointRef()->setFixed(fixed);
    return TrackedRef<MetaObject>(coupling);
}

// Compared character by character, so indentation and line ends count. The script's variable
// "line" is the id of the bar's single geometry; with another id the script would not reach it.
const char* const kLineScript =
    "      function transform(sx,sy)\n      {\n"
    "          line.x1 = line.x1 * sx;\n          line.y1 = line.y1 * sy;\n"
    "          line.x2 = line.x2 * sx;\n          line.y2 = line.y2 * sy;\n      }\n";
// Only sx enters the radius, as a circle has one size; sy is accepted and not used.
const char* const kCircleScript =
    "      function transform(sx,sy)\n      {\n          circle.radius = circle.radius * sx;\n      }\n";

// A geometry holds only its own id; the Shape's id is put in front of it when written.
#define KELO_LINE(id, x1, y1, x2, y2) "  Line " id " x1=" x1 " y1=" y1 " x2=" x2 " y2=" y2 "\n"
// Two legs, a base line and five slanted strokes under it. The strokes start 1.125 apart on y =
// -3, and each ends 1.5 to the right and 1.25 lower: the first runs from (-2.25, -3) to (-0.75,
// -4.25).
#define KELO_GROUND                                          \
    KELO_LINE("line1", "-0.75", "-0.75", "-1.75", "-3")  \
    KELO_LINE("line2", "0.75", "-0.75", "1.75", "-3")    \
    KELO_LINE("line3", "-2.5", "-3", "2.5", "-3")        \
    KELO_LINE("line4", "-2.25", "-3", "-0.75", "-4.25")  \
    KELO_LINE("line5", "-1.125", "-3", "0.375", "-4.25") \
    KELO_LINE("line6", "0", "-3", "1.5", "-4.25")        \
    KELO_LINE("line7", "1.125", "-3", "2.625", "-4.25")  \
    KELO_LINE("line8", "2.25", "-3", "3.75", "-4.25")
// The four sides of a 5 by 2.5 rectangle centred on the origin, then its two diagonals.
#define KELO_BLOCK                                       \
    KELO_LINE("line1", "-2.5", "-1.25", "2.5", "-1.25") \
    KELO_LINE("line2", "-2.5", "1.25", "2.5", "1.25")   \
    KELO_LINE("line3", "-2.5", "1.25", "-2.5", "-1.25") \
    KELO_LINE("line4", "2.5", "1.25", "2.5", "-1.25")   \
    KELO_LINE("line5", "-2.5", "-1.25", "2.5", "1.25")  \
    KELO_LINE("line6", "-2.5", "1.25", "2.5", "-1.25")
// The strokes of the ground drawing moved up by 1.75, so that they start at the block's lower
// side, y = -1.25. The ids go on at line7 because the block's six lines come before them in the
// same Shape.
#define KELO_HATCH                                             \
    KELO_LINE("line7", "-2.25", "-1.25", "-0.75", "-2.5")  \
    KELO_LINE("line8", "-1.125", "-1.25", "0.375", "-2.5") \
    KELO_LINE("line9", "0", "-1.25", "1.5", "-2.5")        \
    KELO_LINE("line10", "1.125", "-1.25", "2.625", "-2.5") \
    KELO_LINE("line11", "2.25", "-1.25", "3.75", "-2.5")

// The tables of the standard shapes, copied out by hand; a case without id makes no Shape.
struct StandardCase {
    // Used as the test name's suffix, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    // A function and not a finished component: the table is built before any test runs, while the
    // component must live in the space of the running test's fixture.
    std::function<TrackedRef<MetaObject>(ComponentSpace&)> component;
    // Null means that no Shape is expected; the test then stops before it looks at the two texts
    // below.
    const char* id;
    const char* geometries;
    const char* script;
};
void PrintTo(const StandardCase& c, std::ostream* out) { *out << c.name; }

// This bar is 5 long (sides 3 and 4), yet the expected line runs from (0, 0) to (1, 0): the
// standard shape does not take over the component's size.
TrackedRef<MetaObject> barOf(ComponentSpace& space) {
    return TrackedRef<MetaObject>(space.createBar("b", 0, 0, 3, 4));
}

// The argument has to be a string literal, since it is joined to its neighbours at compile time.
// The radius is 1 even for the wheel created with radius 2.
#define KELO_UNIT_CIRCLE(filled) "  Circle circle cx=0 cy=0 radius=1 filled=" filled "\n"
// Within a row the geometries stand in the order they are added, so the fixed swivel joint has its
// ground lines before the circle. A point gets the same shape whether it belongs to a bar or to a
// joint. A rigid joint has a shape only while it is free.
const StandardCase kStandardCases[] = {
    {"element_point",
     [](ComponentSpace& s) { return TrackedRef<MetaObject>(s.createBar("b", 0, 0, 1, 0)->getPt1()); },
     "Point.2D.normal", KELO_UNIT_CIRCLE("1"), ""},
    {"coupling_point",
     [](ComponentSpace& s) { return TrackedRef<MetaObject>(s.createSwivelJoint("j", 1, 1)->getPointRef()); },
     "Point.2D.normal", KELO_UNIT_CIRCLE("1"), ""},
    {"bar", [](ComponentSpace& s) { return barOf(s); }, "Bar.2D.normal",
     KELO_LINE("line", "0", "0", "1", "0"), kLineScript},
    {"wheel", [](ComponentSpace& s) { return TrackedRef<MetaObject>(s.createWheel("w", 0, 0, 2)); },
     "Wheel.2D.normal", KELO_UNIT_CIRCLE("0"), kCircleScript},
    {"free_swivel_joint", [](ComponentSpace& s) { return joint(s.createSwivelJoint("j", 0, 0), false); },
     "SwivelJoint.2D.normal", KELO_UNIT_CIRCLE("0"), ""},
    {"fixed_swivel_joint", [](ComponentSpace& s) { return joint(s.createSwivelJoint("j", 0, 0), true); },
     "SwivelJoint.2D.fixed", KELO_GROUND KELO_UNIT_CIRCLE("0"), ""},
    {"free_sliding_joint", [](ComponentSpace& s) { return joint(s.createSlidingJoint("j", 0, 0), false); },
     "SlidingJoint.2D.normal", KELO_BLOCK, ""},
    {"fixed_sliding_joint", [](ComponentSpace& s) { return joint(s.createSlidingJoint("j", 0, 0), true); },
     "SlidingJoint.2D.fixed", KELO_BLOCK KELO_HATCH, ""},
    {"free_rigid_joint", [](ComponentSpace& s) { return joint(s.createRigidJoint("j", 0, 0), false); },
     "RigidJoint.2D.normal", "  Rectangle rect cx=0 cy=0 height=2 width=2 filled=1\n", ""},
    {"fixed_rigid_joint", [](ComponentSpace& s) { return joint(s.createRigidJoint("j", 0, 0), true); }, nullptr,
     "", ""},
    {"gear_rack_connection",
     [](ComponentSpace& s) {
         // The wheel and the bar are needed only to build the connection; no shape is asked for
         // them.
         TrackedRef<Connection> connection =
             s.createGearRackConnection("g", s.createWheel("w", 0, 0, 1), s.createBar("b", 0, 0, 1, 0));
         return TrackedRef<MetaObject>(connection);
     },
     nullptr, "", ""},
};

class StandardShapeTableTest : public StandardShapeTest, public ::testing::WithParamInterface<StandardCase> {};

}  // namespace

TEST_P(StandardShapeTableTest, MakesTheShapeOfTheComponentsClass) {
    // Checked before the call, so that the manager found after it must come from the steps
    // between.
    EXPECT_FALSE(mechanism.hasShapeManager());
    TrackedRef<Shape> shape = createStandardShape(GetParam().component(*space), 0.5);
    // Holds for the rows without a Shape too, which is why it stands before the early return.
    EXPECT_TRUE(mechanism.hasShapeManager());
    if (!GetParam().id) {
        EXPECT_FALSE(shape);
        return;
    }
    ASSERT_TRUE(shape);
    EXPECT_EQ(shape->getId(), GetParam().id);
    // The scale is kept beside the geometries and not multiplied into them: at 0.5 the expected
    // circle still prints radius=1.
    EXPECT_EQ(shape->getScale(), 0.5);
    EXPECT_EQ(printedGeometries(*shape), GetParam().geometries);
    EXPECT_EQ(shape->getScript(), GetParam().script);
    // The new Shape hangs under the mechanism's own manager; the raw pointers are compared to
    // check that it is the same object.
    EXPECT_EQ(shape->getParent().get(), mechanism.getShapeManager().get());
}

INSTANTIATE_TEST_SUITE_P(Table, StandardShapeTableTest, ::testing::ValuesIn(kStandardCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The part's parent is the Mechanism itself, with no component space between them. Unlike a
// component of a class without a shape, it must not cause a manager to be made.
TEST_F(StandardShapeTest, ComponentWithoutSpaceGetsNothingAndNoManager) {
    Mechanism alone("alone");
    // Declared after its parent, so it is destroyed first.
    kelo::test::PartOwner stray(TrackedRef<MetaObject>(&alone), "stray");
    EXPECT_FALSE(createStandardShape(TrackedRef<MetaObject>(&stray), 1));
    EXPECT_FALSE(alone.hasShapeManager());
}

// The id comes from the class and the joint state, not from the component, so it is no unique key.
// A second request makes a new Shape and does not hand out the first one.
TEST_F(StandardShapeTest, SameClassTwiceGivesTwoShapesOfOneId) {
    TrackedRef<Shape> first = createStandardShape(barOf(*space), 1);
    TrackedRef<Shape> second = createStandardShape(TrackedRef<MetaObject>(space->createBar("c", 0, 0, 1, 1)), 1);
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(first->getId(), second->getId());
}

// The file names a geometry by the Shape's id and its own (Bar.2D.normal.line); read back, the
// geometry keeps the part after the last ".", the id it was made with and the variable the
// script scales. The shapes once held the Shape's id twice, and wrote it three times.
TEST_F(StandardShapeTest, WrittenGeometryIdsNameTheShapeOnceAndReadBackUnchanged) {
    // The returned reference may be dropped because the manager keeps the Shape; the read-back
    // below counts two.
    createStandardShape(barOf(*space), 1);
    TrackedRef<Shape> wheel = createStandardShape(TrackedRef<MetaObject>(space->createWheel("w", 0, 0, 2)), 1);
    mechanism.getShapeManager()->setNamespace(kShapesNamespace);
    mechanism.getXMLHandler()->setSchemaDirectory(std::string(KELO_SOURCE_DIR) + "/model/schema");
    // The standard script only defines transform, so an init that calls it is added. The factor 3
    // turns the radius from 1 into 3, which shows that "circle" still names the geometry; the
    // second factor has no effect on a circle.
    wheel->setScript(std::string(kCircleScript) + "function init() { transform(3, 1); }\n");
    // Besides returning the section, this leaves out.zvkm on disk, which the second Mechanism
    // reads below.
    const std::string shapes = kelo::test::writtenSection(mechanism, "Shapes");
    EXPECT_NE(shapes.find(" id=\"Bar.2D.normal.line\""), std::string::npos) << shapes;
    // The Shape's id has dots of its own, so cutting at the first one would give
    // "2D.normal.circle" and not "circle".
    EXPECT_NE(shapes.find(" id=\"Wheel.2D.normal.circle\""), std::string::npos) << shapes;

    Mechanism back("back");
    back.getXMLHandler()->setSchemaDirectory(std::string(KELO_SOURCE_DIR) + "/model/schema");
    testing::internal::CaptureStderr();
    ASSERT_EQ(back.readFile("out.zvkm", kMechanismSchemaFile, false), 0);
    // Besides the result 0, the read must report nothing, so a complaint about an id or a script
    // would fail here.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    RefList<Shape> read;
    back.getShapeManager()->getShapes(read);
    ASSERT_EQ(read.size(), 2u);
    // The bar's Shape was made first and comes back first. Its script defines transform without
    // calling it, so the line keeps its length of 1.
    EXPECT_EQ(printedGeometries(*read.front()), KELO_LINE("line", "0", "0", "1", "0"));
    EXPECT_EQ(printedGeometries(*read.back()), "  Circle circle cx=0 cy=0 radius=3 filled=0\n");
}
