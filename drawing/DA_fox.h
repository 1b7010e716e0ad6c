// drawing/DA_fox.h
//
// DA_fox: the screen canvas. A double-buffered FOX window that is also a DrawAssistant: it draws
// the primitives on a FOX drawing context, hands pointer events to the drawing interface in world
// units, draws the zoom rectangle, shows a scaled background picture and background layer, and
// dumps the back buffer to BMP, GIF and PNG files. The main window embeds one; the network
// context opens top-level ones as debug plots.
//
// Before editing: FXWindow has its own isActive and a non-virtual handleDrag, so calls to the
// DrawAssistant ones are always qualified. A frame (startDrawingScene .. stopDrawingScene) draws
// into the back buffer; between frames drawing goes straight to the window.
#pragma once

#include "drawing/DATextLabel.h"
#include "drawing/DA_foxCursors.h"
#include "drawing/DrawAssistant.h"
#include "drawing/ImageFile.h"
#include "drawing/PixelBox.h"
#include "drawing/FXDblBufCanvas.h"

#include <fx.h>

class DA_fox : public FXDblBufCanvas, public DrawAssistant {
    FXDECLARE(DA_fox)
public:
    // Top-level canvas (debug windows): no parent, owned by the application, not yet created.
    explicit DA_fox(FX::FXApp* app);
    // Child canvas filling its parent (the main window's drawing area, selector 60).
    DA_fox(FX::FXComposite* parent, FX::FXObject* target, FX::FXSelector sel);
    ~DA_fox() override;   // the context, the cursors, the owned images, then both bases

    void create() override;   // the window, the back buffer and the cursors on the server

    // ---- FXDblBufCanvas ----
    void sizeChanged() override;   // pixel window to the new size, world window by the resize mode

    // ---- operations of the screen canvas ----
    // Copies the picture's pixels (the canvas owns the copy) scaled to the window; null: none.
    virtual void setBackgroundPicture(FX::FXImage* picture);
    virtual FX::FXImage* getBackgroundPicture() const;
    // The background layer's source picture (not owned; must keep its pixels or be created);
    // the layer image is rebuilt for the current world window. Null: no layer.
    virtual void setLayerPicture(FX::FXImage* picture);
    virtual FX::FXImage* getLayerImage() const;   // the source scaled to the layer's pixel size
    // World x1, x2 (columns) and y1, y2 (rows) in the pixels of the picture the original cut
    // describes; false while no original cut has been read.
    virtual bool worldToLayerPixels(double x1, double x2, double y1, double y2,
                                    int& px1, int& px2, int& py1, int& py2) const;
    // 0 keeps the scale, 1 keeps x1 and x2, 2 keeps y1 and y2 when the window is resized.
    virtual void setResizeMode(int mode);
    virtual int getResizeMode() const;
    virtual void moveTo(int px, int py);   // pixels; stores the pen
    virtual void lineTo(int px, int py);   // pixels; foreground colour and line width

    // ---- DrawAssistant ----
    void startDrawingScene() override;
    void stopDrawingScene() override;
    bool dumpWindowToFile(const char* fileName) override;     // BMP with a trace line
    bool dumpWindowToBMPFile(const char* fileName) override;
    // PNG with white made transparent, so a dump lays over other pictures.
    bool dumpWindowToPNGFile(const char* fileName) override;
    bool dumpWindowToGIFFile(const char* fileName, int transparent, int red, int green, int blue) override;
    bool dumpWindowToPPMFile(const char* fileName) override;   // P6, alpha dropped
    void flushScreen() override;
    void setCursor(int cursorIndex) override;   // an index outside 0..12 selects cursor 0
    void resetCursor() override;
    DrawAssistant* createWindowCopy() override;   // owned by the caller, not yet created
    void setSourceCanvas(DrawAssistant* source) override;   // the canvas itself is refused
    DrawAssistant* getSourceCanvas() const override;
    void copyArea(DrawAssistant* source, int dstX, int dstY, int srcX, int srcY,
                  int width, int height) override;
    bool updateBGLayerImage() override;   // false when the layer image would pass 50,000,000 bytes
    void getBGImageSize(int& width, int& height) override;   // the layer source; 0 x 0 without one
    void drawText(double x, double y, const char* text, int length) override;
    void drawCircle(double x, double y, double r, DA_color border, DA_color inner) override;
    void drawCircleRGBA(double x, double y, double r,
                        double outlineRed, double outlineGreen, double outlineBlue, double outlineAlpha,
                        double fillRed, double fillGreen, double fillBlue, double fillAlpha) override;
    void drawCircleWith4Sections(double x, double y, double r, DA_color border,
                                 DA_color inner1, DA_color inner2) override;
    void drawPixel(double x, double y, DA_color colour) override;
    void drawLine(double x1, double y1, double x2, double y2, DA_color colour) override;
    void drawArc(double x, double y, double r, double angle1, double angle2) override;
    void drawPolygon(const double* points, int count, DA_color fill) override;
    void drawPolygonT(const double* points, int count, DA_color fill, int fillFlag) override;
    DATextLabel* getTextLabel() override;   // a new DA_foxTextLabel, owned by the caller
    void returnTextLabel(DATextLabel* label) override;   // deletes it; null is ignored
    DA_color getFGColor() const override;
    DA_color getBGColor() const override;
    void clear(DA_color colour) override;
    void setFGColor(DA_color colour) override;
    void setBGColor(DA_color colour) override;
    void setInvert() override;
    void setOverwrt() override;
    void setLineWidthInPixel(double pixels) override;   // rounded; not positive: unchanged
    int getLineWidthInPixel() const override;
    bool toScreenCoordinates(int& px, int& py) override;

    // ---- FOX messages ----
    long onPaint(FX::FXObject*, FX::FXSelector, void*);
    long onMotion(FX::FXObject*, FX::FXSelector, void*);
    long onKeyPress(FX::FXObject*, FX::FXSelector, void*);     // key and button presses
    long onKeyRelease(FX::FXObject*, FX::FXSelector, void*);   // key and button releases
    long onMouseWheel(FX::FXObject*, FX::FXSelector, void*);

    FX::FXCursor* getCursorShape(int index) const;   // the cursor setCursor(index) selects

protected:
    DA_fox();   // for the class factory

private:
    // What the press that is held did, so that its motion and release go the same way.
    enum class PressKind { none, listener, zoom };

    void initCanvas(bool withCursors);
    void makeCursors();
    double eventWorldX(const FX::FXEvent* ev) const;
    double eventWorldY(const FX::FXEvent* ev) const;
    void drawZoomRectangle(int toX, int toY);
    // The circle's pixel box: top-left corner and side.
    void circleBox(double x, double y, double r, int& left, int& top, int& side) const;
    // Whether a primitive within the box can touch the drawable (window and back buffer alike);
    // a primitive that cannot is never handed to the toolkit.
    bool meetsDrawable(const PixelBox& box) const;
    // The same for a circle's or arc's box, widened by its outline.
    bool circleBoxMeetsDrawable(int left, int top, int width, int height) const;
    FX::FXColor resolve(DA_color colour) const;   // 0 gives the foreground colour
    bool readBackBuffer();                        // back buffer pixels from the server
    bool writeBackBuffer(const char* fileName, ImageFileFormat format);
    void redrawListener();

    FX::FXImage* backgroundPicture_ = nullptr;    // owned, window size
    DrawAssistant* sourceCanvas_ = nullptr;       // not owned
    FX::FXImage* layerSource_ = nullptr;          // not owned
    FX::FXImage* layerImage_ = nullptr;           // owned
    int resizeMode_ = 0;
    int lineWidth_ = 1;                           // pixels
    FX::FXColor fgColor_ = FXRGB(0, 0, 0);
    FX::FXColor bgColor_ = FXRGB(255, 255, 255);
    FX::FXCursor* cursors_[kDAFoxCursorCount] = {};   // owned
    int penX_ = 0, penY_ = 0;
    // Zoom rectangle: press and current position, in pixels and world units.
    int zoomPressPX_ = 0, zoomPressPY_ = 0;
    double zoomPressX_ = 0, zoomPressY_ = 0;
    int zoomCurPX_ = 0, zoomCurPY_ = 0;
    double zoomCurX_ = 0, zoomCurY_ = 0;
    // The press in progress and its button, so that key releases and stray releases stay out.
    PressKind pressKind_ = PressKind::none;
    int pressButton_ = 0;
    bool resizingSource_ = false;                 // guards a cycle of source canvases
};

// A label that measures with the canvas's font and draws through its drawText.
class DA_foxTextLabel : public DATextLabel {
public:
    explicit DA_foxTextLabel(DA_fox* canvas) : canvas_(canvas) {}

    void print(const char* text, double x, double y, int colour, int flag,
               int* width, int* height) override;
    // The canvas's font (it takes the normal font first when it has none); 60 x 17 without a
    // font; 3 pixels are added to the width.
    void getSizeWith(const char* text, int& width, int& height) override;

private:
    DA_fox* canvas_;   // not owned; outlives its labels
};
