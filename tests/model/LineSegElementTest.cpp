// tests/model/LineSegElementTest.cpp
//
// Elements and line-segment elements: a bar made from values carries its end points, its line
// and its length; the readers find the length by its exact file id and a driver's limits by the
// last part of theirs, and every failing read says why in the element's own words.
#include "model/LineSegElement.h"

#include "model/Connection.h"
#include "model/Coupling.h"
#include "model/Line.h"
#include "model/Param.h"
#include "model/Point.h"
#include "model/Position.h"
#include "model/Scalar.h"

#include "ComponentSpaceFixture.h"

#include <cmath>

using namespace VARNSDK;
using namespace VARNSDK::COMPONENTSPACES;
using kelo::test::ComponentSpaceFixture;

namespace {

// The values every fragment below names: pos1 = (0, 0), pos2 = (3, 4); s1..s3 the line of a
// 3-4-5 bar and its length; s4, s5 a driver's limits.
const std::string kValues =
    "<Positions><Position id=\"pos1\" x=\"0\" y=\"0\"/><Position id=\"pos2\" x=\"3\" y=\"4\"/></Positions>"
    "<Scalars><Scalar id=\"s1\" value=\"0.9272952180016122\"/><Scalar id=\"s2\" value=\"0\"/>"
    "<Scalar id=\"s3\" value=\"5\"/><Scalar id=\"s4\" value=\"2.5\"/><Scalar id=\"s5\" value=\"7.5\"/></Scalars>";

// The end points of the bar, (0, 0) and (3, 4), under full file ids. The prefix "b1" is the id
// that the elements in the fragments below carry.
const std::string kPoints = "<Point id=\"b1.pt1\" posRef=\"pos1\" fixed=\"false\"/>"
                            "<Point id=\"b1.pt2\" posRef=\"pos2\" fixed=\"false\"/>";
// Direction s1 is atan2(4, 3) = 0.927..., offset s2 is 0: the line through both end points.
const std::string kLine = "<Line id=\"b1.line\" fixed=\"false\"><Param id=\"b1.line.dir\" scalarRef=\"s1\" "
                          "fixed=\"false\"/><Param id=\"b1.line.offs\" scalarRef=\"s2\" fixed=\"false\"/></Line>";
// The length s3 = 5 fits the points, as 3 * 3 + 4 * 4 = 25. The id is the full "b1.length", which
// is what the reader looks for.
const std::string kLength = "<Param id=\"b1.length\" scalarRef=\"s3\" fixed=\"false\"/>";

// Goes through two references, parameter and scalar, so both must still be alive.
double valueOf(const TrackedRef<Param>& param) { return param->getScalarRef()->getValue(); }

// Fills the space with the shared values, so that a test has to spell out only its element.
class LineSegElementTest : public ComponentSpaceFixture {
protected:
    // Reads the values into the space, then gives the fragment's element named tag.
    DOMElement* readFragment(const std::string& tag, const std::string& element) {
        // The values come first in the text and are read first below; the element names them by
        // id, and they have to be in the space when its factory runs.
        DOMElement* root = parseText("<Fragment>" + kValues + element + "</Fragment>");
        if (!root) return nullptr;
        // The loop steps by changing p in place; it ends when nextSiblingElement finds no further
        // "Position" and leaves p null.
        for (DOMElement* p = child(child(root, "Positions"), "Position"); p; XMLHandler::nextSiblingElement("Position", p))
            space->createPositionFromXml(p, false);
        for (DOMElement* s = child(child(root, "Scalars"), "Scalar"); s; XMLHandler::nextSiblingElement("Scalar", s))
            space->createScalarFromXml(s, false);
        // Null when the fragment has no child of that name, which the failure tests check before
        // they go on.
        return child(root, tag);
    }
};

// A 3-4-5 bar: its direction is atan2(4, 3) and the line passes through the origin.
TEST_F(LineSegElementTest, BarFromValuesHasPointsLineAndLength) {
    TrackedRef<Bar> bar = space->createBar("", 0, 0, 3, 4);
    EXPECT_EQ(bar->getId(), "bar1");
    EXPECT_EQ(bar->getTypeName(), "Bar");
    // The argument climbs the class hierarchy: none gives the object's own type, 1 its base, 2 the
    // base of that.
    EXPECT_EQ(bar->getTypeName(1), "LineSegElement");
    EXPECT_EQ(bar->getTypeName(2), "Element");
    EXPECT_EQ(bar->getPt1()->getPositionRef()->getX(), 0);
    EXPECT_EQ(bar->getPt2()->getPositionRef()->getY(), 4);
    EXPECT_EQ(bar->getPt2()->getNumber(), 2);
    EXPECT_EQ(valueOf(bar->getLength()), 5);
    // Direction and offset get a tolerance of 1e-15 for rounding in the last digits, while the
    // length 5 is compared exactly.
    EXPECT_NEAR(valueOf(bar->getLine()->getDirectionRef()), std::atan2(4, 3), 1e-15);
    EXPECT_NEAR(valueOf(bar->getLine()->getOffsetRef()), 0, 1e-15);

    // Any element answers for its line and its sizing parameter without a cast.
    const Element& element = *bar;
    EXPECT_EQ(element.getLine().get(), bar->getLine().get());
    EXPECT_EQ(element.getAxis().get(), bar->getLine().get());
    EXPECT_EQ(element.getMainParam().get(), bar->getLength().get());
    // An element of the base type has no line, axis or sizing parameter and answers null, so code
    // that works on any Element has to test the result.
    Element plain(spaceRef(), "");
    EXPECT_FALSE(plain.getLine());
    EXPECT_FALSE(plain.getMainParam());
    EXPECT_FALSE(plain.getAxis());
}

TEST_F(LineSegElementTest, AddPointNumbersOnFromTheLastPoint) {
    // A bar starts with pt1 and pt2, so the point added next is number 3 and its id follows from
    // the number.
    TrackedRef<Bar> bar = space->createBar("b", 0, 0, 1, 0);
    TrackedRef<ElementPoint> third = bar->addPoint(2, 0);
    EXPECT_EQ(third->getId(), "pt3");
    EXPECT_EQ(third->getNumber(), 3);
    EXPECT_EQ(bar->findPoint("pt3").get(), third.get());

    Element plain(spaceRef(), "");
    // Without points the numbering starts at 1.
    EXPECT_EQ(plain.addPoint(5, 5)->getId(), "pt1");
    RefList<ElementPoint> points;
    // The list is in order of number, with the added point at its end after the bar's own two.
    bar->getPoints(points);
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points.back().get(), third.get());
}

struct FindParamCase {
    const char* name;
    const char* query;
    const char* expect;   // "length", "dir", "offs", "lmin", "lmax" or "" for none
};
// An empty name stands for the length of a bar. A line parameter needs the line's id in front, and
// that id has to match: "axis.dir" finds nothing because this bar's line is called "line". The
// length has no parts, so "length.x" finds nothing either.
const FindParamCase kFindParamCases[] = {
    {"length", "length", "length"},   {"empty_name", "", "length"},      {"line_dir", "line.dir", "dir"},
    {"line_offs", "line.offs", "offs"}, {"line_alone", "line", ""},      {"bare_dir", "dir", ""},
    {"other_line", "axis.dir", ""},   {"length_dotted", "length.x", ""},
};

class LineSegElementFindParamTest : public LineSegElementTest,
                                    public ::testing::WithParamInterface<FindParamCase> {};

TEST_P(LineSegElementFindParamTest, FindsTheNamedParameter) {
    TrackedRef<Bar> bar = space->createBar("", 0, 0, 3, 4);
    const std::string expect = GetParam().expect;
    // Gives the bar's own parameter, so the test demands the same object and not just an equal
    // value.
    const Param* want = expect == "length" ? bar->getLength().get()
                        : expect == "dir"  ? bar->getLine()->getDirectionRef().get()
                        : expect == "offs" ? bar->getLine()->getOffsetRef().get()
                                           : nullptr;
    EXPECT_EQ(bar->findParam(GetParam().query).get(), want);
}

// The row's name becomes part of the test's name and has to be unique within the table.
INSTANTIATE_TEST_SUITE_P(Table, LineSegElementFindParamTest, ::testing::ValuesIn(kFindParamCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LineSegElementTest, GetBoundsWidensTheSeededBox) {
    TrackedRef<Bar> bar = space->createBar("", 1, 2, 3, 4);
    // The box is only widened, so the seeds count: with 0 the minimum stays at 0 although the bar
    // starts at (1, 2), while the maximum grows to (3, 4). A caller who wants the bar alone has to
    // seed with values outside it.
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    bar->getBounds(minX, minY, maxX, maxY);
    EXPECT_EQ(minX, 0);
    EXPECT_EQ(minY, 0);
    EXPECT_EQ(maxX, 3);
    EXPECT_EQ(maxY, 4);
}

TEST_F(LineSegElementTest, PrintStartsWithTypeNumberFullIdAndFixed) {
    // The first two bars only move the counter on, so the printed number 3 cannot be mistaken for
    // a default.
    space->createBar("", 0, 0, 1, 0);
    space->createBar("", 0, 0, 1, 0);
    TrackedRef<Bar> bar = space->createBar("", 0, 0, 1, 0);
    bar->setFixed(true);
    testing::internal::CaptureStdout();
    bar->print();
    const std::string printed = testing::internal::GetCapturedStdout();
    // Only the text up to the first line end is compared; the lines on the bar's parts are left
    // open. The id in brackets is the full path from the outermost container down to the bar.
    EXPECT_EQ(printed.substr(0, printed.find('\n')), "Bar id: 3 (mech.cspaces.cspace1.bar3) (fixed)");
}

// Deleting an element takes its positions and scalars out of the space, and every reference
// to the element and its parts reads null.
TEST_F(LineSegElementTest, DeletedBarLeavesNothingBehind) {
    TrackedRef<Bar> bar = space->createBar("", 0, 0, 3, 4);
    // References to the parts are taken beforehand, as they can no longer be reached through the
    // bar once it is gone.
    TrackedRef<ElementPoint> point = bar->getPt2();
    TrackedRef<Position> position = point->getPositionRef();
    TrackedRef<ElementLine> line = bar->getLine();
    TrackedRef<Scalar> lengthValue = bar->getLength()->getScalarRef();
    RefList<Element> listed;
    // This list is filled before the deletion on purpose, to show what becomes of a list that a
    // caller still holds.
    space->getElements(listed);

    // Ownership passes to the OwnerPtr and reset destroys the bar together with its parts.
    OwnerPtr<Bar>(bar).reset();
    EXPECT_FALSE(bar);
    // The old list keeps its entry, but the entry reads null, so whoever walks such a list after a
    // deletion has to check each reference.
    EXPECT_FALSE(listed.front());
    EXPECT_FALSE(point);
    EXPECT_FALSE(position);
    EXPECT_FALSE(line);
    EXPECT_FALSE(lengthValue);
    // Filling the same list again drops the stale entry: getElements replaces the content rather
    // than adding to it.
    space->getElements(listed);
    EXPECT_TRUE(listed.empty());
    // "scalar1" and "pos1" are the first ids the space gives out, so they belonged to the deleted
    // bar.
    EXPECT_FALSE(space->getScalar("scalar1"));
    EXPECT_FALSE(findChildById(*space, "pos1"));
}

// Only a line that a line connection ties to a coupling survives; the length goes always.
TEST_F(LineSegElementTest, PruneKeepsOnlyAConnectedLine) {
    // Both bars have the same values; the connection made below is the only difference between
    // them.
    TrackedRef<Bar> tied = space->createBar("", 0, 0, 3, 4);
    TrackedRef<Bar> free = space->createBar("", 0, 0, 3, 4);
    TrackedRef<SwivelJoint> joint = space->createSwivelJoint("", 0, 0);
    space->createLineConnection("", tied->getLine(), joint->getLineRef());
    tied->pruneUnusedParts();
    free->pruneUnusedParts();
    EXPECT_TRUE(tied->getLine());
    // The connection protects the line only: the tied bar loses its length just as the free one
    // does, and the points stay.
    EXPECT_FALSE(tied->getLength());
    EXPECT_FALSE(free->getLine());
    EXPECT_FALSE(free->getLength());
    EXPECT_TRUE(free->getPt2());
}

TEST_F(LineSegElementTest, ReadsABarAndWritesItInTheSameForm) {
    DOMElement* element = readFragment("Bar", "<Bar id=\"b1\" fixed=\"true\">" + kPoints + kLine + kLength + "</Bar>");
    TrackedRef<Bar> bar = space->createBarFromXml(element, false);
    ASSERT_EQ(xmlReadError, 0);
    EXPECT_TRUE(bar->isFixed());
    EXPECT_EQ(valueOf(bar->getLength()), 5);
    // The file's "b1.line" is kept as "line"; writing puts the bar's id in front again, as the
    // checks below show.
    EXPECT_EQ(bar->getLine()->getId(), "line");

    DOMElement* root = newOutputRoot();
    ASSERT_EQ(bar->writeXml(root, false), 0);
    DOMElement* written = child(root, "Bar");
    EXPECT_EQ(attribute(written, "id"), "b1");
    EXPECT_EQ(attribute(written, "fixed"), "true");
    // child gives the first match, so pt1 is written before pt2.
    EXPECT_EQ(attribute(child(written, "Point"), "id"), "b1.pt1");
    EXPECT_EQ(attribute(child(written, "Line"), "id"), "b1.line");
    EXPECT_EQ(attribute(child(written, "Param"), "id"), "b1.length");
}

// The length is known by its full file id; a bare "length" is some other parameter.
TEST_F(LineSegElementTest, LengthWithoutPrefixIsNotTheLength) {
    // The read succeeds because the bar has a "Param" at all; with none it fails, as the row
    // "no_param" shows. The length just stays null.
    DOMElement* element = readFragment(
        "Bar", "<Bar id=\"b1\" fixed=\"false\">" + kPoints + kLine +
                   "<Param id=\"length\" scalarRef=\"s3\" fixed=\"false\"/></Bar>");
    TrackedRef<Bar> bar = space->createBarFromXml(element, false);
    EXPECT_EQ(xmlReadError, 0);
    EXPECT_FALSE(bar->getLength());
    // The strict write does insist on the length, so a bar can pass the strict read and still fail
    // here.
    EXPECT_EQ(bar->writeXml(newOutputRoot(), false), 1);
}

TEST_F(LineSegElementTest, DriverFindsItsLimitsByTheLastPartOfTheirIds) {
    // Neither limit carries the driver's id: one has a foreign prefix, the other none. Only the
    // part after the last dot decides, unlike for the length, which needs its exact id.
    DOMElement* element = readFragment(
        "LinearDriver", "<LinearDriver id=\"b1\" fixed=\"false\">" + kPoints + kLine + kLength +
                            "<Param id=\"x.y.lmin\" scalarRef=\"s4\" fixed=\"false\"/>"
                            "<Param id=\"lmax\" scalarRef=\"s5\" fixed=\"false\"/></LinearDriver>");
    TrackedRef<LinearDriver> driver = space->createLinearDriverFromXml(element, false);
    ASSERT_EQ(xmlReadError, 0);
    EXPECT_EQ(driver->getTypeName(1), "LineSegElement");
    EXPECT_EQ(valueOf(driver->getLmin()), 2.5);
    EXPECT_EQ(valueOf(driver->getLmax()), 7.5);
    // For a driver the empty name means lmax, where a bar gives its length; getMainParam below
    // still gives the length for both.
    EXPECT_EQ(driver->findParam("").get(), driver->getLmax().get());
    EXPECT_EQ(driver->findParam("lmin").get(), driver->getLmin().get());
    EXPECT_EQ(driver->findParam("length").get(), driver->getLength().get());
    EXPECT_EQ(driver->getMainParam().get(), driver->getLength().get());

    DOMElement* root = newOutputRoot();
    ASSERT_EQ(driver->writeXml(root, false), 0);
    std::string ids;
    for (DOMElement* p = child(child(root, "LinearDriver"), "Param"); p; XMLHandler::nextSiblingElement("Param", p))
        ids += attribute(p, "id") + " ";
    // The written ids carry the driver's own prefix whatever the file had, and the order is
    // length, lmin, lmax.
    EXPECT_EQ(ids, "b1.length b1.lmin b1.lmax ");
}

// A lenient read completes a driver; its made-up limits must read back from the file it writes.
TEST_F(LineSegElementTest, LenientDriverGetsLimitsThatReadBack) {
    // Line and both limits are left out; the length 5 is there.
    DOMElement* element = readFragment(
        "LinearDriver", "<LinearDriver id=\"b1\" fixed=\"false\">" + kPoints + kLength + "</LinearDriver>");
    TrackedRef<LinearDriver> driver = space->createLinearDriverFromXml(element, true);
    ASSERT_EQ(xmlReadError, 0);
    // The limits are half and one and a half times the length 5. The scalars s4 and s5 hold the
    // same numbers, but nothing in this fragment refers to them.
    EXPECT_EQ(valueOf(driver->getLmin()), 2.5);
    EXPECT_EQ(valueOf(driver->getLmax()), 7.5);
    // The line made up for the driver is called "axis", not "line" as in a bar, so its parameters
    // go by another prefix.
    EXPECT_EQ(driver->getLine()->getId(), "axis");

    DOMElement* root = newOutputRoot();
    ASSERT_EQ(driver->writeXml(root, false), 0);
    std::string ids;
    // Keeps only what follows the last dot, the part by which the reader recognizes a limit.
    // Without a dot rfind gives npos, and npos + 1 wraps to 0, so the whole id is kept.
    for (DOMElement* p = child(child(root, "LinearDriver"), "Param"); p; XMLHandler::nextSiblingElement("Param", p))
        ids += attribute(p, "id").substr(attribute(p, "id").rfind('.') + 1) + " ";
    EXPECT_EQ(ids, "length lmin lmax ");
}

// Element and message own their text, since the rows build both by joining strings at run time.
struct ReadFailureCase {
    const char* name;
    const char* tag;
    std::string element;
    std::string message;
};
// Bar and Spring share this message, which names their common base and not the type itself.
const std::string kCreationBar = "An error occured while creating the LineSegElement b1 from XML.\n";
// The messages are listed in the order they are printed. A driver runs the common read first: if
// that fails, as without points, its message is followed by the driver's own, and the missing
// limits are not mentioned. If only a limit is missing, the common message stays out. The table
// has to stay below the strings it is built from, as they are initialized in order of definition.
const ReadFailureCase kReadFailureCases[] = {
    {"only_pt1", "Bar",
     "<Bar id=\"b1\" fixed=\"false\"><Point id=\"b1.pt1\" posRef=\"pos1\" fixed=\"false\"/>" + kLine + kLength + "</Bar>",
     "Bar b1 must have a Point named: <ElementName>.pt2\n" + kCreationBar},
    {"no_points", "Bar", "<Bar id=\"b1\" fixed=\"false\">" + kLine + kLength + "</Bar>",
     "Bar b1 must have a Point named: <ElementName>.pt1\nBar b1 must have a Point named: <ElementName>.pt2\n" +
         kCreationBar},
    {"no_param", "Bar", "<Bar id=\"b1\" fixed=\"false\">" + kPoints + kLine + "</Bar>", kCreationBar},
    {"no_line", "Bar", "<Bar id=\"b1\" fixed=\"false\">" + kPoints + kLength + "</Bar>", kCreationBar},
    {"line_without_id", "Bar", "<Bar id=\"b1\" fixed=\"false\">" + kPoints + "<Line fixed=\"false\"/>" + kLength + "</Bar>",
     kCreationBar},
    // Once "fixed" fails no point is read, so both point messages follow.
    {"no_fixed", "Spring", "<Spring id=\"b1\">" + kPoints + kLine + kLength + "</Spring>",
     "Spring b1 must have a Point named: <ElementName>.pt1\nSpring b1 must have a Point named: <ElementName>.pt2\n" +
         kCreationBar},
    {"driver_without_lmax", "LinearDriver",
     "<LinearDriver id=\"b1\" fixed=\"false\">" + kPoints + kLine + kLength +
         "<Param id=\"b1.lmin\" scalarRef=\"s4\" fixed=\"false\"/></LinearDriver>",
     "LinearDriver b1 must have lmin and lmax Params.\n"
     "An error occured while creating the LinearDriver b1 from XML.\n"},
    {"driver_without_points", "LinearDriver",
     "<LinearDriver id=\"b1\" fixed=\"false\">" + kLine + kLength + "</LinearDriver>",
     "LinearDriver b1 must have a Point named: <ElementName>.pt1\n"
     "LinearDriver b1 must have a Point named: <ElementName>.pt2\n" +
         kCreationBar + "An error occured while creating the LinearDriver b1 from XML.\n"},
};

class LineSegElementReadFailureTest : public LineSegElementTest,
                                      public ::testing::WithParamInterface<ReadFailureCase> {};

TEST_P(LineSegElementReadFailureTest, FailsWithItsMessages) {
    const ReadFailureCase& c = GetParam();
    DOMElement* element = readFragment(c.tag, c.element);
    ASSERT_NE(element, nullptr);
    // Started only now, so that output from reading the shared values cannot mix with the
    // element's messages.
    testing::internal::CaptureStderr();
    // Held as the common base, because the factory and with it the type depends on the row. A tag
    // without a branch below would leave it null.
    TrackedRef<Element> read;
    if (std::string(c.tag) == "Bar") read = space->createBarFromXml(element, false);
    if (std::string(c.tag) == "Spring") read = space->createSpringFromXml(element, false);
    if (std::string(c.tag) == "LinearDriver") read = space->createLinearDriverFromXml(element, false);
    // Compares the complete text, so the number and order of the messages count as well as their
    // wording.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message);
    EXPECT_EQ(xmlReadError, 1);
    // The element stays listed as far as it was read.
    EXPECT_EQ(space->getElement("b1").get(), read.get());
}

// Each row runs as its own test, so one wrong message does not hide the others.
INSTANTIATE_TEST_SUITE_P(Table, LineSegElementReadFailureTest, ::testing::ValuesIn(kReadFailureCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
