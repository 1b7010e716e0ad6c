// network/zerofinders/zf_broyd.h
//
// zf_broyd: the quasi-Newton zero finder of the multi-variable iterative step. It estimates a
// diagonal Jacobian from two evaluations near the current position, then runs Broyden's method,
// solving each linear step by LU decomposition. Before editing: the residual tolerance is the
// process-wide g_broydTolF, shared by every Broyden finder (setEpsZeroY sets it for all), and the
// random start points come from one seeded generator so runs repeat.
#pragma once

#include "network/containers/dblVector.h"
#include "network/zerofinders/multiVarZeroFinder.h"

// Residual tolerance of every Broyden finder: a sum of absolute results below it is a zero.
extern double g_broydTolF;

class zf_broyd : public multiVarZeroFinder {
public:
    // Sized once for function's numVariables (0 without a function); neither pointer is owned.
    zf_broyd(cnContext* context, yCalculatorN* function);
    ~zf_broyd() override;
    zf_broyd(const zf_broyd&) = delete;
    zf_broyd& operator=(const zf_broyd&) = delete;

    // Searches a zero from the current position; 1 when found (the network then holds it), else 0.
    // Every outcome writes one line to the standard error stream.
    int evaluate() override;
    void setEpsZeroY(double v) override;            // sets g_broydTolF, for every Broyden finder

    // Restarts the generator of random start points (integers 0..32767) at a given seed.
    static void seedRandom(unsigned seed);

protected:
    // Replaces a zero vector by a random one with equal components in [-scale, scale], else
    // scales every component by scale / 2. False once more than the allowed perturbations were
    // spent in this evaluation.
    bool perturb(dblVector& v, double scale);
    // Evaluates at 0 and near 0 and sets x, f and the diagonal Jacobian estimate J.
    bool startJacobian();

    int n = 0;
    int perturbations = 0;
    double** J = nullptr;     // n rows of n doubles: the Jacobian estimate
    dblVector fOld;
    dblVector f;
    dblVector x;

private:
    double** lu_ = nullptr;   // n rows: the copy of J that the decomposition overwrites
    int* pivotRow_ = nullptr; // row permutation of the decomposition
    double* rowScale_ = nullptr;
    dblVector dx_;
};

// LU decomposition (Crout, implicit row scaling, partial pivoting) of the n x n matrix a, in place.
// pivotRow and scale are work arrays of n. A row of zeros prints the two singular-matrix lines to
// the standard error stream and answers false; pivots below kLuTinyPivot become kLuTinyPivot.
bool luDecompose(double** a, int n, int* pivotRow, double* scale);
// Solves a x = b with a decomposed by luDecompose; b is replaced by x.
void luBackSubstitute(double* const* a, int n, const int* pivotRow, double* b);
