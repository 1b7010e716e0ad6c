// commands/mdlCmdErrorManager.h
//
// mdlCmdErrorManager: the error texts of the commander's interpreter: the interpreter's own
// codes, then the model commands' codes 100 to 152 (and the few added beside them) and the
// plan-definition codes 300 to 311. The texts are English in both editions and never
// translated; code 133 holds the Latin-1 byte 0xB4.
#pragma once

#include "commands/CmdStrManager.h"

// Model codes the commands set by name.
enum mdlCmdErrorCodeValue : int {
    MEC_errorReadingPoint = 100,
    MEC_errorReadingX = 104,
    MEC_errorReadingY = 105,
    MEC_unknownPoint1 = 106,
    MEC_unknownPoint2 = 107,
    MEC_unknownBar = 108,
    MEC_errorReadingAngle = 109,
    MEC_alreadyInShapeMode = 110,
    MEC_mustBeInShapeMode = 111,
    MEC_errorReadingDistance = 112,
    MEC_errorReadingSlope = 113,
    MEC_errorReadingAngleValue = 114,
    MEC_errorReadingParamValue = 115,
    MEC_unknownLine1 = 116,
    MEC_unknownLine2 = 117,
    MEC_unknownCircle1 = 118,
    MEC_unknownCircle2 = 119,
    MEC_errorReadingRadius = 120,
    MEC_errorReadingModifier = 121,
    MEC_lnEqY = 122,
    MEC_lnEqM = 123,
    MEC_lnEqX = 124,
    MEC_lnEqN = 125,
    MEC_lnEqSymbol = 126,
    MEC_noThenKeyword = 127,
    MEC_unknownCondition = 128,
    MEC_unknownConstraint = 129,
    MEC_noConditions = 130,
    MEC_noConstraints = 131,
    MEC_condCnssFailed = 132,
    MEC_cannotConnect = 133,
    MEC_pathParameter = 134,
    MEC_unknownFileType = 135,
    MEC_errorReadingParamId = 136,
    MEC_dataAfterId = 137,
    MEC_unknownActionMode = 138,
    MEC_sinS = 139,
    MEC_sinA = 140,
    MEC_cosC = 141,
    MEC_cosA = 142,
    MEC_absU = 143,
    MEC_absS = 144,
    MEC_fileNameNeeded = 148,
    MEC_unknownWheel = 149,
    MEC_unknownActionId = 150,
    MEC_mustBeInContourMode = 151,
    MEC_unknownPoint3 = 152,
    // Failures that would otherwise leave "no error" in the report.
    MEC_badSide = 160,            // XHS: side word other than R or L
    MEC_notCreated = 161,         // a factory made no element
    MEC_fixRefused = 162,         // Fix, Unfix, SetPoint2: the element or the solver refused
    MEC_attributeRefused = 163,   // SetAttributes: the target refused a value
    MEC_unknownSwitch = 164,      // SetSwitchTo: no switch of that name
    MEC_notAvailable = 165,       // the drawing has no solver for the command
    MEC_notConsistent = 166,      // Calc: the solver could not make the drawing consistent
    MEC_endlessAnimation = 167,   // Anim: only a stop request would end it, and none can come
    MEC_cannotOptimize = 168,     // Optimize: a bad size or period, a role missing, drive refused
    MEC_noForcePlan = 169,        // Test 0: the force plan program failed or wrote nothing
    MEC_notWhollySaved = 170,     // SaveModel: an element could not be written readably
    // A file opened to be written whole could not be (a full disk); it keeps its old bytes. Or
    // the rows of the position protocol could not be written; the rows before them stay.
    // A file that cannot be opened at all stays CEC_cannotOpenFile (8).
    MEC_notWritten = 171,
    MEC_lineHoldsNul = 172,       // a line read holds a NUL byte: refused, never run cut short
    // Anim -pt, -pl: a row of the file is no row of numbers; the file and its line go to stderr.
    MEC_animationFileUnreadable = 174,
};

class mdlCmdErrorManager : public CmdErrorManager {
public:
    ~mdlCmdErrorManager() override = default;
    // The base text when it has one, else the model and plan texts; "" for any other code.
    const char* errorText(int code) const override;
};
