// elements/KinematicsGeometry.h
//
// The small vector class and the plane helpers of the motion recorder (Kinematics). All lengths
// are world units. A straight path has no finite circle: the helpers then answer with the radius
// sentinel kInfiniteRadius instead of IEEE infinity, so every derived point stays finite.
#pragma once

// A radius at or beyond this counts as "no circle" (a straight path), and the helpers return it
// for collinear points and parallel lines. Far beyond any drawing, yet finite, so that
// centre = P + R * direction stays a number (infinity times a zero component would be NaN).
constexpr double kInfiniteRadius = 1e20;
// Below this a cross product of two directions counts as zero (parallel lines), and a side of a
// vertex angle counts as empty (world units). Far under the round-off of visible geometry.
constexpr double kParallelCross = 1e-20;
constexpr double kZeroLength = 1e-20;

// A vector or position with x, y and z; the plane helpers ignore z.
class point {
public:
    point() = default;
    point(double x, double y, double z = 0.0) : x_(x), y_(y), z_(z) {}

    void set(double x, double y, double z) { x_ = x; y_ = y; z_ = z; }
    void setX(double x) { x_ = x; }
    void setY(double y) { y_ = y; }
    void get(double& x, double& y) const { x = x_; y = y_; }
    void get(double& x, double& y, double& z) const { x = x_; y = y_; z = z_; }
    double x() const { return x_; }
    double y() const { return y_; }
    double z() const { return z_; }

    point operator+(const point& o) const { return point(x_ + o.x_, y_ + o.y_, z_ + o.z_); }
    point operator/(double d) const { return point(x_ / d, y_ / d, z_ / d); }
    // For p and q: (p.y - q.y, q.x - p.x, 0), the difference q - p turned a quarter turn
    // counter-clockwise.
    static point perpendicular(const point& p, const point& q) {
        return point(p.y_ - q.y_, q.x_ - p.x_, 0.0);
    }
    static point midpoint(const point& p, const point& q) { return (p + q) / 2.0; }

private:
    double x_ = 0.0;
    double y_ = 0.0;
    double z_ = 0.0;
};

// The lines p1 + s * d1 and p2 + t * d2 meet: the first point when p1 = p2; the first point
// moved kInfiniteRadius times d1 when the lines are parallel.
point intersectLines(const point& p1, const point& d1, const point& p2, const point& d2);
// The centre of the circle through a, b and c (perpendicular bisectors of ab and bc); for
// collinear points the far point that intersectLines gives for parallel bisectors.
point circumcentre(const point& a, const point& b, const point& c);
// kInfiniteRadius for collinear points, else the distance from the circumcentre to b.
double circumradius(const point& a, const point& b, const point& c);
// The angle at v between p and q (radians, 0..pi); 0 when v meets p or q.
double vertexAngle(const point& v, const point& p, const point& q);
// From p to q on the circle of centre c and radius r: the chord |pq| for r >= kInfiniteRadius,
// else r times the angle at c.
double arcLength(const point& p, const point& q, const point& c, double r);
// The arc from p to q on the circle through v, p and q (the shorter arc, never more than half
// the circle), divided by the chord |pq|: 1 for collinear points, up to pi/2 for a half circle.
// Found from the inscribed angle at v, so it stays exact where the circle is huge and its centre
// far away, where the law of cosines at the centre would lose every digit.
double circleArcOverChord(const point& v, const point& p, const point& q);
