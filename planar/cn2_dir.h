// planar/cn2_dir.h
//
// cn2_dir: a direction of the planar network, one DOF, a pure value object with a committed
// vector (the last successful solve) and an evaluation vector (the running plan). The constructor
// keeps its vector as given; every later setVector stores a unit vector.
#pragma once

#include "network/graph/cn_element.h"
#include "planar/point_obj.h"

class cn2_dir : public cn_object {
public:
    cn2_dir(const point_obj& vector, CNManager* manager, const char* name);   // registers with a manager
    ~cn2_dir() override;

    // The position of the first line this direction is a part of; false when none.
    bool getPosition(double& x, double& y) const override;
    const char* className() const override;   // "cn2_dir"
    // "%7.5lf Deg" of the committed (which != 0) or evaluation vector.
    int valueText(int which, char* buffer, int length) const override;
    int isOpposite(const cn_object* other, int which) const override;   // planar dot product < 0
    int isScalar() const override;                                       // 1
    // 0 for another kind, or when a determined value would change; a marked direction takes the
    // other's vector reversed.
    int takeValueFrom(cn_object* other) override;
    cn_object* duplicate() override;   // same manager, the committed vector, a group name
    // The step that computes this direction from its ready constraints (see EvChoice.h), kept as the
    // current constructor, null included.
    ev_base* makeConstructor(cn_list& readyList, cn_list& doneList, int guesses) override;
    void ev_init() override;     // evaluation vector := committed
    int commitValue() override;  // committed vector := evaluation; 1

    const point_obj& getVector() const { return vector_; }           // committed
    const point_obj& getEvalVector() const { return evalVector_; }
    const point_obj& vector(int which) const { return which != 0 ? vector_ : evalVector_; }
    // Evaluation vector := unit(v); the committed one too when both is set.
    void setVector(const point_obj& v, int both);

private:
    point_obj vector_;
    point_obj evalVector_;
};
