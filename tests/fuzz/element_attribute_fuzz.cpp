// tests/fuzz/element_attribute_fuzz.cpp
//
// Fuzzes the attribute lines of a command script addressed to elements and to the drawing
// ("SetAttributes A Color 3", "SetAttributes $DrawAssistant VisRadius 0.02"): each input line is
// split into words as the command reader does and handed to SymbolManager::setAttributes of a
// small drawing. What the drawing then writes as its attribute block must read back into a
// second, identical drawing as the same block: a script saved once stays fixed.
#include "drawing/AttributeList.h"
#include "drawing/DrawAssistant.h"
#include "elements/SymbolCircle.h"
#include "elements/SymbolLine.h"
#include "elements/SymbolParam.h"
#include "elements/SymbolPoint.h"
#include "symbols/SymbolManager.h"
#include "FuzzText.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using kelo::fuzz::words;

// A drawing with one element of each kind that reads attributes, and a drawing layer.
struct Drawing {
    DrawAssistant layer;
    SymbolManager doc;
    Drawing() {
        doc.setDrawAssistant(&layer);
        new SymbolParam(1.0, "p", &doc, nullptr);
        new SymbolPoint(1.0, 2.0, "A", nullptr, &doc, nullptr);
        new SymbolLine(0.0, 0.0, "l", &doc, nullptr);
        new SymbolCircle(0.0, 0.0, 1.0, "c", &doc, nullptr);
    }
};

// Each line's words, without the leading command word when asked, as the command reader passes
// them on (the target first).
void readLines(Drawing& drawing, const std::string& text, bool dropCommandWord) {
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> w = words(line);
        if (dropCommandWord && !w.empty()) w.erase(w.begin());
        if (w.empty()) continue;
        AttributeList list(w);
        drawing.doc.setAttributes(list);
    }
}

std::string attributeBlock(Drawing& drawing) {
    return kelo::fuzz::writtenBy([&drawing](FILE* out) {
        drawing.layer.writeAttributeCommands(out);
        for (auto* node = drawing.doc.elements().head(); node; node = node->next)
            node->element->writeAttributes(out);
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Drawing fromInput;
    readLines(fromInput, std::string(reinterpret_cast<const char*>(data), size), false);
    const std::string saved = attributeBlock(fromInput);

    Drawing fromSaved;
    readLines(fromSaved, saved, true);
    const std::string savedAgain = attributeBlock(fromSaved);
    if (savedAgain != saved) {
        std::fprintf(stderr, "written:\n%sread back and written again:\n%s", saved.c_str(),
                     savedAgain.c_str());
        std::abort();
    }
    return 0;
}
