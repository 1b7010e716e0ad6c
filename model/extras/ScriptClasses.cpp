// model/extras/ScriptClasses.cpp
//
// The eight script classes on SpiderMonkey 102. The engine has no class-wide property hooks,
// so every property is an accessor pair on the class's prototype, made from one template per
// (class, property) that hands the property's number to the class's read and write switch.
// A script object keeps its ScriptBinding in reserved slot 0; the binding's reference reads
// null once the geometry is deleted, and every operation on an unbound object does nothing.
#include "model/extras/ScriptClasses.h"

#include "model/extras/BooleanGeometry.h"
#include "model/extras/Geometry.h"
#include "model/extras/Shape.h"
#include "model/extras/SolidGeometry.h"

#include <js/Conversions.h>
#include <js/Object.h>
#include <js/PropertySpec.h>
#include <js/String.h>

#include <cstdint>
#include <sstream>

namespace VARNSDK {
namespace SHAPES {

namespace {

// The private data of every script object: the class tag and the bound geometry.
struct ScriptBinding {
    int32_t classTag;
    TrackedRef<Geometry> geometry;
};

// Class tags (4 is not used) and the property numbers of each class, in table order.
enum ClassTag : int32_t { LineTag = 0, CircleTag = 1, RectangleTag = 2, BoxTag = 3, CylinderTag = 5,
                          UnionTag = 6, IntersectionTag = 7, DifferenceTag = 8 };
enum LineProperty { LineX1, LineY1, LineX2, LineY2 };
enum CircleProperty { CircleCx, CircleCy, CircleRadius, CircleFilled };
enum RectangleProperty { RectangleCx, RectangleCy, RectangleHeight, RectangleWidth, RectangleFilled };
enum BoxProperty { BoxHeight, BoxWidth, BoxLength, BoxLocation, BoxOriginx, BoxOriginy, BoxOriginz };
enum CylinderProperty { CylinderHeight, CylinderRadius, CylinderLocation, CylinderOriginx, CylinderOriginy,
                        CylinderOriginz };

// The position of each class in the registration order (and in Roots::prototypes).
enum ClassIndex { LineIndex, CircleIndex, RectangleIndex, BoxIndex, CylinderIndex, UnionIndex,
                  IntersectionIndex, DifferenceIndex };

void finalizeBinding(JS::GCContext*, JSObject* object) {
    delete JS::GetMaybePtrFromReservedSlot<ScriptBinding>(object, 0);
}

// An integer-indexed property that the classes do not know reads 0 and takes no value.
bool resolveIndex(JSContext* cx, JS::HandleObject object, JS::HandleId id, bool* resolved) {
    *resolved = false;
    if (!id.isInt()) return true;
    JS::RootedValue zero(cx, JS::Int32Value(0));
    if (!JS_DefinePropertyById(cx, object, id, zero, JSPROP_READONLY)) return false;
    *resolved = true;
    return true;
}

// Finalizing frees the binding on the thread that owns the geometry references. The classes
// with properties answer unknown integer ids; the Boolean classes, which have none, do not.
constexpr JSClassOps kValueClassOps = {nullptr, nullptr, nullptr, nullptr, resolveIndex,
                                       nullptr, finalizeBinding, nullptr, nullptr, nullptr};
constexpr JSClassOps kBooleanClassOps = {nullptr, nullptr, nullptr, nullptr, nullptr,
                                         nullptr, finalizeBinding, nullptr, nullptr, nullptr};
constexpr uint32_t kScriptClassFlags = JSCLASS_HAS_RESERVED_SLOTS(1) | JSCLASS_FOREGROUND_FINALIZE;

const JSClass kClasses[kScriptClassCount] = {
    {"Line", kScriptClassFlags, &kValueClassOps, nullptr, nullptr, nullptr},
    {"Circle", kScriptClassFlags, &kValueClassOps, nullptr, nullptr, nullptr},
    {"Rectangle", kScriptClassFlags, &kValueClassOps, nullptr, nullptr, nullptr},
    {"Box", kScriptClassFlags, &kValueClassOps, nullptr, nullptr, nullptr},
    {"Cylinder", kScriptClassFlags, &kValueClassOps, nullptr, nullptr, nullptr},
    {"Union", kScriptClassFlags, &kBooleanClassOps, nullptr, nullptr, nullptr},
    {"Intersection", kScriptClassFlags, &kBooleanClassOps, nullptr, nullptr, nullptr},
    {"Difference", kScriptClassFlags, &kBooleanClassOps, nullptr, nullptr, nullptr},
};
const int32_t kClassTags[kScriptClassCount] = {LineTag, CircleTag, RectangleTag, BoxTag,
                                               CylinderTag, UnionTag, IntersectionTag, DifferenceTag};
const int kGeometryKinds[kScriptClassCount] = {LineKind, CircleKind, RectangleKind, BoxKind,
                                               CylinderKind, UnionKind, IntersectionKind, DifferenceKind};

// The binding of a script object of one of the eight classes; null for anything else.
ScriptBinding* bindingOf(JSObject* object) {
    for (const JSClass& scriptClass : kClasses)
        if (JS::GetClass(object) == &scriptClass) return JS::GetMaybePtrFromReservedSlot<ScriptBinding>(object, 0);
    return nullptr;
}

// The geometry bound to this of a call on the class at index; null when there is none.
Geometry* boundGeometry(const JS::CallArgs& args, int index) {
    if (!args.thisv().isObject()) return nullptr;
    JSObject* object = &args.thisv().toObject();
    if (JS::GetClass(object) != &kClasses[index]) return nullptr;
    ScriptBinding* binding = JS::GetMaybePtrFromReservedSlot<ScriptBinding>(object, 0);
    return binding ? binding->geometry.get() : nullptr;
}

// The Shape whose global is running the current script.
Shape* currentShape(JSContext* cx) {
    JSObject* global = JS::CurrentGlobalOrNull(cx);
    return global ? JS::GetMaybePtrFromReservedSlot<Shape>(global, 0) : nullptr;
}

// A script always reads one of the two names: any location but "xy" reads as "yz".
std::string locationText(int location) { return locationName(location == LocationXY ? LocationXY : LocationYZ); }

// "xy" gives 0, "yz" 1; any other text gives -1. False when the conversion raised.
bool toLocation(JSContext* cx, JS::HandleValue value, int& location) {
    JS::RootedString text(cx, JS::ToString(cx, value));
    if (!text) return false;
    JS::UniqueChars bytes = JS_EncodeStringToUTF8(cx, text);
    if (!bytes) return false;
    location = -1;
    locationFromName(bytes.get(), location);   // leaves -1 for any other text
    return true;
}

bool setString(JSContext* cx, const char* text, JS::MutableHandleValue result) {
    JSString* string = JS_NewStringCopyZ(cx, text);
    if (!string) return false;
    result.setString(string);
    return true;
}

// Reads property number property of the geometry of the class at index.
bool readProperty(JSContext* cx, Geometry& geometry, int index, int property, JS::MutableHandleValue result) {
    switch (index) {
    case LineIndex: {
        auto& line = static_cast<Line&>(geometry);
        const double fields[] = {line.x1, line.y1, line.x2, line.y2};
        result.setDouble(fields[property]);
        return true;
    }
    case CircleIndex: {
        auto& circle = static_cast<Circle&>(geometry);
        if (property == CircleFilled) {
            result.setBoolean(circle.filled);
            return true;
        }
        const double fields[] = {circle.cx, circle.cy, circle.radius};
        result.setDouble(fields[property]);
        return true;
    }
    case RectangleIndex: {
        auto& rectangle = static_cast<Rectangle&>(geometry);
        if (property == RectangleFilled) {
            result.setBoolean(rectangle.filled);
            return true;
        }
        const double fields[] = {rectangle.cx, rectangle.cy, rectangle.height, rectangle.width};
        result.setDouble(fields[property]);
        return true;
    }
    case BoxIndex: {
        auto& box = static_cast<Box&>(geometry);
        if (property == BoxLocation) return setString(cx, locationText(box.location).c_str(), result);
        const double fields[] = {box.height, box.width, box.length, 0, box.originx, box.originy, box.originz};
        result.setDouble(fields[property]);
        return true;
    }
    case CylinderIndex: {
        auto& cylinder = static_cast<Cylinder&>(geometry);
        if (property == CylinderLocation) return setString(cx, locationText(cylinder.location).c_str(), result);
        const double fields[] = {cylinder.height, cylinder.radius, 0, cylinder.originx, cylinder.originy,
                                 cylinder.originz};
        result.setDouble(fields[property]);
        return true;
    }
    }
    return true;
}

// Writes property number property: number is the assigned value as a double, flag its boolean
// value, location its "xy"/"yz" code (-1 for any other text, which changes nothing).
void writeProperty(Geometry& geometry, int index, int property, double number, bool flag, int location) {
    switch (index) {
    case LineIndex: {
        auto& line = static_cast<Line&>(geometry);
        double* fields[] = {&line.x1, &line.y1, &line.x2, &line.y2};
        *fields[property] = number;
        return;
    }
    case CircleIndex: {
        auto& circle = static_cast<Circle&>(geometry);
        if (property == CircleFilled) {
            circle.filled = flag;
            return;
        }
        double* fields[] = {&circle.cx, &circle.cy, &circle.radius};
        *fields[property] = number;
        return;
    }
    case RectangleIndex: {
        auto& rectangle = static_cast<Rectangle&>(geometry);
        if (property == RectangleFilled) {
            rectangle.filled = flag;
            return;
        }
        double* fields[] = {&rectangle.cx, &rectangle.cy, &rectangle.height, &rectangle.width};
        *fields[property] = number;
        return;
    }
    case BoxIndex: {
        auto& box = static_cast<Box&>(geometry);
        if (property == BoxLocation) {
            if (location >= 0) box.location = location;
            return;
        }
        double* fields[] = {&box.height, &box.width, &box.length, nullptr, &box.originx, &box.originy, &box.originz};
        *fields[property] = number;
        return;
    }
    case CylinderIndex: {
        auto& cylinder = static_cast<Cylinder&>(geometry);
        if (property == CylinderLocation) {
            if (location >= 0) cylinder.location = location;
            return;
        }
        double* fields[] = {&cylinder.height, &cylinder.radius, nullptr, &cylinder.originx, &cylinder.originy,
                            &cylinder.originz};
        *fields[property] = number;
        return;
    }
    }
}

bool isLocationProperty(int index, int property) {
    return (index == BoxIndex && property == BoxLocation) || (index == CylinderIndex && property == CylinderLocation);
}

template <int Index, int Property>
bool getProperty(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    Geometry* geometry = boundGeometry(args, Index);
    return geometry ? readProperty(cx, *geometry, Index, Property, args.rval()) : true;
}

template <int Index, int Property>
bool setProperty(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    // The conversions may run script (valueOf, toString) that deletes the geometry, so the
    // binding is looked at only after them.
    double number = 0;
    int location = -1;
    if (isLocationProperty(Index, Property)) {
        if (!toLocation(cx, args.get(0), location)) return false;
    } else if (!JS::ToNumber(cx, args.get(0), &number)) {
        return false;
    }
    const bool flag = JS::ToBoolean(args.get(0));
    if (Geometry* geometry = boundGeometry(args, Index)) writeProperty(*geometry, Index, Property, number, flag, location);
    return true;
}

#define KELO_SCRIPT_PROPERTY(index, name, property) \
    JS_PSGS(name, (getProperty<index, property>), (setProperty<index, property>), JSPROP_ENUMERATE)

const JSPropertySpec kLineProperties[] = {
    KELO_SCRIPT_PROPERTY(LineIndex, "x1", LineX1), KELO_SCRIPT_PROPERTY(LineIndex, "y1", LineY1),
    KELO_SCRIPT_PROPERTY(LineIndex, "x2", LineX2), KELO_SCRIPT_PROPERTY(LineIndex, "y2", LineY2), JS_PS_END};
const JSPropertySpec kCircleProperties[] = {
    KELO_SCRIPT_PROPERTY(CircleIndex, "cx", CircleCx), KELO_SCRIPT_PROPERTY(CircleIndex, "cy", CircleCy),
    KELO_SCRIPT_PROPERTY(CircleIndex, "radius", CircleRadius),
    KELO_SCRIPT_PROPERTY(CircleIndex, "filled", CircleFilled), JS_PS_END};
const JSPropertySpec kRectangleProperties[] = {
    KELO_SCRIPT_PROPERTY(RectangleIndex, "cx", RectangleCx), KELO_SCRIPT_PROPERTY(RectangleIndex, "cy", RectangleCy),
    KELO_SCRIPT_PROPERTY(RectangleIndex, "height", RectangleHeight),
    KELO_SCRIPT_PROPERTY(RectangleIndex, "width", RectangleWidth),
    KELO_SCRIPT_PROPERTY(RectangleIndex, "filled", RectangleFilled), JS_PS_END};
const JSPropertySpec kBoxProperties[] = {
    KELO_SCRIPT_PROPERTY(BoxIndex, "height", BoxHeight), KELO_SCRIPT_PROPERTY(BoxIndex, "width", BoxWidth),
    KELO_SCRIPT_PROPERTY(BoxIndex, "length", BoxLength), KELO_SCRIPT_PROPERTY(BoxIndex, "location", BoxLocation),
    KELO_SCRIPT_PROPERTY(BoxIndex, "originx", BoxOriginx), KELO_SCRIPT_PROPERTY(BoxIndex, "originy", BoxOriginy),
    KELO_SCRIPT_PROPERTY(BoxIndex, "originz", BoxOriginz), JS_PS_END};
const JSPropertySpec kCylinderProperties[] = {
    KELO_SCRIPT_PROPERTY(CylinderIndex, "height", CylinderHeight),
    KELO_SCRIPT_PROPERTY(CylinderIndex, "radius", CylinderRadius),
    KELO_SCRIPT_PROPERTY(CylinderIndex, "location", CylinderLocation),
    KELO_SCRIPT_PROPERTY(CylinderIndex, "originx", CylinderOriginx),
    KELO_SCRIPT_PROPERTY(CylinderIndex, "originy", CylinderOriginy),
    KELO_SCRIPT_PROPERTY(CylinderIndex, "originz", CylinderOriginz), JS_PS_END};
const JSPropertySpec kNoProperties[] = {JS_PS_END};

#undef KELO_SCRIPT_PROPERTY

// "dump": the bound geometry prints its one line on the standard output.
template <int Index>
bool dump(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    Geometry* geometry = boundGeometry(args, Index);
    if (!geometry) return true;
    std::ostringstream line;
    geometry->print(line);
    return writeScriptOutput(cx, line.str());
}

// "clear": deletes every geometry the script made; those read from the file stay.
bool clear(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    if (Shape* shape = currentShape(cx)) shape->clearScriptGeometries();
    return true;
}

const JSFunctionSpec kGlobalFunctions[] = {JS_FN("clear", clear, 0, 0), JS_FS_END};

// The declared argument counts, and how many leading arguments are numbers.
const unsigned kDeclaredArguments[kScriptClassCount] = {4, 4, 5, 7, 6, 2, 2, 2};
const unsigned kNumberArguments[kScriptClassCount] = {4, 3, 4, 6, 5, 0, 0, 0};

// The converted arguments of a constructor call.
struct ConstructorValues {
    double numbers[6] = {};
    bool filled = false;
    int location = 0;   // "xy" also when the location argument is missing or another text
    TrackedRef<Geometry> operands[2];
};

bool convertArguments(JSContext* cx, const JS::CallArgs& args, int index, ConstructorValues& values) {
    for (unsigned i = 0; i < kNumberArguments[index] && i < args.length(); ++i)
        if (!JS::ToNumber(cx, args[i], &values.numbers[i])) return false;
    const unsigned extra = kNumberArguments[index];   // the position of "filled" or the location
    if ((index == CircleIndex || index == RectangleIndex) && args.length() == extra + 1)
        values.filled = JS::ToBoolean(args[extra]);
    if ((index == BoxIndex || index == CylinderIndex) && args.length() > extra) {
        int location = -1;
        if (!toLocation(cx, args[extra], location)) return false;
        if (location >= 0) values.location = location;
    }
    return true;
}

// A Boolean operand: the geometry bound to a script object of any class but "Rectangle".
void takeOperands(const JS::CallArgs& args, ConstructorValues& values) {
    for (unsigned i = 0; i < 2 && i < args.length(); ++i) {
        if (!args[i].isObject()) continue;
        JSObject* object = &args[i].toObject();
        if (JS::GetClass(object) == &kClasses[RectangleIndex]) continue;
        if (ScriptBinding* binding = bindingOf(object)) values.operands[i].assign(binding->geometry);
    }
}

// A geometry of the class at index made from the converted values, flagged createdByScript.
TrackedRef<Geometry> makeGeometry(Shape& shape, int index, const ConstructorValues& values) {
    const double* n = values.numbers;
    TrackedRef<Geometry> made;
    switch (index) {
    case LineIndex: made = shape.addLine("", true, n[0], n[1], n[2], n[3]); break;
    case CircleIndex: made = shape.addCircle("", values.filled, true, n[0], n[1], n[2]); break;
    case RectangleIndex: made = shape.addRectangle("", values.filled, true, n[0], n[1], n[2], n[3]); break;
    case BoxIndex: made = shape.addBox("", values.location, true, n[0], n[1], n[2], n[3], n[4], n[5]); break;
    case CylinderIndex: made = shape.addCylinder("", values.location, true, n[0], n[1], n[2], n[3], n[4]); break;
    case UnionIndex: made = shape.addUnion("", values.operands[0], values.operands[1], true); break;
    case IntersectionIndex: made = shape.addIntersection("", values.operands[0], values.operands[1], true); break;
    case DifferenceIndex: made = shape.addDifference("", values.operands[0], values.operands[1], true); break;
    }
    return made;
}

template <int Index>
bool construct(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    // Called as a function, the class would have no object of its own to bind.
    if (!args.isConstructing()) {
        JS_ReportErrorASCII(cx, "%s must be called with new", kClasses[Index].name);
        return false;
    }
    // Everything that may run script comes first; after it the Shape's list is only read.
    ConstructorValues values;
    if (!convertArguments(cx, args, Index, values)) return false;
    JS::RootedObject object(cx, JS_NewObjectForConstructor(cx, &kClasses[Index], args));
    if (!object) return false;
    takeOperands(args, values);
    Shape* shape = currentShape(cx);
    if (!shape) {
        JS_ReportErrorASCII(cx, "%s: no shape to hold the geometry", kClasses[Index].name);
        return false;
    }
    TrackedRef<Geometry> geometry = shape->getCurrentGeometry();
    if (!geometry || geometry->getKind() != kGeometryKinds[Index]) geometry = makeGeometry(*shape, Index, values);
    auto* binding = new ScriptBinding{kClassTags[Index], TrackedRef<Geometry>()};
    binding->geometry.assign(geometry);
    JS::SetReservedSlot(object, 0, JS::PrivateValue(binding));
    args.rval().setObject(*object);
    return true;
}

struct ClassEntry {
    JSNative constructor;
    const JSPropertySpec* properties;
    const JSFunctionSpec* functions;
};

const JSFunctionSpec kDump[kScriptClassCount][2] = {
    {JS_FN("dump", dump<LineIndex>, 0, 0), JS_FS_END},      {JS_FN("dump", dump<CircleIndex>, 0, 0), JS_FS_END},
    {JS_FN("dump", dump<RectangleIndex>, 0, 0), JS_FS_END}, {JS_FN("dump", dump<BoxIndex>, 0, 0), JS_FS_END},
    {JS_FN("dump", dump<CylinderIndex>, 0, 0), JS_FS_END},  {JS_FN("dump", dump<UnionIndex>, 0, 0), JS_FS_END},
    {JS_FN("dump", dump<IntersectionIndex>, 0, 0), JS_FS_END},
    {JS_FN("dump", dump<DifferenceIndex>, 0, 0), JS_FS_END},
};

const ClassEntry kEntries[kScriptClassCount] = {
    {construct<LineIndex>, kLineProperties, kDump[LineIndex]},
    {construct<CircleIndex>, kCircleProperties, kDump[CircleIndex]},
    {construct<RectangleIndex>, kRectangleProperties, kDump[RectangleIndex]},
    {construct<BoxIndex>, kBoxProperties, kDump[BoxIndex]},
    {construct<CylinderIndex>, kCylinderProperties, kDump[CylinderIndex]},
    {construct<UnionIndex>, kNoProperties, kDump[UnionIndex]},
    {construct<IntersectionIndex>, kNoProperties, kDump[IntersectionIndex]},
    {construct<DifferenceIndex>, kNoProperties, kDump[DifferenceIndex]},
};

}  // namespace

bool defineScriptClasses(JSContext* cx, JS::HandleObject global,
                         JS::PersistentRootedObject (&prototypes)[kScriptClassCount]) {
    if (!JS_DefineFunctions(cx, global, kGlobalFunctions)) return false;
    for (int i = 0; i < kScriptClassCount; ++i) {
        JSObject* prototype = JS_InitClass(cx, global, nullptr, &kClasses[i], kEntries[i].constructor,
                                           kDeclaredArguments[i], kEntries[i].properties, kEntries[i].functions,
                                           nullptr, nullptr);
        if (!prototype) return false;
        prototypes[i] = prototype;
    }
    return true;
}

int scriptClassIndex(const std::string& className) {
    for (int i = 0; i < kScriptClassCount; ++i)
        if (className == kClasses[i].name) return i;
    return -1;
}

bool constructScriptObject(JSContext* cx, JS::HandleObject prototype, JS::MutableHandleObject object) {
    JS::RootedObject constructor(cx, JS_GetConstructor(cx, prototype));
    if (!constructor) return false;
    JS::RootedValue constructorValue(cx, JS::ObjectValue(*constructor));
    return JS::Construct(cx, constructorValue, JS::HandleValueArray::empty(), object);
}

}  // namespace SHAPES
}  // namespace VARNSDK
