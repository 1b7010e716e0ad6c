// model/extras/ShapeScript.h
//
// ShapeScript: one Shape's instance of the JavaScript engine (SpiderMonkey 102), in which the
// Shape's script sees its geometries through the eight script classes (ScriptClasses.cpp).
// The engine allows one context per thread, so every Shape of the thread shares it and gets a
// global of its own in its own realm and compartment; the globals share one zone. Scripts come from model files, so every evaluation is
// bounded: a watchdog stops it after a limit of its thread's processor time, and the heap is
// capped per live Shape. Processor time, not elapsed time: a busy machine must not cost scripts.
// What a script writes is held until its evaluation ends and written then, so a script never
// waits for its reader (a waiting thread spends no processor time, and would never be stopped);
// a limit on what it may write keeps what is held small.
// Keep engine types out of this header: only ShapeScript.cpp and ScriptClasses.cpp see them.
#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

namespace VARNSDK {
namespace SHAPES {

class Shape;

// The default limit of the processor time of one evaluation. Fixed, not a tuning knob: honest
// shape scripts run in milliseconds, and a looping one must not seem to hang the program that
// reads the file.
constexpr std::chrono::milliseconds kDefaultScriptTimeLimit{2000};
// The processor time all the scripts of one file read may take together. Fixed, not a tuning
// knob: a file of many looping Shapes must not hold the program for the sum of their limits.
constexpr std::chrono::milliseconds kDefaultScriptReadBudget{4000};
// What one evaluation may write (its "dump" lines and error lines, in bytes); the line that
// would pass it is not written, and stops the script. Fixed, not a tuning knob: an honest
// script dumps a few lines, and half a pipe's 64 KiB lets a reader that takes nothing before
// the program ends still take a stopped script's output whole.
constexpr std::size_t kScriptOutputLimitBytes = 32768;
// What all the scripts of one file read may write together. Fixed, not a tuning knob: a file
// of many dumping Shapes must not write the sum of their limits.
constexpr std::size_t kScriptReadOutputBudgetBytes = 1048576;
// The engine heap each Shape with a script may use (bytes). The engine has one heap per thread;
// its cap grows and shrinks by this much with every Shape whose script is set up.
constexpr unsigned kScriptHeapPerShapeBytes = 8388608;

// Writes an engine error: "Javascript Error at line N :", a line end, two blanks, the message
// and a line end, to the error stream. Lines count from 0, as every evaluation starts at 0.
void reportScriptError(unsigned line, const std::string& message);

// The processor time limit of every later evaluation on this thread (the fuzz target shortens it).
void setScriptTimeLimit(std::chrono::milliseconds limit);
std::chrono::milliseconds getScriptTimeLimit();

// The processor time budget of every later file read on this thread (the tests shorten it).
void setScriptReadBudget(std::chrono::milliseconds budget);
std::chrono::milliseconds getScriptReadBudget();

// One budget of script processor time and output shared by every evaluation while it lives
// (the reading of one file's Shapes): the evaluations draw their processor time and what they
// write from it, each ends at its own limits or when the budget runs out, whichever comes
// first. Once the processor time is spent no further text is evaluated; once the output is
// spent, a script that writes is stopped. A budget opened inside another adds nothing: the
// outer one holds.
class ScriptReadBudget {
public:
    ScriptReadBudget();
    ~ScriptReadBudget();
    ScriptReadBudget(const ScriptReadBudget&) = delete;
    ScriptReadBudget& operator=(const ScriptReadBudget&) = delete;

    // Evaluations refused so far because the budget was spent.
    unsigned refusedEvaluations() const;

private:
    bool outermost_;
};

// One Shape's engine instance: its global object (private data: the Shape), the eight script
// classes registered on it, and the evaluation of texts in it.
class ShapeScript {
public:
    // Sets up the Shape's global, the standard classes, "clear" and the eight classes.
    // Null when the engine or a step fails (a line starting "ERROR: " says which).
    static std::unique_ptr<ShapeScript> create(Shape& shape);
    ~ShapeScript();
    ShapeScript(const ShapeScript&) = delete;
    ShapeScript& operator=(const ShapeScript&) = delete;

    // Evaluates text with the file name "script" from line 0; errors go to reportScriptError.
    // The promise jobs the text queues run right after it, within the same limit; those still
    // queued when the limit is reached are dropped. What the evaluation writes, on either
    // stream, is written in its order once the evaluation has ended.
    // False when the evaluation failed (a script error, the time or output limit, the heap
    // cap) or was not run because the read budget was spent.
    bool evaluate(const std::string& text);

    // Binds the global variable id to a new object of the script class className, made while
    // the Shape's currentGeometry is the geometry to bind. The variable is defined through the
    // engine, never by evaluating text made from the id, and an id that is no script
    // identifier is refused with an error line. False when nothing was bound.
    bool bindGeometry(const std::string& id, const std::string& className);

    // Runs script followed by the call of entry ("init" or "test") on a line of its own. The
    // text runs inside a block, so its top-level let, const and class declarations may run
    // again in a later call without a redeclaration error.
    bool runWithCall(const std::string& script, const std::string& entry);

private:
    struct Roots;
    explicit ShapeScript(std::unique_ptr<Roots> roots);
    std::unique_ptr<Roots> roots_;
};

}  // namespace SHAPES
}  // namespace VARNSDK
