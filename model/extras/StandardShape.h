// model/extras/StandardShape.h
//
// createStandardShape: the 2-D shape the export gives a component for which it finds no shape
// of its own: a circle for points, a line for bars, a circle for wheels, and the symbols of
// the joints, with ground hatching under a joint whose point is fixed, all drawn in a unit
// frame around the origin. Bars and wheels carry a script defining transform(sx, sy) for the
// readers of the model file; nothing here calls it.
#pragma once

#include "model/MetaObject.h"

namespace VARNSDK {
namespace SHAPES {

class Shape;

// Makes the standard Shape of the component (a member of a component space, or a point of
// one of its members) in the ShapeManager of the component's Mechanism, with the given scale.
// Its id is the component's class name (a point's: "Point"), ".2D" and ".normal" or, for a
// joint whose point is fixed, ".fixed". Each geometry's own id is its ending without the dot
// ("line", "circle", "line1"), which the file writes after the Shape's id: Bar.2D.normal.line.
// The manager is made whenever the component has a component space, also when no Shape is
// made. Empty for a component without component space and for a class without a standard
// shape (a rigid joint with a fixed point among them); nothing is reported.
TrackedRef<Shape> createStandardShape(const TrackedRef<MetaObject>& component, double scale);

}  // namespace SHAPES
}  // namespace VARNSDK
