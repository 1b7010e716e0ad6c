// elements/PlaneHelpers.h
//
// Plane helpers shared by the elements and the symbol manager. A line is in normal form: its
// points p satisfy p.x sin(a) - p.y cos(a) = d, a the angle of its direction (cos a, sin a).
#pragma once

// From (x0, y0) along the normal (sin a, -cos a) of the line of angle a through it, to the
// foot of the perpendicular from (px, py) on the line through (x0, y0) whose normal has angle a.
void footOfPerpendicular(double x0, double y0, double a, double px, double py,
                         double& fx, double& fy);
// Normal form of the line through both points; closer than 1e-20: angle 0, distance -y1.
void lineThroughPoints(double x1, double y1, double x2, double y2, double& d, double& a);
// (px, py) moved onto the segment's line; clamp keeps it between the ends.
void projectOnSegment(double x1, double y1, double x2, double y2, double& px, double& py,
                      bool clamp);
// b - a wrapped into (-pi, pi].
double wrapAngleDifference(double a, double b);

// The arc leaving (x1, y1) along the tangent angle t and ending in (x2, y2): centre, radius,
// start and end angle (radians, in the order the arc passes them). 0 when the end lies on the
// tangent, else 1.
int arcFromTangent(double x1, double y1, double t, double x2, double y2,
                   double& cx, double& cy, double& r, double& a1, double& a2);
// The arc from (x1, y1) to (x2, y2) that turns by the sweep s (radians, positive counter-
// clockwise). 0 when |tan(s/2)| < 1e-20, else 1.
int arcFromSweep(double x1, double y1, double s, double x2, double y2,
                 double& cx, double& cy, double& r, double& a1, double& a2);
