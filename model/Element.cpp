// model/Element.cpp
#include "model/Element.h"

#include "model/ComponentSpace.h"
#include "model/Line.h"
#include "model/Param.h"
#include "model/Point.h"
#include "model/Position.h"

#include <iostream>

namespace VARNSDK {
namespace COMPONENTSPACES {

// Holds an element's points in an ordered list and gives the answers common to elements, empty
// ones for parameters, line and axis. pointsById points at entries of that list, so listPoint
// fills both together. The constructors set number and kind but add no points; these arrive
// through addPoint, appendPoint or a separate readXml. On writing, writeXml must run before
// writePoints, which puts the points under the outElement made there.
Element::Element(const TrackedRef<MetaObject>& parent, const std::string& id) : Element(parent, id, ElementKind) {}

Element::Element(const TrackedRef<MetaObject>& parent, const DOMElement* element, bool lenient)
    : Element(parent, element, lenient, ElementKind) {}

Element::Element(const TrackedRef<MetaObject>& parent, const std::string& id, int concreteKind)
    : FixableObject(parent, id) {
    takeNumber(counters.elements);
    kind = concreteKind;
}

// Only checks that there is an element; id and points are read by readXml. The id is still empty
// at this moment, hence the empty id in the message.
Element::Element(const TrackedRef<MetaObject>& parent, const DOMElement* element, bool, int concreteKind)
    : Element(parent, "", concreteKind) {
    if (!element) xmlReadError = 1;
    if (xmlReadError) printCreationError(std::cerr, "Element", "");
}

Element::~Element() {
    if (TrackedRef<ComponentSpace> space = refCast<ComponentSpace>(parent))
        space->removeElement(TrackedRef<Element>(this));
    // The index holds addresses of list entries, so it is emptied before the list they point into.
    pointsById.clear();
    points.deleteAll();
}

// Level 0 names the concrete kind, higher levels a more general one: a bar gives "Bar", then
// "LineSegElement" at 1 and "Element" at 2, while a wheel gives "Element" already at 1.
std::string Element::getTypeName(int level) const {
    const bool lineSegment =
        kind == BarKind || kind == LinearDriverKind || kind == SpringKind || kind == ForceArrowKind;
    if (level == 1 && lineSegment) return "LineSegElement";
    if (level > 0) return "Element";
    switch (kind) {
    case LineSegElementKind: return "LineSegElement";
    case BarKind: return "Bar";
    case WheelKind: return "Wheel";
    case CamdiscKind: return "Camdisc";
    case LinearDriverKind: return "LinearDriver";
    case SpringKind: return "Spring";
    case ForceArrowKind: return "ForceArrow";
    case PointRepresentationKind: return "PointRepresentation";
    default: return "Element";
    }
}

void Element::print() const {
    std::cout << getTypeName() << " id: " << number << " (" << getFullId() << ") ";
    FixableObject::print();
    for (const TrackedRef<ElementPoint>& point : points)
        if (point) point->print();
}

// When two points share an id, the first listed one answers; once it is deleted, the loop finds
// the next.
TrackedRef<ElementPoint> Element::findPoint(const std::string& name) const {
    const auto indexed = pointsById.find(name);
    if (indexed != pointsById.end() && *indexed->second) return TrackedRef<ElementPoint>(*indexed->second);
    // Not listed, or its point deleted from outside: the list decides.
    for (const TrackedRef<ElementPoint>& point : points)
        if (point && point->getId() == name) return TrackedRef<ElementPoint>(point);
    return TrackedRef<ElementPoint>();
}

TrackedRef<Param> Element::findParam(const std::string&) const { return TrackedRef<Param>(); }

TrackedRef<ElementLine> Element::getAxis() const { return TrackedRef<ElementLine>(); }

void Element::pruneUnusedParts() {}

// Widens the caller's box, so the four values must be set beforehand: a box from 0 to 10 both ways
// and a point at (12, -3) give maxX 12 and minY -3.
void Element::getBounds(double& minX, double& minY, double& maxX, double& maxY) const {
    for (const TrackedRef<ElementPoint>& point : points) {
        TrackedRef<Position> position = point ? point->getPositionRef() : TrackedRef<Position>();
        if (!position) continue;
        const double x = position->getX();
        const double y = position->getY();
        if (x <= minX) minX = x;
        if (x > maxX) maxX = x;
        if (y <= minY) minY = y;
        if (y > maxY) maxY = y;
    }
}

void Element::releaseParts() {}

int Element::writeXml(DOMElement* parentElement, bool lenient) {
    if (xmlWriteError) return xmlWriteError;
    xmlWriteError = XMLHandler::appendChildElement(getTypeName(), outElement, findXMLHandler(*this), parentElement);
    if (xmlWriteError == 0) xmlWriteError = XMLHandler::setStringAttribute(outElement, "id", id);
    if (xmlWriteError == 0) writeFixed(outElement, lenient);
    return xmlWriteError;
}

TrackedRef<ElementLine> Element::getLine() const { return TrackedRef<ElementLine>(); }

TrackedRef<Param> Element::getMainParam() const { return TrackedRef<Param>(); }

void Element::getPoints(RefList<ElementPoint>& out) const {
    out.clear();
    // Entries whose point is gone are copied too, as empty references, so a caller must test each
    // one.
    for (const TrackedRef<ElementPoint>& point : points) out.emplace_back(point);
}

TrackedRef<ElementPoint> Element::addPoint(double x, double y) {
    // Counts on from the last entry, not from the list's size: after points 1, 2 and 5 the next is
    // "pt6".
    const int next = points.empty() ? 1 : points.back()->getNumber() + 1;
    return appendPoint("pt" + std::to_string(next), next, x, y);
}

TrackedRef<ElementPoint> Element::appendPoint(const std::string& pointId, int pointNumber, double x, double y) {
    return TrackedRef<ElementPoint>(
        listPoint(new ElementPoint(TrackedRef<MetaObject>(this), pointId, pointNumber, x, y)));
}

// The list takes the point over, and the destructor deletes it. The index needs the entry's
// address, so the entry is made first and must not move afterwards. emplace keeps an existing key,
// so a repeated id stays tied to the earlier point.
TrackedRef<ElementPoint>& Element::listPoint(ElementPoint* point) {
    TrackedRef<ElementPoint>& entry = points.emplace_back(point);
    pointsById.emplace(point->getId(), &entry);
    return entry;
}

int Element::readXml(const DOMElement* element, bool lenient) {
    xmlReadError = XMLHandler::getStringAttribute(element, "id", id);
    if (xmlReadError)
        id.clear();
    else
        readFixed(element, lenient);

    DOMElement* child = nullptr;
    if (xmlReadError == 0) xmlReadError = XMLHandler::firstChildElement(element, "Point", child);
    for (; xmlReadError == 0 && child; XMLHandler::nextSiblingElement("Point", child)) {
        const int next = points.empty() ? 1 : points.back()->getNumber() + 1;
        // Listed before the loop tests xmlReadError again, so a point that failed to read still
        // belongs to the element and is deleted with it.
        listPoint(new ElementPoint(child, TrackedRef<MetaObject>(this), next));
    }
    // Runs after a failed read as well, so its message may follow another cause.
    requirePoint("pt1");
    return xmlReadError;
}

void Element::requirePoint(const std::string& name) {
    if (findPoint(name)) return;
    std::cerr << getTypeName() << " " << id << " must have a Point named: <ElementName>." << name << std::endl;
    xmlReadError = 1;
}

void Element::writePoints(bool lenient) const {
    // Once xmlWriteError is set, the remaining points are skipped; entries whose point is gone are
    // left out.
    for (const TrackedRef<ElementPoint>& point : points)
        if (xmlWriteError == 0 && point) point->writeXml(outElement, lenient);
}

}  // namespace COMPONENTSPACES
}  // namespace VARNSDK
