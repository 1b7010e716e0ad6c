// tests/commands/GeometryCommandsTest.cpp
//
// The geometry, parameter and feature commands run through a real commander on a real drawing:
// the word arrangements, the values that reach the elements, the codes of refused lines (which
// must leave the drawing unchanged), and the segment and arc lines of the text save read back.
#include "commands/InternalSymbolCommander.h"
#include "elements/PrincipleElement.h"
#include "elements/SymbolArc.h"
#include "elements/SymbolCircle.h"
#include "elements/SymbolLine.h"
#include "elements/SymbolLineSeg.h"
#include "elements/SymbolParam.h"
#include "elements/SymbolPoint.h"
#include "symbols/SymbolManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr double kHalfPi = 1.5707963267948966;
// The text save writes six decimals.
constexpr double kWrittenPrecision = 1e-6;

class GeometryCommandsTest : public ::testing::Test {
protected:
    GeometryCommandsTest() : symbols_(new SymbolManager), commander_(symbols_) {}
    ~GeometryCommandsTest() override { delete symbols_; }

    void SetUp() override {
        ASSERT_TRUE(run("Point2 A 1 2"));
        ASSERT_TRUE(run("Point2 B 4 6"));
        ASSERT_TRUE(run("Feat F"));
    }

    bool run(const std::string& line) { return commander_.executeCommandLine(line.c_str()); }

    // The code a failing line reports; -1 when the line succeeded.
    int failureCode(const std::string& line) {
        testing::internal::CaptureStderr();
        const bool ok = run(line);
        const std::string err = testing::internal::GetCapturedStderr();
        if (ok) return -1;
        const std::size_t at = err.rfind("Error ");
        return at == std::string::npos ? -2 : std::atoi(err.c_str() + at + 6);
    }

    // The command line an element writes, with its name replaced by another one.
    static std::string writtenAs(PrincipleElement* element, const std::string& newName) {
        char* text = nullptr;
        std::size_t size = 0;
        FILE* file = open_memstream(&text, &size);
        element->writeCommand(file);
        std::fclose(file);
        std::string line(text, size);
        std::free(text);
        const std::string oldName = std::string(" ") + element->name() + " ";
        const std::size_t at = line.find(oldName);
        if (at != std::string::npos) line.replace(at, oldName.size(), " " + newName + " ");
        return line;
    }

    // The element made last of that class.
    template <class Element>
    Element* newest() const {
        for (PrElList::Node* n = symbols_->elements().tail(); n != nullptr; n = n->prev)
            if (auto* e = dynamic_cast<Element*>(n->element)) return e;
        return nullptr;
    }

    SymbolManager* symbols_;   // the commander does not own its drawing
    InternalSymbolCommander commander_;
};

struct PlacedCase {
    const char* line;
    const char* name;
    double x, y, value;   // value: line angle (radians) or radius; unused for points
};

TEST_F(GeometryCommandsTest, PointsAreReadByWordCount) {
    const PlacedCase cases[] = {
        {"Point2 p", "p", 0, 0, 0},
        {"Point2 q 3 -4", "q", 3, -4, 0},
        {"Point2 5", "5", 0, 0, 0},   // one word is always the name
    };
    for (const PlacedCase& c : cases) {
        SCOPED_TRACE(c.line);
        ASSERT_TRUE(run(c.line));
        SymbolPoint* p = symbols_->findPoint(c.name);
        ASSERT_NE(p, nullptr);
        EXPECT_DOUBLE_EQ(p->x(), c.x);
        EXPECT_DOUBLE_EQ(p->y(), c.y);
    }
}

TEST_F(GeometryCommandsTest, LinesTakeDegreesAndDefaultToTheOrigin) {
    // distance = x·sin(angle) - y·cos(angle) for the line through (x, y).
    const PlacedCase cases[] = {
        {"Line2 L1 0 0 90", "L1", 0, 0, kHalfPi},
        {"Line2 L2 45", "L2", 0, 0, 0.7853981633974483},
        {"Line2 2 1 0", nullptr, 2, 1, 0.0},
        {"Line2 -30", nullptr, 0, 0, -30 * 0.017453292519943295},
    };
    for (const PlacedCase& c : cases) {
        SCOPED_TRACE(c.line);
        ASSERT_TRUE(run(c.line));
        SymbolLine* l = c.name ? symbols_->findLine(c.name) : newest<SymbolLine>();
        ASSERT_NE(l, nullptr);
        EXPECT_DOUBLE_EQ(l->getAngle(), c.value);
        EXPECT_NEAR(l->getDistance(), c.x * std::sin(c.value) - c.y * std::cos(c.value), 1e-12);
    }
}

TEST_F(GeometryCommandsTest, CircleRadiusPassesUnchanged) {
    ASSERT_TRUE(run("Circle2 c 1 2 -3"));
    SymbolCircle* c = symbols_->findCircle("c");
    ASSERT_NE(c, nullptr);
    EXPECT_DOUBLE_EQ(c->radius(), -3.0);
    EXPECT_DOUBLE_EQ(c->center()->x(), 1.0);
    EXPECT_DOUBLE_EQ(c->center()->y(), 2.0);
}

TEST_F(GeometryCommandsTest, ParamTakesNameAndValue) {
    ASSERT_TRUE(run("Param 5"));
    ASSERT_NE(symbols_->findParam("5"), nullptr);
    EXPECT_DOUBLE_EQ(symbols_->findParam("5")->getValue(), 0.0);
    ASSERT_TRUE(run("Param k -2.5"));
    ASSERT_NE(symbols_->findParam("k"), nullptr);
    EXPECT_DOUBLE_EQ(symbols_->findParam("k")->getValue(), -2.5);
}

TEST_F(GeometryCommandsTest, Fix1DTiesThePointAtTheAngleInDegrees) {
    SymbolPoint* a = symbols_->findPoint("A");
    double angle = -1.0;
    ASSERT_TRUE(run("Fix1D A"));
    ASSERT_TRUE(a->fixedDirection(angle));
    EXPECT_DOUBLE_EQ(angle, 0.0);
    ASSERT_TRUE(run("Fix1D A 90"));
    ASSERT_TRUE(a->fixedDirection(angle));
    EXPECT_DOUBLE_EQ(angle, kHalfPi);
}

TEST_F(GeometryCommandsTest, SetPoint2MovesThePoint) {
    ASSERT_TRUE(run("SetPoint2 A 3 4"));
    SymbolPoint* a = symbols_->findPoint("A");
    EXPECT_DOUBLE_EQ(a->x(), 3.0);
    EXPECT_DOUBLE_EQ(a->y(), 4.0);
}

TEST_F(GeometryCommandsTest, FeatureCommandsAcceptKnownElements) {
    EXPECT_TRUE(run("CurrentFeat F"));
    EXPECT_TRUE(run("CurrentFeat"));   // clears, always succeeds
    EXPECT_TRUE(run("CNInFeature A F"));
    ASSERT_TRUE(run("VtoV d A B"));
    EXPECT_EQ(failureCode("CurrentFeat d"), 11);   // a constraint has no transfer object
}

struct RefusedCase {
    const char* line;
    int code;
    const char* absent;   // a name the line must not have created, or null
};

const RefusedCase kRefusedCases[] = {
    {"Point2 p 1", 104, "p"},
    {"Point2 1 q", 105, nullptr},
    {"Point2 a b c d", 5, "a"},
    {"Line2", 4, nullptr},
    {"Line2 x 0 90", 104, nullptr},
    {"Line2 L 0 0 ninety", 109, "L"},
    {"Circle2 c 0 y 1", 105, "c"},
    {"Circle2 c 0 0 r", 120, "c"},
    {"Param k 1.0x", 115, "k"},
    {"Param k 0x10", 115, "k"},
    {"Feat", 4, nullptr},
    {"Fix1D nope abc", 115, nullptr},   // the number is read before the look-up
    {"Fix1D nope 10", 106, nullptr},
    {"Fix1D F", 106, nullptr},
    {"SetPoint2 nope x 1", 104, nullptr},
    {"SetPoint2 nope 1 y", 105, nullptr},
    {"SetPoint2 nope 1 2", 106, nullptr},
    {"CurrentFeat nope", 11, nullptr},
    {"CNInFeature nope F", 11, nullptr},
    {"CNInFeature A nope", 12, nullptr},
    {"LSeg s 0 0 x 1", 104, "s"},
    {"LSeg s 0 0 1 y", 105, "s"},
    {"LSeg 0 0 1", 4, nullptr},
    {"CN2_Arc a 0 0 r 0 1", 120, "a"},
    {"CN2_Arc a 0 0 1 0 e", 109, "a"},
    {"CN2_Arc a 0 0 1 s 1", 109, "a"},
};

TEST_F(GeometryCommandsTest, RefusedLinesReportTheirCodeAndChangeNothing) {
    for (const RefusedCase& c : kRefusedCases) {
        SCOPED_TRACE(c.line);
        const int before = symbols_->elements().count();
        EXPECT_EQ(failureCode(c.line), c.code);
        EXPECT_EQ(symbols_->elements().count(), before);
        if (c.absent) {
            EXPECT_EQ(symbols_->findElement(c.absent), nullptr);
        }
    }
}

TEST_F(GeometryCommandsTest, WrittenSegmentReadsBackAsTheSameSegment) {
    ASSERT_TRUE(run("LSeg s1 1 2 -3 4.5"));
    auto* s1 = dynamic_cast<SymbolLineSeg*>(symbols_->findElement("s1"));
    ASSERT_NE(s1, nullptr);
    ASSERT_TRUE(run(writtenAs(s1, "s2")));
    auto* s2 = dynamic_cast<SymbolLineSeg*>(symbols_->findElement("s2"));
    ASSERT_NE(s2, nullptr);
    EXPECT_NEAR(s2->firstPoint()->x(), 1.0, kWrittenPrecision);
    EXPECT_NEAR(s2->firstPoint()->y(), 2.0, kWrittenPrecision);
    EXPECT_NEAR(s2->secondPoint()->x(), -3.0, kWrittenPrecision);
    EXPECT_NEAR(s2->secondPoint()->y(), 4.5, kWrittenPrecision);
}

TEST_F(GeometryCommandsTest, WrittenArcReadsBackAsTheSameArc) {
    ASSERT_TRUE(run("CN2_Arc 1 2 3 0.5 2"));   // radians
    SymbolArc* first = newest<SymbolArc>();
    ASSERT_NE(first, nullptr);
    EXPECT_NEAR(first->startAngle(), 0.5, 1e-12);
    ASSERT_TRUE(run(writtenAs(first, "a2")));
    SymbolArc* second = newest<SymbolArc>();
    ASSERT_NE(second, first);
    EXPECT_NEAR(second->x(), 1.0, kWrittenPrecision);
    EXPECT_NEAR(second->y(), 2.0, kWrittenPrecision);
    EXPECT_NEAR(second->radius(), 3.0, kWrittenPrecision);
    EXPECT_NEAR(second->startAngle(), 0.5, kWrittenPrecision);
    EXPECT_NEAR(second->endAngle(), 2.0, kWrittenPrecision);
}

// Later lines of a saved drawing refer to the arc and its parts by the name the line gives.
TEST_F(GeometryCommandsTest, ArcTakesTheNameOfItsLine) {
    ASSERT_TRUE(run("CN2_Arc a1 1 2 3 0.5 2"));
    EXPECT_NE(dynamic_cast<SymbolArc*>(symbols_->findElement("a1")), nullptr);
}

TEST_F(GeometryCommandsTest, SegmentAndArcWithoutNameGetOne) {
    ASSERT_TRUE(run("LSeg 0 0 1 1"));
    ASSERT_NE(newest<SymbolLineSeg>(), nullptr);
    EXPECT_DOUBLE_EQ(newest<SymbolLineSeg>()->secondPoint()->x(), 1.0);
    ASSERT_TRUE(run("CN2_Arc 0 0 2 0 3"));
    ASSERT_NE(newest<SymbolArc>(), nullptr);
    EXPECT_DOUBLE_EQ(newest<SymbolArc>()->radius(), 2.0);
}

// A bar and a wheel have no object of their own in the network, so neither can be part or whole
// of a feature: the line is refused with "can't connect" and the drawing still solves.
TEST(GeometryCommandsFeatureLink, ElementsOutsideTheNetworkAreRefusedAndCalcStillRuns) {
    SymbolManager symbols;
    InternalSymbolCommander commander(&symbols);
    for (const char* line : {"Swj A 0 0", "Swj B 1 0", "Bar b A B", "Wheel w 3 0 1 0", "Feat f"})
        ASSERT_TRUE(commander.executeCommandLine(line)) << line;
    for (const char* line : {"CNInFeature b f", "CNInFeature w f", "CNInFeature A b"}) {
        SCOPED_TRACE(line);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(commander.executeCommandLine(line));
        EXPECT_NE(testing::internal::GetCapturedStderr().find("Error 133 in command line"),
                  std::string::npos);
    }
    EXPECT_TRUE(commander.executeCommandLine("CNInFeature A f"));
    testing::internal::CaptureStderr();
    EXPECT_TRUE(commander.executeCommandLine("Calc"));
    testing::internal::GetCapturedStderr();
}

}  // namespace

// A second Fix1D turns the point's line about the point itself: the point lies on it at either
// angle, so solving leaves it where it was, and the line and its direction keep the new angle.
TEST_F(GeometryCommandsTest, SecondFix1DTurnsTheLineAboutThePoint) {
    SymbolPoint* a = symbols_->findPoint("A");
    ASSERT_TRUE(run("Fix1D A"));
    ASSERT_TRUE(run("Calc"));
    ASSERT_TRUE(run("Fix1D A 45"));
    ASSERT_TRUE(run("Calc"));
    EXPECT_NEAR(a->x(), 1.0, 1e-12);
    EXPECT_NEAR(a->y(), 2.0, 1e-12);
    SymbolLine* line = a->fixedDirectionLine();
    ASSERT_NE(line, nullptr);
    // Normal form through (1, 2) at 45 degrees: d = 1 sin 45 - 2 cos 45 = -sqrt(1/2).
    EXPECT_NEAR(line->getDistance(), -std::sqrt(0.5), 1e-12);
    EXPECT_NEAR(line->getAngle(), kHalfPi / 2, 1e-12);
    EXPECT_NEAR(line->directionParam()->getValue(), kHalfPi / 2, 1e-12);
}
