// symbols/SymbolManagerFactories.cpp
//
// The document's element factories: one element per call, with the automatic or the requested
// name, fixed once when asked, and joined to the points it starts or ends at. Also the couplings
// chosen by class (connectBars), the colour walk over rigidly coupled bars and the open rigid
// shape that the vertex commands extend.
//
// Before editing: an element registers itself while it is named, so a factory never adds it to
// the document; it only chooses the constructor and applies what the caller asked afterwards.
#include "symbols/SymbolManager.h"

#include "elements/DirectionConnection.h"
#include "elements/ForceArrow.h"
#include "elements/GearRackConnection.h"
#include "elements/GenevaMec.h"
#include "elements/LinearDriver.h"
#include "elements/ObjNode.h"
#include "elements/PiezoStick.h"
#include "elements/PointStopperConnection.h"
#include "elements/PtInLocPolar.h"
#include "elements/PureFeature.h"
#include "elements/RigidJoint.h"
#include "elements/RigidShape.h"
#include "elements/SimpleBar.h"
#include "elements/SimpleSpring.h"
#include "elements/SlidingJoint.h"
#include "elements/SwivelJoint.h"
#include "elements/SymbolArc.h"
#include "elements/SymbolCircle.h"
#include "elements/SymbolCnsDimensions.h"
#include "elements/SymbolCnsGeometric.h"
#include "elements/SymbolCnsRelations.h"
#include "elements/SymbolLine.h"
#include "elements/SymbolLineSeg.h"
#include "elements/SymbolParam.h"
#include "elements/SymbolPoint.h"
#include "elements/Wheel.h"
#include "network/CNManager.h"

#include <charconv>
#include <cmath>
#include <new>
#include <string>
#include <unordered_set>
#include <utility>

namespace {

// A bar end closer than this to a wheel's centre sits on the centre: the wheel then turns the
// bar about its end (a direction connection) instead of rolling it as a rack. World units; far
// below any drawn distance, far above the round-off of a solved coincidence.
constexpr double kBarEndOnWheelCentre = 1e-6;

// The orientation every parallel-distance constraint made here hands to the solver: a relation
// word given with it (a Modifier prefix) does not apply to it and is ignored.
constexpr int kLtoLPlainOrientation = 0;

bool hasName(const char* name) { return name != nullptr && *name != '\0'; }

// new without throwing: a factory whose element could not be allocated answers null.
template <class T, class... Args>
T* make(Args&&... args) {
    return new (std::nothrow) T(std::forward<Args>(args)...);
}

// The element fixed once, right after construction, when the caller asked for it.
template <class T>
T* fixedOnce(T* element, int fixed) {
    if (element != nullptr && fixed != 0) element->toggleFixed();
    return element;
}

// Elements whose constructors read (geometry..., [name,] owner, parent): the named form for a
// non-empty name, else the automatic one.
template <class T, class... Geometry>
T* makeNamed(const char* name, SymbolManager* owner, PrincipleElement* parent, Geometry... g) {
    return hasName(name) ? make<T>(g..., name, owner, parent) : make<T>(g..., owner, parent);
}

// The points take the segment's ends when they accept them (a plain point or a polar point
// declines, and the segment only starts or ends at its position).
template <class Seg>
Seg* joinEnds(Seg* segment, SymbolPoint* atFirst, SymbolPoint* atSecond) {
    if (segment == nullptr) return nullptr;
    if (atFirst != nullptr) atFirst->connect(segment->firstPoint());
    if (atSecond != nullptr) atSecond->connect(segment->secondPoint());
    return segment;
}

// The four argument forms shared by the segment components: between coordinates, from a
// point, to a point, between two points. The fixed request is applied once, by the coordinate form.
template <class Seg>
struct SegmentForms {
    SymbolManager* owner;

    Seg* between(double x1, double y1, double x2, double y2, int fixed, const char* name,
                 PrincipleElement* parent) const {
        return fixedOnce(makeNamed<Seg>(name, owner, parent, x1, y1, x2, y2), fixed);
    }
    Seg* from(SymbolPoint* p, double x2, double y2, int fixed, const char* name,
              PrincipleElement* parent) const {
        if (p == nullptr) return nullptr;
        return joinEnds(between(p->x(), p->y(), x2, y2, fixed, name, parent), p, nullptr);
    }
    Seg* to(double x1, double y1, SymbolPoint* p, int fixed, const char* name,
            PrincipleElement* parent) const {
        if (p == nullptr) return nullptr;
        return joinEnds(between(x1, y1, p->x(), p->y(), fixed, name, parent), nullptr, p);
    }
    Seg* joining(SymbolPoint* p1, SymbolPoint* p2, int fixed, const char* name,
                 PrincipleElement* parent) const {
        if (p1 == nullptr || p2 == nullptr) return nullptr;
        return joinEnds(between(p1->x(), p1->y(), p2->x(), p2->y(), fixed, name, parent), p1, p2);
    }
};

// "const_%12.10lf" of the value with its trailing zeros trimmed. Formatted by to_chars so that
// the name does not depend on the process's locale; the width 12 never pads, since ten decimals
// and one digit before the point already make twelve characters.
std::string constantName(double value) {
    char digits[400];
    const auto result =
        std::to_chars(digits, digits + sizeof digits - 1, value, std::chars_format::fixed, 10);
    *result.ptr = '\0';
    trimNumber(digits);
    return std::string("const_") + digits;
}

double distanceBetween(const SymbolPoint* p, const SymbolPoint* q) {
    return std::hypot(p->x() - q->x(), p->y() - q->y());
}

}  // namespace

// ---- look-up ----

SimpleBar* SymbolManager::findBar(const char* name) const {
    return dynamic_cast<SimpleBar*>(findElement(name));
}

Wheel* SymbolManager::findWheel(const char* name) const {
    return dynamic_cast<Wheel*>(findElement(name));
}

// ---- points, lines, circles, wheels ----

SymbolPoint* SymbolManager::createPoint(double x, double y, int fixed, const char* name,
                                        PrincipleElement* parent) {
    // A point made here has no direction line.
    CSTO2_line* noLine = nullptr;
    return fixedOnce(hasName(name) ? make<SymbolPoint>(x, y, name, noLine, this, parent)
                                   : make<SymbolPoint>(x, y, noLine, this, parent),
                     fixed);
}

SwivelJoint* SymbolManager::createSwivelJoint(double x, double y, int fixed, const char* name,
                                              PrincipleElement* parent) {
    return fixedOnce(makeNamed<SwivelJoint>(name, this, parent, x, y), fixed);
}

RigidJoint* SymbolManager::createRigidJoint(double x, double y, int fixed, const char* name,
                                            PrincipleElement* parent) {
    return fixedOnce(makeNamed<RigidJoint>(name, this, parent, x, y), fixed);
}

ObjNode* SymbolManager::createObjNode(double x, double y, int constraintNode, int fixed,
                                      const char* name, PrincipleElement* parent) {
    ObjNode* node = makeNamed<ObjNode>(name, this, parent, x, y);
    if (node != nullptr) node->setNodeKind(constraintNode);
    return fixedOnce(node, fixed);
}

ObjLink* SymbolManager::createObjLink(SymbolPoint* node1, SymbolPoint* node2, int fixed,
                                      const char* name, PrincipleElement* parent) {
    // The link has one constructor; an empty name takes the general fallback name.
    return fixedOnce(make<ObjLink>(node1, node2, hasName(name) ? name : nullptr, this, parent),
                     fixed);
}

SymbolLine* SymbolManager::createLine(double x, double y, double angle, int fixed,
                                      const char* name, PrincipleElement* parent) {
    // Normal form through (x, y): d = x·sin(angle) - y·cos(angle).
    const double d = x * std::sin(angle) - y * std::cos(angle);
    return fixedOnce(makeNamed<SymbolLine>(name, this, parent, d, angle), fixed);
}

SymbolCircle* SymbolManager::createCircle(double x, double y, double r, int fixed,
                                          const char* name, PrincipleElement* parent) {
    return fixedOnce(makeNamed<SymbolCircle>(name, this, parent, x, y, r), fixed);
}

SymbolLineSeg* SymbolManager::createLineSeg(double x1, double y1, double x2, double y2, int fixed,
                                            const char* name, PrincipleElement* parent) {
    // A free segment has no counter of its own: without a name it takes the general fallback.
    return fixedOnce(
        make<SymbolLineSeg>(x1, y1, x2, y2, hasName(name) ? name : nullptr, this, parent), fixed);
}

SymbolArc* SymbolManager::createArc(double cx, double cy, double r, double a1, double a2,
                                    int fixed, const char* name, PrincipleElement* parent) {
    return fixedOnce(makeNamed<SymbolArc>(name, this, parent, cx, cy, r, a1, a2), fixed);
}

Wheel* SymbolManager::createWheel(double x, double y, double radius, double angle, int fixed,
                                  const char* name, PrincipleElement* parent) {
    return fixedOnce(makeNamed<Wheel>(name, this, parent, x, y, radius, angle), fixed);
}

// ---- parameters, features, shapes ----

SymbolParam* SymbolManager::createParam(double value, int kind, const char* name,
                                        PrincipleElement* parent) {
    std::string formed;
    if (kind == 2 && !hasName(name)) {
        // A frozen constant of a standard value is the standard constant itself.
        if (SymbolParam* standard = standardConstantOf(value)) return standard;
        formed = constantName(value);
        name = formed.c_str();
    }
    SymbolParam* param = makeNamed<SymbolParam>(name, this, parent, value);
    if (param != nullptr && kind != 0) param->transferObject()->setStatus(kind);
    return param;
}

PureFeature* SymbolManager::createPureFeature(int fixed, const char* name,
                                              PrincipleElement* parent) {
    return fixedOnce(makeNamed<PureFeature>(name, this, parent), fixed);
}

RigidShape* SymbolManager::createRigidShape(const char* name, const char* parentName) {
    PrincipleElement* parent = findElement(parentName);
    if (parent == nullptr) return nullptr;
    RigidShape* shape = makeNamed<RigidShape>(name, this, parent);
    if (shape != nullptr) openRigidShape_ = shape;
    return shape;
}

RigidShape* SymbolManager::openRigidShape() const {
    return static_cast<RigidShape*>(openRigidShape_);
}

bool SymbolManager::addRigidShapeVertex(double x, double y) {
    RigidShape* shape = openRigidShape();
    if (shape == nullptr) return false;
    shape->addVertex(x, y);
    return true;
}

bool SymbolManager::closeRigidShape() {
    openRigidShape_ = nullptr;
    return true;
}

// ---- relations and dimensions ----

SymbolCnsLnEq* SymbolManager::createLnEq(SymbolParam* y, SymbolParam* m, SymbolParam* x,
                                         SymbolParam* n, const char* name,
                                         PrincipleElement* parent, const char* relation) {
    // y = m·x + n
    return hasName(name) ? make<SymbolCnsLnEq>(y, m, x, n, name, this, parent, relation)
                         : make<SymbolCnsLnEq>(y, m, x, n, this, parent, relation);
}

SymbolCnsSin* SymbolManager::createSin(SymbolParam* s, SymbolParam* a, const char* name,
                                       PrincipleElement* parent, const char* relation) {
    return hasName(name) ? make<SymbolCnsSin>(s, a, name, this, parent, relation)
                         : make<SymbolCnsSin>(s, a, this, parent, relation);
}

SymbolCnsCos* SymbolManager::createCos(SymbolParam* c, SymbolParam* a, const char* name,
                                       PrincipleElement* parent, const char* relation) {
    return hasName(name) ? make<SymbolCnsCos>(c, a, name, this, parent, relation)
                         : make<SymbolCnsCos>(c, a, this, parent, relation);
}

SymbolCnsAbs* SymbolManager::createAbs(SymbolParam* u, SymbolParam* s, const char* name,
                                       PrincipleElement* parent, const char* relation) {
    return hasName(name) ? make<SymbolCnsAbs>(u, s, name, this, parent, relation)
                         : make<SymbolCnsAbs>(u, s, this, parent, relation);
}

SymbolCnsVtoV* SymbolManager::createVtoV(SymbolPoint* p1, SymbolPoint* p2, SymbolParam* distance,
                                         const char* name, PrincipleElement* parent,
                                         const char* relation) {
    return hasName(name) ? make<SymbolCnsVtoV>(p1, p2, distance, name, this, parent, relation)
                         : make<SymbolCnsVtoV>(p1, p2, distance, this, parent, relation);
}

SymbolCnsVslV* SymbolManager::createVslV(SymbolPoint* p1, SymbolPoint* p2, SymbolParam* slope,
                                         const char* name, PrincipleElement* parent) {
    return hasName(name) ? make<SymbolCnsVslV>(p1, p2, slope, name, this, parent)
                         : make<SymbolCnsVslV>(p1, p2, slope, this, parent);
}

SymbolCnsLtoL* SymbolManager::createLtoL(SymbolLine* l1, SymbolLine* l2, SymbolParam* distance,
                                         const char* name, PrincipleElement* parent,
                                         const char* relation) {
    (void)relation;
    return hasName(name)
               ? make<SymbolCnsLtoL>(l1, l2, distance, name, this, parent, kLtoLPlainOrientation)
               : make<SymbolCnsLtoL>(l1, l2, distance, this, parent, kLtoLPlainOrientation);
}

SymbolCnsLagL* SymbolManager::createLagL(SymbolLine* l1, SymbolLine* l2, SymbolParam* angle,
                                         const char* name, PrincipleElement* parent) {
    return hasName(name) ? make<SymbolCnsLagL>(l1, l2, angle, name, this, parent)
                         : make<SymbolCnsLagL>(l1, l2, angle, this, parent);
}

SymbolCnsVonL* SymbolManager::createVonL(SymbolPoint* p, SymbolLine* l, const char* name,
                                         PrincipleElement* parent) {
    return makeNamed<SymbolCnsVonL>(name, this, parent, p, l);
}

SymbolCnsVonC* SymbolManager::createVonC(SymbolPoint* p, SymbolCircle* c, const char* name,
                                         PrincipleElement* parent) {
    return makeNamed<SymbolCnsVonC>(name, this, parent, p, c);
}

SymbolCnsLtgC* SymbolManager::createLtgC(SymbolLine* l, SymbolCircle* c, const char* name,
                                         PrincipleElement* parent) {
    return makeNamed<SymbolCnsLtgC>(name, this, parent, l, c);
}

SymbolCnsCtgC* SymbolManager::createCtgC(SymbolCircle* c1, SymbolCircle* c2, const char* name,
                                         PrincipleElement* parent) {
    return makeNamed<SymbolCnsCtgC>(name, this, parent, c1, c2);
}

SymbolCnsVeqV* SymbolManager::createVeqV(SymbolPoint* p1, SymbolPoint* p2, const char* name,
                                         PrincipleElement* parent) {
    return makeNamed<SymbolCnsVeqV>(name, this, parent, p1, p2);
}

SymbolCnsLeqL* SymbolManager::createLeqL(SymbolLine* l1, SymbolLine* l2, const char* name,
                                         PrincipleElement* parent) {
    return makeNamed<SymbolCnsLeqL>(name, this, parent, l1, l2);
}

SymbolHintXHS* SymbolManager::createHintXHS(SymbolPoint* p1, SymbolPoint* p2, SymbolPoint* p3,
                                            int side, const char* name,
                                            PrincipleElement* parent) {
    // The element is told "right"; side asks for the left half-plane when non-zero.
    const unsigned char right = side != 0 ? 0 : 1;
    return makeNamed<SymbolHintXHS>(name, this, parent, p1, p2, p3, right);
}

// ---- joints on other elements ----

PtInLocPolar* SymbolManager::createPtInLocPolar(SymbolPoint* reference, SymbolParam* direction,
                                                double r, double phi, const char* name,
                                                PrincipleElement* parent) {
    return makeNamed<PtInLocPolar>(name, this, parent, reference, direction, r, phi);
}

SlidingJoint* SymbolManager::createSlidingJoint(double x, double y, double angle, SimpleBar* bar,
                                                int axisFixed, int fixed, const char* name,
                                                PrincipleElement* parent) {
    if (bar != nullptr) {
        bar->projectPoint(x, y, true);
        angle = bar->angle();
    }
    SymbolLineSeg* onBar = bar;
    SlidingJoint* joint =
        fixedOnce(makeNamed<SlidingJoint>(name, this, parent, x, y, angle, onBar), fixed);
    if (joint != nullptr && axisFixed != 0) joint->setAxisFixed(1);
    return joint;
}

DirectionConnection* SymbolManager::createDirectionConnection(PrincipleElement* first,
                                                              SimpleBar* second) {
    return make<DirectionConnection>(first, second, this, nullptr);
}

PointStopperConnection* SymbolManager::createPointStopper(SymbolPoint* point, SimpleBar* bar) {
    return make<PointStopperConnection>(bar, point, this, nullptr);
}

bool SymbolManager::connectBars(PrincipleElement* a, PrincipleElement* b) {
    // A sliding joint (a before b) takes a bar to slide on, or joins a point.
    SlidingJoint* slider = dynamic_cast<SlidingJoint*>(a);
    PrincipleElement* other = b;
    if (slider == nullptr) {
        slider = dynamic_cast<SlidingJoint*>(b);
        other = a;
    }
    if (slider != nullptr) {
        if (auto* bar = dynamic_cast<SimpleBar*>(other)) {
            slider->setBar(bar);
            return true;
        }
        if (auto* point = dynamic_cast<SymbolPoint*>(other)) return slider->connect(point) != 0;
    }

    // A swivel joint (a before b) joins a point, or a wheel through its centre.
    SwivelJoint* swivel = dynamic_cast<SwivelJoint*>(a);
    other = b;
    if (swivel == nullptr) {
        swivel = dynamic_cast<SwivelJoint*>(b);
        other = a;
    }
    if (swivel != nullptr) {
        if (auto* point = dynamic_cast<SymbolPoint*>(other)) return swivel->connect(point) != 0;
        if (auto* wheel = dynamic_cast<Wheel*>(other))
            return swivel->connect(wheel->rim()->center()) != 0;
    }

    auto* pointA = dynamic_cast<SymbolPoint*>(a);
    auto* pointB = dynamic_cast<SymbolPoint*>(b);
    if (pointA != nullptr && pointB != nullptr) return pointA->addAngleRelation(pointB) != 0;

    auto* wheelA = dynamic_cast<Wheel*>(a);
    if (auto* wheelB = dynamic_cast<Wheel*>(b); wheelA != nullptr && wheelB != nullptr)
        return wheelA->connectWheel(wheelB);

    auto* barB = dynamic_cast<SimpleBar*>(b);
    if (barB == nullptr) return false;
    if (pointA != nullptr) return createPointStopper(pointA, barB) != nullptr;
    if (dynamic_cast<SimpleBar*>(a) != nullptr)
        return createDirectionConnection(a, barB) != nullptr;
    if (wheelA == nullptr) return false;

    // A bar off the wheel's centre is a rack rolled by the wheel; a bar with an end on the centre
    // turns with it.
    const SymbolPoint* centre = wheelA->rim()->center();
    if (distanceBetween(barB->firstPoint(), centre) >= kBarEndOnWheelCentre &&
        distanceBetween(barB->secondPoint(), centre) >= kBarEndOnWheelCentre)
        return make<GearRackConnection>(barB, wheelA, this, nullptr) != nullptr;
    return createDirectionConnection(wheelA, barB) != nullptr;
}

// ---- segment components ----

SimpleBar* SymbolManager::createBar(double x1, double y1, double x2, double y2, int fixed,
                                    const char* name, PrincipleElement* parent) {
    return SegmentForms<SimpleBar>{this}.between(x1, y1, x2, y2, fixed, name, parent);
}
SimpleBar* SymbolManager::createBar(SymbolPoint* p, double x2, double y2, int fixed,
                                    const char* name, PrincipleElement* parent) {
    return SegmentForms<SimpleBar>{this}.from(p, x2, y2, fixed, name, parent);
}
SimpleBar* SymbolManager::createBar(double x1, double y1, SymbolPoint* p, int fixed,
                                    const char* name, PrincipleElement* parent) {
    return SegmentForms<SimpleBar>{this}.to(x1, y1, p, fixed, name, parent);
}
SimpleBar* SymbolManager::createBar(SymbolPoint* p1, SymbolPoint* p2, int fixed, const char* name,
                                    PrincipleElement* parent) {
    return SegmentForms<SimpleBar>{this}.joining(p1, p2, fixed, name, parent);
}

SimpleSpring* SymbolManager::createSpring(double x1, double y1, double x2, double y2, int fixed,
                                          const char* name, PrincipleElement* parent) {
    return SegmentForms<SimpleSpring>{this}.between(x1, y1, x2, y2, fixed, name, parent);
}
SimpleSpring* SymbolManager::createSpring(SymbolPoint* p, double x2, double y2, int fixed,
                                          const char* name, PrincipleElement* parent) {
    return SegmentForms<SimpleSpring>{this}.from(p, x2, y2, fixed, name, parent);
}
SimpleSpring* SymbolManager::createSpring(double x1, double y1, SymbolPoint* p, int fixed,
                                          const char* name, PrincipleElement* parent) {
    return SegmentForms<SimpleSpring>{this}.to(x1, y1, p, fixed, name, parent);
}
SimpleSpring* SymbolManager::createSpring(SymbolPoint* p1, SymbolPoint* p2, int fixed,
                                          const char* name, PrincipleElement* parent) {
    return SegmentForms<SimpleSpring>{this}.joining(p1, p2, fixed, name, parent);
}

PiezoStick* SymbolManager::createPiezoStick(double x1, double y1, double x2, double y2, int fixed,
                                            const char* name, PrincipleElement* parent) {
    return SegmentForms<PiezoStick>{this}.between(x1, y1, x2, y2, fixed, name, parent);
}
PiezoStick* SymbolManager::createPiezoStick(SymbolPoint* p, double x2, double y2, int fixed,
                                            const char* name, PrincipleElement* parent) {
    return SegmentForms<PiezoStick>{this}.from(p, x2, y2, fixed, name, parent);
}
PiezoStick* SymbolManager::createPiezoStick(double x1, double y1, SymbolPoint* p, int fixed,
                                            const char* name, PrincipleElement* parent) {
    return SegmentForms<PiezoStick>{this}.to(x1, y1, p, fixed, name, parent);
}
PiezoStick* SymbolManager::createPiezoStick(SymbolPoint* p1, SymbolPoint* p2, int fixed,
                                            const char* name, PrincipleElement* parent) {
    return SegmentForms<PiezoStick>{this}.joining(p1, p2, fixed, name, parent);
}

LinearDriver* SymbolManager::createLinearDriver(double x1, double y1, double x2, double y2,
                                                int fixed, const char* name,
                                                PrincipleElement* parent) {
    return SegmentForms<LinearDriver>{this}.between(x1, y1, x2, y2, fixed, name, parent);
}
LinearDriver* SymbolManager::createLinearDriver(SymbolPoint* p, double x2, double y2, int fixed,
                                                const char* name, PrincipleElement* parent) {
    return SegmentForms<LinearDriver>{this}.from(p, x2, y2, fixed, name, parent);
}
LinearDriver* SymbolManager::createLinearDriver(double x1, double y1, SymbolPoint* p, int fixed,
                                                const char* name, PrincipleElement* parent) {
    return SegmentForms<LinearDriver>{this}.to(x1, y1, p, fixed, name, parent);
}
LinearDriver* SymbolManager::createLinearDriver(SymbolPoint* p1, SymbolPoint* p2, int fixed,
                                                const char* name, PrincipleElement* parent) {
    return SegmentForms<LinearDriver>{this}.joining(p1, p2, fixed, name, parent);
}

GenevaMec* SymbolManager::createGenevaMec(double x1, double y1, double x2, double y2, int fixed,
                                          const char* name, PrincipleElement* parent) {
    return SegmentForms<GenevaMec>{this}.between(x1, y1, x2, y2, fixed, name, parent);
}
GenevaMec* SymbolManager::createGenevaMec(SymbolPoint* p, double x2, double y2, int fixed,
                                          const char* name, PrincipleElement* parent) {
    return SegmentForms<GenevaMec>{this}.from(p, x2, y2, fixed, name, parent);
}
GenevaMec* SymbolManager::createGenevaMec(double x1, double y1, SymbolPoint* p, int fixed,
                                          const char* name, PrincipleElement* parent) {
    return SegmentForms<GenevaMec>{this}.to(x1, y1, p, fixed, name, parent);
}
GenevaMec* SymbolManager::createGenevaMec(SymbolPoint* p1, SymbolPoint* p2, int fixed,
                                          const char* name, PrincipleElement* parent) {
    return SegmentForms<GenevaMec>{this}.joining(p1, p2, fixed, name, parent);
}

ForceArrow* SymbolManager::createForceArrow(double x1, double y1, double x2, double y2, int fixed,
                                            const char* name, int color, bool relative,
                                            PrincipleElement* parent) {
    ForceArrow* arrow = hasName(name)
                            ? make<ForceArrow>(relative, x1, y1, x2, y2, name, this, parent)
                            : make<ForceArrow>(relative, x1, y1, x2, y2, this, parent);
    if (fixedOnce(arrow, fixed) != nullptr) arrow->setColor(color);
    return arrow;
}
ForceArrow* SymbolManager::createForceArrow(SymbolPoint* p, double x2, double y2, int fixed,
                                            const char* name, int color, bool relative,
                                            PrincipleElement* parent) {
    if (p == nullptr) return nullptr;
    return joinEnds(createForceArrow(p->x(), p->y(), x2, y2, fixed, name, color, relative, parent),
                    p, nullptr);
}
ForceArrow* SymbolManager::createForceArrow(SymbolPoint* p1, SymbolPoint* p2, int fixed,
                                            const char* name, int color, bool relative,
                                            PrincipleElement* parent) {
    if (p1 == nullptr || p2 == nullptr) return nullptr;
    return joinEnds(createForceArrow(p1->x(), p1->y(), p2->x(), p2->y(), fixed, name, color,
                                     relative, parent),
                    p1, p2);
}
ForceArrow* SymbolManager::createForceArrow(double x1, double y1, SymbolPoint* p, int fixed,
                                            const char* name, int color, bool relative,
                                            PrincipleElement* parent) {
    if (p == nullptr) return nullptr;
    return joinEnds(createForceArrow(x1, y1, p->x(), p->y(), fixed, name, color, relative, parent),
                    nullptr, p);
}

// ---- colour of a rigid group ----

void SymbolManager::propagateBarColor(int color, SimpleBar* bar) {
    std::unordered_set<const PrincipleElement*> visited;

    // Depth first from one element; only bars are recoloured and walked on from. A wheel
    // reached through a connection is visited but keeps its colour.
    auto walk = [&](auto& self, PrincipleElement* element) -> void {
        auto* current = dynamic_cast<SimpleBar*>(element);
        if (current == nullptr) return;
        current->setColor(color);
        visited.insert(current);
        auto reach = [&](PrincipleElement* next) {
            if (next == nullptr || visited.count(next) != 0) return;
            visited.insert(next);
            self(self, next);
        };

        for (PrElList::Node* n = elements_.head(); n != nullptr; n = n->next) {
            if (auto* link = dynamic_cast<DirectionConnection*>(n->element)) {
                if (link->firstElement() == current && link->secondElement() != nullptr) {
                    link->setColor(color);
                    visited.insert(link);
                    reach(link->secondElement());
                }
                if (link->secondElement() == current && link->firstElement() != nullptr) {
                    link->setColor(color);
                    visited.insert(link);
                    reach(link->firstElement());
                }
            }
            auto* joint = dynamic_cast<SlidingJoint*>(n->element);
            if (joint == nullptr || !joint->isLocked()) continue;
            SymbolLineSeg* slideBar = joint->bar();
            if (slideBar == current) {
                // A locked slider holds the members joined to it rigidly to this bar.
                joint->setColor(color);
                visited.insert(joint);
                for (int i = 0; i < joint->connectionCount(); ++i) {
                    SymbolPoint* joined = joint->connectionAt(i);
                    if (joined != nullptr) reach(joined->parent());
                }
            } else if (slideBar != nullptr) {
                // This bar hangs on the slider, so the bar the slider runs on is part of the group.
                for (int i = 0; i < joint->connectionCount(); ++i) {
                    SymbolPoint* joined = joint->connectionAt(i);
                    if (joined != nullptr && joined->parent() == current) reach(slideBar);
                }
            }
        }
    };
    walk(walk, bar);
}
