// elements/ElementOwner.h
//
// ElementOwner: what an element needs of the document that owns it, and no more. The drawing's
// SymbolManager implements it; elements never see the document itself, so the element classes
// build and test below it.
//
// Before editing: every operation here is called by some element. One that no element calls
// any more goes; a new one is added only when an element needs it.
#pragma once

#include <string>
#include <vector>

class DrawAssistant;
class KinematicsObserver;
class ParameterPanel;
class PrElList;
class PrincipleElement;
class PureShape;
class SymbolLine;
class SymbolParam;
class SymbolPoint;
class cs_virtInterface2d;
class netDescr;

class ElementOwner {
public:
    virtual ~ElementOwner() = default;

    // Registry. addElement: false, nothing changed, when an element of that name is registered.
    virtual bool addElement(PrincipleElement* element) = 0;
    virtual void removeElement(PrincipleElement* element) = 0;   // with its dependants; null ignored
    virtual bool isRegistered(const PrincipleElement* element) const = 0;
    // The holder refers to the target: when the target is deleted, the holder is asked
    // detachElement(target).
    virtual void addDependency(PrincipleElement* holder, const PrincipleElement* target) = 0;
    virtual const PrElList& elements() const = 0;
    virtual SymbolPoint* findPoint(const char* name) const = 0;   // null when none has that name
    // The first point whose connection records hold the point (markConnectionWritten(point, mark)).
    virtual SymbolPoint* findPointConnectedTo(SymbolPoint* point, bool mark) const = 0;

    // The drawing's solver and drawing layer (either may be null), and a redraw of the whole drawing.
    virtual cs_virtInterface2d* solver() const = 0;
    virtual DrawAssistant* drawAssistant() const = 0;
    virtual void redraw() = 0;
    // Contour building: while set, no element is picked.
    virtual bool pickingDisabled() const = 0;
    // While a text save is open, a name unique among the saved elements; else ownName itself.
    virtual const char* uniqueSaveName(const PrincipleElement* element, const std::string& ownName) = 0;

    // Standard symbols: the horizontal line and the twelve constants, in the order const0,
    // const1, const2, constM1, constPI, constMPI, constPI2, constMPI2, constPI4, const3PI4,
    // constMPI4, constM3PI4.
    virtual SymbolLine* horizLine() const = 0;
    virtual SymbolParam* standardConstant(int index) const = 0;

    // The store of parameter values, one slot per SymbolParam. appendParameterValues answers the
    // index of the first of n new slots; setParameterValue answers whether the value changed.
    virtual int appendParameterValues(int n) = 0;
    virtual bool setParameterValue(int index, double value) = 0;
    virtual double parameterValue(int index) const = 0;   // 0.0 out of range

    // A new PureShape under the parent ("shape<n>" when the name is null or empty); it becomes
    // the open contour. closeContour forgets it; false when none was open.
    virtual PureShape* createPureShape(const char* name, PrincipleElement* parent) = 0;
    virtual bool closeContour() = 0;
    // Hands the solver a conditional constraint entry (the solver's addCondCnss); answers the
    // name it was made under ("aCondCnssEntry" for a null name).
    virtual std::string addConditionalConstraint(const char* name,
                                                 const std::vector<netDescr*>& conditions,
                                                 const std::vector<int>& negations,
                                                 const std::vector<netDescr*>& constraints) = 0;

    // Services of the user interface, null when there is none.
    virtual ParameterPanel* parameterPanel() const = 0;
    virtual KinematicsObserver* kinematicsObserver() const = 0;
};
