// tests/symbols/AnimationProbe.h
//
// What the tests of the animation loops share: a screen whose flush is the place where the
// toolkit hands the user's requests to a running loop, and the closed form of a four-bar joint.
#pragma once

#include "drawing/RecordingDrawAssistant.h"
#include "symbols/SymbolManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace kelo::test {

// An 800 x 600 canvas showing world x and y -5..5. Every flush is counted and runs onFlush;
// the flush numbered stopAfter asks doc for a stop, as the stop button would.
class FlushProbe : public RecordingDrawAssistant {
public:
    SymbolManager* doc = nullptr;
    int flushes = 0;
    int stopAfter = -1;
    std::function<void()> onFlush;
    FlushProbe() {
        setPixelWindow(0, 799, 599, 0);
        setWorldWindow(-5, 5, -5, 5, 0);
    }
    void flushScreen() override {
        RecordingDrawAssistant::flushScreen();
        ++flushes;
        if (onFlush) onFlush();
        if (flushes == stopAfter && doc) doc->doAction(AC_stopAnimation);
    }
};

// Idle: no loop running and stopAnim 1, so clicks and mode changes are taken again.
inline void expectIdle(const SymbolManager& doc) {
    EXPECT_EQ(doc.animationRunning(), 0);
    EXPECT_EQ(doc.stopAnim(), 1);
}

struct Pt {
    double x, y;
};

// The place at distance r1 from c1 and r2 from c2 on the left (or right) of the line from c1 to
// c2: where a four-bar's coupler and rocker meet.
inline Pt circlesMeet(Pt c1, double r1, Pt c2, double r2, bool left) {
    const double e = std::hypot(c2.x - c1.x, c2.y - c1.y);
    const double a = (r1 * r1 - r2 * r2 + e * e) / (2 * e);
    const double h = (left ? 1.0 : -1.0) * std::sqrt(r1 * r1 - a * a);
    const Pt u{(c2.x - c1.x) / e, (c2.y - c1.y) / e};
    return {c1.x + a * u.x - h * u.y, c1.y + a * u.y + h * u.x};
}

}  // namespace kelo::test
