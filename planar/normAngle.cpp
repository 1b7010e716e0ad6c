// planar/normAngle.cpp
#include "planar/normAngle.h"

#include <cmath>

double normAngle(double a)
{
    double folded = a;
    if (a <= -kPi)
        folded = std::fmod(a - kPi, kTwoPi) + kPi;   // fmod of a negative lies in (-2 pi, 0]
    else if (a > kPi)
        folded = std::fmod(a + kPi, kTwoPi) - kPi;   // fmod of a positive lies in [0, 2 pi)
    // An odd multiple of pi above pi lands on -pi; the open end of the range belongs to pi.
    if (folded <= -kPi)
        folded = kPi;
    return folded;
}
