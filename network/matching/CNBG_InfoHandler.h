// network/matching/CNBG_InfoHandler.h
//
// CNBG_InfoHandler: what the bipartite graph asks its owner about a group, for the dumps only.
// The manager derives from it and answers from its element tables; the base knows nothing.
#pragma once

class CNBG_InfoHandler {
public:
    virtual ~CNBG_InfoHandler() = default;

    // The name of group id on a side (0 source/constraint, any other value sink/object); never null,
    // valid until the named element changes. The base answers "".
    virtual const char* groupName(unsigned id, int side) const
    {
        (void)id;
        (void)side;
        return "";
    }
    // The group's drawing position in x, y; false (x, y untouched) when it has none, as in the base.
    virtual bool groupPosition(unsigned id, int side, double& x, double& y) const
    {
        (void)id;
        (void)side;
        (void)x;
        (void)y;
        return false;
    }
};
