// planar/cn2_crcl.h
//
// cn2_crcl: a circle of the planar network, three DOF, made of a mid point (cn2_pt "<name>.MP")
// and a radius argument ("<name>.R"), each tied to it by a part constraint. The radius argument
// is stripped of its DOF once its part constraint exists, so the circle and its mid point carry
// all three.
#pragma once

#include "network/graph/cn_element.h"
#include "planar/circle_obj.h"

class cn_arg;
class cn2_pt;
class CSTO2_circle;

class cn2_crcl : public cn_object {
public:
    // From the transfer object's centre and radius; writes solved values back to it (not owned).
    // A given mid point or radius is used as that part instead of a new one.
    cn2_crcl(CSTO2_circle* transfer, CNManager* manager, const char* name, cn2_pt* midPoint,
             cn_arg* radius);
    cn2_crcl(const circle_obj& circle, CNManager* manager, const char* name);   // new parts
    ~cn2_crcl() override;

    int killYourSelf(int sameObj) override;   // takes the parts it made with it
    bool getPosition(double& x, double& y) const override;   // the mid point's committed position
    const char* className() const override;   // "cn2_crcl"
    // "%s / %s": the mid point's text, then the radius argument's.
    int valueText(int which, char* buffer, int length) const override;
    const char* subElementName(int index) const override;   // "MP", "R", else null
    CSTransfObj* getTransferObject() const override;        // the CSTO2_circle or null
    cn_object* duplicate() override;   // same manager, the committed circle, a group name
    // (a, b, c) to the current step (0 when it refuses), then to the mid point, c to the radius; 1.
    int initArg(double a, double b, double c) override;
    // The step that computes this circle from its ready constraints (see EvChoice.h), kept as the
    // current constructor, null included.
    ev_base* makeConstructor(cn_list& readyList, cn_list& doneList, int guesses) override;
    void ev_init() override;
    // The parts commit; a changed circle is written to the transfer object (then 0).
    int commitValue() override;

    circle_obj getEvalCircle() const;
    circle_obj getCircle() const;                        // committed
    circle_obj circle(int which) const { return which != 0 ? getCircle() : getEvalCircle(); }
    // Centre and radius from the transfer object, evaluation values and, unless which is 0,
    // committed ones.
    void setFromTransfer(const CSTO2_circle& transfer, int which);

    cn2_pt* midPoint() const;   // part 0; null once it is gone
    cn_arg* radius() const;     // part 1

private:
    void makeParts(double x, double y, double r, cn2_pt* midPoint, cn_arg* radius);

    CSTO2_circle* transfer_ = nullptr;
    cn_element* madeMid_ = nullptr;      // the parts this circle made, for its kill
    cn_element* madeRadius_ = nullptr;
};
