// tests/drawing/RecordingDrawAssistant.h
//
// RecordingDrawAssistant: a concrete DrawAssistant for tests that records every device primitive
// call as one line of text, so a test sees exactly which primitive calls a derived operation
// made ("drawLine(-1, 0, 1, 0, 3)"). It keeps the colours and the line width like a real back-end
// (code 0 leaves a colour; black on white, width 1 at the start) and answers queries without
// recording them. RecordingListener records the listener calls the same way.
//
// Numbers are written with six decimals, trailing zeros cut and -0 written as 0, so lines compare
// exactly in tests while round-off below 5e-7 (cos 90° = 6e-17) disappears.
#pragma once

#include "drawing/DrawAssistant.h"
#include "drawing/InteractManager.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

namespace kelo::test {

// "%.6f" without trailing zeros; -0 as 0.
inline std::string fmtNumber(double v) {
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
    char text[512];
    std::snprintf(text, sizeof text, "%.6f", v);
    std::string s(text);
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    if (s == "-0") s = "0";
    return s;
}

// name(a, b, c) with the numbers formatted by fmtNumber.
inline std::string fmtCall(const char* name, std::initializer_list<double> args) {
    std::string line = std::string(name) + "(";
    bool first = true;
    for (double a : args) {
        if (!first) line += ", ";
        line += fmtNumber(a);
        first = false;
    }
    return line + ")";
}

class RecordingDrawAssistant : public DrawAssistant {
public:
    // Every recorded line since the last clearLog, in call order.
    const std::vector<std::string>& lines() const { return lines_; }
    // Only the lines whose call name is name ("drawPixel" matches "drawPixel(...)").
    std::vector<std::string> linesOf(const std::string& name) const {
        std::vector<std::string> out;
        for (const std::string& l : lines_)
            if (l.compare(0, name.size() + 1, name + "(") == 0) out.push_back(l);
        return out;
    }
    void clearLog() { lines_.clear(); }

    // What updateBGLayerImage answers (false: the back-end refuses the window change).
    bool acceptBGLayer = true;

    void startDrawingScene() override { record("startDrawingScene()"); }
    void stopDrawingScene() override { record("stopDrawingScene()"); }
    // The dumps write nothing, so they answer false.
    bool dumpWindowToFile(const char* name) override { return recordDump(named("dumpWindowToFile", name)); }
    bool dumpWindowToBMPFile(const char* name) override { return recordDump(named("dumpWindowToBMPFile", name)); }
    bool dumpWindowToPNGFile(const char* name) override { return recordDump(named("dumpWindowToPNGFile", name)); }
    bool dumpWindowToGIFFile(const char* name, int transparent, int r, int g, int b) override {
        std::string line = fmtCall("dumpWindowToGIFFile", {double(transparent), double(r), double(g), double(b)});
        return recordDump(line.insert(line.find('(') + 1, std::string(name ? name : "(null)") + ", "));
    }
    void flushScreen() override { record("flushScreen()"); }
    void setCursor(int index) override { record(fmtCall("setCursor", {double(index)})); }
    void resetCursor() override { record("resetCursor()"); }
    void copyArea(DrawAssistant*, int dstX, int dstY, int srcX, int srcY, int w, int h) override {
        record(fmtCall("copyArea", {double(dstX), double(dstY), double(srcX), double(srcY), double(w), double(h)}));
    }
    bool updateBGLayerImage() override {
        record("updateBGLayerImage()");
        return acceptBGLayer;
    }

    void drawText(double x, double y, const char* text, int length) override {
        record(fmtCall("drawText", {x, y}) + " \"" + (text ? std::string(text) : std::string()) +
               "\" " + fmtNumber(length));
    }
    void drawCircle(double x, double y, double r, DA_color border, DA_color inner) override {
        record(fmtCall("drawCircle", {x, y, r, double(border), double(inner)}));
    }
    void drawCircleRGBA(double x, double y, double r, double oR, double oG, double oB, double oA,
                        double fR, double fG, double fB, double fA) override {
        record(fmtCall("drawCircleRGBA", {x, y, r, oR, oG, oB, oA, fR, fG, fB, fA}));
    }
    void drawCircleWith4Sections(double x, double y, double r, DA_color border, DA_color inner1,
                                 DA_color inner2) override {
        record(fmtCall("drawCircleWith4Sections", {x, y, r, double(border), double(inner1), double(inner2)}));
    }
    void drawPixel(double x, double y, DA_color colour) override {
        record(fmtCall("drawPixel", {x, y, double(colour)}));
    }
    void drawLine(double x1, double y1, double x2, double y2, DA_color colour) override {
        record(fmtCall("drawLine", {x1, y1, x2, y2, double(colour)}));
    }
    void drawArc(double x, double y, double r, double a1, double a2) override {
        record(fmtCall("drawArc", {x, y, r, a1, a2}));
    }
    // drawPolygon(count, fill: x y; x y; ...)
    void drawPolygon(const double* points, int count, DA_color fill) override {
        std::string line = "drawPolygon(" + fmtNumber(count) + ", " + fmtNumber(fill) + ":";
        for (int i = 0; i < count; ++i)
            line += std::string(i ? "; " : " ") + fmtNumber(points[2 * i]) + " " + fmtNumber(points[2 * i + 1]);
        record(line + ")");
    }
    void drawEllipse(double a, double b, double x, double y, double dirx) override {
        record(fmtCall("drawEllipse", {a, b, x, y, dirx}));
    }

    DA_color getFGColor() const override { return fg_; }
    DA_color getBGColor() const override { return bg_; }
    void clear(DA_color colour) override { record(fmtCall("clear", {double(colour)})); }
    void setFGColor(DA_color colour) override {
        record(fmtCall("setFGColor", {double(colour)}));
        if (colour != DA_anyColor) fg_ = colour;
    }
    void setBGColor(DA_color colour) override {
        record(fmtCall("setBGColor", {double(colour)}));
        if (colour != DA_anyColor) bg_ = colour;
    }
    void setInvert() override { record("setInvert()"); }
    void setOverwrt() override { record("setOverwrt()"); }
    void setLineWidthInPixel(double pixels) override {
        record(fmtCall("setLineWidthInPixel", {pixels}));
        const int w = static_cast<int>(pixels + 0.5);
        if (w > 0) lineWidth_ = w;
    }
    int getLineWidthInPixel() const override { return lineWidth_; }

private:
    static std::string named(const char* op, const char* name) {
        return std::string(op) + "(" + (name ? name : "(null)") + ")";
    }
    void record(const std::string& line) { lines_.push_back(line); }
    bool recordDump(const std::string& line) {
        record(line);
        return false;
    }

    std::vector<std::string> lines_;
    DA_color fg_ = DA_black;
    DA_color bg_ = DA_white;
    int lineWidth_ = 1;
};

// Records every listener call as "handleDown(x, y, button)", "redraw()".
class RecordingListener : public InteractManager {
public:
    std::vector<std::string> calls;

    void redraw() override { calls.push_back("redraw()"); }
    int handleDown(double x, double y, int b) override { return add("handleDown", x, y, b); }
    int handleUp(double x, double y, int b) override { return add("handleUp", x, y, b); }
    int handleMove(double x, double y, int b) override { return add("handleMove", x, y, b); }
    int handleDrag(double x, double y, int b) override { return add("handleDrag", x, y, b); }
    int handleWheel(double x, double y, int d) override { return add("handleWheel", x, y, d); }

private:
    int add(const char* name, double x, double y, int n) {
        calls.push_back(fmtCall(name, {x, y, double(n)}));
        return 0;
    }
};

}  // namespace kelo::test
