// tests/planar/netDescrTest.cpp
#include "planar/netDescr.h"

#include "network/CNManager.h"
#include "network/transfer/CSTO_simple.h"
#include "network/graph/cn_arg.h"
#include "planar/CSConfigInfo.h"
#include "planar/normAngle.h"
#include "tests/planar/TransferTestObjects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

using namespace planar_test;

namespace {

// The printed line of a description, taken through a memory stream.
std::string printed(const netDescr& description)
{
    // open_memstream keeps both variables up to date, but their values are reliable only after a
    // flush or close.
    char* buffer = nullptr;
    size_t size = 0;
    FILE* stream = open_memstream(&buffer, &size);
    description.printTo(stream);
    // The stream must be closed before buffer and size are read, since the text may still sit in
    // the stream until then.
    std::fclose(stream);
    std::string text(buffer, size);
    // The buffer was allocated by the C library and belongs to the caller. The string above has
    // already copied it.
    std::free(buffer);
    return text;
}

// Records every call; each builder answers with its own code so a test sees which one ran.
class RecordingBuilder : public netDescrBuilder {
public:
    // Calls append without a separator, so a test that compares the whole log must use a fresh
    // builder and make a single call.
    std::string log;

    int linkSubFeature(CSTransfObj* s, CSTransfObj* f) override { return note("link", s, f); }
    int aeqa(CSTO_param* a, CSTO_param* b) override { return note("aeqa", a, b); }
    int veqv(CSTO2_point* p, CSTO2_point* q) override { return note("veqv", p, q); }
    // The nullptr fills the unused third object slot so that the sense reaches the number
    // argument.
    int leql(CSTO2_line* l1, CSTO2_line* l2, int s) override { return note("leql", l1, l2, nullptr, s); }
    int vtov(CSTO2_point* p, CSTO2_point* q, CSTO_param* d, int r) override { return note("vtov", p, q, d, r); }
    int vslv(CSTO2_point* p, CSTO2_point* q, CSTO_param* a) override { return note("vslv", p, q, a); }
    int lagl(CSTO2_line* l1, CSTO2_line* l2, CSTO_param* a) override { return note("lagl", l1, l2, a); }
    int ltol(CSTO2_line* l1, CSTO2_line* l2, CSTO_param* d, int s) override { return note("ltol", l1, l2, d, s); }
    int vinl(CSTO2_point* p, CSTO2_line* l) override { return note("vinl", p, l); }
    int vinc(CSTO2_point* p, CSTO2_circle* c) override { return note("vinc", p, c); }
    int ltgc(CSTO2_line* l, CSTO2_circle* c, int side) override { return note("ltgc", l, c, nullptr, side); }
    int ctgc(CSTO2_circle* a, CSTO2_circle* b, int side) override { return note("ctgc", a, b, nullptr, side); }
    int sin(CSTO_param* y, CSTO_param* x, int r) override { return note("sin", y, x, nullptr, r); }
    int cos(CSTO_param* y, CSTO_param* x, int r) override { return note("cos", y, x, nullptr, r); }
    int abs(CSTO_param* y, CSTO_param* x, int r) override { return note("abs", y, x, nullptr, r); }
    int atan2(CSTO_param* y, CSTO_param* a, CSTO_param* b, int r) override { return note("atan2", y, a, b, r); }
    // note takes three objects at most, so the fourth name is appended afterwards and stands
    // behind the relation: "lnEq y m x 2 n".
    int lnEq(CSTO_param* y, CSTO_param* m, CSTO_param* x, CSTO_param* n, int r) override
    {
        note("lnEq", y, m, x, r);
        log += std::string(" ") + n->getName();
        return 1;
    }
    int xhsPts2(const CSConfigInfo2* tag, const std::vector<CSTO2_point*>& points) override
    {
        // Only the tag letter and the number of points are logged, not the names, so this log
        // cannot show a wrong order of points.
        log += std::string("xhs ") + tag->letter() + " " + std::to_string(points.size());
        // The answer is 0 here, while the other builders answer 1.
        return 0;
    }

private:
    // Writes the operation, the names of the objects that are not null, and then the number. The
    // default -9 means that there is no number, so a real -9 would be left out, while the relation
    // -1 is logged.
    int note(const char* op, const CSTransfObj* a, const CSTransfObj* b,
             const CSTransfObj* c = nullptr, int number = -9)
    {
        log += op;
        for (const CSTransfObj* o : {a, b, c})
            if (o != nullptr)
                log += std::string(" ") + o->getName();
        if (number != -9)
            log += " " + std::to_string(number);
        return 1;
    }
};

// Counts the calls without looking at the description passed, so a test can tell a real change of
// state from a repeated one.
class CountingBoss : public netDescrBoss {
public:
    void notify(netDescr*) override { ++notified; }
    int notified = 0;
};

// Every transfer object a description table needs; cases set the values they test.
struct Objects {
    // The names are what the expected prints and logs contain, so renaming an object here breaks
    // the tables.
    TestParam y{"y", 0.0}, m{"m", 0.0}, x{"x", 0.0}, n{"n", 0.0};
    TestParam a{"a", 0.0}, b{"b", 0.0}, d{"d", 0.0}, angle{"angle", 0.0};
    // Points start at the origin, and many cases rely on it by setting only q: with p at (0, 0),
    // the distance to (3, 4) is 5.
    TestPoint p{"p", 0.0, 0.0}, q{"q", 0.0, 0.0}, r{"r", 0.0, 0.0};
    // A line with both values 0 is the x axis run along +x, which the cases use as their reference
    // line.
    TestLine l1{"l1", 0.0, 0.0}, l2{"l2", 0.0, 0.0};
    // Circles start as unit circles at the origin; the ctgc cases set only c2 and rely on c1
    // keeping radius 1.
    TestCircle c1{"c1", 0.0, 0.0, 1.0}, c2{"c2", 0.0, 0.0, 1.0};
    CSConfigInfo2_True trueTag;
    CSConfigInfo2_False falseTag;
    RecordingBuilder builder;
    CountingBoss boss;
};

using Maker = std::function<netDescr*(Objects&)>;

// The make function first writes the values into the objects and then returns a new description
// that points at them. The caller owns the result.
struct DescrCase {
    const char* name;
    Maker make;
    bool holds;
    const char* printed;
};
void PrintTo(const DescrCase& c, std::ostream* out) { *out << c.name; }

// This is 45 degrees, so 3 and 5 times the value give 135 and 225 degrees.
constexpr double kQuarter = kPi / 4.0;

// Relation -1 stands for the plain equation and prints as "=", while the named relations print as
// their operators. The printed text does not depend on the values, so a violated case expects the
// same line as its satisfied twin.
const DescrCase kDescrCases[] = {
    // y = m·x + n with 7 = 2·3 + 1.
    {"lnEq_satisfied", [](Objects& o) { o.y.set(7.0); o.m.set(2.0); o.x.set(3.0); o.n.set(1.0);
        return new NDlnEq(&o.y, &o.m, &o.x, &o.n, -1, &o.boss, &o.builder); },
     true, "lnEq(y, =, m, x, n)\n"},
    {"lnEq_violated", [](Objects& o) { o.y.set(7.5); o.m.set(2.0); o.x.set(3.0); o.n.set(1.0);
        return new NDlnEq(&o.y, &o.m, &o.x, &o.n, -1, &o.boss, &o.builder); },
     false, "lnEq(y, =, m, x, n)\n"},
    {"lnEq_at_least", [](Objects& o) { o.y.set(8.0); o.m.set(2.0); o.x.set(3.0); o.n.set(1.0);
        // The right side is 2·3 + 1 = 7, and 8 >= 7 holds.
        return new NDlnEq(&o.y, &o.m, &o.x, &o.n, cnRelGreaterEq, &o.boss, &o.builder); },
     true, "lnEq(y, >=, m, x, n)\n"},
    {"lnEq_less_fails", [](Objects& o) { o.y.set(8.0); o.m.set(2.0); o.x.set(3.0); o.n.set(1.0);
        // The same values under "less" ask for 8 < 7, which fails, so the relation really takes
        // part in the check.
        return new NDlnEq(&o.y, &o.m, &o.x, &o.n, cnRelLess, &o.boss, &o.builder); },
     false, "lnEq(y, <, m, x, n)\n"},
    // sin(pi/6) = 0.5, cos(pi/3) = 0.5.
    {"sin_satisfied", [](Objects& o) { o.y.set(0.5); o.x.set(kPi / 6.0);
        return new NDsin(&o.y, &o.x, -1, &o.boss, &o.builder); }, true, "sin(y, =, x)\n"},
    {"sin_violated", [](Objects& o) { o.y.set(0.6); o.x.set(kPi / 6.0);
        return new NDsin(&o.y, &o.x, -1, &o.boss, &o.builder); }, false, "sin(y, =, x)\n"},
    {"cos_satisfied", [](Objects& o) { o.y.set(0.5); o.x.set(kPi / 3.0);
        return new NDcos(&o.y, &o.x, -1, &o.boss, &o.builder); }, true, "cos(y, =, x)\n"},
    {"cos_violated", [](Objects& o) { o.y.set(-0.5); o.x.set(kPi / 3.0);
        // Only the sign differs from the satisfied case, so a comparison of magnitudes would
        // wrongly pass.
        return new NDcos(&o.y, &o.x, -1, &o.boss, &o.builder); }, false, "cos(y, =, x)\n"},
    // atan2(1, -1) = 3pi/4.
    {"atan2_second_quadrant", [](Objects& o) { o.y.set(3.0 * kQuarter); o.a.set(1.0); o.b.set(-1.0);
        return new NDatan2(&o.y, &o.a, &o.b, -1, &o.boss, &o.builder); }, true, "atan2(y, =, a, b)\n"},
    {"atan2_wrong_quadrant", [](Objects& o) { o.y.set(kQuarter); o.a.set(1.0); o.b.set(-1.0);
        // The direction is 135 degrees and y says 45, so the signs of both arguments have to be
        // taken into account.
        return new NDatan2(&o.y, &o.a, &o.b, -1, &o.boss, &o.builder); }, false, "atan2(y, =, a, b)\n"},
    {"abs_satisfied", [](Objects& o) { o.y.set(2.0); o.x.set(-2.0);
        return new NDabs(&o.y, &o.x, -1, &o.boss, &o.builder); }, true, "abs(y, =, x)\n"},
    {"abs_greater", [](Objects& o) { o.y.set(3.0); o.x.set(-2.0);
        // The absolute value is taken before comparing: 3 > |-2| = 2.
        return new NDabs(&o.y, &o.x, cnRelGreater, &o.boss, &o.builder); }, true, "abs(y, >, x)\n"},
    {"aeqa_satisfied", [](Objects& o) { o.a.set(1.5); o.b.set(1.5);
        return new NDaeqa(&o.a, &o.b, &o.boss, &o.builder); }, true, "aeqa(a, b)\n"},
    {"aeqa_violated", [](Objects& o) { o.a.set(1.5); o.b.set(1.6);
        return new NDaeqa(&o.a, &o.b, &o.boss, &o.builder); }, false, "aeqa(a, b)\n"},
    {"veqv_satisfied", [](Objects& o) { o.p.setXY(1.0, 2.0, 0); o.q.setXY(1.0, 2.0, 0);
        return new ND2veqv(&o.p, &o.q, &o.boss, &o.builder); }, true, "veqv(p, q)\n"},
    {"veqv_violated", [](Objects& o) { o.p.setXY(1.0, 2.0, 0); o.q.setXY(1.0, 2.001, 0);
        // The points are 0.001 apart, which must already be too much for the tolerance.
        return new ND2veqv(&o.p, &o.q, &o.boss, &o.builder); }, false, "veqv(p, q)\n"},
    // |(3, 4)| = 5.
    {"vtov_satisfied", [](Objects& o) { o.q.setXY(3.0, 4.0, 0); o.d.set(5.0);
        return new ND2vtov(&o.p, &o.q, &o.d, -1, &o.boss, &o.builder); }, true, "vtov(p, q, =, d)\n"},
    {"vtov_violated", [](Objects& o) { o.q.setXY(3.0, 4.0, 0); o.d.set(4.9);
        return new ND2vtov(&o.p, &o.q, &o.d, -1, &o.boss, &o.builder); }, false, "vtov(p, q, =, d)\n"},
    {"vtov_at_most", [](Objects& o) { o.q.setXY(3.0, 4.0, 0); o.d.set(6.0);
        // The distance stands on the left of the relation: 5 <= 6.
        return new ND2vtov(&o.p, &o.q, &o.d, cnRelLessEq, &o.boss, &o.builder); }, true, "vtov(p, q, <=, d)\n"},
    {"vslv_satisfied", [](Objects& o) { o.q.setXY(1.0, 1.0, 0); o.angle.set(kQuarter);
        return new ND2vslv(&o.p, &o.q, &o.angle, &o.boss, &o.builder); }, true, "vslv(p, q, angle)\n"},
    {"vslv_violated", [](Objects& o) { o.q.setXY(1.0, -1.0, 0); o.angle.set(kQuarter);
        // The direction is -45 degrees against an angle of +45, so mirrored directions do not
        // count as equal.
        return new ND2vslv(&o.p, &o.q, &o.angle, &o.boss, &o.builder); }, false, "vslv(p, q, angle)\n"},
    // An angle unwrapped a full turn past the direction still holds.
    {"vslv_angle_plus_full_turn", [](Objects& o) { o.q.setXY(1.0, 1.0, 0); o.angle.set(kQuarter + kTwoPi);
        // The angle is 405 degrees against a direction of 45. The difference of one full turn has
        // to be folded away before it is compared with the tolerance.
        return new ND2vslv(&o.p, &o.q, &o.angle, &o.boss, &o.builder); }, true, "vslv(p, q, angle)\n"},
    // 225 degrees: atan2 gives −135 degrees for the direction (−1, −1).
    {"vslv_angle_past_pi", [](Objects& o) { o.q.setXY(-1.0, -1.0, 0); o.angle.set(5.0 * kQuarter);
        // 225 - (-135) = 360 degrees, which folds to 0.
        return new ND2vslv(&o.p, &o.q, &o.angle, &o.boss, &o.builder); }, true, "vslv(p, q, angle)\n"},
    // Direction just below −x reads as −pi + 1e-13: 180 degrees must still hold.
    {"vslv_half_turn_below_axis", [](Objects& o) { o.q.setXY(-1.0, -1e-13, 0); o.angle.set(kPi);
        return new ND2vslv(&o.p, &o.q, &o.angle, &o.boss, &o.builder); }, true, "vslv(p, q, angle)\n"},
    // The line d = 1, a = 0 is −y = 1, i.e. y = −1.
    {"vinl_satisfied", [](Objects& o) { o.l1.setDistance(1.0, 0); o.p.setXY(5.0, -1.0, 0);
        return new ND2vinl(&o.p, &o.l1, &o.boss, &o.builder); }, true, "vinl(p, l1)\n"},
    {"vinl_violated", [](Objects& o) { o.l1.setDistance(1.0, 0); o.p.setXY(5.0, 0.0, 0);
        // The point is on the x axis, a distance of 1 from the line y = -1.
        return new ND2vinl(&o.p, &o.l1, &o.boss, &o.builder); }, false, "vinl(p, l1)\n"},
    {"vinc_satisfied", [](Objects& o) { o.c1.setCenterRadius(1.0, 1.0, 2.0, 0); o.p.setXY(3.0, 1.0, 0);
        return new ND2vinc(&o.p, &o.c1, &o.boss, &o.builder); }, true, "vinc(p, c1)\n"},
    {"vinc_violated", [](Objects& o) { o.c1.setCenterRadius(1.0, 1.0, 2.0, 0); o.p.setXY(3.1, 1.0, 0);
        // The point is 3.1 - 1 = 2.1 from the centre, while the radius is 2.
        return new ND2vinc(&o.p, &o.c1, &o.boss, &o.builder); }, false, "vinc(p, c1)\n"},
    {"lagl_satisfied", [](Objects& o) { o.l2.setAngle(kPi / 2.0, 0); o.angle.set(kPi / 2.0);
        // l1 keeps its angle 0, so the turn from l1 to l2 is l2's own angle of 90 degrees.
        return new ND2lagl(&o.l1, &o.l2, &o.angle, &o.boss, &o.builder); }, true, "lagl(l1, l2, angle)\n"},
    {"lagl_violated", [](Objects& o) { o.l2.setAngle(kPi / 2.0, 0); o.angle.set(kPi / 3.0);
        return new ND2lagl(&o.l1, &o.l2, &o.angle, &o.boss, &o.builder); }, false, "lagl(l1, l2, angle)\n"},
    // 270 degrees is −90 degrees.
    {"lagl_angle_270_degrees", [](Objects& o) { o.l2.setAngle(-kPi / 2.0, 0); o.angle.set(1.5 * kPi);
        // 270 - (-90) = 360 degrees, which folds to 0.
        return new ND2lagl(&o.l1, &o.l2, &o.angle, &o.boss, &o.builder); }, true, "lagl(l1, l2, angle)\n"},
    // 135 to −135 degrees is a turn of +90 degrees.
    {"lagl_across_pi", [](Objects& o) { o.l1.setAngle(3.0 * kQuarter, 0); o.l2.setAngle(-3.0 * kQuarter, 0);
        o.angle.set(kPi / 2.0);
        // The raw difference is -135 - 135 = -270 degrees, and adding a full turn gives +90.
        return new ND2lagl(&o.l1, &o.l2, &o.angle, &o.boss, &o.builder); }, true, "lagl(l1, l2, angle)\n"},
    // l1 the x axis, l2 the line y = 2 (d = −2, a = 0): 2 apart.
    {"ltol_satisfied", [](Objects& o) { o.l2.setDistance(-2.0, 0); o.d.set(2.0);
        return new ND2ltol(0, &o.l1, &o.l2, &o.d, &o.boss, &o.builder); }, true, "ltol(l1, l2, d)\n"},
    {"ltol_wrong_distance", [](Objects& o) { o.l2.setDistance(-2.0, 0); o.d.set(3.0);
        return new ND2ltol(0, &o.l1, &o.l2, &o.d, &o.boss, &o.builder); }, false, "ltol(l1, l2, d)\n"},
    // y = 2 run along −x is (d = 2, a = pi): asked opposite, it holds.
    {"ltol_opposite_sense", [](Objects& o) { o.l2.setDistance(2.0, 0); o.l2.setAngle(kPi, 0); o.d.set(2.0);
        return new ND2ltol(1, &o.l1, &o.l2, &o.d, &o.boss, &o.builder); }, true, "ltol(l1, l2, d)\n"},
    {"leql_same_sense", [](Objects& o) { o.l1.setDistance(1.0, 0); o.l1.setAngle(0.3, 0);
        o.l2.setDistance(1.0, 0); o.l2.setAngle(0.3, 0);
        return new ND2leql(&o.l1, &o.l2, 0, &o.boss, &o.builder); }, true, "leql(l1, l2)\n"},
    {"leql_reversed_with_sense", [](Objects& o) { o.l1.setDistance(1.0, 0); o.l1.setAngle(0.3, 0);
        o.l2.setDistance(-1.0, 0); o.l2.setAngle(0.3 - kPi, 0);
        // Changing the sign of d and turning the angle by pi describes the same points run the
        // other way, which is a match when the opposite sense is asked for.
        return new ND2leql(&o.l1, &o.l2, 1, &o.boss, &o.builder); }, true, "leql(l1, l2)\n"},
    {"leql_reversed_without_sense", [](Objects& o) { o.l1.setDistance(1.0, 0); o.l1.setAngle(0.3, 0);
        o.l2.setDistance(-1.0, 0); o.l2.setAngle(0.3 - kPi, 0);
        // With sense 0 the lines must also run the same way, so the same pair fails although the
        // points coincide.
        return new ND2leql(&o.l1, &o.l2, 0, &o.boss, &o.builder); }, false, "leql(l1, l2)\n"},
    // The x axis run along +x has its left at +y: a circle at (0, 2) of radius 2 touches from the left.
    {"ltgc_left", [](Objects& o) { o.c1.setCenterRadius(0.0, 2.0, 2.0, 0);
        return new ND2ltgc(&o.l1, &o.c1, 1, &o.boss, &o.builder); }, true, "ltgc(l1, c1, cIsLft)\n"},
    {"ltgc_wrong_side", [](Objects& o) { o.c1.setCenterRadius(0.0, 2.0, 2.0, 0);
        // The circle touches the line but lies on its left, so the distance alone is not enough.
        return new ND2ltgc(&o.l1, &o.c1, 0, &o.boss, &o.builder); }, false, "ltgc(l1, c1, cIsRgt)\n"},
    {"ltgc_right", [](Objects& o) { o.c1.setCenterRadius(0.0, -2.0, 2.0, 0);
        return new ND2ltgc(&o.l1, &o.c1, 0, &o.boss, &o.builder); }, true, "ltgc(l1, c1, cIsRgt)\n"},
    // Centres 3 apart, radii 1 and 2: touching from outside; 1 apart: from inside.
    {"ctgc_outside", [](Objects& o) { o.c2.setCenterRadius(3.0, 0.0, 2.0, 0);
        return new ND2ctgc(&o.c1, &o.c2, 1, &o.boss, &o.builder); }, true, "ctgc(c1, c2, outside)\n"},
    {"ctgc_outside_asked_inside", [](Objects& o) { o.c2.setCenterRadius(3.0, 0.0, 2.0, 0);
        // Touching from inside would need a centre distance of 2 - 1 = 1, not 3.
        return new ND2ctgc(&o.c1, &o.c2, 0, &o.boss, &o.builder); }, false, "ctgc(c1, c2, inside)\n"},
    {"ctgc_inside", [](Objects& o) { o.c2.setCenterRadius(1.0, 0.0, 2.0, 0);
        // The centre distance 1 equals 2 - 1, so c1 touches c2 from inside.
        return new ND2ctgc(&o.c1, &o.c2, 0, &o.boss, &o.builder); }, true, "ctgc(c1, c2, inside)\n"},
    // p3 = (0, 1) is left of (0, 0) → (1, 0).
    {"xhs_left_true_tag", [](Objects& o) { o.q.setXY(1.0, 0.0, 0); o.r.setXY(0.0, 1.0, 0);
        return NDxhsPts2::create(&o.trueTag, {&o.p, &o.q, &o.r}, &o.boss, &o.builder); },
     true, "hintXHSpts2(p q r )\n"},
    {"xhs_left_false_tag", [](Objects& o) { o.q.setXY(1.0, 0.0, 0); o.r.setXY(0.0, 1.0, 0);
        // The points turn left as in the case above, but the false tag asks for the other side.
        return NDxhsPts2::create(&o.falseTag, {&o.p, &o.q, &o.r}, &o.boss, &o.builder); },
     false, "hintXHSpts2(p q r )\n"},
    {"xhs_right_false_tag", [](Objects& o) { o.q.setXY(1.0, 0.0, 0); o.r.setXY(0.0, -1.0, 0);
        return NDxhsPts2::create(&o.falseTag, {&o.p, &o.q, &o.r}, &o.boss, &o.builder); },
     true, "hintXHSpts2(p q r )\n"},
    {"xhs_coincident_base", [](Objects& o) { o.r.setXY(0.0, -1.0, 0);
        // p and q both stay at the origin, so the base has no direction and r no side. The
        // expected answer under the true tag is still that the hint holds.
        return NDxhsPts2::create(&o.trueTag, {&o.p, &o.q, &o.r}, &o.boss, &o.builder); },
     true, "hintXHSpts2(p q r )\n"},
    {"isSubFeatOf_active", [](Objects& o) {
        // No values are set because the answer depends on whether the description is active, and a
        // new one is.
        return new NDisSubFeatOf(&o.p, &o.l1, &o.boss, &o.builder); }, true, "isSubFeatOf(p, l1)\n"},
};

class DescrTable : public ::testing::TestWithParam<DescrCase> {};

TEST_P(DescrTable, HoldsAndPrintsAsComputedByHand)
{
    Objects objects;
    // The description is declared after the objects and so destroyed before them, which keeps its
    // pointers valid for its whole life.
    std::unique_ptr<netDescr> description(GetParam().make(objects));
    // The hint cases go through a factory that can return null, so this has to stop the test
    // before the pointer is used.
    ASSERT_NE(description, nullptr);
    EXPECT_EQ(description->holds(), GetParam().holds);
    EXPECT_EQ(printed(*description), GetParam().printed);
}

INSTANTIATE_TEST_SUITE_P(Table, DescrTable, ::testing::ValuesIn(kDescrCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Each build reaches its one builder with the stored fields in order.
struct BuildCase {
    // The expected log has to match completely, so a swapped argument, a missing one or a second
    // builder call fails the case.
    const char* name;
    Maker make;
    const char* log;
};
void PrintTo(const BuildCase& c, std::ostream* out) { *out << c.name; }

// Constructor order and builder order differ in places: ltol takes its sense first and passes it
// last. The leql and ctgc rows name their objects in reverse, l2 before l1, so a build that sorted
// them would be noticed.
const BuildCase kBuildCases[] = {
    {"isSubFeatOf", [](Objects& o) { return new NDisSubFeatOf(&o.p, &o.l1, &o.boss, &o.builder); }, "link p l1"},
    {"lnEq", [](Objects& o) { return new NDlnEq(&o.y, &o.m, &o.x, &o.n, 2, &o.boss, &o.builder); }, "lnEq y m x 2 n"},
    {"atan2", [](Objects& o) { return new NDatan2(&o.y, &o.a, &o.b, -1, &o.boss, &o.builder); }, "atan2 y a b -1"},
    {"vtov", [](Objects& o) { return new ND2vtov(&o.p, &o.q, &o.d, 1, &o.boss, &o.builder); }, "vtov p q d 1"},
    {"ltol", [](Objects& o) { return new ND2ltol(1, &o.l1, &o.l2, &o.d, &o.boss, &o.builder); }, "ltol l1 l2 d 1"},
    {"leql", [](Objects& o) { return new ND2leql(&o.l2, &o.l1, 1, &o.boss, &o.builder); }, "leql l2 l1 1"},
    {"ltgc", [](Objects& o) { return new ND2ltgc(&o.l1, &o.c1, 1, &o.boss, &o.builder); }, "ltgc l1 c1 1"},
    {"ctgc", [](Objects& o) { return new ND2ctgc(&o.c2, &o.c1, 0, &o.boss, &o.builder); }, "ctgc c2 c1 0"},
    {"xhs", [](Objects& o) { return NDxhsPts2::create(&o.falseTag, {&o.p, &o.q, &o.r}, &o.boss, &o.builder); }, "xhs F 3"},
};

class BuildTable : public ::testing::TestWithParam<BuildCase> {};

TEST_P(BuildTable, CallsItsBuilderWithTheStoredFields)
{
    Objects objects;
    std::unique_ptr<netDescr> description(GetParam().make(objects));
    // The return value is left unchecked because the recording builders do not all answer alike;
    // the log is what counts.
    description->build();
    EXPECT_EQ(objects.builder.log, GetParam().log);
}

INSTANTIATE_TEST_SUITE_P(Table, BuildTable, ::testing::ValuesIn(kBuildCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(netDescr, UnnamedObjectsPrintAsQuestionMarks)
{
    CSTO2_simplePoint p;
    CSTO2_simplePoint q;
    RecordingBuilder builder;
    // The owner is null here, which construction and printing have to accept.
    ND2veqv description(&p, &q, nullptr, &builder);
    // The literal is split because two question marks followed by a closing parenthesis form a
    // trigraph, which older language modes turn into a bracket. Joining the halves could change
    // the expected text.
    EXPECT_EQ(printed(description), "veqv(???, ???" ")\n");

    CSConfigInfo2_True tag;
    TestPoint named("a", 0.0, 0.0);
    // A null entry still counts towards the three points, so the factory accepts it and the print
    // shows it as question marks.
    std::unique_ptr<NDxhsPts2> hint(NDxhsPts2::create(&tag, {&named, nullptr, &p}, nullptr, &builder));
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(printed(*hint), "hintXHSpts2(a ??? ??? )\n");
    EXPECT_FALSE(hint->holds());   // a missing point gives no side
}

TEST(netDescr, HintIsRefusedWithoutTagOrWithoutExactlyThreePoints)
{
    CSConfigInfo2_True tag;
    TestPoint a("a", 0.0, 0.0), b("b", 1.0, 0.0), c("c", 0.0, 1.0), d("d", 1.0, 1.0);
    RecordingBuilder builder;
    // Each refusal breaks one condition alone: first no tag, then two points, then four. The
    // result is null, so callers have to check it.
    EXPECT_EQ(NDxhsPts2::create(nullptr, {&a, &b, &c}, nullptr, &builder), nullptr);
    EXPECT_EQ(NDxhsPts2::create(&tag, {&a, &b}, nullptr, &builder), nullptr);
    EXPECT_EQ(NDxhsPts2::create(&tag, {&a, &b, &c, &d}, nullptr, &builder), nullptr);
    std::unique_ptr<NDxhsPts2> hint(NDxhsPts2::create(&tag, {&a, &b, &c}, nullptr, &builder));
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->uses(&b));
    EXPECT_FALSE(hint->uses(&d));
    // A null argument matches nothing, so callers can pass a pointer they have not checked.
    EXPECT_FALSE(hint->uses(nullptr));
}

TEST(netDescr, OwnerHearsOnlyOfRealChanges)
{
    Objects o;
    NDaeqa description(&o.a, &o.b, &o.boss, &o.builder);
    // A new description starts active, so the next call changes nothing and the owner must not
    // hear of it.
    EXPECT_EQ(description.isActive(), 1);
    description.activate();
    EXPECT_EQ(o.boss.notified, 0);
    description.deactivate();
    // Only the first of the two calls changes the state, which is why the count below is 1 and not
    // 2.
    description.deactivate();
    EXPECT_EQ(o.boss.notified, 1);
    EXPECT_EQ(description.isActive(), 0);
    description.activate();
    // Switching on again is a real change as well, so the count goes from 1 to 2.
    EXPECT_EQ(o.boss.notified, 2);
}

TEST(netDescr, SubFeatureHoldsOnlyWhileActive)
{
    Objects o;
    NDisSubFeatOf description(&o.p, &o.l1, nullptr, &o.builder);
    description.deactivate();   // no owner: nothing to tell
    // The points and lines have not changed since construction, so only the inactive state can
    // make this false.
    EXPECT_FALSE(description.holds());
}

TEST(netDescr, UsesNamesItsTransferObjectsOnly)
{
    Objects o;
    ND2vtov distance(&o.p, &o.q, &o.d, -1, nullptr, &o.builder);
    EXPECT_TRUE(distance.uses(&o.p));
    // The distance parameter counts as used just like the points do.
    EXPECT_TRUE(distance.uses(&o.d));
    EXPECT_FALSE(distance.uses(&o.r));
    EXPECT_FALSE(distance.uses(nullptr));
    ND2ltgc tangent(&o.l1, &o.c1, 1, nullptr, &o.builder);
    EXPECT_TRUE(tangent.uses(&o.c1));
    // The query is about another line than the stored one, so the answer depends on identity and
    // not on type or on equal values.
    EXPECT_FALSE(tangent.uses(&o.l2));
}

TEST(netDescr, RelationNames)
{
    // The plain equation and the named equality print differently, "=" and "==", so the text shows
    // which one was asked for.
    EXPECT_STREQ(descrRelationName(-1), "=");
    EXPECT_STREQ(descrRelationName(cnRelEqual), "==");
    EXPECT_STREQ(descrRelationName(cnRelNotEqual), "!=");
    // Numbers without a relation, above or below the known ones, give a placeholder instead of a
    // null pointer or a read past a table.
    EXPECT_STREQ(descrRelationName(6), "??");
    EXPECT_STREQ(descrRelationName(-2), "??");
}

// ---- where the solver files a new description ------------------------------------------------

struct MergeRuleCase {
    // The four values satisfy y = m·x + n in each row, and the frozen flags decide which of them
    // may be taken as constants. Rule 0 means that no merge applies and the equation has to be
    // kept.
    const char* name;
    double y, m, x, n;       // values
    bool fy, fm, fx, fn;     // frozen
    int relation;
    bool simplify;
    int rule;
    const char* a;           // names of the merged pair, or null
    const char* b;
};
void PrintTo(const MergeRuleCase& c, std::ostream* out) { *out << c.name; }

// Rule 1 drops m = 1 and n = 0, leaving y = x, and rule 2 does the same with x = 1. Rule 3 drops
// m·x once x is 0, whatever m is. Rules 4 and 5 need y = 0: with x = -1, 0 = -m + n gives m = n,
// and with m = -1, 0 = -x + n gives x = n.
const MergeRuleCase kMergeRuleCases[] = {
    {"m1_n0_gives_y_x", 5.0, 1.0, 5.0, 0.0, false, true, false, true, -1, true, 1, "y", "x"},
    {"m1_n0_with_relation_stays", 5.0, 1.0, 5.0, 0.0, false, true, false, true, cnRelEqual, true, 0, nullptr, nullptr},
    {"m1_n0_without_simplify_stays", 5.0, 1.0, 5.0, 0.0, false, true, false, true, -1, false, 0, nullptr, nullptr},
    {"x1_n0_gives_y_m", 5.0, 5.0, 1.0, 0.0, false, false, true, true, -1, true, 2, "y", "m"},
    {"m0_and_x0_gives_y_n", 5.0, 0.0, 0.0, 5.0, false, true, true, false, -1, true, 3, "y", "n"},
    {"x0_gives_y_n", 5.0, 2.0, 0.0, 5.0, false, false, true, false, -1, true, 3, "y", "n"},
    {"xm1_y0_gives_m_n", 0.0, 5.0, -1.0, 5.0, true, false, true, false, -1, true, 4, "m", "n"},
    {"mm1_y0_gives_x_n", 0.0, -1.0, 5.0, 5.0, true, true, false, false, -1, true, 5, "x", "n"},
    // Fixed (status 1) is not frozen: the equation stays.
    {"fixed_is_not_frozen", 5.0, 1.0, 5.0, 0.0, false, false, false, false, -1, true, 0, nullptr, nullptr},
};

class LnEqMergeRule : public ::testing::TestWithParam<MergeRuleCase> {};

TEST_P(LnEqMergeRule, PicksTheFirstMatchingRule)
{
    const MergeRuleCase& c = GetParam();
    // Both states carry the same value here, so a rule that looked at values alone would fail the
    // last row.
    auto status = [](bool frozen) { return frozen ? CSTO_frozen : CSTO_fixed; };
    TestParam y("y", c.y, status(c.fy)), m("m", c.m, status(c.fm));
    TestParam x("x", c.x, status(c.fx)), n("n", c.n, status(c.fn));
    // Both pointers start out non-null so that the null checks below prove that the function
    // itself clears them when no rule applies.
    CSTO_param* a = &y;
    CSTO_param* b = &y;
    EXPECT_EQ(lnEqMergeRule(&y, &m, &x, &n, c.relation, c.simplify, a, b), c.rule);
    if (c.a == nullptr) {
        EXPECT_EQ(a, nullptr);
        EXPECT_EQ(b, nullptr);
    } else {
        // The names are read through these pointers, so a null has to end the test here.
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        EXPECT_STREQ(a->getName(), c.a);
        EXPECT_STREQ(b->getName(), c.b);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, LnEqMergeRule, ::testing::ValuesIn(kMergeRuleCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(netDescr, ZeroDistanceMergesPointsOnlyWhenNotFree)
{
    // Without a distance parameter there is nothing to merge on, and null is a valid argument.
    EXPECT_FALSE(vtovMergesPoints(nullptr));
    TestParam freeZero("d", 0.0, CSTO_free), fixedZero("d", 0.0, CSTO_fixed);
    // Despite its name, frozenOne holds 1e-9. Such a small distance must not merge the points, so
    // the check for zero is stricter than that.
    TestParam frozenZero("d", 0.0, CSTO_frozen), frozenOne("d", 1e-9, CSTO_frozen);
    // A free distance may still move away from 0, so the points have to stay separate.
    EXPECT_FALSE(vtovMergesPoints(&freeZero));
    EXPECT_TRUE(vtovMergesPoints(&fixedZero));
    EXPECT_TRUE(vtovMergesPoints(&frozenZero));
    EXPECT_FALSE(vtovMergesPoints(&frozenOne));
}

TEST(netDescr, AngleFrozenAtZeroOrPiMergesLines)
{
    // Lines at 0 or at pi are both parallel, which is why either angle allows a merge.
    TestParam frozenPi("a", kPi, CSTO_frozen), fixedPi("a", kPi, CSTO_fixed);
    TestParam frozenZero("a", 0.0, CSTO_frozen), frozenRight("a", kPi / 2.0, CSTO_frozen);
    EXPECT_TRUE(laglMergesLines(&frozenPi));
    // A fixed angle is not enough here, although a fixed zero distance is enough to merge points.
    // The two checks must not be given the same condition.
    EXPECT_FALSE(laglMergesLines(&fixedPi));
    EXPECT_TRUE(laglMergesLines(&frozenZero));
    // At pi / 2 the lines are perpendicular, so being frozen alone does not allow a merge.
    EXPECT_FALSE(laglMergesLines(&frozenRight));
}

// ---- ND3lnEq ----------------------------------------------------------------------------------

TEST(ND3lnEq, BuildsItsEquationInTheManager)
{
    CNManager manager;
    auto* y = new cn_arg(7.0, &manager, "y");
    auto* m = new cn_arg(2.0, &manager, "m");
    auto* x = new cn_arg(3.0, &manager, "x");
    auto* n = new cn_arg(1.0, &manager, "n");
    ND3lnEq description(y, m, x, n, -1, &manager);
    // This form prints its four arguments without the relation, unlike the "lnEq(y, =, m, x, n)"
    // of NDlnEq.
    EXPECT_EQ(printed(description), "lnEq(y, m, x, n)\n");
    // Graph arguments are looked up with usesObject, while uses is the query shared with the other
    // descriptions.
    EXPECT_TRUE(description.usesObject(x));
    EXPECT_FALSE(description.usesObject(nullptr));
    EXPECT_FALSE(description.uses(nullptr));
    // The answer is false although 7 = 2·3 + 1 is satisfied, so it says nothing about the values.
    EXPECT_FALSE(description.holds());
    // Constructing the description adds nothing to the graph. The argument gains its first user
    // only through build, which the counts before and after show.
    EXPECT_EQ(y->numUsers(), 0);
    EXPECT_EQ(description.build(), 1);
    // Exactly one user means that build attached the equation once. Checking the last argument as
    // well shows that it is attached at both ends.
    ASSERT_EQ(y->numUsers(), 1);
    EXPECT_EQ(n->numUsers(), 1);
}

}  // namespace
