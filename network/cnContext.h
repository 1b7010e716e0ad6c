// network/cnContext.h
//
// cnContext: the settings of one constraint network. One hundred named int switches (DBG_*) turn
// behaviour variants, dumps and trace prints on and off; a few numeric settings, two type-order
// tables, six statistics counters, and the debug drawing windows and 3-D client that the numeric
// code opens on demand. Every CNManager embeds one; elements reach it through their manager.
//
// Before editing: the switch list below is the one place a switch is declared. Its order is the
// order of saved switch files and of the switch window; a new context reads "cnvaldef.def" from
// the working directory, so each test must run in a scratch directory.
#pragma once

#include "network/plans/typeOrderMap.h"

#include <limits>
#include <string>
#include <vector>

class DA_fox;
class DrawAssistant;
class DrawAssi3Dcli;
class cn_list;

// Every switch with its default, in registration order. DBG_B_* choose behaviour variants and
// dumps, DBG_P_* turn trace prints on, DBG_V_* turn on function plots while zero finding, DBG_S_*
// are states the system sets and reads while it runs.
#define KELO_CN_SWITCHES(X) \
    X(DBG_B_DUMP_TRF, 0) \
    X(DBG_B_DUMP_FEAT, 0) \
    X(DBG_B_DUMP_NET, 0) \
    X(DBG_B_DUMP_BG0, 0) \
    X(DBG_B_DUMP_BG1, 0) \
    X(DBG_B_DUMP_BG1G, 0) \
    X(DBG_B_DUMP_BG2, 0) \
    X(DBG_B_DUMP_DISTR, 0) \
    X(DBG_B_DUMP_CNS, 0) \
    X(DBG_B_DUMP_OBJ, 0) \
    X(DBG_B_DUMP_PLAN, 0) \
    X(DBG_P_CCNS_STATE, 0) \
    X(DBG_P_COM_CNDEL, 0) \
    X(DBG_P_FUNC_CNMNG_DRAG, 0) \
    X(DBG_P_TIME_DRAG, 0) \
    X(DBG_P_I3_CNSS2NET, 0) \
    X(DBG_P_I3_USEDREFOBJ, 0) \
    X(DBG_P_NUM_DISTR_PLANS, 0) \
    X(DBG_P_COM_CNMNG_CNEL, 0) \
    X(DBG_P_CRE_CNELEM_FREE, 0) \
    X(DBG_P_MOV_EVAL2CURR, 0) \
    X(DBG_B_LNK_SUBNETS, 0) \
    X(DBG_B_LNK_UNIQOBJS, 0) \
    X(DBG_B_USE_STATRFO, 1) \
    X(DBG_B_MAX_DOFS, 1) \
    X(DBG_P_DA_GRP_ORDER, 0) \
    X(DBG_P_DA_FEAT_GRPS, 0) \
    X(DBG_B_WEAK_DA, 0) \
    X(DBG_B_KEEPPLAN_AFTER_OBJCHG, 0) \
    X(DBG_B_AUTO_PLAN, 0) \
    X(DBG_B_REDIST_ALLOWED, 1) \
    X(DBG_P_BG_DUMP_BEF, 0) \
    X(DBG_P_BG_DUMP_AFT, 0) \
    X(DBG_B_USE_FEAT_IN_DA, 0) \
    X(DBG_B_USE_TYPE_IN_DA, 1) \
    X(DBG_B_LOCBEFTY_IN_DA, 0) \
    X(DBG_B_REVS_SORT, 1) \
    X(DBG_P_PLAN_CFG_CHG, 0) \
    X(DBG_P_BUILDPLAN, 0) \
    X(DBG_P_BUILDPLAN_ACT, 0) \
    X(DBG_P_BUILDPLAN_NOCR, 0) \
    X(DBG_P_BP_ERR_STATE, 0) \
    X(DBG_P_BUILDPLAN_IT, 0) \
    X(DBG_P_FUNC_BUILDPLAN, 0) \
    X(DBG_P_EV_ERROR, 0) \
    X(DBG_P_EV_RESULT, 0) \
    X(DBG_B_FST_DSTR_ONLY, 1) \
    X(DBG_B_AVOID_DRAIN, 1) \
    X(DBG_B_ALLOW_MVDRAIN, 1) \
    X(DBG_B_USE_BNDBOX, 1) \
    X(DBG_B_PREF_CIRC2D, 1) \
    X(DBG_B_DECR_ITR, 1) \
    X(DBG_B_SEL_GS_N, 1) \
    X(DBG_B_SEL_GS_RSC, 0) \
    X(DBG_B_USE_PREGSFNC, 0) \
    X(DBG_B_ALLOW_CONTMOVMODE, 1) \
    X(DBG_S_CONTMOVMODE, 0) \
    X(DBG_S_CONTMOVMODE_INIT, 0) \
    X(DBG_P_EVITER_SHOW_GUESSES, 0) \
    X(DBG_P_EVITER_SHOW_GUESSES_ON_FAIL, 0) \
    X(DBG_P_ZF_TEST_SMP, 0) \
    X(DBG_P_ZF_FOUND, 0) \
    X(DBG_P_ZF_NAN_IN_MS, 0) \
    X(DBG_P_ZF_NAN_IN_MS_PLAN, 0) \
    X(DBG_P_ZF_TAKE, 0) \
    X(DBG_P_ZF_STEPS_NEEDED, 0) \
    X(DBG_P_ZF_CRAZY_EXTREM_INS, 0) \
    X(DBG_V_ZF_FUNC_BEF, 0) \
    X(DBG_V_ZF_SMPL, 0) \
    X(DBG_V_ZF_RAND_FOR_FUNC, 1) \
    X(DBG_B_ZF_GROW_MODE, 1) \
    X(DBG_B_ZF_GROW_ADAPT, 1) \
    X(DBG_B_ZF_ESTIM_START, 1) \
    X(DBG_B_ZF_ESTIM_START_XTP, 1) \
    X(DBG_B_ZF_SIM_ANNEAL, 0) \
    X(DBG_B_ZF_ITR_ALL, 0) \
    X(DBG_B_ZF_TAKE_FIRST, 0) \
    X(DBG_B_ZF_INTRN_ANNEAL, 0) \
    X(DBG_B_ZF_EXTR_IN_GROW, 1) \
    X(DBG_B_2D_SHOW_PATH_CRCLS, 1) \
    X(DBG_B_2D_SHOW4_WHEN_DRV2, 1) \
    X(DBG_B_2D_DRAW_IN_BACK, 1) \
    X(DBG_B_2D_MVFIXPTS, 0) \
    X(DBG_B_2D_DUMP_ANIM, 0) \
    X(DBG_B_2D_PROT_POS, 0) \
    X(DBG_B_2D_PROT_POS_PTS, 0) \
    X(DBG_B_2D_CALC_3_FOR_1, 0) \
    X(DBG_B_2D_STORE_KIN_PTS, 0) \
    X(DBG_B_2D_CRAZY_LINE_MOV, 1) \
    X(DBG_B_2D_FLEXSHAPELINSEG, 1) \
    X(DBG_B_2D_FSTCLKASARCDIR, 1) \
    X(DBG_B_2D_SKETCH_MODE, 1) \
    X(DBG_B_2D_SHOW_LEN_OF_UNFIX, 1) \
    X(DBG_B_CHECK_CNSS, 1) \
    X(DBG_B_USE_POSTGSFNC, 0) \
    X(DBG_P_COM_DISTRCMD, 0) \
    X(DBG_P_DROBJ, 0) \
    X(DBG_P_MOV_DG2CN, 0) \
    X(DBG_P_MOV_NUMVALS, 0) \
    X(DBG_P_ZF_IERROR, 0)

// What the context needs of the switch-editor window; the GUI's contextCtrlWin
// implements it. The context never owns the window.
class cnSwitchWindow {
public:
    virtual ~cnSwitchWindow() = default;
    virtual void refreshItems() = 0;                       // every item re-reads its switch
    virtual void setReloadCaption(const char* text) = 0;   // ignored without a reload button
    virtual void setSaveCaption(const char* text) = 0;     // ignored without a save button
    virtual void hideWithParent() = 0;                     // hides the window and its parent
    virtual void removeAllItems() = 0;
};

// One registered switch: where its value lives and its name (a constant text, not copied).
struct cnSwitchEntry {
    int* value;
    const char* name;
};

// Counted while plans are built; the manager zeroes them when a change starts and prints them in
// its statistics line in this order.
struct cnStatCounters {
    long head = 0;   // head guess of an iterative step failed
    long dr = 0;     // not counted by any step at present
    long OvI = 0;    // not counted by any step at present
    long OvO = 0;    // surplus constraint without a measurement step
    long Dep = 0;    // no guesses left for a nested iterative step
    long NMe = 0;    // no measurement could be found
};

// Called with the coupled objects before an iterative step guesses (when DBG_B_USE_PREGSFNC is on).
using cnPreGuessHook = void (*)(cn_list* coupled);

class cnContext {
public:
    // Registers the switches with their defaults, then reads the current switch file
    // ("cnvaldef.def" in the working directory) when there is one.
    cnContext();
    // Empties an attached switch window and deletes the debug windows and the 3-D client.
    virtual ~cnContext();
    cnContext(const cnContext&) = delete;
    cnContext& operator=(const cnContext&) = delete;

    // Stores `value` into the switch named exactly `name` (case-sensitive) and answers true;
    // false and no change for a null or unknown name.
    bool setSwitch(const char* name, int value);
    // Sets every DBG_P_* switch to 0, nothing else.
    void clearPrintSwitches();
    // The registry in registration order (for the switch window and for listing switches).
    const std::vector<cnSwitchEntry>& getSwitches() const { return switches_; }

    // Reads "name value" lines from `fileName` (null: the current switch file); lines starting
    // with "#" and blank lines are skipped, unknown names are ignored, other malformed lines get
    // an ERROR: line and are skipped. A file that cannot be opened changes nothing. A given name
    // becomes the current switch file.
    void loadSwitches(const char* fileName = nullptr);
    // Writes all switches to `fileName` (null: the current switch file), with an optional comment
    // line (an empty text counts). Answers false, with an ERROR: line, when the file could not be
    // written; on success a given name becomes the current switch file.
    bool saveSwitches(const char* fileName = nullptr, const char* comment = nullptr);
    // Null and the name already stored are ignored; otherwise the window captions follow it.
    void setSwitchFileName(const char* fileName);
    const std::string& getSwitchFileName() const { return switchFileName_; }

    // The switch window shown for this context, not owned; null detaches.
    void setSwitchWindow(cnSwitchWindow* window) { switchWindow_ = window; }
    cnSwitchWindow* getSwitchWindow() const { return switchWindow_; }
    // Lets every item of an attached window re-read its switch; nothing without a window.
    void refreshSwitchWindow();
    // Hides an attached window and its parent, removes its items and detaches it.
    void clearSwitchWindow();

    // The order text of `type` from the second table when `second` is true, else from the first.
    const char* getTypeOrder(bool second, char type) const;
    typeOrderMap& getFirstTypeOrderMap() { return firstTypeOrder_; }
    typeOrderMap& getSecondTypeOrderMap() { return secondTypeOrder_; }

    // Debug window 1 (700 x 700 pixels) or 2 (500 x 500): a top-level screen canvas owned by the
    // application, made and shown on first request, the same one afterwards. Null for any other
    // number, and while no application has connected to the display. The application must outlive
    // the context, which deletes the windows.
    DrawAssistant* getDebugWindow(int which);
    // The client of the outside 3-D viewer "view3dhost", started on first request and kept.
    DrawAssi3Dcli* get3DClient();

    cnStatCounters statCounters;

#define KELO_CN_SWITCH_FIELD(name, defaultValue) int name = defaultValue;
    KELO_CN_SWITCHES(KELO_CN_SWITCH_FIELD)
#undef KELO_CN_SWITCH_FIELD

    std::string pathSeparator = ".";   // between the names of an element path
    // Planar inequalities are fully satisfied at or below the lower bound, not at all at or above
    // the upper bound, and linearly in between.
    double ineqRampUpper = 0.001;
    double ineqRampLower = 0.00001;
    double guessScale = 3.0;   // half-width of the guess range of an argument without bounds
    cnPreGuessHook preGuessHook = nullptr;
    // The configuration text of the solver this context belongs to, which names the debug plots
    // of its iterative steps when not empty. Null: none. Not owned; the solver clears it first.
    const std::string* planCfgText = nullptr;
    // Set while a change value moves a solved mechanism on (a drag or an animation step), never
    // in a first solve: an iterative step then follows the branch it is on.
    bool continuing = false;
    // Set by a swing for the frame that comes back from an end of its range where the frame
    // before was taken: the point steps' prediction for going on past the end does not hold, the
    // frame goes back over the poses taken.
    bool turnedBack = false;
    // This change value's move from the last accepted one, projected on the move before it,
    // in lengths of that one (negative: back); not a number when unknown. An iterative step
    // scales its last guess by it to predict where the branch it follows lies now.
    double continuationRatio = std::numeric_limits<double>::quiet_NaN();

private:
    // Appends a named entry (a null name registers nothing) and stores the default in any case.
    void registerSwitch(int* value, int defaultValue, const char* name);
    void updateSwitchWindowCaptions();
    // One line of a switch file; `next` is where the name search starts and moves past a match.
    void applySwitchLine(const std::string& line, const char* fileName, unsigned lineNumber,
                         size_t& next);

    std::vector<cnSwitchEntry> switches_;
    cnSwitchWindow* switchWindow_ = nullptr;
    std::string switchFileName_ = "cnvaldef.def";
    typeOrderMap firstTypeOrder_;
    typeOrderMap secondTypeOrder_;
    DA_fox* debugWindow1_ = nullptr;
    DA_fox* debugWindow2_ = nullptr;
    DrawAssi3Dcli* client3D_ = nullptr;
};

// Whether the switch is on (not 0) in the context; every switch is off without a context, so
// steps and finders made outside a network trace nothing.
inline bool switchIsOn(const cnContext* context, int cnContext::*sw)
{
    return context != nullptr && context->*sw != 0;
}
