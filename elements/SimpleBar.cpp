// elements/SimpleBar.cpp
//
// The bar is a plain segment; what it adds is its command line, which names the joints at its
// ends so that reading the line back joins the bar to them again.
#include "elements/SimpleBar.h"

#include "elements/CommandText.h"
#include "elements/ElementOwner.h"
#include "elements/SymbolPoint.h"

#include <string>

int SimpleBar::nextNumber = 1;

SimpleBar::SimpleBar(double x1, double y1, double x2, double y2, ElementOwner* owner,
                     PrincipleElement* parent)
    : SymbolLineSeg(x1, y1, x2, y2, "sBar", nextNumber++, owner, parent) {}

SimpleBar::SimpleBar(double x1, double y1, double x2, double y2, const char* name,
                     ElementOwner* owner, PrincipleElement* parent)
    : SymbolLineSeg(x1, y1, x2, y2, name, owner, parent) {}

SimpleBar::~SimpleBar() = default;

bool SimpleBar::writeCommand(FILE* file) {
    if (hasParent()) return writeAsSubElement();
    return writeTwoEndedCommand(file, "Bar", this, nullptr);
}

// The look-up marks each joint's record of the end as written, so the joint writes no
// "Connect" line for it: the two-ended line itself joins the end again when it is read.
bool writeTwoEndedCommand(FILE* file, const char* word, SymbolLineSeg* segment,
                          const char* suffix) {
    SymbolPoint* first = segment->firstPoint();
    SymbolPoint* second = segment->secondPoint();
    if (!first || !second) return true;
    SymbolPoint* joint1 = nullptr;
    SymbolPoint* joint2 = nullptr;
    if (ElementOwner* owner = segment->owner()) {
        joint1 = owner->findPointConnectedTo(first, true);
        joint2 = owner->findPointConnectedTo(second, true);
        if ((joint1 && !joint1->isWritten()) || (joint2 && !joint2->isWritten())) return false;
    }
    std::string line = std::string(word) + " " + segment->name();
    if (joint1) {
        line += std::string(" ") + joint1->name();
    } else {
        line += " " + lf(first->x()) + " " + lf(first->y());
    }
    if (joint2) {
        line += std::string(" ") + joint2->name();
    } else {
        line += " " + lf(second->x()) + " " + lf(second->y());
    }
    if (suffix && *suffix) line += std::string(" ") + suffix;
    std::fprintf(file, "%s\n", line.c_str());
    return true;
}
