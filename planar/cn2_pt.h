// planar/cn2_pt.h
//
// cn2_pt: a point of the planar network. It holds no coordinates itself: they live in its two
// parts, the arguments "<name>.X" and "<name>.Y", each with one DOF and a committed and an
// evaluation value. A part constraint (cn_isSub) ties each argument to the point, so the DOF
// distribution sees that knowing the point means knowing both coordinates and the reverse.
#pragma once

#include "network/graph/cn_arg.h"
#include "network/graph/cn_element.h"
#include "planar/point_obj.h"

class CSTO2_point;

class cn2_pt : public cn_object {
public:
    cn2_pt(double x, double y, CNManager* manager, const char* name);
    // Starts at the transfer object's position and writes solved values back to it (not owned).
    cn2_pt(CSTO2_point* transfer, CNManager* manager, const char* name);
    // The other point's committed position, in its manager; no transfer object.
    cn2_pt(const cn2_pt* other, const char* name);
    ~cn2_pt() override;

    int killYourSelf(int sameObj) override;   // takes the two arguments it made with it
    bool getPosition(double& x, double& y) const override;   // committed coordinates; true
    const char* className() const override;   // "cn2_pt"
    // "(%7.5lf, %7.5lf)" of the committed (which != 0) or evaluation coordinates.
    int valueText(int which, char* buffer, int length) const override;
    // Walk of the distance range check: enter, hand the visitor to every user, leave.
    int accept(CNCycleInfo* visitor) override;
    int setValues(const double* position, const double* direction) override;   // evaluation x, y; 1
    const char* subElementName(int index) const override;   // "X", "Y", else null
    CSTransfObj* getTransferObject() const override;        // the CSTO2_point or null
    cn_object* duplicate() override;   // same manager, the committed position, a group name
    // (a, b, c) to the current step (0 when it refuses), then a to x and b to y; 1.
    int initArg(double a, double b, double c) override;
    // The step that computes this point from its ready constraints (see EvChoice.h), kept as the
    // current constructor, null included.
    ev_base* makeConstructor(cn_list& readyList, cn_list& doneList, int guesses) override;
    void ev_init() override;
    // The arguments commit; a changed position is written to the transfer object (then 0).
    int commitValue() override;
    void appendValues(std::vector<double>& values) override;   // evaluation x, then y

    point_obj getEvalPoint() const;
    point_obj getPoint() const;                           // committed
    point_obj point(int which) const { return which != 0 ? getPoint() : getEvalPoint(); }
    // Evaluation coordinates := p; the committed ones too unless which is 0.
    void setPoint(const point_obj& p, int which);

    cn_arg* xArg() const;   // part 0; null once it is gone
    cn_arg* yArg() const;   // part 1

    // The X and Y parameters take the source's coordinates through setValue(·, flag).
    void setFromTransfer(const CSTO2_point& source, int flag);
    // *out := the X / Y parameter's value(which); 0 and out untouched when the part is gone.
    int xValue(double* out, int which) const;
    int yValue(double* out, int which) const;
    cn_arg* yParam() const;   // the second part, the Y parameter; null when there is none

private:
    void makeParts(double x, double y);

    CSTO2_point* transfer_ = nullptr;
    cn_element* madeX_ = nullptr;   // the parts this point made, for its kill
    cn_element* madeY_ = nullptr;
};

// The argument at a part index of an element, or null when that part is not an argument.
inline cn_arg* argPartOf(const cn_element* element, int index)
{
    cn_element* part = element != nullptr ? element->partAt(index) : nullptr;
    return (part != nullptr && part->getKind() == cnKindArg) ? static_cast<cn_arg*>(part) : nullptr;
}

// Inline: constraints, steps and the commit read positions through these on every drag step.
inline cn_arg* cn2_pt::xArg() const { return argPartOf(this, 0); }
inline cn_arg* cn2_pt::yArg() const { return argPartOf(this, 1); }

inline point_obj cn2_pt::getEvalPoint() const
{
    const cn_arg* x = xArg();
    const cn_arg* y = yArg();
    return point_obj(x != nullptr ? x->getEvalValue() : 0.0, y != nullptr ? y->getEvalValue() : 0.0);
}

inline point_obj cn2_pt::getPoint() const
{
    const cn_arg* x = xArg();
    const cn_arg* y = yArg();
    return point_obj(x != nullptr ? x->getValue() : 0.0, y != nullptr ? y->getValue() : 0.0);
}
