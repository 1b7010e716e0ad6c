// symbols/SymbolManagerAnimationFiles.cpp
//
// Animations prepared outside the program: a table of parameter values played row by row, a
// table of positions a point is moved along, and the parameter sweep the optimiser measures.
// The files come from anywhere: every count and number is checked before it is used, and no
// storage is sized from a count the file merely claims. Both drivers leave stopAnim at 1.
#include "symbols/SymbolManager.h"

#include "drawing/DrawAssistant.h"
#include "elements/SymbolParam.h"
#include "elements/SymbolPoint.h"
#include "elements/elementTypeCode.h"
#include "network/transfer/CSTO_simple.h"
#include "planar/cs_2d.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

namespace {

constexpr double kRadiansPerDegree = 3.141592653589793 / 180.0;

// Rows are stored as they are read; only this many are reserved from the claimed count, so a
// file that claims a billion rows costs what it really holds.
constexpr int kRowsReservedUpFront = 4096;

// sampleParameter measures the check point against the line y = 0.4 (distance 0.4 from the
// origin, direction 0 rad); fixed by the optimiser's objective, not a tuning knob.
constexpr double kCheckLineDistance = 0.4;
constexpr double kCheckLineAngleRad = 0.0;

// The file's first line is line 1, so row r (counted from 0) lies on line r + 2.
int lineOfRow(int row) { return row + 2; }

// A decimal integer as "%d" reads it: white space, an optional sign, digits. A number outside
// the range of int is refused here, where "%d" would give an undefined value.
bool readInt(FILE* file, int& value) {
    int c = std::fgetc(file);
    while (c != EOF && std::isspace(c)) c = std::fgetc(file);
    const bool negative = c == '-';
    if (c == '+' || c == '-') c = std::fgetc(file);
    if (c == EOF || !std::isdigit(c)) {
        if (c != EOF) std::ungetc(c, file);
        return false;
    }
    // Saturates one past the largest magnitude an int holds, so long digit runs cannot overflow.
    const long long limit = static_cast<long long>(std::numeric_limits<int>::max()) + 1;
    long long magnitude = 0;
    for (; c != EOF && std::isdigit(c); c = std::fgetc(file))
        magnitude = std::min(limit, magnitude * 10 + (c - '0'));
    if (c != EOF) std::ungetc(c, file);
    const long long signedValue = negative ? -magnitude : magnitude;
    if (signedValue < std::numeric_limits<int>::min() || signedValue > std::numeric_limits<int>::max())
        return false;
    value = static_cast<int>(signedValue);
    return true;
}

// A number as "%lf" reads it; "nan" and "inf" are refused, since no angle or position is either.
bool readNumber(FILE* file, double& value) {
    return std::fscanf(file, "%lf", &value) == 1 && std::isfinite(value);
}

// The row count of either file: readable and positive.
bool readRowCount(FILE* file, int& n) { return file && readInt(file, n) && n > 0; }

// The n rows of an animation file after its count: an index, then one value in degrees per
// column, appended in radians row after row. False, the fault printed and its line in badLine,
// at the first bad number.
bool readParameterRows(FILE* file, int n, std::size_t columns, std::vector<double>& values,
                       int& badLine) {
    values.reserve(std::size_t(std::min(n, kRowsReservedUpFront)) * columns);
    for (int row = 0; row < n; ++row) {
        int index = 0;
        if (!readInt(file, index)) {
            std::printf("error read animation parameters index in line %d\n", lineOfRow(row));
            badLine = lineOfRow(row);
            return false;
        }
        for (std::size_t column = 0; column < columns; ++column) {
            double degrees = 0.0;
            if (!readNumber(file, degrees)) {
                std::printf("error read animation parameter %d data in line %d\n", int(column),
                            lineOfRow(row));
                badLine = lineOfRow(row);
                return false;
            }
            values.push_back(degrees * kRadiansPerDegree);
        }
    }
    return true;
}

// The solver rebuilds its network from the elements at the next solve when the drawing changed
// since the last one, and the rebuild drops values set on the old network: brought up to date
// first, a row's values are the ones solved (else the first row after an edit is lost).
void syncNetwork(cs_virtInterface2d* solver) {
    if (auto* planar = dynamic_cast<cs_2d*>(solver)) planar->transferCnss();
}

// The parameter takes the value in the network and itself: the solver writes back only what it
// solved, not the values it was given, and a later rebuild of the network starts from the
// parameter's own value.
void setPlayedValue(cs_virtInterface2d* solver, SymbolParam* parameter, double radians) {
    CSTO_simpleParam value(radians);
    solver->setParamValue(parameter, &value);
    parameter->setValue(radians, CSTO_writePlain);
}

}  // namespace

bool SymbolManager::playAnimationFile(std::vector<SymbolParam*> parameters, FILE* file) {
    // Refused without touching stopAnim: it belongs to the driver that is running.
    if (animationRunning_) return false;
    animationRunning_ = 1;
    lastAnimation_ = AnimationOutcome();

    const std::size_t columns = parameters.size();
    std::vector<double> values;   // row after row, one per parameter, in radians
    int n = 0;
    bool readOk = readRowCount(file, n);
    if (!readOk) {
        std::printf("error read number of animation steps (first line)\n");
        lastAnimation_.unreadableLine = 1;
    } else {
        readOk = readParameterRows(file, n, columns, values, lastAnimation_.unreadableLine);
    }

    if (readOk) {
        // A free parameter is held while the file plays, as the parameter animation holds the
        // one it drives: else the solve would take it back to where the drawing has it.
        std::vector<SymbolParam*> held;
        for (SymbolParam* parameter : parameters)
            if (parameter && parameter->isFixed() == 0 && parameter->setFixed(1) != 0)
                held.push_back(parameter);
        std::vector<double> accepted(columns);
        stopAnim_ = 0;
        for (int k = 0; k < n && stopAnim_ == 0; ++k) {
            syncNetwork(solver_);
            for (std::size_t column = 0; column < columns; ++column) {
                SymbolParam* parameter = parameters[column];
                if (!parameter) continue;   // its column is read, nothing is set
                accepted[column] = parameter->getValue();
                setPlayedValue(solver_, parameter, values[std::size_t(k) * columns + column]);
            }
            const bool solved = makeConsistent(nullptr) != 0;
            noteFrame(solved);
            // A refused row leaves the drawing as it was, and so its parameters, backwards so
            // that a parameter listed twice ends on the value it had before the row.
            for (std::size_t column = columns; !solved && column-- > 0;)
                if (parameters[column]) setPlayedValue(solver_, parameters[column], accepted[column]);
            // The redraw writes this row's frame while the frame switch is on.
            redraw();
            recordKinematics(0.0);
            if (drawAssistant_) drawAssistant_->flushScreen();
        }
        for (SymbolParam* parameter : held) parameter->setFixed(0);
    }
    animationRunning_ = 0;
    stopAnim_ = 1;
    return readOk;
}

bool SymbolManager::readAnimationData(SymbolPoint* point, FILE* file, int first, int last) {
    if (animationRunning_) return false;
    lastAnimation_ = AnimationOutcome();
    int n = 0;
    if (!point) {
        stopAnim_ = 1;
        return false;
    }
    if (!readRowCount(file, n)) {
        lastAnimation_.unreadableLine = 1;
        stopAnim_ = 1;
        return false;
    }

    struct Row {
        double x, y;
    };
    std::vector<Row> rows;
    rows.reserve(std::size_t(std::min(n, kRowsReservedUpFront)));
    int nearest = 0;
    double nearestDistance = std::numeric_limits<double>::infinity();
    for (int row = 0; row < n; ++row) {
        int index = 0;
        Row r{};
        if (!readInt(file, index) || !readNumber(file, r.x) || !readNumber(file, r.y)) {
            std::printf("error read animation point data in line %d\n", lineOfRow(row));
            lastAnimation_.unreadableLine = lineOfRow(row);
            stopAnim_ = 1;
            return false;
        }
        // Strictly smaller: the first row of the smallest distance wins.
        const double distance = std::hypot(r.x - point->x(), r.y - point->y());
        if (distance < nearestDistance) {
            nearestDistance = distance;
            nearest = row;
        }
        rows.push_back(r);
    }

    if (last > n && !stopRequestsPossible_) {
        lastAnimation_.endless = true;
        stopAnim_ = 1;
        return false;
    }
    stopAnim_ = 0;
    animationRunning_ = 1;
    const int start = first >= 1 && first <= n ? first - 1 : nearest;
    // One full cycle unless a last row is given; a last row beyond the file is never reached,
    // so the rows then go round until the stop request.
    const int end = last > 0 ? last - 1 : (start == 0 ? n - 1 : start - 1);
    for (int row = start;; row = (row + 1) % n) {
        const Row& r = rows[std::size_t(row)];
        std::printf("Anim step %d with: %lf  %lf\n", row + 1, r.x, r.y);
        CSTO2_simplePoint position(r.x, r.y);
        syncNetwork(solver_);
        solver_->setPointValue(point, &position);
        noteFrame(makeConsistent(point) != 0);
        redraw();
        recordKinematics(0.0);
        if (drawAssistant_) drawAssistant_->flushScreen();
        if (row == end || stopAnim_ != 0) break;
    }
    animationRunning_ = 0;
    stopAnim_ = 1;
    return true;
}

double SymbolManager::sampleParameter(SymbolParam* parameter, double from, double to, int count,
                                      const std::vector<PrincipleElement*>& elements) {
    if (count <= 0 || !parameter) return -1.0;
    SymbolPoint* check = nullptr;
    const auto found = std::find_if(elements.begin(), elements.end(), [](PrincipleElement* e) {
        return e && isElementOfType(e, ETC_point);
    });
    if (found != elements.end()) check = dynamic_cast<SymbolPoint*>(*found);
    if (!check) {
        std::printf("No chk point!\n");
        return -1.0;
    }

    // count samples from `from` to `to`, both ends included; a single sample is `from` alone.
    const double step = (to - from) / (count == 1 ? 1 : count - 1);
    CSTO_simpleParam driver;
    double sum = 0.0;
    for (int i = 0; i < count; ++i) {
        driver.setValue((from + i * step) * kRadiansPerDegree, CSTO_writeInteractive);
        if (!solver_->chgParam(parameter, &driver)) return -1.0;
        // Signed distance from the line: y·cos(a) - d - x·sin(a).
        const double deviation = check->y() * std::cos(kCheckLineAngleRad) - kCheckLineDistance -
                                 check->x() * std::sin(kCheckLineAngleRad);
        sum += deviation * deviation;
    }
    return sum;
}
