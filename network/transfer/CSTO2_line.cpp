// network/transfer/CSTO2_line.cpp
#include "network/transfer/CSTO2_line.h"

#include "drawing/Pi.h"
#include "network/transfer/CSTO2_point.h"

#include <cmath>

namespace {

// The other line's distance as seen in this line's sense.
double otherDistance(const CSTO2_line& other, int flipped) {
    return flipped ? -other.getDistance() : other.getDistance();
}

}  // namespace

const char* CSTO2_line::getDescription() const {
    return "CSTO2_line";
}

void CSTO2_line::getFootPoint(double& x, double& y) const {
    const double a = getAngle();
    const double d = getDistance();
    x = std::sin(a) * d;
    y = -std::cos(a) * d;
}

bool CSTO2_line::sameLine(const CSTO2_line& other, int flipped) const {
    if (getDistance() != otherDistance(other, flipped)) return false;
    const double turn = other.getAngle() - getAngle() - (flipped ? kPi : 0.0);
    return std::fmod(turn, 2 * kPi) == 0.0;
}

// c = other.angle − angle − (flipped ? pi : 0); below −pi: fmod(c − pi, 2pi) + pi;
// above pi: fmod(c + pi, 2pi) − pi. fmod keeps the sign of c, so both land in [−pi, pi].
double CSTO2_line::angleDiff(const CSTO2_line& other, int flipped) const {
    const double c = other.getAngle() - getAngle() - (flipped ? kPi : 0.0);
    if (c < -kPi) return std::fmod(c - kPi, 2 * kPi) + kPi;
    if (c > kPi) return std::fmod(c + kPi, 2 * kPi) - kPi;
    return c;
}

double CSTO2_line::deviation(const CSTO2_line& other, int flipped) const {
    return std::fabs(getDistance() - otherDistance(other, flipped)) +
           std::fabs(angleDiff(other, flipped));
}

double CSTO2_line::signedDistanceOf(const CSTO2_point& point) const {
    const double a = getAngle();
    return getDistance() - (std::sin(a) * point.getX() - std::cos(a) * point.getY());
}
