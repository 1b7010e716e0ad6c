// model/Scalar.cpp
#include "model/Scalar.h"

#include "model/ComponentSpace.h"
#include "model/Param.h"

#include <iostream>

namespace VARNSDK {
namespace COMPONENTSPACES {

// Holds a single number for a parameter and keeps the component space's list in step with its
// life. Param reaches it through getScalar when reading and createScalar when making or copying
// one. The file form carries only the id and the value; the owner is set again when a parameter
// claims the scalar.
Scalar::Scalar(const TrackedRef<MetaObject>& parent, const std::string& id, const TrackedRef<Param>& owner,
               double value)
    : MetaObject(parent, id), value(value), owner(owner) {
    // Drawn first because the default id is built from it; a scalar with a given id uses up a
    // number too.
    takeNumber(counters.scalars);
    kind = ScalarKind;
    // The counter restarts with every deleted space and knows nothing of the ids a file brought:
    // a default id draws numbers until it names none of the scalars this space lists.
    TrackedRef<ComponentSpace> space = refCast<ComponentSpace>(parent);
    while (id.empty() && space && space->getScalar("scalar" + std::to_string(number))) takeNumber(counters.scalars);
    takeDefaultId("scalar");
}

Scalar::Scalar(const DOMElement* element, const TrackedRef<MetaObject>& parent, bool)
    : MetaObject(parent, "") {
    takeNumber(counters.scalars);
    kind = ScalarKind;
    if (readFromElement(element, [&] { return readXml(element); }))
        printCreationError(std::cerr, getTypeName(), id);
}

Scalar::~Scalar() {
    if (TrackedRef<ComponentSpace> space = refCast<ComponentSpace>(parent))
        space->removeScalar(TrackedRef<Scalar>(this));
    // Unlinks this scalar from the references to its parameter; the parameter itself is not
    // deleted.
    owner.release();
}

std::string Scalar::getTypeName(int) const { return "Scalar"; }

int Scalar::readXml(const DOMElement* element) {
    xmlReadError = XMLHandler::getStringAttribute(element, "id", id);
    if (xmlReadError)
        id.clear();
    else
        xmlReadError = XMLHandler::getDoubleAttribute(element, "value", value);
    // Covers a bad id as well as a bad value, while an id that was read stays for the
    // constructor's message.
    if (xmlReadError) value = 0;
    return xmlReadError;
}

int Scalar::writeXml(DOMElement* parentElement) const {
    if (xmlWriteError) return xmlWriteError;
    DOMElement* element = nullptr;
    xmlWriteError = XMLHandler::appendChildElement(getTypeName(), element, findXMLHandler(*this), parentElement);
    // Each step waits for the one before, so the first error is the one returned.
    if (xmlWriteError == 0) xmlWriteError = XMLHandler::setStringAttribute(element, "id", id);
    if (xmlWriteError == 0) xmlWriteError = XMLHandler::setDoubleAttribute(element, "value", value);
    return xmlWriteError;
}

}  // namespace COMPONENTSPACES
}  // namespace VARNSDK
