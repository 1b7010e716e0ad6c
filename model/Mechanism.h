// model/Mechanism.h
//
// Mechanism: the root of the exchange model and the document level of the model file
// (".zvkm"). It owns one manager per section of the file and the XMLHandler through which the
// file is parsed and written. Reading hands the root element to the managers' constructors;
// writing builds the root with its attributes and lets each existing manager write its section.
// The managers of the animations, simulations, physics and source description live in
// model/extras (kelo_model_extras, linked both ways with this library), the shapes' manager
// among them.
#pragma once

#include <memory>
#include <string>

#include "model/MetaObject.h"
#include "model/XMLHandler.h"

namespace VARNSDK {

namespace COMPONENTSPACES { class ComponentSpaceManager; }
namespace SHAPES { class ShapeManager; }
namespace ANIMATIONS { class AnimationManager; }
namespace SIMULATIONS { class SimulationManager; }
namespace PHYSICS { class PhysicManager; }
namespace SOURCEDESCRIPTION { class SourceDescriptionManager; }

class Mechanism : public MetaObject {
public:
    // No parent, kind 1, number 0, no managers; creates its XMLHandler.
    explicit Mechanism(const std::string& id);
    // Deletes the managers (component spaces first), then the XMLHandler.
    ~Mechanism() override;

    std::string getTypeName(int level = 0) const override;

    bool hasComponentSpaceManager() const { return bool(componentSpaceManager); }
    // A new reference copied from the owning link; null when there is no manager.
    TrackedRef<COMPONENTSPACES::ComponentSpaceManager> getComponentSpaceManager() const;
    // Makes the manager first when there is none, then gives a reference as the getter does.
    TrackedRef<COMPONENTSPACES::ComponentSpaceManager> obtainComponentSpaceManager();
    // Builds the manager from the root element (it finds its section there) when there is none
    // yet; an existing manager is kept and its section skipped. Gives a reference to the manager.
    TrackedRef<COMPONENTSPACES::ComponentSpaceManager> createComponentSpaceManagerFromXml(DOMElement* root,
                                                                                       bool lenient);
    // The same for the source description and the physics, which exist only when read from a
    // file; with an existing manager the root is not looked at, so this is also their getter.
    TrackedRef<SOURCEDESCRIPTION::SourceDescriptionManager> createSourceDescriptionManagerFromXml(DOMElement* root,
                                                                                               bool lenient);
    TrackedRef<PHYSICS::PhysicManager> createPhysicManagerFromXml(DOMElement* root, bool lenient);

    bool hasShapeManager() const { return bool(shapeManager); }
    // A new reference copied from the owning link; null when there is no manager.
    TrackedRef<SHAPES::ShapeManager> getShapeManager() const;
    // Makes an empty manager first when there is none (for the export), then gives a reference.
    TrackedRef<SHAPES::ShapeManager> obtainShapeManager();
    // As for the component spaces: builds the manager from the root element when there is none.
    TrackedRef<SHAPES::ShapeManager> createShapeManagerFromXml(DOMElement* root, bool lenient);

    bool hasAnimationManager() const { return bool(animationManager); }
    // A new reference copied from the owning link; null when there is no manager.
    TrackedRef<ANIMATIONS::AnimationManager> getAnimationManager() const;
    // Makes an empty manager first when there is none (for recording), then gives a reference.
    TrackedRef<ANIMATIONS::AnimationManager> obtainAnimationManager();
    // As for the component spaces: builds the manager from the root element when there is none.
    TrackedRef<ANIMATIONS::AnimationManager> createAnimationManagerFromXml(DOMElement* root, bool lenient);
    // Hands the manager (none: an empty holder) to the holder, whose object is deleted first; the
    // model has none afterwards. The manager keeps this model as its parent, so only
    // adoptAnimationManager of this same model may take it back.
    void releaseAnimationManager(OwnerPtr<ANIMATIONS::AnimationManager>& holder);
    // Takes the holder's manager (released by this model) as its own, deleting the one it has.
    void adoptAnimationManager(OwnerPtr<ANIMATIONS::AnimationManager>& holder);
    // The simulations exist only when read from a file; nothing else makes them.
    bool hasSimulationManager() const { return bool(simulationManager); }
    TrackedRef<SIMULATIONS::SimulationManager> getSimulationManager() const;
    TrackedRef<SIMULATIONS::SimulationManager> createSimulationManagerFromXml(DOMElement* root, bool lenient);

    // "xsi:schemaLocation" of the document, e.g. "urn:kelo:zvkm:mechanism mechanism.xsd".
    void setSchemaLocation(const std::string& location) { schemaLocation = location; }
    std::string getSchemaLocation() const { return schemaLocation; }
    // The namespace URI of the document.
    void setStringField(const std::string& uri) { namespaceUri = uri; }
    std::string getNamespaceUri() const { return namespaceUri; }

    // Parses the file (validating against schemaLocation when it is not empty) and reads its root;
    // gives xmlReadError, which starts clear. Exception(0) passes out for a bad schema location.
    int readFile(const std::string& fileName, const std::string& schemaLocation, bool lenient);
    // Builds the document and writes it to the file or "@stdout"; gives xmlWriteError, which
    // starts clear. Nothing is written unless every section was built.
    int writeFile(const std::string& fileName, bool lenient);
    // The root attributes and the sections found under the root; gives xmlReadError.
    int readRoot(DOMElement* root, bool lenient);
    // The output document: root, attributes, sections; gives xmlWriteError.
    int buildDocument(bool lenient);

    XMLHandler* getXMLHandler() const { return xmlHandler.get(); }

private:
    std::string namespaceUri;
    std::unique_ptr<XMLHandler> xmlHandler;
    std::string schemaLocation;
    OwnerPtr<COMPONENTSPACES::ComponentSpaceManager> componentSpaceManager;
    OwnerPtr<SOURCEDESCRIPTION::SourceDescriptionManager> sourceDescriptionManager;
    OwnerPtr<SHAPES::ShapeManager> shapeManager;
    OwnerPtr<ANIMATIONS::AnimationManager> animationManager;
    OwnerPtr<SIMULATIONS::SimulationManager> simulationManager;
    OwnerPtr<PHYSICS::PhysicManager> physicManager;
};

}  // namespace VARNSDK
