// network/transfer/CSTO2_circle.h
//
// CSTO2_circle: the transfer interface of a circle, a centre point and a radius (world units).
// The centre passes through a point transfer object so that a circle can write it straight into
// any point, element or temporary.
#pragma once

#include "network/transfer/CSTransfObj.h"

class CSTO2_point;

class CSTO2_circle : public CSTransfObj {
public:
    const char* getDescription() const override;   // "CSTO2_circle": no description given

    // Writes the centre into `center` by setX/setY with mode 0.
    virtual void getCenter(CSTO2_point& center) const = 0;
    virtual double getRadius() const = 0;
    virtual void getCenterRadius(double& x, double& y, double& r) const;
    virtual void setCenter(const CSTO2_point& center, int mode) = 0;   // mode: a CSTO_writeMode
    virtual void setRadius(double r, int mode) = 0;
    // setCenter with a temporary point at (x, y), then setRadius, both with mode.
    virtual void setCenterRadius(double x, double y, double r, int mode);
    // Centre and radius exactly equal; false for null.
    virtual bool sameCircle(const CSTO2_circle* other) const;
    // Distance of the point from the centre less the radius: negative inside.
    virtual double distanceFromCircle(const CSTO2_point& point) const;
};
