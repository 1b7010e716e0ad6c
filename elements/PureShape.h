// elements/PureShape.h
//
// PureShape: a polygon through existing points, its corners. The contour commands build it
// ("DefineContour", "ContourCornerFrom_Pt", "CloseContour"), and a RigidShape uses one with
// free corner points as its editing aid while its outline is being edited.
//
// Before editing: the corner points are not owned. The shape declares each of them with
// dependOn, drops a corner whose point is deleted and goes itself with its last corner.
#pragma once

#include "elements/PrincipleElement.h"

#include <cstdio>
#include <vector>

class SymbolPoint;

// One corner: its point and what the contour command gave for it.
struct PureShapeData {
    virtual ~PureShapeData() = default;
    // "PSCorner %lf %lf\n" with the point's position; false and nothing written without point.
    virtual bool writeText(FILE* file) const;

    SymbolPoint* point = nullptr;   // not owned
    double radius = 0.0;            // as passed, not used by the drawing
    double style = 0.0;             // as passed, not used by the drawing
    unsigned char given = 0;        // a radius or a style was written in the command
    unsigned char noPoint = 0;      // the corner had no point at the last refresh
    double entryX = 0.0;            // positions cached before each drawing
    double entryY = 0.0;
    double exitX = 0.0;
    double exitY = 0.0;
};

class PureShape : public PrincipleElement {
public:
    static int nextNumber;   // the "shape" counter of this class, from 1

    PureShape(ElementOwner* owner, PrincipleElement* parent);   // "shape<n>"
    PureShape(const char* name, ElementOwner* owner, PrincipleElement* parent);
    // Empties the corner list; the corner points stay.
    ~PureShape() override;

    // PrincipleElement
    // "DefineContour <name>", one "ContourCornerFrom_Pt <point> [<radius> <style>]" per corner
    // (the numbers only when they were given) and "CloseContour" when closed. False without
    // writing while a corner point is not written yet; a sub-element (an edit shape) writes
    // nothing and answers its parent's mark.
    bool writeCommand(FILE* file) override;
    // A polyline through the corner points, closed by the segment last to first when closed.
    void draw() override;
    // A deleted corner point takes its corners along; the last one the shape.
    void detachElement(PrincipleElement* e) override;
    void setMarkedRaw(int value) override { setMarked(value); }
    // Shows (1) or hides (2 and other non-zero modes) every corner point; 0 toggles after the
    // first corner point. Nothing without corners.
    void showHide(int mode) override;
    bool hitTest(double x, double y) override;   // any corner point is hit
    double x() const override;                   // the first corner's point; 0 without
    double y() const override;
    double angle() const override { return 0.0; }

    // Added operations.
    // Appends a corner; given: the command wrote a radius or a style. A null point is kept
    // as a corner without point (drawn and written as nothing).
    virtual void addCorner(SymbolPoint* point, double radius, double style, bool given);
    virtual void close();
    // Copies of the corner records, in the order added; the list is replaced.
    virtual void corners(std::vector<PureShapeData>& out) const;

    bool isClosed() const { return closed_ != 0; }
    int cornerCount() const { return static_cast<int>(corners_.size()); }

private:
    unsigned char closed_ = 0;
    std::vector<PureShapeData> corners_;
};
