// planar/CNCycleInfo.h
//
// CNCycleInfo: the visitor that walks short paths of constraints from one point towards another
// and narrows a range with what it finds; CNDstCycleInfo narrows the range of a distance by the
// triangle inequality over paths of known distances. Points call enter and leave around their
// users (cn2_pt::accept), distances add their length and pass the walk on (cn2_vtov::accept).
// The bounds are the caller's: the visitor only writes through the pointers it was given.
#pragma once

#include <vector>

class cn_object;

class CNCycleInfo {
public:
    // capacity: the longest path (objects) the walk follows; the four pointers must not be null.
    CNCycleInfo(short capacity, cn_object* end, double* lower, bool* lowerSet, double* upper,
                bool* upperSet);
    virtual ~CNCycleInfo();
    CNCycleInfo(const CNCycleInfo&) = delete;
    CNCycleInfo& operator=(const CNCycleInfo&) = delete;

    // Pushes the object on the path; 1 (stop here) when it was on the path already, is the end
    // object or fills the path.
    virtual int enter(cn_object* object);
    virtual int leave(cn_object* object);        // pops the last object; 1, 0 on an empty path
    virtual void addLength(double x);            // nothing here: only a distance walk sums
    virtual cn_object* previous() const;         // the object entered last, null on an empty path
    virtual double lower() const;
    virtual double upper() const;
    virtual int raiseLower(double x);            // 1 when x became the lower bound
    virtual int lowerUpper(double x);            // 1 when x became the upper bound
    virtual bool changed() const;                // a bound changed since construction
    virtual bool wantsUsers() const;             // walk on through the users of entered points
    // The lengths gathered so far, saved by a point before it hands the walk to each user and
    // restored after it, so that sibling paths start alike. Nothing to save here.
    virtual void saveLengths(double& largest, double& sum) const;
    virtual void restoreLengths(double largest, double sum);

    int pathCount() const { return int(path_.size()); }

protected:
    bool onPath(const cn_object* object) const;
    void push(cn_object* object) { path_.push_back(object); }
    cn_object* endObject() const { return end_; }
    void setLowerChanged() { lowerChanged_ = true; }

private:
    short capacity_;
    cn_object* end_;
    double* lower_;
    double* upper_;
    bool* lowerSet_;
    bool* upperSet_;
    bool lowerChanged_ = false;
    bool upperChanged_ = false;
    std::vector<cn_object*> path_;
};

class CNDstCycleInfo : public CNCycleInfo {
public:
    // Paths of at most three points towards end. The lower bound starts at 0 unless it is
    // already set and not negative (setting it counts as a change).
    CNDstCycleInfo(double* lower, bool* lowerSet, double* upper, bool* upperSet, cn_object* end);

    // At the end object: the path's lengths bound the distance (triangle inequality), stop.
    int enter(cn_object* object) override;
    void addLength(double x) override;
    void saveLengths(double& largest, double& sum) const override;
    void restoreLengths(double largest, double sum) override;

private:
    double largest_ = 0.0;   // the longest length on the path
    double sum_ = 0.0;       // the sum of the others
};
