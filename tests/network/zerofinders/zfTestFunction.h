// tests/network/zerofinders/zfTestFunction.h
//
// A numeric function for the zero-finder tests: n variables, n results given by a lambda that
// answers false where the function is undefined. It counts evaluations and keeps the last x and
// f, as a plan step keeps the network in the state of its last evaluation.
#pragma once

#include "network/zerofinders/yCalculatorN.h"

#include <cmath>
#include <functional>
#include <vector>

class zfTestFunction : public yCalculatorN {
public:
    using Body = std::function<bool(const std::vector<double>& x, std::vector<double>& f)>;

    zfTestFunction(int n, Body body) : n_(n), body_(std::move(body)), x_(size_t(n)), f_(size_t(n)) {}

    bool compute_errors(const dblVector& x, dblVector& y) override
    {
        ++evaluations;
        for (int i = 0; i < n_; ++i)
            x_[size_t(i)] = x[i];
        bool defined = body_(x_, f_);
        for (int i = 0; i < n_; ++i)
            y[i] = f_[size_t(i)];
        lastDefined = defined;
        return defined;
    }
    bool resetHeads() override { return true; }
    int numVariables() override { return n_; }
    double residual() override
    {
        double sum = 0.0;
        for (double v : f_)
            sum += std::fabs(v);
        return sum;
    }
    double guessValue(int variable) override { return x_[size_t(variable)]; }
    double resultValue(int result) override { return f_[size_t(result)]; }

    int evaluations = 0;
    bool lastDefined = false;

private:
    int n_;
    Body body_;
    std::vector<double> x_;
    std::vector<double> f_;
};
