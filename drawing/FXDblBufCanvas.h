// drawing/FXDblBufCanvas.h
//
// FXDblBufCanvas: a FOX window with a back-buffer image the size of the window. While the buffer
// flag is set, drawing contexts open on the back buffer and showBuffer copies it to the window in
// one go; while it is clear they open on the window itself. DA_fox builds on it.
//
// Before editing: resize and position size the back buffer before the window, and sizeChanged
// runs last, so a subclass sees both at the new size.
#pragma once

#include <fx.h>

class FXDblBufCanvas : public FX::FXWindow {
    FXDECLARE(FXDblBufCanvas)
public:
    // Top-level window (no parent, owned by the application); the buffer flag starts set.
    explicit FXDblBufCanvas(FX::FXApp* app);
    // Child window filling its parent; sel becomes the message id. The target is not kept.
    FXDblBufCanvas(FX::FXComposite* parent, FX::FXObject* target, FX::FXSelector sel);
    ~FXDblBufCanvas() override;   // deletes an open context and the back buffer

    void create() override;       // the window, then the back buffer on the server
    void detach() override;
    void destroy() override;
    bool canFocus() const override;   // the canvas takes the keyboard focus on a press

    // Back buffer first, then the window, then sizeChanged.
    void resize(FX::FXint w, FX::FXint h) override;
    void position(FX::FXint x, FX::FXint y, FX::FXint w, FX::FXint h) override;

    virtual void sizeChanged();                  // after every resize; empty here
    // The open context, or a new one on the back buffer (buffer flag set) or on the window.
    // Null while that drawable does not exist on the server yet (nothing can be drawn then).
    virtual FX::FXDCWindow* getDC();
    // With the buffer flag set: ends the open context and copies the back buffer to the window.
    virtual void showBuffer();

    FX::FXFont* getFont() const { return font_; }
    void setFont(FX::FXFont* font) { font_ = font; }   // not owned; null: the normal font
    FX::FXImage* getBackBuffer() const { return backBuffer_; }
    bool isBuffered() const { return bufferFlag_ != 0; }

    // SEL_PAINT goes to the target; motion and keys too, while the window is enabled.
    long onPaint(FX::FXObject*, FX::FXSelector, void*);
    long onMotion(FX::FXObject*, FX::FXSelector, void*);
    long onKeyPress(FX::FXObject*, FX::FXSelector, void*);
    long onKeyRelease(FX::FXObject*, FX::FXSelector, void*);

protected:
    FXDblBufCanvas();             // for the class factory
    void deleteDC();              // ends and deletes the open context, if any

    FX::FXFont* font_ = nullptr;
    FX::FXDCWindow* dc_ = nullptr;
    FX::FXRGBImage* backBuffer_ = nullptr;   // owned
    FX::FXuchar bufferFlag_ = 0;

private:
    void makeBackBuffer();
    void resizeBackBuffer(FX::FXint w, FX::FXint h);
    long forwardToTarget(FX::FXSelector type, void* ptr, bool onlyWhenEnabled);
};
