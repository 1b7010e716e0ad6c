// planar/cn2_line.h
//
// cn2_line: a line of the planar network, two DOF, held as a base point of its own (committed
// and evaluation) and a direction part (cn2_dir "<name>.D") tied to it by a part constraint.
// Its transfer object stores the line in normal form (angle, signed origin distance), so a
// solved line is written back as those two numbers.
#pragma once

#include "network/graph/cn_element.h"
#include "planar/line_obj.h"

class cn_arg;
class cn2_dir;
class CSTO2_line;

class cn2_line : public cn_object {
public:
    // Base point and direction as given (the direction not normalised); no transfer object.
    cn2_line(const line_obj& line, CNManager* manager, const char* name);
    // From the transfer object's foot point and angle; writes solved values back to it (not
    // owned). parameter, the argument of a parameter bound to the line, is accepted and unused.
    cn2_line(CSTO2_line* transfer, CNManager* manager, const char* name, cn_arg* parameter);
    ~cn2_line() override;

    int killYourSelf(int sameObj) override;   // takes the direction it made with it
    bool getPosition(double& x, double& y) const override;   // committed base point; true
    const char* className() const override;   // "cn2_line"
    // "(%7.5lf, %7.5lf) / %s": the base point, then the direction's text.
    int valueText(int which, char* buffer, int length) const override;
    // Evaluation base point := position (x, y); 1.
    int setValues(const double* position, const double* direction) override;
    const char* subElementName(int index) const override;   // "D", else null
    CSTransfObj* getTransferObject() const override;        // the CSTO2_line or null
    int isScalar() const override;                           // 1
    // 0 for another kind, or when a determined line lies at another origin distance; else the
    // other's committed base point is taken.
    int takeValueFrom(cn_object* other) override;
    cn_object* duplicate() override;   // same manager, the committed line, a group name
    int initArg(double a, double b, double c) override;   // the current step's answer; 1 without one
    // The step that computes this line from its ready constraints (see EvChoice.h), kept as the
    // current constructor, null included.
    ev_base* makeConstructor(cn_list& readyList, cn_list& doneList, int guesses) override;
    void ev_init() override;
    // Commits base point and direction; a changed line is written to the transfer object (then 0).
    int commitValue() override;

    line_obj getEvalLine() const;
    line_obj getLine() const;                            // committed
    line_obj line(int which) const { return which != 0 ? getLine() : getEvalLine(); }
    // Direction through cn2_dir::setVector; evaluation base point := l.base, committed too when both.
    void setLine(const line_obj& l, int both);
    void setFromTransfer(const CSTO2_line& transfer, int both);
    // Signed distance of the origin from the committed (which != 0) or evaluation line, positive
    // on its left.
    double originDistance(int which) const;

    cn2_dir* direction() const;   // part 0; null once it is gone
    const point_obj& getBase() const { return base_; }   // committed

private:
    void makeParts(const line_obj& line);

    CSTO2_line* transfer_ = nullptr;
    point_obj base_;
    point_obj evalBase_;
    cn_element* madeDir_ = nullptr;   // the direction this line made, for its kill
};
