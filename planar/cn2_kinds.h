// planar/cn2_kinds.h
//
// The element kind codes and constraint codes of the planar network, and the tolerances its
// constraints judge with. Kind codes continue the network core's (cnElementKind); the evaluator
// choice sorts constraints by their constraint code, so both numberings are fixed.
#pragma once

#include "network/graph/cn_constr.h"

enum cn2ElementKind {
    cnKindCn2Pt = 14,
    cnKindCn2Line = 15,
    cnKindCn2Crcl = 16,
    cnKindCn2Dir = 17,
    cnKindCn2Xhs3Pts = 18,
    cnKindCn2Vtov = 19,
    cnKindCn2Vslv = 20,
    cnKindCn2Vinl = 21,
    cnKindCn2Vinc = 22,
    cnKindCn2Dagd = 23,
    cnKindCn2Ltgc = 24,
    cnKindCn2Ctgc = 25,
    cnKindCn2Lpdl = 26,
};

// Constraint codes of the planar constraints (cn_constr::getCnsCode), after the core's 0-8.
enum cn2ConstraintCode {
    cnCodeXhs3Pts = 9,
    cnCodeVtov = 10,
    cnCodeVinl = 11,
    cnCodeVinc = 12,
    cnCodeDagd = 13,
    cnCodeLtgc = 14,
    cnCodeCtgc = 15,
    cnCodeVslv = 16,
    cnCodeLpdl = 17,
};

// A planar distance residual within this holds (model units); two points closer than this have
// no direction between them. The same value as the network's relation tolerance, so a constraint
// and its recorded check agree; fixed, not a tuning knob.
constexpr double kCn2DistanceTolerance = kRelationEps;
// A planar angle residual within this holds (radians); fixed alongside the distance tolerance.
constexpr double kCn2AngleTolerance = 0.0001;

// An identified line or direction that already has a determined value refuses another value
// that differs by more than this (model units or radians): far below kCn2DistanceTolerance, so
// only round-off of one and the same value passes.
constexpr double kTakeValueMismatch = 1e-10;
