// tests/model/LineTest.cpp
//
// Lines: the direction "dir" and the offset "offs" (the signed distance from the origin along
// the normal (sin dir, -cos dir)), made in the order that decides their scalars' order, read
// by their full file ids and written direction first.
#include "model/Line.h"

#include "model/Param.h"
#include "model/Point.h"
#include "model/Scalar.h"

#include "ComponentSpaceFixture.h"

#include <cmath>

using namespace VARNSDK;
using namespace VARNSDK::COMPONENTSPACES;
using kelo::test::ComponentSpaceFixture;
using kelo::test::PartOwner;

namespace {

// GoogleTest builds a new fixture object for each test, so the space and its scalars start afresh
// and a first scalar can be expected under the id "scalar1".
class LineTest : public ComponentSpaceFixture {
protected:
    // A parameter refers to a scalar that holds the number, so this checks the link as well as the
    // value. Both must exist, as neither reference is tested before use.
    static double valueOf(const TrackedRef<Param>& param) { return param->getScalarRef()->getValue(); }
    static std::string scalarOf(const TrackedRef<Param>& param) { return param->getScalarRef()->getId(); }
};

// Expected values by hand from the normal form: offs = sin(dir)·x1 − cos(dir)·y1.
struct CoordinatesCase {
    // Becomes the last part of the test's name, so it must be unique in the table and use only
    // letters, digits and underscores.
    const char* name;
    double x1, y1, x2, y2;
    // The direction is in radians. The offset is signed: turning a line round by pi flips its
    // sign.
    double direction, offset;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// struct. Without it a failing case would be shown as raw bytes.
void PrintTo(const CoordinatesCase& c, std::ostream* out) { *out << c.name; }

// For the leftwards line dir is pi, so offs = 0·4 − (−1)·1 = 1, while a rightwards line at y = 1
// would give −1. Coincident points have no direction of their own: 0 is expected, which leaves
// offs = −7.
const CoordinatesCase kCoordinatesCases[] = {
    {"horizontal_at_y_2", 0, 2, 1, 2, 0, -2},
    {"coincident_pairs", 5, 7, 5, 7, 0, -7},
    {"vertical_at_x_3", 3, 0, 3, 5, M_PI / 2, 3},
    {"diagonal_through_origin", -1, -1, 2, 2, M_PI / 4, 0},
    {"leftwards_at_y_1", 4, 1, 0, 1, M_PI, 1},
};

// LineTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class LineFromCoordinatesTest : public LineTest, public ::testing::WithParamInterface<CoordinatesCase> {};

// The same normal form through two points, whose positions give the coordinates.
class LineFromPointsTest : public LineTest, public ::testing::WithParamInterface<CoordinatesCase> {};

// Round-off of the unit vector and of the trigonometric functions, for values of order 1 to 10.
constexpr double kRoundOff = 1e-14;

}  // namespace

TEST_P(LineFromCoordinatesTest, HasTheNormalFormByHand) {
    const CoordinatesCase& c = GetParam();
    PartOwner bar(spaceRef(), "bar1");
    ElementLine line(TrackedRef<MetaObject>(&bar), "line", c.x1, c.y1, c.x2, c.y2);
    // Exact equality would be too strict: sin(M_PI) is about 1.2e-16 and not 0, which puts the
    // leftwards offset off by about 5e-16.
    EXPECT_NEAR(valueOf(line.getDirectionRef()), c.direction, kRoundOff);
    EXPECT_NEAR(valueOf(line.getOffsetRef()), c.offset, kRoundOff);
    // The direction is made first, so its scalar comes first.
    EXPECT_EQ(scalarOf(line.getDirectionRef()), "scalar1");
    // Scalar ids count up in order of creation. If the two were made the other way round, both
    // values would still be right and only these ids would show it.
    EXPECT_EQ(scalarOf(line.getOffsetRef()), "scalar2");
}

INSTANTIATE_TEST_SUITE_P(Table, LineFromCoordinatesTest, ::testing::ValuesIn(kCoordinatesCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A vertical line through two points used to divide by zero and write "inf" or "nan".
TEST_P(LineFromPointsTest, HasTheSameNormalFormAndStaysFinite) {
    const CoordinatesCase& c = GetParam();
    PartOwner bar(spaceRef(), "bar1");
    ElementPoint a(TrackedRef<MetaObject>(&bar), "pt1", 1, c.x1, c.y1);
    ElementPoint b(TrackedRef<MetaObject>(&bar), "pt2", 2, c.x2, c.y2);
    ElementLine line(TrackedRef<MetaObject>(&bar), "axis", a, b);
    EXPECT_NEAR(valueOf(line.getDirectionRef()), c.direction, kRoundOff);
    // With x1 = x2 = 3 a slope would be 5/0, and 0/0 for the coincident pair. An infinite or NaN
    // result fails here too, since its difference is never within the tolerance.
    EXPECT_NEAR(valueOf(line.getOffsetRef()), c.offset, kRoundOff);
    // The points are built before the line, yet must not have used up a scalar id.
    EXPECT_EQ(scalarOf(line.getDirectionRef()), "scalar1");
}

INSTANTIATE_TEST_SUITE_P(Table, LineFromPointsTest, ::testing::ValuesIn(kCoordinatesCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LineTest, FromValuesMakesTheOffsetFirst) {
    PartOwner coupling(spaceRef(), "swj1");
    // This constructor takes the offset before the direction and makes the scalars in that order,
    // the reverse of the constructors that work from coordinates or points.
    CouplingLine line(TrackedRef<MetaObject>(&coupling), "line", 5.0, 0.5);
    // Exact comparison is right here: both numbers are passed through without arithmetic.
    EXPECT_EQ(valueOf(line.getOffsetRef()), 5);
    EXPECT_EQ(valueOf(line.getDirectionRef()), 0.5);
    EXPECT_EQ(scalarOf(line.getOffsetRef()), "scalar1");
    EXPECT_EQ(scalarOf(line.getDirectionRef()), "scalar2");
    // Compares addresses: the look-up must give the line's own parameter, not an equal one. It
    // goes by the bare id, so a dotted path finds nothing.
    EXPECT_EQ(line.findParam("offs").get(), line.getOffsetRef().get());
    EXPECT_EQ(line.findParam("dir").get(), line.getDirectionRef().get());
    EXPECT_FALSE(line.findParam("line.dir"));
}

TEST_F(LineTest, WrittenAsLineWithTheDirectionFirst) {
    PartOwner bar(spaceRef(), "bar1");
    ElementLine line(TrackedRef<MetaObject>(&bar), "line", 0, 0, 3, 4);
    line.setFixed(true);
    EXPECT_EQ(line.getTypeName(), "ElementLine");
    // The element is named after this more general type, so the written file does not show that
    // the line is an ElementLine.
    EXPECT_EQ(line.getTypeName(1), "Line");
    DOMElement* root = newOutputRoot();
    ASSERT_EQ(line.writeXml(root, false), 0);
    DOMElement* written = child(root, "Line");
    ASSERT_NE(written, nullptr);
    EXPECT_EQ(attribute(written, "id"), "bar1.line");
    EXPECT_EQ(attribute(written, "fixed"), "true");
    DOMElement* param = child(written, "Param");
    EXPECT_EQ(attribute(param, "id"), "bar1.line.dir");
    // Moves the pointer itself on to the next "Param" sibling, so the order of the two elements is
    // checked as well.
    XMLHandler::nextSiblingElement("Param", param);
    EXPECT_EQ(attribute(param, "id"), "bar1.line.offs");
}

TEST_F(LineTest, ReadFindsItsParametersByTheirFullIds) {
    DOMElement* scalars = parseText("<Scalars><Scalar id=\"s1\" value=\"0.25\"/>"
                                    "<Scalar id=\"s2\" value=\"-3\"/></Scalars>");
    // The scalars must be in the space before the line is read, because its parameters refer to
    // them by scalarRef.
    for (DOMElement* s = child(scalars, "Scalar"); s; XMLHandler::nextSiblingElement("Scalar", s))
        space->createScalarFromXml(s, false);
    PartOwner coupling(spaceRef(), "swj1");
    // The parameter of "other" stands before the right one and refers to s1. A match on the ending
    // "line.offs" alone would give an offset of 0.25 instead of −3.
    DOMElement* element = parseText(
        "<Line id=\"swj1.line\" fixed=\"false\">"
        "<Param id=\"swj1.line.dir\" scalarRef=\"s1\" fixed=\"false\"/>"
        "<Param id=\"other.line.offs\" scalarRef=\"s1\" fixed=\"false\"/>"
        "<Param id=\"swj1.line.offs\" scalarRef=\"s2\" fixed=\"true\"/></Line>");
    CouplingLine line(element, TrackedRef<MetaObject>(&coupling), false);
    // A constructor has no return value, so a failed read shows only in this global status.
    ASSERT_EQ(xmlReadError, 0);
    // The owner's prefix "swj1." is dropped from the id on reading.
    EXPECT_EQ(line.getId(), "line");
    EXPECT_EQ(valueOf(line.getDirectionRef()), 0.25);
    EXPECT_EQ(valueOf(line.getOffsetRef()), -3);
    EXPECT_TRUE(line.getOffsetRef()->isFixed());
}

// Parameters named without their owner's prefix are not the line's.
TEST_F(LineTest, ParametersWithoutPrefixFailWithBothMessages) {
    DOMElement* scalars = parseText("<Scalars><Scalar id=\"s1\" value=\"1\"/></Scalars>");
    // The scalar is valid and present, so the missing prefix is the one reason left for the
    // failure.
    space->createScalarFromXml(child(scalars, "Scalar"), false);
    PartOwner coupling(spaceRef(), "swj1");
    DOMElement* element = parseText(
        "<Line id=\"swj1.line\" fixed=\"false\">"
        "<Param id=\"dir\" scalarRef=\"s1\" fixed=\"false\"/>"
        "<Param id=\"offs\" scalarRef=\"s1\" fixed=\"false\"/></Line>");
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    CouplingLine line(element, TrackedRef<MetaObject>(&coupling), false);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "An error occured while creating the Line line from XML.\n");
    // A missing offset does not end the read: the direction is still looked for and reported.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Line mech.cspaces.cspace1.swj1.line has no offset\n"
              "Line mech.cspaces.cspace1.swj1.line has no direction\n");
    // The status is a flag here, not a count: two parameters are missing and it is still 1.
    EXPECT_EQ(xmlReadError, 1);
}

TEST_F(LineTest, WithoutAParameterTheWriteFailsEvenLeniently) {
    PartOwner coupling(spaceRef(), "swj1");
    CouplingLine line(TrackedRef<MetaObject>(&coupling), "line", 1.0, 0.0);
    // The temporary OwnerPtr takes the parameter over and deletes it, which leaves the line's
    // tracked reference null.
    OwnerPtr<Param>(line.getOffsetRef()).reset();
    DOMElement* root = newOutputRoot();
    EXPECT_EQ(line.writeXml(root, true), 1);
}

TEST_F(LineTest, PrintShowsTheOffsetThenTheDirection) {
    PartOwner coupling(spaceRef(), "swj1");
    CouplingLine line(TrackedRef<MetaObject>(&coupling), "line", 4.0, 0.0);
    testing::internal::CaptureStdout();
    line.print();
    // The order follows the creation order of this constructor. Scalars appear by number, not by
    // value, so the 4.0 is nowhere in the text.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "  CouplingLine (mech.cspaces.cspace1.swj1.line) \n"
              "    Param (mech.cspaces.cspace1.swj1.line.offs) \n"
              "      scalar_id 1\n"
              "    Param (mech.cspaces.cspace1.swj1.line.dir) \n"
              "      scalar_id 2\n");
}
