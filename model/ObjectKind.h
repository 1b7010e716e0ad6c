// model/ObjectKind.h
//
// ObjectKind: the kind code every model object carries, numbered from 0 within each namespace.
// A code means something only together with its namespace. The component space keeps its
// lists grouped by these codes, so the COMPONENTSPACES order (elements, then couplings, then
// connections) is fixed, not a tuning knob.
#pragma once

namespace VARNSDK {

enum ObjectKind : int {
    MetaObjectKind = 0,
    MechanismKind = 1,
};

namespace COMPONENTSPACES {
enum ObjectKind : int {
    ComponentSpaceManagerKind = 0,
    ComponentSpaceKind = 1,
    PositionKind = 2,
    ScalarKind = 3,
    ConnectionKind = 4,
    CouplingKind = 5,
    ElementKind = 6,
    LineSegElementKind = 7,
    PointKind = 8,
    ElementPointKind = 9,
    CouplingPointKind = 10,
    ParamKind = 11,
    LineKind = 12,
    ElementLineKind = 13,
    CouplingLineKind = 14,
    BarKind = 15,
    WheelKind = 16,
    CamdiscKind = 17,
    LinearDriverKind = 18,
    SpringKind = 19,
    ForceArrowKind = 20,
    PointRepresentationKind = 21,
    SwivelJointKind = 22,
    SlidingJointKind = 23,
    RigidJointKind = 24,
    PointBarStopperKind = 25,
    PointConnectionKind = 26,
    LineConnectionKind = 27,
    WheelConnectionKind = 28,
    GearRackConnectionKind = 29,
    CouplingConnectionKind = 30,
    CamConnectionKind = 31,

    // The ranges of the three grouped lists of a component space.
    FirstElementKind = BarKind,
    LastElementKind = PointRepresentationKind,
    FirstCouplingKind = SwivelJointKind,
    LastCouplingKind = RigidJointKind,
    FirstConnectionKind = PointBarStopperKind,
    LastConnectionKind = CamConnectionKind,
};
}  // namespace COMPONENTSPACES

namespace SHAPES {
enum ObjectKind : int {
    ShapeManagerKind = 0,
    ShapeKind = 1,
    GeometryKind = 2,
    LineKind = 3,
    CircleKind = 4,
    RectangleKind = 5,
    CylinderKind = 6,
    BoxKind = 7,
    MeshKind = 8,
    UnionKind = 9,
    IntersectionKind = 10,
    DifferenceKind = 11,
};
}  // namespace SHAPES

namespace ANIMATIONS {
enum ObjectKind : int {
    AnimationManagerKind = 0,
    AnimationKind = 1,
    FrameKind = 2,
    PositionKind = 3,
    ScalarKind = 4,
};
}  // namespace ANIMATIONS

namespace SIMULATIONS {
enum ObjectKind : int {
    SimulationManagerKind = 0,
    SimulationKind = 1,
    GeneratorKind = 2,
    ScalarGeneratorKind = 3,
    PositionGeneratorKind = 4,
};
}  // namespace SIMULATIONS

namespace PHYSICS {
enum ObjectKind : int {
    PhysicManagerKind = 0,
    MaterialKind = 1,
};
}  // namespace PHYSICS

namespace SOURCEDESCRIPTION {
enum ObjectKind : int {
    SourceDescriptionManagerKind = 0,
    CommentKind = 1,
};
}  // namespace SOURCEDESCRIPTION

}  // namespace VARNSDK
