// tests/commands/ModelFileRoundTripTest.cpp
//
// Small drawings, built by the commands a user types, go through the model file: saved, opened
// into a fresh drawing, solved, and compared with the drawing built (names, fixed states of the
// elements and their sub-elements, the joins of every joint) and with the values the script
// built it from (positions, a held direction). Opened and saved again, every save writes the
// bytes of the first. xmllint judges each written file against the schema.
#include "commands/InternalSymbolCommander.h"

#include "elements/PrincipleElement.h"
#include "elements/SymbolCnsDimensions.h"
#include "elements/SymbolParam.h"
#include "elements/SymbolPoint.h"
#include "model/XMLHandler.h"
#include "support/FourBarClosedForm.h"
#include "support/ModelSchemaCheck.h"
#include "support/Scratch.h"
#include "symbols/SymbolManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Positions pass through the file as exact decimal texts; the solve moves nothing that the
// file gave consistent.
constexpr double kSolved = 1e-9;

struct Position {
    const char* name;
    double x, y;
};

struct HeldDirection {
    const char* point;
    double degrees;   // as typed after "Fix1D"
};

struct RoundTripCase {
    const char* name;
    std::vector<const char*> script;        // "{d.given}" stands for the name of the value given to d
    std::vector<Position> positions;        // read off the script
    std::vector<const char*> freeParts;     // sub-elements the script set free
    std::vector<HeldDirection> directions;
    std::vector<std::pair<const char*, const char*>> joined;   // joint, joined element
};

// The four-bar of ground 3, crank 1, coupler 3, rocker 2, driven to 1.1 rad and solved: its rocker
// joint in closed form, and the slider-crank's slider on y = 0.3 after its crank of length 0.5 was
// driven to 1.2 rad, with the rod's length |(2.1, 0.3) - (0.3, 0.4)| kept.
const kelo::test::JointXY kRocker = kelo::test::rockerJoint(1.1, 3, 1, 3, 2);
const double kSliderX = 0.5 * std::cos(1.2) + std::sqrt(1.8 * 1.8 + 0.1 * 0.1 - std::pow(0.3 - 0.5 * std::sin(1.2), 2));

const RoundTripCase kCases[] = {
    {"fourBarWithFreeRocker",
     {"Swj A 0 0", "Fix A", "Swj B 3 0", "Fix B", "Swj C 0 2", "Swj D 3 2", "Bar a A C", "Bar b C D",
      "Bar c D B", "Unfix c.len"},
     {{"A", 0, 0}, {"B", 3, 0}, {"C", 0, 2}, {"D", 3, 2}, {"b.pt2", 3, 2}, {"c.pt2", 3, 0}},
     {"c.len"},
     {},
     {{"C", "a.pt2"}, {"D", "c.pt1"}}},
    {"floatingBearings",
     {"Swj E 1 1", "Fix1D E 30", "Swj G 4 1", "Fix1D G -135", "Swj H 6 1", "Fix1D H"},
     {{"E", 1, 1}, {"G", 4, 1}, {"H", 6, 1}},
     {},
     {{"E", 30}, {"G", -135}, {"H", 0}},
     {}},
    {"pointsOnAWheel",
     {"Wheel W1 10 0 2 0", "Unfix W1.crcl.rad", "PoW P1 11 1 W1", "PoW 12 0 W1", "Swj K 11 1", "Connect K P1"},
     {{"W1", 10, 0}, {"P1", 11, 1}, {"K", 11, 1}},
     {"W1.crcl.rad"},
     {},
     {{"K", "P1"}}},
    {"wheelContactsAndRack",
     {"Wheel w1 0 0 1 0", "Wheel w2 2 0 1 0", "Wheel w3 4 0 1 0", "Connect w1 w2", "Connect w2 w3",
      "SetAttributes w2 MeshWith w3", "Bar rack 0 -1 4 -1", "Connect w1 rack"},
     {{"w1", 0, 0}, {"w2", 2, 0}, {"w3", 4, 0}, {"rack.pt1", 0, -1}, {"rack.pt2", 4, -1}},
     {},
     {},
     {}},
    {"jointsJoinedToEachOther",
     {"Swj s1 20 0", "Fix s1", "Swj s2 20 0", "Connect s1 s2", "Connect s2 s1", "Bar arm s2 22 0"},
     {{"s1", 20, 0}, {"s2", 20, 0}, {"arm.pt2", 22, 0}},
     {},
     {},
     {{"s1", "s2"}, {"s2", "s1"}, {"s2", "arm.pt1"}}},
    // Solved values: the rocker's length comes out of its solved ends in other last digits.
    {"solvedFourBar",
     {"Swj A 0 0", "Swj B 1 0", "Swj C 3.25 1.984313483298443", "Swj D 3 0", "Fix A", "Fix D", "Bar crank A B",
      "Bar coupler B C", "Bar rocker C D", "VslV drive A B 1.1", "Calc", "Remove drive {drive.given}"},
     {{"B", std::cos(1.1), std::sin(1.1)}, {"C", kRocker.x, kRocker.y}, {"rocker.pt1", kRocker.x, kRocker.y}},
     {},
     {},
     {{"B", "coupler.pt1"}, {"C", "rocker.pt1"}}},
    // Points on a wheel whose polar form gives their positions back in other last digits.
    {"pointsOnATurnedWheel",
     {"Wheel W 0.37 0.11 1.3 0.77", "PoW P 0.539 1.472 W", "PoW Q 0.686 -1.744 W", "Swj K 0.539 1.472", "Connect K P"},
     {{"P", 0.539, 1.472}, {"Q", 0.686, -1.744}, {"K", 0.539, 1.472}},
     {},
     {},
     {{"K", "P"}}},
    // A slider that joins a joint, a rigid joint with two bars.
    {"sliderCrankAndRigidJoint",
     {"Swj A 0 0", "Fix A", "Swj B 0.3 0.4", "Bar crank A B", "Swj C 2.1 0.3", "Bar rod B C", "Slj S 2.1 0.3 0",
      "Bar guide 0 0.3 4 0.3", "Fix guide", "Connect S guide", "Connect C S", "VslV drive A B 1.2", "Calc",
      "Remove drive {drive.given}", "Rgj R 5 5", "Bar r1 R 6 5.5", "Bar r2 R 5.5 6.3"},
     {{"B", 0.5 * std::cos(1.2), 0.5 * std::sin(1.2)}, {"C", kSliderX, 0.3}, {"S", kSliderX, 0.3},
      {"R", 5, 5}, {"r2.pt2", 5.5, 6.3}},
     {},
     {},
     {{"S", "C"}, {"R", "r1.pt1"}}},
    // A slider on a bar whose line misses the origin: the line's offset is sqrt(2.5) by hand, and
    // the first re-save used to write the solver's value of it, off in the last digits.
    {"sliderOnABarOffTheOrigin",
     {"Bar b 3 -4 1 2", "Slj S 2 -1 b"},
     {{"b.pt1", 3, -4}, {"b.pt2", 1, 2}, {"S", 2, -1}},
     {},
     {},
     {}},
};

// The line with "{d.given}" replaced by the name of the parameter that the dimension d was given.
// The drawing names such a parameter "arg" and a count that runs through the whole program, so
// the name depends on the tests run before.
std::string withGivenNames(const std::string& line, const SymbolManager& symbols) {
    const std::string::size_type open = line.find('{');
    const std::string close = ".given}";
    const std::string::size_type end = line.find(close);
    if (open == std::string::npos || end == std::string::npos) return line;
    const std::string dimension = line.substr(open + 1, end - open - 1);
    const auto* cns = dynamic_cast<const SymbolCnsDimension<SymbolPoint>*>(symbols.findElement(dimension.c_str()));
    if (!cns || !cns->givenParam()) {
        ADD_FAILURE() << "no value given to " << dimension;
        return line;
    }
    return line.substr(0, open) + cns->givenParam()->ownName() + line.substr(end + close.size());
}

struct Drawing {
    SymbolManager symbols;
    InternalSymbolCommander commander{&symbols};

    bool run(const char* line) {
        testing::internal::CaptureStderr();
        const bool ok = commander.executeCommandLine(line);
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(ok) << line << ": " << errors;
        return ok;
    }

    // Every joint by name with the names of the points it joins, in the joint's own list.
    std::map<std::string, std::multiset<std::string>> joins() const {
        std::map<std::string, std::multiset<std::string>> all;
        for (const PrElList::Node* n = symbols.elements().head(); n; n = n->next)
            if (const auto* point = dynamic_cast<const SymbolPoint*>(n->element))
                for (int i = 0; i < point->connectionCount(); ++i)
                    all[point->ownName()].insert(point->connectionAt(i)->ownName());
        return all;
    }

    // Every element but the drawing's standard symbols, by name, with its fixed state.
    std::map<std::string, int> fixedStates() const {
        std::map<std::string, int> states;
        for (const PrElList::Node* n = symbols.elements().head(); n; n = n->next)
            if (!symbols.isStandardSymbol(n->element)) states[n->element->ownName()] = n->element->isFixed();
        return states;
    }
};

class ModelFileRoundTripTest : public ::testing::TestWithParam<RoundTripCase> {
protected:
    void SetUp() override {
        VARNSDK::XMLHandler::setDefaultSchemaDirectory(kelo::test::sourcePath("model/schema"));
    }

    static void save(Drawing& drawing, const std::string& file) {
        const SymbolManager::ModelExport result = drawing.symbols.exportMechanism(file, 0, false);
        ASSERT_TRUE(result.written) << file;
        EXPECT_EQ(result.notSaved, "") << file;
        kelo::test::expectSchemaValid(file);
    }

    static void open(Drawing& drawing, const std::string& file) {
        testing::internal::CaptureStderr();
        const bool opened = drawing.symbols.importMechanism(file, false);
        const std::string errors = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(opened) << file << ": " << errors;
        EXPECT_EQ(errors, "") << file;
    }
};

TEST_P(ModelFileRoundTripTest, OpenedDrawingIsTheSavedOne) {
    const RoundTripCase& c = GetParam();
    const std::string first = std::string(c.name) + "1.zvkm";
    Drawing built;
    for (const char* line : c.script) ASSERT_TRUE(built.run(withGivenNames(line, built.symbols).c_str()));
    save(built, first);

    Drawing opened;
    open(opened, first);
    EXPECT_EQ(opened.joins(), built.joins());
    ASSERT_TRUE(opened.run("Calc"));

    // The same elements under the same names, each as fixed or free as it was built.
    EXPECT_EQ(opened.fixedStates(), built.fixedStates());
    for (const char* part : c.freeParts) {
        const PrincipleElement* element = opened.symbols.findElement(part);
        ASSERT_NE(element, nullptr) << part;
        EXPECT_EQ(element->isFixed(), 0) << part;
    }
    for (const Position& p : c.positions) {
        const PrincipleElement* element = opened.symbols.findElement(p.name);
        ASSERT_NE(element, nullptr) << p.name;
        EXPECT_NEAR(element->x(), p.x, kSolved) << p.name;
        EXPECT_NEAR(element->y(), p.y, kSolved) << p.name;
    }
    for (const HeldDirection& d : c.directions) {
        const auto* point = dynamic_cast<const SymbolPoint*>(opened.symbols.findElement(d.point));
        ASSERT_NE(point, nullptr) << d.point;
        double angle = NAN;
        ASSERT_TRUE(point->fixedDirection(angle)) << d.point;
        EXPECT_NEAR(angle, d.degrees * M_PI / 180.0, kSolved) << d.point;
    }
    for (const auto& [jointName, joinedName] : c.joined) {
        const auto* joint = dynamic_cast<const SymbolPoint*>(opened.symbols.findElement(jointName));
        auto* joinedPoint = dynamic_cast<SymbolPoint*>(opened.symbols.findElement(joinedName));
        ASSERT_TRUE(joint && joinedPoint) << jointName << " " << joinedName;
        EXPECT_NE(joint->findConnection(joinedPoint), nullptr) << jointName << " " << joinedName;
    }

    // Opened and saved again, twice: the bytes of the first save each time.
    const std::string firstText = kelo::test::readFile(first);
    std::string previous = first;
    for (int round = 2; round <= 3; ++round) {
        Drawing again;
        open(again, previous);
        EXPECT_EQ(again.fixedStates(), built.fixedStates()) << previous;
        const std::string file = std::string(c.name) + std::to_string(round) + ".zvkm";
        save(again, file);
        EXPECT_EQ(kelo::test::readFile(file), firstText) << file;
        previous = file;
    }
}

INSTANTIATE_TEST_SUITE_P(Drawings, ModelFileRoundTripTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// The elements without a parent, by name: what the user placed.
std::set<std::string> placedElements(const SymbolManager& symbols) {
    std::set<std::string> names;
    for (const PrElList::Node* n = symbols.elements().head(); n; n = n->next)
        if (!symbols.isStandardSymbol(n->element) && !n->element->hasParent()) names.insert(n->element->ownName());
    return names;
}

}  // namespace

// A shape and a Geneva drive, which the file cannot hold, are left out whole: their bars and
// joints do not come back as free elements, and the save names the two as the script did. A
// rigid shape on a bar the file holds is left out alone, and named too (it used to go unnamed).
TEST(ModelFileLeavesOut, ElementsItCannotHoldWithTheirParts) {
    VARNSDK::XMLHandler::setDefaultSchemaDirectory(kelo::test::sourcePath("model/schema"));
    Drawing built;
    for (const char* line : {"Swj J 1 0", "Fix J", "DefineShape s", "LineSegFrom_XY 0 0 a", "LineSegFrom_XY 1 0 b",
                             "LineSegFrom_XY 1 1 c", "CloseShape", "GenevaMec4 gm 8 8 9 8", "Swj Q 5 5",
                             "Bar r 20 0 24 0", "DefineRigidShape rs r", "AddVertexToRigidShape 0 0",
                             "AddVertexToRigidShape 4 0", "AddVertexToRigidShape 2 1", "CloseRigidShape"})
        ASSERT_TRUE(built.run(line));
    ASSERT_EQ(placedElements(built.symbols), (std::set<std::string>{"J", "s", "gm", "Q", "r"}));
    ASSERT_NE(built.symbols.findElement("rs"), nullptr);

    const SymbolManager::ModelExport result = built.symbols.exportMechanism("parts.zvkm", 0, false);
    ASSERT_TRUE(result.written);
    EXPECT_EQ(result.notSaved, "The model file cannot hold these elements; they were not saved: s, gm, rs.");
    kelo::test::expectSchemaValid("parts.zvkm");

    Drawing opened;
    testing::internal::CaptureStderr();
    ASSERT_TRUE(opened.symbols.importMechanism("parts.zvkm", false));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(placedElements(opened.symbols), (std::set<std::string>{"J", "Q", "r"}));
    EXPECT_EQ(opened.symbols.findElement("rs"), nullptr);
}
