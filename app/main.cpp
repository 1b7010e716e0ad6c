// app/main.cpp
//
// The program's entry point, built twice: KELO_LANGUAGE_DE makes the German edition, without it
// the English one; nothing else differs. Until the main window exists the program opens a plain
// window whose canvas shows a sketch of a four-bar linkage.
#include "app/miniVarnApp.h"
#include "drawing/DA_fox.h"
#include "drawing/DrawAssistant.h"
#include "symbols/InteractManager.h"

#include <fx.h>

#include <cfenv>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

#ifdef KELO_LANGUAGE_DE
const char* const kUnnamed = "unbenannt";
const char* const kSketchLabel = "Gelenkviereck";
#else
const char* const kUnnamed = "unnamed";
const char* const kSketchLabel = "four-bar linkage";
#endif

constexpr int kWindowWidth = 600;
constexpr int kWindowHeight = 360;
constexpr int kCanvasSelector = 60;   // the id the main window gives its canvas

// A four-bar linkage: ground A = (0, 0) to D = (3, 0), crank AB = 1 at 60°, coupler BC = 3,
// rocker DC = 2. B = (0.5, √3/2); C is where the circles of radius 3 about B and 2 about D meet
// above the ground: e = |D - B| = √7, a = (9 - 4 + 7) / (2e), h = √(9 - a²), giving
// C = (23/7, 1.9795) to four places (checked: |BC| = 3, |DC| = 2).
struct Point { double x, y; };
constexpr Point kA{0.0, 0.0};
constexpr Point kB{0.5, 0.8660254037844386};
constexpr Point kC{3.2857142857142856, 1.9794866372215744};
constexpr Point kD{3.0, 0.0};
// The part of the world shown at start, 5 : 3 like the window: the linkage, its ground and label.
constexpr double kSketchX1 = -0.8, kSketchX2 = 4.2, kSketchY1 = -0.6, kSketchY2 = 2.4;
constexpr double kLabelY = 2.2;        // above the coupler's highest point
constexpr double kJointRadius = 0.08;   // world units, small beside the shortest bar
constexpr double kBarWidthPx = 4;

// Draws the sketch whenever the canvas it listens to asks for a redraw.
class LinkageSketch : public InteractManager {
public:
    void attach(DrawAssistant* canvas) {   // not owned; the sketch listens to it from now on
        canvas_ = canvas;
        canvas_->setListener(this);
    }

    void redraw() override {
        if (canvas_ == nullptr) return;
        DrawAssistant& canvas = *canvas_;
        canvas.startDrawingScene();
        canvas.clear(DA_white);
        canvas.setLineWidthInPixel(kBarWidthPx);
        drawGround(canvas, kA);
        drawGround(canvas, kD);
        canvas.drawLine(kA.x, kA.y, kD.x, kD.y, DA_black);
        canvas.drawLine(kA.x, kA.y, kB.x, kB.y, DA_blue);
        canvas.drawLine(kB.x, kB.y, kC.x, kC.y, DA_red);
        canvas.drawLine(kD.x, kD.y, kC.x, kC.y, DA_green);
        for (const Point& p : {kA, kB, kC, kD}) {
            canvas.drawCircle(p.x, p.y, kJointRadius, DA_black, DA_white);
        }
        canvas.setFGColor(DA_black);
        canvas.drawText(kA.x, kLabelY, kSketchLabel, static_cast<int>(std::strlen(kSketchLabel)));
        canvas.stopDrawingScene();
    }

private:
    // A fixed pivot: a short hatched ground line under the joint.
    static void drawGround(DrawAssistant& canvas, const Point& p) {
        constexpr int kHatchStrokes = 5;
        const double y = p.y - 0.25;
        canvas.setLineWidthInPixel(1);
        canvas.drawLine(p.x, p.y, p.x, y, DA_black);
        canvas.drawLine(p.x - 0.25, y, p.x + 0.25, y, DA_black);
        for (int i = 0; i < kHatchStrokes; ++i) {
            const double x = p.x - 0.2 + 0.1 * i;
            canvas.drawLine(x, y, x - 0.1, y - 0.1, DA_black);
        }
        canvas.setLineWidthInPixel(kBarWidthPx);
    }

    DrawAssistant* canvas_ = nullptr;
};

// The outside programs that come with kelo (curvetoeps) are installed beside it and started by
// name: the program's own directory goes first on PATH so they are found without installing.
void putOwnDirectoryFirstOnPath()
{
    char exe[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0)
        return;
    exe[n] = '\0';
    std::string path(exe, std::strrchr(exe, '/') - exe);
    if (const char* old = std::getenv("PATH"); old != nullptr && old[0] != '\0')
        path += std::string(":") + old;
    setenv("PATH", path.c_str(), 1);
}

}  // namespace

int main(int argc, char* argv[]) {
    putOwnDirectoryFirstOnPath();
    // Every floating-point exception stays masked (the default on Linux; said here so no library
    // can have changed it): a division by zero gives an infinity or a NaN, which the solver tests
    // for, and never stops the program.
    fedisableexcept(FE_ALL_EXCEPT);
    // Made before the application, so it outlives the canvas: closing the window deletes the
    // window and canvas at once, and the application deletes whatever is still open.
    LinkageSketch sketch;
    miniVarnApp app("Varn Free Edition", "Varn Team");
    app.init(argc, argv);

    const FXString title = app.getAppName() + " - " + kUnnamed;
    auto* window = new FXMainWindow(&app, title, nullptr, nullptr, DECOR_ALL, 0, 0,
                                    kWindowWidth, kWindowHeight);
    auto* canvas = new DA_fox(window, nullptr, kCanvasSelector);
    sketch.attach(canvas);
    canvas->setKeepAspect(1);
    canvas->setResizeMode(1);   // the whole linkage stays in view when the window is resized

    app.create();
    window->show(PLACEMENT_SCREEN);
    // Set once the canvas has its real size, so keep-aspect fits the sketch to that size.
    window->layout();
    canvas->setWorldWindow(kSketchX1, kSketchX2, kSketchY1, kSketchY2, 0);
    return app.run();
}
