// model/ComponentSpaceManager.h
//
// ComponentSpaceManager: the component spaces of a Mechanism and the "ComponentSpaces" section
// of the model file. Its id is always "cspaces". A component space takes its own entry out of
// this manager's list when it is deleted, so the manager deletes its spaces one at a time.
#pragma once

#include <string>

#include "model/MetaObject.h"
#include "model/XMLHandler.h"

namespace VARNSDK {
namespace COMPONENTSPACES {

class ComponentSpace;

class ComponentSpaceManager : public MetaObject {
public:
    // An empty manager (made by Mechanism::obtainComponentSpaceManager).
    explicit ComponentSpaceManager(const TrackedRef<MetaObject>& parent);
    // An empty manager that then reads the "ComponentSpaces" child of the document root; a failed
    // read prints the construction message naming "ComponentSpaceManager".
    ComponentSpaceManager(const TrackedRef<MetaObject>& parent, DOMElement* root, bool lenient);
    // Deletes the component spaces, first of the list first.
    ~ComponentSpaceManager() override;

    // "ComponentSpaceManager" at every level.
    std::string getTypeName(int level = 0) const override;
    // Visits the component spaces.
    void forEachChild(const std::function<bool(const TrackedRefBase&)>& visit) const override;

    // A new component space with that id (empty: "cspace" and its number) at the end of the list;
    // the reference reads null once the space is deleted.
    TrackedRef<ComponentSpace> createComponentSpace(const std::string& id);
    // A new component space read from a "ComponentSpace" element, appended also when reading failed.
    TrackedRef<ComponentSpace> createComponentSpaceFromXml(DOMElement* element, bool lenient);
    // The first component space with that id (resp. number); empty when there is none.
    TrackedRef<ComponentSpace> getComponentSpace(const std::string& id) const;
    TrackedRef<ComponentSpace> getComponentSpaceByNumber(int number) const;
    // Erases the entry of the space from the list and gives its number; the reference passed
    // in is released. Called by the ComponentSpace destructor.
    int removeComponentSpace(TrackedRef<ComponentSpace> space);

    // The namespace URI written as "xmlns" of the section; without one a strict write fails.
    void setNamespace(const std::string& uri) { namespaceUri = uri; }

    // Reads the section under the document root: its "xmlns", then every "ComponentSpace" (at
    // least one is required). Gives xmlReadError.
    int readXml(DOMElement* root, bool lenient);
    // Appends the section to the root and writes every space into it. Gives xmlWriteError.
    int writeXml(DOMElement* root, bool lenient);

private:
    OwnerList<ComponentSpace> componentSpaces;
    std::string namespaceUri;
};

}  // namespace COMPONENTSPACES
}  // namespace VARNSDK
