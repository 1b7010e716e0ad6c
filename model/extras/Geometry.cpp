// model/extras/Geometry.cpp
#include "model/extras/Geometry.h"

#include "model/extras/GeometryHelpers.h"
#include "model/extras/Shape.h"

#include <iostream>

namespace VARNSDK {
namespace SHAPES {

namespace {

// One running number for every geometry of every class and constructor; never reset.
int geometryCounter = 0;

}  // namespace

// Counts constructions, not living geometries: copies add to it and deletions take nothing away.
int geometryCount() { return geometryCounter; }

// Geometry --------------------------------------------------------------------------------------

Geometry::Geometry(const TrackedRef<MetaObject>& parent, const std::string& id, bool createdByScript)
    : MetaObject(parent, id), createdByScript(createdByScript) {
    // The number must be taken before takeDefaultId, which builds the id from it: the third
    // geometry made, given an empty id, becomes "geometry3".
    takeNumber(geometryCounter);
    kind = GeometryKind;
    takeDefaultId("geometry");
}

// Only the id is read at this level, and createdByScript keeps its default of false. A derived
// constructor runs this one first and then its own reader, which goes through Geometry::readXml
// again before its own attributes.
Geometry::Geometry(const DOMElement* element, const TrackedRef<MetaObject>& parent, bool)
    : MetaObject(parent, "") {
    takeNumber(geometryCounter);
    kind = GeometryKind;
    readClassPart(element, "Geometry", [&] { return readXml(element); });
}

// The copy's xmlElement stays null until its own writeXml runs. No default id is made, so an empty
// source id stays empty.
Geometry::Geometry(const TrackedRef<MetaObject>& parent, const Geometry& source)
    : MetaObject(parent, source.getId()), createdByScript(source.createdByScript) {
    takeNumber(geometryCounter);
    kind = GeometryKind;
}

Geometry::~Geometry() {
    // Without a Shape as parent the cast gives null and no list is touched.
    if (TrackedRef<Shape> shape = refCast<Shape>(parent)) shape->removeGeometry(TrackedRef<Geometry>(this));
}

std::string Geometry::getTypeName(int) const { return "Geometry"; }

// A derived class that did not override this would be copied as a plain Geometry, losing its own
// fields.
Geometry* Geometry::copyTo(const TrackedRef<MetaObject>& newParent) const { return new Geometry(newParent, *this); }

void Geometry::print(std::ostream& out) const { out << "  " << getTypeName() << " " << id << " "; }

int Geometry::writeXml(DOMElement* parentElement, bool) {
    if (xmlWriteError) return xmlWriteError;
    // The virtual getTypeName picks the tag, so a Line appends a "Line" element. The new element
    // lands in xmlElement, where the derived writers add their attributes.
    xmlWriteError = XMLHandler::appendChildElement(getTypeName(), xmlElement, findXMLHandler(*this), parentElement);
    if (xmlWriteError) return xmlWriteError;
    // Geometry "g2" of Shape "s1" is written as "s1.g2"; without a parent it becomes ".g2".
    xmlWriteError = XMLHandler::setStringAttribute(xmlElement, "id", shapeId() + "." + id);
    return xmlWriteError;
}

std::string Geometry::transformScript() const { return ""; }

// Hands its result back without touching xmlReadError; the derived readers store it there
// themselves.
int Geometry::readXml(const DOMElement* element) {
    const int result = XMLHandler::getStringAttribute(element, "id", id);
    if (result) id.clear();
    // Undoes the prefix that writeXml adds: "s1.g2" gives "g2". A text without a dot is kept
    // whole, and one ending in a dot gives an empty id.
    const std::string::size_type dot = id.rfind('.');
    if (dot != std::string::npos) id.erase(0, dot + 1);
    return result;
}

std::string Geometry::shapeId() const {
    TrackedRef<MetaObject> shape = getParent();
    return shape ? shape->getId() : std::string();
}

// Line ------------------------------------------------------------------------------------------

Line::Line(const TrackedRef<MetaObject>& parent, const std::string& id, bool createdByScript, double x1, double y1,
           double x2, double y2)
    : Geometry(parent, id, createdByScript), x1(x1), y1(y1), x2(x2), y2(y2) {
    // Replaces the GeometryKind that the base constructor has just set, so it has to stay in the
    // body, after the base has run.
    kind = LineKind;
}

Line::Line(const DOMElement* element, const TrackedRef<MetaObject>& parent, bool lenient)
    : Geometry(element, parent, lenient) {
    kind = LineKind;
    // When an attribute is missing, the coordinates after it are not read and keep their initial
    // 0.
    readClassPart(element, "Line", [&] { return readXml(element, lenient); });
}

Line::Line(const TrackedRef<MetaObject>& parent, const Line& source)
    : Geometry(parent, source), x1(source.x1), y1(source.y1), x2(source.x2), y2(source.y2) {
    kind = LineKind;
}

std::string Line::getTypeName(int) const { return "Line"; }

Geometry* Line::copyTo(const TrackedRef<MetaObject>& newParent) const { return new Line(newParent, *this); }

void Line::print(std::ostream& out) const {
    // The base starts the line without ending it; the fields and the line end must follow at once.
    Geometry::print(out);
    out << "x1=" << x1 << " y1=" << y1 << " x2=" << x2 << " y2=" << y2 << std::endl;
}

int Line::writeXml(DOMElement* parentElement, bool lenient) {
    // The base call has to come first, because it creates the element that the coordinates are
    // written to. On failure they are skipped.
    if (Geometry::writeXml(parentElement, lenient)) return xmlWriteError;
    return setDoubles(xmlElement, {{"x1", x1}, {"y1", y1}, {"x2", x2}, {"y2", y2}});
}

// Both ends are scaled, so a line away from the origin moves as well as changing length. For id
// "a" the script starts "a.x1=a.x1*sx;a.y1=a.y1*sy;".
std::string Line::transformScript() const {
    return scaleStatement(id, "x1", "sx") + scaleStatement(id, "y1", "sy") + scaleStatement(id, "x2", "sx") +
           scaleStatement(id, "y2", "sy");
}

int Line::readXml(const DOMElement* element, bool) {
    // Storing the result matters: getDoubles checks xmlReadError before each attribute, so a
    // missing id keeps the coordinates from being read.
    xmlReadError = Geometry::readXml(element);
    return getDoubles(element, {{"x1", &x1}, {"y1", &y1}, {"x2", &x2}, {"y2", &y2}});
}

// Circle ----------------------------------------------------------------------------------------

Circle::Circle(const TrackedRef<MetaObject>& parent, const std::string& id, bool filled, bool createdByScript,
               double cx, double cy, double radius)
    : Geometry(parent, id, createdByScript), cx(cx), cy(cy), radius(radius), filled(filled) {
    kind = CircleKind;
}

Circle::Circle(const DOMElement* element, const TrackedRef<MetaObject>& parent, bool lenient)
    : Geometry(element, parent, lenient) {
    kind = CircleKind;
    readClassPart(element, "Circle", [&] { return readXml(element, lenient); });
}

Circle::Circle(const TrackedRef<MetaObject>& parent, const Circle& source)
    : Geometry(parent, source), cx(source.cx), cy(source.cy), radius(source.radius), filled(source.filled) {
    kind = CircleKind;
}

std::string Circle::getTypeName(int) const { return "Circle"; }

Geometry* Circle::copyTo(const TrackedRef<MetaObject>& newParent) const { return new Circle(newParent, *this); }

void Circle::print(std::ostream& out) const {
    Geometry::print(out);
    // Writing 1 or 0 explicitly keeps the output independent of the stream's boolalpha setting.
    out << "cx=" << cx << " cy=" << cy << " radius=" << radius << " filled=" << (filled ? 1 : 0) << std::endl;
}

int Circle::writeXml(DOMElement* parentElement, bool lenient) {
    if (Geometry::writeXml(parentElement, lenient)) return xmlWriteError;
    // The numbers go first; if one fails, "filled" is not written.
    if (setDoubles(xmlElement, {{"cx", cx}, {"cy", cy}, {"radius", radius}})) return xmlWriteError;
    xmlWriteError = XMLHandler::setBoolAttribute(xmlElement, "filled", filled);
    return xmlWriteError;
}

// A circle has a single size, so sy has no effect on it.
std::string Circle::transformScript() const { return scaleStatement(id, "radius", "sx"); }

int Circle::readXml(const DOMElement* element, bool) {
    xmlReadError = Geometry::readXml(element);
    // A missing id or number returns here, leaving filled unread and, during construction, false.
    if (getDoubles(element, {{"cx", &cx}, {"cy", &cy}, {"radius", &radius}})) return xmlReadError;
    xmlReadError = XMLHandler::getBoolAttribute(element, "filled", filled);
    return xmlReadError;
}

// Rectangle -------------------------------------------------------------------------------------

Rectangle::Rectangle(const TrackedRef<MetaObject>& parent, const std::string& id, bool filled, bool createdByScript,
                     double cx, double cy, double height, double width)
    : Geometry(parent, id, createdByScript), cx(cx), cy(cy), height(height), width(width), filled(filled) {
    kind = RectangleKind;
}

Rectangle::Rectangle(const DOMElement* element, const TrackedRef<MetaObject>& parent, bool lenient)
    : Geometry(element, parent, lenient) {
    kind = RectangleKind;
    readClassPart(element, "Rectangle", [&] { return readXml(element, lenient); });
}

// As in the other copies, number and kind are set anew, while the measures, filled flag and id
// come from the source.
Rectangle::Rectangle(const TrackedRef<MetaObject>& parent, const Rectangle& source)
    : Geometry(parent, source),
      cx(source.cx),
      cy(source.cy),
      height(source.height),
      width(source.width),
      filled(source.filled) {
    kind = RectangleKind;
}

std::string Rectangle::getTypeName(int) const { return "Rectangle"; }

Geometry* Rectangle::copyTo(const TrackedRef<MetaObject>& newParent) const { return new Rectangle(newParent, *this); }

void Rectangle::print(std::ostream& out) const {
    Geometry::print(out);
    // Height stands before width here, as in the constructor's parameters and the attribute order;
    // both are doubles, so a swap would compile unnoticed.
    out << "cx=" << cx << " cy=" << cy << " height=" << height << " width=" << width
        << " filled=" << (filled ? 1 : 0) << std::endl;
}

int Rectangle::writeXml(DOMElement* parentElement, bool lenient) {
    // Each stage runs only if the one before it succeeded: element and id, then the four numbers,
    // then the flag.
    if (Geometry::writeXml(parentElement, lenient)) return xmlWriteError;
    if (setDoubles(xmlElement, {{"cx", cx}, {"cy", cy}, {"height", height}, {"width", width}})) return xmlWriteError;
    xmlWriteError = XMLHandler::setBoolAttribute(xmlElement, "filled", filled);
    return xmlWriteError;
}

std::string Rectangle::transformScript() const {
    // Only the size changes and the centre stays. With id "r" the result is
    // "r.width=r.width*sx;r.height=r.height*sy;".
    return scaleStatement(id, "width", "sx") + scaleStatement(id, "height", "sy");
}

int Rectangle::readXml(const DOMElement* element, bool) {
    xmlReadError = Geometry::readXml(element);
    // The order decides what a partial read leaves: if "height" is missing, cx and cy are already
    // set, while width and filled are not read.
    if (getDoubles(element, {{"cx", &cx}, {"cy", &cy}, {"height", &height}, {"width", &width}})) return xmlReadError;
    xmlReadError = XMLHandler::getBoolAttribute(element, "filled", filled);
    return xmlReadError;
}

}  // namespace SHAPES
}  // namespace VARNSDK
