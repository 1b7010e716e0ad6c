// elements/SlidingJoint.h
//
// SlidingJoint: the prismatic joint, a slider block running along a bar. It owns a hidden axis
// (also the point's line) and the distance "<name>.dist" from the bar's first end; on a bar the
// solver keeps the axis on the bar's axis and the joint between the bar's ends. A point of a
// segment connected to it keeps its angle to the axis.
#pragma once

#include "elements/SymbolPoint.h"

class SymbolLine;
class SymbolLineSeg;
class SymbolParam;

class SlidingJoint : public SymbolPoint {
public:
    // angle (radians) is used only without a bar; the bar may be null.
    SlidingJoint(double x, double y, double angle, SymbolLineSeg* bar, ElementOwner* owner,
                 PrincipleElement* parent);   // "slj%d"
    SlidingJoint(double x, double y, double angle, SymbolLineSeg* bar, const char* name,
                 ElementOwner* owner, PrincipleElement* parent);
    // Every connection is undone; the owner deletes the axis and the distance parameter.
    ~SlidingJoint() override;

    // PrincipleElement
    // "Slj %s %lf %lf %lf\n" (degrees), "PoB" in place of "Slj" when locked.
    bool writeCommand(FILE* file) override;
    int subElementFixedOnLoad(const PrincipleElement* sub) const override;
    void draw() override;
    void detachElement(PrincipleElement* e) override;
    int setFixed(int value) override;                 // also the axis unless locked
    double angle() const override;                    // the axis's angle
    // "SymbolSize" when it is not 0, besides "Color"; read back by readAttributes.
    bool writeAttributes(FILE* file) override;
    bool readAttributes(AttributeList& list) override;

    // SymbolPoint
    void writeConnections(FILE* file) override;       // "Connect <joint> <bar>" first, on a bar
    int connect(SymbolPoint* p) override;
    int disconnect(SymbolPoint* p) override;
    SymbolLineSeg* slidingBar() const override { return bar_; }

    // Added operations.
    virtual bool isLocked() const;                    // the distance parameter is fixed
    virtual void setLocked(int flag);
    virtual bool isAxisFixed() const;                 // the axis's direction is held
    virtual void setAxisFixed(int flag);
    virtual void setBar(SymbolLineSeg* bar);          // null: on no bar

    SymbolLineSeg* bar() const { return bar_; }
    SymbolLine* axis() const { return axis_; }
    SymbolParam* distanceParam() const { return distance_; }
    double symbolSize() const { return symbolSize_; }
    void setSymbolSize(double size) { symbolSize_ = size; }

    static int nextNumber;   // the "slj" counter, from 1

private:
    void init(double angle, SymbolLineSeg* bar);
    void removeBarConstraints();   // the four that tie the joint to its bar
    void removeHints();            // every connection's hint over the bar's ends

    SymbolParam* distance_ = nullptr;
    SymbolLine* axis_ = nullptr;
    SymbolLineSeg* bar_ = nullptr;
    double symbolSize_ = 0.0;
    netDescr* onAxis_ = nullptr;
    netDescr* sameAxis_ = nullptr;
    netDescr* distanceCns_ = nullptr;
    netDescr* firstBound_ = nullptr;
    netDescr* secondBound_ = nullptr;
};
