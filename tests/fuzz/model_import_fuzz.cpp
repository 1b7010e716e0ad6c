// tests/fuzz/model_import_fuzz.cpp
//
// Fuzzes the open of a model file, SymbolManager::importMechanism, on a document that already
// holds a four-bar, a wheel with a rim point and a shape of its own. A refused file leaves the
// document as it was: its text save, its shapes and its file name are unchanged. An opened file
// gives a document that saves as text and exports; an export that writes a file must open again
// and, exported once more, give the same component space, as a save after an open does.
// Shape scripts run under a short time limit here, so a looping script costs little.
#include "FuzzModelReading.h"
#include "FuzzScratch.h"

#include "elements/PtInLocPolar.h"
#include "elements/SimpleBar.h"
#include "elements/SwivelJoint.h"
#include "elements/SymbolCircle.h"
#include "elements/SymbolLine.h"
#include "elements/Wheel.h"
#include "model/Mechanism.h"
#include "model/ModelNamespaces.h"
#include "model/XMLHandler.h"
#include "model/extras/Shape.h"
#include "model/extras/ShapeManager.h"
#include "model/extras/ShapeScript.h"
#include "symbols/SymbolManager.h"

#include "support/ShapeIds.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

[[noreturn]] void fail(const std::string& what, const std::string& detail) {
    std::fprintf(stderr, "model import fuzz: %s\n%s\n", what.c_str(), detail.c_str());
    std::abort();
}

// The drawing as its text save writes it.
std::string textSave(SymbolManager& document, const std::string& name) {
    const std::string path = kelo::fuzz::scratchPath(name);
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) fail("cannot write " + path, "");
    document.writeModelText(out);
    std::fclose(out);
    return fileBytes(path);
}

std::vector<std::string> shapeIds(const SymbolManager& document) {
    return kelo::test::shapeIds(*document.exchangeModel());
}

// The four-bar of buildFourBar, a held wheel with a point on its rim, and one shape.
void populate(SymbolManager& document) {
    SwivelJoint *swj1, *swj2, *swj3, *swj4;
    SimpleBar *bar1, *bar2, *bar3;
    document.buildFourBar(swj1, swj2, swj3, swj4, bar1, bar2, bar3);
    Wheel* wheel = document.createWheel(5, 0, 1, 0.5, 0, "wheel", nullptr);
    wheel->rim()->center()->setFixed(1);
    PtInLocPolar* rim = document.createPtInLocPolar(wheel->rim()->center(), wheel->referenceDirection(), 1, 0.25,
                                                    "wheel.pt2", nullptr);
    rim->setLine(wheel->referenceLine());
    wheel->addPolarDependent(rim);
    document.exchangeModel()->obtainShapeManager()->createShape("wheel.2D.normal", 0.5);
}

// The component space section of a written file. Wheel contacts and gear racks take running
// names ("WheelCnct3") when they are made, so the ids of their connections are left out.
std::string componentSpaces(const std::string& file) {
    const std::string text = fileBytes(file);
    const std::string::size_type begin = text.find("<ComponentSpaces");
    const std::string::size_type end = text.find("</ComponentSpaces>");
    if (begin == std::string::npos || end == std::string::npos) return "";
    static const std::regex kRunningName("(<(WheelConnection|GearRackConnection)[^>]*) id=\"[^\"]*\"");
    return std::regex_replace(text.substr(begin, end - begin), kRunningName, "$1");
}

// The opened document saves as text and exports; a written export opens again and exports
// the same component space.
void saveAfterOpen(SymbolManager& document) {
    textSave(document, "opened.txt");
    const std::string first = kelo::fuzz::scratchPath("first.zvkm");
    std::remove(first.c_str());
    if (!document.exportMechanism(first, 0, false).written) return;

    SymbolManager again;
    if (!again.importMechanism(first, false)) fail("an exported model file does not open:", fileBytes(first));
    textSave(again, "reopened.txt");
    const std::string second = kelo::fuzz::scratchPath("second.zvkm");
    std::remove(second.c_str());
    if (!again.exportMechanism(second, 0, false).written)
        fail("an exported and opened model file does not export:", fileBytes(first));
    if (componentSpaces(second) != componentSpaces(first))
        fail("exported, opened and exported again, a model file changes:", fileBytes(first) + "\n---\n" +
                                                                                 fileBytes(second));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kelo::fuzz::prepareModelReading();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input = kelo::fuzz::writeScratchFile("input.zvkm", data, size);
    SymbolManager document;
    populate(document);
    const std::string savedBefore = textSave(document, "before.txt");
    const std::vector<std::string> shapesBefore = shapeIds(document);
    const std::string nameBefore = document.currentFileName();

    if (document.importMechanism(input, false)) {
        if (document.currentFileName() != input) fail("an opened file is not the current file", input);
        saveAfterOpen(document);
        return 0;
    }
    if (textSave(document, "after.txt") != savedBefore)
        fail("a refused model file changed the drawing:",
             savedBefore + "\n---\n" + fileBytes(kelo::fuzz::scratchPath("after.txt")));
    if (shapeIds(document) != shapesBefore) fail("a refused model file changed the shapes", "");
    if (document.currentFileName() != nameBefore) fail("a refused model file became the current file", "");
    return 0;
}
