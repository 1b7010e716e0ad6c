// tests/model/extras/ShapeScriptTest.cpp
//
// The shape script engine: the eight script classes, "dump" and "clear", the bindings of
// geometries to global variables, the error lines, and the bounds on time and memory.
// A script states its own expectations: it throws when one fails, so the evaluation fails.
#include "model/extras/ShapeScript.h"

#include "model/Mechanism.h"
#include "model/extras/BooleanGeometry.h"
#include "model/extras/Geometry.h"
#include "model/extras/Shape.h"
#include "model/extras/ShapeManager.h"
#include "model/extras/SolidGeometry.h"
#include "support/Scratch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <thread>
#include <vector>

namespace VARNSDK {
namespace SHAPES {
namespace {

// A Shape with an engine and no manager; each test evaluates its statements in it.
class ShapeScriptTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(shape.initScript(), 0); }

    ShapeScript& engine() { return *shape.getScriptEngine(); }

    // Evaluates text and gives what it wrote to the error stream.
    std::string errorsOf(const std::string& text, bool* ok = nullptr) {
        testing::internal::CaptureStderr();
        const bool result = engine().evaluate(text);
        if (ok) *ok = result;
        return testing::internal::GetCapturedStderr();
    }

    std::vector<Geometry*> geometries() const {
        RefList<Geometry> list;
        shape.getGeometries(list);
        std::vector<Geometry*> out;
        for (const TrackedRef<Geometry>& geometry : list) out.push_back(geometry.get());
        return out;
    }

    Shape shape{TrackedRef<MetaObject>(), "s", 1.0};
};

TEST_F(ShapeScriptTest, NewLineWithTwoArgumentsEndsAtTheOrigin) {
    const int before = geometryCount();
    ASSERT_TRUE(engine().evaluate("new Line(1, 2)"));
    ASSERT_EQ(geometries().size(), 1u);
    auto* line = dynamic_cast<Line*>(geometries()[0]);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->x1, 1);
    EXPECT_EQ(line->y1, 2);
    EXPECT_EQ(line->x2, 0);
    EXPECT_EQ(line->y2, 0);
    EXPECT_TRUE(line->isCreatedByScript());
    EXPECT_EQ(line->getId(), "geometry" + std::to_string(before + 1));
}

// A script that throws when its condition fails, so the evaluation reports it.
struct ScriptCase {
    const char* name;
    const char* script;
};

void PrintTo(const ScriptCase& c, std::ostream* out) { *out << c.name; }

const ScriptCase kPropertyCases[] = {
    {"circle_filled_with_exactly_four_arguments", "if (new Circle(0, 0, 1, true).filled !== true) throw 1;"},
    {"circle_without_filled_argument_is_open", "if (new Circle(0, 0, 1).filled !== false) throw 1;"},
    {"circle_with_five_arguments_is_open", "if (new Circle(0, 0, 1, true, 7).filled !== false) throw 1;"},
    {"rectangle_filled_with_exactly_five_arguments",
     "var r = new Rectangle(1, 2, 3, 4, true); if (r.filled !== true || r.height !== 3 || r.width !== 4) throw 1;"},
    {"cylinder_location_yz_reads_back_as_text",
     "var c = new Cylinder(2, 1, 0, 0, 0, 'yz'); if (c.location !== 'yz') throw 1;"},
    {"location_zx_leaves_it_unchanged",
     "var c = new Cylinder(2, 1, 0, 0, 0, 'yz'); c.location = 'zx'; if (c.location !== 'yz') throw 1;"},
    {"box_without_location_lies_in_xy", "if (new Box(1, 2, 3).location !== 'xy') throw 1;"},
    {"filled_follows_assigned_booleans",
     "var c = new Circle(0, 0, 1); c.filled = true; if (c.filled !== true) throw 1;"
     "c.filled = false; if (c.filled !== false) throw 2;"},
    {"box_originz_leaves_originx_and_originy",
     "var b = new Box(1, 2, 3, 4, 5, 6, 'xy'); b.originz = 5;"
     "if (b.originx !== 4 || b.originy !== 5 || b.originz !== 5) throw 1;"},
    {"integer_indexed_property_reads_zero",
     "var l = new Line(1, 2, 3, 4); l[7] = 9; if (l[7] !== 0) throw 1;"},
    {"own_named_property_keeps_its_value", "var l = new Line(); l.note = 'a'; if (l.note !== 'a') throw 1;"},
    {"text_that_is_no_number_gives_nan", "if (!isNaN(new Line('x').x1)) throw 1;"},
    {"properties_are_enumerable",
     "if (Object.keys(Object.getPrototypeOf(new Line())).join() !== 'x1,y1,x2,y2') throw 1;"},
    {"prototype_reads_nothing_and_dump_does_nothing",
     "if (Line.prototype.x1 !== undefined) throw 1; Line.prototype.x1 = 4; Line.prototype.dump();"},
    {"accessor_on_a_foreign_object_touches_nothing",
     "var get = Object.getOwnPropertyDescriptor(Circle.prototype, 'radius').get;"
     "if (get.call(new Line(1, 2, 3, 4)) !== undefined || get.call({}) !== undefined) throw 1;"},
};

class ScriptPropertyTest : public ShapeScriptTest, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(ScriptPropertyTest, ScriptExpectationHolds) {
    bool ok = false;
    EXPECT_EQ(errorsOf(GetParam().script, &ok), "");
    EXPECT_TRUE(ok);
}

INSTANTIATE_TEST_SUITE_P(Table, ScriptPropertyTest, ::testing::ValuesIn(kPropertyCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShapeScriptTest, BoundLineFromTheFileTakesAssignedValues) {
    TrackedRef<Line> l1 = shape.addLine("l1", false, 0, 0, 1, 1);
    shape.bindScriptGeometry(l1);
    ASSERT_TRUE(engine().evaluate("l1.x1 = 3; if (l1.y2 !== 1) throw 1;"));
    EXPECT_EQ(l1->x1, 3);
    EXPECT_EQ(geometries().size(), 1u);   // binding made no geometry
}

// A location the file has no name for (written nowhere) still reads as one of the two texts.
TEST_F(ShapeScriptTest, BoundBoxWithUnnamedLocationReadsYz) {
    TrackedRef<Box> b1 = shape.addBox("b1", 2, false, 1, 1, 1, 0, 0, 0);
    shape.bindScriptGeometry(b1);
    EXPECT_TRUE(engine().evaluate("if (b1.location !== 'yz') throw 1;"));
}

TEST_F(ShapeScriptTest, UnionTakesBoundGeometriesButNoRectangle) {
    ASSERT_TRUE(engine().evaluate("var a = new Line(), b = new Circle(), r = new Rectangle();"
                                  "new Union(a, b); new Difference(a, r);"));
    const std::vector<Geometry*> list = geometries();
    ASSERT_EQ(list.size(), 5u);
    auto* both = dynamic_cast<Union*>(list[3]);
    auto* oneEmpty = dynamic_cast<Difference*>(list[4]);
    ASSERT_TRUE(both && oneEmpty);
    EXPECT_EQ(both->getGeometry1().get(), list[0]);
    EXPECT_EQ(both->getGeometry2().get(), list[1]);
    EXPECT_EQ(oneEmpty->getGeometry1().get(), list[0]);
    EXPECT_FALSE(oneEmpty->getGeometry2());
}

TEST_F(ShapeScriptTest, ClearDeletesOnlyWhatTheScriptMade) {
    TrackedRef<Circle> c1 = shape.addCircle("c1", false, false, 0, 0, 1);
    shape.bindScriptGeometry(c1);
    // The object of a cleared geometry reads nothing afterwards and changes nothing.
    ASSERT_TRUE(engine().evaluate("var l = new Line(1, 1, 2, 2); new Circle(); clear();"
                                  "if (l.x1 !== undefined) throw 1; l.x1 = 5; l.dump(); c1.radius = 2;"));
    ASSERT_EQ(geometries().size(), 1u);
    EXPECT_EQ(geometries()[0], c1.get());
    EXPECT_EQ(c1->radius, 2);
}

TEST_F(ShapeScriptTest, DumpPrintsTheGeometryLine) {
    shape.bindScriptGeometry(shape.addLine("edge", false, 0, 0, 2.5, 1));
    testing::internal::CaptureStdout();
    ASSERT_TRUE(engine().evaluate("edge.dump()"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "  Line edge x1=0 y1=0 x2=2.5 y2=1\n");
}

TEST_F(ShapeScriptTest, SyntaxErrorOnTheFirstLineIsReportedAtLineZero) {
    bool ok = true;
    EXPECT_EQ(errorsOf("x y", &ok), "Javascript Error at line 0 :\n  SyntaxError: unexpected token: identifier\n");
    EXPECT_FALSE(ok);
}

TEST_F(ShapeScriptTest, ErrorLinesCountFromZero) {
    EXPECT_EQ(errorsOf("var a = 1;\n\nnoSuchName();"),
              "Javascript Error at line 2 :\n  ReferenceError: noSuchName is not defined\n");
}

TEST_F(ShapeScriptTest, ClassCalledWithoutNewFailsAndTouchesNothing) {
    EXPECT_EQ(errorsOf("Line(1, 2, 3, 4)"), "Javascript Error at line 0 :\n  Error: Line must be called with new\n");
    EXPECT_TRUE(geometries().empty());
    EXPECT_TRUE(engine().evaluate("clear(); new Line()"));   // the global still leads to the Shape
    EXPECT_EQ(geometries().size(), 1u);
}

TEST_F(ShapeScriptTest, EndlessLoopStopsAtTheTimeLimit) {
    const auto saved = getScriptTimeLimit();
    setScriptTimeLimit(std::chrono::milliseconds(50));
    bool ok = true;
    const std::string errors = errorsOf("var n = 0;\nwhile (1) { ++n; }", &ok);
    setScriptTimeLimit(saved);
    EXPECT_FALSE(ok);
    EXPECT_EQ(errors,
              "Javascript Error at line 1 :\n  script stopped: it ran longer than 50 ms of processor time\n");
    EXPECT_TRUE(engine().evaluate("new Line()"));   // the program and the Shape go on
}

TEST_F(ShapeScriptTest, RunawayAllocationHitsTheHeapCapAndTheEngineGoesOn) {
    bool ok = true;
    // Strings of 64 KiB each fill the heap in a fraction of a second of processor time; a limit
    // far above that keeps a slow build (the sanitizers) from stopping the script before the cap.
    const auto saved = getScriptTimeLimit();
    setScriptTimeLimit(std::chrono::seconds(20));
    const std::string errors = errorsOf("var a = []; for (;;) a.push('x'.repeat(65536) + a.length);", &ok);
    setScriptTimeLimit(saved);
    EXPECT_FALSE(ok);
    EXPECT_NE(errors.find("out of memory"), std::string::npos) << errors;
    EXPECT_TRUE(engine().evaluate("a = null; new Line()"));
}

TEST_F(ShapeScriptTest, EndlessRecursionIsAnErrorNotACrash) {
    bool ok = true;
    const std::string errors = errorsOf("function f(n) { return f(n + 1) + 1; }\nf(0);", &ok);
    EXPECT_FALSE(ok);
    EXPECT_NE(errors.find("too much recursion"), std::string::npos) << errors;
}

// Ids that cannot name a variable are refused with an error line; the rest are bound.
struct BindCase {
    const char* name;
    const char* id;
    bool bound;
};

void PrintTo(const BindCase& c, std::ostream* out) { *out << c.name; }

const BindCase kBindCases[] = {
    {"plain", "l1", true},
    {"dollar_and_underscore", "_a$1", true},
    {"pasted_code", "x;while(1){}//", false},
    {"reserved_word", "class", false},
    {"strict_reserved_word", "let", false},
    {"leading_digit", "1a", false},
};

class ScriptBindTest : public ShapeScriptTest, public ::testing::WithParamInterface<BindCase> {};

TEST_P(ScriptBindTest, OnlyIdentifiersAreBound) {
    testing::internal::CaptureStderr();
    shape.bindScriptGeometry(shape.addLine(GetParam().id, false, 7, 0, 0, 0));
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(errors.empty(), GetParam().bound) << errors;
    if (GetParam().bound) {
        EXPECT_TRUE(engine().evaluate(std::string("if (") + GetParam().id + ".x1 !== 7) throw 1;"));
    }
    EXPECT_EQ(geometries().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Table, ScriptBindTest, ::testing::ValuesIn(kBindCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShapeScriptTest, MeshHasNoScriptClass) {
    EXPECT_FALSE(engine().bindGeometry("m1", "Mesh"));
}

TEST_F(ShapeScriptTest, TopLevelDeclarationsSurviveTheSecondRun) {
    const std::string script = "let k = 2; const c = 3; class K {}\n"
                               "function init() { new Line(k, c, 0, 0); }\n"
                               "function test() { new Line(0, 0, k, c); }";
    testing::internal::CaptureStderr();
    EXPECT_TRUE(engine().runWithCall(script, "init"));
    EXPECT_TRUE(engine().runWithCall(script, "test"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(geometries().size(), 2u);
}

TEST_F(ShapeScriptTest, CallFollowsAScriptEndingInALineComment) {
    ASSERT_TRUE(engine().runWithCall("function init() { new Line(); }\n// the end", "init"));
    EXPECT_EQ(geometries().size(), 1u);
}

TEST_F(ShapeScriptTest, EachShapeHasAGlobalOfItsOwn) {
    Shape other(TrackedRef<MetaObject>(), "other", 1.0);
    ASSERT_EQ(other.initScript(), 0);
    ASSERT_TRUE(engine().evaluate("var mine = 1; new Line();"));
    ASSERT_TRUE(other.getScriptEngine()->evaluate("if (typeof mine !== 'undefined') throw 1; new Circle();"));
    EXPECT_EQ(geometries().size(), 1u);
    RefList<Geometry> others;
    other.getGeometries(others);
    ASSERT_EQ(others.size(), 1u);
    EXPECT_EQ(others.front()->getKind(), CircleKind);
}

// A model file whose first Shape loops and names a geometry with pasted code: the read goes on,
// the looping Shape keeps its geometries, and the second Shape's script still runs.
TEST(ShapeScriptFileTest, HostileScriptsNeitherStopTheReadNorRunPastedCode) {
    kelo::test::writeFile("input.zvkm",
                          "<Mechanism zvklib_MecID=\"1\"><Shapes xmlns=\"urn:kelo:zvkm:shapes\">"
                          "<Shape id=\"a\"><Line id=\"a.x;while(1){}//\" x1=\"0\" y1=\"0\" x2=\"1\" y2=\"1\"/>"
                          "<![CDATA[function init() {\n  while (1) {}\n}]]></Shape>"
                          "<Shape id=\"b\"><Line id=\"b.l\" x1=\"0\" y1=\"0\" x2=\"1\" y2=\"1\"/>"
                          "<![CDATA[function init() { l.x1 = 4; }]]></Shape>"
                          "</Shapes></Mechanism>");
    const auto saved = getScriptTimeLimit();
    setScriptTimeLimit(std::chrono::milliseconds(50));
    Mechanism mechanism("m");
    testing::internal::CaptureStderr();
    const int result = mechanism.readFile("input.zvkm", "", false);
    const std::string errors = testing::internal::GetCapturedStderr();
    setScriptTimeLimit(saved);

    EXPECT_EQ(result, 0);
    EXPECT_EQ(errors, "Javascript Error at line 0 :\n  the geometry id \"x;while(1){}//\" is no script name; "
                      "it is not bound\n"
                      "Javascript Error at line 1 :\n"
                      "  script stopped: it ran longer than 50 ms of processor time\n");
    RefList<Shape> shapes;
    mechanism.getShapeManager()->getShapes(shapes);
    ASSERT_EQ(shapes.size(), 2u);
    RefList<Geometry> first, second;
    shapes.front()->getGeometries(first);
    shapes.back()->getGeometries(second);
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(refCast<Line>(second.front())->x1, 4);
}


// A script that settled a promise brought the program down: the engine had no job queue.
// The jobs now run right after the text, in the order they were queued.
TEST_F(ShapeScriptTest, PromiseJobsRunAfterTheTextInTheirOrder) {
    EXPECT_TRUE(engine().evaluate("Promise.resolve(3).then(function (v) { new Line(v, 0, 0, 0); });\n"
                                  "(async function () { await null; new Line(5, 0, 0, 0); })();"));
    const std::vector<Geometry*> made = geometries();
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(static_cast<Line*>(made[0])->x1, 3);
    EXPECT_EQ(static_cast<Line*>(made[1])->x1, 5);
}

// Jobs that queue jobs for ever are held to the evaluation's limit, and the rest are dropped.
TEST_F(ShapeScriptTest, EndlessPromiseChainStopsAtTheTimeLimit) {
    const auto saved = getScriptTimeLimit();
    setScriptTimeLimit(std::chrono::milliseconds(50));
    bool ok = true;
    const std::string errors = errorsOf("function f() { Promise.resolve().then(f); }\nf();", &ok);
    setScriptTimeLimit(saved);
    EXPECT_FALSE(ok);
    EXPECT_NE(errors.find("script stopped: it ran longer than 50 ms of processor time"), std::string::npos)
        << errors;
    EXPECT_TRUE(engine().evaluate("new Line()"));
    EXPECT_EQ(geometries().size(), 1u);
}

// A file of many looping Shapes held the read for the sum of their limits. One read now has
// one budget: the first looping script stops at its end, and no later script runs, so the
// last Shape's init never moves its line.
TEST(ShapeScriptFileTest, ScriptsOfOneReadShareOneBudget) {
    const int kLooping = 10;
    std::string file = "<Mechanism zvklib_MecID=\"1\"><Shapes xmlns=\"urn:kelo:zvkm:shapes\">";
    for (int i = 0; i < kLooping; ++i)
        file += "<Shape id=\"loop" + std::to_string(i) + "\"><![CDATA[function init() {\n  while (1) {}\n}]]></Shape>";
    file += "<Shape id=\"last\"><Line id=\"last.l\" x1=\"0\" y1=\"0\" x2=\"1\" y2=\"1\"/>"
            "<![CDATA[function init() { l.x1 = 4; }]]></Shape></Shapes></Mechanism>";
    kelo::test::writeFile("input.zvkm", file);
    const auto savedLimit = getScriptTimeLimit();
    const auto savedBudget = getScriptReadBudget();
    setScriptTimeLimit(std::chrono::seconds(60));
    setScriptReadBudget(std::chrono::milliseconds(100));
    Mechanism mechanism("m");
    testing::internal::CaptureStderr();
    const int result = mechanism.readFile("input.zvkm", "", false);
    const std::string errors = testing::internal::GetCapturedStderr();
    setScriptReadBudget(savedBudget);

    EXPECT_EQ(result, 0);
    EXPECT_EQ(errors, "Javascript Error at line 1 :\n  script stopped: the scripts of this file ran longer than "
                      "100 ms of processor time in all\n"
                      "ERROR: the shape scripts of this file ran longer than 100 ms of processor time "
                      "in all; " +
                          std::to_string(kLooping) + " script runs were left out\n");
    RefList<Shape> shapes;
    mechanism.getShapeManager()->getShapes(shapes);
    ASSERT_EQ(shapes.size(), std::size_t(kLooping + 1));
    RefList<Geometry> lines;
    shapes.back()->getGeometries(lines);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(refCast<Line>(lines.front())->x1, 0);
    // The budget ended with the read: the Shape's engine evaluates again.
    EXPECT_TRUE(shapes.back()->getScriptEngine()->evaluate("l.x1 = 4;"));
    setScriptTimeLimit(savedLimit);
    EXPECT_EQ(refCast<Line>(lines.front())->x1, 4);
}

// The limits counted elapsed time, so a busy machine stopped honest scripts and left the later
// ones of a file out. They count the script thread's processor time now: here every script
// waits for its output stream longer than the limit and the budget allow (as one waits for a
// processor on a busy machine), yet does next to no work, so every one of them runs to its end.
TEST(ShapeScriptFileTest, WaitingCostsAScriptNothingOfItsLimitOrTheFilesBudget) {
    // Each line written to it waits longer than the limit below, using no processor time.
    struct WaitingStream : std::streambuf {
        int overflow(int c) override {
            if (c == '\n') std::this_thread::sleep_for(std::chrono::milliseconds(60));
            return traits_type::not_eof(c);
        }
        std::streamsize xsputn(const char* text, std::streamsize n) override {
            for (std::streamsize i = 0; i < n; ++i) overflow(traits_type::to_int_type(text[i]));
            return n;
        }
    };
    const int kShapes = 3;
    std::string file = "<Mechanism zvklib_MecID=\"1\"><Shapes xmlns=\"urn:kelo:zvkm:shapes\">";
    for (int i = 0; i < kShapes; ++i) {
        const std::string id = "s" + std::to_string(i);
        file += "<Shape id=\"" + id + "\"><Line id=\"" + id + ".l\" x1=\"0\" y1=\"0\" x2=\"1\" y2=\"1\"/>"
                "<![CDATA[function init() { l.dump(); l.x1 = 4; }]]></Shape>";
    }
    kelo::test::writeFile("input.zvkm", file + "</Shapes></Mechanism>");
    const auto savedLimit = getScriptTimeLimit();
    const auto savedBudget = getScriptReadBudget();
    setScriptTimeLimit(std::chrono::milliseconds(50));
    setScriptReadBudget(std::chrono::milliseconds(100));
    WaitingStream waiting;
    std::streambuf* const savedOut = std::cout.rdbuf(&waiting);
    Mechanism mechanism("m");
    testing::internal::CaptureStderr();
    const int result = mechanism.readFile("input.zvkm", "", false);
    const std::string errors = testing::internal::GetCapturedStderr();
    std::cout.rdbuf(savedOut);
    setScriptReadBudget(savedBudget);
    setScriptTimeLimit(savedLimit);

    EXPECT_EQ(result, 0);
    EXPECT_EQ(errors, "");
    RefList<Shape> shapes;
    mechanism.getShapeManager()->getShapes(shapes);
    ASSERT_EQ(shapes.size(), std::size_t(kShapes));
    for (const TrackedRef<Shape>& shape : shapes) {
        RefList<Geometry> lines;
        shape->getGeometries(lines);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(refCast<Line>(lines.front())->x1, 4) << shape->getId();
    }
}

// Both output streams of a test, caught in one text in the order they were written.
class OutputCatcher {
public:
    OutputCatcher() : savedOut_(std::cout.rdbuf(caught_.rdbuf())), savedErr_(std::cerr.rdbuf(caught_.rdbuf())) {}
    ~OutputCatcher() {
        std::cout.rdbuf(savedOut_);
        std::cerr.rdbuf(savedErr_);
    }
    std::string text() const { return caught_.str(); }

private:
    std::ostringstream caught_;
    std::streambuf* savedOut_;
    std::streambuf* savedErr_;
};

std::string repeated(const std::string& text, std::size_t times) {
    std::string out;
    for (std::size_t i = 0; i < times; ++i) out += text;
    return out;
}

std::string errorLine(unsigned line, const std::string& message) {
    return "Javascript Error at line " + std::to_string(line) + " :\n  " + message + "\n";
}

// A script that wrote for ever waited on its output once the reader fell behind, and a waiting
// thread spends no processor time, so its limit never came. What a script writes is now held
// until it ends, and the line that would pass 32768 bytes stops it instead of being written:
// as many whole lines as fit, then the stop. Held or not, what the script wrote keeps its order
// on both streams.
TEST_F(ShapeScriptTest, OutputIsWrittenInOrderAfterTheScriptAndStopsItAtItsLimit) {
    shape.bindScriptGeometry(shape.addLine("edge", false, 0, 0, 2.5, 1));
    const std::string dumpLine = "  Line edge x1=0 y1=0 x2=2.5 y2=1\n";
    const std::string stop = errorLine(1, "script stopped: its output passed 32768 bytes");
    struct Case {
        const char* script;
        bool ok;
        std::string output;
    };
    const Case cases[] = {
        {"edge.dump();\nthrow new Error('after');", false, dumpLine + errorLine(1, "Error: after")},
        {"edge.dump();\nfor (;;) edge.dump();", false, repeated(dumpLine, 32768 / dumpLine.size()) + stop},
    };
    for (const Case& c : cases) {
        OutputCatcher catcher;
        const bool ok = engine().evaluate(c.script);
        const std::string output = catcher.text();
        EXPECT_EQ(ok, c.ok) << c.script;
        EXPECT_EQ(output.size(), c.output.size()) << c.script;
        EXPECT_TRUE(output == c.output) << c.script << "\n" << output.substr(0, 400);
    }
    // The limit is the evaluation's own: the next one writes again.
    OutputCatcher catcher;
    EXPECT_TRUE(engine().evaluate("edge.dump()"));
    EXPECT_EQ(catcher.text(), dumpLine);
}

// A file of many Shapes that each dump for ever would write the sum of their limits. The file
// has 1 MiB: the first 32 scripts write their 32768 bytes' worth of whole lines, the 33rd what
// is left of the file's in whole lines, and from then on a script that writes is stopped at
// its first line; the last Shape, which writes nothing, still runs.
TEST(ShapeScriptFileTest, ScriptsOfOneReadShareOneOutputBudget) {
    const int kDumping = 34;
    std::string file = "<Mechanism zvklib_MecID=\"1\"><Shapes xmlns=\"urn:kelo:zvkm:shapes\">";
    for (int i = 0; i < kDumping; ++i)
        file += "<Shape id=\"d" + std::to_string(i) + "\"><Line id=\"d" + std::to_string(i) +
                ".l\" x1=\"0\" y1=\"0\" x2=\"1\" y2=\"1\"/><![CDATA[function init() {\n  for (;;) l.dump();\n}]]></Shape>";
    file += "<Shape id=\"last\"><Line id=\"last.l\" x1=\"0\" y1=\"0\" x2=\"1\" y2=\"1\"/>"
            "<![CDATA[function init() { l.x1 = 4; }]]></Shape></Shapes></Mechanism>";
    kelo::test::writeFile("input.zvkm", file);
    Mechanism mechanism("m");
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int result = mechanism.readFile("input.zvkm", "", false);
    const std::string errors = testing::internal::GetCapturedStderr();
    const std::string written = testing::internal::GetCapturedStdout();

    const std::string line = "  Line l x1=0 y1=0 x2=1 y2=1\n";
    const std::size_t perScript = 32768 / line.size() * line.size();
    const std::size_t full = 1048576 / perScript;   // scripts that write their own limit's worth
    const std::size_t lastLines = (1048576 - full * perScript) / line.size();
    ASSERT_EQ(full, 32u);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(written.size(), full * perScript + lastLines * line.size());
    EXPECT_EQ(written.find_first_not_of("  Line l x1=0 y1=0 x2=1 y2=1\n"), std::string::npos);
    const std::string ownStop = errorLine(1, "script stopped: its output passed 32768 bytes");
    const std::string fileStop =
        errorLine(1, "script stopped: the output of the scripts of this file passed 1048576 bytes in all");
    EXPECT_EQ(errors, repeated(ownStop, full) + repeated(fileStop, kDumping - full));
    RefList<Shape> shapes;
    mechanism.getShapeManager()->getShapes(shapes);
    ASSERT_EQ(shapes.size(), std::size_t(kDumping + 1));
    RefList<Geometry> lines;
    shapes.back()->getGeometries(lines);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(refCast<Line>(lines.front())->x1, 4);
}

// From the 512th Shape of a file on, every Shape's global failed for want of heap: the heap cap
// of so many Shapes wrapped round. Each of the 1,000 Shapes here moves its line's end by a
// script; every one of them ran, and the model holds the Shapes in the file's order.
TEST(ShapeScriptFileTest, EveryShapeOfAThousandRunsItsScript) {
    const int kShapes = 1000;
    std::string file = "<Mechanism zvklib_MecID=\"1\"><Shapes xmlns=\"urn:kelo:zvkm:shapes\">";
    for (int i = 0; i < kShapes; ++i) {
        const std::string id = "shape" + std::to_string(i);
        file += "<Shape id=\"" + id + "\"><Line id=\"" + id + ".l\" x1=\"" + std::to_string(i) +
                "\" y1=\"0\" x2=\"0\" y2=\"1\"/><![CDATA[function init() { l.x2 = 2 * l.x1 + 1; }]]></Shape>";
    }
    kelo::test::writeFile("input.zvkm", file + "</Shapes></Mechanism>");
    Mechanism mechanism("m");
    testing::internal::CaptureStderr();
    const int result = mechanism.readFile("input.zvkm", "", false);
    const std::string errors = testing::internal::GetCapturedStderr();

    EXPECT_EQ(result, 0);
    EXPECT_EQ(errors, "");
    RefList<Shape> shapes;
    mechanism.getShapeManager()->getShapes(shapes);
    ASSERT_EQ(shapes.size(), std::size_t(kShapes));
    int i = 0;
    int wrong = 0;
    int firstWrong = -1;
    for (const TrackedRef<Shape>& shape : shapes) {
        RefList<Geometry> lines;
        shape->getGeometries(lines);
        const Line* line = lines.size() == 1 ? dynamic_cast<const Line*>(lines.front().get()) : nullptr;
        if (shape->getId() != "shape" + std::to_string(i) || !line || line->x1 != i || line->y1 != 0 ||
            line->x2 != 2 * i + 1 || line->y2 != 1) {
            if (wrong++ == 0) firstWrong = i;
        }
        ++i;
    }
    EXPECT_EQ(wrong, 0) << "the first wrong Shape is number " << firstWrong;
}

}  // namespace
}  // namespace SHAPES
}  // namespace VARNSDK
