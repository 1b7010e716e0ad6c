// elements/elementTypeCode.h
//
// elementTypeCode: the integer kinds of element shared by the tool buttons, the commander, the
// interactive creation and the picking filter, and the predicate isElementOfType that tells
// whether an element belongs to a kind. Several codes accept no element: they only select an
// interactive creation (a pair of wheels, a four-bar linkage ...).
#pragma once

class PrincipleElement;

enum elementTypeCode : int {
    ETC_param = 0,
    ETC_point = 1,
    ETC_line = 2,
    ETC_circle = 3,
    ETC_barOrForce = 4,
    ETC_bar = 5,
    ETC_arcTangent = 6,
    ETC_arcThreePoints = 7,
    ETC_arcSweep = 8,
    ETC_pointOrLine = 9,
    ETC_pointOrCircle = 10,
    ETC_lineOrCircle = 11,
    ETC_simpleShape = 12,
    ETC_none13 = 13,
    ETC_barTool = 14,
    ETC_barChain = 15,
    ETC_swivelJoint = 16,
    ETC_fixedSwivelJoint = 17,
    ETC_slidingSwivelJoint = 18,
    ETC_slidingJoint = 19,
    ETC_rigidJoint = 20,
    ETC_fixedSlidingJoint = 21,
    ETC_segmentOrWheel = 24,
    ETC_spring = 25,
    ETC_piezoStick = 27,
    ETC_genevaDrive = 29,
    ETC_wheel = 30,
    ETC_wheelPair = 31,
    ETC_doubleLever = 33,
    ETC_jointAny = 38,
    ETC_wheelBarOrPoint = 39,
    ETC_fourBar = 40,
    ETC_cnsVtoV = 41,
    ETC_cnsVslV = 42,
    ETC_cnsVeqV = 43,
    ETC_cnsLtoL = 44,
    ETC_cnsLagL = 45,
    ETC_cnsLeqL = 46,
    ETC_cnsVonL = 47,
    ETC_cnsVonC = 48,
    ETC_cnsLtgC = 49,
    ETC_cnsCtgC = 50,
    ETC_geometricConstraint = 51,
    ETC_notGeometricConstraint = 52,
    ETC_any = 53,
};

// Whether the element (never null) is of the kind, by its run-time class (derived classes
// count). Codes outside 0..53 accept nothing.
bool isElementOfType(const PrincipleElement* element, int code);
