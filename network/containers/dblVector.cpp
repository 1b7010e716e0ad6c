// network/containers/dblVector.cpp
#include "network/containers/dblVector.h"

#include "network/containers/fatalErrors.h"

#include <cmath>

namespace {

// A fresh array of n doubles; zeroed so that a read before the first write is at least repeatable.
double* newArray(int n)
{
    return n > 0 ? allocItems<double>(unsigned(n)) : nullptr;
}

}  // namespace

dblVector::dblVector(int n) : data(newArray(n)), count(n > 0 ? n : 0) {}

dblVector::~dblVector()
{
    delete[] data;
}

void dblVector::resize(int n)
{
    if (n < 0)
        n = 0;
    if (n == count)
        return;
    delete[] data;
    data = newArray(n);
    count = n;
}

void dblVector::fill(double v)
{
    for (int i = 0; i < count; ++i)
        data[i] = v;
}

void dblVector::assign(const dblVector& other)
{
    if (&other == this)
        return;
    resize(other.count);
    for (int i = 0; i < count; ++i)
        data[i] = other.data[i];
}

double dblVector::sumAbs() const
{
    double sum = 0.0;
    for (int i = 0; i < count; ++i)
        sum += std::fabs(data[i]);
    return sum;
}

double dblVector::maxAbs() const
{
    // A NaN element makes the maximum NaN, so no comparison against a tolerance can pass it.
    double largest = 0.0;
    for (int i = 0; i < count; ++i) {
        double a = std::fabs(data[i]);
        if (std::isnan(a))
            return a;
        if (a > largest)
            largest = a;
    }
    return largest;
}
