// tests/symbols/ExchangeTest.cpp
//
// The exchange with outside programs: the Cinderella construction script (its texts, the
// lines per plan step, and a four-bar's whole compressed file) and the truss handed to
// mkforceplan, with a recording stand-in for mkforceplan first on PATH.
//
// Geometry of the four-bar: the unit square, ground pivots swj1 (0, 0) and swj2 (1, 0), coupler
// swj3 (0, 1) to swj4 (1, 1). A change opened and closed on swj3 leaves the solver's plan: swj1
// and swj2 free, swj3 on the circle about swj1, swj4 where the circles about swj2 and swj3 meet.
#include "symbols/CinderellaTextGenerator.h"

#include "elements/ForceArrow.h"
#include "elements/SimpleBar.h"
#include "elements/SwivelJoint.h"
#include "network/transfer/CSTO_simple.h"
#include "network/plans/extPlanDef.h"
#include "planar/cs_virtInterface2d.h"
#include "planar/ev2_point.h"
#include "support/Scratch.h"
#include "symbols/RunProgram.h"
#include "symbols/SymbolManager.h"
#include "symbols/SymbolManagerListener.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

using kelo::test::fileExists;
using kelo::test::readFile;
using kelo::test::scratchDir;
using kelo::test::writeFile;
using Position = CinderellaTextGenerator::Position;

namespace {

// ---- texts -------------------------------------------------------------------------------------

struct NumberCase {
    double value;
    int precision;
    const char* text;
};

TEST(CinderellaTextGenerator, FormatNumberTrimsZerosButKeepsOneDecimal)
{
    const NumberCase cases[] = {
        {2.5, 16, "2.5"},          {4.0, 16, "4.0"},         {-0.0, 16, "-0.0"},
        {-1e-20, 16, "-0.0"},      {1e-20, 16, "0.0"},       {1.0 / 3.0, 16, "0.3333333333333333"},
        {-4.0 / 3.0, 16, "-1.3333333333333333"},             {0.1, 16, "0.1"},
        {1234.5, 2, "1234.5"},     {100.0, 0, "100"},
    };
    for (const NumberCase& c : cases)
        EXPECT_EQ(CinderellaTextGenerator::formatNumber(c.value, c.precision), c.text) << c.value;
}

struct CoordinateCase {
    Position p;
    CinderellaTextGenerator::Coordinates expect;
};

TEST(CinderellaTextGenerator, FreePointCoordinatesPutPlusFourOnTheLargerComponent)
{
    const CoordinateCase cases[] = {
        {{0, 0}, {"0.0+i*0.0", "0.0+i*0.0", "4.0+i*0.0"}},
        {{2, 1}, {"4.0+i*0.0", "-2.0+i*0.0", "2.0+i*0.0"}},
        {{1, 3}, {"-1.3333333333333333-i*0.0", "4.0+i*0.0", "-1.3333333333333333-i*0.0"}},
        {{-2, 1}, {"4.0+i*0.0", "2.0+i*0.0", "-2.0-i*0.0"}},
        {{-1, -4}, {"-1.0+i*0.0", "4.0+i*0.0", "1.0+i*0.0"}},
    };
    for (const CoordinateCase& c : cases)
        EXPECT_EQ(CinderellaTextGenerator::freePointCoordinates(c.p), c.expect) << c.p.x << ", " << c.p.y;
}

TEST(CinderellaTextGenerator, DirectionCoordinatesScaleTheLargerComponentToFour)
{
    const Position t{1, 1};
    const CoordinateCase cases[] = {
        {{2, 3}, {"2.0+i*0.0", "4.0+i*0.0", "0.0+i*0.0"}},     // (1, 2): steep
        {{-1, 2}, {"4.0+i*0.0", "-2.0+i*0.0", "0.0+i*0.0"}},   // (-2, 1): flat
        {{1, 1}, {"0.0+i*0.0", "0.0+i*0.0", "0.0+i*0.0"}},     // the same point
    };
    for (const CoordinateCase& c : cases)
        EXPECT_EQ(CinderellaTextGenerator::directionCoordinates(t, c.p), c.expect) << c.p.x << ", " << c.p.y;
}

struct ChoiceCase {
    const char* name;
    Position t, a1, a2;
    const char* expect;
};

TEST(CinderellaTextGenerator, IntersectionChoiceFollowsTheSideOfTheCentreLine)
{
    const ChoiceCase cases[] = {
        {"on_the_centre_line", {1, 0}, {0, 0}, {2, 0}, "null,\"P\",[1.0+i*0.0,0.0+i*0.0,0.0+i*0.0]"},
        {"above_a_level_line", {1, 1}, {0, 0}, {2, 0}, "\"P\",null,[0.0+i*0.0,0.0+i*0.0,1.0+i*0.0]"},
        {"below_a_level_line", {1, -1}, {0, 0}, {2, 0}, "null,\"P\",[0.0+i*0.0,0.0+i*0.0,1.0+i*0.0]"},
        {"right_of_an_upward_line", {1, 1}, {0, 0}, {0, 2}, "null,\"P\",[1.0+i*0.0,0.0+i*0.0,0.0+i*0.0]"},
        {"left_of_an_upward_line", {-1, 1}, {0, 0}, {0, 2}, "\"P\",null,[1.0+i*0.0,0.0+i*0.0,0.0+i*0.0]"},
    };
    for (const ChoiceCase& c : cases)
        EXPECT_EQ(CinderellaTextGenerator::intersectionChoice("P", c.t, c.a1, c.a2), c.expect) << c.name;
}

// ---- lines written to a file -------------------------------------------------------------------

// The text a writer produced, read back from a temporary file.
template <class Write>
std::string written(Write write)
{
    FILE* file = std::tmpfile();
    write(file);
    std::string text(static_cast<size_t>(std::ftell(file)), '\0');
    std::rewind(file);
    text.resize(std::fread(&text[0], 1, text.size(), file));
    std::fclose(file);
    return text;
}

// Lines joined with the file's CR LF ends.
std::string crlf(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& l : lines)
        text += l + "\r\n";
    return text;
}

class NamedPoint : public CSTO2_simplePoint {
public:
    NamedPoint(const char* name, double x, double y) : CSTO2_simplePoint(x, y), name_(name) {}
    const char* getName() const override { return name_; }

private:
    const char* name_;
};

struct JointCase {
    const char* name;
    int kind;
    CSTransfObj* target;
    std::vector<CSTransfObj*> args;
    std::vector<std::string> lines;
};

TEST(CinderellaTextGenerator, WriteJointsConstructsEachPlanKind)
{
    NamedPoint a("A", 0, 0), b("B", 2, 0), c("C", 1, 1), d("D", 2, 1), e("E", 3, 1);
    const std::string style = ".setAppearance(3,5,1,0,0,9,true,false);";
    const std::string label = ".setLabelPos(3,3,1,false,0.0,0.2,1);";
    const JointCase cases[] = {
        {"circles_meet", evKindPtDd, &c, {&a, &b},
         {"(\"C_auxCircle_1\"):=CircleByRadius(\"A\",2.0+i*0.0);", "\"C_auxCircle_1\"" + style,
          "(\"C_auxCircle_2\"):=CircleByRadius(\"B\",2.0+i*0.0);", "\"C_auxCircle_2\"" + style,
          "{\"C\",null,[0.0+i*0.0,0.0+i*0.0,1.0+i*0.0]}:=IntersectionCircleCircle(\"C_auxCircle_1\","
          "\"C_auxCircle_2\");",
          "\"C\".setAppearance(2,5,1,0,0,9,true,false);", "\"C\"" + label}},
        {"on_a_circle", evKindPtVtov, &c, {&e},
         {"(\"C_auxCircle\"):=CircleByRadius(\"E\",4.0+i*0.0);", "\"C_auxCircle\"" + style,
          "{null,\"C\",[1.0+i*0.0,0.0+i*0.0,0.0+i*0.0]}:=PointOnCircle(\"C_auxCircle\","
          "[4.0+i*0.0,0.0+i*0.0,0.0+i*0.0]);",
          "\"C\".setAppearance(2,5,12,0,0,9,true,false);", "\"C\"" + label}},
        {"free", evKindPtNone, &d, {},
         {"(\"D\"):=FreePoint([4.0+i*0.0,-2.0+i*0.0,2.0+i*0.0]);",
          "\"D\".setAppearance(2,5,12,0,0,9,true,false);", "\"D\"" + label}},
        {"other_kind", evKindPtDi, &c, {&a, &b}, {"// ev2_pt_di ( C : A, B )"}},
        {"kind_without_name", 3, &c, {&a}, {"// ??? ( C : A )"}},
        {"circles_with_one_centre", evKindPtDd, &c, {&a}, {"// ev2_pt_dd ( C : A )"}},
        {"missing_target_and_argument", evKindPtDd, nullptr, {&a, nullptr}, {"// ev2_pt_dd ( ??? : A, ??? )"}},
        {"circle_without_centre", evKindPtVtov, &c, {}, {"// ev2_pt_vtov ( C :)"}},
    };
    const CinderellaTextGenerator generator;
    for (const JointCase& jc : cases) {
        const extPlanDefEntry entry(jc.kind, jc.target, nullptr, jc.args, 0);
        EXPECT_EQ(written([&](FILE* f) { generator.writeJoints(f, entry); }), crlf(jc.lines)) << jc.name;
    }
}

TEST(CinderellaTextGenerator, HeaderSegmentsAndPortBlockEndEveryLineInCrLf)
{
    const CinderellaTextGenerator generator;
    std::tm when {};
    when.tm_mday = 7, when.tm_mon = 2, when.tm_year = 2024 - 1900;
    when.tm_hour = 9, when.tm_min = 5, when.tm_sec = 3;
    EXPECT_EQ(written([&](FILE* f) { generator.writeHeader(f, when); }),
              crlf({"//Cindy-1.4 (JP14)", "//Created by VARN on: 07.03.2024 09:05:03",
                    "//For: VARN export to Cinderella", "//DO NOT EDIT --- MACHINE GENERATED CODE"}));

    NamedPoint a("A", 0, 0);
    const std::vector<cindyBarInfo> bars = {{&a, nullptr, "b1"}};
    EXPECT_EQ(written([&](FILE* f) { generator.writeSegments(f, bars); }),
              crlf({"(\"b1\"):=Segment(\"A\",\"???\");", "\"b1\".setAppearance(3,5,13,0,0,9,true,false);",
                    "\"b1\".setLabelPos(3,3,1,false,0.0,0.2,-1);", "\"b1\".setArrowType(0,3,100,8);"}));

    const std::string port = written([&](FILE* f) { generator.writePortInfo(f); });
    EXPECT_EQ(port.substr(0, 22), "Geometry:=Euclidean;\r\n");
    EXPECT_EQ(port.substr(port.size() - 19), "}\r\n//End portinfo\r\n");
    size_t crlfCount = 0;
    for (size_t at = port.find("\r\n"); at != std::string::npos; at = port.find("\r\n", at + 2))
        ++crlfCount;
    EXPECT_EQ(crlfCount, 13u);
    EXPECT_EQ(port.find("\n\r"), std::string::npos);
}

// ---- the export of a drawing -------------------------------------------------------------------

class CinderellaExportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        doc_.buildFourBar(swj1_, swj2_, swj3_, swj4_, bar1_, bar2_, bar3_);
        // The plan of a change on swj3 that moved nothing: every position stays exact.
        cs_virtInterface2d* solver = doc_.solver();
        ASSERT_NE(solver->initChg(swj3_->transferObject(), 2), 0);
        ASSERT_NE(solver->stopChg(swj3_->transferObject()), 0);
    }

    SymbolManager doc_;
    SwivelJoint *swj1_ = nullptr, *swj2_ = nullptr, *swj3_ = nullptr, *swj4_ = nullptr;
    SimpleBar *bar1_ = nullptr, *bar2_ = nullptr, *bar3_ = nullptr;
};

std::vector<std::string> segmentLines(const char* bar, const char* p1, const char* p2)
{
    const std::string b = std::string("\"") + bar + "\"";
    return {"(" + b + "):=Segment(\"" + p1 + "\",\"" + p2 + "\");", b + ".setAppearance(3,5,13,0,0,9,true,false);",
            b + ".setLabelPos(3,3,1,false,0.0,0.2,-1);", b + ".setArrowType(0,3,100,8);"};
}

TEST_F(CinderellaExportTest, FourBarDecompressesToHeaderPointsSegmentsAndPort)
{
    if (!kelo::test::haveProgram("gzip") || !kelo::test::haveProgram("cat"))
        GTEST_SKIP() << "gzip or cat is not installed";
    doc_.exportCinderella("cindy");

    EXPECT_FALSE(fileExists("cindy"));
    ASSERT_TRUE(fileExists("cindy.cdy"));
    const kelo::test::ProgramResult unpacked = kelo::test::runProgram({"gzip", "-dc", "cindy.cdy"});
    ASSERT_EQ(unpacked.exitCode, 0);
    const std::string& text = unpacked.output;

    const std::regex header("//Cindy-1\\.4 \\(JP14\\)\r\n//Created by VARN on: \\d\\d\\.\\d\\d\\.\\d{4} "
                            "\\d\\d:\\d\\d:\\d\\d\r\n//For: VARN export to Cinderella\r\n"
                            "//DO NOT EDIT --- MACHINE GENERATED CODE\r\n");
    std::smatch match;
    ASSERT_TRUE(std::regex_search(text, match, header, std::regex_constants::match_continuous));

    const std::string point = ".setAppearance(2,5,12,0,0,9,true,false);";
    const std::string circle = ".setAppearance(3,5,1,0,0,9,true,false);";
    const std::string label = ".setLabelPos(3,3,1,false,0.0,0.2,1);";
    std::vector<std::string> body = {
        // swj1 at the origin, free.
        "(\"swj1\"):=FreePoint([0.0+i*0.0,0.0+i*0.0,4.0+i*0.0]);", "\"swj1\"" + point, "\"swj1\"" + label,
        // swj3 on the unit circle about swj1, looking down towards it.
        "(\"swj3_auxCircle\"):=CircleByRadius(\"swj1\",1.0+i*0.0);", "\"swj3_auxCircle\"" + circle,
        "{null,\"swj3\",[1.0+i*0.0,0.0+i*0.0,0.0+i*0.0]}:=PointOnCircle(\"swj3_auxCircle\","
        "[-0.0+i*0.0,4.0+i*0.0,0.0+i*0.0]);",
        "\"swj3\"" + point, "\"swj3\"" + label,
        // swj2 at (1, 0), free: k = 4, so -k·0 prints as minus zero.
        "(\"swj2\"):=FreePoint([4.0+i*0.0,-0.0+i*0.0,4.0+i*0.0]);", "\"swj2\"" + point, "\"swj2\"" + label,
        // swj4 on the unit circles about swj2 and swj3, right of the line swj2 -> swj3.
        "(\"swj4_auxCircle_1\"):=CircleByRadius(\"swj2\",1.0+i*0.0);", "\"swj4_auxCircle_1\"" + circle,
        "(\"swj4_auxCircle_2\"):=CircleByRadius(\"swj3\",1.0+i*0.0);", "\"swj4_auxCircle_2\"" + circle,
        "{null,\"swj4\",[1.0+i*0.0,0.0+i*0.0,0.0+i*0.0]}:=IntersectionCircleCircle(\"swj4_auxCircle_1\","
        "\"swj4_auxCircle_2\");",
        "\"swj4\".setAppearance(2,5,1,0,0,9,true,false);", "\"swj4\"" + label,
    };
    // The bars' own end points are merged with the joints: the segments name the joints.
    for (const auto& segment : {segmentLines("bar1", "swj1", "swj3"), segmentLines("bar2", "swj3", "swj4"),
                                segmentLines("bar3", "swj4", "swj2")})
        body.insert(body.end(), segment.begin(), segment.end());
    const std::vector<std::string> port = {
        "Geometry:=Euclidean;", "//Start portinfo", "port EuclideanPort() {", "   setPortWidth(400);",
        "   setPortHeight(400);", "   setMesh(false);", "   setAxes(false);", "   setSnap(false);",
        "   setScale(200);", "   setOriginY(200);", "   setOriginX(200);", "}", "//End portinfo"};
    body.insert(body.end(), port.begin(), port.end());
    EXPECT_EQ(match.suffix().str(), crlf(body));
}

TEST_F(CinderellaExportTest, PointsTheJointsDoNotReachAreLeftOut)
{
    if (!kelo::test::haveProgram("gzip"))
        GTEST_SKIP() << "gzip is not installed";
    // A second linkage the plan holds as well, but with bars only: no joint reaches its points.
    SimpleBar* loose = doc_.createBar(5.0, 5.0, 6.0, 5.0, 1, "loose", nullptr);
    ASSERT_NE(loose, nullptr);
    ASSERT_NE(doc_.solver()->initChg(swj3_->transferObject(), 2), 0);
    ASSERT_NE(doc_.solver()->stopChg(swj3_->transferObject()), 0);
    doc_.exportCinderella("cindy");
    const std::string text = kelo::test::runProgram({"gzip", "-dc", "cindy.cdy"}).output;
    EXPECT_NE(text.find("\"swj4\""), std::string::npos);
    EXPECT_EQ(text.find("loose"), std::string::npos);
}

TEST_F(CinderellaExportTest, UnwritableFileIsReportedAndNothingRuns)
{
    testing::internal::CaptureStdout();
    doc_.exportCinderella("no-such-directory/cindy");
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Can't write file no-such-directory/cindy\n"), std::string::npos);
    EXPECT_FALSE(fileExists("no-such-directory/cindy.cdy"));
}

// ---- the Cremona force plan --------------------------------------------------------------------

class PlanLog : public SymbolManagerListener {
public:
    std::vector<std::string> files;
    void planFileWritten(const char* name) override { files.push_back(name); }
};

// A mkforceplan stand-in first on PATH: it records its arguments one per line in
// "mkforceplan.argv", then does what the body says.
class CremonaPlanTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* path = std::getenv("PATH");
        oldPath_ = path ? path : "";
        bin_ = scratchDir() + "/bin";
        ::mkdir(bin_.c_str(), 0755);
        setenv("PATH", (bin_ + ":" + oldPath_).c_str(), 1);
        doc_.addListener(&log_);
    }
    void TearDown() override { setenv("PATH", oldPath_.c_str(), 1); }

    void standIn(const std::string& body)
    {
        const std::string script = bin_ + "/mkforceplan";
        writeFile(script, "#!/bin/sh\nprintf '%s\\n' \"$@\" > mkforceplan.argv\n" + body + "\n");
        ::chmod(script.c_str(), 0755);
    }

    PlanLog log_;   // outlives the document, which tells it of every deletion
    SymbolManager doc_;
    std::string oldPath_, bin_;
};

TEST_F(CremonaPlanTest, EmptyDrawingGivesHeaderAndPlanLineAndRunsTheProgram)
{
    standIn("echo plan > \"$2\"");
    doc_.generateCremonaPlan();
    EXPECT_EQ(readFile("cremonaIn.txt"),
              "# input to generate a cremona plan\n\nMkforceplan T 0.000000 -0.900000 0.000000 1.000000\n");
    EXPECT_EQ(readFile("mkforceplan.argv"), "cremonaIn.txt\ncremonaOut.txt\n");
    EXPECT_EQ(log_.files, std::vector<std::string>{"cremonaOut.txt"});
}

TEST_F(CremonaPlanTest, TrussIsWrittenGroupByGroupWithoutHiddenElements)
{
    standIn("echo plan > \"$2\"");
    // A triangle truss: A fixed, B on a floating bearing (vertical direction), load at C.
    SwivelJoint* a = doc_.createSwivelJoint(0.0, 0.0, 1, "A", nullptr);
    SwivelJoint* b = doc_.createSwivelJoint(2.0, 0.0, 0, "B", nullptr);
    SwivelJoint* c = doc_.createSwivelJoint(1.0, 1.5, 0, "C", nullptr);
    SwivelJoint* hidden = doc_.createSwivelJoint(3.0, 1.0, 0, "H", nullptr);
    b->setFixedDirection(std::acos(-1.0) / 2);
    doc_.createBar(a, c, 0, "ac", nullptr);
    doc_.createBar(c, b, 0, "cb", nullptr);
    doc_.createBar(a, b, 0, "ab", nullptr);
    doc_.createBar(b, hidden, 0, "bh", nullptr);
    doc_.createBar(0.0, 2.0, 1.0, 2.0, 0, "hiddenBar", nullptr)->setVisibility(1, false);
    doc_.createForceArrow(1.0, 2.5, c, 0, "load", 2, false, nullptr);
    hidden->setVisibility(1, false);
    // An earlier save left its marks: the hidden joint must still not be named.
    hidden->setWritten(1);

    doc_.generateCremonaPlan();
    EXPECT_EQ(readFile("cremonaIn.txt"),
              "# input to generate a cremona plan\n\n"
              "Swj A 0.000000 0.000000\n"
              "Swj B 2.000000 0.000000\n"
              "Swj C 1.000000 1.500000\n"
              "Bar ac A C\n"
              "Bar cb C B\n"
              "Bar ab A B\n"
              "Fix A\n"
              "Fix1D B 90.000000\n"
              "ForceArrow load 1.000000 2.500000 C\n"
              "Mkforceplan T 0.000000 -0.900000 0.000000 1.000000\n");
    EXPECT_EQ(log_.files, std::vector<std::string>{"cremonaOut.txt"});
}

struct FailureCase {
    const char* name;
    const char* standInBody;   // null: no mkforceplan on PATH
    const char* message;       // part of what standard error must say
};

// None of these may tell the listeners that a plan is ready.
TEST_F(CremonaPlanTest, MissingFailingOrSilentProgramIsReportedAndNobodyIsTold)
{
    const FailureCase cases[] = {
        {"missing", nullptr, "mkforceplan could not be run"},
        {"fails_after_writing", "echo plan > \"$2\"\nexit 1", "exit status 1"},
        {"writes_nothing", "exit 0", "left no output"},
    };
    for (const FailureCase& fc : cases) {
        ::remove((bin_ + "/mkforceplan").c_str());
        if (fc.standInBody)
            standIn(fc.standInBody);
        else
            setenv("PATH", bin_.c_str(), 1);
        // An output of an earlier run must not pass for this one.
        writeFile("cremonaOut.txt", "stale plan\n");
        testing::internal::CaptureStderr();
        doc_.generateCremonaPlan();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(fc.message), std::string::npos) << fc.name << ": " << err;
        EXPECT_TRUE(log_.files.empty()) << fc.name;
        EXPECT_TRUE(fileExists("cremonaIn.txt")) << fc.name;
        setenv("PATH", (bin_ + ":" + oldPath_).c_str(), 1);
    }
}

TEST_F(CremonaPlanTest, UnwritableInputFileIsReportedAndTheProgramIsNotRun)
{
    standIn("echo plan > \"$2\"");
    ::mkdir("cremonaIn.txt", 0755);   // a directory in the way of the input file
    testing::internal::CaptureStderr();
    doc_.generateCremonaPlan();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("cremonaIn.txt"), std::string::npos) << err;
    EXPECT_FALSE(fileExists("mkforceplan.argv"));
    EXPECT_TRUE(log_.files.empty());
}

// ---- the program runner ------------------------------------------------------------------------

TEST(RunProgram, GivesTheExitStatusOrMinusOneWhenItCannotStart)
{
    EXPECT_EQ(runProgram("sh", {"-c", "exit 3"}), 3);
    EXPECT_EQ(runProgram("sh", {"-c", "test \"$1\" = 'a b;c'", "sh", "a b;c"}), 0);   // no shell splits it
    testing::internal::CaptureStderr();
    EXPECT_EQ(runProgram("kelo-no-such-program", {}), -1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("ERROR: cannot start kelo-no-such-program"),
              std::string::npos);
}

}  // namespace
