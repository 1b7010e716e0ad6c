// tests/symbols/ExportTest.cpp
//
// The export of a drawing to the model file: what the written file holds (judged by xmllint
// against our schema and read back with the model's own reader), failed writes, the elements
// the file cannot hold, and that the drawing's exchange model is left as it was.
#include "symbols/SymbolManager.h"

#include "elements/SimpleBar.h"
#include "elements/SlidingJoint.h"
#include "elements/SwivelJoint.h"
#include "elements/SymbolCircle.h"
#include "elements/SymbolParam.h"
#include "elements/SymbolPoint.h"
#include "elements/Wheel.h"
#include "model/ComponentSpace.h"
#include "model/ComponentSpaceManager.h"
#include "model/Connection.h"
#include "model/Coupling.h"
#include "model/Element.h"
#include "model/Line.h"
#include "model/Mechanism.h"
#include "model/Param.h"
#include "model/Point.h"
#include "model/Position.h"
#include "model/Scalar.h"
#include "model/XMLHandler.h"
#include "model/extras/Animations.h"
#include "model/extras/Shape.h"
#include "model/extras/ShapeManager.h"
#include "support/ModelSchemaCheck.h"
#include "support/Scratch.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

namespace CS = VARNSDK::COMPONENTSPACES;
using VARNSDK::Mechanism;
using VARNSDK::RefList;
using VARNSDK::TrackedRef;
using kelo::test::expectSchemaValid;
using kelo::test::fileExists;
using kelo::test::readFile;

// The written file as the model's reader sees it.
std::unique_ptr<Mechanism> readBack(const std::string& file) {
    auto model = std::make_unique<Mechanism>("varnmechanism");
    EXPECT_EQ(model->readFile(file, "", false), 0) << file;
    return model;
}

TrackedRef<CS::ComponentSpace> spaceOf(const Mechanism& model) {
    if (!model.hasComponentSpaceManager()) return TrackedRef<CS::ComponentSpace>();
    return model.getComponentSpaceManager()->getComponentSpace("cspace1");
}

// The ids of the shapes the model holds.
std::set<std::string> shapeIds(const Mechanism& model) {
    std::set<std::string> ids;
    if (!model.hasShapeManager()) return ids;
    RefList<VARNSDK::SHAPES::Shape> shapes;
    model.getShapeManager()->getShapes(shapes);
    for (const auto& s : shapes) ids.insert(s->getId());
    return ids;
}

// "<owner>.<id>" of a connection end that is a point or line, the id of any other end.
std::string endName(const TrackedRef<VARNSDK::MetaObject>& end) {
    const int kind = end->getKind();
    const bool part = kind == CS::ElementPointKind || kind == CS::CouplingPointKind ||
                      kind == CS::ElementLineKind || kind == CS::CouplingLineKind;
    return part ? end->getParent()->getId() + "." + end->getId() : end->getId();
}

// Every connection as "<type> <first end> <second end>".
std::multiset<std::string> connections(const CS::ComponentSpace& space) {
    RefList<CS::Connection> list;
    space.getConnections(list);
    std::multiset<std::string> out;
    for (const auto& c : list)
        out.insert(c->getTypeName() + " " + endName(c->getRef1()) + " " + endName(c->getRef2()));
    return out;
}

class ExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        VARNSDK::XMLHandler::setDefaultSchemaDirectory(kelo::test::sourcePath("model/schema"));
    }
    SymbolManager doc;
    SwivelJoint *swj1 = nullptr, *swj2 = nullptr, *swj3 = nullptr, *swj4 = nullptr;
    SimpleBar *bar1 = nullptr, *bar2 = nullptr, *bar3 = nullptr;
    void buildFourBar() { doc.buildFourBar(swj1, swj2, swj3, swj4, bar1, bar2, bar3); }
};

TEST_F(ExportTest, FourBarFileHoldsJointsBarsConnectionsAndShapes) {
    buildFourBar();
    const SymbolManager::ModelExport result = doc.exportMechanism("fourbar.zvkm", 0, false);
    ASSERT_TRUE(result.written);
    EXPECT_EQ(result.notSaved, "");
    expectSchemaValid("fourbar.zvkm");

    std::unique_ptr<Mechanism> model = readBack("fourbar.zvkm");
    TrackedRef<CS::ComponentSpace> space = spaceOf(*model);
    ASSERT_TRUE(space);
    for (const char* name : {"swj1", "swj2", "swj3", "swj4"}) {
        TrackedRef<CS::Coupling> joint = space->getCoupling(name);
        ASSERT_TRUE(joint) << name;
        EXPECT_EQ(joint->getKind(), CS::SwivelJointKind);
        const bool ground = std::string(name) == "swj1" || std::string(name) == "swj2";
        EXPECT_EQ(joint->isFixed(), ground) << name;
        EXPECT_EQ(joint->getPointRef()->isFixed(), ground) << name;
    }
    TrackedRef<CS::Element> coupler = space->getElement("bar2");
    ASSERT_TRUE(coupler);
    EXPECT_EQ(coupler->getKind(), CS::BarKind);
    EXPECT_DOUBLE_EQ(coupler->getPt2()->getPositionRef()->getX(), 1.0);
    EXPECT_DOUBLE_EQ(coupler->getMainParam()->getScalarRef()->getValue(), 1.0);
    for (const char* name : {"bar1", "bar3"}) EXPECT_TRUE(space->getElement(name)) << name;

    const std::multiset<std::string> expected = {
        "PointConnection bar1.pt1 swj1.pt", "PointConnection bar3.pt2 swj2.pt",
        "PointConnection bar1.pt2 swj3.pt", "PointConnection bar2.pt1 swj3.pt",
        "PointConnection bar2.pt2 swj4.pt", "PointConnection bar3.pt1 swj4.pt"};
    EXPECT_EQ(connections(*space), expected);
    EXPECT_EQ(shapeIds(*model), (std::set<std::string>{"SwivelJoint.2D.fixed", "SwivelJoint.2D.normal",
                                                       "Bar.2D.normal", "Point.2D.normal"}));

    // The document keeps its file name and an exchange model without the export's parts.
    EXPECT_EQ(doc.currentFileName(), "");
    EXPECT_FALSE(spaceOf(*doc.exchangeModel()));
    EXPECT_FALSE(doc.exchangeModel()->hasShapeManager());
}

// No shape section is written without shapes: an empty one could not be read back.
TEST_F(ExportTest, EmptyDrawingReadsBack) {
    ASSERT_TRUE(doc.exportMechanism("empty.zvkm", 0, false).written);
    expectSchemaValid("empty.zvkm");
    std::unique_ptr<Mechanism> model = readBack("empty.zvkm");
    EXPECT_TRUE(spaceOf(*model));
    EXPECT_FALSE(model->hasShapeManager());
}

TEST_F(ExportTest, ActionNineWritesTheTestModelAndKeepsTheFileName) {
    buildFourBar();
    doc.doAction(AC_writeTestModel);
    EXPECT_TRUE(fileExists("test.zvkm"));
    expectSchemaValid("test.zvkm");
    EXPECT_EQ(doc.currentFileName(), "");
}

// A write that cannot happen is reported, leaves no file and does not stop the next write.
TEST_F(ExportTest, FailedWriteIsReportedAndLeavesNoFile) {
    buildFourBar();
    for (const std::string file : {"missing/model.zvkm", "/proc/kelo-model.zvkm"}) {
        EXPECT_FALSE(doc.exportMechanism(file, 0, false).written) << file;
        EXPECT_FALSE(fileExists(file)) << file;
    }
    EXPECT_TRUE(doc.exportMechanism("model.zvkm", 0, false).written);
    EXPECT_TRUE(fileExists("model.zvkm"));
}

TEST_F(ExportTest, ElementsTheFileCannotHoldAreNamedInOneMessage) {
    buildFourBar();
    doc.createPoint(3.0, 3.0, 0, "loosePoint", nullptr);
    doc.createCircle(4.0, 0.0, 0.5, 0, "circle1", nullptr);
    doc.createParam(2.5, 0, "param1", nullptr);
    SlidingJoint* slider = doc.createSlidingJoint(0.5, 1.0, 0.0, bar2, 0, 0, "slider1", nullptr);
    ASSERT_NE(slider, nullptr);
    slider->setLocked(1);

    const SymbolManager::ModelExport result = doc.exportMechanism("model.zvkm", 0, false);
    ASSERT_TRUE(result.written);
    // Neither saved elements nor the parts of elements are named.
    EXPECT_EQ(result.notSaved,
              "The model file cannot hold these elements; they were not saved: loosePoint, circle1, param1.\n"
              "These sliding joints were saved without their locked distance: slider1.");

    // The locked slider is in the file all the same, on its bar.
    expectSchemaValid("model.zvkm");
    std::unique_ptr<Mechanism> model = readBack("model.zvkm");
    TrackedRef<CS::ComponentSpace> space = spaceOf(*model);
    ASSERT_TRUE(space);
    ASSERT_TRUE(space->getCoupling("slider1"));
    EXPECT_EQ(connections(*space).count("LineConnection bar2.axis slider1.axis"), 1u);
}

// The document's own shapes (an opened file's) survive exports, and a template file lends its
// shapes but nothing else.
TEST_F(ExportTest, DocumentShapesSurviveExportsAndTemplatesLendOnlyShapes) {
    {
        SymbolManager maker;
        SwivelJoint *a, *b, *c, *d;
        SimpleBar *e, *f, *g;
        maker.buildFourBar(a, b, c, d, e, f, g);
        maker.exchangeModel()->obtainShapeManager()->createShape("swj4.2D.normal", 0.5);
        ASSERT_TRUE(maker.exportMechanism("templates.zvkm", 0, false).written);
    }
    buildFourBar();
    doc.exchangeModel()->obtainShapeManager()->createShape("swj3.2D.normal", 0.5);
    doc.exchangeModel()->obtainShapeManager()->createShape("unused.2D.normal", 0.5);
    const std::set<std::string> documentShapes = shapeIds(*doc.exchangeModel());

    for (const std::string file : {"first.zvkm", "second.zvkm"}) {
        ASSERT_TRUE(doc.exportMechanism(file, 0, false).written) << file;
        EXPECT_EQ(shapeIds(*doc.exchangeModel()), documentShapes) << file;
        EXPECT_FALSE(spaceOf(*doc.exchangeModel())) << file;
        std::unique_ptr<Mechanism> model = readBack(file);
        const std::set<std::string> written = shapeIds(*model);
        EXPECT_EQ(written.count("swj3.2D.normal"), 1u) << file;
        EXPECT_EQ(written.count("swj4.2D.normal"), 1u) << file;
        EXPECT_EQ(written.count("unused.2D.normal"), 0u) << file;
        ASSERT_TRUE(spaceOf(*model)) << file;
        EXPECT_FALSE(model->getComponentSpaceManager()->getComponentSpaceByNumber(2)) << file;
        EXPECT_FALSE(model->hasAnimationManager()) << file;
    }
}

// Angles are radians in the drawing and in the file: a wheel's reference direction is written
// as it stands.
TEST_F(ExportTest, WheelKeepsItsReferenceDirection) {
    const double angle = 0.7;
    Wheel* wheel = doc.createWheel(1.0, 2.0, 0.5, angle, 0, "wheel1", nullptr);
    ASSERT_NE(wheel, nullptr);
    ASSERT_TRUE(doc.exportMechanism("wheel.zvkm", 0, false).written);
    expectSchemaValid("wheel.zvkm");

    std::unique_ptr<Mechanism> model = readBack("wheel.zvkm");
    TrackedRef<CS::ComponentSpace> space = spaceOf(*model);
    ASSERT_TRUE(space);
    TrackedRef<CS::Element> written = space->getElement("wheel1");
    ASSERT_TRUE(written);
    EXPECT_EQ(written->getKind(), CS::WheelKind);
    EXPECT_DOUBLE_EQ(written->getLine()->getDirectionRef()->getScalarRef()->getValue(), angle);
    EXPECT_DOUBLE_EQ(written->getMainParam()->getScalarRef()->getValue(), 0.5);
}

// The wheel-contact and gear-rack linkages: wheels, their rim points and contacts all fit.
TEST_F(ExportTest, WheelLinkagesAreSavedWhole) {
    struct Case {
        const char* file;
        void (*build)(SymbolManager&);
        const char* contact;
    };
    const Case cases[] = {
        {"wheels.zvkm", [](SymbolManager& d) { d.wheelConnectionTest(); },
         "WheelConnection Wheel1 Wheel2"},
        {"rack.zvkm", [](SymbolManager& d) { d.gearRackConnectionTest(); },
         "GearRackConnection Wheel1 sBar1"},
    };
    for (const Case& c : cases) {
        SymbolManager d;
        c.build(d);
        const SymbolManager::ModelExport result = d.exportMechanism(c.file, 0, false);
        ASSERT_TRUE(result.written) << c.file;
        EXPECT_EQ(result.notSaved, "") << c.file;
        expectSchemaValid(c.file);
        std::unique_ptr<Mechanism> model = readBack(c.file);
        TrackedRef<CS::ComponentSpace> space = spaceOf(*model);
        ASSERT_TRUE(space) << c.file;
        EXPECT_EQ(connections(*space).count(c.contact), 1u) << c.file;
        // The rim point of the first wheel is a further point of the model wheel.
        RefList<CS::ElementPoint> points;
        space->getElement("Wheel1")->getPoints(points);
        EXPECT_EQ(points.size(), 2u) << c.file;
    }
}

// The three export modes with an animation record whose key frame 0 moves swj3 and bar2's first
// end and stretches bar2.
TEST_F(ExportTest, ExportModesTreatTheAnimationRecords) {
    struct Case {
        int mode;
        bool animationsWritten;
        double x, y, length;   // what the file holds for swj3's point and bar2
    };
    const Case cases[] = {{0, true, 0.0, 1.0, 1.0}, {1, false, 0.0, 1.0, 1.0}, {2, true, 0.2, 0.9, 1.5}};
    for (const Case& c : cases) {
        SymbolManager d;
        SwivelJoint *a, *b, *joint, *e;
        SimpleBar *f, *coupler, *h;
        d.buildFourBar(a, b, joint, e, f, coupler, h);
        TrackedRef<VARNSDK::ANIMATIONS::Frame> frame =
            d.exchangeModel()->obtainAnimationManager()->addAnimation("anim1", 1.0f, 0.0f)->addFrame();
        frame->addPosition("swj3.pt", 0.2f, 0.9f);
        frame->addPosition("bar2.pt1", 0.2f, 0.9f);
        frame->addScalar("bar2.length", 1.5f);

        const std::string file = "mode" + std::to_string(c.mode) + ".zvkm";
        ASSERT_TRUE(d.exportMechanism(file, c.mode, false).written) << file;
        expectSchemaValid(file);
        EXPECT_EQ(d.exchangeModel()->hasAnimationManager(), c.animationsWritten) << file;
        EXPECT_DOUBLE_EQ(joint->x(), 0.0) << file;   // the drawing stays where it was

        std::unique_ptr<Mechanism> model = readBack(file);
        EXPECT_EQ(model->hasAnimationManager(), c.animationsWritten) << file;
        TrackedRef<CS::ComponentSpace> space = spaceOf(*model);
        ASSERT_TRUE(space) << file;
        TrackedRef<CS::Position> jointAt = space->getCoupling("swj3")->getPointRef()->getPositionRef();
        EXPECT_FLOAT_EQ(float(jointAt->getX()), float(c.x)) << file;
        EXPECT_FLOAT_EQ(float(jointAt->getY()), float(c.y)) << file;
        TrackedRef<CS::Element> bar = space->getElement("bar2");
        EXPECT_FLOAT_EQ(float(bar->getPt1()->getPositionRef()->getX()), float(c.x)) << file;
        EXPECT_FLOAT_EQ(float(bar->getMainParam()->getScalarRef()->getValue()), float(c.length)) << file;
    }
}

}  // namespace
