// network/transfer/CSTO2_circle.cpp
#include "network/transfer/CSTO2_circle.h"

#include "network/transfer/CSTO_simple.h"

// Builds the combined circle operations on the virtual centre and radius accessors, so they follow
// whatever storage a derived class uses; the centre travels through a temporary CSTO2_simplePoint.
const char* CSTO2_circle::getDescription() const {
    return "CSTO2_circle";
}

void CSTO2_circle::getCenterRadius(double& x, double& y, double& r) const {
    CSTO2_simplePoint center;
    getCenter(center);
    x = center.getX();
    y = center.getY();
    r = getRadius();
}

void CSTO2_circle::setCenterRadius(double x, double y, double r, int mode) {
    const CSTO2_simplePoint center(x, y);
    setCenter(center, mode);
    setRadius(r, mode);
}

bool CSTO2_circle::sameCircle(const CSTO2_circle* other) const {
    if (other == nullptr) return false;
    double x1, y1, r1, x2, y2, r2;
    getCenterRadius(x1, y1, r1);
    other->getCenterRadius(x2, y2, r2);
    // No tolerance is applied, and a NaN in either circle makes the result false.
    return x1 == x2 && y1 == y2 && r1 == r2;
}

double CSTO2_circle::distanceFromCircle(const CSTO2_point& point) const {
    CSTO2_simplePoint center;
    getCenter(center);
    // With centre (0, 0) and radius 5, point (3, 4) gives 0 and (0, 2) gives -3.
    return center.distanceTo(point) - getRadius();
}
