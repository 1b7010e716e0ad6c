// elements/SymbolArc.h
//
// SymbolArc: a circular arc between two points on a circle. Its sub-elements are the hidden
// circle "<name>.circ", the start and end points ".pt1" and ".pt2" and the hidden lines
// ".line0" and ".line1" from the centre through them; six constraints keep them together.
// Angles are radians, kept continuous by whole turns so that an arc never jumps by 2 pi.
#pragma once

#include "elements/PrincipleElement.h"

class SymbolCircle;
class SymbolLine;
class SymbolPoint;

class SymbolArc : public PrincipleElement {
public:
    // Centre, radius, start and end angle (radians). "arc%d".
    SymbolArc(double cx, double cy, double r, double a1, double a2, ElementOwner* owner,
              PrincipleElement* parent);
    SymbolArc(double cx, double cy, double r, double a1, double a2, const char* name,
              ElementOwner* owner, PrincipleElement* parent);
    ~SymbolArc() override;   // the owner deletes the circle, both points and both lines

    // PrincipleElement
    // "CN2_Arc %s %lf %lf %lf %lf %lf\n": name, centre, radius, start and end angle in radians.
    bool writeCommand(FILE* file) override;
    void draw() override;
    void detachElement(PrincipleElement* e) override;
    void setMarkedRaw(int value) override { setMarked(value); }
    void showHide(int mode) override;
    int setFixed(int value) override;
    // The circle, both points and both lines follow the arc's state.
    int subElementFixedOnLoad(const PrincipleElement* sub) const override;
    bool hitTest(double x, double y) override;
    double x() const override;                // the centre
    double y() const override;
    double size() const override { return 0.0; }
    // The direction at the end: end angle + pi/2 when start < end, else - pi/2. Prints the
    // start, end and result in degrees.
    double angle() const override;

    // Added operations.
    virtual void drawArcSymbol(int unused, int border);
    virtual void drawArcSymbolWithBorder(int border);
    virtual double zeroMeasure() const { return 0.0; }
    virtual double radius() const;
    virtual double startAngle() const;        // continuous with the stored start angle
    virtual double endAngle() const;

    SymbolCircle* circle() const { return circle_; }
    SymbolPoint* startPoint() const { return start_; }
    SymbolPoint* endPoint() const { return end_; }
    SymbolLine* startLine() const { return startLine_; }
    SymbolLine* endLine() const { return endLine_; }

    static int nextNumber;   // the "arc" counter, from 1

private:
    // The sub-elements and their constraints, named from the arc's own name.
    void build(double cx, double cy, double r, double a1, double a2);
    SymbolCircle* circle_ = nullptr;
    SymbolPoint* start_ = nullptr;
    SymbolPoint* end_ = nullptr;
    SymbolLine* startLine_ = nullptr;
    SymbolLine* endLine_ = nullptr;
    SymbolPoint* centre_ = nullptr;   // the circle's centre, named by two of the constraints
    // vinc(start, circle), vinc(end, circle), vinl(start, start line), vinl(centre, start line),
    // vinl(end, end line), vinl(centre, end line); null once gone with a deleted sub-element.
    netDescr* cns_[6] = {};
    mutable double startAngle_ = 0.0;
    mutable double endAngle_ = 0.0;
};
