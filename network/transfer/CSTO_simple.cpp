// network/transfer/CSTO_simple.cpp
#include "network/transfer/CSTO_simple.h"

#include <cmath>

// d = sin(a)·x − cos(a)·y. The point is foot + t·(cos a, sin a), so t follows from either
// coordinate; divide by the larger of cos a and sin a, never by one near zero.
CSTO2_simpleLineWithRefPt::CSTO2_simpleLineWithRefPt(double x, double y, double angle)
    : CSTO2_simpleLine(0.0, angle) {
    const double s = std::sin(angle);
    const double c = std::cos(angle);
    const double d = s * x - c * y;
    setDistance(d, CSTO_writePlain);
    position_ = std::fabs(s) < std::fabs(c) ? (x - s * d) / c : (y + c * d) / s;
}

void CSTO2_simpleLineWithRefPt::getFootPoint(double& x, double& y) const {
    const double a = getAngle();
    const double d = getDistance();
    const double t = position_;
    x = std::cos(a) * t + std::sin(a) * d;
    y = std::sin(a) * t - std::cos(a) * d;
}

void CSTO2_simpleLineWithRefPt::setAll(double distance, double angle, double position) {
    setDistance(distance, CSTO_writePlain);
    setAngle(angle, CSTO_writePlain);
    position_ = position;
}
