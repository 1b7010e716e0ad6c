// tests/model/extras/WrittenSection.h
//
// Writes a Mechanism under our namespaces, has xmllint judge the file against our schema when
// it is installed, and gives one section of it with the printer's line breaks and indentation
// taken out, so a test can compare the section with one line of expected text.
#pragma once

#include "model/Mechanism.h"
#include "model/ModelNamespaces.h"
#include "support/ModelSchemaCheck.h"
#include "support/Scratch.h"

#include <gtest/gtest.h>

#include <string>

namespace kelo::test {

inline std::string writtenSection(VARNSDK::Mechanism& mechanism, const std::string& tag, bool lenient = false,
                                  const std::string& file = "out.zvkm") {
    mechanism.setStringField(VARNSDK::kMechanismNamespace);
    mechanism.setSchemaLocation(std::string(VARNSDK::kMechanismNamespace) + " " + VARNSDK::kMechanismSchemaFile);
    EXPECT_EQ(mechanism.writeFile(file, lenient), 0);
    expectSchemaValid(file);
    std::string text;
    for (const std::string& line : splitLines(readFile(file))) {
        const std::string::size_type start = line.find_first_not_of(' ');
        if (start != std::string::npos) text += line.substr(start);
    }
    const std::string::size_type begin = text.find("<" + tag);
    const std::string::size_type end = text.find("</" + tag + ">");
    if (begin == std::string::npos || end == std::string::npos) return text;
    return text.substr(begin, end + tag.size() + 3 - begin);
}

}  // namespace kelo::test
