// elements/PiezoStick.cpp
//
// The piezo stick behaves as a spring; only its symbol and its command word differ.
#include "elements/PiezoStick.h"

#include "drawing/DrawAssistant.h"
#include "elements/CommandText.h"
#include "elements/SimpleBar.h"
#include "elements/SymbolParam.h"
#include "elements/SymbolPoint.h"

namespace {

// Half height of the body and reach of the leads, in point radii and body half heights.
constexpr double kBodyRadii = 1.8;
constexpr double kLeadReach = 4.0;

}  // namespace

int PiezoStick::nextNumber = 1;

PiezoStick::PiezoStick(double x1, double y1, double x2, double y2, ElementOwner* owner,
                       PrincipleElement* parent)
    : SimpleSpring(x1, y1, x2, y2, "piezoStick", nextNumber++, owner, parent) {}

PiezoStick::PiezoStick(double x1, double y1, double x2, double y2, const char* name,
                       ElementOwner* owner, PrincipleElement* parent)
    : SimpleSpring(x1, y1, x2, y2, name, owner, parent) {}

bool PiezoStick::writeCommand(FILE* file) {
    if (hasParent()) return writeAsSubElement();
    return writeTwoEndedCommand(file, "PiezoStick", this, nullptr);
}

// In the stick's frame (first end at the origin, second at (L, 0)): the body, a box of half
// height w = 1.8 r with two inner lines at +-r, and a lead from the middle of each long side
// out to 4w, ending in a white terminal.
void PiezoStick::draw() {
    DrawAssistant* da = drawAssistant();
    SymbolPoint* first = firstPoint();
    SymbolParam* len = lengthParam();
    if (!da || !first || !secondPoint() || !len) return;

    const DA_color c = static_cast<DA_color>(drawColor(2));
    da->setOverwrt();
    da->setFGColor(c);
    da->setLineWidthInPixel(1);
    const double r = da->getVisRadius();
    const double w = kBodyRadii * r;
    const double L = len->getValue();
    const double mid = L / 2.0;

    da->pushTransform(first->x(), first->y(), angle() * kDegPerRad);
    da->drawLineStyledT(0.0, w, L, w, 0);
    da->drawLineStyledT(0.0, -w, L, -w, 0);
    da->drawLineStyledT(L, w, L, -w, 0);
    da->drawLineStyledT(0.0, -w, 0.0, w, 0);
    da->drawLineStyledT(0.0, r, L, r, 0);
    da->drawLineStyledT(0.0, -r, L, -r, 0);
    for (const double side : {1.0, -1.0}) {
        da->drawLineStyledT(mid, side * w, mid, side * kLeadReach * w, 0);
        da->drawCircleT(mid, side * kLeadReach * w, r, c, DA_white);
    }
    da->popTransform();
    da->setLineWidthInPixel(1);
}
