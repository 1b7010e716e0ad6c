// planar/plane_obj.cpp
#include "planar/plane_obj.h"

#include <cstdio>

// Makes the normal unit on entry, since project takes its dot product with the normal as a
// distance and steps back along the normal by it.
void plane_obj::setFrom(const point_obj& point, const point_obj& n)
{
    if (n.isZero())
        std::fprintf(stderr, "WARNG: refDir to small\n");
    base = point;
    normal = n.unit();
}

double plane_obj::project(const point_obj& p, point_obj& q) const
{
    // A zero normal gives height 0 and q = p.
    const double t = normal.dot(p.minus(base));
    q = p.minus(normal.scaled(t));
    return t;
}

bool plane_obj::isSame(const plane_obj& other, int flip) const
{
    const point_obj n = (flip & 0xff) ? other.normal.negated() : other.normal;
    if (n.differs(normal))
        return false;
    return n.dot(other.base) == normal.dot(base);
}
