// elements/PropertyDescriptors.cpp
//
// Property descriptors and the value-name tables of the enumerations they present.
#include "elements/PropertyDescriptors.h"

#include <iterator>

namespace {

// Position of the English text in each table row, whose names stand in the order German, English.
// A new row has to keep that order, or lookUp returns the wrong language.
constexpr int kEnglish = 1;
// The key looked up for an index out of range: no enumeration has it, so the fallback answers.
constexpr int kNoSuchValue = -987654;

// Holds a single row under key 0. valueName asks for that key explicitly, because the key that
// just failed is not in this table either.
const propDescrNameTable& fallbackNames() {
    static const propDescrNameTable table = {{0, {"unbekannt", "unknown"}}};
    return table;
}

// The entry of the table for the language, or null.
const char* lookUp(const propDescrNameTable& table, int key, int language) {
    auto it = table.find(key);
    // A row with fewer names than the language index counts as a miss, just like an absent key, so
    // the caller can fall back instead of reading past the row's end.
    if (it == table.end() || language < 0 || language >= static_cast<int>(it->second.size()))
        return nullptr;
    return it->second[static_cast<std::size_t>(language)];
}

}  // namespace

// Keeps the pointer, not a copy of the text, so the label must outlive the descriptor; the string
// literals passed by PrincipleElement::assignName do.
propDescrBase::propDescrBase(const char* label) : label_(label) {}
propDescrBase::~propDescrBase() = default;
const char* propDescrBase::label() const { return label_; }

// Keeps the address of the caller's variable, which must stay valid as long as the descriptor is
// used. The bounds are only stored: nothing here clamps the value or checks their order.
propDescrInt::propDescrInt(const char* label, int* value, int lowerBound, int upperBound)
    : propDescrBase(label), value_(value), lowerBound_(lowerBound), upperBound_(upperBound) {}
int propDescrInt::lowerBound() const { return lowerBound_; }
int propDescrInt::upperBound() const { return upperBound_; }
int* propDescrInt::valuePointer() const { return value_; }

propDescrDouble::propDescrDouble(const char* label, double* value, double lowerBound,
                                 double upperBound, double step)
    : propDescrBase(label), value_(value), lowerBound_(lowerBound), upperBound_(upperBound),
      step_(step) {}
double* propDescrDouble::valuePointer() const { return value_; }
double propDescrDouble::step() const { return step_; }
double propDescrDouble::lowerBound() const { return lowerBound_; }
double propDescrDouble::upperBound() const { return upperBound_; }

propDescrConstCharPoi::propDescrConstCharPoi(const char* label, const std::string* text)
    : propDescrBase(label), text_(text) {}
const std::string* propDescrConstCharPoi::valuePointer() const { return text_; }
// Reads the string anew on each call, so a later change of the name shows up. The returned pointer
// lasts only until that string is next modified or destroyed.
const char* propDescrConstCharPoi::text() const { return text_ ? text_->c_str() : ""; }

propDescrCharPoi::propDescrCharPoi(const char* label, std::string* text)
    : propDescrBase(label), text_(text) {}
std::string* propDescrCharPoi::valuePointer() const { return text_; }

PropertyDescriptorCSTO_param::PropertyDescriptorCSTO_param(const char* label, CSTO_param* param,
                                                           double lowerBound, double upperBound,
                                                           double step)
    : propDescrBase(label), param(param), lowerBound_(lowerBound), upperBound_(upperBound),
      step_(step) {}
double PropertyDescriptorCSTO_param::step() const { return step_; }
double PropertyDescriptorCSTO_param::lowerBound() const { return lowerBound_; }
double PropertyDescriptorCSTO_param::upperBound() const { return upperBound_; }

PropertyDescriptorCSTO_point::PropertyDescriptorCSTO_point(const char* label, CSTO2_point* point,
                                                           double step)
    : propDescrBase(label), point(point), step_(step) {}
double PropertyDescriptorCSTO_point::step() const { return step_; }

int propDescrLanguage() { return kEnglish; }

template <> const propDescrNameTable& propDescrNames<SM_show>() {
    static const propDescrNameTable table = {
        {SM_hide, {"verbergen", "hide"}},
        {SM_shown, {"anzeigen", "show"}},
    };
    return table;
}

// German names in ISO 8859-1: one byte each for the sharp s (0xDF) and u umlaut (0xFC).
template <> const propDescrNameTable& propDescrNames<DA_color>() {
    // A hex escape takes in every hex digit that follows. "gr\xFCn" works because n is not one;
    // before a letter from a to f the literal would have to be split.
    static const propDescrNameTable table = {
        {DA_anyColor, {"beliebige Farbe", "any color"}},
        {DA_white, {"wei\xDF", "white"}},
        {DA_black, {"schwarz", "black"}},
        {DA_red, {"rot", "red"}},
        {DA_green, {"gr\xFCn", "green"}},
        {DA_blue, {"blau", "blue"}},
        {DA_yellow, {"gelb", "yellow"}},
        {DA_cyan, {"zyan", "cyan"}},
        {DA_magenta, {"magenta", "magenta"}},
    };
    return table;
}

propDescrEnumBase::propDescrEnumBase(const char* label, int* value)
    : propDescrBase(label), value_(value) {}

int propDescrEnumBase::valueCount() const { return static_cast<int>(names().size()); }

// Takes a position in the table, not an enumeration value. With the nine colour rows, i = 9 fails
// the range test, key stays kNoSuchValue, lookUp gives null and the fallback row answers
// "unknown".
const char* propDescrEnumBase::valueName(int i) const {
    const propDescrNameTable& table = names();
    int key = kNoSuchValue;
    if (i >= 0 && i < static_cast<int>(table.size())) {
        auto it = table.begin();
        std::advance(it, i);
        key = it->first;
    }
    const int language = propDescrLanguage();
    if (const char* name = lookUp(table, key, language))
        return name;
    if (const char* name = lookUp(fallbackNames(), 0, language))
        return name;
    // Reached only when the fallback row lacks the language too, for example if propDescrLanguage
    // returned 2.
    return "unknown???";
}

int* propDescrEnumBase::valuePointer() const { return value_; }

// An element has at most eight descriptors (its own three and those of its kind).
propDescrList::propDescrList() { items_.reserve(8); }
propDescrList::~propDescrList() = default;

// Keeps call order and ignores null. The three descriptors from PrincipleElement::assignName come
// first, since the base constructor runs before those of the derived classes.
void propDescrList::append(propDescrBase* descriptor) {
    if (descriptor)
        items_.emplace_back(descriptor);
}
