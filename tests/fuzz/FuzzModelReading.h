// tests/fuzz/FuzzModelReading.h
//
// The set-up every fuzz target that reads model files shares, for its LLVMFuzzerInitialize.
#pragma once

#include "model/XMLHandler.h"
#include "model/extras/ShapeScript.h"

#include <xercesc/util/PlatformUtils.hpp>

#include <chrono>

namespace kelo::fuzz {

// Holds the XML library open, so that each reader's own start and end of it is cheap; the
// schemas come from the source tree; shape scripts run under a short time limit and the scripts
// of one read under a short budget, so looping scripts cost little. Needs KELO_SOURCE_DIR.
inline void prepareModelReading() {
    xercesc::XMLPlatformUtils::Initialize();
    VARNSDK::XMLHandler::setDefaultSchemaDirectory(KELO_SOURCE_DIR "/model/schema");
    VARNSDK::SHAPES::setScriptTimeLimit(std::chrono::milliseconds(20));
    VARNSDK::SHAPES::setScriptReadBudget(std::chrono::milliseconds(100));
}

}  // namespace kelo::fuzz
