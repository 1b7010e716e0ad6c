// network/plans/ev_meas.h
//
// ev_meas: a plan step that measures how far one constraint is from holding (its residual with
// the evaluation values) and reports it as rootValue and error; the iterative steps drive it to
// zero. It computes nothing. The ms_* classes name the measurement of each scalar equation; the
// planar measurements derive from ev_meas in the same way.
#pragma once

#include "network/plans/ev_base.h"

class ev_meas : public ev_base {
public:
    explicit ev_meas(cn_constr* constraint);   // named after the constraint; not owned

    int evaluate() override;   // residual(0) into error and rootValue; 1
    void assign() override;    // nothing
    void rollback() override;  // nothing
    int computes(const cn_element* element, int scope) const override;   // 0
    int writeXml(XmlWriter& writer, XmlObjectCollection& ids) override;
    const char* getPurposeName() const override;
    int getNumCnss() const override;
    int getNumArgs() const override;         // the constraint's objects
    cn_constr* getCns(int i) const override; // the constraint for any i
    cn_constr* getCnsGrow(int i) override;
    cn_object* getArg(int i) const override;
    cn_object* getArgAt(int i) const override;
    void print_id() override;

    virtual void writeXmlContent(XmlWriter& writer, XmlObjectCollection& ids);   // nothing

    cn_constr* getMeasured() const { return constraint_; }

private:
    cn_constr* constraint_;
};

class ms_sin : public ev_meas {
public:
    using ev_meas::ev_meas;
    const char* getTypeName() const override { return "ms_sin"; }
    int getKindId() const override { return evKindMsSin; }
};

class ms_cos : public ev_meas {
public:
    using ev_meas::ev_meas;
    const char* getTypeName() const override { return "ms_cos"; }
    int getKindId() const override { return evKindMsCos; }
};

class ms_abs : public ev_meas {
public:
    using ev_meas::ev_meas;
    const char* getTypeName() const override { return "ms_abs"; }
    int getKindId() const override { return evKindMsAbs; }
};

class ms_lnEq : public ev_meas {
public:
    using ev_meas::ev_meas;
    const char* getTypeName() const override { return "ms_lnEq"; }
    int getKindId() const override { return evKindMsLnEq; }
};

class ms_atan2 : public ev_meas {
public:
    using ev_meas::ev_meas;
    const char* getTypeName() const override { return "ms_atan2"; }
    int getKindId() const override { return evKindMsAtan2; }
};
