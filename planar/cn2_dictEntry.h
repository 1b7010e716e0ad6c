// planar/cn2_dictEntry.h
//
// cn2_dictEntry: what the transformer remembers per transfer object: its network object and the
// class of transfer objects that identities merged with it (equal parameters, coincident points,
// one line possibly run the other way). The classes are a union-find over the entries; only the
// representative of a class (the entry without parent) gets a network object.
//
// Before editing: line entries record per link whether the linked line runs opposite to its
// parent (sense 1). Every walk up the links must add these senses; findRep does it and keeps the
// sum right when it shortens a path.
#pragma once

#include "network/transfer/CSTO2_circle.h"
#include "network/transfer/CSTO2_line.h"
#include "network/transfer/CSTO2_point.h"
#include "network/transfer/CSTO_param.h"

class cn_object;

// Base entry: used as it is for transfer objects of any other kind (a pure feature's).
class cn2_dictEntry {
public:
    explicit cn2_dictEntry(CSTransfObj* transfer);   // not owned; every other field 0
    virtual ~cn2_dictEntry() = default;              // entries own nothing

    // 0 for a representative and for base entries; else 1 after copying the representative's
    // value into the own transfer object (solved write, so a frozen object ignores it).
    virtual int writeBack();

    // The representative of the class. Shortens the path: the parent becomes the representative
    // and the sense the parity of all senses on the way. With a counter, adds 1 when the
    // entry's sense (after shortening) is 1.
    cn2_dictEntry* findRep(int* senseCounter);
    // The representative's transfer object (the value interface in the derived classes).
    virtual CSTransfObj* repTransfer();

    CSTransfObj* transfer() const { return transfer_; }
    cn_object* netObject() const { return netObject_; }
    void setNetObject(cn_object* object) { netObject_ = object; }   // not owned: the manager's
    cn2_dictEntry* parent() const { return parent_; }
    int sense() const { return sense_; }
    int handle() const { return handle_; }
    void setHandle(int handle) { handle_ = handle; }
    bool managerMade() const { return managerMade_ != 0; }
    void setManagerMade(bool made) { managerMade_ = made ? 1 : 0; }
    // Its own transfer object has a status other than 0: a merge keeps a fixed entry on top.
    bool isFixed() const;

protected:
    // Joins this entry's class under rep: this entry must be a representative.
    void joinUnder(cn2_dictEntry* rep, int sense);
    // Two representatives, at most one fixed: the fixed one stays on top, else this joins other.
    int joinClasses(cn2_dictEntry* other, int sense);   // 1

private:
    CSTransfObj* transfer_;
    cn_object* netObject_ = nullptr;
    cn2_dictEntry* parent_ = nullptr;
    int sense_ = 0;
    int handle_ = 0;
    unsigned char managerMade_ = 0;
};

class cn2_paramDictEntry : public cn2_dictEntry {
public:
    explicit cn2_paramDictEntry(CSTO_param* transfer);

    int writeBack() override;            // value, solved
    CSTO_param* repTransfer() override;
    cn2_paramDictEntry* repEntry();
    // Joins the classes of two representatives: the non-fixed one goes under the other. Two
    // fixed ones join only with the same value; else a warning on standard output and 0.
    int merge(cn2_paramDictEntry* other);
    CSTO_param* param() const;
};

class cn2_pointDictEntry : public cn2_dictEntry {
public:
    explicit cn2_pointDictEntry(CSTO2_point* transfer);

    int writeBack() override;            // x and y, solved
    CSTO2_point* repTransfer() override;
    cn2_pointDictEntry* repEntry();
    int merge(cn2_pointDictEntry* other);   // as the parameter merge, by position
    CSTO2_point* point() const;
};

class cn2_lineDictEntry : public cn2_dictEntry {
public:
    explicit cn2_lineDictEntry(CSTO2_line* transfer);

    int writeBack() override;            // distance and angle, reversed for an odd sense
    CSTO2_line* repTransfer() override;
    cn2_lineDictEntry* repEntry();
    // As the parameter merge; sense 1 when this class runs opposite to the other. Two fixed
    // lines join only when they are the same line in that sense.
    int merge(cn2_lineDictEntry* other, int sense);
    CSTO2_line* line() const;

    CSTO_param* boundParam() const { return boundParam_; }
    void setBoundParam(CSTO_param* param) { boundParam_ = param; }   // not owned; null: none

private:
    CSTO_param* boundParam_ = nullptr;
};

class cn2_circleDictEntry : public cn2_dictEntry {
public:
    explicit cn2_circleDictEntry(CSTO2_circle* transfer);

    int writeBack() override;            // centre and radius, solved
    CSTO2_circle* repTransfer() override;
    cn2_circleDictEntry* repEntry();
    CSTO2_circle* circle() const;

    CSTO2_point* boundMidPoint() const { return boundMidPoint_; }
    void setBoundMidPoint(CSTO2_point* point) { boundMidPoint_ = point; }   // not owned; null: none
    CSTO_param* boundRadius() const { return boundRadius_; }
    void setBoundRadius(CSTO_param* radius) { boundRadius_ = radius; }     // not owned; null: none

private:
    CSTO2_point* boundMidPoint_ = nullptr;
    CSTO_param* boundRadius_ = nullptr;
};
