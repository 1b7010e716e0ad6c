// tests/planar/cn2_objectsTest.cpp
//
// The planar objects: parts and DOF, value texts, write-back to transfer objects, identified
// values, and the casts of the plan replay.
#include "PlanarNetTestSupport.h"

#include "network/graph/cn_arg.h"
#include "network/containers/cn_list.h"
#include "planar/cn2_casts.h"
#include "planar/cn2_constraints.h"
#include "planar/cn2_crcl.h"
#include "planar/cn2_dir.h"
#include "planar/cn2_kinds.h"
#include "planar/cn2_line.h"
#include "planar/cn2_pt.h"
#include "planar/normAngle.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using planar_test::PlanarNetTest;
using planar_test::RecordingCircle;
using planar_test::RecordingPoint;

namespace {

// Values copied through arguments and transfer objects only, no arithmetic: exact up to the
// round-off of one angle conversion.
constexpr double kExact = 1e-12;

// The buffer is filled with 'x' first so that it holds no stray zero byte: the returned string
// then ends where valueText put its terminator. The length passed on must stay within the 400
// bytes of the buffer. A which of 1 asks for the committed values, 0 for the evaluation values.
std::string textOf(const cn_element& element, int which, int length = 200)
{
    char buffer[400];
    std::memset(buffer, 'x', sizeof buffer);
    element.valueText(which, buffer, length);
    return buffer;
}

// The direction goes in as given, without being scaled to unit length;
// LineAndDirectionCarryTwoAndOneDof relies on this when it passes a vector of length 3.
line_obj lineThrough(double bx, double by, double dx, double dy)
{
    line_obj l;
    l.base = point_obj(bx, by);
    l.dir = point_obj(dx, dy);
    return l;
}

}  // namespace

using cn2_objects = PlanarNetTest;

TEST_F(cn2_objects, PointIsTwoCoordinateArgumentsTiedByPartConstraints)
{
    // The tests here do not delete what they build with new: an element given a manager is
    // registered there and goes with it.
    cn2_pt* p = new cn2_pt(1.0, 2.0, &manager, "P");
    EXPECT_EQ(p->getKind(), cnKindCn2Pt);
    EXPECT_EQ(p->getState(), 1);
    EXPECT_EQ(p->dofCount(), 2);
    ASSERT_NE(p->xArg(), nullptr);
    EXPECT_STREQ(p->xArg()->getName(), "P.X");
    EXPECT_STREQ(p->yArg()->getName(), "P.Y");
    EXPECT_EQ(p->xArg()->dofCount(), 1);
    EXPECT_EQ(p->xArg()->getState(), 4);
    EXPECT_DOUBLE_EQ(p->yArg()->getValue(), 2.0);
    // Each coordinate is a part through one cn_isSub of one equation.
    ASSERT_EQ(p->xArg()->numUsers(), 1);
    EXPECT_EQ(p->xArg()->userAt(0)->getKind(), cnKindIsSub);
    EXPECT_EQ(p->xArg()->userAt(0)->equations(), 1);
    // The static_cast checks nothing itself; the kind compared above is what justifies it.
    EXPECT_TRUE(static_cast<cn_isSub*>(p->xArg()->userAt(0))->isPart(p->xArg()));
    EXPECT_EQ(manager.findObjectByName("P.Y"), p->yArg());
}

TEST_F(cn2_objects, CircleCarriesThreeDofAndItsRadiusNone)
{
    circle_obj c;
    c.setFrom(point_obj(1.0, 2.0), 3.0);
    cn2_crcl* circle = new cn2_crcl(c, &manager, "C");
    EXPECT_EQ(circle->dofCount(), 3);
    EXPECT_EQ(circle->getState(), 6);
    ASSERT_NE(circle->midPoint(), nullptr);
    ASSERT_NE(circle->radius(), nullptr);
    EXPECT_STREQ(circle->midPoint()->getName(), "C.MP");
    EXPECT_STREQ(circle->midPoint()->xArg()->getName(), "C.MP.X");
    EXPECT_STREQ(circle->radius()->getName(), "C.R");
    EXPECT_EQ(circle->midPoint()->dofCount(), 2);
    EXPECT_EQ(circle->radius()->dofCount(), 0);
    EXPECT_EQ(circle->radius()->fixedDofCount(), 0);
    // The radius's part constraint was made while it still had its one DOF.
    EXPECT_EQ(circle->radius()->userAt(0)->equations(), 1);
    // The centre point is first used by the part constraints of its own X and Y. The circle's
    // constraint joins after them, so the last user is the one to look at: one constraint of two
    // equations, against one equation for the radius.
    EXPECT_EQ(circle->midPoint()->userAt(circle->midPoint()->numUsers() - 1)->equations(), 2);
}

TEST_F(cn2_objects, LineAndDirectionCarryTwoAndOneDof)
{
    cn2_line* line = new cn2_line(lineThrough(2.0, 0.0, 0.0, 3.0), &manager, "L");
    EXPECT_EQ(line->dofCount(), 2);
    ASSERT_NE(line->direction(), nullptr);
    EXPECT_STREQ(line->direction()->getName(), "L.D");
    EXPECT_EQ(line->direction()->dofCount(), 1);
    EXPECT_EQ(line->direction()->getState(), 2);
    // The constructor keeps the direction as given; setVector stores a unit vector.
    EXPECT_DOUBLE_EQ(line->direction()->getVector().y, 3.0);
    // The final 1 addresses the committed value, which getVector reads back. The length of 3 is
    // what makes the difference visible: (0, 3) is stored as (0, 1).
    line->direction()->setVector(point_obj(0.0, 3.0), 1);
    EXPECT_DOUBLE_EQ(line->direction()->getVector().y, 1.0);
    // A direction answers the position of its line.
    double x = 0.0;
    double y = 0.0;
    EXPECT_TRUE(line->direction()->getPosition(x, y));
    EXPECT_DOUBLE_EQ(x, 2.0);
    cn2_dir* loose = new cn2_dir(point_obj(1.0, 0.0), &manager, "D");
    // This direction was built on its own and not as the part of a line, so it has no base point
    // to report and the call answers false.
    EXPECT_FALSE(loose->getPosition(x, y));
}

// A null expect marks an index just past the last part of that kind, where subElementName must
// answer null.
struct SubNameCase { const char* name; int kind; int index; const char* expect; };
// GoogleTest finds this overload by argument-dependent lookup and shows the case name in its
// messages; without it the struct would be printed as raw bytes.
void PrintTo(const SubNameCase& c, std::ostream* out) { *out << c.name; }
const SubNameCase kSubNameCases[] = {
    {"point_0", cnKindCn2Pt, 0, "X"},       {"point_1", cnKindCn2Pt, 1, "Y"},
    {"point_2", cnKindCn2Pt, 2, nullptr},   {"line_0", cnKindCn2Line, 0, "D"},
    {"line_1", cnKindCn2Line, 1, nullptr},  {"circle_0", cnKindCn2Crcl, 0, "MP"},
    {"circle_1", cnKindCn2Crcl, 1, "R"},    {"circle_2", cnKindCn2Crcl, 2, nullptr},
};
class SubElementNameTest : public ::testing::TestWithParam<SubNameCase> {};
TEST_P(SubElementNameTest, NamesThePartsAndNothingBeyond)
{
    const SubNameCase& c = GetParam();
    // The fixture derives from TestWithParam and not from PlanarNetTest, so the test brings its
    // own manager.
    CNManager manager;
    cn_element* element = nullptr;
    // The last branch takes whatever is neither a point nor a line for a circle, so a further kind
    // in the table needs a branch of its own.
    if (c.kind == cnKindCn2Pt)
        element = new cn2_pt(0.0, 0.0, &manager, "P");
    else if (c.kind == cnKindCn2Line)
        element = new cn2_line(lineThrough(0.0, 0.0, 1.0, 0.0), &manager, "L");
    else
        element = new cn2_crcl(circle_obj(), &manager, "C");
    const char* name = element->subElementName(c.index);
    // A null expectation compares the pointer itself; otherwise the characters are compared, as
    // the name and the literal may be different arrays.
    if (c.expect == nullptr)
        EXPECT_EQ(name, nullptr);
    else
        EXPECT_STREQ(name, c.expect);
}
// The case name becomes the suffix of the test name, so it must be unique in the table and consist
// of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, SubElementNameTest, ::testing::ValuesIn(kSubNameCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(cn2_objects, ValueTextsFormatCommittedOrEvaluationValues)
{
    cn2_pt* p = new cn2_pt(1.0, 2.0, &manager, "P");
    // With mode 0 just the evaluation values move. The point then holds two positions, (1, 2)
    // committed and (4, 5) under evaluation, and each of the two texts must show its own.
    p->setPoint(point_obj(4.0, 5.0), 0);
    EXPECT_EQ(textOf(*p, 1), "(1.00000, 2.00000)");
    EXPECT_EQ(textOf(*p, 0), "(4.00000, 5.00000)");
    cn2_line* line = new cn2_line(lineThrough(2.0, 0.0, 0.0, 1.0), &manager, "L");
    // The angle comes from the direction (0, 1), which points straight up: 90 degrees.
    EXPECT_EQ(textOf(*line, 1), "(2.00000, 0.00000) / 90.00000 Deg");
    circle_obj c;
    c.setFrom(point_obj(1.0, 2.0), 3.0);
    cn2_crcl* circle = new cn2_crcl(c, &manager, "C");
    EXPECT_EQ(textOf(*circle, 1), "(1.00000, 2.00000) / 3.000000");
}

// The length is the caller's buffer size: a short buffer gets the head of the text, terminated.
TEST_F(cn2_objects, ValueTextIsCutToTheCallersBuffer)
{
    cn2_pt* p = new cn2_pt(1.0, 2.0, &manager, "P");
    // A length of 5 leaves four characters and the terminator.
    EXPECT_EQ(textOf(*p, 1, 5), "(1.0");
    // Regression: a coordinate of 1e45 gives a text over 100 characters, which used to be copied
    // whole into a 100-character buffer.
    cn2_pt* far = new cn2_pt(1e45, 1e45, &manager, "F");
    // 1e45 prints with 46 digits before the point and 6 characters from the point on, so 52. Two
    // of these with the brackets, comma and space make 108, of which 99 fit in front of the
    // terminator.
    EXPECT_EQ(textOf(*far, 1, 100).size(), 99u);
}

TEST_F(cn2_objects, PointWritesBackOnlyAMovedPosition)
{
    RecordingPoint transfer(1.0, 2.0);
    cn2_pt* p = new cn2_pt(&transfer, &manager, "P");
    EXPECT_EQ(p->getTransferObject(), &transfer);
    // The evaluation values are set back to the committed ones, so the commit finds no difference:
    // it returns 1 and leaves the transfer object alone. A return of 0 means that a changed value
    // was written.
    p->ev_init();
    EXPECT_EQ(p->commitValue(), 1);
    EXPECT_EQ(transfer.writes, 0);
    p->setPoint(point_obj(1.0, 3.0), 0);   // a solve moved it
    EXPECT_EQ(p->commitValue(), 0);
    EXPECT_EQ(transfer.writes, 1);
    EXPECT_EQ(transfer.lastMode, 1);
    EXPECT_DOUBLE_EQ(transfer.getY(), 3.0);
    EXPECT_DOUBLE_EQ(p->getPoint().y, 3.0);
}

// Line through (2, 0) going up: the origin lies 2 to its left, so its normal form is (pi/2, 2).
TEST_F(cn2_objects, LineWritesBackNormalForm)
{
    CSTO2_simpleLine transfer(0.0, 0.0);
    cn2_line* line = new cn2_line(&transfer, &manager, "L", nullptr);
    line->setLine(lineThrough(2.0, 0.0, 0.0, 1.0), 0);
    EXPECT_EQ(line->commitValue(), 0);
    EXPECT_NEAR(transfer.getDistance(), 2.0, kExact);
    EXPECT_NEAR(transfer.getAngle(), kPi / 2.0, kExact);
    EXPECT_NEAR(line->originDistance(1), 2.0, kExact);
    EXPECT_EQ(line->commitValue(), 1);   // nothing changed since
}

TEST_F(cn2_objects, LineStartsFromTransferFootPointAndAngle)
{
    // The constructor takes the distance first, then the angle. Distance d and angle a give the
    // foot point (d sin a, -d cos a), here (2, 0).
    CSTO2_simpleLine transfer(2.0, kPi / 2.0);   // x = 2, going up
    cn2_line* line = new cn2_line(&transfer, &manager, "L", nullptr);
    const line_obj l = line->getLine();
    EXPECT_NEAR(l.base.x, 2.0, kExact);
    EXPECT_NEAR(l.base.y, 0.0, kExact);
    EXPECT_NEAR(l.dir.y, 1.0, kExact);
    // Going along +x at y = 3, the line has the origin on its right, hence the negative distance:
    // the foot point is (0, 3).
    CSTO2_simpleLine other(-3.0, 0.0);   // y = 3, going along +x
    line->setFromTransfer(other, 0);
    EXPECT_NEAR(line->getEvalLine().base.y, 3.0, kExact);
    EXPECT_NEAR(line->getLine().base.x, 2.0, kExact);   // committed values untouched
}

TEST_F(cn2_objects, CircleWritesBackCentreAndRadius)
{
    RecordingCircle transfer(1.0, 2.0, 3.0);
    cn2_crcl* circle = new cn2_crcl(&transfer, &manager, "C", nullptr, nullptr);
    EXPECT_DOUBLE_EQ(circle->getCircle().radius, 3.0);
    EXPECT_EQ(circle->commitValue(), 1);
    EXPECT_EQ(transfer.writes, 0);
    // Changing the part is enough. The circle's commit notices the radius going from 3 to 4 and
    // makes one write, with the centre still at x = 1.
    circle->radius()->setValue(4.0, 0);
    EXPECT_EQ(circle->commitValue(), 0);
    EXPECT_EQ(transfer.writes, 1);
    EXPECT_DOUBLE_EQ(transfer.r(), 4.0);
    EXPECT_DOUBLE_EQ(transfer.x(), 1.0);
}

TEST_F(cn2_objects, CircleUsesGivenMidPointAndStripsGivenRadius)
{
    RecordingCircle transfer(1.0, 2.0, 3.0);
    cn2_pt* centre = new cn2_pt(7.0, 8.0, &manager, "M");
    cn_arg* radius = new cn_arg(9.0, &manager, "R");
    // The null pointers of the previous test let the circle make its own centre and radius; given
    // ones are used as they are and stay outside its ownership.
    cn2_crcl* circle = new cn2_crcl(&transfer, &manager, "C", centre, radius);
    EXPECT_EQ(circle->midPoint(), centre);
    EXPECT_EQ(circle->radius(), radius);
    // An argument made on its own starts with one DOF; becoming the radius takes it away.
    EXPECT_EQ(radius->dofCount(), 0);
    // Killing the circle leaves the parts it did not make.
    circle->killYourSelf(0);
    EXPECT_TRUE(manager.isRegistered(centre));
    EXPECT_TRUE(manager.isRegistered(radius));
}

TEST_F(cn2_objects, MarkedDirectionTakesTheReversedVector)
{
    cn2_dir* a = new cn2_dir(point_obj(0.0, 1.0), &manager, "A");
    cn2_dir* b = new cn2_dir(point_obj(1.0, 0.0), &manager, "B");
    // The mark makes the next takeValueFrom reverse what it takes: (1, 0) arrives as (-1, 0),
    // which is why A is then opposite to B. Reversing the zero may give -0.0, which
    // EXPECT_DOUBLE_EQ accepts as 0.0.
    a->setMark(1);
    EXPECT_EQ(a->takeValueFrom(b), 1);
    EXPECT_DOUBLE_EQ(a->getVector().x, -1.0);
    EXPECT_DOUBLE_EQ(a->getVector().y, 0.0);
    EXPECT_EQ(a->isOpposite(b, 1), 1);
    EXPECT_EQ(b->isOpposite(b, 1), 0);
    cn2_pt* p = new cn2_pt(0.0, 0.0, &manager, "P");
    EXPECT_EQ(a->takeValueFrom(p), 0);   // another kind
    EXPECT_EQ(a->isOpposite(p, 1), 0);
}

TEST_F(cn2_objects, LineTakesTheOtherLinesBasePoint)
{
    cn2_line* a = new cn2_line(lineThrough(0.0, 0.0, 1.0, 0.0), &manager, "A");
    cn2_line* b = new cn2_line(lineThrough(5.0, 3.0, 1.0, 0.0), &manager, "B");
    EXPECT_EQ(a->takeValueFrom(b), 1);
    EXPECT_DOUBLE_EQ(a->getBase().y, 3.0);
}

TEST_F(cn2_objects, DuplicateCopiesCommittedValuesUnderAGroupName)
{
    cn2_pt* p = new cn2_pt(1.0, 2.0, &manager, "P");
    p->setPoint(point_obj(9.0, 9.0), 0);   // evaluation values are not copied
    cn_object* copy = p->duplicate();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getManager(), &manager);
    // rfind with position 0 can match at the start alone, so this tests the prefix and leaves the
    // rest of the generated name open.
    EXPECT_EQ(std::string(copy->getName()).rfind("cn2_ptGrp", 0), 0u);
    EXPECT_DOUBLE_EQ(static_cast<cn2_pt*>(copy)->getPoint().x, 1.0);
}

TEST_F(cn2_objects, PointSetValuesAndAppendValuesUseEvaluationCoordinates)
{
    cn2_pt* p = new cn2_pt(1.0, 2.0, &manager, "P");
    const double position[2] = {3.0, 4.0};
    // The array is read as x, then y, and appendValues gives them back in that order. Both work on
    // the evaluation side, so the committed x is still 1 below.
    EXPECT_EQ(p->setValues(position, nullptr), 1);
    std::vector<double> values;
    p->appendValues(values);
    ASSERT_EQ(values.size(), 2u);
    EXPECT_DOUBLE_EQ(values[0], 3.0);
    EXPECT_DOUBLE_EQ(values[1], 4.0);
    EXPECT_DOUBLE_EQ(p->getPoint().x, 1.0);
    p->ev_init();   // back to the committed position
    EXPECT_DOUBLE_EQ(p->getEvalPoint().x, 1.0);
    EXPECT_EQ(p->initArg(5.0, 6.0, 0.0), 1);   // no step yet: the coordinates are asked only
}

// ---- casts ---------------------------------------------------------------------------------

namespace {

// A constraint of the point-on-circle kind that is not a cn2_vinc.
class FakeVinc : public cn_constr {
public:
    // The kind is what the list search goes by, so the fake is found there and fails at the class
    // check that follows. With a null manager nothing else owns it, and the test has to kill it
    // itself.
    FakeVinc() : cn_constr(0, 0, nullptr, "fake") { setKind(cnKindCn2Vinc); }
    double residual(int) const override { return 0.0; }
    int holds(int) const override { return 1; }
    double holdsValue(int) const override { return 1.0; }
};

// The parameter is a plain function pointer, so the lambdas passed in cannot capture and must
// build their lists inside. The message is copied into the returned string before the exception
// object is gone.
std::string castFailure(void (*cast)())
{
    try {
        cast();
    } catch (const cnElemCastException& e) {
        return e.what();
    }
    return "no exception";
}

}  // namespace

TEST_F(cn2_objects, ObjectCastsRefuseOtherClasses)
{
    cn2_line* line = new cn2_line(lineThrough(0.0, 0.0, 1.0, 0.0), &manager, "L");
    EXPECT_EQ(castToCn2Line(line), line);
    EXPECT_EQ(castToCn2Dir(line->direction()), line->direction());
    // The message is part of what is tested, hence the explicit try. FAIL records the failure and
    // returns from the test if the cast lets the line through.
    try {
        castToCn2Pt(line);
        FAIL() << "no exception";
    } catch (const cnElemCastException& e) {
        EXPECT_STREQ(e.what(), "can't cast cn2_pt");
    }
    try {
        // A null pointer is refused with the same exception as a wrong class, not handed back as
        // null.
        castToCn2Crcl(nullptr);
        FAIL() << "no exception";
    } catch (const cnElemCastException& e) {
        EXPECT_STREQ(e.what(), "can't cast cn2_crcl");
    }
}

TEST(cn2_casts, ConstraintCastTakesTheFirstOfItsKindOrSaysWhy)
{
    EXPECT_EQ(castFailure([] {
                  // Nothing of the wanted kind in the list and an entry of that kind but another
                  // class are separate failures with separate messages; this is the first, the
                  // fake below the second.
                  cn_list empty;
                  castToCn2Vinc(empty);
              }),
              "no cn2_vinc found");
    EXPECT_EQ(castFailure([] {
                  FakeVinc* fake = new FakeVinc;
                  cn_list list;
                  list.append(listEntry(fake));
                  try {
                      castToCn2Vinc(list);
                  } catch (...) {
                      // The fake has to go here, while its pointer is still in scope; the bare
                      // throw then passes the same exception on to castFailure.
                      fake->killYourSelf(0);
                      throw;
                  }
              }),
              "can't cast cn2_vinc");
}

TEST_F(cn2_objects, ConstraintCastRemovesTheConstraintFromTheList)
{
    cn2_pt* a = new cn2_pt(0.0, 0.0, &manager, "A");
    cn2_pt* b = new cn2_pt(3.0, 4.0, &manager, "B");
    cn2_vtov* d = new cn2_vtov(a, b, new cn_arg(5.0, &manager, "d"), &manager, "");
    cn_list list;
    // The point stands in front of the constraint, so the cast has to pass over an entry of
    // another kind. It takes out just the constraint it returns, and the count drops from 2 to 1.
    list.append(a);
    list.append(listEntry(d));
    EXPECT_EQ(castToCn2Vtov(list), d);
    EXPECT_EQ(list.getCount(), 1);
    EXPECT_EQ(castFailure([] {
                  cn_list none;
                  castToCn2Lpdl(none);
              }),
              "no cn2_lpdl found");
}
