// tests/drawing/DA_epsTest.cpp
//
// The EPS writer: the exact PostScript of every primitive, the header, the file-name choice and
// the dump through the listener; then ghostscript renders a whole drawing and ImageMagick reads
// the colours back at positions computed from the mapping.
#include "drawing/DA_eps.h"

#include "drawing/InteractManager.h"
#include "drawing/Pi.h"
#include "Rgb8.h"
#include "support/Scratch.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using kelo::test::fileExists;
using kelo::test::readFile;
using kelo::test::runProgram;
using kelo::test::splitLines;

namespace {

const std::string kTrailer = "\nrestore\n\n";

// Pixel window 0..400 with rows growing upwards over the initial world window -1..1 x -1..1:
// pixel = 200 * world + 200 in both directions, so every expected number is a hand calculation.
void useSquareWindow(DA_eps& eps) {
    eps.setPixelWindow(0, 400, 400, 0);
}

// What one primitive writes: the call runs on a fresh writer without a scene (the file opens on
// demand), the scene is stopped, and the trailer that stopDrawingScene adds is cut off.
std::string writtenBy(const std::function<void(DA_eps&)>& draw) {
    DA_eps eps("out.eps");
    useSquareWindow(eps);
    draw(eps);
    eps.stopDrawingScene();
    std::string text = readFile("out.eps");
    if (text.size() >= kTrailer.size() && text.compare(text.size() - kTrailer.size(), kTrailer.size(), kTrailer) == 0)
        text.resize(text.size() - kTrailer.size());
    return text;
}

struct PrimitiveCase {
    const char* name;
    std::function<void(DA_eps&)> draw;
    const char* expected;
};

const PrimitiveCase kPrimitiveCases[] = {
    {"line_in_red", [](DA_eps& e) { e.drawLine(-1, -1, 1, 0.5, DA_red); },
     "1.000 0.000 0.000 setrgbcolor\n1.000 setlinewidth\nnewpath 0 0 moveto 400 300 lineto stroke\n"},
    {"line_colour_0_takes_the_foreground",
     [](DA_eps& e) { e.setFGColor(DA_cyan); e.drawLine(0, 0, 0.5, 0, DA_anyColor); },
     "0.000 1.000 1.000 setrgbcolor\n1.000 setlinewidth\nnewpath 200 200 moveto 300 200 lineto stroke\n"},
    {"line_width_rounds_to_whole_pixels",
     [](DA_eps& e) { e.setLineWidthInPixel(2.6); e.drawLine(0, 0, 0, 1, DA_black); },
     "0.000 0.000 0.000 setrgbcolor\n3.000 setlinewidth\nnewpath 200 200 moveto 200 400 lineto stroke\n"},
    {"line_width_below_one_pixel_is_ignored",
     [](DA_eps& e) { e.setLineWidthInPixel(0.2); e.setLineWidthInPixel(-4); e.drawLine(0, 0, 0, 1, DA_black); },
     "0.000 0.000 0.000 setrgbcolor\n1.000 setlinewidth\nnewpath 200 200 moveto 200 400 lineto stroke\n"},
    {"filled_circle", [](DA_eps& e) { e.drawCircle(0, 0, 0.25, DA_blue, DA_yellow); },
     "newpath 200 200 50 0 360 arc\n0.000 setlinewidth\n1.000 1.000 0.000 setrgbcolor\ngsave fill grestore\n"
     "1.000 setlinewidth\n0.000 0.000 1.000 setrgbcolor\nstroke\n"},
    {"open_circle_in_the_foreground",
     [](DA_eps& e) { e.setFGColor(DA_green); e.drawCircle(0.5, -0.5, 0.1, DA_anyColor, DA_anyColor); },
     "newpath 300 100 20 0 360 arc\n1.000 setlinewidth\n0.000 1.000 0.000 setrgbcolor\nstroke\n"},
    {"circle_with_four_sections",
     [](DA_eps& e) { e.drawCircleWith4Sections(0, 0, 0.5, DA_black, DA_red, DA_white); },
     "0.000 setlinewidth\n1.000 0.000 0.000 setrgbcolor\n"
     "newpath 200 200 100   0  90 arc 200 200 lineto fill\n"
     "newpath 200 200 100 180 270 arc 200 200 lineto fill\n"
     "1.000 1.000 1.000 setrgbcolor\n"
     "newpath 200 200 100  90 180 arc 200 200 lineto fill\n"
     "newpath 200 200 100 270 360 arc 200 200 lineto fill\n"
     "1.000 setlinewidth\n0.000 0.000 0.000 setrgbcolor\nnewpath 200 200 100   0 360 arc stroke\n"},
    {"triangle_starts_and_ends_at_its_last_point",
     [](DA_eps& e) {
         const double pts[] = {0, 0, 1, 0, 0, 1};
         e.setFGColor(DA_red);
         e.drawPolygon(pts, 3, DA_anyColor);
     },
     "newpath 200 400 moveto\n200 200 lineto\n400 200 lineto\n200 400 lineto\nclosepath\n"
     "0.000 setlinewidth\n1.000 1.000 1.000 setrgbcolor\ngsave fill grestore\n"
     "1.000 setlinewidth\n1.000 0.000 0.000 setrgbcolor\nstroke\n"},
    {"polygon_in_world_takes_the_transform",
     [](DA_eps& e) {
         // Turned by 90 degrees, then moved by (0.5, 0): (0.5, 0) -> (0, 0.5) -> (0.5, 0.5).
         const double pts[] = {0, 0, 0.5, 0};
         e.pushTransform(0.5, 0, 90);
         e.drawPolygonWorld(pts, 2, DA_green);
         e.popTransform();
     },
     "newpath 300 300 moveto\n300 200 lineto\n300 300 lineto\nclosepath\n"
     "0.000 setlinewidth\n0.000 1.000 0.000 setrgbcolor\ngsave fill grestore\n"
     "1.000 setlinewidth\n0.000 0.000 0.000 setrgbcolor\nstroke\n"},
    {"clear_in_the_background_colour",
     [](DA_eps& e) { e.setBGColor(DA_yellow); e.clear(DA_anyColor); },
     "0.000 setlinewidth\n1.000 1.000 0.000 setrgbcolor\n"
     "newpath   0 401 moveto   0   0 lineto 401   0 lineto\n\n        401 401 lineto closepath fill\n"},
    {"clear_in_a_given_colour", [](DA_eps& e) { e.clear(DA_magenta); },
     "0.000 setlinewidth\n1.000 0.000 1.000 setrgbcolor\n"
     "newpath   0 401 moveto   0   0 lineto 401   0 lineto\n\n        401 401 lineto closepath fill\n"},
    {"text_with_parenthesis_is_escaped",
     [](DA_eps& e) { e.setFGColor(DA_blue); e.drawText(0, 0, "neg(p", 5); },
     "\n\n% text\n0.000 0.000 1.000 setrgbcolor\nnewpath 200 200 moveto (neg\\(p) show\n"},
    {"text_cannot_inject_postscript",
     [](DA_eps& e) {
         const char* name = "x) show 0 0 moveto 400 400 lineto stroke (y";
         e.drawText(0.5, 0, name, static_cast<int>(std::strlen(name)));
     },
     "\n\n% text\n0.000 0.000 0.000 setrgbcolor\n"
     "newpath 300 200 moveto (x\\) show 0 0 moveto 400 400 lineto stroke \\(y) show\n"},
    {"text_escapes_backslash_and_unprintable_bytes",
     [](DA_eps& e) { e.drawText(0, 0, "a\\b\n\x80\x7f", 6); },
     "\n\n% text\n0.000 0.000 0.000 setrgbcolor\nnewpath 200 200 moveto (a\\\\b\\012\\200\\177) show\n"},
    {"text_is_cut_to_its_length", [](DA_eps& e) { e.drawText(0, 0, "abcdef", 3); },
     "\n\n% text\n0.000 0.000 0.000 setrgbcolor\nnewpath 200 200 moveto (abc) show\n"},
    {"null_text_is_empty", [](DA_eps& e) { e.drawText(0, 0, nullptr, 4); },
     "\n\n% text\n0.000 0.000 0.000 setrgbcolor\nnewpath 200 200 moveto () show\n"},
    {"label_prints_through_draw_text",
     [](DA_eps& e) {
         DATextLabel* label = e.getTextLabel();
         label->printNumber(3.14159, 0, 0, 0, 0);
         e.returnTextLabel(label);
     },
     "\n\n% text\n0.000 0.000 0.000 setrgbcolor\nnewpath 200 200 moveto ( 3.142) show\n"},
};

void PrintTo(const PrimitiveCase& c, std::ostream* out) { *out << c.name; }

class DA_epsPrimitiveTest : public ::testing::TestWithParam<PrimitiveCase> {};

TEST_P(DA_epsPrimitiveTest, WritesExactPostScript) {
    EXPECT_EQ(writtenBy(GetParam().draw), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, DA_epsPrimitiveTest, ::testing::ValuesIn(kPrimitiveCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Arcs: start = the smaller angle reduced once, end = start + the sweep, in degrees.
// 5.5 rad = 315.127 deg and 7.0 rad = 401.070 deg: the arc runs across 0 deg; reducing both ends
// separately gave 41.070 .. 315.127, its complement.
struct ArcCase {
    const char* name;
    double a1, a2;
    const char* angles;
};

const ArcCase kArcCases[] = {
    {"three_half_pi_to_half_pi", 3 * kPi / 2, kPi / 2, "90.000 270.000"},
    {"across_full_turn", 5.5, 7.0, "315.127 401.070"},
    {"across_full_turn_reversed", 7.0, 5.5, "315.127 401.070"},
    {"across_zero", -0.1, 0.1, "-5.730 5.730"},
    {"across_minus_full_turn", -6.5, -6.0, "-12.423 16.225"},
    {"beyond_one_turn", 2 * kPi + 0.1, 2 * kPi + 0.3, "5.730 17.189"},
};

void PrintTo(const ArcCase& c, std::ostream* out) { *out << c.name; }

class DA_epsArcTest : public ::testing::TestWithParam<ArcCase> {};

TEST_P(DA_epsArcTest, WritesStartAndEndInDegrees) {
    const ArcCase& c = GetParam();
    const std::string text = writtenBy([&](DA_eps& e) {
        e.setFGColor(DA_magenta);
        e.drawArc(0, 0, 0.5, c.a1, c.a2);
    });
    EXPECT_EQ(text, "1.000 setlinewidth\n1.000 0.000 1.000 setrgbcolor\nnewpath 200 200 100 " +
                        std::string(c.angles) + " arc stroke\n");
}

INSTANTIATE_TEST_SUITE_P(Table, DA_epsArcTest, ::testing::ValuesIn(kArcCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DA_epsTest, ArcOfAFullTurnIsACircle) {
    const std::string text = writtenBy([](DA_eps& e) { e.drawArc(0, 0, 0.5, -1, 2 * kPi - 1); });
    EXPECT_EQ(text, "newpath 200 200 100 0 360 arc\n1.000 setlinewidth\n0.000 0.000 0.000 setrgbcolor\nstroke\n");
}

// ---- colours ----

struct ColourCase {
    DA_color code;
    const char* rgb;
    DA_color readBack;
};

const ColourCase kColourCases[] = {
    {DA_white, "1.000 1.000 1.000", DA_white},    {DA_black, "0.000 0.000 0.000", DA_black},
    {DA_red, "1.000 0.000 0.000", DA_red},        {DA_green, "0.000 1.000 0.000", DA_green},
    {DA_blue, "0.000 0.000 1.000", DA_blue},      {DA_yellow, "1.000 1.000 0.000", DA_yellow},
    {DA_cyan, "0.000 1.000 1.000", DA_cyan},      {DA_magenta, "1.000 0.000 1.000", DA_magenta},
    {static_cast<DA_color>(42), "0.000 0.000 0.000", DA_black},
};

void PrintTo(const ColourCase& c, std::ostream* out) { *out << "code " << static_cast<int>(c.code); }

class DA_epsColourTest : public ::testing::TestWithParam<ColourCase> {};

TEST_P(DA_epsColourTest, CodeGivesItsColourAndReadsBack) {
    const ColourCase& c = GetParam();
    const std::string text = writtenBy([&](DA_eps& e) { e.drawLine(0, 0, 1, 1, c.code); });
    EXPECT_EQ(splitLines(text).at(0), std::string(c.rgb) + " setrgbcolor");

    DA_eps eps(nullptr);
    eps.setFGColor(c.code);
    eps.setBGColor(c.code);
    EXPECT_EQ(eps.getFGColor(), c.readBack);
    EXPECT_EQ(eps.getBGColor(), c.readBack);
}

INSTANTIATE_TEST_SUITE_P(Table, DA_epsColourTest, ::testing::ValuesIn(kColourCases),
                         [](const auto& info) { return "code" + std::to_string(static_cast<int>(info.param.code)); });

TEST(DA_epsTest, NewWriterIsBlackOnWhiteAndColourZeroKeepsTheColour) {
    DA_eps eps(nullptr);
    EXPECT_EQ(eps.getFGColor(), DA_black);
    EXPECT_EQ(eps.getBGColor(), DA_white);
    EXPECT_EQ(eps.getLineWidthInPixel(), 1);
    eps.setFGColor(DA_red);
    eps.setFGColor(DA_anyColor);
    eps.setBGColor(DA_anyColor);
    EXPECT_EQ(eps.getFGColor(), DA_red);
    EXPECT_EQ(eps.getBGColor(), DA_white);
}

// ---- header, scenes, files ----

// True when text is prefix followed by a part of the given shape, character by character: 'A' an
// upper-case letter, 'a' a lower-case letter, '9' a digit, '_' a blank or a digit; anything else
// stands for itself.
bool hasShape(const std::string& text, const std::string& prefix, const std::string& shape) {
    if (text.size() != prefix.size() + shape.size() || text.compare(0, prefix.size(), prefix) != 0) return false;
    for (std::size_t i = 0; i < shape.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[prefix.size() + i]);
        const bool ok = shape[i] == 'A'   ? std::isupper(c)
                        : shape[i] == 'a' ? std::islower(c)
                        : shape[i] == '9' ? std::isdigit(c)
                        : shape[i] == '_' ? (c == ' ' || std::isdigit(c))
                                          : c == static_cast<unsigned char>(shape[i]);
        if (!ok) return false;
    }
    return true;
}

// A 400 x 300 picture: pixel window 0..399 with rows 299..0 (as the image export sets it).
TEST(DA_epsTest, HeaderOfA400By300Picture) {
    {
        DA_eps eps("pic.eps");
        eps.setPixelWindow(0, 399, 299, 0);
        eps.startDrawingScene();
        eps.clear(DA_anyColor);
        eps.stopDrawingScene();
        EXPECT_FALSE(eps.isFileOpen());
    }
    const std::vector<std::string> lines = splitLines(readFile("pic.eps"));
    const std::vector<std::string> expected = {
        "%!PS-Adobe-2.0 EPSF-2.0",
        "%%Title: pic.eps",
        "<creator>",
        "<date>",
        "%%For: Varn-User",
        "%%BoundingBox: 0 0 399 299",
        "%%Magnification: 1.0000",
        "%%EndComments",
        "",
        "save",
        "",
        "% clip according to bounding box",
        "newpath   0 299 moveto   0   0 lineto 399   0 lineto",
        "        399 299 lineto closepath clip",
        "",
        "% 10 setmiterlimit",
        "1 1 scale",
        "1 setlinecap",
        "1.000 setlinewidth",
        "/Helvetica findfont 12 scalefont setfont",
        // clear fills one pixel beyond the clip path: up to (400, 300)
        "0.000 setlinewidth",
        "1.000 1.000 1.000 setrgbcolor",
        "newpath   0 300 moveto   0   0 lineto 400   0 lineto",
        "",
        "        400 300 lineto closepath fill",
        "",
        "restore",
        "",
    };
    ASSERT_EQ(lines.size(), expected.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (expected[i] == "<creator>") {
            // build date and time as the compiler gives them: "Mmm dd yyyy hh:mm:ss"
            EXPECT_TRUE(hasShape(lines[i], "%%Creator: Varn Eps-Output by DA_eps complied ", "Aaa _9 9999 99:99:99"))
                << lines[i];
        } else if (expected[i] == "<date>") {
            EXPECT_TRUE(hasShape(lines[i], "%%CreationDate: ", "Aaa Aaa _9 99:99:99 9999")) << lines[i];
        } else {
            EXPECT_EQ(lines[i], expected[i]) << "line " << i + 1;
        }
    }
}

TEST(DA_epsTest, StopWithoutOpenFileWritesNothing) {
    DA_eps eps("never.eps");
    eps.stopDrawingScene();
    const double none[] = {0, 0};
    eps.drawPolygon(none, 0, DA_red);
    EXPECT_FALSE(eps.isFileOpen());
    EXPECT_FALSE(fileExists("never.eps"));
    EXPECT_FALSE(fileExists("tmpEps.eps"));
}

// A scene never stopped (a redraw cut short by an exception) used to replace a whole picture
// with the part drawn so far when the writer went; the old file now stays, and nothing is left
// beside it.
TEST(DA_epsTest, SceneNeverStoppedLeavesTheOldFile) {
    kelo::test::writeFile("left.eps", "old picture");
    {
        DA_eps eps("left.eps");
        useSquareWindow(eps);
        eps.startDrawingScene();
        eps.drawLine(0, 0, 1, 0, DA_red);
        EXPECT_TRUE(eps.isFileOpen());
    }
    EXPECT_EQ(readFile("left.eps"), "old picture");
    EXPECT_EQ(kelo::test::runProgram({"sh", "-c", "ls -A"}).output, "left.eps\n");
}

TEST(DA_epsTest, SecondSceneRewritesTheFile) {
    DA_eps eps("twice.eps");
    useSquareWindow(eps);
    eps.startDrawingScene();
    eps.drawLine(0, 0, 1, 0, DA_red);
    eps.startDrawingScene();   // the first frame was never stopped
    eps.stopDrawingScene();
    const std::string text = readFile("twice.eps");
    EXPECT_EQ(text.find("%!PS-Adobe-2.0 EPSF-2.0"), 0u);
    EXPECT_EQ(text.find("lineto stroke"), std::string::npos);
    EXPECT_EQ(text.rfind("%!PS"), 0u);
}

TEST(DA_epsTest, FileThatCannotBeOpenedWritesNothing) {
    DA_eps eps("no-such-directory/x.eps");
    useSquareWindow(eps);
    eps.startDrawingScene();
    eps.drawLine(0, 0, 1, 0, DA_red);
    eps.drawText(0, 0, "a", 1);
    eps.stopDrawingScene();
    EXPECT_FALSE(eps.isFileOpen());
    EXPECT_EQ(eps.getCurrentPath(), "no-such-directory/x.eps");
}

TEST(DA_epsTest, LabelMeasures63By17ForAnyText) {
    DA_eps eps("label.eps");
    useSquareWindow(eps);
    DATextLabel* label = eps.getTextLabel();
    ASSERT_NE(label, nullptr);
    DATextLabel* other = eps.getTextLabel();   // a new label for every call
    EXPECT_NE(other, label);
    eps.returnTextLabel(other);
    int w = 0;
    int h = 0;
    label->getSizeWith("", w, h);
    EXPECT_EQ(w, 63);
    EXPECT_EQ(h, 17);
    w = h = 0;
    label->print("a much longer name than fits", 0, 0, 0, 0, &w, &h);
    EXPECT_EQ(w, 63);
    EXPECT_EQ(h, 17);
    label->print(nullptr, 0, 0, 0, 0, nullptr, nullptr);
    eps.returnTextLabel(label);
    eps.returnTextLabel(nullptr);
    eps.stopDrawingScene();
    const std::string text = readFile("label.eps");
    EXPECT_NE(text.find("(a much longer name than fits) show\n"), std::string::npos);
    EXPECT_NE(text.find("newpath 200 200 moveto () show\n"), std::string::npos);
}

// A listener that redraws one line through the writer it is given, as the symbol manager would.
class SceneListener : public InteractManager {
public:
    explicit SceneListener(DA_eps& eps) : eps_(eps) {}
    void redraw() override {
        ++redraws;
        eps_.startDrawingScene();
        eps_.drawLine(-1, 0, 1, 0, DA_green);
        eps_.stopDrawingScene();
    }
    int redraws = 0;

private:
    DA_eps& eps_;
};

// Which file a scene writes: the dump name during dumpWindowToFile, else the own name, else
// "tmpEps.eps" in the working directory.
struct NameCase {
    const char* name;
    const char* ownName;   // null: constructed with null
    const char* dumpName;  // null: a plain scene, no dump
    const char* expected;
};

const NameCase kNameCases[] = {
    {"null_own_name_gives_default", nullptr, nullptr, "tmpEps.eps"},
    {"empty_own_name_gives_default", "", nullptr, "tmpEps.eps"},
    {"own_name", "own.eps", nullptr, "own.eps"},
    {"dump_name_wins", "own.eps", "dump.eps", "dump.eps"},
    {"dump_name_without_own_name", nullptr, "dump.eps", "dump.eps"},
    {"empty_dump_name_falls_back", "own.eps", "", "own.eps"},
};

void PrintTo(const NameCase& c, std::ostream* out) { *out << c.name; }

class DA_epsFileNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(DA_epsFileNameTest, SceneGoesToTheChosenFile) {
    const NameCase& c = GetParam();
    DA_eps eps(c.ownName);
    useSquareWindow(eps);
    SceneListener listener(eps);
    eps.setListener(&listener);
    if (c.dumpName)
        eps.dumpWindowToFile(c.dumpName);
    else
        listener.redraw();
    EXPECT_EQ(listener.redraws, 1);
    EXPECT_EQ(eps.getCurrentPath(), c.expected);
    const std::string text = readFile(c.expected);
    EXPECT_NE(text.find("%%Title: " + std::string(c.expected) + "\n"), std::string::npos);
    EXPECT_NE(text.find("newpath 0 200 moveto 400 200 lineto stroke\n"), std::string::npos);
    EXPECT_EQ(text.compare(text.size() - kTrailer.size(), kTrailer.size(), kTrailer), 0);
}

INSTANTIATE_TEST_SUITE_P(Table, DA_epsFileNameTest, ::testing::ValuesIn(kNameCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DA_epsTest, DumpNameHoldsForOneRedrawOnly) {
    DA_eps eps("own.eps");
    useSquareWindow(eps);
    SceneListener listener(eps);
    eps.setListener(&listener);
    eps.dumpWindowToFile("dump.eps");
    listener.redraw();
    EXPECT_EQ(listener.redraws, 2);
    EXPECT_TRUE(fileExists("dump.eps"));
    EXPECT_TRUE(fileExists("own.eps"));
    EXPECT_EQ(eps.getCurrentPath(), "own.eps");
}

TEST(DA_epsTest, DumpWithoutListenerWritesNothing) {
    DA_eps eps("own.eps");
    eps.dumpWindowToFile("dump.eps");
    EXPECT_FALSE(fileExists("dump.eps"));
    EXPECT_FALSE(fileExists("own.eps"));
}

// ---- the outside judge: ghostscript renders, ImageMagick reads the pixels ----

using kelo::test::Rgb8;
using kelo::test::kBlue8;
using kelo::test::kGreen8;
using kelo::test::kMagenta8;
using kelo::test::kRed8;
using kelo::test::kWhite8;
using kelo::test::kYellow8;

// Every pixel of a PNG, read through "convert file txt:-" (lines "x,y: (...)  #RRGGBB  name").
class PixelImage {
public:
    bool load(const std::string& png) {
        const auto result = runProgram({"/usr/bin/convert", png, "txt:-"});
        if (result.exitCode != 0) return false;
        std::istringstream in(result.output);
        std::string line;
        while (std::getline(in, line)) {
            int x = 0, y = 0;
            unsigned r = 0, g = 0, b = 0;
            if (std::sscanf(line.c_str(), "%d,%d: (%*[^)]) #%2x%2x%2x", &x, &y, &r, &g, &b) != 5) continue;
            pixels_[{x, y}] = Rgb8{static_cast<int>(r), static_cast<int>(g), static_cast<int>(b)};
            width_ = std::max(width_, x + 1);
            height_ = std::max(height_, y + 1);
        }
        return !pixels_.empty();
    }
    Rgb8 at(int column, int row) const {
        auto it = pixels_.find({column, row});
        return it == pixels_.end() ? Rgb8{} : it->second;
    }
    int darkIn(int column, int row, int width, int height) const {
        int dark = 0;
        for (int y = row; y < row + height; ++y)
            for (int x = column; x < column + width; ++x) dark += at(x, y).isDark() ? 1 : 0;
        return dark;
    }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    std::map<std::pair<int, int>, Rgb8> pixels_;
    int width_ = 0;
    int height_ = 0;
};

// The drawing the image export would write for a canvas of 401 x 301 pixels showing the world
// -2..2 x -1.5..1.5: pixel window (0, 400, 300, 0), so PostScript x = 100 * x + 200 and
// y = 100 * y + 150. Cropped to its bounding box (0 0 400 300) at 72 dpi, the picture is 400 x
// 300 pixels and the PostScript pixel (X, Y) is image column X, row 299 - Y.
class ExportScene : public InteractManager {
public:
    explicit ExportScene(DA_eps& eps) : eps_(eps) {}
    void redraw() override {
        eps_.startDrawingScene();
        eps_.clear(DA_anyColor);
        eps_.setLineWidthInPixel(3);
        // near the top of the world: PostScript y = 280, image row 19
        eps_.drawLine(-1.8, 1.3, 1.8, 1.3, DA_red);
        // left edge: x = 50
        eps_.drawLine(-1.5, -1, -1.5, 1, DA_blue);
        // centre (250, 100), radius 30
        eps_.drawCircle(0.5, -0.5, 0.3, DA_blue, DA_green);
        // centre (100, 70), radius 40, from 343.8 to 378.2 degrees: through 0 degrees at (140, 70)
        eps_.setFGColor(DA_magenta);
        eps_.drawArc(-1, -0.8, 0.4, 6.0, 6.6);
        // (80, 170), (160, 170), (120, 240)
        eps_.setFGColor(DA_black);
        const double triangle[] = {-1.2, 0.2, -0.4, 0.2, -0.8, 0.9};
        eps_.drawPolygon(triangle, 3, DA_yellow);
        // baseline at (220, 180)
        DATextLabel* label = eps_.getTextLabel();
        label->print("neg(p", 0.2, 0.3, 0, 0, nullptr, nullptr);
        eps_.returnTextLabel(label);
        eps_.stopDrawingScene();
    }

private:
    DA_eps& eps_;
};

TEST(DA_epsTest, GhostscriptRendersTheDrawingUprightInItsColours) {
    if (!kelo::test::haveProgram("gs") || !fileExists("/usr/bin/convert"))
        GTEST_SKIP() << "ghostscript or ImageMagick is not installed";
    {
        DA_eps eps("export.eps");
        eps.setPixelWindow(0, 400, 300, 0);
        eps.setWorldWindow(-2, 2, -1.5, 1.5, 0);
        ExportScene scene(eps);
        eps.setListener(&scene);
        scene.redraw();
    }
    const auto gs = runProgram({"gs", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dEPSCrop", "-sDEVICE=png16m", "-r72",
                                "-sOutputFile=out.png", "export.eps"});
    ASSERT_EQ(gs.exitCode, 0) << gs.output;
    EXPECT_EQ(gs.output.find("Error"), std::string::npos) << gs.output;

    PixelImage image;
    ASSERT_TRUE(image.load("out.png"));
    ASSERT_EQ(image.width(), 400);
    ASSERT_EQ(image.height(), 300);
    auto row = [](int y) { return 299 - y; };

    // The line at the top of the world lands at the top of the picture, not mirrored below.
    EXPECT_EQ(image.at(200, row(280)), kRed8);
    EXPECT_EQ(image.at(200, row(20)), kWhite8);
    EXPECT_EQ(image.at(50, row(150)), kBlue8);
    // Filled circle: green inside, blue border on its right, white beyond.
    EXPECT_EQ(image.at(250, row(100)), kGreen8);
    EXPECT_EQ(image.at(230, row(110)), kGreen8);
    EXPECT_EQ(image.at(280, row(100)), kBlue8);
    EXPECT_EQ(image.at(290, row(100)), kWhite8);
    // The arc passes 0 degrees and not 180 degrees (where its complement would run).
    EXPECT_EQ(image.at(140, row(70)), kMagenta8);
    EXPECT_EQ(image.at(60, row(70)), kWhite8);
    EXPECT_EQ(image.at(100, row(30)), kWhite8);
    // Triangle filled yellow, black outline along its base, white outside.
    EXPECT_EQ(image.at(120, row(190)), kYellow8);
    EXPECT_EQ(image.at(120, row(170)), (Rgb8{0, 0, 0}));
    EXPECT_EQ(image.at(120, row(250)), kWhite8);
    // The label's glyphs: dark pixels just above its baseline, none in the strip below it.
    EXPECT_GT(image.darkIn(220, row(190), 35, 10), 20);
    EXPECT_EQ(image.darkIn(220, row(170), 35, 10), 0);
}

}  // namespace
