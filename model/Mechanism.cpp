// model/Mechanism.cpp
#include "model/Mechanism.h"

#include "model/ComponentSpaceManager.h"
#include "model/ModelNamespaces.h"
#include "model/extras/Animations.h"
#include "model/extras/PhysicManager.h"
#include "model/extras/ShapeManager.h"
#include "model/extras/Simulations.h"
#include "model/extras/SourceDescriptionManager.h"

#include <xercesc/dom/DOM.hpp>

#include <iostream>

namespace VARNSDK {

// Ties a model to its file and to one manager per section. Reading parses the file through
// xmlHandler and passes the root to readRoot, which builds a manager for each section it finds;
// writing builds the whole document from the existing managers before anything goes to the file.
// The codes xmlReadError and xmlWriteError carry the outcome between steps: 0 lets the next step
// run, any other value skips the rest. readFile and writeFile clear them first, readRoot and
// buildDocument do not. Managers get this object as parent and are handed out as tracked
// references.
Mechanism::Mechanism(const std::string& id) : MetaObject(id), xmlHandler(new XMLHandler) {
    kind = MechanismKind;
}

// The explicit resets fix the order. Left to the language, the members would go in reverse order
// of declaration, physics first and component spaces last. The handler goes after the managers, so
// findXMLHandler still gives a live one to an object that asks for it while its manager is being
// deleted.
Mechanism::~Mechanism() {
    componentSpaceManager.reset();
    shapeManager.reset();
    animationManager.reset();
    simulationManager.reset();
    physicManager.reset();
    sourceDescriptionManager.reset();
    xmlHandler.reset();
}

std::string Mechanism::getTypeName(int) const { return "Mechanism"; }

TrackedRef<COMPONENTSPACES::ComponentSpaceManager> Mechanism::getComponentSpaceManager() const {
    return TrackedRef<COMPONENTSPACES::ComponentSpaceManager>(componentSpaceManager);
}

TrackedRef<COMPONENTSPACES::ComponentSpaceManager> Mechanism::obtainComponentSpaceManager() {
    // Only the first call makes a manager; later calls return references to the same one, so what
    // was added to it stays. The new manager gets this model as parent, which lets its objects
    // reach the model by walking up.
    if (!componentSpaceManager)
        componentSpaceManager.set(new COMPONENTSPACES::ComponentSpaceManager(TrackedRef<MetaObject>(this)));
    return getComponentSpaceManager();
}

TrackedRef<COMPONENTSPACES::ComponentSpaceManager> Mechanism::createComponentSpaceManagerFromXml(DOMElement* root,
                                                                                            bool lenient) {
    // The manager receives the document's root, not its section. The result is a reference and no
    // error code, so a caller has to look at xmlReadError to learn of a failed read.
    if (!componentSpaceManager)
        componentSpaceManager.set(
            new COMPONENTSPACES::ComponentSpaceManager(TrackedRef<MetaObject>(this), root, lenient));
    return getComponentSpaceManager();
}

TrackedRef<SOURCEDESCRIPTION::SourceDescriptionManager> Mechanism::createSourceDescriptionManagerFromXml(
    DOMElement* root, bool lenient) {
    if (!sourceDescriptionManager)
        sourceDescriptionManager.set(
            new SOURCEDESCRIPTION::SourceDescriptionManager(TrackedRef<MetaObject>(this), root, lenient));
    return TrackedRef<SOURCEDESCRIPTION::SourceDescriptionManager>(sourceDescriptionManager);
}

TrackedRef<SHAPES::ShapeManager> Mechanism::getShapeManager() const {
    return TrackedRef<SHAPES::ShapeManager>(shapeManager);
}

TrackedRef<SHAPES::ShapeManager> Mechanism::obtainShapeManager() {
    if (!shapeManager) shapeManager.set(new SHAPES::ShapeManager(TrackedRef<MetaObject>(this)));
    return getShapeManager();
}

TrackedRef<SHAPES::ShapeManager> Mechanism::createShapeManagerFromXml(DOMElement* root, bool lenient) {
    if (!shapeManager) shapeManager.set(new SHAPES::ShapeManager(TrackedRef<MetaObject>(this), root, lenient));
    return getShapeManager();
}

TrackedRef<ANIMATIONS::AnimationManager> Mechanism::getAnimationManager() const {
    return TrackedRef<ANIMATIONS::AnimationManager>(animationManager);
}

TrackedRef<ANIMATIONS::AnimationManager> Mechanism::obtainAnimationManager() {
    if (!animationManager) animationManager.set(new ANIMATIONS::AnimationManager(TrackedRef<MetaObject>(this)));
    return getAnimationManager();
}

void Mechanism::releaseAnimationManager(OwnerPtr<ANIMATIONS::AnimationManager>& holder) {
    holder.reset();
    // The holder joins the manager's chain before the owning link leaves it, so references
    // copied earlier are still nulled when the holder deletes the manager.
    holder.assign(animationManager);
    animationManager.release();
}

void Mechanism::adoptAnimationManager(OwnerPtr<ANIMATIONS::AnimationManager>& holder) {
    // The present manager has to be deleted before the holder's is linked in, since a reset
    // afterwards would delete the adopted one. The holder lets go last, so the manager is held by
    // an owning link at every moment.
    animationManager.reset();
    animationManager.assign(holder);
    holder.release();
}

TrackedRef<ANIMATIONS::AnimationManager> Mechanism::createAnimationManagerFromXml(DOMElement* root, bool lenient) {
    if (!animationManager)
        animationManager.set(new ANIMATIONS::AnimationManager(TrackedRef<MetaObject>(this), root, lenient));
    return getAnimationManager();
}

TrackedRef<SIMULATIONS::SimulationManager> Mechanism::getSimulationManager() const {
    return TrackedRef<SIMULATIONS::SimulationManager>(simulationManager);
}

TrackedRef<SIMULATIONS::SimulationManager> Mechanism::createSimulationManagerFromXml(DOMElement* root, bool lenient) {
    if (!simulationManager)
        simulationManager.set(new SIMULATIONS::SimulationManager(TrackedRef<MetaObject>(this), root, lenient));
    return getSimulationManager();
}

TrackedRef<PHYSICS::PhysicManager> Mechanism::createPhysicManagerFromXml(DOMElement* root, bool lenient) {
    if (!physicManager) physicManager.set(new PHYSICS::PhysicManager(TrackedRef<MetaObject>(this), root, lenient));
    return TrackedRef<PHYSICS::PhysicManager>(physicManager);
}

int Mechanism::readFile(const std::string& fileName, const std::string& schemaLocation, bool lenient) {
    // Each read starts clear: a failure of an earlier read must not make this one fail unseen.
    xmlReadError = 0;
    if (!xmlHandler) {
        xmlReadError = 1;
    } else {
        xmlReadError = xmlHandler->parse(fileName, schemaLocation);
        if (xmlReadError == 0) {
            // A parse that returns 0 is not enough: without a document or a root element the read
            // still ends with error 1.
            DOMDocument* document = xmlHandler->getParsedDocument();
            DOMElement* root = document ? document->getDocumentElement() : nullptr;
            if (!root)
                xmlReadError = 1;
            else
                xmlReadError = readRoot(root, lenient);
        }
    }
    // Parse errors and errors from the root or its sections all end here, so one message names the
    // model whatever step failed.
    if (xmlReadError) printCreationError(std::cerr, getTypeName(), id);
    return xmlReadError;
}

int Mechanism::readRoot(DOMElement* root, bool lenient) {
    // An error already set on entry is kept: the number is then not read, every section below is
    // skipped and the old code is returned.
    if (xmlReadError == 0) xmlReadError = XMLHandler::getIntAttribute(root, "zvklib_MecID", number);
    // A root that gives its xmlns must give xsi:schemaLocation too, or the read fails. When xmlns
    // is not obtained, the && stops there: the location is not looked at, schemaLocation keeps its
    // value and no error is set.
    if (XMLHandler::getStringAttribute(root, "xmlns", namespaceUri) == 0 &&
        XMLHandler::getStringAttribute(root, "xsi:schemaLocation", schemaLocation) != 0)
        xmlReadError = 1;

    // Sections are found by name, whatever their order; only the first of each name counts.
    DOMElement* section = nullptr;
    // The section element found here only shows that the section exists; the manager gets the
    // root. A section that is absent is no error and leaves its manager unmade. The test of
    // xmlReadError before each section keeps later ones from being built after a failure.
    if (xmlReadError == 0 && XMLHandler::firstChildElement(root, "ComponentSpaces", section) == 0)
        createComponentSpaceManagerFromXml(root, lenient);
    if (xmlReadError == 0 && XMLHandler::firstChildElement(root, "SourceDescription", section) == 0)
        createSourceDescriptionManagerFromXml(root, lenient);
    if (xmlReadError == 0 && XMLHandler::firstChildElement(root, "Shapes", section) == 0)
        createShapeManagerFromXml(root, lenient);
    if (xmlReadError == 0 && XMLHandler::firstChildElement(root, "Animations", section) == 0)
        createAnimationManagerFromXml(root, lenient);
    if (xmlReadError == 0 && XMLHandler::firstChildElement(root, "Simulations", section) == 0)
        createSimulationManagerFromXml(root, lenient);
    if (xmlReadError == 0 && XMLHandler::firstChildElement(root, "Physics", section) == 0)
        createPhysicManagerFromXml(root, lenient);
    return xmlReadError;
}

int Mechanism::writeFile(const std::string& fileName, bool lenient) {
    // Each write starts clear, like each read.
    xmlWriteError = 0;
    if (!xmlHandler) {
        xmlWriteError = 1;
    } else {
        xmlWriteError = buildDocument(lenient);
        if (xmlWriteError == 0) {
            // From here the handler's own code is returned directly. The message below is
            // therefore printed only when there is no handler or the document could not be built,
            // not when writing the finished document fails.
            xmlWriteError = xmlHandler->write(fileName);
            return xmlWriteError;
        }
    }
    std::cerr << "An writeError occured while creating the output document. XML is not written." << std::endl;
    return xmlWriteError;
}

int Mechanism::buildDocument(bool lenient) {
    // A code left by an earlier write ends the build at once, so a direct caller has to clear
    // xmlWriteError first, as writeFile does.
    if (xmlWriteError) return xmlWriteError;
    // Strict writing needs a namespace and, further down, a schema location. Lenient writing goes
    // on without either: the root then gets an empty namespace and no xsi attributes.
    if (namespaceUri.empty() && !lenient) {
        xmlWriteError = 1;
        std::cerr << getTypeName() << " write error: No namespace provided." << std::endl;
        return 1;
    }
    DOMElement* root = nullptr;
    xmlWriteError = XMLHandler::createDocument(xmlHandler.get(), root, namespaceUri, getTypeName());
    if (xmlWriteError) return xmlWriteError;

    if (!schemaLocation.empty()) {
        xmlWriteError = XMLHandler::setStringAttribute(root, "xsi:schemaLocation", schemaLocation);
        // The attribute above uses the xsi prefix, so the root must also declare it; both are
        // written together or not at all.
        if (xmlWriteError == 0)
            xmlWriteError = XMLHandler::setStringAttribute(root, "xmlns:xsi", kSchemaInstanceNamespace);
    } else if (!lenient) {
        xmlWriteError = 1;
        std::cerr << getTypeName() << ": No schemaLocation provided." << std::endl;
        return 1;
    }
    // This is the attribute that readRoot reads into number, so a model keeps its number from file
    // to file. One that was never read writes 0.
    if (xmlWriteError == 0) xmlWriteError = XMLHandler::setIntAttribute(root, "zvklib_MecID", number);

    // Sections in the order Shapes, SourceDescription, ComponentSpaces, Animations, Simulations,
    // each only when its manager exists. The physics has no writer: its section is read only.
    if (xmlWriteError == 0 && shapeManager) xmlWriteError = shapeManager->writeXml(root, lenient);
    if (xmlWriteError == 0 && sourceDescriptionManager)
        xmlWriteError = sourceDescriptionManager->writeXml(root, lenient);
    if (xmlWriteError == 0 && componentSpaceManager)
        xmlWriteError = componentSpaceManager->writeXml(root, lenient);
    if (xmlWriteError == 0 && animationManager) xmlWriteError = animationManager->writeXml(root, lenient);
    if (xmlWriteError == 0 && simulationManager) xmlWriteError = simulationManager->writeXml(root, lenient);
    return xmlWriteError;
}

// Climbs the parent links to the topmost object and asks it for its handler. A manager made above
// is one step below its model; a Mechanism passed in takes no step and gives its own handler. The
// result is null when the top is not a Mechanism, as for an object without a parent. The handler
// stays owned by the model, so the pointer must not outlive it.
XMLHandler* findXMLHandler(const MetaObject& object) {
    const MetaObject* root = &object;
    for (TrackedRef<MetaObject> up = root->getParent(); up; up = up->getParent()) root = up.get();
    const Mechanism* mechanism = dynamic_cast<const Mechanism*>(root);
    return mechanism ? mechanism->getXMLHandler() : nullptr;
}

}  // namespace VARNSDK
