// drawing/FXDblBufCanvas.cpp
//
// The double-buffered FOX window under DA_fox: back buffer, drawing context on demand, and the
// forwarding of paint, motion and key messages to a target as FXCanvas does.
#include "drawing/FXDblBufCanvas.h"

#include <algorithm>

using namespace FX;

FXDEFMAP(FXDblBufCanvas) FXDblBufCanvasMap[] = {
  //________Type___________From___Handler
  FXMAPFUNC(SEL_PAINT,      0, FXDblBufCanvas::onPaint),
  FXMAPFUNC(SEL_MOTION,     0, FXDblBufCanvas::onMotion),
  FXMAPFUNC(SEL_KEYPRESS,   0, FXDblBufCanvas::onKeyPress),
  FXMAPFUNC(SEL_KEYRELEASE, 0, FXDblBufCanvas::onKeyRelease),
};
FXIMPLEMENT(FXDblBufCanvas, FXWindow, FXDblBufCanvasMap, ARRAYNUMBER(FXDblBufCanvasMap))

namespace {

// Shared-memory images and pixmaps make the frame copy and the read-back cheap; FOX falls back
// to plain transfers when the X server lacks MIT-SHM.
constexpr FXuint kBackBufferOptions = IMAGE_KEEP | IMAGE_OWNED | IMAGE_SHMI | IMAGE_SHMP;

}  // namespace

FXDblBufCanvas::FXDblBufCanvas() {
    flags |= FLAG_ENABLED;
}

FXDblBufCanvas::FXDblBufCanvas(FXApp* app)
    : FXWindow(app, nullptr, 0, 0, 0, 0, 0) {
    flags |= FLAG_ENABLED;
    makeBackBuffer();
    bufferFlag_ = 1;
}

FXDblBufCanvas::FXDblBufCanvas(FXComposite* parent, FXObject* target, FXSelector sel)
    : FXWindow(parent, LAYOUT_FILL_X | LAYOUT_FILL_Y) {
    (void)target;   // the canvas talks to its listener, not to a FOX target
    flags |= FLAG_SHOWN | FLAG_ENABLED;
    message = sel;
    makeBackBuffer();
    bufferFlag_ = 0;
}

FXDblBufCanvas::~FXDblBufCanvas() {
    deleteDC();
    delete backBuffer_;
    backBuffer_ = nullptr;
}

void FXDblBufCanvas::makeBackBuffer() {
    backBuffer_ = new FXRGBImage(getApp(), nullptr, kBackBufferOptions, 1, 1);
}

void FXDblBufCanvas::create() {
    FXWindow::create();
    if (!backBuffer_) makeBackBuffer();   // a factory-made canvas gets its buffer here
    resizeBackBuffer(width, height);
    backBuffer_->create();
}

void FXDblBufCanvas::detach() {
    deleteDC();
    if (backBuffer_) backBuffer_->detach();
    FXWindow::detach();
}

void FXDblBufCanvas::destroy() {
    deleteDC();
    if (backBuffer_) backBuffer_->destroy();
    FXWindow::destroy();
}

bool FXDblBufCanvas::canFocus() const {
    return true;
}

void FXDblBufCanvas::resizeBackBuffer(FXint w, FXint h) {
    if (!backBuffer_) makeBackBuffer();
    w = std::max(w, 1);
    h = std::max(h, 1);
    if (backBuffer_->getWidth() == w && backBuffer_->getHeight() == h) return;
    // A context on the old pixmap would draw into freed server memory.
    deleteDC();
    backBuffer_->resize(w, h);
}

void FXDblBufCanvas::resize(FXint w, FXint h) {
    resizeBackBuffer(w, h);
    FXWindow::resize(w, h);
    sizeChanged();
}

void FXDblBufCanvas::position(FXint x, FXint y, FXint w, FXint h) {
    resizeBackBuffer(w, h);
    FXWindow::position(x, y, w, h);
    sizeChanged();
}

void FXDblBufCanvas::sizeChanged() {}

FXDCWindow* FXDblBufCanvas::getDC() {
    if (dc_) return dc_;
    FXDrawable* target = bufferFlag_ ? static_cast<FXDrawable*>(backBuffer_) : static_cast<FXDrawable*>(this);
    if (!target || !target->id()) return nullptr;   // FOX aborts on a context for a drawable not yet created
    dc_ = new FXDCWindow(target);
    FXFont* font = font_ ? font_ : getApp()->getNormalFont();
    if (font && font->id()) dc_->setFont(font);
    return dc_;
}

void FXDblBufCanvas::showBuffer() {
    if (!bufferFlag_) return;
    deleteDC();
    if (!id() || !backBuffer_ || !backBuffer_->id()) return;
    FXDCWindow windowDC(this);
    windowDC.drawImage(backBuffer_, 0, 0);
}

void FXDblBufCanvas::deleteDC() {
    delete dc_;
    dc_ = nullptr;
}

long FXDblBufCanvas::forwardToTarget(FXSelector type, void* ptr, bool onlyWhenEnabled) {
    if (onlyWhenEnabled && !isEnabled()) return 0;
    return target && target->tryHandle(this, FXSEL(type, message), ptr) ? 1 : 0;
}

long FXDblBufCanvas::onPaint(FXObject*, FXSelector, void* ptr) {
    return forwardToTarget(SEL_PAINT, ptr, false);
}

long FXDblBufCanvas::onMotion(FXObject*, FXSelector, void* ptr) {
    return forwardToTarget(SEL_MOTION, ptr, true);
}

long FXDblBufCanvas::onKeyPress(FXObject*, FXSelector, void* ptr) {
    return forwardToTarget(SEL_KEYPRESS, ptr, true);
}

long FXDblBufCanvas::onKeyRelease(FXObject*, FXSelector, void* ptr) {
    return forwardToTarget(SEL_KEYRELEASE, ptr, true);
}
