// elements/pathInfo.cpp
//
// The closed path of a point: Hermite interpolation through the entries, path parameter and arc
// length, nearest-point search, entry editing and drawing.
#include "elements/pathInfo.h"

#include "drawing/DrawAssistant.h"
#include "network/containers/fatalErrors.h"

#include <cmath>
#include <utility>

namespace {

// Start value of every distance search: farther than any world coordinate, and what a path
// without entries answers as its distance.
constexpr double kFarDistance = 1e30;
// Halving steps of the nearest-point refinement: 50 halvings shrink a bracket of one sample step
// below the round-off of a fraction (fixed, not a tuning knob).
constexpr int kRefineSteps = 50;
// The arc length accepts a subdivided interval when the chord turns by less than 5 degrees at its
// midpoint (cos 5 degrees) and the interval spans less than 0.05 of a segment: the wider bound
// keeps an S-shaped segment from being taken as one straight chord.
constexpr double kCosMaxTurn = 0.99619469809174553;   // cos(5 degrees)
constexpr double kMaxLengthInterval = 0.05;
// Drawing visits 20 curve points per segment (fractions 0.05 apart) and draws a line only to a
// point more than 2 pixels from the last drawn one, so a dense path costs few lines.
constexpr int kDrawPointsPerSegment = 20;
constexpr double kDrawMinGapPixels = 2.0;

// Splits a fraction outside the segment into whole segments added to index and the remainder in
// [0, 1), then wraps index into 0..count-1. A fraction of exactly 1 is kept when keepOne is set
// (the end of segment index), otherwise it becomes fraction 0 of the next segment. count > 0.
void normalise(int& index, double& fraction, bool keepOne, int count) {
    if (!std::isfinite(fraction)) fraction = 0.0;
    const bool inside = fraction >= 0.0 && (fraction < 1.0 || (keepOne && fraction == 1.0));
    long long i = index % count;
    if (!inside) {
        const double whole = std::floor(fraction);
        fraction -= whole;
        // Reduce the whole part first so a far fraction cannot overflow the index.
        i += static_cast<long long>(std::fmod(whole, count));
    }
    index = static_cast<int>(((i % count) + count) % count);
}

// Cyclic difference of two path parameters on a closed path of the given total.
double cyclicGap(double a, double b, double total) {
    double gap = std::fabs(a - b);
    if (gap > 0.5 * total) gap = total - gap;
    return gap;
}

// Arc length of segment index between fractions a and b, whose curve points are A and B.
// Halves the interval until the chord turns by less than kCosMaxTurn at the midpoint and the
// interval is shorter than kMaxLengthInterval.
double arcLength(const pathInfo& path, int index, double a, double ax, double ay, double b,
                 double bx, double by) {
    const double mid = 0.5 * (a + b);
    double mx = 0.0, my = 0.0;
    path.positionAt(index, mid, mx, my);
    const double l1 = std::hypot(mx - ax, my - ay);
    const double l2 = std::hypot(bx - mx, by - my);
    // Lengths of NaN (from NaN entries) would never be accepted and split the interval without end.
    if (std::isnan(l1) || std::isnan(l2)) return l1 + l2;
    const double cosTurn =
        (l1 == 0.0 || l2 == 0.0) ? 1.0 : ((mx - ax) * (bx - mx) + (my - ay) * (by - my)) / (l1 * l2);
    // At a cusp the turn never shrinks; stop when no double lies strictly between the ends.
    const bool noMidpoint = !(mid > a && mid < b);
    if ((cosTurn > kCosMaxTurn && b - a < kMaxLengthInterval) || noMidpoint) return l1 + l2;
    return arcLength(path, index, a, ax, ay, mid, mx, my) + arcLength(path, index, mid, mx, my, b, bx, by);
}

}  // namespace

pathInfo::pathInfo(bool storedParameter) : storedParameter_(storedParameter) {}

void pathInfo::clear() {
    entries_.clear();
    changed();
}

int pathInfo::count() const { return static_cast<int>(entries_.size()); }

bool pathInfo::entryPosition(int index, double& x, double& y) const {
    if (index < 0 || index >= count()) return false;
    x = entries_[index].x;
    y = entries_[index].y;
    return true;
}

void pathInfo::positionAt(int index, double fraction, double& x, double& y) const {
    const int c = count();
    if (c == 0) {
        x = 0.0;
        y = 0.0;
        return;
    }
    normalise(index, fraction, true, c);
    const pathInfoEntry& p1 = entries_[index];
    const pathInfoEntry& p2 = entries_[wrap(index + 1)];
    const double f = fraction;
    if (c < 3) {
        // (1 - f) P1 + f P2: two entries make a straight back-and-forth.
        x = (1.0 - f) * p1.x + f * p2.x;
        y = (1.0 - f) * p1.y + f * p2.y;
        return;
    }
    const pathInfoEntry& p0 = entries_[wrap(index - 1)];
    const pathInfoEntry& p3 = entries_[wrap(index + 2)];
    const double d01 = std::hypot(p1.x - p0.x, p1.y - p0.y);
    const double d12 = std::hypot(p2.x - p1.x, p2.y - p1.y);
    const double d23 = std::hypot(p3.x - p2.x, p3.y - p2.y);
    // Tangents weighted by the neighbouring chords:
    //   m1 = (d12 (P1 - P0) + d01 (P2 - P1)) / (d12 + d01)
    //   m2 = (d12 (P3 - P2) + d23 (P2 - P1)) / (d23 + d12)
    // A zero denominator (equal consecutive entries) gives tangent 0, not 0/0.
    double m1x = 0.0, m1y = 0.0, m2x = 0.0, m2y = 0.0;
    if (d12 + d01 != 0.0) {
        m1x = (d12 * (p1.x - p0.x) + d01 * (p2.x - p1.x)) / (d12 + d01);
        m1y = (d12 * (p1.y - p0.y) + d01 * (p2.y - p1.y)) / (d12 + d01);
    }
    if (d23 + d12 != 0.0) {
        m2x = (d12 * (p3.x - p2.x) + d23 * (p2.x - p1.x)) / (d23 + d12);
        m2y = (d12 * (p3.y - p2.y) + d23 * (p2.y - p1.y)) / (d23 + d12);
    }
    // P1 + f m1 + f^2 (3 (P2 - P1) - 2 m1 - m2) + f^3 (2 (P1 - P2) + m1 + m2)
    const double f2 = f * f;
    const double f3 = f2 * f;
    x = p1.x + f * m1x + f2 * (3.0 * (p2.x - p1.x) - 2.0 * m1x - m2x) + f3 * (2.0 * (p1.x - p2.x) + m1x + m2x);
    y = p1.y + f * m1y + f2 * (3.0 * (p2.y - p1.y) - 2.0 * m1y - m2y) + f3 * (2.0 * (p1.y - p2.y) + m1y + m2y);
}

double pathInfo::lengthAt(int index, double fraction) const {
    if (!storedParameter_) return computeLength(index, fraction);
    const int c = count();
    if (c == 0) return 0.0;
    const int last = c - 1;
    // The end of the last segment lies beyond the last stored parameter, not back at entry 0.
    // A single entry has no step to extrapolate with and answers its own parameter.
    if (wrap(index) == last && fraction == 1.0)
        return 2.0 * entries_[last].parameter - entries_[wrap(last - 1)].parameter;
    normalise(index, fraction, false, c);
    return (1.0 - fraction) * entries_[index].parameter + fraction * entries_[wrap(index + 1)].parameter;
}

double pathInfo::computeLength(int index, double fraction) const {
    const int c = count();
    if (c == 0) return 0.0;
    // As lengthAt: fraction 1 of the last entry is the whole closed curve, not entry 0 again.
    const bool wholePath = wrap(index) == c - 1 && fraction == 1.0;
    normalise(index, fraction, wholePath, c);
    double length = 0.0;
    for (int i = 0; i < index; ++i) length += segmentLength(i, 0.0, 1.0);
    if (fraction > 0.0) length += segmentLength(index, 0.0, fraction);
    return length;
}

double pathInfo::segmentLength(int index, double a, double b) const {
    double ax = 0.0, ay = 0.0, bx = 0.0, by = 0.0;
    positionAt(index, a, ax, ay);
    positionAt(index, b, bx, by);
    return arcLength(*this, index, a, ax, ay, b, bx, by);
}

double pathInfo::distanceToEntry(int index, double x, double y) const {
    if (entries_.empty()) return kFarDistance;
    const pathInfoEntry& e = entries_[wrap(index)];
    return std::hypot(e.x - x, e.y - y);
}

double pathInfo::distanceToPath(double x, double y) const {
    double fraction = 0.0, distance = kFarDistance, parameter = -1.0;
    int index = -1;
    nearestPoint(x, y, fraction, distance, index, parameter, resolution_);
    return distance;
}

int pathInfo::nearestEntry(double x, double y, double radius) const {
    int nearest = -1;
    double best = radius;
    for (int i = 0; i < count(); ++i) {
        const double d = std::hypot(entries_[i].x - x, entries_[i].y - y);
        if (d < best) {
            best = d;
            nearest = i;
        }
    }
    return nearest;
}

double pathInfo::distanceAt(int index, double fraction, double x, double y) const {
    double px = 0.0, py = 0.0;
    positionAt(index, fraction, px, py);
    return std::hypot(px - x, py - y);
}

double pathInfo::distanceAtPlace(double t, double x, double y) const {
    const double whole = std::floor(t);
    return distanceAt(static_cast<int>(whole), t - whole, x, y);
}

int pathInfo::nearestPoint(double x, double y, double& fraction, double& distance, int& index,
                           double& parameter, int samplesPerSegment) const {
    fraction = 0.0;
    index = -1;
    distance = kFarDistance;
    const int c = count();
    if (c == 0) return 0;
    const int n = samplesPerSegment < 1 ? 1 : samplesPerSegment;
    const double step = 1.0 / n;

    // Coarse search on the samples; the result is the place t = segment + fraction.
    double bestT = 0.0;
    double bestDistance = kFarDistance;
    if (parameter < 0.0) {
        // Whole path: the first sample of the smallest distance.
        for (int i = 0; i < c; ++i) {
            for (int j = 0; j < n; ++j) {
                const double d = distanceAt(i, j * step, x, y);
                if (d < bestDistance) {
                    bestDistance = d;
                    bestT = i + j * step;
                }
            }
        }
    } else {
        // Near the reference: of the local minima along the walk, the one whose path parameter is
        // cyclically closest. The walk ends on fraction 1 of the last segment (entry 0 again), so
        // the last sample before it can be a minimum too.
        const double total = lengthAt(c - 1, 1.0);
        const int samples = c * n;
        double current = distanceAt(0, 0.0, x, y);
        bool falling = current < distanceAt(c - 1, 1.0 - step, x, y);
        bool found = false;
        double bestGap = 0.0;
        // Should no sample be a local minimum (every distance equal), the nearest sample is used.
        double fallbackT = 0.0, fallbackDistance = current;
        for (int k = 0; k < samples; ++k) {
            const int i = k / n;
            const double f = (k % n) * step;
            const double next = k + 1 == samples ? distanceAt(c - 1, 1.0, x, y)
                                                 : distanceAt((k + 1) / n, ((k + 1) % n) * step, x, y);
            if (falling && next > current) {
                const double gap = cyclicGap(lengthAt(i, f), parameter, total);
                if (!found || gap < bestGap) {
                    found = true;
                    bestGap = gap;
                    bestT = i + f;
                    bestDistance = current;
                }
            }
            if (current < fallbackDistance) {
                fallbackDistance = current;
                fallbackT = i + f;
            }
            // Equal neighbours continue the run they are part of.
            if (next < current) falling = true;
            else if (next > current) falling = false;
            current = next;
        }
        if (!found) {
            bestT = fallbackT;
            bestDistance = fallbackDistance;
        }
    }

    // Refinement: halve towards one bracket end after the other, starting with the farther end.
    double low = bestT - step;
    double high = bestT + step;
    bool probeHigh = distanceAtPlace(high, x, y) > distanceAtPlace(low, x, y);
    for (int s = 0; s < kRefineSteps; ++s) {
        double& end = probeHigh ? high : low;
        double& other = probeHigh ? low : high;
        const double mid = 0.5 * (bestT + end);
        const double d = distanceAtPlace(mid, x, y);
        if (d < bestDistance) {
            other = bestT;
            bestT = mid;
            bestDistance = d;
        } else {
            end = mid;
        }
        probeHigh = !probeHigh;
    }

    // A negative place lies in the previous segment: floor gives segment and fraction + 1.
    const double whole = std::floor(bestT);
    index = wrap(static_cast<int>(whole));
    fraction = bestT - whole;
    distance = bestDistance;
    parameter = lengthAt(index, fraction);
    return 1;
}

double pathInfo::project(double x, double y, double& px, double& py, double& parameter, int& index) const {
    double fraction = 0.0, distance = kFarDistance;
    if (nearestPoint(x, y, fraction, distance, index, parameter, resolution_) == 0) {
        px = 0.0;
        py = 0.0;
        return distance;
    }
    positionAt(index, fraction, px, py);
    return distance;
}

double pathInfo::projectGlobal(double x, double y, double& px, double& py, double& parameter,
                               int& index) const {
    double global = -1.0;
    const double distance = project(x, y, px, py, global, index);
    if (index >= 0) parameter = global;
    return distance;
}

int pathInfo::append(double x, double y) {
    pathInfoEntry e;
    e.x = x;
    e.y = y;
    entries_.push_back(e);
    changed();
    return count() - 1;
}

int pathInfo::insertNearest(double x, double y) {
    const int c = count();
    if (c < 3) return append(x, y);
    // Straight segments from the last (back to entry 0) to the first; the first strictly
    // nearest in this order takes the new entry after its start.
    int nearest = -1;
    double best = kFarDistance;
    for (int s = c - 1; s >= 0; --s) {
        const pathInfoEntry& a = entries_[s];
        const pathInfoEntry& b = entries_[wrap(s + 1)];
        const double vx = b.x - a.x;
        const double vy = b.y - a.y;
        const double len2 = vx * vx + vy * vy;
        double t = len2 > 0.0 ? ((x - a.x) * vx + (y - a.y) * vy) / len2 : 0.0;
        t = t < 0.0 ? 0.0 : (t > 1.0 ? 1.0 : t);
        const double d = std::hypot(a.x + t * vx - x, a.y + t * vy - y);
        if (d < best) {
            best = d;
            nearest = s;
        }
    }
    // NaN coordinates match no segment; the position then goes to the end.
    if (nearest < 0) return append(x, y);
    pathInfoEntry e;
    e.x = x;
    e.y = y;
    entries_.insert(entries_.begin() + nearest + 1, e);
    changed();
    return nearest + 1;
}

void pathInfo::setEntry(int index, double x, double y) {
    if (index < 0 || index >= count()) return;
    entries_[index].x = x;
    entries_[index].y = y;
    changed();
}

int pathInfo::insertAt(int index, double x, double y) {
    const int c = count();
    if (index < 0 || index > c) return -1;
    // The displaced entry's other fields go with the new position (a fresh entry at the end).
    pathInfoEntry e = index < c ? entries_[index] : pathInfoEntry();
    e.x = x;
    e.y = y;
    entries_.insert(entries_.begin() + index, std::move(e));
    changed();
    return index;
}

void pathInfo::remove(int index) {
    if (index < 0 || index >= count()) return;
    entries_.erase(entries_.begin() + index);
    changed();
}

int pathInfo::append(double x, double y, double parameter) {
    pathInfoEntry e;
    e.x = x;
    e.y = y;
    e.parameter = parameter;
    entries_.push_back(e);
    changed();
    return count() - 1;
}

int pathInfo::append(double x, double y, double parameter, int driverIndex, const std::vector<double>& values) {
    pathInfoEntry e;
    e.x = x;
    e.y = y;
    e.parameter = parameter;
    e.driverIndex = driverIndex;
    e.values = values;
    entries_.push_back(std::move(e));
    changed();
    return count() - 1;
}

void pathInfo::changed() {}

void pathInfo::draw(DrawAssistant* da) const {
    const int c = count();
    if (da == nullptr || c == 0) return;
    // Two pixels in world units; without a mapping (scale 0) every visited point is drawn.
    const double scale = std::fabs(da->getScaleX());
    const double minGap = scale > 0.0 ? kDrawMinGapPixels / scale : 0.0;
    da->setFGColor(DA_red);
    double lastX = entries_[0].x, lastY = entries_[0].y;
    for (int i = 0; i < c; ++i) {
        for (int k = 1; k <= kDrawPointsPerSegment; ++k) {
            double px = 0.0, py = 0.0;
            positionAt(i, static_cast<double>(k) / kDrawPointsPerSegment, px, py);
            if (std::hypot(px - lastX, py - lastY) > minGap) {
                da->drawLine(lastX, lastY, px, py, DA_red);
                lastX = px;
                lastY = py;
            }
        }
    }
}

void pathInfo::setStoredParameter(bool storedParameter) { storedParameter_ = storedParameter; }

bool pathInfo::storedParameter() const { return storedParameter_; }

const std::vector<pathInfoEntry>& pathInfo::entries() const { return entries_; }

pathInfoEntry& pathInfo::entry(int index) {
    if (entries_.empty()) rangeError();
    return entries_[wrap(index)];
}

const pathInfoEntry& pathInfo::entry(int index) const {
    if (entries_.empty()) rangeError();
    return entries_[wrap(index)];
}

void pathInfo::setResolution(int samplesPerSegment) {
    if (samplesPerSegment > 0) resolution_ = samplesPerSegment;
}

int pathInfo::wrap(int index) const {
    const int c = count();
    return ((index % c) + c) % c;
}
