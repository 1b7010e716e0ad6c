// network/CNBiGrVtx.cpp
#include "network/CNBiGrVtx.h"

// Supplies one shared edgeless vertex and appends edges without duplicates.
const CNBiGrVtx& CNBiGrVtx::defaultVertex()
{
    static const CNBiGrVtx vertex;
    return vertex;
}

void CNBiGrVtx::addEdge(unsigned other)
{
    unsigned index;
    // Only presence matters; index goes unused.
    if (!edges.find(other, index))
        edges.append(other);
}
