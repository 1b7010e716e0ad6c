// tests/model/extras/TeardownTest.cpp
//
// Containers with many children: deleting them, or clearing what a script made, costs time
// linear in the number of children. Each child took its entry out of a list it searched whole,
// so a teardown of n children walked n * n / 2 entries: 5e9 for the 100,000 used here, tens of
// seconds, against 1e5 steps now. Each case runs in a child process bounded far above the
// latter and far below the former.
#include "model/ComponentSpace.h"
#include "model/ComponentSpaceManager.h"
#include "model/Mechanism.h"
#include "model/extras/Animations.h"
#include "model/extras/Geometry.h"
#include "model/extras/Shape.h"
#include "model/extras/ShapeManager.h"
#include "support/BoundedChild.h"

#include <gtest/gtest.h>

using namespace VARNSDK;

namespace {

constexpr int kChildren = 100000;
// Processor seconds a case may take in its child process: the linear teardown needs a small
// fraction of one second (also under the sanitizers), the quadratic one tens of seconds.
constexpr rlim_t kProcessorSecondsBound = 10;

// A Shape of the Mechanism's manager holding kChildren lines; made by the script when scripted.
TrackedRef<SHAPES::Shape> shapeWithLines(Mechanism& mechanism, bool scripted) {
    TrackedRef<SHAPES::Shape> shape = mechanism.obtainShapeManager()->createShape("s", 1.0);
    shape->addLine("kept", false, 0, 0, 1, 1);
    for (int i = 0; i < kChildren; ++i) shape->addLine("", scripted, i, 0, i, 1);
    return shape;
}

// What each case does to a fresh Mechanism; 0 when the outcome is right.
int deleteAnimationFrames(Mechanism& mechanism) {
    TrackedRef<ANIMATIONS::Animation> animation = mechanism.obtainAnimationManager()->addAnimation("a", 1, 0);
    for (int i = 0; i < kChildren; ++i) animation->addFrame();
    OwnerPtr<ANIMATIONS::Animation>(animation).reset();
    RefList<ANIMATIONS::Animation> left;
    mechanism.obtainAnimationManager()->getAnimations(left);
    return left.empty() ? 0 : 1;
}

int deleteComponentSpaces(Mechanism& mechanism) {
    TrackedRef<COMPONENTSPACES::ComponentSpaceManager> manager = mechanism.obtainComponentSpaceManager();
    for (int i = 0; i < kChildren; ++i) manager->createComponentSpace("");
    OwnerPtr<COMPONENTSPACES::ComponentSpaceManager>(manager).reset();
    return mechanism.hasComponentSpaceManager() ? 1 : 0;
}

int deleteShapeGeometries(Mechanism& mechanism) {
    OwnerPtr<SHAPES::Shape>(shapeWithLines(mechanism, false)).reset();
    RefList<SHAPES::Shape> left;
    mechanism.obtainShapeManager()->getShapes(left);
    return left.empty() ? 0 : 1;
}

int clearScriptGeometries(Mechanism& mechanism) {
    TrackedRef<SHAPES::Shape> shape = shapeWithLines(mechanism, true);
    shape->clearScriptGeometries();
    RefList<SHAPES::Geometry> left;
    shape->getGeometries(left);
    return left.size() == 1 && left.front()->getId() == "kept" ? 0 : 1;
}

struct TeardownCase {
    const char* name;
    int (*run)(Mechanism&);
};
void PrintTo(const TeardownCase& c, std::ostream* out) { *out << c.name; }
const TeardownCase kTeardownCases[] = {
    {"animation_frames", &deleteAnimationFrames},
    {"component_spaces", &deleteComponentSpaces},
    {"shape_geometries", &deleteShapeGeometries},
    {"geometries_cleared_by_script", &clearScriptGeometries},
};

class TeardownTest : public ::testing::TestWithParam<TeardownCase> {};

TEST_P(TeardownTest, ManyChildrenGoWithinTheProcessorBound) {
    const kelo::test::ChildOutcome outcome =
        kelo::test::runBoundedChild(RLIMIT_CPU, kProcessorSecondsBound, [] {
            Mechanism mechanism("m");
            return GetParam().run(mechanism);
        });
    EXPECT_TRUE(outcome.exited && outcome.code == 0) << outcome.describe();
}

INSTANTIATE_TEST_SUITE_P(Table, TeardownTest, ::testing::ValuesIn(kTeardownCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
