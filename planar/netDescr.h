// planar/netDescr.h
//
// netDescr: a user constraint as the planar solver remembers it between rebuilds: which transfer
// objects it relates and how. The network itself is thrown away on every rebuild and remade by
// asking each active description to build itself; the caller keeps the description as a handle
// to switch it off and on, print it, test it and remove it.
//
// Before editing: descriptions own nothing. Transfer objects belong to the elements, the owner and
// the builder are the solver; a description only keeps pointers to them.
#pragma once

#include <cstdio>
#include <vector>

class CSTransfObj;
class CSTO_param;
class CSTO2_point;
class CSTO2_line;
class CSTO2_circle;
class CSConfigInfo2;
class CNManager;
class cn_arg;
class cn_object;
class netDescr;

// The owner of descriptions; told when a description's active state really changed.
class netDescrBoss {
public:
    virtual ~netDescrBoss() = default;
    virtual void notify(netDescr* description) = 0;
};

// The relation builders a description's build calls: the solver's transformer working on the
// solver's manager. The transformer (CN2D_transformer) implements it and the descriptions call it
// directly; results: 1 made or merged, 2 already present, 0 contradicts what is present.
class netDescrBuilder {
public:
    virtual ~netDescrBuilder() = default;

    virtual int linkSubFeature(CSTransfObj* sub, CSTransfObj* feature) = 0;
    virtual int aeqa(CSTO_param* a, CSTO_param* b) = 0;
    virtual int veqv(CSTO2_point* p, CSTO2_point* q) = 0;
    virtual int leql(CSTO2_line* l1, CSTO2_line* l2, int sense) = 0;
    virtual int vtov(CSTO2_point* p, CSTO2_point* q, CSTO_param* distance, int relation) = 0;
    virtual int vslv(CSTO2_point* p, CSTO2_point* q, CSTO_param* angle) = 0;
    virtual int lagl(CSTO2_line* l1, CSTO2_line* l2, CSTO_param* angle) = 0;
    virtual int ltol(CSTO2_line* l1, CSTO2_line* l2, CSTO_param* distance, int sense) = 0;
    virtual int vinl(CSTO2_point* point, CSTO2_line* line) = 0;
    virtual int vinc(CSTO2_point* point, CSTO2_circle* circle) = 0;
    virtual int ltgc(CSTO2_line* line, CSTO2_circle* circle, int side) = 0;
    virtual int ctgc(CSTO2_circle* c1, CSTO2_circle* c2, int side) = 0;
    virtual int sin(CSTO_param* y, CSTO_param* x, int relation) = 0;
    virtual int cos(CSTO_param* y, CSTO_param* x, int relation) = 0;
    virtual int abs(CSTO_param* y, CSTO_param* x, int relation) = 0;
    virtual int atan2(CSTO_param* y, CSTO_param* a, CSTO_param* b, int relation) = 0;
    virtual int lnEq(CSTO_param* y, CSTO_param* m, CSTO_param* x, CSTO_param* n, int relation) = 0;
    virtual int xhsPts2(const CSConfigInfo2* tag, const std::vector<CSTO2_point*>& points) = 0;
};

// The text of a stored relation kind: "==", ">=", "<=", ">", "<", "!=" for 0-5, "=" for -1 (a
// plain equation), "??" for anything else.
const char* descrRelationName(int relation);

// Where the solver files a new description: these decide between the identity list (the
// description merges two objects) and the constraint list.
// A distance of exactly 0.0 that the solver may not change makes two points one.
bool vtovMergesPoints(const CSTO_param* distance);
// An angle frozen at 0 or at pi makes two lines one (same or opposite sense).
bool laglMergesLines(const CSTO_param* angle);
// y = m·x + n reduced to a merge a = b: the number (1-5) of the first rule that applies, with
// a and b set, or 0 (a and b null) when none does or when there is a relation or no simplify.
int lnEqMergeRule(CSTO_param* y, CSTO_param* m, CSTO_param* x, CSTO_param* n, int relation,
                  bool simplify, CSTO_param*& a, CSTO_param*& b);

class netDescr {
public:
    explicit netDescr(netDescrBoss* owner);   // active from the start
    virtual ~netDescr() = default;

    virtual void printTo(FILE* file) const = 0;         // the description line, '\n' included
    virtual void print() const;                         // printTo(stderr)
    virtual int build() = 0;                            // the builder's result
    // The transfer objects the description relates, in argument order; nulls left out. The
    // solver indexes its descriptions by them, so it never has to ask every description.
    virtual std::vector<const CSTransfObj*> usedObjects() const;   // none here
    virtual bool uses(const CSTransfObj* object) const;   // one of usedObjects; false for null
    // The current values of the transfer objects satisfy the description (kRelationEps).
    virtual bool holds() const = 0;
    virtual void deactivate();   // the owner hears of it only when it was active
    virtual void activate();     // the owner hears of it only when it was inactive
    virtual int isActive() const;

    // The solver's bookkeeping: the index it filed the description at in one of its lists, so
    // that it takes the description out without a search. It checks the list slot before it
    // trusts the number; kUnlisted when never filed or taken out.
    static constexpr unsigned kUnlisted = ~0u;
    unsigned listIndex() const { return listIndex_; }
    void setListIndex(unsigned index) { listIndex_ = index; }

protected:
    int active_ = 1;
    netDescrBoss* owner_;

private:
    unsigned listIndex_ = kUnlisted;
};

// A description over network objects instead of transfer objects.
class netDescr3 : public netDescr {
public:
    using netDescr::netDescr;
    virtual bool usesObject(const cn_object* object) const = 0;
};

// ---- the descriptions the solver makes; each ends with the solver that builds it ------------

class NDisSubFeatOf : public netDescr {   // sub is part of the feature
public:
    NDisSubFeatOf(CSTransfObj* sub, CSTransfObj* feature, netDescrBoss* owner,
                  netDescrBuilder* solver);
    void printTo(FILE* file) const override;
    int build() override;
    std::vector<const CSTransfObj*> usedObjects() const override;
    bool holds() const override;   // nothing to measure: holds while active

private:
    CSTransfObj* sub_;
    CSTransfObj* feature_;
    netDescrBuilder* solver_;
};

class NDlnEq : public netDescr {   // y = m·x + n
public:
    NDlnEq(CSTO_param* y, CSTO_param* m, CSTO_param* x, CSTO_param* n, int relation,
           netDescrBoss* owner, netDescrBuilder* solver);
    void printTo(FILE* file) const override;
    int build() override;
    std::vector<const CSTransfObj*> usedObjects() const override;
    bool holds() const override;

private:
    CSTO_param* y_;
    CSTO_param* m_;
    CSTO_param* x_;
    CSTO_param* n_;
    int relation_;
    netDescrBuilder* solver_;
};

// y relation f(x) for one of the builder's one-argument functions; NDsin, NDcos and NDabs differ
// only in the function, its printed name and the builder call.
class NDfunction1 : public netDescr {
public:
    void printTo(FILE* file) const override;
    int build() override;
    std::vector<const CSTransfObj*> usedObjects() const override;
    bool holds() const override;

protected:
    using Function = double (*)(double);
    using BuildCall = int (netDescrBuilder::*)(CSTO_param*, CSTO_param*, int);
    NDfunction1(const char* name, Function function, BuildCall buildCall, CSTO_param* y,
                CSTO_param* x, int relation, netDescrBoss* owner, netDescrBuilder* solver);

private:
    const char* name_;
    Function function_;
    BuildCall buildCall_;
    CSTO_param* y_;
    CSTO_param* x_;
    int relation_;
    netDescrBuilder* solver_;
};

class NDsin : public NDfunction1 {   // y = sin x
public:
    NDsin(CSTO_param* y, CSTO_param* x, int relation, netDescrBoss* owner, netDescrBuilder* solver);
};

class NDcos : public NDfunction1 {   // y = cos x
public:
    NDcos(CSTO_param* y, CSTO_param* x, int relation, netDescrBoss* owner, netDescrBuilder* solver);
};

class NDabs : public NDfunction1 {   // y = |x|
public:
    NDabs(CSTO_param* y, CSTO_param* x, int relation, netDescrBoss* owner, netDescrBuilder* solver);
};

class NDatan2 : public netDescr {   // y = atan2(a, b)
public:
    NDatan2(CSTO_param* y, CSTO_param* a, CSTO_param* b, int relation, netDescrBoss* owner,
            netDescrBuilder* solver);
    void printTo(FILE* file) const override;
    int build() override;
    std::vector<const CSTransfObj*> usedObjects() const override;
    bool holds() const override;

private:
    CSTO_param* y_;
    CSTO_param* a_;
    CSTO_param* b_;
    int relation_;
    netDescrBuilder* solver_;
};

class NDaeqa : public netDescr {   // a = b: one parameter
public:
    NDaeqa(CSTO_param* a, CSTO_param* b, netDescrBoss* owner, netDescrBuilder* solver);
    void printTo(FILE* file) const override;
    int build() override;
    std::vector<const CSTransfObj*> usedObjects() const override;
    bool holds() const override;

private:
    CSTO_param* a_;
    CSTO_param* b_;
    netDescrBuilder* solver_;
};

class ND2veqv : public netDescr {   // p and q coincide: one point
public:
    ND2veqv(CSTO2_point* p, CSTO2_point* q, netDescrBoss* owner, netDescrBuilder* solver);
    void printTo(FILE* file) const override;
    int build() override;
    std::vector<const CSTransfObj*> usedObjects() const override;
    bool holds() const override;

private:
    CSTO2_point* p_;
    CSTO2_point* q_;
    netDescrBuilder* solver_;
};

class ND2vtov : public netDescr {   // |q − p| relation distance
public:
    ND2vtov(CSTO2_point* p, CSTO2_point* q, CSTO_param* distance, int relation,
            netDescrBoss* owner, netDescrBuilder* solver);
    void printTo(FILE* file) const override;
    int build() override;
    std::vector<const CSTransfObj*> usedObjects() const override;
    bool holds() const override;

private:
    CSTO2_point* p_;
    CSTO2_point* q_;
    CSTO_param* distance_;
    int relation_;
    netDescrBuilder* solver_;
};

class ND2vslv : public netDescr {   // q seen from p in the direction angle
public:
    ND2vslv(CSTO2_point* p, CSTO2_point* q, CSTO_param* angle, netDescrBoss* owner,
            netDescrBuilder* solver);
    void printTo(FILE* file) const override;
    int build() override;
    std::vector<const CSTransfObj*> usedObjects() const override;
    bool holds() const override;

private:
    CSTO2_point* p_;
    CSTO2_point* q_;
    CSTO_param* angle_;
    netDescrBuilder* solver_;
};

class ND2vinl : public netDescr {   // the point lies on the line
public:
    ND2vinl(CSTO2_point* point, CSTO2_line* line, netDescrBoss* owner, netDescrBuilder* solver);
    void printTo(FILE* file) const override;
    int build() override;
    std::vector<const CSTransfObj*> usedObjects() const override;
    bool holds() const override;

private:
    CSTO2_point* point_;
    CSTO2_line* line_;
    netDescrBuilder* solver_;
};

class ND2vinc : public netDescr {   // the point lies on the circle
public:
    ND2vinc(CSTO2_point* point, CSTO2_circle* circle, netDescrBoss* owner,
            netDescrBuilder* solver);
    void printTo(FILE* file) const override;
    int build() override;
    std::vector<const CSTransfObj*> usedObjects() const override;
    bool holds() const override;

private:
    CSTO2_point* point_;
    CSTO2_circle* circle_;
    netDescrBuilder* solver_;
};

class ND2lagl : public netDescr {   // l2 runs at angle to l1
public:
    ND2lagl(CSTO2_line* l1, CSTO2_line* l2, CSTO_param* angle, netDescrBoss* owner,
            netDescrBuilder* solver);
    void printTo(FILE* file) const override;
    int build() override;
    std::vector<const CSTransfObj*> usedObjects() const override;
    bool holds() const override;

private:
    CSTO2_line* l1_;
    CSTO2_line* l2_;
    CSTO_param* angle_;
    netDescrBuilder* solver_;
};

class ND2ltol : public netDescr {   // l2 parallel to l1 (opposite when sense is 1) at distance
public:
    ND2ltol(int sense, CSTO2_line* l1, CSTO2_line* l2, CSTO_param* distance, netDescrBoss* owner,
            netDescrBuilder* solver);
    void printTo(FILE* file) const override;
    int build() override;
    std::vector<const CSTransfObj*> usedObjects() const override;
    bool holds() const override;

private:
    int sense_;
    CSTO2_line* l1_;
    CSTO2_line* l2_;
    CSTO_param* distance_;
    netDescrBuilder* solver_;
};

class ND2leql : public netDescr {   // one line; sense 1 when l2 runs the other way
public:
    ND2leql(CSTO2_line* l1, CSTO2_line* l2, int sense, netDescrBoss* owner,
            netDescrBuilder* solver);
    void printTo(FILE* file) const override;
    int build() override;
    std::vector<const CSTransfObj*> usedObjects() const override;
    bool holds() const override;

private:
    CSTO2_line* l1_;
    CSTO2_line* l2_;
    int sense_;
    netDescrBuilder* solver_;
};

class ND2ltgc : public netDescr {   // line tangent to circle; side nonzero: circle on the left
public:
    ND2ltgc(CSTO2_line* line, CSTO2_circle* circle, int side, netDescrBoss* owner,
            netDescrBuilder* solver);
    void printTo(FILE* file) const override;
    int build() override;
    std::vector<const CSTransfObj*> usedObjects() const override;
    bool holds() const override;

private:
    CSTO2_line* line_;
    CSTO2_circle* circle_;
    int side_;
    netDescrBuilder* solver_;
};

class ND2ctgc : public netDescr {   // circles touch; side nonzero: from outside
public:
    ND2ctgc(CSTO2_circle* c1, CSTO2_circle* c2, int side, netDescrBoss* owner,
            netDescrBuilder* solver);
    void printTo(FILE* file) const override;
    int build() override;
    std::vector<const CSTransfObj*> usedObjects() const override;
    bool holds() const override;

private:
    CSTO2_circle* c1_;
    CSTO2_circle* c2_;
    int side_;
    netDescrBuilder* solver_;
};

// Keeps the third point on one side of the directed line through the first two: left for the
// true tag, right for the false one.
class NDxhsPts2 : public netDescr {
public:
    // The hint over a copy of points; null unless the tag is given and there are exactly three
    // entries (a hint without a tag has no side to keep).
    static NDxhsPts2* create(const CSConfigInfo2* tag, const std::vector<CSTO2_point*>& points,
                             netDescrBoss* owner, netDescrBuilder* solver);

    void printTo(FILE* file) const override;
    int build() override;
    std::vector<const CSTransfObj*> usedObjects() const override;
    bool holds() const override;

private:
    NDxhsPts2(const CSConfigInfo2* tag, const std::vector<CSTO2_point*>& points,
              netDescrBoss* owner, netDescrBuilder* solver);

    const CSConfigInfo2* tag_;
    std::vector<CSTO2_point*> points_;
    netDescrBuilder* solver_;
};

// y = m·x + n over network arguments, made for the derived arguments of a scalar argument. It has
// no owner and no transfer objects, and builds its equation straight in its manager.
class ND3lnEq : public netDescr3 {
public:
    ND3lnEq(cn_arg* y, cn_arg* m, cn_arg* x, cn_arg* n, int relation, CNManager* manager);
    void printTo(FILE* file) const override;
    int build() override;                                   // a new cn_lnEq; 1
    std::vector<const CSTransfObj*> usedObjects() const override;   // none: network objects only
    bool holds() const override;                           // never
    bool usesObject(const cn_object* object) const override;

private:
    cn_arg* y_;
    cn_arg* m_;
    cn_arg* x_;
    cn_arg* n_;
    int relation_;
    CNManager* manager_;
};
