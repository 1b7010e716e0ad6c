// model/extras/Material.cpp
#include "model/extras/Material.h"

#include <iostream>

namespace VARNSDK {
namespace PHYSICS {

namespace {
// Materials are numbered across every manager of the process; the counter is never reset.
int materialCounter = 0;
}  // namespace

Material::Material(const TrackedRef<MetaObject>& parent, const DOMElement* element) : MetaObject(parent, "") {
    takeNumber(materialCounter);
    kind = MaterialKind;
    if (readFromElement(element, [&] { return readXml(element); }))
        printCreationError(std::cerr, getTypeName(), id);
}

Material::~Material() { partRefs.clear(); }

std::string Material::getTypeName(int) const { return "Material"; }

int Material::readXml(const DOMElement* element) {
    if (xmlReadError) return xmlReadError;
    xmlReadError = XMLHandler::getStringAttribute(element, "id", id);
    if (xmlReadError == 0) xmlReadError = XMLHandler::getDoubleAttribute(element, "density", density);
    if (xmlReadError) return xmlReadError;

    std::string text;
    xmlReadError = XMLHandler::getStringAttribute(element, "partRefs", text);
    // Split at each single blank: "a  b" gives "a", "" and "b"; a blank at the end gives nothing more.
    while (!text.empty()) {
        const std::string::size_type blank = text.find(' ');
        if (blank == std::string::npos) {
            partRefs.insert(text);
            text.clear();
        } else {
            partRefs.insert(text.substr(0, blank));
            text.erase(0, blank + 1);
        }
    }
    return xmlReadError;
}

}  // namespace PHYSICS
}  // namespace VARNSDK
