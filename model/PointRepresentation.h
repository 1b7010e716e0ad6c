// model/PointRepresentation.h
//
// PointRepresentation: an element that is nothing but its points ("pt1" required), e.g. to
// carry points of a mechanism that belong to no bar or wheel. Made from file elements only.
#pragma once

#include <string>

#include "model/Element.h"

namespace VARNSDK {
namespace COMPONENTSPACES {

class PointRepresentation : public Element {
public:
    // Reads the element with Element::readXml; a failed read prints the construction message
    // naming "PointRepresentation" and the id read so far.
    PointRepresentation(const TrackedRef<MetaObject>& parent, const DOMElement* element, bool lenient);

    // The element with "id" and "fixed", then the points. Gives xmlWriteError.
    int writeXml(DOMElement* parent, bool lenient) override;
};

}  // namespace COMPONENTSPACES
}  // namespace VARNSDK
