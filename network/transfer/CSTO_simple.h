// network/transfer/CSTO_simple.h
//
// The value holders: transfer objects that only keep their values, used as temporaries on the
// stack (a circle's centre on its way into a point, the pointer position handed to a line drag).
// They have no name and no status, and ignore the write mode.
#pragma once

#include "network/transfer/CSTO2_line.h"
#include "network/transfer/CSTO2_point.h"
#include "network/transfer/CSTO_param.h"

class CSTO_simpleParam : public CSTO_param {
public:
    explicit CSTO_simpleParam(double value = 0.0) : value_(value) {}

    double getValue() const override { return value_; }
    void setValue(double value, int) override { value_ = value; }

private:
    double value_;
};

class CSTO2_simplePoint : public CSTO2_point {
public:
    CSTO2_simplePoint(double x = 0.0, double y = 0.0) : x_(x), y_(y) {}

    double getX() const override { return x_; }
    double getY() const override { return y_; }
    void setX(double x, int) override { x_ = x; }
    void setY(double y, int) override { y_ = y; }

private:
    double x_;
    double y_;
};

class CSTO2_simpleLine : public CSTO2_line {
public:
    CSTO2_simpleLine(double distance = 0.0, double angle = 0.0)
        : distance_(distance), angle_(angle) {}

    double getDistance() const override { return distance_; }
    double getAngle() const override { return angle_; }
    void setDistance(double distance, int) override { distance_ = distance; }
    void setAngle(double angle, int) override { angle_ = angle; }

private:
    double distance_;
    double angle_;
};

// A line with a marked point on it: the foot point answered is that point, at position t along
// the line, i.e. foot + t·(cos a, sin a).
class CSTO2_simpleLineWithRefPt : public CSTO2_simpleLine {
public:
    // The line through (x, y) at angle a (radians), marked at (x, y).
    CSTO2_simpleLineWithRefPt(double x, double y, double angle);

    // The marked point, (cos(a)·t + sin(a)·d, sin(a)·t − cos(a)·d).
    void getFootPoint(double& x, double& y) const override;
    // Stores the three values as given.
    virtual void setAll(double distance, double angle, double position);
    double getPosition() const { return position_; }

private:
    double position_;
};
