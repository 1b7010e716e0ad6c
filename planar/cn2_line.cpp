// planar/cn2_line.cpp
#include "planar/cn2_line.h"

#include "network/CNManager.h"
#include "network/transfer/CSTO2_line.h"
#include "network/graph/cn_constr.h"
#include "network/plans/ev_base.h"
#include "planar/EvChoice.h"
#include "planar/cn2_dir.h"
#include "planar/cn2_kinds.h"
#include "planar/cn2_support.h"

#include <cmath>

namespace {

// Builds the base-and-direction form used by cn2_line from a transfer line, with the foot point as
// base and the angle as direction. commitValue goes the other way and reduces base and direction
// to a distance and an angle.
line_obj lineOfTransfer(const CSTO2_line& transfer)
{
    double x = 0.0;
    double y = 0.0;
    transfer.getFootPoint(x, y);
    line_obj l;
    l.setFromAngle(point_obj(x, y, 0.0), transfer.getAngle());
    return l;
}

}  // namespace

cn2_line::cn2_line(const line_obj& line, CNManager* manager, const char* name)
    : cn_object(2, 0, manager, name)
{
    makeParts(line);
}

// The last argument is accepted but not used. Without a transfer object the line starts as a
// default line_obj, and commitValue then has nothing to write to.
cn2_line::cn2_line(CSTO2_line* transfer, CNManager* manager, const char* name, cn_arg*)
    : cn_object(2, 0, manager, name), transfer_(transfer)
{
    makeParts(transfer != nullptr ? lineOfTransfer(*transfer) : line_obj());
}

cn2_line::~cn2_line() = default;

void cn2_line::makeParts(const line_obj& line)
{
    setKind(cnKindCn2Line);
    setState(6);
    // Both bases start equal, so evaluation and committed readings agree before the first
    // calculation.
    base_ = line.base;
    evalBase_ = line.base;
    CNManager* manager = getManager();
    if (manager != nullptr)
        manager->registerElem(this);
    cn2_dir* dir = new cn2_dir(line.dir, manager, cn2_format("%s.D", getName()).c_str());
    madeDir_ = dir;
    // Index 0 is where direction() and subElementName() expect this part. The base is a plain
    // member, so the direction is the only part the line creates.
    new cn_isSub(dir, this, 0, manager);
}

int cn2_line::killYourSelf(int sameObj)
{
    if (!startKill() && sameObj != kForcedKill)
        return 0;
    // The direction is gathered while madeDir_ can still be read, and killed only after the line
    // itself has gone through the base kill.
    const std::vector<cn_element*> later = cn2_releaseCreatedParts(this, {&madeDir_});
    const int result = cn_object::killYourSelf(kForcedKill);
    cn2_killParts(later);
    return result;
}

bool cn2_line::getPosition(double& x, double& y) const
{
    x = base_.x;
    y = base_.y;
    return true;
}

const char* cn2_line::className() const { return "cn2_line"; }

int cn2_line::valueText(int which, char* buffer, int length) const
{
    const point_obj& base = which != 0 ? base_ : evalBase_;
    std::string dirText;
    if (const cn2_dir* dir = direction()) {
        char text[200];
        dir->valueText(which, text, int(sizeof text));
        dirText = text;
    }
    return cn2_copyText(cn2_format("(%7.5lf, %7.5lf) / %s", base.x, base.y, dirText.c_str()), buffer,
                        length);
}

int cn2_line::setValues(const double* position, const double*)
{
    // Only the evaluation base is set, from the first two numbers; it becomes the line's position
    // at commitValue. A null position changes nothing and still returns 1.
    if (position != nullptr)
        evalBase_ = point_obj(position[0], position[1]);
    return 1;
}

const char* cn2_line::subElementName(int index) const
{
    return static_cast<unsigned short>(index) == 0 ? "D" : nullptr;
}

CSTransfObj* cn2_line::getTransferObject() const { return transfer_; }
int cn2_line::isScalar() const { return 1; }

int cn2_line::takeValueFrom(cn_object* other)
{
    if (other == nullptr || other->getKind() != cnKindCn2Line)
        return 0;
    const cn2_line* l = static_cast<const cn2_line*>(other);
    // Bases may differ along one and the same line, so the distances from the origin are compared
    // instead of the points. A line without a determined part skips the check and takes the base
    // as it comes.
    if (hasDeterminedPart() && std::fabs(originDistance(1) - l->originDistance(1)) > kTakeValueMismatch)
        return 0;
    // Only the committed base is copied; the direction is a separate element and keeps its own
    // vector.
    base_ = l->base_;
    return 1;
}

cn_object* cn2_line::duplicate()
{
    // The copy is made from committed values and has no transfer object, so its commits do not
    // write to the original's.
    return new cn2_line(getLine(), getManager(), groupName(this));
}

int cn2_line::initArg(double a, double b, double c)
{
    if (ev_base* step = findConstructor(false))
        if (!step->init_arg(a, b, c))
            return 0;
    return 1;
}

ev_base* cn2_line::makeConstructor(cn_list& readyList, cn_list& doneList, int guesses)
{
    ev_base* step = chooseEvalLn(this, readyList, doneList, guesses);
    setConstructor(step);
    return step;
}

void cn2_line::ev_init()
{
    // The direction is reset together with the base, so the evaluation line starts out as the
    // committed one and not as a mix of both.
    if (cn2_dir* dir = direction())
        dir->ev_init();
    evalBase_ = base_;
}

int cn2_line::commitValue()
{
    notifyHidden();
    base_ = evalBase_;
    // This has to come before the distance is taken, because originDistance(1) needs the new
    // direction as well as the new base.
    cn_object::commitValue();   // the direction commits; its result says nothing of the line
    int result = 1;
    if (transfer_ != nullptr) {
        const double d = originDistance(1);
        const double a = direction() != nullptr ? direction()->getVector().angle() : 0.0;
        // Distance and angle are checked one by one, so an unchanged value is not written again.
        // If the distance goes from 2 to 2.5 at the same angle, only setDistance is called and the
        // result is 0.
        if (d != transfer_->getDistance()) {   // exact: "unchanged", not "close"
            transfer_->setDistance(d, CSTO_writeSolved);
            result = 0;
        }
        if (a != transfer_->getAngle()) {
            transfer_->setAngle(a, CSTO_writeSolved);
            result = 0;
        }
    }
    notifyShown();
    return result;
}

line_obj cn2_line::getEvalLine() const
{
    line_obj l;
    l.base = evalBase_;
    // Without a direction part the line keeps the default direction of line_obj.
    if (const cn2_dir* dir = direction())
        l.dir = dir->getEvalVector();
    return l;
}

line_obj cn2_line::getLine() const
{
    line_obj l;
    l.base = base_;
    if (const cn2_dir* dir = direction())
        l.dir = dir->getVector();
    return l;
}

void cn2_line::setLine(const line_obj& l, int both)
{
    // setVector stores a unit vector, so a longer l.dir is read back with length 1, while the base
    // is kept exactly as given.
    if (cn2_dir* dir = direction())
        dir->setVector(l.dir, both);
    evalBase_ = l.base;
    if (both)
        base_ = l.base;
}

void cn2_line::setFromTransfer(const CSTO2_line& transfer, int both)
{
    point_obj d;
    d.fromAngle(transfer.getAngle());
    if (cn2_dir* dir = direction())
        dir->setVector(d, both);
    double x = 0.0;
    double y = 0.0;
    transfer.getFootPoint(x, y);
    // The base becomes the foot point, whatever point on the line served as base before.
    evalBase_ = point_obj(x, y, 0.0);
    if (both)
        base_ = evalBase_;
}

double cn2_line::originDistance(int which) const
{
    // The value depends on the direction as well as the base: for base (0, 3) its size is 3 with
    // direction (1, 0) but 0 with direction (0, 1), where the line runs through the origin.
    return line(which).signedDistance(kZeroPoint);
}

cn2_dir* cn2_line::direction() const
{
    cn_element* part = partAt(0);
    // Null is returned for a missing part or one of another kind, which is why callers test the
    // result before using it.
    return (part != nullptr && part->getKind() == cnKindCn2Dir) ? static_cast<cn2_dir*>(part) : nullptr;
}
