// model/extras/StandardShape.cpp
#include "model/extras/StandardShape.h"

#include "model/ComponentSpace.h"
#include "model/Coupling.h"
#include "model/Mechanism.h"
#include "model/Point.h"
#include "model/extras/Geometry.h"
#include "model/extras/Shape.h"
#include "model/extras/ShapeManager.h"

#include <cstddef>
#include <iterator>
#include <string>

namespace VARNSDK {
namespace SHAPES {

namespace {

namespace CS = COMPONENTSPACES;

// Scales the bar's line, the script variable line.
const char* const kLineScript =
    "      function transform(sx,sy)\n"
    "      {\n"
    "          line.x1 = line.x1 * sx;\n"
    "          line.y1 = line.y1 * sy;\n"
    "          line.x2 = line.x2 * sx;\n"
    "          line.y2 = line.y2 * sy;\n"
    "      }\n";

// Scales the wheel's circle, the script variable circle.
const char* const kCircleScript =
    "      function transform(sx,sy)\n"
    "      {\n"
    "          circle.radius = circle.radius * sx;\n"
    "      }\n";

// A geometry's id is only its ending ("line1"): the writer puts the Shape's id and a "." in
// front of it, and the reader keeps what follows the last ".", so the id survives a round trip.
struct LineRow {
    const char* id;
    double x1, y1, x2, y2;
};

// A fixed swivel joint's ground: two legs from the joint circle to a base at y = -3 and five
// hatch strokes below it.
const LineRow kGroundLines[] = {
    {"line1", -0.75, -0.75, -1.75, -3},  {"line2", 0.75, -0.75, 1.75, -3},   {"line3", -2.5, -3, 2.5, -3},
    {"line4", -2.25, -3, -0.75, -4.25},  {"line5", -1.125, -3, 0.375, -4.25}, {"line6", 0, -3, 1.5, -4.25},
    {"line7", 1.125, -3, 2.625, -4.25},  {"line8", 2.25, -3, 3.75, -4.25},
};

// A sliding joint's block, 5 by 2.5 with both diagonals (the first six rows), and the five
// hatch strokes a fixed one has below it.
const LineRow kBlockLines[] = {
    {"line1", -2.5, -1.25, 2.5, -1.25},    {"line2", -2.5, 1.25, 2.5, 1.25},
    {"line3", -2.5, 1.25, -2.5, -1.25},    {"line4", 2.5, 1.25, 2.5, -1.25},
    {"line5", -2.5, -1.25, 2.5, 1.25},     {"line6", -2.5, 1.25, 2.5, -1.25},
    {"line7", -2.25, -1.25, -0.75, -2.5},  {"line8", -1.125, -1.25, 0.375, -2.5},
    {"line9", 0, -1.25, 1.5, -2.5},        {"line10", 1.125, -1.25, 2.625, -2.5},
    {"line11", 2.25, -1.25, 3.75, -2.5},
};
constexpr std::size_t kBlockOutlineLines = 6;

// The component space: the component's parent or, for a point of a member, its grandparent.
// Told apart by class, not by kind: kind 1 is also the Mechanism's.
TrackedRef<CS::ComponentSpace> findComponentSpace(const MetaObject& component) {
    TrackedRef<MetaObject> parent = component.getParent();
    if (TrackedRef<CS::ComponentSpace> space = refCast<CS::ComponentSpace>(parent)) return space;
    return refCast<CS::ComponentSpace>(parent ? parent->getParent() : TrackedRef<MetaObject>());
}

bool jointPointIsFixed(const MetaObject& joint) {
    const CS::Coupling* coupling = dynamic_cast<const CS::Coupling*>(&joint);
    TrackedRef<CS::CouplingPoint> point = coupling ? coupling->getPointRef() : TrackedRef<CS::CouplingPoint>();
    return point && point->isFixed();
}

void addLines(Shape& shape, const LineRow* first, const LineRow* last) {
    for (const LineRow* row = first; row != last; ++row)
        shape.addLine(row->id, false, row->x1, row->y1, row->x2, row->y2);
}

void addUnitCircle(Shape& shape, bool filled) {
    shape.addCircle("circle", filled, false, 0, 0, 1);
}

}  // namespace

TrackedRef<Shape> createStandardShape(const TrackedRef<MetaObject>& component, double scale) {
    if (!component) return TrackedRef<Shape>();
    TrackedRef<CS::ComponentSpace> space = findComponentSpace(*component);
    TrackedRef<MetaObject> spaceManager = space ? space->getParent() : TrackedRef<MetaObject>();
    TrackedRef<Mechanism> mechanism =
        refCast<Mechanism>(spaceManager ? spaceManager->getParent() : TrackedRef<MetaObject>());
    if (!mechanism) return TrackedRef<Shape>();
    TrackedRef<ShapeManager> manager = mechanism->obtainShapeManager();

    const int kind = component->getKind();
    const bool pointOfMember = kind == CS::ElementPointKind || kind == CS::CouplingPointKind;
    const std::string baseName = component->getTypeName(pointOfMember ? 1 : 0) + ".2D";
    const bool fixed = jointPointIsFixed(*component);

    TrackedRef<Shape> shape;
    switch (kind) {
    case CS::PointKind:
    case CS::ElementPointKind:
    case CS::CouplingPointKind:
        shape = manager->createShape(baseName + ".normal", scale);
        addUnitCircle(*shape, true);
        break;
    case CS::BarKind:
        shape = manager->createShape(baseName + ".normal", scale);
        shape->addLine("line", false, 0, 0, 1, 0);
        shape->setScript(kLineScript);
        break;
    case CS::WheelKind:
        shape = manager->createShape(baseName + ".normal", scale);
        addUnitCircle(*shape, false);
        shape->setScript(kCircleScript);
        break;
    case CS::SwivelJointKind:
        shape = manager->createShape(baseName + (fixed ? ".fixed" : ".normal"), scale);
        if (fixed) addLines(*shape, std::begin(kGroundLines), std::end(kGroundLines));
        addUnitCircle(*shape, false);
        break;
    case CS::SlidingJointKind:
        shape = manager->createShape(baseName + (fixed ? ".fixed" : ".normal"), scale);
        addLines(*shape, std::begin(kBlockLines), fixed ? std::end(kBlockLines) : kBlockLines + kBlockOutlineLines);
        break;
    case CS::RigidJointKind:
        if (fixed) break;
        shape = manager->createShape(baseName + ".normal", scale);
        shape->addRectangle("rect", true, false, 0, 0, 2, 2);
        break;
    default:
        break;
    }
    return shape;
}

}  // namespace SHAPES
}  // namespace VARNSDK
