// drawing/DrawAssistant.h
//
// DrawAssistant: the device-independent drawing surface. Elements draw through it in world units,
// the symbol manager sets the visible world window, the canvas passes pointer events through it
// to the listener. DA_fox paints the screen, DA_eps writes EPS; callers never know which one they
// hold. This class does the geometry (world/pixel mapping, window history, transform stack), the
// derived primitives and the event handlers; the device primitives are virtual and do nothing
// here.
//
// Before editing: the virtual operations are listed in one fixed order and the
// back-ends override them by exact signature. Change a signature only together with DA_fox and
// DA_eps. Out arguments are references, except where null is allowed (pointers).
#pragma once

#include "drawing/DATextLabel.h"
#include "drawing/DrawingLimits.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <string>

class AttributeList;
class InteractManager;

// Colour codes of every drawing call. DA_anyColor as an argument of a drawing call or a colour
// setter means: keep the current colour. Any other value outside 0..8 draws black.
enum DA_color : int {
    DA_anyColor = 0,
    DA_white = 1,
    DA_black = 2,
    DA_red = 3,
    DA_green = 4,
    DA_blue = 5,
    DA_yellow = 6,
    DA_cyan = 7,
    DA_magenta = 8,
};

// The code of a colour read back: which of red, green and blue are "high" (top bit of the 8-bit
// component on screen, component >= 0.5 in EPS). None high gives black.
DA_color DA_colorFromHighComponents(bool red, bool green, bool blue);

// A function y = f(x) that plotFunction draws column by column (the numeric core derives from it).
class DA_yCalculator {
public:
    virtual ~DA_yCalculator() = default;
    // Stores f(x) in *y and answers true; false where f is undefined at x (*y then unspecified).
    virtual bool calcY(double x, double* y) = 0;
};

// One attribute record (original cut, extended cut, capture rectangle): four
// doubles and four ints kept and written back as read; set once read (cuts only).
struct DA_attributeRecord {
    std::array<double, 4> values{};   // original cut: centre x, centre y, width, height
    std::array<int, 4> ints{};
    bool isSet = false;
};

class DrawAssistant {
public:
    DrawAssistant();
    DrawAssistant(const DrawAssistant&) = delete;
    DrawAssistant& operator=(const DrawAssistant&) = delete;
    // Frees the labels of the default pool (labels handed out and not returned stay their holder's).
    virtual ~DrawAssistant();

    // ---- virtual operations, in their fixed order ----

    // Interaction mode: 3 toggles between 0 and 1, 4 gives 2 from 0 and 0 otherwise, other values
    // are stored. DA_fox: call DrawAssistant::isActive() qualified (FXWindow has an isActive too).
    virtual void setMode(int mode);
    virtual bool isActive() const;                        // mode != 0
    virtual int visualizeCurrentPos(double x, double y);  // nothing, 0; the handlers answer it
    virtual void startDrawingScene();                     // back-ends: begin a frame
    virtual void stopDrawingScene();                      // back-ends: end a frame
    // The dumps answer true only when the whole file was written; false here (no pixels).
    virtual bool dumpWindowToFile(const char* fileName);
    virtual bool dumpWindowToBMPFile(const char* fileName);
    virtual bool dumpWindowToPNGFile(const char* fileName);
    // Colour components 0..255; a set transparent flag makes pixels of exactly that colour clear.
    virtual bool dumpWindowToGIFFile(const char* fileName, int transparent, int red, int green, int blue);
    virtual void flushScreen();                           // screen: show now, run pending events
    virtual InteractManager* getListener() const;
    virtual void setListener(InteractManager* listener);  // not owned; null: no listener
    virtual void setCursor(int cursorIndex);
    virtual void resetCursor();
    virtual DrawAssistant* createWindowCopy();            // null here; screen: new top-level canvas
    virtual void setSourceCanvas(DrawAssistant* source);  // not owned
    virtual DrawAssistant* getSourceCanvas() const;
    // Pixels; width or height -1 means the source's whole extent (screen canvas).
    virtual void copyArea(DrawAssistant* source, int dstX, int dstY, int srcX, int srcY,
                          int width, int height);
    // Rebuilds the background-layer picture for the current world window; false vetoes the
    // window change that asked for it (setWorldWindow). True here.
    virtual bool updateBGLayerImage();
    virtual void getBGImageSize(int& width, int& height);  // pixels; untouched here
    virtual void setBGLayerSize(double width, double height);   // world units
    virtual double getBGLayerWidth() const;
    virtual double getBGLayerHeight() const;
    virtual void setBGLayerFlag(unsigned char flag);      // layer shown when set
    virtual void setBGLayerAlpha(unsigned char alpha);    // 255 keeps the picture, 0 gives white
    virtual void setBGLayerCenter(double x, double y);
    virtual double getBGLayerCenterX() const;
    virtual double getBGLayerCenterY() const;
    virtual const std::string& getBGLayerName() const;
    // Draws y = f(x) over every pixel column; undefined columns are marked in yellow. Null: nothing.
    virtual void plotFunction(DA_yCalculator* function, DA_color colour);
    // Columns of x in -1..1 only; every n-th column in colour B, the others in colour A.
    virtual void plotFunctionDashed(DA_yCalculator* function, DA_color colourA, DA_color colourB, int n);
    // Type 1 stem to y = 0, 2 pixel, 3 four-pixel cross, 4 twelve-pixel ring; others nothing.
    virtual void drawMarker(double x, double y, int type, DA_color colour);
    virtual void drawVerticalLine(double x, DA_color colour);    // colour 0 draws red
    virtual void drawHorizontalLine(double y, DA_color colour);  // colour 0 draws red
    virtual void drawText(double x, double y, const char* text, int length);
    // Border 0: current colour; inner 0: not filled.
    virtual void drawCircle(double x, double y, double r, DA_color border, DA_color inner);
    // Components 0..1; a negative first fill component means no fill, a negative first outline
    // component the current colour; the fourth component of each is ignored.
    virtual void drawCircleRGBA(double x, double y, double r,
                                double outlineRed, double outlineGreen, double outlineBlue, double outlineAlpha,
                                double fillRed, double fillGreen, double fillBlue, double fillAlpha);
    virtual void drawCircleWith4Sections(double x, double y, double r, DA_color border,
                                         DA_color inner1, DA_color inner2);
    virtual void drawPixel(double x, double y, DA_color colour);
    // The line n·(x, y) + d = 0, drawn with drawInfiniteLine.
    virtual void drawInfiniteLineNormal(double d, double nx, double ny, int type);
    // The line sin(angle)·x - cos(angle)·y = d (angle = direction, radians), clipped to the world
    // window and drawn with drawLineStyled; false when it misses the window.
    virtual bool drawInfiniteLine(double d, double angle, int type);
    // drawLine in the foreground colour; type 1 head at the start, 2 at the end, 3 both.
    virtual void drawLineStyled(double x1, double y1, double x2, double y2, int type);
    virtual void drawLine(double x1, double y1, double x2, double y2, DA_color colour);
    virtual void drawArc(double x, double y, double r, double angle1, double angle2);  // radians
    // Points as count (x, y) pairs, closed; filled with the fill colour (0: white), outlined in
    // the foreground colour.
    virtual void drawPolygon(const double* points, int count, DA_color fill);
    virtual void drawEllipse(double a, double b, double x, double y, double dirx);
    // The T variants apply the current transform (applyTransform) first.
    virtual void drawCircleT(double x, double y, double r, DA_color border, DA_color inner);
    virtual void drawPixelT(double x, double y, DA_color colour);
    virtual void drawLineStyledT(double x1, double y1, double x2, double y2, int type);
    virtual void drawArcT(double x, double y, double r, double angle1, double angle2);
    // The fill flag is not used here; the screen canvas fills only when it is set.
    virtual void drawPolygonT(const double* points, int count, DA_color fill, int fillFlag);
    // A label from the default pool (or newTextLabel); owned by the caller until returned.
    virtual DATextLabel* getTextLabel();
    // Resets the label and keeps it in the pool; null is ignored.
    virtual void returnTextLabel(DATextLabel* label);
    virtual void setKeepAspect(int on);
    virtual void zoom(double factor, int push);           // about the window's centre
    // Degenerate windows (x1 = x2 or y1 = y2 after the aspect correction) are ignored.
    virtual void setWorldWindow(double x1, double x2, double y1, double y2, int push);
    virtual void fitBGLayer();
    virtual void pan(double dx, double dy);               // subtracts; no history
    virtual void centerAt(double x, double y);
    virtual void getWorldWindow(double& x1, double& x2, double& y1, double& y2) const;
    virtual void setPixelWindow(int px1, int px2, int py1, int py2);
    virtual void getPixelWindow(int& px1, int& px2, int& py1, int& py2) const;
    virtual bool popWorldWindow();                        // false on an empty history
    virtual int getPixelWidth() const;                    // |px2 - px1| + 1
    virtual int getPixelHeight() const;                   // |py2 - py1| + 1
    virtual bool isInWorldWindow(double x, double y) const;   // bounds included
    // For a point outside the window: the first end point of the clipped line through the
    // origin in direction (x, y); false (point unchanged) when inside or when that line misses.
    virtual bool isInWorldWindowExt(double& x, double& y);
    // End points where the line through (px, py) with direction (dx, dy) crosses the window
    // border, in the order of the direction; false when it misses.
    virtual bool clipLineToWorld(double px, double py, double dx, double dy,
                                 double& x1, double& y1, double& x2, double& y2);
    virtual bool clipLineToWorldByAngle(double d, double angle,
                                        double& x1, double& y1, double& x2, double& y2);
    // Saves the transform, turns its linear part by angle (degrees), adds (tx, ty) unrotated.
    virtual void pushTransform(double tx, double ty, double angleDeg);
    virtual void getTransform(double& tx, double& ty, double& angleDeg) const;  // angle 0..180
    virtual void popTransform();                          // nothing on an empty stack
    virtual DA_color getFGColor() const;
    virtual DA_color getBGColor() const;
    virtual void clear(DA_color colour);                  // 0: the background colour
    virtual void setFGColor(DA_color colour);             // 0 leaves the colour
    virtual void setBGColor(DA_color colour);
    virtual void setInvert();
    virtual void setOverwrt();
    virtual void setLineWidthInPixel(double pixels);
    virtual void setLineWidth(double width);              // world units
    virtual int getLineWidthInPixel() const;              // 1 here
    virtual double getLineWidth() const;                  // world units
    virtual void setVisRadiusInPixel(double pixels);      // tells the listener
    virtual void setVisRadius(double radius);             // tells the listener
    virtual double getVisRadius() const;
    virtual void setBarLineWidthInPixel(double pixels);   // tells the listener; "AGBF" trace
    virtual void setBarLineWidth(double width);           // tells the listener; "AGBF2" trace
    virtual double getBarLineWidth() const;
    // Reads the words after "$DrawAssistant" of a SetAttributes command; the list's isOk.
    virtual bool parseAttribute(AttributeList& list);
    // Writes the "SetAttributes $DrawAssistant ..." lines to an open text file; true.
    virtual bool writeAttributeCommands(FILE* file);
    // Canvas pixel to screen pixel; false here (nothing converted).
    virtual bool toScreenCoordinates(int& px, int& py);
    virtual DATextLabel* newTextLabel();                  // a plain DATextLabel, owned by the caller
    // Pointer events in world units: 0 outside the world window, else snapped
    // (not the wheel), passed to the listener, and the answer of visualizeCurrentPos.
    // DA_fox: FXWindow has a non-virtual handleDrag(FXint, FXint, FXDragAction); qualify calls.
    virtual int handleDown(double x, double y, int button);
    virtual int handleDrag(double x, double y, int button);
    virtual int handleUp(double x, double y, int button);
    virtual int handleMove(double x, double y, int button);
    virtual int handleWheel(double x, double y, int delta);
    // The canvas as a binary PPM picture (P6); nothing in back-ends without pixels.
    virtual bool dumpWindowToPPMFile(const char* fileName);

    // ---- non-virtual operations ----

    // World to pixel, rounded (floor of v + 0.5) and clamped to +-30000.
    int worldToPixelX(double x) const;
    int worldToPixelY(double y) const;
    int worldToPixelLength(double w) const;               // x scale, no offset
    // Pixel to world, unrounded (back-ends convert pointer positions with these).
    double pixelToWorldX(double px) const;
    double pixelToWorldY(double py) const;
    void setSnapToRaster(int on);
    // Switching on draws the raster at once; off asks the listener to redraw (else clear(0)).
    void setRasterVisible(int on);
    void snapToRaster(double& x, double& y) const;        // to the snapping raster
    void drawRaster();                                    // the display raster, pixels in black
    void applyTransform(double& x, double& y) const;      // the current transform
    void updateMapping();                                 // from the two windows

    int getMode() const { return mode_; }
    int getKeepAspect() const { return keepAspect_; }
    bool isSnapToRaster() const { return snap_ != 0; }
    bool isRasterVisible() const { return rasterVisible_ != 0; }
    double getScaleX() const { return sx_; }              // pixels per world unit in x
    double getScaleY() const { return sy_; }              // negative: rows grow downwards
    double getLastPointerX() const { return lastX_; }     // 1.234e126 until the first event
    double getLastPointerY() const { return lastY_; }
    unsigned char getBGLayerFlag() const { return bgLayerFlag_; }
    unsigned char getBGLayerAlpha() const { return bgLayerAlpha_; }
    const DA_attributeRecord& getOriginalCut() const { return originalCut_; }
    const DA_attributeRecord& getExtendedCut() const { return extendedCut_; }
    const DA_attributeRecord& getCaptureRect() const { return captureRect_; }

protected:
    void tellListener();                                  // listener->redraw() when there is one

    // State, in declaration order.
    int snap_ = 0;
    double snapStepX_, snapStepY_, snapOriginX_, snapOriginY_;
    int rasterVisible_ = 0;
    double rasterStepX_, rasterStepY_, rasterOriginX_, rasterOriginY_;
    std::array<double, 1000> history_{};                  // four doubles per saved window
    int historyCount_ = 0;
    int mode_ = 0;
    int keepAspect_ = 1;
    double x1_ = -1, x2_ = 1, y2_ = 1, y1_ = -1;          // world window
    int px1_ = 0, px2_ = 400, py1_ = 0, py2_ = 400;       // pixel window
    double sx_ = 0, ox_ = 0, sy_ = 0, oy_ = 0;            // mapping; not computed by the constructor
    std::array<double, 120> transformStack_{};            // six doubles per level
    int transformCount_ = 0;
    double ta_ = 1, tb_ = 0, tc_ = 0, td_ = 0, te_ = 1, tf_ = 0;   // (a·x + b·y + c, d·x + e·y + f)
    double visRadius_ = 0.01;
    double barLineWidth_ = 0.01;
    InteractManager* listener_ = nullptr;
    double lastX_, lastY_;
    DATextLabel* freeLabels_ = nullptr;                   // owned
    std::string bgLayerName_;
    DA_attributeRecord originalCut_, extendedCut_, captureRect_;
    double bgLayerWidth_ = 1, bgLayerHeight_ = 1;
    double bgLayerCenterX_ = 0, bgLayerCenterY_ = 0;
    unsigned char bgLayerFlag_ = 1;
    unsigned char bgLayerAlpha_ = 255;

private:
    static int toPixel(double v);                         // see worldToPixelX
};

// Inline: every primitive of every element maps its points through these on every redraw.
// v rounded to the nearest pixel (floor of v + 0.5) and clamped to +-kPixelClamp.
inline int DrawAssistant::toPixel(double v) {
    v += 0.5;
    if (v > kelo::drawing::kPixelClamp) return kelo::drawing::kPixelClamp;
    if (v < -kelo::drawing::kPixelClamp) return -kelo::drawing::kPixelClamp;
    return static_cast<int>(std::floor(v));
}
inline int DrawAssistant::worldToPixelX(double x) const { return toPixel(x * sx_ + ox_); }
inline int DrawAssistant::worldToPixelY(double y) const { return toPixel(y * sy_ + oy_); }
inline int DrawAssistant::worldToPixelLength(double w) const { return toPixel(w * sx_); }
