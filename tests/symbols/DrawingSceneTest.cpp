// tests/symbols/DrawingSceneTest.cpp
//
// One whole drawing — a parameter, a fixed point, a point with a fixed direction, a line, a
// circle, a fixed segment and an arc — saved as text and compared with the script written out by
// hand, drawn into an EPS file that ghostscript must accept, and picked element by element; and
// the standard symbols of a new document and of one emptied by clear.
#include "drawing/DA_eps.h"
#include "drawing/RecordingDrawAssistant.h"
#include "elements/SymbolArc.h"
#include "elements/SymbolCircle.h"
#include "elements/SymbolLine.h"
#include "elements/SymbolLineSeg.h"
#include "elements/SymbolParam.h"
#include "elements/SymbolPoint.h"
#include "support/Scratch.h"
#include "symbols/SymbolManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

using kelo::test::haveProgram;
using kelo::test::readFile;
using kelo::test::runProgram;

namespace {

const double kPi = 3.141592653589793;

struct Scene {
    SymbolParam* param;
    SymbolPoint* fixedPoint;
    SymbolPoint* directedPoint;
    SymbolLine* line;
    SymbolCircle* circle;
    SymbolLineSeg* segment;
    SymbolArc* arc;
};

// p1 = 2.5; A at the origin, fixed; B at (3, 4) held to a direction of 30 degrees; L at distance
// 2 from the origin with angle 45 degrees (foot (sqrt 2, -sqrt 2)); C round (5, 1) with radius 1.5
// in colour 3; S from (-1, 2) to (2, 6), fixed; the quarter arc round (0, -5), radius 2, from 0
// to pi/2, numbered 1.
Scene buildScene(SymbolManager& doc)
{
    Scene s;
    s.param = new SymbolParam(2.5, "p1", &doc, nullptr);
    s.fixedPoint = new SymbolPoint(0, 0, "A", nullptr, &doc, nullptr);
    s.fixedPoint->setFixed(1);
    s.directedPoint = new SymbolPoint(3, 4, "B", nullptr, &doc, nullptr);
    s.directedPoint->setFixedDirection(kPi / 6);
    s.line = new SymbolLine(2, kPi / 4, "L", &doc, nullptr);
    s.circle = new SymbolCircle(5, 1, 1.5, "C", &doc, nullptr);
    s.circle->setColor(3);
    s.segment = new SymbolLineSeg(-1, 2, 2, 6, "S", &doc, nullptr);
    s.segment->setFixed(1);
    SymbolArc::nextNumber = 1;
    s.arc = new SymbolArc(0, -5, 2, 0, kPi / 2, &doc, nullptr);
    return s;
}

std::string savedText(SymbolManager& doc)
{
    FILE* file = std::fopen("drawing.txt", "w");
    if (file == nullptr)
        return "cannot open drawing.txt";
    doc.writeModelText(file);
    std::fclose(file);
    return readFile("drawing.txt");
}

const std::string kRule = "# ----------------------------------------\n";

// The element block of the scene: registration order (nothing in it names an element registered
// later), a Fix line after each fixed element that is no sub-element, the fixed direction as
// Fix1D in degrees, the arc's angles in radians; sub-elements write nothing.
const std::string kSceneElementLines =
    "Param p1 2.500000\n"
    "Point2 A 0.000000 0.000000\n"
    "Fix A\n"
    "Point2 B 3.000000 4.000000\n"
    "Fix1D B 30.000000\n"
    "Line2 L 1.414214 -1.414214 45.000000\n"
    "Circle2 C 5.000000 1.000000 1.500000\n"
    "LSeg S -1.000000 2.000000 2.000000 6.000000\n"
    "Fix S\n"
    "CN2_Arc arc1 0.000000 -5.000000 2.000000 0.000000 1.570796\n";

// Bar width 0.02 and pick radius 0.1 set by the test; the capture rectangle of a new drawing
// layer is all zero.
const std::string kDrawingLayerLines =
    "SetAttributes $DrawAssistant BarLineWidth 0.020000 VisRadius 0.100000\n"
    "SetAttributes $DrawAssistant CaptureCanvas 0.000000 0.000000 0.000000 0.000000 0 0 0 0\n";

struct SaveCase {
    const char* name;
    bool withDrawingLayer;
    bool withScene;
    std::string expected;
};

const SaveCase kSaveCases[] = {
    {"scene_with_drawing_layer", true, true,
     "\n" + kRule + kSceneElementLines + kRule + "\n" + kDrawingLayerLines +
         "SetAttributes C Color 3\n" + kRule + "\n"},
    {"scene_without_drawing_layer", false, true,
     "\n" + kRule + kSceneElementLines + kRule + "\n" + "SetAttributes C Color 3\n" + kRule + "\n"},
    {"empty_drawing", true, false, "\n" + kRule + kRule + "\n" + kDrawingLayerLines + kRule + "\n"},
};

class DrawingSceneSave : public ::testing::TestWithParam<SaveCase> {};

TEST_P(DrawingSceneSave, WritesTheHandWrittenScriptTwice)
{
    const SaveCase& c = GetParam();
    kelo::test::RecordingDrawAssistant da;
    da.setBarLineWidth(0.02);
    da.setVisRadius(0.1);
    SymbolManager doc;
    if (c.withDrawingLayer)
        doc.setDrawAssistant(&da);
    if (c.withScene)
        buildScene(doc);

    EXPECT_EQ(savedText(doc), c.expected);
    EXPECT_EQ(doc.saveNesting(), 0);
    // The written marks and the save names of the first save must not leak into the second.
    EXPECT_EQ(savedText(doc), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, DrawingSceneSave, ::testing::ValuesIn(kSaveCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Drawn element by element into an EPS file (world -8..8 on 400 x 400 pixels, 25 pixels per
// unit, pick tolerance 0.01 + 5 / 25). Every element that has a drawn shape is picked on it and
// not 80 units away; the parameter draws nothing and is never picked.
TEST(DrawingScene, EpsPassesGhostscriptAndEveryElementIsPickedOnItsShape)
{
    DA_eps eps("scene.eps");   // outlives the document, which returns its text labels to it
    eps.setPixelWindow(0, 400, 400, 0);
    eps.setWorldWindow(-8, 8, -8, 8, 0);
    {
        SymbolManager doc;
        doc.setDrawAssistant(&eps);
        Scene s = buildScene(doc);

        eps.startDrawingScene();
        for (PrElList::Node* n = doc.elements().head(); n; n = n->next)
            if (!n->element->isHidden())
                n->element->draw();
        eps.stopDrawingScene();

        const double r2 = std::sqrt(2.0);
        struct Pick {
            const char* what;
            PrincipleElement* element;
            double x, y;
        };
        const Pick picks[] = {
            {"fixed point", s.fixedPoint, 0, 0},
            {"directed point", s.directedPoint, 3, 4},
            {"line at its foot", s.line, r2, -r2},
            {"line further on", s.line, r2 + 3 / r2, -r2 + 3 / r2},
            {"circle", s.circle, 6.5, 1},
            {"segment middle", s.segment, 0.5, 4},
            {"arc at 45 degrees", s.arc, r2, -5 + r2},
        };
        for (const Pick& p : picks) {
            EXPECT_TRUE(p.element->hitTest(p.x, p.y)) << p.what;
            EXPECT_FALSE(p.element->hitTest(50, -60)) << p.what;
        }
        EXPECT_FALSE(s.param->hitTest(0, 0));
    }

    const std::string eps_text = readFile("scene.eps");
    ASSERT_NE(eps_text.find("%!PS-Adobe"), std::string::npos);
    EXPECT_NE(eps_text.find(" arc"), std::string::npos) << "no circle or arc drawn";
    EXPECT_NE(eps_text.find("lineto"), std::string::npos) << "no line drawn";
    if (!haveProgram("gs"))
        GTEST_SKIP() << "ghostscript is not installed";
    const auto gs = runProgram({"gs", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=nullpage", "scene.eps"});
    EXPECT_EQ(gs.exitCode, 0) << gs.output;
    EXPECT_EQ(gs.output.find("Error"), std::string::npos) << gs.output;
}

// The standard symbols of every drawing, with their values and states: the animation parameter
// shown and free, the horizontal line hidden and fixed, the twelve constants hidden and frozen.
struct StandardSymbol {
    const char* name;
    double value;   // a parameter's value; the line's angle
    int fixed;
    int hidden;
};

const StandardSymbol kStandardSymbols[] = {
    {"Varn_animationParam", 0.0, 0, 0},
    {"horizLine", 0.0, 1, 1},
    {"const0", 0.0, 2, 1},
    {"const1", 1.0, 2, 1},
    {"const2", 2.0, 2, 1},
    {"constM1", -1.0, 2, 1},
    {"constPI", kPi, 2, 1},
    {"constMPI", -kPi, 2, 1},
    {"constPI2", kPi / 2, 2, 1},
    {"constMPI2", -kPi / 2, 2, 1},
    {"constPI4", kPi / 4, 2, 1},
    {"const3PI4", 3 * kPi / 4, 2, 1},
    {"constMPI4", -kPi / 4, 2, 1},
    {"constM3PI4", -3 * kPi / 4, 2, 1},
};

void expectOnlyStandardSymbols(const SymbolManager& doc)
{
    // The standard symbols and the horizontal line's own direction parameter, nothing else.
    std::vector<std::string> expectedNames{"horizLine.dir"};
    for (const StandardSymbol& s : kStandardSymbols)
        expectedNames.push_back(s.name);
    std::vector<std::string> names;
    for (PrElList::Node* n = doc.elements().head(); n; n = n->next)
        names.push_back(n->element->ownName());
    std::sort(expectedNames.begin(), expectedNames.end());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, expectedNames);

    for (const StandardSymbol& s : kStandardSymbols) {
        PrincipleElement* e = doc.findElement(s.name);
        ASSERT_NE(e, nullptr) << s.name;
        EXPECT_TRUE(doc.isStandardSymbol(e)) << s.name;
        EXPECT_EQ(e->isFixed(), s.fixed) << s.name;
        EXPECT_EQ(e->isHidden(), s.hidden) << s.name;
        if (auto* param = dynamic_cast<SymbolParam*>(e)) {
            EXPECT_EQ(param->getValue(), s.value) << s.name;
        } else {
            auto* line = dynamic_cast<SymbolLine*>(e);
            ASSERT_NE(line, nullptr) << s.name;
            EXPECT_EQ(line->getAngle(), s.value);
            EXPECT_EQ(line->getDistance(), 0.0);
        }
    }
    EXPECT_EQ(doc.horizLine(), doc.findElement("horizLine"));
    EXPECT_EQ(doc.animationParam(), doc.findElement("Varn_animationParam"));
    for (int i = 0; i < SymbolManager::kStandardConstantCount; ++i)
        EXPECT_EQ(doc.standardConstant(i), doc.findElement(kStandardSymbols[2 + i].name)) << i;
    SymbolParam* dir = doc.horizLine()->directionParam();
    ASSERT_NE(dir, nullptr);
    EXPECT_EQ(dir->parent(), doc.horizLine());
    EXPECT_NE(dir->isFixed(), 0);
    EXPECT_EQ(dir->getValue(), 0.0);
}

TEST(DrawingScene, NewDocumentHoldsExactlyTheStandardSymbols)
{
    SymbolManager doc;
    expectOnlyStandardSymbols(doc);
}

TEST(DrawingScene, ClearLeavesExactlyTheStandardSymbols)
{
    kelo::test::RecordingDrawAssistant da;
    SymbolManager doc;
    doc.setDrawAssistant(&da);
    buildScene(doc);
    doc.makeConsistent(nullptr);
    doc.clear();
    expectOnlyStandardSymbols(doc);
    EXPECT_TRUE(doc.selection().empty());
}

}  // namespace
