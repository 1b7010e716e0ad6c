// tests/commands/ModelFileRoundTripTest.cpp
//
// Small drawings, built by the commands a user types, go through the model file: saved, opened
// into a fresh drawing, solved, and compared with the drawing built (names, fixed states of the
// elements and their sub-elements) and with the values the script built it from (positions, a
// held direction). Opened and saved again, every further save writes the same bytes. xmllint
// judges each written file against the schema.
#include "commands/InternalSymbolCommander.h"

#include "elements/PrincipleElement.h"
#include "elements/SymbolPoint.h"
#include "model/XMLHandler.h"
#include "support/ModelSchemaCheck.h"
#include "support/Scratch.h"
#include "symbols/SymbolManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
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
    std::vector<const char*> script;
    std::vector<Position> positions;        // read off the script
    std::vector<const char*> freeParts;     // sub-elements the script set free
    std::vector<HeldDirection> directions;
    std::vector<std::pair<const char*, const char*>> joined;   // joint, joined element
};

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
     {"Swj s1 20 0", "Fix s1", "Swj s2 20 0", "Connect s1 s2", "Bar arm s2 22 0"},
     {{"s1", 20, 0}, {"s2", 20, 0}, {"arm.pt2", 22, 0}},
     {},
     {},
     {{"s1", "s2"}, {"s2", "s1"}, {"s2", "arm.pt1"}}},
};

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
    for (const char* line : c.script) ASSERT_TRUE(built.run(line));
    save(built, first);

    auto current = std::make_unique<Drawing>();
    Drawing& opened = *current;
    open(opened, first);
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

    // Opened and saved again, twice: the same bytes from the first re-save on.
    std::string previous;
    for (int round = 2; round <= 3; ++round) {
        const std::string file = std::string(c.name) + std::to_string(round) + ".zvkm";
        save(*current, file);
        const std::string text = kelo::test::readFile(file);
        if (!previous.empty()) {
            EXPECT_EQ(text, previous) << file;
        }
        previous = text;
        current = std::make_unique<Drawing>();
        open(*current, file);
        EXPECT_EQ(current->fixedStates(), built.fixedStates()) << file;
    }
}

INSTANTIATE_TEST_SUITE_P(Drawings, ModelFileRoundTripTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
