// network/zerofinders/zf_angleGuessSource.cpp
#include "network/zerofinders/zf_angleGuessSource.h"

#include "drawing/Pi.h"

#include <cmath>

double zf_angleGuessSource::guessAngleDegrees() const
{
    // angle = atan2(ref) in degrees + error / scale * 180, folded once into (-180, 180]: the
    // guess error / scale runs over [-1, 1], a full turn around the reference direction.
    double x = 0.0;
    double y = 0.0;
    guessReference(&x, &y);
    double out = std::atan2(y, x) * (180.0 / kPi) + guessError() / guessScale() * 180.0;
    if (out > 180.0)
        out -= 360.0;
    else if (out <= -180.0)
        out += 360.0;
    return out;
}
