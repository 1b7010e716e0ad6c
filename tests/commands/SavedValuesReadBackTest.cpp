// tests/commands/SavedValuesReadBackTest.cpp
//
// Drawings whose text save used to hold lines that "LoadFile" refuses or reads as something
// else: points placed on a wheel or a bar by hand, node links, constants made from numbers,
// elements named like numbers, values that are no finite number, and zeros with a minus sign.
// Each is saved and read back, into a new drawing and into the same drawing after "Clear"
// (where the process-wide name counters have moved on), and compared with values worked out
// from the script by hand.
#include "commands/InternalSymbolCommander.h"

#include "drawing/RecordingDrawAssistant.h"
#include "elements/ObjNode.h"
#include "elements/PtInLocPolar.h"
#include "elements/SimpleBar.h"
#include "elements/SimpleSpring.h"
#include "elements/SymbolCircle.h"
#include "elements/SymbolCnsDimensions.h"
#include "elements/SymbolParam.h"
#include "elements/SymbolPoint.h"
#include "elements/Wheel.h"
#include "support/Scratch.h"
#include "support/WrittenText.h"
#include "symbols/SymbolManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using kelo::test::writtenBy;

// The save writes six decimals.
constexpr double kSavedPrecision = 1e-6;

struct Drawing {
    std::unique_ptr<SymbolManager> symbols = std::make_unique<SymbolManager>();
    std::unique_ptr<InternalSymbolCommander> commander =
        std::make_unique<InternalSymbolCommander>(symbols.get());
    kelo::test::RecordingDrawAssistant assistant;
    Drawing() { symbols->setDrawAssistant(&assistant); }
    ~Drawing() {
        // The commander refers to the drawing it does not own: it goes first.
        commander.reset();
        symbols.reset();
    }

    // Runs the lines; stops at the first failing one (standard error in the message).
    ::testing::AssertionResult run(const std::vector<std::string>& lines) {
        for (const std::string& line : lines) {
            testing::internal::CaptureStderr();
            const bool ok = commander->executeCommandLine(line.c_str());
            const std::string errors = testing::internal::GetCapturedStderr();
            if (!ok) return ::testing::AssertionFailure() << line << ": " << errors;
        }
        return ::testing::AssertionSuccess();
    }
    std::string save() { return writtenBy([&](FILE* f) { symbols->writeModelText(f); }); }
    // The save's own answer beside the text: whether it wrote the whole drawing.
    std::string save(bool& whole) {
        return writtenBy([&](FILE* f) { whole = symbols->writeModelText(f); });
    }
    // "LoadFile" of the text; standard error in the message when it fails.
    ::testing::AssertionResult load(const std::string& text) {
        static int files = 0;
        const std::string path =
            kelo::test::scratchDir() + "/saved" + std::to_string(++files) + ".txt";
        kelo::test::writeFile(path, text);
        return run({"LoadFile " + path}) << "\n--- saved text ---\n" << text;
    }
};

// The text read into a new drawing and, after "Clear", into the original one; each must give
// the same text when saved again, and passes the check.
template <class Check>
void readBackBothWays(Drawing& original, const std::string& text, Check check) {
    {
        SCOPED_TRACE("read into a new drawing");
        Drawing fresh;
        ASSERT_TRUE(fresh.load(text));
        EXPECT_EQ(fresh.save(), text);
        check(*fresh.symbols);
    }
    SCOPED_TRACE("read into the same drawing after Clear");
    ASSERT_TRUE(original.run({"Clear"}));
    ASSERT_TRUE(original.load(text));
    EXPECT_EQ(original.save(), text);
    check(*original.symbols);
}

// ---- points placed on a wheel or a bar with the "Point at element" tool ----

TEST(SavedValuesReadBack, PointsPlacedOnAWheelOrABarComeBackOnTheirCarrier) {
    const struct {
        const char* carrier;     // its name
        const char* build;
        double clickX, clickY;   // the click: on the wheel's rim, or on the bar
        const char* point;       // the name the tool gives the point
        double x, y;             // where the point sits
        const char* reference;   // the point it turns about
        double distance;         // its distance from there
    } cases[] = {
        // Wheel centre (1, 1), radius 2: the rim passes through (1, 3); the tool names the first
        // point on wheel W "W.pt2".
        {"W", "Wheel W 1 1 2 0", 1, 3, "W.pt2", 1, 3, "W.crcl.mp", 2},
        // Bar from (0, 0) to (4, 0): the click (1, 0) lies on it, 1 from its first end; the first
        // point on bar b is "b.pt3".
        {"b", "Bar b 0 0 4 0", 1, 0, "b.pt3", 1, 0, "b.pt1", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.carrier);
        Drawing d;
        ASSERT_TRUE(d.run({c.build, "Point2 P 5 5"}));
        d.symbols->select(d.symbols->findElement(c.carrier));
        PtInLocPolar* placed = d.symbols->createPtInLocPolarAtClick(c.clickX, c.clickY);
        ASSERT_NE(placed, nullptr);
        ASSERT_EQ(placed->ownName(), c.point);
        // A constraint and a fix line name the point: both must find it again.
        ASSERT_TRUE(d.run({std::string("VtoV d ") + c.point + " P", std::string("Fix ") + c.point}));

        readBackBothWays(d, d.save(), [&](SymbolManager& symbols) {
            auto* point = dynamic_cast<PtInLocPolar*>(symbols.findElement(c.point));
            ASSERT_NE(point, nullptr);
            EXPECT_NEAR(point->x(), c.x, kSavedPrecision);
            EXPECT_NEAR(point->y(), c.y, kSavedPrecision);
            EXPECT_TRUE(point->isFixed());
            ASSERT_NE(point->referencePoint(), nullptr);
            EXPECT_EQ(point->referencePoint()->ownName(), c.reference);
            EXPECT_NEAR(point->distanceParam()->getValue(), c.distance, kSavedPrecision);
            auto* d = dynamic_cast<SymbolCnsVtoV*>(symbols.findElement("d"));
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->firstPoint(), point);
        });
    }
}

// ---- node links, which the node's line makes under a counter name ----

TEST(SavedValuesReadBack, FixedNodeLinkLeavesNoLineNamingIt) {
    Drawing d;
    ASSERT_TRUE(d.run({"ObjNode n1 20 0", "ObjNode n2 22 0", "CnsNode cn1 21 1 n1 n2"}));
    auto links = [](SymbolManager& symbols) {
        std::vector<ObjLink*> found;
        for (PrElList::Node* n = symbols.elements().head(); n; n = n->next)
            if (auto* link = dynamic_cast<ObjLink*>(n->element)) found.push_back(link);
        return found;
    };
    ASSERT_EQ(links(*d.symbols).size(), 2u);
    links(*d.symbols)[0]->setFixed(1);   // as the Fix tool does on a click on the link

    readBackBothWays(d, d.save(), [&](SymbolManager& symbols) {
        // cn1's line names its two nodes: two links, from cn1 to n1 and to n2.
        const std::vector<ObjLink*> found = links(symbols);
        ASSERT_EQ(found.size(), 2u);
        for (ObjLink* link : found) EXPECT_EQ(link->firstNode(), symbols.findElement("cn1"));
    });
}

// ---- constants made from numbers ----

TEST(SavedValuesReadBack, ConstantsMadeFromNumbersComeBackFrozen) {
    Drawing d;
    // Two equations share the number 2.5; 0.75 is a constant of its own.
    ASSERT_TRUE(d.run({"Param xv 1", "Param yv 3.25", "LnEq e yv 2.5 * xv + 0.75",
                       "LnEq f yv 2.5 * xv + 0.75"}));
    readBackBothWays(d, d.save(), [&](SymbolManager& symbols) {
        const struct {
            const char* name;
            double value;
        } constants[] = {{"const_2.5", 2.5}, {"const_0.75", 0.75}};
        for (const auto& c : constants) {
            SCOPED_TRACE(c.name);
            SymbolParam* constant = symbols.findParam(c.name);
            ASSERT_NE(constant, nullptr);
            // Frozen is status 2, and no "Unfix" changes it.
            EXPECT_EQ(constant->getStatus(), 2);
            constant->toggleFixed();
            EXPECT_EQ(constant->getStatus(), 2);
            EXPECT_EQ(constant->getValue(), c.value);
        }
    });
}

// ---- elements named like numbers ----

TEST(SavedValuesReadBack, ElementsNamedLikeNumbersAreReadBackByName) {
    const struct {
        const char* name;
        std::vector<std::string> build;
        const char* element;   // an element whose ends the check follows
        const char* first;     // the names of the points it joins
        const char* second;
        double length;         // the distance between them, from the coordinates
    } cases[] = {
        {"distance_to_a_point_named_7", {"Point2 A 0 0", "Point2 7 3 4", "VtoV v A 7"}, "v", "A",
         "7", 5},
        {"bar_between_joints_named_7_and_8", {"Swj 7 0 0", "Swj 8 3 4", "Bar b 7 8"}, "b", "7",
         "8", 5},
        {"bar_from_a_joint_named_9_to_a_free_end", {"Swj 9 3 4", "Bar b 9 6 8"}, "b", "9",
         nullptr, 5},
        {"bar_named_7_from_a_joint", {"Swj A 0 0", "Bar 7 A 6 8"}, "7", "A", nullptr, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Drawing d;
        ASSERT_TRUE(d.run(c.build));
        readBackBothWays(d, d.save(), [&](SymbolManager& symbols) {
            PrincipleElement* element = symbols.findElement(c.element);
            ASSERT_NE(element, nullptr);
            SymbolPoint* first = nullptr;
            SymbolPoint* second = nullptr;
            if (auto* v = dynamic_cast<SymbolCnsVtoV*>(element)) {
                first = v->firstPoint();
                second = v->secondPoint();
            } else if (auto* bar = dynamic_cast<SimpleBar*>(element)) {
                first = bar->firstPoint();
                second = bar->secondPoint();
            }
            ASSERT_NE(first, nullptr);
            ASSERT_NE(second, nullptr);
            // A bar's end is joined with the joint: the end itself or a point joined to it.
            auto joins = [&symbols](SymbolPoint* end, const char* name) {
                SymbolPoint* joint = symbols.findPoint(name);
                if (joint == nullptr || end == joint) return end == joint;
                for (SymbolPoint* p : {end, joint})
                    for (int i = 0; i < p->connectionCount(); ++i)
                        if (p->connectionAt(i) == (p == end ? joint : end)) return true;
                return false;
            };
            EXPECT_TRUE(joins(first, c.first));
            if (c.second) {
                EXPECT_TRUE(joins(second, c.second));
            }
            EXPECT_NEAR(std::hypot(second->x() - first->x(), second->y() - first->y()), c.length,
                        kSavedPrecision);
        });
    }
}

// ---- joints on the corners of a shape ----

// A shape's lines press at its corners; a joint written before the shape and standing on a
// corner must neither be joined there a second time (its own "Connect" line follows) nor be
// joined where it never was. The shape runs (0, 0), (1, 0), (1, 1) with pieces a, b, c, so its
// corner (1, 0) is a's second end; Q's colour stands for the lines after the connections.
TEST(SavedValuesReadBack, JointsOnShapeCornersComeBackJoinedAsBuilt) {
    const std::vector<std::string> shape = {"DefineShape s", "LineSegFrom_XY 0 0 a",
                                            "LineSegFrom_XY 1 0 b", "LineSegFrom_XY 1 1 c",
                                            "CloseShape"};
    const struct {
        const char* name;
        std::vector<std::string> before, after;   // around the shape's lines
        std::vector<std::string> joined;          // the points J is joined to
    } cases[] = {
        {"press_on_the_joint", {"Swj J 1 0", "Fix J"}, {}, {"a.pt2"}},
        {"segment_from_the_joint", {"Swj J 1 0", "Fix J"}, {}, {"a.pt2"}},
        {"joined_by_hand_then_solved", {"Swj J 3 3", "Fix J"}, {"Connect J a.pt2", "Calc"},
         {"a.pt2"}},
        {"moved_onto_the_corner", {"Swj J 5 5"}, {"SetPoint2 J 1 0"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> lines = c.before;
        for (const std::string& line : shape)
            lines.push_back(std::string(c.name) == "segment_from_the_joint" &&
                                    line == "LineSegFrom_XY 1 0 b"
                                ? "LineSegFrom_Pt J b"
                                : line);
        lines.insert(lines.end(), c.after.begin(), c.after.end());
        lines.insert(lines.end(), {"Swj Q 5 5", "SetAttributes Q Color 3"});
        Drawing d;
        ASSERT_TRUE(d.run(lines));
        auto check = [&](SymbolManager& symbols) {
            SymbolPoint* joint = symbols.findPoint("J");
            ASSERT_NE(joint, nullptr);
            std::vector<std::string> joined;
            for (int i = 0; i < joint->connectionCount(); ++i)
                joined.push_back(joint->connectionAt(i)->ownName());
            EXPECT_EQ(joined, c.joined);
            SymbolPoint* corner = symbols.findPoint("a.pt2");
            ASSERT_NE(corner, nullptr);
            if (!c.joined.empty()) {
                EXPECT_NEAR(corner->x(), joint->x(), kSavedPrecision);
                EXPECT_NEAR(corner->y(), joint->y(), kSavedPrecision);
            }
            ASSERT_NE(symbols.findElement("Q"), nullptr);
            EXPECT_EQ(symbols.findElement("Q")->color(false), 3);
        };
        check(*d.symbols);
        readBackBothWays(d, d.save(), check);
    }
}

// ---- values that are no finite number ----

// Numbers so large that the drawing's squared distances overflow are refused where they enter;
// the line fails, says why, and adds nothing.
TEST(SavedValuesReadBack, NumbersBeyondTheLargestAreRefusedWhereTheyEnter) {
    const char* const lines[] = {"Point2 A 1e308 0", "Swj S 0 -1e16", "Param p 2e15",
                                 "VtoV d B C 1e300", "Bar b 0 0 1e20 0"};
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        Drawing d;
        ASSERT_TRUE(d.run({"Point2 B 0 0", "Point2 C 1 0"}));
        const int before = d.symbols->elements().count();
        testing::internal::CaptureStderr();
        EXPECT_FALSE(d.commander->executeCommandLine(line));
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_NE(errors.find("ERROR: the number"), std::string::npos) << errors;
        EXPECT_EQ(d.symbols->elements().count(), before);
    }
}

// A value that became no number inside the drawing is not written: the rest reads back.
TEST(SavedValuesReadBack, ElementHoldingNoNumberIsLeftOutOfTheSave) {
    Drawing d;
    ASSERT_TRUE(d.run({"Point2 A 1 2", "Point2 B 3 4", "VtoV d A B"}));
    ASSERT_NE(d.symbols->createSwivelJoint(std::numeric_limits<double>::quiet_NaN(), 0, 0, "S",
                                           nullptr),
              nullptr);
    ASSERT_TRUE(d.run({"Point2 Q 5 6", "VtoV e S Q"}));
    testing::internal::CaptureStderr();
    bool whole = true;
    const std::string text = d.save(whole);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(whole);
    EXPECT_EQ(text.find("nan"), std::string::npos) << text;
    EXPECT_NE(errors.find("ERROR: text save: S "), std::string::npos) << errors;

    Drawing fresh;
    ASSERT_TRUE(fresh.load(text));
    for (const char* kept : {"A", "B", "d", "Q"}) EXPECT_NE(fresh.symbols->findElement(kept), nullptr) << kept;
    for (const char* left : {"S", "e"}) EXPECT_EQ(fresh.symbols->findElement(left), nullptr) << left;
}

// A number beyond 1e15 reaches the drawing through the solver or a property dialog, never
// through a line: the save leaves out what would hold it, says so, and answers that the drawing
// is not whole; what it wrote reads back.
TEST(SavedValuesReadBack, NumberBeyondTheLargestIsLeftOutOfTheSave) {
    const struct {
        const char* name;
        std::vector<std::string> build;
        std::function<void(SymbolManager&)> change;   // what a dialog does, if anything
        std::vector<const char*> kept, left;
        const char* named;                            // in the save's error line
    } cases[] = {
        // b = 10 a = 1e16 once solved; the equation names b and goes with it.
        {"solved_parameter", {"Param a 1e15", "Fix a", "Param b 1", "LnEq e b 10 * a", "Calc"},
         nullptr, {"a"}, {"b", "e"}, "ERROR: text save: b "},
        // Written to the limit itself and no further.
        {"spring_stiffness", {"Param a 1e15", "Spring sp 0 0 3 4"},
         [](SymbolManager& symbols) {
             dynamic_cast<SimpleSpring*>(symbols.findElement("sp"))->setStiffness(2e15);
         },
         {"a", "sp"}, {}, "ERROR: text save: an attribute of sp "},
        // The joint's connection to the point left out would stop the reload at an unknown name.
        {"joint_on_a_point_left_out", {"Param a 1e15", "Point2 Q 0 0", "Swj J 0 0", "Connect J Q"},
         [](SymbolManager& symbols) { symbols.findPoint("Q")->setX(2e15, 0); },
         {"a", "J"}, {"Q"}, "ERROR: text save: Q "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Drawing d;
        ASSERT_TRUE(d.run(c.build));
        if (c.change) c.change(*d.symbols);
        testing::internal::CaptureStderr();
        bool whole = true;
        const std::string text = d.save(whole);
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(whole);
        EXPECT_NE(errors.find(c.named), std::string::npos) << errors;

        Drawing fresh;
        ASSERT_TRUE(fresh.load(text));
        for (const char* name : c.kept) EXPECT_NE(fresh.symbols->findElement(name), nullptr) << name;
        for (const char* name : c.left) EXPECT_EQ(fresh.symbols->findElement(name), nullptr) << name;
        EXPECT_EQ(fresh.symbols->findParam("a")->getValue(), 1e15);
    }
}

// ---- lines longer than the reader runs ----

// Each typed line fits the 9,999 characters a line may hold, but its saved line would not: a
// joint's line writes six decimals after each coordinate of a name of 9,980 characters, and a
// distance switched off names its value "arg1" after a name of 9,977 (9,991 characters, and
// 10,002 with the prefix "CNInactive "). The save leaves such an element out, names it and
// answers that the drawing is not whole; every line it wrote fits, and the text reads back.
TEST(SavedValuesReadBack, LineLongerThanTheReaderRunsIsLeftOutOfTheSave) {
    constexpr std::size_t kLongestLine = 9999;   // what "LoadFile" runs, without the line feed
    const std::string joint(9980, 'j'), distance(9977, 'd');
    const struct {
        const char* name;
        std::vector<std::string> build;
        std::vector<std::string> kept, left;
        std::string named;   // the save's error line begins so
    } cases[] = {
        {"joint_line", {"Swj " + joint + " 1 2", "Swj Q 3 4", "Fix Q"}, {"Q"}, {joint},
         "ERROR: text save: a line of " + joint + " is longer than 9999 characters"},
        {"prefixed_line", {"Point2 A 0 0", "Point2 B 1 0", "CNInactive VtoV " + distance + " A B 5"},
         {"A", "B"}, {distance},
         "ERROR: text save: a line of " + distance + " is longer than 9999 characters"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Drawing d;
        ASSERT_TRUE(d.run(c.build));
        testing::internal::CaptureStderr();
        bool whole = true;
        const std::string text = d.save(whole);
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(whole);
        EXPECT_EQ(errors.find(c.named), 0u) << errors.substr(0, 200);
        for (const std::string& line : kelo::test::splitLines(text)) EXPECT_LE(line.size(), kLongestLine);

        Drawing fresh;
        ASSERT_TRUE(fresh.load(text));
        for (const std::string& name : c.kept) EXPECT_NE(fresh.symbols->findElement(name.c_str()), nullptr);
        for (const std::string& name : c.left) EXPECT_EQ(fresh.symbols->findElement(name.c_str()), nullptr);
    }
}

// Two joints of 5,000-character names joined as the window joins them (no typed line could name
// both): their "Connect" line would hold 10,009 characters. The save leaves that line out, names
// the joint that writes it and answers that the drawing is not whole; both joints read back.
TEST(SavedValuesReadBack, ConnectionLineLongerThanTheReaderRunsIsLeftOutOfTheSave) {
    const std::string first(5000, 'p'), second(5000, 'q');
    Drawing d;
    ASSERT_TRUE(d.run({"Swj " + first + " 1 2", "Swj " + second + " 1 2"}));
    ASSERT_NE(d.symbols->findPoint(first.c_str())->connect(d.symbols->findPoint(second.c_str())), 0);
    testing::internal::CaptureStderr();
    bool whole = true;
    const std::string text = d.save(whole);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(whole);
    EXPECT_EQ(errors.find("ERROR: text save: a connection line of "), 0u) << errors.substr(0, 200);
    for (const std::string& line : kelo::test::splitLines(text)) EXPECT_LE(line.size(), 9999u);

    Drawing fresh;
    ASSERT_TRUE(fresh.load(text));
    EXPECT_NE(fresh.symbols->findPoint(first.c_str()), nullptr);
    EXPECT_NE(fresh.symbols->findPoint(second.c_str()), nullptr);
}

// ---- zeros with a minus sign ----

// A point 1e-7 below and left of its reference prints as zero at six decimals; rebuilt from
// that zero it sits at +0, so the first save must already write the zero unsigned.
TEST(SavedValuesReadBack, ValueRoundingToZeroIsWrittenAsTheZeroItReadsBackAs) {
    Drawing d;
    ASSERT_TRUE(d.run({"Point2 A 0 0", "Param ang 0.5", "PiLP p -0.0000001 -0.0000001 A ang"}));
    const std::string text = d.save();
    EXPECT_EQ(text.find("-0.000000"), std::string::npos) << text;
    readBackBothWays(d, text, [](SymbolManager& symbols) {
        SymbolPoint* p = symbols.findPoint("p");
        ASSERT_NE(p, nullptr);
        EXPECT_NEAR(p->x(), 0.0, kSavedPrecision);
    });
}

}  // namespace
