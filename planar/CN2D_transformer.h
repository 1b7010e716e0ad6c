// planar/CN2D_transformer.h
//
// CN2D_transformer: the bridge from the elements' transfer objects to the planar network. Every
// description's build calls one relation builder here; the transformer keeps one dictionary
// entry per transfer object (its network object, the class identities merged it into, its change
// handle) and turns repeated relations between the same classes into links between arguments.
//
// Before editing: identities never become constraints. Merged transfer objects share the network
// object of their class's representative, so every builder works on representatives (repEntryOf)
// and, for lines, on the accumulated sense that findRep returns.
#pragma once

#include "planar/CN2D_dictionary.h"
#include "planar/netDescr.h"

#include <string>
#include <utility>
#include <vector>

class CNManager;
class cn_arg;
class cn_object;
class cn_constr;
class cn2_ltgc;
class cn2_ctgc;
class cn2_vtov;
class cn2_vslv;
class cn2_dagd;

class CN2D_transformer : public netDescrBuilder {
public:
    explicit CN2D_transformer(CNManager* manager);   // the solver's manager, fixed for life
    ~CN2D_transformer() override;                    // deletes the entries, not the network
    CN2D_transformer(const CN2D_transformer&) = delete;
    CN2D_transformer& operator=(const CN2D_transformer&) = delete;

    // ---- entry look-ups: find, or make and insert an empty entry of the kind ----
    cn2_pointDictEntry* pointEntry(CSTO2_point* point);
    cn2_paramDictEntry* paramEntry(CSTO_param* param);
    cn2_lineDictEntry* lineEntry(CSTO2_line* line);       // line bindings are never filled
    cn2_circleDictEntry* circleEntry(CSTO2_circle* circle);   // a new one takes the bindings
    // The parameter's entry with arg as network object when new; marked manager-made either way.
    cn2_paramDictEntry* constParamEntry(CSTO_param* param, cn_arg* arg);
    cn2_dictEntry* entryOf(CSTransfObj* object);   // by dynamic kind; others get a base entry
    // The representative of entryOf; with a counter, adds the accumulated sense (lines).
    cn2_dictEntry* repEntryOf(CSTransfObj* object, int* senseCounter = nullptr);

    // ---- network objects: made on first request and kept in the entry ----
    // Each is called for a representative entry; the object belongs to the manager.
    cn_object* pointObject(cn2_pointDictEntry* entry);     // cn2_pt, generated name "point<n>"
    cn_object* paramObject(cn2_paramDictEntry* entry);     // cn_arg, "param<n>" / "const param<n>"
    cn_object* lineObject(cn2_lineDictEntry* entry);       // cn2_line, "line<n>"
    cn_object* circleObject(cn2_circleDictEntry* entry);   // cn2_crcl over its bound parts, "circle<n>"
    // By entry kind; a base entry gets a plain cn_object with 0 DOF ("pureFeature<n>").
    cn_object* entryObject(cn2_dictEntry* entry);
    cn_object* featureObjectOf(CSTransfObj* object);   // entryObject of the representative, any kind
    // The representative's network object for a point, parameter, line or circle; null otherwise.
    cn_object* netObjectOf(CSTransfObj* object);
    // Never makes an entry or object: null without an entry. viaRep: the representative's object,
    // the accumulated sense added to the counter; else the entry's own object, the counter set 0.
    cn_object* findNetObject(CSTransfObj* object, int* senseCounter, bool viaRep);

    // ---- relation builders: 1 made or merged, 2 already present, 0 contradicts ----
    int linkSubFeature(CSTransfObj* sub, CSTransfObj* feature) override;   // 1
    int aeqa(CSTO_param* a, CSTO_param* b) override;
    int veqv(CSTO2_point* p, CSTO2_point* q) override;
    int leql(CSTO2_line* l1, CSTO2_line* l2, int sense) override;
    int vtov(CSTO2_point* p, CSTO2_point* q, CSTO_param* distance, int relation) override;
    int vslv(CSTO2_point* p, CSTO2_point* q, CSTO_param* angle) override;   // 1
    int lagl(CSTO2_line* l1, CSTO2_line* l2, CSTO_param* angle) override;
    int ltol(CSTO2_line* l1, CSTO2_line* l2, CSTO_param* distance, int sense) override;
    int vinl(CSTO2_point* point, CSTO2_line* line) override;
    int vinc(CSTO2_point* point, CSTO2_circle* circle) override;
    int ltgc(CSTO2_line* line, CSTO2_circle* circle, int side) override;
    int ctgc(CSTO2_circle* c1, CSTO2_circle* c2, int side) override;
    int sin(CSTO_param* y, CSTO_param* x, int relation) override;     // 1
    int cos(CSTO_param* y, CSTO_param* x, int relation) override;     // 1
    int abs(CSTO_param* y, CSTO_param* x, int relation) override;     // 1
    int atan2(CSTO_param* y, CSTO_param* a, CSTO_param* b, int relation) override;   // 1
    int lnEq(CSTO_param* y, CSTO_param* m, CSTO_param* x, CSTO_param* n, int relation) override;
    // A cn2_xhs3Pts over exactly three points (only the first three are read); always 0.
    int xhsPts2(const CSConfigInfo2* tag, const std::vector<CSTO2_point*>& points) override;

    // ---- bindings, values, handles ----
    // Bind in the circle's entry (made if needed) and in the maps that outlive clear.
    void setCircleMidPoint(CSTO2_point* point, CSTO2_circle* circle);
    void setCircleRadius(CSTO_param* radius, CSTO2_circle* circle);
    // The element is removed: drops its bindings as a circle, a mid point or a radius.
    void forgetBindings(const CSTransfObj* element);
    // The representative's network object takes the source's value (committed too); each 1.
    int setParamValue(CSTO_param* param, const CSTO_param* source);
    int setPointValue(CSTO2_point* point, const CSTO2_point* source);
    int setLineValue(CSTO2_line* line, const CSTO2_line* source);
    int setCircleValue(CSTO2_circle* circle, const CSTO2_circle* source);
    void setHandle(CSTransfObj* object, int handle);   // of entryOf (made if needed)
    int getHandle(CSTransfObj* object);

    // ---- lifecycle and listings ----
    // Merged transfer objects take their representative's value, in key order; the number copied.
    int writeBack();
    // The same after a step that computed only the objects given (with their parts and wholes):
    // the entries that copy from them are found once for plan number plan and kept for it.
    int writeBackFrom(const std::vector<cn_object*>& objects, unsigned long plan);
    // Empties the pair tables and the dictionary and restarts the name counters; bindings stay.
    void clear();
    // Room for count dictionary entries, so a rebuild of a large network fills its table once.
    void reserveEntries(std::size_t count) { dictionary_.reserve(count); }
    void reset(CSTransfObj* element);   // the manager's network reset, then clear; element unused
    // Nothing for clear to do: no entry, no pair, every name counter at 0.
    bool isClear() const
    {
        return dictionary_.count() == 0 && ltgcPairs_.size() == 0 && ctgcPairs_.size() == 0 &&
               vincPairs_.size() == 0 && vinlPairs_.size() == 0 && vtovPairs_.size() == 0 &&
               vslvPairs_.size() == 0 && directionPairs_.size() == 0 && pureFeatureCount_ == 0 &&
               pointCount_ == 0 && paramCount_ == 0 && lineCount_ == 0 && circleCount_ == 0;
    }
    void print();                       // the dictionary listing on standard output
    // Groups of merged points: each representative with the other points of its class; prints
    // every "point -> representative" line and the group count.
    void listPointMap(std::vector<std::pair<CSTO2_point*, std::vector<CSTO2_point*>>>& groups);
    // Appends the point's representative, then every point of its class (the representative too).
    void collectIdentPoints(std::vector<CSTO2_point*>& list, CSTO2_point* point);
    CNManager* getManager() const { return manager_; }

private:
    // The network object of the representative of an object of a known kind, made if needed.
    cn_object* pointRepObject(CSTO2_point* point);
    cn_arg* paramRepArg(CSTO_param* param);
    cn_object* lineRepObject(CSTO2_line* line, int* senseCounter);
    cn_object* circleRepObject(CSTO2_circle* circle);
    // a = 1 · const(value) + 0, tying a free argument to a constant.
    void fixArg(cn_arg* argument, double value);
    // a = factor · existing + offset, linking a repeated relation's argument to the first one.
    void tieArgs(cn_arg* argument, cn_arg* existing, double factor, double offset);
    // The direction constraint between two line classes, either order; reversed set when found
    // under (second, first). Null when none.
    cn2_dagd* findDirection(cn2_dictEntry* first, cn2_dictEntry* second, int* reversed) const;
    // Type string and fix of a freshly made object, from its transfer object.
    void finishObject(cn_object* object, CSTransfObj* transfer, const char* typeString);
    std::string makeName(CSTransfObj* transfer, const char* prefix, const char* kind,
                         long& counter) const;
    void setRelationOf(cn_constr* constraint, int relation);   // -1 leaves a plain equation

    CNManager* manager_;
    // The relations already made between two classes or objects, each found by its pair in one
    // look-up: a tree's depth of scattered nodes per look-up grew with the drawing.
    PointerIndex<cn2_ltgc*, AddressPair> ltgcPairs_;        // (line rep, circle rep)
    PointerIndex<cn2_ctgc*, AddressPair> ctgcPairs_;        // (larger rep, smaller rep)
    PointerIndex<bool, AddressPair> vincPairs_;             // (point object, circle object)
    PointerIndex<bool, AddressPair> vinlPairs_;             // (point object, line object)
    PointerIndex<cn2_vtov*, AddressPair> vtovPairs_;        // (larger rep, smaller rep)
    PointerIndex<cn2_vslv*, AddressPair> vslvPairs_;        // (first rep, second rep)
    PointerIndex<cn2_dagd*, AddressPair> directionPairs_;   // (first line rep, second line rep)
    CN2D_dictionary dictionary_;
    std::vector<cn2_dictEntry*> writeBackEntries_;   // of writeBackFrom, for writeBackPlan_
    unsigned long writeBackPlan_ = 0;
    bool writeBackKept_ = false;
    long pureFeatureCount_ = 0;
    long pointCount_ = 0;
    long paramCount_ = 0;
    long lineCount_ = 0;
    long circleCount_ = 0;
};
