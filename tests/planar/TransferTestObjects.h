// tests/planar/TransferTestObjects.h
//
// Transfer objects for the description and dictionary tests: each keeps a name (null allowed, as
// the default getName gives) and a status, and honours frozen the way element objects do.
#pragma once

#include "network/transfer/CSTO2_circle.h"
#include "network/transfer/CSTO2_line.h"
#include "network/transfer/CSTO2_point.h"
#include "network/transfer/CSTO_param.h"

namespace planar_test {

// In-memory parameter, point, line and circle objects that a test can hand to code working on the
// transfer interfaces. Each constructor fixes name and status for the object's life, while the
// values change through the interface setters. Those setters drop a write silently when the
// inherited isFrozen() says so, and they ignore the mode argument, so a test sees the effect only
// by reading the value back.
class TestParam : public CSTO_param {
public:
    TestParam(const char* name, double value, int status = CSTO_free)
        : name_(name), value_(value), status_(status) {}
    const char* getName() const override { return name_; }
    int getStatus() const override { return status_; }
    double getValue() const override { return value_; }
    void setValue(double value, int) override
    {
        if (!isFrozen())
            value_ = value;
    }
    void set(double value) { value_ = value; }   // the test's own write, ignoring frozen

private:
    // Held as the caller's pointer, not as a copy: the string must outlive the object, as a
    // literal does.
    const char* name_;
    double value_;
    int status_;
};

class TestPoint : public CSTO2_point {
public:
    TestPoint(const char* name, double x, double y, int status = CSTO_free)
        : name_(name), x_(x), y_(y), status_(status) {}
    const char* getName() const override { return name_; }
    int getStatus() const override { return status_; }
    double getX() const override { return x_; }
    double getY() const override { return y_; }
    void setX(double x, int) override
    {
        if (!isFrozen())
            x_ = x;
    }
    void setY(double y, int) override
    {
        if (!isFrozen())
            y_ = y;
    }

private:
    const char* name_;
    double x_;
    double y_;
    int status_;
};

// Distance and angle are independent plain numbers: neither setter normalises, so a negative
// distance or an angle beyond a full turn reads back exactly as written.
class TestLine : public CSTO2_line {
public:
    TestLine(const char* name, double distance, double angle, int status = CSTO_free)
        : name_(name), distance_(distance), angle_(angle), status_(status) {}
    const char* getName() const override { return name_; }
    int getStatus() const override { return status_; }
    double getDistance() const override { return distance_; }
    double getAngle() const override { return angle_; }
    void setDistance(double distance, int) override
    {
        if (!isFrozen())
            distance_ = distance;
    }
    void setAngle(double angle, int) override
    {
        if (!isFrozen())
            angle_ = angle;
    }

private:
    const char* name_;
    double distance_;
    double angle_;
    int status_;
};

class TestCircle : public CSTO2_circle {
public:
    TestCircle(const char* name, double x, double y, double r, int status = CSTO_free)
        : name_(name), x_(x), y_(y), r_(r), status_(status) {}
    const char* getName() const override { return name_; }
    int getStatus() const override { return status_; }
    // Writes through the receiving point's own setters, so that object has the last word: a frozen
    // TestPoint passed here keeps its old coordinates.
    void getCenter(CSTO2_point& center) const override
    {
        center.setX(x_, CSTO_writePlain);
        center.setY(y_, CSTO_writePlain);
    }
    double getRadius() const override { return r_; }
    void setCenter(const CSTO2_point& center, int) override
    {
        // One check ahead of both writes, so the centre moves as a whole or not at all.
        if (isFrozen())
            return;
        x_ = center.getX();
        y_ = center.getY();
    }
    void setRadius(double r, int) override
    {
        if (!isFrozen())
            r_ = r;
    }
    double x() const { return x_; }
    double y() const { return y_; }

private:
    const char* name_;
    double x_;
    double y_;
    double r_;
    int status_;
};

}  // namespace planar_test
