// model/extras/GeometryHelpers.h
//
// The chores every geometry class repeats: reading its part of a file element, writing and
// reading runs of double attributes, and the statements of its transform script.
// Only the geometry sources include it; the status words are those of model/XMLHandler.h.
#pragma once

#include "model/XMLHandler.h"

#include <functional>
#include <initializer_list>
#include <iostream>
#include <string>
#include <utility>

namespace VARNSDK {
namespace SHAPES {

// The class part of a construction from the file: the element's attributes through the
// class's reader, then the class message, which never names the id.
inline void readClassPart(const DOMElement* element, const std::string& typeName, const std::function<int()>& read) {
    if (readFromElement(element, read)) printCreationError(std::cerr, typeName, "");
}

// Writes the double attributes in order, stopping at the first failure. Gives xmlWriteError.
inline int setDoubles(DOMElement* element, std::initializer_list<std::pair<const char*, double>> attributes) {
    for (const auto& [name, value] : attributes) {
        if (xmlWriteError) break;
        xmlWriteError = XMLHandler::setDoubleAttribute(element, name, value);
    }
    return xmlWriteError;
}

// Reads the attributes in order, stopping at the first missing one. Gives xmlReadError.
inline int getDoubles(const DOMElement* element, std::initializer_list<std::pair<const char*, double*>> attributes) {
    for (const auto& [name, field] : attributes) {
        if (xmlReadError) break;
        xmlReadError = XMLHandler::getDoubleAttribute(element, name, *field);
    }
    return xmlReadError;
}

// One statement of a transform script: id.field=id.field*factor;
inline std::string scaleStatement(const std::string& id, const char* field, const char* factor) {
    return id + "." + field + "=" + id + "." + field + "*" + factor + ";";
}

}  // namespace SHAPES
}  // namespace VARNSDK
