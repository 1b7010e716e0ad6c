// network/zerofinders/uniVarZeroFinder.h
//
// uniVarZeroFinder: a zero finder for a function of one variable over the range [xmin, xmax]
// (by default [-1, 1], 0 being the current position of the guessed parameter). It fixes the
// search interface — first zero, next zero, nearest zero, n-th zero, all zeros — that the
// iterative plan steps choose from; hybZeroFinder implements it.
#pragma once

#include "network/zerofinders/multiVarZeroFinder.h"

#include <vector>

class DrawAssistant;

class uniVarZeroFinder : public multiVarZeroFinder {
public:
    // Defaults (budget 200, epsZeroY 1e-7, epsX 0.1, bigValue 1e9), then setDefaults. Neither
    // pointer is owned; debugView (normally null) gets a marker for every sample.
    uniVarZeroFinder(cnContext* context, DrawAssistant* debugView, yCalculatorN* function);
    uniVarZeroFinder(const uniVarZeroFinder&) = default;

    int evaluate() override;                              // findBest into a scratch variable

    // Evaluates f at x. Answers 1 when the sample is a zero; *valid tells whether f is defined
    // there and *y holds f(x). With record the sample joins the search's store.
    virtual int sampleAt(double x, int* valid, double* y, int record) = 0;
    virtual int testAt(double x, int record);             // sampleAt with scratch outputs
    virtual int findFirst(double* x) = 0;                 // starts a new search: 1 with a zero
    virtual int findNext(double* x, int continueSearch);  // a further zero; 0 here
    virtual int findBest(double* x);                      // findFirst here
    virtual int nthBest(int n, double* x);                // findFirst here
    // Every zero in ascending order; 0 here.
    virtual int collectZeros(std::vector<double>& zeros);
    // Range [-1, 1] and the default tolerances, then the function's bounds for variable 0.
    // 0 without a function.
    virtual int setDefaults();

protected:
    DrawAssistant* debugView;
    double xmin = -1.0;
    double xmax = 1.0;
};
