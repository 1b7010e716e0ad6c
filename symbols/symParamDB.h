// symbols/symParamDB.h
//
// symParamDB: a drawing's store of parameter values, one growable array of doubles. Every
// SymbolParam reserves a slot when it is made and keeps its value there, so the solver, the
// animation and the parameter panel read one array. Slots are never released.
#pragma once

#include <vector>

class symParamDB {
public:
    // Empty; with initialCapacity > 0 the capacity is initialCapacity + 20.
    explicit symParamDB(int initialCapacity = 0);
    virtual ~symParamDB() = default;

    // Room for n more values (the capacity grows to count + n + 20 when short); the count grows
    // by n; answers the index of the first new value.
    int append(int n);
    // False and nothing stored out of range; else stores and answers whether the value changed.
    bool setValue(int index, double value);
    double value(int index) const;              // 0.0 out of range
    void assign(const symParamDB& other);       // copies every value and the count
    void clear();                               // count and capacity 0
    int count() const { return static_cast<int>(values_.size()); }
    int capacity() const { return static_cast<int>(values_.capacity()); }

private:
    std::vector<double> values_;
};
