// model/ComponentSpaceManager.cpp
#include "model/ComponentSpaceManager.h"

#include "model/ComponentSpace.h"
#include "model/extras/OwnerListHelpers.h"

#include <iostream>

namespace VARNSDK {
namespace COMPONENTSPACES {

// Creates, finds, reads, writes and deletes component spaces through one list, whose order is that
// of creation and of the written file. Both factories build the space with this manager as parent
// and append it, then hand out a tracked reference while the list keeps ownership. Reading runs
// from the second constructor through readXml, which makes a space from each matching element.
// Deletion works in both directions: the destructor deletes a space, and that space calls back
// into removeComponentSpace.
ComponentSpaceManager::ComponentSpaceManager(const TrackedRef<MetaObject>& parent) : MetaObject(parent, "cspaces") {
    kind = ComponentSpaceManagerKind;
}

ComponentSpaceManager::ComponentSpaceManager(const TrackedRef<MetaObject>& parent, DOMElement* root, bool lenient)
    : ComponentSpaceManager(parent) {
    if (readFromElement(root, [&] { return readXml(root, lenient); }))
        printCreationError(std::cerr, getTypeName(), id);
}

// The body runs before the list member is destroyed, so the callbacks still find a valid list. The
// count taken at the start bounds the loop: with 3 entries there are at most 3 deletions, even if
// an entry stays at the front.
ComponentSpaceManager::~ComponentSpaceManager() {
    // Each space erases its own entry; one that could not stays for the list to free.
    for (std::size_t count = componentSpaces.size(); count > 0 && !componentSpaces.empty(); --count)
        OwnerPtr<ComponentSpace>(componentSpaces.front()).reset();
}

std::string ComponentSpaceManager::getTypeName(int) const { return "ComponentSpaceManager"; }

void ComponentSpaceManager::forEachChild(const std::function<bool(const TrackedRefBase&)>& visit) const {
    visitList(componentSpaces, visit);
}

TrackedRef<ComponentSpace> ComponentSpaceManager::createComponentSpace(const std::string& id) {
    componentSpaces.emplace_back(new ComponentSpace(TrackedRef<MetaObject>(this), id));
    return TrackedRef<ComponentSpace>(componentSpaces.back());
}

TrackedRef<ComponentSpace> ComponentSpaceManager::createComponentSpaceFromXml(DOMElement* element, bool lenient) {
    // The element is read inside the space's constructor, before the entry is added, so
    // getComponentSpace cannot find a space that is still being read.
    componentSpaces.emplace_back(new ComponentSpace(TrackedRef<MetaObject>(this), element, lenient));
    return TrackedRef<ComponentSpace>(componentSpaces.back());
}

TrackedRef<ComponentSpace> ComponentSpaceManager::getComponentSpace(const std::string& id) const {
    for (const TrackedRef<ComponentSpace>& entry : componentSpaces)
        if (entry && entry->getId() == id) return TrackedRef<ComponentSpace>(entry);
    return TrackedRef<ComponentSpace>();
}

TrackedRef<ComponentSpace> ComponentSpaceManager::getComponentSpaceByNumber(int number) const {
    for (const TrackedRef<ComponentSpace>& entry : componentSpaces)
        if (entry && entry->getNumber() == number) return TrackedRef<ComponentSpace>(entry);
    return TrackedRef<ComponentSpace>();
}

int ComponentSpaceManager::removeComponentSpace(TrackedRef<ComponentSpace> space) {
    return eraseEntries(componentSpaces, space);
}

int ComponentSpaceManager::readXml(DOMElement* root, bool lenient) {
    DOMElement* section = nullptr;
    xmlReadError = XMLHandler::firstChildElement(root, "ComponentSpaces", section);
    if (xmlReadError) return xmlReadError;
    XMLHandler::getStringAttribute(section, "xmlns", namespaceUri);   // a missing one is no error

    DOMElement* child = nullptr;
    // This first search alone sets the error code. Running out of siblings later just leaves child
    // null, which ends the loop normally.
    xmlReadError = XMLHandler::firstChildElement(section, "ComponentSpace", child);
    for (; xmlReadError == 0 && child; XMLHandler::nextSiblingElement("ComponentSpace", child))
        createComponentSpaceFromXml(child, lenient);
    return xmlReadError;
}

int ComponentSpaceManager::writeXml(DOMElement* root, bool lenient) {
    DOMElement* section = nullptr;
    appendSectionElement(*this, "ComponentSpaces", namespaceUri, lenient, root, section);
    // The first space that fails passes its code to the manager, and the spaces after it are not
    // written.
    for (const TrackedRef<ComponentSpace>& space : componentSpaces)
        if (xmlWriteError == 0 && space) xmlWriteError = space->writeXml(section, lenient);
    return xmlWriteError;
}

}  // namespace COMPONENTSPACES
}  // namespace VARNSDK
