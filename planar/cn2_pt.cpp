// planar/cn2_pt.cpp
#include "planar/cn2_pt.h"

#include "network/CNManager.h"
#include "network/transfer/CSTO2_point.h"
#include "network/graph/cn_arg.h"
#include "network/graph/cn_constr.h"
#include "network/plans/ev_base.h"
#include "planar/CNCycleInfo.h"
#include "planar/EvChoice.h"
#include "planar/cn2_kinds.h"
#include "planar/cn2_support.h"

// Builds, reads, solves and kills a planar point whose coordinates live entirely in two argument
// parts. The constructors all end in makeParts, which creates the arguments and ties them to the
// point; from then on values pass through part 0 and part 1, a missing part reading as 0.0 and
// being skipped on writing. makeConstructor picks the step that computes the point, initArg and
// ev_init prepare step and arguments, and commitValue settles the result and passes it to the
// transfer object when there is one.
cn2_pt::cn2_pt(double x, double y, CNManager* manager, const char* name)
    : cn_object(2, 0, manager, name)
{
    makeParts(x, y);
}

cn2_pt::cn2_pt(CSTO2_point* transfer, CNManager* manager, const char* name)
    : cn_object(2, 0, manager, name), transfer_(transfer)
{
    makeParts(transfer != nullptr ? transfer->getX() : 0.0, transfer != nullptr ? transfer->getY() : 0.0);
}

cn2_pt::cn2_pt(const cn2_pt* other, const char* name)
    : cn_object(2, 0, other != nullptr ? other->getManager() : nullptr, name)
{
    const point_obj p = other != nullptr ? other->getPoint() : point_obj();
    makeParts(p.x, p.y);
}

cn2_pt::~cn2_pt() = default;

// The manager is told of each coordinate's DOF before the part constraints count them.
void cn2_pt::makeParts(double x, double y)
{
    setKind(cnKindCn2Pt);
    setState(1);
    CNManager* manager = getManager();
    if (manager != nullptr)
        manager->registerElem(this);
    cn_arg* argX = new cn_arg(x, manager, cn2_format("%s.X", getName()).c_str());
    cn_arg* argY = new cn_arg(y, manager, cn2_format("%s.Y", getName()).c_str());
    madeX_ = argX;
    madeY_ = argY;
    for (cn_arg* arg : {argX, argY}) {
        arg->setState(4);
        if (manager != nullptr)
            manager->notifyChangeOfDOF(arg);
    }
    // X must be part 0 and Y part 1: xArg, yArg, yParam and subElementName all rely on these
    // indices.
    new cn_isSub(argX, this, 0, manager);
    new cn_isSub(argY, this, 1, manager);
}

int cn2_pt::killYourSelf(int sameObj)
{
    // A kill that startKill refuses ends here with 0, unless the caller passed kForcedKill, which
    // carries on regardless.
    if (!startKill() && sameObj != kForcedKill)
        return 0;
    // Arguments still attached are only collected here. They are killed after the point's own kill
    // below, so the point is not dismantled from under itself.
    const std::vector<cn_element*> later = cn2_releaseCreatedParts(this, {&madeX_, &madeY_});
    const int result = cn_object::killYourSelf(kForcedKill);
    cn2_killParts(later);
    return result;
}

bool cn2_pt::getPosition(double& x, double& y) const
{
    const point_obj p = getPoint();
    x = p.x;
    y = p.y;
    return true;
}

const char* cn2_pt::className() const { return "cn2_pt"; }

int cn2_pt::valueText(int which, char* buffer, int length) const
{
    const point_obj p = point(which);
    return cn2_copyText(cn2_format("(%7.5lf, %7.5lf)", p.x, p.y), buffer, length);
}

int cn2_pt::accept(CNCycleInfo* visitor)
{
    // When enter returns true the users are not walked, but leave is still called, so each enter
    // is paired with one leave.
    if (visitor->enter(this))
        return visitor->leave(this);
    if (visitor->wantsUsers()) {
        double largest = 0.0;
        double sum = 0.0;
        visitor->saveLengths(largest, sum);
        for (int i = 0; i < numUsers(); ++i) {
            if (cn_constr* user = userAt(i))
                user->accept(visitor);
            // Puts the saved lengths back after each user, so that what one branch added does not
            // count towards the next.
            visitor->restoreLengths(largest, sum);
        }
    }
    return visitor->leave(this);
}

int cn2_pt::setValues(const double* position, const double*)
{
    // A null position leaves the coordinates as they are and still reports 1; the direction has no
    // meaning for a point.
    if (position != nullptr)
        setPoint(point_obj(position[0], position[1]), 0);
    return 1;
}

const char* cn2_pt::subElementName(int index) const
{
    // The cast makes a negative index large, so -1 becomes 65535 and yields null.
    switch (static_cast<unsigned short>(index)) {
    case 0: return "X";
    case 1: return "Y";
    default: return nullptr;
    }
}

CSTransfObj* cn2_pt::getTransferObject() const { return transfer_; }

cn_object* cn2_pt::duplicate()
{
    const point_obj p = getPoint();
    return new cn2_pt(p.x, p.y, getManager(), groupName(this));
}

int cn2_pt::initArg(double a, double b, double c)
{
    // The step is asked first: if it refuses, neither argument has been touched yet.
    if (ev_base* step = findConstructor(false))
        if (!step->init_arg(a, b, c))
            return 0;
    // An argument has one value, so its coordinate fills all three places: (a, b, c) = (3, 5, 0)
    // sends 3, 3, 3 to x and 5, 5, 5 to y; c reaches only the step.
    if (cn_arg* x = xArg())
        x->initArg(a, a, a);
    if (cn_arg* y = yArg())
        y->initArg(b, b, b);
    return 1;
}

ev_base* cn2_pt::makeConstructor(cn_list& readyList, cn_list& doneList, int guesses)
{
    ev_base* step = chooseEvalPt(this, readyList, doneList, guesses);
    setConstructor(step);
    return step;
}

void cn2_pt::ev_init()
{
    if (cn_arg* x = xArg())
        x->ev_init();
    if (cn_arg* y = yArg())
        y->ev_init();
}

int cn2_pt::commitValue()
{
    // The base commit has to come first, because getPoint below reads the committed coordinates.
    int result = cn_object::commitValue();
    if (transfer_ == nullptr)
        return result;
    const point_obj p = getPoint();
    double x = 0.0;
    double y = 0.0;
    transfer_->getXY(x, y);
    if (p.x != x || p.y != y) {   // exact: "unchanged", not "close"
        transfer_->setXY(p.x, p.y, CSTO_writeSolved);
        // Only a plain 1 is turned into 0; any other result of the base commit is passed on
        // unchanged.
        if (result == 1)
            result = 0;
    }
    return result;
}

void cn2_pt::appendValues(std::vector<double>& values)
{
    const point_obj p = getEvalPoint();
    values.push_back(p.x);
    values.push_back(p.y);
}


void cn2_pt::setPoint(const point_obj& p, int which)
{
    if (cn_arg* x = xArg())
        x->setValue(p.x, which);
    if (cn_arg* y = yArg())
        y->setValue(p.y, which);
}

cn_arg* cn2_pt::yParam() const { return argPartOf(this, 1); }

void cn2_pt::setFromTransfer(const CSTO2_point& source, int flag)
{
    if (cn_arg* x = xArg())
        x->setValue(source.getX(), flag);
    if (cn_arg* y = yArg())
        y->setValue(source.getY(), flag);
}

namespace {

int partValue(const cn_arg* part, double* out, int which)
{
    if (part == nullptr || out == nullptr)
        return 0;
    *out = part->value(which);
    return 1;
}

}  // namespace

int cn2_pt::xValue(double* out, int which) const { return partValue(xArg(), out, which); }
int cn2_pt::yValue(double* out, int which) const { return partValue(yArg(), out, which); }
