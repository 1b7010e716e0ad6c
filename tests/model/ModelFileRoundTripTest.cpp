// tests/model/ModelFileRoundTripTest.cpp
//
// The whole model file: a mechanism with every kind of coupling, element and connection, an
// animation, a simulation with finite and infinite generators and a source description is
// written, valid against our schema, read back and written again byte for byte. A file that
// lists sections and siblings in another order reads the same and is written in the usual
// order; a reference to a missing id, a missing part or an object of the wrong kind fails the
// read with the reference message.
#include "model/Camdisc.h"
#include "model/Connection.h"
#include "model/Coupling.h"
#include "model/Line.h"
#include "model/LineSegElement.h"
#include "model/Point.h"
#include "model/Wheel.h"
#include "model/extras/Animations.h"

#include "ElementFragmentFixture.h"
#include "support/ModelSchemaCheck.h"

#include <xercesc/dom/DOM.hpp>
#include <xercesc/util/XMLString.hpp>

#include <algorithm>
#include <cstring>
#include <vector>

using namespace VARNSDK;
using namespace VARNSDK::COMPONENTSPACES;
using kelo::test::ElementFragmentFixture;

namespace {

// Drives one mechanism built in memory through a write, a validated read and a second write, and
// compares the files as text, so the model needs no comparison of its own. buildSample fills the
// fixture's mechanism, and each test first writes it to first.zvkm. The order test then reshuffles
// that file through its DOM and the broken-reference test replaces one attribute in its text,
// before readAndWriteAgain loads the result into a fresh mechanism. The ids named in the string
// constants and in the failure table come from the numbering of the component space, so the order
// of the create calls in buildSample is part of what the tests expect.
const std::string kSchemaDirectory = std::string(KELO_SOURCE_DIR) + "/model/schema";

// The element kinds that are made from file elements only, with the values they name.
const std::string kFileOnlyElements =
    "<Position id=\"f.p1\" x=\"1\" y=\"1\"/><Position id=\"f.p2\" x=\"2\" y=\"1\"/>"
    "<Position id=\"f.p3\" x=\"1\" y=\"2\"/><Position id=\"f.p4\" x=\"2\" y=\"2\"/>"
    "<Position id=\"f.p5\" x=\"5\" y=\"5\"/><Position id=\"f.p6\" x=\"6\" y=\"6\"/>"
    "<Position id=\"f.p7\" x=\"7\" y=\"7\"/><Position id=\"f.p8\" x=\"8\" y=\"8\"/>"
    "<Position id=\"f.p9\" x=\"9\" y=\"9\"/>"
    "<Scalar id=\"f.zero\" value=\"0\"/><Scalar id=\"f.one\" value=\"1\"/><Scalar id=\"f.r1\" value=\"1.5\"/>"
    "<Scalar id=\"f.r2\" value=\"2\"/><Scalar id=\"f.r3\" value=\"1.25\"/><Scalar id=\"f.a1\" value=\"0\"/>"
    "<Scalar id=\"f.a3\" value=\"3\"/><Scalar id=\"f.min\" value=\"0.5\"/><Scalar id=\"f.max\" value=\"1.5\"/>"
    "<Camdisc id=\"cam\" fixed=\"false\"><Point id=\"cam.pt1\" posRef=\"f.p1\" fixed=\"true\"/>"
    "<Line id=\"cam.line\" fixed=\"false\"><Param id=\"cam.line.dir\" scalarRef=\"f.zero\" fixed=\"false\"/>"
    "<Param id=\"cam.line.offs\" scalarRef=\"f.one\" fixed=\"false\"/></Line>"
    "<Param id=\"cam.radius1\" scalarRef=\"f.r1\" fixed=\"false\"/><Param id=\"cam.radius2\" scalarRef=\"f.r2\" "
    "fixed=\"false\"/><Param id=\"cam.radius3\" scalarRef=\"f.r3\" fixed=\"false\"/><Param id=\"cam.angle1\" "
    "scalarRef=\"f.a1\" fixed=\"false\"/><Param id=\"cam.angle3\" scalarRef=\"f.a3\" fixed=\"false\"/></Camdisc>"
    "<LinearDriver id=\"drive\" fixed=\"false\"><Point id=\"drive.pt1\" posRef=\"f.p2\" fixed=\"false\"/>"
    "<Point id=\"drive.pt2\" posRef=\"f.p3\" fixed=\"false\"/><Line id=\"drive.line\" fixed=\"false\">"
    "<Param id=\"drive.line.dir\" scalarRef=\"f.zero\" fixed=\"false\"/><Param id=\"drive.line.offs\" "
    "scalarRef=\"f.one\" fixed=\"false\"/></Line><Param id=\"drive.length\" scalarRef=\"f.one\" fixed=\"false\"/>"
    "<Param id=\"drive.lmin\" scalarRef=\"f.min\" fixed=\"false\"/><Param id=\"drive.lmax\" scalarRef=\"f.max\" "
    "fixed=\"false\"/></LinearDriver>"
    "<Spring id=\"spring\" fixed=\"false\"><Point id=\"spring.pt1\" posRef=\"f.p4\" fixed=\"false\"/>"
    "<Point id=\"spring.pt2\" posRef=\"f.p5\" fixed=\"false\"/><Line id=\"spring.line\" fixed=\"false\">"
    "<Param id=\"spring.line.dir\" scalarRef=\"f.zero\" fixed=\"false\"/><Param id=\"spring.line.offs\" "
    "scalarRef=\"f.one\" fixed=\"false\"/></Line><Param id=\"spring.length\" scalarRef=\"f.one\" "
    "fixed=\"false\"/></Spring>"
    "<ForceArrow id=\"force\" fixed=\"true\"><Point id=\"force.pt1\" posRef=\"f.p6\" fixed=\"false\"/>"
    "<Point id=\"force.pt2\" posRef=\"f.p7\" fixed=\"false\"/><Line id=\"force.line\" fixed=\"false\">"
    "<Param id=\"force.line.dir\" scalarRef=\"f.zero\" fixed=\"false\"/><Param id=\"force.line.offs\" "
    "scalarRef=\"f.one\" fixed=\"false\"/></Line><Param id=\"force.length\" scalarRef=\"f.one\" "
    "fixed=\"false\"/></ForceArrow>"
    "<PointRepresentation id=\"marks\" fixed=\"false\"><Point id=\"marks.pt1\" posRef=\"f.p8\" fixed=\"false\"/>"
    "<Point id=\"marks.pt2\" posRef=\"f.p9\" fixed=\"false\"/></PointRepresentation>";

// The connection kinds that are made from file elements only.
const std::string kFileOnlyConnections =
    "<PointBarStopper id=\"stop\" pointRef=\"swj1.pt\" barRef=\"bar2\"/>"
    "<CamConnection id=\"follow\" camdiscRef=\"cam\" wheelRef=\"wheel3\"/>";

// The sections that exist only when read: a finite and an infinite generator of each kind, a
// simulation with active generators and one without any, and a source description.
const std::string kReadOnlySections =
    "<Simulations xmlns=\"urn:kelo:zvkm:simulations\"><Generators>"
    "<ScalarGenerator id=\"g1\" beginTime=\"0\" endTime=\"2\" paramRef=\"bar1.length\" beginValue=\"4\" "
    "endValue=\"5\"/>"
    "<ScalarGenerator id=\"g2\" beginTime=\"1\" paramRef=\"wheel3.radius\" beginValue=\"1\" speed=\"0.25\"/>"
    "<PositionGenerator id=\"g3\" beginTime=\"0\" endTime=\"1\" pointRef=\"swj1.pt\" beginX=\"0\" beginY=\"0\" "
    "endX=\"0.5\" endY=\"0.1\"/>"
    "<PositionGenerator id=\"g4\" beginTime=\"0.5\" pointRef=\"rgj3.pt\" beginX=\"4\" beginY=\"3\" speedX=\"1\" "
    "speedY=\"-1\"/></Generators>"
    "<Simulation id=\"run\" duration=\"2\" steps=\"20\" activeGens=\"g1 g2 g3 g4\"/>"
    "<Simulation id=\"idle\" duration=\"1\" steps=\"10\" activeGens=\"\"/></Simulations>"
    "<SourceDescription xmlns=\"urn:kelo:zvkm:sourcedescription\"><Origin zvklib_DocID=\"17\" "
    "zvklib_LocalImageID=\"3\"/><Keywords>four bar, gear</Keywords><Comment lang=\"EN\">A sample of every "
    "kind.</Comment><Comment lang=\"DE\">Ein Beispiel jeder Art.</Comment></SourceDescription>";

// Every file element name the sample must contain.
const char* const kEveryKind[] = {
    "SwivelJoint", "SlidingJoint", "RigidJoint", "Bar", "Wheel", "Camdisc", "LinearDriver", "Spring",
    "ForceArrow", "PointRepresentation", "PointBarStopper", "PointConnection", "LineConnection",
    "WheelConnection", "GearRackConnection", "CouplingConnection", "CamConnection", "Animation", "Frame",
    "ScalarGenerator", "PositionGenerator", "Simulation", "SourceDescription",
};

// Converts Xerces text to a string by way of a buffer that transcode allocates. The buffer must go
// back through XMLString::release after its bytes were copied; a null buffer gives the empty
// string.
std::string toText(const XMLCh* text) {
    char* bytes = xercesc::XMLString::transcode(text);
    std::string result = bytes ? bytes : "";
    xercesc::XMLString::release(&bytes);
    return result;
}

// Gives the child elements as a list of their own, without the text nodes between them. Callers
// move the children afterwards, which changes the sibling links this walk follows, so the walk has
// to be over before the first move.
std::vector<xercesc::DOMElement*> childElements(xercesc::DOMElement* parent) {
    std::vector<xercesc::DOMElement*> children;
    for (xercesc::DOMElement* c = parent->getFirstElementChild(); c; c = c->getNextElementSibling())
        children.push_back(c);
    return children;
}

// Re-appends the children in the given order (whitespace between them stays where it was).
void appendInOrder(xercesc::DOMElement* parent, const std::vector<xercesc::DOMElement*>& children) {
    // appendChild takes a node that is already in the tree out of its old place and puts it last.
    // Doing this once for each child in turn leaves them in list order: a, b, c appended as c, b,
    // a ends as c, b, a.
    for (xercesc::DOMElement* c : children) parent->appendChild(c);
}

// Moves the children so that their names run against the given order; children of one name
// keep their order among themselves.
void reverseKinds(xercesc::DOMElement* parent, const std::vector<std::string>& order) {
    std::vector<xercesc::DOMElement*> children = childElements(parent);
    // The rank is the position of the element's name in the given order. A name that is not listed
    // gets the length of the list, the highest rank, and so moves to the front.
    auto rank = [&](xercesc::DOMElement* c) {
        return std::find(order.begin(), order.end(), toText(c->getLocalName())) - order.begin();
    };
    // Sorts by falling rank: with the order Bar, Wheel the wheels (1) come before the bars (0).
    // The sort has to be stable because the order within a kind must survive, or the file written
    // again would list, say, two bars the other way round and differ from the first.
    std::stable_sort(children.begin(), children.end(), [&](auto* a, auto* b) { return rank(a) > rank(b); });
    appendInOrder(parent, children);
}

// Adds to the element fixture a mechanism that can be written as a complete file, the sample
// itself, and the step that reads a file and writes it again.
class ModelFileRoundTripTest : public ElementFragmentFixture {
protected:
    // The mechanism is built in memory and not read, so its namespace and schema location are set
    // here by hand. The location is a pair, the namespace, a space and the schema file, as
    // xsi:schemaLocation wants it.
    void SetUp() override {
        ElementFragmentFixture::SetUp();
        mechanism.getXMLHandler()->setSchemaDirectory(kSchemaDirectory);
        mechanism.setStringField(kMechanismNamespace);
        mechanism.setSchemaLocation(std::string(kMechanismNamespace) + " " + kMechanismSchemaFile);
    }

    // The sample: bar1 (0,0)-(4,0), bar2 (4,0)-(4,3); wheels 3, 4 and 5 in a row on the x axis,
    // turning against each other (3, 4) and alike (4, 5); wheel 5 drives bar1 as a rack; joints
    // swj1, slj2, rgj3; the file-only kinds beside them; one animation of two frames.
    void buildSample() {
        // The empty ids let the space number the elements, with one count across all kinds: bar1,
        // bar2, wheel3, wheel4, wheel5. A further element put in between would shift the later
        // numbers and break the references written out in the string constants.
        TrackedRef<Bar> bar1 = space->createBar("", 0, 0, 4, 0);
        TrackedRef<Bar> bar2 = space->createBar("", 4, 0, 4, 3);
        // The wheels touch from outside: the centres of wheel3 and wheel4 are 3 apart, which is 1
        // + 2, and those of wheel4 and wheel5 are 3 apart, which is 2 + 1.
        TrackedRef<Wheel> wheel3 = space->createWheel("", 0, 0, 1);
        TrackedRef<Wheel> wheel4 = space->createWheel("", 3, 0, 2);
        TrackedRef<Wheel> wheel5 = space->createWheel("", 6, 0, 1);
        // A third point halfway along bar2, so that a bar with more than its two end points goes
        // through the file as well.
        bar2->addPoint(4, 1.5);
        // One element is fixed, so both values of the fixed flag occur among the elements created
        // by these calls.
        wheel4->setFixed(true);
        // The joints lie on ends of the bars: swj1 at the start of bar1, slj2 where bar1 and bar2
        // meet, rgj3 at the far end of bar2. They too share one count, which is why the rigid
        // joint is number 3.
        TrackedRef<SwivelJoint> swivel = space->createSwivelJoint("", 0, 0);
        TrackedRef<SlidingJoint> sliding = space->createSlidingJoint("", 4, 0);
        TrackedRef<RigidJoint> rigid = space->createRigidJoint("", 4, 3);
        // The connections are numbered in the order of these calls, from pointcon1 over wheelcon3
        // and wheelcon4 to gearrackcon5. The messages in kBrokenReferenceCases spell out these
        // ids, so a call added or moved here changes them.
        space->createPointConnection("", bar1->getPt1(), swivel->getPointRef());
        space->createLineConnection("", bar2->getLine(), sliding->getLineRef());
        space->createWheelConnection("", wheel3, wheel4, 1);
        space->createWheelConnection("", wheel4, wheel5, 0);
        space->createGearRackConnection("", wheel5, bar1);
        space->createCouplingConnection("", swivel, rigid);

        DOMElement* camdisc = readFragment("Camdisc", kFileOnlyElements);
        ASSERT_NE(camdisc, nullptr);
        // The cam disc's parent is the root of the whole fragment, from which the other file-only
        // elements are fetched by name.
        DOMElement* root = static_cast<DOMElement*>(camdisc->getParentNode());
        space->createCamdiscFromXml(camdisc, false);
        space->createLinearDriverFromXml(child(root, "LinearDriver"), false);
        space->createSpringFromXml(child(root, "Spring"), false);
        space->createForceArrowFromXml(child(root, "ForceArrow"), false);
        space->createPointRepresentationFromXml(child(root, "PointRepresentation"), false);
        // These connections name swj1.pt, bar2, cam and wheel3, so they are read only after the
        // joints, bars, wheels and the cam disc exist.
        root = parseText("<Fragment>" + kFileOnlyConnections + "</Fragment>");
        space->createPointBarStopperFromXml(child(root, "PointBarStopper"), false);
        space->createCamConnectionFromXml(child(root, "CamConnection"), false);
        // The readers report failure through xmlReadError, so one check after the last of them
        // covers the elements and the connections.
        ASSERT_EQ(xmlReadError, 0);

        TrackedRef<ANIMATIONS::AnimationManager> animations = mechanism.obtainAnimationManager();
        animations->setNamespace(kAnimationsNamespace);
        TrackedRef<ANIMATIONS::Animation> animation = animations->addAnimation("swing", 2.0f, 0.5f);
        // The frames put swj1.pt at (0, 0) and then at (0.25, 0.125), and give bar1.line.dir the
        // values 0.1 and about 0.35. Values with no exact binary form are included on purpose of
        // the text comparison: their digits must come out the same after a read.
        for (float t : {0.0f, 0.25f}) {
            TrackedRef<ANIMATIONS::Frame> frame = animation->addFrame();
            frame->addPosition("swj1.pt", t, 0.5f * t);
            frame->addScalar("bar1.line.dir", 0.1f + t);
        }

        // The generators refer to bar1.length, wheel3.radius, swj1.pt and rgj3.pt, all of them
        // made above. Both managers are read from the same root and each finds its own section in
        // it.
        root = parseText("<Mechanism>" + kReadOnlySections + "</Mechanism>");
        ASSERT_NE(root, nullptr);
        mechanism.createSimulationManagerFromXml(root, false);
        mechanism.createSourceDescriptionManagerFromXml(root, false);
        ASSERT_EQ(xmlReadError, 0);
    }

    // Reads the file, validated, into a new mechanism and writes that to the second file; gives
    // the read result.
    int readAndWriteAgain(const std::string& file, const std::string& again) {
        // The new mechanism has its own XML handler, so the schema directory is set again. It
        // shares nothing with the fixture's mechanism, and what it writes can only come from the
        // file.
        Mechanism back("back");
        back.getXMLHandler()->setSchemaDirectory(kSchemaDirectory);
        const int result = back.readFile(file, kMechanismSchemaFile, false);
        // The second file is written only after a successful read, so a caller can take its
        // absence as proof that the read failed.
        if (result == 0) {
            // EXPECT and not ASSERT, because a failing ASSERT returns without a value and this
            // method returns an int.
            EXPECT_EQ(back.writeFile(again, false), 0);
        }
        return result;
    }
};

}  // namespace

// Looks for each kind in the text first, because a kind that the writer dropped would be missing
// from both files and the comparison at the end would still hold.
TEST_F(ModelFileRoundTripTest, EveryKindIsWrittenValidAndReadsBackExactly) {
    buildSample();
    ASSERT_EQ(mechanism.writeFile("first.zvkm", false), 0);
    const std::string first = kelo::test::readFile("first.zvkm");
    // The space after the name keeps a container from standing in for its member: "<Animation "
    // does not match "<Animations", nor "<Simulation " match "<Simulations".
    for (const char* kind : kEveryKind) EXPECT_NE(first.find(std::string("<") + kind + " "), std::string::npos) << kind;

    kelo::test::expectSchemaValid("first.zvkm");
    ASSERT_EQ(readAndWriteAgain("first.zvkm", "second.zvkm"), 0);
    EXPECT_EQ(kelo::test::readFile("second.zvkm"), first);
}

// Sections, the parts of a component space, and elements, couplings and connections of
// different kinds stand in the reverse order; the file is written back as before.
TEST_F(ModelFileRoundTripTest, OtherOrderInTheFileReadsTheSame) {
    // Edits the DOM of the written file and saves it as a new one, so the reordered file holds
    // exactly the same elements and attributes as the first.
    buildSample();
    ASSERT_EQ(mechanism.writeFile("first.zvkm", false), 0);

    reader.setSchemaDirectory(kSchemaDirectory);
    ASSERT_EQ(reader.parse("first.zvkm", ""), 0);
    xercesc::DOMDocument* document = reader.getParsedDocument();
    xercesc::DOMElement* root = document->getDocumentElement();
    std::vector<xercesc::DOMElement*> sections = childElements(root);
    std::reverse(sections.begin(), sections.end());
    appendInOrder(root, sections);
    xercesc::DOMElement* componentSpace = child(child(root, "ComponentSpaces"), "ComponentSpace");
    // Now Connections come first and Positions last, so every reference between these parts stands
    // before the thing it names. A reader that went through the file from top to bottom would not
    // find them.
    reverseKinds(componentSpace, {"Positions", "Scalars", "Elements", "Couplings", "Connections"});
    reverseKinds(child(componentSpace, "Elements"),
                 {"Bar", "Wheel", "Camdisc", "LinearDriver", "Spring", "ForceArrow", "PointRepresentation"});
    reverseKinds(child(componentSpace, "Couplings"), {"SwivelJoint", "SlidingJoint", "RigidJoint"});
    reverseKinds(child(componentSpace, "Connections"),
                 {"PointBarStopper", "PointConnection", "LineConnection", "WheelConnection", "GearRackConnection",
                  "CouplingConnection", "CamConnection"});
    // Puts the simulations before the generators, so activeGens names g1 to g4 before the file has
    // defined them.
    reverseKinds(child(root, "Simulations"), {"Generators", "Simulation"});
    reverseKinds(child(child(root, "Simulations"), "Generators"), {"ScalarGenerator", "PositionGenerator"});

    // "LS" asks the registry for an implementation with the DOM Load and Save feature, which
    // provides the serializer. Xerces takes its names as XMLCh text, and each transcoded string is
    // released after use.
    XMLCh* features = xercesc::XMLString::transcode("LS");
    xercesc::DOMImplementation* implementation = xercesc::DOMImplementationRegistry::getDOMImplementation(features);
    xercesc::XMLString::release(&features);
    xercesc::DOMLSSerializer* serializer = implementation->createLSSerializer();
    XMLCh* target = xercesc::XMLString::transcode("reordered.zvkm");
    // The result is kept in a variable so that the target name and the serializer are released
    // before ASSERT_TRUE, which leaves the test when it fails.
    const bool written = serializer->writeToURI(document, target);
    xercesc::XMLString::release(&target);
    serializer->release();
    ASSERT_TRUE(written);
    const std::string reordered = kelo::test::readFile("reordered.zvkm");
    // Makes sure the new order really reached the file; with an unchanged file the final
    // comparison would prove nothing. The space in "<Wheel " matters, since "<WheelConnection" now
    // stands ahead of all the elements and would match otherwise.
    ASSERT_LT(reordered.find("<Connections"), reordered.find("<Elements"));
    ASSERT_LT(reordered.find("<Wheel "), reordered.find("<Bar "));

    ASSERT_EQ(readAndWriteAgain("reordered.zvkm", "again.zvkm"), 0);
    EXPECT_EQ(kelo::test::readFile("again.zvkm"), kelo::test::readFile("first.zvkm"));
}

// One reference to break in the text of the sample's file, and the message that the read must then
// give.
struct BrokenReferenceCase {
    // Becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores.
    const char* name;
    const char* written;    // an attribute of the sample's file
    const char* replaced;   // what stands there instead
    // Compared with the start of the error stream, line break included.
    const char* message;
};
// Each written text must be in the sample's file, and its first occurrence is the one replaced.
// "wheel2Ref" with wheel4 occurs only in wheelcon3, because wheelcon4 has wheel4 as its first
// wheel. In the last row bar2 does exist but is no wheel, and it must be reported just like a
// missing id.
const BrokenReferenceCase kBrokenReferenceCases[] = {
    {"missing_id", "wheel2Ref=\"wheel4\"", "wheel2Ref=\"wheel9\"",
     "Reference wheel2Ref=wheel9 of WheelConnection wheelcon3 not found.\n"},
    {"missing_part", "elementPointRef=\"bar1.pt1\"", "elementPointRef=\"bar1.pt9\"",
     "Reference elementPointRef=bar1.pt9 of PointConnection pointcon1 not found.\n"},
    {"wrong_kind", "wheelRef=\"wheel5\"", "wheelRef=\"bar2\"",
     "Reference wheelRef=bar2 of GearRackConnection gearrackcon5 not found.\n"},
};

class BrokenReferenceTest : public ModelFileRoundTripTest,
                            public ::testing::WithParamInterface<BrokenReferenceCase> {};

// Breaks the file as text and not through the model, which holds references to objects and not
// their ids.
TEST_P(BrokenReferenceTest, FailsTheReadWithTheReferenceMessage) {
    buildSample();
    ASSERT_EQ(mechanism.writeFile("first.zvkm", false), 0);
    std::string text = kelo::test::readFile("first.zvkm");
    const std::size_t at = text.find(GetParam().written);
    // Stops here if the writer spells the attribute differently, since the file would otherwise be
    // read unbroken.
    ASSERT_NE(at, std::string::npos);
    text.replace(at, std::strlen(GetParam().written), GetParam().replaced);
    kelo::test::writeFile("broken.zvkm", text);

    // The capture starts after the sample was built and written, so only messages from the read
    // are compared.
    testing::internal::CaptureStderr();
    EXPECT_EQ(readAndWriteAgain("broken.zvkm", "never.zvkm"), 1);
    const std::string messages = testing::internal::GetCapturedStderr();
    // Only the first message is checked; others may follow it as the failure is passed up. The
    // full text is printed on a mismatch.
    EXPECT_EQ(messages.substr(0, std::strlen(GetParam().message)), GetParam().message) << messages;
    EXPECT_FALSE(kelo::test::fileExists("never.zvkm"));
}

INSTANTIATE_TEST_SUITE_P(Table, BrokenReferenceTest, ::testing::ValuesIn(kBrokenReferenceCases),
                         [](const auto& info) { return std::string(info.param.name); });
