// tests/symbols/ImportTest.cpp
//
// Opening a model file: the test writes small model files (valid ones pass the schema check)
// and opens them into a document. A file that cannot be opened leaves the drawing, its shapes
// and the current file name as they were; an object with missing parts is left out with a
// message. Where the export is there, a drawing saved, opened and saved again gives the same file.
#include "symbols/SymbolManager.h"

#include "elements/GearRackConnection.h"
#include "elements/PtInLocPolar.h"
#include "elements/SimpleBar.h"
#include "elements/SlidingJoint.h"
#include "elements/SwivelJoint.h"
#include "elements/SymbolCircle.h"
#include "elements/SymbolLine.h"
#include "elements/SymbolParam.h"
#include "elements/Wheel.h"
#include "elements/WheelCnct.h"
#include "model/Mechanism.h"
#include "model/XMLHandler.h"
#include "model/extras/Shape.h"
#include "model/extras/ShapeManager.h"
#include "support/ModelSchemaCheck.h"
#include "support/Scratch.h"
#include "support/ShapeIds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

// The state only a running animation sets.
class SymbolManagerTestAccess {
public:
    static void setAnimationRunning(SymbolManager& doc, int running) { doc.animationRunning_ = running; }
};

namespace {

using kelo::test::writeFile;

// Positions and angles pass through the file as exact decimal texts.
constexpr double kExact = 1e-12;

// A model file built from its objects: each object adds its positions and scalars.
class ModelText {
public:
    // A bar from (x1, y1) to (x2, y2); further points follow pt1 and pt2 as pt3, pt4 ...
    void bar(const std::string& id, double x1, double y1, double x2, double y2,
             const std::vector<std::pair<double, double>>& further = {}) {
        std::string text = open("Bar", id, false) + point(id + ".pt1", x1, y1) + point(id + ".pt2", x2, y2);
        int n = 3;
        for (const auto& [x, y] : further) text += point(id + ".pt" + std::to_string(n++), x, y);
        elements_ += text + line(id + ".line", 0.0, false) + param(id + ".length", std::hypot(x2 - x1, y2 - y1)) +
                     "</Bar>";
    }
    // A wheel at (x, y); its line's direction is the wheel's angle (radians); radiusParam names
    // the parameter that carries the radius.
    void wheel(const std::string& id, double x, double y, double radius, double direction,
               const std::vector<std::pair<double, double>>& further = {}, const std::string& radiusParam = "radius") {
        std::string text = open("Wheel", id, false) + point(id + ".pt1", x, y);
        int n = 2;
        for (const auto& [px, py] : further) text += point(id + ".pt" + std::to_string(n++), px, py);
        elements_ += text + line(id + ".line", direction, false) + param(id + "." + radiusParam, radius) + "</Wheel>";
    }
    // kind: "SwivelJoint", "SlidingJoint" or "RigidJoint".
    void joint(const char* kind, const std::string& id, double x, double y, bool fixed = false,
               bool lineFixed = false, double direction = 0.0) {
        couplings_ += open(kind, id, fixed) + point(id + ".pt", x, y) + line(id + ".line", direction, lineFixed) +
                      "</" + kind + ">";
    }
    void pointConnection(const std::string& elementPoint, const std::string& couplingPoint) {
        connections_ += "<PointConnection id=\"pc" + std::to_string(++count_) + "\" elementPointRef=\"" + elementPoint +
                        "\" couplingPointRef=\"" + couplingPoint + "\"/>";
    }
    void connection(const std::string& text) { connections_ += text; }
    // A shape with one circle.
    void shape(const std::string& id) {
        shapes_ += "<Shape id=\"" + id + "\"><Circle id=\"" + id + ".c\" cx=\"0\" cy=\"0\" radius=\"1\" "
                   "filled=\"false\"/></Shape>";
    }

    std::string text(const std::string& spaceId = "cspace1") const {
        std::string shapes;
        if (!shapes_.empty()) shapes = "<Shapes xmlns=\"urn:kelo:zvkm:shapes\">" + shapes_ + "</Shapes>";
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<Mechanism xmlns=\"urn:kelo:zvkm:mechanism\" "
               "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
               "xsi:schemaLocation=\"urn:kelo:zvkm:mechanism mechanism.xsd\" zvklib_MecID=\"0\">"
               "<ComponentSpaces xmlns=\"urn:kelo:zvkm:componentspaces\"><ComponentSpace id=\"" + spaceId +
               "\" type=\"planar\"><Positions>" + positions_ + "</Positions><Scalars>" + scalars_ +
               "</Scalars><Elements>" + elements_ + "</Elements><Couplings>" + couplings_ +
               "</Couplings><Connections>" + connections_ + "</Connections></ComponentSpace></ComponentSpaces>" +
               shapes + "</Mechanism>\n";
    }

private:
    static std::string flag(bool on) { return on ? "true" : "false"; }
    static std::string number(double v) { return VARNSDK::XMLHandler::formatDouble(v); }
    std::string open(const std::string& kind, const std::string& id, bool fixed) const {
        return "<" + kind + " id=\"" + id + "\" fixed=\"" + flag(fixed) + "\">";
    }
    std::string point(const std::string& id, double x, double y) {
        const std::string pos = "pos" + std::to_string(++count_);
        positions_ += "<Position id=\"" + pos + "\" x=\"" + number(x) + "\" y=\"" + number(y) + "\"/>";
        return "<Point id=\"" + id + "\" posRef=\"" + pos + "\" fixed=\"false\"/>";
    }
    std::string param(const std::string& id, double value, bool fixed = false) {
        const std::string scalar = "scalar" + std::to_string(++count_);
        scalars_ += "<Scalar id=\"" + scalar + "\" value=\"" + number(value) + "\"/>";
        return "<Param id=\"" + id + "\" scalarRef=\"" + scalar + "\" fixed=\"" + flag(fixed) + "\"/>";
    }
    std::string line(const std::string& id, double direction, bool fixed) {
        return "<Line id=\"" + id + "\" fixed=\"" + flag(fixed) + "\">" + param(id + ".dir", direction) +
               param(id + ".offs", 0.0) + "</Line>";
    }

    std::string positions_, scalars_, elements_, couplings_, connections_, shapes_;
    int count_ = 0;
};

// The unit-square four-bar: fixed pivots swj1 (0, 0) and swj2 (1, 0), crank bar1 up to swj3
// (0, 1), coupler bar2 to swj4 (1, 1), rocker bar3 down to swj2; one shape.
ModelText fourBar() {
    ModelText m;
    m.bar("bar1", 0, 0, 0, 1);
    m.bar("bar2", 0, 1, 1, 1);
    m.bar("bar3", 1, 1, 1, 0);
    m.joint("SwivelJoint", "swj1", 0, 0, true);
    m.joint("SwivelJoint", "swj2", 1, 0, true);
    m.joint("SwivelJoint", "swj3", 0, 1);
    m.joint("SwivelJoint", "swj4", 1, 1);
    m.pointConnection("bar1.pt1", "swj1.pt");
    m.pointConnection("bar1.pt2", "swj3.pt");
    m.pointConnection("bar2.pt1", "swj3.pt");
    m.pointConnection("bar2.pt2", "swj4.pt");
    m.pointConnection("bar3.pt1", "swj4.pt");
    m.pointConnection("bar3.pt2", "swj2.pt");
    m.shape("bar1.2D.normal");
    return m;
}

// What a test compares of a drawing: every element's name and reference point, in list order.
struct ElementState {
    std::string name;
    double x, y;
    bool operator==(const ElementState& o) const { return name == o.name && x == o.x && y == o.y; }
};

std::vector<ElementState> stateOf(const SymbolManager& document) {
    std::vector<ElementState> state;
    for (PrElList::Node* n = document.elements().head(); n; n = n->next)
        state.push_back({n->element->ownName(), n->element->x(), n->element->y()});
    return state;
}

std::vector<std::string> shapeIds(const SymbolManager& document) {
    return kelo::test::shapeIds(*document.exchangeModel());
}

class ImportTest : public ::testing::Test {
protected:
    void SetUp() override {
        VARNSDK::XMLHandler::setDefaultSchemaDirectory(kelo::test::sourcePath("model/schema"));
    }

    // Writes the file, checks it against the schema and opens it.
    bool open(const std::string& file, const std::string& text) {
        writeFile(file, text);
        kelo::test::expectSchemaValid(file);
        return document.importMechanism(file, false);
    }

    template <class T>
    T* find(const char* name) const {
        T* element = dynamic_cast<T*>(document.findElement(name));
        EXPECT_NE(element, nullptr) << name;
        return element;
    }

    SymbolManager document;
};

TEST_F(ImportTest, FourBarOpensIntoJointsBarsAndTheirConnections) {
    ASSERT_TRUE(open("fourbar.zvkm", fourBar().text()));
    EXPECT_EQ(document.currentFileName(), "fourbar.zvkm");

    struct Joint { const char* name; double x, y; bool fixed; };
    for (const Joint& j : {Joint{"swj1", 0, 0, true}, Joint{"swj2", 1, 0, true}, Joint{"swj3", 0, 1, false},
                           Joint{"swj4", 1, 1, false}}) {
        auto* joint = find<SwivelJoint>(j.name);
        ASSERT_NE(joint, nullptr);
        EXPECT_EQ(joint->x(), j.x) << j.name;
        EXPECT_EQ(joint->y(), j.y) << j.name;
        EXPECT_EQ(joint->isFixed() != 0, j.fixed) << j.name;
    }
    struct Bar { const char* name; const char* first; const char* second; double x1, y1, x2, y2; };
    for (const Bar& b : {Bar{"bar1", "swj1", "swj3", 0, 0, 0, 1}, Bar{"bar2", "swj3", "swj4", 0, 1, 1, 1},
                         Bar{"bar3", "swj4", "swj2", 1, 1, 1, 0}}) {
        auto* bar = find<SimpleBar>(b.name);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->firstPoint()->x(), b.x1) << b.name;
        EXPECT_EQ(bar->firstPoint()->y(), b.y1) << b.name;
        EXPECT_EQ(bar->secondPoint()->x(), b.x2) << b.name;
        EXPECT_EQ(bar->secondPoint()->y(), b.y2) << b.name;
        EXPECT_NE(find<SwivelJoint>(b.first)->findConnection(bar->firstPoint()), nullptr) << b.name;
        EXPECT_NE(find<SwivelJoint>(b.second)->findConnection(bar->secondPoint()), nullptr) << b.name;
    }
    EXPECT_EQ(shapeIds(document), std::vector<std::string>{"bar1.2D.normal"});
}

// Further points of a bar and a wheel become polar points that keep their place on the element;
// a joint on such a point joins that point, not an end of the bar; the wheel's direction is
// taken in radians unchanged.
TEST_F(ImportTest, FurtherPointsBecomePolarPointsAndTheWheelKeepsItsDirection) {
    ModelText m;
    m.bar("bar", 1, 1, 3, 3, {{2, 2.5}});
    m.wheel("wheel", 5, 0, 2, 1.5707963267948966, {{5, 1}});
    m.joint("SwivelJoint", "swj", 2, 2.5);
    m.pointConnection("bar.pt3", "swj.pt");
    ASSERT_TRUE(open("polar.zvkm", m.text()));

    auto* onBar = find<PtInLocPolar>("bar.pt3");
    auto* onWheel = find<PtInLocPolar>("wheel.pt2");
    auto* wheel = find<Wheel>("wheel");
    ASSERT_TRUE(onBar && onWheel && wheel);
    EXPECT_NEAR(onBar->x(), 2.0, kExact);
    EXPECT_NEAR(onBar->y(), 2.5, kExact);
    EXPECT_NEAR(onWheel->x(), 5.0, kExact);
    EXPECT_NEAR(onWheel->y(), 1.0, kExact);
    // (2, 2.5) seen from (1, 1) along the bar's 45 degrees: distance sqrt(3.25), angle atan2(1.5, 1) - pi/4.
    EXPECT_NEAR(onBar->distanceParam()->getValue(), std::sqrt(3.25), kExact);
    EXPECT_NEAR(onBar->localSlopeParam()->getValue(), std::atan2(1.5, 1.0) - M_PI / 4, kExact);
    EXPECT_NEAR(onWheel->localSlopeParam()->getValue(), 0.0, kExact);
    EXPECT_NEAR(wheel->angle(), M_PI / 2, kExact);
    EXPECT_NEAR(wheel->referenceDirection()->getValue(), M_PI / 2, kExact);

    auto* joint = find<SwivelJoint>("swj");
    auto* bar = find<SimpleBar>("bar");
    EXPECT_NE(joint->findConnection(onBar), nullptr);
    EXPECT_EQ(joint->findConnection(bar->firstPoint()), nullptr);
    EXPECT_EQ(joint->findConnection(bar->secondPoint()), nullptr);
}

TEST_F(ImportTest, ConnectionsOfEveryKindJoinTheirElements) {
    ModelText m;
    m.bar("rail", 0, 0, 4, 0);
    m.wheel("w1", 0, 2, 1, 0);
    m.wheel("w2", 2, 2, 1, 0);
    m.wheel("w3", 4, 2, 1, 0);
    m.joint("SlidingJoint", "slj", 1, 0);
    m.joint("SwivelJoint", "a", 0, 5);
    m.joint("SwivelJoint", "b", 0, 5, false, true, 0.7);
    m.connection("<LineConnection id=\"lc\" elementLineRef=\"rail.line\" couplingLineRef=\"slj.line\"/>"
                 "<WheelConnection id=\"apart\" wheel1Ref=\"w1\" wheel2Ref=\"w2\" direction=\"different\"/>"
                 "<WheelConnection id=\"along\" wheel1Ref=\"w2\" wheel2Ref=\"w3\" direction=\"same\"/>"
                 "<GearRackConnection id=\"gr\" wheelRef=\"w1\" barRef=\"rail\"/>"
                 "<CouplingConnection id=\"cc\" coupling1Ref=\"a\" coupling2Ref=\"b\" role=\"\"/>");
    ASSERT_TRUE(open("connections.zvkm", m.text()));

    EXPECT_EQ(find<SlidingJoint>("slj")->bar(), find<SimpleBar>("rail"));
    std::vector<int> modes;
    const GearRackConnection* gearRack = nullptr;
    for (PrElList::Node* n = document.elements().head(); n; n = n->next) {
        if (auto* contact = dynamic_cast<WheelCnct*>(n->element)) modes.push_back(contact->mode());
        if (auto* g = dynamic_cast<GearRackConnection*>(n->element)) gearRack = g;
    }
    EXPECT_EQ(modes, (std::vector<int>{-1, 1}));
    EXPECT_NE(gearRack, nullptr);
    // One join for the one coupling connection, made by its first joint: a file of a joint
    // joined each way holds two connections.
    auto* a = find<SwivelJoint>("a");
    auto* b = find<SwivelJoint>("b");
    EXPECT_NE(a->findConnection(b), nullptr);
    EXPECT_EQ(b->findConnection(a), nullptr);
    // A fixed joint line holds the direction 0, whatever direction the file stores.
    double direction = -1.0;
    ASSERT_TRUE(b->fixedDirection(direction));
    EXPECT_EQ(direction, 0.0);
}

// A wheel contact that an open named like the save's own ids of point connections: the save
// gives its point connections other ids, so the file validates, opens again and saves again to
// the same bytes.
TEST_F(ImportTest, ContactNamedLikeAPointConnectionIdSavesAFileThatOpens) {
    ModelText m;
    m.wheel("w1", 0, 0, 1, 0);
    m.wheel("w2", 2, 0, 1, 0);
    m.bar("bar", 0, 5, 1, 5);
    m.joint("SwivelJoint", "j1", 0, 5);
    m.joint("SwivelJoint", "j2", 1, 5);
    m.pointConnection("bar.pt1", "j1.pt");
    m.pointConnection("bar.pt2", "j2.pt");
    m.connection("<WheelConnection id=\"pointcon2\" wheel1Ref=\"w1\" wheel2Ref=\"w2\" direction=\"same\"/>");
    ASSERT_TRUE(open("named.zvkm", m.text()));

    ASSERT_TRUE(document.exportMechanism("saved.zvkm", 0, false).written);
    kelo::test::expectSchemaValid("saved.zvkm");
    SymbolManager again;
    testing::internal::CaptureStderr();
    ASSERT_TRUE(again.importMechanism("saved.zvkm", false));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    ASSERT_TRUE(again.exportMechanism("again.zvkm", 0, false).written);
    EXPECT_EQ(kelo::test::readFile("again.zvkm"), kelo::test::readFile("saved.zvkm"));
}

// Each file fails to open after the four-bar was opened: the four-bar, its shapes and its file
// name stay.
struct FailureCase {
    const char* name;
    std::string text;   // empty: no file is written
};

class ImportFailureTest : public ImportTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ImportFailureTest, KeepsTheDrawingTheShapesAndTheFileName) {
    ASSERT_TRUE(open("fourbar.zvkm", fourBar().text()));
    const std::vector<ElementState> before = stateOf(document);
    const std::vector<std::string> shapesBefore = shapeIds(document);

    const std::string file = std::string(GetParam().name) + ".zvkm";
    if (!GetParam().text.empty()) writeFile(file, GetParam().text);
    EXPECT_FALSE(document.importMechanism(file, false));

    EXPECT_EQ(stateOf(document), before);
    EXPECT_EQ(shapeIds(document), shapesBefore);
    EXPECT_EQ(document.currentFileName(), "fourbar.zvkm");
}

std::string withoutItsEnd(const std::string& text) { return text.substr(0, text.size() / 2); }

// An attribute the schema does not know, on a file our reader alone would accept.
std::string withUnknownAttribute(std::string text) {
    return text.replace(text.find("<Bar id=\"bar1\""), 4, "<Bar colour=\"red\"");
}

INSTANTIATE_TEST_SUITE_P(
    Files, ImportFailureTest,
    ::testing::Values(FailureCase{"missing", ""}, FailureCase{"malformed", withoutItsEnd(fourBar().text())},
                      FailureCase{"schemaInvalid", withUnknownAttribute(fourBar().text())},
                      FailureCase{"otherSpace", fourBar().text("cspace7")}),
    [](const auto& info) { return std::string(info.param.name); });

// The animation loop goes on driving the elements an open would delete.
TEST_F(ImportTest, NothingOpensWhileAnAnimationRuns) {
    ASSERT_TRUE(open("fourbar.zvkm", fourBar().text()));
    const std::vector<ElementState> before = stateOf(document);
    ModelText other;
    other.wheel("wheel", 0, 0, 1, 0);
    writeFile("wheel.zvkm", other.text());

    SymbolManagerTestAccess::setAnimationRunning(document, 1);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(document.importMechanism("wheel.zvkm", false));
    const std::string messages = testing::internal::GetCapturedStderr();
    SymbolManagerTestAccess::setAnimationRunning(document, 0);

    EXPECT_NE(messages.find("ERROR: wheel.zvkm"), std::string::npos) << messages;
    EXPECT_EQ(stateOf(document), before);
    EXPECT_EQ(document.currentFileName(), "fourbar.zvkm");
    EXPECT_TRUE(document.importMechanism("wheel.zvkm", false));
}

TEST_F(ImportTest, AnObjectWithMissingPartsIsLeftOutWithAMessage) {
    ModelText m;
    m.wheel("nowheel", 0, 0, 1, 0, {}, "size");
    m.wheel("wheel", 3, 0, 1, 0);
    m.bar("bar", 0, 0, 3, 0);
    m.joint("SwivelJoint", "swj", 3, 0);
    m.pointConnection("bar.pt2", "swj.pt");
    m.connection("<WheelConnection id=\"contact\" wheel1Ref=\"nowheel\" wheel2Ref=\"wheel\" direction=\"same\"/>");

    testing::internal::CaptureStderr();
    const bool opened = open("parts.zvkm", m.text());
    const std::string messages = testing::internal::GetCapturedStderr();

    ASSERT_TRUE(opened);
    EXPECT_EQ(document.findElement("nowheel"), nullptr);
    EXPECT_NE(messages.find("Wheel nowheel not imported: it has no positive radius"), std::string::npos) << messages;
    EXPECT_NE(messages.find("connection contact not imported"), std::string::npos) << messages;
    // The wheel and its contact: the two the messages name.
    EXPECT_EQ(document.importLeftOut(), 2);
    EXPECT_NE(find<Wheel>("wheel"), nullptr);
    EXPECT_NE(find<SwivelJoint>("swj")->findConnection(find<SimpleBar>("bar")->secondPoint()), nullptr);

    ASSERT_TRUE(open("fourbar.zvkm", fourBar().text()));
    EXPECT_EQ(document.importLeftOut(), 0);
}

// Our own messages quote a long name by its first 100 characters and its length; the name itself
// may be as long as the file allows.
TEST_F(ImportTest, AMessageQuotesALongNameByItsBeginningAndLength) {
    const std::string wheelId = "w" + std::string(249, 'x');       // 250 characters
    const std::string contactId = "c" + std::string(149, 'y');     // 150 characters
    ModelText m;
    m.wheel(wheelId, 0, 0, 1, 0, {}, "size");
    m.wheel("wheel", 3, 0, 1, 0);
    m.connection("<WheelConnection id=\"" + contactId + "\" wheel1Ref=\"" + wheelId +
                 "\" wheel2Ref=\"wheel\" direction=\"same\"/>");

    testing::internal::CaptureStderr();
    const bool opened = open("long.zvkm", m.text());
    const std::string messages = testing::internal::GetCapturedStderr();

    ASSERT_TRUE(opened);
    EXPECT_NE(messages.find("Wheel w" + std::string(99, 'x') +
                            "... (250 characters) not imported: it has no positive radius."),
              std::string::npos)
        << messages;
    EXPECT_NE(messages.find("connection c" + std::string(99, 'y') + "... (150 characters) not imported"),
              std::string::npos)
        << messages;
    EXPECT_EQ(messages.find(wheelId + " not imported"), std::string::npos) << messages;
    EXPECT_EQ(messages.find(contactId + " not imported"), std::string::npos) << messages;
}

// Drawings saved, opened and saved again. An open makes bars and wheels first, then joints,
// and a model file keeps no order across kinds, so the drawings are laid out in that order.
struct RoundTripCase {
    const char* name;
    void (*build)(SymbolManager& document);
    std::string standardGeometry;   // a line the file's standard shapes hold
};

// The test four-bar of SymbolManager::buildFourBar.
void buildFourBar(SymbolManager& document) {
    SimpleBar* bar1 = document.createBar(0, 0, 0, 1, 0, "bar1", nullptr);
    SimpleBar* bar2 = document.createBar(0, 1, 1, 1, 0, "bar2", nullptr);
    SimpleBar* bar3 = document.createBar(1, 1, 1, 0, 0, "bar3", nullptr);
    SwivelJoint* swj1 = document.createSwivelJoint(0, 0, 1, "swj1", nullptr);
    SwivelJoint* swj2 = document.createSwivelJoint(1, 0, 1, "swj2", nullptr);
    SwivelJoint* swj3 = document.createSwivelJoint(0, 1, 0, "swj3", nullptr);
    SwivelJoint* swj4 = document.createSwivelJoint(1, 1, 0, "swj4", nullptr);
    swj1->connect(bar1->firstPoint());
    swj3->connect(bar1->secondPoint());
    swj3->connect(bar2->firstPoint());
    swj4->connect(bar2->secondPoint());
    swj4->connect(bar3->firstPoint());
    swj2->connect(bar3->secondPoint());
}

// A wheel turned to 0.7 rad about its held centre on a fixed pivot, with a point on its rim.
void buildTurnedWheel(SymbolManager& document) {
    Wheel* wheel = document.createWheel(0.5, 0.0, 0.2, 0.7, 0, "wheel", nullptr);
    wheel->rim()->center()->setFixed(1);
    PtInLocPolar* rim = document.createPtInLocPolar(wheel->rim()->center(), wheel->referenceDirection(), 0.2, 0.3,
                                                    "wheel.pt2", nullptr);
    rim->setLine(wheel->referenceLine());
    wheel->addPolarDependent(rim);
    document.createSwivelJoint(0.5, 0.0, 1, "pivot", nullptr)->connect(wheel->rim()->center());
}

std::string componentSpaces(const std::string& file) {
    const std::string text = kelo::test::readFile(file);
    const std::string::size_type begin = text.find("<ComponentSpaces");
    const std::string::size_type end = text.find("</ComponentSpaces>");
    return begin == std::string::npos || end == std::string::npos ? "" : text.substr(begin, end - begin);
}

// The Shape and geometry lines of the file: every id and value a shape holds but its script,
// whose surrounding blanks the reader trims.
std::vector<std::string> shapeLinesIn(const std::string& file) {
    std::vector<std::string> lines;
    for (const std::string& line : kelo::test::splitLines(kelo::test::readFile(file))) {
        const std::string text = line.substr(std::min(line.find_first_not_of(' '), line.size()));
        for (const char* tag : {"<Shape ", "<Line ", "<Circle ", "<Rectangle "})
            if (text.rfind(tag, 0) == 0) lines.push_back(text.substr(0, text.find("/>") + 2));
    }
    return lines;
}

class ImportRoundTripTest : public ImportTest, public ::testing::WithParamInterface<RoundTripCase> {};

// The component space comes back byte for byte and so do the shapes' geometries: the standard
// shapes' geometry ids once gained the shape's id again on every save.
TEST_P(ImportRoundTripTest, SaveOpenSaveWritesTheSameModel) {
    SymbolManager original;
    GetParam().build(original);
    ASSERT_TRUE(original.exportMechanism("first.zvkm", 0, false).written);
    kelo::test::expectSchemaValid("first.zvkm");

    ASSERT_TRUE(document.importMechanism("first.zvkm", false));
    ASSERT_TRUE(document.exportMechanism("second.zvkm", 0, false).written);
    EXPECT_FALSE(componentSpaces("first.zvkm").empty());
    EXPECT_EQ(componentSpaces("second.zvkm"), componentSpaces("first.zvkm"));
    const std::vector<std::string> shapes = shapeLinesIn("first.zvkm");
    EXPECT_NE(std::find(shapes.begin(), shapes.end(), GetParam().standardGeometry), shapes.end());
    EXPECT_EQ(shapeLinesIn("second.zvkm"), shapes);
}

INSTANTIATE_TEST_SUITE_P(Drawings, ImportRoundTripTest,
                         ::testing::Values(RoundTripCase{"fourBar", buildFourBar,
                                                         "<Line id=\"Bar.2D.normal.line\" x1=\"0\" x2=\"1\" "
                                                         "y1=\"0\" y2=\"0\"/>"},
                                           RoundTripCase{"turnedWheel", buildTurnedWheel,
                                                         "<Circle cx=\"0\" cy=\"0\" filled=\"false\" "
                                                         "id=\"Wheel.2D.normal.circle\" radius=\"1\"/>"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
