// tests/symbols/VariantsTest.cpp
//
// The variant generation: which files a grid of lengths gives and how they are named, that every
// written turn keeps the bar lengths in every frame, and that the document (drawing, the user's
// animation records, recording flag, solver switches) is as before. Each test runs in its own
// scratch directory, so "generated" is always the test's own.
#include "symbols/SymbolManager.h"

#include "elements/SimpleBar.h"
#include "elements/SwivelJoint.h"
#include "model/ComponentSpace.h"
#include "model/ComponentSpaceManager.h"
#include "model/Coupling.h"
#include "model/Element.h"
#include "model/Mechanism.h"
#include "model/Param.h"
#include "model/Scalar.h"
#include "model/XMLHandler.h"
#include "model/extras/Animations.h"
#include "network/cnContext.h"
#include "support/ModelSchemaCheck.h"
#include "support/Scratch.h"

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

namespace AN = VARNSDK::ANIMATIONS;
namespace CS = VARNSDK::COMPONENTSPACES;
namespace fs = boost::filesystem;
using Range = SymbolManager::variantRange;
using VARNSDK::Mechanism;
using VARNSDK::RefList;
using VARNSDK::TrackedRef;
using kelo::test::splitLines;

// Frame positions are 32-bit floats of coordinates near 1: a bar length holds to this.
constexpr double kFloatLengthTolerance = 2e-6;

std::set<std::string> generatedFiles() {
    std::set<std::string> names;
    if (!fs::is_directory("generated")) return names;
    for (const fs::directory_entry& e : fs::directory_iterator("generated"))
        names.insert(e.path().filename().string());
    return names;
}

// The lines of standard output that trace a combination.
std::vector<std::string> traceLines(const std::string& out) {
    std::vector<std::string> lines;
    for (const std::string& line : splitLines(out))
        if (line.rfind("a = ", 0) == 0) lines.push_back(line);
    return lines;
}

std::unique_ptr<Mechanism> readBack(const std::string& file) {
    auto model = std::make_unique<Mechanism>("varnmechanism");
    EXPECT_EQ(model->readFile(file, "", false), 0) << file;
    return model;
}

std::vector<std::string> animationIds(const Mechanism& model) {
    std::vector<std::string> ids;
    if (!model.hasAnimationManager()) return ids;
    RefList<AN::Animation> list;
    model.getAnimationManager()->getAnimations(list);
    for (const auto& a : list) ids.push_back(a->getId());
    return ids;
}

// The point ids recorded in any frame of the animation.
std::set<std::string> positionIds(const AN::Animation& animation) {
    std::set<std::string> ids;
    for (int f = 0; f <= animation.getLastFrameNumber(); ++f) {
        RefList<AN::Position> positions;
        if (TrackedRef<AN::Frame> frame = animation.frameByNumber(f)) frame->getPositions(positions);
        for (const auto& p : positions) ids.insert(p->getPointRef());
    }
    return ids;
}

std::vector<std::string> elementNames(const SymbolManager& doc) {
    std::vector<std::string> names;
    for (const PrElList::Node* n = doc.elements().head(); n; n = n->next)
        names.push_back(n->element->ownName());
    return names;
}

// Bar name -> its length as the file holds it.
std::map<std::string, double> barLengths(const Mechanism& model) {
    std::map<std::string, double> lengths;
    TrackedRef<CS::ComponentSpace> space = model.getComponentSpaceManager()->getComponentSpace("cspace1");
    EXPECT_TRUE(space);
    if (!space) return lengths;
    RefList<CS::Element> elements;
    space->getElements(elements);
    for (const auto& e : elements)
        if (e->getKind() == CS::BarKind) lengths[e->getId()] = e->getMainParam()->getScalarRef()->getValue();
    return lengths;
}

// Every frame of the file's one animation keeps every bar's ends at the bar's length apart.
// Gives the number of frames.
int expectLengthsKeptInEveryFrame(const std::string& file) {
    std::unique_ptr<Mechanism> model = readBack(file);
    EXPECT_EQ(animationIds(*model), std::vector<std::string>{"anim1"}) << file;
    if (!model->hasAnimationManager()) return 0;
    const std::map<std::string, double> lengths = barLengths(*model);
    EXPECT_EQ(lengths.size(), 3u) << file;
    RefList<AN::Animation> animations;
    model->getAnimationManager()->getAnimations(animations);
    const TrackedRef<AN::Animation>& turn = animations.front();
    for (int f = 0; f <= turn->getLastFrameNumber(); ++f) {
        TrackedRef<AN::Frame> frame = turn->frameByNumber(f);
        RefList<AN::Position> positions;
        frame->getPositions(positions);
        std::map<std::string, std::pair<double, double>> at;
        for (const auto& p : positions) at[p->getPointRef()] = {p->getX(), p->getY()};
        for (const auto& [bar, length] : lengths) {
            const auto p1 = at.find(bar + ".pt1"), p2 = at.find(bar + ".pt2");
            if (p1 == at.end() || p2 == at.end()) {
                ADD_FAILURE() << file << " frame " << f << ": no ends of " << bar;
                continue;
            }
            const double d = std::hypot(p2->second.first - p1->second.first,
                                        p2->second.second - p1->second.second);
            EXPECT_NEAR(d, length, kFloatLengthTolerance) << file << " frame " << f << " " << bar;
        }
    }
    return turn->getLastFrameNumber() + 1;
}

class VariantsTest : public ::testing::Test {
protected:
    void SetUp() override {
        VARNSDK::XMLHandler::setDefaultSchemaDirectory(kelo::test::sourcePath("model/schema"));
    }
    // One written variant: a 0.1, b 0.2 (0.1 + 0.1), c 0.7 (seven steps from 0), the rest skipped.
    void generateOneVariant() {
        doc.generateVariants(Range{0.1, 0.0, true}, Range{0.1, 0.2, false}, Range{0.0, 0.7, false});
    }
    SymbolManager doc;
};

TEST_F(VariantsTest, GridOfRepeatedAdditionsNamesFilesAndSkipsShortChains) {
    testing::internal::CaptureStdout();
    generateOneVariant();
    const std::string out = testing::internal::GetCapturedStdout();

    std::vector<std::string> expected;
    for (const char* b : {"0.1", "0.2"})
        for (const char* c : {"0", "0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7"})
            expected.push_back(std::string("a = 0.1  b = ") + b + "  c = " + c);
    EXPECT_EQ(traceLines(out), expected);
    EXPECT_EQ(splitLines(out).back(), "Ready.");
    // Only 0.1 + 0.2 + 0.7 reaches the ground link's length.
    EXPECT_EQ(generatedFiles(), std::set<std::string>{"#0.1#0.2#0.7#.zvkm"});
    kelo::test::expectSchemaValid("generated/#0.1#0.2#0.7#.zvkm");
}

TEST_F(VariantsTest, EmptyAndSingleRanges) {
    struct Case {
        Range a, b, c;
        std::vector<std::string> trace;
    };
    const Case cases[] = {
        // from above to: no pass at all.
        {{0.9, 0.0, false}, {0.0, 1.0, false}, {0.0, 1.0, false}, {}},
        {{0.2, 0.0, true}, {0.1, 0.0, true}, {0.3, 0.2, false}, {}},
        // single ignores to, also below from; the short chain writes nothing.
        {{0.2, 0.0, true}, {0.1, 0.0, true}, {0.3, 0.0, true}, {"a = 0.2  b = 0.1  c = 0.3"}},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStdout();
        doc.generateVariants(c.a, c.b, c.c);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(traceLines(out), c.trace) << out;
        EXPECT_EQ(splitLines(out).back(), "Ready.");
        EXPECT_TRUE(fs::is_directory("generated"));
        EXPECT_TRUE(generatedFiles().empty());
    }
}

// Crank 0.1 and 0.2, coupler 0.5, rocker 0.6 and 0.7 against the ground link of 1.
TEST_F(VariantsTest, EveryFrameOfEveryVariantKeepsTheBarLengths) {
    fs::create_directory("generated");
    kelo::test::writeFile("generated/keep.txt", "mine");
    testing::internal::CaptureStdout();
    doc.generateVariants(Range{0.1, 0.2, false}, Range{0.5, 0.5, true}, Range{0.6, 0.7, false});
    testing::internal::GetCapturedStdout();

    EXPECT_EQ(generatedFiles(),
              (std::set<std::string>{"#0.1#0.5#0.6#.zvkm", "#0.1#0.5#0.7#.zvkm", "#0.2#0.5#0.6#.zvkm",
                                     "#0.2#0.5#0.7#.zvkm", "keep.txt"}));
    EXPECT_EQ(kelo::test::readFile("generated/keep.txt"), "mine");
    for (const char* name : {"#0.1#0.5#0.6#.zvkm", "#0.1#0.5#0.7#.zvkm", "#0.2#0.5#0.6#.zvkm",
                             "#0.2#0.5#0.7#.zvkm"}) {
        SCOPED_TRACE(name);
        const int frames = expectLengthsKeptInEveryFrame(std::string("generated/") + name);
        EXPECT_GT(frames, 0);
    }
    // Shortest plus longest link below the other two: the crank turns fully, at its lengths.
    const std::string fullTurn = "generated/#0.1#0.5#0.7#.zvkm";
    EXPECT_EQ(expectLengthsKeptInEveryFrame(fullTurn), 500);
    const std::map<std::string, double> lengths = barLengths(*readBack(fullTurn));
    const std::map<std::string, double> wanted = {{"bar1", 0.1}, {"bar2", 0.5}, {"bar3", 0.7}};
    ASSERT_EQ(lengths.size(), wanted.size());
    for (const auto& [bar, length] : wanted) EXPECT_NEAR(lengths.at(bar), length, 1e-9) << bar;
    kelo::test::expectSchemaValid(fullTurn);
}

TEST_F(VariantsTest, DrawingRecordsAndSettingsAreAsBefore) {
    // The user's own elements take the names the linkage asks for.
    SwivelJoint* userJoint = doc.createSwivelJoint(3.0, 3.0, 0, "swj1", nullptr);
    SimpleBar* userBar = doc.createBar(userJoint, 4.0, 3.0, 0, "bar2", nullptr);
    ASSERT_TRUE(userJoint && userBar);
    const std::vector<std::string> namesBefore = elementNames(doc);

    TrackedRef<AN::Animation> userRun =
        doc.exchangeModel()->obtainAnimationManager()->addAnimation("anim1", 2.0f, 0.0f);
    userRun->addFrame()->addPosition("userMark", 7.0f, 7.0f);
    const unsigned numberBefore = doc.animationNumber();

    cnContext* context = doc.solverContext();
    ASSERT_TRUE(context);
    for (bool recording : {false, true}) {
        SCOPED_TRACE(recording);
        context->DBG_P_DROBJ = recording ? 0 : 3;
        context->DBG_B_CHECK_CNSS = recording ? 1 : 5;
        doc.setAnimationRecording(recording);
        fs::remove_all("generated");
        testing::internal::CaptureStdout();
        generateOneVariant();
        testing::internal::GetCapturedStdout();

        EXPECT_EQ(elementNames(doc), namesBefore);
        EXPECT_TRUE(doc.isRegistered(userJoint));
        EXPECT_TRUE(doc.isRegistered(userBar));
        EXPECT_EQ(context->DBG_P_DROBJ, recording ? 0 : 3);
        EXPECT_EQ(context->DBG_B_CHECK_CNSS, recording ? 1 : 5);
        EXPECT_EQ(doc.animationRecording(), recording);
        EXPECT_EQ(doc.animationNumber(), numberBefore);
        EXPECT_DOUBLE_EQ(doc.animationStep(), 0.72);

        // The user's records are the same objects, untouched: no variant's frames went into
        // the animation of the same name.
        ASSERT_TRUE(userRun);
        EXPECT_EQ(animationIds(*doc.exchangeModel()), std::vector<std::string>{"anim1"});
        EXPECT_EQ(userRun->getLastFrameNumber(), 0);
        EXPECT_EQ(positionIds(*userRun), std::set<std::string>{"userMark"});
        EXPECT_FLOAT_EQ(userRun->getDuration(), 2.0f);

        // The file holds the user's elements next to the renamed linkage, and its own turn only.
        const std::string file = "generated/#0.1#0.2#0.7#.zvkm";
        std::unique_ptr<Mechanism> model = readBack(file);
        TrackedRef<CS::ComponentSpace> space =
            model->getComponentSpaceManager()->getComponentSpace("cspace1");
        ASSERT_TRUE(space);
        for (const char* name : {"swj1", "swj1_new", "swj2"}) EXPECT_TRUE(space->getCoupling(name)) << name;
        for (const char* name : {"bar2", "bar2_new", "bar1", "bar3"}) EXPECT_TRUE(space->getElement(name)) << name;
        ASSERT_EQ(animationIds(*model), std::vector<std::string>{"anim1"});
        RefList<AN::Animation> written;
        model->getAnimationManager()->getAnimations(written);
        const std::set<std::string> recorded = positionIds(*written.front());
        EXPECT_EQ(recorded.count("userMark"), 0u);
        EXPECT_EQ(recorded.count("bar2_new.pt1"), 1u);
    }
}

// "generated" taken by a plain file or a dangling link: reported, nothing written or changed.
TEST_F(VariantsTest, UnusableOutputDirectoryIsReportedAndNothingWritten) {
    const std::vector<std::string> namesBefore = elementNames(doc);
    cnContext* context = doc.solverContext();
    const int drawObjectTrace = context->DBG_P_DROBJ;
    const int checkConstraints = context->DBG_B_CHECK_CNSS;
    for (bool plainFile : {true, false}) {
        SCOPED_TRACE(plainFile);
        fs::remove("generated");
        if (plainFile)
            kelo::test::writeFile("generated", "not a directory");
        else
            fs::create_symlink("missing/target", "generated");

        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        doc.doAction(AC_generateVariants);
        const std::string err = testing::internal::GetCapturedStderr();
        const std::string out = testing::internal::GetCapturedStdout();

        EXPECT_NE(err.find("ERROR: "), std::string::npos) << err;
        EXPECT_NE(err.find("\"generated\""), std::string::npos) << err;
        EXPECT_EQ(out, "");
        EXPECT_EQ(fs::is_regular_file("generated"), plainFile);
        EXPECT_FALSE(fs::exists("missing"));
        EXPECT_EQ(elementNames(doc), namesBefore);
        EXPECT_EQ(context->DBG_P_DROBJ, drawObjectTrace);
        EXPECT_EQ(context->DBG_B_CHECK_CNSS, checkConstraints);
        EXPECT_FALSE(doc.animationRecording());
        EXPECT_FALSE(doc.exchangeModel()->hasAnimationManager());
    }
}

}  // namespace
