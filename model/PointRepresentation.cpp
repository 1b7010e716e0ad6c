// model/PointRepresentation.cpp
#include "model/PointRepresentation.h"

#include <iostream>

namespace VARNSDK {
namespace COMPONENTSPACES {

// Reads an element made up of points alone and writes it back, leaving the reading and the
// element's own attributes to Element.
PointRepresentation::PointRepresentation(const TrackedRef<MetaObject>& parent, const DOMElement* element,
                                         bool lenient)
    : Element(parent, element, lenient, PointRepresentationKind) {
    if (readFromElement(element, [&] { return readXml(element, lenient); }))
        printCreationError(std::cerr, "PointRepresentation", id);
}

int PointRepresentation::writeXml(DOMElement* parentElement, bool lenient) {
    // Written strictly whatever the caller asks; lenient reaches only the points.
    Element::writeXml(parentElement, false);
    writePoints(lenient);
    return xmlWriteError;
}

}  // namespace COMPONENTSPACES
}  // namespace VARNSDK
