// tests/model/ElementFragmentFixture.h
//
// The component-space fixture with a reader for fragments of a model file: the fragment's
// "Position" and "Scalar" elements enter the space first, as a component space reads its values
// before its elements, then the fragment's element of the asked name is handed to a factory.
#pragma once

#include "model/Param.h"
#include "model/Scalar.h"

#include "ComponentSpaceFixture.h"

#include <string>

namespace kelo::test {

class ElementFragmentFixture : public ComponentSpaceFixture {
protected:
    // Parses "<Fragment>" + text + "</Fragment>", builds its positions and scalars in the space
    // and gives its first element named tag (null when there is none).
    VARNSDK::DOMElement* readFragment(const std::string& tag, const std::string& text) {
        VARNSDK::DOMElement* root = parseText("<Fragment>" + text + "</Fragment>");
        if (!root) return nullptr;
        using VARNSDK::XMLHandler;
        for (VARNSDK::DOMElement* p = child(root, "Position"); p; XMLHandler::nextSiblingElement("Position", p))
            space->createPositionFromXml(p, false);
        for (VARNSDK::DOMElement* s = child(root, "Scalar"); s; XMLHandler::nextSiblingElement("Scalar", s))
            space->createScalarFromXml(s, false);
        return child(root, tag);
    }

    // The "id" attributes of the element's children named tag, joined by blanks.
    static std::string childIds(const VARNSDK::DOMElement* element, const std::string& tag) {
        std::string ids;
        for (VARNSDK::DOMElement* c = child(element, tag); c; VARNSDK::XMLHandler::nextSiblingElement(tag, c))
            ids += (ids.empty() ? "" : " ") + attribute(c, "id");
        return ids;
    }
};

// The value of the parameter's scalar.
inline double valueOf(const VARNSDK::TrackedRef<VARNSDK::COMPONENTSPACES::Param>& param) {
    return param->getScalarRef()->getValue();
}

}  // namespace kelo::test
