// network/zerofinders/uniVarZeroFinder.cpp
#include "network/zerofinders/uniVarZeroFinder.h"

#include "network/zerofinders/yCalculatorN.h"
#include "network/zerofinders/zeroFinderTolerances.h"

// Supplies the fallbacks of a one-variable search: evaluate runs through findBest to findFirst, so
// a derived class needs just sampleAt and findFirst for a working search.
uniVarZeroFinder::uniVarZeroFinder(cnContext* context_, DrawAssistant* debugView_,
                                   yCalculatorN* function_)
    : multiVarZeroFinder(context_, function_), debugView(debugView_)
{
    // Constructors do not dispatch virtually: this is the range setup of this class.
    uniVarZeroFinder::setDefaults();
}

int uniVarZeroFinder::evaluate()
{
    double x = 0.0;
    return findBest(&x);
}

int uniVarZeroFinder::testAt(double x, int record)
{
    int valid = 0;
    double y = 0.0;
    return sampleAt(x, &valid, &y, record);
}

int uniVarZeroFinder::findNext(double*, int)
{
    return 0;
}

int uniVarZeroFinder::findBest(double* x)
{
    return findFirst(x);
}

int uniVarZeroFinder::nthBest(int, double* x)
{
    return findFirst(x);
}

// Leaves the vector as it came, without clearing it.
int uniVarZeroFinder::collectZeros(std::vector<double>&)
{
    return 0;
}

// Overwrites tolerances set earlier through setEpsZeroY and setEpsX; the budget stays as it was.
int uniVarZeroFinder::setDefaults()
{
    xmin = -1.0;
    xmax = 1.0;
    epsZeroY = zf::kDefaultEpsZeroY;
    epsX = zf::kDefaultEpsX;
    bigValue = zf::kDefaultBigValue;
    if (function == nullptr)
        return 0;
    // The results are ignored: where yCalculatorN's own versions answer false, the -1 and 1
    // assigned above stay in force.
    function->getLowerBound(&xmin, 0);
    function->getUpperBound(&xmax, 0);
    return 1;
}
