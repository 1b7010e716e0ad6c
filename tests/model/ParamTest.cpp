// tests/model/ParamTest.cpp
//
// Parameters and the scalars that hold their values: a parameter makes and owns its scalar in
// the component space two or three levels up, names it by "scalarRef", copies a scalar that
// another parameter already claimed, and is written under the ids from the space down.
#include "model/Param.h"

#include "model/Line.h"
#include "model/Scalar.h"

#include "ComponentSpaceFixture.h"

using namespace VARNSDK;
using namespace VARNSDK::COMPONENTSPACES;
using kelo::test::ComponentSpaceFixture;
using kelo::test::PartOwner;

namespace {

// Checks the bond between a parameter and its scalar from both sides: through the parameter's own
// reference and through the component space's list of scalars. Parameters are made either with a
// value, which creates a scalar, or from a "Param" element, which looks one up by id, so
// readScalars has to run before such a read. PartOwner stands in for the element or coupling above
// the parameter and CouplingLine adds the extra level of a line. Many expected ids depend on how
// many scalars the space has already numbered, so the order in which a test creates its objects
// matters.
class ParamTest : public ComponentSpaceFixture {
protected:
    // A "Scalars" list of the space as the file gives it: scalar1 = 2.5, scalar2 = -1.
    void readScalars() {
        // Both scalars start without a parameter, and the next one the space makes is scalar3.
        DOMElement* scalars = parseText("<Scalars><Scalar id=\"scalar1\" value=\"2.5\"/>"
                                        "<Scalar id=\"scalar2\" value=\"-1\"/></Scalars>");
        ASSERT_NE(scalars, nullptr);
        for (DOMElement* s = child(scalars, "Scalar"); s; XMLHandler::nextSiblingElement("Scalar", s))
            space->createScalarFromXml(s, false);
    }
};

}  // namespace

TEST_F(ParamTest, MakesAndOwnsItsScalarInTheSpace) {
    PartOwner bar(spaceRef(), "bar1");
    // Declared outside the block so that it outlives the parameter and can show that the scalar is
    // gone.
    TrackedRef<Scalar> value;
    {
        Param length(TrackedRef<MetaObject>(&bar), "length", 5);
        value = length.getScalarRef();
        ASSERT_TRUE(value);
        EXPECT_EQ(value->getValue(), 5);
        EXPECT_EQ(value->getId(), "scalar1");
        EXPECT_EQ(value->getOwner().get(), &length);
        EXPECT_EQ(space->getScalar("scalar1").get(), value.get());
    }
    // Deleting the parameter deletes its scalar: every reference reads null, the list lost it.
    EXPECT_FALSE(value);
    EXPECT_FALSE(space->getScalar("scalar1"));
}

// Reads one id with its owner's prefix and one without, and gives fixed once as a word and once as
// a digit, the two forms an XML Schema boolean allows.
TEST_F(ParamTest, ReadKeepsThePartAfterTheLastDot) {
    readScalars();
    PartOwner bar(spaceRef(), "bar1");
    DOMElement* params = parseText("<Params><Param id=\"bar1.length\" scalarRef=\"scalar1\" fixed=\"true\"/>"
                                   "<Param id=\"radius\" scalarRef=\"scalar2\" fixed=\"0\"/></Params>");
    Param length(child(params, "Param"), TrackedRef<MetaObject>(&bar), false);
    DOMElement* second = child(params, "Param");
    // Moves the pointer it is given on to the next "Param" element, so second first has to point
    // at the one before.
    XMLHandler::nextSiblingElement("Param", second);
    Param radius(second, TrackedRef<MetaObject>(&bar), false);
    ASSERT_EQ(xmlReadError, 0);
    EXPECT_EQ(length.getId(), "length");
    EXPECT_TRUE(length.isFixed());
    EXPECT_EQ(length.getScalarRef()->getValue(), 2.5);
    EXPECT_EQ(radius.getId(), "radius");
    EXPECT_FALSE(radius.isFixed());
    EXPECT_EQ(radius.getScalarRef()->getValue(), -1);
}

// A scalar serves one parameter: the second claimant gets a copy under the next number, and
// the space then lists (and writes) both.
TEST_F(ParamTest, SecondClaimOfAScalarMakesACopy) {
    readScalars();
    PartOwner bar(spaceRef(), "bar1");
    DOMElement* element = parseText("<Param id=\"bar1.length\" scalarRef=\"scalar1\" fixed=\"false\"/>");
    // Both parameters are read from the same element and so name the same scalar; the one
    // constructed first keeps it.
    Param first(element, TrackedRef<MetaObject>(&bar), false);
    Param second(element, TrackedRef<MetaObject>(&bar), false);
    ASSERT_EQ(xmlReadError, 0);
    EXPECT_EQ(first.getScalarRef()->getId(), "scalar1");
    // The copy becomes scalar3 because scalar2 is already in the list, even though no parameter
    // has claimed it.
    EXPECT_EQ(second.getScalarRef()->getId(), "scalar3");
    EXPECT_EQ(second.getScalarRef()->getValue(), 2.5);
    EXPECT_EQ(second.getScalarRef()->getOwner().get(), &second);

    DOMElement* root = newOutputRoot();
    ASSERT_EQ(space->writeXml(root, false), 0);
    std::string ids;
    // Joins the ids in file order with a space after each, so one comparison checks the number,
    // the order and the names of the scalars.
    for (DOMElement* s = child(child(child(root, "ComponentSpace"), "Scalars"), "Scalar"); s;
         XMLHandler::nextSiblingElement("Scalar", s))
        ids += attribute(s, "id") + " ";
    EXPECT_EQ(ids, "scalar1 scalar2 scalar3 ");
}

namespace {

// One "Param" element that cannot be read, and the message expected for it.
struct ParamReadFailureCase {
    const char* name;
    const char* element;
    bool underLine;        // the parameter of a line of the owner, else of the owner itself
    const char* message;   // on the error stream
};
void PrintTo(const ParamReadFailureCase& c, std::ostream* out) { *out << c.name; }

// The message names the parameter as soon as its id is known; only the row without an id gets the
// short form. The ids begin with swj1 to match the owner that the test creates.
const ParamReadFailureCase kReadFailureCases[] = {
    {"no_id", "<Param scalarRef=\"scalar1\" fixed=\"true\"/>", false,
     "An error occured while creating the Param from XML.\n"},
    {"no_scalar_ref", "<Param id=\"swj1.length\" fixed=\"true\"/>", false,
     "An error occured while creating the Param swj1.length from XML.\n"},
    {"unknown_scalar", "<Param id=\"swj1.length\" scalarRef=\"scalar9\" fixed=\"true\"/>", false,
     "An error occured while creating the Param swj1.length from XML.\n"},
    {"no_fixed", "<Param id=\"swj1.length\" scalarRef=\"scalar1\"/>", false,
     "An error occured while creating the Param swj1.length from XML.\n"},
    // Under a line the message skips the line's id.
    {"no_fixed_under_a_line", "<Param id=\"swj1.line.dir\" scalarRef=\"scalar1\"/>", true,
     "An error occured while creating the Param swj1.dir from XML.\n"},
};

class ParamReadFailureTest : public ParamTest, public ::testing::WithParamInterface<ParamReadFailureCase> {};

}  // namespace

TEST_P(ParamReadFailureTest, FailsWithTheConstructionMessage) {
    readScalars();
    PartOwner coupling(spaceRef(), "swj1");
    // The line makes two scalars of its own, for offset and direction. With the two that were read
    // the space then has four, so scalar9 remains unknown.
    CouplingLine line(TrackedRef<MetaObject>(&coupling), "line", 0.0, 0.0);
    // The two branches have different pointer types, and the cast to the common base gives the
    // conditional expression one type.
    const TrackedRef<MetaObject> parent(GetParam().underLine ? static_cast<MetaObject*>(&line) : &coupling);
    DOMElement* element = parseText(GetParam().element);
    testing::internal::CaptureStderr();
    Param param(element, parent, true);   // a parameter is read strictly, lenient or not
    EXPECT_EQ(testing::internal::GetCapturedStderr(), GetParam().message);
    EXPECT_EQ(xmlReadError, 1);
    // Three of the rows say fixed="true", yet a parameter whose read failed must stay unfixed.
    EXPECT_FALSE(param.isFixed());
}

INSTANTIATE_TEST_SUITE_P(Table, ParamReadFailureTest, ::testing::ValuesIn(kReadFailureCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The line takes scalar1 for its offset and scalar2 for its direction, and the length made after
// it gets scalar3. The written ids begin below the space: swj1.line.dir has one level more than
// swj1.length.
TEST_F(ParamTest, WrittenUnderTheIdsFromTheSpaceDown) {
    PartOwner coupling(spaceRef(), "swj1");
    CouplingLine line(TrackedRef<MetaObject>(&coupling), "line", 4.0, 0.0);
    Param length(TrackedRef<MetaObject>(&coupling), "length", 1);
    length.setFixed(true);
    DOMElement* root = newOutputRoot();
    ASSERT_EQ(line.getDirectionRef()->writeXml(root, false), 0);
    ASSERT_EQ(length.writeXml(root, false), 0);

    DOMElement* direction = child(root, "Param");
    EXPECT_EQ(attribute(direction, "id"), "swj1.line.dir");
    EXPECT_EQ(attribute(direction, "scalarRef"), "scalar2");   // the offset scalar came first
    EXPECT_EQ(attribute(direction, "fixed"), "false");
    DOMElement* second = direction;
    XMLHandler::nextSiblingElement("Param", second);
    EXPECT_EQ(attribute(second, "id"), "swj1.length");
    EXPECT_EQ(attribute(second, "scalarRef"), "scalar3");
    EXPECT_EQ(attribute(second, "fixed"), "true");
}

TEST_F(ParamTest, WithoutComponentSpaceThereIsNoScalarAndNoWrite) {
    // The owner hangs directly under the mechanism, so the search upwards meets no component space
    // that could hold a scalar.
    PartOwner stray(TrackedRef<MetaObject>(&mechanism), "stray");
    Param param(TrackedRef<MetaObject>(&stray), "length", 3);
    EXPECT_FALSE(param.getScalarRef());
    // Setting a value must not make a scalar either, as there is still no space to put it in.
    param.setValue(4);
    EXPECT_FALSE(param.getScalarRef());
    DOMElement* root = newOutputRoot();
    EXPECT_EQ(param.writeXml(root, true), 1);
}

TEST_F(ParamTest, SetValueAfterTheScalarWasDeletedMakesANewOne) {
    PartOwner bar(spaceRef(), "bar1");
    Param length(TrackedRef<MetaObject>(&bar), "length", 5);
    // The temporary OwnerPtr takes the scalar over and deletes it at once, behind the parameter's
    // back; the parameter's reference then reads null.
    OwnerPtr<Scalar>(length.getScalarRef()).reset();
    EXPECT_FALSE(length.getScalarRef());
    length.setValue(7);
    TrackedRef<Scalar> renewed = length.getScalarRef();
    ASSERT_TRUE(renewed);
    EXPECT_EQ(renewed->getValue(), 7);
    // The number 1 is not used again although its scalar is gone, so an old id cannot come to mean
    // the new scalar.
    EXPECT_EQ(renewed->getId(), "scalar2");
    EXPECT_EQ(space->getScalar("scalar2").get(), renewed.get());
    EXPECT_EQ(renewed->getOwner().get(), &length);
}

// Unlike deletion, a release only takes the scalar off the space's list. The parameter still
// refers to it, so setValue changes that same scalar, still scalar1, and makes no new one.
TEST_F(ParamTest, ReleasedScalarLeavesTheListButStaysTheValue) {
    PartOwner bar(spaceRef(), "bar1");
    Param length(TrackedRef<MetaObject>(&bar), "length", 5);
    length.releaseScalar();
    EXPECT_FALSE(space->getScalar("scalar1"));
    length.setValue(6);
    ASSERT_TRUE(length.getScalarRef());
    EXPECT_EQ(length.getScalarRef()->getValue(), 6);
    EXPECT_EQ(length.getScalarRef()->getId(), "scalar1");
}

// A failed read still returns an object: the error is reported by the message and by xmlReadError,
// not by a null reference.
TEST_F(ParamTest, ScalarWithoutValueReadsZeroAndFails) {
    DOMElement* element = parseText("<Scalar id=\"scalar4\"/>");
    testing::internal::CaptureStderr();
    TrackedRef<Scalar> scalar = space->createScalarFromXml(element, false);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "An error occured while creating the Scalar scalar4 from XML.\n");
    EXPECT_EQ(xmlReadError, 1);
    ASSERT_TRUE(scalar);
    EXPECT_EQ(scalar->getValue(), 0);
    EXPECT_EQ(space->getScalar("scalar4").get(), scalar.get());   // listed all the same
}

// A parameter right below the coupling is indented by two spaces and one below its line by four,
// with the scalar's number two further in. The printed path starts at the mechanism, unlike the
// written id, and a parameter that is not fixed leaves a space at the end of its line.
TEST_F(ParamTest, PrintIndentsByTheDepthBelowTheSpace) {
    PartOwner coupling(spaceRef(), "swj1");
    CouplingLine line(TrackedRef<MetaObject>(&coupling), "line", 4.0, 0.0);
    Param length(TrackedRef<MetaObject>(&coupling), "length", 1);
    length.setFixed(true);
    testing::internal::CaptureStdout();
    length.print();
    line.getDirectionRef()->print();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "  Param (mech.cspaces.cspace1.swj1.length) (fixed)\n"
              "    scalar_id 3\n"
              "    Param (mech.cspaces.cspace1.swj1.line.dir) \n"
              "      scalar_id 2\n");
}
