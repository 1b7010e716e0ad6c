// model/LineSegElement.cpp
#include "model/LineSegElement.h"

#include "model/ComponentSpace.h"
#include "model/Connection.h"
#include "model/Line.h"
#include "model/Param.h"
#include "model/Point.h"
#include "model/Scalar.h"

#include <cmath>
#include <iostream>

namespace VARNSDK {
namespace COMPONENTSPACES {

namespace {

// The text after the last "." (the whole text when it has none).
std::string lastPart(const std::string& text) { return text.substr(text.rfind('.') + 1); }

// Takes a parameter's scalar out of the component space's list; nothing for a missing one.
void releaseScalarOf(const TrackedRef<Param>& param) {
    if (param) param->releaseScalar();
}

}  // namespace

LineSegElement::LineSegElement(const TrackedRef<MetaObject>& parent, const std::string& id, double x1, double y1,
                               double x2, double y2)
    : LineSegElement(parent, id, x1, y1, x2, y2, LineSegElementKind) {}

LineSegElement::LineSegElement(const TrackedRef<MetaObject>& parent, const std::string& id, double x1, double y1,
                               double x2, double y2, int concreteKind)
    : Element(parent, id, concreteKind) {
    // The line is made before the length, so their scalars enter the component space in the order
    // dir, offs, length. From (0, 0) to (3, 4) these are about 0.927, 0 and 5.
    line.set(new ElementLine(TrackedRef<MetaObject>(this), "line", x1, y1, x2, y2));
    length.set(new Param(TrackedRef<MetaObject>(this), "length", std::hypot(x2 - x1, y2 - y1)));
    // These exact ids matter: getPt1 and getPt2 look the end points up by name.
    appendPoint("pt1", 1, x1, y1);
    appendPoint("pt2", 2, x2, y2);
}

LineSegElement::LineSegElement(const TrackedRef<MetaObject>& parent, const DOMElement* element, bool lenient)
    : LineSegElement(parent, element, lenient, LineSegElementKind) {}

LineSegElement::LineSegElement(const TrackedRef<MetaObject>& parent, const DOMElement* element, bool lenient,
                               int concreteKind)
    : Element(parent, element, lenient, concreteKind) {
    // Bars, springs and force arrows report a failed read under this type name.
    if (readFromElement(element, [&] { return readXml(element, lenient); }))
        printCreationError(std::cerr, "LineSegElement", id);
}

LineSegElement::~LineSegElement() {
    // Runs before ~Element, so the line and the length go while the element is still in the
    // component space's list and its points still exist.
    line.reset();
    length.reset();
}

// The name is split at its first dot: "line.dir" gives head "line" and tail "dir", which the line
// resolves. An empty name means the length. The head is compared with the line's actual id, so a
// line made by the lenient reader as "axis" answers to "axis.dir" and not to "line.dir". A bare
// "line" reaches the line as its own tail and gives an empty reference.
TrackedRef<Param> LineSegElement::findParam(const std::string& name) const {
    const std::size_t dot = name.find('.');
    if (dot == std::string::npos && (name == "length" || name.empty())) return getLength();
    const std::string head = name.substr(0, dot);
    const std::string tail = dot == std::string::npos ? name : name.substr(dot + 1);
    if (line && head == line->getId()) return line->findParam(tail);
    return TrackedRef<Param>();
}

void LineSegElement::pruneUnusedParts() {
    // The line stays only if findPartnerLine gives something for it, but the length goes in any
    // case. Afterwards lengthValue gives 0 and a strict writeXml fails; a lenient one leaves the
    // missing parts out.
    if (!findPartnerLine(line)) line.reset();
    length.reset();
}

void LineSegElement::releaseParts() {
    releaseScalarOf(length);
    // The line may be gone already, as after pruneUnusedParts.
    if (!line) return;
    releaseScalarOf(line->getOffsetRef());
    releaseScalarOf(line->getDirectionRef());
}

int LineSegElement::writeXml(DOMElement* parentElement, bool lenient) {
    // The element itself is written strictly even in a lenient write, because the points, the line
    // and the length all go into the outElement it sets.
    xmlWriteError = Element::writeXml(parentElement, false);
    // Both checks come before writePoints, which writes nothing once xmlWriteError is set, so an
    // incomplete element gets no point children. The end points are required in lenient mode too.
    if (!getPt1() || !getPt2()) xmlWriteError = 1;
    if (!lenient && (!line || !length)) xmlWriteError = 1;
    writePoints(lenient);
    // Strict, both parts are present here; lenient, a missing one is left out.
    if (xmlWriteError == 0 && line) line->writeXml(outElement, lenient);
    if (xmlWriteError == 0 && length) length->writeXml(outElement, lenient);
    return xmlWriteError;
}

void LineSegElement::print() const {
    Element::print();
    if (length) length->print();
    if (line) line->print();
}

TrackedRef<ElementLine> LineSegElement::getLine() const { return TrackedRef<ElementLine>(line); }

TrackedRef<Param> LineSegElement::getLength() const { return TrackedRef<Param>(length); }

// Gives 0 for a missing length or scalar as well, so a caller cannot tell that from a true zero
// length. LinearDriver::readLimits derives its default limits from this value.
double LineSegElement::lengthValue() const {
    TrackedRef<Scalar> value = length ? length->getScalarRef() : TrackedRef<Scalar>();
    return value ? value->getValue() : 0;
}

int LineSegElement::readXml(const DOMElement* element, bool lenient) {
    // Comes first because the steps below need its results: the id to recognise "<id>.length", and
    // the points for the lenient length and axis.
    xmlReadError = Element::readXml(element, lenient);
    // Element::readXml has already asked for "pt1". With "pt2" ensured too, the steps guarded by
    // xmlReadError == 0 may dereference both points.
    requirePoint("pt2");

    DOMElement* child = nullptr;
    if (xmlReadError == 0) xmlReadError = XMLHandler::firstChildElement(element, "Param", child);
    for (; xmlReadError == 0 && child; XMLHandler::nextSiblingElement("Param", child)) {
        std::string childId;
        XMLHandler::getStringAttribute(child, "id", childId);
        // Element "bar2" takes only "bar2.length"; other parameters, such as a linear driver's
        // limits, are passed over. The first match ends the search, whereas in Line::readXml the
        // last one wins.
        if (!isJoinedId(childId, {id, ".length"})) continue;
        length.set(new Param(child, TrackedRef<MetaObject>(this), lenient));
        break;
    }
    // Lenient, the distance between the points replaces any length just read: with points at (0,
    // 0) and (3, 4) the length is 5, whatever the file holds.
    if (xmlReadError == 0 && lenient)
        length.set(new Param(TrackedRef<MetaObject>(this), "length", getPt1()->distanceTo(*getPt2())));

    DOMElement* lineElement = nullptr;
    std::string lineId;
    if (xmlReadError == 0 && !lenient) {
        xmlReadError = XMLHandler::firstChildElement(element, "Line", lineElement);
        // lineId only proves that the attribute is there; the ElementLine constructor reads the id
        // again for itself.
        if (xmlReadError == 0) xmlReadError = XMLHandler::getStringAttribute(lineElement, "id", lineId);
        if (xmlReadError == 0) line.set(new ElementLine(lineElement, TrackedRef<MetaObject>(this), false));
    } else if (xmlReadError == 0) {
        // Lenient, a missing line or line id is no error: the results are tested here and not kept
        // in xmlReadError, and the axis is laid through the two points instead.
        if (XMLHandler::firstChildElement(element, "Line", lineElement) == 0 &&
            XMLHandler::getStringAttribute(lineElement, "id", lineId) == 0)
            line.set(new ElementLine(lineElement, TrackedRef<MetaObject>(this), true));
        else
            line.set(new ElementLine(TrackedRef<MetaObject>(this), "axis", *getPt1(), *getPt2()));
    }
    return xmlReadError;
}

Bar::Bar(const TrackedRef<MetaObject>& parent, const std::string& id, double x1, double y1, double x2, double y2)
    : LineSegElement(parent, id, x1, y1, x2, y2, BarKind) {
    // The base constructor has already made the line, the length and the points under the id as
    // given, so with an empty id these parts exist before the bar gets its default name.
    takeDefaultId("bar");
}

Bar::Bar(const TrackedRef<MetaObject>& parent, const DOMElement* element, bool lenient)
    : LineSegElement(parent, element, lenient, BarKind) {}

Spring::Spring(const TrackedRef<MetaObject>& parent, const DOMElement* element, bool lenient)
    : LineSegElement(parent, element, lenient, SpringKind) {}

ForceArrow::ForceArrow(const TrackedRef<MetaObject>& parent, const DOMElement* element, bool lenient)
    : LineSegElement(parent, element, lenient, ForceArrowKind) {}

LinearDriver::LinearDriver(const TrackedRef<MetaObject>& parent, const DOMElement* element, bool lenient)
    : LineSegElement(parent, element, lenient, LinearDriverKind) {
    // A second pass over the same element. The base constructor has to finish first, because the
    // lenient default limits are computed from the length it sets.
    if (readFromElement(element, [&] { return readLimits(element, lenient); }))
        printCreationError(std::cerr, "LinearDriver", id);
}

LinearDriver::~LinearDriver() {
    lmin.reset();
    lmax.reset();
}

TrackedRef<Param> LinearDriver::findParam(const std::string& name) const {
    // Tested before the base class is asked, which would answer an empty name with the length; for
    // a driver the empty name means lmax.
    if (name == "lmax" || name.empty()) return getLmax();
    if (name == "lmin") return getLmin();
    return LineSegElement::findParam(name);
}

void LinearDriver::releaseParts() {
    LineSegElement::releaseParts();
    releaseScalarOf(lmin);
    releaseScalarOf(lmax);
}

int LinearDriver::writeXml(DOMElement* parentElement, bool lenient) {
    // The base part is written strictly even when lenient is set, so a driver without its line or
    // length fails. The call also sets the outElement that receives the limits below.
    LineSegElement::writeXml(parentElement, false);
    if (!lmin || !lmax) return xmlWriteError = 1;
    if (xmlWriteError == 0) lmin->writeXml(outElement, lenient);
    if (xmlWriteError == 0) lmax->writeXml(outElement, lenient);
    return xmlWriteError;
}

void LinearDriver::print() const {
    LineSegElement::print();
    if (lmax) lmax->print();
    if (lmin) lmin->print();
}

TrackedRef<Param> LinearDriver::getLmin() const { return TrackedRef<Param>(lmin); }

TrackedRef<Param> LinearDriver::getLmax() const { return TrackedRef<Param>(lmax); }

int LinearDriver::readLimits(const DOMElement* element, bool lenient) {
    DOMElement* child = nullptr;
    xmlReadError = XMLHandler::firstChildElement(element, "Param", child);
    for (; xmlReadError == 0 && child; XMLHandler::nextSiblingElement("Param", child)) {
        std::string childId;
        XMLHandler::getStringAttribute(child, "id", childId);
        // Only the part after the last dot counts, so "drv1.lmin" and plain "lmin" both set lmin;
        // the owner's id is not compared as it is for the length. Of several with the same name
        // the last one stays.
        const std::string name = lastPart(childId);
        if (name == "lmin") lmin.set(new Param(child, TrackedRef<MetaObject>(this), lenient));
        if (name == "lmax") lmax.set(new Param(child, TrackedRef<MetaObject>(this), lenient));
    }
    // Lenient, only a limit that was not read is filled in, as a fraction of the current length: a
    // length of 10 gives lmin 5 and lmax 15. Strict, both must come from the file.
    if (lenient) {
        // Named for what they are, so that the file written from them reads back.
        if (!lmin) lmin.set(new Param(TrackedRef<MetaObject>(this), "lmin", 0.5 * lengthValue()));
        if (!lmax) lmax.set(new Param(TrackedRef<MetaObject>(this), "lmax", 1.5 * lengthValue()));
    } else if (!lmin || !lmax) {
        std::cerr << getTypeName() << " " << id << " must have lmin and lmax Params." << std::endl;
        xmlReadError = 1;
    }
    return xmlReadError;
}

}  // namespace COMPONENTSPACES
}  // namespace VARNSDK
