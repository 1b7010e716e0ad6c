// drawing/DA_eps.cpp
#include "drawing/DA_eps.h"

#include "drawing/InteractManager.h"
#include "drawing/Pi.h"

#include <cmath>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

// Used when neither a dump name nor an own name is set; being relative, it lands in the working
// directory.
constexpr const char* kDefaultFileName = "tmpEps.eps";
// Size every EPS label reports, whatever its text (pixels); fixed, not a tuning knob.
constexpr int kLabelWidthPx = 63;
constexpr int kLabelHeightPx = 17;
// The label font: one font set in the header, sized to sit inside the reported label height.
constexpr const char* kFontLine = "/Helvetica findfont 12 scalefont setfont\n";

// Radians to degrees reduced once into (-360, 360), keeping the sign: frac(a / 2pi) * 360.
double reducedDegrees(double radians) {
    // fmod keeps the sign of its first argument: -pi/2 gives -0.25 and so -90, while 5 pi gives
    // 2.5, then 0.5 and so 180.
    return std::fmod(radians / (2 * kPi), 1.0) * 360.0;
}

// The first length bytes of text as the body of a PostScript string "(...)": backslash and both
// parentheses escaped, bytes outside printable ASCII as three-digit octal escapes.
std::string escapeText(const char* text, int length) {
    std::string out;
    if (!text) return out;
    // Stops at length or at the terminating NUL, whichever comes first, so a length larger than
    // the text is harmless.
    for (int i = 0; i < length && text[i] != '\0'; ++i) {
        // Where plain char is signed, a byte above 0x7f would be negative and print as a far
        // longer octal number.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\\' || c == '(' || c == ')') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c > 0x7e) {
            char octal[8];
            // Always three digits, so a digit that follows in the text is not taken into the
            // escape: byte 0xB4 becomes \264. With the backslash and the NUL that is 5 of the 8
            // bytes.
            std::snprintf(octal, sizeof octal, "\\%03o", c);
            out += octal;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

}  // namespace

// Opens no file; that waits for the first scene or primitive. A null name is stored as empty,
// which openFile reads as not set.
DA_eps::DA_eps(const char* fileName) : ownName_(fileName ? fileName : "") {
    setFGColor(DA_black);
    setBGColor(DA_white);
    lineWidth_ = 1;
}

// A scene still open here is dropped without a commit; only stopDrawingScene commits one.
DA_eps::~DA_eps() {
    dropFile();
}

int DA_eps::visualizeCurrentPos(double, double) {
    return 0;
}

// ---- file ----

FILE* DA_eps::openFile() {
    // Each primitive calls this, so an open file is returned as it is and the name is chosen only
    // when a new one is opened. A dump name goes before the canvas's own name.
    if (file_) return file_;
    if (!dumpName_.empty())
        currentPath_ = dumpName_;
    else if (!ownName_.empty())
        currentPath_ = ownName_;
    else
        currentPath_ = kDefaultFileName;
    // The header names currentPath_, the file asked for, though the bytes go to a temporary.
    output_ = std::make_unique<FileReplacement>(currentPath_);
    file_ = output_->file();
    // Keeps output_ and file_ set or null together; closeFile tests file_ alone before it uses
    // output_.
    if (!file_) output_.reset();
    return file_;
}

// The stream belongs to output_, so it is not closed by hand here. The commit must come before the
// reset that destroys output_, and its result tells whether the file was written.
bool DA_eps::closeFile() {
    if (!file_) return false;
    const bool written = output_->commit();
    output_.reset();
    file_ = nullptr;
    return written;
}

void DA_eps::dropFile() {
    output_.reset();
    file_ = nullptr;
}

// Drops an unfinished scene first, so that openFile chooses the name anew and a dump name takes
// effect. sceneWritten_ stays false until stopDrawingScene has committed the file.
void DA_eps::startDrawingScene() {
    dropFile();
    sceneWritten_ = false;
    std::time_t now = std::time(nullptr);
    FILE* f = openFile();
    if (f) {
        std::tm local{};
        // asctime_r ends its text with a newline and the CreationDate line adds none, so the
        // fallback is a bare newline: without it the next header comment would run on in the same
        // line.
        char created[64] = "\n";
        if (localtime_r(&now, &local) && !asctime_r(&local, created)) std::strcpy(created, "\n");
        const int w = getPixelWidth();
        const int h = getPixelHeight();
        std::fprintf(f, "%%!PS-Adobe-2.0 EPSF-2.0\n");
        std::fprintf(f, "%%%%Title: %s\n", currentPath_.c_str());
        std::fprintf(f, "%%%%Creator: Varn Eps-Output by DA_eps complied %s %s\n", __DATE__, __TIME__);
        std::fprintf(f, "%%%%CreationDate: %s", created);
        std::fprintf(f, "%%%%For: Varn-User\n");
        // The last pixel is the corner, and the clip path below uses the same numbers: 800 by 600
        // pixels give 0 0 799 599.
        std::fprintf(f, "%%%%BoundingBox: 0 0 %d %d\n", w - 1, h - 1);
        std::fprintf(f, "%%%%Magnification: 1.0000\n");
        std::fprintf(f, "%%%%EndComments\n");
        // Paired with the restore that stopDrawingScene writes, so the clip, font and colours set
        // in between don't leak into a document that embeds the picture.
        std::fprintf(f, "\nsave\n\n");
        std::fprintf(f, "%% clip according to bounding box\n");
        std::fprintf(f, "newpath %3d %3d moveto %3d %3d lineto %3d %3d lineto\n", 0, h - 1, 0, 0, w - 1, 0);
        std::fprintf(f, "        %3d %3d lineto closepath clip\n", w - 1, h - 1);
        std::fprintf(f, "\n%% 10 setmiterlimit\n");
        std::fprintf(f, "1 1 scale\n");
        std::fprintf(f, "1 setlinecap\n");
        writeWidth(f, lineWidth_);
        // Without a font, show draws nothing: every label would be missing from the picture.
        std::fputs(kFontLine, f);
    }
    if (isRasterVisible()) drawRaster();
}

void DA_eps::stopDrawingScene() {
    if (!file_) return;
    std::fprintf(file_, "\nrestore\n\n");
    sceneWritten_ = closeFile();
}

// Writes nothing itself: the listener's redraw has to run startDrawingScene and stopDrawingScene
// on this canvas, and the latter sets the result. Without a listener the result is false. The dump
// name is cleared afterwards, so later scenes go to the usual file again.
bool DA_eps::dumpWindowToFile(const char* fileName) {
    dumpName_ = fileName ? fileName : "";
    sceneWritten_ = false;
    if (InteractManager* listener = getListener()) listener->redraw();
    dumpName_.clear();
    return sceneWritten_;
}

// ---- colours and widths ----

DA_eps::Rgb DA_eps::rgbOf(DA_color colour) {
    switch (colour) {
        case DA_white: return {1, 1, 1};
        case DA_red: return {1, 0, 0};
        case DA_green: return {0, 1, 0};
        case DA_blue: return {0, 0, 1};
        case DA_yellow: return {1, 1, 0};
        case DA_cyan: return {0, 1, 1};
        case DA_magenta: return {1, 0, 1};
        default: return {0, 0, 0};   // any color, black and unknown codes
    }
}

// The colour setters store only components of 0 or 1, so the threshold of 0.5 gives back the code
// that was set.
DA_color DA_eps::codeOf(const Rgb& rgb) {
    return DA_colorFromHighComponents(rgb.r >= 0.5, rgb.g >= 0.5, rgb.b >= 0.5);
}

void DA_eps::writeColour(FILE* file, const Rgb& rgb) {
    std::fprintf(file, "%.3lf %.3lf %.3lf setrgbcolor\n", rgb.r, rgb.g, rgb.b);
}

// DA_anyColor means the current foreground here. Callers with another meaning for it handle it
// before the call: clear takes the background, drawCircle leaves out the fill, drawPolygon fills
// white.
void DA_eps::writeColour(FILE* file, DA_color colour) {
    writeColour(file, colour == DA_anyColor ? fg_ : rgbOf(colour));
}

void DA_eps::writeWidth(FILE* file, double width) {
    std::fprintf(file, "%.3lf setlinewidth\n", width);
}

DA_color DA_eps::getFGColor() const {
    return codeOf(fg_);
}

DA_color DA_eps::getBGColor() const {
    return codeOf(bg_);
}

// DA_anyColor leaves the colour as it is; rgbOf would turn it into black.
void DA_eps::setFGColor(DA_color colour) {
    if (colour != DA_anyColor) fg_ = rgbOf(colour);
}

void DA_eps::setBGColor(DA_color colour) {
    if (colour != DA_anyColor) bg_ = rgbOf(colour);
}

// Rounds to the nearest whole pixel, 2.5 to 3. A width that rounds below 1, such as 0.4, is
// ignored and the old one stays; so is NaN, which fails the comparison.
void DA_eps::setLineWidthInPixel(double pixels) {
    const double rounded = std::floor(pixels + 0.5);
    // Capped like every pixel value of the mapping, so a huge width cannot overflow the int.
    if (rounded >= 1) lineWidth_ = static_cast<int>(std::fmin(rounded, 30000.0));
}

int DA_eps::getLineWidthInPixel() const {
    return lineWidth_;
}

// ---- primitives ----

void DA_eps::clear(DA_color colour) {
    FILE* f = openFile();
    if (!f) return;
    const int w = getPixelWidth();
    const int h = getPixelHeight();
    writeWidth(f, 0);
    writeColour(f, colour == DA_anyColor ? bg_ : rgbOf(colour));
    std::fprintf(f, "newpath %3d %3d moveto %3d %3d lineto %3d %3d lineto\n\n", 0, h, 0, 0, w, 0);
    std::fprintf(f, "        %3d %3d lineto closepath fill\n", w, h);
}

void DA_eps::drawLine(double x1, double y1, double x2, double y2, DA_color colour) {
    FILE* f = openFile();
    if (!f) return;
    // Colour and width persist in PostScript from one primitive to the next, so each primitive
    // writes its own before painting.
    writeColour(f, colour);
    writeWidth(f, lineWidth_);
    std::fprintf(f, "newpath %d %d moveto %d %d lineto stroke\n", worldToPixelX(x1), worldToPixelY(y1),
                 worldToPixelX(x2), worldToPixelY(y2));
}

void DA_eps::drawCircle(double x, double y, double r, DA_color border, DA_color inner) {
    FILE* f = openFile();
    if (!f) return;
    std::fprintf(f, "newpath %d %d %d 0 360 arc\n", worldToPixelX(x), worldToPixelY(y), worldToPixelLength(r));
    if (inner != DA_anyColor) {
        writeWidth(f, 0);
        writeColour(f, inner);
        // fill uses up the current path; gsave and grestore bring it back for the stroke below.
        // The width and colour written before gsave survive the grestore, so the border has to set
        // both again.
        std::fprintf(f, "gsave fill grestore\n");
    }
    writeWidth(f, lineWidth_);
    writeColour(f, border);
    std::fprintf(f, "stroke\n");
}

void DA_eps::drawCircleWith4Sections(double x, double y, double r, DA_color border,
                                     DA_color inner1, DA_color inner2) {
    FILE* f = openFile();
    if (!f) return;
    const int p = worldToPixelX(x);
    const int q = worldToPixelY(y);
    const int s = worldToPixelLength(r);
    writeWidth(f, 0);
    writeColour(f, inner1);
    // Each arc runs on to the centre and fill closes the path, which makes a quarter disc. inner1
    // takes the first and third quarters, inner2 the other two.
    std::fprintf(f, "newpath %d %d %d   0  90 arc %d %d lineto fill\n", p, q, s, p, q);
    std::fprintf(f, "newpath %d %d %d 180 270 arc %d %d lineto fill\n", p, q, s, p, q);
    writeColour(f, inner2);
    std::fprintf(f, "newpath %d %d %d  90 180 arc %d %d lineto fill\n", p, q, s, p, q);
    std::fprintf(f, "newpath %d %d %d 270 360 arc %d %d lineto fill\n", p, q, s, p, q);
    // The border comes last, so the filled quarters can't cover its inner half.
    writeWidth(f, lineWidth_);
    writeColour(f, border);
    std::fprintf(f, "newpath %d %d %d   0 360 arc stroke\n", p, q, s);
}

// Angles are in radians and may come in either order; the arc runs from the smaller to the larger.
// A full turn or more becomes a circle without fill, outlined in the foreground colour.
void DA_eps::drawArc(double x, double y, double r, double angle1, double angle2) {
    const double sweep = std::fabs(angle2 - angle1);
    if (sweep >= 2 * kPi) {
        drawCircle(x, y, r, DA_anyColor, DA_anyColor);
        return;
    }
    FILE* f = openFile();
    if (!f) return;
    // Reduce only the start and add the sweep: reducing both ends separately and sorting them
    // draws the complement of an arc that crosses a multiple of a full turn.
    const double start = reducedDegrees(std::fmin(angle1, angle2));
    // The end may exceed 360, which arc accepts. From 350 to 370 degrees, start is 350 and end
    // 370, a sweep of 20; reduced and sorted, the ends would be 10 and 350 and draw 340 degrees.
    const double end = start + sweep * 180.0 / kPi;
    writeWidth(f, lineWidth_);
    writeColour(f, fg_);
    std::fprintf(f, "newpath %d %d %d %.3lf %.3lf arc stroke\n", worldToPixelX(x), worldToPixelY(y),
                 worldToPixelLength(r), start, end);
}

void DA_eps::drawPolygon(const double* points, int count, DA_color fill) {
    if (count <= 0 || !points) return;
    FILE* f = openFile();
    if (!f) return;
    // points holds x, y pairs, so for 3 corners the last one starts at index 4. The path begins
    // there and then visits each corner in order, ending where it began.
    const double* last = points + 2 * (count - 1);
    std::fprintf(f, "newpath %d %d moveto\n", worldToPixelX(last[0]), worldToPixelY(last[1]));
    for (int i = 0; i < count; ++i)
        std::fprintf(f, "%d %d lineto\n", worldToPixelX(points[2 * i]), worldToPixelY(points[2 * i + 1]));
    std::fprintf(f, "closepath\n");
    writeWidth(f, 0);
    // A polygon is never left unfilled: DA_anyColor gives white, which hides what was drawn
    // beneath it.
    writeColour(f, fill == DA_anyColor ? DA_white : fill);
    std::fprintf(f, "gsave fill grestore\n");
    writeWidth(f, lineWidth_);
    writeColour(f, fg_);
    std::fprintf(f, "stroke\n");
}

void DA_eps::drawPolygonWorld(const double* points, int count, DA_color fill) {
    if (count <= 0 || !points) return;
    // applyTransform changes the coordinates in place, so it works on a copy and the caller's
    // points stay as they were.
    std::vector<double> mapped(points, points + 2 * static_cast<std::size_t>(count));
    for (std::size_t i = 0; i + 1 < mapped.size(); i += 2) applyTransform(mapped[i], mapped[i + 1]);
    drawPolygon(mapped.data(), count, fill);
}

void DA_eps::drawText(double x, double y, const char* text, int length) {
    FILE* f = openFile();
    if (!f) return;
    // Names come from model files and scripts: escaped, a "(" cannot break the file and a ")"
    // cannot end the string early and run the rest as PostScript.
    const std::string body = escapeText(text, length);
    std::fprintf(f, "\n\n%% text\n");
    writeColour(f, fg_);
    std::fprintf(f, "newpath %d %d moveto (%s) show\n", worldToPixelX(x), worldToPixelY(y), body.c_str());
}

// ---- labels ----

DATextLabel* DA_eps::getTextLabel() {
    // Labels are not pooled here: each call makes a new one, which the taker must hand to
    // returnTextLabel, where it is deleted. It keeps a pointer to this canvas and so must not be
    // printed after the canvas is gone.
    return new DA_epsTextLabel(this);
}

void DA_eps::returnTextLabel(DATextLabel* label) {
    delete label;
}

// The two ints are ignored; drawText takes the canvas's foreground colour. The size goes only to
// the pointers that aren't null.
void DA_epsTextLabel::print(const char* text, double x, double y, int, int, int* width, int* height) {
    if (!text) text = "";
    int w = 0;
    int h = 0;
    getSizeWith(text, w, h);
    if (width) *width = w;
    if (height) *height = h;
    canvas_->drawText(x, y, text, static_cast<int>(std::strlen(text)));
}

// No font metrics are consulted, so long and short texts report the same size.
void DA_epsTextLabel::getSizeWith(const char*, int& width, int& height) {
    width = kLabelWidthPx;
    height = kLabelHeightPx;
}
