// model/Position.cpp
#include "model/Position.h"

#include "model/ComponentSpace.h"
#include "model/Point.h"

#include <iostream>

namespace VARNSDK {
namespace COMPONENTSPACES {

// Creates, reads and writes a pair of coordinates and keeps the component space's list in step
// with its life. One made in memory is given its owner at once; one read from the file has none
// until Point::readXml claims it, since the link between the two is stored on the point's side.
Position::Position(const TrackedRef<MetaObject>& parent, const std::string& id, const TrackedRef<Point>& owner,
                   double x, double y)
    : MetaObject(parent, id), x(x), y(y), owner(owner) {
    takeNumber(counters.positions);
    kind = PositionKind;
    // The counter restarts with every deleted space and knows nothing of the ids a file brought:
    // a default id draws numbers until it names none of the positions this space lists.
    TrackedRef<ComponentSpace> space = refCast<ComponentSpace>(parent);
    while (id.empty() && space && findChildById(*space, "pos" + std::to_string(number))) takeNumber(counters.positions);
    // With pos4 and pos5 listed and a first draw of 4, the loop moves on to 6 and the id becomes
    // "pos6"; a given id stays as it is.
    takeDefaultId("pos");
}

Position::Position(const DOMElement* element, const TrackedRef<MetaObject>& parent, bool)
    : MetaObject(parent, "") {
    takeNumber(counters.positions);
    kind = PositionKind;
    if (readFromElement(element, [&] { return readXml(element); }))
        printCreationError(std::cerr, getTypeName(), id);
}

Position::~Position() {
    // The list does not own the position and would otherwise keep an entry for a deleted object.
    if (TrackedRef<ComponentSpace> space = refCast<ComponentSpace>(parent)) space->erasePosition(this);
    owner.release();
}

std::string Position::getTypeName(int) const { return "Position"; }

int Position::readXml(const DOMElement* element) {
    xmlReadError = XMLHandler::getStringAttribute(element, "id", id);
    if (xmlReadError) {
        id.clear();
        x = 0;
    } else {
        xmlReadError = XMLHandler::getDoubleAttribute(element, "x", x);
        if (xmlReadError)
            x = 0;
        else
            xmlReadError = XMLHandler::getDoubleAttribute(element, "y", y);
    }
    // Any failure clears y, but x keeps its value when only y is unreadable: x = 3 without a y
    // gives (3, 0).
    if (xmlReadError) y = 0;
    return xmlReadError;
}

int Position::writeXml(DOMElement* parentElement) const {
    if (xmlWriteError) return xmlWriteError;
    DOMElement* element = nullptr;
    xmlWriteError = XMLHandler::appendChildElement(getTypeName(), element, findXMLHandler(*this), parentElement);
    if (xmlWriteError == 0) xmlWriteError = XMLHandler::setStringAttribute(element, "id", id);
    if (xmlWriteError == 0) xmlWriteError = XMLHandler::setDoubleAttribute(element, "x", x);
    if (xmlWriteError == 0) xmlWriteError = XMLHandler::setDoubleAttribute(element, "y", y);
    return xmlWriteError;
}

}  // namespace COMPONENTSPACES
}  // namespace VARNSDK
