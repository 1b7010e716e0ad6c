// elements/PrincipleElement.h
//
// PrincipleElement: the base of every element of a solution principle (parameters, points,
// lines, circles, segments, arcs, constraints, joints, bars ...). It holds what they share: a
// name unique in the owner's element list, the owner (the drawing's document, seen as an
// ElementOwner) and the parent of a sub-element, the marked/fixed/hidden flags, a colour, the
// property descriptors, the written mark of the text save and an optional position trace.
//
// Before editing: an element registers itself in its owner while it is named, and only the
// owner deletes it (ElementOwner::removeElement), which runs the deletion cascade through
// detachElement. Never delete an element with an owner directly. An element that keeps a
// pointer to another element declares it with dependOn, or it is never told of its deletion.
#pragma once

#include "elements/PrElList.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class AttributeList;
class CSTransfObj;
class DATextLabel;
class DrawAssistant;
class ElementOwner;
class cs_virtInterface2d;
class propDescrList;
class netDescr;

// The position trace of an element: samples recorded during an animation, printed by the
// command "ObjPosProt".
struct PositionTrace {
    int kind = 1;               // 1 to 6, chosen by the element's class when the trace starts
    int valuesPerSample = 3;    // 2 or 3; 0 or less at creation becomes 3
    unsigned char recording = 1;
    std::vector<double> values; // sample after sample

    PositionTrace(int kind, int valuesPerSample);
    // One line "%2d %20s %2d %4d: " + the whole samples; nothing when file is null.
    void print(FILE* file, const char* name) const;
};

class PrincipleElement {
public:
    virtual ~PrincipleElement();
    PrincipleElement(const PrincipleElement&) = delete;
    PrincipleElement& operator=(const PrincipleElement&) = delete;

    // True when the parent exists, the parent's hitTest(x, y) holds and it is of the type.
    virtual bool isParentHitOfType(double x, double y, int elementTypeCode);
    // Own marked flag; withAncestors also asks every ancestor.
    virtual bool isMarked(bool withAncestors) const final;
    virtual int drawColor(int defaultColor) const final;   // 4 (green) when marked or an ancestor is
    virtual int colorOr(int defaultColor) const final;     // inherited colour, else default, else 2
    virtual int color(bool inherit) const final;           // own colour; inherit walks up the parents
    virtual void setColor(int color);

    // Text save, element side (the driver is SymbolManager::writeModelText).
    virtual void beginSave(FILE* file);              // nothing here
    // Writes the element's command line(s) and answers true; answers false without writing
    // while an element it names is not written yet. A sub-element answers its parent's mark.
    virtual bool writeCommand(FILE* file) = 0;
    virtual void writeConnections(FILE* file);       // nothing here
    virtual bool isWritten() const;                  // own mark, else the parent's
    virtual void setWritten(int flag);
    // False for an element that no line of its own makes (another element's line does, or the
    // lines naming it write its value): the save then writes no "Fix" line for it either.
    virtual bool writesOwnLine() const { return true; }

    virtual void draw() = 0;                         // through the owner's DrawAssistant
    // Element e is being deleted: forget every reference to it, and set valid to 0 when this
    // element cannot exist without it. Nothing here.
    virtual void detachElement(PrincipleElement* e);
    virtual void setMarkedRaw(int value);            // stored unchanged
    virtual void recordTrace();                      // one sample: x, then y, then angle
    virtual void controlTrace(bool start, bool stop, FILE* file, bool clear);
    virtual int isValid() const;
    virtual int isHidden() const;
    virtual void setTemporarilyFree(int flag);
    // nameLabel: nameShown = !hide; else hidden = (hide != 0).
    virtual void setVisibility(int hide, bool nameLabel);
    virtual void showHide(int mode);                 // classes: 0 toggle, 1 show, 2 hide sub-elements
    virtual PrincipleElement* parent() const final;
    // The name; while a text save is open, the owner's unique save name of it.
    virtual const char* name() const;
    virtual void setTypeId(const char* text);        // null sets it empty
    virtual const char* typeId() const;              // null when empty
    virtual CSTransfObj* transferObject();           // null here
    // 0 free, 1 fixed, 2 frozen. A frozen element stays frozen whatever it is asked. Tells the
    // solver (fix/unfix) when the element has a transfer object. Answers 1.
    virtual int setFixed(int value);
    virtual int toggleFixed();                       // 0 -> 1, 1 -> 0; frozen stays frozen
    virtual int isFixed() const;
    virtual bool hasParent() const;
    virtual bool hitTest(double x, double y);        // false here
    virtual bool isHitOfType(double x, double y, int elementTypeCode);   // false
    virtual int setMarked(int flag);                 // normalised to 0 or 1, which is returned
    virtual int marked() const;
    // getVisRadius + 5 pixels in world units; 0 while the owner's picking is disabled.
    virtual double pickTolerance() const;
    virtual double x() const = 0;                    // reference point
    virtual double y() const = 0;
    virtual double size() const;                     // 0
    virtual double angle() const = 0;                // radians
    virtual void boundingBox(double& xmin, double& ymin, double& xmax, double& ymax) const;
    virtual netDescr* cnObject() const;              // null here; constraint classes: their handle
    // "Color" <0..8>; unknown names are passed over one token at a time. The list's ok flag,
    // false also for a colour outside 0..8 (which is not stored).
    virtual bool readAttributes(AttributeList& list);
    // "SetAttributes %s Color %i\n" when the colour is not 0. True.
    virtual bool writeAttributes(FILE* file);
    // The fixed state (0 or 1) that sub, a sub-element of this element at any depth, has once
    // this element's line and fix line are read back, its parents' states being what they are
    // now; -1 when the state is not the element's to tell, so the save writes none. Here: what
    // sub's own parent tells, -1 for a direct sub-element.
    virtual int subElementFixedOnLoad(const PrincipleElement* sub) const;

    // Non-virtual helpers.
    ElementOwner* owner() const { return owner_; }
    const std::string& ownName() const { return name_; }   // never the save name
    // The type text, or the fallback when it is empty: a transfer object's description.
    const char* typeIdOr(const char* fallback) const { return typeId_.empty() ? fallback : typeId_.c_str(); }
    propDescrList& descriptors() { return *descriptors_; }
    const propDescrList& descriptors() const { return *descriptors_; }
    const PositionTrace* trace() const { return trace_.get(); }
    int paramIndex() const { return paramIndex_; }
    int isNameShown() const { return nameShown_; }
    double lineWidth() const { return lineWidth_; }
    bool isTemporarilyFree() const { return temporarilyFree_ != 0; }
    // The element's place in the owner's tables of an open text save, set by the save; stale
    // outside it, so the owner checks it against its own table before use.
    std::uint32_t saveSlot() const { return saveSlot_; }
    void setSaveSlot(std::uint32_t slot) { saveSlot_ = slot; }
    cs_virtInterface2d* solver() const;              // the owner's solver, or null
    DrawAssistant* drawAssistant() const;            // the owner's drawing layer, or null

    // The owner's record of the elements that declared with dependOn that they refer to this
    // one: kept with the element, so that recording one needs no look-up in a table the size of
    // the drawing. The owner's bookkeeping rather than the element's state, hence mutable.
    struct Dependent {
        PrincipleElement* element;
        unsigned long serial;   // the owner's registration number of the element
    };
    std::vector<Dependent>& dependents() const { return dependents_; }
    // The element's registration: the registry, its node in the registry's element list and its
    // registration number, all null while it is not registered. Set by the registry and kept with
    // the element, so that recording a dependency needs no look-up either, and the registry's
    // table of addresses (for elements that may be gone) holds the addresses alone.
    struct Registration {
        const void* registry = nullptr;
        PrElList::Node* node = nullptr;
        unsigned long serial = 0;
    };
    const Registration& registration() const { return registration_; }
    void setRegistration(const Registration& registration) { registration_ = registration; }

    // Which kind of point the element is, for the document's redraw order and recording pass:
    // set by the constructors of SymbolPoint and the joint classes (the most derived one sets it
    // last), so that those walks need not ask the type system for every element on every step.
    enum class PointKind : unsigned char { none, point, slidingJoint, rigidJoint, swivelJoint };
    PointKind pointKind() const { return pointKind_; }

    // White space and control characters in a name become '_' so that a saved script never
    // splits or gains a line; an empty name stays empty.
    static std::string sanitizeName(const std::string& name);

protected:
    // name null or empty: "unknownPE%d" with the process-wide counter (incremented before use).
    PrincipleElement(const char* name, ElementOwner* owner, PrincipleElement* parent);
    // prefix followed by number ("%s%d"); classes pass their own counter, incremented after use.
    PrincipleElement(const char* prefix, int number, ElementOwner* owner,
                     PrincipleElement* parent);

    // The ids of the trace a class starts; false: the class keeps no trace.
    bool traceKind(int& kind, int& valuesPerSample);
    // Text save helper for classes: a sub-element writes nothing and reports its parent's mark.
    bool writeAsSubElement() const { return parent_ != nullptr && parent_->isWritten(); }
    // The owner's removeElement of a sub-element; the pointer is nulled.
    template <class E> void removeSubElement(E*& element) {
        PrincipleElement* e = element;
        element = nullptr;
        removeOwned(e);
    }
    void removeOwned(PrincipleElement* element);
    // Declares that this element keeps a pointer to the target: when the target is deleted, the
    // owner asks this element detachElement(target). The owner asks no other element, so every
    // class that reacts to an element in detachElement declares it here when it takes the
    // pointer. Nothing without an owner.
    void dependOn(const PrincipleElement* target);
    // Attribute reading of a class with attributes of its own: `own` takes a name of the class's
    // (reading its value from the list) and answers true; every other word goes, in its order,
    // to the element's base reading, which keeps "Color" and its range check in one place.
    bool readAttributesWith(AttributeList& list,
                            const std::function<bool(const std::string&, AttributeList&)>& own);
    // The attribute's next value, true when it is one to store. False at the line's end (the
    // value stays, as a line cut short wants), and for a word that is no number or a number no
    // command line takes back, which is named on standard error with the value that stays: the
    // line itself succeeds, attribute lines being read leniently.
    bool nextAttributeValue(AttributeList& values, const std::string& attribute, double current,
                            double& value) const;
    bool nextAttributeValue(AttributeList& values, const std::string& attribute, int current,
                            int& value) const;

    // What a redraw or a text save reads of every element comes first, so that a walk over a
    // drawing larger than the cache finds it in the object's first cache line or two.
    int valid_ = 1;
    int marked_ = 0;
    int fixed_ = 0;
    int hidden_ = 0;
    int nameShown_ = 0;
    int color_ = 0;
    ElementOwner* owner_ = nullptr;
    PrincipleElement* parent_ = nullptr;
    std::uint32_t saveSlot_ = UINT32_MAX;
    unsigned char temporarilyFree_ = 0;
    unsigned char written_ = 0;
    PointKind pointKind_ = PointKind::none;
    std::unique_ptr<PositionTrace> trace_;
    std::string name_;
    DATextLabel* textLabel_ = nullptr;
    double lineWidth_ = 0.01;
    std::string typeId_;
    int paramIndex_ = -1;
    std::unique_ptr<propDescrList> descriptors_;

private:
    mutable std::vector<Dependent> dependents_;
    Registration registration_;

    // The naming operation: register under a unique name ("_new" appended while taken), take a
    // text label and the line width, append the three base descriptors.
    void assignName(const std::string& name);
};
