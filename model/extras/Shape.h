// model/extras/Shape.h
//
// Shape: a named list of geometries (model/extras/Geometry.h and the solid and Boolean classes)
// with a scale and a script. Every geometry enters a Shape through one of its factories; the
// list order is the write order. A Shape read from the model file gets a script engine instance
// of its own (model/extras/ShapeScript.h), in which its script sees the geometries read from
// the file as global variables named after their ids and may change them or make new ones.
//
// The one thing to know before editing: geometries made by the script (createdByScript) belong
// to the Shape like the others but are never written. After reading, and on writing, a Boolean
// geometry stands behind its operands (orderGeometries); a copy's Boolean operands point into
// the copy, found by list position, so a copied Shape writes on its own.
#pragma once

#include <memory>
#include <string>

#include "model/MetaObject.h"
#include "model/XMLHandler.h"

namespace VARNSDK {
namespace SHAPES {

class Geometry;
class Line;
class Circle;
class Rectangle;
class Cylinder;
class Box;
class Mesh;
class Union;
class Intersection;
class Difference;

// The script engine instance of one Shape (model/extras/ShapeScript.h).
class ShapeScript;

class Shape : public MetaObject {
public:
    // From values: the next Shape number; an empty name gives "shape" and the number. No engine.
    Shape(const TrackedRef<MetaObject>& parent, const std::string& name, double scale);
    // From the "Shape" element: the next number, scale 0, an empty id, then readXml (which sets
    // up the engine and runs the script). A failed read prints the construction message.
    Shape(const TrackedRef<MetaObject>& parent, const DOMElement* element, bool lenient);
    // A copy of source for another manager: the source's id, scale and script, a copy of every
    // geometry in list order (Boolean operands remapped into the copy), a new number, no engine.
    Shape(const TrackedRef<MetaObject>& parent, const Shape& source);
    // Deletes the geometries (front first), then the engine, then leaves the manager's list.
    ~Shape() override;

    // "Shape" at every level.
    std::string getTypeName(int level = 0) const override;
    // Visits the geometries, so findChildById finds a geometry by its id.
    void forEachChild(const std::function<bool(const TrackedRefBase&)>& visit) const override;

    double getScale() const { return scale; }
    std::string getScript() const { return script; }
    void setScript(const std::string& text) { script = text; }

    // Factories from values: build the geometry with this Shape as parent, append it, and give a
    // reference copied from its list entry. An empty id lets the geometry take "geometry" and
    // its number.
    TrackedRef<Line> addLine(const std::string& id, bool createdByScript, double x1, double y1, double x2, double y2);
    TrackedRef<Circle> addCircle(const std::string& id, bool filled, bool createdByScript, double cx, double cy,
                                 double radius);
    TrackedRef<Rectangle> addRectangle(const std::string& id, bool filled, bool createdByScript, double cx, double cy,
                                       double height, double width);
    // location 0 is the plane "xy", 1 "yz".
    TrackedRef<Cylinder> addCylinder(const std::string& id, int location, bool createdByScript, double height,
                                     double radius, double originx, double originy, double originz);
    TrackedRef<Box> addBox(const std::string& id, int location, bool createdByScript, double height, double width,
                           double length, double originx, double originy, double originz);
    // The operands may be empty references.
    TrackedRef<Union> addUnion(const std::string& id, const TrackedRef<Geometry>& geometry1,
                               const TrackedRef<Geometry>& geometry2, bool createdByScript);
    TrackedRef<Intersection> addIntersection(const std::string& id, const TrackedRef<Geometry>& geometry1,
                                             const TrackedRef<Geometry>& geometry2, bool createdByScript);
    TrackedRef<Difference> addDifference(const std::string& id, const TrackedRef<Geometry>& geometry1,
                                         const TrackedRef<Geometry>& geometry2, bool createdByScript);

    // Factories from a file element: build the geometry by its XML constructor and append it
    // whatever the outcome (left in xmlReadError). A Mesh is made only this way.
    TrackedRef<Line> addLine(const DOMElement* element, bool lenient);
    TrackedRef<Circle> addCircle(const DOMElement* element, bool lenient);
    TrackedRef<Rectangle> addRectangle(const DOMElement* element, bool lenient);
    TrackedRef<Cylinder> addCylinder(const DOMElement* element, bool lenient);
    TrackedRef<Box> addBox(const DOMElement* element, bool lenient);
    TrackedRef<Mesh> addMesh(const DOMElement* element, bool lenient);
    TrackedRef<Union> addUnion(const DOMElement* element, bool lenient);
    TrackedRef<Intersection> addIntersection(const DOMElement* element, bool lenient);
    TrackedRef<Difference> addDifference(const DOMElement* element, bool lenient);

    // Appends a copy of a geometry of another Shape (its own class's copy) and gives its
    // reference; a Boolean copy keeps the source's operands (the Shape copy remaps them).
    TrackedRef<Geometry> addGeometryCopy(const TrackedRef<Geometry>& source);

    // Replaces the caller's list by new references to the geometries, in list order. Gives 0.
    int getGeometries(RefList<Geometry>& out) const;
    // Erases every entry of the geometry from the list without deleting it and gives its number
    // (0 for a null reference); the reference passed in is released. Called by ~Geometry.
    int removeGeometry(TrackedRef<Geometry> geometry);
    // Deletes every geometry made by the script; those read from the file or made from values
    // by the program stay. References to the deleted ones read null afterwards.
    void clearScriptGeometries();
    // Moves every Boolean geometry behind its operands: first the geometries no Boolean uses,
    // in their order, then each Boolean tree in post-order (operands once, before their first
    // user). Ends also for operands that form a cycle: a geometry met again while its own tree
    // is being moved is left where the walk stands.
    void orderGeometries();

    // The geometry the next script constructor binds its object to; set only while readXml
    // binds one geometry read from the file.
    TrackedRef<Geometry> getCurrentGeometry() const { return TrackedRef<Geometry>(currentGeometry); }
    // This Shape's engine instance; null before initScript and for Shapes not read from a file.
    ShapeScript* getScriptEngine() const { return scriptEngine.get(); }

    // Sets up this Shape's engine instance; 0 on success, 1 when a step failed, in which case
    // the Shape evaluates nothing afterwards.
    int initScript();
    // Makes the global variable named after the geometry's id, bound to the geometry through
    // its script class (currentGeometry is set around the call). An id that is no identifier
    // or is a reserved word, and a Mesh, are reported on the error stream and get no variable.
    void bindScriptGeometry(const TrackedRef<Geometry>& geometry);
    // Evaluates the script followed by a line end and the call of functionName ("init" or
    // "test"); errors are reported on the error stream. Nothing without a working engine.
    void evaluateScriptWithCall(const std::string& functionName);

    // Reads "id", "scale" (1.0 when missing), the script, sets up the engine, reads and binds
    // the geometries by tag, resolves the Boolean operands, runs init and test when the script
    // defines them, and orders the geometries. Gives xmlReadError.
    int readXml(const DOMElement* element, bool lenient);
    // Appends a "Shape" element with "id", "scale" unless it is exactly 1.0, every geometry not
    // made by the script, and the script as CDATA after a line end. Gives xmlWriteError.
    int writeXml(DOMElement* shapesElement, bool lenient) const;

private:
    // Appends a geometry just built with this Shape as parent and gives its typed reference.
    template <class T>
    TrackedRef<T> append(T* geometry);

    OwnerList<Geometry> geometries;
    double scale = 0;
    std::string script;
    std::unique_ptr<ShapeScript> scriptEngine;
    TrackedRef<Geometry> currentGeometry;
};

}  // namespace SHAPES
}  // namespace VARNSDK
