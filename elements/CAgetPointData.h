// elements/CAgetPointData.h
//
// CAgetPointData: what a point's motion recorder (Kinematics) asks of its point. The point
// implements it; the recorder never sees the element classes.
#pragma once

class DrawAssistant;
class Kinematics;
class KinematicsObserver;

class CAgetPointData {
public:
    virtual ~CAgetPointData() = default;
    // This point is the time base of the drawing's kinematics recording.
    virtual bool isReferencePoint() const = 0;
    virtual double kinematicsSetting() const = 0;     // the recorder's speed value, passed on
    virtual const char* pointName() const = 0;
    virtual void position(double& x, double& y) const = 0;
    virtual Kinematics* kinematics() = 0;
    virtual DrawAssistant* drawAssistant() const = 0;          // or null
    virtual KinematicsObserver* kinematicsObserver() const = 0;   // or null
    virtual bool showPathCircles() const = 0;         // switch DBG_B_2D_SHOW_PATH_CRCLS
};
