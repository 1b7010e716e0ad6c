// symbols/SymbolManagerVariants.cpp
//
// Variant generation: a family of four-bar linkages on a grid of crank, coupler and rocker
// lengths. Each one is solved to its lengths, turned once with recording on, written as a model
// file into "generated" and removed again.
//
// Before editing: the generation borrows document state for its own run (two solver switches,
// the recording flag, the animation counter, the exchange model's animation records). All of it
// is put back by one guard object, so an early return or an exception leaves the document as the
// user had it.
#include "symbols/SymbolManager.h"

#include "elements/SimpleBar.h"
#include "elements/SwivelJoint.h"
#include "elements/SymbolLine.h"
#include "elements/SymbolParam.h"
#include "model/Mechanism.h"
#include "model/extras/Animations.h"
#include "network/transfer/CSTransfObj.h"
#include "network/cnContext.h"

#include <boost/filesystem.hpp>
#include <boost/system/error_code.hpp>

#include <cmath>
#include <cstdio>
#include <iostream>
#include <string>

namespace {

constexpr const char* kOutputDirectory = "generated";
// Grid step of a, b and c. Values are reached by repeated addition, not rounded to the grid, so
// the names show %g of the sums (0.30000000000000004 is "0.3").
constexpr double kLengthStep = 0.1;
// The ground link's length; a + b + c below it cannot close the chain.
constexpr double kGroundLength = 1.0;
// 500 steps of 0.72 degrees make exactly one full turn of the crank (fixed, not a tuning knob).
constexpr double kTurnStepDeg = 0.72;
constexpr int kTurnSteps = 500;
// A coupler of at most this length starts from a turned crank: the crank angle is first set to
// acos((1 - b) / 2), from which the solver reaches the short coupler.
constexpr double kShortCoupler = 0.5;

// "generated" as a directory, made when missing. False, with an ERROR: line, when it cannot be
// tested or made, or is something other than a directory.
bool prepareOutputDirectory() {
    namespace fs = boost::filesystem;
    const fs::path dir(kOutputDirectory);
    boost::system::error_code ec;
    const fs::file_status status = fs::status(dir, ec);
    if (fs::is_directory(status)) return true;
    if (status.type() == fs::file_not_found) {
        ec.clear();
        if (fs::create_directory(dir, ec) && !ec) return true;
    } else if (!ec) {
        std::fprintf(stderr, "ERROR: generateVariants: \"%s\" exists and is not a directory; "
                             "no variant written\n", kOutputDirectory);
        return false;
    }
    std::fprintf(stderr, "ERROR: generateVariants: cannot create directory \"%s\": %s; "
                         "no variant written\n", kOutputDirectory, ec.message().c_str());
    return false;
}

// Brings the segment's length to `length` through the solver while `held` keeps its direction;
// a length the solver refuses stays as it was.
void setLengthHolding(SimpleBar* segment, double length, SymbolParam* held) {
    held->setFixed(CSTO_fixed);
    CSTO_param* len = segment->lengthParam();
    len->setStatus(CSTO_free);
    len->setValue(length, CSTO_writeInteractive);
    len->setStatus(CSTO_fixed);
    held->setFixed(CSTO_free);
}

std::string variantFileName(double a, double b, double c) {
    char name[96];
    std::snprintf(name, sizeof name, "#%g#%g#%g#.zvkm", a, b, c);
    return std::string(kOutputDirectory) + "/" + name;
}

}  // namespace

void SymbolManager::generateVariants(variantRange a, variantRange b, variantRange c) {
    // The running animation owns the solver's open change and records into the exchange model.
    if (animationRunning_) return;
    for (variantRange* range : {&a, &b, &c})
        if (range->single) range->to = range->from;
    if (!prepareOutputDirectory()) return;

    // Everything borrowed for the run, given back when it ends.
    struct Borrowed {
        SymbolManager& doc;
        cnContext* context;
        int drawObjectTrace;
        int checkConstraints;
        unsigned char recording;
        unsigned animationNumber;
        // The model whose records were set aside; null once it was replaced meanwhile.
        VARNSDK::TrackedRef<VARNSDK::Mechanism> model;
        VARNSDK::OwnerPtr<VARNSDK::ANIMATIONS::AnimationManager> userRecords;

        explicit Borrowed(SymbolManager& d)
            : doc(d), context(d.solverContext()),
              drawObjectTrace(context ? context->DBG_P_DROBJ : 0),
              checkConstraints(context ? context->DBG_B_CHECK_CNSS : 0),
              recording(d.animationRecording_), animationNumber(d.animationNumber_),
              model(d.exchangeModel_) {
            // Each variant file must hold its own turn only, not the user's records.
            model->releaseAnimationManager(userRecords);
        }
        ~Borrowed() {
            if (context) {
                context->DBG_P_DROBJ = drawObjectTrace;
                context->DBG_B_CHECK_CNSS = checkConstraints;
            }
            doc.animationRecording_ = recording;
            doc.animationNumber_ = animationNumber;
            // A new drawing made meanwhile has dropped the old drawing's records anyway.
            if (model) model->adoptAnimationManager(userRecords);
        }
    } borrowed(*this);

    if (cnContext* context = solverContext()) {
        context->DBG_P_DROBJ = 1;
        context->DBG_B_CHECK_CNSS = 0;
    }
    animationRecording_ = 1;

    for (double va = a.from; va <= a.to; va += kLengthStep) {
        for (double vb = b.from; vb <= b.to; vb += kLengthStep) {
            for (double vc = c.from; vc <= c.to; vc += kLengthStep) {
                std::cout << "a = " << va << "  b = " << vb << "  c = " << vc << std::endl;
                if ((vb + va) + vc < kGroundLength) continue;

                SwivelJoint *swj1, *swj2, *swj3, *swj4;
                SimpleBar *bar1, *bar2, *bar3;
                buildFourBar(swj1, swj2, swj3, swj4, bar1, bar2, bar3);
                SymbolParam* crankAngle = bar1->axis()->directionParam();

                setLengthHolding(bar1, va, crankAngle);
                if (vb <= kShortCoupler)
                    crankAngle->setValue(std::acos((kGroundLength - vb) * 0.5), CSTO_writeInteractive);
                setLengthHolding(bar2, vb, crankAngle);
                setLengthHolding(bar3, vc, bar3->axis()->directionParam());

                setAnimationStep(kTurnStepDeg);
                setFrameCount(kTurnSteps);
                // Every file names its turn "anim1", starting at time 0.
                animationNumber_ = 0;
                animateLine(bar1->axis(), true, true);
                exportMechanism(variantFileName(va, vb, vc), 0, true);

                if (exchangeModel_->hasAnimationManager())
                    VARNSDK::OwnerPtr<VARNSDK::ANIMATIONS::AnimationManager>(
                        exchangeModel_->getAnimationManager())
                        .reset();
                // By pointer: a name may have been made unique against the user's elements.
                for (PrincipleElement* e : {static_cast<PrincipleElement*>(swj1),
                                            static_cast<PrincipleElement*>(swj2),
                                            static_cast<PrincipleElement*>(swj3),
                                            static_cast<PrincipleElement*>(swj4),
                                            static_cast<PrincipleElement*>(bar1),
                                            static_cast<PrincipleElement*>(bar2),
                                            static_cast<PrincipleElement*>(bar3)})
                    removeElement(e);
            }
        }
    }
    std::cout << "Ready." << std::endl;
    // The canvas still shows the last variant's final step; the drawing is what it was before.
    redraw();
}
