// tests/fuzz/attribute_line_fuzz.cpp
//
// Fuzzes the attribute lines of a command script addressed to the drawing
// ("SetAttributes $DrawAssistant BarLineWidth 0.02 ..."): each input line is split into words
// as the command reader does and handed to DrawAssistant::parseAttribute. The lines the drawing
// then writes for itself must read back into the same lines: a script saved once stays fixed.
#include "drawing/AttributeList.h"
#include "drawing/DrawAssistant.h"
#include "FuzzText.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

using kelo::fuzz::words;

// Each line's words without the leading command word, as the command reader passes them on.
void readLines(DrawAssistant& drawing, const std::string& text, bool dropCommandWord) {
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> w = words(line);
        if (dropCommandWord && !w.empty()) w.erase(w.begin());
        AttributeList list(w);
        drawing.parseAttribute(list);
    }
}

std::string writtenLines(DrawAssistant& drawing) {
    return kelo::fuzz::writtenBy([&drawing](FILE* out) { drawing.writeAttributeCommands(out); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    DrawAssistant fromInput;
    readLines(fromInput, std::string(reinterpret_cast<const char*>(data), size), false);
    const std::string saved = writtenLines(fromInput);

    DrawAssistant fromSaved;
    readLines(fromSaved, saved, true);
    const std::string savedAgain = writtenLines(fromSaved);
    if (savedAgain != saved) {
        std::fprintf(stderr, "written:\n%sread back and written again:\n%s", saved.c_str(),
                     savedAgain.c_str());
        std::abort();
    }
    return 0;
}
