// symbols/SymbolManagerSave.cpp
//
// The text save: the whole drawing as a script of commands that LoadFile reads back. Elements
// write their own lines; the document fixes their order (an element only after everything it
// names), the separators, the "Fix" lines and the unique names used while a save is open.
#include "symbols/SymbolManager.h"

#include "drawing/DrawAssistant.h"
#include "elements/PrincipleElement.h"
#include "planar/cs_virtInterface2d.h"

#include <vector>

namespace {

const char* const kOpeningSeparator = "\n# ----------------------------------------\n";
const char* const kSeparator = "# ----------------------------------------\n\n";

// A fixed element gets its "Fix" line right after its own lines; a sub-element is fixed through
// its parent's line.
void writeFixLine(FILE* file, PrincipleElement* e) {
    if (e->isFixed() && !e->hasParent()) std::fprintf(file, "Fix %s\n", e->name());
}

}  // namespace

void SymbolManager::writeModelText(FILE* file) {
    std::fputs(kOpeningSeparator, file);
    ++saveNesting_;

    // Every drawing has the standard symbols, so they are never written; they count as written
    // so that lines naming them (a distance of const1, a direction to horizLine) are written.
    std::vector<PrincipleElement*> pending;
    for (PrElList::Node* n = elements_.head(); n; n = n->next) {
        PrincipleElement* e = n->element;
        e->setWritten(0);
        e->beginSave(file);
        if (isStandardSymbol(e))
            e->setWritten(1);
        else
            pending.push_back(e);
    }

    // Pass after pass, write every element whose referenced elements are written already.
    while (!pending.empty()) {
        std::vector<PrincipleElement*> waiting;
        for (PrincipleElement* e : pending) {
            if (e->writeCommand(file)) {
                e->setWritten(1);
                writeFixLine(file, e);
            } else {
                waiting.push_back(e);
            }
        }
        if (waiting.size() < pending.size()) {
            pending.swap(waiting);
            continue;
        }
        // Nothing more can be ordered: one last try each. A "Fix" line for an element that wrote
        // nothing would stop the reload at an unknown name, so it goes only after a real line.
        for (PrincipleElement* e : pending) {
            if (e->writeCommand(file))
                writeFixLine(file, e);
            else if (!e->hasParent())
                std::fprintf(stderr,
                             "ERROR: text save: %s is not written: an element it refers to is missing\n",
                             e->name());
        }
        pending.clear();
    }

    for (PrElList::Node* n = elements_.head(); n; n = n->next) n->element->writeConnections(file);

    // The save level stays open over the attribute block, so attribute lines address the same
    // unique names (x, x._2) as the element lines above them.
    std::fputs(kSeparator, file);
    if (drawAssistant_) drawAssistant_->writeAttributeCommands(file);
    for (PrElList::Node* n = elements_.head(); n; n = n->next) n->element->writeAttributes(file);
    std::fputs(kSeparator, file);
    leaveSave();

    if (solver_) solver_->dumpBySwitches();
}

const char* SymbolManager::uniqueSaveName(const PrincipleElement* element, const std::string& ownName) {
    if (saveNesting_ <= 0) return ownName.c_str();
    auto known = saveNames_.find(element);
    if (known != saveNames_.end()) return known->second.c_str();

    auto count = saveNameCounts_.find(ownName);
    if (count == saveNameCounts_.end()) {
        saveNameCounts_.emplace(ownName, 1);
        return saveNames_.emplace(element, ownName).first->second.c_str();
    }
    // The candidate itself is not counted: only plain names are keys of saveNameCounts_.
    std::string candidate;
    do {
        candidate = ownName + "._" + std::to_string(++count->second);
    } while (saveNameCounts_.count(candidate) != 0);
    return saveNames_.emplace(element, candidate).first->second.c_str();
}

void SymbolManager::leaveSave() {
    --saveNesting_;
    if (saveNesting_ <= 0) {
        saveNesting_ = 0;
        saveNames_.clear();
        saveNameCounts_.clear();
    }
}
