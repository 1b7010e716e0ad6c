// planar/CNCycleInfo.cpp
#include "planar/CNCycleInfo.h"

#include <algorithm>

// Keeps the path of a walk through constraints and tightens a lower and an upper bound that live
// in the caller's variables. The base enter and its distance override both push the object even
// when they answer stop, so leave has to follow either answer or the path goes wrong. The distance
// walk gathers lengths along the way and turns them into bounds on reaching the end object. A
// bound moves only inward or from unset to set, and each move is remembered for changed.
CNCycleInfo::CNCycleInfo(short capacity, cn_object* end, double* lower, bool* lowerSet,
                         double* upper, bool* upperSet)
    : capacity_(capacity), end_(end), lower_(lower), upper_(upper), lowerSet_(lowerSet),
      upperSet_(upperSet)
{
    path_.reserve(size_t(capacity > 0 ? capacity : 0));
}

CNCycleInfo::~CNCycleInfo() = default;

bool CNCycleInfo::onPath(const cn_object* object) const
{
    return std::find(path_.begin(), path_.end(), object) != path_.end();
}

int CNCycleInfo::enter(cn_object* object)
{
    const bool seen = onPath(object);
    push(object);
    return (seen || object == end_ || pathCount() >= capacity_) ? 1 : 0;
}

int CNCycleInfo::leave(cn_object*)
{
    if (path_.empty())
        return 0;
    path_.pop_back();
    return 1;
}

void CNCycleInfo::addLength(double) {}

cn_object* CNCycleInfo::previous() const { return path_.empty() ? nullptr : path_.back(); }
double CNCycleInfo::lower() const { return *lower_; }
double CNCycleInfo::upper() const { return *upper_; }

int CNCycleInfo::raiseLower(double x)
{
    // An unset bound takes x whatever its variable held. A set one moves only for a strictly
    // tighter x, so an equal value is not reported as a change.
    if (*lowerSet_ && x <= *lower_)
        return 0;
    *lower_ = x;
    *lowerSet_ = true;
    lowerChanged_ = true;
    return 1;
}

int CNCycleInfo::lowerUpper(double x)
{
    if (*upperSet_ && x >= *upper_)
        return 0;
    *upper_ = x;
    *upperSet_ = true;
    upperChanged_ = true;
    return 1;
}

bool CNCycleInfo::changed() const { return lowerChanged_ || upperChanged_; }
bool CNCycleInfo::wantsUsers() const { return true; }

void CNCycleInfo::saveLengths(double& largest, double& sum) const
{
    largest = 0.0;
    sum = 0.0;
}

void CNCycleInfo::restoreLengths(double, double) {}

// ---- CNDstCycleInfo ------------------------------------------------------------------------

CNDstCycleInfo::CNDstCycleInfo(double* lower, bool* lowerSet, double* upper, bool* upperSet,
                               cn_object* end)
    : CNCycleInfo(3, end, lower, lowerSet, upper, upperSet)
{
    // A distance is never negative.
    if (!*lowerSet || *lower < 0.0) {
        *lower = 0.0;
        *lowerSet = true;
        setLowerChanged();
    }
}

// With the longest length L and the others summing to S, the end lies between L - S and L + S
// from the start.
int CNDstCycleInfo::enter(cn_object* object)
{
    if (object != endObject())
        return CNCycleInfo::enter(object);
    raiseLower(largest_ - sum_);
    lowerUpper(largest_ + sum_);
    push(object);
    return 1;
}

void CNDstCycleInfo::addLength(double x)
{
    // Lengths 2 then 5: the 2 becomes the longest, then the 5 displaces it into the sum, leaving 5
    // and 2, so the end lies between 3 and 7.
    if (x > largest_) {
        sum_ += largest_;
        largest_ = x;
    } else {
        sum_ += x;
    }
}

void CNDstCycleInfo::saveLengths(double& largest, double& sum) const
{
    largest = largest_;
    sum = sum_;
}

void CNDstCycleInfo::restoreLengths(double largest, double sum)
{
    largest_ = largest;
    sum_ = sum;
}
