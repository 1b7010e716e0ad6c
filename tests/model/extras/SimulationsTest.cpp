// tests/model/extras/SimulationsTest.cpp
//
// The "Simulations" section: the end rules that tell a finite generator from an infinite one,
// each failing the read with its own line; the splitting of "activeGens" at single blanks; the
// order of the written generators; and a simulation without active generators that reads back.
#include "model/extras/Simulations.h"

#include "model/Mechanism.h"
#include "model/ModelNamespaces.h"
#include "support/Scratch.h"

#include "WrittenSection.h"

#include <gtest/gtest.h>

#include <memory>

using namespace VARNSDK;
using kelo::test::writtenSection;
using SIMULATIONS::Generator;
using SIMULATIONS::Simulation;
using SIMULATIONS::SimulationManager;

namespace {

const std::string kSchemaDirectory = std::string(KELO_SOURCE_DIR) + "/model/schema";
const std::string kSectionStart = "<Simulations xmlns=\"urn:kelo:zvkm:simulations\">";
// What follows the messages of the failing object when the section fails to read.
const std::string kOuterMessages = "An error occured while creating the SimulationManager simulations from XML.\n"
                                   "An error occured while creating the Mechanism m from XML.\n";

class SimulationsTest : public ::testing::Test {
protected:
    SimulationsTest() : mechanism("m") {}
    void SetUp() override {
        xmlReadError = 0;
        xmlWriteError = 0;
        mechanism.getXMLHandler()->setSchemaDirectory(kSchemaDirectory);
    }

    // Reads a document whose root holds a "Simulations" section with the given content; the
    // error stream is kept in messages. The reader alone judges: no schema is named.
    int readSimulations(const std::string& content, bool lenient = false) {
        kelo::test::writeFile("input.zvkm", "<Mechanism zvklib_MecID=\"1\">" + kSectionStart + content +
                                                "</Simulations></Mechanism>");
        testing::internal::CaptureStderr();
        const int result = mechanism.readFile("input.zvkm", "", lenient);
        messages = testing::internal::GetCapturedStderr();
        return result;
    }

    TrackedRef<SimulationManager> manager() const { return mechanism.getSimulationManager(); }

    // The active generators of the first simulation.
    RefList<Generator> activeOfFirst() const {
        RefList<Simulation> simulations;
        RefList<Generator> active;
        manager()->getSimulations(simulations);
        if (!simulations.empty()) simulations.front()->getActiveGens(active);
        return active;
    }

    Mechanism mechanism;
    std::string messages;
};

// One generator read alone, strictly: the line its fault prints, or none for a sound one.
// Infinite generators lack "endTime"; the rules are checked in the order of their attributes.
struct GeneratorCase {
    const char* name;
    const char* generator;
    const char* messages;   // without the two outer lines; "" when the read succeeds
};
void PrintTo(const GeneratorCase& c, std::ostream* out) { *out << c.name; }
#define KELO_SCALAR "<ScalarGenerator id=\"g\" beginTime=\"0\" paramRef=\"p\" beginValue=\"1\" "
#define KELO_POSITION "<PositionGenerator id=\"g\" beginTime=\"0\" pointRef=\"q\" beginX=\"1\" beginY=\"2\" "
#define KELO_FAILED(type) "An error occured while creating the " type " g from XML.\n"
const GeneratorCase kGeneratorCases[] = {
    {"finite_scalar", KELO_SCALAR "endTime=\"1\" endValue=\"2\"/>", ""},
    {"infinite_scalar", KELO_SCALAR "speed=\"2\"/>", ""},
    {"finite_position", KELO_POSITION "endTime=\"1\" endX=\"3\" endY=\"4\"/>", ""},
    {"infinite_position", KELO_POSITION "speedX=\"3\" speedY=\"4\"/>", ""},

    {"infinite_scalar_with_end_value", KELO_SCALAR "speed=\"2\" endValue=\"2\"/>",
     "ReadError: An infinite ScalarGenerator isn't allowed to have an endValue!\n" KELO_FAILED("ScalarGenerator")},
    {"infinite_scalar_without_speed", KELO_SCALAR "/>",
     "ReadError: An infinite ScalarGenerator must have a speed!\n" KELO_FAILED("ScalarGenerator")},
    {"finite_scalar_without_end_value", KELO_SCALAR "endTime=\"1\"/>",
     "ReadError: A finite ScalarGenerator must have an endValue!\n" KELO_FAILED("ScalarGenerator")},
    {"finite_scalar_with_speed", KELO_SCALAR "endTime=\"1\" endValue=\"2\" speed=\"2\"/>",
     "ReadError: A finite ScalarGenerator isn't allowed to have a speed!\n" KELO_FAILED("ScalarGenerator")},
    {"infinite_position_with_end_x", KELO_POSITION "endX=\"3\" speedX=\"3\" speedY=\"4\"/>",
     "ReadError: An infinite PositionGenerator isn't allowed to have an endX!\n" KELO_FAILED("PositionGenerator")},
    {"infinite_position_with_end_y", KELO_POSITION "endY=\"3\" speedX=\"3\" speedY=\"4\"/>",
     "ReadError: An infinite PositionGenerator isn't allowed to have an endY!\n" KELO_FAILED("PositionGenerator")},
    {"infinite_position_without_x_speed", KELO_POSITION "speedY=\"4\"/>",
     "ReadError: An infinite PositionGenerator must have a x-speed!\n" KELO_FAILED("PositionGenerator")},
    {"infinite_position_without_y_speed", KELO_POSITION "speedX=\"3\"/>",
     "ReadError: An infinite PositionGenerator must have a y-speed!\n" KELO_FAILED("PositionGenerator")},
    {"finite_position_without_end_x", KELO_POSITION "endTime=\"1\" endY=\"4\"/>",
     "ReadError: A finite PositionGenerator must have an endX!\n" KELO_FAILED("PositionGenerator")},
    {"finite_position_without_end_y", KELO_POSITION "endTime=\"1\" endX=\"3\"/>",
     "ReadError: A finite PositionGenerator must have an endY!\n" KELO_FAILED("PositionGenerator")},
    {"finite_position_with_x_speed", KELO_POSITION "endTime=\"1\" endX=\"3\" endY=\"4\" speedX=\"1\"/>",
     "ReadError: A finite PositionGenerator isn't allowed to have a x-speed!\n" KELO_FAILED("PositionGenerator")},
    {"finite_position_with_y_speed", KELO_POSITION "endTime=\"1\" endX=\"3\" endY=\"4\" speedY=\"1\"/>",
     "ReadError: A finite PositionGenerator isn't allowed to have a y-speed!\n" KELO_FAILED("PositionGenerator")},
    // Only the first broken rule speaks.
    {"infinite_scalar_with_end_value_and_without_speed", KELO_SCALAR "endValue=\"2\"/>",
     "ReadError: An infinite ScalarGenerator isn't allowed to have an endValue!\n" KELO_FAILED("ScalarGenerator")},
    {"finite_position_lacking_everything", KELO_POSITION "endTime=\"1\" speedX=\"1\" speedY=\"1\"/>",
     "ReadError: A finite PositionGenerator must have an endX!\n" KELO_FAILED("PositionGenerator")},

    // The common part fails first and says so under its own name, then the concrete class.
    {"generator_without_begin_time", "<ScalarGenerator id=\"g\" paramRef=\"p\" beginValue=\"1\" speed=\"1\"/>",
     KELO_FAILED("Generator") KELO_FAILED("ScalarGenerator")},
    {"generator_without_id", "<PositionGenerator beginTime=\"0\" pointRef=\"q\" beginX=\"1\" beginY=\"2\"/>",
     "An error occured while creating the Generator from XML.\n"
     "An error occured while creating the PositionGenerator from XML.\n"},
    {"scalar_without_parameter", "<ScalarGenerator id=\"g\" beginTime=\"0\" beginValue=\"1\" speed=\"1\"/>",
     KELO_FAILED("ScalarGenerator")},
    {"scalar_without_begin_value", "<ScalarGenerator id=\"g\" beginTime=\"0\" paramRef=\"p\" speed=\"1\"/>",
     KELO_FAILED("ScalarGenerator")},
    {"position_without_begin_y", "<PositionGenerator id=\"g\" beginTime=\"0\" pointRef=\"q\" beginX=\"1\"/>",
     KELO_FAILED("PositionGenerator")},
};
#undef KELO_FAILED
#undef KELO_POSITION
#undef KELO_SCALAR

class GeneratorReadTest : public SimulationsTest, public ::testing::WithParamInterface<GeneratorCase> {};

}  // namespace

TEST_P(GeneratorReadTest, EachBrokenRuleFailsTheReadWithItsLine) {
    const std::string expected = GetParam().messages;
    EXPECT_EQ(readSimulations(std::string("<Generators>") + GetParam().generator + "</Generators>"),
              expected.empty() ? 0 : 1);
    EXPECT_EQ(messages, expected.empty() ? "" : expected + kOuterMessages);
}

INSTANTIATE_TEST_SUITE_P(Table, GeneratorReadTest, ::testing::ValuesIn(kGeneratorCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Every kind of generator and a simulation naming two of them: the file's form, valid, read
// back and written again the same. Scalar generators are written first whatever the file's
// order, the common attributes of a generator before its own.
TEST_F(SimulationsTest, SectionIsWrittenScalarGeneratorsFirstAndReadsBackTheSame) {
    ASSERT_EQ(readSimulations("<Generators>"
                              "<PositionGenerator id=\"p1\" beginTime=\"0\" endTime=\"2\" pointRef=\"bar1.pt1\""
                              " beginX=\"0\" beginY=\"0\" endX=\"1.5\" endY=\"-2\"/>"
                              "<ScalarGenerator id=\"s1\" beginTime=\"0.5\" paramRef=\"bar1.length\""
                              " beginValue=\"1\" speed=\"0.25\"/>"
                              "<PositionGenerator id=\"p2\" beginTime=\"1\" pointRef=\"pr1.pt1\""
                              " beginX=\"3\" beginY=\"4\" speedX=\"0.1\" speedY=\"1e-300\"/>"
                              "<ScalarGenerator id=\"s2\" beginTime=\"0\" endTime=\"1\" paramRef=\"wheel1.radius\""
                              " beginValue=\"2\" endValue=\"3\"/>"
                              "</Generators>"
                              "<Simulation id=\"run\" duration=\"10\" steps=\"100\" activeGens=\"p2 s1\"/>"),
              0)
        << messages;
    const std::string first = writtenSection(mechanism, "Simulations");
    EXPECT_EQ(first,
              kSectionStart +
                  "<Generators>"
                  "<ScalarGenerator beginTime=\"0.5\" beginValue=\"1\" id=\"s1\" paramRef=\"bar1.length\""
                  " speed=\"0.25\"/>"
                  "<ScalarGenerator beginTime=\"0\" beginValue=\"2\" endTime=\"1\" endValue=\"3\" id=\"s2\""
                  " paramRef=\"wheel1.radius\"/>"
                  "<PositionGenerator beginTime=\"0\" beginX=\"0\" beginY=\"0\" endTime=\"2\" endX=\"1.5\""
                  " endY=\"-2\" id=\"p1\" pointRef=\"bar1.pt1\"/>"
                  "<PositionGenerator beginTime=\"1\" beginX=\"3\" beginY=\"4\" id=\"p2\" pointRef=\"pr1.pt1\""
                  " speedX=\"0.1\" speedY=\"1e-300\"/>"
                  "</Generators>"
                  "<Simulation activeGens=\"p2 s1\" duration=\"10\" id=\"run\" steps=\"100\"/>"
                  "</Simulations>");

    Mechanism back("back");
    back.getXMLHandler()->setSchemaDirectory(kSchemaDirectory);
    ASSERT_EQ(back.readFile("out.zvkm", kMechanismSchemaFile, false), 0);
    ASSERT_EQ(back.writeFile("again.zvkm", false), 0);
    EXPECT_EQ(kelo::test::readFile("again.zvkm"), kelo::test::readFile("out.zvkm"));
}

// A simulation without active generators used to be written without "activeGens", which the
// reader required, so the program's own file failed to open.
TEST_F(SimulationsTest, SimulationWithoutActiveGeneratorsReadsBack) {
    ASSERT_EQ(readSimulations("<Generators/><Simulation id=\"idle\" duration=\"1\" steps=\"3\"/>"), 0) << messages;
    EXPECT_TRUE(activeOfFirst().empty());
    EXPECT_EQ(writtenSection(mechanism, "Simulations"),
              kSectionStart +
                  "<Generators/><Simulation activeGens=\"\" duration=\"1\" id=\"idle\" steps=\"3\"/>"
                  "</Simulations>");
    Mechanism back("back");
    back.getXMLHandler()->setSchemaDirectory(kSchemaDirectory);
    EXPECT_EQ(back.readFile("out.zvkm", kMechanismSchemaFile, false), 0);
}

namespace {

// "activeGens" is split at single blanks only: a doubled blank gives an empty id, a tab is part
// of an id. A missing id fails the read, but the ids found are still taken. An empty id never
// names a generator, though one has the empty id: a list of two such ids was written back as
// one blank, which read back as one.
struct ActiveCase {
    const char* name;
    const char* activeGens;
    const char* messages;    // the not-found lines; "" when the read succeeds
    const char* activeIds;   // the ids taken, joined by blanks
};
void PrintTo(const ActiveCase& c, std::ostream* out) { *out << c.name; }
const ActiveCase kActiveCases[] = {
    {"empty", "", "", ""},
    {"one", "a", "", "a"},
    {"named_twice", "b a b", "", "b a b"},
    {"two_blanks", "a  b", "Read error: Generator with id  not found!\n", "a b"},
    {"leading_blank", " a", "Read error: Generator with id  not found!\n", "a"},
    {"two_blanks_alone", "  ",
     "Read error: Generator with id  not found!\nRead error: Generator with id  not found!\n", ""},
    {"trailing_blank_ends_the_list", "a ", "", "a"},
    {"tab_is_no_separator", "a\tb", "Read error: Generator with id a\tb not found!\n", ""},
    {"missing_and_existing", "x a", "Read error: Generator with id x not found!\n", "a"},
};

class ActiveGensTest : public SimulationsTest, public ::testing::WithParamInterface<ActiveCase> {};

}  // namespace

TEST_P(ActiveGensTest, SplitsAtSingleBlanksAndLooksEachIdUp) {
    // The tab goes in as a character reference: a literal one would be normalised to a blank.
    std::string activeGens = GetParam().activeGens;
    for (std::string::size_type tab; (tab = activeGens.find('\t')) != std::string::npos;)
        activeGens.replace(tab, 1, "&#9;");
    const std::string expected = GetParam().messages;
    EXPECT_EQ(readSimulations("<Generators>"
                              "<ScalarGenerator id=\"a\" beginTime=\"0\" paramRef=\"p\" beginValue=\"0\" speed=\"1\"/>"
                              "<ScalarGenerator id=\"b\" beginTime=\"0\" paramRef=\"q\" beginValue=\"0\" speed=\"1\"/>"
                              "<ScalarGenerator id=\"\" beginTime=\"0\" paramRef=\"r\" beginValue=\"0\" speed=\"1\"/>"
                              "</Generators><Simulation id=\"run\" duration=\"1\" steps=\"1\" activeGens=\"" +
                              activeGens + "\"/>"),
              expected.empty() ? 0 : 1);
    const std::string simulationFailed = "An error occured while creating the Simulation run from XML.\n";
    EXPECT_EQ(messages, expected.empty() ? "" : expected + simulationFailed + kOuterMessages);
    std::string ids;
    for (const TrackedRef<Generator>& generator : activeOfFirst()) ids += (ids.empty() ? "" : " ") + generator->getId();
    EXPECT_EQ(ids, GetParam().activeIds);
}

INSTANTIATE_TEST_SUITE_P(Table, ActiveGensTest, ::testing::ValuesIn(kActiveCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Generators of one id: the scalar one is listed first, so it is the one found, even when the
// file gives the position generator first.
TEST_F(SimulationsTest, OfTwoGeneratorsWithOneIdTheScalarOneIsActive) {
    ASSERT_EQ(readSimulations("<Generators>"
                              "<PositionGenerator id=\"g\" beginTime=\"0\" pointRef=\"q\" beginX=\"0\" beginY=\"0\""
                              " speedX=\"1\" speedY=\"1\"/>"
                              "<ScalarGenerator id=\"g\" beginTime=\"0\" paramRef=\"p\" beginValue=\"0\" speed=\"1\"/>"
                              "</Generators><Simulation id=\"run\" duration=\"1\" steps=\"1\" activeGens=\"g\"/>"),
              0)
        << messages;
    const RefList<Generator> active = activeOfFirst();
    ASSERT_EQ(active.size(), 1u);
    EXPECT_EQ(active.front()->getKind(), SIMULATIONS::ScalarGeneratorKind);
    EXPECT_EQ(manager()->findGenerator("g").get(), active.front().get());
    EXPECT_FALSE(manager()->findGenerator("h"));
}

TEST_F(SimulationsTest, LenientReadTakesAFiniteGeneratorWithoutEndValue) {
    ASSERT_EQ(readSimulations("<Generators><ScalarGenerator id=\"g\" beginTime=\"0\" endTime=\"1\" paramRef=\"p\""
                              " beginValue=\"5\" speed=\"7\"/></Generators>",
                              true),
              0)
        << messages;
    const TrackedRef<Generator> generator = manager()->findGenerator("g");
    ASSERT_TRUE(generator);
    EXPECT_FALSE(generator->isInfinite());
    EXPECT_EQ(static_cast<SIMULATIONS::ScalarGenerator*>(generator.get())->getSpeed(), 7);
    EXPECT_EQ(writtenSection(mechanism, "Simulations", true),
              kSectionStart +
                  "<Generators><ScalarGenerator beginTime=\"0\" beginValue=\"5\" endTime=\"1\""
                  " endValue=\"0\" id=\"g\" paramRef=\"p\"/></Generators></Simulations>");
}

namespace {

struct SectionCase {
    const char* name;
    const char* content;
    const char* messages;   // before the two outer lines
};
void PrintTo(const SectionCase& c, std::ostream* out) { *out << c.name; }
const SectionCase kSectionCases[] = {
    {"no_generators", "", ""},
    {"no_generators_but_a_simulation", "<Simulation id=\"run\" duration=\"1\" steps=\"1\" activeGens=\"\"/>", ""},
    {"simulation_without_steps", "<Generators/><Simulation id=\"run\" duration=\"1\"/>",
     "An error occured while creating the Simulation run from XML.\n"},
    {"simulation_without_duration", "<Generators/><Simulation id=\"run\" steps=\"1\"/>",
     "An error occured while creating the Simulation run from XML.\n"},
    {"simulation_without_id", "<Generators/><Simulation duration=\"1\" steps=\"1\"/>",
     "An error occured while creating the Simulation from XML.\n"},
};

class SectionFailureTest : public SimulationsTest, public ::testing::WithParamInterface<SectionCase> {};

}  // namespace

TEST_P(SectionFailureTest, FailsTheReadOfTheWholeFile) {
    EXPECT_EQ(readSimulations(GetParam().content), 1);
    EXPECT_EQ(messages, GetParam().messages + kOuterMessages);
}

INSTANTIATE_TEST_SUITE_P(Table, SectionFailureTest, ::testing::ValuesIn(kSectionCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SimulationsTest, StrictWriteWithoutNamespaceFails) {
    kelo::test::writeFile("input.zvkm",
                          "<Mechanism zvklib_MecID=\"1\"><Simulations><Generators/></Simulations></Mechanism>");
    ASSERT_EQ(mechanism.readFile("input.zvkm", "", false), 0);
    mechanism.setStringField(kMechanismNamespace);
    mechanism.setSchemaLocation(std::string(kMechanismNamespace) + " " + kMechanismSchemaFile);
    testing::internal::CaptureStderr();
    EXPECT_EQ(mechanism.writeFile("out.zvkm", false), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "SimulationManager write error: No namespace provided.\n"
              "An writeError occured while creating the output document. XML is not written.\n");
}

// The active generators stay readable while the section lives and read null once the
// Mechanism that owns it is gone.
TEST_F(SimulationsTest, ReferencesIntoTheSectionReadNullAfterTheMechanism) {
    kelo::test::writeFile("input.zvkm",
                          "<Mechanism zvklib_MecID=\"1\"><Simulations><Generators>"
                          "<ScalarGenerator id=\"a\" beginTime=\"0\" paramRef=\"p\" beginValue=\"0\" speed=\"1\"/>"
                          "</Generators><Simulation id=\"run\" duration=\"1\" steps=\"1\" activeGens=\"a a\"/>"
                          "</Simulations></Mechanism>");
    auto owner = std::make_unique<Mechanism>("owner");
    ASSERT_EQ(owner->readFile("input.zvkm", "", false), 0);
    RefList<Simulation> simulations;
    owner->getSimulationManager()->getSimulations(simulations);
    RefList<Generator> active;
    simulations.front()->getActiveGens(active);
    ASSERT_EQ(active.size(), 2u);
    owner.reset();
    EXPECT_FALSE(simulations.front());
    EXPECT_FALSE(active.front());
    EXPECT_FALSE(active.back());
}

// Sections are found by name: simulations before animations in the file still read, and are
// written in the document's order, animations first.
TEST_F(SimulationsTest, SectionsOutOfOrderAreWrittenAnimationsFirst) {
    kelo::test::writeFile("input.zvkm", "<Mechanism zvklib_MecID=\"1\">" + kSectionStart +
                                            "<Generators/></Simulations>"
                                            "<Animations xmlns=\"urn:kelo:zvkm:animations\">"
                                            "<Animation id=\"a\" duration=\"1\"/></Animations></Mechanism>");
    ASSERT_EQ(mechanism.readFile("input.zvkm", kMechanismSchemaFile, false), 0);
    ASSERT_TRUE(mechanism.hasAnimationManager());
    ASSERT_TRUE(mechanism.hasSimulationManager());
    const std::string written = writtenSection(mechanism, "Mechanism");
    const std::string::size_type animations = written.find("<Animations");
    ASSERT_NE(animations, std::string::npos) << written;
    EXPECT_LT(animations, written.find("<Simulations")) << written;
}
