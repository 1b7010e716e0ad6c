// tests/symbols/KinematicsTest.cpp
//
// Kinematics: the plane helpers, the chunked record store and its cursors, the derived values
// of three samples against closed forms (straight line, circle), the time base, shown flags and
// labels, drawing of trails, arrows and the diagram, printing, and the document's recording pass.
#include "elements/Kinematics.h"

#include "drawing/DrawAssistant.h"
#include "drawing/RecordingDrawAssistant.h"
#include "elements/CAgetPointData.h"
#include "elements/KinematicsObserver.h"
#include "elements/SimpleBar.h"
#include "elements/SymbolPoint.h"
#include "network/cnContext.h"
#include "symbols/SymbolManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using kelo::test::RecordingDrawAssistant;

constexpr double kPiTest = 3.14159265358979323846;
// Closed forms are evaluated in a different order than the recorder's: agree to round-off.
constexpr double kTol = 1e-9;

// A label that records what it prints into a shared log.
class RecordingLabel : public DATextLabel {
public:
    explicit RecordingLabel(std::vector<std::string>* log) : log_(log) {}
    void printNumber(double value, double x, double y, int colour, int) override {
        log_->push_back(kelo::test::fmtCall("printNumber", {value, x, y, double(colour)}));
    }

private:
    std::vector<std::string>* log_;
};

// A canvas whose labels record their prints and that counts labels handed out and back.
class LabelCanvas : public RecordingDrawAssistant {
public:
    std::vector<std::string> printed;
    int taken = 0;
    int returned = 0;

    DATextLabel* getTextLabel() override {
        ++taken;
        return RecordingDrawAssistant::getTextLabel();
    }
    void returnTextLabel(DATextLabel* label) override {
        ++returned;
        RecordingDrawAssistant::returnTextLabel(label);
    }
    DATextLabel* newTextLabel() override { return new RecordingLabel(&printed); }
};

class FakeDiagram : public KinematicsDiagram {
public:
    bool shown = false;
    CAgetPointData* bound = nullptr;
    bool withCanvas = true;
    LabelCanvas canvas;
    LabelCanvas labels;

    bool isShown() const override { return shown; }
    void show(bool on) override { shown = on; }
    void bindPoint(CAgetPointData* point) override { bound = point; }
    DrawAssistant* drawAssistant() const override { return withCanvas ? const_cast<LabelCanvas*>(&canvas) : nullptr; }
    DrawAssistant* labelSource() const override { return const_cast<LabelCanvas*>(&labels); }
};

class FakeObserver : public KinematicsObserver {
public:
    std::vector<std::unique_ptr<FakeDiagram>> made;
    std::vector<KinematicsDiagram*> destroyed;
    int recorded = 0;

    KinematicsDiagram* createDiagram(CAgetPointData*) override {
        made.push_back(std::make_unique<FakeDiagram>());
        return made.back().get();
    }
    void destroyDiagram(KinematicsDiagram* diagram) override { destroyed.push_back(diagram); }
    void kinematicsRecorded() override { ++recorded; }
};

// The point side of a recorder, without the element classes. The recorder is the last member,
// so it goes first and can still ask its point while it is destroyed.
class FakePoint : public CAgetPointData {
public:
    bool reference = false;
    bool circles = true;
    DrawAssistant* canvas = nullptr;
    KinematicsObserver* observer = nullptr;
    Kinematics kin;

    FakePoint() { kin.setPoint(this); }
    bool isReferencePoint() const override { return reference; }
    double kinematicsSetting() const override { return 0.0; }
    const char* pointName() const override { return "fake"; }
    void position(double& x, double& y) const override { x = y = 0.0; }
    Kinematics* kinematics() override { return &kin; }
    DrawAssistant* drawAssistant() const override { return canvas; }
    KinematicsObserver* kinematicsObserver() const override { return observer; }
    bool showPathCircles() const override { return circles; }
};

// Resets the process-wide state every recorder shares: fixed steps, time 0, no time-base point.
class KinematicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Kinematics::setFixedTimeSteps();
        Kinematics::setTime(0.0);
        Kinematics::setTimeBasePoint(nullptr);
    }
    void TearDown() override { SetUp(); }
};

// The i-th of evenly spaced points on a circle: angle start + i * step (negative step:
// clockwise).
point onCircle(double cx, double cy, double r, double start, double step, int i) {
    const double a = start + i * step;
    return point(cx + r * std::cos(a), cy + r * std::sin(a), 0.0);
}

void add(Kinematics& kin, const point& p, double value = 0.0) { kin.addSample(p.x(), p.y(), 0.0, value); }

CAptCursor recordAt(const Kinematics& kin, int index) {
    CAptCursor c = kin.firstCursor();
    for (int i = 0; i < index; ++i) c.forward();
    return c;
}

// ---------------------------------------------------------------- plane helpers

TEST(KinematicsGeometry, LineIntersectionHandlesCrossingCoincidentAndParallelLines) {
    const point crossing = intersectLines(point(0, 0), point(1, 1), point(2, 0), point(-1, 1));
    EXPECT_NEAR(crossing.x(), 1.0, kTol);
    EXPECT_NEAR(crossing.y(), 1.0, kTol);
    // Same start point: that point, even for parallel directions.
    const point same = intersectLines(point(3, 4), point(1, 0), point(3, 4), point(1, 0));
    EXPECT_EQ(same.x(), 3.0);
    EXPECT_EQ(same.y(), 4.0);
    // Parallel: the first point moved 1e20 times its direction, finite.
    const point parallel = intersectLines(point(1, 2), point(0, 1), point(5, 0), point(0, 2));
    EXPECT_EQ(parallel.x(), 1.0);
    EXPECT_EQ(parallel.y(), 2.0 + kInfiniteRadius);
}

TEST(KinematicsGeometry, CircumcircleOfRightTriangleAndOfCollinearPoints) {
    // A right angle at b: the centre is the midpoint of the hypotenuse ac.
    const point a(0, 0), b(4, 0), c(4, 3);
    const point centre = circumcentre(a, b, c);
    EXPECT_NEAR(centre.x(), 2.0, kTol);
    EXPECT_NEAR(centre.y(), 1.5, kTol);
    EXPECT_NEAR(circumradius(a, b, c), 2.5, kTol);
    EXPECT_EQ(circumradius(point(0, 0), point(1, 1), point(3, 3)), kInfiniteRadius);
}

TEST(KinematicsGeometry, VertexAngleAndArcLength) {
    EXPECT_NEAR(vertexAngle(point(1, 1), point(3, 1), point(1, 5)), kPiTest / 2, kTol);
    EXPECT_NEAR(vertexAngle(point(0, 0), point(1, 0), point(-2, 0)), kPiTest, kTol);
    EXPECT_EQ(vertexAngle(point(1, 1), point(1, 1), point(1, 5)), 0.0);
    // Quarter circle of radius 2 about (1, 0); on a straight path the chord.
    EXPECT_NEAR(arcLength(point(3, 0), point(1, 2), point(1, 0), 2.0), kPiTest, kTol);
    EXPECT_NEAR(arcLength(point(0, 0), point(3, 4), point(), kInfiniteRadius), 5.0, kTol);
}

// ---------------------------------------------------------------- record store

TEST(CAptDataBuff, The201stRecordOpensASecondChunkAndCursorsCrossTheBoundary) {
    CAptDataBuff buff;
    CAptCursor last;
    for (int i = 0; i < 201; ++i) {
        last = buff.append();
        last.record().values[KV_x] = i;
    }
    EXPECT_EQ(buff.chunkCount(), 2);
    EXPECT_EQ(buff.recordCount(), 201);
    ASSERT_TRUE(last.isValid());
    EXPECT_EQ(last.index, 0);
    EXPECT_NE(last.chunk, buff.firstRecord().chunk);

    CAptCursor back = last;
    back.backward();
    ASSERT_TRUE(back.isValid());
    EXPECT_EQ(back.chunk, buff.firstRecord().chunk);
    EXPECT_EQ(back.index, 199);
    EXPECT_EQ(back.value(KV_x), 199.0);
    back.forward();
    EXPECT_EQ(back, last);
    back.forward();
    EXPECT_FALSE(back.isValid());

    CAptCursor first = buff.firstRecord();
    first.backward();
    EXPECT_FALSE(first.isValid());
    EXPECT_EQ(first.index, -1);
}

// Clearing used to leave the first chunk linked to the freed chunks, so the next append wrote
// into freed memory; under ASan this fails loudly.
TEST(CAptDataBuff, ClearThen201AppendsReusesTheFirstChunkAndGrowsAgain) {
    CAptDataBuff buff;
    for (int i = 0; i < 450; ++i) buff.append();
    EXPECT_EQ(buff.chunkCount(), 3);
    buff.clear();
    EXPECT_EQ(buff.chunkCount(), 1);
    EXPECT_EQ(buff.recordCount(), 0);
    EXPECT_FALSE(buff.firstRecord().isValid());

    CAptCursor c;
    for (int i = 0; i < 201; ++i) {
        c = buff.append();
        if (i < 200) {
            EXPECT_EQ(c.chunk, buff.firstRecord().chunk);
        }
    }
    EXPECT_EQ(buff.chunkCount(), 2);
    EXPECT_EQ(buff.recordCount(), 201);
    CAptCursor back = c;
    back.backward();
    EXPECT_EQ(back.chunk, buff.firstRecord().chunk);
    EXPECT_EQ(back.index, 199);
}

// ---------------------------------------------------------------- derived values

// Three unequal steps on the x axis: s = chords (arc factor 1), v = s / T, at from the step
// speeds, no curvature; the centre of curvature is the finite far point, never NaN (the radius
// used to be IEEE infinity, giving 0 * inf in one coordinate).
TEST_F(KinematicsTest, StraightSamplesHaveNoCurvatureAndAFiniteCentre) {
    FakePoint p;
    add(p.kin, point(0, 0));
    add(p.kin, point(1, 0));
    add(p.kin, point(3, 0));
    const CAptCursor b = recordAt(p.kin, 1);
    EXPECT_EQ(b.value(KV_curvature), 0.0);
    EXPECT_EQ(b.value(KV_normalAcc), 0.0);
    EXPECT_EQ(b.value(KV_turningAngle), 0.0);
    EXPECT_NEAR(b.value(KV_pathLength), 3.0, kTol);
    EXPECT_NEAR(b.value(KV_speed), 3.0 / 0.1, kTol);
    // sp1 = 1 / 0.05, sp2 = 2 / 0.05: at = 2 (40 - 20) / 0.1.
    EXPECT_NEAR(b.value(KV_tangentialAcc), 400.0, 1e-6);
    EXPECT_NEAR(b.value(KV_acceleration), 400.0, 1e-6);
    EXPECT_NEAR(b.value(KV_tipX), 1.0 + 30.0, kTol);
    EXPECT_NEAR(b.value(KV_tipY), 0.0, kTol);
    EXPECT_TRUE(std::isfinite(b.value(KV_centreX)));
    EXPECT_TRUE(std::isfinite(b.value(KV_centreY)));
    EXPECT_EQ(b.value(KV_centreX), 1.0);
}

struct CircleCase {
    const char* name;
    double cx, cy, r;
    double start, step;   // radians; negative step travels clockwise
};

const CircleCase kCircleCases[] = {
    {"unit_clockwise", 0, 0, 1, kPiTest / 2 + 0.3, -0.3},
    {"unit_counter_clockwise", 0, 0, 1, 0.1, 0.3},
    {"offset_radius_2_5", 3, -2, 2.5, 1.0, -0.2},
    {"large_steps", -1, 4, 0.5, 2.0, 1.0},
};

class KinematicsCircleTest : public KinematicsTest, public ::testing::WithParamInterface<CircleCase> {};

// Evenly spaced samples at constant speed: the tangent at the middle sample is exact, so
// R = r, the centre of curvature is the circle's centre on whichever side the path turns, the
// turning angle is the step angle, the path length is the arc r * 2 * step (not a chord scaled
// by a factor linear in the turn), v = s / T, an = v^2 / r and at = 0.
TEST_P(KinematicsCircleTest, MatchesTheClosedForms) {
    const CircleCase& k = GetParam();
    FakePoint p;
    for (int i = 0; i < 3; ++i) add(p.kin, onCircle(k.cx, k.cy, k.r, k.start, k.step, i));
    const CAptCursor b = recordAt(p.kin, 1);

    const double step = std::fabs(k.step);
    const double arc = k.r * 2 * step;
    const double v = arc / 0.1;
    EXPECT_NEAR(b.value(KV_curvature), 1 / k.r, kTol);
    EXPECT_NEAR(b.value(KV_centreX), k.cx, kTol);
    EXPECT_NEAR(b.value(KV_centreY), k.cy, kTol);
    EXPECT_NEAR(b.value(KV_turningAngle), step, kTol);
    EXPECT_NEAR(b.value(KV_pathLength), arc, kTol);
    EXPECT_NEAR(b.value(KV_speed), v, 1e-7);
    EXPECT_NEAR(b.value(KV_normalAcc), v * v / k.r, 1e-6);
    EXPECT_NEAR(b.value(KV_tangentialAcc), 0.0, 1e-6);
    EXPECT_NEAR(b.value(KV_acceleration), v * v / k.r, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Table, KinematicsCircleTest, ::testing::ValuesIn(kCircleCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KinematicsTest, CoincidingSamplesLeaveTheRecordUnchanged) {
    FakePoint p;
    add(p.kin, point(2, 2));
    CAptCursor c = recordAt(p.kin, 0);
    c.record().values[KV_speed] = 7.0;
    add(p.kin, point(2.00005, 2));
    EXPECT_EQ(c.value(KV_speed), 7.0);
    // The new record starts as an estimate copied from the one before.
    EXPECT_EQ(recordAt(p.kin, 1).value(KV_speed), 7.0);
    EXPECT_EQ(recordAt(p.kin, 1).value(KV_x), 2.00005);
}

TEST_F(KinematicsTest, WithoutTimeBaseEverySampleHasTheSameTimeAndSpeedIsSOverTheFixedStep) {
    FakePoint p;
    Kinematics::setTime(1.5);
    for (int i = 0; i < 4; ++i) add(p.kin, point(0.5 * i, 0), i);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(recordAt(p.kin, i).value(KV_time), 1.5);
        EXPECT_EQ(recordAt(p.kin, i).value(KV_sampleValue), double(i));
    }
    EXPECT_NEAR(recordAt(p.kin, 2).value(KV_speed), 1.0 / 0.1, kTol);
    EXPECT_EQ(p.kin.sampleCount(), 4);
}

// After a clear the path goes on: the first new record is derived with the sample before the
// clear, so three samples on a circle split by a clear still give the circle's curvature.
TEST_F(KinematicsTest, ClearKeepsThePreviousPositionsAndSampleCount) {
    FakePoint p;
    for (int i = 0; i < 2; ++i) add(p.kin, onCircle(0, 0, 2, 0, 0.4, i));
    p.kin.clear();
    EXPECT_FALSE(p.kin.currentCursor().isValid());
    EXPECT_EQ(p.kin.sampleCount(), 2);
    add(p.kin, onCircle(0, 0, 2, 0, 0.4, 2));
    add(p.kin, onCircle(0, 0, 2, 0, 0.4, 3));
    EXPECT_EQ(p.kin.recordCount(), 2);
    EXPECT_NEAR(recordAt(p.kin, 0).value(KV_curvature), 0.5, kTol);
}

// 201 samples, a clear, 201 more: the second chunk is freed and made again (clean under ASan).
TEST_F(KinematicsTest, ClearThen201SamplesRunsClean) {
    FakePoint p;
    for (int i = 0; i < 201; ++i) add(p.kin, onCircle(0, 0, 1, 0, 0.01, i));
    EXPECT_EQ(p.kin.chunkCount(), 2);
    p.kin.clear();
    for (int i = 201; i < 402; ++i) add(p.kin, onCircle(0, 0, 1, 0, 0.01, i));
    EXPECT_EQ(p.kin.chunkCount(), 2);
    EXPECT_EQ(p.kin.recordCount(), 201);
    EXPECT_NEAR(recordAt(p.kin, 150).value(KV_curvature), 1.0, 1e-6);
    CAptCursor back = p.kin.currentCursor();
    back.backward();
    EXPECT_EQ(back.chunk, p.kin.firstCursor().chunk);
    EXPECT_EQ(back.index, 199);
}

// ---------------------------------------------------------------- time base

// The time-base point moves at speed 2 on a straight line with unit steps: each step takes 0.5,
// the time advances by the first step of every sample after the second.
TEST_F(KinematicsTest, TimeBasePointSetsTheStepsFromItsPathSpeed) {
    FakePoint base;
    base.reference = true;
    base.kin.makeTimeBase(2.0);
    EXPECT_TRUE(base.kin.isTimeBase());
    for (int i = 0; i < 4; ++i) add(base.kin, point(i, 0));
    EXPECT_NEAR(Kinematics::timeStep(), 1.0, kTol);
    EXPECT_NEAR(Kinematics::firstTimeStep(), 0.5, kTol);
    EXPECT_NEAR(Kinematics::secondTimeStep(), 0.5, kTol);
    EXPECT_NEAR(recordAt(base.kin, 3).value(KV_time), 1.0, kTol);
    EXPECT_NEAR(recordAt(base.kin, 2).value(KV_speed), 2.0, kTol);

    // Another recorder of the same pass uses those steps.
    FakePoint other;
    for (int i = 0; i < 3; ++i) add(other.kin, point(0, 3.0 * i));
    EXPECT_NEAR(recordAt(other.kin, 1).value(KV_speed), 6.0, kTol);
}

// On a circle of radius 2 with 30 rpm = pi rad/s the path speed is 2 pi; a step of 0.25 rad
// (arc 0.5) takes 0.5 / (2 pi).
TEST_F(KinematicsTest, AngularSpeedModesScaleByTheRadius) {
    FakePoint base;
    base.reference = true;
    base.kin.makeTimeBase(kPiTest);
    base.kin.setSpeedMode(Kinematics::KS_angularSpeed);
    EXPECT_EQ(base.kin.speedValue(), kPiTest);   // kept between modes 0 and 1
    base.kin.setSpeedMode(Kinematics::KS_revolutionsPerMinute);
    EXPECT_NEAR(base.kin.speedValue(), 30.0, kTol);
    for (int i = 0; i < 3; ++i) add(base.kin, onCircle(0, 0, 2, 0, 0.25, i));
    EXPECT_NEAR(Kinematics::firstTimeStep(), 0.5 / (2 * kPiTest), kTol);
    EXPECT_NEAR(Kinematics::timeStep(), 1.0 / (2 * kPiTest), kTol);
    base.kin.setSpeedMode(Kinematics::KS_pathSpeed);
    EXPECT_NEAR(base.kin.speedValue(), kPiTest, kTol);
    base.kin.setSpeedMode(7);
    EXPECT_EQ(base.kin.speedMode(), Kinematics::KS_pathSpeed);
}

struct HelperCase {
    const char* name;
    double got, want;
};

const HelperCase kHelperCases[] = {
    {"speed", Kinematics::speed(3, 2), 1.5},
    {"speed_zero_time", Kinematics::speed(3, 0), 0},
    {"speed_infinite_time", Kinematics::speed(3, kInfiniteRadius), 0},
    {"normal_acc", Kinematics::normalAcceleration(2, 4), 1},
    {"normal_acc_straight", Kinematics::normalAcceleration(2, kInfiniteRadius), 0},
    {"normal_acc_vanishing_radius", Kinematics::normalAcceleration(2, 0), kInfiniteRadius},
    {"normal_acc_at_rest", Kinematics::normalAcceleration(0, 0), 0},
    {"tangential_acc", Kinematics::tangentialAcceleration(1, 3, 2), 2},
    {"tangential_acc_zero_step", Kinematics::tangentialAcceleration(1, 3, 0), 0},
    {"linear_speed", Kinematics::linearSpeed(2, 3), 6},
    {"linear_speed_straight", Kinematics::linearSpeed(kInfiniteRadius, 3), 3},
    {"quotient", Kinematics::quotient(2, 6), 3},
    {"quotient_by_zero", Kinematics::quotient(0, 6), kInfiniteRadius},
    {"quotient_zero_by_zero", Kinematics::quotient(0, 0), 0},
    {"rpm_to_rad", Kinematics::rpmToRadPerSec(60), 2 * kPiTest},
    {"rad_to_rpm", Kinematics::radPerSecToRpm(kPiTest), 30},
};

class KinematicsHelperTest : public ::testing::TestWithParam<HelperCase> {};

TEST_P(KinematicsHelperTest, AbsorbsZeroAndInfiniteArguments) {
    EXPECT_NEAR(GetParam().got, GetParam().want, kTol);
}

INSTANTIATE_TEST_SUITE_P(Table, KinematicsHelperTest, ::testing::ValuesIn(kHelperCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- shown flags and labels

TEST_F(KinematicsTest, LabelsComeFromTheCanvasAndGoBackWithTheFlag) {
    LabelCanvas canvas;
    FakePoint p;
    p.canvas = &canvas;
    p.kin.setShown(0, 1, Kinematics::KI_speed, 1);
    EXPECT_TRUE(p.kin.isShown(0, 1, Kinematics::KI_speed));
    EXPECT_TRUE(p.kin.isShownOnCanvas(Kinematics::KI_speed));
    p.kin.setShown(0, 1, Kinematics::KI_speed, 1);   // no change: no second label
    EXPECT_EQ(canvas.taken, 1);

    p.kin.setShown(0, 0, Kinematics::KI_speed, 2);   // toggles off, label goes back
    EXPECT_FALSE(p.kin.isShownOnCanvas(Kinematics::KI_speed));
    EXPECT_FALSE(p.kin.isShown(0, 1, Kinematics::KI_speed));
    EXPECT_EQ(canvas.returned, 1);

    p.kin.setShown(0, 0, Kinematics::KI_positionTrail, 2);   // a canvas flag takes no label
    EXPECT_TRUE(p.kin.isShownOnCanvas(Kinematics::KI_positionTrail));
    EXPECT_FALSE(p.kin.isShown(0, 1, Kinematics::KI_positionTrail));
    EXPECT_FALSE(p.kin.isShown(2, 0, 0));
    EXPECT_FALSE(p.kin.isShown(0, 0, 10));

    p.kin.setShown(0, 1, Kinematics::KI_time, 1);
    EXPECT_EQ(canvas.taken, 2);
}

TEST_F(KinematicsTest, DestroyingTheRecorderReturnsLabelsAndTheDiagramWindow) {
    LabelCanvas canvas;
    FakeObserver observer;
    FakeDiagram* diagram = nullptr;
    {
        FakePoint p;
        p.canvas = &canvas;
        p.observer = &observer;
        p.kin.setShown(0, 1, Kinematics::KI_normalAcc, 1);
        p.kin.showDiagram(true);
        ASSERT_EQ(observer.made.size(), 1u);
        diagram = observer.made[0].get();
        p.kin.setShown(1, 0, Kinematics::KI_speed, 1);   // a diagram item gets its label
        EXPECT_TRUE(p.kin.isShown(1, 1, Kinematics::KI_speed));
        EXPECT_EQ(diagram->labels.taken, 1);
    }
    EXPECT_EQ(canvas.returned, 1);
    EXPECT_EQ(diagram->labels.returned, 1);
    ASSERT_EQ(observer.destroyed.size(), 1u);
    EXPECT_EQ(observer.destroyed[0], diagram);
}

TEST_F(KinematicsTest, DiagramIsMadeOnFirstShowingOnlyAndToggles) {
    FakeObserver observer;
    FakePoint p;
    p.kin.showDiagram(true);   // no observer: nothing
    EXPECT_FALSE(p.kin.isDiagramShown());
    p.observer = &observer;
    p.kin.showDiagram(false);  // hiding a window never made makes none
    EXPECT_TRUE(observer.made.empty());
    p.kin.toggleDiagram();
    ASSERT_EQ(observer.made.size(), 1u);
    FakeDiagram& diagram = *observer.made[0];
    EXPECT_TRUE(p.kin.isDiagramShown());
    EXPECT_EQ(diagram.bound, &p);
    EXPECT_EQ(diagram.canvas.getListener(), &p.kin);
    p.kin.toggleDiagram();
    EXPECT_FALSE(diagram.shown);
    p.kin.toggleDiagram();
    EXPECT_TRUE(diagram.shown);
    EXPECT_EQ(observer.made.size(), 1u);
}

// ---------------------------------------------------------------- drawing

class KinematicsDrawTest : public KinematicsTest {
protected:
    void SetUp() override {
        KinematicsTest::SetUp();
        canvas.setKeepAspect(0);
        canvas.setWorldWindow(-10, 10, -10, 10, 0);   // 20 pixels per unit
        canvas.setVisRadius(0.2);
        canvas.clearLog();
        point_.canvas = &canvas;
    }
    Kinematics& kin() { return point_.kin; }

    // Declared before the point: the recorder returns its labels and window on destruction.
    FakeObserver observer;
    LabelCanvas canvas;
    FakePoint point_;
};

// Newest record first: the 0-records take the magenta of the newer 3-record drawn before them;
// the newest 0-record keeps the trail colour (red).
TEST_F(KinematicsDrawTest, PositionTrailCirclesTakeTheColourOfTheSampleValue) {
    const double values[] = {3, 0, 3, 0};
    for (int i = 0; i < 4; ++i) add(kin(), point(i, 1), values[i]);
    kin().setShown(0, 0, Kinematics::KI_positionTrail, 1);
    kin().draw(0);
    const std::vector<std::string> expected = {
        "setFGColor(3)",
        "drawCircle(3, 1, 0.1, 0, 0)",
        "setFGColor(8)",
        "drawCircle(2, 1, 0.1, 0, 0)",
        "drawCircle(1, 1, 0.1, 0, 0)",
        "setFGColor(8)",
        "drawCircle(0, 1, 0.1, 0, 0)",
    };
    EXPECT_EQ(canvas.lines(), expected);

    // One record back: the trail starts at the third record; redraw is draw(0).
    canvas.clearLog();
    kin().draw(1);
    EXPECT_EQ(canvas.linesOf("drawCircle").front(), "drawCircle(2, 1, 0.1, 0, 0)");
    EXPECT_EQ(kin().currentCursor().index, 3);
    canvas.clearLog();
    kin().redraw();
    EXPECT_EQ(canvas.lines(), expected);
}

TEST_F(KinematicsDrawTest, TrailWithoutCirclesIsOnePolylineWithTheWidthRestored) {
    point_.circles = false;
    for (int i = 0; i < 3; ++i) add(kin(), point(i, 2 * i));
    kin().setShown(0, 0, Kinematics::KI_positionTrail, 1);
    kin().draw(0);
    const std::vector<std::string> expected = {
        "setFGColor(3)",
        "setLineWidthInPixel(4)",
        "drawLine(2, 4, 1, 2, 0)",
        "drawLine(1, 2, 0, 0, 0)",
        "setLineWidthInPixel(1)",
    };
    EXPECT_EQ(canvas.lines(), expected);
}

TEST_F(KinematicsDrawTest, NothingIsDrawnBeforeTheFirstRecordOrWhenHidden) {
    kin().setShown(0, 0, Kinematics::KI_positionTrail, 1);
    kin().draw(0);
    add(kin(), point(1, 1));
    kin().draw(1);   // no earlier record
    EXPECT_TRUE(canvas.lines().empty());
    kin().setShown(0, 0, Kinematics::KI_positionTrail, 0);
    add(kin(), point(2, 1));
    kin().draw(0);
    EXPECT_TRUE(canvas.lines().empty());
}

// Straight motion along x with unit steps: v = 2 / 0.1 = 20 along +x; the arrow is drawn from the
// position in the item's colour and its label prints at the tip.
TEST_F(KinematicsDrawTest, SpeedArrowRunsAlongTheTangentWithItsLabelAtTheTip) {
    for (int i = 0; i < 3; ++i) add(kin(), point(i, 0));
    kin().setShown(0, 1, Kinematics::KI_speed, 1);
    kin().setShown(0, 0, Kinematics::KI_normalAcc, 1);   // an = 0: no line, within VisRadius
    kin().draw(1);
    const std::vector<std::string> lines = canvas.linesOf("drawLine");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "drawLine(1, 0, 21, 0, 5)");
    EXPECT_EQ(canvas.linesOf("drawPolygon").size(), 1u);
    ASSERT_EQ(canvas.printed.size(), 1u);
    EXPECT_EQ(canvas.printed[0], "printNumber(20, 21, 0, 5)");
}

// A diagram with curves of the speed: labels at their fixed places, axes, then one segment per
// pair of records from the reference on, x = time since the reference.
TEST_F(KinematicsDrawTest, DiagramPrintsLabelsAndDrawsAxesAndCurves) {
    point_.observer = &observer;
    kin().showDiagram(true);
    FakeDiagram& diagram = *observer.made[0];
    diagram.canvas.setKeepAspect(0);
    diagram.canvas.setWorldWindow(-1, 3, -0.25, 0.25, 0);
    kin().setShown(1, 0, Kinematics::KI_speed, 1);
    kin().setShown(1, 0, Kinematics::KI_time, 1);

    for (int i = 0; i < 4; ++i) {
        Kinematics::setTime(0.5 * i);
        add(kin(), point(i, 0));
    }
    kin().referenceToStart();
    diagram.canvas.clearLog();
    kin().draw(0);

    const std::vector<std::string> printed = {"printNumber(1.5, 27, 0, 6)", "printNumber(20, 291, 0, 5)"};
    EXPECT_EQ(diagram.labels.printed, printed);
    const std::vector<std::string>& lines = diagram.canvas.lines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines.front(), "startDrawingScene()");
    EXPECT_EQ(lines.back(), "stopDrawingScene()");
    // Axes: 2 lines, x ticks at -1, 0, 1, 2 and y ticks at -0.3 ... 0.2; then three segments
    // of the speed curve. Record 0 is derived with A = B (its first step empty), so v = 1 / 0.1;
    // records 1 and 2 have v = 2 / 0.1; record 3 holds the estimate copied from record 2.
    const std::vector<std::string> drawn = diagram.canvas.linesOf("drawLine");
    ASSERT_EQ(drawn.size(), 12u + 3u);
    EXPECT_EQ(drawn[0], "drawLine(-1, 0, 3, 0, 2)");
    EXPECT_EQ(drawn[1], "drawLine(0, -0.25, 0, 0.25, 2)");
    EXPECT_EQ(drawn[2], "drawLine(-1, " + kelo::test::fmtNumber(-0.5 / 30) + ", -1, " +
                            kelo::test::fmtNumber(0.5 / 30) + ", 2)");
    EXPECT_EQ(drawn[6], "drawLine(-0.033333, -0.3, 0.033333, -0.3, 2)");
    EXPECT_EQ(drawn[12], "drawLine(0, 10, 0.5, 20, 5)");
    EXPECT_EQ(drawn[13], "drawLine(0.5, 20, 1, 20, 5)");
    EXPECT_EQ(drawn[14], "drawLine(1, 20, 1.5, 20, 5)");

    // Reference moved to the newest record: the canvas is cleared, axes only, no curve.
    diagram.canvas.clearLog();
    kin().referenceToCurrent();
    EXPECT_EQ(diagram.canvas.lines().front(), "clear(0)");
    diagram.canvas.clearLog();
    kin().draw(0);
    EXPECT_EQ(diagram.canvas.linesOf("drawLine").size(), 12u);
}

// ---------------------------------------------------------------- printing

TEST_F(KinematicsTest, PrintSampleWritesTheFixedLineFormat) {
    FakePoint p;
    for (int i = 0; i < 3; ++i) add(p.kin, point(i, -0.5 * i));
    const CAptCursor c = recordAt(p.kin, 1);
    c.record().values[KV_time] = 12.3456;
    const double* v = c.record().values;
    char expected[512];
    std::snprintf(expected, sizeof expected,
                  "  ptr(%p %3i)   pos (%9.6lf, %9.6lf, %9.6lf)   a an at(%9.6lf, %9.6lf, %9.6lf)"
                  "  v s phi(%9.6lf, %9.6lf, %9.6lf)  time   (%7.3lf)\n",
                  static_cast<void*>(c.chunk), 1, v[6], v[7], v[8], v[1], v[2], v[3], v[0], v[4], v[5], v[16]);

    testing::internal::CaptureStdout();
    p.kin.printSample(c);
    p.kin.printSample(recordAt(p.kin, 3));   // past the end: nothing
    EXPECT_EQ(testing::internal::GetCapturedStdout(), expected);
    EXPECT_NE(std::string(expected).find("pos ( 1.000000, -0.500000,  0.000000)"), std::string::npos);

    testing::internal::CaptureStdout();
    p.kin.printAll();
    const std::string all = testing::internal::GetCapturedStdout();
    EXPECT_EQ(all.rfind("   1 \n  ptr(", 0), 0u);
    EXPECT_NE(all.find(expected), std::string::npos);
}

// ---------------------------------------------------------------- the document's recording pass

// Three free points and a fixed one; the pass records one sample of every free point with the
// value while the switches are on, and tells the observer once.
TEST_F(KinematicsTest, RecordingPassSamplesEveryFreePointAndTellsTheObserver) {
    SymbolManager manager;
    FakeObserver observer;
    manager.setKinematicsObserver(&observer);
    cnContext* context = manager.solverContext();
    ASSERT_NE(context, nullptr);
    context->DBG_B_2D_STORE_KIN_PTS = 1;
    context->DBG_B_2D_SHOW4_WHEN_DRV2 = 1;
    auto* a = new SymbolPoint(0, 0, "a", nullptr, &manager, nullptr);
    auto* b = new SymbolPoint(1, 0, "b", nullptr, &manager, nullptr);
    auto* fixed = new SymbolPoint(2, 0, "f", nullptr, &manager, nullptr);
    fixed->setFixed(1);

    Kinematics::setTimeSteps(5, 5, 5);
    manager.recordKinematics(3.0);
    EXPECT_EQ(Kinematics::timeStep(), 0.1);   // no time-base point: fixed steps
    EXPECT_EQ(observer.recorded, 1);
    EXPECT_EQ(a->kinematics()->recordCount(), 1);
    EXPECT_EQ(b->kinematics()->currentCursor().value(KV_x), 1.0);
    EXPECT_EQ(b->kinematics()->currentCursor().value(KV_sampleValue), 3.0);
    EXPECT_EQ(fixed->kinematics()->recordCount(), 0);

    manager.setStopAnim(0);
    manager.clearKinematics();
    EXPECT_EQ(manager.stopAnim(), 1);
    EXPECT_EQ(a->kinematics()->recordCount(), 0);
    manager.setKinematicsObserver(nullptr);
}

// The pass keeps its list of the document's points from one pass to the next: a point made
// between two passes records in the next one, a bar's end points record like any other point, and
// a deleted point is gone from the list (under ASan a stale list reads freed memory).
TEST_F(KinematicsTest, RecordingPassFollowsPointsMadeAndDeletedBetweenPasses) {
    SymbolManager manager;
    manager.solverContext()->DBG_B_2D_STORE_KIN_PTS = 1;
    auto* a = new SymbolPoint(0, 0, "a", nullptr, &manager, nullptr);
    manager.recordKinematics(0.0);
    auto* b = new SymbolPoint(1, 0, "b", nullptr, &manager, nullptr);
    SimpleBar* bar = manager.createBar(2, 0, 3, 0, 0, "bar", nullptr);
    ASSERT_NE(bar, nullptr);
    manager.recordKinematics(0.0);
    EXPECT_EQ(a->kinematics()->recordCount(), 2);
    EXPECT_EQ(b->kinematics()->recordCount(), 1);
    EXPECT_EQ(bar->secondPoint()->kinematics()->recordCount(), 1);
    manager.removeElement(a);
    manager.recordKinematics(0.0);
    EXPECT_EQ(b->kinematics()->recordCount(), 2);
    EXPECT_EQ(bar->secondPoint()->kinematics()->recordCount(), 2);
}

// b is the time base at path speed 2 moving 1 per pass, a comes first in the document and moves
// 3 per pass. b must record first: on the third pass the steps are T = 2 / 2, so a's middle
// record has v = 6 / 1 (with the steps of the pass before it would be 6 / 0.5).
TEST_F(KinematicsTest, RecordingPassLetsTheTimeBasePointRecordFirst) {
    SymbolManager manager;
    manager.solverContext()->DBG_B_2D_STORE_KIN_PTS = 1;
    auto* a = new SymbolPoint(0, 0, "a", nullptr, &manager, nullptr);
    auto* b = new SymbolPoint(0, 5, "b", nullptr, &manager, nullptr);
    b->kinematics()->makeTimeBase(2.0);
    for (int pass = 0; pass < 3; ++pass) {
        a->setX(3.0 * pass, 0);
        b->setX(1.0 * pass, 0);
        manager.recordKinematics(0.0);
    }
    EXPECT_NEAR(Kinematics::timeStep(), 1.0, kTol);
    EXPECT_NEAR(recordAt(*b->kinematics(), 2).value(KV_time), 0.5, kTol);
    EXPECT_NEAR(recordAt(*a->kinematics(), 1).value(KV_speed), 6.0, kTol);
    EXPECT_NEAR(recordAt(*a->kinematics(), 2).value(KV_time), 0.5, kTol);
}

}  // namespace
