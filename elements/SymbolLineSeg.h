// elements/SymbolLineSeg.h
//
// SymbolLineSeg: a straight segment between two end points, the base of the bar, the linear
// driver, the force arrow, the spring, the piezo stick and the Geneva drive. Its sub-elements
// are the end points "<name>.pt1" and ".pt2", the fixed length ".len" and the hidden axis
// ".axis"; the solver keeps the length and both ends on the axis.
#pragma once

#include "elements/PrincipleElement.h"

#include <vector>

class SymbolLine;
class SymbolParam;
class SymbolPoint;

class SymbolLineSeg : public PrincipleElement {
public:
    SymbolLineSeg(double x1, double y1, double x2, double y2, const char* name,
                  ElementOwner* owner, PrincipleElement* parent);
    SymbolLineSeg(double x1, double y1, double x2, double y2, const char* prefix, int number,
                  ElementOwner* owner, PrincipleElement* parent);
    // The owner deletes the length, the axis and both points.
    ~SymbolLineSeg() override;

    // PrincipleElement
    // "LSeg %s %lf %lf %lf %lf\n": name and both end positions (derived classes write their own).
    bool writeCommand(FILE* file) override;
    void draw() override;
    void detachElement(PrincipleElement* e) override;
    void setMarkedRaw(int value) override { setMarked(value); }
    void showHide(int mode) override;         // the axis
    int setFixed(int value) override;         // and both points and the axis
    // Both points and the axis follow the segment's state, the length is as at construction.
    int subElementFixedOnLoad(const PrincipleElement* sub) const override;
    bool hitTest(double x, double y) override;
    double x() const override;                // the first point
    double y() const override;
    double size() const override { return 0.0; }
    double angle() const override;            // first point to second point
    void boundingBox(double& xmin, double& ymin, double& xmax, double& ymax) const override;

    // Added operations.
    virtual void projectPoint(double& x, double& y, bool clamp) const;
    virtual double signedDistance(double x, double y, bool clamp) const;
    virtual double length() const;

    // Polar points attached to this segment (not owned), each once.
    void addPolarDependent(PrincipleElement* element);
    void polarDependents(std::vector<PrincipleElement*>& out) const;

    SymbolPoint* firstPoint() const { return first_; }
    SymbolPoint* secondPoint() const { return second_; }
    SymbolParam* lengthParam() const { return length_; }
    // Frees the length while the element is being built: a new element of its kind starts with
    // a free length, which the text save then need not write.
    void freeLengthAtStart();
    SymbolLine* axis() const { return axis_; }
    bool showDimensions() const { return showDimensions_ != 0; }
    void setShowDimensions(bool on) { showDimensions_ = on ? 1 : 0; }

protected:
    void drawSegment(int colour);   // the bar line, hatches, dimensions and name
    // Takes the end points' distance constraint out of the solver and forgets it, for a
    // derived segment that ties its length another way. Nothing when it is gone already.
    void removeLengthConstraint();

private:
    void init(double x1, double y1, double x2, double y2);

    // The ends and the dimension flag, read by every redraw, first.
    SymbolPoint* first_ = nullptr;
    SymbolPoint* second_ = nullptr;
    unsigned char showDimensions_ = 0;
    unsigned char lengthFixedAtStart_ = 1;
    SymbolParam* length_ = nullptr;
    SymbolLine* axis_ = nullptr;
    netDescr* lengthCns_ = nullptr;
    netDescr* firstOnAxis_ = nullptr;
    netDescr* secondOnAxis_ = nullptr;
    std::vector<PrincipleElement*> polarDependents_;
};
