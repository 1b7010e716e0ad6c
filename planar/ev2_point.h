// planar/ev2_point.h
//
// The plan steps that compute one planar point (cn2_pt) from objects already known: two circles,
// a circle and a line, two lines, the nearest point on one curve, the completion of a point whose
// one coordinate is known, and the guess steps that place a point along a curve by a parameter.
// Before editing: every step reads the evaluation values of its arguments and of the constraint
// values, writes only the evaluation position of its target, and fixes its configuration at
// construction from the committed picture; a failing evaluate writes nothing. In a continuous
// move ev2_pt_dd and ev2_pt_di predict the next configuration (a prediction within the round-off
// of the values behind it, or ev2_pt_dd's from two poses at the touching, keeps it), when a value
// is refused, take the configuration of the pose taken last again, and, when the drive turns
// back, predict it for the way back.
#pragma once

#include "network/plans/ev_simple.h"

class cn2_pt;
class cn2_vtov;
class cn2_vinl;
class cn2_vinc;
class cn2_vslv;

// Evaluator type ids of the point steps (recorded plans store them; fixed).
enum ev2PointKindId {
    evKindPtDd = 49,
    evKindPtDi = 50,
    evKindPtDc = 51,
    evKindPtIi = 52,
    evKindPtIc = 53,
    evKindPtIs = 54,
    evKindPtCc = 55,
    evKindPtCs = 56,
    evKindPtDs = 57,
    evKindPtSs = 58,
    evKindPtVtov = 59,
    evKindPtVinl = 60,
    evKindPtVinc = 61,
    evKindPtVslv = 62,
    evKindPtNone = 63,
    evKindPtCoordD = 64,
    evKindPtCoordC = 65,
    evKindPtCoordI = 66,
    evKindPtCoordS = 67,
    evKindPtCoord0 = 68,
    evKindGsPtVtov = 69,
    evKindGsPtVinl = 70,
    evKindGsPtVinc = 71,
    evKindGsPtVslv = 72,
    evKindGsPtCoord = 73,
};

// Every step is named after its target. Argument object i is constraint i's other object as seen
// from the target; each constraint is marked solved by the constructor. evaluate gives 1 on success
// and 0, with the target unwritten, when the construction has no solution.

// ---- two constraints ---------------------------------------------------------------------------

// The configuration and side value of the pose a continuous move took last, while the move
// predicts the next configuration from it. After a refused value the step goes back to that
// pose's configuration: the next value continues from the pose taken, as a plan prepared anew
// from it would, not from a crossing predicted towards the limit the drive was refused at.
class TakenPose {
public:
    // A continuous move's evaluation found a pose with this configuration and side value.
    void evaluated(int config, double side)
    {
        evaluatedConfig_ = config;
        evaluatedSide_ = side;
        pending_ = true;
    }
    // The evaluated pose was taken; one that no continuous move evaluated predicts nothing.
    void assigned()
    {
        takenBefore_ = taken_ && pending_;
        sideBefore_ = side_;
        taken_ = pending_;
        config_ = evaluatedConfig_;
        side_ = evaluatedSide_;
        pending_ = false;
    }
    // Whether the last two poses were taken by a continuous move; sideBefore() is then the side
    // value of the one before the last, where a drive turning back after the last one goes.
    bool takenTwice() const { return taken_ && takenBefore_; }
    double sideBefore() const { return sideBefore_; }
    // The value was refused: a step whose pose a continuous move took goes back to that pose's
    // configuration, unless fixed, and the answer is true; side() is then that pose's side value.
    bool refused(ev_simple& step)
    {
        pending_ = false;
        if (taken_ && step.isConfigFixed() == 0)
            step.setConfig(config_);
        return taken_;
    }
    double side() const { return side_; }

private:
    int evaluatedConfig_ = 0;
    double evaluatedSide_ = 0.0;
    bool pending_ = false;
    int config_ = 0;
    double side_ = 0.0;
    bool taken_ = false;
    double sideBefore_ = 0.0;
    bool takenBefore_ = false;
};

// Two circles (argument point i, distance i) meet. Configuration 1: left of point 1 -> point 2.
// Fails with error r1 + r2 - D, or |r1 - r2| - D when the first is negative (D the centre
// distance). Success gives the target's allSolvable. Carries its side value between evaluations,
// which the continuous move mode extrapolates to pass through the touching position.
class ev2_pt_dd : public ev_simple {
public:
    ev2_pt_dd(cn2_pt* target, cn2_vtov* distance1, cn2_vtov* distance2);
    const char* getTypeName() const override;   // "ev2_pt_dd"
    int getKindId() const override;             // 49
    int evaluate() override;
    void assign() override;
    void rollback() override;   // a continuous move's prediction goes back to the pose taken

    double getPreviousSide() const { return previousSide_; }

private:
    double previousSide_ = 0.0;
    TakenPose taken_;
};

// A circle (argument point 1, |distance|) meets argument line 2. Configuration 1: ahead of the
// centre's foot along the line. Fails with error distance(point 1, line) - |r1|. Success gives the
// target's allSolvable. Keeps a history of three side values (newest first) for the continuous
// move mode's extrapolation; a target named "Km" traces every prediction to standard output.
class ev2_pt_di : public ev_simple {
public:
    static constexpr int kHistoryCapacity = 3;

    ev2_pt_di(cn2_pt* target, cn2_vtov* distance, cn2_vinl* onLine);
    const char* getTypeName() const override;   // "ev2_pt_di"
    int getKindId() const override;             // 50
    int evaluate() override;
    void assign() override;
    // A continuous move's prediction goes back to the pose taken, its history starts again there.
    void rollback() override;

    double getHistory(int i) const { return history_[i]; }   // 0 <= i < kHistoryCapacity
    int getHistoryCount() const { return historyCount_; }

private:
    // size: the magnitudes of the coordinates and lengths the side value comes from.
    void followContinuousMove(double side, double size, bool init);
    // Before a continuous move's value: a point standing on the centre, the centre on the line,
    // with a history of round-off only, takes the configuration the signed distance names.
    void leaveTouching(double centreOffLine, double distance, double size);

    double history_[kHistoryCapacity] = {0.0, 0.0, 0.0};
    int historyCount_ = 0;
    TakenPose taken_;
};

// A circle (argument point 1, distance) meets argument circle 2. Configuration 1: left of
// point 1 -> the circle's centre.
class ev2_pt_dc : public ev_simple {
public:
    ev2_pt_dc(cn2_pt* target, cn2_vtov* distance, cn2_vinc* onCircle);
    const char* getTypeName() const override;   // "ev2_pt_dc"
    int getKindId() const override;             // 51
    int evaluate() override;
};

// Two argument lines meet; fails for parallel or coincident lines.
class ev2_pt_ii : public ev_simple {
public:
    ev2_pt_ii(cn2_pt* target, cn2_vinl* onLine1, cn2_vinl* onLine2);
    const char* getTypeName() const override;   // "ev2_pt_ii"
    int getKindId() const override;             // 52
    int evaluate() override;
};

// Argument line 1 meets argument circle 2. Configuration 1: ahead of the centre's foot.
class ev2_pt_ic : public ev_simple {
public:
    ev2_pt_ic(cn2_pt* target, cn2_vinl* onLine, cn2_vinc* onCircle);
    const char* getTypeName() const override;   // "ev2_pt_ic"
    int getKindId() const override;             // 53
    int evaluate() override;
};

// Argument line 1 meets the slope line through argument point 2.
class ev2_pt_is : public ev_simple {
public:
    ev2_pt_is(cn2_pt* target, cn2_vinl* onLine, cn2_vslv* slope);
    const char* getTypeName() const override;   // "ev2_pt_is"
    int getKindId() const override;             // 54
    int evaluate() override;
};

// Two argument circles meet. Configuration 1: left of centre 1 -> centre 2.
class ev2_pt_cc : public ev_simple {
public:
    ev2_pt_cc(cn2_pt* target, cn2_vinc* onCircle1, cn2_vinc* onCircle2);
    const char* getTypeName() const override;   // "ev2_pt_cc"
    int getKindId() const override;             // 55
    int evaluate() override;
};

// Argument circle 1 meets the slope line through argument point 2. Configuration 1: ahead of the
// centre's foot along the slope direction.
class ev2_pt_cs : public ev_simple {
public:
    ev2_pt_cs(cn2_pt* target, cn2_vinc* onCircle, cn2_vslv* slope);
    const char* getTypeName() const override;   // "ev2_pt_cs"
    int getKindId() const override;             // 56
    int evaluate() override;
};

// A circle (argument point 1, distance) meets the slope ray from argument point 2, the slope taken
// as seen from point 2 (reversed for a negative distance). Configuration 1: ahead of point 1's foot
// along that same direction.
class ev2_pt_ds : public ev_simple {
public:
    ev2_pt_ds(cn2_pt* target, cn2_vtov* distance, cn2_vslv* slope);
    const char* getTypeName() const override;   // "ev2_pt_ds"
    int getKindId() const override;             // 57
    int evaluate() override;
};

// The slope lines through argument points 1 and 2 meet.
class ev2_pt_ss : public ev_simple {
public:
    ev2_pt_ss(cn2_pt* target, cn2_vslv* slope1, cn2_vslv* slope2);
    const char* getTypeName() const override;   // "ev2_pt_ss"
    int getKindId() const override;             // 58
    int evaluate() override;
};

// ---- one constraint: the reference (committed position, or the start position init_arg gave)
// moves to the nearest point of the curve; never fails ------------------------------------------

class ev2_pt_vtov : public ev_simple {   // onto the circle (argument point 1, distance)
public:
    ev2_pt_vtov(cn2_pt* target, cn2_vtov* distance);
    const char* getTypeName() const override;   // "ev2_pt_vtov"
    int getKindId() const override;             // 59
    int evaluate() override;                    // 1
};

class ev2_pt_vinl : public ev_simple {   // onto argument line 1
public:
    ev2_pt_vinl(cn2_pt* target, cn2_vinl* onLine);
    const char* getTypeName() const override;   // "ev2_pt_vinl"
    int getKindId() const override;             // 60
    int evaluate() override;                    // 1
};

class ev2_pt_vinc : public ev_simple {   // onto argument circle 1
public:
    ev2_pt_vinc(cn2_pt* target, cn2_vinc* onCircle);
    const char* getTypeName() const override;   // "ev2_pt_vinc"
    int getKindId() const override;             // 61
    int evaluate() override;                    // 1
};

class ev2_pt_vslv : public ev_simple {   // onto the slope line through argument point 1
public:
    ev2_pt_vslv(cn2_pt* target, cn2_vslv* slope);
    const char* getTypeName() const override;   // "ev2_pt_vslv"
    int getKindId() const override;             // 62
    int evaluate() override;                    // 1
};

// No constraint: with ignoreStart 0 a start position given by init_arg becomes the evaluation
// position; otherwise nothing is written. Never fails.
class ev2_pt_none : public ev_simple {
public:
    ev2_pt_none(cn2_pt* target, int ignoreStart);
    const char* getTypeName() const override;   // "ev2_pt_none"
    int getKindId() const override;             // 63
    int evaluate() override;                    // 1

private:
    int ignoreStart_;
};

// ---- coordinate steps: one coordinate of the target is already evaluated (x when xKnown is 1,
// else y); the step completes the other. A failure leaves its deficit in rootValue -------------

// At the distance from argument point 1. Configuration 1: the smaller of the two values.
class ev2_pt_CoordD : public ev_simple {
public:
    ev2_pt_CoordD(cn2_pt* target, cn2_vtov* distance, int xKnown);
    const char* getTypeName() const override;   // "ev2_pt_CoordD"
    int getKindId() const override;             // 64
    int evaluate() override;

private:
    int xKnown_;
};

// On argument circle 1. Configuration 1: the smaller of the two values.
class ev2_pt_CoordC : public ev_simple {
public:
    ev2_pt_CoordC(cn2_pt* target, cn2_vinc* onCircle, int xKnown);
    const char* getTypeName() const override;   // "ev2_pt_CoordC"
    int getKindId() const override;             // 65
    int evaluate() override;

private:
    int xKnown_;
};

// On argument line 1.
class ev2_pt_CoordI : public ev_simple {
public:
    ev2_pt_CoordI(cn2_pt* target, cn2_vinl* onLine, int xKnown);
    const char* getTypeName() const override;   // "ev2_pt_CoordI"
    int getKindId() const override;             // 66
    int evaluate() override;

private:
    int xKnown_;
};

// On the slope line through argument point 1.
class ev2_pt_CoordS : public ev_simple {
public:
    ev2_pt_CoordS(cn2_pt* target, cn2_vslv* slope, int xKnown);
    const char* getTypeName() const override;   // "ev2_pt_CoordS"
    int getKindId() const override;             // 67
    int evaluate() override;

private:
    int xKnown_;
};

// No constraint: the unknown coordinate comes from the start position when init_arg gave one;
// otherwise nothing is written. Never fails.
class ev2_pt_Coord0 : public ev_simple {
public:
    ev2_pt_Coord0(cn2_pt* target, int xKnown);
    const char* getTypeName() const override;   // "ev2_pt_Coord0"
    int getKindId() const override;             // 68
    int evaluate() override;                    // 1

private:
    int xKnown_;
};

// ---- guess steps: reset fixes an origin and a direction from the current picture; evaluate
// places the point by the guess parameter (the error field, set by init_arg); never fail -------

// On the circle (argument point 1, distance), the parameter turning the reference direction.
class gs2_pt_vtov : public gs_simple {
public:
    gs2_pt_vtov(cn2_pt* target, cn2_vtov* distance);
    const char* getTypeName() const override;   // "gs2_pt_vtov"
    int getKindId() const override;             // 69
    int reset() override;                       // 1
    int evaluate() override;                    // 1
};

// Along argument line 1 from the committed target's foot.
class gs2_pt_vinl : public gs_simple {
public:
    gs2_pt_vinl(cn2_pt* target, cn2_vinl* onLine);
    const char* getTypeName() const override;   // "gs2_pt_vinl"
    int getKindId() const override;             // 70
    int reset() override;                       // 1
    int evaluate() override;                    // 1
};

// On argument circle 1 (radius taken at reset), the parameter turning the reference direction.
class gs2_pt_vinc : public gs_simple {
public:
    gs2_pt_vinc(cn2_pt* target, cn2_vinc* onCircle);
    const char* getTypeName() const override;   // "gs2_pt_vinc"
    int getKindId() const override;             // 71
    int reset() override;                       // 1
    int evaluate() override;                    // 1

private:
    double radius_ = 0.0;
};

// Along the slope line through argument point 1 from the committed target's foot.
class gs2_pt_vslv : public gs_simple {
public:
    gs2_pt_vslv(cn2_pt* target, cn2_vslv* slope);
    const char* getTypeName() const override;   // "gs2_pt_vslv"
    int getKindId() const override;             // 72
    int reset() override;                       // 1
    int evaluate() override;                    // 1
};

// Along the unknown coordinate's axis from the committed value.
class gs2_pt_Coord : public gs_simple {
public:
    gs2_pt_Coord(cn2_pt* target, int xKnown);
    const char* getTypeName() const override;   // "gs2_pt_Coord"
    int getKindId() const override;             // 73
    int reset() override;                       // 1
    int evaluate() override;                    // 1

private:
    int xKnown_;
};
