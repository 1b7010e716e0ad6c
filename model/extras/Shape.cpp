// model/extras/Shape.cpp
#include "model/extras/Shape.h"

#include "model/extras/BooleanGeometry.h"
#include "model/extras/Geometry.h"
#include "model/extras/OwnerListHelpers.h"
#include "model/extras/ShapeManager.h"
#include "model/extras/ShapeScript.h"
#include "model/extras/SolidGeometry.h"
#include "model/trimBlanks.h"

#include <algorithm>
#include <functional>
#include <iostream>
#include <iterator>
#include <set>
#include <utility>

namespace VARNSDK {
namespace SHAPES {

namespace {

// The running number of Shapes: process-wide and never reset.
int shapeCounter = 0;

// Union, Intersection and Difference are the only kinds with operands; orderGeometries uses this
// as a cheap first test and still checks the class with a dynamic_cast.
bool isBooleanKind(int kind) { return kind == UnionKind || kind == IntersectionKind || kind == DifferenceKind; }

// The position of the entry that refers to object in list; the list's size when none does.
std::size_t positionOf(const std::list<TrackedRef<Geometry>>& list, const MetaObject* object) {
    // Compares object identity, not ids or values. An object that is not in the list gives the
    // size, a position past the end, which entryAt turns into an empty reference.
    std::size_t position = 0;
    for (const TrackedRef<Geometry>& entry : list) {
        if (entry.getObject() == object) break;
        ++position;
    }
    return position;
}

// The reference held by the entry at position in list; an empty one past the end.
TrackedRef<Geometry> entryAt(const std::list<TrackedRef<Geometry>>& list, std::size_t position) {
    // The check must come before std::next, which may not step beyond the end of the list. In the
    // copy constructor this leaves a Boolean copy without an operand where the source's operand is
    // empty or not in the source's list.
    if (position >= list.size()) return TrackedRef<Geometry>();
    return TrackedRef<Geometry>(*std::next(list.begin(), static_cast<std::ptrdiff_t>(position)));
}

// One of the Shape's factories from a file element, as a row of the reader's tag table.
using GeometryReader = TrackedRef<Geometry> (*)(Shape&, const DOMElement*, bool);
// Naming the member pointer's full type as the template parameter picks the element overload of
// addLine, addCircle and so on. The wrapper then widens the result to Geometry, so factories with
// different return types fit one table.
template <class T, TrackedRef<T> (Shape::*factory)(const DOMElement*, bool)>
TrackedRef<Geometry> readGeometry(Shape& shape, const DOMElement* element, bool lenient) {
    return TrackedRef<Geometry>((shape.*factory)(element, lenient));
}

}  // namespace

// Makes a Shape with no geometries and no script engine; bindScriptGeometry and
// evaluateScriptWithCall do nothing until initScript has succeeded.
Shape::Shape(const TrackedRef<MetaObject>& parent, const std::string& name, double scale)
    : MetaObject(parent, name), scale(scale) {
    takeNumber(shapeCounter);
    kind = ShapeKind;
    takeDefaultId("shape");
}

// The base gets an empty name because readXml takes the id from the element. A failed read is only
// printed: the object still exists, so whoever makes it has to look at the error to know.
Shape::Shape(const TrackedRef<MetaObject>& parent, const DOMElement* element, bool lenient)
    : MetaObject(parent, "") {
    takeNumber(shapeCounter);
    kind = ShapeKind;
    if (readFromElement(element, [&] { return readXml(element, lenient); }))
        printCreationError(std::cerr, getTypeName(), id);
}

// The copy keeps the source's id, scale and script text but takes its own running number. No
// engine is made and no script is run here. The geometries are copied first and the operands set
// in a second pass, because an operand may stand later in the list than its Boolean.
Shape::Shape(const TrackedRef<MetaObject>& parent, const Shape& source)
    : MetaObject(parent, source.getId()), scale(source.scale), script(source.script) {
    takeNumber(shapeCounter);
    kind = ShapeKind;
    for (const TrackedRef<Geometry>& geometry : source.geometries) addGeometryCopy(geometry);

    // A Boolean copy still names the source's operands; point it at the copies of the same list
    // positions, so the copy lives on after the source is deleted.
    auto copied = geometries.begin();
    // With a source list of line, circle and a Union of both, the operands are found at positions
    // 0 and 1, and the copied Union is given entries 0 and 1 of the new list.
    for (auto original = source.geometries.begin(); original != source.geometries.end(); ++original) {
        // addGeometryCopy adds nothing for an empty entry, so copied must not advance here either;
        // otherwise the two iterators would stop naming the same geometry.
        if (!*original) continue;
        if (Boolean* booleanCopy = dynamic_cast<Boolean*>(copied->get())) {
            const Boolean& booleanSource = dynamic_cast<const Boolean&>(**original);
            booleanCopy->setOperands(
                entryAt(geometries, positionOf(source.geometries, booleanSource.getGeometry1().getObject())),
                entryAt(geometries, positionOf(source.geometries, booleanSource.getGeometry2().getObject())));
        }
        ++copied;
    }
}

// The geometries go first, while the list from which they remove themselves still exists. Script
// objects may outlive them for a moment, since their bindings then read null, and the engine
// follows. A parent that is not a ShapeManager gives an empty cast, and no removal is asked for.
Shape::~Shape() {
    deleteFromFront(geometries);
    scriptEngine.reset();
    if (TrackedRef<ShapeManager> manager = refCast<ShapeManager>(parent))
        manager->removeShape(TrackedRef<Shape>(this));
    currentGeometry.release();
}

std::string Shape::getTypeName(int) const { return "Shape"; }

void Shape::forEachChild(const std::function<bool(const TrackedRefBase&)>& visit) const {
    visitList(geometries, visit);
}

// Every factory ends here. The new object enters the list at once, at the end, and the caller
// receives a separate reference taken from that entry, so dropping the result does not touch the
// list.
template <class T>
TrackedRef<T> Shape::append(T* geometry) {
    geometries.emplace_back(geometry);
    TrackedRef<T> result;
    result.assign(geometries.back());
    return result;
}

// Factories from values -------------------------------------------------------------------------

TrackedRef<Line> Shape::addLine(const std::string& geometryId, bool createdByScript, double x1, double y1,
                                double x2, double y2) {
    return append(new Line(TrackedRef<MetaObject>(this), geometryId, createdByScript, x1, y1, x2, y2));
}

// filled and createdByScript are neighbouring bools, so swapped arguments still compile. A
// script's constructor has another order, with filled last, and makeGeometry rearranges it.
TrackedRef<Circle> Shape::addCircle(const std::string& geometryId, bool filled, bool createdByScript, double cx,
                                    double cy, double radius) {
    return append(new Circle(TrackedRef<MetaObject>(this), geometryId, filled, createdByScript, cx, cy, radius));
}

// height comes before width, as in the script constructor; both are doubles, so the compiler does
// not notice an exchange.
TrackedRef<Rectangle> Shape::addRectangle(const std::string& geometryId, bool filled, bool createdByScript,
                                          double cx, double cy, double height, double width) {
    return append(
        new Rectangle(TrackedRef<MetaObject>(this), geometryId, filled, createdByScript, cx, cy, height, width));
}

TrackedRef<Cylinder> Shape::addCylinder(const std::string& geometryId, int location, bool createdByScript,
                                        double height, double radius, double originx, double originy,
                                        double originz) {
    return append(new Cylinder(TrackedRef<MetaObject>(this), geometryId, location, createdByScript, height, radius,
                               originx, originy, originz));
}

// A script passes the location as its seventh argument, after the six numbers; here it comes
// second, already converted to its integer code.
TrackedRef<Box> Shape::addBox(const std::string& geometryId, int location, bool createdByScript, double height,
                              double width, double length, double originx, double originy, double originz) {
    return append(new Box(TrackedRef<MetaObject>(this), geometryId, location, createdByScript, height, width, length,
                          originx, originy, originz));
}

// Either operand may be empty: a script's constructor passes an empty reference for a missing
// argument, for one that is no geometry object and for a Rectangle.
TrackedRef<Union> Shape::addUnion(const std::string& geometryId, const TrackedRef<Geometry>& geometry1,
                                  const TrackedRef<Geometry>& geometry2, bool createdByScript) {
    return append(new Union(TrackedRef<MetaObject>(this), geometryId, geometry1, geometry2, createdByScript));
}

TrackedRef<Intersection> Shape::addIntersection(const std::string& geometryId, const TrackedRef<Geometry>& geometry1,
                                                const TrackedRef<Geometry>& geometry2, bool createdByScript) {
    return append(new Intersection(TrackedRef<MetaObject>(this), geometryId, geometry1, geometry2, createdByScript));
}

TrackedRef<Difference> Shape::addDifference(const std::string& geometryId, const TrackedRef<Geometry>& geometry1,
                                            const TrackedRef<Geometry>& geometry2, bool createdByScript) {
    return append(new Difference(TrackedRef<MetaObject>(this), geometryId, geometry1, geometry2, createdByScript));
}

// Factories from a file element -----------------------------------------------------------------

TrackedRef<Line> Shape::addLine(const DOMElement* element, bool lenient) {
    // The constructor reads the element before append runs, so a geometry is not yet in the list
    // during its own reading. It is added afterwards even when that reading reported an error.
    return append(new Line(element, TrackedRef<MetaObject>(this), lenient));
}

TrackedRef<Circle> Shape::addCircle(const DOMElement* element, bool lenient) {
    return append(new Circle(element, TrackedRef<MetaObject>(this), lenient));
}

TrackedRef<Rectangle> Shape::addRectangle(const DOMElement* element, bool lenient) {
    return append(new Rectangle(element, TrackedRef<MetaObject>(this), lenient));
}

TrackedRef<Cylinder> Shape::addCylinder(const DOMElement* element, bool lenient) {
    return append(new Cylinder(element, TrackedRef<MetaObject>(this), lenient));
}

TrackedRef<Box> Shape::addBox(const DOMElement* element, bool lenient) {
    return append(new Box(element, TrackedRef<MetaObject>(this), lenient));
}

TrackedRef<Mesh> Shape::addMesh(const DOMElement* element, bool lenient) {
    return append(new Mesh(element, TrackedRef<MetaObject>(this), lenient));
}

// The operands may be elements that are read later, even other Booleans, so they are not settled
// here; readXml calls resolveOperands once the whole list exists.
TrackedRef<Union> Shape::addUnion(const DOMElement* element, bool lenient) {
    return append(new Union(element, TrackedRef<MetaObject>(this), lenient));
}

TrackedRef<Intersection> Shape::addIntersection(const DOMElement* element, bool lenient) {
    return append(new Intersection(element, TrackedRef<MetaObject>(this), lenient));
}

TrackedRef<Difference> Shape::addDifference(const DOMElement* element, bool lenient) {
    return append(new Difference(element, TrackedRef<MetaObject>(this), lenient));
}

// copyTo lets the source make an object of its own class with this Shape as parent. An empty
// source adds no entry and gives an empty reference.
TrackedRef<Geometry> Shape::addGeometryCopy(const TrackedRef<Geometry>& source) {
    if (!source) return TrackedRef<Geometry>();
    return append(source->copyTo(TrackedRef<MetaObject>(this)));
}

// The list --------------------------------------------------------------------------------------

int Shape::getGeometries(RefList<Geometry>& out) const { return copyReferences(geometries, out); }

// The reference is taken by value, so a caller may pass a list entry itself; a parameter bound to
// that entry would die when the entry is erased.
int Shape::removeGeometry(TrackedRef<Geometry> geometry) { return eraseEntries(geometries, geometry); }

void Shape::clearScriptGeometries() {
    // The doomed entries move to the front in their order (splicing keeps every reference in
    // its chain), so each is deleted from the front, where its own removal finds it at once.
    std::list<TrackedRef<Geometry>> doomed;
    for (auto entry = geometries.begin(); entry != geometries.end();) {
        // The successor is taken before the splice, because afterwards the entry belongs to doomed
        // and stepping from it would walk the wrong list.
        const auto next = std::next(entry);
        if (*entry && (*entry)->isCreatedByScript()) doomed.splice(doomed.end(), geometries, entry);
        entry = next;
    }
    // Counted before the splice back, which leaves doomed empty. With file geometries A and B and
    // script geometries S and T in the order A, S, B, T, the list becomes S, T, A, B and the count
    // is 2, so the deletions stop before A.
    std::size_t count = doomed.size();
    geometries.splice(geometries.begin(), doomed);
    // The loop erases nothing itself: each deleted geometry takes its own entry out, which brings
    // the next one to the front. The empty test guards front() should the list run out before the
    // count does.
    for (; count > 0 && !geometries.empty(); --count) OwnerPtr<Geometry>(geometries.front()).reset();
}

// Puts every operand ahead of the Boolean that uses it. Plain geometries that no Boolean uses stay
// in front in their old order; the rest gathers in holding and is appended. For X, U(L, D), L,
// D(C, B), C, B the result is X, L, C, B, D, U.
void Shape::orderGeometries() {
    // Entries move by splicing, so every owning link and every reference handed out stays valid.
    std::list<TrackedRef<Geometry>> holding;
    // Finds nothing when the object was already moved, so an operand shared by two Booleans keeps
    // its first place, which is ahead of both.
    auto hold = [&](const MetaObject* object) {
        for (auto entry = geometries.begin(); entry != geometries.end(); ++entry)
            if (entry->getObject() == object) {
                holding.splice(holding.end(), geometries, entry);
                return;
            }
    };
    // Each Boolean's tree is walked once: a Boolean met again (shared, or its own operand
    // through a cycle) is not entered again, so the ordering ends for any operand graph.
    std::set<const MetaObject*> walked;
    std::function<void(const Boolean&)> holdTree = [&](const Boolean& boolean) {
        // Marked before the operands are visited; marking it afterwards would let a Boolean that
        // contains itself recurse without end.
        walked.insert(&boolean);
        for (const TrackedRef<Geometry>& operand : {boolean.getGeometry1(), boolean.getGeometry2()}) {
            if (!operand) continue;
            if (const Boolean* inner = dynamic_cast<const Boolean*>(operand.get())) {
                if (!walked.count(inner)) holdTree(*inner);
            } else {
                hold(operand.getObject());
            }
        }
        // Comes after the loop over the operands, which is what places them ahead of their
        // Boolean.
        hold(&boolean);
    };
    // Each pass takes at least the first remaining Boolean out of the list, so the loop ends. The
    // search starts again from the front because holdTree may have moved any entry, including the
    // one an iterator was standing on.
    for (;;) {
        auto first = std::find_if(geometries.begin(), geometries.end(), [](const TrackedRef<Geometry>& entry) {
            return entry && isBooleanKind(entry->getKind());
        });
        if (first == geometries.end()) break;
        const Boolean* boolean = dynamic_cast<const Boolean*>(first->get());
        if (!boolean || walked.count(boolean)) {
            holding.splice(holding.end(), geometries, first);   // no Boolean class, or met before
            continue;
        }
        holdTree(*boolean);
    }
    geometries.splice(geometries.end(), holding);
}

// The script engine -----------------------------------------------------------------------------

int Shape::initScript() {
    // Calling this again replaces the engine. readXml ignores the result: without an engine the
    // geometries are still read, and only binding and script calls are skipped.
    scriptEngine = ShapeScript::create(*this);
    return scriptEngine ? 0 : 1;
}

void Shape::bindScriptGeometry(const TrackedRef<Geometry>& geometry) {
    if (!scriptEngine || !geometry) return;
    // While this is set, the class constructor in ScriptClasses.cpp binds the new script object to
    // this geometry if the kinds match, instead of making another. It must be released afterwards:
    // a later "new Circle(1, 2, 3)" in the script has to reach addCircle and not rebind a circle
    // from the file.
    currentGeometry.assign(geometry);
    scriptEngine->bindGeometry(geometry->getId(), geometry->getTypeName());
    currentGeometry.release();
}

// The engine receives the whole script text together with the function's name, not the name alone.
void Shape::evaluateScriptWithCall(const std::string& functionName) {
    if (scriptEngine) scriptEngine->runWithCall(script, functionName);
}

// The file --------------------------------------------------------------------------------------

int Shape::readXml(const DOMElement* element, bool lenient) {
    // A missing id is the one attribute error that fails the Shape: the id is emptied and no
    // geometry element is read. An unreadable or absent scale simply becomes 1.0, the value
    // writeXml leaves out.
    xmlReadError = XMLHandler::getStringAttribute(element, "id", id);
    if (xmlReadError) {
        id.clear();
    } else {
        if (XMLHandler::getDoubleAttribute(element, "scale", scale)) scale = 1.0;
        XMLHandler::getElementText(element, script);
    }
    trimBlanks(script);
    initScript();

    // Geometries grouped by class in this tag order, each bound to its script variable as read.
    static const std::pair<const char*, GeometryReader> kReaders[] = {
        {"Line", &readGeometry<Line, &Shape::addLine>},
        {"Circle", &readGeometry<Circle, &Shape::addCircle>},
        {"Rectangle", &readGeometry<Rectangle, &Shape::addRectangle>},
        {"Cylinder", &readGeometry<Cylinder, &Shape::addCylinder>},
        {"Box", &readGeometry<Box, &Shape::addBox>},
        {"Mesh", &readGeometry<Mesh, &Shape::addMesh>},
        {"Union", &readGeometry<Union, &Shape::addUnion>},
        {"Intersection", &readGeometry<Intersection, &Shape::addIntersection>},
        {"Difference", &readGeometry<Difference, &Shape::addDifference>},
    };
    // The list follows this table and not the file: elements in the order Union, Circle, Line are
    // stored as Line, Circle, Union. Elements with the same tag keep their file order.
    for (const auto& [tag, factory] : kReaders) {
        DOMElement* child = nullptr;
        XMLHandler::firstChildElement(element, tag, child);
        for (; xmlReadError == 0 && child; XMLHandler::nextSiblingElement(tag, child))
            bindScriptGeometry(factory(*this, child, lenient));
    }

    // Operands are resolved once every geometry exists; the first failure stays.
    RefList<Geometry> all;
    getGeometries(all);
    for (const TrackedRef<Geometry>& geometry : all)
        if (Boolean* boolean = dynamic_cast<Boolean*>(geometry.get()))
            xmlReadError = boolean->resolveOperands(element);

    if (xmlReadError == 0) {
        XMLHandler::getElementText(element, script);
        trimBlanks(script);
    }
    // The exact text is searched for, so "function init ()" with a blank is not called. init runs
    // before test, and either may add or clear script geometries.
    if (xmlReadError == 0 && script.find("function init()") != std::string::npos) evaluateScriptWithCall("init");
    if (xmlReadError == 0 && script.find("function test()") != std::string::npos) evaluateScriptWithCall("test");
    // Runs last so that Booleans made by the script are ordered too, and runs after a failed read
    // as well.
    orderGeometries();
    return xmlReadError;
}

int Shape::writeXml(DOMElement* shapesElement, bool lenient) const {
    // An error kept from an earlier write is returned at once, and no element is appended.
    if (xmlWriteError) return xmlWriteError;
    XMLHandler* handler = findXMLHandler(*this);
    DOMElement* element = nullptr;
    xmlWriteError = XMLHandler::appendChildElement(getTypeName(), element, handler, shapesElement);
    if (xmlWriteError) return xmlWriteError;
    xmlWriteError = XMLHandler::setStringAttribute(element, "id", id);
    if (xmlWriteError == 0 && scale != 1.0) xmlWriteError = XMLHandler::setDoubleAttribute(element, "scale", scale);
    // Geometries made by the script are left out because the script itself is saved; a script that
    // makes them while the file is read would otherwise add them a second time.
    for (const TrackedRef<Geometry>& geometry : geometries)
        if (xmlWriteError == 0 && geometry && !geometry->isCreatedByScript())
            xmlWriteError = geometry->writeXml(element, lenient);
    // An empty script gets no CDATA section. The newline belongs to the file only and is not added
    // to the stored script.
    if (xmlWriteError == 0 && !script.empty()) XMLHandler::appendCData("\n" + script, element, handler);
    return xmlWriteError;
}

}  // namespace SHAPES
}  // namespace VARNSDK
