// elements/PointStopperConnection.h
//
// PointStopperConnection: a point that may not pass through a bar. While the point lies beside
// the bar (nearer than the bar's length to both ends) it keeps the side of the bar it is on;
// beyond either end it may pass. The side is a signed distance "<name>.dist" of a hidden line
// through the point parallel to the bar's axis, held by two conditional constraints.
//
// Before editing: the element refers to the bar and the point without owning them; deleting
// either deletes the stopper through the owner's cascade. Members exist only with a solver.
#pragma once

#include "elements/PrincipleElement.h"

class SimpleBar;
class SymbolLine;
class SymbolParam;
class SymbolPoint;

class PointStopperConnection : public PrincipleElement {
public:
    // "PointStopperConnection%d". The point is turned red.
    PointStopperConnection(SimpleBar* bar, SymbolPoint* point, ElementOwner* owner,
                           PrincipleElement* parent);
    // The constraints go, then the owner deletes the side line, side distance and end distances.
    ~PointStopperConnection() override;

    // PrincipleElement
    // "Connect <point> <bar>\n" once both are written; false, writing nothing, before.
    bool writeCommand(FILE* file) override;
    void draw() override {}
    void detachElement(PrincipleElement* e) override;
    void showHide(int mode) override;   // the four sub-elements; 0 toggles, 1 shows, 2 hides
    double x() const override { return 0.0; }
    double y() const override { return 0.0; }
    double angle() const override { return 0.0; }

    SimpleBar* bar() const { return bar_; }
    SymbolPoint* point() const { return point_; }
    SymbolLine* sideLine() const { return sideLine_; }
    SymbolParam* sideDistance() const { return sideDistance_; }
    SymbolParam* firstEndDistance() const { return firstEndDistance_; }
    SymbolParam* secondEndDistance() const { return secondEndDistance_; }

    static int nextNumber;   // the "PointStopperConnection" counter, from 1

private:
    void build();
    void removeConstraints();

    SimpleBar* bar_ = nullptr;
    SymbolPoint* point_ = nullptr;
    SymbolLine* sideLine_ = nullptr;
    SymbolParam* sideDistance_ = nullptr;
    SymbolParam* firstEndDistance_ = nullptr;
    SymbolParam* secondEndDistance_ = nullptr;
    netDescr* sideLineParallel_ = nullptr;   // ltol(axis, side line, side distance)
    netDescr* pointOnSideLine_ = nullptr;    // vinl(point, side line)
    netDescr* negativeSide_ = nullptr;       // side distance < 0
    netDescr* positiveSide_ = nullptr;       // side distance > 0
    netDescr* firstEndToPoint_ = nullptr;    // vtov(first end, point, first end distance)
    netDescr* secondEndToPoint_ = nullptr;
    netDescr* besideFirstEnd_ = nullptr;     // first end distance < length
    netDescr* besideSecondEnd_ = nullptr;
};
