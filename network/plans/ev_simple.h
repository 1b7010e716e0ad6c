// network/plans/ev_simple.h
//
// ev_simple: a plan step that computes one target object from argument objects through the
// constraints it holds; the base of every argument, point, line, circle and direction step.
// gs_simple proposes a value for a free parameter instead (an iterative step drives it); ev_nop
// and ev_fail are the trivial steps. A step never owns its target, arguments or constraints.
#pragma once

#include "network/containers/cn_arr.h"
#include "network/containers/cn_list.h"
#include "network/plans/ev_base.h"
#include "network/zerofinders/zf_angleGuessSource.h"

#include <vector>

class ev_simple : public ev_base {
public:
    explicit ev_simple(const char* name);                          // no target, no arguments
    ev_simple(cn_object* target, int numArgs, const char* name);  // 0 configurations
    ev_simple(cn_object* target, int numArgs, int numConfigs, const char* name);
    ~ev_simple() override;

    int countUsedEquations() const override;
    int countMissingDOF() const override;
    // Keeps the start values and hands them to the target's setValues; 1 without a target.
    int init_arg(const double* position, const double* direction, int mode) override;
    int init_arg(double x, double y, double z) override;   // a start position; 1
    int evaluate() override;
    void assign() override;       // commits the target (printed around it under DBG_P_MOV_EVAL2CURR)
    void rollback() override;     // the target's evaluation values return to its committed ones
    int computes(const cn_element* element, int scope) const override;   // the target or a part of it
    int writeXml(XmlWriter& writer, XmlObjectCollection& ids) override;   // one "entry"
    const char* getPurposeName() const override;
    const char* getTargetTypeName() const override;
    const char* getCnsTypeName(int i) const override;
    const char* getArgTypeName(int i) const override;
    int getNumCnss() const override;
    int getNumArgs() const override;
    cn_constr* getCns(int i) const override;
    cn_constr* getCnsGrow(int i) override;
    cn_object* getArg(int i) const override;
    cn_object* getArgAt(int i) const override;
    cn_object* getTarget() const override { return target_; }
    void collectCnss(cn_list& list) override;
    int printIndented(const char* prefix, const char* prefix2, FILE* file) override;
    void print_id() override;
    void printState(int which) override;
    void printClient() override;

    // The attributes and parameters of the step's "entry" element.
    virtual void writeXmlContent(XmlWriter& writer, XmlObjectCollection& ids);

    int hasInitValues() const { return hasInit_; }
    const double* getInitPosition() const { return initPosition_; }
    const double* getInitDirection() const { return initDirection_; }
    int getInitMode() const { return initMode_; }

protected:
    void setArg(int i, cn_object* arg);          // derived classes fill the arguments
    cn_arr& constraints() { return constraints_; }
    const cn_list& collected() const { return collected_; }

private:
    cn_list collected_;
    cn_object* target_ = nullptr;
    int numArgs_ = 0;
    std::vector<cn_object*> args_;
    cn_arr constraints_;
    int hasInit_ = 0;
    double initPosition_[3] = {0.0, 0.0, 0.0};
    double initDirection_[3] = {0.0, 0.0, 0.0};
    int initMode_ = 0;
};

// A guess step: its scaled guess parameter lives in the error field. As a zf_angleGuessSource it
// tells the function dump the angle it guesses.
class gs_simple : public ev_simple, public zf_angleGuessSource {
public:
    gs_simple(cn_object* target, int numArgs, int numConfigs, const char* name);

    int init_arg(double x, double y, double z) override;   // error = x * scale; y, z unused; 1
    const char* getPurposeName() const override;
    int isGuess() const override;
    void clearMark(int m) override;                        // the partner is cleared with this step

    virtual void setPartner(ev_base* partner) { partner_ = partner; }
    // The reference direction's angle plus the guess as a share of half a turn, in degrees
    // within (-180, 180].
    virtual bool guessAngle(double* out);
    virtual bool guessLength(double* out);                 // scale * error
    void guessReference(double* x, double* y) const override;   // the reference direction
    double guessError() const override;                          // error
    double guessScale() const override;                          // scale

    double getScale() const { return scale_; }
    void setScale(double scale) { scale_ = scale; }
    ev_base* getPartner() const { return partner_; }

protected:
    double scale_ = 1.0;
    double refPoint_[3] = {0.0, 0.0, 0.0};
    double refDirection_[2] = {0.0, 0.0};
    double refValue_ = 0.0;

private:
    ev_base* partner_ = nullptr;
};

// Computes nothing and succeeds.
class ev_nop : public ev_simple {
public:
    ev_nop();
    const char* getTypeName() const override;
    int getKindId() const override;
    int evaluate() override;   // 1
};

// Computes nothing and fails.
class ev_fail : public ev_simple {
public:
    ev_fail();
    const char* getTypeName() const override;
    int getKindId() const override;
    int evaluate() override;   // 0
};

// Steps hand this out for an object that needs no step of its own; plans never hold or delete it.
extern ev_fail g_evFail;
