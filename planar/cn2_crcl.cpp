// planar/cn2_crcl.cpp
#include "planar/cn2_crcl.h"

#include "network/CNManager.h"
#include "network/transfer/CSTO2_circle.h"
#include "network/graph/cn_arg.h"
#include "network/graph/cn_constr.h"
#include "network/plans/ev_base.h"
#include "planar/EvChoice.h"
#include "planar/cn2_kinds.h"
#include "planar/cn2_pt.h"
#include "planar/cn2_support.h"

// Represents a circle through two parts, a mid point and a radius argument, and keeps a transfer
// object in step with them. Both constructors hand a centre and radius to makeParts, which ties
// the parts in at index 0 and 1. The circle stores no coordinates of its own, so its readers and
// setters work through those parts. commitValue first lets the parts commit, then compares the
// result with the transfer object and writes it if it differs. A circle built from a circle_obj
// has no transfer object, and its commit ends with the parts.
cn2_crcl::cn2_crcl(CSTO2_circle* transfer, CNManager* manager, const char* name, cn2_pt* midPoint,
                   cn_arg* radius)
    : cn_object(3, 0, manager, name), transfer_(transfer)
{
    double x = 0.0;
    double y = 0.0;
    double r = 0.0;
    if (transfer != nullptr)
        transfer->getCenterRadius(x, y, r);
    makeParts(x, y, r, midPoint, radius);
}

cn2_crcl::cn2_crcl(const circle_obj& circle, CNManager* manager, const char* name)
    : cn_object(3, 0, manager, name)
{
    makeParts(circle.centre.x, circle.centre.y, circle.radius, nullptr, nullptr);
}

cn2_crcl::~cn2_crcl() = default;

void cn2_crcl::makeParts(double x, double y, double r, cn2_pt* midPoint, cn_arg* radius)
{
    setKind(cnKindCn2Crcl);
    setState(6);
    CNManager* manager = getManager();
    if (manager != nullptr)
        manager->registerElem(this);
    // A part passed in is used as it stands and x, y are ignored for it. It is not recorded in
    // madeMid_, so killYourSelf does not release it as one of the circle's own; the radius below
    // follows the same rule.
    if (midPoint == nullptr) {
        midPoint = new cn2_pt(x, y, manager, cn2_format("%s.MP", getName()).c_str());
        madeMid_ = midPoint;
    }
    if (radius == nullptr) {
        radius = new cn_arg(r, manager, cn2_format("%s.R", getName()).c_str());
        madeRadius_ = radius;
    }
    // midPoint(), radius() and subElementName() rely on these indices, 0 for the mid point and 1
    // for the radius, so a change here must be made there too.
    new cn_isSub(midPoint, this, 0, manager);
    new cn_isSub(radius, this, 1, manager);
    // The part constraint took the radius's DOF as its equation; the circle carries it from now.
    radius->addDof(-radius->dofCount(), -radius->fixedDofCount());
    if (manager != nullptr)
        manager->notifyChangeOfDOF(radius);
}

int cn2_crcl::killYourSelf(int sameObj)
{
    if (!startKill() && sameObj != kForcedKill)
        return 0;
    // The created parts are gathered before the base kill, while the member pointers can still be
    // read. After it only the locals later and result are used, so nothing touches this object
    // again.
    const std::vector<cn_element*> later = cn2_releaseCreatedParts(this, {&madeMid_, &madeRadius_});
    const int result = cn_object::killYourSelf(kForcedKill);
    cn2_killParts(later);
    return result;
}

bool cn2_crcl::getPosition(double& x, double& y) const
{
    const cn2_pt* mid = midPoint();
    return mid != nullptr ? mid->getPosition(x, y) : false;
}

const char* cn2_crcl::className() const { return "cn2_crcl"; }

int cn2_crcl::valueText(int which, char* buffer, int length) const
{
    std::string midText;
    std::string radiusText;
    char text[400];
    if (const cn2_pt* mid = midPoint()) {
        mid->valueText(which, text, int(sizeof text));
        midText = text;
    }
    if (const cn_arg* r = radius()) {
        r->valueText(which, text, int(sizeof text));
        radiusText = text;
    }
    // A missing part leaves its text empty but the separator stays, so a circle without a mid
    // point gives " / " followed by the radius text.
    return cn2_copyText(cn2_format("%s / %s", midText.c_str(), radiusText.c_str()), buffer, length);
}

const char* cn2_crcl::subElementName(int index) const
{
    switch (static_cast<unsigned short>(index)) {
    case 0: return "MP";
    case 1: return "R";
    default: return nullptr;
    }
}

CSTransfObj* cn2_crcl::getTransferObject() const { return transfer_; }

cn_object* cn2_crcl::duplicate()
{
    // The copy gets new parts and no transfer object, so committing it cannot overwrite the values
    // of the original's.
    return new cn2_crcl(getCircle(), getManager(), groupName(this));
}

int cn2_crcl::initArg(double a, double b, double c)
{
    // A refusal by the step returns before either part is touched, so the parts keep their old
    // start values.
    if (ev_base* step = findConstructor(false))
        if (!step->init_arg(a, b, c))
            return 0;
    if (cn2_pt* mid = midPoint())
        mid->initArg(a, b, c);
    // The radius has one value, so c fills all three places: (1, 2, 5) reaches the mid point
    // unchanged and the radius as (5, 5, 5).
    if (cn_arg* r = radius())
        r->initArg(c, c, c);
    return 1;
}

ev_base* cn2_crcl::makeConstructor(cn_list& readyList, cn_list& doneList, int guesses)
{
    ev_base* step = chooseEvalCl(this, readyList, doneList, guesses);
    setConstructor(step);
    return step;
}

void cn2_crcl::ev_init()
{
    if (cn2_pt* mid = midPoint())
        mid->ev_init();
    if (cn_arg* r = radius())
        r->ev_init();
}

int cn2_crcl::commitValue()
{
    // The parts must commit first, because getCircle below reads committed values.
    int result = cn_object::commitValue();
    if (transfer_ == nullptr)
        return result;
    const circle_obj c = getCircle();
    double x = 0.0;
    double y = 0.0;
    double r = 0.0;
    transfer_->getCenterRadius(x, y, r);
    if (c.centre.x != x || c.centre.y != y || c.radius != r) {   // exact: "unchanged", not "close"
        transfer_->setCenterRadius(c.centre.x, c.centre.y, c.radius, CSTO_writeSolved);
        // Only a result of 1 is lowered to 0; another result from the base commit is passed on
        // even when the circle was written.
        if (result == 1)
            result = 0;
    }
    return result;
}

circle_obj cn2_crcl::getEvalCircle() const
{
    circle_obj c;
    const cn2_pt* mid = midPoint();
    const cn_arg* r = radius();
    // A missing mid point is replaced by a default point and a missing radius by 0, so callers get
    // a circle even while parts are being removed.
    c.setFrom(mid != nullptr ? mid->getEvalPoint() : point_obj(), r != nullptr ? r->getEvalValue() : 0.0);
    return c;
}

circle_obj cn2_crcl::getCircle() const
{
    circle_obj c;
    const cn2_pt* mid = midPoint();
    const cn_arg* r = radius();
    c.setFrom(mid != nullptr ? mid->getPoint() : point_obj(), r != nullptr ? r->getValue() : 0.0);
    return c;
}

void cn2_crcl::setFromTransfer(const CSTO2_circle& transfer, int which)
{
    double x = 0.0;
    double y = 0.0;
    double r = 0.0;
    transfer.getCenterRadius(x, y, r);
    if (cn2_pt* mid = midPoint())
        mid->setPoint(point_obj(x, y, 0.0), which);
    if (cn_arg* rad = radius())
        rad->setValue(r, which);
}

cn2_pt* cn2_crcl::midPoint() const
{
    cn_element* part = partAt(0);
    // The kind is checked before the cast because partAt returns a plain cn_element; a part of
    // another kind gives null, as an empty place does.
    return (part != nullptr && part->getKind() == cnKindCn2Pt) ? static_cast<cn2_pt*>(part) : nullptr;
}

cn_arg* cn2_crcl::radius() const { return argPartOf(this, 1); }
