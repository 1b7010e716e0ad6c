// model/FixableObject.cpp
#include "model/FixableObject.h"

#include <iostream>

namespace VARNSDK {

// Carries one flag through the debug print and through the reading and writing of the "fixed"
// attribute; subclasses call these from their own print, readXml and writeXml, and reading and
// writing report through xmlReadError and xmlWriteError, so a strict call does nothing once an
// earlier step has failed.
FixableObject::FixableObject(const TrackedRef<MetaObject>& parent, const std::string& id)
    : MetaObject(parent, id) {}

std::string FixableObject::getTypeName(int) const { return "FixableObject"; }

void FixableObject::print() const {
    if (fixed) std::cout << "(fixed)";
    std::cout << std::endl;
}

int FixableObject::readFixed(const DOMElement* element, bool lenient) {
    if (lenient)
        XMLHandler::getBoolAttribute(element, "fixed", fixed);
    else if (xmlReadError == 0)
        xmlReadError = XMLHandler::getBoolAttribute(element, "fixed", fixed);
    if (xmlReadError) fixed = false;
    return xmlReadError;
}

int FixableObject::writeFixed(DOMElement* element, bool lenient) const {
    const char* text = fixed ? "true" : "false";
    if (lenient)
        XMLHandler::setStringAttribute(element, "fixed", text);
    else if (xmlWriteError == 0)
        xmlWriteError = XMLHandler::setStringAttribute(element, "fixed", text);
    return xmlWriteError;
}

}  // namespace VARNSDK
