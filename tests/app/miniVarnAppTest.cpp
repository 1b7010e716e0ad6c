// tests/app/miniVarnAppTest.cpp
//
// The application object without a display: it is the only one of its process, and the
// top-level canvases made on it go when it goes.
#include "app/miniVarnApp.h"
#include "drawing/DA_fox.h"

#include <gtest/gtest.h>

namespace {

int g_canvasesDeleted = 0;

// A top-level canvas that counts its own deletion.
class CountedCanvas : public DA_fox {
public:
    using DA_fox::DA_fox;
    ~CountedCanvas() override { ++g_canvasesDeleted; }
};

TEST(miniVarnAppTest, TopLevelCanvasesAreDeletedWithTheApplication) {
    g_canvasesDeleted = 0;
    auto* app = new miniVarnApp("Varn Free Edition", "Varn Team");
    new CountedCanvas(app);
    new CountedCanvas(app);
    delete app;
    EXPECT_EQ(g_canvasesDeleted, 2);
}

TEST(miniVarnAppTest, NewApplicationMayFollowOneThatIsGone) {
    { miniVarnApp first("Varn Free Edition", "Varn Team"); }
    miniVarnApp second("Varn Free Edition", "Varn Team");
    EXPECT_EQ(FX::FXApp::instance(), &second);
}

TEST(miniVarnAppDeathTest, SecondApplicationWhileOneExistsAborts) {
    miniVarnApp first("Varn Free Edition", "Varn Team");
    EXPECT_DEATH({ miniVarnApp second("Varn Free Edition", "Varn Team"); },
                 "second application object");
}

}  // namespace
