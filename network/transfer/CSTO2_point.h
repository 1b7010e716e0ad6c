// network/transfer/CSTO2_point.h
//
// CSTO2_point: the transfer interface of a point in the plane (world units).
#pragma once

#include "network/transfer/CSTransfObj.h"

class CSTO2_point : public CSTransfObj {
public:
    const char* getDescription() const override;   // "CSTO2_point": no description given

    virtual double getX() const = 0;
    virtual double getY() const = 0;
    virtual void getXY(double& x, double& y) const;   // getX, then getY
    virtual void setX(double x, int mode) = 0;        // mode: a CSTO_writeMode
    virtual void setY(double y, int mode) = 0;
    virtual void setXY(double x, double y, int mode);   // setX, then setY, both with mode
    // Both coordinates exactly equal; false for null.
    virtual bool samePosition(const CSTO2_point* other) const;
    virtual double distanceTo(const CSTO2_point& other) const;   // Euclidean
    // Direction from this point to the other, atan2 in (-pi, pi] radians.
    virtual double angleTo(const CSTO2_point& other) const;
};
