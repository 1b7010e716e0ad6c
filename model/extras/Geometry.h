// model/extras/Geometry.h
//
// Geometry: the base of every geometry object of a Shape, and the plane geometries Line,
// Circle and Rectangle. A geometry is made from values (the Shape's factories, used by the
// script classes and the standard shapes), from its element of the model file (the Shape's
// reader), or as a copy for another Shape (Geometry::copyTo). The solids live in
// model/extras/SolidGeometry.h, the Boolean combinations in model/extras/BooleanGeometry.h;
// both build on this base.
//
// The one thing to know before editing: a geometry takes its own entry out of its Shape's
// list when it is deleted, so references to it (Boolean operands, script bindings) read null
// afterwards. One counter numbers every geometry of every class, whichever constructor ran.
// The value fields are public: the Shape's script classes read and write them directly.
#pragma once

#include <ostream>
#include <string>

#include "model/MetaObject.h"
#include "model/XMLHandler.h"

namespace VARNSDK {
namespace SHAPES {

class Geometry : public MetaObject {
public:
    // From values: the next geometry number, kind 2; an empty id gives "geometry" and the number.
    Geometry(const TrackedRef<MetaObject>& parent, const std::string& id, bool createdByScript);
    // From the file: the next number, an empty id, then the id read from the element (the part
    // after its last "."); a failed read prints the construction message without id.
    Geometry(const DOMElement* element, const TrackedRef<MetaObject>& parent, bool lenient);
    // A copy for another Shape: the next number, the source's id and createdByScript; no element.
    Geometry(const TrackedRef<MetaObject>& parent, const Geometry& source);
    // Takes every entry that refers to this geometry out of its Shape's list.
    ~Geometry() override;

    // "Geometry"; each class gives its own name, which is also its file element's tag.
    std::string getTypeName(int level = 0) const override;

    // A copy of this geometry made by its own class's copy constructor, belonging to parent;
    // the caller (Shape::addGeometryCopy) owns it. Each concrete class overrides it.
    virtual Geometry* copyTo(const TrackedRef<MetaObject>& parent) const;
    // Writes the common head: two blanks, the type name, a blank, the id and a blank, no line
    // end. Each class continues the line with its fields and ends it ("dump" uses std::cout).
    virtual void print(std::ostream& out) const;
    // Appends this geometry's element to parentElement (tag getTypeName(), "id" written as the
    // Shape's id, "." and the own id) and keeps it in xmlElement; the classes add their
    // attributes. Gives xmlWriteError; nothing is written while it is set.
    virtual int writeXml(DOMElement* parentElement, bool lenient);
    // The statements that scale this geometry's size by the script variables sx and sy, as
    // id.field=id.field*sx; and so on without blanks; empty here.
    virtual std::string transformScript() const;

    // Reads "id" (required) into the id, cut after its last "."; an empty id when missing.
    // Gives the attribute's result.
    int readXml(const DOMElement* element);

    bool isCreatedByScript() const { return createdByScript; }
    // The element that writeXml made last; null before the first write.
    DOMElement* getXmlElement() const { return xmlElement; }

protected:
    // The id of the Shape this geometry belongs to (empty without one): the writers' id prefix.
    std::string shapeId() const;

    DOMElement* xmlElement = nullptr;
    bool createdByScript = false;
};

// The number of geometries constructed so far, of every class (the last number given out).
int geometryCount();

class Line : public Geometry {
public:
    Line(const TrackedRef<MetaObject>& parent, const std::string& id, bool createdByScript, double x1, double y1,
         double x2, double y2);
    // Reads "id", "x1", "y1", "x2", "y2" (all required); prints the class message on failure.
    Line(const DOMElement* element, const TrackedRef<MetaObject>& parent, bool lenient);
    Line(const TrackedRef<MetaObject>& parent, const Line& source);
    ~Line() override = default;

    std::string getTypeName(int level = 0) const override;   // "Line"
    Geometry* copyTo(const TrackedRef<MetaObject>& parent) const override;
    void print(std::ostream& out) const override;   // head, then "x1=.. y1=.. x2=.. y2=.." and a line end
    int writeXml(DOMElement* parentElement, bool lenient) override;
    std::string transformScript() const override;   // x1 and x2 by sx, y1 and y2 by sy
    // The id, then the four ends in order, stopping at the first missing one. Gives xmlReadError.
    int readXml(const DOMElement* element, bool lenient);

    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

class Circle : public Geometry {
public:
    Circle(const TrackedRef<MetaObject>& parent, const std::string& id, bool filled, bool createdByScript, double cx,
           double cy, double radius);
    // Reads "id", "cx", "cy", "radius", "filled" (all required).
    Circle(const DOMElement* element, const TrackedRef<MetaObject>& parent, bool lenient);
    Circle(const TrackedRef<MetaObject>& parent, const Circle& source);
    ~Circle() override = default;

    std::string getTypeName(int level = 0) const override;   // "Circle"
    Geometry* copyTo(const TrackedRef<MetaObject>& parent) const override;
    void print(std::ostream& out) const override;   // head, then "cx=.. cy=.. radius=.. filled=1|0"
    int writeXml(DOMElement* parentElement, bool lenient) override;
    std::string transformScript() const override;   // the radius by sx; the centre stays
    int readXml(const DOMElement* element, bool lenient);

    double cx = 0, cy = 0, radius = 0;
    bool filled = false;
};

class Rectangle : public Geometry {
public:
    Rectangle(const TrackedRef<MetaObject>& parent, const std::string& id, bool filled, bool createdByScript,
              double cx, double cy, double height, double width);
    // Reads "id", "cx", "cy", "height", "width", "filled" (all required).
    Rectangle(const DOMElement* element, const TrackedRef<MetaObject>& parent, bool lenient);
    Rectangle(const TrackedRef<MetaObject>& parent, const Rectangle& source);
    ~Rectangle() override = default;

    std::string getTypeName(int level = 0) const override;   // "Rectangle"
    Geometry* copyTo(const TrackedRef<MetaObject>& parent) const override;
    void print(std::ostream& out) const override;   // head, then "cx=.. cy=.. height=.. width=.. filled=1|0"
    int writeXml(DOMElement* parentElement, bool lenient) override;
    std::string transformScript() const override;   // the width by sx, the height by sy
    int readXml(const DOMElement* element, bool lenient);

    double cx = 0, cy = 0, height = 0, width = 0;
    bool filled = false;
};

}  // namespace SHAPES
}  // namespace VARNSDK
