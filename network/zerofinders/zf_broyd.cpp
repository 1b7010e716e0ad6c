// network/zerofinders/zf_broyd.cpp
#include "network/zerofinders/zf_broyd.h"

#include "network/cnContext.h"
#include "network/containers/fatalErrors.h"
#include "network/zerofinders/yCalculatorN.h"
#include "network/zerofinders/zeroFinderTolerances.h"

#include <cmath>
#include <cstdio>
#include <random>

double g_broydTolF = kBroydenDefaultTolF;

namespace {

// The process-wide source of start points. mt19937's sequence is fixed by the standard, so the top
// 15 bits of each draw give the same integers 0..32767 on every platform.
std::mt19937& randomSource()
{
    static std::mt19937 generator(12345u);
    return generator;
}

int random15()
{
    return int(randomSource()() >> 17);
}

double** newRows(int n)
{
    if (n <= 0)
        return nullptr;
    double** rows = allocItems<double*>(unsigned(n));
    for (int i = 0; i < n; ++i)
        rows[i] = allocItems<double>(unsigned(n));
    return rows;
}

void deleteRows(double** rows, int n)
{
    if (rows == nullptr)
        return;
    for (int i = 0; i < n; ++i)
        delete[] rows[i];
    delete[] rows;
}

void reportSingular()
{
    std::fputs("LU solver run-time error...\n", stderr);
    std::fputs("Singular matrix in LU decomposition\n", stderr);
}

}  // namespace

bool luDecompose(double** a, int n, int* pivotRow, double* scale)
{
    // Implicit scaling: each row is weighed by 1 / its largest magnitude when choosing pivots.
    for (int i = 0; i < n; ++i) {
        double largest = 0.0;
        for (int j = 0; j < n; ++j)
            if (std::fabs(a[i][j]) > largest)
                largest = std::fabs(a[i][j]);
        if (largest == 0.0) {
            reportSingular();
            return false;
        }
        scale[i] = 1.0 / largest;
    }
    // Crout: column by column, U above the diagonal, then L (with the pivot) on and below it:
    // u_ij = a_ij - sum_{k<i} l_ik u_kj,  l_ij u_jj = a_ij - sum_{k<j} l_ik u_kj.
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < j; ++i) {
            double sum = a[i][j];
            for (int k = 0; k < i; ++k)
                sum -= a[i][k] * a[k][j];
            a[i][j] = sum;
        }
        double best = 0.0;
        int bestRow = j;
        for (int i = j; i < n; ++i) {
            double sum = a[i][j];
            for (int k = 0; k < j; ++k)
                sum -= a[i][k] * a[k][j];
            a[i][j] = sum;
            double merit = scale[i] * std::fabs(sum);
            if (merit >= best) {   // ">=": among equally good candidates the last row wins
                best = merit;
                bestRow = i;
            }
        }
        if (bestRow != j) {
            double* swapped = a[bestRow];
            a[bestRow] = a[j];
            a[j] = swapped;
            scale[bestRow] = scale[j];
        }
        pivotRow[j] = bestRow;
        if (std::fabs(a[j][j]) < kLuTinyPivot)
            a[j][j] = kLuTinyPivot;
        if (j != n - 1) {
            double inverse = 1.0 / a[j][j];
            for (int i = j + 1; i < n; ++i)
                a[i][j] *= inverse;
        }
    }
    return true;
}

void luBackSubstitute(double* const* a, int n, const int* pivotRow, double* b)
{
    // Forward: L y = P b, starting at the first non-zero entry of b.
    int firstNonZero = -1;
    for (int i = 0; i < n; ++i) {
        int row = pivotRow[i];
        double sum = b[row];
        b[row] = b[i];
        if (firstNonZero >= 0) {
            for (int j = firstNonZero; j < i; ++j)
                sum -= a[i][j] * b[j];
        } else if (sum != 0.0) {
            firstNonZero = i;
        }
        b[i] = sum;
    }
    // Back: U x = y.
    for (int i = n - 1; i >= 0; --i) {
        double sum = b[i];
        for (int j = i + 1; j < n; ++j)
            sum -= a[i][j] * b[j];
        b[i] = sum / a[i][i];
    }
}

zf_broyd::zf_broyd(cnContext* context_, yCalculatorN* function_)
    : multiVarZeroFinder(context_, function_),
      n(function_ != nullptr ? function_->numVariables() : 0),
      J(newRows(n)),
      fOld(n),
      f(n),
      x(n),
      lu_(newRows(n)),
      pivotRow_(n > 0 ? allocItems<int>(unsigned(n)) : nullptr),
      rowScale_(n > 0 ? allocItems<double>(unsigned(n)) : nullptr),
      dx_(n)
{
    if (n < 0)
        n = 0;
}

zf_broyd::~zf_broyd()
{
    deleteRows(J, n);
    deleteRows(lu_, n);
    delete[] pivotRow_;
    delete[] rowScale_;
}

void zf_broyd::setEpsZeroY(double v)
{
    g_broydTolF = v;
}

void zf_broyd::seedRandom(unsigned seed)
{
    randomSource().seed(seed);
}

bool zf_broyd::perturb(dblVector& v, double scale)
{
    if (++perturbations > kBroydenMaxPerturbations)
        return false;
    double sum = 0.0;
    for (int i = 0; i < v.size(); ++i)
        sum += v[i];
    if (std::fabs(sum) < kBroydenZeroSum) {
        double r = double(random15()) / 32767.0;
        for (int i = 0; i < v.size(); ++i) {
            v[i] = scale * (1.0 - 2.0 * r);
            std::fprintf(stderr, "rand_x(%d) = %lf\n", i, v[i]);
        }
    } else {
        for (int i = 0; i < v.size(); ++i)
            v[i] *= scale * 0.5;
    }
    return true;
}

// Two evaluations, at s (0 or near it) and at x (a random point near 0), give the diagonal
// estimate J_jj = (f_j - fs_j) / (x_j - s_j).
bool zf_broyd::startJacobian()
{
    perturbations = 0;
    dblVector s(n);
    dblVector fs(n);
    s.fill(0.0);
    x.fill(0.0);
    if (!function->resetHeads())
        return false;
    while (!function->compute_errors(s, fs))
        if (!perturb(s, kBroydenStartScale))
            return false;
    if (!perturb(x, kBroydenStartScale))
        return false;
    while (!function->compute_errors(x, f))
        if (!perturb(x, kBroydenStartScale))
            return false;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            J[i][j] = i == j ? (f[j] - fs[j]) / (x[j] - s[j]) : 0.0;
    return true;
}

int zf_broyd::evaluate()
{
    if (function == nullptr) {
        std::fputs("ERROR: zf_broyd::evaluate() has no plan!\n", stderr);
        return 0;
    }
    if (context != nullptr && context->DBG_V_ZF_FUNC_BEF)
        function->plot(context);
    if (!startJacobian()) {
        std::fputs("ERROR: unable to initialize the plan.\n", stderr);
        return 0;
    }
    for (int trial = 0;; ++trial) {
        // Newton step on the current estimate: J dx = -f.
        fOld.assign(f);
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < n; ++j)
                lu_[i][j] = J[i][j];
            dx_[i] = -f[i];
        }
        if (!luDecompose(lu_, n, pivotRow_, rowScale_)) {
            std::fputs("ERROR: singularities.\n", stderr);
            return 0;
        }
        luBackSubstitute(lu_, n, pivotRow_, dx_.data);

        double r = function->residual();
        for (int i = 0; i < n; ++i)
            x[i] += dx_[i];
        if (r < kBroydenTolX) {
            std::fprintf(stderr, "%f < TOLX after %d trial.\n", r, trial);
            return 1;
        }
        while (!function->compute_errors(x, f)) {
            if (!perturb(x, kBroydenRetryScale)) {
                std::fputs("ERROR: unable to find samples.\n", stderr);
                return 0;
            }
        }
        double sum = f.sumAbs();
        if (sum < g_broydTolF) {
            std::fprintf(stderr, "%f < TOLF after %d trial.\n", sum, trial);
            return 1;
        }
        // Broyden's rank-one update: J += u dx^T / (dx^T dx), u = (f - fOld) - J dx.
        double dxSquared = 0.0;
        for (int j = 0; j < n; ++j)
            dxSquared += dx_[j] * dx_[j];
        for (int i = 0; i < n; ++i) {
            double u = f[i] - fOld[i];
            for (int j = 0; j < n; ++j)
                u -= J[i][j] * dx_[j];
            for (int j = 0; j < n; ++j)
                J[i][j] += u * dx_[j] / dxSquared;
        }
        if (trial + 1 >= kBroydenMaxTrials) {
            std::fputs("ERROR: none convergence.\n", stderr);
            return 0;
        }
    }
}
