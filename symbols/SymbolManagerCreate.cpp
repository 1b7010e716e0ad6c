// symbols/SymbolManagerCreate.cpp
//
// Interactive creation of points, lines, circles, wheels, arcs and the constraints between
// marked elements, with the preview that follows the pointer while a step is open.
//
// Before editing: the preview is drawn in XOR, so erasing it means drawing exactly the same
// figure again. Every figure is a function of the step state alone (start, end, effective type,
// the pair and chain members); change that state only between an erase and a draw.
#include "symbols/SymbolManager.h"

#include "drawing/DrawAssistant.h"
#include "drawing/Pi.h"
#include "elements/CommandText.h"
#include "elements/PlaneHelpers.h"
#include "elements/PrincipleElement.h"
#include "elements/SimpleBar.h"
#include "elements/SymbolArc.h"
#include "elements/SymbolCircle.h"
#include "elements/SymbolCnsDimensions.h"
#include "elements/SymbolCnsGeometric.h"
#include "elements/SymbolLine.h"
#include "elements/SymbolPoint.h"
#include "elements/Wheel.h"
#include "elements/elementTypeCode.h"
#include "symbols/IInstructor.h"

#include <cmath>
#include <cstdio>

namespace {

// The preview's colour, fixed by the look of the tools (blue, drawn in XOR over the scene).
constexpr DA_color kPreviewColour = DA_blue;

// Creation types the type codes do not name: the second stage of the wheel pair and of the
// double lever, and the bar chain.
constexpr int kWheelPairRadiiType = 32;
constexpr int kDoubleLeverArmType = 34;
constexpr int kBarChainType = 35;

// The n-th marked bar in marking order (derived classes count), or null.
SimpleBar* nthSelectedBar(const PrElList& selection, int n) {
    for (PrElList::Node* node = selection.head(); node; node = node->next)
        if (auto* bar = dynamic_cast<SimpleBar*>(node->element))
            if (n-- == 0) return bar;
    return nullptr;
}

SymbolCircle* circleOf(SymbolArc* arc) { return arc != nullptr ? arc->circle() : nullptr; }

void drawSegment(DrawAssistant* da, double x1, double y1, double x2, double y2) {
    da->drawLine(x1, y1, x2, y2, DA_anyColor);
}

void drawRing(DrawAssistant* da, double x, double y, double r) {
    da->drawCircle(x, y, r, DA_anyColor, DA_anyColor);
}

}  // namespace

// ---- the shared protocol ----

void SymbolManager::openCreationStep(double x, double y) {
    rubberStartX_ = rubberEndX_ = x;
    rubberStartY_ = rubberEndY_ = y;
    creationStepOpen_ = 1;
    previewPending_ = 1;
}

void SymbolManager::drawRubberBand() { drawPreview(false); }

void SymbolManager::moveRubberBand(double x, double y) {
    if (creationStepOpen_ == 0) return;
    if (previewPending_ != 0)
        previewPending_ = 0;
    else
        drawPreview(true);   // erases the old figure
    rubberEndX_ = x;
    rubberEndY_ = y;
    drawPreview(true);
}

void SymbolManager::drawPreview(bool traceArcs) {
    DrawAssistant* da = drawAssistant_;
    if (creationStepOpen_ == 0 || da == nullptr) return;
    const double sx = rubberStartX_, sy = rubberStartY_;
    const double ex = rubberEndX_, ey = rubberEndY_;
    const double dot = da->getVisRadius();
    da->setInvert();
    da->setFGColor(kPreviewColour);
    if (!rectangleSelecting_ && effectiveType_ != kBarChainType) drawRing(da, sx, sy, dot);

    // The arc types share one figure; the failing construction falls back to the chord.
    auto drawArcOrChord = [&](int found, double cx, double cy, double r, double a1, double a2) {
        if (found == 0) {
            drawSegment(da, sx, sy, ex, ey);
            return;
        }
        if (traceArcs)
            std::printf("wrtArc (%s %s) %s %s %s\n", lf(cx).c_str(), lf(cy).c_str(),
                        lf(r).c_str(), lf(a1).c_str(), lf(a2).c_str());
        da->drawArc(cx, cy, r, a1, a2);
    };

    double cx = 0.0, cy = 0.0, r = 0.0, a1 = 0.0, a2 = 0.0;
    switch (effectiveType_) {
    case ETC_line: {
        double d = 0.0, a = 0.0;
        lineThroughPoints(sx, sy, ex, ey, d, a);
        da->drawInfiniteLine(d, a, 0);
        break;
    }
    case ETC_circle:
    case ETC_wheel:
        drawRing(da, sx, sy, std::hypot(ex - sx, ey - sy));
        break;
    case ETC_barOrForce:
    case ETC_barTool:
    case ETC_barChain:
    case ETC_doubleLever:
        drawSegment(da, sx, sy, ex, ey);
        break;
    case ETC_bar: {
        // The directed bar: the pointer's foot along the normal of angle theta from the start;
        // after an arc the direction is a quarter turn further.
        const double theta = previewValue_ + (previewShape_ != ETC_barTool ? kPi / 2.0 : 0.0);
        double fx = 0.0, fy = 0.0;
        footOfPerpendicular(sx, sy, theta, ex, ey, fx, fy);
        drawSegment(da, sx, sy, fx, fy);
        break;
    }
    case ETC_arcTangent:
    case ETC_arcThreePoints: {
        const int found = arcFromTangent(sx, sy, previewValue_, ex, ey, cx, cy, r, a1, a2);
        drawArcOrChord(found, cx, cy, r, a1, a2);
        break;
    }
    case ETC_arcSweep: {
        const int found = arcFromSweep(sx, sy, arcSweep_, ex, ey, cx, cy, r, a1, a2);
        drawArcOrChord(found, cx, cy, r, a1, a2);
        break;
    }
    case ETC_wheelPair: {
        const double half = std::hypot(ex - sx, ey - sy) / 2.0;
        drawRing(da, sx, sy, half);
        drawRing(da, ex, ey, half);
        drawRing(da, ex, ey, dot);
        break;
    }
    case kWheelPairRadiiType: {
        // The two touching wheels: the first radius follows the pointer, the second fills the
        // rest of the centre distance.
        const double g = std::hypot(ex - sx, ey - sy);
        const double centres = std::hypot(pairSecondX_ - pairFirstX_, pairSecondY_ - pairFirstY_);
        drawRing(da, pairFirstX_, pairFirstY_, g);
        drawRing(da, pairSecondX_, pairSecondY_, centres - g);
        drawRing(da, pairSecondX_, pairSecondY_, dot);
        break;
    }
    case kDoubleLeverArmType:
        drawSegment(da, pairSecondX_, pairSecondY_, ex, ey);
        break;
    case kBarChainType:
        drawSegment(da, ex, ey, chainAnchorX_, chainAnchorY_);
        break;
    default:
        break;
    }

    if (rectangleSelecting_) {
        drawSegment(da, sx, sy, ex, sy);
        drawSegment(da, sx, ey, ex, ey);
        drawSegment(da, sx, sy, sx, ey);
        drawSegment(da, ex, sy, ex, ey);
    }
    da->setOverwrt();
}

// ---- plain geometry ----

SymbolPoint* SymbolManager::createPointAtClick(double x, double y, int fixed,
                                               PrincipleElement* parent) {
    takePickedPoint(x, y);
    return createPoint(x, y, fixed, nullptr, parent);
}

SymbolLine* SymbolManager::createLineAtClick(double x, double y, int fixed,
                                             PrincipleElement* parent) {
    takePickedPoint(x, y);
    if (creationStepOpen_ == 0) {
        openCreationStep(x, y);
        return nullptr;
    }
    double d = 0.0, angle = 0.0;
    lineThroughPoints(rubberStartX_, rubberStartY_, x, y, d, angle);
    // The factory forms the same distance from the start and the angle.
    SymbolLine* line = createLine(rubberStartX_, rubberStartY_, angle, fixed, nullptr, parent);
    creationStepOpen_ = 0;
    return line;
}

SymbolCircle* SymbolManager::createCircleAtClick(double x, double y, int fixed,
                                                 PrincipleElement* parent) {
    takePickedPoint(x, y);
    if (creationStepOpen_ == 0) {
        openCreationStep(x, y);
        return nullptr;
    }
    const double r = std::hypot(x - rubberStartX_, y - rubberStartY_);
    SymbolCircle* circle = createCircle(rubberStartX_, rubberStartY_, r, fixed, nullptr, parent);
    creationStepOpen_ = 0;
    return circle;
}

Wheel* SymbolManager::createWheelAtClick(double x, double y, int fixed, PrincipleElement* parent) {
    instructor()->showInstruction("Select the radius of the wheel.");
    takePickedPoint(x, y);
    if (creationStepOpen_ == 0) {
        openCreationStep(x, y);
        return nullptr;
    }
    const double r = std::hypot(x - rubberStartX_, y - rubberStartY_);
    double d = 0.0, angle = 0.0;
    lineThroughPoints(rubberStartX_, rubberStartY_, x, y, d, angle);
    // The wheel takes its start angle in radians, as the line gives it.
    Wheel* wheel = createWheel(rubberStartX_, rubberStartY_, r, angle, fixed, nullptr, parent);
    // A centre placed on a point or joint is joined to it.
    if (auto* joint = dynamic_cast<SymbolPoint*>(stepFirstPoint_)) {
        if (wheel != nullptr && wheel->rim() != nullptr && wheel->rim()->center() != nullptr)
            joint->connect(wheel->rim()->center());
        stepFirstPoint_ = nullptr;
    }
    creationStepOpen_ = 0;
    deselectAll();
    instructor()->showInstruction("Select the center point of the wheel.");
    return wheel;
}

void SymbolManager::createArcAtClick(double x, double y, int fixed, PrincipleElement* parent,
                                     SymbolArc*& arc, SimpleBar*& bar, const char* name) {
    arc = nullptr;
    bar = nullptr;
    takePickedPoint(x, y);
    if (creationStepOpen_ == 0) {
        openCreationStep(x, y);
        return;
    }
    double cx = 0.0, cy = 0.0, r = 0.0, a1 = 0.0, a2 = 0.0;
    if (arcFromTangent(rubberStartX_, rubberStartY_, previewValue_, x, y, cx, cy, r, a1, a2) != 0)
        arc = createArc(cx, cy, r, a1, a2, fixed, name, parent);
    else
        bar = createBar(rubberStartX_, rubberStartY_, x, y, fixed, name, parent);
    creationStepOpen_ = 0;
}

void SymbolManager::createSweepArcAtClick(double x, double y, double sweep, int fixed,
                                          PrincipleElement* parent, SymbolArc*& arc,
                                          SimpleBar*& bar, const char* name) {
    arc = nullptr;
    bar = nullptr;
    takePickedPoint(x, y);
    if (creationStepOpen_ == 0) {
        openCreationStep(x, y);
        return;
    }
    double cx = 0.0, cy = 0.0, r = 0.0, a1 = 0.0, a2 = 0.0;
    if (arcFromSweep(rubberStartX_, rubberStartY_, sweep, x, y, cx, cy, r, a1, a2) != 0)
        arc = createArc(cx, cy, r, a1, a2, fixed, name, parent);
    else
        bar = createBar(rubberStartX_, rubberStartY_, x, y, fixed, name, parent);
    creationStepOpen_ = 0;
}

// ---- constraints from the selection ----
//
// While an operand is missing the selection stays as it is, so that the next pick can add it.

namespace {
// The constraint of two marked operands, made once both are there; the selection is then emptied.
template <class A, class B, class Make>
auto fromSelection(SymbolManager& doc, A* a, B* b, Make make) -> decltype(make(a, b)) {
    if (a == nullptr || b == nullptr) return nullptr;
    auto* cns = make(a, b);
    doc.deselectAll();
    return cns;
}
}  // namespace

SymbolCnsVtoV* SymbolManager::createVtoVFromSelection(PrincipleElement* parent) {
    return fromSelection(*this, firstSelectedPoint(0), firstSelectedPoint(1), [&](SymbolPoint* a, SymbolPoint* b) {
        return createVtoV(a, b, nullptr, nullptr, parent, nullptr);
    });
}

SymbolCnsVslV* SymbolManager::createVslVFromSelection(PrincipleElement* parent) {
    return fromSelection(*this, firstSelectedPoint(0), firstSelectedPoint(1), [&](SymbolPoint* a, SymbolPoint* b) {
        return createVslV(a, b, nullptr, nullptr, parent);
    });
}

SymbolCnsVeqV* SymbolManager::createVeqVFromSelection(PrincipleElement* parent) {
    return fromSelection(*this, firstSelectedPoint(0), firstSelectedPoint(1), [&](SymbolPoint* a, SymbolPoint* b) {
        return createVeqV(a, b, nullptr, parent);
    });
}

SymbolCnsLtoL* SymbolManager::createLtoLFromSelection(PrincipleElement* parent) {
    return fromSelection(*this, firstSelectedLine(0), firstSelectedLine(1), [&](SymbolLine* a, SymbolLine* b) {
        return createLtoL(a, b, nullptr, nullptr, parent, nullptr);
    });
}

SymbolCnsLagL* SymbolManager::createLagLFromSelection(PrincipleElement* parent) {
    return fromSelection(*this, firstSelectedLine(0), firstSelectedLine(1), [&](SymbolLine* a, SymbolLine* b) {
        return createLagL(a, b, nullptr, nullptr, parent);
    });
}

SymbolCnsLeqL* SymbolManager::createLeqLFromSelection(PrincipleElement* parent) {
    return fromSelection(*this, firstSelectedLine(0), firstSelectedLine(1), [&](SymbolLine* a, SymbolLine* b) {
        return createLeqL(a, b, nullptr, parent);
    });
}

SymbolCnsVonL* SymbolManager::createVonLFromSelection(PrincipleElement* parent) {
    SymbolLine* line = firstSelectedLine(0);
    if (line == nullptr) {
        // A marked bar offers its axis.
        if (SimpleBar* bar = nthSelectedBar(selection_, 0)) line = bar->axis();
    }
    return fromSelection(*this, firstSelectedPoint(0), line, [&](SymbolPoint* p, SymbolLine* l) {
        return createVonL(p, l, nullptr, parent);
    });
}

// Arcs stand in with their circles where no circle is marked.
SymbolCnsVonC* SymbolManager::createVonCFromSelection(PrincipleElement* parent) {
    SymbolCircle* circle = firstSelectedCircle(0);
    if (circle == nullptr) circle = circleOf(firstSelectedArc(0));
    return fromSelection(*this, firstSelectedPoint(0), circle, [&](SymbolPoint* p, SymbolCircle* c) {
        return createVonC(p, c, nullptr, parent);
    });
}

SymbolCnsLtgC* SymbolManager::createLtgCFromSelection(PrincipleElement* parent) {
    SymbolCircle* circle = firstSelectedCircle(0);
    if (circle == nullptr) circle = circleOf(firstSelectedArc(0));
    return fromSelection(*this, firstSelectedLine(0), circle, [&](SymbolLine* l, SymbolCircle* c) {
        return createLtgC(l, c, nullptr, parent);
    });
}

SymbolCnsCtgC* SymbolManager::createCtgCFromSelection(PrincipleElement* parent) {
    // Circles come first; arcs stand in with their circles, the second arc only when the first
    // one already gave operand 1.
    SymbolCircle* c1 = firstSelectedCircle(0);
    const bool firstFromArc = c1 == nullptr;
    if (firstFromArc) c1 = circleOf(firstSelectedArc(0));
    SymbolCircle* c2 = firstSelectedCircle(1);
    if (c2 == nullptr) c2 = circleOf(firstSelectedArc(firstFromArc ? 1 : 0));
    return fromSelection(*this, c1, c2, [&](SymbolCircle* a, SymbolCircle* b) {
        return createCtgC(a, b, nullptr, parent);
    });
}
