// tests/model/extras/AnimationsTest.cpp
//
// The "Animations" section: recording through the add operations, the numbering of key frames,
// frames sorted by number on reading, positions written before scalars, the messages of a failed
// read, and containers that leave no dangling entry when a child is deleted alone.
#include "model/extras/Animations.h"

#include "model/Mechanism.h"
#include "model/ModelNamespaces.h"
#include "support/Scratch.h"

#include "WrittenSection.h"

#include <gtest/gtest.h>

#include <memory>

using namespace VARNSDK;
using kelo::test::writtenSection;
using ANIMATIONS::Animation;
using ANIMATIONS::AnimationManager;
using ANIMATIONS::Frame;

namespace {

// The path is built from the source directory given at build time, so the schemas are found
// whatever directory the tests run in.
const std::string kSchemaDirectory = std::string(KELO_SOURCE_DIR) + "/model/schema";
// Serves both as the opening tag of the input and as the start of the expected output, so a
// changed namespace shows up on both sides.
const std::string kSectionStart = "<Animations xmlns=\"urn:kelo:zvkm:animations\">";

class AnimationsTest : public ::testing::Test {
protected:
    // The name is not arbitrary: the expected messages of a failed read end with "Mechanism m".
    AnimationsTest() : mechanism("m") {}
    void SetUp() override {
        // Both error values live outside the fixture, so what a failing read or write left behind
        // would otherwise carry over into the next test of the same process.
        xmlReadError = 0;
        xmlWriteError = 0;
        mechanism.getXMLHandler()->setSchemaDirectory(kSchemaDirectory);
    }

    // Reads a document whose root holds the given section content; the error stream is kept in
    // messages. The reader alone judges: no schema is named.
    int readAnimations(const std::string& content) {
        // Only the section carries a namespace here; the root has none.
        kelo::test::writeFile("input.zvkm",
                              "<Mechanism zvklib_MecID=\"1\">" + kSectionStart + content + "</Animations></Mechanism>");
        // The capture must be ended before returning, since googletest allows only one stderr
        // capture at a time. The result is therefore held until the text has been fetched.
        testing::internal::CaptureStderr();
        const int result = mechanism.readFile("input.zvkm", "", false);
        messages = testing::internal::GetCapturedStderr();
        return result;
    }

    // Gives an empty reference when the section has no animation. The manager itself is used
    // without a check, so call this only after a read that produced a section.
    TrackedRef<Animation> firstAnimation() const {
        RefList<Animation> animations;
        mechanism.getAnimationManager()->getAnimations(animations);
        return animations.empty() ? TrackedRef<Animation>() : animations.front();
    }

    Mechanism mechanism;
    // Empty until readAnimations has run, and replaced by each call. Tests that expect success
    // stream it into the assertion, so a failed read shows its reason.
    std::string messages;
};

}  // namespace

// A recorded walk: frame 0 holds a point's place and a parameter's value, frame 1 is empty.
// The floats go out widened (0.1f is 0.100000001490116119384765625) and a begin of 0 is left out.
TEST_F(AnimationsTest, RecordedAnimationIsWrittenInTheSectionsForm) {
    TrackedRef<AnimationManager> manager = mechanism.obtainAnimationManager();
    // Set by hand because this section is recorded and not read; the expected text below opens
    // with the xmlns attribute.
    manager->setNamespace(kAnimationsNamespace);
    TrackedRef<Animation> walk = manager->addAnimation("walk", 2.5f, 0);
    TrackedRef<Frame> first = walk->addFrame();
    first->addPosition("bar1.pt1", 0.1f, -1);
    first->addScalar("bar1.length", 3);
    TrackedRef<Frame> second = walk->addFrame();
    // The id of a frame is derived from its number, which starts at 0 in an empty animation.
    EXPECT_EQ(first->getId(), "keyframe0");
    EXPECT_EQ(second->getId(), "keyframe1");
    EXPECT_EQ(second->getFrameNumber(), 1);
    // A second obtain hands back the existing manager and does not replace the recorded section.
    EXPECT_EQ(mechanism.obtainAnimationManager().get(), manager.get());

    // Attributes are expected in alphabetical order, whatever order they were set or read in. The
    // call also leaves out.zvkm behind, which is read back below.
    EXPECT_EQ(writtenSection(mechanism, "Animations"),
              kSectionStart +
                  "<Animation duration=\"2.5\" id=\"walk\">"
                  "<Frame number=\"0\">"
                  "<Position pointRef=\"bar1.pt1\" x=\"0.10000000149011612\" y=\"-1\"/>"
                  "<Scalar paramRef=\"bar1.length\" value=\"3\"/>"
                  "</Frame>"
                  "<Frame number=\"1\"/>"
                  "</Animation></Animations>");

    // A second Mechanism ensures that the values checked below come from the file and not from the
    // recorded objects.
    Mechanism back("back");
    back.getXMLHandler()->setSchemaDirectory(kSchemaDirectory);
    // Unlike readAnimations, this read names the schema, so the written form is also held against
    // it.
    ASSERT_EQ(back.readFile("out.zvkm", kMechanismSchemaFile, false), 0);
    RefList<Animation> animations;
    back.getAnimationManager()->getAnimations(animations);
    ASSERT_EQ(animations.size(), 1u);
    RefList<ANIMATIONS::Position> positions;
    animations.front()->frameByNumber(0)->getPositions(positions);
    ASSERT_EQ(positions.size(), 1u);
    // Exact comparison is intended: the 17 digits written for the widened value are enough to give
    // back the same float.
    EXPECT_EQ(positions.front()->getX(), 0.1f);
    EXPECT_EQ(positions.front()->getPointRef(), "bar1.pt1");
}

TEST_F(AnimationsTest, AddingAnExistingIdGivesTheAnimationUnchanged) {
    TrackedRef<AnimationManager> manager = mechanism.obtainAnimationManager();
    TrackedRef<Animation> first = manager->addAnimation("a", 1, 2);
    // The differing duration and begin are ignored for a known id: 1 and 2 stay, 5 and 6 are
    // dropped.
    TrackedRef<Animation> again = manager->addAnimation("a", 5, 6);
    EXPECT_EQ(again.get(), first.get());
    EXPECT_EQ(again->getDuration(), 1);
    EXPECT_EQ(again->getBegin(), 2);
    // An empty id is not looked up or kept; one is made from the object's own number. The test
    // asks for that number, as its value is not fixed here.
    TrackedRef<Animation> unnamed = manager->addAnimation("", 1, 0);
    EXPECT_EQ(unnamed->getId(), "animation" + std::to_string(unnamed->getNumber()));
}

TEST_F(AnimationsTest, FramesAreSortedByNumberAndNumberingContinuesAfterTheHighest) {
    ASSERT_EQ(readAnimations("<Animation id=\"a\" duration=\"1\">"
                             "<Frame number=\"3\"/><Frame number=\"1\"/><Frame number=\"2\"/></Animation>"),
              0)
        << messages;
    TrackedRef<Animation> animation = firstAnimation();
    // The frames arrive as 3, 1, 2, so this is the highest number and not that of the frame read
    // last.
    EXPECT_EQ(animation->getLastFrameNumber(), 3);
    // A begin left out of the file reads as 0, matching the writer, which leaves out a begin of 0.
    EXPECT_EQ(animation->getBegin(), 0);
    TrackedRef<Frame> added = animation->addFrame();
    EXPECT_EQ(added->getFrameNumber(), 4);
    EXPECT_EQ(added->getId(), "keyframe4");
    EXPECT_EQ(writtenSection(mechanism, "Animations"),
              kSectionStart +
                  "<Animation duration=\"1\" id=\"a\"><Frame number=\"1\"/><Frame number=\"2\"/>"
                  "<Frame number=\"3\"/><Frame number=\"4\"/></Animation></Animations>");
}

namespace {

// One row of the numbering table: frames is the XML placed inside a single animation, nextNumber
// the number the next added frame must get.
struct NextFrameCase {
    const char* name;
    const char* frames;
    int nextNumber;
};
// Found by googletest through the argument's namespace; a failing case is then reported by name
// and not as raw bytes.
void PrintTo(const NextFrameCase& c, std::ostream* out) { *out << c.name; }
// The next number is the highest one read plus one, but not below 0. With -5 and -2 the plain sum
// would be -1, yet 0 is expected; with -7 and 6 it is 7.
const NextFrameCase kNextFrameCases[] = {
    {"no_frames", "", 0},
    {"only_negative_numbers", "<Frame number=\"-5\"/><Frame number=\"-2\"/>", 0},
    {"mixed_signs", "<Frame number=\"-7\"/><Frame number=\"6\"/>", 7},
    {"non_numeric_number_reads_as_zero", "<Frame number=\"x\"/>", 1},
};

class NextFrameTest : public AnimationsTest, public ::testing::WithParamInterface<NextFrameCase> {};

}  // namespace

TEST_P(NextFrameTest, FollowsTheHighestNumberRead) {
    // Copied into a std::string because two C strings cannot be joined with +.
    const std::string frames = GetParam().frames;
    ASSERT_EQ(readAnimations("<Animation id=\"a\" duration=\"1\">" + frames + "</Animation>"), 0) << messages;
    EXPECT_EQ(firstAnimation()->addFrame()->getFrameNumber(), GetParam().nextNumber);
}

// The case name becomes part of the test name, so names in the table must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, NextFrameTest, ::testing::ValuesIn(kNextFrameCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimationsTest, FramesOfOneNumberAreBothKeptAndTheFirstIsFound) {
    ASSERT_EQ(readAnimations("<Animation id=\"a\" duration=\"1\">"
                             "<Frame number=\"2\"><Scalar paramRef=\"p\" value=\"10\"/></Frame>"
                             "<Frame number=\"1\"/>"
                             "<Frame number=\"2\"><Scalar paramRef=\"p\" value=\"20\"/></Frame></Animation>"),
              0)
        << messages;
    TrackedRef<Animation> animation = firstAnimation();
    RefList<ANIMATIONS::Scalar> scalars;
    // Of the two frames numbered 2, the lookup gives the one read first, the one with value 10.
    animation->frameByNumber(2)->getScalars(scalars);
    ASSERT_EQ(scalars.size(), 1u);
    EXPECT_EQ(scalars.front()->getValue(), 10);
    // An unknown number gives an empty reference; no frame is created by looking.
    EXPECT_FALSE(animation->frameByNumber(7));
    // Sorting keeps frames of equal number in the order they were read, so 10 still comes before
    // 20.
    EXPECT_EQ(writtenSection(mechanism, "Animations"),
              kSectionStart +
                  "<Animation duration=\"1\" id=\"a\"><Frame number=\"1\"/>"
                  "<Frame number=\"2\"><Scalar paramRef=\"p\" value=\"10\"/></Frame>"
                  "<Frame number=\"2\"><Scalar paramRef=\"p\" value=\"20\"/></Frame>"
                  "</Animation></Animations>");
}

TEST_F(AnimationsTest, ScalarsBeforePositionsAreWrittenAfterThem) {
    ASSERT_EQ(readAnimations("<Animation id=\"a\" duration=\"1\" begin=\"0.5\"><Frame number=\"0\">"
                             "<Scalar paramRef=\"p\" value=\"1\"/><Position pointRef=\"q\" x=\"2\" y=\"3\"/>"
                             "</Frame></Animation>"),
              0)
        << messages;
    // The begin of 0.5 is written because it is not 0.
    EXPECT_EQ(writtenSection(mechanism, "Animations"),
              kSectionStart +
                  "<Animation begin=\"0.5\" duration=\"1\" id=\"a\"><Frame number=\"0\">"
                  "<Position pointRef=\"q\" x=\"2\" y=\"3\"/><Scalar paramRef=\"p\" value=\"1\"/>"
                  "</Frame></Animation></Animations>");
}

namespace {

// Each required attribute left out fails the read of the whole file; the messages run from the
// innermost object that failed out to the Mechanism.
struct MissingCase {
    const char* name;
    const char* content;
    // The complete stderr text, compared as a whole: an extra, missing or reordered message fails
    // the case.
    const char* messages;
};
void PrintTo(const MissingCase& c, std::ostream* out) { *out << c.name; }
// The pieces are joined by the preprocessor as adjacent literals, so the argument must be a string
// literal.
#define KELO_CREATION(what) "An error occured while creating the " what " from XML.\n"
#define KELO_OUTER KELO_CREATION("AnimationManager animations") KELO_CREATION("Mechanism m")
#define KELO_IN_FRAME(value) "<Animation id=\"a\" duration=\"1\"><Frame number=\"0\">" value "</Frame></Animation>"
// A failed value yields five messages: the value, its Frame, "Animation a", then the manager and
// the Mechanism. Frame appears without an id.
#define KELO_VALUE_FAILED(type) KELO_CREATION(type) KELO_CREATION("Frame") KELO_CREATION("Animation a") KELO_OUTER
// An animation names itself only if its id was read: without a duration it reports "Animation a",
// without an id just "Animation".
const MissingCase kMissingCases[] = {
    {"position_without_point", KELO_IN_FRAME("<Position x=\"1\" y=\"2\"/>"), KELO_VALUE_FAILED("Position")},
    {"position_without_x", KELO_IN_FRAME("<Position pointRef=\"p\" y=\"2\"/>"), KELO_VALUE_FAILED("Position")},
    {"position_without_y", KELO_IN_FRAME("<Position pointRef=\"p\" x=\"1\"/>"), KELO_VALUE_FAILED("Position")},
    {"scalar_without_parameter", KELO_IN_FRAME("<Scalar value=\"1\"/>"), KELO_VALUE_FAILED("Scalar")},
    {"scalar_without_value", KELO_IN_FRAME("<Scalar paramRef=\"p\"/>"), KELO_VALUE_FAILED("Scalar")},
    {"frame_without_number", "<Animation id=\"a\" duration=\"1\"><Frame/></Animation>",
     KELO_CREATION("Frame") KELO_CREATION("Animation a") KELO_OUTER},
    {"animation_without_duration", "<Animation id=\"a\"/>", KELO_CREATION("Animation a") KELO_OUTER},
    {"animation_without_id", "<Animation duration=\"1\"/>", KELO_CREATION("Animation") KELO_OUTER},
    // Every animation is built: one after a failure stays empty and reports itself without id.
    {"animation_after_a_failed_one", "<Animation id=\"a\"/><Animation id=\"b\" duration=\"1\"/>",
     KELO_CREATION("Animation a") KELO_CREATION("Animation") KELO_OUTER},
};
#undef KELO_VALUE_FAILED
#undef KELO_IN_FRAME
#undef KELO_OUTER
#undef KELO_CREATION

class MissingAttributeTest : public AnimationsTest, public ::testing::WithParamInterface<MissingCase> {};

}  // namespace

TEST_P(MissingAttributeTest, FailsTheReadWithTheConstructionMessages) {
    EXPECT_EQ(readAnimations(GetParam().content), 1);
    EXPECT_EQ(messages, GetParam().messages);
}

INSTANTIATE_TEST_SUITE_P(Table, MissingAttributeTest, ::testing::ValuesIn(kMissingCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimationsTest, SectionWithoutNamespaceReadsButAStrictWriteRefusesIt) {
    // Written directly because readAnimations would put the namespace on the section.
    kelo::test::writeFile("input.zvkm", "<Mechanism zvklib_MecID=\"1\"><Animations/></Mechanism>");
    ASSERT_EQ(mechanism.readFile("input.zvkm", "", false), 0);
    ASSERT_TRUE(mechanism.hasAnimationManager());
    // With the root's namespace and schema location in place, the section's namespace is the only
    // thing left for the strict write to refuse.
    mechanism.setStringField(kMechanismNamespace);
    mechanism.setSchemaLocation(std::string(kMechanismNamespace) + " " + kMechanismSchemaFile);
    testing::internal::CaptureStderr();
    EXPECT_EQ(mechanism.writeFile("out.zvkm", false), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "AnimationManager write error: No namespace provided.\n"
              "An writeError occured while creating the output document. XML is not written.\n");
    // The same document passes with the second argument true, and the section then goes out
    // without an xmlns attribute.
    EXPECT_EQ(mechanism.writeFile("out.zvkm", true), 0);
    EXPECT_NE(kelo::test::readFile("out.zvkm").find("<Animations/>"), std::string::npos);
}

// A key-frame value or frame deleted alone takes its entry out of its container; deleting the
// Mechanism nulls every reference into the section.
TEST_F(AnimationsTest, DeletedChildrenLeaveNoEntryAndReferencesReadNull) {
    auto owner = std::make_unique<Mechanism>("owner");
    TrackedRef<Animation> animation = owner->obtainAnimationManager()->addAnimation("a", 1, 0);
    TrackedRef<Frame> frame = animation->addFrame();
    TrackedRef<ANIMATIONS::Position> kept = frame->addPosition("p", 1, 2);
    TrackedRef<ANIMATIONS::Position> dropped = frame->addPosition("q", 3, 4);
    TrackedRef<ANIMATIONS::Scalar> value = frame->addScalar("s", 5);

    // The owner takes over the object behind the reference and deletes it at reset, which turns
    // the tracked reference null.
    OwnerPtr<ANIMATIONS::Position>(dropped).reset();
    EXPECT_FALSE(dropped);
    RefList<ANIMATIONS::Position> positions;
    // Two stale entries go in first to show that getPositions replaces the list's content;
    // appending would give three entries and not one.
    positions.emplace_back(kept);
    positions.emplace_back(kept);
    frame->getPositions(positions);
    ASSERT_EQ(positions.size(), 1u);
    EXPECT_EQ(positions.front()->getPointRef(), "p");

    // Deleting the frame also deletes the position and scalar it still holds, so references to
    // them read null as well.
    OwnerPtr<Frame>(animation->frameByNumber(0)).reset();
    EXPECT_FALSE(frame);
    EXPECT_FALSE(kept);
    EXPECT_FALSE(value);
    EXPECT_FALSE(animation->frameByNumber(0));
    // The number of a deleted frame is not given out again: the animation is empty now, yet
    // counting goes on at 1.
    EXPECT_EQ(animation->addFrame()->getFrameNumber(), 1);

    owner.reset();
    EXPECT_FALSE(animation);
}

TEST_F(AnimationsTest, RemovingAValueGivesItsNumberAndKeepsItAlive) {
    TrackedRef<Frame> frame = mechanism.obtainAnimationManager()->addAnimation("a", 1, 0)->addFrame();
    TrackedRef<ANIMATIONS::Scalar> value = frame->addScalar("s", 5);
    const int number = value->getNumber();
    EXPECT_EQ(value->getId(), "scalar" + std::to_string(number));
    // Taken out of the list, the value must be deleted by whoever holds it now.
    OwnerPtr<ANIMATIONS::Scalar> holder(value);
    // Removal returns the number of the removed value, and 0 for an empty reference, as checked at
    // the end.
    EXPECT_EQ(frame->removeScalar(value), number);
    RefList<ANIMATIONS::Scalar> scalars;
    frame->getScalars(scalars);
    EXPECT_TRUE(scalars.empty());
    // Readable only because removal does not delete. The holder does so when it leaves scope,
    // before the fixture's Mechanism is destroyed.
    EXPECT_EQ(holder->getValue(), 5);
    EXPECT_EQ(frame->removeScalar(TrackedRef<ANIMATIONS::Scalar>()), 0);
}
