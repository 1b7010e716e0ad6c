// model/Param.cpp
#include "model/Param.h"

#include "model/ComponentSpace.h"
#include "model/Scalar.h"

#include <iostream>

namespace VARNSDK {
namespace COMPONENTSPACES {

// Ties a named parameter to the scalar that holds its value and moves the pair between memory and
// the XML file. A new parameter asks the component space for a scalar; one read from a file claims
// a listed scalar by its id, so the scalars have to be in the space before the parameters that
// name them are read. Finding the space, the file id and the error text all rest on the same
// upward walk.
Param::Param(const TrackedRef<MetaObject>& parent, const std::string& id, double value)
    : FixableObject(parent, id) {
    kind = ParamKind;
    takeDefaultId("prm");
    if (TrackedRef<ComponentSpace> space = findComponentSpace())
        scalar.assign(space->createScalar("", TrackedRef<Param>(this), value));
}

Param::Param(const DOMElement* element, const TrackedRef<MetaObject>& parent, bool)
    : FixableObject(parent, "") {
    kind = ParamKind;
    if (readFromElement(element, [&] { return readXml(element); }) == 0) return;
    // The message names the parameter from below its component space, skipping a line between.
    const int depth = componentSpaceDepth();
    if (id.empty()) {
        printCreationError(std::cerr, getTypeName(), "");
    } else if (depth > 0) {
        TrackedRef<MetaObject> named = getParent();
        // For the file id "swj1.line.dir" the parent is the line, so this steps up to swj1 and the
        // message says "swj1.dir".
        if (depth == 2) named = named->getParent();
        printCreationError(std::cerr, getTypeName(), named->getId() + "." + id);
    }
}

Param::~Param() { scalar.reset(); }

std::string Param::getTypeName(int) const { return "Param"; }

void Param::print() const {
    const std::string indent(2 * componentSpaceDepth(), ' ');
    std::cout << indent << getTypeName() << " (" << getFullId() << ") ";
    FixableObject::print();
    if (scalar) std::cout << indent << "  scalar_id " << scalar->getNumber() << std::endl;
}

void Param::setValue(double value) {
    if (scalar) {
        scalar->setValue(value);
    } else if (TrackedRef<ComponentSpace> space = findComponentSpace()) {
        scalar.assign(space->createScalar("", TrackedRef<Param>(this), value));
    }
}

void Param::releaseScalar() {
    if (!scalar) return;
    if (TrackedRef<ComponentSpace> space = findComponentSpace()) space->removeScalar(TrackedRef<Scalar>(scalar));
}

int Param::readXml(const DOMElement* element) {
    TrackedRef<ComponentSpace> space = findComponentSpace();
    xmlReadError = XMLHandler::getStringAttribute(element, "id", id);
    if (xmlReadError) id.clear();
    id.erase(0, id.rfind('.') + 1);   // npos + 1 is 0: an id without "." stays whole

    std::string scalarId;
    if (xmlReadError == 0) xmlReadError = XMLHandler::getStringAttribute(element, "scalarRef", scalarId);
    TrackedRef<Scalar> found;
    if (xmlReadError == 0 && space) found = space->getScalar(scalarId);
    // One test catches an unreadable attribute, a missing component space and an unknown id, and
    // turns each into error 1. Past it the space is known to exist, which the createScalar call
    // below relies on.
    if (!found) {
        xmlReadError = 1;
        setFixed(false);
        return 1;
    }

    // A scalar serves one parameter: a second claimant gets a copy of the value.
    if (found->getOwner())
        scalar.assign(space->createScalar("", TrackedRef<Param>(this), found->getValue()));
    else
        scalar.assign(found);
    // Marks a scalar taken straight from the list as claimed; without this the next parameter
    // naming it would share it instead of making a copy.
    scalar->setOwner(TrackedRef<Param>(this));

    bool fixedFlag = isFixed();
    xmlReadError = XMLHandler::getBoolAttribute(element, "fixed", fixedFlag);
    setFixed(xmlReadError == 0 && fixedFlag);
    return xmlReadError;
}

int Param::writeXml(DOMElement* parentElement, bool lenient) const {
    const std::string writtenId = fileId();
    DOMElement* element = nullptr;
    if (xmlWriteError == 0)
        xmlWriteError = XMLHandler::appendChildElement(getTypeName(), element, findXMLHandler(*this), parentElement);
    // Without the space the file id would be cut short, and without the scalar there is nothing
    // for scalarRef to name.
    if (!findComponentSpace() || !scalar) {
        xmlWriteError = 1;
        return 1;
    }
    if (xmlWriteError == 0) xmlWriteError = XMLHandler::setStringAttribute(element, "id", writtenId);
    if (xmlWriteError == 0) xmlWriteError = XMLHandler::setStringAttribute(element, "scalarRef", scalar->getId());
    if (xmlWriteError == 0) writeFixed(element, lenient);
    return xmlWriteError;
}

// Starts at the parent's parent and tries two levels. For "bar1.length" the space is right above
// bar1 and the depth is 1; for "swj1.line.dir" the first step finds only swj1 and the second finds
// the space, so the depth is 2.
int Param::componentSpaceDepth() const {
    TrackedRef<MetaObject> up = getParent();
    for (int depth = 1; depth <= 2 && up; ++depth) {
        up = up->getParent();
        if (refCast<ComponentSpace>(up)) return depth;
    }
    return 0;
}

TrackedRef<ComponentSpace> Param::findComponentSpace() const {
    const int depth = componentSpaceDepth();
    if (depth == 0) return TrackedRef<ComponentSpace>();
    TrackedRef<MetaObject> up = getParent();
    for (int level = 0; level < depth; ++level) up = up->getParent();
    return refCast<ComponentSpace>(up);
}

std::string Param::fileId() const {
    std::string result = id;
    TrackedRef<MetaObject> up = getParent();
    // Builds the id from the back: "dir", then "line.dir", then "swj1.line.dir" at depth 2. At
    // depth 0 the bare id is left.
    for (int depth = componentSpaceDepth(); depth > 0; --depth) {
        result = up->getId() + "." + result;
        up = up->getParent();
    }
    return result;
}

}  // namespace COMPONENTSPACES
}  // namespace VARNSDK
