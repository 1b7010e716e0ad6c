// planar/EvChoice.h
//
// The choice of the plan step that computes a planar object once it is ready: the plan builder
// hands over the object's ready constraints, and the choice picks the step class from which
// constraint classes are ready and how many, which parts are already known, the object's DOF
// counters and one switch (DBG_B_PREF_CIRC2D). It never looks at positions.
// Before editing: a consumed constraint is always taken from the front of its class's list, so
// with two of one class the one that came first becomes the step's second constraint.
#pragma once

class cn_list;
class ev_base;
class cn2_pt;
class cn2_line;
class cn2_crcl;
class cn2_dir;

// Each returns a new step that the caller owns, the shared g_evFail for a known object that needs
// no solving (never to be added to a plan), or null when no step fits. The surplus list is
// replaced by the ready constraints the step does not consume (part constraints never reach it).
// guesses is 0 for an ordinary step, 1 when an iterative step asks for one guessed parameter.
// None of them stores the result as the object's constructor: the objects' makeConstructor does.
ev_base* chooseEvalPt(cn2_pt* point, cn_list& ready, cn_list& surplus, int guesses);
ev_base* chooseEvalLn(cn2_line* line, cn_list& ready, cn_list& surplus, int guesses);
ev_base* chooseEvalCl(cn2_crcl* circle, cn_list& ready, cn_list& surplus, int guesses);
ev_base* chooseEvalDir(cn2_dir* direction, cn_list& ready, cn_list& surplus, int guesses);
