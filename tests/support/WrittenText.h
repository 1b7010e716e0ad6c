// tests/support/WrittenText.h
//
// writtenBy: what a writer puts into a FILE* (a command line, a text save, a trace), as text, so
// that a test compares it with the exact text it expects; commandLineOf: an element's own lines.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

namespace kelo::test {

inline std::string writtenBy(const std::function<void(FILE*)>& write) {
    FILE* file = std::tmpfile();
    if (file == nullptr) return "<no temporary file>";
    write(file);
    std::rewind(file);
    std::string text;
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) text += static_cast<char>(c);
    std::fclose(file);
    return text;
}

// The command line(s) an element writes of itself; answer, when given, gets its result.
template <class Element>
std::string commandLineOf(Element* element, bool* answer = nullptr) {
    return writtenBy([&](FILE* file) {
        const bool ok = element->writeCommand(file);
        if (answer) *answer = ok;
    });
}

}  // namespace kelo::test
