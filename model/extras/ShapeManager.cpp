// model/extras/ShapeManager.cpp
#include "model/extras/ShapeManager.h"

#include "model/extras/OwnerListHelpers.h"
#include "model/extras/Shape.h"
#include "model/extras/ShapeScript.h"

#include <iostream>

namespace VARNSDK {
namespace SHAPES {

// Keeps an ordered list of Shapes and an id index over it, and moves both between the document and
// memory. Every new Shape, whether made from values, copied or read, is appended through
// shapeIndex, and removeShape erases through it too, so list and index stay in step. Reading runs
// as a callback of readFromElement in the element constructor, while writing walks the list in
// order. Both leave their outcome in an error field that is also the return value.
ShapeManager::ShapeManager(const TrackedRef<MetaObject>& parent) : MetaObject(parent, "shapes") {
    kind = ShapeManagerKind;
}

ShapeManager::ShapeManager(const TrackedRef<MetaObject>& parent, DOMElement* root, bool lenient)
    : ShapeManager(parent) {
    if (readFromElement(root, [&] { return readXml(root, lenient); }))
        printCreationError(std::cerr, getTypeName(), id);
}

// The deletion runs in the destructor body because shapes and shapeIndex are still alive there;
// each dying Shape calls removeShape, which needs both.
ShapeManager::~ShapeManager() { deleteFromFront(shapes); }

std::string ShapeManager::getTypeName(int) const { return "ShapeManager"; }

void ShapeManager::forEachChild(const std::function<bool(const TrackedRefBase&)>& visit) const {
    visitList(shapes, visit);
}

TrackedRef<MetaObject> ShapeManager::findChild(const std::string& childId) const {
    const TrackedRef<Shape>* entry = shapeIndex.find(childId);
    return entry ? TrackedRef<MetaObject>(*entry) : TrackedRef<MetaObject>();
}

TrackedRef<Shape> ShapeManager::createShape(const std::string& name, double scale) {
    return TrackedRef<Shape>(shapeIndex.append(new Shape(TrackedRef<MetaObject>(this), name, scale)));
}

TrackedRef<Shape> ShapeManager::addShapeCopy(const TrackedRef<Shape>& source) {
    if (!source) return TrackedRef<Shape>();
    return TrackedRef<Shape>(shapeIndex.append(new Shape(TrackedRef<MetaObject>(this), *source)));
}

int ShapeManager::getShapes(RefList<Shape>& out) const { return copyReferences(shapes, out); }

int ShapeManager::removeShape(TrackedRef<Shape> shape) {
    // The number has to be taken first, while the reference still leads to the Shape.
    const int removedNumber = shape ? shape->getNumber() : 0;
    shapeIndex.erase(shape.getObject());
    shape.release();
    return removedNumber;
}

int ShapeManager::readXml(DOMElement* root, bool lenient) {
    DOMElement* section = nullptr;
    xmlReadError = XMLHandler::firstChildElement(root, "Shapes", section);
    if (xmlReadError) return xmlReadError;
    XMLHandler::getStringAttribute(section, "xmlns", namespaceUri);   // a missing one is no error

    // A section without any Shape fails; after a failed Shape the rest are not read. All the
    // scripts of the file share one budget of processor time.
    ScriptReadBudget budget;
    DOMElement* child = nullptr;
    xmlReadError = XMLHandler::firstChildElement(section, "Shape", child);
    for (; xmlReadError == 0 && child; XMLHandler::nextSiblingElement("Shape", child))
        shapeIndex.append(new Shape(TrackedRef<MetaObject>(this), child, lenient));
    // Left-out script runs are only reported here: xmlReadError stays as it is, so a caller cannot
    // tell them from the result.
    if (budget.refusedEvaluations() > 0)
        std::cerr << "ERROR: the shape scripts of this file ran longer than " << getScriptReadBudget().count()
                  << " ms of processor time in all; " << budget.refusedEvaluations()
                  << " script runs were left out" << std::endl;
    return xmlReadError;
}

int ShapeManager::writeXml(DOMElement* root, bool lenient) const {
    DOMElement* section = nullptr;
    if (appendSectionElement(*this, "Shapes", namespaceUri, lenient, root, section)) return xmlWriteError;
    // The first failure ends the writing but not the loop: if the second of three Shapes fails,
    // the third is skipped and the second's code is returned.
    for (const TrackedRef<Shape>& shape : shapes)
        if (xmlWriteError == 0 && shape) xmlWriteError = shape->writeXml(section, lenient);
    return xmlWriteError;
}

}  // namespace SHAPES
}  // namespace VARNSDK
