// tests/elements/RigidShapeTest.cpp
//
// Corner polygons and rigid shapes: their command lines and attributes, their drawings, the
// rigid shape following its parent through the solver, the edit round trip through free corner
// points, and deletions in every order (the ASan build checks that nothing dangles).
#include "elements/PureShape.h"
#include "elements/RigidShape.h"

#include "drawing/AttributeList.h"
#include "drawing/RecordingDrawAssistant.h"
#include "elements/SimpleBar.h"
#include "elements/SimpleShape.h"
#include "elements/SymbolPoint.h"
#include "network/transfer/CSTO_simple.h"
#include "planar/cs_virtInterface2d.h"
#include "support/WrittenText.h"
#include "symbols/SymbolManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using kelo::test::RecordingDrawAssistant;
using kelo::test::writtenBy;

namespace {

// Tolerance for positions that went through the solver or through a change of frame and back.
constexpr double kTol = 1e-6;

class RigidShapeTest : public ::testing::Test {
protected:
    // Declared before the manager and therefore destroyed after it, so the elements still have
    // their drawing layer while the manager is being destroyed.
    RecordingDrawAssistant da;
    SymbolManager doc;

    void SetUp() override { doc.setDrawAssistant(&da); }

    // The answer of writeCommand is optional; pass a pointer where the test has to tell a refusal
    // from an empty line.
    std::string lineOf(PrincipleElement* e, bool* answer = nullptr) {
        return kelo::test::commandLineOf(e, answer);
    }

    // Moves a free point through the solver's change protocol.
    void drag(SymbolPoint* p, double x, double y) {
        cs_virtInterface2d* s = doc.solver();
        CSTO2_simplePoint target(x, y);
        // The change has to be opened before chgPoint and closed with stopChg on the same point. A
        // failed assertion here leaves only this helper, not the test that called it.
        ASSERT_NE(s->initChg(static_cast<CSTO2_point*>(p), 1), 0);
        s->chgPoint(p, &target);
        s->stopChg(static_cast<CSTO2_point*>(p));
    }

    // The world positions of the edit shape's corners.
    static std::vector<std::pair<double, double>> cornerPositions(const PureShape* shape) {
        std::vector<PureShapeData> corners;
        shape->corners(corners);
        std::vector<std::pair<double, double>> out;
        // The records refer to the live points, so the coordinates are copied out; later moves do
        // not alter the returned list.
        for (const PureShapeData& c : corners) out.emplace_back(c.point->x(), c.point->y());
        return out;
    }
};

// ---- corner polygons ----

TEST_F(RigidShapeTest, ContourIsWrittenAsTheContourCommandsOnceItsPointsAre) {
    auto* a = new SymbolPoint(0, 0, "A", nullptr, &doc, nullptr);
    auto* b = new SymbolPoint(1, 0, "B", nullptr, &doc, nullptr);
    auto* c = new SymbolPoint(1, 1, "C", nullptr, &doc, nullptr);
    PureShape* shape = doc.createPureShape("c", nullptr);
    shape->addCorner(a, 0, 0, false);
    // Only B is added with nonzero values and true, and only its corner line carries two numbers
    // after the name.
    shape->addCorner(b, 0.5, 2, true);
    shape->addCorner(c, 0, 0, false);

    // Preset to true, so that the false below must come from the refused write.
    bool ok = true;
    EXPECT_EQ(lineOf(shape, &ok), "");
    EXPECT_FALSE(ok);   // the corner lines would name unknown points

    for (SymbolPoint* p : {a, b, c}) p->setWritten(1);
    EXPECT_EQ(lineOf(shape, &ok),
              "DefineContour c\nContourCornerFrom_Pt A\nContourCornerFrom_Pt B 0.500000 2.000000\n"
              "ContourCornerFrom_Pt C\n");
    EXPECT_TRUE(ok);
    // Closing adds only the final CloseContour line; the corner lines stay as they were.
    EXPECT_TRUE(doc.closeContour());
    EXPECT_EQ(lineOf(shape),
              "DefineContour c\nContourCornerFrom_Pt A\nContourCornerFrom_Pt B 0.500000 2.000000\n"
              "ContourCornerFrom_Pt C\nCloseContour\n");

    // A corner record written on its own gives the coordinates of its point, not the name. Without
    // a point it writes nothing and answers false.
    PureShapeData corner;
    corner.point = b;
    EXPECT_EQ(writtenBy([&](FILE* f) { EXPECT_TRUE(corner.writeText(f)); }),
              "PSCorner 1.000000 0.000000\n");
    corner.point = nullptr;
    EXPECT_EQ(writtenBy([&](FILE* f) { EXPECT_FALSE(corner.writeText(f)); }), "");
}

TEST_F(RigidShapeTest, OpenContourIsNamedAutomaticallyAndClosedOnce) {
    PureShape* shape = doc.createPureShape(nullptr, nullptr);
    // rfind with position 0 can match only at the start, so this tests the prefix and leaves the
    // rest of the automatic name open.
    EXPECT_EQ(shape->ownName().rfind("shape", 0), 0u) << shape->ownName();
    EXPECT_EQ(doc.openPureShape(), shape);
    // The manager remembers one open contour. Closing it also clears openPureShape(), so a second
    // closeContour() has nothing to close and answers false.
    EXPECT_TRUE(doc.closeContour());
    EXPECT_TRUE(shape->isClosed());
    EXPECT_EQ(doc.openPureShape(), nullptr);
    EXPECT_FALSE(doc.closeContour());
}

// An open contour is a polyline; a closed one draws the segment last to first before the rest.
TEST_F(RigidShapeTest, ContourDrawsItsSegments) {
    struct Case {
        int corners;
        bool closed;
        std::vector<std::string> lines;
    };
    // A closed contour of one corner draws nothing, and one of two corners draws its segment
    // twice, once in each direction.
    const Case cases[] = {
        {1, true, {}},
        {2, true, {"drawLine(1, 0, 0, 0, 2)", "drawLine(0, 0, 1, 0, 2)"}},
        {3, false, {"drawLine(0, 0, 1, 0, 2)", "drawLine(1, 0, 1, 1, 2)"}},
        {3, true, {"drawLine(1, 1, 0, 0, 2)", "drawLine(0, 0, 1, 0, 2)", "drawLine(1, 0, 1, 1, 2)"}},
    };
    const double xy[3][2] = {{0, 0}, {1, 0}, {1, 1}};
    for (const Case& c : cases) {
        // Each case gets its own log and manager, so no lines carry over. The log is declared
        // first because it has to outlive the manager.
        RecordingDrawAssistant local;
        SymbolManager owner;
        owner.setDrawAssistant(&local);
        PureShape* shape = owner.createPureShape("s", nullptr);
        for (int i = 0; i < c.corners; ++i)
            shape->addCorner(new SymbolPoint(xy[i][0], xy[i][1], nullptr, &owner, nullptr), 0, 0,
                             false);
        if (c.closed) shape->close();
        shape->draw();
        // Only drawLine calls are compared, so whatever else the drawing records does not matter
        // here.
        EXPECT_EQ(local.linesOf("drawLine"), c.lines) << c.corners << " " << c.closed;
    }
}

TEST_F(RigidShapeTest, ContourGoesWithItsLastCornerPoint) {
    auto* a = new SymbolPoint(0, 0, "A", nullptr, &doc, nullptr);
    auto* b = new SymbolPoint(2, 0, "B", nullptr, &doc, nullptr);
    PureShape* shape = doc.createPureShape("c", nullptr);
    shape->addCorner(a, 0, 0, false);
    shape->addCorner(b, 0, 0, false);
    // A is used for the first and the last corner, so removing it must drop two records in one go.
    shape->addCorner(a, 0, 0, false);

    doc.removeElement(a);   // both of its corners go
    // Has to stop the test on failure: the lines below use the shape, which would be a dangling
    // pointer if it had gone with A.
    ASSERT_TRUE(doc.isRegistered(shape));
    EXPECT_EQ(shape->cornerCount(), 1);
    // With one corner left, the shape reports the x of B and is no longer hit where A was.
    EXPECT_DOUBLE_EQ(shape->x(), 2.0);
    EXPECT_TRUE(shape->hitTest(2, 0));
    EXPECT_FALSE(shape->hitTest(0, 0));

    doc.removeElement(b);
    // Without corners the contour is deleted too. The pointer is only looked up here and must not
    // be dereferenced any more.
    EXPECT_FALSE(doc.isRegistered(shape));
}

TEST_F(RigidShapeTest, ContourShowsAndHidesItsCornerPoints) {
    auto* a = new SymbolPoint(0, 0, "A", nullptr, &doc, nullptr);
    auto* b = new SymbolPoint(1, 0, "B", nullptr, &doc, nullptr);
    PureShape* shape = doc.createPureShape("c", nullptr);
    shape->addCorner(a, 0, 0, false);
    shape->addCorner(b, 0, 0, false);
    // Hiding B first makes the two points differ, so the call below shows whether they are brought
    // into line or each merely flipped.
    b->setVisibility(1, false);

    shape->showHide(0);   // the first point is shown: all are hidden
    EXPECT_TRUE(a->isHidden() && b->isHidden());
    shape->showHide(0);
    EXPECT_FALSE(a->isHidden() || b->isHidden());
    // The argument 2 hides both points and 1 shows them, while 0 above switches according to the
    // first point.
    shape->showHide(2);
    EXPECT_TRUE(a->isHidden() && b->isHidden());
    shape->showHide(1);
    EXPECT_FALSE(a->isHidden() || b->isHidden());
}

// ---- rigid shapes ----

TEST_F(RigidShapeTest, RigidShapeIsWrittenAfterItsParentWithItsAttributes) {
    // A rigid shape without a parent has no frame to be defined in, so it must refuse to write its
    // line even though it has a vertex.
    auto* orphan = new RigidShape("o", &doc, nullptr);
    orphan->addVertex(1, 1);
    bool ok = true;
    EXPECT_EQ(lineOf(orphan, &ok), "");
    EXPECT_FALSE(ok);

    auto* bar = new SimpleBar(0, 0, 2, 0, "b", &doc, nullptr);
    auto* shape = new RigidShape("rs", &doc, bar);
    shape->addVertex(0, 0);
    shape->addVertex(1.5, -0.25);
    EXPECT_EQ(lineOf(shape, &ok), "");   // the parent is not written yet
    EXPECT_FALSE(ok);

    shape->setInnerColor(3);
    shape->setLineWidthInPixel(2);
    const std::string text = writtenBy([&](FILE* f) { doc.writeModelText(f); });
    const std::size_t define = text.find(
        "DefineRigidShape rs b\nAddVertexToRigidShape 0.000000 0.000000\n"
        "AddVertexToRigidShape 1.500000 -0.250000\nCloseRigidShape\n");
    ASSERT_NE(define, std::string::npos) << text;
    // The parent has to be defined first, because the DefineRigidShape line names it. If the bar
    // were missing from the text, find would return npos and this check would fail as well.
    EXPECT_LT(text.find("Bar b"), define) << text;
    EXPECT_NE(text.find("SetAttributes rs InnerColor 3 LineWidth 2\n"), std::string::npos) << text;
    // The colour was not set yet, so there must be no Color line; InnerColor and LineWidth share a
    // line of their own.
    EXPECT_EQ(text.find("SetAttributes rs Color"), std::string::npos) << text;
    // The orphan is never defined, so no line may name it.
    EXPECT_EQ(text.find(" o "), std::string::npos) << text;

    // Once set, the colour follows on a second SetAttributes line, after the one with the inner
    // colour and the width.
    shape->setColor(5);
    const std::string coloured = writtenBy([&](FILE* f) { doc.writeModelText(f); });
    EXPECT_NE(coloured.find("SetAttributes rs InnerColor 3 LineWidth 2\nSetAttributes rs Color 5\n"),
              std::string::npos)
        << coloured;
}

TEST_F(RigidShapeTest, RigidShapeReadsItsAttributes) {
    struct Case {
        std::vector<std::string> words;
        bool ok;
        int inner, width, colour;
    };
    // The second case has an unknown word with no value: it is skipped alone, so "LineWidth" right
    // after it is still read, and the negative width is stored as given. The two failing cases
    // leave the defaults: inner colour 0, width 1, colour 0.
    const Case cases[] = {
        {{"rs", "InnerColor", "3", "LineWidth", "2"}, true, 3, 2, 0},
        {{"rs", "Color", "4", "Unknown", "LineWidth", "-3"}, true, 0, -3, 4},
        {{"rs", "InnerColor", "9"}, false, 0, 1, 0},   // no such colour: not stored
        {{"rs", "LineWidth"}, false, 0, 1, 0},         // the value is missing
    };
    for (const Case& c : cases) {
        // A new shape for each case keeps the values of one from showing up in the next.
        RigidShape shape("rs", nullptr, nullptr);
        AttributeList list(c.words);
        EXPECT_EQ(shape.readAttributes(list), c.ok) << c.words[1];
        EXPECT_EQ(shape.innerColor(), c.inner) << c.words[1];
        EXPECT_EQ(shape.lineWidthInPixel(), c.width) << c.words[1];
        EXPECT_EQ(shape.color(false), c.colour) << c.words[1];
    }
}

// The polygon is drawn in the parent's frame; the line width it sets is given back.
TEST_F(RigidShapeTest, RigidShapeDrawsItsPolygonInTheParentFrame) {
    struct Case {
        int inner, width;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {3, 2,
         {"setLineWidthInPixel(2)", "setFGColor(2)", "drawPolygon(3, 3: 1 0; 1 1; 0 0)",
          "setLineWidthInPixel(1)"}},
        {0, 0, {"setFGColor(2)", "drawPolygon(3, 0: 1 0; 1 1; 0 0)"}},
    };
    for (const Case& c : cases) {
        RecordingDrawAssistant local;
        SymbolManager owner;
        owner.setDrawAssistant(&local);
        // A local point (x, y) lands at (1 - y, x) in this frame, so the vertices (0, 0), (1, 0)
        // and (0, 1) are drawn at (1, 0), (1, 1) and (0, 0).
        auto* bar = new SimpleBar(1, 0, 1, 1, "b", &owner, nullptr);   // at (1, 0), turned 90°
        auto* shape = new RigidShape("rs", &owner, bar);
        for (const auto& v : {std::make_pair(0.0, 0.0), {1.0, 0.0}, {0.0, 1.0}})
            shape->addVertex(v.first, v.second);
        shape->setInnerColor(c.inner);
        shape->setLineWidthInPixel(c.width);
        // The whole log is compared below, so everything recorded while the elements were set up
        // has to be dropped first.
        local.clearLog();
        shape->draw();
        // The order counts: the width is set before the polygon and put back to 1 after it. With
        // width 0 the drawing layer's width is not touched at all.
        EXPECT_EQ(local.lines(), c.lines) << c.inner;
        EXPECT_EQ(local.getLineWidthInPixel(), 1);
    }
}

TEST_F(RigidShapeTest, RigidShapeIsHitNearAVertexOnly) {
    auto* bar = new SimpleBar(0, 0, 10, 0, "b", &doc, nullptr);
    auto* shape = new RigidShape("rs", &doc, bar);
    for (const auto& v : {std::make_pair(0.0, 0.0), {10.0, 0.0}, {10.0, 10.0}, {0.0, 10.0}})
        shape->addVertex(v.first, v.second);
    // The probes are placed in multiples of the shape's own tolerance, so the test holds whatever
    // that tolerance is, as long as it stays well below the 5 units from a vertex to the middle of
    // an edge.
    const double tol = shape->pickTolerance();
    ASSERT_GT(tol, 0.0);
    EXPECT_TRUE(shape->hitTest(10 + tol / 2, 10));
    EXPECT_FALSE(shape->hitTest(10 + 1.5 * tol, 10));
    EXPECT_FALSE(shape->hitTest(5, 5));           // the inside
    EXPECT_FALSE(shape->hitTest(5, 0));           // an edge

    // Without a parent the vertices have no world position, so even a probe at exactly the vertex
    // coordinates must miss.
    RigidShape orphan("o", nullptr, nullptr);
    orphan.addVertex(0, 0);
    EXPECT_FALSE(orphan.hitTest(0, 0));
}

// The solver turns the bar about its fixed end; the outline turns with it.
TEST_F(RigidShapeTest, RigidShapeFollowsItsParentThroughTheSolver) {
    auto* bar = new SimpleBar(0, 0, 1, 0, "b", &doc, nullptr);
    // With this end held and the bar's length kept, dragging the other end to (0, 1) can only turn
    // the bar by 90 degrees.
    bar->firstPoint()->setFixed(1);
    auto* shape = new RigidShape("rs", &doc, bar);
    shape->addVertex(1, 0.5);
    shape->addVertex(0, 0.5);
    shape->addVertex(0, 0);

    drag(bar->secondPoint(), 0, 1);
    // Checked first, because the expected outline holds only for this angle: the vertex (1, 0.5)
    // turns to (-0.5, 1).
    ASSERT_NEAR(bar->angle(), M_PI / 2, kTol);
    da.clearLog();
    shape->draw();
    EXPECT_EQ(da.linesOf("drawPolygon"),
              std::vector<std::string>{"drawPolygon(3, 0: -0.5 1; -0.5 0; 0 0)"});
    EXPECT_TRUE(shape->hitTest(-0.5, 1));

    // A point as parent: the outline moves with it, unturned.
    auto* p = new SymbolPoint(0, 0, "p", nullptr, &doc, nullptr);
    auto* onPoint = new RigidShape("rp", &doc, p);
    onPoint->addVertex(1, 0);
    drag(p, 2, 3);
    // The vertex (1, 0) now lies at (2, 3) + (1, 0) = (3, 3), and its old place must no longer be
    // hit.
    EXPECT_TRUE(onPoint->hitTest(3, 3));
    EXPECT_FALSE(onPoint->hitTest(1, 0));
}

TEST_F(RigidShapeTest, CopiesTheContourOfASimpleShapeIntoTheParentFrame) {
    auto* bar = new SimpleBar(1, 0, 1, 1, "b", &doc, nullptr);   // at (1, 0), turned 90°
    auto* shape = new RigidShape("rs", &doc, bar);
    // This vertex has to disappear: setFromShape replaces the outline rather than adding to it, so
    // two vertices are expected below and not three.
    shape->addVertex(9, 9);
    auto* contour = new SimpleShape(1, 1, &doc, nullptr);
    contour->addBar(new SimpleBar(1, 1, 3, 1, &doc, contour), false);
    contour->addBar(new SimpleBar(3, 1, 1, 2, &doc, contour), false);

    shape->setFromShape(contour);
    std::vector<std::pair<double, double>> local;
    for (auto it = shape->verticesBegin(); it != shape->verticesEnd(); ++it)
        local.emplace_back(it->x, it->y);
    // Newest link first: its start (3, 1), then (1, 1); turned by -90° about (1, 0).
    ASSERT_EQ(local.size(), 2u);
    // Relative to the bar's start (1, 0), the point (3, 1) is (2, 1). Turning (x, y) by -90
    // degrees gives (y, -x), here (1, -2).
    EXPECT_NEAR(local[0].first, 1, kTol);
    EXPECT_NEAR(local[0].second, -2, kTol);
    EXPECT_NEAR(local[1].first, 1, kTol);
    EXPECT_NEAR(local[1].second, 0, kTol);
}

// ---- editing ----

// The parent at (1, 0) turned by 90°: the vertex (1, 0) lies at (1, 1); moved to (1, 2) it
// comes back as (2, 0).
TEST_F(RigidShapeTest, EditRoundTripStoresCornersInTheParentFrame) {
    auto* bar = new SimpleBar(1, 0, 1, 1, "b", &doc, nullptr);
    auto* shape = new RigidShape("rs", &doc, bar);
    shape->addVertex(1, 0);
    shape->addVertex(0, 1);
    shape->addVertex(-1, 0);

    // Builds a closed contour with free corner points at the world positions of the vertices. The
    // vertices themselves change only when endEdit succeeds.
    shape->beginEdit();
    PureShape* edit = shape->editShape();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->ownName(), "edit:rs");
    EXPECT_TRUE(edit->isClosed());
    // The edit contour must not remain the manager's open one, or a later closeContour() would act
    // on it.
    EXPECT_EQ(doc.openPureShape(), nullptr);
    const auto corners = cornerPositions(edit);
    ASSERT_EQ(corners.size(), 3u);
    // From the frame at (1, 0): (1, 0) goes to (1, 1), (0, 1) to (0, 0) and (-1, 0) to (1, -1).
    const double expected[3][2] = {{1, 1}, {0, 0}, {1, -1}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(corners[i].first, expected[i][0], kTol) << i;
        EXPECT_NEAR(corners[i].second, expected[i][1], kTol) << i;
    }
    shape->beginEdit();   // a second call leaves the edit as it is
    EXPECT_EQ(shape->editShape(), edit);

    std::vector<PureShapeData> records;
    edit->corners(records);
    // The names are copied now because endEdit deletes the points; afterwards the records hold
    // dangling pointers.
    std::vector<std::string> pointNames;
    for (const PureShapeData& c : records) pointNames.push_back(c.point->ownName());
    records[0].point->setXY(1, 2, 0);

    // Takes the corners back into the parent's frame in their old order, then deletes the edit
    // shape and its points.
    ASSERT_TRUE(shape->endEdit());
    EXPECT_EQ(shape->editShape(), nullptr);
    EXPECT_EQ(doc.findElement("edit:rs"), nullptr);
    for (const std::string& n : pointNames) EXPECT_EQ(doc.findElement(n.c_str()), nullptr) << n;
    const RigidShape::Vertices& v = shape->vertices();
    ASSERT_EQ(v.size(), 3u);
    // Only the first corner was moved; the other two must come back unchanged from the round trip.
    const double back[3][2] = {{2, 0}, {0, 1}, {-1, 0}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(v[i].x, back[i][0], kTol) << i;
        EXPECT_NEAR(v[i].y, back[i][1], kTol) << i;
    }
    EXPECT_FALSE(shape->endEdit());   // no edit under way
}

TEST_F(RigidShapeTest, EndEditRefusesFewerThanThreeCorners) {
    auto* bar = new SimpleBar(0, 0, 1, 0, "b", &doc, nullptr);
    auto* shape = new RigidShape("rs", &doc, bar);
    shape->addVertex(1, 0);
    shape->addVertex(0, 1);
    shape->beginEdit();
    PureShape* edit = shape->editShape();
    ASSERT_NE(edit, nullptr);
    // Two corners do not make a polygon, so the edit is refused but not abandoned: the edit shape
    // stays registered and the vertices keep their old values.
    EXPECT_FALSE(shape->endEdit());
    EXPECT_EQ(shape->editShape(), edit);
    EXPECT_TRUE(doc.isRegistered(edit));
    EXPECT_EQ(shape->vertices().size(), 2u);
}

// Deleting every corner point takes the edit shape along; the rigid shape must forget it.
TEST_F(RigidShapeTest, EditShapeDeletedUnderTheRigidShapeIsForgotten) {
    auto* bar = new SimpleBar(0, 0, 1, 0, "b", &doc, nullptr);
    auto* shape = new RigidShape("rs", &doc, bar);
    for (const auto& v : {std::make_pair(0.0, 0.0), {1.0, 0.0}, {0.0, 1.0}})
        shape->addVertex(v.first, v.second);
    shape->beginEdit();
    // The records are a copy of their own. Removing a point also removes its corner from the edit
    // shape, so looping over the shape's own corners would change the list under the loop.
    std::vector<PureShapeData> records;
    shape->editShape()->corners(records);
    for (const PureShapeData& c : records) doc.removeElement(c.point);

    EXPECT_EQ(doc.findElement("edit:rs"), nullptr);
    // The pointer must be cleared when the edit shape goes; otherwise endEdit below would work on
    // a deleted object.
    EXPECT_EQ(shape->editShape(), nullptr);
    EXPECT_FALSE(shape->endEdit());
    // The deleted corners belonged to the edit only, so the stored outline still has its three
    // vertices.
    EXPECT_EQ(shape->vertices().size(), 3u);
    doc.removeElement(shape);
    EXPECT_TRUE(doc.isRegistered(bar));
}

// The parent going takes the rigid shape and its edit shape along; the free corner points stay.
TEST_F(RigidShapeTest, DeletingTheParentDuringAnEditDeletesShapeAndEditShape) {
    auto* bar = new SimpleBar(0, 0, 1, 0, "b", &doc, nullptr);
    auto* shape = new RigidShape("rs", &doc, bar);
    for (const auto& v : {std::make_pair(0.0, 0.0), {1.0, 0.0}, {0.0, 1.0}})
        shape->addVertex(v.first, v.second);
    shape->beginEdit();
    // Collected before the parent goes, since the edit shape cannot be asked for its corners
    // afterwards.
    std::vector<PureShapeData> records;
    shape->editShape()->corners(records);

    doc.removeElement(bar);
    EXPECT_FALSE(doc.isRegistered(shape));
    EXPECT_EQ(doc.findElement("rs"), nullptr);
    EXPECT_EQ(doc.findElement("edit:rs"), nullptr);
    for (const PureShapeData& c : records) EXPECT_TRUE(doc.isRegistered(c.point));
    doc.redraw();   // nothing left that names a deleted element
}

TEST(RigidShapeWithoutOwner, EditsAndDeletesWithoutAnOwner) {
    // The parent is declared before the shape and so outlives it, which matters because no manager
    // tells the shape when its parent goes.
    SymbolPoint parent(1, 0, "p", nullptr, nullptr, nullptr);
    RigidShape shape("rs", nullptr, &parent);
    for (const auto& v : {std::make_pair(0.0, 0.0), {1.0, 0.0}, {0.0, 1.0}})
        shape.addVertex(v.first, v.second);
    shape.draw();   // no drawing layer: nothing
    // Without a manager the edit shape is not registered anywhere, so the rigid shape alone has to
    // keep track of it and of its corner points.
    shape.beginEdit();
    ASSERT_NE(shape.editShape(), nullptr);
    EXPECT_EQ(shape.editShape()->cornerCount(), 3);
    EXPECT_TRUE(shape.endEdit());
    EXPECT_EQ(shape.vertices().size(), 3u);
    // The vertex (1, 0) was placed at (2, 0) for the edit and must come back as 1 once the
    // parent's position is taken off again.
    EXPECT_NEAR(shape.vertices()[1].x, 1.0, kTol);

    shape.beginEdit();   // left open: the destructor deletes the edit shape and its points
}

}  // namespace
