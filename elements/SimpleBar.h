// elements/SimpleBar.h
//
// SimpleBar: the rigid bar of a linkage, a segment whose command line names the joints its ends
// are connected to.
#pragma once

#include "elements/SymbolLineSeg.h"

class SimpleBar : public SymbolLineSeg {
public:
    SimpleBar(double x1, double y1, double x2, double y2, ElementOwner* owner,
              PrincipleElement* parent);   // "sBar%d"
    SimpleBar(double x1, double y1, double x2, double y2, const char* name, ElementOwner* owner,
              PrincipleElement* parent);
    ~SimpleBar() override;

    // "Bar" with the joints at its ends, or their coordinates; false while a joint at an end is
    // not written yet.
    bool writeCommand(FILE* file) override;

    static int nextNumber;   // the "sBar" counter, from 1
};

// The command line of a two-ended element: "<word> <name>" and, for each end, the joint it is
// connected to or its coordinates. False, writing nothing, while such a joint is not written.
// The joints' connection records are marked written, so no separate "Connect" line follows.
bool writeTwoEndedCommand(FILE* file, const char* word, SymbolLineSeg* segment,
                          const char* suffix = nullptr);
