// planar/normAngle.h
//
// normAngle and the angle constants of the planar solver. Every angle difference that is compared
// with something goes through normAngle first: angles arrive unwrapped (an animation turns past
// 180 degrees), so a raw difference may be off by any multiple of 2 pi.
#pragma once

#include "drawing/Pi.h"

constexpr double kTwoPi = 2 * kPi;
constexpr double kDegreesPerRadian = 57.29577951308232;   // radians times this are degrees

// a folded into (-pi, pi]: -pi and every odd multiple of pi give pi; a in (-pi, pi] is returned
// unchanged; NaN and infinities give NaN.
double normAngle(double a);
