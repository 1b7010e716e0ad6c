// network/containers/dblVector.h
//
// dblVector: the vector of doubles that numeric functions and the multi-variable zero finders
// exchange (unknowns in, residuals out). Before editing: an index outside 0..count-1 reads and
// writes the one `spare` element instead of failing, so a finder that asks a function for more
// results than it has touches harmless scratch memory; keep that guarantee.
#pragma once

class dblVector {
public:
    // n elements (no array for n <= 0); contents unspecified, spare = 0.
    explicit dblVector(int n = 0);
    ~dblVector();                                   // frees the array
    dblVector(const dblVector&) = delete;           // copies go through assign
    dblVector& operator=(const dblVector&) = delete;

    // Element i for 0 <= i < count, the spare element for any other index.
    double& operator[](int i) { return (i >= 0 && i < count) ? data[i] : spare; }
    double operator[](int i) const { return (i >= 0 && i < count) ? data[i] : spare; }

    // Nothing when n equals count; otherwise a new array of n elements, the old contents lost.
    void resize(int n);
    void fill(double v);                            // every element = v
    void assign(const dblVector& other);            // resize to other's count, then copy
    double sumAbs() const;                          // sum of |a_i|; 0 for an empty vector
    double maxAbs() const;                          // max of |a_i|; 0 for an empty vector
    int size() const { return count; }

    double spare = 0.0;
    double* data = nullptr;   // owned; null when count <= 0
    int count = 0;
};
