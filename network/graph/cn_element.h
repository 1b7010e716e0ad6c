// network/graph/cn_element.h
//
// cn_element: a registered item of one constraint network (object or constraint) with its part /
// whole structure and the DOF counters the manager's distribution fills. cn_object adds degrees of
// freedom: the constraints that use it, a master in another network, its plan step, fix and release.
// Elements register at the end of the most derived constructor and leave only through the kill
// protocol (killYourSelf): wholes, parts and user constraints are told first, so no neighbour
// keeps a pointer to a dead element.
#pragma once

#include "network/containers/cn_arr.h"
#include "network/graph/cn_feat.h"
#include "network/containers/cn_list.h"
#include "network/containers/PointerIndex.h"

#include <memory>
#include <vector>

class CNManager;
class CSTransfObj;
class CNCycleInfo;
class ev_base;
class cn_constr;
class cn_object;

// Element kind codes (cn_element::getKind).
enum cnElementKind {
    cnKindElement = 1,
    cnKindObject = 2,
    cnKindConstraint = 3,
    cnKindIsSub = 4,
    cnKindNetObj = 6,
    cnKindArg = 8,
    cnKindSin = 9,
    cnKindCos = 10,
    cnKindAbs = 11,
    cnKindLnEq = 12,
    cnKindAtan2 = 13,
};

// Role bits (cn_element::getRole).
enum cnRoleBit {
    cnRoleObject = 1,
    cnRoleEquation = 2,
    cnRoleCheck = 4,
    cnRoleDisabled = 8,
};

class cn_element : public cn_feat {
public:
    cn_element(CNManager* manager, const char* name);   // does not register: the most derived class does
    ~cn_element() override;

    int killYourSelf(int sameObj) override;   // wholes, then parts are told; cut from the net; deleted
    cnContext* getContext() const override;   // the manager's context; null without a manager

    virtual void cutFromNet();                      // unregisters from the manager
    virtual int notifyDel(cn_element* dying);       // a neighbour dies; losing a part kills this element
    virtual const char* className() const;
    virtual int valueText(int which, char* buffer, int length) const;   // 0: no text
    virtual int accept(CNCycleInfo* visitor);
    virtual int getState() const;
    virtual void setState(int value);
    virtual cn_element* findByPath(const char* path);                  // ".a.b": part a, its part b
    virtual int setValues(const double* position, const double* direction);   // 0 here
    virtual int isFree() const;
    virtual int canChange() const;
    virtual void collectFree(cn_list& list, bool partsOnly);
    virtual int allSolvable() const;
    virtual void countDof(int& n, cn_list& objs, cn_list& others, cn_list& seen, bool reset);
    virtual int getEquations(int& n, int& type) const;   // 0: not a constraint
    virtual int getDof(int& n, int& type) const;         // 0: no DOF
    virtual int addDof(int deltaDof, int deltaFixed);    // returns the new fixedDof
    virtual const char* subElementName(int index) const; // null: parts have no names here
    virtual int freeDof(bool recursive) const;
    virtual int linkedDof(bool recursive) const;
    virtual void print() const;                          // to standard error
    virtual int relationText();                          // 0: constraints rebuild their formula

    void setPart(cn_element* element, int index);
    int replaceWhole(cn_element* oldElement, cn_element* newElement);
    int replacePart(cn_element* oldElement, cn_element* newElement);
    int removeWhole(cn_element* element);       // first occurrence, last item moved into its place
    void appendWhole(cn_element* element);
    void collectRoots(cn_list& list);
    void collectWholes(cn_list& list);
    void collectParts(cn_list& list);
    int hasWhole(const cn_element* element) const;   // direct or transitive
    int sumDrDof(bool recursive) const;
    int sumDriveDof(bool recursive) const;
    void addDistCounters(int deltaEv, int deltaDr);
    void setDistCounters(int ev, int dr);
    void setDriveMark(int value);                    // 1 is also set on every whole
    int setRole(int newRole);                        // 1 when the role is now newRole
    void disableRole() { role_ |= cnRoleDisabled; }
    void enableRole() { role_ &= ~cnRoleDisabled; }

    CNManager* getManager() const { return manager_; }
    void setManager(CNManager* manager) { manager_ = manager; }
    int getKind() const { return kind_; }
    int getRole() const { return role_; }
    bool hasRole(int bits) const { return (role_ & bits) != 0; }
    cn_arr& getParts() { return parts_; }
    const cn_arr& getParts() const { return parts_; }
    cn_arr& getWholes() { return wholes_; }
    const cn_arr& getWholes() const { return wholes_; }
    cn_element* partAt(int index) const;             // null beyond the count
    int numParts() const;
    int numWholes() const;
    int dofCount() const { return dof_; }
    int fixedDofCount() const { return fixedDof_; }
    int evDofCount() const { return evDof_; }
    int drDofCount() const { return drDof_; }
    int driveDofCount() const { return driveDof_; }
    void setDriveDof(int value) { driveDof_ = value; }
    int getDriveMark() const { return driveMark_; }
    int getWorkIndex() const { return workIndex_; }
    void setWorkIndex(int value) { workIndex_ = value; }
    int getRefreshFlag() const { return refreshFlag_; }
    void setRefreshFlag(int value) { refreshFlag_ = value; }
    bool isObject() const { return hasRole(cnRoleObject); }
    cn_object* asObject();                           // null unless it carries the object role
    // Null unless it is a constraint (kind 3, 4, 9-13 or planar). Asked for every constraint on
    // every drag step, so it reads a pointer the constraint set rather than casting.
    cn_constr* asConstraint() { return constraint_; }
    const cn_constr* asConstraint() const { return constraint_; }

    // Where the own manager keeps this element: its place in the element list, in the constraint
    // table and in the object table. Hints only: the manager checks one against its list before
    // trusting it, and keeps them for its own elements alone. They spare an address table per list.
    enum PlaceList { kElementList = 0, kConstraintTable = 1, kObjectTable = 2 };
    unsigned placeHint(PlaceList list) const
    {
        return list == kElementList ? elementPlace_ : list == kConstraintTable ? constraintPlace_ : objectPlace_;
    }
    void setPlaceHint(PlaceList list, unsigned place)
    {
        (list == kElementList ? elementPlace_ : list == kConstraintTable ? constraintPlace_ : objectPlace_) = place;
    }

protected:
    void setKind(int kind) { kind_ = kind; }
    void setRoleBits(int role) { role_ = role; }
    void setConstraintView(cn_constr* self) { constraint_ = self; }   // cn_constr only

private:
    int refreshFlag_ = 0;
    unsigned elementPlace_ = ~0u;       // the place hints sit in what was padding
    CNManager* manager_ = nullptr;
    int state_ = 6;
    unsigned constraintPlace_ = ~0u;
    int workIndex_ = 0;
    unsigned objectPlace_ = ~0u;
    cn_arr parts_;
    cn_arr wholes_;
    // Last, next to an object's constructor and slave group or a constraint's objects: a solve
    // walks every element for the view, kind, role, counters, marks and wholes together, so they
    // share as few cache lines as can be.
    cn_constr* constraint_ = nullptr;   // this as a constraint while cn_constr is alive
    int kind_ = cnKindElement;
    int role_ = 0;

protected:
    int dof_ = 0;
    int fixedDof_ = 0;
    int evDof_ = 0;
    int drDof_ = 0;
    int driveDof_ = 0;
    int driveMark_ = 0;
};

// Objects linked to one master across networks; the master owns the record.
struct cn_slaveGroup {
    cn_list slaves;
    cn_object* master = nullptr;
};

class cn_object : public cn_element {
public:
    cn_object(int dof, int fixedDof, CNManager* manager, const char* name);   // does not register
    ~cn_object() override;

    int killYourSelf(int sameObj) override;   // user constraints die first, slaves are told
    int notifyDel(cn_element* dying) override;
    const char* className() const override;
    int isFree() const final;   // isFreeElement (cn_constr.h) answers for it without the call
    int canChange() const override;
    void collectFree(cn_list& list, bool partsOnly) override;
    int allSolvable() const override;
    void countDof(int& n, cn_list& objs, cn_list& others, cn_list& seen, bool reset) override;
    int getDof(int& n, int& type) const override;
    int linkedDof(bool recursive) const override;
    void print() const override;

    virtual CSTransfObj* getTransferObject() const;              // null: arguments return theirs
    virtual int isOpposite(const cn_object* other, int which) const;
    virtual int reserved2(void* a, void* b);
    virtual int reserved3(void* a, void* b, void* c);
    virtual int isScalar() const;                         // DOF that a fix freezes: 0 here
    virtual int takeValueFrom(cn_object* other);          // 1 when nothing scalar is to take
    int hasSlaves() const { return slaveGroup_ != nullptr ? 1 : 0; }
    virtual cn_object* getMaster() const;
    virtual cn_object* masterOrSelf();
    virtual cn_object* setMaster(cn_object* newMaster);   // returns the old master
    virtual cn_object* duplicate();                       // null here
    virtual void copyDofFrom(const cn_object* other);
    virtual int redirectLinks(cn_object* newObject);
    virtual int updateDof();                              // fix
    virtual int refreshDof();                             // release a fix
    virtual int getMark() const;
    virtual int setMark(int flag);
    virtual int hasDeterminedPart() const;
    virtual int isDetermined() const;
    virtual void countDofRec(int& n, cn_list& objs, cn_list& others, bool reset);
    virtual ev_base* findConstructor(bool searchWholes) const;
    // Not virtual: no object kind differs here, and a solve asks them of every object, where a
    // virtual call would read one more line of each.
    void clearConstructor() { constructor_ = nullptr; }
    int isSolved() const { return (evDof_ != 0 || driveMark_ == 1) ? 1 : 0; }
    int isSolve() const { return (evDof_ != 0 || driveMark_ != 0) ? 1 : 0; }
    int isFreeObject() const { return (evDof_ == 0 && driveMark_ != 1) ? 1 : 0; }   // isFree, inline
    virtual void collectNegative(cn_list& list);
    virtual void collectNegativeWholes(cn_list& list);
    virtual int initArg(double a, double b, double c);
    // The plan step that computes this object; the caller owns it.
    virtual ev_base* makeConstructor(cn_list& readyList, cn_list& doneList, int guesses);
    virtual void ev_init();
    virtual int commitValue();                            // 2, 1 or 0: see cn_arg
    virtual void appendValues(std::vector<double>& values);   // nothing here; points add x, y

    // Enters the constraint here and, while it passes through, up the master chain; returns the
    // last object reached.
    cn_object* addUser(cn_constr* constraint);
    cn_object* addCheckUser(cn_constr* constraint);
    int removeUser(cn_constr* constraint);     // slaves first; 1 when found
    int removeCheckUser(cn_constr* constraint);
    void notifyHidden() {}                     // before the committed value changes; nobody listens
    void notifyShown() {}                      // after it changed
    int killUsers();
    void clearCountersDeep();
    void refreshDirections(cn_list& list);
    void refreshAll(cn_list& constraints, cn_list& list);
    int canBeFreed(cn_list& objs, cn_list& others, int maxDof);
    void setConstructor(ev_base* step) { constructor_ = step; }
    int numUsers() const;
    int numCheckUsers() const;
    cn_constr* userAt(int index) const;
    cn_constr* checkUserAt(int index) const;
    cn_arr& getUsers() { return users_; }
    cn_arr& getCheckUsers() { return checkUsers_; }

    // Slave groups: the manager links an object of another network to its master here.
    void addSlave(cn_object* slave);          // creates the group when missing; sets slave's master
    int removeSlave(cn_object* slave);        // 1 when it was a slave of this object
    cn_slaveGroup* getSlaveGroup() const { return slaveGroup_; }

private:
    cn_object* addUserTo(cn_constr* constraint, bool check);
    int removeUserFrom(cn_constr* constraint, bool check);

    cn_slaveGroup* slaveGroup_ = nullptr;
    ev_base* constructor_ = nullptr;
    cn_object* master_ = nullptr;
    cn_arr users_;
    cn_arr checkUsers_;
    // For an object of many users (the horizontal line's direction is used by every bar's angle):
    // each user's place in its list, so a user leaves without a search. Kept only while no user
    // is listed twice, so the place is the first match a search would find.
    std::unique_ptr<PointerIndex<unsigned>> userPlaces_;
    std::unique_ptr<PointerIndex<unsigned>> checkUserPlaces_;
    int mark_ = 0;
};

// The root object each manager makes for its network: no DOF.
class cn_netObj : public cn_object {
public:
    cn_netObj(CNManager* manager, const char* name);   // registers with the manager
    const char* className() const override;
    int valueText(int which, char* buffer, int length) const override;
    int getDof(int& n, int& type) const override;
};

// Inline: the evaluation steps and constraints reach their coordinates through these.
inline cn_element* cn_element::partAt(int index) const
{
    return (index >= 0 && unsigned(index) < parts_.count()) ? parts_.at(unsigned(index)) : nullptr;
}

inline cn_object* cn_element::asObject()
{
    return isObject() ? static_cast<cn_object*>(this) : nullptr;
}

// cn_list carries any element (work lists hold constraints as well as objects) although its
// entries are typed cn_object; these two conversions are the only place that knows it.
inline cn_object* listEntry(cn_element* element) { return reinterpret_cast<cn_object*>(element); }
inline cn_element* listElement(cn_object* entry) { return reinterpret_cast<cn_element*>(entry); }

// Element arrays: the three operations every user of parts, wholes and user lists repeats.
void arrAppend(cn_arr& array, cn_element* element);
cn_element* arrPopLast(cn_arr& array);                        // null when empty
int arrRemoveSwap(cn_arr& array, const cn_element* element);  // first occurrence, last item into its place

// "<class>Grp<n>" with a process-wide counter from 1; valid until the next call.
const char* groupName(const cn_element* element);

// 0 without appending when a list member has element among its wholes; else appends, 1.
int appendIfNoWholeContains(cn_list& list, cn_element* element);
// Kills and drops elements without a manager; keeps those with evDof set; drops the rest.
void sweepUnmanaged(cn_list& list);
