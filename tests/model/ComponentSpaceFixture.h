// tests/model/ComponentSpaceFixture.h
//
// The structure the tests of the component-space classes share: a Mechanism "mech" with its
// manager "cspaces" and one space "cspace1", a reader for model-file fragments and an output
// document. PartOwner stands in for the coupling or element that owns points, lines and
// parameters in a model: a child of the space with an id and nothing else.
#pragma once

#include "model/ComponentSpace.h"
#include "model/ComponentSpaceManager.h"
#include "model/Mechanism.h"
#include "model/ModelNamespaces.h"
#include "support/Scratch.h"

#include <xercesc/dom/DOM.hpp>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace kelo::test {

class PartOwner : public VARNSDK::MetaObject {
public:
    PartOwner(const VARNSDK::TrackedRef<VARNSDK::MetaObject>& space, const std::string& id)
        : MetaObject(space, id) {}
};

class ComponentSpaceFixture : public ::testing::Test {
protected:
    ComponentSpaceFixture() : mechanism("mech") {}

    void SetUp() override {
        VARNSDK::xmlReadError = 0;
        VARNSDK::xmlWriteError = 0;
        VARNSDK::COMPONENTSPACES::resetCounters();
        manager = mechanism.obtainComponentSpaceManager();
        manager->setNamespace(VARNSDK::kComponentSpacesNamespace);
        space = manager->createComponentSpace("");
    }

    // The root of the text parsed as a file of the scratch directory, without schema; it lives
    // until the next parse.
    VARNSDK::DOMElement* parseText(const std::string& text) {
        writeFile("fragment.xml", text);
        if (reader.parse("fragment.xml", "") != 0) return nullptr;
        return reader.getParsedDocument()->getDocumentElement();
    }

    // The first child element named tag of the element (null when there is none).
    static VARNSDK::DOMElement* child(const VARNSDK::DOMElement* element, const std::string& tag) {
        VARNSDK::DOMElement* found = nullptr;
        VARNSDK::XMLHandler::firstChildElement(element, tag, found);
        return found;
    }

    // The attribute's text; "(none)" when the element or the attribute is missing.
    static std::string attribute(const VARNSDK::DOMElement* element, const std::string& name) {
        std::string text = "(none)";
        VARNSDK::XMLHandler::getStringAttribute(element, name, text);
        return text;
    }

    // The root of a new output document of the mechanism, which the objects write into.
    VARNSDK::DOMElement* newOutputRoot() {
        VARNSDK::DOMElement* root = nullptr;
        EXPECT_EQ(VARNSDK::XMLHandler::createDocument(mechanism.getXMLHandler(), root,
                                                      VARNSDK::kMechanismNamespace, "Mechanism"),
                  0);
        return root;
    }

    VARNSDK::TrackedRef<VARNSDK::MetaObject> spaceRef() const {
        return VARNSDK::TrackedRef<VARNSDK::MetaObject>(space);
    }

    VARNSDK::Mechanism mechanism;
    VARNSDK::XMLHandler reader;
    VARNSDK::TrackedRef<VARNSDK::COMPONENTSPACES::ComponentSpaceManager> manager;
    VARNSDK::TrackedRef<VARNSDK::COMPONENTSPACES::ComponentSpace> space;
};

inline bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace kelo::test
