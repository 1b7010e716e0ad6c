// elements/elementTypeCode.cpp
//
// isElementOfType: one case per code, each a run-time class test, so derived classes count.
#include "elements/elementTypeCode.h"

#include "elements/ForceArrow.h"
#include "elements/GenevaMec.h"
#include "elements/PiezoStick.h"
#include "elements/PrincipleElement.h"
#include "elements/RigidJoint.h"
#include "elements/SimpleBar.h"
#include "elements/SimpleShape.h"
#include "elements/SimpleSpring.h"
#include "elements/SlidingJoint.h"
#include "elements/SymbolCnsDimensions.h"
#include "elements/SymbolCnsGeometric.h"
#include "elements/SwivelJoint.h"
#include "elements/SymbolArc.h"
#include "elements/SymbolCircle.h"
#include "elements/SymbolLine.h"
#include "elements/SymbolLineSeg.h"
#include "elements/SymbolParam.h"
#include "elements/SymbolPoint.h"
#include "elements/Wheel.h"

namespace {

// Sorts elements into the integer kinds used for picking and creation by testing their run-time
// class and changing nothing. The switch in isElementOfType maps a code to one or more calls of
// this helper, and the constraint codes 51 and 52 share one class list, so they stay exact
// opposites. The cast needs the full definition of T, so a new class needs its header included
// above. A null element fails each class test.
template <class T> bool is(const PrincipleElement* element) {
    return dynamic_cast<const T*>(element) != nullptr;
}

// The geometric constraints and the hint (not the parameter relations).
bool isGeometricConstraint(const PrincipleElement* e) {
    // Ten of these classes also have a code of their own, 41 to 50; SymbolHintXHS has none and is
    // matched here as part of the group. A new constraint class must be added here too, or code 52
    // will accept it.
    return is<SymbolCnsVeqV>(e) || is<SymbolHintXHS>(e) || is<SymbolCnsVonL>(e) ||
           is<SymbolCnsVonC>(e) || is<SymbolCnsVtoV>(e) || is<SymbolCnsVslV>(e) ||
           is<SymbolCnsLagL>(e) || is<SymbolCnsLtgC>(e) || is<SymbolCnsLtoL>(e) ||
           is<SymbolCnsLeqL>(e) || is<SymbolCnsCtgC>(e);
}

}  // namespace

// Kinds overlap, so this answers one question about an element and does not classify it: a Wheel
// passes for 24, 30 and 39, and also for 52 and 53.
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
    // The three codes differ as requests but share one class test, so a match does not tell which
    // kind of arc it is.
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
        return is<Wheel>(element) || is<SymbolLineSeg>(element);
    case ETC_wheelBarOrPoint:
        return is<Wheel>(element) || is<SimpleBar>(element) || is<SymbolPoint>(element);
    case ETC_barOrForce:
        return is<SimpleBar>(element) || is<ForceArrow>(element);
    case ETC_bar:
    case ETC_barTool:
    case ETC_barChain:
        return is<SimpleBar>(element);
    case ETC_swivelJoint:
    case ETC_fixedSwivelJoint:
    case ETC_slidingSwivelJoint:
        return is<SwivelJoint>(element);
    case ETC_slidingJoint:
    case ETC_fixedSlidingJoint:
        return is<SlidingJoint>(element);
    case ETC_rigidJoint:
        return is<RigidJoint>(element);
    // RigidJoint is not tested here; code 20 asks for it.
    case ETC_jointAny:
        return is<SwivelJoint>(element) || is<SlidingJoint>(element);
    case ETC_cnsVtoV:
        return is<SymbolCnsVtoV>(element);
    case ETC_cnsVslV:
        return is<SymbolCnsVslV>(element);
    case ETC_cnsVeqV:
        return is<SymbolCnsVeqV>(element);
    case ETC_cnsLtoL:
        return is<SymbolCnsLtoL>(element);
    case ETC_cnsLagL:
        return is<SymbolCnsLagL>(element);
    case ETC_cnsLeqL:
        return is<SymbolCnsLeqL>(element);
    case ETC_cnsVonL:
        return is<SymbolCnsVonL>(element);
    case ETC_cnsVonC:
        return is<SymbolCnsVonC>(element);
    case ETC_cnsLtgC:
        return is<SymbolCnsLtgC>(element);
    case ETC_cnsCtgC:
        return is<SymbolCnsCtgC>(element);
    case ETC_geometricConstraint:
        return isGeometricConstraint(element);
    // Accepts whatever the list above rejects, so points, bars and parameters pass, and so would
    // null.
    case ETC_notGeometricConstraint:
        return !isGeometricConstraint(element);
    case ETC_any:
        return true;

    case ETC_simpleShape:
        return is<SimpleShape>(element);
    case ETC_spring:
        return is<SimpleSpring>(element);
    case ETC_piezoStick:
        return is<PiezoStick>(element);
    case ETC_genevaDrive:
        return is<GenevaMec>(element);
    case ETC_wheel:
        return is<Wheel>(element);

    // Creation types only (13, 22, 23, 26, 28, 31 to 37, 40) and codes out of range.
    default:
        // The switch is on a plain int, so an enumerator added without a case ends here and
        // matches nothing, as ETC_wheelPair (31) does.
        return false;
    }
}
