// symbols/SymbolManagerPointer.cpp
//
// Pointer interaction of a drawing: modes and creation types, picking, the selection rectangle,
// panning, the wheel, and the dispatch of a release to the creation step of the current type.
//
// Before editing: the drawing layer calls handleMove before handleDown on a press and
// handleDrag before handleUp on a release, both at the same position; every step here must also
// work without a drawing layer (headless use through the commands).

#include "symbols/SymbolManager.h"

#include "drawing/DrawAssistant.h"
#include "elements/PrincipleElement.h"
#include "elements/SimpleBar.h"
#include "elements/SimpleShape.h"
#include "elements/SwivelJoint.h"
#include "elements/SymbolArc.h"
#include "elements/SymbolLine.h"
#include "elements/SymbolPoint.h"
#include "elements/elementTypeCode.h"
#include "symbols/DialogManager.h"
#include "symbols/IInstructor.h"
#include "symbols/PopUpManager.h"
#include "symbols/SymbolManagerListener.h"

#include <cstdio>
#include <string>
#include <vector>

bool SymbolManager::suppressPickOnRelease = false;

namespace {

constexpr int kLeftButton = 1;
constexpr int kRightButton = 3;
constexpr int kModifierNone = 0;
constexpr int kModifierShift = 1;
constexpr int kModifierCtrl = 2;
constexpr int kModifierAlt = 3;

// Interaction modes that this file names.
constexpr int kModeCreate = 0;
constexpr int kModeCreateOnElement = 1;
constexpr int kModeShapePicking = 2;
constexpr int kModeMarkAndMove = 3;
constexpr int kModeAddToSelection = 4;

// A wheel notch scales the view, the point radius and the bar width by 1 + kWheelStep or
// 1 - kWheelStep, depending on the direction.
constexpr double kWheelStep = 0.2;

const char* const kSelectOrMove = "Select or move.";

// The instruction shown when a creation type is chosen; null shows nothing.
const char* instructionOf(int type) {
    switch (type) {
    case ETC_barTool: return "Select location of first point of bar.";
    case ETC_swivelJoint: return "Select location of swiveljoint.";
    case ETC_fixedSwivelJoint: return "Select location of fix swiveljoint.";
    case ETC_slidingJoint: return "Select location of slidingjoint.";
    case ETC_rigidJoint: return "Select location of rigidjoint.";
    case ETC_fixedSlidingJoint: return "Select location of fix slidingjoint.";
    case ETC_segmentOrWheel: return "Select location of point on object.";
    case ETC_wheel: return "Select the center point of the wheel.";
    case ETC_wheelPair: return "Select first wheel center.";
    case ETC_doubleLever: return "Select first point of double lever.";
    case ETC_fourBar: return "Select location of swiveljoint 1 of the Viergelenk.";
    case ETC_any: return nullptr;
    default: return "No info available.";
    }
}

// The canvas cursor of a creation tool outside mark and move.
int creationCursorOf(int type) {
    switch (type) {
    case ETC_barTool: return 12;
    case ETC_swivelJoint: return 8;
    case ETC_fixedSwivelJoint: return 9;
    case ETC_slidingJoint: return 10;
    case 35: return 8;   // the bar chain
    default: return 11;
    }
}

// The shape-picking cursor code of a creation type; -1 for a type without one.
int shapeCursorOf(int type) {
    switch (type) {
    case ETC_barOrForce: return 3;
    case ETC_bar: return 4;
    case ETC_arcTangent: return 5;
    case ETC_arcThreePoints: return 6;
    case ETC_arcSweep: return 7;
    case ETC_fixedSwivelJoint:
    case 35: return 8;
    default: return -1;
    }
}

// The piece kind a shape-picking cursor code stands for; -1 when it stands for none.
int typeOfShapeCursor(int code) {
    switch (code) {
    case 3: return ETC_barOrForce;
    case 4: return ETC_bar;
    case 5: return ETC_arcTangent;
    case 6: return ETC_arcThreePoints;
    case 7: return ETC_arcSweep;
    default: return -1;
    }
}

// The pick filter of a creation type's step; -1 when the type has no step (and no pick).
int dispatchFilterOf(int type) {
    switch (type) {
    case 19: case 21: case 22: return ETC_barTool;
    case 24: return ETC_segmentOrWheel;
    case 35: return ETC_any;
    case 37: return ETC_wheelBarOrPoint;
    case 44: case 45: case 46: return ETC_line;
    case 47: return ETC_pointOrLine;
    case 48: return ETC_pointOrCircle;
    case 49: return ETC_lineOrCircle;
    case 50: return ETC_circle;
    case 1: case 2: case 3: case 4: case 5: case 6: case 7: case 8: case 13: case 14: case 15:
    case 16: case 17: case 18: case 20: case 25: case 26: case 27: case 29: case 30: case 31:
    case 32: case 33: case 34: case 40: case 41: case 42: case 43:
        return ETC_point;
    default: return -1;
    }
}

// The pick buckets: hits are sorted by the first of these types they have (tested in this
// order), the rest go to a last bucket; the buckets are then joined in kBucketPriority order.
constexpr int kBucketTypes[] = {ETC_swivelJoint, ETC_slidingJoint, ETC_rigidJoint, ETC_point,
                                ETC_barOrForce,  ETC_arcTangent,   ETC_simpleShape};
constexpr int kBucketCount = sizeof kBucketTypes / sizeof kBucketTypes[0] + 1;
// Joints first, then points, bars, arcs and shapes: a joint on a bar is picked before the bar.
constexpr int kBucketPriority[kBucketCount] = {0, 2, 1, 3, 4, 5, 6, 7};

template <class T> T* firstSelectedOf(const PrElList& selection) {
    for (PrElList::Node* n = selection.head(); n; n = n->next)
        if (T* e = dynamic_cast<T*>(n->element)) return e;
    return nullptr;
}

}  // namespace

// ---- modes and creation types ----

void SymbolManager::setMode(int mode) {
    if (stopAnim_ == 0) return;
    chainFirstClick_ = true;
    chainJointPending_ = true;
    if (mode == kModeAddToSelection) {
        addToSelection_ = true;
        mode = kModeMarkAndMove;
        instructor()->showInstruction(kSelectOrMove);
    } else {
        addToSelection_ = false;
        if (mode == kModeMarkAndMove) instructor()->showInstruction(kSelectOrMove);
    }
    interactionMode_ = mode;
    resetCreationState(PrElList());
    if (mode != kModeCreateOnElement) deselectAll();
    if (drawAssistant_) {
        if (mode == kModeShapePicking)
            drawAssistant_->setCursor(currentCursorShape());
        else
            drawAssistant_->resetCursor();
    }
    computeEffectiveType();
    redraw();
    for (SymbolManagerListener* l : listeners_) l->modeChanged(mode);
}

void SymbolManager::setCreationType(int type) {
    if (stopAnim_ == 0) return;
    if (const char* text = instructionOf(type)) instructor()->showInstruction(text);
    if (interactionMode_ == kModeShapePicking) {
        std::printf("sdff\n");
        const int code = shapeCursorOf(type);
        int index = 0;
        if (code >= 0 && cursorShapes_.find(code, index)) cursorShapes_.setCurrent(index);
        creationType_ = type;
        if (drawAssistant_) drawAssistant_->setCursor(currentCursorShape());
    } else {
        resetCreationState(PrElList());
        // The point-on-object tool builds on what is marked, and mark and move keeps it anyway.
        if (interactionMode_ != kModeMarkAndMove && type != ETC_segmentOrWheel) deselectAll();
        creationType_ = type;
        if (drawAssistant_)
            drawAssistant_->setCursor(interactionMode_ == kModeMarkAndMove ? 0 : creationCursorOf(type));
    }
    computeEffectiveType();
    redraw();
    for (SymbolManagerListener* l : listeners_) l->creationTypeChanged(type);
}

void SymbolManager::setModifierState(int state) {
    modifierState_ = state;
    if (creationType_ == 35 && drawAssistant_)
        drawAssistant_->setCursor(state == kModifierShift ? 9 : state == kModifierCtrl ? 10 : 8);
}

void SymbolManager::computeEffectiveType() {
    effectiveType_ = creationType_;
    if (interactionMode_ != kModeShapePicking) return;
    const int pieceType = typeOfShapeCursor(currentCursorShape());
    if (pieceType >= 0) effectiveType_ = pieceType;
}

// ---- pointer events ----

int SymbolManager::handleDown(double x, double y, int button) {
    lastButton_ = button;
    if (stopAnim_ == 0) return 0;
    if (button == kLeftButton && modifierState_ == kModifierShift && interactionMode_ != kModeCreate &&
        interactionMode_ != kModeCreateOnElement) {
        // The selection rectangle uses the preview of a creation step for its corners.
        if (!creationStepOpen_) {
            rubberStartX_ = rubberEndX_ = x;
            rubberStartY_ = rubberEndY_ = y;
            creationStepOpen_ = 1;
            previewPending_ = 1;
        }
        rectangleSelecting_ = true;
        return 0;
    }
    if (creationStepOpen_) {
        moveRubberBand(x, y);
        return 0;
    }
    if (modifierState_ == kModifierAlt && !panActive_) {
        panActive_ = true;
        panRefX_ = x;
        panRefY_ = y;
        return 0;
    }
    suppressPickOnRelease = false;
    pressX_ = x;
    pressY_ = y;
    pressPending_ = 1;
    return 0;
}

int SymbolManager::handleMove(double x, double y, int button) {
    lastButton_ = button;
    if (stopAnim_ != 0) moveRubberBand(x, y);
    return 0;
}

int SymbolManager::handleUp(double x, double y, int button) {
    lastButton_ = button;
    pressPending_ = 0;
    if (rectangleSelecting_) {
        drawRubberBand();   // erases it: the preview is drawn in XOR
        creationStepOpen_ = 0;
        rectangleSelecting_ = false;
        selectInRectangle(rubberStartX_, rubberStartY_, rubberEndX_, rubberEndY_);
        redraw();
        return 0;
    }
    if (addToSelection_)
        for (SymbolManagerListener* l : listeners_) l->releasedWhileAdding();
    if (panActive_) {
        panActive_ = false;
        return 0;
    }
    if (stopAnim_ == 0) {
        stopAnim_ = 1;   // the running animation loop sees it and ends
        return 0;
    }
    if (endDrag()) return 0;

    switch (interactionMode_) {
    case kModeCreate:
    case kModeCreateOnElement:
        if (button == kLeftButton)
            creationDispatch(x, y);
        else
            pickAt(x, y, creationType_);
        break;
    case kModeShapePicking:
        pickAt(x, y, ETC_point);
        shapePick(x, y, nullptr);
        break;
    case kModeMarkAndMove:
        if (!suppressPickOnRelease) pickAt(x, y, creationType_);
        break;
    case 5:
        pickAt(x, y, creationType_);
        if (!selection_.empty()) {
            for (PrElList::Node* n = selection_.head(); n; n = n->next) n->element->showHide(0);
            deselectAll();
        }
        break;
    case 6:
        pickAt(x, y, creationType_);
        removeElement(firstSelectedOfCreationKind());
        break;
    case 8:
        // The clicked line turns; a click on a bar turns the bar's axis.
        pickAt(x, y, ETC_line);
        if (SymbolLine* line = firstSelectedLine(0)) {
            animateLine(line, false, true);
        } else {
            pickAt(x, y, ETC_barTool);
            if (SimpleBar* bar = firstSelectedOf<SimpleBar>(selection_))
                animateLine(bar->axis(), false, true);
        }
        break;
    case 9:
        pickAt(x, y, creationType_);
        if (!selection_.empty()) {
            for (PrElList::Node* n = selection_.head(); n; n = n->next) n->element->toggleFixed();
            deselectAll();
        }
        break;
    case 10:
        pickAt(x, y, ETC_point);
        if (SymbolPoint* p = firstSelectedPoint(0)) {
            p->showPath(2);
            deselect(p);
        }
        break;
    case 11:
    case 12:
    case 13:
        pickAt(x, y, ETC_point);
        if (SymbolPoint* p = firstSelectedPoint(0)) {
            for (SymbolManagerListener* l : listeners_) {
                if (interactionMode_ == 11) l->pointChosenThird(p);
                else if (interactionMode_ == 12) l->pointChosenFirst(p);
                else l->pointChosenSecond(p);
            }
            deselect(p);
        }
        break;
    default:
        break;
    }

    if (creationStepOpen_) moveRubberBand(x, y);
    redraw();
    pathMarkerParam_ = -1.0;
    return 0;
}

int SymbolManager::handleWheel(double, double, int delta) {
    const double s = delta >= 0 ? 1.0 : -1.0;
    if (drawAssistant_) {
        if (modifierState_ == kModifierShift) {
            drawAssistant_->setVisRadius(drawAssistant_->getVisRadius() * (1.0 + kWheelStep * s));
            drawAssistant_->setBarLineWidth(drawAssistant_->getBarLineWidth() * (1.0 + kWheelStep * s));
        } else {
            // Each bound moves outward by kWheelStep times the half extent of its axis, so the
            // window grows about its centre; the pointer position is not used.
            double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
            drawAssistant_->getWorldWindow(x1, x2, y1, y2);
            const double dx = kWheelStep * s * (x2 - x1) / 2.0;
            const double dy = kWheelStep * s * (y2 - y1) / 2.0;
            drawAssistant_->setWorldWindow(x1 - dx, x2 + dx, y1 - dy, y2 + dy, 0);
        }
    }
    redraw();
    return 0;
}

// ---- picking ----

void SymbolManager::pickAt(double x, double y, int filter) {
    if (filter == ETC_segmentOrWheel && lastButton_ == kRightButton) {
        setCreationType(ETC_any);
        setMode(kModeMarkAndMove);
        return;
    }

    std::vector<PrincipleElement*> buckets[kBucketCount];
    int alreadyMarked = 0;
    // Picking switched off means no hits at all, not only those within a tolerance of 0.
    if (filter != ETC_segmentOrWheel && !pickingDisabled_) {
        for (PrElList::Node* n = elements_.head(); n; n = n->next) {
            PrincipleElement* e = n->element;
            if (e->isHidden() || !isElementOfType(e, filter) || !e->hitTest(x, y)) continue;
            int b = 0;
            while (b < kBucketCount - 1 && !isElementOfType(e, kBucketTypes[b])) ++b;
            buckets[b].push_back(e);
            if (isSelected(e)) ++alreadyMarked;
        }
    }
    if (interactionMode_ == kModeMarkAndMove && modifierState_ != kModifierCtrl) {
        deselectAll();
        rectangleSelecting_ = false;
    }
    std::vector<PrincipleElement*> hits;
    for (int b : kBucketPriority) hits.insert(hits.end(), buckets[b].begin(), buckets[b].end());

    // Marks the first unmarked hit after the marked ones, so that repeated picks on a stack of
    // overlapping elements move the mark down the stack and finally unmark it.
    PrincipleElement* picked = nullptr;
    for (PrincipleElement* e : hits) {
        if (isSelected(e)) {
            deselect(e);
            --alreadyMarked;
        } else if (alreadyMarked == 0) {
            select(e);
            picked = e;
            alreadyMarked = 1;
        }
    }

    PrincipleElement* menuElement = picked;
    std::string status;
    if (picked)
        status = selectionText();
    else if (!hits.empty())
        menuElement = hits.front();
    for (SymbolManagerListener* l : listeners_) l->statusText(status.c_str());

    if (lastButton_ == kRightButton) rightButtonPick(menuElement);
}

void SymbolManager::rightButtonPick(PrincipleElement* element) {
    if (interactionMode_ == kModeMarkAndMove) {
        if (!dialogManager_) return;
        if (modifierState_ == kModifierNone) {
            int sx = 0, sy = 0;
            pressScreenPosition(sx, sy);
            if (!popUpManager_) return;
            popUpManager_->showPopup(element, sx, sy);
            if (popUpManager_->propertiesRequested() && element)
                dialogManager_->showProperties(element, this, sx, sy);
            if (popUpManager_->animateRequested()) doAction(AC_animateMarked);
        } else if (modifierState_ == kModifierShift && element) {
            int sx = 0, sy = 0;
            pressScreenPosition(sx, sy);
            dialogManager_->showProperties(element, this, sx, sy);
        }
        return;
    }
    // The contour tool cycles its piece kind with the right button (shapePick), so shape
    // picking is not left here.
    if (interactionMode_ == kModeShapePicking) return;
    if (creationType_ == 35 && !chainFirstClick_) {
        endChain();
        return;
    }
    setCreationType(ETC_any);
    setMode(kModeMarkAndMove);
}

void SymbolManager::pressScreenPosition(int& sx, int& sy) const {
    sx = sy = 0;
    if (!drawAssistant_) return;
    sx = drawAssistant_->worldToPixelX(pressX_);
    sy = drawAssistant_->worldToPixelY(pressY_);
    drawAssistant_->toScreenCoordinates(sx, sy);
}

PrincipleElement* SymbolManager::firstSelectedOfCreationKind() const {
    switch (creationType_) {
    case 1: case 16: case 17: case 18: case 19: case 21:
        return firstSelectedPoint(0);
    case 2:
        return firstSelectedLine(0);
    case 4: case 5: case 14: case 15:
        return firstSelectedOf<SimpleBar>(selection_);
    case 12:
        return firstSelectedOf<SimpleShape>(selection_);
    case 41: case 42: case 43: case 44: case 45: case 46: case 47: case 48: case 49: case 50:
        return firstSelectedOfType(ETC_any, 0);
    default:
        return nullptr;
    }
}

bool SymbolManager::takePickedPoint(double& x, double& y) {
    SymbolPoint* p = firstSelectedPoint(0);
    if (!p) return false;
    deselect(p);
    return rememberStepPoint(p, x, y);
}

bool SymbolManager::takePickedPointKeepMark(double& x, double& y) {
    SymbolPoint* p = firstSelectedPoint(0);
    if (!p) return false;
    return rememberStepPoint(p, x, y);
}

bool SymbolManager::rememberStepPoint(SymbolPoint* p, double& x, double& y) {
    x = p->x();
    y = p->y();
    if (creationStepOpen_) {
        stepSecondPoint_ = p;
    } else {
        stepFirstPoint_ = p;
        stepSecondPoint_ = nullptr;
    }
    return true;
}

// ---- creation dispatch ----

void SymbolManager::creationDispatch(double x, double y) {
    const int type = creationType_;
    const int filter = dispatchFilterOf(type);
    if (filter < 0) return;
    pickAt(x, y, filter);

    SymbolArc* arc = nullptr;
    SimpleBar* bar = nullptr;
    switch (type) {
    case 1: createPointAtClick(x, y, 0, nullptr); break;
    case 2: createLineAtClick(x, y, 0, nullptr); break;
    case 3: createCircleAtClick(x, y, 0, nullptr); break;
    case 4: case 5: case 14: case 15: createBarAtClick(x, y, type == 15, nullptr); break;
    case 6: case 7: createArcAtClick(x, y, 0, nullptr, arc, bar); break;
    case 8: createSweepArcAtClick(x, y, arcSweep_, 0, nullptr, arc, bar); break;
    case 13: createForceArrowAtClick(x, y, 0, nullptr); break;
    case 16: case 17: case 18: {
        SwivelJoint* joint = createSwivelJointAtClick(x, y, type == 17, nullptr);
        // Only a joint made by this click gets the horizontal guide.
        if (type == 18 && joint) joint->setFixedDirection(0.0);
        break;
    }
    case 19: case 21: case 22: createSlidingJointAtClick(x, y, type == 22, type == 21, nullptr); break;
    case 20: createRigidJointAtClick(x, y, nullptr); break;
    case 24: createPtInLocPolarAtClick(x, y); break;
    case 25: createSpringAtClick(x, y, 0, nullptr); break;
    case 26: createLinearDriverAtClick(x, y, 0, nullptr); break;
    case 27: createPiezoStickAtClick(x, y, 0, nullptr); break;
    case 29: createGenevaMecAtClick(x, y, 0, nullptr); break;
    case 30: createWheelAtClick(x, y, 0, nullptr); break;
    case 31: startWheelPair(x, y); break;
    case 32: createWheelPair(x, y, nullptr); break;
    case 33: startDoubleLever(x, y); break;
    case 34: createDoubleLever(x, y, nullptr); break;
    case 35: createChainStep(x, y); break;
    case 37: connectSelectedBars(); break;
    case 40: createFourBarAtClick(x, y); break;
    case 41: createVtoVFromSelection(nullptr); break;
    case 42: createVslVFromSelection(nullptr); break;
    case 43: createVeqVFromSelection(nullptr); break;
    case 44: createLtoLFromSelection(nullptr); break;
    case 45: createLagLFromSelection(nullptr); break;
    case 46: createLeqLFromSelection(nullptr); break;
    case 47: createVonLFromSelection(nullptr); break;
    case 48: createVonCFromSelection(nullptr); break;
    case 49: createLtgCFromSelection(nullptr); break;
    case 50: createCtgCFromSelection(nullptr); break;
    default: break;
    }
}

// ---- the bar chain ----

void SymbolManager::createChainStep(double x, double y) {
    takePickedPointKeepMark(x, y);
    if (chainFirstClick_) {
        placeChainJoint(x, y, true);
        chainJointPending_ = true;
        redraw();
        chainAnchorX_ = rubberStartX_ = x;
        chainAnchorY_ = rubberStartY_ = y;
        chainFirstClick_ = false;
    } else {
        SymbolPoint* previous = dynamic_cast<SymbolPoint*>(chainLastJoint_);
        SymbolPoint* joint = dynamic_cast<SymbolPoint*>(placeChainJoint(x, y, false));
        // A click that places no new joint (a wheel marked) must not join a joint to itself.
        if (previous && joint && previous != joint) {
            SimpleBar* bar = createBar(previous->x(), previous->y(), joint->x(), joint->y(), 0,
                                       nullptr, nullptr);
            if (bar) {
                joinChainJoint(previous, bar->firstPoint());
                joinChainJoint(joint, bar->secondPoint());
            }
        }
        chainLastJoint_ = joint;
        if (joint) {
            chainAnchorX_ = joint->x();
            chainAnchorY_ = joint->y();
        }
        creationStepOpen_ = 0;
        redraw();
        chainJointPending_ = false;
    }
    creationStepOpen_ = 1;
    previewPending_ = 1;
}

void SymbolManager::joinChainJoint(SymbolPoint* joint, SymbolPoint* barEnd) {
    if (!barEnd) return;
    // A joint that is an end of an existing bar takes an angle relation to the new bar's end;
    // any other joint is connected to it.
    if (dynamic_cast<SimpleBar*>(joint->parent()))
        joint->addAngleRelation(barEnd);
    else
        joint->connect(barEnd);
}

void SymbolManager::endChain() {
    chainFirstClick_ = true;
    creationStepOpen_ = 0;
    deselectAll();
    stepFirstPoint_ = stepSecondPoint_ = nullptr;
    if (chainNewJoint_ && chainJointPending_) {
        PrincipleElement* joint = chainNewJoint_;
        chainNewJoint_ = nullptr;
        if (chainLastJoint_ == joint) chainLastJoint_ = nullptr;
        removeElement(joint);
    }
    redraw();
}
