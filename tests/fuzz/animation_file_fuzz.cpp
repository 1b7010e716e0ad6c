// tests/fuzz/animation_file_fuzz.cpp
//
// Fuzzes the two animation file readers of the document: the input's first byte picks the first
// and last row of the point table, the rest is the file, given to both readers of a small
// drawing (a parameter that turns a point round a fixed one, and the point). Whatever the file,
// each reader must leave the document idle, and a refused file must leave the drawing unmoved.
#include "drawing/DrawAssistant.h"
#include "elements/SymbolParam.h"
#include "elements/SymbolPoint.h"
#include "symbols/SymbolManager.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// Rows until the screen asks for a stop: a point table may be played round and round until one.
constexpr int kRowsUntilStop = 64;

// A canvas of 400 x 400 pixels showing world x and y -2..2, so the drawing has a scale.
class StoppingScreen : public DrawAssistant {
public:
    SymbolManager* doc = nullptr;
    int rows = 0;
    StoppingScreen() {
        setPixelWindow(0, 399, 399, 0);
        setWorldWindow(-2, 2, -2, 2, 0);
    }
    void flushScreen() override {
        if (++rows % kRowsUntilStop == 0) doc->doAction(AC_stopAnimation);
    }
};

// P at distance 1 from the fixed A, in the direction of the parameter phi.
struct Drawing {
    StoppingScreen screen;
    SymbolManager doc;
    SymbolParam* phi = nullptr;
    SymbolPoint* point = nullptr;
    Drawing() {
        screen.doc = &doc;
        doc.setDrawAssistant(&screen);
        SymbolPoint* a = doc.createPoint(0, 0, 1, "A", nullptr);
        point = doc.createPoint(1, 0, 0, "P", nullptr);
        phi = doc.createParam(0, 0, "phi", nullptr);
        doc.createVtoV(a, point, nullptr, "d", nullptr, nullptr);
        doc.createVslV(a, point, phi, "s", nullptr);
    }
};

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};

std::unique_ptr<FILE, FileCloser> openInput(std::vector<char>& text) {
    // fmemopen refuses a buffer of size 0.
    if (text.empty()) text.push_back(' ');
    return std::unique_ptr<FILE, FileCloser>(fmemopen(text.data(), text.size(), "r"));
}

void checkIdle(const SymbolManager& doc, const char* reader) {
    if (doc.animationRunning() != 0 || doc.stopAnim() != 1) {
        std::fprintf(stderr, "%s left animationRunning %d, stopAnim %d\n", reader,
                     doc.animationRunning(), doc.stopAnim());
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // first and last from -1 to 6: outside the rows, in them, and beyond a short table.
    const int first = (data[0] & 7) - 1;
    const int last = ((data[0] >> 3) & 7) - 1;
    std::vector<char> text(data + 1, data + size);

    Drawing drawing;
    const double phiBefore = drawing.phi->getValue();
    {
        std::vector<char> copy = text;
        auto file = openInput(copy);
        if (!file) std::abort();
        const bool played = drawing.doc.playAnimationFile({drawing.phi}, file.get());
        checkIdle(drawing.doc, "playAnimationFile");
        if (!played && drawing.phi->getValue() != phiBefore) {
            std::fprintf(stderr, "a refused animation file changed the parameter\n");
            std::abort();
        }
    }

    const double x = drawing.point->x(), y = drawing.point->y();
    auto file = openInput(text);
    if (!file) std::abort();
    const bool played = drawing.doc.readAnimationData(drawing.point, file.get(), first, last);
    checkIdle(drawing.doc, "readAnimationData");
    if (!played && (drawing.point->x() != x || drawing.point->y() != y)) {
        std::fprintf(stderr, "a refused point-data file moved the point\n");
        std::abort();
    }
    return 0;
}
