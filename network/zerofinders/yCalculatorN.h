// network/zerofinders/yCalculatorN.h
//
// yCalculatorN: a numeric function y = f(x) of n variables with m results, as the zero finders
// see a sub-plan of an iterative plan step (unknowns in [-1, 1], 0 = the current position; results
// = measured residuals). It is also the drawing layer's DA_yCalculator, so a one-variable function
// plots directly, and it carries the debug outputs: a curve, a surface for the 3-D viewer and
// the function file.
//
// Before editing: derived plan steps override these operations by exact signature; keep the
// order of the virtual operations. A call of calcY / compute_errors leaves the network in the
// state of that evaluation; false means f is undefined at x.
#pragma once

#include "drawing/DrawAssistant.h"
#include "network/containers/dblVector.h"

#include <string>

class cnContext;

class yCalculatorN : public DA_yCalculator {
public:
    yCalculatorN() = default;
    ~yCalculatorN() override = default;

    // Only for n = 1: f at x, the first result into *y; false when n != 1 or f is undefined.
    bool calcY(double x, double* y) override;
    virtual int dimension();                         // numVariables()
    virtual yCalculatorN* innerFunction();           // the first nested function; null here
    virtual int plotDimension();                     // numVariables(); nesting depth for nested steps
    virtual int getTag();                            // tag (0; nothing changes it)
    // Only for n = 2: f at (x1, x2), the first two results into *y1, *y2; false otherwise.
    virtual bool calcY2(double x1, double x2, double* y1, double* y2);
    // Sets the unknowns to x, evaluates, stores the results in y (sized by the caller);
    // false when f is undefined at x.
    virtual bool compute_errors(const dblVector& x, dblVector& y) = 0;
    virtual double getSampleStep();                  // relative first growth step: 0.001
    virtual void setInnerEpsZeroY(double eps);       // nothing here
    // Bounds of a variable; true replaces the default bound (-1 lower, 1 upper). False here.
    virtual bool getLowerBound(double* bound, int variable);
    virtual bool getLowerBoundAlt(double* bound, int variable);
    virtual bool getUpperBound(double* bound, int variable);
    virtual bool getUpperBoundAlt(double* bound, int variable);
    virtual bool resetHeads() = 0;                   // prepares the guess steps for a new search
    virtual int numVariables() = 0;
    virtual double residual() = 0;                   // size of the current results
    // Debug plots; a null context draws nothing. plot dispatches on plotDimension (1 or 2).
    virtual void plot(cnContext* context);
    virtual void plot1D(cnContext* context);         // curve in debug window plotDimension()
    virtual void plot2D(cnContext* context);         // 51 x 51 surface to the 3-D viewer, id 77
    virtual void notify(int what);                   // nothing here
    virtual void showSample();                       // nothing here
    // Writes the function file "test.fnc" with `samples` equally spaced samples over [-1, 1].
    virtual void dumpFunction(unsigned samples);
    virtual double guessValue(int variable) = 0;     // current value of a variable
    virtual double resultValue(int result) = 0;      // current value of a result
    // Whether x lies where the part of f that ends between x and beyond has its two solutions
    // meet (a touching position): f there is the end of its domain itself. False here.
    virtual bool foldsAt(double x, double beyond);

protected:
    // The function file format, shared by every function that dumps itself: the first line is
    // nameText, the local time and "COMMENT"; commentBody follows (may be empty). Samples go
    // through calcY; undefined runs are collected in the scratch file "dirty.tmp". Both are written
    // whole (FileReplacement). False, with an ERROR: line, when a file cannot be opened or written
    // (the function file then stays as it was).
    bool writeFunctionFile(const char* fileName, const char* nameText, const std::string& commentBody,
                           unsigned samples);

    int tag = 0;
};

// User text (element or step names) made safe for a debug file name or a blank-separated dump
// line: every character outside [A-Za-z0-9_.-] becomes '_', and the text is cut to maxChars.
std::string safeDebugName(const std::string& name, size_t maxChars);
// A file name for a debug dump built from user text: prefix, safeDebugName(name,
// kDebugFileNameMaxChars), suffix, so a name cannot point a write into another directory or past
// the file-name limit.
std::string debugFileName(const char* prefix, const std::string& name, const char* suffix);
