// elements/RigidShape.h
//
// RigidShape: a filled polygon held in the local frame of its parent element (the parent's x,
// y and angle), so it moves and turns with the parent. It is built by "DefineRigidShape",
// "AddVertexToRigidShape" and "CloseRigidShape", copied from a SimpleShape's contour, or edited
// through a temporary PureShape whose corners are free points.
//
// Before editing: the edit shape is deleted through the owner and may die before the rigid
// shape does (with its last corner point); detachElement forgets it then.
#pragma once

#include "elements/PrincipleElement.h"

#include <cstdio>
#include <vector>

class PureShape;
class SimpleShape;

// A vertex in the parent's frame: x along the parent's direction, y to its left.
struct RigidShapeVertex {
    double x = 0.0;
    double y = 0.0;
};

class RigidShape : public PrincipleElement {
public:
    using Vertices = std::vector<RigidShapeVertex>;

    static int nextNumber;   // the "rigidshape" counter, from 1

    RigidShape(ElementOwner* owner, PrincipleElement* parent);   // "rigidshape<n>"
    RigidShape(const char* name, ElementOwner* owner, PrincipleElement* parent);
    // The owner deletes the edit shape, when there is one.
    ~RigidShape() override;

    // PrincipleElement
    // "DefineRigidShape <name> <parent>", one "AddVertexToRigidShape x y" per vertex (local)
    // and "CloseRigidShape". False without writing when there is no parent or the parent is
    // not written yet.
    bool writeCommand(FILE* file) override;
    // The polygon in the parent's frame, filled with the inner colour (outline only for 0).
    void draw() override;
    // The parent going makes the shape invalid; the edit shape going is forgotten.
    void detachElement(PrincipleElement* e) override;
    // A vertex closer than the pick tolerance; never the inside or the edges. False without
    // parent.
    bool hitTest(double x, double y) override;
    double x() const override { return 0.0; }
    double y() const override { return 0.0; }
    double angle() const override { return 0.0; }
    // "InnerColor" <int>, "LineWidth" <int>, "Color" <int>; other tokens are passed over.
    bool readAttributes(AttributeList& list) override;
    // "SetAttributes %s InnerColor %i LineWidth %i\n", then the colour line when the colour is
    // not 0; nothing for a shape that was not written in this save.
    bool writeAttributes(FILE* file) override;

    // Added operations.
    // The vertices become the starts of the shape's contour links, turned into the parent's
    // frame; nothing without parent or shape. The owner redraws.
    virtual void setFromShape(SimpleShape* shape);
    virtual void addVertex(double x, double y);   // local coordinates
    // The vertex list, changed in place by the owner; valid until the next addVertex,
    // setFromShape or endEdit.
    virtual Vertices::iterator verticesBegin();
    virtual Vertices::iterator verticesEnd();
    // Makes the edit shape "edit:<name>" with one free point per vertex at its world position,
    // closes it and makes the owner forget it as the open contour. Nothing without parent or
    // while an edit is under way.
    virtual void beginEdit();
    // The edit shape's corner positions become the vertices (in the parent's frame); its points
    // and the shape itself are deleted. False, nothing changed, without edit shape or parent or
    // with fewer than 3 corners.
    virtual bool endEdit();

    const Vertices& vertices() const { return vertices_; }
    PureShape* editShape() const { return editShape_; }
    int innerColor() const { return innerColor_; }
    void setInnerColor(int colour) { innerColor_ = colour; }
    int lineWidthInPixel() const { return lineWidthInPixel_; }
    void setLineWidthInPixel(int pixels) { lineWidthInPixel_ = pixels; }

private:
    void init();
    // World position of a local point and back, with the parent's current frame.
    void toWorld(double u, double v, double& x, double& y) const;
    void toLocal(double x, double y, double& u, double& v) const;

    int lineWidthInPixel_ = 1;
    int innerColor_ = 0;   // a DA_color code; 0: not filled
    Vertices vertices_;
    PureShape* editShape_ = nullptr;
};
