// drawing/DA_raster.h
//
// DA_raster: a drawing layer without a window, for programs that run without a display. It
// paints the primitives into pixels held in memory (a fixed size chosen at construction) and
// dumps them as the screen canvas does, so image exports, view rectangles and the drawing
// layer's attribute lines work there too. Labels are not painted: the raster has no font.
//
// Before editing: FOX can draw only through a display connection, so the few primitives the
// elements use are rasterised here; the files are written by FOX's encoders (drawing/ImageFile.h).
#pragma once

#include "drawing/DrawAssistant.h"
#include "drawing/ImageFile.h"

#include <fx.h>

#include <vector>

class DA_raster : public DrawAssistant {
public:
    // Pixel window 0..width-1 by 0..height-1 (both at least 1), keep-aspect on, and the world
    // window the screen canvas shows at its first sizing: x from -1 to 1, y centred on 0 with the
    // pixels' aspect. White background, black foreground, lines one pixel wide.
    DA_raster(int width, int height);

    void startDrawingScene() override;   // clears to the background; the raster when visible
    bool dumpWindowToFile(const char* fileName) override;   // BMP, as the screen canvas
    bool dumpWindowToBMPFile(const char* fileName) override;
    bool dumpWindowToPNGFile(const char* fileName) override;   // white made transparent
    bool dumpWindowToGIFFile(const char* fileName, int transparent, int red, int green, int blue) override;
    bool dumpWindowToPPMFile(const char* fileName) override;
    void drawCircle(double x, double y, double r, DA_color border, DA_color inner) override;
    void drawCircleRGBA(double x, double y, double r,
                        double outlineRed, double outlineGreen, double outlineBlue, double outlineAlpha,
                        double fillRed, double fillGreen, double fillBlue, double fillAlpha) override;
    void drawCircleWith4Sections(double x, double y, double r, DA_color border,
                                 DA_color inner1, DA_color inner2) override;
    void drawPixel(double x, double y, DA_color colour) override;
    void drawLine(double x1, double y1, double x2, double y2, DA_color colour) override;
    void drawArc(double x, double y, double r, double angle1, double angle2) override;   // radians
    void drawPolygon(const double* points, int count, DA_color fill) override;
    void drawPolygonT(const double* points, int count, DA_color fill, int fillFlag) override;
    DA_color getFGColor() const override;
    DA_color getBGColor() const override;
    void clear(DA_color colour) override;                 // 0: the background colour
    void setFGColor(DA_color colour) override;            // 0 leaves the colour
    void setBGColor(DA_color colour) override;            // 0 leaves the colour
    void setLineWidthInPixel(double pixels) override;     // rounded; not positive: unchanged
    int getLineWidthInPixel() const override;

    // Pixels the primitives reached outside the raster since it was made: work that shows
    // nothing. A line or polygon that misses the raster is dropped before it reaches one.
    long pixelsOffRaster() const { return pixelsOffRaster_; }

private:
    struct Point {
        double x, y;
    };
    // The angles of an arc: from start through sweep (radians, counter-clockwise on the page).
    struct Sweep {
        double start, extent;
    };

    FX::FXColor resolve(DA_color colour) const;           // 0 gives the foreground colour
    void plot(int px, int py, FX::FXColor colour);        // outside the raster: only counted
    void strokeSegment(Point a, Point b, FX::FXColor colour);   // in the line width, round ends
    // Even-odd fill of a closed pixel polygon, each pixel taken at its centre.
    void fillPolygon(const std::vector<Point>& corners, FX::FXColor colour);
    // The ellipse's pixels (centre and radii in pixels): filled when fill is set, else its
    // outline in the line width; only those within the sweep when one is given.
    void paintEllipse(Point centre, double rx, double ry, FX::FXColor colour, bool fill,
                      const Sweep* sweep = nullptr);
    // Whether an ellipse of these pixel radii, outlined or filled, can set a pixel of the raster;
    // the primitives drop one that cannot before any pixel work.
    bool ellipseMeetsRaster(Point centre, double rx, double ry) const;
    // Whether a primitive whose unrounded pixel points all lie in the box left..right x
    // top..bottom (already widened by its outline and the rounding) surely sets no pixel. A
    // cheap first test before the exact placement; false when the box reaches the pixel clamp,
    // where clamping moves points further than rounding does.
    bool surelyMisses(double left, double top, double right, double bottom) const;
    // The circle's pixel centre and radius, placed as the screen canvas places it.
    void circleInPixels(double x, double y, double r, Point& centre, double& radius) const;
    // The polygon's corners (through the current transform when asked), filled when asked and
    // outlined in the foreground colour.
    void drawPolygonPixels(const double* points, int count, bool transform, DA_color fill, bool filled);
    bool dump(const char* fileName, ImageFileFormat format, const std::vector<FX::FXColor>& pixels) const;

    int width_, height_;
    std::vector<FX::FXColor> pixels_;                     // rows from top to bottom
    FX::FXColor fg_, bg_;
    int lineWidth_ = 1;
    long pixelsOffRaster_ = 0;
};
