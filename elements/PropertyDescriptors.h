// elements/PropertyDescriptors.h
//
// Property descriptors: the link between an element's fields and the property dialog. A
// descriptor names one editable property, says of which kind it is and points at the value it
// edits; the dialog builds one selector per descriptor and writes edited values back through
// the pointer. Descriptors are plain data: label, bounds, value names, nothing more.
//
// Before editing: a descriptor never owns what it points at, and the label is not copied —
// pass texts that live as long as the descriptor (string literals).
#pragma once

#include "drawing/DrawAssistant.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class CSTO2_point;
class CSTO_param;

// Show or hide something; used for an element's name label.
enum SM_show : int {
    SM_hide = 0,
    SM_shown = 1,
};

class propDescrBase {
public:
    explicit propDescrBase(const char* label);
    virtual ~propDescrBase();
    propDescrBase(const propDescrBase&) = delete;
    propDescrBase& operator=(const propDescrBase&) = delete;

    virtual const char* label() const;   // the label text, as given (not owned)

private:
    const char* label_;
};

// An int edited in [lowerBound, upperBound].
class propDescrInt : public propDescrBase {
public:
    propDescrInt(const char* label, int* value, int lowerBound, int upperBound);
    virtual int lowerBound() const;
    virtual int upperBound() const;
    virtual int* valuePointer() const;

private:
    int* value_;
    int lowerBound_;
    int upperBound_;
};

// A double edited in [lowerBound, upperBound] by steps of step.
class propDescrDouble : public propDescrBase {
public:
    propDescrDouble(const char* label, double* value, double lowerBound, double upperBound,
                    double step);
    virtual double* valuePointer() const;
    virtual double step() const;
    virtual double lowerBound() const;
    virtual double upperBound() const;

private:
    double* value_;
    double lowerBound_;
    double upperBound_;
    double step_;
};

// A text shown but never edited (the element's name); the dialog makes no selector for it.
class propDescrConstCharPoi : public propDescrBase {
public:
    propDescrConstCharPoi(const char* label, const std::string* text);
    virtual const std::string* valuePointer() const;
    const char* text() const;   // the current text; "" for a null pointer

private:
    const std::string* text_;
};

// An editable text. The dialog knows this kind; no element creates one.
class propDescrCharPoi : public propDescrBase {
public:
    propDescrCharPoi(const char* label, std::string* text);
    virtual std::string* valuePointer() const;

private:
    std::string* text_;
};

// A scalar parameter edited through the solver's change protocol. The dialog copies the
// transfer object's value into editValue, and changes go back through the solver.
class PropertyDescriptorCSTO_param : public propDescrBase {
public:
    PropertyDescriptorCSTO_param(const char* label, CSTO_param* param, double lowerBound,
                                 double upperBound, double step);
    virtual double step() const;
    virtual double lowerBound() const;
    virtual double upperBound() const;

    CSTO_param* param;
    double editValue = 0;

private:
    double lowerBound_;
    double upperBound_;
    double step_;
};

// A point edited through the solver's change protocol (editX, editY as for the parameter).
class PropertyDescriptorCSTO_point : public propDescrBase {
public:
    PropertyDescriptorCSTO_point(const char* label, CSTO2_point* point, double step);
    virtual double step() const;

    CSTO2_point* point;
    double editX = 0;
    double editY = 0;

private:
    double step_;
};

// Names of the values of an enumeration: value -> names indexed by language (0 German in
// ISO 8859-1 bytes, 1 English).
using propDescrNameTable = std::map<int, std::vector<const char*>>;

// The language every value name is given in: 1 (English); nothing in the program changes it.
int propDescrLanguage();

// The name tables, built on first use and kept for the life of the process.
template <class E> const propDescrNameTable& propDescrNames();
template <> const propDescrNameTable& propDescrNames<SM_show>();
template <> const propDescrNameTable& propDescrNames<DA_color>();

// An int holding a value of an enumeration, presented by name.
class propDescrEnumBase : public propDescrBase {
public:
    propDescrEnumBase(const char* label, int* value);
    virtual int valueCount() const;             // number of values of the enumeration
    // Name of the i-th value (ascending) in the current language; "unknown" for an i out of
    // range, "unknown???" when even the fallback has no entry for the language.
    virtual const char* valueName(int i) const;
    virtual int* valuePointer() const;

protected:
    virtual const propDescrNameTable& names() const = 0;

private:
    int* value_;
};

template <class E>
class propDescrEnum : public propDescrEnumBase {
public:
    propDescrEnum(const char* label, int* value) : propDescrEnumBase(label, value) {}

protected:
    const propDescrNameTable& names() const override { return propDescrNames<E>(); }
};

// The descriptors of one element, in the order a property dialog shows them. Owns them. They sit
// in one array made once for the few an element has, not in a list node each: a large drawing's
// deletion read every node, scattered over the heap.
class propDescrList {
public:
    using Items = std::vector<std::unique_ptr<propDescrBase>>;

    propDescrList();
    virtual ~propDescrList();
    propDescrList(const propDescrList&) = delete;
    propDescrList& operator=(const propDescrList&) = delete;

    void append(propDescrBase* descriptor);   // takes ownership; null is ignored
    std::size_t size() const { return items_.size(); }
    Items::const_iterator begin() const { return items_.begin(); }
    Items::const_iterator end() const { return items_.end(); }

private:
    Items items_;
};
