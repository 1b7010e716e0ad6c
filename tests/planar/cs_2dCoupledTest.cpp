// tests/planar/cs_2dCoupledTest.cpp
//
// Mechanisms whose joints need simultaneous equations: from the input no construction sequence
// reaches them, so the plan guesses a joint, builds the others from the guess and searches the
// guess that closes a bar it has not used. Described and driven only through the interface, and
// checked against the closure equations solved here by Newton from the previous picture.
#include "tests/planar/cs_2dTestSupport.h"

#include "network/plans/ev_compos.h"
#include "network/plans/extPlanDef.h"
#include "network/zerofinders/hybZeroFinder.h"
#include "tests/support/Scratch.h"
#include "support/ZeroDumpLine.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using namespace cs2d_test;

namespace {

// The zero tolerance handed to the solver: an iterative step closes its bar to this, far below
// what the tests compare, so that a miss of kSamePosition means a wrong picture.
constexpr double kZeroTolerance = 1e-12;

// The zero tolerance of the finders when nobody sets one. The multi-variable finders always stop
// at this residual (bisection: each result, Broyden: their sum), whatever the solver passes on.
constexpr double kFinderResidual = 1e-7;

double distance(const CSTO2_point& p, const CSTO2_point& q)
{
    return std::hypot(p.getX() - q.getX(), p.getY() - q.getY());
}

// The positions of a mechanism's points and the values of its parameters at one moment.
struct Picture {
    std::vector<point_obj> points;
    std::vector<double> values;
};

double largestMove(const std::vector<point_obj>& a, const std::vector<point_obj>& b)
{
    double largest = 0.0;
    for (size_t i = 0; i < a.size(); ++i)
        largest = std::max(largest, a[i].minus(b[i]).length());
    return largest;
}

// Every point and value exactly as before: nothing was assigned.
::testing::AssertionResult unchanged(const Picture& before, const Picture& after)
{
    for (size_t i = 0; i < before.points.size(); ++i)
        if (before.points[i].x != after.points[i].x || before.points[i].y != after.points[i].y)
            return ::testing::AssertionFailure() << "point " << i << " moved";
    for (size_t i = 0; i < before.values.size(); ++i)
        if (before.values[i] != after.values[i])
            return ::testing::AssertionFailure() << "value " << i << " changed";
    return ::testing::AssertionSuccess();
}

// The steps of a plan (one level) whose type name is the given one.
int countSteps(const ev_base* plan, const char* typeName)
{
    const auto* compos = dynamic_cast<const ev_compos*>(plan);
    int n = 0;
    for (int i = 0; compos != nullptr && i < compos->getCount(); ++i)
        n += std::strcmp(compos->stepAt(i)->getTypeName(), typeName) == 0 ? 1 : 0;
    return n;
}

// The reference: points joined by bars |P - Q| = l, some points unknown, as many bar equations
// as unknown coordinates. solve runs Newton on |P - Q|² - l² = 0 from the current positions, so
// with small input steps it follows the branch it starts on.
class ClosureReference {
public:
    struct Bar {
        int p, q;
        double length;
    };
    ClosureReference(std::vector<point_obj> points, std::vector<bool> unknown,
                     std::vector<Bar> bars)
        : points_(std::move(points)), unknown_(std::move(unknown)), bars_(std::move(bars))
    {
        for (size_t i = 0; i < points_.size(); ++i)
            if (unknown_[i]) {
                column_.push_back(int(2 * columns_));
                ++columns_;
            } else {
                column_.push_back(-1);
            }
    }
    void setLength(int bar, double length) { bars_[bar].length = length; }
    void setPoint(int i, const point_obj& p) { points_[i] = p; }
    const std::vector<point_obj>& points() const { return points_; }

    // False when Newton does not settle.
    bool solve()
    {
        const int n = int(2 * columns_);
        for (int iteration = 0; iteration < 50; ++iteration) {
            std::vector<std::vector<double>> a(bars_.size(), std::vector<double>(n + 1, 0.0));
            for (size_t r = 0; r < bars_.size(); ++r) {
                const Bar& bar = bars_[r];
                const point_obj d = points_[bar.p].minus(points_[bar.q]);
                if (column_[bar.p] >= 0) {
                    a[r][column_[bar.p]] = 2 * d.x;
                    a[r][column_[bar.p] + 1] = 2 * d.y;
                }
                if (column_[bar.q] >= 0) {
                    a[r][column_[bar.q]] = -2 * d.x;
                    a[r][column_[bar.q] + 1] = -2 * d.y;
                }
                a[r][n] = bar.length * bar.length - d.x * d.x - d.y * d.y;
            }
            std::vector<double> dx(n);
            if (!eliminate(a, dx))
                return false;
            double step = 0.0;
            for (size_t i = 0; i < points_.size(); ++i) {
                if (column_[i] < 0)
                    continue;
                points_[i].x += dx[column_[i]];
                points_[i].y += dx[column_[i] + 1];
                step = std::max({step, std::fabs(dx[column_[i]]), std::fabs(dx[column_[i] + 1])});
            }
            if (step < 1e-15)
                return true;
        }
        return false;
    }

private:
    // Gaussian elimination with partial pivoting on the augmented matrix.
    static bool eliminate(std::vector<std::vector<double>>& a, std::vector<double>& x)
    {
        const int n = int(x.size());
        for (int col = 0; col < n; ++col) {
            int pivot = col;
            for (int r = col + 1; r < n; ++r)
                if (std::fabs(a[r][col]) > std::fabs(a[pivot][col]))
                    pivot = r;
            if (std::fabs(a[pivot][col]) < 1e-12)
                return false;
            std::swap(a[col], a[pivot]);
            for (int r = col + 1; r < n; ++r) {
                const double factor = a[r][col] / a[col][col];
                for (int k = col; k <= n; ++k)
                    a[r][k] -= factor * a[col][k];
            }
        }
        for (int r = n - 1; r >= 0; --r) {
            double sum = a[r][n];
            for (int k = r + 1; k < n; ++k)
                sum -= a[r][k] * x[k];
            x[r] = sum / a[r][r];
        }
        return true;
    }

    std::vector<point_obj> points_;
    std::vector<bool> unknown_;
    std::vector<Bar> bars_;
    std::vector<int> column_;   // first column of an unknown point, -1 for a known one
    size_t columns_ = 0;
};

// ---- the six-point mechanism --------------------------------------------------------------------

// p1 (0.2, 0) and p2 (0.7, 0) fixed, p3 ... p6 free, eight bars. Every free point hangs on three
// bars, but none sees two known points (p3 and p5 hang on p2, p4 and p6 on p1), so the plan must
// guess. The bar p2-p3 is the input; the others keep their lengths of the start picture.
//
// The branch of the start picture assembles for inputs from kShortestAssembly (where it turns
// back) to about 1.4709. Within [kShortestAssembly + 0.0005, kLongestDriven] the joints move
// at most 11 times as fast as the input, so a step that moves one by more than kMoveLimit input
// steps has jumped; near the turning point, where the branch's other half comes close, only the
// reference tells them apart.
struct SixPoint {
    static constexpr int kBars = 8;
    static constexpr double kShortestAssembly = 0.43745;
    static constexpr double kMoveLimit = 12.0;
    // (p2, p3) first: the driven bar.
    static constexpr std::array<std::array<int, 2>, kBars> kEnds = {
        {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 0}, {0, 3}, {1, 4}, {2, 5}}};

    SixPoint()
    {
        for (int k = 0; k < kBars; ++k)
            bar[k].set(distance(*point[kEnds[k][0]], *point[kEnds[k][1]]));
    }
    void describe(cs_virtInterface2d& solver)
    {
        for (int k = 0; k < kBars; ++k)
            solver.vtov(point[kEnds[k][0]], point[kEnds[k][1]], &bar[k], nullptr);
    }
    // The largest miss of a bar against its parameter.
    double worstBar() const
    {
        double worst = 0.0;
        for (int k = 0; k < kBars; ++k)
            worst = std::max(worst, std::fabs(distance(*point[kEnds[k][0]], *point[kEnds[k][1]]) -
                                              bar[k].getValue()));
        return worst;
    }
    Picture picture() const
    {
        Picture result;
        for (const TestPoint* p : point)
            result.points.push_back(positionOf(*p));
        for (const TestParam& b : bar)
            result.values.push_back(b.getValue());
        return result;
    }
    // The closure equations at the current picture; bar 0 is the input.
    ClosureReference reference() const
    {
        std::vector<ClosureReference::Bar> bars;
        for (int k = 0; k < kBars; ++k)
            bars.push_back({kEnds[k][0], kEnds[k][1], bar[k].getValue()});
        return ClosureReference(picture().points, {false, false, true, true, true, true}, bars);
    }

    TestPoint p1{"p1", 0.2, 0.0, CSTO_fixed}, p2{"p2", 0.7, 0.0, CSTO_fixed};
    TestPoint p3{"p3", 0.9, 0.4}, p4{"p4", 0.8, 0.8}, p5{"p5", 0.3, 0.7}, p6{"p6", 0.1, 0.5};
    std::array<TestPoint*, 6> point{&p1, &p2, &p3, &p4, &p5, &p6};
    std::array<TestParam, kBars> bar{
        TestParam{"d23", 0.0},
        TestParam{"d34", 0.0, CSTO_fixed}, TestParam{"d45", 0.0, CSTO_fixed},
        TestParam{"d56", 0.0, CSTO_fixed}, TestParam{"d61", 0.0, CSTO_fixed},
        TestParam{"d14", 0.0, CSTO_fixed}, TestParam{"d25", 0.0, CSTO_fixed},
        TestParam{"d36", 0.0, CSTO_fixed}};
    TestParam& driven = bar[0];
};

// The plan for the driven input guesses p3 on its circle about p2, builds p4 and p6 from p1 and
// p3, p5 from p6 and p4, and closes p2-p5. At an input of about 0.5472 the triangle p4-p5-p6
// turns over (the two circles that give p5 touch) while the mechanism itself moves on regularly.
// The iterative step keeps the choices of its inner constructions during a search, so past that
// point it has no zero near and takes another assembly: the drags of the input stay short of it.
constexpr double kLongestDriven = 0.54;

class cs_2dSixPointTest : public SolverTest {
protected:
    static constexpr double kDriveStep = 0.005;

    void SetUp() override
    {
        m.describe(*solver);
        solver->setTolerance(kZeroTolerance);
    }
    // Drives the input from its value to target in equal steps of at most step. Each step must
    // be accepted, set the input and keep every bar; with the reference given, the picture must
    // also be the reference's (moved on from the previous one) and no joint may move by more than
    // kMoveLimit steps. pictures, when given, receives the picture after each step.
    ::testing::AssertionResult drive(double target, double step, ClosureReference* reference,
                                     double barTolerance = kSamePosition,
                                     std::vector<Picture>* pictures = nullptr)
    {
        const double from = m.driven.getValue();
        const int n = int(std::ceil(std::fabs(target - from) / step - 1e-9));
        for (int i = 1; i <= n; ++i) {
            const double value = i == n ? target : from + (target - from) * i / n;
            const Picture before = m.picture();
            TestParam source("source", value);
            if (solver->chgParam(&m.driven, &source) != 1)
                return ::testing::AssertionFailure() << "step to " << value << " rejected";
            if (m.driven.getValue() != value)
                return ::testing::AssertionFailure()
                       << "input " << m.driven.getValue() << " after the step to " << value;
            if (m.worstBar() > barTolerance)
                return ::testing::AssertionFailure()
                       << "a bar misses by " << m.worstBar() << " at " << value;
            const Picture after = m.picture();
            if (reference != nullptr) {
                const double move = largestMove(before.points, after.points);
                if (move > SixPoint::kMoveLimit * std::fabs(target - from) / n)
                    return ::testing::AssertionFailure()
                           << "a joint jumped by " << move << " at " << value;
                reference->setLength(0, value);
                if (!reference->solve())
                    return ::testing::AssertionFailure() << "no reference at " << value;
                const double off = largestMove(reference->points(), after.points);
                if (off > kSamePosition)
                    return ::testing::AssertionFailure()
                           << "a joint lies " << off << " off the reference at " << value;
            }
            if (pictures != nullptr)
                pictures->push_back(after);
        }
        return ::testing::AssertionSuccess();
    }

    SixPoint m;
};

}  // namespace

TEST_F(cs_2dSixPointTest, DrivenBarFollowsTheBranch)
{
    const Picture start = m.picture();
    ClosureReference reference = m.reference();
    ASSERT_NE(solver->initChg(&m.driven, 1), 0);
    EXPECT_EQ(countSteps(impl().getPlan(), "ev_hybr"), 1);
    ASSERT_TRUE(drive(kLongestDriven, kDriveStep, &reference));
    // Down to close by the turning point, then home: the start picture returns.
    ASSERT_TRUE(drive(SixPoint::kShortestAssembly + 0.0005, 0.001, &reference));
    ASSERT_TRUE(drive(start.values[0], kDriveStep, &reference));
    EXPECT_LE(largestMove(start.points, m.picture().points), kSamePosition);
    EXPECT_EQ(solver->stopChg(&m.driven), 1);
}

// Short of the turning point the mechanism cannot close: the step fails and assigns nothing, and
// the change goes on from where it was.
TEST_F(cs_2dSixPointTest, StepPastTheEndOfTheBranchAssignsNothing)
{
    const Picture start = m.picture();
    ClosureReference reference = m.reference();
    ASSERT_NE(solver->initChg(&m.driven, 1), 0);
    ASSERT_TRUE(drive(SixPoint::kShortestAssembly + 0.0005, 0.001, &reference));
    const Picture last = m.picture();
    for (double value : {SixPoint::kShortestAssembly - 0.0005, 0.42, 0.3}) {
        SCOPED_TRACE(value);
        TestParam source("source", value);
        EXPECT_EQ(solver->chgParam(&m.driven, &source), 0);
        EXPECT_TRUE(unchanged(last, m.picture()));
    }
    ASSERT_TRUE(drive(start.values[0], kDriveStep, &reference));
    EXPECT_LE(largestMove(start.points, m.picture().points), kSamePosition);
    EXPECT_EQ(solver->stopChg(&m.driven), 1);
}

// p3 hangs on the free input bar, so it keeps one DOF along its path. Dragged by the pointer,
// it gets a plan of its own (p4 guessed about p1, p3 at its bar's length from p4 towards the
// pointer, p5 and p6 built, p3-p6 closed) that stays regular past where the input's plan stops.
// Dragged through the reference path, every picture and the input must be the reference's. At
// an input of about 0.729 p3 moves along its bar from p4, so the pointer no longer tells where
// p3 goes on its path: the drag stays short of it.
TEST_F(cs_2dSixPointTest, JointDraggedAlongItsPathGivesTheReferencePictures)
{
    constexpr double kLongestDragged = 0.7;
    constexpr int kSteps = 100;
    ClosureReference reference = m.reference();
    const double from = m.driven.getValue();
    ASSERT_NE(solver->initChg(&m.p3, 2), 0);
    for (int i = 1; i <= 2 * kSteps; ++i) {
        SCOPED_TRACE(i);
        // Out to the longest input and back.
        const int k = i <= kSteps ? i : 2 * kSteps - i;
        const double input = from + (kLongestDragged - from) * k / kSteps;
        reference.setLength(0, input);
        ASSERT_TRUE(reference.solve());
        const point_obj& target = reference.points()[2];
        TestPoint source("source", target.x, target.y);
        ASSERT_EQ(solver->chgPoint(&m.p3, &source), 1);
        ASSERT_LE(largestMove(reference.points(), m.picture().points), kSamePosition);
        ASSERT_NEAR(m.driven.getValue(), input, kSamePosition);
        ASSERT_LE(m.worstBar(), kSamePosition);
    }
    EXPECT_EQ(solver->stopChg(&m.p3), 1);
}

// The recorded plan of the input's drag, rebuilt by a fresh solver over a fresh copy of the
// mechanism, gives the same pictures. A rebuilt plan searches with its finders' own zero
// tolerance (the solver's setting reaches only the plans it makes itself), so the recording
// drag uses that tolerance too.
TEST_F(cs_2dSixPointTest, RecordedPlanRebuildsTheGuessBlockAndReplays)
{
    SixPoint copy;
    std::unique_ptr<cs_virtInterface2d> replayer{createPlanarSolver()};
    copy.describe(*replayer);
    solver->setTolerance(dynamic_cast<cs_2d&>(*replayer).getTolerance());

    std::vector<Picture> own;
    ASSERT_NE(solver->initChg(&m.driven, 1), 0);
    ASSERT_TRUE(drive(kLongestDriven, kDriveStep, nullptr, kFinderResidual, &own));
    ASSERT_EQ(solver->stopChg(&m.driven), 1);
    extPlanDef recorded;
    ASSERT_TRUE(solver->getExtPlanDef(&recorded));
    int guesses = 0;
    int measurements = 0;
    for (extPlanDefEntry* e = recorded.first(); e != nullptr; e = e->next()) {
        guesses += e->isGuess() ? 1 : 0;
        measurements += e->isMeasurement() ? 1 : 0;
    }
    EXPECT_EQ(guesses, 1);
    EXPECT_EQ(measurements, 1);
    EXPECT_EQ(recorded.maxGuessDepth(), 1);

    ASSERT_TRUE(replayer->activateExtPlan(&recorded));
    EXPECT_EQ(countSteps(dynamic_cast<cs_2d&>(*replayer).externalPlan(), "ev_hybr"), 1);

    ASSERT_EQ(replayer->initChg(&copy.driven, 1), 1);
    for (size_t i = 0; i < own.size(); ++i) {
        SCOPED_TRACE(i);
        TestParam source("source", own[i].values[0]);
        ASSERT_EQ(replayer->chgParam(&copy.driven, &source), 1);
        const Picture replayed = copy.picture();
        for (size_t k = 0; k < own[i].points.size(); ++k) {
            EXPECT_EQ(replayed.points[k].x, own[i].points[k].x) << k;
            EXPECT_EQ(replayed.points[k].y, own[i].points[k].y) << k;
        }
    }
    EXPECT_EQ(replayer->stopChg(&copy.driven), 1);
}

// ---- the same drag with the multi-variable plan types -------------------------------------------

// They build their plan and close every step of the drag, but none keeps to the branch: each
// takes a zero that its search meets first rather than the one nearest the current picture
// (bisection of the whole guess box; Broyden from a random start; guess by guess, the first zero
// of a one-variable search). So only the bars are checked.
struct PlanTypeCase {
    const char* name;
    int iterPlanType;      // as the caller numbers it (setIterPlanType)
    double barTolerance;   // what the step's finder stops at
};
void PrintTo(const PlanTypeCase& c, std::ostream* out) { *out << c.name; }

const PlanTypeCase kPlanTypeCases[] = {
    {"box_bisection", 1, kFinderResidual},
    {"broyden", 2, kFinderResidual},
    {"guess_by_guess", 3, kSamePosition},
};

class cs_2dSixPointPlanTypeTest : public cs_2dSixPointTest,
                                  public ::testing::WithParamInterface<PlanTypeCase> {};

TEST_P(cs_2dSixPointPlanTypeTest, EveryStepCloses)
{
    const PlanTypeCase& k = GetParam();
    solver->setIterPlanType(k.iterPlanType);
    const double from = m.driven.getValue();
    ASSERT_NE(solver->initChg(&m.driven, 1), 0);
    EXPECT_EQ(countSteps(impl().getPlan(), "ev_multi"), 1);
    EXPECT_EQ(countSteps(impl().getPlan(), "ev_hybr"), 0);
    ASSERT_TRUE(drive(kLongestDriven, kDriveStep, nullptr, k.barTolerance));
    ASSERT_TRUE(drive(from, kDriveStep, nullptr, k.barTolerance));
    EXPECT_EQ(solver->stopChg(&m.driven), 1);
}

INSTANTIATE_TEST_SUITE_P(Types, cs_2dSixPointPlanTypeTest, ::testing::ValuesIn(kPlanTypeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- a Stephenson six-bar -----------------------------------------------------------------------

// Ground pivots O1 (0, 0), O2 (2, 0.1), O3 (2.6, -0.2). The crank O1-B (0.2, angle theta) drives
// the rod B-C onto the ternary link C-E-F, which the rockers O2-E and O3-F hold. Once B is known,
// C, E and F each hang on one known point only: the loop O2-E-F-O3 closes only together with C.
// Lengths from the start picture theta = 0.5, C (0.35, 1.3), E (1.15, 0.65), F (2.6, 1.3); the
// crank turns fully and the joints move at most 0.23 per radian of crank.
struct SixBar {
    static constexpr double kTheta0 = 0.5;
    static constexpr double kCrank = 0.2;
    static point_obj crankAt(double theta)
    {
        return point_obj(kCrank * std::cos(theta), kCrank * std::sin(theta));
    }

    SixBar()
    {
        rod.set(distance(b, c));
        ce.set(distance(c, e));
        ef.set(distance(e, f));
        cf.set(distance(c, f));
        rockerE.set(distance(o2, e));
        rockerF.set(distance(o3, f));
    }
    void describe(cs_virtInterface2d& solver)
    {
        solver.vtov(&o1, &b, &crank, nullptr);
        solver.vslv(&o1, &b, &theta);
        solver.vtov(&b, &c, &rod, nullptr);
        solver.vtov(&c, &e, &ce, nullptr);
        solver.vtov(&e, &f, &ef, nullptr);
        solver.vtov(&c, &f, &cf, nullptr);
        solver.vtov(&o2, &e, &rockerE, nullptr);
        solver.vtov(&o3, &f, &rockerF, nullptr);
    }
    // Points B, C, E, F, O2, O3; B is known (moved by the crank), C, E, F unknown.
    ClosureReference reference() const
    {
        return ClosureReference(
            {positionOf(b), positionOf(c), positionOf(e), positionOf(f), positionOf(o2),
             positionOf(o3)},
            {false, true, true, true, false, false},
            {{0, 1, rod.getValue()}, {1, 2, ce.getValue()}, {2, 3, ef.getValue()},
             {1, 3, cf.getValue()}, {4, 2, rockerE.getValue()}, {5, 3, rockerF.getValue()}});
    }

    TestPoint o1{"O1", 0.0, 0.0, CSTO_fixed}, o2{"O2", 2.0, 0.1, CSTO_fixed};
    TestPoint o3{"O3", 2.6, -0.2, CSTO_fixed};
    TestPoint b{"B", crankAt(kTheta0).x, crankAt(kTheta0).y};
    TestPoint c{"C", 0.35, 1.3}, e{"E", 1.15, 0.65}, f{"F", 2.6, 1.3};
    TestParam crank{"crank", kCrank, CSTO_fixed}, theta{"theta", kTheta0};
    TestParam rod{"rod", 0.0, CSTO_fixed}, ce{"ce", 0.0, CSTO_fixed}, ef{"ef", 0.0, CSTO_fixed};
    TestParam cf{"cf", 0.0, CSTO_fixed};
    TestParam rockerE{"rockerE", 0.0, CSTO_fixed}, rockerF{"rockerF", 0.0, CSTO_fixed};
};

TEST_F(SolverTest, SixBarCrankFollowsTheClosureEquations)
{
    SixBar m;
    m.describe(*solver);
    solver->setTolerance(kZeroTolerance);
    ClosureReference reference = m.reference();
    constexpr int kSteps = 180;   // two degrees per step over a full turn
    ASSERT_NE(solver->initChg(&m.theta, 1), 0);
    EXPECT_EQ(countSteps(impl().getPlan(), "ev_hybr"), 1);
    for (int i = 1; i <= kSteps; ++i) {
        SCOPED_TRACE(i);
        const double angle = SixBar::kTheta0 + 2.0 * kPi * i / kSteps;
        reference.setPoint(0, SixBar::crankAt(angle));
        ASSERT_TRUE(reference.solve());
        TestParam source("source", angle);
        ASSERT_EQ(solver->chgParam(&m.theta, &source), 1);
        const std::vector<point_obj> picture{positionOf(m.b), positionOf(m.c), positionOf(m.e),
                                             positionOf(m.f), positionOf(m.o2), positionOf(m.o3)};
        ASSERT_LE(largestMove(reference.points(), picture), kSamePosition);
    }
    // A full turn brings the start picture back.
    EXPECT_NEAR(m.c.getX(), 0.35, kSamePosition);
    EXPECT_NEAR(m.c.getY(), 1.3, kSamePosition);
    EXPECT_EQ(solver->stopChg(&m.theta), 1);
}

// ---- the function dump of the path analysis -----------------------------------------------------

// The four-bar of the support header driven by its coupler's slope phi: no joint follows from
// phi alone, so the plan guesses the crank end B on its circle about A and closes the rocker.
// With the dump file open a change writes one line per search: the guess step's name, the path
// parameter and the guessed angle of every zero, which is the crank angle of each assembly. With
// C = B + 3 (cos phi, sin phi) and |C - D| = 2, B lies 1 from A and 2 from
// Q = D - 3 (cos phi, sin phi): the two crossings of those circles. The dump prints degrees to
// six decimals, so the angles are compared to 1e-5 degrees.
TEST_F(SolverTest, FunctionDumpListsTheCrankAngleOfEveryAssembly)
{
    constexpr double kDumpDegrees = 1e-5;
    FourBar m;
    const double phi0 = std::atan2(m.c.getY() - m.b.getY(), m.c.getX() - m.b.getX());
    TestParam phi("phi", phi0);
    solver->vtov(&m.a, &m.b, &m.crank, nullptr);
    solver->vtov(&m.b, &m.c, &m.coupler, nullptr);
    solver->vtov(&m.d, &m.c, &m.rocker, nullptr);
    solver->vslv(&m.b, &m.c, &phi);
    solver->setTolerance(kZeroTolerance);
    ASSERT_NE(solver->initChg(&phi, 1), 0);
    ASSERT_EQ(countSteps(impl().getPlan(), "ev_hybr"), 1);

    const double phi1 = phi0 + 0.05;
    FILE* file = std::fopen("nst.txt", "w");
    ASSERT_NE(file, nullptr);
    g_zfDumpFile = file;
    g_zfPathParam = 4.0;
    TestParam source("source", phi1);
    const int changed = solver->chgParam(&phi, &source);
    g_zfDumpFile = nullptr;
    g_zfDumpGuess = nullptr;
    g_zfPathParam = -1.0;
    std::fclose(file);
    EXPECT_EQ(solver->stopChg(&phi), 1);
    ASSERT_EQ(changed, 1);

    const std::vector<std::string> lines = kelo::test::splitLines(kelo::test::readFile("nst.txt"));
    ASSERT_EQ(lines.size(), 1u);
    const kelo::test::ZeroDumpLine dump = kelo::test::parseZeroDumpLine(lines[0]);
    EXPECT_EQ(dump.name, "B");
    EXPECT_EQ(dump.pathParam, 4.0);
    const std::vector<double>& angles = dump.angles;
    ASSERT_EQ(angles.size(), 2u) << lines[0];

    const point_obj q(3.0 - 3.0 * std::cos(phi1), -3.0 * std::sin(phi1));
    std::vector<double> expected;
    for (double side : {1.0, -1.0}) {
        const point_obj b = circlesMeet(point_obj(0.0, 0.0), q, 1.0, 2.0, side);
        expected.push_back(std::atan2(b.y, b.x) * 180.0 / kPi);
    }
    std::sort(expected.begin(), expected.end());
    std::vector<double> listed = angles;
    std::sort(listed.begin(), listed.end());
    EXPECT_NEAR(listed[0], expected[0], kDumpDegrees) << lines[0];
    EXPECT_NEAR(listed[1], expected[1], kDumpDegrees) << lines[0];
    // The dump takes the first zero it lists.
    EXPECT_NEAR(std::atan2(m.b.getY(), m.b.getX()) * 180.0 / kPi, angles[0], kDumpDegrees);
}
