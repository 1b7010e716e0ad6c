// model/extras/ShapeScript.cpp
//
// The thread's engine (context, watchdog, heap cap) and the Shape's global on SpiderMonkey 102.
// Engine errors are taken after each failed evaluation (the engine has no reporter callback).
// The engine queues promise jobs only through a queue the embedding gives it; without one a
// script that settles a promise would bring the program down.
#include "model/extras/ShapeScript.h"

#include "model/extras/ScriptClasses.h"
#include "model/extras/Shape.h"

#include <js/CompilationAndEvaluation.h>
#include <js/ErrorReport.h>
#include <js/Exception.h>
#include <js/GCAPI.h>
#include <js/Initialization.h>
#include <js/Object.h>
#include <js/Promise.h>
#include <js/Realm.h>
#include <js/SourceText.h>
#include <jsapi.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <functional>
#include <iostream>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include <pthread.h>
#include <time.h>

namespace VARNSDK {
namespace SHAPES {

namespace {

// The heap of the engine before any Shape; each Shape adds kScriptHeapPerShapeBytes on top.
// Measured: the started engine holds about 0.25 MiB and a Shape's bare global about 10 KiB (it
// was 0.13 MiB with a zone of its own and the standard classes made at once), so the base leaves
// room for what the engine keeps between evaluations.
constexpr unsigned kScriptHeapBaseBytes = 8388608;

// The heap cap with that many Shapes. The engine takes the cap as a 32-bit count: from 511
// Shapes on the sum would wrap round to a cap of almost nothing, so it stays at the largest.
uint32_t heapCap(unsigned shapes) {
    return uint32_t(std::min<uint64_t>(kScriptHeapBaseBytes + uint64_t(shapes) * kScriptHeapPerShapeBytes,
                                       UINT32_MAX));
}

// The class of the global that holds the zone every Shape's global is made in; no script runs
// in it.
const JSClass zoneHolderClass = {"ShapeScripts", JSCLASS_GLOBAL_FLAGS, &JS::DefaultGlobalClassOps,
                                 nullptr, nullptr, nullptr};

std::chrono::milliseconds& timeLimit() {
    thread_local std::chrono::milliseconds limit = kDefaultScriptTimeLimit;
    return limit;
}

std::chrono::milliseconds& readBudgetLength() {
    thread_local std::chrono::milliseconds length = kDefaultScriptReadBudget;
    return length;
}

// An error line as reportScriptError writes it.
std::string scriptErrorText(unsigned line, const std::string& message) {
    return "Javascript Error at line " + std::to_string(line) + " :\n  " + message + "\n";
}

// The processor time the thread of the clock has used. The scripts are charged with their own
// work only: a busy machine, a slow build or a blocked output stream does not stop them.
std::chrono::nanoseconds processorTime(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

// The watchdog looks again after at least this while, however little processor time is left,
// so that it does not spin while the script thread waits; a stop may come this much late.
constexpr std::chrono::milliseconds kWatchdogMinWait{1};

// The open read budget of the thread: the evaluation processor time it has left, the
// evaluations refused once it was spent, and the bytes the scripts may still write. Only
// evaluations draw on it, not the reading around them.
struct OpenReadBudget {
    bool open = false;
    std::chrono::nanoseconds left{};
    unsigned refused = 0;
    std::size_t outputLeft = 0;
};

OpenReadBudget& openReadBudget() {
    thread_local OpenReadBudget budget;
    return budget;
}

// The promise jobs of the thread's context, run in the order they were queued (a job may queue
// more). Each evaluation drains it: what a stop leaves is dropped, so no job outlives the
// evaluation, nor the Shape whose global it belongs to.
class ScriptJobQueue final : public JS::JobQueue {
public:
    // stop is asked before each job whether the rest are dropped; failed is called right after
    // a job failed, with its failure still pending in the context.
    ScriptJobQueue(std::function<bool()> stop, std::function<void()> failed)
        : stop_(std::move(stop)), failed_(std::move(failed)) {}

    JSObject* getIncumbentGlobal(JSContext* cx) override { return JS::CurrentGlobalOrNull(cx); }
    bool enqueuePromiseJob(JSContext* cx, JS::HandleObject, JS::HandleObject job, JS::HandleObject,
                           JS::HandleObject) override {
        jobs_.push_back(std::make_unique<JS::PersistentRootedObject>(cx, job));
        return true;
    }
    void runJobs(JSContext* cx) override {
        JS::RootedObject job(cx);
        while (!jobs_.empty() && !stop_()) {
            job = *jobs_.front();
            jobs_.pop_front();
            JSAutoRealm realm(cx, job);
            JS::RootedValue ignored(cx);
            if (!JS::Call(cx, JS::UndefinedHandleValue, job, JS::HandleValueArray::empty(), &ignored)) {
                anyFailed_ = true;
                failed_();
            }
        }
        jobs_.clear();
    }
    bool empty() const override { return jobs_.empty(); }

    // True when a job failed since the last clear.
    bool anyFailed() const { return anyFailed_; }
    // Drops every queued job.
    void clear() {
        jobs_.clear();
        anyFailed_ = false;
    }

protected:
    // The engine's debugger sets the queue aside while it runs code of its own.
    js::UniquePtr<SavedJobQueue> saveJobQueue(JSContext* cx) override {
        auto saved = js::MakeUnique<SavedJobs>(*this);
        if (!saved) JS_ReportOutOfMemory(cx);
        return saved;
    }

private:
    using Jobs = std::deque<std::unique_ptr<JS::PersistentRootedObject>>;
    class SavedJobs final : public SavedJobQueue {
    public:
        explicit SavedJobs(ScriptJobQueue& queue) : queue_(queue) { saved_.swap(queue.jobs_); }
        ~SavedJobs() override { queue_.jobs_.swap(saved_); }

    private:
        ScriptJobQueue& queue_;
        Jobs saved_;
    };

    std::function<bool()> stop_;
    std::function<void()> failed_;
    Jobs jobs_;
    bool anyFailed_ = false;
};

// The thread's one context and the watchdog that interrupts an evaluation once the thread's
// processor time has reached its deadline.
class ThreadEngine {
public:
    // The engine of the calling thread, made on first use; null when the engine cannot start.
    static ThreadEngine* get();
    ~ThreadEngine();

    JSContext* context() const { return cx_; }
    // A global in the zone that every Shape's global shares.
    JSObject* zoneHolder() const { return *zoneHolder_; }

    // One Shape more or less with a script: the heap cap follows. When the last one goes (a
    // model is closed), its heap is collected at once rather than left to the next model.
    void addShape() { setShapes(shapes_ + 1); }
    void removeShape() {
        setShapes(shapes_ - 1);
        if (shapes_ == 0) collect();
    }

    // Collects before a new Shape's global when the heap has doubled since the last collection,
    // or has outgrown the cap of the Shapes there are, so the new one has its share.
    void collectBeforeNewShape();

    // Evaluates under the time limit; reports every failure. False when it failed.
    bool evaluate(JS::HandleObject global, const std::string& text);

    // Holds text the running script writes to the standard output until its evaluation ends;
    // false, and the script is to stop, when it would pass the script's or the file's output.
    bool writeOutput(JSContext* cx, const std::string& text);

private:
    ThreadEngine() = default;
    bool start();
    // Runs the jobs the evaluation queued, within its deadline; false when one failed or the
    // deadline came first (reported). The queue is empty afterwards.
    bool runQueuedJobs();
    void setShapes(unsigned count);
    void collect();
    void watch();
    static bool onInterrupt(JSContext* cx);
    void reportFailure();
    // Holds an error line of the running evaluation. Error lines do not count against the
    // output limits: an evaluation fails once, and a promise job only when the engine stops it.
    void reportError(unsigned line, const std::string& message);
    // Holds text for a stream while an evaluation runs; writes it at once otherwise.
    void hold(bool toErrorStream, const std::string& text);
    // Writes what the evaluation held, in its order, and forgets it.
    void writeHeld();

    JSContext* cx_ = nullptr;
    std::unique_ptr<JS::PersistentRootedObject> zoneHolder_;
    unsigned shapes_ = 0;
    uint32_t bytesAfterCollecting_ = 0;
    std::thread watchdog_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    // The processor clock of the thread that owns the engine, and the time on it at which the
    // running evaluation is stopped.
    clockid_t scriptClock_ = CLOCK_MONOTONIC;
    std::optional<std::chrono::nanoseconds> deadline_;
    std::atomic<bool> expired_{false};
    bool deadlineIsBudgetEnd_ = false;
    unsigned stoppedAtLine_ = 0;
    // What the running evaluation wrote, in order, each piece with its stream (true: the error
    // stream); the bytes of it that count against the limits; whether it was stopped for its
    // output and whether the file's output ran out rather than its own.
    std::vector<std::pair<bool, std::string>> held_;
    std::size_t heldBytes_ = 0;
    bool evaluating_ = false;
    bool outputSpent_ = false;
    bool outputSpentIsBudgetEnd_ = false;
    ScriptJobQueue jobQueue_{[this] { return expired_.load() || outputSpent_; }, [this] { reportFailure(); }};
};

thread_local std::unique_ptr<ThreadEngine> threadEngine;
thread_local bool threadEngineFailed = false;

ThreadEngine* ThreadEngine::get() {
    if (threadEngine || threadEngineFailed) return threadEngine.get();
    std::unique_ptr<ThreadEngine> engine(new ThreadEngine);
    if (engine->start())
        threadEngine = std::move(engine);
    else
        threadEngineFailed = true;
    return threadEngine.get();
}

bool ThreadEngine::start() {
    // JS_Init runs once per process; JS_ShutDown follows the thread engines at exit.
    static const bool initialised = [] {
        if (!JS_Init()) return false;
        std::atexit([] { JS_ShutDown(); });
        return true;
    }();
    if (!initialised) return false;
    cx_ = JS_NewContext(kScriptHeapBaseBytes);
    if (!cx_) return false;
    if (!JS::InitSelfHostedCode(cx_)) {
        JS_DestroyContext(cx_);
        cx_ = nullptr;
        return false;
    }
    // The Shapes' globals share one zone: a zone of its own costs each global a set of arenas of
    // its own, several times what the global needs. Each still has a compartment of its own.
    JS::RealmOptions options;
    options.creationOptions().setNewCompartmentAndZone();
    zoneHolder_ = std::make_unique<JS::PersistentRootedObject>(
        cx_, JS_NewGlobalObject(cx_, &zoneHolderClass, nullptr, JS::FireOnNewGlobalHook, options));
    if (!*zoneHolder_) {
        zoneHolder_.reset();
        JS_DestroyContext(cx_);
        cx_ = nullptr;
        return false;
    }
    JS::SetJobQueue(cx_, &jobQueue_);
    JS_AddInterruptCallback(cx_, &ThreadEngine::onInterrupt);
    // Without a clock of the thread's own (not seen on Linux) the limits count elapsed time.
    if (pthread_getcpuclockid(pthread_self(), &scriptClock_) != 0) scriptClock_ = CLOCK_MONOTONIC;
    watchdog_ = std::thread([this] { watch(); });
    return true;
}

ThreadEngine::~ThreadEngine() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (watchdog_.joinable()) watchdog_.join();
    zoneHolder_.reset();
    // A Shape that outlives its thread's engine still holds roots in the context: leave the
    // context to the process end rather than free it under that Shape.
    if (cx_ && shapes_ == 0) JS_DestroyContext(cx_);
}

void ThreadEngine::setShapes(unsigned count) {
    shapes_ = count;
    JS_SetGCParameter(cx_, JSGC_MAX_BYTES, heapCap(count));
}

void ThreadEngine::collect() {
    JS_GC(cx_);
    bytesAfterCollecting_ = JS_GetGCParameter(cx_, JSGC_BYTES);
}

void ThreadEngine::collectBeforeNewShape() {
    // The globals of Shapes already gone (and a runaway script's heap) are collected only when
    // the engine gets round to it; near the cap every allocation collects in vain and a runaway
    // script crawls. A collection walks every live global, so one per new Shape would cost in
    // proportion to the Shapes before it: collecting only when the heap has doubled keeps the
    // collections' work in proportion to the heap.
    const uint64_t bytes = JS_GetGCParameter(cx_, JSGC_BYTES);
    const bool doubled = bytes > kScriptHeapBaseBytes / 8 && bytes > 2 * uint64_t(bytesAfterCollecting_);
    if (doubled || bytes > heapCap(shapes_)) collect();
}

void ThreadEngine::watch() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stopping_) {
        if (!deadline_) {
            wake_.wait(lock);
            continue;
        }
        const auto used = processorTime(scriptClock_);
        if (used >= *deadline_) {
            expired_ = true;
            deadline_.reset();
            JS_RequestInterruptCallback(cx_);
            continue;
        }
        // The thread cannot use processor time faster than time passes: the deadline is not
        // reached before the time it still has left has passed.
        wake_.wait_for(lock, std::max<std::chrono::nanoseconds>(*deadline_ - used, kWatchdogMinWait));
    }
}

bool ThreadEngine::onInterrupt(JSContext* cx) {
    ThreadEngine* engine = threadEngine.get();
    if (!engine || !engine->expired_) return true;
    // Returning false ends the script with an uncatchable stop; keep the line it was on.
    JS::AutoFilename file;
    unsigned line = 0;
    engine->stoppedAtLine_ = JS::DescribeScriptedCaller(cx, &file, &line) ? line : 0;
    return false;
}

bool ThreadEngine::evaluate(JS::HandleObject global, const std::string& text) {
    OpenReadBudget& budget = openReadBudget();
    const auto start = processorTime(scriptClock_);
    if (budget.open && budget.left <= std::chrono::nanoseconds::zero()) {
        ++budget.refused;
        return false;
    }
    JSAutoRealm realm(cx_, global);
    JS::CompileOptions options(cx_);
    options.setFileAndLine("script", 0);
    JS::SourceText<mozilla::Utf8Unit> source;
    if (!source.init(cx_, text.data(), text.size(), JS::SourceOwnership::Borrowed)) {
        reportFailure();
        return false;
    }
    expired_ = false;
    stoppedAtLine_ = 0;
    evaluating_ = true;
    heldBytes_ = 0;
    outputSpent_ = outputSpentIsBudgetEnd_ = false;
    deadlineIsBudgetEnd_ = budget.open && budget.left < timeLimit();
    const std::chrono::nanoseconds due = start + (deadlineIsBudgetEnd_ ? budget.left : timeLimit());
    {
        std::lock_guard<std::mutex> lock(mutex_);
        deadline_ = due;
    }
    wake_.notify_all();
    JS::RootedValue result(cx_);
    bool ok = JS::Evaluate(cx_, options, source, &result);
    if (ok)
        ok = runQueuedJobs();
    else
        reportFailure();
    jobQueue_.clear();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        deadline_.reset();
    }
    wake_.notify_all();
    expired_ = false;
    if (budget.open) budget.left -= processorTime(scriptClock_) - start;
    // Written after the evaluation, so a reader that keeps it waiting costs it nothing.
    evaluating_ = false;
    writeHeld();
    return ok;
}

bool ThreadEngine::writeOutput(JSContext* cx, const std::string& text) {
    OpenReadBudget& budget = openReadBudget();
    const bool ownFits = !outputSpent_ && text.size() <= kScriptOutputLimitBytes - heldBytes_;
    const bool fileFits = !budget.open || text.size() <= budget.outputLeft;
    if (!ownFits || !fileFits) {
        if (!outputSpent_) {
            outputSpent_ = true;
            outputSpentIsBudgetEnd_ = ownFits;
            JS::AutoFilename file;
            if (!JS::DescribeScriptedCaller(cx, &file, &stoppedAtLine_)) stoppedAtLine_ = 0;
        }
        return false;
    }
    heldBytes_ += text.size();
    if (budget.open) budget.outputLeft -= text.size();
    hold(false, text);
    return true;
}

void ThreadEngine::hold(bool toErrorStream, const std::string& text) {
    if (!evaluating_)
        (toErrorStream ? std::cerr : std::cout) << text;
    else if (!held_.empty() && held_.back().first == toErrorStream)
        held_.back().second += text;
    else
        held_.emplace_back(toErrorStream, text);
}

void ThreadEngine::reportError(unsigned line, const std::string& message) {
    hold(true, scriptErrorText(line, message));
}

void ThreadEngine::writeHeld() {
    for (const auto& [toErrorStream, text] : held_) (toErrorStream ? std::cerr : std::cout) << text;
    held_.clear();
}

bool ThreadEngine::runQueuedJobs() {
    jobQueue_.runJobs(cx_);
    if (jobQueue_.anyFailed()) return false;
    if (!expired_) return true;
    reportFailure();   // the deadline fell between two jobs
    return false;
}

void ThreadEngine::reportFailure() {
    if (outputSpent_) {
        reportError(stoppedAtLine_, outputSpentIsBudgetEnd_
                                        ? "script stopped: the output of the scripts of this file passed " +
                                              std::to_string(kScriptReadOutputBudgetBytes) + " bytes in all"
                                        : "script stopped: its output passed " +
                                              std::to_string(kScriptOutputLimitBytes) + " bytes");
        JS_ClearPendingException(cx_);
        return;
    }
    if (expired_) {
        reportError(stoppedAtLine_, deadlineIsBudgetEnd_
                                        ? "script stopped: the scripts of this file ran longer than " +
                                              std::to_string(readBudgetLength().count()) +
                                              " ms of processor time in all"
                                        : "script stopped: it ran longer than " +
                                              std::to_string(timeLimit().count()) + " ms of processor time");
        JS_ClearPendingException(cx_);
        return;
    }
    JS::ExceptionStack exception(cx_);
    if (!JS::StealPendingExceptionStack(cx_, &exception)) {
        reportError(0, "script stopped by the engine without an exception");
        return;
    }
    JS::ErrorReportBuilder report(cx_);
    if (!report.init(cx_, exception, JS::ErrorReportBuilder::WithSideEffects) || !report.report()) {
        JS_ClearPendingException(cx_);
        reportError(0, "script failed, and the engine could not describe the error");
        return;
    }
    // Building the report may itself raise (a throwing toString); that is not the script's error.
    JS_ClearPendingException(cx_);
    reportError(report.report()->lineno, report.toStringResult().c_str());
}

// The class of every Shape's global: private data (the Shape) in its one reserved slot.
const JSClass scriptShapeClass = {"Shape", JSCLASS_GLOBAL_FLAGS_WITH_SLOTS(1), &JS::DefaultGlobalClassOps,
                                  nullptr, nullptr, nullptr};

// ES2022 reserved words, those of strict code and the ones that may not name a binding.
const std::set<std::string>& reservedWords() {
    static const std::set<std::string> words = {
        "await", "break", "case", "catch", "class", "const", "continue", "debugger",
        "default", "delete", "do", "else", "enum", "export", "extends", "false",
        "finally", "for", "function", "if", "implements", "import", "in", "instanceof",
        "interface", "let", "new", "null", "package", "private", "protected", "public",
        "return", "static", "super", "switch", "this", "throw", "true", "try",
        "typeof", "var", "void", "while", "with", "yield"};
    return words;
}

// True when text can name a script variable: an ASCII identifier that is no reserved word.
bool isScriptIdentifier(const std::string& text) {
    if (text.empty()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$';
        const bool digit = c >= '0' && c <= '9';
        if (!letter && !(digit && i > 0)) return false;
    }
    return reservedWords().count(text) == 0;
}

}  // namespace

void reportScriptError(unsigned line, const std::string& message) { std::cerr << scriptErrorText(line, message); }

bool writeScriptOutput(JSContext* cx, const std::string& text) {
    return threadEngine ? threadEngine->writeOutput(cx, text) : (std::cout << text, true);
}

void setScriptTimeLimit(std::chrono::milliseconds limit) { timeLimit() = limit; }

std::chrono::milliseconds getScriptTimeLimit() { return timeLimit(); }

void setScriptReadBudget(std::chrono::milliseconds budget) { readBudgetLength() = budget; }

std::chrono::milliseconds getScriptReadBudget() { return readBudgetLength(); }

ScriptReadBudget::ScriptReadBudget() : outermost_(!openReadBudget().open) {
    if (!outermost_) return;
    openReadBudget() = {true, readBudgetLength(), 0, kScriptReadOutputBudgetBytes};
}

ScriptReadBudget::~ScriptReadBudget() {
    if (outermost_) openReadBudget() = OpenReadBudget();
}

unsigned ScriptReadBudget::refusedEvaluations() const { return openReadBudget().refused; }

struct ShapeScript::Roots {
    Roots(JSContext* cx, JSObject* globalObject) : global(cx, globalObject) {
        for (auto& prototype : prototypes) prototype.init(cx);
    }
    JS::PersistentRootedObject global;
    // The eight prototypes, in the order of the script classes; kept, not used afterwards.
    JS::PersistentRootedObject prototypes[kScriptClassCount];
};

ShapeScript::ShapeScript(std::unique_ptr<Roots> roots) : roots_(std::move(roots)) {
    threadEngine->addShape();
}

ShapeScript::~ShapeScript() {
    // The roots go before the engine may, so the heap cap shrinks only once they are released.
    roots_.reset();
    if (threadEngine) threadEngine->removeShape();
}

std::unique_ptr<ShapeScript> ShapeScript::create(Shape& shape) {
    ThreadEngine* engine = ThreadEngine::get();
    if (!engine) {
        std::cerr << "ERROR: the script engine could not be started; shape scripts do not run\n";
        return nullptr;
    }
    JSContext* cx = engine->context();
    engine->collectBeforeNewShape();
    JS::RealmOptions options;
    options.creationOptions().setNewCompartmentInExistingZone(engine->zoneHolder());
    JS::RootedObject global(cx, JS_NewGlobalObject(cx, &scriptShapeClass, nullptr,
                                                   JS::FireOnNewGlobalHook, options));
    if (!global) {
        JS_ClearPendingException(cx);
        std::cerr << "ERROR: the script engine could not make the global of shape " << shape.getId() << "\n";
        return nullptr;
    }
    auto roots = std::make_unique<Roots>(cx, global);
    JSAutoRealm realm(cx, global);
    JS::SetReservedSlot(global, 0, JS::PrivateValue(&shape));
    // The standard classes are not set up here: the global class's default hooks make each one
    // when a script first names it. Made at once they cost most of a Shape's global.
    if (!defineScriptClasses(cx, global, roots->prototypes)) {
        JS_ClearPendingException(cx);
        std::cerr << "ERROR: the script engine could not set up the classes of shape " << shape.getId() << "\n";
        return nullptr;
    }
    return std::unique_ptr<ShapeScript>(new ShapeScript(std::move(roots)));
}

bool ShapeScript::evaluate(const std::string& text) {
    return threadEngine->evaluate(roots_->global, text);
}

bool ShapeScript::bindGeometry(const std::string& id, const std::string& className) {
    if (!isScriptIdentifier(id)) {
        reportScriptError(0, "the geometry id \"" + id + "\" is no script name; it is not bound");
        return false;
    }
    JSContext* cx = threadEngine->context();
    JSAutoRealm realm(cx, roots_->global);
    const int index = scriptClassIndex(className);
    if (index < 0) {
        reportScriptError(0, "the geometry " + id + " is a " + className + ", which has no script class");
        return false;
    }
    JS::RootedObject object(cx);
    if (!constructScriptObject(cx, roots_->prototypes[index], &object)) {
        JS::ExceptionStack exception(cx);
        std::string message = "the geometry " + id + " could not be bound to a " + className;
        if (JS::StealPendingExceptionStack(cx, &exception)) {
            JS::ErrorReportBuilder report(cx);
            if (report.init(cx, exception, JS::ErrorReportBuilder::WithSideEffects) && report.report())
                message = report.toStringResult().c_str();
            JS_ClearPendingException(cx);
        }
        reportScriptError(0, message);
        return false;
    }
    // What the assignment "id = new Class" does to the global: an enumerable variable.
    if (!JS_DefineProperty(cx, roots_->global, id.c_str(), object, JSPROP_ENUMERATE)) {
        JS_ClearPendingException(cx);
        reportScriptError(0, "the geometry " + id + " could not be bound: the name is taken");
        return false;
    }
    return true;
}

bool ShapeScript::runWithCall(const std::string& script, const std::string& entry) {
    // The block opens on line 0 so that the script keeps its line numbers.
    return evaluate("{" + script + "\n" + entry + "();\n}");
}

}  // namespace SHAPES
}  // namespace VARNSDK
