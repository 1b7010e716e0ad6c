// planar/cn2_dictEntry.cpp
#include "planar/cn2_dictEntry.h"

#include "network/graph/printableName.h"
#include "planar/normAngle.h"

#include <cstdio>

// ---- cn2_dictEntry ---------------------------------------------------------------------------

cn2_dictEntry::cn2_dictEntry(CSTransfObj* transfer) : transfer_(transfer) {}

int cn2_dictEntry::writeBack()
{
    return 0;
}

// Climbs to the entry without parent while adding up the link senses, then relinks only this
// entry; those passed on the way keep their links. With senses 1 and 1 on the path the sum is 2,
// so the stored sense becomes 0 and the counter stays as it was; with 1 and 0 it becomes 1 and the
// counter goes up by one.
cn2_dictEntry* cn2_dictEntry::findRep(int* senseCounter)
{
    int sum = 0;
    cn2_dictEntry* rep = this;
    while (rep->parent_ != nullptr) {
        sum += rep->sense_;
        rep = rep->parent_;
    }
    // An entry directly under the representative already holds the right sense, and a
    // representative has no link to shorten.
    if (parent_ != nullptr && parent_ != rep) {
        parent_ = rep;
        sense_ = sum % 2;
    }
    if (senseCounter != nullptr && sense_ == 1)
        ++*senseCounter;
    return rep;
}

CSTransfObj* cn2_dictEntry::repTransfer()
{
    return findRep(nullptr)->transfer_;
}

bool cn2_dictEntry::isFixed() const
{
    // An entry without a transfer object counts as free, so a merge may place it under another.
    return transfer_ != nullptr && transfer_->getStatus() != CSTO_free;
}

void cn2_dictEntry::joinUnder(cn2_dictEntry* rep, int sense)
{
    // The old parent link is overwritten. Called on an entry that is not a representative, this
    // would cut it off from its former class.
    parent_ = rep;
    sense_ = sense % 2;
}

int cn2_dictEntry::joinClasses(cn2_dictEntry* other, int sense)
{
    // The fixed entry has to stay on top because writeBack copies from the representative
    // downwards. The same sense serves both directions of joining, since running opposite is
    // mutual. With neither fixed, this entry goes under the other.
    if (!isFixed())
        joinUnder(other, sense);
    else
        other->joinUnder(this, sense);
    return 1;
}

// ---- cn2_paramDictEntry ----------------------------------------------------------------------

cn2_paramDictEntry::cn2_paramDictEntry(CSTO_param* transfer) : cn2_dictEntry(transfer) {}

CSTO_param* cn2_paramDictEntry::param() const
{
    // The cast holds because the constructor accepts only a CSTO_param; the point, line and circle
    // entries rely on the same rule.
    return static_cast<CSTO_param*>(transfer());
}

cn2_paramDictEntry* cn2_paramDictEntry::repEntry()
{
    // The cast relies on classes of one entry type, which merge ensures by taking only another
    // parameter entry.
    return static_cast<cn2_paramDictEntry*>(findRep(nullptr));
}

CSTO_param* cn2_paramDictEntry::repTransfer()
{
    return repEntry()->param();
}

int cn2_paramDictEntry::writeBack()
{
    cn2_paramDictEntry* rep = repEntry();
    // The representative is the source of the value, so it has nothing to copy. Its own transfer
    // object must hold the final value before the other members write back.
    if (rep == this)
        return 0;
    param()->setValue(rep->param()->getValue(), CSTO_writeSolved);
    return 1;
}

int cn2_paramDictEntry::merge(cn2_paramDictEntry* other)
{
    // Joining an entry to itself would make it its own parent, and findRep would then loop without
    // end. Two different entries must likewise both be representatives.
    if (other == nullptr || other == this)
        return 0;
    if (!isFixed() || !other->isFixed())
        return joinClasses(other, 0);
    // Two fixed entries join only if no value has to change: 5 and 5 become one class, while 5 and
    // 7 print the warning and stay apart.
    if (repTransfer()->sameValue(other->repTransfer())) {
        joinUnder(other, 0);
        return 1;
    }
    std::printf("inconsist. overcns parameter %s (fixed %lf) AND %s (fixed %lf) -> will ignore "
                "equality constraint!\n",
                printableName(param()), param()->getValue(), printableName(other->param()),
                other->param()->getValue());
    return 0;
}

// ---- cn2_pointDictEntry ----------------------------------------------------------------------

cn2_pointDictEntry::cn2_pointDictEntry(CSTO2_point* transfer) : cn2_dictEntry(transfer) {}

CSTO2_point* cn2_pointDictEntry::point() const
{
    return static_cast<CSTO2_point*>(transfer());
}

cn2_pointDictEntry* cn2_pointDictEntry::repEntry()
{
    return static_cast<cn2_pointDictEntry*>(findRep(nullptr));
}

CSTO2_point* cn2_pointDictEntry::repTransfer()
{
    return repEntry()->point();
}

int cn2_pointDictEntry::writeBack()
{
    cn2_pointDictEntry* rep = repEntry();
    if (rep == this)
        return 0;
    double x = 0.0;
    double y = 0.0;
    // Both coordinates are read and written together, so a member is never left with x from one
    // position and y from another.
    rep->point()->getXY(x, y);
    point()->setXY(x, y, CSTO_writeSolved);
    return 1;
}

int cn2_pointDictEntry::merge(cn2_pointDictEntry* other)
{
    if (other == nullptr || other == this)
        return 0;
    // One free point is enough to join without comparing positions, as it takes over the other's
    // position at writeBack. Only two fixed points need the check below.
    if (!isFixed() || !other->isFixed())
        return joinClasses(other, 0);
    if (repTransfer()->samePosition(other->repTransfer())) {
        joinUnder(other, 0);
        return 1;
    }
    std::printf("inconsist. overcns fixed points %s (%lf, %lf) AND %s (%lf, %lf) -> will ignore "
                "equality constraint!\n",
                printableName(point()), point()->getX(), point()->getY(), printableName(other->point()),
                other->point()->getX(), other->point()->getY());
    return 0;
}

// ---- cn2_lineDictEntry -----------------------------------------------------------------------

cn2_lineDictEntry::cn2_lineDictEntry(CSTO2_line* transfer) : cn2_dictEntry(transfer) {}

CSTO2_line* cn2_lineDictEntry::line() const
{
    return static_cast<CSTO2_line*>(transfer());
}

cn2_lineDictEntry* cn2_lineDictEntry::repEntry()
{
    return static_cast<cn2_lineDictEntry*>(findRep(nullptr));
}

CSTO2_line* cn2_lineDictEntry::repTransfer()
{
    return repEntry()->line();
}

// The same line run the other way is (−d, a ± pi), the angle kept in (−pi, pi] when it was.
int cn2_lineDictEntry::writeBack()
{
    int sense = 0;
    // The counter starts at 0 and gains at most 1, so it ends up as this entry's sense relative to
    // the representative.
    auto* rep = static_cast<cn2_lineDictEntry*>(findRep(&sense));
    if (rep == this)
        return 0;
    double d = rep->line()->getDistance();
    double a = rep->line()->getAngle();
    // For example, distance 3 at angle -pi/2 is written to a reversed member as distance -3 at
    // angle pi/2.
    if (sense % 2 == 1) {
        d = -d;
        a = a <= 0.0 ? a + kPi : a - kPi;
    }
    line()->setDistance(d, CSTO_writeSolved);
    line()->setAngle(a, CSTO_writeSolved);
    return 1;
}

int cn2_lineDictEntry::merge(cn2_lineDictEntry* other, int sense)
{
    if (other == nullptr || other == this)
        return 0;
    if (!isFixed() || !other->isFixed())
        return joinClasses(other, sense);
    // The senses of both entries towards their representatives are added to the requested one, and
    // the parity tells how the two top lines must compare. For two representatives nothing is
    // added, so sense 1 asks whether one line is the reverse of the other.
    int senses = sense;
    cn2_lineDictEntry* repA = static_cast<cn2_lineDictEntry*>(findRep(&senses));
    cn2_lineDictEntry* repB = static_cast<cn2_lineDictEntry*>(other->findRep(&senses));
    const int flipped = senses % 2;
    if (repA->line()->sameLine(*repB->line(), flipped)) {
        // The link stores the caller's sense, which has the same parity as flipped when both
        // entries are representatives.
        joinUnder(other, sense);
        return 1;
    }
    // The third field tells which identity was refused: same sense or opposite sense.
    std::printf("inconsist. overcns line %s (fix) AND %s (fix) -> will ignore %sequality "
                "constraint!\n",
                printableName(line()), printableName(other->line()), sense % 2 == 1 ? "opposite " : "");
    return 0;
}

// ---- cn2_circleDictEntry ---------------------------------------------------------------------

cn2_circleDictEntry::cn2_circleDictEntry(CSTO2_circle* transfer) : cn2_dictEntry(transfer) {}

CSTO2_circle* cn2_circleDictEntry::circle() const
{
    return static_cast<CSTO2_circle*>(transfer());
}

cn2_circleDictEntry* cn2_circleDictEntry::repEntry()
{
    return static_cast<cn2_circleDictEntry*>(findRep(nullptr));
}

CSTO2_circle* cn2_circleDictEntry::repTransfer()
{
    return repEntry()->circle();
}

int cn2_circleDictEntry::writeBack()
{
    cn2_circleDictEntry* rep = repEntry();
    // A circle that represents itself keeps its values; for a member, centre and radius are copied
    // in one write.
    if (rep == this)
        return 0;
    double x = 0.0;
    double y = 0.0;
    double r = 0.0;
    rep->circle()->getCenterRadius(x, y, r);
    circle()->setCenterRadius(x, y, r, CSTO_writeSolved);
    return 1;
}
