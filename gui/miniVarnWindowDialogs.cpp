// gui/miniVarnWindowDialogs.cpp
//
// The window's use of the Animation and Generation dialogs: each is built on demand, run once
// modally at the pointer, read when confirmed and destroyed.
#include "gui/miniVarnWindow.h"

#include "commands/SymbolCommander.h"
#include "gui/AnimationDialog.h"
#include "gui/GenerationDialog.h"
#include "symbols/SymbolManager.h"

using namespace FX;

namespace {

// Without a step count the animation turns by this angle per step and runs until stopped
// (degrees).
constexpr double kUnlimitedStepDeg = 0.3;
constexpr double kFullTurnDeg = 360.0;

}  // namespace

void miniVarnWindow::runGenerationDialog() {
    SymbolManager::variantRange ranges[GenerationDialog::kRowCount];
    {
        GenerationDialog dialog(this, "GenerationDialog", DECOR_TITLE | DECOR_BORDER, 10, 10, 200,
                                180);
        if (!dialog.execute(PLACEMENT_CURSOR)) return;
        for (int r = 0; r < GenerationDialog::kRowCount; ++r) {
            const GenerationDialog::Row& row = dialog.row(r);
            ranges[r] = {row.minValue, row.maxValue, !row.dynamic};
        }
    }
    document()->generateVariants(ranges[0], ranges[1], ranges[2]);
}

void miniVarnWindow::startAnimation() {
    SymbolManager* doc = document();
    if (doc->animationRecording()) {
        FXint steps = 0;
        double duration = 0.0;
        {
            AnimationDialog dialog(this, tr("Animation"), DECOR_TITLE | DECOR_BORDER, 100, 0, 100,
                                   100);
            dialog.steps = doc->frameCount();
            dialog.duration = doc->animationDuration();
            if (!dialog.execute(PLACEMENT_CURSOR)) return;
            steps = dialog.steps;
            duration = dialog.duration;
        }
        doc->setAnimationStep(steps >= 1 ? kFullTurnDeg / steps : kUnlimitedStepDeg);
        doc->setFrameCount(steps);
        doc->setAnimationDuration(duration);   // the duration so far becomes the previous one
        // Only an animation without a step count needs Stop; a counted one ends by itself.
        if (steps < 1) animationButton_->showAlternate();
    } else {
        // Stop is offered at once: the animation runs inside doAction, and command 94 reaches
        // the window while it runs.
        animationButton_->showAlternate();
    }
    commander_->doAction(AC_animateMarked);
    // Refusals said during the run no longer hold once it has ended.
    if (!doc->animationRunning() && statusText() == tr(SymbolManager::kStopAnimationFirst))
        setStatusText("");
}
