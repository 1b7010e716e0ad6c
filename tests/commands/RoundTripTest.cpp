// tests/commands/RoundTripTest.cpp
//
// The text save read back: a drawing with an element of every kind (shapes apart) is saved,
// the text is run through "LoadFile" into an empty drawing, and the two drawings are compared
// through a canonical description (every element's class, name, flags, position, value,
// joined points, attribute lines and constraint description, the solver's descriptions and its
// conditional entries). The reloaded drawing saved again must give the same text.
#include "commands/InternalSymbolCommander.h"

#include "drawing/RecordingDrawAssistant.h"
#include "elements/PrincipleElement.h"
#include "elements/SymbolCnsDimensions.h"
#include "elements/SymbolParam.h"
#include "elements/SymbolPoint.h"
#include "planar/CNCondCnssHandlerND.h"
#include "planar/cs_2d.h"
#include "planar/netDescr.h"
#include "support/Scratch.h"
#include "support/WrittenText.h"
#include "symbols/SymbolManager.h"

#include <gtest/gtest.h>

#include <cxxabi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <regex>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

using kelo::test::writtenBy;

// Built by the commands a user would type, so the drawing holds what they make (constants
// made from numbers, untied dimensions, relations, prefixes, connections, attributes).
const char* const kDrawingScript[] = {
    // parameters, points, lines, circles, a feature
    "Param len 2", "Param m 2", "Param xv 1", "Param yv 3", "Param nv 1", "Param ang 0.5",
    "Param s 0.479426", "Param cv 0.877583", "Param u 0.5", "Param neg -0.5",
    "Point2 A 0 0", "Fix A", "Point2 B 2 0", "Point2 C 1 1.5", "Point2 D 3 2", "Fix1D D 30",
    "Point2 F 3 2", "Point2 E 5 4", "Line2 l1 0 0 0", "Line2 l2 0 1 0", "Line2 l3 0 3 0",
    "Line2 l4 5 5 45", "Line2 l5 0 0 0", "Circle2 c1 4 4 1", "Circle2 c2 6 4 1", "Feat feat1",
    // every constraint symbol; a relation through the prefix and through the relation word
    "Modifier >= VtoV d1 A B len", "VtoV d3 B C", "VslV s1 A C", "LtoL t1 l1 l2 1",
    "LagL g1 l1 l4 45", "VeqV e1 D F", "LeqL q1 l1 l5", "VonL o1 B l1", "VonC o2 E c1",
    "LtgC t2 l3 c1", "CtgC k1 c1 c2", "XHS h1 R A B C", "XHS h2 L A C B",
    "LnEq e2 yv m * xv + nv", "LnEq e3 yv >= m * xv + nv", "LnEq e4 yv 2 * 1 + 1",
    "Sin sn1 s ang", "Cos cs1 cv >= ang", "Abs ab1 u neg", "Abs ab2 u <= xv",
    // switched off, and switched by a condition
    "CNInactive VtoV d2 A C 5", "CNIfCond o1 !d1 CNThenCnss d2",
    // joints, bars and their couplings
    "Swj sw1 10 0", "Fix sw1", "Swj sw2 14 0", "Bar b1 sw1 sw2", "Swj sw3 10 3",
    "Bar b2 sw1 sw3", "Point2 Q 10 3", "Connect sw3 Q", "Slj sj1 12 0 b1", "PoB pb1 11 0 b1",
    "Slj sj2 20 5 30", "Slj sj3 13 0 b1", "Fix sj3.dist", "Connect b1 b2", "Point2 P 12 1",
    "Connect P b1",
    // nodes and polar points
    "ObjNode n1 20 0", "ObjNode n2 22 0", "CnsNode cn1 21 1 n1 n2", "PiLP pl1 1 1 A ang",
    // wheels, their contacts, a rack
    "Wheel w1 30 0 2 0", "Wheel w2 34 0 2 0", "Connect w1 w2", "SetAttributes w1 MeshWith w2",
    "PoW pw1 31 1 w1", "Bar b4 26 -2 34 -2", "Connect w1 b4",
    // the other two-ended components
    "Spring spr1 40 0 42 0", "SetAttributes spr1 RestLength 1.5 Stiffness 3",
    "PiezoStick pz1 40 2 42 2", "LinDrv ld1 40 4 43 4", "GenevaMec4 gm1 50 0 54 0",
    "ForceArrow F1 C 2 3 red rel", "ForceArrow F2 60 0 61 1",
    // attributes
    "SetAttributes sw2 SymbolAngle 30 SymbolSize 2", "SetAttributes c1 Color 5",
};

std::string demangled(const std::type_info& type) {
    int status = 0;
    char* text = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && text ? text : type.name();
    std::free(text);
    return name;
}

// Four decimals: well above the six the save writes, well below any drawn difference.
std::string num(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%.4f", v);
    return std::string(text) == "-0.0000" ? "0.0000" : text;
}

std::string withoutNewlines(std::string text) {
    std::replace(text.begin(), text.end(), '\n', '|');
    return text;
}

std::string describeElement(PrincipleElement* e) {
    std::string line = demangled(typeid(*e)) + " " + e->ownName() + " fixed=" +
                       std::to_string(e->isFixed()) + " hidden=" + std::to_string(e->isHidden()) +
                       " at " + num(e->x()) + " " + num(e->y()) + " " + num(e->angle()) +
                       " color=" + std::to_string(e->color(false));
    if (auto* p = dynamic_cast<SymbolParam*>(e)) line += " value=" + num(p->getValue());
    if (auto* p = dynamic_cast<SymbolPoint*>(e)) {
        std::vector<std::string> joined;
        for (int i = 0; i < p->connectionCount(); ++i)
            if (SymbolPoint* q = p->connectionAt(i)) joined.push_back(q->ownName());
        std::sort(joined.begin(), joined.end());
        line += " joined:";
        for (const std::string& name : joined) line += " " + name;
    }
    if (netDescr* handle = e->cnObject())
        line += " active=" + std::to_string(handle->isActive()) +
                " holds=" + std::to_string(handle->holds()) + " " +
                withoutNewlines(writtenBy([&](FILE* f) { handle->printTo(f); }));
    line += " attributes: " + withoutNewlines(writtenBy([&](FILE* f) { e->writeAttributes(f); }));
    return line;
}

// Elements that no line names (connections made by "Connect", node links) carry their class
// counter; it runs on over the whole process, so a drawing read back in the same process numbers
// them on: the numbers are left out.
std::string withoutCounters(const std::string& text) {
    static const std::regex counted(
        "\\b(DirectionConnection|GearRackConnection|PointStopperConnection|WheelCnct|unknownPE)"
        "[0-9]+");
    return std::regex_replace(text, counted, "$1#");
}

// The drawing as sorted text, so that a difference shows as the lines that differ.
std::string describe(SymbolManager& drawing) {
    std::vector<std::string> lines;
    for (PrElList::Node* n = drawing.elements().head(); n; n = n->next)
        lines.push_back(withoutCounters(describeElement(n->element)));
    auto* solver = dynamic_cast<cs_2d*>(drawing.solver());
    if (solver) {
        for (const KVNArray<netDescr*>* list : {&solver->identityList(), &solver->constraintList()})
            for (unsigned i = 0; i < list->count(); ++i)
                lines.push_back("solver: " + withoutCounters(withoutNewlines(writtenBy(
                                                 [&](FILE* f) { (*list->at(i))->printTo(f); }))));
        const CNCondCnssHandlerND& handler = solver->condHandler();
        for (int i = 0; i < handler.count(); ++i) {
            const cn_condCnssEntryND* entry = handler.entryAt(i);
            std::string line = "condition entry:";
            for (std::size_t c = 0; c < entry->ifConditions().size(); ++c)
                line += (entry->isNegated(static_cast<int>(c)) ? " !" : " ") +
                        withoutNewlines(writtenBy([&](FILE* f) { entry->ifConditions()[c]->printTo(f); }));
            line += " then";
            for (const netDescr* then : entry->thenDescriptions())
                line += " " + withoutNewlines(writtenBy([&](FILE* f) { then->printTo(f); }));
            lines.push_back(withoutCounters(line));
        }
    }
    std::sort(lines.begin(), lines.end());
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

class RoundTripTest : public ::testing::Test {
protected:
    RoundTripTest() { original_ = makeDrawing(); }

    struct Drawing {
        std::unique_ptr<SymbolManager> symbols;
        std::unique_ptr<InternalSymbolCommander> commander;
        std::unique_ptr<kelo::test::RecordingDrawAssistant> assistant;
        ~Drawing() {
            // The commander does not own the drawing; it goes first, as it refers to it.
            commander.reset();
            symbols.reset();
        }
    };

    static std::unique_ptr<Drawing> makeDrawing() {
        auto d = std::make_unique<Drawing>();
        d->symbols = std::make_unique<SymbolManager>();
        d->commander = std::make_unique<InternalSymbolCommander>(d->symbols.get());
        d->assistant = std::make_unique<kelo::test::RecordingDrawAssistant>();
        d->symbols->setDrawAssistant(d->assistant.get());
        return d;
    }

    static std::string save(SymbolManager& symbols) {
        return writtenBy([&](FILE* f) { symbols.writeModelText(f); });
    }

    // Runs the saved text through "LoadFile" into a new, empty drawing.
    std::unique_ptr<Drawing> reload(const std::string& text) {
        const std::string path = kelo::test::scratchDir() + "/saved" + std::to_string(++loads_) + ".txt";
        kelo::test::writeFile(path, text);
        auto d = makeDrawing();
        testing::internal::CaptureStderr();
        const bool ok = d->commander->executeCommandLine(("LoadFile " + path).c_str());
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(ok) << errors << "\n--- saved text ---\n" << text;
        return d;
    }

    void buildEveryKind() {
        Drawing& d = *original_;
        for (const char* line : kDrawingScript) {
            testing::internal::CaptureStderr();
            const bool ok = d.commander->executeCommandLine(line);
            const std::string errors = testing::internal::GetCapturedStderr();
            ASSERT_TRUE(ok) << line << ": " << errors;
        }
        // The free segment, free arc and rigid joint have no command that makes them from
        // scratch in a user's words, only the lines the save writes for them.
        ASSERT_NE(d.symbols->createLineSeg(70, 0, 72, 1, 0, "seg1", nullptr), nullptr);
        ASSERT_NE(d.symbols->createArc(80, 0, 1.5, 0.25, 2.0, 0, "bend", nullptr), nullptr);
        ASSERT_NE(d.symbols->createRigidJoint(16, 0, 1, "rg1", nullptr), nullptr);
        d.assistant->setBarLineWidth(0.05);
        d.assistant->setVisRadius(0.2);
    }

    std::unique_ptr<Drawing> original_;
    int loads_ = 0;
};

TEST_F(RoundTripTest, EveryKindOfElementReadsBackAsTheSameDrawing) {
    ASSERT_NO_FATAL_FAILURE(buildEveryKind());
    const std::string first = save(*original_->symbols);
    auto reloaded = reload(first);
    EXPECT_EQ(describe(*reloaded->symbols), describe(*original_->symbols)) << first;
    EXPECT_EQ(withoutCounters(save(*reloaded->symbols)), withoutCounters(first));
}

// The states the save used to drop, checked by name so that a failure says which one.
TEST_F(RoundTripTest, SwitchedOffConstraintsConditionsAndRelationsComeBack) {
    ASSERT_NO_FATAL_FAILURE(buildEveryKind());
    const std::string text = save(*original_->symbols);
    EXPECT_NE(text.find("\nCNInactive VtoV d2 A C "), std::string::npos) << text;
    EXPECT_NE(text.find("\nCNIfCond o1 !d1 CNThenCnss d2\n"), std::string::npos) << text;

    auto reloaded = reload(text);
    SymbolManager& symbols = *reloaded->symbols;
    PrincipleElement* d2 = symbols.findElement("d2");
    ASSERT_NE(d2, nullptr);
    ASSERT_NE(d2->cnObject(), nullptr);
    EXPECT_EQ(d2->cnObject()->isActive(), 0);
    auto* solver = dynamic_cast<cs_2d*>(symbols.solver());
    ASSERT_NE(solver, nullptr);
    // The Geneva drive keeps conditional entries of its own; ours is the one switching d2.
    const cn_condCnssEntryND* entry = nullptr;
    for (int i = 0; i < solver->condHandler().count(); ++i) {
        const cn_condCnssEntryND* candidate = solver->condHandler().entryAt(i);
        for (const netDescr* then : candidate->thenDescriptions())
            if (then == d2->cnObject()) entry = candidate;
    }
    ASSERT_NE(entry, nullptr);
    ASSERT_EQ(entry->ifConditions().size(), 2u);
    EXPECT_EQ(entry->ifConditions()[0], symbols.findElement("o1")->cnObject());
    EXPECT_FALSE(entry->isNegated(0));
    EXPECT_EQ(entry->ifConditions()[1], symbols.findElement("d1")->cnObject());
    EXPECT_TRUE(entry->isNegated(1));
    ASSERT_EQ(entry->thenDescriptions().size(), 1u);
    EXPECT_EQ(entry->thenDescriptions()[0], d2->cnObject());

    // Relations: the prefix's and the relation word's come back; "=" stays an equation.
    const struct {
        const char* name;
        const char* relation;   // in the solver's description line
    } relations[] = {{"d1", ">="}, {"e2", "="}, {"e3", ">="}, {"cs1", ">="}, {"ab2", "<="}};
    for (const auto& r : relations) {
        PrincipleElement* e = symbols.findElement(r.name);
        ASSERT_NE(e, nullptr) << r.name;
        const std::string line = writtenBy([&](FILE* f) { e->cnObject()->printTo(f); });
        EXPECT_NE(line.find(std::string(", ") + r.relation + ","), std::string::npos)
            << r.name << ": " << line;
    }
}

// An untied dimension the drawing has moved away from (switched off, or an inequality that
// leaves room) keeps its value: the line carries it, and the reload holds the constraint to it.
TEST_F(RoundTripTest, UntiedDimensionAwayFromTheDrawingKeepsItsValue) {
    const struct {
        const char* definition;
        const char* savedLine;
        int active;
    } cases[] = {
        {"CNInactive VtoV k A B", "\nCNInactive VtoV k A B 5.000000\n", 0},
        {"Modifier >= VtoV k A B", "\nModifier >= VtoV k A B 5.000000\n", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.definition);
        auto d = makeDrawing();
        for (const char* line : {"Point2 A 0 0", "Fix A", "Point2 B 3 4", c.definition, "SetPoint2 B 6 8"})
            ASSERT_TRUE(d->commander->executeCommandLine(line)) << line;
        const std::string text = save(*d->symbols);
        EXPECT_NE(text.find(c.savedLine), std::string::npos) << text;

        auto reloaded = reload(text);
        auto* k = dynamic_cast<SymbolCnsVtoV*>(reloaded->symbols->findElement("k"));
        ASSERT_NE(k, nullptr);
        EXPECT_EQ(k->cnObject()->isActive(), c.active);
        ASSERT_NE(k->dimension(), nullptr);
        ASSERT_NE(k->givenParam(), nullptr);
        EXPECT_NEAR(k->givenParam()->getValue(), 5.0, 1e-9);
        EXPECT_NEAR(reloaded->symbols->findPoint("B")->x(), 6.0, 1e-6);
        EXPECT_NE(k->tieHandle(), nullptr);
    }
}

}  // namespace
