// tests/network/gui/cnContextGuiTest.cpp
//
// The debug windows of cnContext need a display: run under xvfb-run.
#include "network/cnContext.h"

#include "drawing/DA_fox.h"

#include <fx.h>
#include <gtest/gtest.h>

// Starts a FOX application and asks a cnContext for its debug windows by number. Numbers 1 and 2
// give two different windows, asking again for 1 gives the same one, and 3 gives null. The
// application is initialised and created before the context, whose inner block ends first.
TEST(cnContextGui, DebugWindowsAreMadeOnceAtTheirSizes) {
    int argc = 1;
    char name[] = "kelo_network_gui_tests";
    char* argv[] = {name, nullptr};
    FX::FXApp app("kelo_network_gui_tests", "kelo");
    app.init(argc, argv);
    app.create();
    {
        cnContext context;
        EXPECT_EQ(context.getDebugWindow(3), nullptr);
        DrawAssistant* first = context.getDebugWindow(1);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(context.getDebugWindow(1), first);
        DrawAssistant* second = context.getDebugWindow(2);
        ASSERT_NE(second, nullptr);
        EXPECT_NE(second, first);

        // The sizes are read from the concrete window class, so the cast must succeed before they
        // are checked.
        auto* window1 = dynamic_cast<DA_fox*>(first);
        auto* window2 = dynamic_cast<DA_fox*>(second);
        ASSERT_NE(window1, nullptr);
        ASSERT_NE(window2, nullptr);
        EXPECT_TRUE(window1->shown());
        EXPECT_EQ(window1->getWidth(), 700);
        EXPECT_EQ(window1->getHeight(), 700);
        EXPECT_EQ(window2->getWidth(), 500);
        EXPECT_EQ(window2->getHeight(), 500);
        app.runWhileEvents();
    }   // the context deletes its windows while the application still exists
}
