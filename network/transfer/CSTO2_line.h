// network/transfer/CSTO2_line.h
//
// CSTO2_line: the transfer interface of a line in the plane, held in normal form. With angle a
// (direction (cos a, sin a), radians) and signed distance d the line is sin(a)·x − cos(a)·y = d.
// The same line run the other way is (a + pi, −d): every helper taking `flipped` compares against
// that reversed form.
#pragma once

#include "network/transfer/CSTransfObj.h"

class CSTO2_point;

class CSTO2_line : public CSTransfObj {
public:
    const char* getDescription() const override;   // "CSTO2_line": no description given

    virtual double getDistance() const = 0;
    virtual double getAngle() const = 0;
    virtual void setDistance(double distance, int mode) = 0;   // mode: a CSTO_writeMode
    virtual void setAngle(double angle, int mode) = 0;
    // The point of the line nearest the origin, (sin(a)·d, −cos(a)·d).
    virtual void getFootPoint(double& x, double& y) const;
    // Exactly the same line: equal distances and angles equal modulo 2·pi. With flipped the other
    // line is taken reversed, so its distance is negated and its angle less pi.
    virtual bool sameLine(const CSTO2_line& other, int flipped) const;
    // other.angle − angle (less pi when flipped), brought into [−pi, pi].
    virtual double angleDiff(const CSTO2_line& other, int flipped) const;
    // |d − d'| + |angleDiff|, or with flipped |d + d'| + |angleDiff|: 0 for the same line.
    virtual double deviation(const CSTO2_line& other, int flipped) const;
    // d − (sin(a)·x − cos(a)·y): positive left of the direction, 0 on the line.
    virtual double signedDistanceOf(const CSTO2_point& point) const;
};
