// symbols/PlanDefinitionCodes.h
//
// The codes with which the document refuses a step of a recorded plan's definition; the command
// layer turns them into texts and names the word a refusal is about.
#pragma once

enum PlanDefinitionCode : int {
    kPlanBadName = 300,
    kPlanUnknownName = 301,
    kPlanUnknownKind = 302,
    kPlanNotRecording = 303,
    kPlanStopFirst = 304,
    kPlanStartFirst = 305,
    kPlanTooFewWords = 306,
    kPlanUnknownClient = 307,
    kPlanUnknownSource = 308,
    kPlanClientNotSolved = 309,
    kPlanSourceNotSolved = 310,
    kPlanRefused = 311,
};
