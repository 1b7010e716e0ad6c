// symbols/SymbolManagerRedraw.cpp
//
// The redraw in its fixed order, fitting the view to the drawing, and the image exports.
//
// Before editing: the redraw runs for every pointer move of a drag and every animation step, so
// it draws each element once and allocates nothing beyond its reused lists of points put aside.

#include "symbols/SymbolManager.h"

#include "drawing/DA_eps.h"
#include "drawing/DrawAssistant.h"
#include "elements/DirectionConnection.h"
#include "elements/GearRackConnection.h"
#include "elements/ParameterPanel.h"
#include "elements/PointStopperConnection.h"
#include "elements/PrincipleElement.h"
#include "elements/PureFeature.h"
#include "elements/RigidShape.h"
#include "elements/SymbolParam.h"
#include "files/FileReplacement.h"
#include "network/cnContext.h"
#include "symbols/DialogManager.h"
#include "symbols/RunProgram.h"
#include "symbols/SymbolManagerListener.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <string>

namespace {

// Only one redraw runs at a time in the process: an element or a listener may ask for another
// during a redraw (a parameter whose value changed), which must not start over inside the first.
bool redrawActive = false;
// Animation frames are numbered on through every animation of the process.
int frameCounter = 0;

// The groups of points put aside, in the order they are drawn: fixed points last, so that a
// fixed point on a bar stays visible on top of it.
enum PointGroup { freePoints, slidingJoints, rigidJoints, swivelJoints, fixedPoints, pointGroupCount };

// Image kinds of exportImage.
enum ImageKind { imagePPM = 1, imageEPS = 2, imagePNG = 3, imageScan = 4, imageBMP = 5, imagePNGDump = 6 };

// The converter reads its input from here; the canvas is dumped as PPM first.
constexpr const char* kConverterInput = "tmp_ppm2png.ppm";

// The path-marker circle's radius (pixels) and the scale bar's tick half-height (world units).
constexpr double kPathMarkerRadiusPixels = 7.0;
constexpr double kScaleBarTick = 0.05;

// The test display's shape and parameter (looked up by name when its debug flag is set).
constexpr const char* kTestShapeName = "platte";
constexpr const char* kTestParamName = "distance";

// The element's kind was fixed by its constructors, so no step asks the type system for it.
int pointGroupOf(const PrincipleElement* e) {
    switch (e->pointKind()) {
    case PrincipleElement::PointKind::slidingJoint: return slidingJoints;
    case PrincipleElement::PointKind::rigidJoint: return rigidJoints;
    case PrincipleElement::PointKind::swivelJoint: return swivelJoints;
    default: return e->isFixed() ? fixedPoints : freePoints;
    }
}

// Parameters, features, couplings and rigid shapes report the origin as their position; only
// elements that stand somewhere in the drawing may widen the fitted view, or every drawing would
// be stretched to the origin (the animation parameter alone is always shown).
bool hasPlace(const PrincipleElement* e) {
    return !dynamic_cast<const SymbolParam*>(e) && !dynamic_cast<const PureFeature*>(e) &&
           !dynamic_cast<const DirectionConnection*>(e) && !dynamic_cast<const PointStopperConnection*>(e) &&
           !dynamic_cast<const GearRackConnection*>(e) && !dynamic_cast<const RigidShape*>(e);
}

// Runs the converter on its input and waits for it; true when it ran and reported success and
// its PNG, which it writes to its standard output, replaced the file whole. So a PNG keeps links,
// owners and, on a failure, the old file, as every picture the program writes itself.
bool runConverter(const char* fileName) {
    FileReplacement out(fileName);
    return out.file() && std::fflush(out.file()) == 0 &&
           runProgram("convert", {kConverterInput, "png:-"}, fileno(out.file())) == 0 && out.commit();
}

}  // namespace

// ---- redraw ----

void SymbolManager::redraw() {
    runPlatteTestDisplay();
    // The creation preview owns the canvas while a step is open.
    if (redrawActive || creationStepOpen_) return;
    // Set before the listeners run, so that none of them can start a redraw inside this one.
    redrawActive = true;
    for (std::size_t i = 0; i < listeners_.size(); ++i) listeners_[i]->redrawStarted();
    if (parameterPanel_) parameterPanel_->refresh();
    if (drawAssistant_) drawAssistant_->startDrawingScene();

    for (std::vector<PrincipleElement*>& group : pointsAside_) group.clear();
    for (PrElList::Node* n = elements_.head(); n; n = n->next) {
        PrincipleElement* e = n->element;
        if (e->isHidden()) continue;
        if (e->pointKind() != PrincipleElement::PointKind::none) {
            pointsAside_[pointGroupOf(e)].push_back(e);
            continue;
        }
        e->draw();
        for (std::size_t i = 0; i < listeners_.size(); ++i) listeners_[i]->elementDrawn(e);
    }
    for (const std::vector<PrincipleElement*>& group : pointsAside_) {
        for (PrincipleElement* p : group) {
            p->draw();
            p->recordTrace();
            for (std::size_t i = 0; i < listeners_.size(); ++i) listeners_[i]->elementDrawn(p);
        }
    }

    if (drawAssistant_ && pathMarkerParam_ >= 0) {
        drawAssistant_->drawCircle(pathMarkerX_, pathMarkerY_,
                                   kPathMarkerRadiusPixels / drawAssistant_->getScaleX(), DA_blue, DA_green);
    }
    if (drawAssistant_ && showScaleBar_) drawScaleBar();

    for (std::size_t i = 0; i < listeners_.size(); ++i) listeners_[i]->sceneDrawn();
    if (drawAssistant_) drawAssistant_->stopDrawingScene();
    drawRubberBand();
    captureFrame();

    for (std::size_t i = 0; i < listeners_.size(); ++i) listeners_[i]->sceneShown();
    if (dialogManager_) dialogManager_->freeUnused();
    redrawActive = false;
}

// A debugging aid kept behind its own flag: it rewrites the user's shape by name, so it must
// never run in a normal session.
void SymbolManager::runPlatteTestDisplay() {
    if (!platteTestDisplay_) return;
    RigidShape* shape = dynamic_cast<RigidShape*>(findElement(kTestShapeName));
    const SymbolParam* distance = findParam(kTestParamName);
    if (!shape || !distance || shape->verticesEnd() - shape->verticesBegin() < 2) return;
    const double d = distance->getValue();
    RigidShape::Vertices::iterator v = shape->verticesBegin();
    v[0].x = 0.6;
    v[0].y = d + 0.2;
    v[1].x = 0.1;
    v[1].y = d + 0.2;
}

// A bar of one world unit near the lower left corner: u = min((x2 - x1)/10, 0.1) in from the
// left, |v| = min((y2 - y1)/10, 0.1) up from the bottom. The start is kept in single precision.
void SymbolManager::drawScaleBar() {
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    drawAssistant_->getWorldWindow(x1, x2, y1, y2);
    const double u = std::min((x2 - x1) * 0.1, 0.1);
    const double v = std::max((y1 - y2) * 0.1, -0.1);
    const float tx = static_cast<float>(x1 + u);
    const float ty = static_cast<float>(y1 - v);
    const double left = tx, right = static_cast<double>(tx) + 1.0, y = ty;
    drawAssistant_->drawLine(left, y, right, y, DA_blue);
    drawAssistant_->drawLine(left, y - kScaleBarTick, left, y + kScaleBarTick, DA_blue);
    drawAssistant_->drawLine(right, y - kScaleBarTick, right, y + kScaleBarTick, DA_blue);
}

// One frame of a running animation, when frames are asked for. The frames are named .bmp, so
// they are written as BMP dumps (the "ppm" kind writes PPM data).
void SymbolManager::captureFrame() {
    const cnContext* context = solverContext();
    if (!drawAssistant_ || !animationRunning_ || !context || !context->DBG_B_2D_DUMP_ANIM) return;
    drawAssistant_->flushScreen();
    char fileName[256];
    std::snprintf(fileName, sizeof fileName, frameFileFormat_.c_str(), frameCounter);
    ++frameCounter;
    // A frame that cannot be opened (no imgs directory) is passed over; one cut short is said.
    if (exportImageFile(imageBMP, fileName) == ImageExport::notWritten && lastAnimation_.unwrittenFrame.empty())
        lastAnimation_.unwrittenFrame = fileName;
}

// ---- view fitting ----

// The box of every shown element that has a place (no constraint, no parameter) is fitted into the canvas
// whole: with s = max(W / pw, H / ph) world units per pixel the window is the box centre
// ± s·(pw, ph) / 2, then a tenth of each extent is added on both sides.
void SymbolManager::zoomToFit() {
    double xmin = std::numeric_limits<double>::max(), ymin = xmin;
    double xmax = std::numeric_limits<double>::lowest(), ymax = xmax;
    bool any = false;
    for (PrElList::Node* n = elements_.head(); n; n = n->next) {
        const PrincipleElement* e = n->element;
        if (e->isHidden() || e->cnObject() || !hasPlace(e)) continue;
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        e->boundingBox(x1, y1, x2, y2);
        xmin = std::min(xmin, x1);
        ymin = std::min(ymin, y1);
        xmax = std::max(xmax, x2);
        ymax = std::max(ymax, y2);
        any = true;
    }
    if (!drawAssistant_ || !any) return;
    const double w = xmax - xmin, h = ymax - ymin;
    // A single position has no extent to fit: the view stays as it is.
    if (w == 0 && h == 0) return;
    const double pw = drawAssistant_->getPixelWidth(), ph = drawAssistant_->getPixelHeight();
    const double s = std::max(w / pw, h / ph);
    const double cx = (xmin + xmax) / 2, cy = (ymin + ymax) / 2;
    const double width = s * pw, height = s * ph;
    const double halfX = width / 2 + width / 10, halfY = height / 2 + height / 10;
    drawAssistant_->setWorldWindow(cx - halfX, cx + halfX, cy - halfY, cy + halfY, 0);
}

// ---- image export ----

int SymbolManager::exportImage(int kind, const char* fileName) {
    return exportImageFile(kind, fileName) == ImageExport::written ? 1 : 0;
}

SymbolManager::ImageExport SymbolManager::exportImageFile(int kind, const char* fileName) {
    if (!fileName || !*fileName) return ImageExport::notOpened;
    // Names the converter once read as an option (a leading "-") or a shell pipe ("|") stay refused.
    if (kind == imagePNG && (fileName[0] == '-' || fileName[0] == '|' || !drawAssistant_))
        return ImageExport::notOpened;
    // Success is the write itself: a file left from an earlier export proves nothing.
    bool written = false;
    switch (kind) {
    case imagePPM:
        written = drawAssistant_ && drawAssistant_->dumpWindowToPPMFile(fileName);
        break;
    case imageBMP:
        written = drawAssistant_ && drawAssistant_->dumpWindowToBMPFile(fileName);
        break;
    case imagePNGDump:
        written = drawAssistant_ && drawAssistant_->dumpWindowToPNGFile(fileName);
        break;
    case imageEPS:
        written = exportEPS(fileName);
        break;
    case imagePNG:
        // A stale input from an earlier export must not pass for this canvas.
        std::remove(kConverterInput);
        written = drawAssistant_->dumpWindowToPPMFile(kConverterInput) && runConverter(fileName);
        break;
    default:
        return ImageExport::notOpened;
    }
    if (written) return ImageExport::written;
    // A failed write leaves the target as it was, so asking now tells a file that could not be
    // written whole from a name that cannot be opened at all.
    return FileReplacement::canOpen(fileName) ? ImageExport::notWritten : ImageExport::notOpened;
}

// The whole drawing drawn anew into an EPS layer that stands in for the canvas during one
// redraw, with the canvas's windows and widths (pixel rows growing upwards, so it is upright).
// True when that redraw wrote the whole file.
bool SymbolManager::exportEPS(const char* fileName) {
    DrawAssistant* model = drawAssistant_;
    DA_eps eps(fileName);
    if (model) {
        int px1 = 0, px2 = 0, py1 = 0, py2 = 0;
        model->getPixelWindow(px1, px2, py1, py2);
        eps.setPixelWindow(std::min(px1, px2), std::max(px1, px2), std::max(py1, py2), std::min(py1, py2));
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        model->getWorldWindow(x1, x2, y1, y2);
        eps.setWorldWindow(x1, x2, y1, y2, 0);
        eps.setBarLineWidth(model->getBarLineWidth());
        eps.setLineWidth(model->getLineWidth());
        eps.setVisRadius(model->getVisRadius());
    }
    drawAssistant_ = &eps;
    redraw();
    drawAssistant_ = model;
    return eps.sceneWritten();
}
