// elements/Kinematics.h
//
// Kinematics: the motion recorder of one point. It stores a sample of the point's position per
// solved step and derives velocity, accelerations, path length, turning angle and centre of
// curvature from three consecutive samples; it draws trails and arrows of them, plots them over
// time in an optional diagram window and prints its samples.
//
// Before editing: the recorder holds its first chunk of records inside itself (CAptDataBuff), so
// it must never be copied or moved; its cursors point into it. The colour table and the time
// steps are process-wide: one recording pass sets the steps that every recorder then uses.
#pragma once

#include "drawing/InteractManager.h"
#include "elements/CAptDataBuff.h"
#include "elements/KinematicsGeometry.h"

class CAgetPointData;
class DATextLabel;
class DrawAssistant;
class KinematicsDiagram;

// Three samples closer than this in both coordinates (world units) are one position: the
// record is left as it was rather than derived from round-off.
constexpr double kSameSampleDistance = 0.0001;
// A radius below this counts as vanishing: curvature kInfiniteRadius instead of 1 / R.
constexpr double kVanishingRadius = 1e-20;
// Values of this magnitude or more are sentinels or blow-ups (an on a vanishing radius), not
// quantities to draw: no arrow.
constexpr double kMaxArrowValue = 1e10;

class Kinematics : public CAptDataBuff, public InteractManager {
public:
    // Display items: the first six are record values 0..5; 6..8 are trails; 9 is the time.
    enum Item : int {
        KI_speed = 0,
        KI_acceleration = 1,
        KI_normalAcc = 2,
        KI_tangentialAcc = 3,
        KI_pathLength = 4,
        KI_turningAngle = 5,
        KI_positionTrail = 6,
        KI_centreTrail = 7,
        KI_tipTrail = 8,
        KI_time = 9,
        KI_count = 10,
    };
    enum Layer : int { KL_canvas = 0, KL_diagram = 1, KL_count = 2 };
    // Speed modes of the time-base point's speed value.
    enum SpeedMode : int { KS_pathSpeed = 0, KS_angularSpeed = 1, KS_revolutionsPerMinute = 2 };

    Kinematics();
    // Gives the labels back, has the observer destroy the diagram window, frees the chunks.
    ~Kinematics() override;
    Kinematics(const Kinematics&) = delete;
    Kinematics& operator=(const Kinematics&) = delete;

    // The owning point (not owned); null before the point binds it.
    void setPoint(CAgetPointData* point);
    // Both cursors to the first record; every record dropped. The sample count and the two
    // previous positions stay, so the next sample continues the path.
    void clear() override;

    // The diagram window: created through the point's kinematics observer on the first request
    // to show it (nothing without an observer, nothing when hiding a window never made).
    virtual void toggleDiagram();
    virtual bool isDiagramShown() const;
    virtual void showDiagram(bool on);
    // The diagram's time axis starts at the first / the current record; the diagram canvas,
    // when there is one, is cleared and gets its axes.
    virtual void referenceToStart();
    virtual void referenceToCurrent();
    CAptCursor currentCursor() const { return current_; }
    CAptCursor firstCursor() const { return firstRecord(); }

    // The colour of a display item (a DA_color code), shared by all recorders; items outside
    // 0..9 are ignored.
    static void setItemColour(int item, int colour);
    static int itemColour(int item);   // 0 outside 0..9
    // layer 0 canvas, 1 diagram; kind 0 shown flag, 1 label; state 0 hides, 1 shows, else toggles.
    virtual void setShown(int layer, int kind, int item, int state);
    // Kind 0: the shown flag; kind 1: whether the item has a label. False out of range.
    virtual bool isShown(int layer, int kind, int item) const;
    // Sets the state as given; nothing when it does not change. A label turned on switches the
    // item's shown flag on; a flag turned off gives the label back; an item shown in the
    // diagram gets a label.
    virtual void setShownRaw(int layer, int kind, int item, bool on);
    bool isShownOnCanvas(int item) const { return isShown(KL_canvas, 0, item); }

    // Records the position (x, y, z) (world units) with the value stored as record value 17.
    virtual void addSample(double x, double y, double z, double value);
    // Draws trails, arrows and the diagram; back >= 1 shows the state one record earlier.
    virtual void draw(int back);
    // Standard output: every record, each after a line "   1 ".
    virtual void printAll() const;
    // Standard output: one line for a valid cursor; nothing for an invalid one.
    virtual void printSample(const CAptCursor& cursor) const;

    // Time base. The time-base point sets the time steps of every recording pass from its
    // speed value (a path speed, an angular speed in radians per second, or revolutions per
    // minute, by the speed mode).
    virtual void setTimeBase(bool on) { timeBase_ = on ? 1 : 0; }
    // Converts the speed value between revolutions per minute (mode 2) and radians per second
    // when entering or leaving mode 2; modes other than 0..2 are ignored.
    virtual void setSpeedMode(int mode);
    int speedMode() const { return speedMode_; }
    virtual void makeTimeBase(double speed);   // time-base flag on, speed value set
    double speedValue() const;
    bool isTimeBase() const;
    int sampleCount() const { return sampleCount_; }

    // Process-wide time steps: total T, first t1, second t2, and the accumulated time.
    static void setTime(double t);
    static double time();
    static void setTimeSteps(double total, double first, double second);
    static void setFixedTimeSteps();            // T = 0.1, t1 = t2 = 0.05
    static double timeStep();
    static double firstTimeStep();
    static double secondTimeStep();
    // The time-base point of the running recording pass (compared, never dereferenced); null
    // forgets it.
    static void setTimeBasePoint(const CAgetPointData* point);
    static const CAgetPointData* timeBasePoint();

    // Derives values 0..5 and 9..15 of the record at the cursor from the samples a, b, p
    // (the record is b's) and the steps T, t1, t2; an invalid cursor is left alone.
    static void calcKinematics(const point& a, const point& b, const point& p, double total,
                               double first, double second, const CAptCursor& cursor);

    // Numeric helpers; kInfiniteRadius stands for an infinite radius or time.
    static double speed(double distance, double time);          // 0 for t = 0 or t >= 1e20
    static double normalAcceleration(double v, double radius);
    static double tangentialAcceleration(double sp1, double sp2, double total);
    static double hypotenuse(double a, double b);
    static double linearSpeed(double radius, double angularSpeed);
    static double quotient(double a, double b);                 // b / a
    static double rpmToRadPerSec(double rpm);
    static double radPerSecToRpm(double radPerSec);

    // InteractManager: the diagram canvas redraws the current state; pointer events are ignored.
    void redraw() override { draw(0); }

protected:
    // Drawing steps of draw().
    void drawArrow(int item, double value, const point& direction);
    void drawTrail(int item);
    void drawDiagramCurve(int item);
    void drawDiagramAxes();
    void drawDiagramLabel(int item, double value, double x, double y);

private:
    DrawAssistant* canvas() const;          // the point's, or null
    DrawAssistant* diagramCanvas() const;   // the diagram's, or null
    DrawAssistant* labelSource(int layer) const;
    void giveLabelBack(int layer, int item);
    void drawDiagram();
    void setReference(const CAptCursor& cursor);
    static bool inRange(int layer, int kind, int item);

    CAgetPointData* point_ = nullptr;
    int timeBase_ = 0;
    int speedMode_ = KS_pathSpeed;
    double speedValue_ = 0.3;
    int sampleCount_ = 0;
    CAptCursor current_;
    CAptCursor reference_;
    point previousA_;
    point previousB_;
    unsigned char shown_[KL_count][KI_count] = {};
    DATextLabel* labels_[KL_count][KI_count] = {};
    KinematicsDiagram* diagram_ = nullptr;
};
