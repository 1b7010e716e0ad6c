// drawing/DA_fox.cpp
//
// The screen canvas: FOX drawing of the DrawAssistant primitives, frames in the back buffer,
// pointer events in world units, the zoom rectangle, the background picture and layer, window
// copies and dumps.
#include "drawing/DA_fox.h"

#include "drawing/DA_foxCursors.h"
#include "drawing/ImageFile.h"
#include "drawing/InteractManager.h"
#include "drawing/Pi.h"

#include <FXPNGImage.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

using namespace FX;

// Maps world coordinates to pixels, drops shapes whose pixel box misses the window and draws the
// rest through one FOX context taken from getDC. A frame runs startDrawingScene, the primitives,
// stopDrawingScene; bufferFlag_ marks it, and the context is dropped with deleteDC around each
// change of that flag. A button press sets pressKind_, which decides whether motion and release go
// to the listener or to the zoom rectangle. Size changes, paints and finished zooms end in
// redrawListener. The dumps fetch the back buffer's pixels from the server and pass them to
// writeImageFile.
FXDEFMAP(DA_fox) DA_foxMap[] = {
  //________Type___________________From___Handler
  FXMAPFUNC(SEL_PAINT,                0, DA_fox::onPaint),
  FXMAPFUNC(SEL_MOTION,               0, DA_fox::onMotion),
  FXMAPFUNC(SEL_KEYPRESS,             0, DA_fox::onKeyPress),
  FXMAPFUNC(SEL_LEFTBUTTONPRESS,      0, DA_fox::onKeyPress),
  FXMAPFUNC(SEL_RIGHTBUTTONPRESS,     0, DA_fox::onKeyPress),
  FXMAPFUNC(SEL_MIDDLEBUTTONPRESS,    0, DA_fox::onKeyPress),
  FXMAPFUNC(SEL_KEYRELEASE,           0, DA_fox::onKeyRelease),
  FXMAPFUNC(SEL_LEFTBUTTONRELEASE,    0, DA_fox::onKeyRelease),
  FXMAPFUNC(SEL_RIGHTBUTTONRELEASE,   0, DA_fox::onKeyRelease),
  FXMAPFUNC(SEL_MIDDLEBUTTONRELEASE,  0, DA_fox::onKeyRelease),
  FXMAPFUNC(SEL_MOUSEWHEEL,           0, DA_fox::onMouseWheel),
};
// Ties the table to the class and names FXDblBufCanvas as the base, so a message that is not in
// the table falls through to that class's handlers.
FXIMPLEMENT(DA_fox, FXDblBufCanvas, DA_foxMap, ARRAYNUMBER(DA_foxMap))

namespace {

// The largest background-layer image, in bytes at four bytes per pixel. A zoom that would need
// more is refused: the scaled picture would cost that much client and server memory.
// Fixed, not a tuning knob.
constexpr std::int64_t kMaxLayerImageBytes = 50000000;

// A circle whose centre lies further off the window than this (pixels) is too large for the X
// arc request (16-bit coordinates); its arc is drawn as straight lines instead.
constexpr int kFarCentrePixels = 10000;

// A full turn in the 1/64-degree units of X arcs.
constexpr int kFullCircleArc = 360 * 64;

constexpr int kFirstMouseButton = 1;   // left
constexpr int kLastMouseButton = 3;    // right

// The fraction of v with the sign of v (v minus its integer part taken towards zero).
double signedFraction(double v) {
    // Whole turns drop out and the direction stays: 1.25 gives 0.25 and -2.25 gives -0.25. drawArc
    // relies on the sign to tell a clockwise extent from a counter-clockwise one.
    return v - std::trunc(v);
}

// A copy of the picture's pixels that FOX may own (FXMALLOC), or null when it has none.
FXColor* copyPixels(FXImage* picture) {
    if (!picture || picture->getWidth() < 1 || picture->getHeight() < 1) return nullptr;
    // A picture that lives only on the server has no client pixels; restore() fetches them.
    // Without an id there is nothing to fetch, and the next test gives up.
    if (!picture->getData() && picture->id()) picture->restore();
    if (!picture->getData()) return nullptr;
    const std::size_t count = static_cast<std::size_t>(picture->getWidth()) * picture->getHeight();
    FXColor* copy = nullptr;
    if (!FXMALLOC(&copy, FXColor, count)) return nullptr;
    std::memcpy(copy, picture->getData(), count * sizeof(FXColor));
    return copy;
}

}  // namespace

// ---------------------------------------------------------------- construction

DA_fox::DA_fox() : FXDblBufCanvas(), DrawAssistant() {
    initCanvas(false);   // no application yet: the cursors are made in create()
}

DA_fox::DA_fox(FXApp* app) : FXDblBufCanvas(app), DrawAssistant() {
    initCanvas(true);
}

DA_fox::DA_fox(FXComposite* parent, FXObject* target, FXSelector sel)
    : FXDblBufCanvas(parent, target, sel), DrawAssistant() {
    initCanvas(true);
}

DA_fox::~DA_fox() {
    // The drawing context goes first, while the window it draws on still exists.
    deleteDC();
    if (getApp() && id()) {
        // Leave the window with the application's cursors before ours go away.
        FXCursor* arrow = getApp()->getDefaultCursor(DEF_ARROW_CURSOR);
        setDefaultCursor(arrow);
        setDragCursor(arrow);
    }
    for (FXCursor*& cursor : cursors_) {
        delete cursor;
        cursor = nullptr;
    }
    // Only the canvas's own scaled copies are deleted. layerSource_ is left alone, because
    // setLayerPicture keeps just a pointer to the caller's picture.
    delete layerImage_;
    delete backgroundPicture_;
}

void DA_fox::initCanvas(bool withCursors) {
    zoomPressPX_ = zoomPressPY_ = zoomCurPX_ = zoomCurPY_ = 0;
    zoomPressX_ = zoomPressY_ = zoomCurX_ = zoomCurY_ = 0;
    setFGColor(DA_black);
    setBGColor(DA_white);
    lineWidth_ = 1;
    resizeMode_ = 0;
    if (withCursors) makeCursors();
}

// Runs twice for a canvas built with an application: from the constructor and again from create().
// The null test keeps the second run from replacing cursors, and the server side of a cursor is
// made only once the application is initialised.
void DA_fox::makeCursors() {
    for (int i = 0; i < kDAFoxCursorCount; ++i) {
        if (!cursors_[i]) cursors_[i] = makeDAFoxCursor(getApp(), i);
        if (getApp()->isInitialized()) cursors_[i]->create();
    }
}

void DA_fox::create() {
    // The window's X attributes name its cursor, so the cursors exist on the server first.
    makeCursors();
    FXDblBufCanvas::create();
}

// ---------------------------------------------------------------- operations of the canvas

void DA_fox::setBackgroundPicture(FXImage* picture) {
    // The old picture goes before the new one is looked at, so a null picture, or one without
    // readable pixels, leaves the canvas with no background. The caller's picture is copied and
    // can be deleted afterwards.
    delete backgroundPicture_;
    backgroundPicture_ = nullptr;
    if (!picture) return;
    FXColor* pixels = copyPixels(picture);
    if (!pixels) return;
    // IMAGE_OWNED makes the image free the copied pixels itself. IMAGE_KEEP holds them on the
    // client after create(), because sizeChanged scales this same image again at each new window
    // size.
    backgroundPicture_ = new FXImage(getApp(), pixels, IMAGE_KEEP | IMAGE_OWNED,
                                     picture->getWidth(), picture->getHeight());
    if (width > 0 && height > 0) backgroundPicture_->scale(width, height, 0);
    backgroundPicture_->create();
}

// The canvas's own copy, scaled to the window, not the picture that was passed in. It stays owned
// here and the next setBackgroundPicture deletes it.
FXImage* DA_fox::getBackgroundPicture() const {
    return backgroundPicture_;
}

void DA_fox::setLayerPicture(FXImage* picture) {
    // Only the pointer is stored, and updateBGLayerImage reads the picture again whenever the zoom
    // changes its size. The picture must therefore outlive its use as the layer; pass null before
    // deleting it.
    layerSource_ = picture;
    // The old image shows the old picture even when its size still fits.
    delete layerImage_;
    layerImage_ = nullptr;
    updateBGLayerImage();
}

// Null when there is no layer picture or its size on screen is zero. Don't hold on to the pointer:
// updateBGLayerImage deletes the image as soon as it needs another size.
FXImage* DA_fox::getLayerImage() const {
    return layerImage_;
}

bool DA_fox::worldToLayerPixels(double x1, double x2, double y1, double y2,
                                int& px1, int& px2, int& py1, int& py2) const {
    // The original cut says which world rectangle (centre, width, height) the picture of
    // ints[2] x ints[3] pixels covers; rows grow downwards from its top edge.
    if (!originalCut_.isSet) return false;
    const double centreX = originalCut_.values[0], centreY = originalCut_.values[1];
    const double cutWidth = originalCut_.values[2], cutHeight = originalCut_.values[3];
    if (cutWidth == 0 || cutHeight == 0) return false;
    const double pictureWidth = originalCut_.ints[2], pictureHeight = originalCut_.ints[3];
    const double left = centreX - cutWidth / 2, top = centreY + cutHeight / 2;
    // floor(v + 0.5) rounds to the nearest pixel on both sides of zero, where a plain cast would
    // pull negative columns towards it. With a cut centred on 0 and 10 wide, shown by 100 pixels,
    // left is -5 and x = 0 lands on column 50. Results are not clamped, so points outside the cut
    // give columns or rows outside the picture.
    auto column = [&](double x) { return static_cast<int>(std::floor((x - left) / cutWidth * pictureWidth + 0.5)); };
    auto row = [&](double y) { return static_cast<int>(std::floor((top - y) / cutHeight * pictureHeight + 0.5)); };
    px1 = column(x1);
    px2 = column(x2);
    py1 = row(y1);
    py2 = row(y2);
    return true;
}

void DA_fox::setResizeMode(int mode) {
    resizeMode_ = mode;
}

int DA_fox::getResizeMode() const {
    return resizeMode_;
}

void DA_fox::moveTo(int px, int py) {
    penX_ = px;
    penY_ = py;
}

// Draws in the foreground colour and current width, then moves the pen. The pen moves even when
// there is no context, so a chain of lineTo calls keeps its corners.
void DA_fox::lineTo(int px, int py) {
    if (FXDCWindow* dc = getDC()) {
        dc->setForeground(fgColor_);
        dc->setLineWidth(lineWidth_);
        dc->drawLine(penX_, penY_, px, py);
    }
    penX_ = px;
    penY_ = py;
}

FXCursor* DA_fox::getCursorShape(int index) const {
    // An index out of range falls back to cursor 0. The result can still be null before
    // makeCursors has run, which setCursor checks for.
    if (index < 0 || index >= kDAFoxCursorCount) index = 0;
    return cursors_[index];
}

// ---------------------------------------------------------------- size changes

void DA_fox::sizeChanged() {
    // A source canvas that names this one as its source resizes us back: stop there.
    if (DA_fox* source = dynamic_cast<DA_fox*>(sourceCanvas_); source && !resizingSource_) {
        resizingSource_ = true;
        source->resize(width, height);
        source->clear(DA_anyColor);
        resizingSource_ = false;
    }

    // The old scale and offset must be saved before updateMapping overwrites them, because mode 0
    // works out the new edges from them.
    const double oldSx = sx_, oldOx = ox_, oldSy = sy_, oldOy = oy_;
    px1_ = 0;
    px2_ = width - 1;
    py1_ = 0;
    py2_ = height - 1;
    // Mode 0 reads the old mapping; a mapping never set up is taken from the new pixel window.
    const bool mapped = oldSx != 0 && oldSy != 0;
    updateMapping();
    const double sx = mapped ? oldSx : sx_, ox = mapped ? oldOx : ox_;
    const double sy = mapped ? oldSy : sy_, oy = mapped ? oldOy : oy_;

    const int keepAspect = keepAspect_;
    if (resizeMode_ == 0) {
        // Same scale, same top-left corner: the new right and bottom edges under the old mapping.
        setWorldWindow(x1_, (px2_ - ox) / sx, (py2_ - oy) / sy, y2_, 0);
    } else if ((resizeMode_ == 1 || resizeMode_ == 2) && width > 0 && height > 0) {
        const double aspect = static_cast<double>(width) / static_cast<double>(height);
        // Cleared only for the calls below and then put back; circleBox chooses its geometry by
        // this flag, so it must not stay off.
        keepAspect_ = 0;
        if (resizeMode_ == 1) {
            // Mode 1 keeps the x range and fits the y range around its centre. For x from 0 to 200
            // in a 400 x 200 window the aspect is 2 and half is 200 / 2 / 2 = 50, so 100 units of
            // y are shown. Mode 2 does the same with the axes exchanged.
            const double centreY = (y1_ + y2_) / 2, half = (x2_ - x1_) / aspect / 2;
            setWorldWindow(x1_, x2_, centreY - half, centreY + half, 0);
        } else {
            const double centreX = (x1_ + x2_) / 2, half = (y2_ - y1_) * aspect / 2;
            setWorldWindow(centreX - half, centreX + half, y1_, y2_, 0);
        }
        keepAspect_ = keepAspect;
    }
    updateMapping();   // also when the window change was refused: the pixel window did change

    if (backgroundPicture_ && width > 0 && height > 0) backgroundPicture_->scale(width, height, 0);
    updateBGLayerImage();
    redrawListener();
}

// ---------------------------------------------------------------- frames

void DA_fox::startDrawingScene() {
    // A context left from earlier drawing is dropped before the flag changes, so getDC hands out
    // one that belongs to this frame.
    deleteDC();
    bufferFlag_ = 1;
    // The layers go on from back to front: the source canvas or the plain background colour, then
    // the background picture, the layer image and the raster. Each covers what lies under it, so
    // the order decides what stays visible.
    DA_fox* source = dynamic_cast<DA_fox*>(sourceCanvas_);
    if (source && source->id())
        copyArea(source, 0, 0, 0, 0, -1, -1);
    else
        clear(DA_anyColor);
    FXDCWindow* dc = getDC();
    if (!dc) return;
    if (backgroundPicture_ && backgroundPicture_->id()) dc->drawImage(backgroundPicture_, 0, 0);
    if (layerImage_ && layerImage_->id() && bgLayerFlag_) {
        // Centres the image on the layer's world centre; the 0.5 turns the truncating cast below
        // into rounding for positive positions. With the centre on pixel 200 and a width of 101,
        // left is 200 - 50.5 + 0.5 = 150.
        const double left = worldToPixelX(bgLayerCenterX_) - layerImage_->getWidth() / 2.0 + 0.5;
        const double top = worldToPixelY(bgLayerCenterY_) - layerImage_->getHeight() / 2.0 + 0.5;
        dc->drawImage(layerImage_, static_cast<int>(left), static_cast<int>(top));
    }
    if (rasterVisible_) drawRaster();
}

void DA_fox::stopDrawingScene() {
    showBuffer();
    deleteDC();
    // From here on another canvas that copies from this one reads its window again and no longer
    // its back buffer (see copyArea).
    bufferFlag_ = 0;
}

void DA_fox::redrawListener() {
    tellListener();
}

// ---------------------------------------------------------------- dumps

bool DA_fox::readBackBuffer() {
    if (!backBuffer_ || !backBuffer_->id()) return false;
    // The pixels are fetched from the server at each dump. A dump that rewrites colours thus
    // changes only the client copy, and the next one starts from the drawn picture again.
    backBuffer_->restore();
    return backBuffer_->getData() != nullptr;
}

bool DA_fox::writeBackBuffer(const char* fileName, ImageFileFormat format) {
    FXApp* app = getApp();
    app->beginWaitCursor();
    const bool written = writeImageFile(fileName, format, backBuffer_->getData(),
                                        backBuffer_->getWidth(), backBuffer_->getHeight());
    app->endWaitCursor();
    return written;
}

bool DA_fox::dumpWindowToFile(const char* fileName) {
    std::printf("DA_fox::dumpWindowToFile(%s)\n", fileName ? fileName : "");
    std::fflush(stdout);
    return dumpWindowToBMPFile(fileName);
}

bool DA_fox::dumpWindowToBMPFile(const char* fileName) {
    if (!fileName || !readBackBuffer()) return false;
    return writeBackBuffer(fileName, ImageFileFormat::bmp);
}

bool DA_fox::dumpWindowToGIFFile(const char* fileName, int transparent, int red, int green, int blue) {
    if (!fileName || !readBackBuffer()) return false;
    if (transparent) {
        // Only pixels that match the given colour exactly become transparent; a shade one step
        // away stays opaque.
        const FXColor opaque = FXRGBA(red, green, blue, 255), clear = FXRGBA(red, green, blue, 0);
        FXColor* pixels = backBuffer_->getData();
        const std::size_t count = static_cast<std::size_t>(backBuffer_->getWidth()) * backBuffer_->getHeight();
        std::replace(pixels, pixels + count, opaque, clear);
    }
    return writeBackBuffer(fileName, ImageFileFormat::gif);
}

bool DA_fox::dumpWindowToPNGFile(const char* fileName) {
    if (!fileName || !readBackBuffer()) return false;
    FXColor* pixels = backBuffer_->getData();
    const std::size_t count = static_cast<std::size_t>(backBuffer_->getWidth()) * backBuffer_->getHeight();
    // Pure white always turns transparent here, wherever it was drawn, not just where the
    // background shows through.
    std::replace(pixels, pixels + count, FXRGBA(255, 255, 255, 255), FXRGBA(255, 255, 255, 0));
    return writeBackBuffer(fileName, ImageFileFormat::png);
}

// FOX has no PPM saver: the back buffer's pixels go out as RGB bytes, alpha dropped.
bool DA_fox::dumpWindowToPPMFile(const char* fileName) {
    if (!fileName || !readBackBuffer()) return false;
    return writeBackBuffer(fileName, ImageFileFormat::ppm);
}

// ---------------------------------------------------------------- other overrides

void DA_fox::flushScreen() {
    if (!id()) return;
    // update() marks the window dirty, repaint() paints it at once and runWhileEvents() handles
    // what is waiting. Other handlers of the program can therefore run inside this call, so the
    // caller's state must be consistent before it.
    update();
    repaint();
    getApp()->runWhileEvents();
}

void DA_fox::setCursor(int cursorIndex) {
    FXCursor* cursor = getCursorShape(cursorIndex);
    if (!cursor) return;
    // A cursor needs its server side before a window that already exists can use it.
    if (id() && !cursor->id()) cursor->create();
    setDefaultCursor(cursor);
    setDragCursor(cursor);
}

void DA_fox::resetCursor() {
    setCursor(0);
}

DrawAssistant* DA_fox::createWindowCopy() {
    // Only the size is taken over, not the picture, the colours or the world window. The copy has
    // no server window yet; until its create() has run, copyArea and startDrawingScene ignore it
    // as a source.
    DA_fox* copy = new DA_fox(getApp());
    copy->resize(width, height);
    return copy;
}

void DA_fox::setSourceCanvas(DrawAssistant* source) {
    // A canvas that is its own source would resize itself in sizeChanged and copy itself onto
    // itself in startDrawingScene, so the call leaves the old source in place.
    if (source == static_cast<DrawAssistant*>(this)) return;
    sourceCanvas_ = source;
}

DrawAssistant* DA_fox::getSourceCanvas() const {
    return sourceCanvas_;
}

void DA_fox::copyArea(DrawAssistant* source, int dstX, int dstY, int srcX, int srcY, int w, int h) {
    DA_fox* canvas = dynamic_cast<DA_fox*>(source);
    if (!canvas || !canvas->id()) return;
    // A width or height of -1 means the whole source; other values below 1 copy nothing.
    if (w == -1) w = canvas->getPixelWidth();
    if (h == -1) h = canvas->getPixelHeight();
    if (w <= 0 || h <= 0) return;
    FXDCWindow* dc = getDC();
    if (!dc) return;
    // In the middle of a frame the source's window still shows the previous frame.
    if (canvas->bufferFlag_ && canvas->backBuffer_->id())
        dc->drawImage(canvas->backBuffer_, 0, 0);
    else
        dc->drawArea(canvas, srcX, srcY, w, h, dstX, dstY);
}

bool DA_fox::updateBGLayerImage() {
    if (!layerSource_) {
        delete layerImage_;
        layerImage_ = nullptr;
        return true;
    }
    // 64-bit: each side may reach 60,000 pixels after the clamp, and 4·w·h must not wrap.
    std::int64_t w = 0, h = 0;
    if (bgLayerWidth_ > 0 && bgLayerHeight_ > 0) {
        // The difference of two mapped points turns a world length into pixels without the offset
        // of the mapping, and abs covers an axis that runs backwards, as y does when rows grow
        // downwards.
        w = std::abs(static_cast<std::int64_t>(worldToPixelX(bgLayerWidth_)) - worldToPixelX(0));
        h = std::abs(static_cast<std::int64_t>(worldToPixelY(bgLayerHeight_)) - worldToPixelY(0));
    }
    // At four bytes a pixel, 4000 x 3000 needs 48,000,000 bytes and passes, while 4000 x 4000
    // needs 64,000,000 and is refused. On refusal the former image stays as it is and only the
    // return value tells the caller.
    if (4 * w * h > kMaxLayerImageBytes) return false;
    // Moving the world window without changing its scale usually ends here, which spares the
    // copying and scaling below.
    if (layerImage_ && layerImage_->getWidth() == w && layerImage_->getHeight() == h) return true;
    delete layerImage_;
    layerImage_ = nullptr;
    if (w == 0 || h == 0) return true;
    FXColor* pixels = copyPixels(layerSource_);
    if (!pixels) return true;
    layerImage_ = new FXImage(getApp(), pixels, IMAGE_OWNED, layerSource_->getWidth(), layerSource_->getHeight());
    // Scaling and fading work on the client pixels, so both come before create() sends them to the
    // server. Each rebuild starts from the source picture, so neither blur nor fading adds up over
    // several zooms.
    layerImage_->scale(static_cast<FXint>(w), static_cast<FXint>(h), 1);
    layerImage_->fade(FXRGB(255, 255, 255), bgLayerAlpha_);
    layerImage_->create();
    return true;
}

// The size of the original picture, not of the scaled image on screen; 0 x 0 without one.
void DA_fox::getBGImageSize(int& w, int& h) {
    w = layerSource_ ? layerSource_->getWidth() : 0;
    h = layerSource_ ? layerSource_->getHeight() : 0;
}

bool DA_fox::toScreenCoordinates(int& px, int& py) {
    FXint rootX = 0, rootY = 0;
    translateCoordinatesTo(rootX, rootY, getRoot(), px, py);
    px = rootX;
    py = rootY;
    return true;
}

DATextLabel* DA_fox::getTextLabel() {
    return new DA_foxTextLabel(this);
}

void DA_fox::returnTextLabel(DATextLabel* label) {
    delete label;
}

// ---------------------------------------------------------------- colours and pen

FXColor DA_fox::resolve(DA_color colour) const {
    // For drawing, DA_anyColor means the current foreground. Other places read it differently:
    // clear takes the background, the polygons fill with white and drawCircle leaves the inside
    // unfilled.
    return colour == DA_anyColor ? fgColor_ : foxColourOfCode(colour);
}

DA_color DA_fox::getFGColor() const {
    return codeOfFoxColour(fgColor_);
}

DA_color DA_fox::getBGColor() const {
    return codeOfFoxColour(bgColor_);
}

void DA_fox::setFGColor(DA_color colour) {
    if (colour != DA_anyColor) fgColor_ = foxColourOfCode(colour);
}

void DA_fox::setBGColor(DA_color colour) {
    if (colour != DA_anyColor) bgColor_ = foxColourOfCode(colour);
}

void DA_fox::setInvert() {
    // The raster function is a setting of the current context and is lost with it at deleteDC, so
    // it has to be set again on a new one.
    if (FXDCWindow* dc = getDC()) dc->setFunction(BLT_NOT_DST);
}

void DA_fox::setOverwrt() {
    if (FXDCWindow* dc = getDC()) dc->setFunction(BLT_SRC);
}

void DA_fox::setLineWidthInPixel(double pixels) {
    // Every element sets its width before it draws: the same width again changes nothing.
    if (pixels == lineWidth_) return;
    const double rounded = std::trunc(pixels + 0.5);
    // 2.5 becomes 3, while 0.4 rounds to 0 and leaves the old width. The upper bound is applied
    // before the cast, so a huge value cannot overflow the int.
    if (rounded > 0) lineWidth_ = rounded > 30000 ? 30000 : static_cast<int>(rounded);
}

int DA_fox::getLineWidthInPixel() const {
    return lineWidth_;
}

// ---------------------------------------------------------------- primitives

void DA_fox::clear(DA_color colour) {
    FXDCWindow* dc = getDC();
    if (!dc) return;
    dc->setForeground(colour == DA_anyColor ? bgColor_ : foxColourOfCode(colour));
    dc->fillRectangle(0, 0, width, height);
}

void DA_fox::drawPixel(double x, double y, DA_color colour) {
    FXDCWindow* dc = getDC();
    if (!dc) return;
    const int px = worldToPixelX(x), py = worldToPixelY(y);
    if (!meetsDrawable(PixelBox::spanning(px, py, px, py))) return;
    dc->setForeground(resolve(colour));
    dc->drawPoint(px, py);
}

void DA_fox::drawLine(double x1, double y1, double x2, double y2, DA_color colour) {
    FXDCWindow* dc = getDC();
    if (!dc) return;
    // The round cap stays with the context for the arcs drawn after it, drawn line or not.
    dc->setLineCap(CAP_ROUND);
    const int px1 = worldToPixelX(x1), py1 = worldToPixelY(y1);
    const int px2 = worldToPixelX(x2), py2 = worldToPixelY(y2);
    // The box is widened by the pen's margin, since a thick line that runs just outside the window
    // can still reach into it.
    if (!meetsDrawable(PixelBox::spanning(px1, py1, px2, py2).widened(strokeMargin(lineWidth_)))) return;
    dc->setForeground(resolve(colour));
    dc->setLineWidth(lineWidth_);
    dc->drawLine(px1, py1, px2, py2);
}

void DA_fox::drawText(double x, double y, const char* text, int length) {
    FXDCWindow* dc = getDC();
    if (!dc || !text || length <= 0) return;
    const int px = worldToPixelX(x), py = worldToPixelY(y);
    // Without a realised font there are no measurements, so the text is drawn without the
    // visibility test.
    if (FXFont* font = dc->getFont(); font && font->id()) {
        // From the start of the baseline: the text's width to the right, the ascent above and the
        // descent below, and a font height more on every side for glyphs that overhang.
        const PixelBox box{px, py - font->getFontAscent(),
                           px + font->getTextWidth(text, static_cast<FXuint>(length)), py + font->getFontDescent()};
        if (!meetsDrawable(box.widened(font->getFontHeight()))) return;
    }
    dc->setForeground(fgColor_);
    dc->drawText(px, py, text, static_cast<FXuint>(length));
}

bool DA_fox::meetsDrawable(const PixelBox& box) const {
    return box.meets(width, height);
}

bool DA_fox::circleBoxMeetsDrawable(int left, int top, int width, int height) const {
    return meetsDrawable(PixelBox{left, top, left + width, top + height}.widened(strokeMargin(lineWidth_)));
}

void DA_fox::circleBox(double x, double y, double r, int& left, int& top, int& side) const {
    // With a common scale, taking the smaller of the two mapped edges gives the top-left corner
    // whichever way an axis runs. At 2 pixels per unit with no offset, x = 10 and r = 5 give side
    // 20 and left 10.
    side = std::abs(worldToPixelLength(2 * r));
    if (keepAspect_) {
        left = std::min(worldToPixelX(x - r), worldToPixelX(x + r));
        top = std::min(worldToPixelY(y + r), worldToPixelY(y - r));
    } else {
        // Without a common scale the box is centred on the centre's pixel, sized by the x scale.
        const int half = std::abs(worldToPixelLength(r));
        left = worldToPixelX(x) - half;
        top = worldToPixelY(y) - half;
    }
}

void DA_fox::drawCircle(double x, double y, double r, DA_color border, DA_color inner) {
    FXDCWindow* dc = getDC();
    if (!dc) return;
    int left, top, side;
    circleBox(x, y, r, left, top, side);
    if (!circleBoxMeetsDrawable(left, top, side, side)) return;
    if (inner != DA_anyColor) {
        dc->setForeground(foxColourOfCode(inner));
        dc->fillArc(left, top, side, side, 0, kFullCircleArc);
    }
    dc->setForeground(resolve(border));
    dc->setLineWidth(lineWidth_);
    dc->drawArc(left, top, side, side, 0, kFullCircleArc);
}

void DA_fox::drawCircleRGBA(double x, double y, double r,
                            double outlineRed, double outlineGreen, double outlineBlue, double,
                            double fillRed, double fillGreen, double fillBlue, double) {
    FXDCWindow* dc = getDC();
    if (!dc) return;
    int left, top, side;
    circleBox(x, y, r, left, top, side);
    if (!circleBoxMeetsDrawable(left, top, side, side)) return;
    // Only the red part is tested: a negative fill red means no fill, and a negative outline red
    // means the foreground colour. The two unnamed parameters have no effect.
    if (!(fillRed < 0)) {
        dc->setForeground(FXRGB(foxComponentByte(fillRed), foxComponentByte(fillGreen), foxComponentByte(fillBlue)));
        dc->fillArc(left, top, side, side, 0, kFullCircleArc);
    }
    const FXColor outline = outlineRed < 0
        ? fgColor_ : FXRGB(foxComponentByte(outlineRed), foxComponentByte(outlineGreen), foxComponentByte(outlineBlue));
    dc->setForeground(outline);
    dc->setLineWidth(lineWidth_);
    dc->drawArc(left, top, side, side, 0, kFullCircleArc);
}

void DA_fox::drawCircleWith4Sections(double x, double y, double r, DA_color border,
                                     DA_color inner1, DA_color inner2) {
    FXDCWindow* dc = getDC();
    if (!dc) return;
    // A circle with a radius under one pixel has no room for sections, so a single point in the
    // border colour stands for it.
    if (std::abs(worldToPixelLength(r)) < 1) {
        const int px = worldToPixelX(x), py = worldToPixelY(y);
        if (!meetsDrawable(PixelBox::spanning(px, py, px, py))) return;
        dc->setForeground(resolve(border));
        dc->drawPoint(px, py);
        return;
    }
    int left, top, side;
    circleBox(x, y, r, left, top, side);
    if (!circleBoxMeetsDrawable(left, top, side, side)) return;
    const int quarter = kFullCircleArc / 4;
    dc->setForeground(resolve(inner1));
    // The whole disc is painted in inner1 first, then two opposite quarters are laid over it in
    // inner2: 0 to 90 degrees (upper right) and 180 to 270 (lower left). The border comes last, so
    // the fills cannot cover it.
    dc->fillArc(left, top, side, side, 0, kFullCircleArc);
    dc->setForeground(resolve(inner2));
    dc->fillArc(left, top, side, side, 0, quarter);
    dc->fillArc(left, top, side, side, 2 * quarter, quarter);
    dc->setForeground(resolve(border));
    dc->setLineWidth(lineWidth_);
    dc->drawArc(left, top, side, side, 0, kFullCircleArc);
}

void DA_fox::drawArc(double x, double y, double r, double angle1, double angle2) {
    FXDCWindow* dc = getDC();
    if (!dc) return;
    const double sweep = std::fabs(angle2 - angle1);
    const int centreX = worldToPixelX(x), centreY = worldToPixelY(y);
    if (std::abs(centreX) > kFarCentrePixels || std::abs(centreY) > kFarCentrePixels) {
        // A huge circle: straight lines between the end points P1 and P2 stand in for the arc.
        const double p1x = x + r * std::cos(angle1), p1y = y + r * std::sin(angle1);
        const double p2x = x + r * std::cos(angle2), p2y = y + r * std::sin(angle2);
        // Less than half a turn is drawn as the chord from P1 to P2. For longer sweeps the line
        // through both points is cut at the world window, and nothing is drawn when it misses the
        // window.
        if (sweep < kPi) {
            drawLine(p1x, p1y, p2x, p2y, DA_anyColor);
            return;
        }
        double c1x, c1y, c2x, c2y;
        if (!clipLineToWorld(p1x, p1y, p2x - p1x, p2y - p1y, c1x, c1y, c2x, c2y)) return;
        if (sweep < 2 * kPi) {
            // The long way round leaves P1 away from P2 and comes back into P2 from beyond it.
            drawLine(c1x, c1y, p1x, p1y, DA_anyColor);
            drawLine(p2x, p2y, c2x, c2y, DA_anyColor);
        } else {
            drawLine(c1x, c1y, c2x, c2y, DA_anyColor);
        }
        return;
    }
    const int leftA = worldToPixelX(x - r), rightA = worldToPixelX(x + r);
    const int topA = worldToPixelY(y + r), bottomA = worldToPixelY(y - r);
    const int left = std::min(leftA, rightA), top = std::min(topA, bottomA);
    const int w = std::abs(rightA - leftA), h = std::abs(bottomA - topA);
    if (!circleBoxMeetsDrawable(left, top, w, h)) return;
    dc->setForeground(fgColor_);
    dc->setLineWidth(lineWidth_);
    if (sweep >= 2 * kPi) {
        dc->drawArc(left, top, w, h, 0, kFullCircleArc);
        return;
    }
    // Angles are turned into 1/64 degrees after whole turns are removed. A start of 2.5 pi is 1.25
    // turns, which leaves 0.25 * 23040 = 5760, or 90 degrees. A negative extent runs clockwise.
    const int start = static_cast<int>(signedFraction(angle1 / (2 * kPi)) * kFullCircleArc + 0.5);
    const int extent = static_cast<int>(signedFraction((angle2 - angle1) / (2 * kPi)) * kFullCircleArc + 0.5);
    dc->drawArc(left, top, w, h, start, extent);
}

namespace {

// The polygon's pixels, closed by repeating the first point, and the box of its corners.
std::vector<FXPoint> polygonPixels(const DrawAssistant& da, const double* points, int count, bool transform,
                                   PixelBox& box) {
    std::vector<FXPoint> pixels;
    pixels.reserve(static_cast<std::size_t>(count) + 1);
    for (int i = 0; i < count; ++i) {
        double x = points[2 * i], y = points[2 * i + 1];
        if (transform) da.applyTransform(x, y);
        const int px = da.worldToPixelX(x), py = da.worldToPixelY(y);
        if (i == 0)
            box = PixelBox::spanning(px, py, px, py);
        else
            box.include(px, py);
        pixels.push_back(FXPoint(static_cast<FXshort>(px), static_cast<FXshort>(py)));
    }
    // front() needs at least one point; both callers turn away a count below 1 before they come
    // here.
    pixels.push_back(pixels.front());
    return pixels;
}

}  // namespace

void DA_fox::drawPolygon(const double* points, int count, DA_color fill) {
    FXDCWindow* dc = getDC();
    if (!dc || !points || count < 1) return;
    PixelBox box{};
    const std::vector<FXPoint> pixels = polygonPixels(*this, points, count, false, box);
    if (!meetsDrawable(box.widened(strokeMargin(lineWidth_)))) return;
    dc->setForeground(fill == DA_anyColor ? foxColourOfCode(DA_white) : foxColourOfCode(fill));
    // The fill takes count points because it closes itself, while drawLines below needs the
    // repeated first point for the last edge. The outline follows the fill so that its inner half
    // is not painted over.
    dc->fillPolygon(pixels.data(), static_cast<FXuint>(count));
    dc->setForeground(fgColor_);
    dc->setLineWidth(lineWidth_);
    dc->drawLines(pixels.data(), static_cast<FXuint>(pixels.size()));
}

void DA_fox::drawPolygonT(const double* points, int count, DA_color fill, int fillFlag) {
    FXDCWindow* dc = getDC();
    if (!dc || !points || count < 1) return;
    PixelBox box{};
    const std::vector<FXPoint> pixels = polygonPixels(*this, points, count, true, box);
    if (!meetsDrawable(box.widened(strokeMargin(lineWidth_)))) return;
    // With fillFlag 0 only the outline is drawn and the fill colour is ignored. Unlike
    // drawPolygon, the corners went through the current transform first, and the visibility test
    // uses the transformed box.
    if (fillFlag) {
        dc->setForeground(fill == DA_anyColor ? foxColourOfCode(DA_white) : foxColourOfCode(fill));
        dc->fillPolygon(pixels.data(), static_cast<FXuint>(count));
    }
    dc->setForeground(fgColor_);
    dc->setLineWidth(lineWidth_);
    dc->drawLines(pixels.data(), static_cast<FXuint>(pixels.size()));
}

// ---------------------------------------------------------------- FOX messages

double DA_fox::eventWorldX(const FXEvent* ev) const {
    return pixelToWorldX(ev->win_x);
}

double DA_fox::eventWorldY(const FXEvent* ev) const {
    return pixelToWorldY(ev->win_y);
}

long DA_fox::onPaint(FXObject*, FXSelector, void*) {
    getDC();
    // px2_ is the last column, so a 640-pixel window has px2_ = 639. A mismatch means the pixel
    // window is out of date, and it is put right before the listener draws with it.
    if (width != px2_ + 1 || height != py2_ + 1) setPixelWindow(0, width - 1, 0, height - 1);
    redrawListener();
    return 1;
}

void DA_fox::drawZoomRectangle(int toX, int toY) {
    // Inverting twice restores the pixels, so drawing the same path again erases it.
    if (FXDCWindow* dc = getDC()) dc->setFunction(BLT_NOT_DST);
    const FXColor savedForeground = fgColor_;
    fgColor_ = foxColourOfCode(DA_magenta);
    // Traces the closed path from the press point to the given corner. On the first motion both
    // corners are the press point, so four identical lines invert the same pixels an even number
    // of times and leave no mark.
    moveTo(zoomPressPX_, zoomPressPY_);
    lineTo(zoomPressPX_, toY);
    lineTo(toX, toY);
    lineTo(toX, zoomPressPY_);
    lineTo(zoomPressPX_, zoomPressPY_);
    fgColor_ = savedForeground;
}

long DA_fox::onKeyPress(FXObject*, FXSelector, void* ptr) {
    const FXEvent* ev = static_cast<const FXEvent*>(ptr);
    setFocus();
    // Keys and buttons share this handler and are told apart by code: 1 to 3 are the mouse
    // buttons. A key only gives the canvas the focus.
    if (ev->code < kFirstMouseButton || ev->code > kLastMouseButton) return 1;   // a key
    if (pressKind_ != PressKind::none) return 1;   // the first button held owns the gesture
    pressButton_ = ev->code;
    if (mode_ == 0) {
        pressKind_ = PressKind::listener;
        DrawAssistant::handleDown(eventWorldX(ev), eventWorldY(ev), ev->code);
        return 1;
    }
    // Zoom rectangle: drawn straight on the window in invert mode, so it never costs a redraw.
    pressKind_ = PressKind::zoom;
    // The context and the flag are reset together, so that the next getDC draws on the visible
    // window and not in the back buffer.
    deleteDC();
    bufferFlag_ = 0;
    if (FXDCWindow* dc = getDC()) {
        dc->setFunction(BLT_NOT_DST);
        dc->setForeground(foxColourOfCode(DA_black));
    }
    // The pixel corners serve to draw and erase the rectangle; the world corners are kept for the
    // window that is set on release.
    zoomPressPX_ = zoomCurPX_ = ev->win_x;
    zoomPressPY_ = zoomCurPY_ = ev->win_y;
    zoomPressX_ = zoomCurX_ = eventWorldX(ev);
    zoomPressY_ = zoomCurY_ = eventWorldY(ev);
    return 1;
}

long DA_fox::onMotion(FXObject*, FXSelector, void* ptr) {
    const FXEvent* ev = static_cast<const FXEvent*>(ptr);
    switch (pressKind_) {
        case PressKind::none:
            DrawAssistant::handleMove(eventWorldX(ev), eventWorldY(ev), ev->code);
            break;
        case PressKind::listener:
            DrawAssistant::handleDrag(eventWorldX(ev), eventWorldY(ev), ev->code);
            break;
        case PressKind::zoom:
            // The rectangle at the old corner must be erased before zoomCurPX_ and zoomCurPY_
            // change, since erasing means drawing exactly the same path again.
            drawZoomRectangle(zoomCurPX_, zoomCurPY_);
            zoomCurPX_ = ev->win_x;
            zoomCurPY_ = ev->win_y;
            zoomCurX_ = eventWorldX(ev);
            zoomCurY_ = eventWorldY(ev);
            drawZoomRectangle(zoomCurPX_, zoomCurPY_);
            break;
    }
    return 1;
}

long DA_fox::onKeyRelease(FXObject*, FXSelector, void* ptr) {
    const FXEvent* ev = static_cast<const FXEvent*>(ptr);
    killFocus();
    // Only the release of the button whose press was handled ends the gesture: key releases and
    // releases of presses that were not passed on would reach the model as stray clicks.
    if (pressKind_ == PressKind::none || ev->code != pressButton_) return 1;
    const PressKind kind = pressKind_;
    // The gesture is closed before the listener is told, so a motion that arrives while handleUp
    // runs counts as a plain move and a new press is accepted.
    pressKind_ = PressKind::none;
    pressButton_ = 0;
    const double x = eventWorldX(ev), y = eventWorldY(ev);
    if (kind == PressKind::listener) {
        DrawAssistant::handleUp(x, y, ev->code);
        return 1;
    }
    // Erases the rectangle at the last motion's corner, where it was drawn; the release may lie
    // elsewhere, and the new window is taken from the release point.
    drawZoomRectangle(zoomCurPX_, zoomCurPY_);
    setOverwrt();
    // The drag may go in any direction: a press at x = 8 released at x = 2 gives the range 2 to 8.
    setWorldWindow(std::min(zoomPressX_, x), std::max(zoomPressX_, x),
                   std::min(zoomPressY_, y), std::max(zoomPressY_, y), 1);
    deleteDC();
    redrawListener();
    if (mode_ == 1) setMode(0);   // mode 2 stays: every further drag zooms again
    return 1;
}

long DA_fox::onMouseWheel(FXObject*, FXSelector, void* ptr) {
    const FXEvent* ev = static_cast<const FXEvent*>(ptr);
    // The wheel does not touch pressKind_, so turning it during a drag leaves that gesture
    // running.
    DrawAssistant::handleWheel(pixelToWorldX(ev->click_x), pixelToWorldY(ev->click_y), ev->code);
    return 1;
}

// ---------------------------------------------------------------- DA_foxTextLabel

void DA_foxTextLabel::print(const char* text, double x, double y, int, int, int* width, int* height) {
    if (!text) text = "";
    int w = 0, h = 0;
    getSizeWith(text, w, h);
    if (width) *width = w;
    if (height) *height = h;
    canvas_->drawText(x, y, text, static_cast<int>(std::strlen(text)));
}

void DA_foxTextLabel::getSizeWith(const char* text, int& width, int& height) {
    if (!text) text = "";
    // A canvas without a font gets the application's normal font here, so measuring can change the
    // canvas.
    if (!canvas_->getFont() && canvas_->getApp()) canvas_->setFont(canvas_->getApp()->getNormalFont());
    FXFont* font = canvas_->getFont();
    if (font && font->id()) {
        width = font->getTextWidth(text, static_cast<FXuint>(std::strlen(text)));
        height = font->getFontHeight();
    } else {
        width = 60;
        height = 17;
    }
    width += 3;
}
