// drawing/DA_eps.h
//
// DA_eps: the DrawAssistant that writes what is drawn between startDrawingScene and
// stopDrawingScene as an Encapsulated PostScript file. The image export creates one, gives it the
// windows of the picture, lets it stand in for the screen canvas during one redraw and deletes it.
// Coordinates in the file are the integer pixels of the world-to-pixel mapping, written as they
// come; give it a pixel window whose rows grow upwards (py1 > py2) so the picture is upright.
// Every writing call opens the file on demand (openFile), so a call outside a scene still writes.
#pragma once

#include "drawing/DATextLabel.h"
#include "drawing/DrawAssistant.h"
#include "files/FileReplacement.h"

#include <cstdio>
#include <memory>
#include <string>

class DA_eps : public DrawAssistant {
public:
    // fileName: the file every scene writes to (copied); null or empty: "tmpEps.eps". No file is
    // opened here.
    explicit DA_eps(const char* fileName);
    // A file left open (a scene never stopped, a redraw cut short) is dropped: the file keeps
    // what it held before.
    ~DA_eps() override;

    int visualizeCurrentPos(double x, double y) override;   // nothing, 0
    // Drops a file left open (as the destructor does), opens the file anew and writes the EPS
    // header.
    void startDrawingScene() override;
    // Writes the trailer and closes the file; nothing when no file is open.
    void stopDrawingScene() override;
    // Writes one redraw of the listener into fileName (null: the usual name); no listener:
    // nothing. True when that scene was written whole (sceneWritten).
    bool dumpWindowToFile(const char* fileName) override;
    // The first length bytes of text (null: empty), escaped, in the foreground colour.
    void drawText(double x, double y, const char* text, int length) override;
    void drawCircle(double x, double y, double r, DA_color border, DA_color inner) override;
    void drawCircleWith4Sections(double x, double y, double r, DA_color border,
                                 DA_color inner1, DA_color inner2) override;
    void drawLine(double x1, double y1, double x2, double y2, DA_color colour) override;
    // Counter-clockwise from the smaller angle to the larger (radians); a full turn or more is a circle.
    void drawArc(double x, double y, double r, double angle1, double angle2) override;
    void drawPolygon(const double* points, int count, DA_color fill) override;
    // A new DA_epsTextLabel bound to this writer, owned by the caller.
    DATextLabel* getTextLabel() override;
    void returnTextLabel(DATextLabel* label) override;      // deletes it; null is ignored
    DA_color getFGColor() const override;
    DA_color getBGColor() const override;
    void clear(DA_color colour) override;                    // the whole page, 0: background colour
    void setFGColor(DA_color colour) override;               // 0 leaves the colour
    void setBGColor(DA_color colour) override;               // 0 leaves the colour
    // Rounded to whole pixels; a result below 1 leaves the width unchanged.
    void setLineWidthInPixel(double pixels) override;
    int getLineWidthInPixel() const override;

    // drawPolygon of the points (count (x, y) pairs) mapped by the current transform.
    virtual void drawPolygonWorld(const double* points, int count, DA_color fill);

    // Name of the file last opened (empty before the first).
    const std::string& getCurrentPath() const { return currentPath_; }
    bool isFileOpen() const { return file_ != nullptr; }
    // True when the last scene opened its file and every byte of it reached the file when it
    // was stopped; false before the first scene and while one is open.
    bool sceneWritten() const { return sceneWritten_; }

private:
    struct Rgb {
        double r, g, b;
    };
    static Rgb rgbOf(DA_color colour);      // the EPS colour of a code; unknown codes black
    static DA_color codeOf(const Rgb& rgb);

    // Opens the file when none is open: dump name, else own name, else "tmpEps.eps". Null when it
    // cannot be opened (the writing calls then write nothing). The bytes replace the file whole
    // when it is closed.
    FILE* openFile();
    bool closeFile();   // false when a write failed or nothing was open; the file then stays as it was
    void dropFile();    // forgets an open file unwritten: the file stays as it was
    void writeColour(FILE* file, DA_color colour);   // 0: the foreground colour
    void writeColour(FILE* file, const Rgb& rgb);
    void writeWidth(FILE* file, double width);

    std::unique_ptr<FileReplacement> output_;   // while a file is open
    FILE* file_ = nullptr;                      // output_'s stream
    bool sceneWritten_ = false;
    std::string currentPath_;
    std::string dumpName_;
    std::string ownName_;
    int lineWidth_ = 1;                     // pixels
    Rgb fg_{0, 0, 0};
    Rgb bg_{1, 1, 1};
};

// A text label that writes through its DA_eps; every text measures 63 x 17 pixels.
class DA_epsTextLabel : public DATextLabel {
public:
    explicit DA_epsTextLabel(DA_eps* canvas) : canvas_(canvas) {}

    void print(const char* text, double x, double y, int colour, int flag,
               int* width, int* height) override;
    void getSizeWith(const char* text, int& width, int& height) override;

private:
    DA_eps* canvas_;                        // not owned; outlives its labels
};
