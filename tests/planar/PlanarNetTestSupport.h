// tests/planar/PlanarNetTestSupport.h
//
// Helpers of the planar network tests: a fixture owning a manager, and transfer objects that
// record what the solver writes back to them.
#pragma once

#include "network/CNManager.h"
#include "network/transfer/CSTO2_circle.h"
#include "network/transfer/CSTO_simple.h"

#include <gtest/gtest.h>

namespace planar_test {

// Every test builds its network in one manager; its destruction kills whatever is left.
class PlanarNetTest : public ::testing::Test {
protected:
    CNManager manager;
};

// A point transfer object that counts the solver's writes.
class RecordingPoint : public CSTO2_simplePoint {
public:
    RecordingPoint(double x, double y) : CSTO2_simplePoint(x, y) {}
    void setXY(double x, double y, int mode) override
    {
        ++writes;
        lastMode = mode;
        CSTO2_simplePoint::setXY(x, y, mode);
    }
    int writes = 0;
    int lastMode = -1;
};

// A plain circle transfer object that counts the solver's writes.
class RecordingCircle : public CSTO2_circle {
public:
    RecordingCircle(double x, double y, double r) : x_(x), y_(y), r_(r) {}
    void getCenter(CSTO2_point& center) const override
    {
        center.setX(x_, 0);
        center.setY(y_, 0);
    }
    double getRadius() const override { return r_; }
    void setCenter(const CSTO2_point& center, int) override
    {
        x_ = center.getX();
        y_ = center.getY();
    }
    void setRadius(double r, int) override { r_ = r; }
    void setCenterRadius(double x, double y, double r, int mode) override
    {
        ++writes;
        CSTO2_circle::setCenterRadius(x, y, r, mode);
    }
    double x() const { return x_; }
    double y() const { return y_; }
    double r() const { return r_; }
    int writes = 0;

private:
    double x_, y_, r_;
};

}  // namespace planar_test
