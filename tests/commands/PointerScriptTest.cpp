// tests/commands/PointerScriptTest.cpp
//
// A mechanism built and moved with pointer events alone, handed to the commander as the main
// window's canvas hands them: a press is handleMove + handleDown, a move with the button held
// handleDrag, a release handleDrag + handleUp. The tools are chosen as the tool panel chooses
// them (setMode, setElementType); no element is made by a call of the drawing's own.
#include "commands/InternalSymbolCommander.h"

#include "drawing/RecordingDrawAssistant.h"
#include "elements/SimpleBar.h"
#include "elements/SwivelJoint.h"
#include "network/cnContext.h"
#include "symbols/SymbolManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kLengthKept = 1e-9;
constexpr double kSolved = 1e-7;

struct Pt {
    double x, y;
};
double dist(Pt a, Pt b) { return std::hypot(a.x - b.x, a.y - b.y); }
Pt at(const PrincipleElement* e) { return {e->x(), e->y()}; }

// Ground pivots A (0, 0) and D (1, 0), crank A-B of 0.5, coupler B-C, rocker C-D: the crank is
// the shortest link and s + l < p + q, so it turns fully and the rocker never passes a dead point.
const Pt kA{0.0, 0.0}, kD{1.0, 0.0}, kB{0.0, 0.5}, kC{1.2, 1.0};

class PointerScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        da.setWorldWindow(-2, 2, -2, 2, 0);
        da.setPixelWindow(0, 799, 599, 0);
        cmd.setDrawAssistant(&da);
        doc->solverContext()->DBG_B_DUMP_TRF = 0;
        doc->solverContext()->DBG_B_DUMP_NET = 0;
    }
    void TearDown() override { delete doc; }

    void click(Pt p) {
        cmd.handleMove(p.x, p.y, 1);
        cmd.handleDown(p.x, p.y, 1);
        cmd.handleDrag(p.x, p.y, 1);
        cmd.handleUp(p.x, p.y, 1);
    }
    void tool(int mode, int type) {
        cmd.setMode(mode);
        cmd.setElementType(type);
    }
    SwivelJoint* jointAt(Pt p) const {
        for (PrElList::Node* n = doc->elements().head(); n; n = n->next)
            if (auto* j = dynamic_cast<SwivelJoint*>(n->element); j && dist(at(j), p) < 1e-12) return j;
        return nullptr;
    }
    std::vector<SimpleBar*> bars() const {
        std::vector<SimpleBar*> out;
        for (PrElList::Node* n = doc->elements().head(); n; n = n->next)
            if (auto* b = dynamic_cast<SimpleBar*>(n->element)) out.push_back(b);
        return out;
    }

    // The canvas outlives the drawing, which draws on it until it is gone.
    kelo::test::RecordingDrawAssistant da;
    SymbolManager* doc = new SymbolManager;
    InternalSymbolCommander cmd{doc};
};

// The rocker end C for crank end B: on the circle |BC| about B and |CD| about D, on the side of
// the line B-D where it started (above the ground line for this crank-rocker).
Pt closedForm(Pt b, double coupler, double rocker) {
    const double e = dist(b, kD);
    const double a = (coupler * coupler - rocker * rocker + e * e) / (2 * e);
    const double h = std::sqrt(std::max(0.0, coupler * coupler - a * a));
    const Pt u{(kD.x - b.x) / e, (kD.y - b.y) / e};
    const Pt f{b.x + a * u.x, b.y + a * u.y};
    const Pt left{f.x - h * u.y, f.y + h * u.x}, right{f.x + h * u.y, f.y - h * u.x};
    return left.y >= right.y ? left : right;
}

TEST_F(PointerScriptTest, FourBarBuiltWithTheToolsFollowsItsCrankRoundAFullTurn) {
    tool(0, 17);   // fixed swivel joints
    click(kA);
    click(kD);
    tool(0, 16);   // free swivel joints
    click(kB);
    click(kC);
    tool(0, 14);   // bars, each from joint to joint
    for (auto [from, to] : {std::pair{kA, kB}, {kB, kC}, {kC, kD}}) {
        click(from);
        click(to);
    }
    SwivelJoint *a = jointAt(kA), *b = jointAt(kB), *c = jointAt(kC), *d = jointAt(kD);
    ASSERT_TRUE(a && b && c && d);
    EXPECT_TRUE(a->isFixed() && d->isFixed());
    EXPECT_FALSE(b->isFixed() || c->isFixed());
    const std::vector<SimpleBar*> links = bars();
    ASSERT_EQ(links.size(), 3u);
    std::vector<double> lengths;
    for (SimpleBar* l : links) lengths.push_back(l->length());
    const double coupler = dist(kB, kC), rocker = dist(kC, kD);

    tool(3, 53);   // mark and move
    const int kSteps = 72;
    double angle = kPi / 2;
    int accepted = 0;
    for (int k = 1; k <= kSteps; ++k) {
        SCOPED_TRACE("step " + std::to_string(k));
        const Pt from = at(b);
        cmd.handleMove(from.x, from.y, 1);
        cmd.handleDown(from.x, from.y, 1);
        const double target = kPi / 2 + 2 * kPi * k / kSteps;
        // A small first move grips the joint; the second reaches the target.
        for (double t : {angle + 0.05 * (target - angle), target}) {
            const Pt to{0.5 * std::cos(t), 0.5 * std::sin(t)};
            const Pt before[] = {at(a), at(b), at(c), at(d)};
            cmd.handleDrag(to.x, to.y, 1);
            ASSERT_TRUE(doc->dragInProgress());
            if (dist(at(b), to) > kSolved) {
                // A refused move keeps every joint where it was.
                const Pt after[] = {at(a), at(b), at(c), at(d)};
                for (int j = 0; j < 4; ++j) EXPECT_LT(dist(before[j], after[j]), 1e-12) << "joint " << j;
                continue;
            }
            ++accepted;
            EXPECT_EQ(kA.x, a->x());
            EXPECT_EQ(kA.y, a->y());
            EXPECT_EQ(kD.x, d->x());
            EXPECT_EQ(kD.y, d->y());
            for (std::size_t j = 0; j < links.size(); ++j)
                EXPECT_NEAR(lengths[j], links[j]->length(), kLengthKept) << "bar " << j;
            const Pt expected = closedForm(at(b), coupler, rocker);
            EXPECT_NEAR(expected.x, c->x(), kSolved);
            EXPECT_NEAR(expected.y, c->y(), kSolved);
        }
        cmd.handleUp(at(b).x, at(b).y, 1);
        ASSERT_FALSE(doc->dragInProgress());
        angle = target;
    }
    EXPECT_EQ(accepted, 2 * kSteps) << "a crank-rocker never refuses its crank";
    EXPECT_LT(dist(at(b), kB), kSolved) << "round once, back at the start";
}

}  // namespace

namespace {

// A crank A-B of length 2 about the fixed A (0, 0), with M put on it at (1, 0), pressed and
// moved to points off the crank's line. "PoB" holds M at its distance 1 from A: the crank turns
// until M, on the unit circle, points at the pointer. "Slj" lets M slide as well: M lands on the
// pointer. Either way B lies 2 from A towards the pointer.
struct OnCrankCase {
    const char* command;
    bool locked;
};
class JointOnCrankDrag : public PointerScriptTest, public ::testing::WithParamInterface<OnCrankCase> {};

TEST_P(JointOnCrankDrag, FollowsThePointerAsItsLockAllows) {
    const OnCrankCase& c = GetParam();
    const std::string onCrank = std::string(c.command) + " M 1 0 0 crank";
    for (const std::string& line : {std::string("Swj A 0 0"), std::string("Fix A"),
                                    std::string("Swj B 2 0"), std::string("Bar crank A B"),
                                    onCrank, std::string("Calc")})
        ASSERT_TRUE(cmd.executeCommandLine(line.c_str())) << line;
    PrincipleElement* m = doc->findElement("M");
    PrincipleElement* b = doc->findElement("B");
    ASSERT_TRUE(m && b);
    tool(3, 53);
    cmd.handleMove(1, 0, 1);
    cmd.handleDown(1, 0, 1);
    for (Pt p : {Pt{0.9, 0.3}, Pt{0.8, 0.6}, Pt{-0.3, 1.1}}) {
        SCOPED_TRACE("pointer " + std::to_string(p.x) + " " + std::to_string(p.y));
        cmd.handleDrag(p.x, p.y, 1);
        ASSERT_TRUE(doc->dragInProgress());
        const double r = std::hypot(p.x, p.y), along = c.locked ? 1.0 : r;
        EXPECT_NEAR(along * p.x / r, m->x(), kSolved);
        EXPECT_NEAR(along * p.y / r, m->y(), kSolved);
        EXPECT_NEAR(2 * p.x / r, b->x(), kSolved);
        EXPECT_NEAR(2 * p.y / r, b->y(), kSolved);
    }
    cmd.handleUp(-0.3, 1.1, 1);
}

INSTANTIATE_TEST_SUITE_P(Commands, JointOnCrankDrag,
                         ::testing::Values(OnCrankCase{"PoB", true}, OnCrankCase{"Slj", false}),
                         [](const auto& info) { return std::string(info.param.command); });

}  // namespace
