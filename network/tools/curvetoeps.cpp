// network/tools/curvetoeps.cpp
//
// curvetoeps: turns a function file (the zero finders' debug dump, written by
// yCalculatorN::writeFunctionFile) into an EPS picture: a frame with the x and y ranges at its
// corners, the axes x = 0 and y = 0, grey bands where the function is undefined, and the curve
// through the defined samples.
//     curvetoeps <function file> <eps file> <width> <height>
// Width and height are the picture size in points. On success the picture is written and the exit
// status is 0; a bad command line or input, or a picture that cannot be written whole, gives one
// "ERROR: " line on standard error, exit status 1, and the eps file as it was (none, if none was).
//
// Before editing: a sample line may carry more than one result (x y1 y2 ...); only the first
// result is drawn. Every writer in the system dumps one-variable functions, and further columns
// have no agreed meaning that a picture could show.
#include "files/FileReplacement.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The largest page PostScript interpreters accept is 200 inches; below 10 points the frame and
// its margins leave no room for a curve.
constexpr long kMinSizePt = 10;
constexpr long kMaxSizePt = 14400;
// Long paths overflow the path limit of older interpreters: stroke in pieces of this many segments.
constexpr int kSegmentsPerStroke = 400;
// The longest line read, without its line feed: the limit of the command reader, far above any
// line the dump writes. A longer line fails the file as soon as it passes the limit, so input
// that never brings a line feed (/dev/zero) is not read on for ever.
constexpr size_t kLongestLine = 9999;

struct Sample {
    double x;
    double y;
};

struct Interval {   // first and last undefined sample of a run
    double first;
    double last;
};

struct FunctionFile {
    std::string title;
    bool haveMinX = false, haveMaxX = false, haveMinY = false, haveMaxY = false;
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    std::vector<Sample> samples;
    std::vector<Interval> undefined;
};

// Reading stops at the first fault; `error` then holds the text after "ERROR: ".
class Reader {
public:
    Reader(const std::string& fileName, std::istream& in) : fileName_(fileName), in_(in) {}

    bool read(FunctionFile& file);
    const std::string& error() const { return error_; }

private:
    bool nextLine(std::string& line);             // false at the end of the file or a line too long
    bool nextNonBlankLine(std::string& line);
    bool fail(const std::string& fault);          // always false; the first fault is kept
    bool readHeader(FunctionFile& file);          // window lines up to and including TYPE
    bool readSamples(FunctionFile& file);
    bool readUndefined(FunctionFile& file);

    std::string fileName_;
    std::istream& in_;
    int lineNumber_ = 0;
    std::string error_;
};

std::vector<std::string> words(const std::string& line)
{
    std::vector<std::string> result;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i])))
            ++i;
        size_t start = i;
        while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i])))
            ++i;
        if (i > start)
            result.push_back(line.substr(start, i - start));
    }
    return result;
}

bool parseNumber(const std::string& word, double& value)
{
    char* end = nullptr;
    errno = 0;
    value = std::strtod(word.c_str(), &end);
    return end != word.c_str() && *end == '\0';
}

bool parseCount(const std::string& word, unsigned long& value)
{
    if (word.empty() || word[0] < '0' || word[0] > '9')
        return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtoul(word.c_str(), &end, 10);
    return *end == '\0' && errno == 0;
}

// Every word a number, at least `minimum` of them.
bool parseNumbers(const std::string& line, size_t minimum, std::vector<double>& values)
{
    values.clear();
    for (const std::string& word : words(line)) {
        double value = 0;
        if (!parseNumber(word, value))
            return false;
        values.push_back(value);
    }
    return values.size() >= minimum;
}

bool Reader::nextLine(std::string& line)
{
    line.clear();
    std::streambuf* in = in_.rdbuf();
    int c = 0;
    while ((c = in->sbumpc()) != std::char_traits<char>::eof() && c != '\n') {
        if (line.size() == kLongestLine) {
            ++lineNumber_;
            return fail("a line longer than " + std::to_string(kLongestLine) + " characters");
        }
        line += char(c);
    }
    if (c == std::char_traits<char>::eof() && line.empty())
        return false;
    ++lineNumber_;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

bool Reader::nextNonBlankLine(std::string& line)
{
    while (nextLine(line))
        if (!words(line).empty())
            return true;
    return false;
}

bool Reader::fail(const std::string& fault)
{
    if (error_.empty())
        error_ = fileName_ + ":" + std::to_string(lineNumber_) + ": " + fault;
    return false;
}

bool Reader::read(FunctionFile& file)
{
    std::string line;
    if (!nextLine(line) || line.compare(0, 4, "NAME") != 0)
        return fail("not a function file (no NAME line)");
    file.title = line.size() > 5 ? line.substr(5) : std::string();
    bool ended = false;
    while (!ended && nextLine(line))
        ended = words(line) == std::vector<std::string>{"END_COMMENT"};
    if (!ended)
        return fail("no END_COMMENT line");
    if (!readHeader(file) || !readSamples(file) || !readUndefined(file))
        return false;
    if (nextNonBlankLine(line))
        return fail("unexpected text after the undefined intervals");
    return error_.empty();
}

bool Reader::readHeader(FunctionFile& file)
{
    struct Bound {
        const char* keyword;
        bool* have;
        double* value;
    };
    const Bound bounds[] = {{"MINX", &file.haveMinX, &file.minX}, {"MAXX", &file.haveMaxX, &file.maxX},
                            {"MINY", &file.haveMinY, &file.minY}, {"MAXY", &file.haveMaxY, &file.maxY}};
    std::string line;
    while (nextNonBlankLine(line)) {
        std::vector<std::string> w = words(line);
        if (w[0] == "TYPE") {
            if (w.size() != 2 || w[1] != "PtsHS1")
                return fail("unknown sample type \"" + line + "\" (expected TYPE PtsHS1)");
            return true;
        }
        const Bound* bound = nullptr;
        for (const Bound& b : bounds)
            if (w[0] == b.keyword)
                bound = &b;
        if (bound == nullptr)
            return fail("unexpected line \"" + line + "\" before TYPE");
        if (w.size() != 2 || !parseNumber(w[1], *bound->value) || !std::isfinite(*bound->value))
            return fail(std::string("expected one number after ") + bound->keyword);
        *bound->have = true;
    }
    return fail("no TYPE line");
}

bool Reader::readSamples(FunctionFile& file)
{
    std::string line;
    unsigned long count = 0;
    if (!nextNonBlankLine(line) || words(line).size() != 1 || !parseCount(words(line)[0], count))
        return fail("expected the number of samples");
    std::vector<double> values;
    for (unsigned long k = 0; k < count; ++k) {
        if (!nextLine(line))
            return fail("expected " + std::to_string(count) + " samples, found " + std::to_string(k));
        if (!parseNumbers(line, 2, values))
            return fail("expected a sample \"x y\"");
        file.samples.push_back({values[0], values[1]});
    }
    return true;
}

bool Reader::readUndefined(FunctionFile& file)
{
    std::string line;
    unsigned long count = 0;
    if (!nextNonBlankLine(line))
        return fail("no DIRTY line");
    std::vector<std::string> w = words(line);
    if (w.size() != 2 || w[0] != "DIRTY" || !parseCount(w[1], count))
        return fail("expected \"DIRTY <number of intervals>\"");
    std::vector<double> values;
    for (unsigned long k = 0; k < count; ++k) {
        if (!nextLine(line))
            return fail("expected " + std::to_string(count) + " intervals, found " + std::to_string(k));
        if (!parseNumbers(line, 2, values) || values.size() != 2)
            return fail("expected an interval \"first last\"");
        file.undefined.push_back({values[0], values[1]});
    }
    return true;
}

// ---- drawing ---------------------------------------------------------------------------------

struct Range {
    double low = HUGE_VAL;
    double high = -HUGE_VAL;

    void include(double v)
    {
        if (std::isfinite(v)) {
            low = std::min(low, v);
            high = std::max(high, v);
        }
    }
    bool empty() const { return low > high; }
    // An empty range becomes [-1, 1]; a single value gets room on both sides.
    void settle()
    {
        if (empty()) {
            low = -1, high = 1;
        } else if (high - low <= 1e-12 * std::max(1.0, std::fabs(low))) {
            double room = std::max(1.0, std::fabs(low));
            low -= room, high += room;
        }
    }
};

std::string format(const char* pattern, double a = 0, double b = 0, double c = 0, double d = 0)
{
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, pattern, a, b, c, d);
    return buffer;
}

// A PostScript string literal of `text`.
std::string psString(const std::string& text)
{
    std::string out = "(";
    for (unsigned char c : text) {
        if (c == '(' || c == ')' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 32 || c > 126) {
            char octal[8];
            std::snprintf(octal, sizeof octal, "\\%03o", c);
            out += octal;
        } else {
            out += char(c);
        }
    }
    return out + ")";
}

// Maps function coordinates into the plot area (points).
struct Frame {
    double left, bottom, width, height;
    Range x, y;

    double px(double v) const { return left + (v - x.low) / (x.high - x.low) * width; }
    double py(double v) const { return bottom + (v - y.low) / (y.high - y.low) * height; }
};

bool undefinedBetween(const FunctionFile& file, double a, double b)
{
    for (const Interval& interval : file.undefined)
        if (interval.last > a && interval.first < b)
            return true;
    return false;
}

bool drawable(const Sample& s)
{
    return std::isfinite(s.x) && std::isfinite(s.y);
}

// The curve: a segment joins two neighbouring samples unless an undefined interval lies between
// them; a sample with no segment on either side is drawn as a dot.
std::string curve(const FunctionFile& file, const Frame& frame)
{
    std::string ps = "0 0 0.75 setrgbcolor 1 setlinewidth newpath\n";
    const std::vector<Sample>& s = file.samples;
    auto joined = [&](size_t i) {   // sample i joined to sample i + 1
        return i + 1 < s.size() && drawable(s[i]) && drawable(s[i + 1]) &&
               !undefinedBetween(file, s[i].x, s[i + 1].x);
    };
    int segments = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (!drawable(s[i]))
            continue;
        bool fromLeft = i > 0 && joined(i - 1);
        if (fromLeft) {
            ps += format("%.2f %.2f lineto\n", frame.px(s[i].x), frame.py(s[i].y));
            if (++segments % kSegmentsPerStroke == 0)
                ps += format("currentpoint stroke moveto\n");
        } else if (joined(i)) {
            ps += format("%.2f %.2f moveto\n", frame.px(s[i].x), frame.py(s[i].y));
        } else {
            ps += format("stroke %.2f %.2f 1.2 0 360 arc fill newpath\n", frame.px(s[i].x),
                         frame.py(s[i].y));
        }
    }
    return ps + "stroke\n";
}

std::string picture(const FunctionFile& file, long width, long height)
{
    Frame frame{};
    if (file.haveMinX)
        frame.x.include(file.minX);
    if (file.haveMaxX)
        frame.x.include(file.maxX);
    for (const Interval& interval : file.undefined) {
        frame.x.include(interval.first);
        frame.x.include(interval.last);
    }
    // MINY / MAXY are the writer's fixed window and say nothing about the size of the residuals:
    // the y range comes from the samples, always with the zero line in view.
    bool anySample = false;
    for (const Sample& sample : file.samples)
        if (drawable(sample)) {
            frame.x.include(sample.x);
            frame.y.include(sample.y);
            anySample = true;
        }
    if (!anySample && file.haveMinY && file.haveMaxY) {
        frame.y.include(file.minY);
        frame.y.include(file.maxY);
    }
    frame.x.settle();
    if (!frame.y.empty())
        frame.y.include(0.0);
    frame.y.settle();
    double pad = 0.05 * (frame.y.high - frame.y.low);
    frame.y.low -= pad, frame.y.high += pad;

    // Text only where it fits; below that the frame fills the picture.
    double font = std::min(10.0, std::min(width, height) / 40.0);
    bool labels = font >= 4.0;
    double leftMargin = labels ? 6 * font : 1, rightMargin = labels ? 2 * font : 1;
    double bottomMargin = labels ? 2.5 * font : 1, topMargin = labels ? 2.5 * font : 1;
    frame.left = leftMargin;
    frame.bottom = bottomMargin;
    frame.width = width - leftMargin - rightMargin;
    frame.height = height - bottomMargin - topMargin;

    std::string ps;
    ps += "%!PS-Adobe-3.0 EPSF-3.0\n";
    ps += format("%%%%BoundingBox: 0 0 %.0f %.0f\n", double(width), double(height));
    ps += "%%Creator: curvetoeps\n%%LanguageLevel: 2\n%%EndComments\n";
    ps += format("gsave 0 0 %.0f %.0f rectclip 1 setlinejoin 1 setlinecap\n", double(width),
                 double(height));

    // Undefined intervals as grey bands reaching half way to the neighbouring defined samples:
    // a run of one undefined sample is otherwise a line of no width.
    ps += "0.85 setgray\n";
    for (const Interval& interval : file.undefined) {
        if (!std::isfinite(interval.first) || !std::isfinite(interval.last))
            continue;
        double first = std::min(interval.first, interval.last);
        double last = std::max(interval.first, interval.last);
        double before = frame.x.low, after = frame.x.high;
        for (const Sample& sample : file.samples) {
            if (!drawable(sample))
                continue;
            if (sample.x < first)
                before = std::max(before, sample.x);
            if (sample.x > last)
                after = std::min(after, sample.x);
        }
        double a = frame.px((before + first) / 2);
        double b = frame.px((last + after) / 2);
        double w = std::max(b - a, 1.0);
        ps += format("%.2f %.2f %.2f %.2f rectfill\n", (a + b - w) / 2, frame.bottom, w, frame.height);
    }

    // Axes: the zero line always, x = 0 when it lies in the range.
    ps += "0.4 setgray 0.5 setlinewidth [3 2] 0 setdash\n";
    ps += format("%.2f %.2f moveto %.2f 0 rlineto stroke\n", frame.left, frame.py(0.0), frame.width);
    if (frame.x.low <= 0.0 && 0.0 <= frame.x.high)
        ps += format("%.2f %.2f moveto 0 %.2f rlineto stroke\n", frame.px(0.0), frame.bottom,
                     frame.height);
    ps += "[] 0 setdash 0 setgray 0.8 setlinewidth\n";
    ps += format("%.2f %.2f %.2f %.2f rectstroke\n", frame.left, frame.bottom, frame.width, frame.height);

    if (labels) {
        ps += format("/Helvetica findfont %.1f scalefont setfont\n", font);
        const double gap = 0.4 * font;
        const double xLabelY = frame.bottom - font - gap;
        const double right = frame.left + frame.width, top = frame.bottom + frame.height;
        ps += format("%.2f %.2f moveto ", frame.left, xLabelY) + psString(format("%.4g", frame.x.low)) +
              " show\n";
        ps += psString(format("%.4g", frame.x.high)) +
              format(" dup stringwidth pop neg %.2f add %.2f moveto show\n", right, xLabelY);
        ps += psString(format("%.4g", frame.y.low)) +
              format(" dup stringwidth pop neg %.2f add %.2f moveto show\n", frame.left - gap,
                     frame.bottom);
        ps += psString(format("%.4g", frame.y.high)) +
              format(" dup stringwidth pop neg %.2f add %.2f moveto show\n", frame.left - gap,
                     top - font);
        ps += format("%.2f %.2f moveto ", frame.left, top + gap) + psString(file.title) + " show\n";
    }

    ps += format("gsave %.2f %.2f %.2f %.2f rectclip\n", frame.left, frame.bottom, frame.width,
                 frame.height);
    ps += curve(file, frame);
    ps += "grestore\ngrestore\nshowpage\n%%EOF\n";
    return ps;
}

bool parseSize(const char* text, long& size)
{
    char* end = nullptr;
    errno = 0;
    size = std::strtol(text, &end, 10);
    return end != text && *end == '\0' && errno == 0 && size >= kMinSizePt && size <= kMaxSizePt;
}

int failWith(const std::string& message)
{
    std::fprintf(stderr, "ERROR: curvetoeps: %s\n", message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    // A picture past the file-size limit is a failed write, reported, not an end by the signal.
    std::signal(SIGXFSZ, SIG_IGN);
    if (argc != 5)
        return failWith("usage: curvetoeps <function file> <eps file> <width> <height>");
    long width = 0, height = 0;
    if (!parseSize(argv[3], width) || !parseSize(argv[4], height))
        return failWith("width and height must be whole numbers of points from " +
                        std::to_string(kMinSizePt) + " to " + std::to_string(kMaxSizePt));

    std::ifstream in(argv[1]);
    if (!in)
        return failWith(std::string("cannot read the function file \"") + argv[1] + "\"");
    FunctionFile file;
    Reader reader(argv[1], in);
    if (!reader.read(file))
        return failWith(reader.error());

    // The whole picture is made before the file is opened, and it replaces the file only when
    // written whole, so a failure leaves the file as it was.
    std::string eps = picture(file, width, height);
    FileReplacement out(argv[2]);
    const bool written = out.file() != nullptr &&
                         std::fwrite(eps.data(), 1, eps.size(), out.file()) == eps.size() && out.commit();
    if (!written)
        return failWith(std::string("cannot write the picture \"") + argv[2] + "\"");
    return 0;
}
