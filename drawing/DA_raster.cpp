// drawing/DA_raster.cpp
#include "drawing/DA_raster.h"

#include "drawing/DrawingLimits.h"
#include "drawing/Pi.h"
#include "drawing/PixelBox.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

using namespace FX;

namespace {

constexpr FXColor kWhite = FXRGB(255, 255, 255);

// v reduced into [0, 2pi).
double fullTurnRemainder(double v) {
    const double r = std::fmod(v, 2 * kPi);
    return r < 0 ? r + 2 * kPi : r;
}

}  // namespace

DA_raster::DA_raster(int width, int height)
    : width_(std::max(width, 1)), height_(std::max(height, 1)),
      pixels_(static_cast<std::size_t>(width_) * height_, kWhite),
      fg_(foxColourOfCode(DA_black)), bg_(kWhite) {
    // Pixel bounds are inclusive, so a raster 800 wide spans 0 to 799. Both sizes were raised to
    // at least 1 above, so the window is never inverted and the division below never meets a zero
    // width.
    setPixelWindow(0, width_ - 1, 0, height_ - 1);
    // The screen canvas keeps x from -1 to 1 at its first sizing and fits y to the aspect.
    const double halfY = static_cast<double>(height_) / width_;
    // The aspect flag is 0 only for this first window, whose y range already follows the raster's
    // shape: 800 by 400 gives y from -0.5 to 0.5. It must be 1 again afterwards, because
    // circleInPixels picks its placement rule by it.
    keepAspect_ = 0;
    setWorldWindow(-1, 1, -halfY, halfY, 0);
    keepAspect_ = 1;
}

// ---- frames and dumps ----

void DA_raster::startDrawingScene() {
    // DA_anyColor makes clear use the background colour. The clear has to come first, or it would
    // wipe what drawRaster puts down.
    clear(DA_anyColor);
    if (isRasterVisible()) drawRaster();
}

// The writer gets only a bare pointer and the raster's size, so the vector must hold width_ *
// height_ pixels, row by row. The callers pass pixels_ itself or a full copy of it.
bool DA_raster::dump(const char* fileName, ImageFileFormat format, const std::vector<FXColor>& pixels) const {
    return writeImageFile(fileName, format, pixels.data(), width_, height_);
}

bool DA_raster::dumpWindowToFile(const char* fileName) {
    return dumpWindowToBMPFile(fileName);
}

bool DA_raster::dumpWindowToBMPFile(const char* fileName) {
    return dump(fileName, ImageFileFormat::bmp, pixels_);
}

bool DA_raster::dumpWindowToPNGFile(const char* fileName) {
    // The transparency goes into a copy, so the raster stays opaque and can be drawn on or dumped
    // again.
    std::vector<FXColor> pixels = pixels_;
    // The match is on the exact value: drawn white, such as a polygon's default fill, turns
    // transparent along with the background, while a near-white shade stays opaque.
    std::replace(pixels.begin(), pixels.end(), kWhite, FXRGBA(255, 255, 255, 0));
    return dump(fileName, ImageFileFormat::png, pixels);
}

bool DA_raster::dumpWindowToGIFFile(const char* fileName, int transparent, int red, int green, int blue) {
    std::vector<FXColor> pixels = pixels_;
    // With the flag at 0 the three components are ignored and the copy is written as it stands.
    // Otherwise only opaque pixels of exactly this colour lose their alpha.
    if (transparent)
        std::replace(pixels.begin(), pixels.end(), FXRGBA(red, green, blue, 255), FXRGBA(red, green, blue, 0));
    return dump(fileName, ImageFileFormat::gif, pixels);
}

bool DA_raster::dumpWindowToPPMFile(const char* fileName) {
    return dump(fileName, ImageFileFormat::ppm, pixels_);
}

// ---- colours and widths ----

FXColor DA_raster::resolve(DA_color colour) const {
    // This reading of DA_anyColor as the foreground holds for strokes, single pixels and the
    // four-section fills. Elsewhere the code differs: clear takes the background, a polygon fill
    // takes white, and the inner colour of drawCircle means no fill.
    return colour == DA_anyColor ? fg_ : foxColourOfCode(colour);
}

DA_color DA_raster::getFGColor() const { return codeOfFoxColour(fg_); }
DA_color DA_raster::getBGColor() const { return codeOfFoxColour(bg_); }

void DA_raster::setFGColor(DA_color colour) {
    // DA_anyColor names no colour of its own, so it leaves the foreground as it was.
    if (colour != DA_anyColor) fg_ = foxColourOfCode(colour);
}

void DA_raster::setBGColor(DA_color colour) {
    if (colour != DA_anyColor) bg_ = foxColourOfCode(colour);
}

void DA_raster::setLineWidthInPixel(double pixels) {
    // Every element sets its width before it draws: the same width again changes nothing.
    if (pixels == lineWidth_) return;
    // Halves round up: 2.5 gives 3, while 0.4 gives 0 and so keeps the old width, as do negative
    // values and NaN.
    const double rounded = std::trunc(pixels + 0.5);
    // The cap is compared as a double before the cast, so a huge width cannot overflow the int.
    if (rounded > 0) lineWidth_ = rounded > 30000 ? 30000 : static_cast<int>(rounded);
}

int DA_raster::getLineWidthInPixel() const { return lineWidth_; }

// ---- rasterising ----

void DA_raster::plot(int px, int py, FXColor colour) {
    if (px < 0 || py < 0 || px >= width_ || py >= height_) {
        // Fills and ellipses clip to the raster before they call plot, so this count grows only
        // through one-pixel lines and drawPixel.
        ++pixelsOffRaster_;
        return;
    }
    // Rows are stored one after another from the top. The cast comes before the multiplication so
    // that the index is computed in size_t, not int.
    pixels_[static_cast<std::size_t>(py) * width_ + px] = colour;
}

// An even-odd scanline fill: for each row it collects where the edges cross, sorts the crossings
// and colours between pairs. Corners may lie off the raster, since rows and columns are both
// clipped. Fewer than three corners enclose nothing.
void DA_raster::fillPolygon(const std::vector<Point>& corners, FXColor colour) {
    if (corners.size() < 3) return;
    double top = corners[0].y, bottom = corners[0].y;
    for (const Point& p : corners) top = std::min(top, p.y), bottom = std::max(bottom, p.y);
    const int firstRow = std::max(0, static_cast<int>(std::ceil(top)));
    const int lastRow = std::min(height_ - 1, static_cast<int>(std::floor(bottom)));
    std::vector<double> crossings;
    for (int row = firstRow; row <= lastRow; ++row) {
        crossings.clear();
        for (std::size_t i = 0; i < corners.size(); ++i) {
            const Point& a = corners[i];
            const Point& b = corners[(i + 1) % corners.size()];
            // Half-open in y, so a vertex on the row counts once.
            if ((a.y <= row) == (b.y <= row)) continue;
            // A horizontal edge has both ends on the same side and was skipped above, so the
            // divisor is never zero. For the triangle (0,0), (4,0), (0,4), row 2 crosses at x = 2
            // and x = 0 and colours columns 0 to 2.
            crossings.push_back(a.x + (row - a.y) * (b.x - a.x) / (b.y - a.y));
        }
        std::sort(crossings.begin(), crossings.end());
        // A closed outline crosses a row an even number of times, so the sorted crossings pair up
        // as enter and leave. A span from 2.3 to 5.8 colours columns 3, 4 and 5.
        for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
            const int from = std::max(0, static_cast<int>(std::ceil(crossings[i])));
            const int to = std::min(width_ - 1, static_cast<int>(std::floor(crossings[i + 1])));
            for (int column = from; column <= to; ++column) plot(column, row, colour);
        }
    }
}

// Tests each pixel of the bounding box, clipped to the raster, so the work is bounded by the
// raster however large the radii are. A null sweep means the whole turn.
void DA_raster::paintEllipse(Point centre, double rx, double ry, FXColor colour, bool fill, const Sweep* sweep) {
    // drawArc passes signed pixel differences as radii, and the one in y is negative when rows
    // grow downwards.
    rx = std::fabs(rx);
    ry = std::fabs(ry);
    const double half = fill ? 0 : lineWidth_ / 2.0;
    const int left = std::max(0, static_cast<int>(std::floor(centre.x - rx - half)));
    const int right = std::min(width_ - 1, static_cast<int>(std::ceil(centre.x + rx + half)));
    const int top = std::max(0, static_cast<int>(std::floor(centre.y - ry - half)));
    const int bottom = std::min(height_ - 1, static_cast<int>(std::ceil(centre.y + ry + half)));
    const double inner = std::min(rx, ry);
    for (int row = top; row <= bottom; ++row) {
        for (int column = left; column <= right; ++column) {
            const double dx = column - centre.x, dy = row - centre.y;
            // Distance from the centre in radii; the outline is where it is 1.
            const double d = (rx > 0 && ry > 0) ? std::hypot(dx / rx, dy / ry) : (dx == 0 && dy == 0 ? 0 : 2);
            // Multiplying by the smaller radius turns the distance from the outline back into
            // pixels. For a circle of radius 10 and width 3 it keeps distances from 8.5 to 11.5.
            // For unequal radii the band is thicker towards the ends of the longer axis.
            const bool on = fill ? d <= 1 : std::fabs(d - 1) * inner <= std::max(half, 0.5);
            if (!on) continue;
            // Rows grow downwards, angles counter-clockwise on the page.
            if (sweep && fullTurnRemainder(std::atan2(-dy, dx) - sweep->start) > sweep->extent) continue;
            plot(column, row, colour);
        }
    }
}

void DA_raster::strokeSegment(Point a, Point b, FXColor colour) {
    if (lineWidth_ <= 1) {
        // Bresenham from end to end, both ends included.
        int x = static_cast<int>(a.x), y = static_cast<int>(a.y);
        const int x1 = static_cast<int>(b.x), y1 = static_cast<int>(b.y);
        const int dx = std::abs(x1 - x), dy = -std::abs(y1 - y);
        const int stepX = x < x1 ? 1 : -1, stepY = y < y1 ? 1 : -1;
        for (int error = dx + dy;;) {
            plot(x, y, colour);
            if (x == x1 && y == y1) break;
            // Both tests use the value from before either step, so one pass can move in x and y
            // together. From (0,0) to (3,1) the pixels are (0,0), (1,0), (2,1), (3,1).
            const int twice = 2 * error;
            if (twice >= dy) error += dy, x += stepX;
            if (twice <= dx) error += dx, y += stepY;
        }
        return;
    }
    // A band of the line width with round ends, bounded by the raster whatever the width.
    const double half = lineWidth_ / 2.0;
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    // A segment of no length has no direction to divide by; the two discs below then draw it as a
    // round dot.
    if (length > 0) {
        // The normal is scaled to half the width: from (0,0) to (10,0) with width 4 it is (0, 2),
        // giving a rectangle from y = -2 to y = 2.
        const double nx = -(b.y - a.y) / length * half, ny = (b.x - a.x) / length * half;
        fillPolygon({{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}}, colour);
    }
    // The discs also close the gaps between the bands of neighbouring polygon edges.
    paintEllipse(a, half, half, colour, true);
    paintEllipse(b, half, half, colour, true);
}

bool DA_raster::ellipseMeetsRaster(Point centre, double rx, double ry) const {
    // Whole pixels beyond the radii and the outline's half width, as paintEllipse bounds them.
    const double reachX = std::fabs(rx) + strokeMargin(lineWidth_), reachY = std::fabs(ry) + strokeMargin(lineWidth_);
    // This compares bounding boxes only, so true may still mean that no pixel gets coloured, for
    // instance when just a corner of the box overlaps.
    return centre.x + reachX >= 0 && centre.y + reachY >= 0 && centre.x - reachX < width_ && centre.y - reachY < height_;
}

bool DA_raster::surelyMisses(double left, double top, double right, double bottom) const {
    // Inside this the exact placement rounds but never clamps. Written so that a NaN answers
    // false and goes the exact way.
    constexpr double kUnclamped = kelo::drawing::kPixelClamp - 1.0;
    if (!(left > -kUnclamped && top > -kUnclamped && right < kUnclamped && bottom < kUnclamped)) return false;
    // Only true is a definite answer. False also covers boxes too far out to judge here, and
    // drawCircle then goes on to the exact test.
    return right < 0 || bottom < 0 || left >= width_ || top >= height_;
}

void DA_raster::circleInPixels(double x, double y, double r, Point& centre, double& radius) const {
    // As the screen canvas: a square box of side |2r| in pixels, from the smaller corner.
    const int side = std::abs(worldToPixelLength(2 * r));
    int left = 0, top = 0;
    if (keepAspect_) {
        // Either edge may be the smaller one, depending on the sign of r and the direction of the
        // axis, so both are converted and compared.
        left = std::min(worldToPixelX(x - r), worldToPixelX(x + r));
        top = std::min(worldToPixelY(y + r), worldToPixelY(y - r));
    } else {
        // Here the box is hung on the converted centre, with the half side rounded down: side 7
        // starts 3 pixels before it, which puts the centre used for painting half a pixel beyond
        // it, with radius 3.5.
        left = worldToPixelX(x) - side / 2;
        top = worldToPixelY(y) - side / 2;
    }
    centre = {left + side / 2.0, top + side / 2.0};
    radius = side / 2.0;
}

// ---- primitives ----

void DA_raster::clear(DA_color colour) {
    // Every frame starts here, so it is the frame's largest pixel work: the first row pixel by
    // pixel, the others as block copies of it.
    const FXColor fill = colour == DA_anyColor ? bg_ : foxColourOfCode(colour);
    const auto firstRow = pixels_.begin();
    std::fill(firstRow, firstRow + width_, fill);
    for (int row = 1; row < height_; ++row) std::copy_n(firstRow, width_, firstRow + static_cast<std::ptrdiff_t>(row) * width_);
}

void DA_raster::drawPixel(double x, double y, DA_color colour) {
    plot(worldToPixelX(x), worldToPixelY(y), resolve(colour));
}

void DA_raster::drawLine(double x1, double y1, double x2, double y2, DA_color colour) {
    const int px1 = worldToPixelX(x1), py1 = worldToPixelY(y1);
    const int px2 = worldToPixelX(x2), py2 = worldToPixelY(y2);
    // The box is widened first because a thick line running just outside the raster can still
    // reach into it. Rejecting here also spares walking a long line pixel by pixel.
    if (!PixelBox::spanning(px1, py1, px2, py2).widened(strokeMargin(lineWidth_)).meets(width_, height_)) return;
    strokeSegment({double(px1), double(py1)}, {double(px2), double(py2)}, resolve(colour));
}

void DA_raster::drawCircle(double x, double y, double r, DA_color border, DA_color inner) {
    // First a test without rounding. The placement may shift the centre by a radius in y when
    // the scales differ, so twice the larger pixel radius, the outline and two pixels of rounding.
    const double cx = x * sx_ + ox_, cy = y * sy_ + oy_;
    const double reach = 2 * std::fabs(r) * std::max(std::fabs(sx_), std::fabs(sy_)) + strokeMargin(lineWidth_) + 2;
    if (surelyMisses(cx - reach, cy - reach, cx + reach, cy + reach)) return;
    Point centre{};
    double radius = 0;
    circleInPixels(x, y, r, centre, radius);
    if (!ellipseMeetsRaster(centre, radius, radius)) return;
    // The fill goes first so that the border, whose band reaches inside the radius, stays on top.
    if (inner != DA_anyColor) paintEllipse(centre, radius, radius, foxColourOfCode(inner), true);
    paintEllipse(centre, radius, radius, resolve(border), false);
}

void DA_raster::drawCircleRGBA(double x, double y, double r,
                               double outlineRed, double outlineGreen, double outlineBlue, double,
                               double fillRed, double fillGreen, double fillBlue, double) {
    Point centre{};
    double radius = 0;
    circleInPixels(x, y, r, centre, radius);
    if (!ellipseMeetsRaster(centre, radius, radius)) return;
    // A negative red alone switches the fill off; green and blue are not consulted. Both alpha
    // arguments are unnamed and unused, so the colours replace what lies beneath.
    if (!(fillRed < 0)) {
        const FXColor fill = FXRGB(foxComponentByte(fillRed), foxComponentByte(fillGreen), foxComponentByte(fillBlue));
        paintEllipse(centre, radius, radius, fill, true);
    }
    // A negative red here selects the current foreground instead of dropping the outline.
    const FXColor outline = outlineRed < 0
        ? fg_ : FXRGB(foxComponentByte(outlineRed), foxComponentByte(outlineGreen), foxComponentByte(outlineBlue));
    paintEllipse(centre, radius, radius, outline, false);
}

void DA_raster::drawCircleWith4Sections(double x, double y, double r, DA_color border,
                                        DA_color inner1, DA_color inner2) {
    // Below one pixel of radius the sections cannot be told apart, so the circle shrinks to a
    // single pixel in the border colour.
    if (std::abs(worldToPixelLength(r)) < 1) {
        drawPixel(x, y, border);
        return;
    }
    Point centre{};
    double radius = 0;
    circleInPixels(x, y, r, centre, radius);
    if (!ellipseMeetsRaster(centre, radius, radius)) return;
    // The whole disc takes the first colour, two quarters are then painted over it, and the border
    // comes last to cover the edges of both.
    paintEllipse(centre, radius, radius, resolve(inner1), true);
    // The second colour in the upper right and the lower left quarter.
    const Sweep upperRight{0, kPi / 2}, lowerLeft{kPi, kPi / 2};
    paintEllipse(centre, radius, radius, resolve(inner2), true, &upperRight);
    paintEllipse(centre, radius, radius, resolve(inner2), true, &lowerLeft);
    paintEllipse(centre, radius, radius, resolve(border), false);
}

void DA_raster::drawArc(double x, double y, double r, double angle1, double angle2) {
    const Point centre{double(worldToPixelX(x)), double(worldToPixelY(y))};
    // Each radius is measured along its own axis, so the arc becomes part of an ellipse when the x
    // and y scales differ.
    const double rx = worldToPixelX(x + r) - centre.x, ry = worldToPixelY(y + r) - centre.y;
    if (!ellipseMeetsRaster(centre, rx, ry)) return;
    const double extent = angle2 - angle1;
    if (std::fabs(extent) >= 2 * kPi) {
        paintEllipse(centre, rx, ry, fg_, false);
        return;
    }
    // The order of the angles does not matter: pi/2 and -pi/2, either way round, give start 3pi/2
    // and extent pi, the right half.
    const Sweep sweep{fullTurnRemainder(std::min(angle1, angle2)), std::fabs(extent)};
    paintEllipse(centre, rx, ry, fg_, false, &sweep);
}

void DA_raster::drawPolygonPixels(const double* points, int count, bool transform, DA_color fill, bool filled) {
    if (!points || count < 1) return;
    std::vector<Point> corners;
    PixelBox box{};
    for (int i = 0; i < count; ++i) {
        double x = points[2 * i], y = points[2 * i + 1];
        // The transform works on world coordinates, so it must run before the conversion to
        // pixels.
        if (transform) applyTransform(x, y);
        const int px = worldToPixelX(x), py = worldToPixelY(y);
        if (i == 0)
            box = PixelBox::spanning(px, py, px, py);
        else
            box.include(px, py);
        corners.push_back({double(px), double(py)});
    }
    if (!box.widened(strokeMargin(lineWidth_)).meets(width_, height_)) return;
    // The default fill is fixed white, not the current background colour.
    if (filled) fillPolygon(corners, fill == DA_anyColor ? kWhite : foxColourOfCode(fill));
    // The modulo adds the closing edge. Drawn after the fill, the outline also covers border
    // pixels the scanlines leave out. One point gives a dot, two give a line.
    for (std::size_t i = 0; i < corners.size(); ++i)
        strokeSegment(corners[i], corners[(i + 1) % corners.size()], fg_);
}

void DA_raster::drawPolygon(const double* points, int count, DA_color fill) {
    drawPolygonPixels(points, count, false, fill, true);
}

void DA_raster::drawPolygonT(const double* points, int count, DA_color fill, int fillFlag) {
    // A fillFlag of 0 leaves the outline alone, and the fill colour is then not used.
    drawPolygonPixels(points, count, true, fill, fillFlag != 0);
}
