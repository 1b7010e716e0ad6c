// planar/point_obj.h
//
// point_obj: the value type of the plane geometry, used both as a point and as a vector. Storage
// is three-dimensional, use is planar: every construction writes z = 0 into the points it makes,
// and only dot, cross, length and distance look at z at all.
// Constructions that may have no solution return std::optional; an empty optional is "none".
#pragma once

#include <optional>

class line_obj;
class circle_obj;

class point_obj {
public:
    double x = 0, y = 0, z = 0;   // public: a plain value, every caller reads the coordinates

    constexpr point_obj() = default;                                  // (0, 0, 0)
    constexpr point_obj(double px, double py, double pz = 0) : x(px), y(py), z(pz) {}

    // Copies; p itself is unchanged.
    point_obj plus(const point_obj& q) const;
    point_obj minus(const point_obj& q) const;
    point_obj negated() const;
    point_obj scaled(double s) const;
    point_obj divided(double s) const;          // p / s when s > kShortestVector, else p
    point_obj unit() const;                     // p / length, the zero vector when length is 0
    point_obj rotated(double a) const;          // turned by a radians about z; z kept
    point_obj halfSpaceRefPoint(const point_obj& q) const;   // left of p->q, |q - p| off its midpoint

    // In place.
    void scale(double s);
    void divideBy(double s);                    // p := p / s only when s > kShortestVector
    void normalize();                           // p := p / length only when length > kShortestVector
    void alignWith(const point_obj& q);         // p := -p when it points away from q
    void fromAngle(double a);                   // p := (cos a, sin a, 0)
    void leftNormalOf(const point_obj& v);      // p := (-v.y, v.x, 0), v turned by +90 degrees
    void rightNormalOf(const point_obj& v);     // p := (v.y, -v.x, 0), v turned by -90 degrees
    point_obj assign(const point_obj& q);       // p := q; returns a copy of the new p

    double dot(const point_obj& q) const;       // 3-D
    point_obj cross(const point_obj& q) const;  // 3-D, p x q
    double length() const;                      // 3-D
    double distance(const point_obj& q) const;  // 3-D
    double angle() const;                       // atan2(y, x), radians
    double angleDeg() const;                    // the same in degrees
    double directionTo(const point_obj& q) const;   // angle of q - p, radians
    double angleTo(const point_obj& v) const;   // angle from p to v, folded into (-pi, pi]
    double angleBetween(const point_obj& v) const;  // unsigned angle in [0, pi]

    // Component tests with kCoordinateEquality. A difference of exactly the tolerance is neither
    // equal nor different.
    bool isZero() const;
    bool equals(const point_obj& q) const;
    bool differs(const point_obj& q) const;

    void print() const;                         // "point_obj( x, y, z )" to standard error

    // Planar side and direction tests.
    bool facesSameWay(const point_obj& v) const;    // planar dot product >= 0
    // Bit 0: v turns clockwise from p; bit 1: v points backwards. 0 to 3.
    int quadrantCode(const point_obj& v) const;
    // Signed distance of p from the directed line a->b (positive on its left) into *side;
    // true when positive.
    bool sideOf(const point_obj& a, const point_obj& b, double* side = nullptr) const;
    // Projection of p - c.centre on the unit direction of l into *side; true when positive.
    bool sideAlong(const circle_obj& c, const line_obj& l, double* side = nullptr) const;
    bool isAhead(const point_obj& a, const point_obj& d) const;     // dot(p - a, d) > 0
    // r on or left of the ray from p through q; true when q lies on p.
    bool isLeftOfRay(const point_obj& q, const point_obj& r) const;

    // Constructions.
    // Computes the unknown coordinate of p so that p lies on the line (base, dir). Flag bit 0 set:
    // x is known, y computed; clear: y known, x computed. 0 and a deficit when the line runs along
    // the missing coordinate's axis away from p.
    int completeOnLine(const point_obj& base, const point_obj& dir, int flag, double& deficit);
    // The circle of radius r through p and q whose centre lies left of p->q for configuration 1,
    // right for 0; none when p equals q or they lie more than 2r apart.
    std::optional<circle_obj> circleThroughPoints(const point_obj& q, double r, int config) const;
    // The circle of radius r through p whose centre lies from p in direction v; none for a
    // direction shorter than kShortestVector.
    std::optional<circle_obj> circleAlong(const point_obj& v, double r) const;
};

inline constexpr point_obj kUnitX{1, 0, 0};
inline constexpr point_obj kUnitY{0, 1, 0};
inline constexpr point_obj kUnitZ{0, 0, 1};
inline constexpr point_obj kZeroPoint{0, 0, 0};

// Computes the unknown coordinate of p so that p lies at distance s from q. Flag bit 1 set: x is
// known, y computed; clear: y known, x computed. Bit 0 chooses the smaller of the two values.
// 0 with deficit = |known difference| - s when that exceeds kTouchingBand.
int completeAtDistance(point_obj& p, const point_obj& q, double s, int flags, double& deficit);
