// tests/planar/ev2_pointTest.cpp
//
// The point steps on small solved pictures: each step is built by hand on the target's
// constraints and known inputs, as the evaluator choice would build it. Random pictures check
// that a step reproduces the committed target and keeps its branch while the whole picture moves
// continuously; tables check the hand-calculated cases, failures and the continuous move mode.
#include "network/CNManager.h"
#include "network/graph/cn_arg.h"
#include "planar/cn2_constraints.h"
#include "planar/cn2_crcl.h"
#include "planar/cn2_line.h"
#include "planar/cn2_pt.h"
#include "planar/ev2_point.h"
#include "planar/normAngle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// Positions computed from well-conditioned pictures (coordinates up to about 20, no near-tangent
// or near-parallel cases) agree with the closed form to round-off, far below this.
constexpr double kSamePosition = 1e-7;
// The target's evaluation position before a step runs: a step that writes nothing leaves it here.
const point_obj kUnwritten(1234.5, -987.5);

// c + scale * R(angle) p: a similarity that keeps orientation, so it keeps every side relation
// of a picture and therefore every step's branch.
struct Similarity {
    double angle = 0.0;
    double scale = 1.0;
    point_obj shift;
    point_obj map(const point_obj& p) const { return shift.plus(p.rotated(angle).scaled(scale)); }
};

// One small picture in a manager of its own: the objects remember their home geometry, so the
// picture can be redrawn under any similarity (committed and evaluation values together).
class Scene {
public:
    Scene() : manager(std::make_unique<CNManager>()) {}

    cn2_pt* point(const point_obj& p, const char* name = nullptr)
    {
        const std::string n = name != nullptr ? name : "P" + std::to_string(points.size());
        auto* pt = new cn2_pt(p.x, p.y, manager.get(), n.c_str());
        points.push_back({pt, p});
        return pt;
    }
    cn2_pt* makeTarget(const point_obj& p, const char* name = "T")
    {
        target = new cn2_pt(p.x, p.y, manager.get(), name);
        targetHome = p;
        return target;
    }
    cn2_line* line(const point_obj& base, double angle)
    {
        line_obj l;
        l.setFromAngle(base, angle);
        auto* ln = new cn2_line(l, manager.get(), ("L" + std::to_string(lines.size())).c_str());
        lines.push_back({ln, l});
        return ln;
    }
    cn2_crcl* circle(const point_obj& centre, double r)
    {
        circle_obj c;
        c.setFrom(centre, r);
        auto* cl = new cn2_crcl(c, manager.get(), ("C" + std::to_string(circles.size())).c_str());
        circles.push_back({cl, c});
        return cl;
    }
    cn_arg* scalar(double value, bool isAngle)
    {
        auto* a = new cn_arg(value, manager.get(), ("v" + std::to_string(scalars.size())).c_str());
        scalars.push_back({a, value, isAngle});
        return a;
    }
    // The constraints take their values from the home picture.
    cn2_vtov* distance(cn2_pt* a, const point_obj& pa, cn2_pt* b, const point_obj& pb)
    {
        return new cn2_vtov(a, b, scalar(pa.distance(pb), false), manager.get(), "");
    }
    cn2_vslv* slope(cn2_pt* a, const point_obj& pa, cn2_pt* b, const point_obj& pb)
    {
        return new cn2_vslv(a, b, scalar(pa.directionTo(pb), true), manager.get(), "");
    }
    cn2_vinl* onLine(cn2_pt* p, cn2_line* l) { return new cn2_vinl(p, l, manager.get(), ""); }
    cn2_vinc* onCircle(cn2_pt* p, cn2_crcl* c) { return new cn2_vinc(p, c, manager.get(), ""); }

    // Redraws the inputs under s; the target keeps what the last assign committed.
    void apply(const Similarity& s)
    {
        for (auto& [pt, home] : points)
            pt->setPoint(s.map(home), 1);
        for (auto& [ln, home] : lines) {
            line_obj l;
            l.setFrom(s.map(home.base), home.dir.rotated(s.angle));
            ln->setLine(l, 1);
        }
        for (auto& [cl, home] : circles) {
            cl->midPoint()->setPoint(s.map(home.centre), 1);
            cl->radius()->setValue(home.radius * s.scale, 1);
        }
        for (auto& sc : scalars)
            sc.arg->setValue(sc.isAngle ? normAngle(sc.home + s.angle) : sc.home * s.scale, 1);
    }

    // Evaluates the step from an unwritten evaluation position; for a coordinate step the known
    // coordinate is first set as the plan would have computed it.
    int evaluate(const point_obj& expected)
    {
        point_obj start = kUnwritten;
        if (xKnown == 1)
            start.x = expected.x;
        else if (xKnown == 0)
            start.y = expected.y;
        target->setPoint(start, 0);
        return step->evaluate();
    }

    std::unique_ptr<CNManager> manager;
    std::unique_ptr<ev_base> step;   // declared after the manager: destroyed before it
    cn2_pt* target = nullptr;
    point_obj targetHome;
    int xKnown = -1;   // coordinate steps: 1 x known, 0 y known
    bool rotates = true;   // coordinate steps are tied to the axes: only scale and shift

private:
    struct Scalar {
        cn_arg* arg;
        double home;
        bool isAngle;
    };
    std::vector<std::pair<cn2_pt*, point_obj>> points;
    std::vector<std::pair<cn2_line*, line_obj>> lines;
    std::vector<std::pair<cn2_crcl*, circle_obj>> circles;
    std::vector<Scalar> scalars;
};

// ---- random pictures -------------------------------------------------------------------------

class Rand {
public:
    explicit Rand(unsigned seed) : gen_(seed) {}
    double in(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(gen_); }
    point_obj pt() { return point_obj(in(-5.0, 5.0), in(-5.0, 5.0)); }
    bool coin() { return in(0.0, 1.0) < 0.5; }

private:
    std::mt19937 gen_;
};

// Pictures closer than these to a degenerate case (touching circles, parallel lines, a target
// on a line of sides) are drawn again: there the two branches meet and "the same branch" has
// no meaning.
constexpr double kMinClearance = 0.5;
constexpr double kMinSine = 0.2;

double sideDistance(const point_obj& t, const point_obj& a, const point_obj& b)
{
    double s = 0.0;
    t.sideOf(a, b, &s);
    return std::fabs(s);
}

// Distance of t from the foot of c on the line through base with direction angle a: zero where
// the line touches the circle through t around c.
double alongFromFoot(const point_obj& t, const point_obj& c, const point_obj& base, double a)
{
    line_obj l;
    l.setFromAngle(base, a);
    return std::fabs(t.minus(l.project(c)).dot(l.dir));
}

// A distance constraint between the target and p, in either order.
cn2_vtov* distanceTo(Scene& s, Rand& r, cn2_pt* p, const point_obj& pp)
{
    return r.coin() ? s.distance(s.target, s.targetHome, p, pp) : s.distance(p, pp, s.target, s.targetHome);
}

cn2_vslv* slopeTo(Scene& s, Rand& r, cn2_pt* p, const point_obj& pp)
{
    return r.coin() ? s.slope(s.target, s.targetHome, p, pp) : s.slope(p, pp, s.target, s.targetHome);
}

// Builds one picture and its step; false when the picture is too close to a degenerate case.
using Builder = std::function<bool(Scene&, Rand&)>;

struct RoundTripCase {
    const char* name;
    Builder build;
};

void PrintTo(const RoundTripCase& c, std::ostream* out) { *out << c.name; }

const RoundTripCase kRoundTripCases[] = {
    {"ev2_pt_dd", [](Scene& s, Rand& r) {
         const point_obj t = r.pt(), a = r.pt(), b = r.pt();
         if (a.distance(b) < 1.0 || sideDistance(t, a, b) < kMinClearance || t.distance(a) < kMinClearance ||
             t.distance(b) < kMinClearance)
             return false;
         s.makeTarget(t);
         cn2_pt* pa = s.point(a);
         cn2_pt* pb = s.point(b);
         cn2_vtov* da = distanceTo(s, r, pa, a);
         s.step = std::make_unique<ev2_pt_dd>(s.target, da, distanceTo(s, r, pb, b));
         return true;
     }},
    {"ev2_pt_di", [](Scene& s, Rand& r) {
         const point_obj t = r.pt(), a = r.pt();
         const double angle = r.in(-kPi, kPi);
         if (alongFromFoot(t, a, t, angle) < kMinClearance)
             return false;
         s.makeTarget(t);
         cn2_pt* pa = s.point(a);
         cn2_vtov* d = distanceTo(s, r, pa, a);
         line_obj l;
         l.setFromAngle(t, angle);
         cn2_vinl* on = s.onLine(s.target, s.line(t.plus(l.dir.scaled(r.in(-5.0, 5.0))), angle));
         s.step = std::make_unique<ev2_pt_di>(s.target, d, on);
         return true;
     }},
    {"ev2_pt_dc", [](Scene& s, Rand& r) {
         const point_obj t = r.pt(), a = r.pt(), c = r.pt();
         if (a.distance(c) < 1.0 || sideDistance(t, a, c) < kMinClearance || t.distance(a) < kMinClearance ||
             t.distance(c) < kMinClearance)
             return false;
         s.makeTarget(t);
         cn2_pt* pa = s.point(a);
         cn2_vtov* d = distanceTo(s, r, pa, a);
         s.step = std::make_unique<ev2_pt_dc>(s.target, d, s.onCircle(s.target, s.circle(c, t.distance(c))));
         return true;
     }},
    {"ev2_pt_cc", [](Scene& s, Rand& r) {
         const point_obj t = r.pt(), c1 = r.pt(), c2 = r.pt();
         if (c1.distance(c2) < 1.0 || sideDistance(t, c1, c2) < kMinClearance || t.distance(c1) < kMinClearance ||
             t.distance(c2) < kMinClearance)
             return false;
         s.makeTarget(t);
         cn2_vinc* on1 = s.onCircle(s.target, s.circle(c1, t.distance(c1)));
         s.step = std::make_unique<ev2_pt_cc>(s.target, on1, s.onCircle(s.target, s.circle(c2, t.distance(c2))));
         return true;
     }},
    {"ev2_pt_ii", [](Scene& s, Rand& r) {
         const point_obj t = r.pt();
         const double a1 = r.in(-kPi, kPi), a2 = r.in(-kPi, kPi);
         if (std::fabs(std::sin(a1 - a2)) < kMinSine)
             return false;
         s.makeTarget(t);
         line_obj l1, l2;
         l1.setFromAngle(t, a1);
         l2.setFromAngle(t, a2);
         cn2_vinl* on1 = s.onLine(s.target, s.line(l1.base.plus(l1.dir.scaled(r.in(-5.0, 5.0))), a1));
         s.step = std::make_unique<ev2_pt_ii>(s.target, on1,
                                              s.onLine(s.target, s.line(l2.base.plus(l2.dir.scaled(r.in(-5.0, 5.0))), a2)));
         return true;
     }},
    {"ev2_pt_ic", [](Scene& s, Rand& r) {
         const point_obj t = r.pt(), c = r.pt();
         const double angle = r.in(-kPi, kPi);
         if (t.distance(c) < kMinClearance || alongFromFoot(t, c, t, angle) < kMinClearance)
             return false;
         s.makeTarget(t);
         line_obj l;
         l.setFromAngle(t, angle);
         cn2_vinl* on = s.onLine(s.target, s.line(t.plus(l.dir.scaled(r.in(-5.0, 5.0))), angle));
         s.step = std::make_unique<ev2_pt_ic>(s.target, on, s.onCircle(s.target, s.circle(c, t.distance(c))));
         return true;
     }},
    {"ev2_pt_is", [](Scene& s, Rand& r) {
         const point_obj t = r.pt(), p = r.pt();
         const double angle = r.in(-kPi, kPi);
         if (t.distance(p) < 1.0 || std::fabs(std::sin(angle - t.directionTo(p))) < kMinSine)
             return false;
         s.makeTarget(t);
         line_obj l;
         l.setFromAngle(t, angle);
         cn2_vinl* on = s.onLine(s.target, s.line(t.plus(l.dir.scaled(r.in(-5.0, 5.0))), angle));
         s.step = std::make_unique<ev2_pt_is>(s.target, on, slopeTo(s, r, s.point(p), p));
         return true;
     }},
    {"ev2_pt_cs", [](Scene& s, Rand& r) {
         const point_obj t = r.pt(), p = r.pt(), c = r.pt();
         if (t.distance(p) < 1.0 || t.distance(c) < kMinClearance ||
             alongFromFoot(t, c, p, p.directionTo(t)) < kMinClearance)
             return false;
         s.makeTarget(t);
         cn2_vinc* on = s.onCircle(s.target, s.circle(c, t.distance(c)));
         s.step = std::make_unique<ev2_pt_cs>(s.target, on, slopeTo(s, r, s.point(p), p));
         return true;
     }},
    {"ev2_pt_ds", [](Scene& s, Rand& r) {
         const point_obj t = r.pt(), p = r.pt(), a = r.pt();
         if (t.distance(p) < 1.0 || t.distance(a) < kMinClearance ||
             alongFromFoot(t, a, p, p.directionTo(t)) < kMinClearance)
             return false;
         s.makeTarget(t);
         cn2_vtov* d = distanceTo(s, r, s.point(a), a);
         s.step = std::make_unique<ev2_pt_ds>(s.target, d, slopeTo(s, r, s.point(p), p));
         return true;
     }},
    {"ev2_pt_ss", [](Scene& s, Rand& r) {
         const point_obj t = r.pt(), p1 = r.pt(), p2 = r.pt();
         if (t.distance(p1) < 1.0 || t.distance(p2) < 1.0 ||
             std::fabs(std::sin(t.directionTo(p1) - t.directionTo(p2))) < kMinSine)
             return false;
         s.makeTarget(t);
         cn2_vslv* s1 = slopeTo(s, r, s.point(p1), p1);
         s.step = std::make_unique<ev2_pt_ss>(s.target, s1, slopeTo(s, r, s.point(p2), p2));
         return true;
     }},
    {"ev2_pt_CoordD", [](Scene& s, Rand& r) {
         const point_obj t = r.pt(), a = r.pt();
         s.xKnown = r.coin() ? 1 : 0;
         if ((s.xKnown != 0 ? std::fabs(t.y - a.y) : std::fabs(t.x - a.x)) < kMinClearance)
             return false;
         s.rotates = false;
         s.makeTarget(t);
         s.step = std::make_unique<ev2_pt_CoordD>(s.target, distanceTo(s, r, s.point(a), a), s.xKnown);
         return true;
     }},
    {"ev2_pt_CoordC", [](Scene& s, Rand& r) {
         const point_obj t = r.pt(), c = r.pt();
         s.xKnown = r.coin() ? 1 : 0;
         if ((s.xKnown != 0 ? std::fabs(t.y - c.y) : std::fabs(t.x - c.x)) < kMinClearance)
             return false;
         s.rotates = false;
         s.makeTarget(t);
         s.step = std::make_unique<ev2_pt_CoordC>(s.target, s.onCircle(s.target, s.circle(c, t.distance(c))), s.xKnown);
         return true;
     }},
    {"ev2_pt_CoordI", [](Scene& s, Rand& r) {
         const point_obj t = r.pt();
         const double angle = r.in(-kPi, kPi);
         s.xKnown = r.coin() ? 1 : 0;
         if (std::fabs(s.xKnown != 0 ? std::cos(angle) : std::sin(angle)) < kMinSine)
             return false;
         s.rotates = false;
         s.makeTarget(t);
         line_obj l;
         l.setFromAngle(t, angle);
         cn2_vinl* on = s.onLine(s.target, s.line(t.plus(l.dir.scaled(r.in(-5.0, 5.0))), angle));
         s.step = std::make_unique<ev2_pt_CoordI>(s.target, on, s.xKnown);
         return true;
     }},
    {"ev2_pt_CoordS", [](Scene& s, Rand& r) {
         const point_obj t = r.pt(), p = r.pt();
         s.xKnown = r.coin() ? 1 : 0;
         const double angle = t.directionTo(p);
         if (t.distance(p) < 1.0 || std::fabs(s.xKnown != 0 ? std::cos(angle) : std::sin(angle)) < kMinSine)
             return false;
         s.rotates = false;
         s.makeTarget(t);
         s.step = std::make_unique<ev2_pt_CoordS>(s.target, slopeTo(s, r, s.point(p), p), s.xKnown);
         return true;
     }},
};

constexpr unsigned kSeed = 20260;
constexpr int kPicturesPerCase = 150;
constexpr int kMoveSteps = 64;

// The picture at move step k: a full turn, a breathing scale and a drift, in small steps.
Similarity moveAt(int k, bool rotates)
{
    const double u = double(k) / kMoveSteps;
    Similarity s;
    s.angle = rotates ? kTwoPi * u : 0.0;
    s.scale = 1.0 + 0.3 * std::sin(kTwoPi * u);
    s.shift = point_obj(3.0 * u, -2.0 * u);
    return s;
}

// A fresh picture of the case, drawn again until it is clear of degenerate cases.
std::unique_ptr<Scene> buildScene(const Builder& build, Rand& rand)
{
    auto scene = std::make_unique<Scene>();
    while (!build(*scene, rand))
        scene = std::make_unique<Scene>();
    return scene;
}

class RoundTripTest : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(RoundTripTest, UnchangedInputsReproduceTheCommittedTarget)
{
    Rand rand(kSeed);
    for (int i = 0; i < kPicturesPerCase; ++i) {
        std::unique_ptr<Scene> built = buildScene(GetParam().build, rand);
        Scene& scene = *built;
        EXPECT_STREQ(scene.step->getTypeName(), GetParam().name);
        ASSERT_EQ(scene.evaluate(scene.targetHome), 1) << "picture " << i;
        const point_obj got = scene.target->getEvalPoint();
        EXPECT_NEAR(got.x, scene.targetHome.x, kSamePosition) << "picture " << i;
        EXPECT_NEAR(got.y, scene.targetHome.y, kSamePosition) << "picture " << i;
        EXPECT_EQ(scene.target->getPoint().x, scene.targetHome.x) << "evaluate must not commit";
    }
}

// Both values of the continuous move mode: the plain steps ignore it, ev2_pt_dd and ev2_pt_di
// then choose by their side history, which must track a move that stays clear of touching.
TEST_P(RoundTripTest, ContinuousMoveKeepsTheBranch)
{
    for (const int contMove : {0, 1}) {
        Rand rand(kSeed + 1);
        for (int i = 0; i < kPicturesPerCase / 3; ++i) {
            std::unique_ptr<Scene> built = buildScene(GetParam().build, rand);
            Scene& scene = *built;
            cnContext* context = scene.manager->getContext();
            context->DBG_S_CONTMOVMODE = contMove;
            for (int k = 0; k <= kMoveSteps; ++k) {
                context->DBG_S_CONTMOVMODE_INIT = k == 0 ? contMove : 0;
                const Similarity move = moveAt(k, scene.rotates);
                scene.apply(move);
                const point_obj expected = move.map(scene.targetHome);
                ASSERT_EQ(scene.evaluate(expected), 1) << "picture " << i << " step " << k;
                const point_obj got = scene.target->getEvalPoint();
                ASSERT_NEAR(got.distance(expected), 0.0, kSamePosition)
                    << "picture " << i << " step " << k << " mode " << contMove;
                scene.step->assign();
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Steps, RoundTripTest, ::testing::ValuesIn(kRoundTripCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- hand-calculated pictures ----------------------------------------------------------------

// A fixture for pictures built one object at a time.
class ev2_point : public ::testing::Test {
protected:
    cn2_pt* pt(double x, double y, const char* name)
    {
        return new cn2_pt(x, y, &manager, name);
    }
    cn_arg* value(double v) { return new cn_arg(v, &manager, ("v" + std::to_string(++count)).c_str()); }
    cn2_vtov* dist(cn2_pt* a, cn2_pt* b, double d) { return new cn2_vtov(a, b, value(d), &manager, ""); }
    cn2_vslv* slope(cn2_pt* a, cn2_pt* b, double angle) { return new cn2_vslv(a, b, value(angle), &manager, ""); }
    cn2_line* line(double x, double y, double angle)
    {
        line_obj l;
        l.setFromAngle(point_obj(x, y), angle);
        return new cn2_line(l, &manager, ("L" + std::to_string(++count)).c_str());
    }
    cn2_vinl* onLine(cn2_pt* p, cn2_line* l) { return new cn2_vinl(p, l, &manager, ""); }
    cn2_crcl* circle(double x, double y, double r)
    {
        circle_obj c;
        c.setFrom(point_obj(x, y), r);
        return new cn2_crcl(c, &manager, ("C" + std::to_string(++count)).c_str());
    }
    cn2_vinc* onCircle(cn2_pt* p, cn2_crcl* c) { return new cn2_vinc(p, c, &manager, ""); }

    // Evaluates from the unwritten sentinel position.
    static int evaluateFresh(ev_base& step, cn2_pt* target)
    {
        target->setPoint(kUnwritten, 0);
        return step.evaluate();
    }
    static void expectAt(const cn2_pt* target, double x, double y)
    {
        EXPECT_NEAR(target->getEvalPoint().x, x, kSamePosition);
        EXPECT_NEAR(target->getEvalPoint().y, y, kSamePosition);
    }
    static void expectUnwritten(const cn2_pt* target) { expectAt(target, kUnwritten.x, kUnwritten.y); }

    cnContext& context() { return *manager.getContext(); }

    CNManager manager;
    int count = 0;
};

TEST_F(ev2_point, ConstructionTakesTheOtherObjectsAndMarksTheConstraintsSolved)
{
    cn2_pt* t = pt(1.0, 2.0, "T");
    cn2_pt* a = pt(0.0, 0.0, "A");
    cn2_pt* b = pt(5.0, 0.0, "B");
    cn2_vtov* da = dist(a, t, 3.0);   // the target second: the other object is still A
    cn2_vtov* db = dist(t, b, 4.0);
    da->markSolved(false);
    db->markSolved(false);
    ev2_pt_dd step(t, da, db);
    EXPECT_STREQ(step.getName(), "T");
    EXPECT_EQ(step.getKindId(), 49);
    EXPECT_EQ(step.getArg(0), a);
    EXPECT_EQ(step.getArg(1), b);
    EXPECT_EQ(step.getCns(0), da);
    EXPECT_EQ(step.getCns(1), db);
    EXPECT_EQ(da->evDofCount(), 0);
    EXPECT_EQ(db->evDofCount(), 0);
    EXPECT_EQ(step.getNumConfigs(), 2);
}

// Radii 3 and 4 around points 5 apart meet at (1.8, ±2.4) (a 3-4-5 triangle).
TEST_F(ev2_point, DdTakesTheIntersectionOnTheCommittedSide)
{
    for (const double side : {1.0, -1.0}) {
        cn2_pt* t = pt(1.0, 2.0 * side, "T");
        cn2_pt* a = pt(0.0, 0.0, "A");
        cn2_pt* b = pt(5.0, 0.0, "B");
        ev2_pt_dd step(t, dist(t, a, 3.0), dist(t, b, 4.0));
        EXPECT_EQ(step.getConfig(), side > 0 ? 1 : 0);
        ASSERT_EQ(evaluateFresh(step, t), 1);
        expectAt(t, 1.8, 2.4 * side);
    }
}

struct DdFailCase {
    const char* name;
    double centreDistance;
    double error;   // r1 + r2 - D, or |r1 - r2| - D when that is negative
};
void PrintTo(const DdFailCase& c, std::ostream* out) { *out << c.name; }
const DdFailCase kDdFailCases[] = {
    {"circles_apart", 8.0, -7.0},
    {"circle_inside_the_other", 0.5, 6.5},
};
class DdFailTest : public ev2_point, public ::testing::WithParamInterface<DdFailCase> {};

TEST_P(DdFailTest, FailsWithTheSignedMissAndWritesNothing)
{
    cn2_pt* t = pt(1.0, 2.0, "T");
    cn2_pt* a = pt(0.0, 0.0, "A");
    cn2_pt* b = pt(GetParam().centreDistance, 0.0, "B");
    ev2_pt_dd step(t, dist(t, a, 3.0), dist(t, b, 4.0));
    EXPECT_EQ(evaluateFresh(step, t), 0);
    EXPECT_NEAR(step.getError(), GetParam().error, 1e-12);
    expectUnwritten(t);
}
INSTANTIATE_TEST_SUITE_P(Table, DdFailTest, ::testing::ValuesIn(kDdFailCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Constructions without solution: each fails and leaves the target unwritten.
TEST_F(ev2_point, ConstructionsWithoutSolutionFailAndAssignNothing)
{
    cn2_pt* t = pt(0.0, 1.0, "T");
    cn2_pt* a = pt(0.0, 0.0, "A");
    cn2_pt* far = pt(20.0, 0.0, "F");
    cn2_line* x0 = line(0.0, 0.0, 0.0);
    cn2_line* x3 = line(0.0, 3.0, 0.0);    // parallel to x0
    cn2_line* x0b = line(7.0, 0.0, kPi);   // the same line as x0, reversed
    cn2_crcl* small = circle(0.0, 0.0, 1.0);
    cn2_crcl* apart = circle(10.0, 0.0, 1.0);
    std::vector<std::pair<const char*, std::unique_ptr<ev_base>>> steps;
    steps.emplace_back("dc_apart", std::make_unique<ev2_pt_dc>(t, dist(t, far, 1.0), onCircle(t, small)));
    steps.emplace_back("cc_apart", std::make_unique<ev2_pt_cc>(t, onCircle(t, small), onCircle(t, apart)));
    steps.emplace_back("ii_parallel", std::make_unique<ev2_pt_ii>(t, onLine(t, x0), onLine(t, x3)));
    steps.emplace_back("ii_coincident", std::make_unique<ev2_pt_ii>(t, onLine(t, x0), onLine(t, x0b)));
    steps.emplace_back("ic_line_misses", std::make_unique<ev2_pt_ic>(t, onLine(t, x3), onCircle(t, small)));
    steps.emplace_back("is_parallel", std::make_unique<ev2_pt_is>(t, onLine(t, x3), slope(a, t, 0.0)));
    steps.emplace_back("ss_parallel", std::make_unique<ev2_pt_ss>(t, slope(a, t, 0.0), slope(t, far, kPi)));
    // A slope is a direction: the line x = -2 meets the slope's line through A at (-2, 0), behind
    // A for the slope 0 from A; there the slope would point the other way.
    steps.emplace_back("is_meets_behind_the_slope",
                       std::make_unique<ev2_pt_is>(t, onLine(t, line(-2.0, 0.0, kPi / 2)), slope(a, t, 0.0)));
    steps.emplace_back("ss_meets_behind_a_slope",
                       std::make_unique<ev2_pt_ss>(t, slope(a, t, 0.0), slope(t, pt(-2.0, 5.0, "B"), kPi / 2)));
    steps.emplace_back("cs_misses", std::make_unique<ev2_pt_cs>(t, onCircle(t, apart), slope(a, t, kPi / 2)));
    steps.emplace_back("ds_misses", std::make_unique<ev2_pt_ds>(t, dist(t, far, 2.0), slope(a, t, kPi / 2)));
    steps.emplace_back("ds_circle_behind_the_ray",
                       std::make_unique<ev2_pt_ds>(t, dist(t, a, 1.0), slope(t, far, kPi)));
    steps.emplace_back("CoordI_line_along_y_elsewhere",
                       std::make_unique<ev2_pt_CoordI>(t, onLine(t, line(2.0, 0.0, kPi / 2)), 1));
    for (auto& [name, step] : steps) {
        t->setPoint(point_obj(0.5, 0.0), 0);   // the known coordinate of the coordinate step
        EXPECT_EQ(step->evaluate(), 0) << name;
        expectAt(t, 0.5, 0.0);
    }
}

// The distance's circle misses the line by 1: the error is the line distance less the radius.
TEST_F(ev2_point, DiFailsWithTheDistanceBeyondTheRadius)
{
    cn2_pt* t = pt(0.0, 0.0, "T");
    cn2_pt* a = pt(0.0, 3.0, "A");
    ev2_pt_di step(t, dist(a, t, 2.0), onLine(t, line(0.0, 0.0, 0.0)));
    EXPECT_EQ(evaluateFresh(step, t), 0);
    EXPECT_NEAR(step.getError(), 1.0, 1e-12);
    expectUnwritten(t);
}

// Circle (0, 4) radius |-5| meets the x axis at (±3, 0); the target lies ahead (+x) of the foot.
TEST_F(ev2_point, DiWithANegativeDistanceUsesItsAbsoluteValue)
{
    cn2_pt* t = pt(2.0, 0.5, "T");
    cn2_pt* a = pt(0.0, 4.0, "A");
    ev2_pt_di step(t, dist(a, t, -5.0), onLine(t, line(-1.0, 0.0, 0.0)));
    EXPECT_EQ(step.getConfig(), 1);
    ASSERT_EQ(evaluateFresh(step, t), 1);
    expectAt(t, 3.0, 0.0);
}

// Regression: a target that is the slope's first point used to take its first configuration
// along the slope angle while the evaluation walks the reverse direction, so the first
// evaluation jumped to the other intersection. Here the slope runs from T (0, 0) to B (10, 0);
// the circle around (3, 1) through T meets the ray from B at (0, 0) and (6, 0).
TEST_F(ev2_point, DsKeepsTheCommittedIntersectionWhenTheTargetStartsTheSlope)
{
    cn2_pt* t = pt(0.0, 0.0, "T");
    cn2_pt* b = pt(10.0, 0.0, "B");
    cn2_pt* a = pt(3.0, 1.0, "A");
    ev2_pt_ds step(t, dist(a, t, std::sqrt(10.0)), slope(t, b, 0.0));
    ASSERT_EQ(evaluateFresh(step, t), 1);
    expectAt(t, 0.0, 0.0);
}

// The same picture with the target as the slope's second point, a slope of 0 from B and a
// negative distance, which turns the walk round to -x: the committed intersection is kept.
TEST_F(ev2_point, DsWithANegativeDistanceKeepsTheCommittedIntersection)
{
    for (const double x : {0.0, 6.0}) {
        cn2_pt* t = pt(x, 0.0, "T");
        cn2_pt* b = pt(10.0, 0.0, "B");
        cn2_pt* a = pt(3.0, 1.0, "A");
        ev2_pt_ds step(t, dist(a, t, -std::sqrt(10.0)), slope(b, t, 0.0));
        ASSERT_EQ(evaluateFresh(step, t), 1);
        expectAt(t, x, 0.0);
    }
}

// Side values 0.2, then 0.05: the prediction 2 * 0.05 - 0.2 = -0.1 turns to configuration 0.
// T lies on circles around A (0, 0) and B (10, 0); moving it changes both distances.
TEST_F(ev2_point, DdContinuousMovePredictsTheSideAndSwitches)
{
    for (const int init : {0, 1}) {
        cn2_pt* t = pt(1.0, 0.2, "T");
        cn2_pt* a = pt(0.0, 0.0, "A");
        cn2_pt* b = pt(10.0, 0.0, "B");
        cn2_vtov* da = dist(t, a, point_obj(1.0, 0.2).length());
        cn2_vtov* db = dist(t, b, point_obj(9.0, 0.2).length());
        ev2_pt_dd step(t, da, db);
        EXPECT_NEAR(step.getPreviousSide(), 0.2, 1e-12);
        context().DBG_S_CONTMOVMODE = 1;
        da->getArg()->setValue(point_obj(1.0, 0.05).length(), 1);
        db->getArg()->setValue(point_obj(9.0, 0.05).length(), 1);
        context().DBG_S_CONTMOVMODE_INIT = init;
        ASSERT_EQ(evaluateFresh(step, t), 1);
        expectAt(t, 1.0, 0.05);
        EXPECT_NEAR(step.getPreviousSide(), 0.05, 1e-9);
        EXPECT_EQ(step.getConfig(), init != 0 ? 1 : 0) << "init " << init;
    }
}

// A point at distance 1 from A (0, 0) and at a varying distance from B (3, 0) moves around A
// through the position (1, 0) where the circles touch. Without the continuous move mode it
// bounces back to the side it came from; with it, it goes on to the other side.
TEST_F(ev2_point, DdContinuousMovePassesThroughTheTouchingPosition)
{
    for (const int contMove : {0, 1}) {
        cn2_pt* t = pt(std::cos(0.35), std::sin(0.35), "T");
        cn2_pt* a = pt(0.0, 0.0, "A");
        cn2_pt* b = pt(3.0, 0.0, "B");
        cn2_vtov* db = dist(t, b, 0.0);
        ev2_pt_dd step(t, dist(t, a, 1.0), db);
        context().DBG_S_CONTMOVMODE = contMove;
        for (double angle = 0.35; angle > -0.4; angle -= 0.1) {
            const point_obj expected(std::cos(angle), std::sin(angle));
            db->getArg()->setValue(expected.distance(point_obj(3.0, 0.0)), 1);
            ASSERT_EQ(evaluateFresh(step, t), 1);
            const double y = t->getEvalPoint().y;
            EXPECT_NEAR(y, contMove != 0 ? expected.y : std::fabs(expected.y), kSamePosition)
                << "angle " << angle << " mode " << contMove;
            step.assign();
        }
    }
}

// T runs along the x axis through the foot of A (0, 1), where the circle around A touches the
// axis; the distance follows T. The history's extrapolation carries it on past the foot.
TEST_F(ev2_point, DiContinuousMovePassesThroughTheTouchingPosition)
{
    for (const int contMove : {0, 1}) {
        cn2_pt* t = pt(0.45, 0.0, "T");
        cn2_pt* a = pt(0.0, 1.0, "A");
        cn2_vtov* d = dist(t, a, 0.0);
        ev2_pt_di step(t, d, onLine(t, line(0.0, 0.0, 0.0)));
        context().DBG_S_CONTMOVMODE = contMove;
        for (double x = 0.45; x > -0.5; x -= 0.1) {
            d->getArg()->setValue(std::hypot(x, 1.0), 1);
            ASSERT_EQ(evaluateFresh(step, t), 1);
            EXPECT_NEAR(t->getEvalPoint().x, contMove != 0 ? x : std::fabs(x), kSamePosition)
                << "x " << x << " mode " << contMove;
            step.assign();
        }
    }
}

// Regression: the side history was read before it was ever written (the third entry on the
// third evaluation). It starts zeroed, so the prediction 2.7 s - 2.6 h0 + 1.1 h1 - 0.2 h2 of the
// third evaluation, with sides 0.3, 0.2, 0.1, is 0.27 - 0.52 + 0.33 - 0 = 0.08.
TEST_F(ev2_point, DiHistoryStartsZeroed)
{
    cn2_pt* t = pt(0.3, 0.0, "Km");
    cn2_pt* a = pt(0.0, 1.0, "A");
    cn2_vtov* d = dist(t, a, 0.0);
    ev2_pt_di step(t, d, onLine(t, line(0.0, 0.0, 0.0)));
    for (int i = 0; i < ev2_pt_di::kHistoryCapacity; ++i)
        EXPECT_EQ(step.getHistory(i), 0.0);
    EXPECT_EQ(step.getHistoryCount(), 0);
    context().DBG_S_CONTMOVMODE = 1;
    std::string trace;
    for (const double x : {0.3, 0.2, 0.1}) {
        d->getArg()->setValue(std::hypot(x, 1.0), 1);
        ::testing::internal::CaptureStdout();
        ASSERT_EQ(evaluateFresh(step, t), 1);
        trace = ::testing::internal::GetCapturedStdout();
    }
    // The second difference is 0 up to round-off, printed with either sign: not compared.
    EXPECT_EQ(trace.rfind("   ->          Km : 1 +0.080000 (-0.100000, ", 0), 0u) << trace;
    EXPECT_NE(trace.find(", +0.400000) 2 [+0.100000 +0.200000 +0.300000 +0.000000]\n"), std::string::npos)
        << trace;
    EXPECT_EQ(step.getHistoryCount(), 3);
}

// The "Km" trace: one line per evaluation, "chgd" where the configuration flips (at the foot).
TEST_F(ev2_point, DiTracesKmAndMarksTheFlip)
{
    cn2_pt* t = pt(0.45, 0.0, "Km");
    cn2_pt* a = pt(0.0, 1.0, "A");
    cn2_vtov* d = dist(t, a, 0.0);
    ev2_pt_di step(t, d, onLine(t, line(0.0, 0.0, 0.0)));
    context().DBG_S_CONTMOVMODE = 1;
    ::testing::internal::CaptureStdout();
    for (double x = 0.45; x > -0.3; x -= 0.1) {
        d->getArg()->setValue(std::hypot(x, 1.0), 1);
        ASSERT_EQ(evaluateFresh(step, t), 1);
        step.assign();
    }
    const std::string trace = ::testing::internal::GetCapturedStdout();
    int lines = 0, flips = 0;
    for (size_t at = 0; (at = trace.find('\n', at)) != std::string::npos; ++at)
        ++lines;
    for (size_t at = 0; (at = trace.find("chgd", at)) != std::string::npos; ++at)
        ++flips;
    EXPECT_EQ(lines, 8);
    EXPECT_EQ(flips, 1);
    EXPECT_EQ(trace.rfind("   ->          Km : ", 0), 0u);
}

TEST_F(ev2_point, OtherTargetsDoNotTrace)
{
    cn2_pt* t = pt(0.3, 0.0, "km");
    cn2_pt* a = pt(0.0, 1.0, "A");
    ev2_pt_di step(t, dist(t, a, std::hypot(0.3, 1.0)), onLine(t, line(0.0, 0.0, 0.0)));
    context().DBG_S_CONTMOVMODE = 1;
    ::testing::internal::CaptureStdout();
    ASSERT_EQ(evaluateFresh(step, t), 1);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

// The one-constraint steps move the reference onto the curve; the start position that init_arg
// gives replaces the committed one. Committed target (10, 0), start (0, 8).
TEST_F(ev2_point, OneConstraintStepsProjectTheReference)
{
    cn2_pt* t = pt(10.0, 0.0, "T");
    cn2_pt* a = pt(0.0, 0.0, "A");
    struct Expect { const char* name; std::unique_ptr<ev_simple> step; point_obj committed, started; };
    std::vector<Expect> cases;
    cases.push_back({"vtov", std::make_unique<ev2_pt_vtov>(t, dist(t, a, 5.0)), {5.0, 0.0}, {0.0, 5.0}});
    cases.push_back({"vinc", std::make_unique<ev2_pt_vinc>(t, onCircle(t, circle(0.0, 0.0, 5.0))), {5.0, 0.0}, {0.0, 5.0}});
    cases.push_back({"vinl", std::make_unique<ev2_pt_vinl>(t, onLine(t, line(0.0, 0.0, kPi / 4))), {5.0, 5.0}, {4.0, 4.0}});
    cases.push_back({"vslv", std::make_unique<ev2_pt_vslv>(t, slope(a, t, kPi / 4)), {5.0, 5.0}, {4.0, 4.0}});
    for (auto& c : cases) {
        ASSERT_EQ(evaluateFresh(*c.step, t), 1) << c.name;
        expectAt(t, c.committed.x, c.committed.y);
        c.step->init_arg(0.0, 8.0, 0.0);
        ASSERT_EQ(evaluateFresh(*c.step, t), 1) << c.name;
        expectAt(t, c.started.x, c.started.y);
    }
}

TEST_F(ev2_point, NoneStepWritesOnlyAStartPosition)
{
    cn2_pt* t = pt(1.0, 2.0, "T");
    ev2_pt_none uses(t, 0);
    ev2_pt_none ignores(t, 1);
    EXPECT_EQ(evaluateFresh(uses, t), 1);
    expectUnwritten(t);
    uses.init_arg(3.0, 4.0, 0.0);
    ignores.init_arg(3.0, 4.0, 0.0);
    EXPECT_EQ(evaluateFresh(ignores, t), 1);
    expectUnwritten(t);
    EXPECT_EQ(evaluateFresh(uses, t), 1);
    expectAt(t, 3.0, 4.0);
}

TEST_F(ev2_point, Coord0TakesTheUnknownCoordinateFromTheStartPosition)
{
    cn2_pt* t = pt(1.0, 2.0, "T");
    ev2_pt_Coord0 xKnown(t, 1);
    ev2_pt_Coord0 yKnown(t, 0);
    t->setPoint(point_obj(7.0, 8.0), 0);
    EXPECT_EQ(xKnown.evaluate(), 1);
    expectAt(t, 7.0, 8.0);
    xKnown.init_arg(3.0, 4.0, 0.0);
    yKnown.init_arg(3.0, 4.0, 0.0);
    EXPECT_EQ(xKnown.evaluate(), 1);
    expectAt(t, 7.0, 4.0);
    t->setPoint(point_obj(7.0, 8.0), 0);
    EXPECT_EQ(yKnown.evaluate(), 1);
    expectAt(t, 3.0, 8.0);
}

// Centre (0, 0), distance 5, x = 3: y = 4 in configuration 0 and -4 in configuration 1; x = 6
// lies 1 beyond the circle.
TEST_F(ev2_point, CoordDCompletesTheMissingCoordinate)
{
    cn2_pt* t = pt(3.0, 4.0, "T");
    cn2_pt* a = pt(0.0, 0.0, "A");
    ev2_pt_CoordD step(t, dist(a, t, 5.0), 1);
    EXPECT_EQ(step.getConfig(), 0);   // the centre's y lies below the target's
    for (const int config : {0, 1}) {
        step.setConfig(config);
        t->setPoint(point_obj(3.0, 100.0), 0);
        ASSERT_EQ(step.evaluate(), 1);
        expectAt(t, 3.0, config == 0 ? 4.0 : -4.0);
    }
    t->setPoint(point_obj(6.0, 100.0), 0);
    EXPECT_EQ(step.evaluate(), 0);
    EXPECT_NEAR(step.getRootValue(), 1.0, 1e-12);
    expectAt(t, 6.0, 100.0);
}

TEST_F(ev2_point, CoordCWithYKnownTakesTheSmallerXBelowTheCentre)
{
    cn2_pt* t = pt(-3.0, 4.0, "T");   // on the circle (0, 0) r 5, left of the centre
    ev2_pt_CoordC step(t, onCircle(t, circle(0.0, 0.0, 5.0)), 0);
    EXPECT_EQ(step.getConfig(), 1);
    t->setPoint(point_obj(100.0, -4.0), 0);
    ASSERT_EQ(step.evaluate(), 1);
    expectAt(t, -3.0, -4.0);
}

// gs2_pt_Coord with y known slides along x from the committed x (2) at the evaluated y (3).
TEST_F(ev2_point, GsCoordWithYKnownMovesAlongTheXAxis)
{
    cn2_pt* t = pt(2.0, 7.0, "T");
    gs2_pt_Coord step(t, 0);
    EXPECT_EQ(step.getScale(), context().guessScale);
    t->setPoint(point_obj(50.0, 3.0), 0);
    ASSERT_EQ(step.reset(), 1);
    step.init_arg(0.5, 0.0, 0.0);   // error = 0.5 * scale
    ASSERT_EQ(step.evaluate(), 1);
    expectAt(t, 2.0 + 0.5 * context().guessScale, 3.0);
}

TEST_F(ev2_point, GsVincWithTheTargetOnTheCentrePlacesItOnTheCentre)
{
    cn2_pt* t = pt(1.0, 1.0, "T");
    gs2_pt_vinc step(t, onCircle(t, circle(1.0, 1.0, 2.0)));
    ASSERT_EQ(step.reset(), 1);
    step.init_arg(0.3, 0.0, 0.0);
    ASSERT_EQ(evaluateFresh(step, t), 1);
    expectAt(t, 1.0, 1.0);
}

// Circle around A (1, 1) radius 2, committed target straight above A. The guess 0.5 times the
// scale pi turns the direction by 90 degrees, to the left of A: (-1, 1).
TEST_F(ev2_point, GsVtovTurnsTheDirectionToTheTarget)
{
    cn2_pt* t = pt(1.0, 3.0, "T");
    cn2_pt* a = pt(1.0, 1.0, "A");
    gs2_pt_vtov step(t, dist(a, t, 2.0));
    EXPECT_EQ(step.getScale(), kPi);
    ASSERT_EQ(step.reset(), 1);
    step.init_arg(0.5, 0.0, 0.0);
    ASSERT_EQ(evaluateFresh(step, t), 1);
    expectAt(t, -1.0, 1.0);
    context().DBG_B_ZF_ITR_ALL = 1;   // then the direction is +x whatever the picture
    ASSERT_EQ(step.reset(), 1);
    ASSERT_EQ(evaluateFresh(step, t), 1);
    expectAt(t, 1.0, 3.0);
}

TEST_F(ev2_point, GsVtovGuessesNarrowerDuringAContinuousMove)
{
    cn2_pt* t = pt(1.0, 3.0, "T");
    cn2_pt* a = pt(1.0, 1.0, "A");
    context().DBG_S_CONTMOVMODE = 1;
    gs2_pt_vtov narrow(t, dist(a, t, 2.0));
    EXPECT_NEAR(narrow.getScale(), 0.1 * kPi, 1e-15);
    context().DBG_B_ALLOW_CONTMOVMODE = 0;
    gs2_pt_vtov wide(t, dist(a, t, 2.0));
    EXPECT_EQ(wide.getScale(), kPi);
}

// Line y = 1 along +x; the committed target (3, 4) has its foot at (3, 1). The slope through
// A (0, 1) at angle 0 is the same line.
TEST_F(ev2_point, GsLineStepsSlideFromTheFoot)
{
    cn2_pt* t = pt(3.0, 4.0, "T");
    cn2_pt* a = pt(0.0, 1.0, "A");
    gs2_pt_vinl onL(t, onLine(t, line(-2.0, 1.0, 0.0)));
    gs2_pt_vslv onS(t, slope(a, t, 0.0));
    for (gs_simple* step : {static_cast<gs_simple*>(&onL), static_cast<gs_simple*>(&onS)}) {
        EXPECT_EQ(step->getScale(), context().guessScale);
        ASSERT_EQ(step->reset(), 1);
        step->init_arg(0.5, 0.0, 0.0);
        ASSERT_EQ(evaluateFresh(*step, t), 1) << step->getTypeName();
        expectAt(t, 3.0 + 0.5 * context().guessScale, 1.0);
    }
}

}  // namespace
