// planar/circle_obj.cpp
#include "planar/circle_obj.h"

#include "planar/Tolerances.h"
#include "planar/plane_obj.h"

#include <cmath>
#include <cstdio>

namespace {

point_obj leftNormal(const point_obj& v) { return {-v.y, v.x, 0}; }
point_obj rightNormal(const point_obj& v) { return {v.y, -v.x, 0}; }
double planarLength(const point_obj& v) { return std::hypot(v.x, v.y); }
bool bit(int flags, int n) { return ((flags >> n) & 1) != 0; }
// Constructed points live in the plane, whatever z their inputs carried.
point_obj inPlane(const point_obj& p) { return {p.x, p.y, 0}; }

// Radius of the circle on which a touching circle's centre lies: |rT - rOther| when touching
// from inside, rT + rOther from outside.
double touchRadius(double rT, double rOther, bool inside)
{
    return inside ? std::fabs(rT - rOther) : rOther + rT;
}

// Runs intersectCirclesXY with only the pair chosen by bit 0 (clear: the right solution, set:
// the left one), starting from the current centre. Stores and returns the pair on success.
int intersectInto(point_obj& centre, double x1, double y1, double r1, double x2, double y2, double r2,
                  bool left, bool& isNan)
{
    double pair[2] = {centre.x, centre.y};
    const int result = left ? intersectCirclesXY(x1, y1, r1, x2, y2, r2, nullptr, pair)
                            : intersectCirclesXY(x1, y1, r1, x2, y2, r2, pair, nullptr);
    if (result != 1 && result != 2)
        return 0;
    isNan = std::isnan(pair[0]) || std::isnan(pair[1]);
    if (isNan)
        return 0;   // a NaN centre would be stored and reported as solved; keep the old one
    centre.x = pair[0];
    centre.y = pair[1];
    return 1;
}

}  // namespace

void circle_obj::setFrom(const point_obj& c, double r)
{
    centre = c;
    normal = kUnitZ;
    radius = r;
}

// With the big circle's centre at 0 and u the unit vector to the small one's, the chord lies
// a = (D² + rBig² - rSmall²)/(2D) = (D + K·S/D)/2 along u and reaches h = sqrt(rBig² - a²) to
// either side (K = rBig - rSmall, S = rBig + rSmall).
std::optional<point_obj> circle_obj::intersectCircle(const circle_obj& b, int config, double* side,
                                                     const point_obj* reference) const
{
    const circle_obj& big = radius > b.radius ? *this : b;
    const circle_obj& small = radius > b.radius ? b : *this;
    const point_obj v = small.centre.minus(big.centre);
    const double D = planarLength(v);
    const double S = small.radius + big.radius;
    const double K = big.radius - small.radius;
    if (D > S + kTouchingRoundOff || D < K - kTouchingRoundOff)
        return std::nullopt;
    if (D < kConcentricCentres) {
        if (reference) {
            const point_obj m = centre.plus(b.centre).scaled(0.5);
            const point_obj toRef = reference->minus(m);
            const double E = planarLength(toRef);
            if (E > kReferenceNearMidpoint)
                return inPlane(m.plus(toRef.scaled(S / 2 / E)));
        }
        if (D < kCoincidentCentres)
            return std::nullopt;
    }
    const double a = (D + K * S / D) / 2;
    const double h2 = big.radius * big.radius - a * a;
    const double h = h2 < 0 ? 0 : std::sqrt(h2);
    const point_obj u = v.scaled(1 / D);
    const point_obj f = big.centre.plus(u.scaled(a));
    const point_obj offset = rightNormal(u).scaled(h);
    const point_obj p1 = inPlane(f.plus(offset)), p2 = inPlane(f.minus(offset));
    double s = 0;
    p1.sideOf(centre, b.centre, &s);
    if ((s > 0) == (config != 0)) {
        if (side)
            *side = s;
        return p1;
    }
    if (side)
        *side = -s;
    return p2;
}

std::optional<point_obj> circle_obj::intersectLine(const line_obj& l, int config, double* side) const
{
    point_obj f;
    const double D = l.distance(centre, &f);
    // A line that misses the circle by round-off touches it, as two circles do.
    if (D > radius + kTouchingRoundOff)
        return std::nullopt;
    const double h = D >= radius ? 0.0 : std::sqrt(radius * radius - D * D);
    const point_obj p1 = inPlane(f.plus(l.dir.scaled(h)));
    double s = 0;
    p1.sideAlong(*this, l, &s);
    if ((s > 0) == (config != 0)) {
        if (side)
            *side = s;
        return p1;
    }
    if (side)
        *side = -s;
    return inPlane(f.minus(l.dir.scaled(h)));
}

std::optional<point_obj> circle_obj::intersectLineFrom(const line_obj& l, int choice,
                                                       const point_obj* reference) const
{
    point_obj f;
    const double D = l.distance(centre, &f);
    if (std::fabs(D - radius) < kTouchingBand)
        return inPlane(f);
    if (D > radius)
        return std::nullopt;
    const double h = std::sqrt(radius * radius - D * D);
    const point_obj p1 = inPlane(f.plus(l.dir.scaled(h)));
    const point_obj p2 = inPlane(f.minus(l.dir.scaled(h)));
    const bool chooseFirst = (choice != 0) == p1.isAhead(f, l.dir);
    if (!reference)
        return chooseFirst ? p1 : p2;
    // Ahead of the reference: right of the line through it along l's left normal, which is the
    // side into which l's direction points.
    line_obj across;
    across.setFrom(*reference, leftNormal(l.dir));
    const bool p1Ahead = across.isRight(p1);
    const bool p2Ahead = across.isRight(p2);
    if (p1Ahead)
        return (!p2Ahead || chooseFirst) ? p1 : p2;
    if (p2Ahead)
        return p2;
    return std::nullopt;
}

line_obj circle_obj::tangentAtDirection(const point_obj& v) const
{
    line_obj tangent;
    tangent.setFrom(centre.plus(v.unit().scaled(radius)), v.cross(kUnitZ));
    return tangent;
}

line_obj circle_obj::parallelTangent(const line_obj& l, int sideFlag) const
{
    const point_obj f = l.project(centre);
    const point_obj w = centre.minus(f).unit().scaled(radius);
    const int k = l.dir.cross(w).z > 0 ? 1 : 0;
    line_obj tangent;
    tangent.setFrom(sideFlag == k ? centre.minus(w) : centre.plus(w), l.dir);
    return tangent;
}

double circle_obj::closestPoint(const point_obj& p, point_obj& q) const
{
    plane_obj plane;
    plane.setFrom(centre, normal);
    point_obj projected;
    plane.project(p, projected);
    if (projected.equals(centre)) {
        // Every point of the circle is nearest: take the one a fixed in-plane direction gives.
        point_obj w = normal.cross(kUnitZ);
        if (w.equals(kZeroPoint))
            w = normal.cross(kUnitX);
        q = centre.plus(w.scaled(radius));
    } else {
        q = centre.plus(projected.minus(centre).unit().scaled(radius));
    }
    return p.distance(q);
}

int circle_obj::centreTangentToCircles(const circle_obj& a, const circle_obj& b, int flags)
{
    const double ra = touchRadius(radius, a.radius, bit(flags, 1));
    const double rb = touchRadius(radius, b.radius, bit(flags, 2));
    bool isNan = false;
    const int result = intersectInto(centre, a.centre.x, a.centre.y, ra, b.centre.x, b.centre.y, rb,
                                     bit(flags, 0), isNan);
    if (isNan)
        std::printf("NaN in 22\n");
    return result;
}

int circle_obj::centreThroughPointTangentTo(const point_obj& v, const circle_obj& b, int flags)
{
    const double x = touchRadius(radius, b.radius, bit(flags, 1));
    bool isNan = false;
    const int result = intersectInto(centre, v.x, v.y, radius, b.centre.x, b.centre.y, x,
                                     bit(flags, 0), isNan);
    if (isNan)
        std::printf("NaN in c2 for (%20.17lf,%20.17lf,%20.17lf,)(%20.17lf,%20.17lf,%20.17lf,)\n",
                    v.x, v.y, radius, b.centre.x, b.centre.y, x);
    return result;
}

int circle_obj::moveTangentTo(const circle_obj& b, int flag)
{
    const double g = touchRadius(radius, b.radius, bit(flag, 0));
    const point_obj w = centre.minus(b.centre);
    const double H = planarLength(w);
    if (H < kCoincidentCentres) {
        centre.x = b.centre.x + g;
        centre.y = b.centre.y;
        return 2;
    }
    centre.x = b.centre.x + w.x * g / H;
    centre.y = b.centre.y + w.y * g / H;
    return 1;
}

// The centre lies on the parallel of l at distance rT (foot g of b's centre on it, a = |g - cB|)
// and at x = rB ± rT from cB: c = g ± l.dir·sqrt(x² - a²).
int circle_obj::centreTangentToLineAndCircle(const line_obj& l, const circle_obj& b, int flags,
                                             double& deficit)
{
    const point_obj f = l.project(b.centre);
    const point_obj n = bit(flags, 0) ? rightNormal(l.dir) : leftNormal(l.dir);
    const point_obj g = f.plus(n.scaled(radius));
    const double x = touchRadius(radius, b.radius, bit(flags, 2));
    const double a = g.distance(b.centre);
    if (a - x > kTouchingBand) {
        deficit = a - x;
        return 0;
    }
    const double k = x * x - a * a;
    const double c = k > 0 ? std::sqrt(k) : 0;
    centre = g.plus(l.dir.scaled(bit(flags, 1) ? c : -c));
    return 1;
}

// L = |c2 - c1|; the chord lies a = (L + (r1 + r2)(r1 - r2)/L)/2 from centre 1 along
// u = (c2 - c1)/L, half-chord h = sqrt(r1² - a²).
int intersectCirclesXY(double x1, double y1, double r1, double x2, double y2, double r2,
                       double* p, double* q)
{
    const double L = std::hypot(x2 - x1, y2 - y1);
    if (L > r1 + r2 + kTouchingRoundOff || L < std::fabs(r1 - r2) - kTouchingRoundOff)
        return 0;
    if (L < kCoincidentCentres) {
        // Concentric (and, having passed the tests above, equal): every point of circle 1 is
        // a solution, so the reference positions are moved onto it from the centre.
        int result = 2;
        if (p) {
            const double t = std::hypot(p[0] - x1, p[1] - y1);
            if (t < kCoincidentCentres) {
                result = 3;
            } else {
                p[0] = x1 + r1 * (p[0] - x1) / t;
                p[1] = y1 + r1 * (p[1] - y1) / t;
            }
        }
        if (q) {
            const double t = std::hypot(q[0] - x1, q[1] - y1);
            if (t < kCoincidentCentres)
                return result + 2;
            q[0] = x1 + r1 * (q[0] - x1) / t;
            q[1] = y1 + r1 * (q[1] - y1) / t;
        }
        return result;
    }
    const double a = (L + (r1 + r2) * (r1 - r2) / L) / 2;
    const double h = std::fabs(a) > r1 ? 0 : std::sqrt(r1 * r1 - a * a);
    const double ux = (x2 - x1) / L, uy = (y2 - y1) / L;
    const double fx = x1 + ux * a, fy = y1 + uy * a;
    if (p) {
        p[0] = fx + h * uy;
        p[1] = fy - h * ux;
    }
    if (q) {
        q[0] = fx - h * uy;
        q[1] = fy + h * ux;
    }
    return 1;
}
