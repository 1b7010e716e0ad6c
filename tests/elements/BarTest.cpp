// tests/elements/BarTest.cpp
//
// Bars, linear drives and force arrows: their command lines with and without joints at their
// ends, the drive's length range through the real solver, their drawings and their deletion.
#include "elements/ForceArrow.h"
#include "elements/LinearDriver.h"
#include "elements/SimpleBar.h"

#include "drawing/RecordingDrawAssistant.h"
#include "elements/SwivelJoint.h"
#include "elements/SymbolLine.h"
#include "elements/SymbolParam.h"
#include "elements/SymbolPoint.h"
#include "network/transfer/CSTO_simple.h"
#include "planar/cs_virtInterface2d.h"
#include "support/WrittenText.h"
#include "symbols/SymbolManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using kelo::test::RecordingDrawAssistant;
using kelo::test::writtenBy;

namespace {

constexpr double kTol = 1e-6;

class BarTest : public ::testing::Test {
protected:
    RecordingDrawAssistant da;
    SymbolManager doc;

    void SetUp() override { doc.setDrawAssistant(&da); }

    std::string lineOf(PrincipleElement* e, bool* answer = nullptr) {
        return kelo::test::commandLineOf(e, answer);
    }
};

// ---- command lines ----

// The four forms: each end names its joint or gives its coordinates.
TEST_F(BarTest, WritesJointsOrCoordinatesAtEachEnd) {
    struct Case {
        bool joint1, joint2;
        const char* expected;
    };
    const Case cases[] = {
        {true, true, "Bar b j1 j2\n"},
        {true, false, "Bar b j1 3.000000 4.000000\n"},
        {false, true, "Bar b 1.000000 2.000000 j2\n"},
        {false, false, "Bar b 1.000000 2.000000 3.000000 4.000000\n"},
    };
    for (const Case& c : cases) {
        SymbolManager owner;
        auto* bar = new SimpleBar(1, 2, 3, 4, "b", &owner, nullptr);
        if (c.joint1) {
            auto* j = new SwivelJoint(1, 2, "j1", &owner, nullptr);
            j->connect(bar->firstPoint());
            j->setWritten(1);
        }
        if (c.joint2) {
            auto* j = new SwivelJoint(3, 4, "j2", &owner, nullptr);
            j->connect(bar->secondPoint());
            j->setWritten(1);
        }
        bool answer = false;
        const std::string text = writtenBy([&](FILE* f) { answer = bar->writeCommand(f); });
        EXPECT_TRUE(answer) << c.expected;
        EXPECT_EQ(text, c.expected);
    }
}

// The bar's line joins its ends again when read, so the joints write no "Connect" for them.
TEST_F(BarTest, BarBetweenWrittenJointsSuppressesTheirConnectLines) {
    auto* bar = new SimpleBar(0, 0, 2, 0, "b", &doc, nullptr);
    auto* j1 = new SwivelJoint(0, 0, "j1", &doc, nullptr);
    auto* j2 = new SwivelJoint(2, 0, "j2", &doc, nullptr);
    auto* other = new SymbolPoint(2, 0, "p", nullptr, &doc, nullptr);
    ASSERT_EQ(j1->connect(bar->firstPoint()), 1);
    ASSERT_EQ(j2->connect(bar->secondPoint()), 1);
    ASSERT_EQ(j2->connect(other), 1);
    const std::string ignored = writtenBy([&](FILE* f) {
        j1->beginSave(f);
        j2->beginSave(f);
    });
    j1->setWritten(1);
    j2->setWritten(1);
    EXPECT_EQ(lineOf(bar), "Bar b j1 j2\n");
    const std::string connects = writtenBy([&](FILE* f) {
        j1->writeConnections(f);
        j2->writeConnections(f);
    });
    EXPECT_EQ(connects, "Connect j2 p\n");
}

// A joint that is not written yet cannot be named: the bar waits for a later pass.
TEST_F(BarTest, BarWaitsForAnUnwrittenJoint) {
    auto* bar = new SimpleBar(0, 0, 2, 0, "b", &doc, nullptr);
    auto* j1 = new SwivelJoint(0, 0, "j1", &doc, nullptr);
    j1->connect(bar->firstPoint());
    bool answer = true;
    EXPECT_EQ(lineOf(bar, &answer), "");
    EXPECT_FALSE(answer);
    j1->setWritten(1);
    EXPECT_EQ(lineOf(bar, &answer), "Bar b j1 2.000000 0.000000\n");
    EXPECT_TRUE(answer);
}

TEST_F(BarTest, DriveAndArrowLinesAndCounterNames) {
    auto* drive = new LinearDriver(0, 0, 3, 0, &doc, nullptr);
    auto* arrow = new ForceArrow(false, 0, 0, 0, 2, "F", &doc, nullptr);
    auto* relative = new ForceArrow(true, 1, 0, 1, 2, "Fr", &doc, nullptr);
    EXPECT_EQ(std::string(drive->name()).rfind("linDrv", 0), 0u) << drive->name();
    EXPECT_EQ(lineOf(drive), std::string("LinDrv ") + drive->name() +
                                 " 0.000000 0.000000 3.000000 0.000000\n");
    EXPECT_EQ(lineOf(arrow), "ForceArrow F 0.000000 0.000000 0.000000 2.000000\n");
    EXPECT_EQ(lineOf(relative), "ForceArrow Fr 1.000000 0.000000 1.000000 2.000000 rel\n");
    // Sub-elements write nothing.
    EXPECT_EQ(lineOf(drive->pistonLength()), "");
    EXPECT_EQ(lineOf(relative->signedLength()), "");
}

// A connection between two bar ends is the bars' business: the look-up does not mark it, so
// the end that holds the record still writes its "Connect" line.
TEST_F(BarTest, ConnectionBetweenBarEndsStaysUnwritten) {
    // An end point of bar a that holds records, as a joint would.
    class JoiningEnd : public SymbolPoint {
    public:
        using SymbolPoint::SymbolPoint;
        int connect(SymbolPoint* q) override { return pushConnection(q) ? 1 : 0; }
    };
    auto* a = new SimpleBar(0, 0, 2, 0, "a", &doc, nullptr);
    auto* b = new SimpleBar(2, 0, 4, 0, "b", &doc, nullptr);
    auto* end = new JoiningEnd(2, 0, "aEnd", nullptr, &doc, a);
    ASSERT_EQ(end->connect(b->firstPoint()), 1);
    const std::string ignored = writtenBy([&](FILE* f) { end->beginSave(f); });
    a->setWritten(1);
    EXPECT_EQ(lineOf(b), "Bar b aEnd 4.000000 0.000000\n");
    EXPECT_EQ(writtenBy([&](FILE* f) { end->writeConnections(f); }), "Connect aEnd b.pt1\n");
}

// Without an owner nothing is registered or solved, yet the elements write and go cleanly.
TEST_F(BarTest, ElementsWithoutOwnerWriteCoordinates) {
    std::unique_ptr<PrincipleElement> bar(new SimpleBar(0, 0, 1, 0, "b", nullptr, nullptr));
    std::unique_ptr<LinearDriver> drive(new LinearDriver(0, 0, 3, 0, "d", nullptr, nullptr));
    std::unique_ptr<ForceArrow> arrow(new ForceArrow(true, 0, 0, 1, 0, "f", nullptr, nullptr));
    EXPECT_EQ(lineOf(bar.get()), "Bar b 0.000000 0.000000 1.000000 0.000000\n");
    EXPECT_NEAR(drive->pistonLength()->getValue(), 2.0, kTol);
    EXPECT_EQ(lineOf(arrow.get()), "ForceArrow f 0.000000 0.000000 1.000000 0.000000 rel\n");
    drive->draw();
    arrow->draw();
}

TEST_F(BarTest, CountersNumberUnnamedElements) {
    const int bar = SimpleBar::nextNumber;
    const int drive = LinearDriver::nextNumber;
    const int arrow = ForceArrow::nextNumber;
    auto* b = new SimpleBar(0, 0, 1, 0, &doc, nullptr);
    auto* d = new LinearDriver(0, 0, 1, 0, &doc, nullptr);
    auto* f = new ForceArrow(false, 0, 0, 1, 0, &doc, nullptr);
    EXPECT_EQ(b->ownName(), "sBar" + std::to_string(bar));
    EXPECT_EQ(d->ownName(), "linDrv" + std::to_string(drive));
    EXPECT_EQ(f->ownName(), "F" + std::to_string(arrow));
    EXPECT_EQ(d->pistonLength()->ownName(), d->ownName() + ".minLen");
    EXPECT_EQ(f->normalLine2()->ownName(), f->ownName() + ".oLine2");
    EXPECT_EQ(f->signedLength()->ownName(), f->ownName() + ".slen");
}

// ---- linear drive ----

// Length 3: the piston is 2, so the drive stretches to 4 and shortens to 2, no further. A value
// outside the range is refused and the drive keeps its last length.
TEST_F(BarTest, DriveLengthStaysBetweenPistonAndTwicePiston) {
    auto* drive = new LinearDriver(0, 0, 3, 0, "d", &doc, nullptr);
    EXPECT_NEAR(drive->pistonLength()->getValue(), 2.0, kTol);
    EXPECT_TRUE(drive->pistonLength()->isFixed());
    EXPECT_FALSE(drive->lengthParam()->isFixed());
    drive->firstPoint()->setFixed(1);

    struct Case {
        double asked, expected;
    };
    const Case cases[] = {{4.0, 4.0}, {2.0, 2.0}, {2.5, 2.5}, {1.9, 2.5}, {4.1, 2.5}};
    for (const Case& c : cases) {
        drive->lengthParam()->setValue(c.asked, 2);
        EXPECT_NEAR(drive->lengthParam()->getValue(), c.expected, kTol) << c.asked;
        EXPECT_NEAR(drive->secondPoint()->x(), c.expected, kTol) << c.asked;
        EXPECT_NEAR(drive->secondPoint()->y(), 0.0, kTol) << c.asked;
        EXPECT_NEAR(drive->firstPoint()->x(), 0.0, kTol) << c.asked;
    }
}

// Dragging the free end: inside the range the drive follows, beyond it the drag is refused.
TEST_F(BarTest, DraggedDriveEndStaysInRange) {
    auto* drive = new LinearDriver(0, 0, 3, 0, "d", &doc, nullptr);
    drive->firstPoint()->setFixed(1);
    cs_virtInterface2d* s = doc.solver();
    auto drag = [&](double x, double y) {
        CSTO2_simplePoint target(x, y);
        SymbolPoint* end = drive->secondPoint();
        if (s->initChg(static_cast<CSTO2_point*>(end), 1) != 0) {
            s->chgPoint(end, &target);
            s->stopChg(static_cast<CSTO2_point*>(end));
        }
    };
    drag(0, 4);   // turned and stretched to the top of the range
    EXPECT_NEAR(drive->length(), 4.0, kTol);
    EXPECT_NEAR(drive->secondPoint()->x(), 0.0, kTol);
    EXPECT_NEAR(drive->lengthParam()->getValue(), 4.0, kTol);
    drag(0, 1);   // below the piston length
    EXPECT_GE(drive->length(), 2.0 - kTol);
    EXPECT_LE(drive->length(), 4.0 + kTol);
}

// Piston rod from the second end to the piston, then the cylinder filled with the chosen colour
// (0: the drawing layer's default fill).
TEST_F(BarTest, DriveDrawsRodAndFilledCylinder) {
    auto* drive = new LinearDriver(0, 0, 3, 0, "d", &doc, nullptr);
    drive->setCylinderWidth(1.0);
    struct Case {
        int fill;
        const char* polygon;
    };
    const Case cases[] = {{0, "drawPolygon(4, 0: 0 -0.5; 2 -0.5; 2 0.5; 0 0.5)"},
                          {3, "drawPolygon(4, 3: 0 -0.5; 2 -0.5; 2 0.5; 0 0.5)"}};
    for (const Case& c : cases) {
        drive->setCylinderFillColor(c.fill);
        da.clearLog();
        drive->draw();
        const std::vector<std::string> expectedRod = {"drawLine(3, 0, 2, 0, 2)"};
        EXPECT_EQ(da.linesOf("drawLine"), expectedRod);
        const std::vector<std::string> expectedCylinder = {c.polygon};
        EXPECT_EQ(da.linesOf("drawPolygon"), expectedCylinder);
    }
}

// ---- force arrow ----

TEST_F(BarTest, ArrowStartsWithPositiveSignedLengthAndHiddenSubElements) {
    auto* arrow = new ForceArrow(false, 1, 1, 4, 5, "F", &doc, nullptr);
    EXPECT_NEAR(arrow->signedLength()->getValue(), 5.0, kTol);
    EXPECT_FALSE(arrow->lengthParam()->isFixed());
    EXPECT_NEAR(arrow->x(), 2.5, kTol);
    EXPECT_NEAR(arrow->y(), 3.0, kTol);
    // Each normal line passes through its end, a quarter turn clockwise from the arrow.
    EXPECT_NEAR(arrow->normalLine1()->signedDistance(1, 1), 0.0, kTol);
    EXPECT_NEAR(arrow->normalLine2()->signedDistance(4, 5), 0.0, kTol);
    EXPECT_NEAR(arrow->normalLine1()->angle(), std::atan2(4.0, 3.0) - M_PI / 2, kTol);
    EXPECT_FALSE(arrow->firstPoint()->isHidden());
    for (PrincipleElement* part : std::vector<PrincipleElement*>{
             arrow->secondPoint(), arrow->axis(), arrow->normalLine1(), arrow->normalLine2(),
             arrow->signedLength()})
        EXPECT_TRUE(part->isHidden()) << part->ownName();
}

// The solver keeps the arrow's length at the magnitude of the signed length.
TEST_F(BarTest, ArrowLengthFollowsSignedLength) {
    auto* arrow = new ForceArrow(false, 0, 0, 2, 0, "F", &doc, nullptr);
    arrow->firstPoint()->setFixed(1);
    arrow->signedLength()->setValue(3.0, 2);
    EXPECT_NEAR(arrow->signedLength()->getValue(), 3.0, kTol);
    EXPECT_NEAR(arrow->length(), 3.0, kTol);
    EXPECT_NEAR(arrow->lengthParam()->getValue(), 3.0, kTol);
}

// The head shows the sign: a negative force points back to the first end, unless relative.
TEST_F(BarTest, ArrowHeadEndFollowsSignUnlessRelative) {
    struct Case {
        bool relative;
        double signedLength;
        const char* tip;   // the first corner of the head polygon
    };
    const Case cases[] = {{false, 2.0, "drawPolygon(3, 0: 2 0;"},
                          {false, -2.0, "drawPolygon(3, 0: 0 0;"},
                          {true, -2.0, "drawPolygon(3, 0: 2 0;"}};
    for (const Case& c : cases) {
        SymbolManager owner;
        RecordingDrawAssistant rec;
        owner.setDrawAssistant(&rec);
        auto* arrow = new ForceArrow(c.relative, 0, 0, 2, 0, "F", &owner, nullptr);
        arrow->signedLength()->setValue(c.signedLength, 0);   // stored, not solved
        arrow->draw();
        const std::vector<std::string> heads = rec.linesOf("drawPolygon");
        ASSERT_EQ(heads.size(), 1u);
        EXPECT_EQ(heads[0].rfind(c.tip, 0), 0u) << heads[0];
        owner.setDrawAssistant(nullptr);
    }
}

TEST_F(BarTest, ArrowShowHideActsOnAllSubElements) {
    auto* arrow = new ForceArrow(false, 0, 0, 2, 0, "F", &doc, nullptr);
    const std::vector<PrincipleElement*> parts = {
        arrow->firstPoint(),  arrow->secondPoint(), arrow->axis(),        arrow->normalLine1(),
        arrow->normalLine2(), arrow->lengthParam(), arrow->signedLength()};
    struct Step {
        int mode;
        bool hidden;
    };
    // The first end is shown at the start, so the first toggle hides.
    const Step steps[] = {{0, true}, {0, false}, {2, true}, {1, false}};
    for (const Step& step : steps) {
        arrow->showHide(step.mode);
        for (PrincipleElement* part : parts)
            EXPECT_EQ(part->isHidden() != 0, step.hidden) << step.mode << " " << part->ownName();
    }
}

// ---- deletion ----

// Deleting a part the element cannot live without deletes the element and its other parts.
TEST_F(BarTest, DeletingAVitalPartDeletesTheElement) {
    enum Vital { Piston, SignedLength, Normal1, Normal2 };
    for (Vital part : {Piston, SignedLength, Normal1, Normal2}) {
        SymbolManager owner;
        PrincipleElement* element = nullptr;
        PrincipleElement* victim = nullptr;
        std::vector<std::string> names;
        if (part == Piston) {
            auto* drive = new LinearDriver(0, 0, 3, 0, "e", &owner, nullptr);
            element = drive;
            victim = drive->pistonLength();
        } else {
            auto* arrow = new ForceArrow(part == SignedLength, 0, 0, 2, 0, "e", &owner, nullptr);
            element = arrow;
            victim = part == SignedLength ? static_cast<PrincipleElement*>(arrow->signedLength())
                     : part == Normal1    ? static_cast<PrincipleElement*>(arrow->normalLine1())
                                          : static_cast<PrincipleElement*>(arrow->normalLine2());
        }
        owner.removeElement(victim);
        EXPECT_FALSE(owner.isRegistered(element)) << part;
        for (const char* sub : {"e", "e.pt1", "e.pt2", "e.len", "e.axis", "e.minLen", "e.slen",
                                "e.oLine1", "e.oLine2"})
            EXPECT_EQ(owner.findElement(sub), nullptr) << part << " " << sub;
        // A description left behind would name freed parts: the next solve would touch them.
        auto* bar = new SimpleBar(0, 0, 1, 0, "after", &owner, nullptr);
        bar->lengthParam()->setFixed(0);
        bar->lengthParam()->setValue(2.0, 2);
        EXPECT_NEAR(bar->length(), 2.0, kTol) << part;
    }
}

}  // namespace
