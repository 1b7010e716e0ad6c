// symbols/SymbolManagerContour.cpp
//
// The contour tool of the shape-picking mode and the contour operations the shape commands use.
// Every left click ends one piece of the open SimpleShape and starts the next one where the
// click was; the right button only changes the kind of the next piece. The pieces are made by
// the ordinary two-click steps, whose open step the tool re-opens after each piece.

#include "symbols/SymbolManager.h"

#include "drawing/DrawAssistant.h"
#include "elements/PrincipleElement.h"
#include "elements/PureShape.h"
#include "elements/SimpleBar.h"
#include "elements/SimpleShape.h"
#include "elements/SymbolArc.h"
#include "elements/SymbolParam.h"
#include "elements/SymbolPoint.h"
#include "network/cnContext.h"

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <string>

namespace {

constexpr double kHalfPi = 1.5707963267948966;

// The piece kinds of the shape-picking mode, as effective types.
constexpr int kFreeBar = 4;
constexpr int kDirectedBar = 5;
constexpr int kArc = 6;
constexpr int kBoundArc = 7;
constexpr int kSweepArc = 8;
constexpr int kPlainBar = 14;   // the bar tool's own type, taken as a free bar

// The preview kinds the directed bar and the arcs read back from the newest piece.
constexpr int kPreviewAfterBar = 14;
constexpr int kPreviewAfterArc = 6;

}  // namespace

SimpleShape* SymbolManager::openSimpleShape() const {
    return static_cast<SimpleShape*>(openSimpleShape_);
}

void SymbolManager::shapePick(double x, double y, PrincipleElement* parent) {
    std::printf("genShape pick with butNum = %d\n", lastButton_);

    // The middle button closes like a click on the start, and counts as a left click.
    bool close = false;
    if (lastButton_ == 2) {
        lastButton_ = 1;
        close = true;
        if (!openSimpleShape_) return;
    }
    if (SimpleShape* shape = openSimpleShape())
        if (!pickingDisabled_ && shape->isHit(x, y)) close = true;

    // Any other button cycles the kind of the next piece; the preview shows the new kind.
    if (lastButton_ != 1) {
        drawRubberBand();
        if (cursorShapes_.size() > 0)
            cursorShapes_.setCurrent((cursorShapes_.current() + 1) % cursorShapes_.size());
        if (drawAssistant_) drawAssistant_->setCursor(currentCursorShape());
        computeEffectiveType();
        drawRubberBand();
        return;
    }

    // The kind just used leads the cycle from now on and stays selected.
    cursorShapes_.moveToFront(cursorShapes_.current());

    if (!openSimpleShape_) {
        openSimpleShape_ = nextShapeName_.empty()
                               ? new SimpleShape(x, y, this, parent)
                               : new SimpleShape(x, y, nextShapeName_.c_str(), this, parent);
        nextShapeName_.clear();
    }
    SimpleShape* shape = openSimpleShape();
    if (close) {
        shape->referencePosition(x, y);
        deselectAll();
    }

    makeContourPiece(x, y, shape);

    if (!close) {
        rubberStartX_ = rubberEndX_;
        rubberStartY_ = rubberEndY_;
        creationStepOpen_ = 1;
        previewPending_ = 1;
        rubberEndX_ = x;
        rubberEndY_ = y;
        return;
    }
    shape->close();
    openSimpleShape_ = nullptr;
}

// The steps make their pieces with the shape as parent, so the shape alone writes them. A step
// that only opened (the contour's first click) makes nothing.
void SymbolManager::makeContourPiece(double x, double y, SimpleShape* shape) {
    SimpleBar* bar = nullptr;
    SymbolArc* arc = nullptr;
    // The name and join given for the piece this press ends apply to it alone.
    const std::string pieceName = nextPieceName_;
    const bool smooth = nextPieceSmooth_;
    const char* name = pieceName.empty() ? nullptr : pieceName.c_str();
    switch (effectiveType_) {
    case kFreeBar:
    case kPlainBar:
        bar = createBarAtClick(x, y, 0, shape, name);
        break;
    case kDirectedBar:
        bar = createDirectedBarAtClick(x, y, 0, shape, name);
        break;
    case kArc:
    case kBoundArc:
        createArcAtClick(x, y, 0, shape, arc, bar, name);
        break;
    case kSweepArc:
        createSweepArcAtClick(x, y, arcSweep_, 0, shape, arc, bar, name);
        break;
    default:
        return;
    }
    if (!bar && !arc) return;
    nextPieceName_.clear();
    nextPieceSmooth_ = false;

    // A point waiting to be tied to the contour lies at the new piece's start; tied through the
    // shape, the shape's saved lines name it.
    if (contourJoinPoint_) {
        shape->joinPoint(dynamic_cast<SymbolPoint*>(contourJoinPoint_));
        contourJoinPoint_ = nullptr;
    }

    if (bar) {
        cnContext* context = solverContext();
        const bool flex = context == nullptr || context->DBG_B_2D_FLEXSHAPELINSEG != 0;
        if (flex) bar->freeLengthAtStart();
        // Only the directed bar is bound; an arc step that fell back to a bar gives a free one.
        shape->addBar(bar, smooth || effectiveType_ == kDirectedBar);
        previewValue_ = bar->angle();
        previewShape_ = kPreviewAfterBar;
        if (effectiveType_ == kDirectedBar && bar->secondPoint()) {
            rubberEndX_ = bar->secondPoint()->x();
            rubberEndY_ = bar->secondPoint()->y();
        }
        return;
    }
    shape->addArc(arc, smooth || effectiveType_ == kBoundArc);
    previewValue_ = arc->angle();
    previewShape_ = kPreviewAfterArc;
}

// The new bar runs from the start S along u = (sin t, -cos t) to the foot of the click on that
// line, S + g u with g = (click - S) . u. With t the previous bar's direction, u is its right
// normal; after an arc t is the end tangent plus pi/2, so u is the tangent itself.
SimpleBar* SymbolManager::createDirectedBarAtClick(double x, double y, int fixed,
                                                   PrincipleElement* parent, const char* name) {
    takePickedPoint(x, y);
    if (!creationStepOpen_) {
        openCreationStep(x, y);
        return nullptr;
    }
    const double t = previewValue_ + (previewShape_ != kPreviewAfterBar ? kHalfPi : 0.0);
    const double ux = std::sin(t);
    const double uy = -std::cos(t);
    const double g = (x - rubberStartX_) * ux + (y - rubberStartY_) * uy;
    SimpleBar* bar = createBar(rubberStartX_, rubberStartY_, rubberStartX_ + g * ux,
                               rubberStartY_ + g * uy, fixed, name, parent);
    if (bar) {
        if (auto* p = dynamic_cast<SymbolPoint*>(stepFirstPoint_)) p->connect(bar->firstPoint());
        if (auto* p = dynamic_cast<SymbolPoint*>(stepSecondPoint_)) p->connect(bar->secondPoint());
    }
    stepFirstPoint_ = nullptr;
    stepSecondPoint_ = nullptr;
    creationStepOpen_ = 0;
    return bar;
}

// The press ends the newest piece at the point's position; the point is then tied to the end
// of that piece, which is where the next piece starts. Before the first piece there is no end
// yet: the point waits until the first piece is made and is tied to its start.
bool SymbolManager::addContourSegment(SymbolPoint* point) {
    if (!point) return false;
    const double x = point->x();
    const double y = point->y();
    handleDown(x, y, 1);
    handleUp(x, y, 1);
    SimpleShape* shape = openSimpleShape();
    if (!shape) return false;
    if (shape->newestLink()) {
        shape->joinPoint(point);
        return false;
    }
    if (contourJoinPoint_) std::printf("NO generatedPt in currShape\n");
    contourJoinPoint_ = point;
    return false;
}

void SymbolManager::describeNextPiece(const char* name, bool smooth) {
    nextPieceName_ = name ? name : "";
    nextPieceSmooth_ = smooth;
}

bool SymbolManager::endSimpleShapeOpen(double x, double y) {
    if (!openSimpleShape()) return false;
    handleDown(x, y, 1);
    handleUp(x, y, 1);
    // The press opened the step of a next piece, which is never made.
    creationStepOpen_ = 0;
    openSimpleShape_ = nullptr;
    return true;
}

bool SymbolManager::addContourCorner(SymbolPoint* point, double radius, double style, bool given) {
    PureShape* shape = openPureShape();
    if (!shape) return false;
    shape->addCorner(point, radius, style, given);
    return true;
}
