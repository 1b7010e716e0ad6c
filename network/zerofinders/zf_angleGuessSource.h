// network/zerofinders/zf_angleGuessSource.h
//
// zf_angleGuessSource: what a guess step tells about the angle it is guessing — its reference
// direction, current error and scale. The function dump of the path analysis writes that angle
// for every zero; every guess step (gs_simple and the planar ones built on it) provides it.
// Before editing: guessAngleDegrees is the one formula for the angle; never copy it.
#pragma once

class zf_angleGuessSource {
public:
    virtual ~zf_angleGuessSource() = default;
    virtual void guessReference(double* x, double* y) const = 0;   // reference direction
    virtual double guessError() const = 0;                         // current guessed error
    virtual double guessScale() const = 0;                         // error per unit of guess

    // The reference direction's angle plus error / scale half-turns, in degrees within
    // (-180, 180].
    double guessAngleDegrees() const;
};
