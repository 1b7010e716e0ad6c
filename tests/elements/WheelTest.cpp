// tests/elements/WheelTest.cpp
//
// Wheels and wheel contacts on the owner's real solver. The coupling cases turn the first wheel
// through a full turn in steps, as the user drives it, and compare the second wheel's angle with
// the gear ratio's closed form: -t·r1/r2 for gears outside each other, +t·r1/r2 for a belt and
// for a wheel running inside another.
#include "drawing/AttributeList.h"
#include "elements/PropertyDescriptors.h"
#include "elements/SymbolCircle.h"
#include "elements/SymbolLine.h"
#include "elements/SymbolParam.h"
#include "elements/SymbolPoint.h"
#include "elements/Wheel.h"
#include "elements/WheelCnct.h"
#include "drawing/RecordingDrawAssistant.h"
#include "planar/netDescr.h"
#include "support/WrittenText.h"
#include "symbols/SymbolManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using kelo::test::RecordingDrawAssistant;
using kelo::test::fmtCall;
using kelo::test::writtenBy;

constexpr double kPi = 3.14159265358979323846;
constexpr double kRadPerDeg = kPi / 180.0;
// The expected angles are one multiplication each; a wrong sense, ratio or a jump of a wrapped
// angle shows far above this, the solver's own zero tolerance (1e-7) never decides it.
constexpr double kSameAngle = 1e-9;
// Closed-form positions and values computed in double precision.
constexpr double kSameValue = 1e-12;

// b - a folded into (-pi, pi]: wheel angles are compared as directions.
double turnBetween(double a, double b)
{
    double d = std::fmod(b - a, 2.0 * kPi);
    if (d <= -kPi) d += 2.0 * kPi;
    if (d > kPi) d -= 2.0 * kPi;
    return d;
}

class WheelTest : public ::testing::Test {
protected:
    WheelTest()
    {
        da.setPixelWindow(0, 1000, 0, 1000);
        da.setWorldWindow(-10, 10, -10, 10, 0);   // 50 pixels per world unit
        doc.setDrawAssistant(&da);
    }

    // A wheel whose centre stays where it is put, so that only the angles can move.
    Wheel* pinnedWheel(double x, double y, double r, double angle, const char* name)
    {
        auto* w = new Wheel(x, y, r, angle, name, &doc, nullptr);
        w->rim()->center()->setFixed(1);
        return w;
    }

    RecordingDrawAssistant da;   // before the document: it must outlive it
    SymbolManager doc;
};

// ---- the wheel -----------------------------------------------------------------------------

// A start angle in radians used to become a reference direction of angle·pi/180, which the
// solver then forced onto the line: every wheel not at 0 turned by itself.
TEST_F(WheelTest, ConstructionKeepsTheStartAngleInRadiansThroughASolve)
{
    auto* w = new Wheel(1, 2, 0.5, 0.75, "w", &doc, nullptr);
    ASSERT_NE(doc.findElement("w.refl"), nullptr);
    ASSERT_NE(doc.findElement("w.crcl"), nullptr);
    EXPECT_EQ(doc.findParam("w.refDir"), w->referenceDirection());
    EXPECT_DOUBLE_EQ(w->referenceDirection()->getValue(), 0.75);

    doc.makeConsistent(nullptr);
    EXPECT_NEAR(w->angle(), 0.75, kSameValue);
    EXPECT_NEAR(w->x(), 1.0, kSameValue);
    EXPECT_NEAR(w->y(), 2.0, kSameValue);
    EXPECT_DOUBLE_EQ(w->radius(), 0.5);
    // The wheel draws its rim and line itself.
    EXPECT_TRUE(w->referenceLine()->isHidden());
    EXPECT_TRUE(w->rim()->isHidden());
    EXPECT_TRUE(w->rim()->center()->isHidden());

    std::vector<std::string> labels;
    for (const auto& d : w->descriptors()) labels.push_back(d->label());
    ASSERT_GE(labels.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(labels.end() - 4, labels.end()),
              (std::vector<std::string>{"Radius", "Angle", "Position (x,y)", "Line Width"}));

    w->showHide(0);
    EXPECT_FALSE(w->rim()->center()->isHidden());
    w->showHide(0);
    EXPECT_TRUE(w->referenceLine()->isHidden());
}

TEST_F(WheelTest, WritesItsLineWithTheAngleInRadians)
{
    auto* w = new Wheel(1, -2, 0.5, 0.75, "w", &doc, nullptr);
    EXPECT_EQ(writtenBy([&](FILE* f) { EXPECT_TRUE(w->writeCommand(f)); }),
              "Wheel w 1.000000 -2.000000 0.500000 0.750000\n");
}

TEST_F(WheelTest, PicksTheDiscAndTheRimAndProjectsOntoTheRim)
{
    auto* w = new Wheel(1, 1, 2, 0, "w", &doc, nullptr);   // pick tolerance 0.11
    EXPECT_TRUE(w->hitTest(2.5, 1));
    EXPECT_FALSE(w->hitTest(3.05, 1));
    EXPECT_FALSE(w->hitRim(2.5, 1));
    EXPECT_TRUE(w->hitRim(3.05, 1));

    double x = 1, y = 5;     // outside: onto the rim
    w->projectOnRim(x, y);
    EXPECT_NEAR(x, 1.0, kSameValue);
    EXPECT_NEAR(y, 3.0, kSameValue);
    x = 1.5, y = 1.5;        // inside: stays
    w->projectOnRim(x, y);
    EXPECT_EQ(x, 1.5);
    EXPECT_EQ(y, 1.5);

    double x0, y0, x1, y1;
    w->boundingBox(x0, y0, x1, y1);
    EXPECT_EQ((std::vector<double>{x0, y0, x1, y1}), (std::vector<double>{-1, -1, 3, 3}));
}

TEST_F(WheelTest, DrawsRimHubAndDiameterAndAHatchOnlyWhenFixed)
{
    auto* w = new Wheel(1, 2, 2, kPi / 2, "w", &doc, nullptr);
    da.clearLog();
    w->draw();
    EXPECT_EQ(da.linesOf("drawCircle"),
              (std::vector<std::string>{fmtCall("drawCircle", {1, 2, 2, DA_black, DA_anyColor}),
                                        fmtCall("drawCircle", {1, 2, 0.01, DA_black, DA_black})}));
    // The diameter lies along the reference direction, here upwards.
    EXPECT_EQ(da.linesOf("drawLine"),
              (std::vector<std::string>{fmtCall("drawLine", {1, 0, 1, 4, DA_black})}));

    w->setFixed(1);
    EXPECT_EQ(w->rim()->center()->isFixed(), 1);
    EXPECT_EQ(w->referenceLine()->isFixed(), 1);
    da.clearLog();
    w->draw();
    const std::vector<std::string> lines = da.linesOf("drawLine");
    ASSERT_EQ(lines.size(), 6u);
    // The first hatch stroke starts on the rim at -96 degrees and slants by (0.1, -0.15).
    const double hx = 1 + 2 * std::cos(-96 * kRadPerDeg);
    const double hy = 2 + 2 * std::sin(-96 * kRadPerDeg);
    EXPECT_EQ(lines[1], fmtCall("drawLine", {hx, hy, hx + 0.1, hy - 0.15, DA_black}));
}

// Elements made without an owner have no solver and no registry: no constraint, a line all
// the same, and no contact that nobody could delete.
TEST(WheelWithoutOwner, WritesAndRefusesAContact)
{
    Wheel w1(0, 0, 1, 0.5, "a", nullptr, nullptr);
    Wheel w2(3, 0, 2, 0, "b", nullptr, nullptr);
    EXPECT_EQ(writtenBy([&](FILE* f) { w1.writeCommand(f); }),
              "Wheel a 0.000000 0.000000 1.000000 0.500000\n");
    EXPECT_FALSE(w1.connectWheel(&w2));
    w1.draw();
    WheelCnct c(&w1, &w2, -1, nullptr, nullptr);
    EXPECT_EQ(c.tangency(), nullptr);
    EXPECT_NEAR(c.x(), 1.0, kSameValue);
}

// ---- the contact: geometry ------------------------------------------------------------------

struct ContactPointCase {
    const char* name;
    double x1, y1, r1, x2, y2, r2;
    double expectX, expectY;
};

void PrintTo(const ContactPointCase& c, std::ostream* os) { *os << c.name; }

const ContactPointCase kContactPointCases[] = {
    {"gears_touching", 0, 0, 1, 4, 0, 3, 1, 0},
    {"radius_zero_pair", 0, 0, 0, 2, 4, 0, 1, 2},
    {"radii_cancel", 0, 0, 1, 2, 4, -1, 1, 2},
    {"inside", 0, 0, 3, 0, 2, 1, 0, 1.5},
};

class ContactPointTest : public ::testing::TestWithParam<ContactPointCase> {};

TEST_P(ContactPointTest, LiesBetweenTheCentresByTheRadii)
{
    const ContactPointCase& c = GetParam();
    SymbolManager doc;
    auto* w1 = new Wheel(c.x1, c.y1, c.r1, 0, "w1", &doc, nullptr);
    auto* w2 = new Wheel(c.x2, c.y2, c.r2, 0, "w2", &doc, nullptr);
    auto* contact = new WheelCnct(w1, w2, -1, &doc, nullptr);
    EXPECT_NEAR(contact->x(), c.expectX, kSameValue);
    EXPECT_NEAR(contact->y(), c.expectY, kSameValue);
    EXPECT_NEAR(contact->angle(), std::atan2(c.x2 - c.x1, c.y1 - c.y2), kSameValue);
    EXPECT_TRUE(std::isfinite(contact->arcLength()->getValue()));
}

INSTANTIATE_TEST_SUITE_P(Table, ContactPointTest, ::testing::ValuesIn(kContactPointCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ".fact" used to start at r1/r2: infinite for a second wheel of radius 0, and not the value
// its own relation gives. It is accu1·r1, accu1 the first wheel's angle from the centre line.
TEST_F(WheelTest, ArcLengthStartsAtTheFirstAccumulatedAngleTimesItsRadius)
{
    auto* w1 = new Wheel(0, 0, 1.5, 0.3, "w1", &doc, nullptr);
    auto* w2 = new Wheel(0, 4, 0, 0, "w2", &doc, nullptr);   // centre line at pi/2
    auto* c = new WheelCnct(w1, w2, -1, &doc, nullptr);
    EXPECT_NEAR(c->accumulatedAngle(0)->getValue(), 0.3 - kPi / 2, kSameValue);
    EXPECT_NEAR(c->normalAngle(1)->getValue(), -kPi / 2, kSameValue);
    EXPECT_NEAR(c->arcLength()->getValue(), (0.3 - kPi / 2) * 1.5, kSameValue);
    EXPECT_TRUE(c->lineOfCentres()->isHidden());
    EXPECT_TRUE(c->arcLength()->isHidden());
    EXPECT_EQ(doc.findParam((c->ownName() + ".w2.agl.accu").c_str()), c->accumulatedAngle(1));
    ASSERT_NE(c->tangency(), nullptr);
    EXPECT_FALSE(c->tangency()->isActive());
}

// ---- the contact: coupling on the solver ---------------------------------------------------

struct CouplingCase {
    const char* name;
    double r1, x2, r2;   // first wheel at the origin, second at (x2, 0)
    int mode;
    bool apart;
    double ratio;        // second wheel's turn per turn of the first
};

void PrintTo(const CouplingCase& c, std::ostream* os) { *os << c.name; }

const CouplingCase kCouplingCases[] = {
    {"gears_outside", 1, 3, 2, -1, true, -0.5},
    {"belt_outside", 1, 3, 2, 1, true, 0.5},
    {"gear_inside_ring", 3, 2, 1, -1, false, 3.0},
    {"belt_inside", 3, 2, 1, 1, false, 3.0},
};

class CouplingTest : public WheelTest, public ::testing::WithParamInterface<CouplingCase> {};

TEST_P(CouplingTest, SecondWheelFollowsTheRatioOverAFullTurn)
{
    const CouplingCase& c = GetParam();
    Wheel* w1 = pinnedWheel(0, 0, c.r1, 0, "w1");
    Wheel* w2 = pinnedWheel(c.x2, 0, c.r2, 0, "w2");
    auto* contact = new WheelCnct(w1, w2, c.mode, &doc, nullptr);
    EXPECT_EQ(contact->wheelsApart(), c.apart);
    for (int step = 1; step <= 36; ++step) {
        const double t = step * 10 * kRadPerDeg;
        w1->referenceDirection()->setValue(t, 2);
        ASSERT_NEAR(turnBetween(t, w1->angle()), 0.0, kSameAngle) << "step " << step;
        ASSERT_NEAR(turnBetween(c.ratio * t, w2->angle()), 0.0, kSameAngle) << "step " << step;
    }
    EXPECT_NEAR(w2->x(), c.x2, kSameAngle);
}

INSTANTIATE_TEST_SUITE_P(Table, CouplingTest, ::testing::ValuesIn(kCouplingCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WheelTest, AFixedWheelDoesNotTurn)
{
    Wheel* w1 = pinnedWheel(0, 0, 1, 0, "w1");
    Wheel* w2 = pinnedWheel(3, 0, 2, 0.4, "w2");
    new WheelCnct(w1, w2, -1, &doc, nullptr);
    w2->setFixed(1);
    w1->referenceDirection()->setValue(0.2, 2);
    w2->referenceDirection()->setValue(0.6, 2);
    EXPECT_NEAR(w2->angle(), 0.4, kSameAngle);
}

// ---- the contact: text and reload -----------------------------------------------------------

// Reads back the lines a save writes for wheels and contacts, as the command reader does:
// "Wheel" makes a wheel, "Connect" of two wheels their belt contact, "SetAttributes" goes to
// the element it names.
void reload(SymbolManager& doc, const std::string& text)
{
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream in(line);
        std::string word;
        std::vector<std::string> words;
        in >> word;
        for (std::string w; in >> w;) words.push_back(w);
        if (word == "Wheel") {
            ASSERT_EQ(words.size(), 5u) << line;
            new Wheel(std::stod(words[1]), std::stod(words[2]), std::stod(words[3]),
                      std::stod(words[4]), words[0].c_str(), &doc, nullptr);
        } else if (word == "Connect") {
            auto* a = dynamic_cast<Wheel*>(doc.findElement(words.at(0).c_str()));
            auto* b = dynamic_cast<Wheel*>(doc.findElement(words.at(1).c_str()));
            ASSERT_TRUE(a && b && a->connectWheel(b)) << line;
        } else if (word == "SetAttributes") {
            AttributeList list(words);
            ASSERT_TRUE(doc.setAttributes(list)) << line;
        } else {
            FAIL() << "unexpected line: " << line;
        }
    }
}

struct ReloadCase {
    const char* name;
    int mode;
    const char* contactLines;
    double ratio;
};

// A meshing contact used to be written as "Connect" alone and came back as a belt, turning its
// second wheel the wrong way.
void PrintTo(const ReloadCase& c, std::ostream* os) { *os << c.name; }

const ReloadCase kReloadCases[] = {
    {"belt", 1, "Connect w1 w2\n", 0.5},
    {"gears", -1, "Connect w1 w2\nSetAttributes w1 MeshWith w2\n", -0.5},
};

class ReloadTest : public WheelTest, public ::testing::WithParamInterface<ReloadCase> {};

TEST_P(ReloadTest, ContactComesBackWithItsMode)
{
    const ReloadCase& c = GetParam();
    Wheel* w1 = pinnedWheel(0, 0, 1, 0, "w1");
    Wheel* w2 = pinnedWheel(3, 0, 2, 0, "w2");
    auto* contact = new WheelCnct(w1, w2, c.mode, &doc, nullptr);
    EXPECT_FALSE(contact->writeCommand(nullptr));   // wheels not written yet: nothing written
    w1->setWritten(1);
    w2->setWritten(1);
    const std::string contactText = writtenBy([&](FILE* f) { contact->writeCommand(f); });
    EXPECT_EQ(contactText, c.contactLines);

    SymbolManager again;
    reload(again, writtenBy([&](FILE* f) {
               w1->writeCommand(f);
               w2->writeCommand(f);
           }) + contactText);
    auto* v1 = dynamic_cast<Wheel*>(again.findElement("w1"));
    auto* v2 = dynamic_cast<Wheel*>(again.findElement("w2"));
    ASSERT_TRUE(v1 && v2);
    v1->rim()->center()->setFixed(1);
    v2->rim()->center()->setFixed(1);
    for (double t : {0.3, 0.6}) {
        v1->referenceDirection()->setValue(t, 2);
        EXPECT_NEAR(turnBetween(c.ratio * t, v2->angle()), 0.0, kSameAngle) << t;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ReloadTest, ::testing::ValuesIn(kReloadCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WheelTest, MeshWithFailsWithoutSuchAContact)
{
    pinnedWheel(0, 0, 1, 0, "w1");
    pinnedWheel(3, 0, 2, 0, "w2");
    AttributeList list(std::vector<std::string>{"w1", "MeshWith", "w2"});
    EXPECT_FALSE(doc.setAttributes(list));
}

// ---- the contact: deletion and drawing ------------------------------------------------------

TEST_F(WheelTest, DeletingAWheelDeletesItsContactsAndTheirConstraints)
{
    Wheel* w1 = pinnedWheel(0, 0, 1, 0, "w1");
    Wheel* w2 = pinnedWheel(3, 0, 2, 0, "w2");
    Wheel* w3 = pinnedWheel(0, 5, 1, 0, "w3");
    auto* c12 = new WheelCnct(w1, w2, -1, &doc, nullptr);
    auto* c13 = new WheelCnct(w1, w3, 1, &doc, nullptr);
    const std::string name12 = c12->ownName();
    const std::string name13 = c13->ownName();
    netDescr* second = c12->secondRelation();
    netDescr* tangency = c12->tangency();
    ASSERT_NE(second->listIndex(), netDescr::kUnlisted);

    doc.removeElement(w2);
    EXPECT_EQ(doc.findElement("w2"), nullptr);
    EXPECT_EQ(doc.findElement("w2.refDir"), nullptr);
    EXPECT_EQ(doc.findElement(name12.c_str()), nullptr);
    EXPECT_EQ(doc.findElement((name12 + ".fact").c_str()), nullptr);
    EXPECT_EQ(second->listIndex(), netDescr::kUnlisted);
    EXPECT_EQ(tangency->listIndex(), netDescr::kUnlisted);
    ASSERT_EQ(doc.findElement(name13.c_str()), c13);

    // The belt to w3 still couples; nothing of w2 holds w1 back.
    w1->referenceDirection()->setValue(0.5, 2);
    EXPECT_NEAR(w1->angle(), 0.5, kSameAngle);
    EXPECT_NEAR(turnBetween(0.5, w3->angle()), 0.0, kSameAngle);

    doc.removeElement(w1);
    EXPECT_EQ(doc.findElement(name13.c_str()), nullptr);
    EXPECT_EQ(doc.findElement("w3"), w3);
}

TEST_F(WheelTest, ContactDrawsABeltOrAMeshStrokeAndTurningMarks)
{
    Wheel* w1 = pinnedWheel(0, 0, 1, 0, "w1");
    Wheel* w2 = pinnedWheel(4, 0, 1, 0, "w2");
    auto* belt = new WheelCnct(w1, w2, 1, &doc, nullptr);
    da.clearLog();
    belt->draw();
    // Equal radii: the outer tangents are parallel to the centre line, one radius off.
    EXPECT_EQ(da.linesOf("drawLine"),
              (std::vector<std::string>{fmtCall("drawLine", {0, 1, 4, 1, DA_black}),
                                        fmtCall("drawLine", {0, -1, 4, -1, DA_black})}));
    // S = 0.05, U = 0.04: marks of radius 1 - 1.3 U spanning +-2S/r, facing the other wheel.
    EXPECT_EQ(da.linesOf("drawArc"),
              (std::vector<std::string>{fmtCall("drawArc", {0, 0, 0.948, 0.1, -0.1}),
                                        fmtCall("drawArc", {4, 0, 0.948, kPi + 0.1, kPi - 0.1})}));

    belt->setMode(-1);
    da.clearLog();
    belt->draw();
    // One stroke of 6 S along the common tangent at the contact point (2, 0).
    EXPECT_EQ(da.linesOf("drawLine"),
              (std::vector<std::string>{fmtCall("drawLine", {2, -0.15, 2, 0.15, DA_black})}));

    // After a turn each mark gains an arrowhead of two strokes.
    w1->referenceDirection()->setValue(0.2, 2);
    da.clearLog();
    belt->draw();
    EXPECT_EQ(da.linesOf("drawLine").size(), 5u);
}

}  // namespace
