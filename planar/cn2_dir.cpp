// planar/cn2_dir.cpp
#include "planar/cn2_dir.h"

#include "network/CNManager.h"
#include "network/graph/cn_constr.h"
#include "planar/EvChoice.h"
#include "planar/cn2_kinds.h"
#include "planar/cn2_support.h"

#include <cmath>

// Keeps a direction as two vectors, so that a running calculation can change one without
// disturbing the committed other. ev_init copies committed to evaluation, setVector stores new
// results, and commitValue copies back between a hidden and a shown notification. A direction has
// no place of its own and borrows the position of a line it belongs to. Identified directions can
// also exchange committed vectors directly.
cn2_dir::cn2_dir(const point_obj& vector, CNManager* manager, const char* name)
    : cn_object(1, 0, manager, name), vector_(vector), evalVector_(vector)
{
    setKind(cnKindCn2Dir);
    setState(2);
    if (manager != nullptr)
        manager->registerElem(this);
}

cn2_dir::~cn2_dir() = default;

bool cn2_dir::getPosition(double& x, double& y) const
{
    for (int i = 0; i < numUsers(); ++i) {
        const cn_constr* user = userAt(i);
        // Users that are not part constraints are skipped before the cast to cn_isSub, which is
        // valid only for that kind.
        if (user == nullptr || user->getKind() != cnKindIsSub)
            continue;
        const cn_object* whole = static_cast<const cn_isSub*>(user)->getWhole();
        if (whole != nullptr && whole->getKind() == cnKindCn2Line)
            return whole->getPosition(x, y);
    }
    return false;
}

const char* cn2_dir::className() const { return "cn2_dir"; }

int cn2_dir::valueText(int which, char* buffer, int length) const
{
    return cn2_copyText(cn2_format("%7.5lf Deg", vector(which).angleDeg()), buffer, length);
}

int cn2_dir::isOpposite(const cn_object* other, int which) const
{
    if (other == nullptr || other->getKind() != cnKindCn2Dir)
        return 0;
    const cn2_dir* d = static_cast<const cn2_dir*>(other);
    return vector(which).facesSameWay(d->vector(which)) ? 0 : 1;
}

int cn2_dir::isScalar() const { return 1; }

int cn2_dir::takeValueFrom(cn_object* other)
{
    if (other == nullptr || other->getKind() != cnKindCn2Dir)
        return 0;
    point_obj v = static_cast<const cn2_dir*>(other)->getVector();
    // The reversal comes before the comparison, so a marked direction is checked against the
    // vector it would really take: for (1, 0) in the other, that is (-1, 0).
    if (getMark())   // identified as the reverse of the other
        v = v.negated();
    if (hasDeterminedPart() && std::fabs(vector_.angleBetween(v)) > kTakeValueMismatch)
        return 0;
    // Only the committed vector changes here; the evaluation vector follows at the next ev_init.
    vector_ = v;
    return 1;
}

cn_object* cn2_dir::duplicate()
{
    return new cn2_dir(vector_, getManager(), groupName(this));
}

ev_base* cn2_dir::makeConstructor(cn_list& readyList, cn_list& doneList, int guesses)
{
    ev_base* step = chooseEvalDir(this, readyList, doneList, guesses);
    setConstructor(step);
    return step;
}

void cn2_dir::ev_init() { evalVector_ = vector_; }

int cn2_dir::commitValue()
{
    // The notifications enclose the change, so the first is sent while the old vector is still in
    // place and the second once the new one is.
    notifyHidden();
    vector_ = evalVector_;
    notifyShown();
    cn_object::commitValue();
    return 1;
}

void cn2_dir::setVector(const point_obj& v, int both)
{
    evalVector_ = v.unit();
    if (both)
        vector_ = evalVector_;
}
