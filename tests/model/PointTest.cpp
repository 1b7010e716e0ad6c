// tests/model/PointTest.cpp
//
// Points and the positions that hold their coordinates: a point makes and owns its position
// in the component space (its parent's parent), names it by "posRef", copies a position that
// another point already claimed, and is written as "Point" under "<owner id>.<id>".
#include "model/Point.h"

#include "model/Position.h"

#include "ComponentSpaceFixture.h"

#include <cmath>

using namespace VARNSDK;
using namespace VARNSDK::COMPONENTSPACES;
using kelo::test::ComponentSpaceFixture;
using kelo::test::PartOwner;

namespace {

// Drives points against a component space and watches the effect through the positions that space
// writes. Tests make a PartOwner in the space, construct points on it from values or from a Point
// element, then move, release or delete their positions. Points read from XML need readPositions
// first, since posRef is looked up among the positions of the space. The derived parameterized
// fixtures run tables of failing reads and of geometry with the same helpers. Read failures show
// in two places that are checked together: the message on stderr and xmlReadError.
class PointTest : public ComponentSpaceFixture {
protected:
    // A "Positions" list of the space as the file gives it: pos1 = (1, 2), pos2 = (3, 4).
    void readPositions() {
        DOMElement* positions = parseText("<Positions><Position id=\"pos1\" x=\"1\" y=\"2\"/>"
                                          "<Position id=\"pos2\" x=\"3\" y=\"4\"/></Positions>");
        ASSERT_NE(positions, nullptr);
        for (DOMElement* p = child(positions, "Position"); p; XMLHandler::nextSiblingElement("Position", p))
            space->createPositionFromXml(p, false);
    }

    // The ids of the positions the space writes, in order.
    std::string writtenPositionIds() {
        DOMElement* root = newOutputRoot();
        // A strict write into a fresh root, so each call shows the list as it is at that moment.
        // Every id is followed by a blank, and an empty list gives an empty string.
        EXPECT_EQ(space->writeXml(root, false), 0);
        std::string ids;
        for (DOMElement* p = child(child(child(root, "ComponentSpace"), "Positions"), "Position"); p;
             XMLHandler::nextSiblingElement("Position", p))
            ids += attribute(p, "id") + " ";
        return ids;
    }
};

}  // namespace

TEST_F(PointTest, MakesAndOwnsItsPositionInTheSpace) {
    PartOwner bar(spaceRef(), "bar1");
    TrackedRef<Position> at;
    {
        ElementPoint point(TrackedRef<MetaObject>(&bar), "pt1", 1, 1.5, -2);
        at = point.getPositionRef();
        ASSERT_TRUE(at);
        EXPECT_EQ(at->getX(), 1.5);
        EXPECT_EQ(at->getY(), -2);
        EXPECT_EQ(at->getId(), "pos1");
        EXPECT_EQ(at->getOwner().get(), &point);
        EXPECT_EQ(writtenPositionIds(), "pos1 ");
    }
    EXPECT_FALSE(at);
    EXPECT_EQ(writtenPositionIds(), "");
}

// Two points naming one position: the first takes it, the second a copy under the next number.
TEST_F(PointTest, SecondClaimOfAPositionMakesACopy) {
    readPositions();
    PartOwner coupling(spaceRef(), "swj1");
    DOMElement* element = parseText("<Point id=\"swj1.pt\" posRef=\"pos2\" fixed=\"true\"/>");
    CouplingPoint first(element, TrackedRef<MetaObject>(&coupling), 1);
    CouplingPoint second(element, TrackedRef<MetaObject>(&coupling), 1);
    ASSERT_EQ(xmlReadError, 0);
    EXPECT_EQ(first.getId(), "pt");
    EXPECT_TRUE(first.isFixed());
    EXPECT_EQ(first.getPositionRef()->getId(), "pos2");
    // pos1 and pos2 are taken by the list read before, so the copy gets pos3, with the coordinates
    // (3, 4) of pos2.
    EXPECT_EQ(second.getPositionRef()->getId(), "pos3");
    EXPECT_EQ(second.getPositionRef()->getX(), 3);
    EXPECT_EQ(second.getPositionRef()->getY(), 4);
    EXPECT_EQ(second.getPositionRef()->getOwner().get(), &second);
    EXPECT_EQ(writtenPositionIds(), "pos1 pos2 pos3 ");
}

namespace {

struct PointReadFailureCase {
    const char* name;
    const char* element;
    const char* message;
};
// GoogleTest finds this by argument lookup and prints the case by its name instead of dumping its
// bytes.
void PrintTo(const PointReadFailureCase& c, std::ostream* out) { *out << c.name; }

// Each element has one defect, with everything else in order, so a failure can have no other
// cause. Without an id the message has none to name; the other cases show the full id as read,
// swj1.pt.
const PointReadFailureCase kReadFailureCases[] = {
    {"no_id", "<Point posRef=\"pos1\" fixed=\"true\"/>", "An error occured while creating the Point from XML.\n"},
    {"no_pos_ref", "<Point id=\"swj1.pt\" fixed=\"true\"/>",
     "An error occured while creating the Point swj1.pt from XML.\n"},
    {"unknown_position", "<Point id=\"swj1.pt\" posRef=\"pos7\" fixed=\"true\"/>",
     "An error occured while creating the Point swj1.pt from XML.\n"},
    // Coupling and element points are always read strictly.
    {"no_fixed", "<Point id=\"swj1.pt\" posRef=\"pos1\"/>",
     "An error occured while creating the Point swj1.pt from XML.\n"},
};

class PointReadFailureTest : public PointTest, public ::testing::WithParamInterface<PointReadFailureCase> {};

}  // namespace

TEST_P(PointReadFailureTest, FailsWithTheConstructionMessage) {
    readPositions();
    PartOwner coupling(spaceRef(), "swj1");
    DOMElement* element = parseText(GetParam().element);
    testing::internal::CaptureStderr();
    // The constructor does not throw on bad XML: it reports on stderr and raises xmlReadError, so
    // the object exists even after a failure.
    CouplingPoint point(element, TrackedRef<MetaObject>(&coupling), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), GetParam().message);
    EXPECT_EQ(xmlReadError, 1);
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, PointReadFailureTest, ::testing::ValuesIn(kReadFailureCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PointTest, WrittenAsPointUnderTheOwnersId) {
    PartOwner coupling(spaceRef(), "swj1");
    CouplingPoint point(TrackedRef<MetaObject>(&coupling), "pt", 1, 3, 4);
    DOMElement* root = newOutputRoot();
    ASSERT_EQ(point.writeXml(root, false), 0);
    DOMElement* written = child(root, "Point");
    EXPECT_EQ(attribute(written, "id"), "swj1.pt");
    EXPECT_EQ(attribute(written, "posRef"), "pos1");
    EXPECT_EQ(attribute(written, "fixed"), "false");
    EXPECT_EQ(point.getTypeName(), "CouplingPoint");
    EXPECT_EQ(point.getTypeName(1), "Point");
    EXPECT_EQ(point.getNumber(), 1);
}

TEST_F(PointTest, WithoutPositionTheWriteFailsEvenLeniently) {
    PartOwner coupling(spaceRef(), "swj1");
    CouplingPoint point(TrackedRef<MetaObject>(&coupling), "pt", 1, 3, 4);
    // Deleting through a temporary OwnerPtr nulls the references in the position's chain, the
    // point's own among them, so the point stays alive without a position.
    OwnerPtr<Position>(point.getPositionRef()).reset();
    DOMElement* root = newOutputRoot();
    EXPECT_EQ(point.writeXml(root, true), 1);
}

namespace {

struct GeometryCase {
    const char* name;
    double ax, ay, bx, by;
    double angle, distance;
};
void PrintTo(const GeometryCase& c, std::ostream* out) { *out << c.name; }

// triangle_3_4_5 goes from (1, 1) to (4, 5), a step of (3, 4): angle atan2(4, 3), length 5. The
// straight cases fix sign and range: down, a step of (0, -2), gives -pi/2, and left, a step of
// (-2, 0), gives +pi. Coinciding points give angle 0 rather than an error.
const GeometryCase kGeometryCases[] = {
    {"same_point", 2, 3, 2, 3, 0, 0},
    {"triangle_3_4_5", 1, 1, 4, 5, std::atan2(4.0, 3.0), 5},
    {"straight_down", 0, 0, 0, -2, -M_PI / 2, 2},
    {"straight_left", 1, 0, -1, 0, M_PI, 2},
};

class PointGeometryTest : public PointTest, public ::testing::WithParamInterface<GeometryCase> {};

}  // namespace

TEST_P(PointGeometryTest, AngleAndDistanceByHand) {
    const GeometryCase& c = GetParam();
    PartOwner bar(spaceRef(), "bar1");
    ElementPoint a(TrackedRef<MetaObject>(&bar), "pt1", 1, c.ax, c.ay);
    ElementPoint b(TrackedRef<MetaObject>(&bar), "pt2", 2, c.bx, c.by);
    EXPECT_DOUBLE_EQ(a.angleTo(b), c.angle);
    EXPECT_DOUBLE_EQ(a.distanceTo(b), c.distance);
}

INSTANTIATE_TEST_SUITE_P(Table, PointGeometryTest, ::testing::ValuesIn(kGeometryCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PointTest, WithoutPositionAngleIsZeroAndDistanceMinusOne) {
    PartOwner bar(spaceRef(), "bar1");
    ElementPoint a(TrackedRef<MetaObject>(&bar), "pt1", 1, 0, 0);
    ElementPoint b(TrackedRef<MetaObject>(&bar), "pt2", 2, 3, 4);
    OwnerPtr<Position>(b.getPositionRef()).reset();
    EXPECT_EQ(a.angleTo(b), 0);
    // -1 cannot be a real distance, so a caller can tell it apart; the angle 0 cannot be told from
    // a true 0.
    EXPECT_EQ(a.distanceTo(b), -1);
}

TEST_F(PointTest, SetPositionMovesOrMakesTheListedPosition) {
    PartOwner bar(spaceRef(), "bar1");
    ElementPoint point(TrackedRef<MetaObject>(&bar), "pt1", 1, 0, 0);
    point.setPosition(5, 6);
    EXPECT_EQ(point.getPositionRef()->getX(), 5);
    EXPECT_EQ(point.getPositionRef()->getY(), 6);

    OwnerPtr<Position>(point.getPositionRef()).reset();
    point.setPosition(7, 8);
    TrackedRef<Position> renewed = point.getPositionRef();
    ASSERT_TRUE(renewed);
    // The number of the deleted pos1 is not given out again.
    EXPECT_EQ(renewed->getId(), "pos2");
    EXPECT_EQ(renewed->getX(), 7);
    EXPECT_EQ(renewed->getOwner().get(), &point);
    EXPECT_EQ(writtenPositionIds(), "pos2 ");
}

// Release only takes the position off the space's list, so it is no longer written; the object
// lives on and the point still reaches it.
TEST_F(PointTest, ReleasedPositionLeavesTheListButStaysThePoints) {
    PartOwner coupling(spaceRef(), "swj1");
    CouplingPoint point(TrackedRef<MetaObject>(&coupling), "pt", 1, 3, 4);
    point.releasePosition();
    EXPECT_EQ(writtenPositionIds(), "");
    ASSERT_TRUE(point.getPositionRef());
    EXPECT_EQ(point.getPositionRef()->getX(), 3);
}

namespace {

struct PositionFailureCase {
    const char* name;
    const char* element;
    double x, y;   // what the failed read leaves
    const char* message;
};
void PrintTo(const PositionFailureCase& c, std::ostream* out) { *out << c.name; }

// Attributes are read in the order id, x, y and the read stops at the first one missing: no_x
// leaves y at 0 although the element gives y as 2, while no_y keeps the x of 1 already read.
const PositionFailureCase kPositionFailureCases[] = {
    {"no_id", "<Position x=\"1\" y=\"2\"/>", 0, 0, "An error occured while creating the Position from XML.\n"},
    {"no_x", "<Position id=\"p\" y=\"2\"/>", 0, 0, "An error occured while creating the Position p from XML.\n"},
    {"no_y", "<Position id=\"p\" x=\"1\"/>", 1, 0, "An error occured while creating the Position p from XML.\n"},
};

class PositionFailureTest : public PointTest, public ::testing::WithParamInterface<PositionFailureCase> {};

}  // namespace

TEST_P(PositionFailureTest, LeavesZeroForWhatWasNotRead) {
    DOMElement* element = parseText(GetParam().element);
    testing::internal::CaptureStderr();
    TrackedRef<Position> position = space->createPositionFromXml(element, false);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), GetParam().message);
    EXPECT_EQ(xmlReadError, 1);
    // A failed read still gives back a position, so a caller has to look at xmlReadError and not
    // at the reference.
    ASSERT_TRUE(position);
    EXPECT_EQ(position->getX(), GetParam().x);
    EXPECT_EQ(position->getY(), GetParam().y);
}

INSTANTIATE_TEST_SUITE_P(Table, PositionFailureTest, ::testing::ValuesIn(kPositionFailureCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PointTest, PrintShowsTheNumberAndThePosition) {
    PartOwner bar(spaceRef(), "bar1");
    ElementPoint point(TrackedRef<MetaObject>(&bar), "pt2", 2, 0, 0);
    point.setFixed(true);
    testing::internal::CaptureStdout();
    point.print();
    // The 2 is the point's number, the brackets hold its id path from the mechanism down, and
    // pos_id is the number of its position pos1.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "  ElementPoint id: 2 (mech.cspaces.cspace1.bar1.pt2) (fixed)\n"
              "    pos_id 1\n");
}
