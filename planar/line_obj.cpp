// planar/line_obj.cpp
#include "planar/line_obj.h"

#include "planar/Tolerances.h"
#include "planar/circle_obj.h"
#include "planar/normAngle.h"

#include <cmath>

namespace {

point_obj leftNormal(const point_obj& v) { return {-v.y, v.x, 0}; }
point_obj rightNormal(const point_obj& v) { return {v.y, -v.x, 0}; }
double planarLength(const point_obj& v) { return std::hypot(v.x, v.y); }
bool bit(int flags, int n) { return ((flags >> n) & 1) != 0; }

}  // namespace

void line_obj::setFrom(const point_obj& b, const point_obj& d)
{
    base = b;
    dir = d.unit();
}

void line_obj::setFromAngle(const point_obj& p, double a)
{
    base = p;
    dir.fromAngle(a);
}

void line_obj::setThrough(const point_obj& p, const point_obj& q)
{
    base = p;
    dir = q.minus(p).unit();
}

point_obj line_obj::project(const point_obj& p) const
{
    return base.plus(dir.scaled(dir.dot(p.minus(base))));
}

double line_obj::distance(const point_obj& p, point_obj* foot) const
{
    const point_obj f = project(p);
    if (foot)
        *foot = f;
    return p.distance(f);
}

double line_obj::signedDistance(const point_obj& p, point_obj* foot) const
{
    const double d = distance(p, foot);
    const point_obj w = p.minus(base);
    return dir.x * w.y - dir.y * w.x < 0 ? -d : d;
}

bool line_obj::contains(const point_obj& p, double tol) const { return distance(p) < tol; }

bool line_obj::isRight(const point_obj& p) const
{
    const point_obj w = p.minus(base);
    return w.y * dir.x - w.x * dir.y < 0;
}

bool line_obj::isLeft(const point_obj& p) const
{
    return dir.cross(p.minus(project(p))).z > 0;
}

double line_obj::angleTo(const line_obj& m) const
{
    return normAngle(std::atan2(m.dir.y, m.dir.x) - std::atan2(dir.y, dir.x));
}

// Each line is d.x·y - d.y·x = e with e = d.x·b.y - d.y·b.x; Cramer's rule with the determinant
// d1 x d2. Nearly parallel directions are refused before dividing: the quotient would be a point
// at (or near) infinity that every caller would take as found.
std::optional<point_obj> line_obj::intersect(const line_obj& m) const
{
    const point_obj& d1 = dir;
    const point_obj& d2 = m.dir;
    const double det = d1.x * d2.y - d1.y * d2.x;
    if (std::fabs(det) < kParallelSine * planarLength(d1) * planarLength(d2))
        return std::nullopt;
    const double inv = 1 / (d1.y * -d2.x - d2.y * -d1.x);
    const double e1 = d1.x * base.y - d1.y * base.x;
    const double e2 = d2.x * m.base.y - d2.y * m.base.x;
    const point_obj p{inv * (-d1.x * e2 + e1 * d2.x), inv * (e1 * d2.y - d1.y * e2), 0};
    if (!std::isfinite(p.x) || !std::isfinite(p.y))
        return std::nullopt;
    return p;
}

// Tangents common to two circles. Each passes through a centre of similitude s = c1 + v·r1/G,
// G = r1 + r2 for the separating (crossing) pair and r1 - r2 for the outer pair, and is then the
// tangent from s to circle 1: direction -w·t + n·r1 with w = s - c1, t = sqrt(|w|² - r1²).
int line_obj::tangentToCircles(const circle_obj& c1, const circle_obj& c2, int config, double& deficit)
{
    const double r1 = c1.radius, r2 = c2.radius;
    const point_obj v = c2.centre.minus(c1.centre);
    const double D = planarLength(v);
    const bool crossing = bit(config, 1) != bit(config, 2);
    double g;
    if (crossing) {
        g = D - (r1 + r2);
        if (g < -kTouchingBand) {
            deficit = -g;
            return 0;
        }
    } else {
        const double k = std::fabs(r1 - r2);
        g = D - k;
        if (g < -kTouchingBand) {
            deficit = -g;
            return 0;
        }
        if (k < kEqualRadii) {
            // Equal radii: the outer tangents run parallel to the centre line, r1 to either side.
            if (D > kShortestVector)
                dir = v.divided(D);
            if (!bit(config, 0))
                dir = dir.negated();
            const point_obj n = bit(config, 1) ? leftNormal(dir) : rightNormal(dir);
            base = c1.centre.plus(n.scaled(r1));
            return 1;
        }
    }
    if (g < kTouchingBand) {
        // Touching circles share one tangent, at the touching point. It lies on the centre line
        // at a = (D² + r1² - r2²)/(2D) from c1, which covers touching from outside (a = r1) and
        // from inside alike. Concentric circles give no centre line: nothing is written.
        if (D > kShortestVector) {
            const double a = (D * D + r1 * r1 - r2 * r2) / (2 * D);
            base = c1.centre.plus(v.scaled(a / D));
            dir = (bit(config, 1) ? rightNormal(v) : leftNormal(v)).divided(D);
        }
        return 1;
    }
    const double G = crossing ? r1 + r2 : r1 - r2;
    const point_obj w = v.scaled(r1 / G);
    const double o = D * r1 / G;   // signed distance from c1 to the centre of similitude
    base = c1.centre.plus(w);
    const double t = std::sqrt(o * o - r1 * r1);
    const bool left = bit(config, 0) ^ bit(config, 1) ^ (o > 0);
    const point_obj n = left ? leftNormal(w) : rightNormal(w);
    dir = n.scaled(r1).minus(w.scaled(t)).divided(std::fabs(o));
    if (bit(config, 0) ^ (o < 0))
        dir = dir.negated();
    return 1;
}

// From p outside the circle, with v = c - p and D = |v|, the tangent makes the angle asin(r/D)
// with v: direction (v·t + n·r)/D, t = sqrt(D² - r²), n a normal of v (|n| = D).
int line_obj::tangentThroughPoint(const point_obj& p, const circle_obj& c, int config, double& deficit)
{
    const double r = c.radius;
    const point_obj v = c.centre.minus(p);
    const double D = planarLength(v);
    const double g = D - r;
    if (g < -kTouchingBand) {
        deficit = r - D;
        return 0;
    }
    base = p;
    if (g < kTouchingBand) {
        // p on the circle: the tangent there, perpendicular to the radius; bit 1 has no say.
        if (D > kShortestVector)
            dir = (bit(config, 0) ? rightNormal(v) : leftNormal(v)).divided(D);
        return 1;
    }
    const double t = std::sqrt(D * D - r * r);
    const bool right = bit(config, 0) != bit(config, 1);   // configurations 1 and 2
    const point_obj n = right ? rightNormal(v) : leftNormal(v);
    dir = v.scaled(t).plus(n.scaled(r)).divided(D);
    if (bit(config, 1))
        dir = dir.negated();
    return 1;
}

// Centre c at distance r from the line and from p. With D the distance of p, f its foot and
// e = |D - r|, c = f + n·r + d·h where n is the unit normal towards p and h² + e² = r².
std::optional<circle_obj> line_obj::circleThroughPoint(const point_obj& p, double r, int signFlag,
                                                       int sideFlag) const
{
    point_obj f;
    const double D = distance(p, &f);
    circle_obj result;
    if (D < kPointOnLine) {
        // p on the line: the one circle touching it at p, r along the chosen normal.
        result.setFrom(p.plus(dir.cross(kUnitZ).scaled(sideFlag ? -r : r)), r);
        return result;
    }
    if ((sideFlag != 0) != isLeft(p))
        return std::nullopt;
    if (D - 2 * r > kTouchingBand)
        return std::nullopt;
    const point_obj n = p.minus(f).unit().scaled(r);
    const double e = std::fabs(D - r);
    double h = r * r - e * e > 0 ? std::sqrt(r * r - e * e) : 0;
    if (signFlag)
        h = -h;
    result.setFrom(f.plus(dir.scaled(h)).plus(n), r);
    return result;
}

// The circle in the angle between rays a1 and a2 from the meeting point q touches a1 at
// t = q + a1·r/tan(phi/2), phi = acos(a1·a2); its centre lies r from t, normal to a1 towards a2.
std::optional<circle_obj> line_obj::circleTangentToLines(const line_obj& m, double r, int flagB,
                                                         int flagC) const
{
    const std::optional<point_obj> q = intersect(m);
    if (!q)
        return std::nullopt;
    const int k = dir.cross(m.dir).z > 0 ? 1 : 0;
    const point_obj a1 = (k == flagC) ? dir.negated() : dir;
    const point_obj a2 = (k != flagB) ? m.dir.negated() : m.dir;
    const double cosine = a1.dot(a2);
    const point_obj t = q->plus(a1.scaled(r / std::tan(std::acos(cosine) / 2)));
    const point_obj n = a2.minus(a1.scaled(cosine)).unit();
    const point_obj centre = t.plus(n.scaled(r));
    if (std::isnan(centre.x) || std::isnan(centre.y) || std::isnan(centre.z))
        return std::nullopt;
    circle_obj result;
    result.setFrom(centre, r);
    return result;
}

circle_obj line_obj::circleAtFoot(double r, const point_obj& p, int sideFlag) const
{
    point_obj f = project(p);
    const point_obj n = p.minus(f).unit().scaled(r);
    circle_obj result;
    result.setFrom((sideFlag != 0) == isLeft(p) ? f.plus(n) : f.minus(n), r);
    return result;
}
