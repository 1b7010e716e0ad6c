// bench/SlvsSketch.h
//
// A planar sketch in the peer solver of the drag benchmarks: points in one workplane, distances,
// points on lines. Fixed things live in group 1, everything solved in group 2, so one Solve call
// re-solves exactly what a drag step of ours re-solves.
#pragma once

#include <cstring>   // slvs.h uses memset without including it
#include <slvs.h>

#include <vector>

class SlvsSketch {
public:
    static constexpr Slvs_hGroup kFixed = 1;
    static constexpr Slvs_hGroup kSolved = 2;

    SlvsSketch()
    {
        // The workplane: origin (0, 0, 0) and the identity rotation, all fixed.
        Slvs_hParam px = param(kFixed, 0.0), py = param(kFixed, 0.0), pz = param(kFixed, 0.0);
        entities_.push_back(Slvs_MakePoint3d(++lastEntity_, kFixed, px, py, pz));
        Slvs_hEntity origin = lastEntity_;
        double qw, qx, qy, qz;
        Slvs_MakeQuaternion(1, 0, 0, 0, 1, 0, &qw, &qx, &qy, &qz);
        Slvs_hParam a = param(kFixed, qw), b = param(kFixed, qx), c = param(kFixed, qy),
                    d = param(kFixed, qz);
        entities_.push_back(Slvs_MakeNormal3d(++lastEntity_, kFixed, a, b, c, d));
        Slvs_hEntity normal = lastEntity_;
        entities_.push_back(Slvs_MakeWorkplane(++lastEntity_, kFixed, origin, normal));
        plane_ = lastEntity_;
    }

    // A point of the workplane; its two parameters are u and v.
    Slvs_hEntity point(bool fixed, double x, double y)
    {
        Slvs_hGroup group = fixed ? kFixed : kSolved;
        Slvs_hParam u = param(group, x), v = param(group, y);
        entities_.push_back(Slvs_MakePoint2d(++lastEntity_, group, plane_, u, v));
        return lastEntity_;
    }

    Slvs_hEntity line(bool fixed, Slvs_hEntity a, Slvs_hEntity b)
    {
        entities_.push_back(
            Slvs_MakeLineSegment(++lastEntity_, fixed ? kFixed : kSolved, plane_, a, b));
        return lastEntity_;
    }

    // The index of the constraint, for changing its value later.
    size_t distance(Slvs_hEntity a, Slvs_hEntity b, double d)
    {
        constraints_.push_back(Slvs_MakeConstraint(Slvs_hConstraint(constraints_.size() + 1),
                                                   kSolved, SLVS_C_PT_PT_DISTANCE, plane_, d, a,
                                                   b, 0, 0));
        return constraints_.size() - 1;
    }

    void onLine(Slvs_hEntity p, Slvs_hEntity line)
    {
        constraints_.push_back(Slvs_MakeConstraint(Slvs_hConstraint(constraints_.size() + 1),
                                                   kSolved, SLVS_C_PT_ON_LINE, plane_, 0.0, p, 0,
                                                   line, 0));
    }

    void setValue(size_t constraint, double value) { constraints_[constraint].valA = value; }
    double value(size_t constraint) const { return constraints_[constraint].valA; }

    // Moves a point: the fixed ones are how a drag reaches this solver.
    void move(Slvs_hEntity p, double x, double y)
    {
        const Slvs_Entity& e = entities_[size_t(p) - 1];
        params_[size_t(e.param[0]) - 1].val = x;
        params_[size_t(e.param[1]) - 1].val = y;
    }

    double x(Slvs_hEntity p) const { return params_[size_t(entities_[size_t(p) - 1].param[0]) - 1].val; }
    double y(Slvs_hEntity p) const { return params_[size_t(entities_[size_t(p) - 1].param[1]) - 1].val; }

    // Re-solves group 2 from the current values (the previous solution): true when it converged.
    bool solve()
    {
        Slvs_System sys{};
        sys.param = params_.data();
        sys.params = int(params_.size());
        sys.entity = entities_.data();
        sys.entities = int(entities_.size());
        sys.constraint = constraints_.data();
        sys.constraints = int(constraints_.size());
        failed_.resize(constraints_.size() + 1);
        sys.failed = failed_.data();
        sys.faileds = int(failed_.size());
        sys.calculateFaileds = 0;
        Slvs_Solve(&sys, kSolved);
        return sys.result == SLVS_RESULT_OKAY;
    }

private:
    Slvs_hParam param(Slvs_hGroup group, double value)
    {
        params_.push_back(Slvs_MakeParam(Slvs_hParam(params_.size() + 1), group, value));
        return Slvs_hParam(params_.size());
    }

    std::vector<Slvs_Param> params_;
    std::vector<Slvs_Entity> entities_;
    std::vector<Slvs_Constraint> constraints_;
    std::vector<Slvs_hConstraint> failed_;
    Slvs_hEntity lastEntity_ = 0;
    Slvs_hEntity plane_ = 0;
};
