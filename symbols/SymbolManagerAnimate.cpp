// symbols/SymbolManagerAnimate.cpp
//
// The animation drivers: a line turned step by step against the horizontal line, a parameter
// swung between two values, and the walk over the driving lines of the selection. Each step is
// handed to the solver as a change of the document's animation parameter, which a temporary
// constraint ties to the driven quantity.
//
// Before editing: the loops run inside the event handler that started them and see the user's
// stop only through stopAnim, set while DrawAssistant::flushScreen dispatches events. Whatever
// way a loop ends, the document must be idle afterwards (animationRunning 0, stopAnim 1), or
// every later click and mode change is ignored.
#include "symbols/SymbolManager.h"

#include "drawing/DrawAssistant.h"
#include "elements/SymbolLine.h"
#include "elements/SymbolLineSeg.h"
#include "elements/SymbolParam.h"
#include "elements/SymbolPoint.h"
#include "model/Mechanism.h"
#include "model/extras/Animations.h"
#include "network/transfer/CSTransfObj.h"
#include "network/cnContext.h"
#include "planar/cs_virtInterface2d.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <mutex>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kDegPerRad = 180.0 / kPi;
// The three-point step solves this share of the step before and after the step value.
constexpr double kThreePointShare = 0.001;
// A swinging parameter closer than this to an end is put exactly on it, so round-off in the
// summed steps cannot make it stop just short of the end and take one tiny extra step.
constexpr double kEndSnap = 1e-10;
// The limited walk over the selection visits at most this many entries.
constexpr int kLimitedVisits = 6;
// Microseconds per second, for the run time of a line animation.
constexpr long kMicrosPerSecond = 1000000;

// The driving lines animateSelection found last, shared by all documents.
SymbolLine* firstDrivingLineRef = nullptr;
SymbolLine* secondDrivingLineRef = nullptr;

// Holds the document as "animation running" from construction to destruction; on every way
// out the document is idle again: no animation running and stopAnim 1.
class RunningAnimation {
public:
    RunningAnimation(int& running, int& stop) : running_(running), stop_(stop) {
        running_ = 1;
        stop_ = 0;
    }
    ~RunningAnimation() {
        running_ = 0;
        stop_ = 1;
    }
    RunningAnimation(const RunningAnimation&) = delete;
    RunningAnimation& operator=(const RunningAnimation&) = delete;

private:
    int& running_;
    int& stop_;
};

// Which combination of turning directions the two driving lines of the selection took: 0
// without two lines, else 1 plus 1 for a first line turning left, plus 2 for the second.
double directionCode() {
    if (!firstDrivingLineRef || !secondDrivingLineRef) return 0.0;
    int code = 1;
    if (firstDrivingLineRef->angleChange() > 0.0) code += 1;
    if (secondDrivingLineRef->angleChange() > 0.0) code += 2;
    return code;
}

// Appends one line's run to the runs of the whole walk, its frames following those before.
void appendOutcome(SymbolManager::AnimationOutcome& into, const SymbolManager::AnimationOutcome& run) {
    for (SymbolManager::RefusedFrames frames : run.refusedRuns) {
        frames.first += into.frames;
        frames.last += into.frames;
        into.refusedRuns.push_back(frames);
    }
    into.frames += run.frames;
    into.solved += run.solved;
    into.refused += run.refused;
    if (into.unwrittenFrame.empty()) into.unwrittenFrame = run.unwrittenFrame;
}

// What turns the driven line. A segment's axis is turned through the slope from the segment's
// first point to its second: the axis's angle alone leaves the segment free to lie turned round
// along it, as it does past a pose where it lies along a guide of one of its points.
netDescr* driveTurning(cs_virtInterface2d& solver, SymbolLine* horizontal, SymbolLine* line,
                       SymbolParam* angle) {
    auto* segment = dynamic_cast<SymbolLineSeg*>(line->parent());
    if (segment && segment->axis() == line && segment->firstPoint() && segment->secondPoint())
        return solver.vslv(segment->firstPoint(), segment->secondPoint(), angle);
    return solver.lagl(horizontal, line, angle);
}

}  // namespace

void SymbolManager::noteFrame(bool solved) {
    AnimationOutcome& outcome = lastAnimation_;
    const int frame = ++outcome.frames;
    if (solved) {
        ++outcome.solved;
        return;
    }
    ++outcome.refused;
    const std::string by = solver_ ? solver_->lastRefusal() : std::string();
    if (outcome.refusedRuns.empty() || outcome.refusedRuns.back().last != frame - 1)
        outcome.refusedRuns.push_back({frame, frame, by});
    RefusedFrames& run = outcome.refusedRuns.back();
    run.last = frame;
    if (!by.empty() && run.refusedBy.find(by) == std::string::npos)
        run.refusedBy += (run.refusedBy.empty() ? "" : "; ") + by;
}

SymbolLine* SymbolManager::firstDrivingLine() { return firstDrivingLineRef; }
SymbolLine* SymbolManager::secondDrivingLine() { return secondDrivingLineRef; }

void SymbolManager::forgetDrivingLine(const PrincipleElement* element) {
    if (element == firstDrivingLineRef) firstDrivingLineRef = nullptr;
    if (element == secondDrivingLineRef) secondDrivingLineRef = nullptr;
}

int SymbolManager::wallClock(WallTime* time, WallZone* zone) {
    if (time) {
        const auto since = std::chrono::system_clock::now().time_since_epoch();
        const long long micros = std::chrono::duration_cast<std::chrono::microseconds>(since).count();
        time->seconds = static_cast<long>(micros / kMicrosPerSecond);
        time->microseconds = static_cast<long>(micros % kMicrosPerSecond);
    }
    if (zone) {
        static std::once_flag zoneRead;
        std::call_once(zoneRead, [] { tzset(); });
        zone->minutesWest = static_cast<int>(timezone / 60);
        zone->daylightSaving = daylight;
    }
    return 0;
}

// The three-point step solves at value - d, value, value + d with d a thousandth of the
// signed step, so the kinematics get close samples around each step. The driving lines have
// turned only after a solve, so the direction code is taken then.
bool SymbolManager::solveAnimationStep(double value, double signedStep, bool lineStep,
                                       SymbolParam& driver, bool storeValue) {
    cnContext* context = solver_->getContext();
    std::vector<double> values{value};
    if (context->DBG_B_2D_CALC_3_FOR_1) {
        const double d = kThreePointShare * signedStep;
        values = {value - d, value, value + d};
    }
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (storeValue) animationParam_->setValue(values[i], CSTO_writeSolved);
        driver.setValue(values[i], CSTO_writePlain);
        solver_->setParamValue(animationParam_, &driver);
        context->DBG_S_CONTMOVMODE = i + 1 == values.size() ? 1 : 0;
        if (!solver_->chgParam(animationParam_, &driver)) return false;
        if (context->DBG_S_CONTMOVMODE == 1) context->DBG_S_CONTMOVMODE_INIT = 0;
        recordKinematics(lineStep ? directionCode() : 0.0);
    }
    return true;
}

bool SymbolManager::animateLine(SymbolLine* line, bool severalLines, bool interactive) {
    if (animationRunning_ || !line || line->isFixed()) return false;
    // Both standard symbols are made again right after a deletion; they are missing only while
    // the document is being destroyed.
    if (!solver_ || !animationParam_ || !horizLine_) return false;

    lastAnimation_ = AnimationOutcome();
    int budget = frameCount_;
    if (!interactive && frameCount_ < 0) budget = static_cast<int>(360.0 / animationAglDeg_) + 2;

    bool stopped = false;
    {
        RunningAnimation running(animationRunning_, stopAnim_);
        animationParam_->setTypeId(line->typeIdOr("o"));
        netDescr* driving = driveTurning(*solver_, horizLine_, line, animationParam_);
        cnContext* context = solver_->getContext();

        if (!solver_->initChg(animationParam_->transferObject(), 1)) {
            if (interactive && drawAssistant_) drawAssistant_->flushScreen();
        } else {
            context->DBG_S_CONTMOVMODE_INIT = 1;
            const double change = line->angleChange();
            const double direction = (change > -kPi && change < 0.0) ? -1.0 : 1.0;
            const double step = direction * animationAglDeg_;
            double angleDeg = line->angle() * kDegPerRad;
            SymbolParam driver(angleDeg / kDegPerRad, nullptr, nullptr, nullptr);
            WallTime start;
            wallClock(&start, nullptr);
            beginAnimationRecord();

            int failures = 0;
            while (stopAnim_ == 0) {
                const bool solved =
                    solveAnimationStep(angleDeg / kDegPerRad, step / kDegPerRad, true, driver, false);
                noteFrame(solved);
                if (!solved && severalLines && ++failures == 2) {
                    // This line will not turn; the caller tries the next one.
                    if (drawAssistant_) drawAssistant_->flushScreen();
                    break;
                }
                if (interactive && drawAssistant_) drawAssistant_->flushScreen();
                recordAnimationFrame();
                angleDeg += step;
                if (angleDeg >= 180.0) angleDeg -= 360.0;
                if (angleDeg < -180.0) angleDeg += 360.0;
                if (budget > 0 && --budget == 0) {
                    frameCount_ = -1;
                    stopAnim_ = 1;
                }
            }

            WallTime end;
            wallClock(&end, nullptr);
            const double seconds =
                static_cast<double>((end.seconds * kMicrosPerSecond + end.microseconds) -
                                    (start.seconds * kMicrosPerSecond + start.microseconds)) /
                kMicrosPerSecond;
            // Only a run without a step limit lasts as long as the user let it; its recorded
            // animation takes that time.
            if (budget == -1 && exchangeModel_ && exchangeModel_->hasAnimationManager()) {
                auto manager = exchangeModel_->getAnimationManager();
                if (manager) {
                    auto animation = manager->findAnimation("anim" + std::to_string(animationNumber_));
                    if (animation) animation->setDuration(static_cast<float>(seconds));
                }
            }
            solver_->stopChg(animationParam_->transferObject());
        }

        context->DBG_S_CONTMOVMODE = 0;
        solver_->removeCns(driving);
        stopped = stopAnim_ != 0;
    }
    return stopped;
}

bool SymbolManager::animateParameter(SymbolParam* parameter, bool stopOnFailure, bool interactive) {
    if (animationRunning_) return true;
    if (!parameter || !solver_ || !animationParam_) return false;

    lastAnimation_ = AnimationOutcome();
    bool stopped = false;
    {
        RunningAnimation running(animationRunning_, stopAnim_);
        netDescr* tie = solver_->aeqa(animationParam_, parameter);
        cnContext* context = solver_->getContext();
        const double from = animationFrom_;
        const double to = animationTo_;
        const double range = to - from;

        if (!solver_->initChg(animationParam_->transferObject(), 1)) {
            if (interactive && drawAssistant_) drawAssistant_->flushScreen();
        } else {
            double step = animationStepsBetween_ > 0 ? range / (animationStepsBetween_ + 1)
                                                     : parameter->wrappedValue();
            context->DBG_S_CONTMOVMODE_INIT = 1;
            double value = parameter->getValue();
            SymbolParam driver(value, nullptr, nullptr, nullptr);
            // The value stands on an end, where the step has turned already.
            bool onEnd = false;
            // The frame before was taken on an end: this one comes back from it.
            bool comesBack = false;

            while (stopAnim_ == 0) {
                context->turnedBack = comesBack;
                const bool solved = solveAnimationStep(value, step, false, driver, true);
                context->turnedBack = false;
                noteFrame(solved);
                if (!solved) {
                    if (stopOnFailure) {
                        if (drawAssistant_) drawAssistant_->flushScreen();
                        break;
                    }
                    // A refused frame turns the swing back to the frame before; on an end the
                    // step points there already.
                    if (!onEnd) step = -step;
                }
                comesBack = solved && onEnd;
                if (interactive) {
                    redraw();
                    if (drawAssistant_) drawAssistant_->flushScreen();
                }
                value += step;
                onEnd = false;
                // The value swings between the ends: passing one puts it on the end and turns.
                if (std::abs(to - value) < kEndSnap || (to - value) * range < 0.0) {
                    value = to;
                    step = -step;
                    onEnd = true;
                }
                if (std::abs(from - value) < kEndSnap || (from - value) * range > 0.0) {
                    value = from;
                    step = -step;
                    onEnd = true;
                }
                if (frameCount_ > 0 && --frameCount_ == 0) {
                    frameCount_ = -1;
                    stopAnim_ = 1;
                }
            }
            solver_->stopChg(animationParam_->transferObject());
        }

        context->DBG_S_CONTMOVMODE = 0;
        solver_->removeCns(tie);
        animationStepsBetween_ = -1;
        stopped = stopAnim_ != 0;
    }
    return stopped;
}

bool SymbolManager::animateSelection(bool limited) {
    if (animationRunning_) return false;

    firstDrivingLineRef = nullptr;
    secondDrivingLineRef = nullptr;
    std::vector<SymbolLine*> lines;
    for (const PrElList::Node* n = selection_.head(); n; n = n->next) {
        SymbolLine* line = driveLineOf(n->element);
        if (!line || line->isFixed()) continue;
        lines.push_back(line);
        if (!firstDrivingLineRef)
            firstDrivingLineRef = line;
        else
            secondDrivingLineRef = line;
    }

    lastAnimation_ = AnimationOutcome();
    if (lines.empty()) {
        forceBasedAnimation(false);
        relaxNodes(false);
        return true;
    }

    // The walk goes round until a run is stopped. A whole round in which no line solved a single
    // step would go round for ever without moving anything, so it ends the walk as well.
    const bool several = lines.size() > 1;
    int visited = 0;
    int solvedThisRound = 0;
    AnimationOutcome all;
    for (std::size_t i = 0;; i = (i + 1) % lines.size()) {
        // A line deleted while an earlier one ran ends the walk: the drawing changed under it.
        if (!isRegistered(lines[i])) break;
        const bool stopped = animateLine(lines[i], several, !limited);
        appendOutcome(all, lastAnimation_);
        if (stopped) break;
        solvedThisRound += lastAnimation_.solved;
        if (limited && ++visited >= kLimitedVisits) break;
        if (i + 1 == lines.size()) {
            if (solvedThisRound == 0) break;
            solvedThisRound = 0;
        }
    }
    lastAnimation_ = all;
    if (limited) redraw();
    return all.solved > 0;
}
