// tests/support/ModelSchemaCheck.h
//
// An outside judge of the model files our writers produce: xmllint validates the file against
// the schema set in the source tree, so a writer fault cannot hide behind our own parser.
#pragma once

#include "support/Scratch.h"

#include <gtest/gtest.h>

#include <string>

namespace kelo::test {

// Expects xmllint to accept the file against model/schema/mechanism.xsd (skipped without xmllint).
inline void expectSchemaValid(const std::string& file) {
    if (!haveProgram("xmllint")) return;
    const ProgramResult check =
        runProgram({"xmllint", "--noout", "--schema", sourcePath("model/schema/mechanism.xsd"), file});
    EXPECT_EQ(check.exitCode, 0) << file << ": " << check.output;
}

}  // namespace kelo::test
