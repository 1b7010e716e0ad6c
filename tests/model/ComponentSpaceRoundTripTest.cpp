// tests/model/ComponentSpaceRoundTripTest.cpp
//
// The model file round trip of a component space: the written file is valid against our
// schema, reads back (validated), and written again is the same byte for byte; every double
// comes back bit for bit.
#include "model/ComponentSpace.h"

#include "model/Coupling.h"
#include "model/Element.h"
#include "model/Line.h"
#include "model/Param.h"
#include "model/Point.h"
#include "model/Position.h"
#include "model/Scalar.h"

#include "ComponentSpaceFixture.h"
#include "support/ModelSchemaCheck.h"

#include <limits>

using namespace VARNSDK;
using namespace VARNSDK::COMPONENTSPACES;
using kelo::test::ComponentSpaceFixture;
using kelo::test::PartOwner;
using kelo::test::sameBits;

namespace {

// KELO_SOURCE_DIR has to be a string literal that the build defines. In these tests a Mechanism is
// given this directory before its readFile, because the read is passed just the bare schema file
// name.
const std::string kSchemaDirectory = std::string(KELO_SOURCE_DIR) + "/model/schema";

// Values whose shortest text is long, tiny, signed zero, subnormal or at the ends of the range.
const double kValues[] = {
    0.1, 1.0 / 3, -0.0, 1e-300, 123456.789012345, 6.02214076e23, 4.9406564584124654e-324,
    1.7976931348623157e308, std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
};

// Adds to the base fixture what its mechanism needs before it can write a file that names its
// schema: the directory, the namespace and the schema location.
class ComponentSpaceRoundTripTest : public ComponentSpaceFixture {
protected:
    void SetUp() override {
        // The base set-up runs first, so the settings below are the last ones made on the
        // mechanism before a test body starts.
        ComponentSpaceFixture::SetUp();
        mechanism.getXMLHandler()->setSchemaDirectory(kSchemaDirectory);
        mechanism.setStringField(kMechanismNamespace);
        // An xsi:schemaLocation is a pair of namespace and schema file separated by white space,
        // as in "urn:kelo:zvkm:mechanism mechanism.xsd" in the hand-written files below. Without
        // the blank the two would run together into one token.
        mechanism.setSchemaLocation(std::string(kMechanismNamespace) + " " + kMechanismSchemaFile);
    }
};

}  // namespace

TEST_F(ComponentSpaceRoundTripTest, WrittenFileIsValidAndReadsBackExactly) {
    // Empty ids make the space number the objects itself, so the ten values become scalar1 to
    // scalar10 and pos1 to pos10. The comparison loop further down finds them by these names, so
    // nothing else may create a scalar or position before this loop.
    for (double value : kValues) {
        space->createScalar("", TrackedRef<Param>(), value);
        // Passing the negated value as y sends both signs of a value through the file. The entry
        // -0.0, for example, gives x = -0.0 and y = +0.0.
        space->createPosition("", TrackedRef<Point>(), value, -value);
    }
    // A line and a point as an element holds them: their computed values go through the file too.
    PartOwner bar(spaceRef(), "bar1");
    // Line and point are made after the loop so that the numbers 1 to 10 stay with kValues. They
    // also have to live until the end of the test, because their scalars and position are what the
    // values read back are compared with.
    ElementLine line(TrackedRef<MetaObject>(&bar), "line", 0.1, 1.0 / 3, 123456.789012345, -0.0);
    ElementPoint point(TrackedRef<MetaObject>(&bar), "pt1", 1, 1.0 / 3, 1e-300);
    ASSERT_EQ(mechanism.writeFile("first.zvkm", false), 0);
    // The bytes are kept in memory, to be compared at the end with what the second mechanism
    // writes.
    const std::string first = kelo::test::readFile("first.zvkm");

    kelo::test::expectSchemaValid("first.zvkm");

    // A separate Mechanism takes the read, so the values compared below can come from the file and
    // not from the objects that wrote it. The test gives it no namespace or schema location,
    // although the bytes it writes at the end must contain the same ones.
    Mechanism back("mech");
    back.getXMLHandler()->setSchemaDirectory(kSchemaDirectory);
    ASSERT_EQ(back.readFile("first.zvkm", kMechanismSchemaFile, false), 0);
    TrackedRef<ComponentSpace> backSpace = back.getComponentSpaceManager()->getComponentSpace("cspace1");
    ASSERT_TRUE(backSpace);
    EXPECT_EQ(backSpace->getType(), "planar");

    // Finds the counterpart by id and compares bit patterns, since == would accept 0.0 for -0.0. A
    // failing ASSERT leaves just this lambda, so the remaining scalars are still checked; the id
    // in the message tells which one failed.
    auto expectSameScalar = [&](const TrackedRef<Scalar>& written) {
        TrackedRef<Scalar> read = backSpace->getScalar(written->getId());
        ASSERT_TRUE(read) << written->getId();
        EXPECT_TRUE(sameBits(read->getValue(), written->getValue())) << written->getId();
    };
    // Positions are found among the children of the space and cast to their type. Both coordinates
    // are compared by bits for the same reason as the scalars.
    auto expectSamePosition = [&](const TrackedRef<Position>& written) {
        TrackedRef<Position> read = refCast<Position>(findChildById(*backSpace, written->getId()));
        ASSERT_TRUE(read) << written->getId();
        EXPECT_TRUE(sameBits(read->getX(), written->getX())) << written->getId();
        EXPECT_TRUE(sameBits(read->getY(), written->getY())) << written->getId();
    };
    // Default numbers start at 1 while the array starts at 0: kValues[2], the -0.0, is scalar3 and
    // pos3. The cast to int keeps the comparison with the loop counter between signed types.
    for (int number = 1; number <= int(std::size(kValues)); ++number) {
        expectSameScalar(space->getScalar("scalar" + std::to_string(number)));
        expectSamePosition(refCast<Position>(findChildById(*space, "pos" + std::to_string(number))));
    }
    // These scalars lie outside the numbers of the loop above, so they are reached through the
    // parts that hold them.
    expectSameScalar(line.getDirectionRef()->getScalarRef());
    expectSameScalar(line.getOffsetRef()->getScalarRef());
    expectSamePosition(point.getPositionRef());

    // Equal bytes say more than equal values: the order of the objects, their ids and the text
    // chosen for a number must also survive the read.
    ASSERT_EQ(back.writeFile("second.zvkm", false), 0);
    EXPECT_EQ(kelo::test::readFile("second.zvkm"), first);
}

// Files of older versions hold six significant digits; they still read.
TEST_F(ComponentSpaceRoundTripTest, SixDigitNumbersStillRead) {
    // The numbers are what six digits leave of longer ones: 123456.789012345 becomes 123457 and
    // 1.0 / 3 becomes 0.333333. The rest of the file has the current layout and is validated like
    // any other.
    kelo::test::writeFile("old.zvkm",
                          "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>\n"
                          "<Mechanism xmlns=\"urn:kelo:zvkm:mechanism\" "
                          "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                          "xsi:schemaLocation=\"urn:kelo:zvkm:mechanism mechanism.xsd\" zvklib_MecID=\"3\">"
                          "<ComponentSpaces xmlns=\"urn:kelo:zvkm:componentspaces\">"
                          "<ComponentSpace id=\"cspace1\" type=\"planar\"><Positions>"
                          "<Position id=\"pos1\" x=\"123457\" y=\"1.23457e+06\"/></Positions>"
                          "<Scalars><Scalar id=\"scalar1\" value=\"0.333333\"/></Scalars>"
                          "<Elements/><Couplings/><Connections/></ComponentSpace></ComponentSpaces></Mechanism>\n");
    Mechanism old("old");
    old.getXMLHandler()->setSchemaDirectory(kSchemaDirectory);
    ASSERT_EQ(old.readFile("old.zvkm", kMechanismSchemaFile, false), 0);
    TrackedRef<ComponentSpace> oldSpace = old.getComponentSpaceManager()->getComponentSpace("cspace1");
    ASSERT_TRUE(oldSpace);
    // Exact comparison is right here: the text 0.333333 and the literal 0.333333 both round to the
    // same nearest double. No tolerance is needed, and one would hide a reader that loses digits.
    EXPECT_EQ(oldSpace->getScalar("scalar1")->getValue(), 0.333333);
    TrackedRef<Position> position = refCast<Position>(findChildById(*oldSpace, "pos1"));
    EXPECT_EQ(position->getX(), 123457);
    EXPECT_EQ(position->getY(), 1.23457e+06);
}

// Elements and couplings listed against their kind order read in file order per kind and are
// written grouped by kind (bars, drivers, springs, force arrows; swivel, sliding, rigid); what
// they write is valid and reads back to the same bytes.
TEST_F(ComponentSpaceRoundTripTest, ElementsAndCouplingsWriteGroupedByKindAndReadBack) {
    // Builds an element with two points, a line and a length; part ids come from the element's id,
    // so "b1" gives "b1.pt1" and "b1.line.dir". The values fit together: from (0, 0) to (3, 4) the
    // length is 5 (s3), the direction atan2(4, 3) = 0.9272952180016122 (s1) and the offset 0 (s2).
    auto lineSeg = [](const std::string& tag, const std::string& id, const std::string& extra) {
        return "<" + tag + " id=\"" + id + "\" fixed=\"false\">"
               "<Point id=\"" + id + ".pt1\" posRef=\"pos1\" fixed=\"false\"/>"
               "<Point id=\"" + id + ".pt2\" posRef=\"pos2\" fixed=\"true\"/>"
               "<Line id=\"" + id + ".line\" fixed=\"false\"><Param id=\"" + id + ".line.dir\" scalarRef=\"s1\" "
               "fixed=\"false\"/><Param id=\"" + id + ".line.offs\" scalarRef=\"s2\" fixed=\"false\"/></Line>"
               "<Param id=\"" + id + ".length\" scalarRef=\"s3\" fixed=\"false\"/>" + extra + "</" + tag + ">";
    };
    // A joint has one point and one line and no length. Direction and offset both refer to s2,
    // which is 0.
    auto joint = [](const std::string& tag, const std::string& id) {
        return "<" + tag + " id=\"" + id + "\" fixed=\"true\"><Point id=\"" + id + ".pt\" posRef=\"pos1\" fixed=\"false\"/>"
               "<Line id=\"" + id + ".line\" fixed=\"false\"><Param id=\"" + id + ".line.dir\" scalarRef=\"s2\" "
               "fixed=\"false\"/><Param id=\"" + id + ".line.offs\" scalarRef=\"s2\" fixed=\"false\"/></Line></" + tag + ">";
    };
    // The two extra parameters of the linear driver. Their ids are spelled out with "d1", so they
    // fit just the lineSeg call that uses this id.
    const std::string limits = "<Param id=\"d1.lmin\" scalarRef=\"s3\" fixed=\"false\"/>"
                               "<Param id=\"d1.lmax\" scalarRef=\"s3\" fixed=\"false\"/>";
    // Couplings and elements stand before the positions and scalars they refer to, so the read has
    // to resolve references whatever the order of the sections. Within both lists the kinds run
    // against the order in which they are written.
    kelo::test::writeFile(
        "shuffled.zvkm",
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>\n"
        "<Mechanism xmlns=\"urn:kelo:zvkm:mechanism\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
        "xsi:schemaLocation=\"urn:kelo:zvkm:mechanism mechanism.xsd\" zvklib_MecID=\"3\">"
        "<ComponentSpaces xmlns=\"urn:kelo:zvkm:componentspaces\"><ComponentSpace id=\"cspace1\" type=\"planar\">"
        "<Couplings>" + joint("RigidJoint", "rgj1") + joint("SlidingJoint", "slj2") + joint("SwivelJoint", "swj3") +
        joint("SwivelJoint", "swj4") + "</Couplings>"
        "<Elements>" + lineSeg("ForceArrow", "fa1", "") + lineSeg("Spring", "sp1", "") +
        lineSeg("LinearDriver", "d1", limits) + lineSeg("Bar", "b2", "") + lineSeg("Bar", "b1", "") + "</Elements>"
        "<Connections/>"
        "<Positions><Position id=\"pos1\" x=\"0\" y=\"0\"/><Position id=\"pos2\" x=\"3\" y=\"4\"/></Positions>"
        "<Scalars><Scalar id=\"s1\" value=\"0.9272952180016122\"/><Scalar id=\"s2\" value=\"0\"/>"
        "<Scalar id=\"s3\" value=\"5\"/></Scalars>"
        "</ComponentSpace></ComponentSpaces></Mechanism>\n");
    Mechanism shuffled("mech");
    shuffled.getXMLHandler()->setSchemaDirectory(kSchemaDirectory);
    ASSERT_EQ(shuffled.readFile("shuffled.zvkm", kMechanismSchemaFile, false), 0);
    TrackedRef<ComponentSpace> read = shuffled.getComponentSpaceManager()->getComponentSpace("cspace1");
    RefList<Element> elements;
    read->getElements(elements);
    RefList<Coupling> couplings;
    read->getCouplings(couplings);
    std::string order;
    for (const TrackedRef<Element>& element : elements) order += element->getId() + " ";
    for (const TrackedRef<Coupling>& coupling : couplings) order += coupling->getId() + " ";
    // The file lists fa1 sp1 d1 b2 b1 and rgj1 slj2 swj3 swj4. Grouping turns the kinds round, but
    // b2 stays before b1 and swj3 before swj4: equal kinds keep their file order and are not
    // sorted by id.
    EXPECT_EQ(order, "b2 b1 d1 sp1 fa1 swj3 swj4 slj2 rgj1 ");

    // The reference for the bytes is this first written file and not shuffled.zvkm, whose order
    // differs on purpose. Once grouped, the lists must not change again on another read and write.
    ASSERT_EQ(shuffled.writeFile("first.zvkm", false), 0);
    const std::string first = kelo::test::readFile("first.zvkm");
    kelo::test::expectSchemaValid("first.zvkm");
    Mechanism back("mech");
    back.getXMLHandler()->setSchemaDirectory(kSchemaDirectory);
    ASSERT_EQ(back.readFile("first.zvkm", kMechanismSchemaFile, false), 0);
    ASSERT_EQ(back.writeFile("second.zvkm", false), 0);
    EXPECT_EQ(kelo::test::readFile("second.zvkm"), first);
}

namespace {

// The written file is valid against the schema, reads back validated into back, and back
// writes the same bytes again.
void expectValidAndReadsBack(const std::string& file, Mechanism& back) {
    kelo::test::expectSchemaValid(file);
    // The caller owns back, so it can look at the objects read after this returns. A failing
    // ASSERT ends just this function and the calling test goes on, which is why the callers test
    // the references they fetch before using them.
    back.getXMLHandler()->setSchemaDirectory(kSchemaDirectory);
    ASSERT_EQ(back.readFile(file, kMechanismSchemaFile, false), 0);
    ASSERT_EQ(back.writeFile("again.zvkm", false), 0);
    EXPECT_EQ(kelo::test::readFile("again.zvkm"), kelo::test::readFile(file));
}

}  // namespace

// A second joint claiming the position and scalars of the first gets copies with default ids.
// Read positions and scalars take numbers 1 and 2 whatever their ids, so the copies used to be
// named "pos3" and "scalar3" a second time, and the offset then read back as -4.
TEST_F(ComponentSpaceRoundTripTest, ClaimCopiesSkipTheIdsTheFileBrought) {
    // Both joints are built with the same references to pos1, scalar1 and scalar3, so the one read
    // first claims them and the other has to take copies.
    auto joint = [](const std::string& id) {
        return "<SwivelJoint id=\"" + id + "\" fixed=\"false\"><Point id=\"" + id +
               ".pt\" posRef=\"pos1\" fixed=\"false\"/><Line id=\"" + id + ".line\" fixed=\"false\">"
               "<Param id=\"" + id + ".line.dir\" scalarRef=\"scalar1\" fixed=\"false\"/>"
               "<Param id=\"" + id + ".line.offs\" scalarRef=\"scalar3\" fixed=\"false\"/></Line></SwivelJoint>";
    };
    kelo::test::writeFile(
        "claimed.zvkm",
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>\n"
        "<Mechanism xmlns=\"urn:kelo:zvkm:mechanism\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
        "xsi:schemaLocation=\"urn:kelo:zvkm:mechanism mechanism.xsd\" zvklib_MecID=\"3\">"
        "<ComponentSpaces xmlns=\"urn:kelo:zvkm:componentspaces\"><ComponentSpace id=\"cspace1\" type=\"planar\">"
        "<Positions><Position id=\"pos1\" x=\"1.5\" y=\"-2\"/><Position id=\"pos3\" x=\"7\" y=\"8\"/></Positions>"
        "<Scalars><Scalar id=\"scalar1\" value=\"0.25\"/><Scalar id=\"scalar3\" value=\"-4\"/></Scalars>"
        "<Elements/><Couplings>" + joint("swj1") + joint("swj2") + "</Couplings><Connections/>"
        "</ComponentSpace></ComponentSpaces></Mechanism>\n");
    Mechanism read("mech");
    read.getXMLHandler()->setSchemaDirectory(kSchemaDirectory);
    ASSERT_EQ(read.readFile("claimed.zvkm", kMechanismSchemaFile, false), 0);
    TrackedRef<Coupling> copier =
        read.getComponentSpaceManager()->getComponentSpace("cspace1")->getCoupling("swj2");
    ASSERT_TRUE(copier);
    // The two positions read have used numbers 1 and 2, so the next default would be pos3. The
    // file brought that id, and the copy becomes pos4. For the scalars, scalar3 is taken likewise,
    // so the direction gets scalar4 and the offset, copied after it, scalar5.
    EXPECT_EQ(copier->getPointRef()->getPositionRef()->getId(), "pos4");
    EXPECT_EQ(copier->getLineRef()->getDirectionRef()->getScalarRef()->getId(), "scalar4");
    EXPECT_EQ(copier->getLineRef()->getOffsetRef()->getScalarRef()->getId(), "scalar5");

    ASSERT_EQ(read.writeFile("first.zvkm", false), 0);
    Mechanism back("mech");
    expectValidAndReadsBack("first.zvkm", back);
    TrackedRef<Coupling> backCopier =
        back.getComponentSpaceManager()->getComponentSpace("cspace1")->getCoupling("swj2");
    ASSERT_TRUE(backCopier);
    TrackedRef<Position> position = backCopier->getPointRef()->getPositionRef();
    // The copies must carry the values of the originals, not those of pos3 at (7, 8). Direction
    // and offset have different values, 0.25 and -4, so a mix-up between the two would show.
    EXPECT_EQ(position->getX(), 1.5);
    EXPECT_EQ(position->getY(), -2);
    EXPECT_EQ(backCopier->getLineRef()->getDirectionRef()->getScalarRef()->getValue(), 0.25);
    EXPECT_EQ(backCopier->getLineRef()->getOffsetRef()->getScalarRef()->getValue(), -4);
}

// Deleting any component space restarts the shared counters; a space that lived on used to
// hand out "pos1" and "scalar1" a second time.
TEST_F(ComponentSpaceRoundTripTest, DefaultIdsSkipIdsMadeBeforeTheCountersRestarted) {
    space->createPosition("", TrackedRef<Point>(), 1, 2);
    space->createScalar("", TrackedRef<Param>(), 0.5);
    // The space exists just to be deleted: OwnerPtr takes it over and reset destroys it, which
    // restarts the numbers while the fixture's space still holds pos1 and scalar1.
    OwnerPtr<ComponentSpace>(manager->createComponentSpace("")).reset();
    // Counting starts at 1 again, finds pos1 taken in this space and moves on to pos2; the scalar
    // does the same.
    EXPECT_EQ(space->createPosition("", TrackedRef<Point>(), 3, 4)->getId(), "pos2");
    EXPECT_EQ(space->createScalar("", TrackedRef<Param>(), 0.75)->getId(), "scalar2");

    ASSERT_EQ(mechanism.writeFile("first.zvkm", false), 0);
    Mechanism back("mech");
    expectValidAndReadsBack("first.zvkm", back);
    TrackedRef<ComponentSpace> backSpace = back.getComponentSpaceManager()->getComponentSpace("cspace1");
    ASSERT_TRUE(backSpace);
    // The different x values, 1 and 3, show that each id still leads to its own object after the
    // round trip: pos1 from before the restart, pos2 from after it.
    EXPECT_EQ(refCast<Position>(findChildById(*backSpace, "pos1"))->getX(), 1);
    EXPECT_EQ(refCast<Position>(findChildById(*backSpace, "pos2"))->getX(), 3);
    EXPECT_EQ(backSpace->getScalar("scalar1")->getValue(), 0.5);
    EXPECT_EQ(backSpace->getScalar("scalar2")->getValue(), 0.75);
}
