// One pointer move of a drag in a drawing of 100 independent four-bar linkages: the document's
// handleDrag, which asks the solver to move the gripped joint and then redraws the whole drawing
// into an 800 x 600 in-memory raster. 700 joints and bars, 2,215 elements with the bars' end
// points, lengths and axes. The counters split each move into the solve (the move less its
// redraw: the solver's move and the kinematics sample an accepted move takes) and the redraw;
// BM_KinematicsSample is that sample alone and BM_BareSolverMove the solver's move alone
// (chgPoint) on the same drawing, the yardstick for the solve share. Target: at most 2 ms a move.
//
// No display is available here, so RasterDrawAssistant stands in for the screen: it maps world to
// pixels through the drawing layer's own mapping and sets pixels of a colour-index buffer, lines
// by a DDA, circles and arcs as short segments, so drawing costs what its pixels cost.
//
// BM_DragBesideBars: one four-bar's crank joint dragged in steps of 0.02 rad beside 0 to 16,000
// unrelated bars, into the raster kelo-cmd draws into (DA_raster, 800 x 600, world window -2..6 x
// -3..3), with the bars all outside the view (from (10, 10) on) or all inside it (below the
// four-bar). A step should cost what moves and what is seen, not what merely stands in the
// drawing. Each step is dragStep, so callgrind can count it alone, the drag's start left out:
//   KELO_DRAG_STEPS=10 valgrind --tool=callgrind --toggle-collect='*dragStep*'
//       build/bench/drag_bench --benchmark_filter=BM_DragBesideBars/bars:16000/inside:0
// and the instructions of a step are dragStep's inclusive count over its calls.
#include "drawing/DA_raster.h"
#include "drawing/DrawAssistant.h"
#include "elements/SimpleBar.h"
#include "elements/SwivelJoint.h"
#include "network/transfer/CSTO_simple.h"
#include "network/CNManager.h"
#include "network/cnContext.h"
#include "planar/cs_2d.h"
#include "planar/cs_virtInterface2d.h"
#include "symbols/SymbolManager.h"
#include "symbols/SymbolManagerListener.h"

#include "bench/PlanarMechanisms.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr double kPi = 3.141592653589793;
// Circles and arcs are drawn as chords of at most this angle.
constexpr double kChordAngleRad = kPi / 16;

class RasterDrawAssistant : public DrawAssistant {
public:
    RasterDrawAssistant() : pixels_(std::size_t(kWidth) * kHeight, 0) {
        setPixelWindow(0, kWidth - 1, kHeight - 1, 0);
    }

    void clear(DA_color colour) override {
        std::fill(pixels_.begin(), pixels_.end(), std::uint8_t(colour ? colour : background_));
    }
    void setFGColor(DA_color colour) override {
        if (colour) foreground_ = colour;
    }
    DA_color getFGColor() const override { return DA_color(foreground_); }
    void drawPixel(double x, double y, DA_color colour) override {
        plot(worldToPixelX(x), worldToPixelY(y), colour ? colour : foreground_);
    }
    void drawLine(double x1, double y1, double x2, double y2, DA_color colour) override {
        dda(worldToPixelX(x1), worldToPixelY(y1), worldToPixelX(x2), worldToPixelY(y2),
            colour ? colour : foreground_);
    }
    void drawCircle(double x, double y, double r, DA_color border, DA_color) override {
        arc(x, y, r, 0.0, 2 * kPi, border ? border : foreground_);
    }
    void drawArc(double x, double y, double r, double a1, double a2) override {
        arc(x, y, r, a1, a2, foreground_);
    }
    void drawPolygon(const double* points, int count, DA_color fill) override {
        for (int i = 0; i < count; ++i) {
            const int j = (i + 1) % count;
            drawLine(points[2 * i], points[2 * i + 1], points[2 * j], points[2 * j + 1], fill);
        }
    }

    // Keeps the buffer observable, so the drawing cannot be optimised away.
    std::uint8_t probe() const { return pixels_[pixels_.size() / 2]; }

private:
    void plot(int px, int py, int colour) {
        if (px >= 0 && px < kWidth && py >= 0 && py < kHeight)
            pixels_[std::size_t(py) * kWidth + std::size_t(px)] = std::uint8_t(colour);
    }
    void dda(int x1, int y1, int x2, int y2, int colour) {
        const int steps = std::max(std::abs(x2 - x1), std::abs(y2 - y1));
        if (steps == 0) {
            plot(x1, y1, colour);
            return;
        }
        const double dx = double(x2 - x1) / steps, dy = double(y2 - y1) / steps;
        double x = x1, y = y1;
        for (int i = 0; i <= steps; ++i, x += dx, y += dy)
            plot(int(std::lround(x)), int(std::lround(y)), colour);
    }
    // The chord ends turn by a fixed rotation: (u, v) -> (u c - v s, u s + v c).
    void arc(double x, double y, double r, double a1, double a2, int colour) {
        const int n = std::max(1, int(std::ceil(std::fabs(a2 - a1) / kChordAngleRad)));
        const double step = (a2 - a1) / n, c = std::cos(step), s = std::sin(step);
        double u = r * std::cos(a1), v = r * std::sin(a1);
        int px = worldToPixelX(x + u), py = worldToPixelY(y + v);
        for (int i = 1; i <= n; ++i) {
            const double nu = u * c - v * s;
            v = u * s + v * c, u = nu;
            const int qx = worldToPixelX(x + u), qy = worldToPixelY(y + v);
            dda(px, py, qx, qy, colour);
            px = qx, py = qy;
        }
    }

    std::vector<std::uint8_t> pixels_;
    int foreground_ = 1;
    int background_ = 2;
};

// Times each redraw from its start to the scene being shown.
class RedrawClock : public SymbolManagerListener {
public:
    void redrawStarted() override { start_ = Clock::now(); }
    void sceneShown() override { seconds += std::chrono::duration<double>(Clock::now() - start_).count(); }
    double seconds = 0.0;

private:
    Clock::time_point start_;
};

// A Grashof crank-rocker (ground 2, crank 0.5, coupler 2, rocker 1.5): the crank turns fully and
// every crank angle has one rocker position on the upper branch.
constexpr double kGround = 2.0, kCrank = 0.5, kCoupler = 2.0, kRocker = 1.5;
constexpr int kLinkages = 100;
constexpr int kColumns = 10;
constexpr double kSpacing = 3.0;

struct Drawing {
    RasterDrawAssistant canvas;
    RedrawClock redraws;
    std::unique_ptr<SymbolManager> doc;
    SwivelJoint* crankJoint = nullptr;   // the gripped joint, of the first linkage
    double ox = 0.0, oy = 0.0;          // its crank pivot
};

// The coupler-rocker joint for the crank at angle a of the four-bar whose crank pivot is
// (ox, oy): above the ground, left of the way from the crank end to the rocker pivot.
void rockerJoint(double ox, double oy, double a, double& cx, double& cy) {
    const Pt crankEnd{ox + kCrank * std::cos(a), oy + kCrank * std::sin(a)};
    const Pt joint = leftIntersection(crankEnd, kCoupler, {ox + kGround, oy}, kRocker).value();
    cx = joint.x;
    cy = joint.y;
}

std::unique_ptr<Drawing> buildDrawing() {
    auto d = std::make_unique<Drawing>();
    d->doc = std::make_unique<SymbolManager>();
    SymbolManager& doc = *d->doc;
    doc.solverContext()->DBG_B_DUMP_TRF = 0;
    doc.solverContext()->DBG_B_DUMP_NET = 0;
    const double half = kColumns * kSpacing / 2;
    d->canvas.setWorldWindow(-half, half + kSpacing, -half, half + kSpacing, 0);
    doc.setDrawAssistant(&d->canvas);
    doc.addListener(&d->redraws);

    const double a = 1.0;
    for (int i = 0; i < kLinkages; ++i) {
        const double ox = -half + kSpacing * (i % kColumns), oy = -half + kSpacing * (i / kColumns);
        double cx, cy;
        rockerJoint(ox, oy, a, cx, cy);
        const std::string n = std::to_string(i);
        SwivelJoint* pivot = doc.createSwivelJoint(ox, oy, 1, ("A" + n).c_str(), nullptr);
        SwivelJoint* crank = doc.createSwivelJoint(ox + kCrank * std::cos(a), oy + kCrank * std::sin(a), 0,
                                                   ("B" + n).c_str(), nullptr);
        SwivelJoint* rocker = doc.createSwivelJoint(cx, cy, 0, ("C" + n).c_str(), nullptr);
        SwivelJoint* ground = doc.createSwivelJoint(ox + kGround, oy, 1, ("D" + n).c_str(), nullptr);
        doc.createBar(pivot, crank, 0, ("crank" + n).c_str(), nullptr);
        doc.createBar(crank, rocker, 0, ("coupler" + n).c_str(), nullptr);
        doc.createBar(rocker, ground, 0, ("rocker" + n).c_str(), nullptr);
        if (i == 0) {
            d->crankJoint = crank;
            d->ox = ox, d->oy = oy;
        }
    }
    doc.makeConsistent(nullptr);
    doc.setMode(3);
    doc.setCreationType(53);
    return d;
}

int elementCount(const SymbolManager& doc) {
    int n = 0;
    for (const PrElList::Node* node = doc.elements().head(); node; node = node->next) ++n;
    return n;
}

// One degree of crank per move, the pointer on the crank's circle.
constexpr double kStepRad = kPi / 180;

void BM_DragMove(benchmark::State& state) {
    std::unique_ptr<Drawing> d = buildDrawing();
    SymbolManager& doc = *d->doc;
    double a = 1.0;
    auto pointer = [&](double angle, double& x, double& y) {
        x = d->ox + kCrank * std::cos(angle), y = d->oy + kCrank * std::sin(angle);
    };
    double x, y;
    pointer(a, x, y);
    doc.handleMove(x, y, 1);
    doc.handleDown(x, y, 1);
    pointer(a + kStepRad / 10, x, y);
    doc.handleDrag(x, y, 1);
    if (!doc.dragInProgress()) {
        state.SkipWithError("the drag did not start");
        return;
    }

    double total = 0.0;
    d->redraws.seconds = 0.0;
    for (auto _ : state) {
        a += kStepRad;
        pointer(a, x, y);
        const Clock::time_point t = Clock::now();
        doc.handleDrag(x, y, 1);
        total += std::chrono::duration<double>(Clock::now() - t).count();
        benchmark::DoNotOptimize(d->canvas.probe());
    }
    if (std::hypot(d->crankJoint->x() - x, d->crankJoint->y() - y) > 1e-6)
        state.SkipWithError("a move was refused");
    doc.handleUp(x, y, 1);

    const double draw = d->redraws.seconds;
    const auto perIteration = benchmark::Counter::kAvgIterations;
    state.counters["solve_ms"] = benchmark::Counter(1e3 * (total - draw), perIteration);
    state.counters["draw_ms"] = benchmark::Counter(1e3 * draw, perIteration);
    state.counters["elements"] = elementCount(doc);
}
BENCHMARK(BM_DragMove)->Iterations(720)->Unit(benchmark::kMillisecond);

// The kinematics sample every accepted point move takes (part of the move's solve_ms).
void BM_KinematicsSample(benchmark::State& state) {
    std::unique_ptr<Drawing> d = buildDrawing();
    for (auto _ : state) d->doc->recordKinematics(0.0);
}
BENCHMARK(BM_KinematicsSample)->Iterations(720)->Unit(benchmark::kMillisecond);

void BM_BareSolverMove(benchmark::State& state) {
    std::unique_ptr<Drawing> d = buildDrawing();
    cs_virtInterface2d* cs = d->doc->solver();
    SwivelJoint* joint = d->crankJoint;
    if (!cs->initChg(joint->transferObject(), 2)) {
        state.SkipWithError("the change did not start");
        return;
    }
    double a = 1.0;
    int refused = 0;
    for (auto _ : state) {
        a += kStepRad;
        CSTO2_simplePoint target(d->ox + kCrank * std::cos(a), d->oy + kCrank * std::sin(a));
        if (!cs->chgPoint(joint, &target)) ++refused;
    }
    cs->stopChg(joint->transferObject());
    if (refused) state.SkipWithError("a move was refused");
}
BENCHMARK(BM_BareSolverMove)->Iterations(720)->Unit(benchmark::kMillisecond);

// ---- a four-bar dragged beside unrelated bars ----

// The four-bar is FourBar's (ground 3, crank 1, coupler 3, rocker 2), crank at 0 rad: A (0, 0)
// and D (3, 0) fixed, B (1, 0) gripped, C above the ground.
constexpr double kBarsCrankStepRad = 0.02;
constexpr int kBarsColumns = 200;
// Outside: a bar of 0.5 every unit from (10, 10) on. Inside: 200 columns of bars of 0.03 in the
// band x -1.95..5.85, y -2.95..-1.55, under the crank's circle and the ground, so no bar lies
// near the gripped joint; rows 0.0175 apart hold 16,000 bars.
constexpr double kOutsideOrigin = 10.0, kOutsideSpacing = 1.0, kOutsideLength = 0.5;
constexpr double kInsideX = -1.95, kInsideY = -2.95, kInsideDx = 0.039, kInsideDy = 0.0175;
constexpr double kInsideLength = 0.03;

// The document draws into the canvas as kelo-cmd's raster does, without the network dumps.
void drawInto(DA_raster& canvas, SymbolManager& doc) {
    canvas.setVisRadius(0.02);   // as kelo-cmd
    doc.solverContext()->DBG_B_DUMP_TRF = 0;
    doc.solverContext()->DBG_B_DUMP_NET = 0;
    doc.setDrawAssistant(&canvas);
    // Under a profiler the plan searches outlast the solver's watchdog (seconds of wall time)
    // and the drag would be refused; the benchmark counts steps, so the watchdog is lifted.
    if (auto* cs = dynamic_cast<cs_2d*>(doc.solver()))
        if (CNManager* manager = cs->transformer().getManager()) manager->setWatchdogLimit(1e9);
}

// A step runs only this call, so a profiler can count it apart from the drag's start.
__attribute__((noinline)) void dragStep(SymbolManager& doc, double x, double y) { doc.handleDrag(x, y, 1); }

// Steps per measurement: 100 (the crank from 0 to 2 rad) unless KELO_DRAG_STEPS says otherwise,
// fewer under callgrind.
int dragSteps() {
    const char* text = std::getenv("KELO_DRAG_STEPS");
    const int steps = text ? std::atoi(text) : 0;
    return steps > 0 ? steps : 100;
}

void BM_DragBesideBars(benchmark::State& state) {
    const int bars = int(state.range(0));
    const bool inside = state.range(1) != 0;
    DA_raster canvas(kWidth, kHeight);
    canvas.setWorldWindow(-2, 6, -3, 3, 0);
    SymbolManager doc;
    drawInto(canvas, doc);

    const Pt joint = FourBar::couplerJoint(0.0);
    const double cx = joint.x, cy = joint.y;
    SwivelJoint* a = doc.createSwivelJoint(0, 0, 1, "A", nullptr);
    SwivelJoint* b = doc.createSwivelJoint(1, 0, 0, "B", nullptr);
    SwivelJoint* c = doc.createSwivelJoint(cx, cy, 0, "C", nullptr);
    SwivelJoint* dj = doc.createSwivelJoint(3, 0, 1, "D", nullptr);
    doc.createBar(a, b, 0, "crank", nullptr);
    doc.createBar(b, c, 0, "coupler", nullptr);
    doc.createBar(c, dj, 0, "rocker", nullptr);
    for (int i = 0; i < bars; ++i) {
        const int column = i % kBarsColumns, row = i / kBarsColumns;
        const std::string name = "u" + std::to_string(i);
        if (inside) {
            const double x = kInsideX + kInsideDx * column, y = kInsideY + kInsideDy * row;
            doc.createBar(x, y, x + kInsideLength, y, 0, name.c_str(), nullptr);
        } else {
            const double x = kOutsideOrigin + kOutsideSpacing * column;
            const double y = kOutsideOrigin + kOutsideSpacing * row;
            doc.createBar(x, y, x + kOutsideLength, y, 0, name.c_str(), nullptr);
        }
    }
    if (!doc.makeConsistent(nullptr)) {
        state.SkipWithError("the drawing was not solved");
        return;
    }
    doc.setMode(3);
    doc.setCreationType(53);

    double angle = 0.0;
    doc.handleMove(1, 0, 1);
    doc.handleDown(1, 0, 1);
    angle += kBarsCrankStepRad;
    doc.handleDrag(std::cos(angle), std::sin(angle), 1);
    if (!doc.dragInProgress()) {
        state.SkipWithError("the drag did not start");
        return;
    }
    for (auto _ : state) {
        angle += kBarsCrankStepRad;
        dragStep(doc, std::cos(angle), std::sin(angle));
    }
    // Every move is exact: B stands where the pointer went.
    if (std::hypot(b->x() - std::cos(angle), b->y() - std::sin(angle)) > 1e-9)
        state.SkipWithError("a move was refused");
    doc.handleUp(std::cos(angle), std::sin(angle), 1);
    state.counters["elements"] = elementCount(doc);
}
BENCHMARK(BM_DragBesideBars)
    ->ArgNames({"bars", "inside"})
    ->ArgsProduct({{0, 1000, 4000, 16000}, {0, 1}})
    ->Iterations(dragSteps())
    ->Unit(benchmark::kMillisecond);

// ---- a four-bar's coupler point and its crank, dragged ----

// Fixed A (0, 0) and D (3, 0), crank A-B 1, coupler B-C 3, rocker C-D 2, and P on the coupler's
// triangle (P = B + 1.5 u + n, u the unit vector from B to C, n u turned by +90 degrees). The
// pointer goes along P's path (BM_CouplerPointDrag) or B's circle (BM_CouplerFourBarCrankDrag) in
// steps of one degree of crank, into the raster kelo-cmd draws into, each step a dragStep:
//   KELO_DRAG_STEPS=10 valgrind --tool=callgrind --toggle-collect='*dragStep*'
//       build/bench/drag_bench --benchmark_filter=BM_CouplerPointDrag
struct CouplerPose {
    Pt b, c, p;
};
CouplerPose couplerPose(double t) {
    CouplerPose q;
    q.b = {std::cos(t), std::sin(t)};
    q.c = leftIntersection(q.b, 3.0, {3.0, 0.0}, 2.0).value();
    const Pt u{(q.c.x - q.b.x) / 3, (q.c.y - q.b.y) / 3};
    q.p = {q.b.x + 1.5 * u.x - u.y, q.b.y + 1.5 * u.y + u.x};
    return q;
}

// Where the pointer goes: along P's path, along B's circle, or beside P's path by kBeside, as a
// hand on a mouse seldom keeps to the path.
enum class CouplerGrip { point, crank, besidePoint };
constexpr double kBeside = 0.01;

void couplerFourBarDrag(benchmark::State& state, CouplerGrip grip) {
    DA_raster canvas(kWidth, kHeight);
    canvas.setWorldWindow(-3, 6, -3, 4, 0);
    SymbolManager doc;
    drawInto(canvas, doc);
    const double kDeg = kPi / 180;
    double t = 30 * kDeg;
    const CouplerPose q = couplerPose(t);
    SwivelJoint* a = doc.createSwivelJoint(0, 0, 1, "A", nullptr);
    SwivelJoint* d = doc.createSwivelJoint(3, 0, 1, "D", nullptr);
    SwivelJoint* b = doc.createSwivelJoint(q.b.x, q.b.y, 0, "B", nullptr);
    SwivelJoint* c = doc.createSwivelJoint(q.c.x, q.c.y, 0, "C", nullptr);
    SwivelJoint* p = doc.createSwivelJoint(q.p.x, q.p.y, 0, "P", nullptr);
    doc.createBar(a, b, 0, "crank", nullptr);
    doc.createBar(b, c, 0, "coupler", nullptr);
    doc.createBar(c, d, 0, "rocker", nullptr);
    doc.createBar(b, p, 0, "bp", nullptr);
    doc.createBar(c, p, 0, "cp", nullptr);
    if (!doc.makeConsistent(nullptr)) {
        state.SkipWithError("the drawing was not solved");
        return;
    }
    doc.setMode(3);
    doc.setCreationType(53);
    const auto gripped = [&](double angle) {
        if (grip == CouplerGrip::crank)
            return couplerPose(angle).b;
        Pt at = couplerPose(angle).p;
        if (grip == CouplerGrip::besidePoint) {
            // Off the path along its normal, the path's direction taken from a nearby pose.
            const Pt ahead = couplerPose(angle + 1e-6).p;
            const double dx = ahead.x - at.x, dy = ahead.y - at.y, n = std::hypot(dx, dy);
            at = {at.x - kBeside * dy / n, at.y + kBeside * dx / n};
        }
        return at;
    };
    doc.handleMove(gripped(t).x, gripped(t).y, 1);
    doc.handleDown(gripped(t).x, gripped(t).y, 1);
    t += kDeg;
    doc.handleDrag(gripped(t).x, gripped(t).y, 1);
    if (!doc.dragInProgress()) {
        state.SkipWithError("the drag did not start");
        return;
    }
    for (auto _ : state) {
        t += kDeg;
        dragStep(doc, gripped(t).x, gripped(t).y);
    }
    // Beside the path the pose is only near the path's own one.
    const double allowed = grip == CouplerGrip::besidePoint ? 0.1 : 1e-4;
    if (std::hypot(b->x() - std::cos(t), b->y() - std::sin(t)) > allowed)
        state.SkipWithError("the drag left the crank's branch");
    doc.handleUp(gripped(t).x, gripped(t).y, 1);
}
void BM_CouplerPointDrag(benchmark::State& state) { couplerFourBarDrag(state, CouplerGrip::point); }
void BM_CouplerPointDragBesideItsPath(benchmark::State& state) {
    couplerFourBarDrag(state, CouplerGrip::besidePoint);
}
void BM_CouplerFourBarCrankDrag(benchmark::State& state) { couplerFourBarDrag(state, CouplerGrip::crank); }
BENCHMARK(BM_CouplerPointDrag)->Iterations(dragSteps())->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CouplerPointDragBesideItsPath)->Iterations(dragSteps())->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CouplerFourBarCrankDrag)->Iterations(dragSteps())->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
