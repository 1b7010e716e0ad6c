// model/extras/ScriptClasses.h
//
// The eight script classes through which a shape script sees its Shape's geometries ("Line",
// "Circle", "Rectangle", "Box", "Cylinder", "Union", "Intersection", "Difference") and the
// global function "clear". Only the engine layer (ShapeScript.cpp) includes this header: it
// carries engine types.
#pragma once

#include <string>

#include <jsapi.h>

namespace VARNSDK {
namespace SHAPES {

constexpr int kScriptClassCount = 8;

// Defines "clear" on global and registers the eight classes there, in the order above, storing
// their prototypes in that order. The context must be in global's realm. False on failure.
bool defineScriptClasses(JSContext* cx, JS::HandleObject global,
                         JS::PersistentRootedObject (&prototypes)[kScriptClassCount]);

// The position of the class named className in the order above; -1 for any other name.
int scriptClassIndex(const std::string& className);

// Writes text on the standard output for the script running on cx, once its evaluation has
// ended. False when the text would pass what the script or its file may still write: nothing
// is written, and the caller returns false with no exception pending, which stops the script.
bool writeScriptOutput(JSContext* cx, const std::string& text);

// new Class with no arguments, Class being the constructor of prototype. False with the
// engine's exception pending when it failed.
bool constructScriptObject(JSContext* cx, JS::HandleObject prototype, JS::MutableHandleObject object);

}  // namespace SHAPES
}  // namespace VARNSDK
