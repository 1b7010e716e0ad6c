// elements/elementTypeCode.cpp
//
// isElementOfType: one case per code, each a run-time class test, so derived classes count.
// The joint, bar, arrow, shape, spring, wheel, Geneva drive, constraint and hint classes later
// join their codes here; until then those cases accept only the classes that already exist.
#include "elements/elementTypeCode.h"

#include "elements/PrincipleElement.h"
#include "elements/SymbolArc.h"
#include "elements/SymbolCircle.h"
#include "elements/SymbolLine.h"
#include "elements/SymbolLineSeg.h"
#include "elements/SymbolParam.h"
#include "elements/SymbolPoint.h"

namespace {

template <class T> bool is(const PrincipleElement* element) {
    return dynamic_cast<const T*>(element) != nullptr;
}

// The geometric constraints and the hint (not the parameter relations).
bool isGeometricConstraint(const PrincipleElement*) { return false; }

}  // namespace

bool isElementOfType(const PrincipleElement* element, int code) {
    switch (code) {
    case ETC_param:
        return is<SymbolParam>(element);
    case ETC_point:
        return is<SymbolPoint>(element);
    case ETC_line:
        return is<SymbolLine>(element);
    case ETC_circle:
        return is<SymbolCircle>(element);
    case ETC_arcTangent:
    case ETC_arcThreePoints:
    case ETC_arcSweep:
        return is<SymbolArc>(element);
    case ETC_pointOrLine:
        return is<SymbolPoint>(element) || is<SymbolLine>(element);
    case ETC_pointOrCircle:
        return is<SymbolPoint>(element) || is<SymbolCircle>(element);
    case ETC_lineOrCircle:
        return is<SymbolLine>(element) || is<SymbolCircle>(element);
    case ETC_segmentOrWheel:
        return is<SymbolLineSeg>(element);
    case ETC_wheelBarOrPoint:
        return is<SymbolPoint>(element);
    case ETC_geometricConstraint:
        return isGeometricConstraint(element);
    case ETC_notGeometricConstraint:
        return !isGeometricConstraint(element);
    case ETC_any:
        return true;

    // Bars, arrows, shapes, joints, springs, piezo sticks, Geneva drives, wheels, constraints.
    case ETC_barOrForce:
    case ETC_bar:
    case ETC_simpleShape:
    case ETC_barTool:
    case ETC_barChain:
    case ETC_swivelJoint:
    case ETC_fixedSwivelJoint:
    case ETC_slidingSwivelJoint:
    case ETC_slidingJoint:
    case ETC_rigidJoint:
    case ETC_fixedSlidingJoint:
    case ETC_spring:
    case ETC_piezoStick:
    case ETC_genevaDrive:
    case ETC_wheel:
    case ETC_jointAny:
    case ETC_cnsVtoV:
    case ETC_cnsVslV:
    case ETC_cnsVeqV:
    case ETC_cnsLtoL:
    case ETC_cnsLagL:
    case ETC_cnsLeqL:
    case ETC_cnsVonL:
    case ETC_cnsVonC:
    case ETC_cnsLtgC:
    case ETC_cnsCtgC:
        return false;

    // Creation types only (13, 22, 23, 26, 28, 31 to 37, 40) and codes out of range.
    default:
        return false;
    }
}
