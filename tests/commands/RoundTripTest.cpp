// tests/commands/RoundTripTest.cpp
//
// The text save read back: a drawing with an element of every kind is saved, the text is run
// through "LoadFile" into an empty drawing, and the two drawings are compared through a
// canonical description (every element's class, name, flags, position, value, joined points,
// attribute lines and constraint description, the solver's descriptions and its conditional
// entries). The reloaded drawing saved again must give the same text, also when the text is
// read back by the console program.
#include "commands/InternalSymbolCommander.h"

#include "drawing/RecordingDrawAssistant.h"
#include "elements/LinearDriver.h"
#include "elements/PrincipleElement.h"
#include "elements/SimpleShape.h"
#include "elements/SlidingJoint.h"
#include "elements/SymbolCnsDimensions.h"
#include "elements/SymbolParam.h"
#include "elements/SymbolPoint.h"
#include "elements/Wheel.h"
#include "network/CNManager.h"
#include "planar/CNCondCnssHandlerND.h"
#include "planar/cs_2d.h"
#include "planar/netDescr.h"
#include "support/KeloCmdRun.h"
#include "support/Scratch.h"
#include "support/StdoutToFile.h"
#include "support/WrittenText.h"
#include "symbols/SymbolManager.h"

#include <gtest/gtest.h>

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <regex>
#include <sstream>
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
    // shapes: a joint on a corner, joined by the press there; a point the contour starts from;
    // a contour through points; a polygon on a bar
    "Swj jc 90 0", "Fix jc", "DefineShape shp", "LineSegFrom_XY 89 0 sa", "LineSegFrom_XY 90 0 sb",
    "ArcFrom_XYA 90 1 90 sc", "CloseShape", "Point2 tp 95 0", "DefineShape shq",
    "LineSegFrom_Pt tp qa", "LineSegFrom_XY 97 0 qb", "LineSegFrom_XY 97 2 qc", "CloseShape",
    "Point2 kp1 100 0", "Point2 kp2 102 0", "Point2 kp3 101 2", "DefineContour ct",
    "ContourCornerFrom_Pt kp1", "ContourCornerFrom_Pt kp2 0.5 1", "ContourCornerFrom_Pt kp3",
    "CloseContour", "DefineRigidShape rs b1", "AddVertexToRigidShape 0 0",
    "AddVertexToRigidShape 4 0", "AddVertexToRigidShape 2 1", "CloseRigidShape",
    // attributes
    "SetAttributes sw2 SymbolAngle 30 SymbolSize 2", "SetAttributes c1 Color 5",
    "SetAttributes rs InnerColor 3 LineWidth 2",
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

// An angle as a direction in [-pi, pi): an arc whose angles a reload counts a whole turn apart
// is the same arc.
double direction(double radians) {
    constexpr double kPi = 3.141592653589793;
    const double r = std::remainder(radians, 2.0 * kPi);
    return r > kPi - 1e-6 ? r - 2.0 * kPi : r;
}

std::string withoutNewlines(std::string text) {
    std::replace(text.begin(), text.end(), '\n', '|');
    return text;
}

std::string describeElement(PrincipleElement* e) {
    std::string line = demangled(typeid(*e)) + " " + e->ownName() + " fixed=" +
                       std::to_string(e->isFixed()) + " hidden=" + std::to_string(e->isHidden()) +
                       " at " + num(e->x()) + " " + num(e->y()) + " " + num(direction(e->angle())) +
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
    // Saved first: a rigid shape writes its attribute lines only once its own line is written.
    const std::string second = save(*reloaded->symbols);
    EXPECT_EQ(describe(*reloaded->symbols), describe(*original_->symbols)) << first;
    EXPECT_EQ(withoutCounters(second), withoutCounters(first));
    // The press of the shape's second piece joined the joint standing there, and only that.
    SymbolPoint* joint = reloaded->symbols->findPoint("jc");
    ASSERT_NE(joint, nullptr);
    ASSERT_EQ(joint->connectionCount(), 1);
    EXPECT_EQ(joint->connectionAt(0)->ownName(), "sa.pt2");
}

// The same text read by the console program, a process whose counters start afresh, and saved
// there: the same text again, and once more from that save.
TEST_F(RoundTripTest, EveryKindOfElementSavesTheSameTextInAFreshProcess) {
    ASSERT_NO_FATAL_FAILURE(buildEveryKind());
    const std::string first = save(*original_->symbols);
    std::string text = first;
    for (int process = 1; process <= 2; ++process) {
        SCOPED_TRACE("process " + std::to_string(process));
        const std::string in = kelo::test::scratchDir() + "/in" + std::to_string(process) + ".txt";
        const std::string out = kelo::test::scratchDir() + "/out" + std::to_string(process) + ".txt";
        kelo::test::writeFile(in, text);
        const kelo::test::ProgramResult run =
            kelo::test::runKeloCmd({}, "LoadFile " + in + "\nSaveModel " + out + "\n");
        EXPECT_EQ(run.exitCode, 0) << run.output;
        const std::string again = kelo::test::readFile(out);
        EXPECT_EQ(withoutCounters(again), withoutCounters(text));
        if (process == 2) {
            EXPECT_EQ(again, text);
        }
        text = again;
    }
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

// ---- drawings made at random, saved and read back ----

namespace {

// What the text save must also keep but neither the element list's description nor the
// attribute lines show by themselves: the values the property dialogs change and the build of
// shapes (pieces, smooth joins, closed or open).
std::string describeExtras(SymbolManager& drawing) {
    std::vector<std::string> lines;
    for (PrElList::Node* n = drawing.elements().head(); n; n = n->next) {
        PrincipleElement* e = n->element;
        std::string line = e->ownName() + ":";
        if (auto* d = dynamic_cast<LinearDriver*>(e))
            line += " cylinder " + std::to_string(d->cylinderLineWidth()) + " " +
                    num(d->cylinderWidth()) + " " + std::to_string(d->cylinderLineColor()) + " " +
                    std::to_string(d->cylinderFillColor());
        else if (auto* w = dynamic_cast<Wheel*>(e))
            line += " line width " + std::to_string(w->lineWidthInPixels());
        else if (auto* s = dynamic_cast<SlidingJoint*>(e))
            line += " symbol size " + num(s->symbolSize());
        else if (auto* shape = dynamic_cast<SimpleShape*>(e)) {
            line += " closed=" + std::to_string(shape->closedFlag()) + " pieces";
            for (SimpleShapeData* link = shape->newestLink(); link; link = link->next)
                line += std::string(" ") + link->element->ownName() +
                        (link->angle || link->lineTangent || link->circleTangent ? "(smooth)" : "") +
                        (link->joint ? "(joined)" : "");
        } else
            continue;
        lines.push_back(line);
    }
    std::sort(lines.begin(), lines.end());
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// The lines of one text missing from the other, each way, so that a failure shows only them.
constexpr double kDerivedTol = 5e-4;

std::string lineDifference(const std::string& got, const std::string& want) {
    auto split = [](const std::string& text) {
        std::vector<std::string> lines;
        std::size_t start = 0;
        for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
            lines.push_back(text.substr(start, end - start));
        return lines;
    };
    const std::vector<std::string> a = split(got), b = split(want);
    std::string out;
    if (a == b) return out;
    std::vector<std::string> sa = a, sb = b;
    std::sort(sa.begin(), sa.end());
    std::sort(sb.begin(), sb.end());
    std::vector<std::string> only;
    std::set_difference(sa.begin(), sa.end(), sb.begin(), sb.end(), std::back_inserter(only));
    for (const std::string& line : only) out += "+ " + line + "\n";
    only.clear();
    std::set_difference(sb.begin(), sb.end(), sa.begin(), sa.end(), std::back_inserter(only));
    for (const std::string& line : only) out += "- " + line + "\n";
    return out.empty() ? "(the same lines in another order)\n" : out;
}

// As lineDifference, for two descriptions: numbers derived from the six decimals a save keeps
// (a helper line's foot a hundred units away) may differ in the fourth.
std::string describedDifference(const std::string& got, const std::string& want) {
    std::istringstream a(got), b(want);
    std::string lineA, lineB, out;
    auto sameWord = [](const std::string& x, const std::string& y) {
        if (x == y) return true;
        // "value=1.5": the names before the numbers must agree.
        const std::size_t cx = x.rfind('=') + 1, cy = y.rfind('=') + 1;
        if (x.compare(0, cx, y, 0, cy) != 0) return false;
        char* endX = nullptr;
        char* endY = nullptr;
        const double vx = std::strtod(x.c_str() + cx, &endX);
        const double vy = std::strtod(y.c_str() + cy, &endY);
        if (*endX != '\0' || *endY != '\0' || endX == x.c_str() + cx || endY == y.c_str() + cy)
            return false;
        // A direction at the cut of its range (pi) may come back from the other side (-pi).
        constexpr double kPi = 3.141592653589793;
        const bool bothAtCut = std::fabs(std::fabs(vx) - kPi) <= kDerivedTol &&
                               std::fabs(std::fabs(vy) - kPi) <= kDerivedTol;
        return bothAtCut || std::fabs(vx - vy) <= kDerivedTol;
    };
    while (true) {
        const bool moreA = static_cast<bool>(std::getline(a, lineA));
        const bool moreB = static_cast<bool>(std::getline(b, lineB));
        if (!moreA && !moreB) break;
        std::istringstream wa(lineA), wb(lineB);
        std::vector<std::string> x{std::istream_iterator<std::string>(wa), {}};
        std::vector<std::string> y{std::istream_iterator<std::string>(wb), {}};
        bool same = moreA && moreB && x.size() == y.size();
        for (std::size_t i = 0; same && i < x.size(); ++i) same = sameWord(x[i], y[i]);
        if (!same) out += "+ " + (moreA ? lineA : "") + "\n- " + (moreB ? lineB : "") + "\n";
    }
    return out;
}

// Every point's position, by name.
std::vector<std::pair<std::string, std::pair<double, double>>> positions(SymbolManager& drawing) {
    std::vector<std::pair<std::string, std::pair<double, double>>> out;
    for (PrElList::Node* n = drawing.elements().head(); n; n = n->next)
        if (auto* p = dynamic_cast<SymbolPoint*>(n->element))
            out.push_back({withoutCounters(p->ownName()), {p->x(), p->y()}});
    std::sort(out.begin(), out.end());
    return out;
}

// What a user does to a drawing: command lines, and clicks of the shape tool with the piece's
// kind chosen by the right button, as the window does.
class Hands {
public:
    Hands(InternalSymbolCommander& commander, SymbolManager& symbols)
        : commander_(commander), symbols_(symbols) {}

    void run(const std::string& line) {
        script_ += line + "\n";
        testing::internal::CaptureStderr();
        const bool ok = commander_.executeCommandLine(line.c_str());
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(ok) << line << ": " << errors << "\n" << script_;
    }
    // kind: 4 free bar, 5 bar along the piece before, 6 arc, 7 arc tangent to the piece
    // before, 8 arc of the set sweep.
    void click(double x, double y, int kind) {
        if (symbols_.mode() != kShapeMode) symbols_.setMode(kShapeMode);
        for (int turns = 0; turns < 6 && symbols_.effectiveType() != kind; ++turns) {
            symbols_.handleDown(x, y, kRightButton);
            symbols_.handleUp(x, y, kRightButton);
        }
        EXPECT_EQ(symbols_.effectiveType(), kind);
        script_ += "click " + std::to_string(x) + " " + std::to_string(y) + " kind " +
                   std::to_string(kind) + "\n";
        symbols_.handleMove(x, y, 0);
        symbols_.handleDown(x, y, kLeftButton);
        symbols_.handleUp(x, y, kLeftButton);
    }
    SimpleShape* newestShape() const {
        SimpleShape* found = nullptr;
        for (PrElList::Node* n = symbols_.elements().head(); n; n = n->next)
            if (auto* s = dynamic_cast<SimpleShape*>(n->element)) found = s;
        return found;
    }
    template <class E>
    E* find(const std::string& name) const {
        return dynamic_cast<E*>(symbols_.findElement(name.c_str()));
    }
    SymbolManager& symbols() const { return symbols_; }
    const std::string& script() const { return script_; }

private:
    static constexpr int kShapeMode = 2;
    static constexpr int kLeftButton = 1;
    static constexpr int kRightButton = 3;

    InternalSymbolCommander& commander_;
    SymbolManager& symbols_;
    std::string script_;
};

// A small deterministic generator of drawings: the same seed gives the same drawing. Each group
// of elements has a region of its own, so that no click of the shape tool lands on another
// element. Names are taken now and then from the counters' own names (sBar3, shape2), so that
// a reload must not depend on what the counters stand at.
//
// Left out for now: points made on elements by the "Point at element" tool, fixed node links,
// constants made from numbers, names that read as numbers, and values beyond what a line takes.
class DrawingGenerator {
public:
    DrawingGenerator(unsigned seed, Hands& hands)
        : rng_(seed), hands_(hands), symbols_(hands.symbols()) {}

    void build() {
        for (int i = 0; i < 2; ++i)
            for (const char* kind : {"Bar", "LinDrv", "Spring", "PiezoStick", "GenevaMec4"})
                twoEnded(kind);
        wheels();
        others();
        outlines();
        shapes();
    }
private:
    int below(int n) { return static_cast<int>(rng_() % static_cast<unsigned>(n)); }
    bool chance(int percent) { return below(100) < percent; }
    // Two decimals, exact in the six the save writes.
    std::string at(double origin, int spread) { return num2(origin + below(spread * 100 + 1) / 100.0); }
    static std::string num2(double v) {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", v);
        return text;
    }
    double nextRegion() { return 20.0 * region_++; }

    void run(const std::string& line) { hands_.run(line); }
    // A fresh name, now and then one a counter also makes.
    std::string name(const char* counterPrefix) {
        std::string candidate = std::string(counterPrefix) + std::to_string(1 + below(6));
        if (!chance(40) || symbols_.findElement(candidate.c_str()) != nullptr)
            candidate = "e" + std::to_string(++named_);
        return candidate;
    }
    void maybe(int percent, const std::string& line) {
        if (chance(percent)) run(line);
    }

    // Either end alone, both or neither on a swivel joint, joined after the element is made, as
    // the window joins them.
    void twoEnded(const char* kind) {
        static const std::map<std::string, const char*> prefixes = {
            {"Bar", "sBar"}, {"LinDrv", "linDrv"}, {"Spring", "sSpring"},
            {"PiezoStick", "piezoStick"}, {"GenevaMec4", "gMec"}};
        const double ox = nextRegion();
        const std::string x1 = at(ox, 2), y1 = at(0, 2);
        const std::string x2 = at(ox + 4, 2), y2 = at(0, 4);
        const std::string e = name(prefixes.at(kind));
        run(std::string(kind) + " " + e + " " + x1 + " " + y1 + " " + x2 + " " + y2);
        const int ends = below(4);
        for (int end = 1; end <= 2; ++end) {
            if ((ends & end) == 0) continue;
            const std::string joint = name("swj");
            run("Swj " + joint + " " + (end == 1 ? x1 + " " + y1 : x2 + " " + y2));
            run("Connect " + joint + " " + e + ".pt" + std::to_string(end));
            maybe(30, "Fix " + joint);
        }
        maybe(20, "Fix " + e);
        maybe(30, "Fix " + e + ".pt1");
        maybe(20, "Unfix " + e + ".pt2");
        maybe(30, (chance(50) ? "Unfix " : "Fix ") + e + ".len");
        maybe(30, "Fix " + e + ".axis");
        if (auto* drive = dynamic_cast<LinearDriver*>(symbols_.findElement(e.c_str()))) {
            // What the property dialog changes.
            drive->pistonLength()->setValue(drive->length() * (0.55 + below(40) / 100.0), 0);
            if (chance(50)) drive->setCylinderWidth(0.1 + below(50) / 100.0);
            if (chance(50)) drive->setCylinderLineWidth(1 + below(4));
            if (chance(50)) drive->setCylinderLineColor(1 + below(8));
            if (chance(50)) drive->setCylinderFillColor(1 + below(8));
        }
        if (std::string(kind) == "Bar" && chance(50)) {
            const std::string slider = name("slj");
            run("Slj " + slider + " " + x1 + " " + y1 + " " + e);
            if (auto* s = dynamic_cast<SlidingJoint*>(symbols_.findElement(slider.c_str())))
                s->setSymbolSize(0.1 + below(90) / 100.0);
        }
    }

    // A wheel pair and a rack on the first wheel.
    void wheels() {
        const double ox = nextRegion();
        const std::string w1 = name("wheel"), w2 = name("wheel"), rack = name("sBar");
        run("Wheel " + w1 + " " + num2(ox + 5) + " 0 2 0");
        run("Wheel " + w2 + " " + num2(ox + 9) + " 0 2 0");
        run("Connect " + w1 + " " + w2);
        run("Bar " + rack + " " + num2(ox + 1) + " -2 " + num2(ox + 9) + " -2");
        run("Connect " + w1 + " " + rack);
        maybe(40, "Fix " + rack + ".axis");
        maybe(30, "Fix " + w1);
        for (const std::string& w : {w1, w2})
            if (chance(50))
                if (auto* wheel = dynamic_cast<Wheel*>(symbols_.findElement(w.c_str())))
                    wheel->setLineWidthInPixels(2 + below(4));
    }

    void others() {
        const double ox = nextRegion();
        const std::string k = name("circle"), p = name("pt"), q = name("pt"), f = name("F");
        run("Circle2 " + k + " " + at(ox, 3) + " " + at(0, 3) + " 1");
        maybe(50, "Fix " + k + ".mp");
        maybe(20, "Fix " + k);
        run("Point2 " + p + " " + at(ox + 5, 2) + " " + at(5, 2));
        run("Point2 " + q + " " + at(ox + 9, 2) + " " + at(5, 2));
        maybe(40, "Fix " + p);
        run("VtoV " + name("d") + " " + p + " " + q);
        run("ForceArrow " + f + " " + at(ox, 2) + " " + at(8, 2) + " " + at(ox + 4, 2) + " " +
            at(8, 2));
        const std::string n1 = name("objNode"), n2 = name("objNode");
        run("ObjNode " + n1 + " " + at(ox + 12, 2) + " 0");
        run("CnsNode " + n2 + " " + at(ox + 16, 2) + " 1 " + n1);
    }

    // Outlines built by commands: a shape started at a point, which is tied to it, a contour
    // through points with a rounded corner, and a polygon on a bar.
    void outlines() {
        const double ox = nextRegion();
        const std::string tie = name("pt");
        run("Point2 " + tie + " " + num2(ox) + " 0");
        run("DefineShape");
        run("LineSegFrom_Pt " + tie);
        run("LineSegFrom_XY " + num2(ox + 3) + " " + at(0, 1));
        run("ArcFrom_XYA " + num2(ox + 3) + " 3" + (chance(50) ? " 90" : ""));
        run("CloseShape");
        maybe(30, "Fix " + tie);

        std::string corners[3];
        for (int i = 0; i < 3; ++i) {
            corners[i] = name("pt");
            run("Point2 " + corners[i] + " " + at(ox + 6 + 2 * i, 1) + " " + at(i == 1 ? 2 : 0, 1));
        }
        run("DefineContour " + name("contour"));
        for (int i = 0; i < 3; ++i)
            run("ContourCornerFrom_Pt " + corners[i] + (i == 1 && chance(50) ? " 0.5 1" : ""));
        run("CloseContour");

        const std::string carrier = name("sBar");
        run("Bar " + carrier + " " + num2(ox + 14) + " 0 " + num2(ox + 18) + " 0");
        run("DefineRigidShape " + name("rigid") + " " + carrier);
        for (const char* vertex : {"0 0", "4 0", "2 1"}) run(std::string("AddVertexToRigidShape ") + vertex);
        run("CloseRigidShape");
    }

    // Shapes drawn with the shape tool: each piece's kind chosen with the right button, as
    // the window does, so smooth joins come from the directed bar and the bound arc. The last
    // shape may stay open. A joint may stand where a click will land, made before the shape, so
    // the save writes it first: the click joins it. Another may be moved onto a corner once the
    // shape is drawn: it is not joined there.
    void shapes() {
        const int count = 1 + below(3);
        const bool lastOpen = chance(50);
        for (int s = 0; s < count; ++s) {
            const double ox = 300.0 + 20.0 * s;
            const int pieces = 2 + below(3);
            std::vector<std::pair<double, double>> clicks{{ox, 0.25}};
            for (int i = 1; i <= pieces; ++i)
                clicks.push_back({ox + 3.0 * i + below(100) / 100.0,
                                  (i % 2 ? 2.0 : -2.0) + below(100) / 100.0});
            if (chance(50)) {
                const auto& spot = clicks[static_cast<std::size_t>(below(pieces + 1))];
                const std::string joint = name("swj");
                run("Swj " + joint + " " + num2(spot.first) + " " + num2(spot.second));
                maybe(50, "Fix " + joint);
            }
            const std::string moved = chance(40) ? name("swj") : "";
            if (!moved.empty()) run("Swj " + moved + " " + num2(ox) + " 10");
            click(clicks[0].first, clicks[0].second, kFreeBarKind);
            for (int i = 1; i <= pieces; ++i)
                click(clicks[static_cast<std::size_t>(i)].first,
                      clicks[static_cast<std::size_t>(i)].second, kPieceKinds[below(5)]);
            if (!moved.empty()) {
                const SymbolPoint* corner = hands_.newestShape()->newestLink()->startPoint();
                run("SetPoint2 " + moved + " " + num2(corner->x()) + " " + num2(corner->y()));
            }
            if (s == count - 1 && lastOpen) break;
            // The closing piece must end at the start, which the directed bar does not.
            click(ox, 0.25, kClosingKinds[below(4)]);
            SimpleShape* shape = hands_.newestShape();
            ASSERT_NE(shape, nullptr);
            if (chance(30)) run(std::string("Fix ") + shape->ownName());
            if (chance(50)) {
                // A joint on a piece, named by the save after the shape.
                SymbolPoint* start = shape->newestLink()->startPoint();
                const std::string joint = name("swj");
                run("Swj " + joint + " " + num2(start->x()) + " " + num2(start->y()));
                run("Connect " + joint + " " + start->ownName());
            }
        }
    }
    void click(double x, double y, int kind) { hands_.click(x, y, kind); }

    static constexpr int kFreeBarKind = 4;
    static constexpr int kPieceKinds[5] = {4, 5, 6, 7, 8};   // free, directed, arc, bound, swept
    static constexpr int kClosingKinds[4] = {4, 6, 7, 8};

    std::mt19937 rng_;
    Hands& hands_;
    SymbolManager& symbols_;
    int region_ = 0;
    int named_ = 0;
};

class RandomDrawingRoundTrip : public RoundTripTest {
protected:
    static std::unique_ptr<Drawing> makeViewedDrawing() {
        auto d = makeDrawing();
        // 0.05 world units a pixel: the shape tool's pick tolerance stays well below the
        // distances between clicks.
        d->assistant->setWorldWindow(-10, 390, -50, 50, 0);
        d->assistant->setPixelWindow(0, 7999, 1999, 0);
        d->assistant->setVisRadius(0.1);
        return d;
    }

    // Whether "Calc" made the drawing consistent. The solver's trace of its steps goes to a file:
    // it runs to a million lines; so does the list of what stays broken.
    static bool calc(Drawing& d) {
        // The answer must not hang on the machine's speed: a sanitizer build under load ran a
        // random drawing's search past the watchdog's wall clock.
        if (auto* manager = dynamic_cast<CNManager*>(d.symbols->solver())) manager->setWatchdogLimit(1e9);
        kelo::test::StdoutToFile solverTrace;
        testing::internal::CaptureStderr();
        const bool solved = d.commander->executeCommandLine("Calc");
        testing::internal::GetCapturedStderr();
        return solved;
    }

    static void expectSamePositions(SymbolManager& got, SymbolManager& want, const std::string& what) {
        const auto a = positions(got);
        const auto b = positions(want);
        ASSERT_EQ(a.size(), b.size()) << what;
        for (std::size_t i = 0; i < a.size(); ++i) {
            ASSERT_EQ(a[i].first, b[i].first) << what;
            EXPECT_NEAR(a[i].second.first, b[i].second.first, kSolvedTol) << what << " " << a[i].first;
            EXPECT_NEAR(a[i].second.second, b[i].second.second, kSolvedTol) << what << " " << a[i].first;
        }
    }

    // The drawing as a model file m1, opened into a fresh drawing and saved as m2: the same bytes
    // (a sliding joint on a bar off the origin used to change its line's offset in the last digits).
    void checkModelFileResave(Drawing& original, const std::string& what) {
        const std::string m1 = kelo::test::scratchDir() + "/m1_" + std::to_string(++loads_) + ".zvkm";
        const std::string m2 = kelo::test::scratchDir() + "/m2_" + std::to_string(loads_) + ".zvkm";
        auto opened = makeDrawing();
        kelo::test::StdoutToFile traces;
        testing::internal::CaptureStderr();
        const bool saved = original.symbols->exportMechanism(m1, 0, false).written &&
                           opened->symbols->importMechanism(m1, false) &&
                           opened->symbols->exportMechanism(m2, 0, false).written;
        const std::string errors = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(saved) << errors << what;
        EXPECT_EQ(kelo::test::readFile(m2), kelo::test::readFile(m1)) << what;
    }

    // Save, read back into a fresh drawing, and read back after "Clear" in the drawing itself:
    // the same drawing, the same text, and with solve the same solved positions (the solver
    // takes seconds over a drawing with Geneva drives, so not every drawing is solved).
    void checkRoundTrip(Drawing& original, const std::string& how, bool solve) {
        const std::string text = save(*original.symbols);
        const std::string what = how + "\n--- saved text ---\n" + text;
        const std::string described = describe(*original.symbols);
        const std::string extras = describeExtras(*original.symbols);

        // Each drawing read back is saved before it is described, as the original was: a rigid
        // shape writes its attribute lines only once its own line is written.
        auto fresh = reload(text);
        const std::string freshText = save(*fresh->symbols);
        EXPECT_EQ(describedDifference(describe(*fresh->symbols), described), "") << what;
        EXPECT_EQ(lineDifference(describeExtras(*fresh->symbols), extras), "") << what;
        EXPECT_EQ(lineDifference(withoutCounters(freshText), withoutCounters(text)), "") << what;

        const std::string path = kelo::test::scratchDir() + "/cleared" + std::to_string(++loads_) + ".txt";
        kelo::test::writeFile(path, text);
        ASSERT_TRUE(original.commander->executeCommandLine("Clear"));
        testing::internal::CaptureStderr();
        const bool loaded = original.commander->executeCommandLine(("LoadFile " + path).c_str());
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(loaded) << errors << what;
        const std::string clearedText = save(*original.symbols);
        EXPECT_EQ(describedDifference(describe(*original.symbols), described), "") << what;
        EXPECT_EQ(lineDifference(describeExtras(*original.symbols), extras), "") << what;
        EXPECT_EQ(lineDifference(withoutCounters(clearedText), withoutCounters(text)), "") << what;

        if (!solve) return;
        // Random states can leave a drawing that no solve makes consistent; the one read back
        // must give the same answer and stand where the original stands.
        const bool originalSolved = calc(original);
        EXPECT_EQ(calc(*fresh), originalSolved) << what;
        expectSamePositions(*fresh->symbols, *original.symbols, what);
    }

    static constexpr double kSolvedTol = 5e-6;   // the six decimals the save prints
};

TEST_F(RandomDrawingRoundTrip, SeededDrawingsReadBackAsTheSameDrawing) {
    for (unsigned seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        auto d = makeViewedDrawing();
        Hands hands(*d->commander, *d->symbols);
        DrawingGenerator generator(seed, hands);
        ASSERT_NO_FATAL_FAILURE(generator.build());
        ASSERT_NO_FATAL_FAILURE(checkModelFileResave(*d, hands.script()));
        ASSERT_NO_FATAL_FAILURE(checkRoundTrip(*d, hands.script(), seed == 1));
    }
}

// Drawings that the generator found the save to lose, kept as they were found.
struct FixedCase {
    const char* name;
    std::function<void(Hands&)> build;
};
const FixedCase kFixedCases[] = {
    {"second ends alone on joints",
     [](Hands& h) {
         for (const char* kind : {"Bar", "LinDrv", "Spring", "PiezoStick", "GenevaMec4"}) {
             const std::string e = std::string("e") + kind;
             const std::string j = std::string("j") + kind;
             h.run(std::string(kind) + " " + e + " 3 4 7 4");
             h.run("Swj " + j + " 7 4");
             h.run("Connect " + j + " " + e + ".pt2");
             h.run("Point2 " + e + "P 3 1");
             h.run("VtoV " + e + "D " + e + ".pt1 " + e + "P");
         }
     }},
    {"states of sub-elements",
     [](Hands& h) {
         for (const char* line :
              {"Swj A 0 0", "Bar crank A 1 0", "Fix crank.pt2", "Circle2 k 5 5 1", "Fix k.mp",
               "Bar c 0 2 1 2", "Unfix c.len", "Bar b 0 4 1 4", "Fix b.axis", "Fix b",
               "Unfix b.pt1", "Wheel w 20 0 2 0", "Bar rack 16 -2 24 -2", "Connect w rack",
               "Fix rack.axis", "Spring s 0 8 2 8", "Fix s.len"})
             h.run(line);
     }},
    {"values of the property dialogs",
     [](Hands& h) {
         for (const char* line : {"LinDrv d 0 0 3 0", "Wheel w 10 0 2 0", "Bar b 20 0 24 0",
                                  "Slj sl 21 0 b"})
             h.run(line);
         auto* drive = h.find<LinearDriver>("d");
         drive->pistonLength()->setValue(2.5, 0);
         drive->setCylinderWidth(0.4);
         drive->setCylinderLineWidth(3);
         drive->setCylinderLineColor(5);
         drive->setCylinderFillColor(6);
         h.find<Wheel>("w")->setLineWidthInPixels(4);
         h.find<SlidingJoint>("sl")->setSymbolSize(0.7);
     }},
    {"named shapes, smooth joins and an open contour",
     [](Hands& h) {
         // a bar, a bar at a kept corner, a tangent arc, a swept arc, closed by a free bar
         h.click(300, 0, 4);
         h.click(303, 0, 4);
         h.click(305, -2, 5);
         h.click(307, 2, 7);
         h.click(309, 0, 8);
         h.click(300, 0, 4);
         SimpleShape* closed = h.newestShape();
         h.run(std::string("Fix ") + closed->ownName());
         h.run("Swj H 300 0");
         h.run(std::string("Connect H ") + closed->newestLink()->endPoint()->ownName());
         // left open after a tangent arc
         h.click(320, 0, 4);
         h.click(323, 0, 4);
         h.click(325, 3, 7);
     }},
};

TEST_F(RandomDrawingRoundTrip, FoundDrawingsReadBackAsTheSameDrawing) {
    for (const FixedCase& c : kFixedCases) {
        SCOPED_TRACE(c.name);
        auto d = makeViewedDrawing();
        Hands hands(*d->commander, *d->symbols);
        ASSERT_NO_FATAL_FAILURE(c.build(hands));
        ASSERT_NO_FATAL_FAILURE(checkRoundTrip(*d, hands.script(), true));
    }
}

}  // namespace
