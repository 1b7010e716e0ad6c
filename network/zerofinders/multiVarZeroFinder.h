// network/zerofinders/multiVarZeroFinder.h
//
// multiVarZeroFinder: the root of every zero finder. It holds the function searched (a
// yCalculatorN, not owned), the context whose switches steer the traces, the sample budget and
// the tolerances. Derived finders read the fields directly; setFunction is the only way a
// function is handed in, so that a finder can prepare its own state in the two hooks around it.
#pragma once

class cnContext;
class yCalculatorN;

class multiVarZeroFinder {
public:
    // Budget 200, epsZeroY 1e-7, epsX 0.1, bigValue 1e9. Neither pointer is owned; the function is
    // only stored (a derived constructor that needs the hooks calls setFunction itself).
    multiVarZeroFinder(cnContext* context, yCalculatorN* function);
    virtual ~multiVarZeroFinder() = default;

    virtual cnContext* getContext() { return context; }
    // Searches a zero; non-zero when one was found (the network then holds it).
    virtual int evaluate() = 0;
    virtual void beforeSetFunction() {}                    // called before the function changes
    virtual void afterSetFunction(yCalculatorN* f) { (void)f; }   // called after, with the new one
    // beforeSetFunction, function = f, afterSetFunction(f); null leaves every search failing.
    virtual void setFunction(yCalculatorN* f);
    virtual yCalculatorN* getFunction() { return function; }
    virtual unsigned getBudget() { return budget; }       // samples one search may take
    virtual void setBudget(unsigned n) { budget = n; }
    virtual void setEpsZeroY(double v) { epsZeroY = v; } // |y| at or below this is a zero
    virtual void setEpsX(double v) { epsX = v; }

protected:
    cnContext* context;        // switches and debug windows; not owned
    yCalculatorN* function;    // not owned; null makes every search fail
    int steps = 0;             // evaluations counter of the box finder; the others leave it alone
    unsigned budget = 200;
    double epsZeroY = 1e-7;
    double epsX = 0.1;
    double bigValue = 1e9;     // kept for the derived finders; no search consults it
};

inline multiVarZeroFinder::multiVarZeroFinder(cnContext* context_, yCalculatorN* function_)
    : context(context_), function(function_)
{
}

inline void multiVarZeroFinder::setFunction(yCalculatorN* f)
{
    beforeSetFunction();
    function = f;
    afterSetFunction(f);
}
