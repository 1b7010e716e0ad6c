// network/zerofinders/yCalculatorN.cpp
#include "network/zerofinders/yCalculatorN.h"

#include "drawing/DrawAssi3Dcli.h"
#include "files/FileReplacement.h"
#include "network/cnContext.h"
#include "network/zerofinders/zeroFinderTolerances.h"

#include <cstdio>
#include <ctime>
#include <vector>

namespace {

// The standard 24-character local time text followed by a line feed ("Tue Mar  5 10:00:00 2024\n").
std::string localTimeText()
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    char text[64] = "";
    if (localtime_r(&now, &local) == nullptr || asctime_r(&local, text) == nullptr)
        return "\n";
    return text;
}

// Keeps DBG_S_CONTMOVMODE and DBG_S_CONTMOVMODE_INIT while a plot moves the function, and sets the
// init switch so that each sampled position is taken as a fresh start.
class ContMoveSwitchesSaved {
public:
    explicit ContMoveSwitchesSaved(cnContext& context)
        : context_(context), mode_(context.DBG_S_CONTMOVMODE), init_(context.DBG_S_CONTMOVMODE_INIT)
    {
        context_.DBG_S_CONTMOVMODE_INIT = 1;
    }
    ~ContMoveSwitchesSaved()
    {
        context_.DBG_S_CONTMOVMODE = mode_;
        context_.DBG_S_CONTMOVMODE_INIT = init_;
    }
    ContMoveSwitchesSaved(const ContMoveSwitchesSaved&) = delete;
    ContMoveSwitchesSaved& operator=(const ContMoveSwitchesSaved&) = delete;

private:
    cnContext& context_;
    int mode_;
    int init_;
};

const char* const kDirtyFileName = "dirty.tmp";

}  // namespace

bool yCalculatorN::calcY(double x, double* y)
{
    if (numVariables() != 1)
        return false;
    dblVector in(1);
    dblVector out(1);
    in[0] = x;
    if (!compute_errors(in, out))
        return false;
    if (y != nullptr)
        *y = out[0];
    return true;
}

int yCalculatorN::dimension()
{
    return numVariables();
}

yCalculatorN* yCalculatorN::innerFunction()
{
    return nullptr;
}

int yCalculatorN::plotDimension()
{
    return numVariables();
}

int yCalculatorN::getTag()
{
    return tag;
}

bool yCalculatorN::calcY2(double x1, double x2, double* y1, double* y2)
{
    if (numVariables() != 2)
        return false;
    dblVector in(2);
    dblVector out(2);
    in[0] = x1;
    in[1] = x2;
    if (!compute_errors(in, out))
        return false;
    if (y1 != nullptr)
        *y1 = out[0];
    if (y2 != nullptr)
        *y2 = out[1];
    return true;
}

double yCalculatorN::getSampleStep()
{
    return kDefaultSampleStep;
}

void yCalculatorN::setInnerEpsZeroY(double) {}

bool yCalculatorN::foldsAt(double, double)
{
    return false;
}

bool yCalculatorN::getLowerBound(double*, int)
{
    return false;
}

bool yCalculatorN::getLowerBoundAlt(double*, int)
{
    return false;
}

bool yCalculatorN::getUpperBound(double*, int)
{
    return false;
}

bool yCalculatorN::getUpperBoundAlt(double*, int)
{
    return false;
}

void yCalculatorN::plot(cnContext* context)
{
    if (context == nullptr)
        return;
    switch (plotDimension()) {
    case 1:
        plot1D(context);
        break;
    case 2:
        plot2D(context);
        break;
    default:
        break;
    }
}

void yCalculatorN::plot1D(cnContext* context)
{
    if (context == nullptr)
        return;
    DrawAssistant* window = context->getDebugWindow(plotDimension());
    if (window == nullptr)
        return;
    window->startDrawingScene();
    window->drawVerticalLine(0.0, DA_red);
    window->drawHorizontalLine(0.0, DA_red);
    {
        ContMoveSwitchesSaved saved(*context);
        window->plotFunction(this, DA_blue);
    }
    window->stopDrawingScene();
}

// The surface z(x, y) over [-1, 1]^2, rows from x = 1 down to x = -1. With an inner function the
// outer variable is x and z is the inner function at y; a function without one (the
// multi-variable steps) shows its first result at (x, y). Undefined points get z = -1.
void yCalculatorN::plot2D(cnContext* context)
{
    if (context == nullptr)
        return;
    DrawAssi3Dcli* client = context->get3DClient();
    if (client == nullptr)
        return;
    yCalculatorN* inner = innerFunction();
    int id = kSurfaceElementId;
    client->addElem(id, true);

    const int side = kSurfaceIntervals + 1;
    const double halfSpacing = 1.0 / kSurfaceIntervals;   // 0.02: x and y move by 2 * halfSpacing
    std::vector<double> triples(size_t(side) * side * 3);
    size_t at = 0;
    for (int i = 0; i < side; ++i) {
        double x = 1.0 - 2.0 * i * halfSpacing;
        if (inner != nullptr)
            calcY(x, nullptr);   // moves the outer variable; the result itself is not shown
        ContMoveSwitchesSaved saved(*context);
        for (int j = 0; j < side; ++j) {
            double y = 2.0 * j * halfSpacing - 1.0;
            double z = 0.0;
            bool defined = inner != nullptr ? inner->calcY(y, &z) : calcY2(x, y, &z, nullptr);
            triples[at++] = x;
            triples[at++] = y;
            triples[at++] = defined ? z : -1.0;
        }
    }
    client->setRawData_2d_1(kSurfaceElementId, kSurfaceIntervals, kSurfaceIntervals, triples.data());
}

void yCalculatorN::notify(int) {}

void yCalculatorN::showSample() {}

void yCalculatorN::dumpFunction(unsigned samples)
{
    writeFunctionFile("test.fnc", "NAME function stored in yCalculatorN from ", std::string(), samples);
}

// File layout: NAME line, comment body, END_COMMENT, the fixed window, TYPE PtsHS1, the point
// count (written last over a placeholder), one "x y" line per defined sample, then DIRTY with the
// number of undefined runs and one "first last" line per run.
bool yCalculatorN::writeFunctionFile(const char* fileName, const char* nameText,
                                     const std::string& commentBody, unsigned samples)
{
    FileReplacement outFile(fileName);
    std::FILE* out = outFile.file();
    if (out == nullptr) {
        std::fprintf(stderr, "ERROR: cannot write the function file \"%s\"\n", fileName);
        return false;
    }
    FileReplacement dirtyFile(kDirtyFileName);
    std::FILE* dirty = dirtyFile.file();
    if (dirty == nullptr) {
        std::fprintf(stderr, "ERROR: cannot write the scratch file \"%s\"\n", kDirtyFileName);
        return false;
    }
    const double step = 2.0 / double(samples - 1u);

    std::fprintf(out, "%s%sCOMMENT\n", nameText, localTimeText().c_str());
    std::fputs(commentBody.c_str(), out);
    std::fputs("END_COMMENT\n\nMINX -1\nMAXX  1\nMINY -1\nMAXY  1\n\n", out);
    std::fputs("TYPE PtsHS1\n", out);
    long countPosition = std::ftell(out);
    std::fputs("0              \n", out);

    unsigned long points = 0;
    unsigned long runs = 0;
    bool runOpen = false;
    double runLast = 0.0;
    for (unsigned k = 0; k < samples; ++k) {
        double x = k == 0 ? -1.0 : step * k - 1.0;   // k = 0 avoids inf * 0 for a single sample
        double y = 0.0;
        if (calcY(x, &y)) {
            if (runOpen) {
                std::fprintf(dirty, "%10.8lf\n", runLast);
                runOpen = false;
            }
            ++points;
            std::fprintf(out, "%10.8lf %10.8lf\n", x, y);
        } else {
            if (!runOpen) {
                ++runs;
                std::fprintf(dirty, "%10.8lf ", x);
                runOpen = true;
            }
            runLast = x;
        }
    }
    if (runOpen)
        std::fprintf(dirty, "%10.8lf\n", runLast);
    // The intervals are part of the function file: without them it is not written either.
    if (!dirtyFile.commit()) {
        std::fprintf(stderr, "ERROR: cannot write the scratch file \"%s\"\n", kDirtyFileName);
        return false;
    }

    std::fprintf(out, "DIRTY %lu\n", runs);
    std::FILE* back = std::fopen(kDirtyFileName, "r");
    if (back == nullptr) {
        std::fprintf(stderr, "ERROR: cannot read back the scratch file \"%s\"\n", kDirtyFileName);
    } else {
        char line[kDirtyLineMaxChars];
        for (unsigned long r = 0; r < runs && std::fgets(line, sizeof line, back) != nullptr; ++r)
            std::fputs(line, out);
        std::fclose(back);
    }
    if (countPosition >= 0 && std::fseek(out, countPosition, SEEK_SET) == 0)
        std::fprintf(out, "%lu", points);
    if (!outFile.commit()) {
        std::fprintf(stderr, "ERROR: cannot write the function file \"%s\"\n", fileName);
        return false;
    }
    return true;
}

std::string safeDebugName(const std::string& name, size_t maxChars)
{
    std::string safe;
    for (char c : name) {
        if (safe.size() >= maxChars)
            break;
        bool allowed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       c == '_' || c == '.' || c == '-';
        safe += allowed ? c : '_';
    }
    return safe;
}

std::string debugFileName(const char* prefix, const std::string& name, const char* suffix)
{
    return std::string(prefix != nullptr ? prefix : "") + safeDebugName(name, kDebugFileNameMaxChars) +
           (suffix != nullptr ? suffix : "");
}
