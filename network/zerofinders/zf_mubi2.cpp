// network/zerofinders/zf_mubi2.cpp
#include "network/zerofinders/zf_mubi2.h"

#include "network/cnContext.h"
#include "network/containers/fatalErrors.h"
#include "network/zerofinders/yCalculatorN.h"
#include "network/zerofinders/zeroFinderTolerances.h"

#include <cmath>
#include <cstdio>
#include <memory>

namespace {

// Every result changes sign between the two corners: f_i >= 0 on one, f_i < 0 on the other.
bool signsDifferEverywhere(const zf_boxCorner& a, const zf_boxCorner& b, int n)
{
    // A corner whose evaluation failed has no usable f, so a box with one counts as showing no
    // sign change.
    if (!a.ok || !b.ok)
        return false;
    for (int i = 0; i < n; ++i)
        if ((a.f[i] >= 0.0) == (b.f[i] >= 0.0))
            return false;
    return true;
}

// A copy of corner's position with x_axis moved to middle, not yet evaluated.
zf_boxCorner* movedCorner(const zf_boxCorner& corner, int n, int axis, double middle)
{
    zf_boxCorner* moved = checkAlloc(new (std::nothrow) zf_boxCorner(n));
    // The copy keeps ok = false until evaluateCorner() runs on it, so priority() and
    // findZeroCorner() would pass it over.
    moved->x.assign(corner.x);
    moved->x[axis] = middle;
    return moved;
}

}  // namespace

// Nothing is evaluated here. Both corners must have been through evaluateCorner() before
// priority() or findZeroCorner() can judge the box.
zf_areaBox2::zf_areaBox2(yCalculatorN* function_, int axis_, zf_boxCorner* corner0_,
                         zf_boxCorner* corner1_)
    : axis(axis_),
      function(function_),
      n(function_ != nullptr ? function_->numVariables() : 0),
      corner0(corner0_),
      corner1(corner1_)
{
}

// The recursion frees the whole tree below this box. A child shares one corner with its parent
// without owning it, so no corner is deleted twice.
zf_areaBox2::~zf_areaBox2()
{
    delete child1;
    delete child2;
    if (ownsCorner0)
        delete corner0;
    if (ownsCorner1)
        delete corner1;
}

// Counts only for this box. The steps counter of the search is separate, and evaluate() raises it
// itself.
void zf_areaBox2::evaluateCorner(zf_boxCorner* corner)
{
    corner->ok = function->compute_errors(corner->x, corner->f);
    ++evaluations;
}

double zf_areaBox2::priority()
{
    // A negative volume means not yet computed. Each split halves it: for n = 2 the root has 2 * 2
    // = 4 and its children have 2 each.
    if (volume < 0.0) {
        volume = 1.0;
        for (int i = 0; i < n; ++i)
            volume *= std::fabs(corner0->x[i] - corner1->x[i]);
    }
    double smallest = kBoxUnknownResidual;
    bool any = false;
    // With volume 4 and residual sums 4 and 9 the priority is 4 / sqrt(4) = 2. The any flag lets
    // the first defined sum replace the placeholder even when that sum is larger.
    for (const zf_boxCorner* corner : {corner0, corner1}) {
        if (!corner->ok)
            continue;
        double sum = corner->f.sumAbs();
        if (!any || sum < smallest)
            smallest = sum;
        any = true;
    }
    // A zero residual gives an infinite priority: such a box is taken next, which is right.
    return volume / std::sqrt(std::fabs(smallest));
}

// For a child only the new corner can pass: the shared one was already tested in its parent, where
// a hit ended the search.
zf_boxCorner* zf_areaBox2::findZeroCorner()
{
    for (zf_boxCorner* corner : {corner0, corner1}) {
        if (corner->ok && corner->f.maxAbs() <= kBoxZeroTolerance) {
            zeroCorner = corner;
            return corner;
        }
    }
    return nullptr;
}

// The flag carries what split() saw on the two new corners, which this box's own pair of corners
// cannot show.
bool zf_areaBox2::hasSignChangeEverywhere() const
{
    return signChangeEverywhere || signsDifferEverywhere(*corner0, *corner1, n);
}

// For n = 2 the root runs from (-1, -1) to (1, 1). Splitting axis 0 at 0 makes the corners (0, 1)
// and (0, -1), so child1 spans (-1, -1) to (0, 1) and child2 spans (0, -1) to (1, 1).
void zf_areaBox2::split()
{
    if (child1 != nullptr) {
        std::fputs("Error: smpl1 != 0.\n", stdout);
        fatalExit(1);
    }
    if (child2 != nullptr) {
        std::fputs("Error: smp21 != 0.\n", stdout);
        fatalExit(1);
    }
    // The axes take turns: with n = 3 the order down the tree is 0, 1, 2, 0.
    const int nextAxis = n > 0 ? (axis + 1) % n : 0;
    const double middle = (corner0->x[axis] + corner1->x[axis]) / 2.0;

    zf_boxCorner* highOfLow = movedCorner(*corner1, n, axis, middle);
    zf_boxCorner* lowOfHigh = movedCorner(*corner0, n, axis, middle);
    child1 = checkAlloc(new (std::nothrow) zf_areaBox2(function, nextAxis, corner0, highOfLow));
    // Each child owns just the corner made for it; the other one stays with this box or one of its
    // ancestors.
    child1->ownsCorner1 = true;
    child2 = checkAlloc(new (std::nothrow) zf_areaBox2(function, nextAxis, lowOfHigh, corner1));
    child2->ownsCorner0 = true;
    // The children hold these corners by pointer and see the results at once. Both evaluations
    // must be done before the caller tests or files the children.
    evaluateCorner(highOfLow);
    evaluateCorner(lowOfHigh);

    // The new corners lie on the face that both children share, opposite each other along the
    // remaining axes. A sign change between them therefore speaks for both halves.
    if (signsDifferEverywhere(*highOfLow, *lowOfHigh, n))
        child1->signChangeEverywhere = child2->signChangeEverywhere = true;
}

zf_mubi2::zf_mubi2(cnContext* context_, yCalculatorN* function_)
    : multiVarZeroFinder(context_, function_)
{
    // Inside a constructor this call reaches zf_mubi2's own override, which sets n and the budget.
    setFunction(function_);
}

void zf_mubi2::setFunction(yCalculatorN* f)
{
    multiVarZeroFinder::setFunction(f);
    n = f != nullptr ? f->numVariables() : 0;
    // Evaluations allowed by dimension; fixed values, tuned on the plans they serve.
    if (n <= 0)
        budget = 1;
    else if (n == 1)
        budget = 100;
    else if (n == 2)
        budget = 2000;
    else if (n == 3)
        budget = 900;
    else if (n == 4)
        budget = 1500;
    else
        budget = 3000;
    steps = 0;
}

// The number keeps keys apart: without it two boxes of equal priority would share one slot and one
// would drop out of the search.
void zf_mubi2::enter(zf_boxMap& signChangeMap, zf_boxMap& otherMap, zf_areaBox2* box, int number)
{
    double priority = box->priority();
    if (std::isnan(priority))
        priority = 0.0;   // a NaN key cannot be stored; keep the box, last in line
    zf_boxMap& map = box->hasSignChangeEverywhere() ? signChangeMap : otherMap;
    *map.findOrInsert(zf_boxKey{priority, number}) = box;
}

zf_areaBox2* zf_mubi2::takeBest(zf_boxMap& signChangeMap, zf_boxMap& otherMap)
{
    // A box with a sign change goes first whatever its priority: 0.1 in that map beats 50 in the
    // other.
    zf_boxMap& map = signChangeMap.count() > 0 ? signChangeMap : otherMap;
    zf_boxKey best{};
    // Each round takes one box out and files two, so a search that goes on always has an entry
    // here.
    if (!map.first(best)) {
        std::fputs("Error: some key not found (A)\n", stdout);
        fatalExit(1);
    }
    zf_areaBox2* box = nullptr;
    map.remove(best, box);
    return box;
}

int zf_mubi2::evaluate()
{
    if (function == nullptr) {
        std::fputs("ERROR: zf_mubi2::evaluate() has no plan!\n", stderr);
        return 0;
    }
    if (!function->resetHeads())
        return 0;
    steps = 0;
    if (context != nullptr && context->DBG_V_ZF_FUNC_BEF)
        function->plot(context);

    zf_boxMap signChangeMap(kBoxMapBlockNodes, kBoxMapBlockNodes);
    zf_boxMap otherMap(kBoxMapBlockNodes, kBoxMapBlockNodes);

    // The root spans [-1, 1]^n; it owns both its corners, every other box one of its own.
    zf_boxCorner* low = checkAlloc(new (std::nothrow) zf_boxCorner(n));
    zf_boxCorner* high = checkAlloc(new (std::nothrow) zf_boxCorner(n));
    low->x.fill(-1.0);
    high->x.fill(1.0);
    // Every box and corner of the search hangs below root, so each return frees them all, and
    // report() has finished with its corner by then.
    std::unique_ptr<zf_areaBox2> root(checkAlloc(new (std::nothrow) zf_areaBox2(function, 0, low, high)));
    root->ownsCorner0 = root->ownsCorner1 = true;
    root->evaluateCorner(low);
    root->evaluateCorner(high);
    steps += 2;

    zf_boxCorner* zero = root->findZeroCorner();
    if (zero != nullptr)
        return report(zero);
    enter(signChangeMap, otherMap, root.get(), 0);

    // The budget is checked after each split, so even the smallest budget splits once.
    int number = 1;
    // The root costs 2 evaluations and each split 2 more, so a budget of 100 allows 49 splits.
    do {
        zf_areaBox2* box = takeBest(signChangeMap, otherMap);
        box->split();
        steps += 2;
        if ((zero = box->child1->findZeroCorner()) != nullptr)
            return report(zero);
        enter(signChangeMap, otherMap, box->child1, number);
        if ((zero = box->child2->findZeroCorner()) != nullptr)
            return report(zero);
        // The root has number 0, the first split files 1 and 2, the second 3 and 4, so no number
        // repeats within a search.
        enter(signChangeMap, otherMap, box->child2, number + 1);
        number += 2;
    } while (unsigned(steps) < budget);
    return 0;
}

// Other corners may have been evaluated after the zero, as when child1 holds it and child2's
// corner came later. Evaluating it again brings the function back to the zero; if that fails, the
// answer is 0.
int zf_mubi2::report(zf_boxCorner* zero)
{
    int found = function->compute_errors(zero->x, zero->f) ? 1 : 0;
    if (context != nullptr && (context->DBG_P_ZF_FOUND || context->DBG_P_ZF_TAKE)) {
        std::fputs("zero at: ", stdout);
        for (int i = 0; i < zero->x.size(); ++i)
            std::printf("%lf ", zero->x[i]);
        std::fputs("  is:", stdout);
        for (int i = 0; i < zero->f.size(); ++i)
            std::printf("%lf ", zero->f[i]);
        std::fputs("\n", stdout);
    }
    // The repeated evaluation above is not included in steps.
    if (context != nullptr && context->DBG_P_ZF_STEPS_NEEDED)
        std::printf("steps needed: %ld \n", long(steps));
    return found;
}
