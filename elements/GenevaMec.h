// elements/GenevaMec.h
//
// GenevaMec: a four-slot Geneva drive on a segment. The first end is the centre of the slotted
// wheel, the second the centre of the crank; the crank radius is the centre distance / sqrt 2.
// The engagement is made of conditional constraints: while the pin is within the wheel's reach
// it runs in the slot it points at, otherwise the slot line touches the pin circle and the
// wheel is locked.
//
// Before editing: the solver switches the then-constraints itself after every change; the drive
// only makes them, switched off, and hands every handle back when it goes.
#pragma once

#include "elements/SymbolLineSeg.h"

class SwivelJoint;
class SymbolCircle;
class SymbolLine;
class SymbolParam;
class SymbolPoint;

class GenevaMec : public SymbolLineSeg {
public:
    // (x1, y1) the wheel centre, (x2, y2) the crank centre.
    GenevaMec(double x1, double y1, double x2, double y2, ElementOwner* owner,
              PrincipleElement* parent);   // "gMec%d"
    GenevaMec(double x1, double y1, double x2, double y2, const char* name, ElementOwner* owner,
              PrincipleElement* parent);
    // The constraints still standing go; the owner deletes the ten sub-elements.
    ~GenevaMec() override;

    // "GenevaMec4" with, for each end, the outside joint connected to it or its coordinates;
    // false while such a joint is not written. The drive's own bearings write no "Connect".
    bool writeCommand(FILE* file) override;
    void draw() override;
    // Losing any of the ten sub-elements makes the drive invalid.
    void detachElement(PrincipleElement* e) override;
    // 0 toggles (shown when the pin circle is hidden), 1 shows, 2 hides the construction.
    void showHide(int mode) override;

    SymbolLine* slotAxis1() const { return axis1_; }
    SymbolLine* slotAxis2() const { return axis2_; }
    SymbolLine* crankLine() const { return drvLn_; }
    SymbolLine* helperLine() const { return hlpLn_; }
    SymbolPoint* pin() const { return drvPt_; }
    SymbolParam* pinAngle() const { return hlpAgl1_; }     // axis1 to the line wheel-pin
    SymbolParam* wheelAngle() const { return hlpAgl2_; }   // axis1 to the segment's axis
    SymbolCircle* pinCircle() const { return drvCircle_; }
    SwivelJoint* wheelBearing() const { return gnvSwj_; }
    SwivelJoint* crankBearing() const { return drvSwj_; }

    static int nextNumber;   // the "gMec" counter, from 1

private:
    void init(double x1, double y1, double x2, double y2);
    void makeConstraints();
    bool ownsPoint(const PrincipleElement* point) const;

    SymbolLine* axis1_ = nullptr;
    SymbolLine* axis2_ = nullptr;
    SymbolLine* drvLn_ = nullptr;
    SymbolLine* hlpLn_ = nullptr;
    SymbolPoint* drvPt_ = nullptr;
    SymbolParam* hlpAgl1_ = nullptr;
    SymbolParam* hlpAgl2_ = nullptr;
    SymbolCircle* drvCircle_ = nullptr;
    SwivelJoint* gnvSwj_ = nullptr;
    SwivelJoint* drvSwj_ = nullptr;

    // A handle with the elements it names: when one of them goes, the solver drops the
    // description and the handle is forgotten.
    struct Handle {
        netDescr* descr = nullptr;
        std::vector<const PrincipleElement*> uses;
    };
    // Always-active relations, then T1..T4, then C0..C5, in the order they are made.
    std::vector<Handle> handles_;
};
