// tests/symbols/MechanismSceneTest.cpp
//
// Three whole drawings of the mechanism elements — a linkage of joints, bars, a slider, a rigid
// corner, a drive and a force arrow; one constraint symbol and relation of every kind; and one of
// every other part (wheels, polar points, nodes, connections, Geneva drive, springs, shapes) —
// saved as text and compared with the script written out by hand. Then each of their elements is
// deleted in turn: the cascade must leave no description in the solver that names a deleted
// element, and the rest of the drawing must still save.
#include "drawing/RecordingDrawAssistant.h"
#include "elements/DirectionConnection.h"
#include "elements/ForceArrow.h"
#include "elements/GearRackConnection.h"
#include "elements/GenevaMec.h"
#include "elements/LinearDriver.h"
#include "elements/ObjNode.h"
#include "elements/PiezoStick.h"
#include "elements/PlaneHelpers.h"
#include "elements/PointStopperConnection.h"
#include "elements/PtInLocPolar.h"
#include "elements/PureShape.h"
#include "elements/RigidJoint.h"
#include "elements/RigidShape.h"
#include "elements/SimpleBar.h"
#include "elements/SimpleShape.h"
#include "elements/SimpleSpring.h"
#include "elements/SlidingJoint.h"
#include "elements/SwivelJoint.h"
#include "elements/SymbolArc.h"
#include "elements/SymbolCircle.h"
#include "elements/SymbolCnsDimensions.h"
#include "elements/SymbolCnsGeometric.h"
#include "elements/SymbolCnsRelations.h"
#include "elements/SymbolLine.h"
#include "elements/SymbolParam.h"
#include "elements/SymbolPoint.h"
#include "elements/Wheel.h"
#include "elements/WheelCnct.h"
#include "planar/cs_2d.h"
#include "planar/netDescr.h"
#include "support/WrittenText.h"
#include "symbols/SymbolManager.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

const double kPi = 3.141592653589793;
const std::string kRule = "# ----------------------------------------\n";

// A four-bar A-B-C-D on the fixed pivots A and D (D red, its symbol turned by 0.5 rad), a fixed
// guide with a locked slider S on it, a rigid corner R joining two arms, a drive standing free
// and a relative force arrow in red.
void buildLinkage(SymbolManager& doc) {
    auto* a = new SwivelJoint(0, 0, "A", &doc, nullptr);
    a->toggleFixed();
    auto* b = new SwivelJoint(0, 1, "B", &doc, nullptr);
    auto* c = new SwivelJoint(3, 3, "C", &doc, nullptr);
    auto* d = new SwivelJoint(4, 0, "D", &doc, nullptr);
    d->toggleFixed();
    d->setColor(3);
    d->setSymbolAngle(0.5);
    auto* crank = new SimpleBar(0, 0, 0, 1, "crank", &doc, nullptr);
    auto* coupler = new SimpleBar(0, 1, 3, 3, "coupler", &doc, nullptr);
    auto* rocker = new SimpleBar(3, 3, 4, 0, "rocker", &doc, nullptr);
    a->connect(crank->firstPoint());
    b->connect(crank->secondPoint());
    b->connect(coupler->firstPoint());
    c->connect(coupler->secondPoint());
    c->connect(rocker->firstPoint());
    d->connect(rocker->secondPoint());

    auto* guide = new SimpleBar(5, 0, 9, 0, "guide", &doc, nullptr);
    guide->toggleFixed();
    auto* s = new SlidingJoint(6, 0, 0, guide, "S", &doc, nullptr);
    s->setLocked(1);

    auto* r = new RigidJoint(2, 5, "R", &doc, nullptr);
    auto* arm1 = new SimpleBar(2, 5, 4, 5, "arm1", &doc, nullptr);
    auto* arm2 = new SimpleBar(2, 5, 2, 7, "arm2", &doc, nullptr);
    r->connect(arm1->firstPoint());
    r->connect(arm2->firstPoint());

    new LinearDriver(0, -1, 0, -4, "drv", &doc, nullptr);
    auto* force = new ForceArrow(true, 3, 3, 3, 5, "F1", &doc, nullptr);
    force->setColor(3);
}

// Every joint is written before the bars that name it; the bars name the joints at their ends,
// so only the slider's bar needs a "Connect" line. The fixed guide and pivots get "Fix" lines;
// the slider's locked distance is its own "Fix" line. Attributes: D's colour and symbol angle,
// the arrow's colour.
const std::string kLinkageText =
    "\n" + kRule +
    "Swj A 0.000000 0.000000\n"
    "Fix A\n"
    "Swj B 0.000000 1.000000\n"
    "Swj C 3.000000 3.000000\n"
    "Swj D 4.000000 0.000000\n"
    "Fix D\n"
    "Bar crank A B\n"
    "Bar coupler B C\n"
    "Bar rocker C D\n"
    "Bar guide 5.000000 0.000000 9.000000 0.000000\n"
    "Fix guide\n"
    "PoB S 6.000000 0.000000 0.000000\n"
    "Rgj R 2.000000 5.000000\n"
    "Bar arm1 R 4.000000 5.000000\n"
    "Bar arm2 R 2.000000 7.000000\n"
    "LinDrv drv 0.000000 -1.000000 0.000000 -4.000000\n"
    "ForceArrow F1 3.000000 3.000000 3.000000 5.000000 rel\n"
    "Connect S guide\n" +
    kRule + "\n" +
    "SetAttributes D Color 3\n"
    "SetAttributes D SymbolAngle 0.500000\n"
    "SetAttributes F1 Color 3\n" +
    kRule + "\n";

// Points P (fixed), Q, R on the line y = 3, S on Q, T on the circle c1; lines l1: y = 1 (fixed,
// tangent to c1), l2 and l4: y = 3, l3 through the origin at 60 degrees; circles c1 round (5, 0)
// radius 1 and c2 round (8, 0) radius 2, touching c1 from outside; parameters for the ties and
// the relations.
void buildConstraints(SymbolManager& doc) {
    auto* p = new SymbolPoint(0, 0, "P", nullptr, &doc, nullptr);
    p->setFixed(1);
    auto* q = new SymbolPoint(3, 4, "Q", nullptr, &doc, nullptr);
    auto* r = new SymbolPoint(0, 3, "R", nullptr, &doc, nullptr);
    auto* s = new SymbolPoint(3, 4, "S", nullptr, &doc, nullptr);
    auto* t = new SymbolPoint(6, 0, "T", nullptr, &doc, nullptr);
    auto* l1 = new SymbolLine(-1, 0, "l1", &doc, nullptr);
    l1->setFixed(1);
    auto* l2 = new SymbolLine(-3, 0, "l2", &doc, nullptr);
    auto* l3 = new SymbolLine(0, kPi / 3, "l3", &doc, nullptr);
    auto* l4 = new SymbolLine(-3, 0, "l4", &doc, nullptr);
    auto* c1 = new SymbolCircle(5, 0, 1, "c1", &doc, nullptr);
    auto* c2 = new SymbolCircle(8, 0, 2, "c2", &doc, nullptr);
    auto* len = new SymbolParam(5, "len", &doc, nullptr);
    auto* ang = new SymbolParam(kPi / 3, "ang", &doc, nullptr);
    auto* x = new SymbolParam(0.5, "x", &doc, nullptr);
    auto* y = new SymbolParam(2, "y", &doc, nullptr);
    auto* m = new SymbolParam(3, "m", &doc, nullptr);
    auto* n = new SymbolParam(0.5, "n", &doc, nullptr);
    auto* sx = new SymbolParam(0.479425538604203, "sx", &doc, nullptr);
    auto* cx = new SymbolParam(0.8, "cx", &doc, nullptr);
    auto* ax = new SymbolParam(-0.5, "ax", &doc, nullptr);

    new SymbolCnsVonL(r, l2, "on1", &doc, nullptr);
    new SymbolCnsVonC(t, c1, "on2", &doc, nullptr);
    new SymbolCnsLtgC(l1, c1, "tg1", &doc, nullptr);
    new SymbolCnsCtgC(c1, c2, "tg2", &doc, nullptr);
    new SymbolCnsVeqV(q, s, "eq1", &doc, nullptr);
    new SymbolCnsLeqL(l2, l4, "eq2", &doc, nullptr);
    new SymbolHintXHS(p, q, r, 1, "h1", &doc, nullptr);
    new SymbolHintXHS(p, r, q, 0, "h2", &doc, nullptr);
    new SymbolCnsVtoV(p, q, nullptr, "d1", &doc, nullptr, nullptr);
    new SymbolCnsVtoV(p, q, len, "d2", &doc, nullptr, "<=");
    new SymbolCnsVslV(p, q, nullptr, "s1", &doc, nullptr);
    new SymbolCnsLtoL(l1, l2, nullptr, "t1", &doc, nullptr, 0);
    new SymbolCnsLagL(l1, l3, nullptr, "a1", &doc, nullptr);
    new SymbolCnsLagL(l1, l3, ang, "a2", &doc, nullptr);
    new SymbolCnsLnEq(y, m, x, n, "e1", &doc, nullptr, ">=");
    new SymbolCnsSin(sx, x, "e2", &doc, nullptr, nullptr);
    new SymbolCnsCos(cx, x, "e3", &doc, nullptr, "<");
    new SymbolCnsAbs(n, ax, "e4", &doc, nullptr, nullptr);
}

// The values of the untied dimensions are those of the drawing: |PQ| = 5, the slope atan2(4, 3)
// in radians, l2 lying 2 on the left of l1. Relations keep their relation words; the untied
// angle writes an empty last word. The symbols' own colours (magenta, the hints blue) are
// attributes; the relations have none. A foot at x = -1·sin 0 is written as 0, the zero it
// reads back as.
const std::string kConstraintText =
    "\n" + kRule +
    "Point2 P 0.000000 0.000000\n"
    "Fix P\n"
    "Point2 Q 3.000000 4.000000\n"
    "Point2 R 0.000000 3.000000\n"
    "Point2 S 3.000000 4.000000\n"
    "Point2 T 6.000000 0.000000\n"
    "Line2 l1 0.000000 1.000000 0.000000\n"
    "Fix l1\n"
    "Line2 l2 0.000000 3.000000 0.000000\n"
    "Line2 l3 0.000000 0.000000 60.000000\n"
    "Line2 l4 0.000000 3.000000 0.000000\n"
    "Circle2 c1 5.000000 0.000000 1.000000\n"
    "Circle2 c2 8.000000 0.000000 2.000000\n"
    "Param len 5.000000\n"
    "Param ang 1.047198\n"
    "Param x 0.500000\n"
    "Param y 2.000000\n"
    "Param m 3.000000\n"
    "Param n 0.500000\n"
    "Param sx 0.479426\n"
    "Param cx 0.800000\n"
    "Param ax -0.500000\n"
    "VonL on1 R l2\n"
    "VonC on2 T c1\n"
    "LtgC tg1 l1 c1\n"
    "CtgC tg2 c1 c2\n"
    "VeqV eq1 Q S\n"
    "LeqL eq2 l2 l4\n"
    "XHS h1 R P Q R\n"
    "XHS h2 L P R Q\n"
    "VtoV d1 P Q\n"
    "Modifier <= VtoV d2 P Q len\n"
    "VslV s1 P Q\n"
    "LtoL t1 l1 l2\n"
    "LagL a1 l1 l3\n"
    "LagL a2 l1 l3 ang\n"
    "LnEq e1 y >= m * x + n\n"
    "Sin e2 sx x\n"
    "Cos e3 cx < x\n"
    "Abs e4 n ax\n" +
    kRule + "\n" +
    "SetAttributes on1 Color 8\n"
    "SetAttributes on2 Color 8\n"
    "SetAttributes tg1 Color 8\n"
    "SetAttributes tg2 Color 8\n"
    "SetAttributes eq1 Color 8\n"
    "SetAttributes eq2 Color 8\n"
    "SetAttributes h1 Color 5\n"
    "SetAttributes h2 Color 5\n"
    "SetAttributes d1 Color 8\n"
    "SetAttributes d2 Color 8\n"
    "SetAttributes s1 Color 8\n"
    "SetAttributes t1 Color 8\n"
    "SetAttributes a1 Color 8\n"
    "SetAttributes a2 Color 8\n" +
    kRule + "\n";

// Two meshing wheels with a point on the first, a point in the polar frame of a free point, two
// linked constraint nodes, a point stopped by a bar, a rack turned by a third wheel, two bars of
// one direction, a Geneva drive, a spring and a piezo stick, a closed contour of two bars and an
// arc, a corner polygon and a rigid shape on a bar.
void buildParts(SymbolManager& doc) {
    auto* w1 = new Wheel(0, 0, 1, 0.25, "w1", &doc, nullptr);
    auto* w2 = new Wheel(3, 0, 2, 0, "w2", &doc, nullptr);
    new WheelCnct(w1, w2, -1, &doc, nullptr);
    new PtInLocPolar(w1->rim()->center(), w1->referenceDirection(), 0.5, 0.0, "pw", &doc, nullptr);
    auto* origin = new SymbolPoint(5, 5, "O", nullptr, &doc, nullptr);
    auto* heading = new SymbolParam(0.0, "hd", &doc, nullptr);
    new PtInLocPolar(origin, heading, 2.0, 0.0, "pl", &doc, nullptr);
    auto* n1 = new ObjNode(8, 0, "n1", &doc, nullptr);
    auto* n2 = new ObjNode(9, 1, "n2", &doc, nullptr);
    n1->setNodeKind(1);
    n2->setNodeKind(1);
    new ObjLink(n1, n2, "k1", &doc, nullptr);

    auto* fence = new SimpleBar(10, 0, 14, 0, "fence", &doc, nullptr);
    auto* stopped = new SymbolPoint(12, 1, "st", nullptr, &doc, nullptr);
    new PointStopperConnection(fence, stopped, &doc, nullptr);
    auto* w3 = new Wheel(20, 1, 1, 0, "w3", &doc, nullptr);
    auto* rack = new SimpleBar(18, 0, 23, 0, "rack", &doc, nullptr);
    new GearRackConnection(rack, w3, &doc, nullptr);
    auto* u = new SimpleBar(0, 10, 2, 10, "u", &doc, nullptr);
    auto* v = new SimpleBar(0, 12, 2, 13, "v", &doc, nullptr);
    new DirectionConnection(u, v, &doc, nullptr);

    new GenevaMec(30, 0, 34, 0, "gm", &doc, nullptr);
    auto* spring = new SimpleSpring(0, 20, 3, 24, "sp", &doc, nullptr);
    spring->setRestLength(4);
    new PiezoStick(5, 20, 8, 20, "pz", &doc, nullptr);

    auto* contour = new SimpleShape(0, 30, "contour", &doc, nullptr);
    contour->addBar(new SimpleBar(0, 30, 1, 30, "c1", &doc, contour), false);
    double cx = 0, cy = 0, r = 0, a1 = 0, a2 = 0;
    arcFromSweep(1, 30, kPi / 2, 1, 31, cx, cy, r, a1, a2);
    contour->addArc(new SymbolArc(cx, cy, r, a1, a2, "c2", &doc, contour), false);
    contour->addBar(new SimpleBar(1, 31, 0, 30, "c3", &doc, contour), false);
    contour->close();

    auto* polygon = new PureShape("poly", &doc, nullptr);
    for (auto [x, y] : {std::pair{10.0, 30.0}, {11.0, 30.0}, {11.0, 31.0}}) {
        const std::string cornerName = "q" + std::to_string(polygon->cornerCount() + 1);
        polygon->addCorner(new SymbolPoint(x, y, cornerName.c_str(), nullptr, &doc, nullptr),
                           0.0, 0.0, false);
    }
    polygon->close();
    auto* carrier = new SimpleBar(20, 30, 22, 30, "carrier", &doc, nullptr);
    auto* plate = new RigidShape("plate", &doc, carrier);
    plate->addVertex(0, 0);
    plate->addVertex(1, 0.5);
    plate->addVertex(0, 1);
}

std::string savedText(SymbolManager& doc) {
    return kelo::test::writtenBy([&](FILE* file) { doc.writeModelText(file); });
}

struct Scene {
    const char* name;
    void (*build)(SymbolManager&);
    const std::string* text;
    bool solvesWhole;   // one solve of the whole drawing succeeds, before and after a deletion
};

// Every part in the form its command reads: wheel angles in radians, the meshing contact's mode
// as an attribute of the first wheel, the polar point on the wheel as "PoW" and the other as
// "PiLP", the link of two constraint nodes once (by the later node), the stopper, the rack and
// the direction as "Connect" lines, the Geneva drive, spring and piezo stick in the two-ended
// forms, the contour as the shape commands (its pieces not on their own), the corner polygon
// after its corners and the rigid shape after its bar. The spring's rest length and stiffness
// and the stopped point's red are attributes.
const std::string kPartsText =
    "\n" + kRule +
    "Wheel w1 0.000000 0.000000 1.000000 0.250000\n"
    "Wheel w2 3.000000 0.000000 2.000000 0.000000\n"
    "Connect w1 w2\n"
    "SetAttributes w1 MeshWith w2\n"
    "PoW pw 0.484456 0.123702 w1 \n"
    "Point2 O 5.000000 5.000000\n"
    "Param hd 0.000000\n"
    "PiLP pl 7.000000 5.000000 O hd\n"
    "CnsNode n1 8.000000 0.000000\n"
    "CnsNode n2 9.000000 1.000000 n1\n"
    "Bar fence 10.000000 0.000000 14.000000 0.000000\n"
    "Point2 st 12.000000 1.000000\n"
    "Connect st fence\n"
    "Wheel w3 20.000000 1.000000 1.000000 0.000000\n"
    "Bar rack 18.000000 0.000000 23.000000 0.000000\n"
    "Connect w3 rack\n"
    "Bar u 0.000000 10.000000 2.000000 10.000000\n"
    "Bar v 0.000000 12.000000 2.000000 13.000000\n"
    "Connect u v\n"
    "GenevaMec4 gm 30.000000 0.000000 34.000000 0.000000\n"
    "Spring sp 0.000000 20.000000 3.000000 24.000000\n"
    "PiezoStick pz 5.000000 20.000000 8.000000 20.000000\n"
    "DefineShape contour nopick\n"
    "LineSegFrom_XY 0.000000 30.000000 c1\n"
    "ArcFrom_XYA 1.000000 30.000000 90.000000 c2\n"
    "LineSegFrom_XY 1.000000 31.000000 c3\n"
    "CloseShape\n"
    "Point2 q1 10.000000 30.000000\n"
    "Point2 q2 11.000000 30.000000\n"
    "Point2 q3 11.000000 31.000000\n"
    "Bar carrier 20.000000 30.000000 22.000000 30.000000\n"
    "DefineRigidShape plate carrier\n"
    "AddVertexToRigidShape 0.000000 0.000000\n"
    "AddVertexToRigidShape 1.000000 0.500000\n"
    "AddVertexToRigidShape 0.000000 1.000000\n"
    "CloseRigidShape\n"
    "DefineContour poly\n"
    "ContourCornerFrom_Pt q1\n"
    "ContourCornerFrom_Pt q2\n"
    "ContourCornerFrom_Pt q3\n"
    "CloseContour\n" +
    kRule + "\n" +
    "SetAttributes st Color 3\n"
    "SetAttributes sp RestLength 4.000000 Stiffness 0.400000\n"
    "SetAttributes pz RestLength 3.000000 Stiffness 0.400000\n"
    "SetAttributes plate InnerColor 0 LineWidth 1\n" +
    kRule + "\n";

const Scene kScenes[] = {
    {"linkage", buildLinkage, &kLinkageText, true},
    {"constraints", buildConstraints, &kConstraintText, true},
    // A wheel contact between wheels whose centres are free does not solve as a whole yet.
    {"parts", buildParts, &kPartsText, false},
};

class MechanismScene : public ::testing::TestWithParam<Scene> {};

TEST_P(MechanismScene, SavesTheHandWrittenScriptTwice) {
    SymbolManager doc;
    GetParam().build(doc);
    EXPECT_EQ(savedText(doc), *GetParam().text);
    // The written marks of the joints' connections must be reset by the second save.
    EXPECT_EQ(savedText(doc), *GetParam().text);
}

// Every transfer object that a standing solver description names belongs to an element that is
// still in the drawing: a description left behind by a deleted element would name freed memory.
std::vector<std::string> orphanedDescriptions(SymbolManager& doc) {
    std::set<const CSTransfObj*> alive;
    for (PrElList::Node* node = doc.elements().head(); node; node = node->next)
        if (CSTransfObj* object = node->element->transferObject()) alive.insert(object);
    std::vector<std::string> orphans;
    auto* solver = dynamic_cast<cs_2d*>(doc.solver());
    for (const KVNArray<netDescr*>* list : {&solver->identityList(), &solver->constraintList()}) {
        for (unsigned i = 0; i < list->count(); ++i) {
            const netDescr* description = *list->at(i);
            if (description == nullptr) continue;
            for (const CSTransfObj* used : description->usedObjects())
                if (alive.count(used) == 0)
                    orphans.push_back(kelo::test::writtenBy(
                        [&](FILE* file) { description->printTo(file); }));
        }
    }
    return orphans;
}

std::vector<std::string> topLevelNames(SymbolManager& doc) {
    std::vector<std::string> names;
    for (PrElList::Node* node = doc.elements().head(); node; node = node->next)
        if (!node->element->hasParent() && !doc.isStandardSymbol(node->element))
            names.push_back(node->element->ownName());
    return names;
}

TEST_P(MechanismScene, DeletingAnyElementLeavesNoDescriptionOfIt) {
    std::vector<std::string> names;
    {
        SymbolManager doc;
        GetParam().build(doc);
        ASSERT_TRUE(orphanedDescriptions(doc).empty());
        if (GetParam().solvesWhole) {
            EXPECT_NE(doc.solver()->makeConsistent(nullptr), 0);
        }
        names = topLevelNames(doc);
    }
    for (const std::string& name : names) {
        SymbolManager doc;
        GetParam().build(doc);
        doc.removeElement(doc.findElement(name.c_str()));
        EXPECT_EQ(doc.findElement(name.c_str()), nullptr) << name;
        EXPECT_EQ(orphanedDescriptions(doc), std::vector<std::string>()) << "after deleting " << name;
        if (GetParam().solvesWhole) {
            EXPECT_NE(doc.solver()->makeConsistent(nullptr), 0) << "after deleting " << name;
        }
        const std::string text = savedText(doc);
        EXPECT_EQ(text.find(" " + name + " "), std::string::npos) << text;
        EXPECT_EQ(text.find(" " + name + "\n"), std::string::npos) << text;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, MechanismScene, ::testing::ValuesIn(kScenes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
