// network/transfer/CSTO2_point.cpp
#include "network/transfer/CSTO2_point.h"

#include <cmath>

// Derives position, distance and direction from the virtual getX and getY, with no state of its
// own.
const char* CSTO2_point::getDescription() const {
    return "CSTO2_point";
}

void CSTO2_point::getXY(double& x, double& y) const {
    x = getX();
    y = getY();
}

void CSTO2_point::setXY(double x, double y, int mode) {
    setX(x, mode);
    setY(y, mode);
}

bool CSTO2_point::samePosition(const CSTO2_point* other) const {
    return other != nullptr && getX() == other->getX() && getY() == other->getY();
}

double CSTO2_point::distanceTo(const CSTO2_point& other) const {
    // hypot avoids overflow in the intermediate squares.
    return std::hypot(other.getX() - getX(), other.getY() - getY());
}

double CSTO2_point::angleTo(const CSTO2_point& other) const {
    // From (1, 1) to (0, 1) the result is pi; coincident finite points give 0.
    return std::atan2(other.getY() - getY(), other.getX() - getX());
}
