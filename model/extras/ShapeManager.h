// model/extras/ShapeManager.h
//
// ShapeManager: the "Shapes" section of the model file. One per Mechanism; it owns the Shapes
// (model/extras/Shape.h) in the order they were made or read. The export fills it through
// createShape and the standard shapes; the import copies a read manager's Shapes into the
// drawing's own through addShapeCopy.
//
// The one thing to know before editing: every Shape takes its own entry out of this list when
// it is deleted, so the manager deletes its Shapes one at a time from the front. Shape ids are
// not checked for uniqueness; an index by id follows the list, so a Shape's id must not change
// once it is listed (no Shape's does).
#pragma once

#include <string>

#include "model/IdIndex.h"
#include "model/MetaObject.h"
#include "model/XMLHandler.h"

namespace VARNSDK {
namespace SHAPES {

class Shape;

class ShapeManager : public MetaObject {
public:
    // An empty manager with id "shapes" and number 0 (made by Mechanism::obtainShapeManager).
    explicit ShapeManager(const TrackedRef<MetaObject>& parent);
    // An empty manager that then reads the "Shapes" child of the document root; a failed read
    // prints the construction message naming "ShapeManager shapes".
    ShapeManager(const TrackedRef<MetaObject>& parent, DOMElement* root, bool lenient);
    // Deletes the Shapes, first of the list first.
    ~ShapeManager() override;

    // "ShapeManager" at every level.
    std::string getTypeName(int level = 0) const override;
    // Visits the Shapes.
    void forEachChild(const std::function<bool(const TrackedRefBase&)>& visit) const override;
    // The first listed Shape with that id, from the index: the export looks up a shape for
    // every element it writes, in a template file that may hold thousands.
    TrackedRef<MetaObject> findChild(const std::string& id) const override;

    // A new Shape with that name (empty: "shape" and its number) and scale, appended; no engine.
    TrackedRef<Shape> createShape(const std::string& name, double scale);
    // A copy of source (a Shape of any manager) appended to this one; empty for a null source.
    TrackedRef<Shape> addShapeCopy(const TrackedRef<Shape>& source);
    // Replaces the caller's list by new references to the Shapes, in list order. Gives 0.
    int getShapes(RefList<Shape>& out) const;
    // Erases the Shape's entry from the list without deleting it and gives its number
    // (0 for a null reference); the reference passed in is released. Called by ~Shape.
    int removeShape(TrackedRef<Shape> shape);

    // The namespace URI written as "xmlns" of the section; without one a strict write fails.
    void setNamespace(const std::string& uri) { namespaceUri = uri; }
    std::string getNamespace() const { return namespaceUri; }

    // Reads the section under the document root: "xmlns" (optional), then every "Shape" until
    // one fails; a section without any "Shape" fails. Gives xmlReadError.
    int readXml(DOMElement* root, bool lenient);
    // Appends the section to the root and writes every Shape into it. Gives xmlWriteError.
    int writeXml(DOMElement* root, bool lenient) const;

private:
    OwnerList<Shape> shapes;
    IdIndex<Shape> shapeIndex{shapes};
    std::string namespaceUri;
};

}  // namespace SHAPES
}  // namespace VARNSDK
