// drawing/DrawAssistant.cpp
//
// The device-independent part of the drawing interface. Device primitives
// do nothing here; everything else is computed and ends in calls of those primitives, which is
// what the back-ends and the tests see.
#include "drawing/DrawAssistant.h"

#include "drawing/AttributeList.h"
#include "drawing/DrawingLimits.h"
#include "drawing/InteractManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

using namespace kelo::drawing;

namespace {

// The raster point nearest to v: floor((v - o + s/2) / s)·s + o with s = |step|; step 0 keeps v.
double snapValue(double v, double step, double origin) {
    if (step == 0) return v;
    const double s = std::fabs(step);
    return std::floor((v - origin + s / 2) / s) * s + origin;
}

bool strictlyBetween(double v, double a, double b) {
    return v > std::min(a, b) && v < std::max(a, b);
}

// arccos of a cosine that round-off may have pushed a hair past +-1.
double safeAcos(double c) { return std::acos(std::max(-1.0, std::min(1.0, c))); }

// Four doubles then four ints, all or none: a record cut short by the end of the line leaves the
// old one whole.
bool readRecord(AttributeList& list, DA_attributeRecord& record) {
    DA_attributeRecord read;
    for (double& v : read.values) v = list.nextDouble();
    for (int& n : read.ints) n = list.nextInt();
    if (!list.isOk()) return false;
    record.values = read.values;
    record.ints = read.ints;
    return true;
}

void writeRecord(FILE* file, const char* name, const DA_attributeRecord& r) {
    std::fprintf(file, "SetAttributes $DrawAssistant %s %f %f %f %f %i %i %i %i\n", name,
                 r.values[0], r.values[1], r.values[2], r.values[3],
                 r.ints[0], r.ints[1], r.ints[2], r.ints[3]);
}

}  // namespace

DA_color DA_colorFromHighComponents(bool red, bool green, bool blue) {
    if (red && green && blue) return DA_white;
    if (red && green) return DA_yellow;
    if (red && blue) return DA_magenta;
    if (green && blue) return DA_cyan;
    if (red) return DA_red;
    if (green) return DA_green;
    if (blue) return DA_blue;
    return DA_black;
}

// ---------------------------------------------------------------- lifecycle

DrawAssistant::DrawAssistant()
    : snapStepX_(0.05), snapStepY_(0.05), snapOriginX_(0), snapOriginY_(0),
      rasterStepX_(0.05), rasterStepY_(0.05), rasterOriginX_(0), rasterOriginY_(0),
      lastX_(kNoPointerPosition), lastY_(kNoPointerPosition) {}

DrawAssistant::~DrawAssistant() {
    // The pool owns the labels returned to it; labels still out belong to their holders.
    while (freeLabels_) {
        DATextLabel* next = freeLabels_->getNext();
        delete freeLabels_;
        freeLabels_ = next;
    }
}

// ---------------------------------------------------------------- mode, frames, listener

void DrawAssistant::setMode(int mode) {
    if (mode == 3)
        mode_ = (mode_ == 0) ? 1 : 0;
    else if (mode == 4)
        mode_ = (mode_ == 0) ? 2 : 0;
    else
        mode_ = mode;
}

bool DrawAssistant::isActive() const { return mode_ != 0; }
int DrawAssistant::visualizeCurrentPos(double, double) { return 0; }
void DrawAssistant::startDrawingScene() {}
void DrawAssistant::stopDrawingScene() {}
bool DrawAssistant::dumpWindowToFile(const char*) { return false; }
bool DrawAssistant::dumpWindowToBMPFile(const char*) { return false; }
bool DrawAssistant::dumpWindowToPNGFile(const char*) { return false; }
bool DrawAssistant::dumpWindowToGIFFile(const char*, int, int, int, int) { return false; }
bool DrawAssistant::dumpWindowToPPMFile(const char*) { return false; }
void DrawAssistant::flushScreen() {}
InteractManager* DrawAssistant::getListener() const { return listener_; }
void DrawAssistant::setListener(InteractManager* listener) { listener_ = listener; }
void DrawAssistant::setCursor(int) {}
void DrawAssistant::resetCursor() {}
DrawAssistant* DrawAssistant::createWindowCopy() { return nullptr; }
void DrawAssistant::setSourceCanvas(DrawAssistant*) {}
DrawAssistant* DrawAssistant::getSourceCanvas() const { return nullptr; }
void DrawAssistant::copyArea(DrawAssistant*, int, int, int, int, int, int) {}

void DrawAssistant::tellListener() {
    if (listener_) listener_->redraw();
}

// ---------------------------------------------------------------- background layer

bool DrawAssistant::updateBGLayerImage() { return true; }
void DrawAssistant::getBGImageSize(int&, int&) {}

void DrawAssistant::setBGLayerSize(double width, double height) {
    bgLayerWidth_ = width;
    bgLayerHeight_ = height;
}

double DrawAssistant::getBGLayerWidth() const { return bgLayerWidth_; }
double DrawAssistant::getBGLayerHeight() const { return bgLayerHeight_; }
void DrawAssistant::setBGLayerFlag(unsigned char flag) { bgLayerFlag_ = flag; }
void DrawAssistant::setBGLayerAlpha(unsigned char alpha) { bgLayerAlpha_ = alpha; }

void DrawAssistant::setBGLayerCenter(double x, double y) {
    bgLayerCenterX_ = x;
    bgLayerCenterY_ = y;
}

double DrawAssistant::getBGLayerCenterX() const { return bgLayerCenterX_; }
double DrawAssistant::getBGLayerCenterY() const { return bgLayerCenterY_; }
const std::string& DrawAssistant::getBGLayerName() const { return bgLayerName_; }

// ---------------------------------------------------------------- function plots

// Column by column from px1 to px2. A defined column joins the previous defined one (the previous
// point taken back from its rounded pixel, the current one as the function gives it); an
// undefined column ends the curve with a one-point line and is painted yellow from py1 to py2.
void DrawAssistant::plotFunction(DA_yCalculator* function, DA_color colour) {
    if (!function) return;
    bool previousDefined = false;
    int previousColumn = 0, previousRow = 0;
    for (int column = px1_; column <= px2_; ++column) {
        const double x = pixelToWorldX(column);
        double y = 0;
        if (function->calcY(x, &y)) {
            const int row = worldToPixelY(y);
            if (previousDefined)
                drawLine(pixelToWorldX(previousColumn), pixelToWorldY(previousRow), x, y, colour);
            previousDefined = true;
            previousColumn = column;
            previousRow = row;
            continue;
        }
        if (previousDefined) {
            const double px = pixelToWorldX(previousColumn), py = pixelToWorldY(previousRow);
            drawLine(px, py, px, py, colour);
        }
        drawLine(x, pixelToWorldY(py1_), x, pixelToWorldY(py2_), DA_yellow);
        previousDefined = false;
    }
}

// Columns of x in -1..1. Between two defined columns: white drop lines to the bottom row, the
// segment in the column's colour, and red points where the curve meets y = 0.
void DrawAssistant::plotFunctionDashed(DA_yCalculator* function, DA_color colourA,
                                       DA_color colourB, int n) {
    if (!function) return;
    const int first = worldToPixelX(-1), last = worldToPixelX(1);
    const double bottom = pixelToWorldY(py2_);
    bool previousDefined = false;
    double previousX = 0, previousY = 0;
    for (int column = first; column <= last; ++column) {
        const int k = column - first;
        // n = 0 would divide by zero; 0 has only itself as a multiple.
        const bool everyNth = (n == 0) ? (k == 0) : (k % n == 0);
        const DA_color colour = everyNth ? colourB : colourA;
        const double x = pixelToWorldX(column);
        double y = 0;
        if (!function->calcY(x, &y)) {
            previousDefined = false;
            continue;
        }
        if (previousDefined) {
            drawLine(previousX, previousY, previousX, bottom, DA_white);
            drawLine(x, y, x, bottom, DA_white);
            drawLine(previousX, previousY, x, y, colour);
            if (previousY * y <= 0) {
                const double xZero = std::fabs(previousY) < std::fabs(y) ? previousX : x;
                drawLine(xZero, 0, xZero, 0, DA_red);
            }
            if (std::fabs(y) <= 1 / sx_) drawLine(x, 0, x, 0, DA_red);
        } else {
            drawLine(x, y, x, y, std::fabs(y) < kPlotZeroValue ? DA_red : colour);
        }
        previousDefined = true;
        previousX = x;
        previousY = pixelToWorldY(worldToPixelY(y));
    }
}

// ---------------------------------------------------------------- derived primitives

void DrawAssistant::drawMarker(double x, double y, int type, DA_color colour) {
    setFGColor(colour);
    const double p = 1 / sx_, q = -1 / sy_;   // world size of one pixel in x and y
    switch (type) {
    case 1:   // a stem down to y = 0
        drawLineStyled(x, y, x, 0, 0);
        break;
    case 2:
        drawPixel(x, y, colour);
        break;
    case 3:   // four pixels around the point, the point itself not drawn
        drawPixel(x + p, y, colour);
        drawPixel(x - p, y, colour);
        drawPixel(x, y + q, colour);
        drawPixel(x, y - q, colour);
        break;
    case 4: {  // a ring of twelve pixels
        const double ring[12][2] = {
            {2 * p, -q}, {-2 * p, -q}, {2 * p, 0}, {-2 * p, 0}, {2 * p, q}, {-2 * p, q},
            {p, 2 * q},  {p, -2 * q},  {-p, 2 * q}, {-p, -2 * q}, {0, 2 * q}, {0, -2 * q},
        };
        for (const auto& offset : ring) drawPixel(x + offset[0], y + offset[1], colour);
        break;
    }
    default:
        break;
    }
}

void DrawAssistant::drawVerticalLine(double x, DA_color colour) {
    drawLine(x, y2_, x, y1_, colour != DA_anyColor ? colour : DA_red);
}

void DrawAssistant::drawHorizontalLine(double y, DA_color colour) {
    drawLine(x2_, y, x1_, y, colour != DA_anyColor ? colour : DA_red);
}

void DrawAssistant::drawText(double, double, const char*, int) {}
void DrawAssistant::drawCircle(double, double, double, DA_color, DA_color) {}
void DrawAssistant::drawCircleRGBA(double, double, double, double, double, double, double,
                                   double, double, double, double) {}
void DrawAssistant::drawCircleWith4Sections(double, double, double, DA_color, DA_color, DA_color) {}
void DrawAssistant::drawPixel(double, double, DA_color) {}

// The line n·(x, y) + d = 0 written in normal form: with h = |n| and angle = atan2(-nx, ny),
// sin(angle)·x - cos(angle)·y = -(n·(x, y))/h = d/h.
void DrawAssistant::drawInfiniteLineNormal(double d, double nx, double ny, int type) {
    const double h = std::sqrt(nx * nx + ny * ny);
    drawInfiniteLine(h > 0 ? d / h : d, std::atan2(-nx, ny), type);
}

bool DrawAssistant::drawInfiniteLine(double d, double angle, int type) {
    double x1, y1, x2, y2;
    if (!clipLineToWorldByAngle(d, angle, x1, y1, x2, y2)) return false;
    drawLineStyled(x1, y1, x2, y2, type);
    return true;
}

// An arrow head is the triangle (0, 0), (-2r, r), (-2r, -r), r = VisRadius, turned by the
// line's angle t so that its tip points away from the line: (x, y) -> (tip + R(t)·(x, y)).
// The ends are world points, so the head is placed in world coordinates too: going through the
// transform stack would turn and shift it a second time whenever a transform is active.
void DrawAssistant::drawLineStyled(double x1, double y1, double x2, double y2, int type) {
    drawLine(x1, y1, x2, y2, getFGColor());
    if (type != 1 && type != 2 && type != 3) return;   // no arrow head, as nearly every line
    const double r = visRadius_;
    const double head[6] = {0, 0, -2 * r, r, -2 * r, -r};
    auto drawHead = [&](double tipX, double tipY, double fromX, double fromY) {
        const double t = std::atan2(tipY - fromY, tipX - fromX);
        const double c = std::cos(t), s = std::sin(t);
        double placed[6];
        for (int i = 0; i < 3; ++i) {
            placed[2 * i] = tipX + c * head[2 * i] - s * head[2 * i + 1];
            placed[2 * i + 1] = tipY + s * head[2 * i] + c * head[2 * i + 1];
        }
        drawPolygon(placed, 3, DA_anyColor);
    };
    if (type == 1 || type == 3) drawHead(x1, y1, x2, y2);
    if (type == 2 || type == 3) drawHead(x2, y2, x1, y1);
}

void DrawAssistant::drawLine(double, double, double, double, DA_color) {}
void DrawAssistant::drawArc(double, double, double, double, double) {}
void DrawAssistant::drawPolygon(const double*, int, DA_color) {}
void DrawAssistant::drawEllipse(double, double, double, double, double) {}

void DrawAssistant::drawCircleT(double x, double y, double r, DA_color border, DA_color inner) {
    applyTransform(x, y);
    drawCircle(x, y, r, border, inner);
}

void DrawAssistant::drawPixelT(double x, double y, DA_color colour) {
    applyTransform(x, y);
    drawPixel(x, y, colour);
}

void DrawAssistant::drawLineStyledT(double x1, double y1, double x2, double y2, int type) {
    applyTransform(x1, y1);
    applyTransform(x2, y2);
    drawLineStyled(x1, y1, x2, y2, type);
}

// The transform's rotation: a = cos(theta), b = -sin(theta), so theta = +-arccos(a) by the sign of b.
void DrawAssistant::drawArcT(double x, double y, double r, double angle1, double angle2) {
    applyTransform(x, y);
    const double theta = (tb_ < 0) ? safeAcos(ta_) : -safeAcos(ta_);
    drawArc(x, y, r, angle1 + theta, angle2 + theta);
}

void DrawAssistant::drawPolygonT(const double* points, int count, DA_color fill, int) {
    if (count < 1 || !points) return;
    std::vector<double> moved(points, points + 2 * count);
    for (int i = 0; i < count; ++i) applyTransform(moved[2 * i], moved[2 * i + 1]);
    drawPolygon(moved.data(), count, fill);
}

// ---------------------------------------------------------------- text labels

DATextLabel* DrawAssistant::getTextLabel() {
    if (!freeLabels_) return newTextLabel();
    DATextLabel* label = freeLabels_;
    freeLabels_ = label->getNext();
    label->setNext(nullptr);
    return label;
}

void DrawAssistant::returnTextLabel(DATextLabel* label) {
    if (!label) return;
    label->reset();
    label->setNext(freeLabels_);
    freeLabels_ = label;
}

DATextLabel* DrawAssistant::newTextLabel() { return new DATextLabel(); }

// ---------------------------------------------------------------- world window and history

void DrawAssistant::setKeepAspect(int on) {
    // Switching on re-applies the current window while the flag is still off: nothing changes
    // but the background picture (and the history stays, as the window is the same).
    if (on && !keepAspect_) setWorldWindow(x1_, x2_, y1_, y2_, 1);
    keepAspect_ = on;
}

void DrawAssistant::zoom(double factor, int push) {
    const double cx = (x1_ + x2_) / 2, cy = (y1_ + y2_) / 2;
    setWorldWindow(cx + factor * (x1_ - cx), cx + factor * (x2_ - cx),
                   cy + factor * (y1_ - cy), cy + factor * (y2_ - cy), push);
}

// Keep-aspect widens one axis to the pixel aspect: with gx = |x2 - x1| > gy = |y2 - y1| the
// y extent becomes gx·|(py2 - py1)/(px1 - px2)| about y2, otherwise the x extent becomes
// gy·|(px1 - px2)/(py2 - py1)| about x1 (pixel differences, not counts).
void DrawAssistant::setWorldWindow(double x1, double x2, double y1, double y2, int push) {
    if (keepAspect_) {
        double gx = std::fabs(x2 - x1), gy = std::fabs(y2 - y1);
        if (gx > gy) {
            if (px1_ != px2_) gx = std::fabs(gx * (py2_ - py1_) / (px1_ - px2_));
            y1 = (y1 > y2) ? y2 + gx : y2 - gx;
        } else {
            if (py2_ != py1_) gy = std::fabs(gy * (px1_ - px2_) / (py2_ - py1_));
            x2 = (x2 > x1) ? x1 + gy : x1 - gy;
        }
    }
    if (x1 == x2 || y1 == y2) return;

    int saved = 0;
    const bool differs = x1 != x1_ || x2 != x2_ || y1 != y1_ || y2 != y2_;
    if (push && differs) {
        for (double v : {x1_, x2_, y1_, y2_}) {
            if (historyCount_ >= static_cast<int>(history_.size())) break;
            history_[historyCount_++] = v;
            ++saved;
        }
    }

    const double old[4] = {x1_, x2_, y1_, y2_};
    x1_ = x1; x2_ = x2; y1_ = y1; y2_ = y2;
    updateMapping();
    if (updateBGLayerImage()) return;
    // The back-end refused the window: put the old one back and forget what was saved.
    x1_ = old[0]; x2_ = old[1]; y1_ = old[2]; y2_ = old[3];
    updateMapping();
    historyCount_ -= saved;
}

void DrawAssistant::fitBGLayer() {
    setWorldWindow(bgLayerCenterX_ - bgLayerWidth_ / 2, bgLayerCenterX_ + bgLayerWidth_ / 2,
                   bgLayerCenterY_ - bgLayerHeight_ / 2, bgLayerCenterY_ + bgLayerHeight_ / 2, 0);
}

void DrawAssistant::pan(double dx, double dy) {
    x1_ -= dx; x2_ -= dx;
    y1_ -= dy; y2_ -= dy;
    updateMapping();
}

void DrawAssistant::centerAt(double x, double y) {
    const double halfX = (x2_ - x1_) / 2, halfY = (y2_ - y1_) / 2;
    x1_ = x - halfX; x2_ = x + halfX;
    y1_ = y - halfY; y2_ = y + halfY;
    updateMapping();
}

void DrawAssistant::getWorldWindow(double& x1, double& x2, double& y1, double& y2) const {
    x1 = x1_; x2 = x2_; y1 = y1_; y2 = y2_;
}

void DrawAssistant::setPixelWindow(int px1, int px2, int py1, int py2) {
    px1_ = px1; px2_ = px2; py1_ = py1; py2_ = py2;
    updateMapping();
}

void DrawAssistant::getPixelWindow(int& px1, int& px2, int& py1, int& py2) const {
    px1 = px1_; px2 = px2_; py1 = py1_; py2 = py2_;
}

bool DrawAssistant::popWorldWindow() {
    if (historyCount_ < 4) return false;
    y2_ = history_[--historyCount_];
    y1_ = history_[--historyCount_];
    x2_ = history_[--historyCount_];
    x1_ = history_[--historyCount_];
    updateMapping();
    return true;
}

int DrawAssistant::getPixelWidth() const { return std::abs(px2_ - px1_) + 1; }
int DrawAssistant::getPixelHeight() const { return std::abs(py2_ - py1_) + 1; }

bool DrawAssistant::isInWorldWindow(double x, double y) const {
    return x >= std::min(x1_, x2_) && x <= std::max(x1_, x2_) &&
           y >= std::min(y1_, y2_) && y <= std::max(y1_, y2_);
}

bool DrawAssistant::isInWorldWindowExt(double& x, double& y) {
    if (isInWorldWindow(x, y)) return false;
    double ax, ay, bx, by;
    if (!clipLineToWorld(0, 0, x, y, ax, ay, bx, by)) return false;
    x = ax;
    y = ay;
    return true;
}

// Crossings with the four edges, each counting only strictly inside its edge; the two that
// count are ordered along (dx, dy). Axis-parallel lines are handled first, with the window's
// own edges as end points.
bool DrawAssistant::clipLineToWorld(double px, double py, double dx, double dy,
                                    double& x1, double& y1, double& x2, double& y2) {
    if (std::fabs(dx) < kClipDirectionZero) {
        x1 = px; y1 = y2_; x2 = px; y2 = y1_;
        return (px - x1_) * (x2_ - px) > 0;
    }
    if (std::fabs(dy) < kClipDirectionZero) {
        x1 = x1_; y1 = py; x2 = x2_; y2 = py;
        return (py - y1_) * (y2_ - py) > 0;
    }
    struct Crossing { double x, y; bool counts; };
    const double xTop = px + (y2_ - py) / dy * dx;
    const double xBottom = px + (y1_ - py) / dy * dx;
    const double yLeft = py + (x1_ - px) / dx * dy;
    const double yRight = py + (x2_ - px) / dx * dy;
    const Crossing top{xTop, y2_, strictlyBetween(xTop, x1_, x2_)};
    const Crossing bottom{xBottom, y1_, strictlyBetween(xBottom, x1_, x2_)};
    const Crossing left{x1_, yLeft, strictlyBetween(yLeft, y1_, y2_)};
    const Crossing right{x2_, yRight, strictlyBetween(yRight, y1_, y2_)};

    std::vector<Crossing> counting;
    for (const Crossing& c : {top, bottom, left, right})
        if (c.counts) counting.push_back(c);
    if (counting.size() < 2) return false;
    if (counting.size() > 2) {
        if (top.counts && bottom.counts)
            counting = {top, bottom};
        else
            counting = {left, right};
    }
    Crossing a = counting[0], b = counting[1];
    const auto along = [&](const Crossing& c) { return (c.x - px) * dx + (c.y - py) * dy; };
    if (along(b) < along(a)) std::swap(a, b);
    x1 = a.x; y1 = a.y; x2 = b.x; y2 = b.y;
    return true;
}

// Foot point (sin·d, -cos·d) of the normal form sin(angle)·x - cos(angle)·y = d, direction
// (cos, sin).
bool DrawAssistant::clipLineToWorldByAngle(double d, double angle,
                                           double& x1, double& y1, double& x2, double& y2) {
    return clipLineToWorld(std::sin(angle) * d, -std::cos(angle) * d,
                           std::cos(angle), std::sin(angle), x1, y1, x2, y2);
}

// ---------------------------------------------------------------- transform stack

// Saves a..f, turns the linear part about the origin by r = angle·pi/180:
// a' = cos r·a - sin r·d, b' = cos r·b - sin r·e, d' = sin r·a + cos r·d, e' = sin r·b + cos r·e,
// then adds (tx, ty) to the translation unrotated.
void DrawAssistant::pushTransform(double tx, double ty, double angleDeg) {
    for (double v : {ta_, tb_, tc_, td_, te_, tf_}) {
        if (transformCount_ >= static_cast<int>(transformStack_.size())) break;
        transformStack_[transformCount_++] = v;
    }
    const double r = angleDeg * kRadPerDeg;
    const double c = std::cos(r), s = std::sin(r);
    const double a = c * ta_ - s * td_, b = c * tb_ - s * te_;
    const double d = s * ta_ + c * td_, e = s * tb_ + c * te_;
    ta_ = a; tb_ = b; td_ = d; te_ = e;
    tc_ += tx;
    tf_ += ty;
}

void DrawAssistant::getTransform(double& tx, double& ty, double& angleDeg) const {
    tx = tc_;
    ty = tf_;
    angleDeg = safeAcos(ta_) / kRadPerDeg;
}

void DrawAssistant::popTransform() {
    for (double* v : {&tf_, &te_, &td_, &tc_, &tb_, &ta_}) {
        if (transformCount_ <= 0) break;
        *v = transformStack_[--transformCount_];
    }
}

void DrawAssistant::applyTransform(double& x, double& y) const {
    const double nx = ta_ * x + tb_ * y + tc_;
    const double ny = td_ * x + te_ * y + tf_;
    x = nx;
    y = ny;
}

// ---------------------------------------------------------------- colours and sizes

DA_color DrawAssistant::getFGColor() const { return DA_anyColor; }
DA_color DrawAssistant::getBGColor() const { return DA_anyColor; }
void DrawAssistant::clear(DA_color) {}
void DrawAssistant::setFGColor(DA_color) {}
void DrawAssistant::setBGColor(DA_color) {}
void DrawAssistant::setInvert() {}
void DrawAssistant::setOverwrt() {}
void DrawAssistant::setLineWidthInPixel(double) {}

void DrawAssistant::setLineWidth(double width) { setLineWidthInPixel(worldToPixelLength(width)); }

int DrawAssistant::getLineWidthInPixel() const { return 1; }
double DrawAssistant::getLineWidth() const { return getLineWidthInPixel() / sx_; }

void DrawAssistant::setVisRadiusInPixel(double pixels) {
    visRadius_ = std::floor(pixels + 0.5) / sx_;
    tellListener();
}

void DrawAssistant::setVisRadius(double radius) {
    visRadius_ = radius;
    tellListener();
}

double DrawAssistant::getVisRadius() const { return visRadius_; }

void DrawAssistant::setBarLineWidthInPixel(double pixels) {
    const double n = std::floor(pixels + 0.5);
    if (n / sx_ > kSuspiciousSizeWorld) std::printf("AGBF\n");
    barLineWidth_ = n / sx_;
    tellListener();
}

void DrawAssistant::setBarLineWidth(double width) {
    if (width > kSuspiciousSizeWorld) std::printf("AGBF2\n");
    barLineWidth_ = width;
    tellListener();
}

double DrawAssistant::getBarLineWidth() const { return barLineWidth_; }

// ---------------------------------------------------------------- attribute lines

// Names are compared exactly; an unknown word is skipped alone, so its values are then taken
// as names (and skipped too unless one happens to be a name). An attribute is applied only
// once all of its values were read: the line's end in the middle of one applies nothing of it.
bool DrawAssistant::parseAttribute(AttributeList& list) {
    while (list.hasMore()) {
        const std::string name = list.nextString();
        if (name == "BarLineWidth" || name == "VisRadius") {
            const double value = list.nextDouble();
            if (!list.isOk()) break;
            if (name == "BarLineWidth")
                setBarLineWidth(value);
            else
                setVisRadius(value);
        } else if (name == "BGLayerOriginalCut" || name == "BGLayerExtendedCut") {
            DA_attributeRecord& cut = (name == "BGLayerOriginalCut") ? originalCut_ : extendedCut_;
            if (!readRecord(list, cut)) break;
            cut.isSet = true;
            // Both cuts place the layer by the original cut.
            setBGLayerCenter(originalCut_.values[0], originalCut_.values[1]);
            setBGLayerSize(originalCut_.values[2], originalCut_.values[3]);
        } else if (name == "CaptureCanvas") {
            if (!readRecord(list, captureRect_)) break;
        }
    }
    return list.isOk();
}

bool DrawAssistant::writeAttributeCommands(FILE* file) {
    if (!file) return false;
    std::fprintf(file, "SetAttributes $DrawAssistant BarLineWidth %f VisRadius %f\n",
                 getBarLineWidth(), getVisRadius());
    if (originalCut_.isSet) writeRecord(file, "BGLayerOriginalCut", originalCut_);
    if (extendedCut_.isSet) writeRecord(file, "BGLayerExtendedCut", extendedCut_);
    writeRecord(file, "CaptureCanvas", captureRect_);
    return true;
}

bool DrawAssistant::toScreenCoordinates(int&, int&) { return false; }

// ---------------------------------------------------------------- pointer events

int DrawAssistant::handleDown(double x, double y, int button) {
    if (!isInWorldWindow(x, y)) return 0;
    if (snap_) snapToRaster(x, y);
    if (listener_) {
        listener_->handleMove(x, y, button);
        listener_->handleDown(x, y, button);
        lastX_ = x;
        lastY_ = y;
    }
    return visualizeCurrentPos(x, y);
}

int DrawAssistant::handleDrag(double x, double y, int button) {
    if (!isInWorldWindow(x, y)) return 0;
    if (snap_) snapToRaster(x, y);
    if (listener_) {
        listener_->handleDrag(x, y, button);
        lastX_ = x;
        lastY_ = y;
    }
    return visualizeCurrentPos(x, y);
}

int DrawAssistant::handleUp(double x, double y, int button) {
    if (!isInWorldWindow(x, y)) return 0;
    if (snap_) snapToRaster(x, y);
    if (listener_) {
        listener_->handleDrag(x, y, button);
        listener_->handleUp(x, y, button);
        lastX_ = x;
        lastY_ = y;
    }
    return visualizeCurrentPos(x, y);
}

int DrawAssistant::handleMove(double x, double y, int button) {
    if (!isInWorldWindow(x, y)) return 0;
    if (snap_) snapToRaster(x, y);
    if (listener_) {
        listener_->handleMove(x, y, button);
        lastX_ = x;
        lastY_ = y;
    }
    return visualizeCurrentPos(x, y);
}

int DrawAssistant::handleWheel(double x, double y, int delta) {
    if (!isInWorldWindow(x, y)) return 0;
    if (listener_) {
        listener_->handleWheel(x, y, delta);
        lastX_ = x;
        lastY_ = y;
    }
    return visualizeCurrentPos(x, y);
}

// ---------------------------------------------------------------- mapping and raster

double DrawAssistant::pixelToWorldX(double px) const { return (px - ox_) / sx_; }
double DrawAssistant::pixelToWorldY(double py) const { return (py - oy_) / sy_; }

// sx = (px2 - px1)/(x2 - x1), ox = px1 - x1·sx; sy = (py1 - py2)/(y2 - y1), oy = py2 - y1·sy:
// x1 lands on column px1, x2 on px2, y1 on row py2 (bottom), y2 on row py1 (top).
void DrawAssistant::updateMapping() {
    sx_ = (px2_ - px1_) / (x2_ - x1_);
    ox_ = px1_ - x1_ * sx_;
    sy_ = (py1_ - py2_) / (y2_ - y1_);
    oy_ = py2_ - y1_ * sy_;
}

void DrawAssistant::setSnapToRaster(int on) { snap_ = (on != 0); }

void DrawAssistant::setRasterVisible(int on) {
    const int visible = (on != 0);
    if (visible == rasterVisible_) return;
    rasterVisible_ = visible;
    if (visible)
        drawRaster();
    else if (listener_)
        listener_->redraw();
    else
        clear(DA_anyColor);
}

void DrawAssistant::snapToRaster(double& x, double& y) const {
    x = snapValue(x, snapStepX_, snapOriginX_);
    y = snapValue(y, snapStepY_, snapOriginY_);
}

// From the window's lower-left corner snapped to the display raster, one black pixel per raster
// point, two columns and rows more than fit, so that the window's far edges are covered.
void DrawAssistant::drawRaster() {
    if (rasterStepX_ == 0 || rasterStepY_ == 0) return;
    const double stepX = std::fabs(rasterStepX_), stepY = std::fabs(rasterStepY_);
    const double x0 = snapValue(std::min(x1_, x2_), rasterStepX_, rasterOriginX_);
    const double y0 = snapValue(std::min(y1_, y2_), rasterStepY_, rasterOriginY_);
    const int columns = static_cast<int>(std::floor(std::fabs(x2_ - x1_) / stepX)) + 2;
    const int rows = static_cast<int>(std::floor(std::fabs(y2_ - y1_) / stepY)) + 2;
    for (int i = 0; i < columns; ++i)
        for (int j = 0; j < rows; ++j)
            drawPixel(x0 + i * stepX, y0 + j * stepY, DA_black);
}
