// symbols/SymbolManagerSave.cpp
//
// The text save: the whole drawing as a script of commands that LoadFile reads back. Elements
// write their own lines; the document fixes their order (an element only after everything it
// names), the separators, the "Fix" lines and the unique names used while a save is open.
#include "symbols/SymbolManager.h"

#include "drawing/DrawAssistant.h"
#include "elements/CommandText.h"
#include "elements/PrincipleElement.h"
#include "planar/CNCondCnssHandlerND.h"
#include "planar/cs_2d.h"
#include "planar/cs_virtInterface2d.h"
#include "planar/netDescr.h"

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

const char* const kOpeningSeparator = "\n# ----------------------------------------\n";
const char* const kSeparator = "# ----------------------------------------\n\n";

// One stream in memory for the whole save, into which each element's lines are caught before
// they go to the file; a stream of its own per element cost more than writing the lines.
class LineCatcher {
public:
    LineCatcher() : stream_(open_memstream(&buffer_, &size_)) {}
    ~LineCatcher() {
        if (stream_ != nullptr) std::fclose(stream_);
        std::free(buffer_);
    }
    LineCatcher(const LineCatcher&) = delete;
    LineCatcher& operator=(const LineCatcher&) = delete;

    // What write(stream) writes, caught; write's own answer. Without memory for the stream, the
    // lines go straight to `file` and nothing is caught. unreadable tells whether the lines hold
    // a number no command line takes (an infinity, a NaN, one beyond 1e15): the reader refuses
    // such a line, and every line after it.
    template <class Write>
    bool catchLines(FILE* file, Write write, bool& unreadable) {
        const long unreadableBefore = unreadableWritten();
        length_ = 0;
        bool answer;
        if (stream_ != nullptr) {
            std::rewind(stream_);
            answer = write(stream_);
            // The flush tells the buffer and the length written since the rewind; the lines end
            // at a NUL, as a C string of them would.
            length_ = std::fflush(stream_) == 0 ? strnlen(buffer_, size_) : 0;
        } else {
            answer = write(file);
        }
        unreadable = unreadableWritten() != unreadableBefore;
        return answer;
    }
    bool empty() const { return length_ == 0; }
    std::string text() const { return std::string(buffer_ != nullptr ? buffer_ : "", length_); }
    void writeTo(FILE* file) const {
        if (length_ > 0) std::fwrite(buffer_, 1, length_, file);
    }

private:
    char* buffer_ = nullptr;
    std::size_t size_ = 0;
    FILE* stream_;
    std::size_t length_ = 0;
};

// The element's attribute lines, unless a value in them is no number a command line takes;
// false then.
bool writeAttributeLines(FILE* file, PrincipleElement* e, LineCatcher& catcher) {
    bool unreadable = false;
    catcher.catchLines(file, [e](FILE* f) { return e->writeAttributes(f); }, unreadable);
    if (unreadable) {
        std::fprintf(stderr,
                     "ERROR: text save: an attribute of %s is no finite number within %g and is "
                     "not written\n",
                     e->name(), kLargestCommandNumber);
        return false;
    }
    catcher.writeTo(file);
    return true;
}

// The element's connection lines but those naming an element in `missing`.
void writeConnectionsNamingNone(FILE* file, PrincipleElement* e,
                                const std::unordered_set<std::string>& missing,
                                LineCatcher& catcher) {
    bool unreadable = false;
    catcher.catchLines(file, [e](FILE* f) {
        e->writeConnections(f);
        return true;
    }, unreadable);
    std::istringstream in(catcher.text());
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string command, first, second;
        words >> command >> first >> second;
        if (missing.count(first) == 0 && missing.count(second) == 0)
            std::fprintf(file, "%s\n", line.c_str());
    }
}

using Children = std::unordered_map<const PrincipleElement*, std::vector<PrincipleElement*>>;

// A sub-element whose state differs from the one reading its element back gives it (a fixed
// end, a free length, a fixed direction) gets a "Fix" or "Unfix" line; parents come before
// their own sub-elements, so each line is read against the state the lines before it made.
void writeSubElementStates(FILE* file, const PrincipleElement* top, const PrincipleElement* parent,
                           const Children& children) {
    auto found = children.find(parent);
    if (found == children.end()) return;
    for (PrincipleElement* sub : found->second) {
        const int expected = top->subElementFixedOnLoad(sub);
        const int state = sub->isFixed();
        if (expected >= 0 && (state == 0 || state == 1) && state != expected)
            std::fprintf(file, "%s %s\n", state ? "Fix" : "Unfix", sub->name());
        writeSubElementStates(file, top, sub, children);
    }
}

// A fixed element gets its "Fix" line right after its own lines, then its sub-elements' states.
void writeFixLine(FILE* file, PrincipleElement* e, const Children& children) {
    if (!e->writesOwnLine() || e->hasParent()) return;
    if (e->isFixed()) std::fprintf(file, "Fix %s\n", e->name());
    writeSubElementStates(file, e, e, children);
}

// The element's own lines. A constraint the solver holds switched off gets the prefix
// "CNInactive " on its line, so it comes back switched off; its writer cannot know the state,
// so the line is caught first and only a line actually written is prefixed. Lines holding a
// value that no command line takes are not written: the element counts as not written (so the
// lines naming it wait as well), is reported once and joins `leftOut`.
bool writeElementLines(FILE* file, PrincipleElement* e,
                       std::unordered_set<PrincipleElement*>& leftOut, LineCatcher& catcher) {
    bool unreadable = false;
    const bool written =
        catcher.catchLines(file, [e](FILE* f) { return e->writeCommand(f); }, unreadable);
    if (unreadable) {
        if (leftOut.insert(e).second)
            std::fprintf(stderr,
                         "ERROR: text save: %s holds a value that is no finite number within %g "
                         "and is not written\n",
                         e->name(), kLargestCommandNumber);
        return false;
    }
    const netDescr* handle = e->cnObject();
    if (!catcher.empty() && handle != nullptr && !handle->isActive()) std::fputs("CNInactive ", file);
    catcher.writeTo(file);
    return written;
}

// One "CNIfCond" line per conditional entry of the solver, naming the constraint symbols whose
// descriptions the entry holds. An entry naming a description of no written symbol (one the
// solver or an element made for itself) cannot be read back and is left out.
void writeConditionalLines(FILE* file, cs_virtInterface2d* solver, const PrElList& elements) {
    auto* planar = dynamic_cast<cs_2d*>(solver);
    if (planar == nullptr || planar->condHandler().count() == 0) return;
    std::unordered_map<const netDescr*, PrincipleElement*> symbolOf;
    for (PrElList::Node* n = elements.head(); n; n = n->next)
        if (netDescr* handle = n->element->cnObject())
            if (n->element->isWritten()) symbolOf.emplace(handle, n->element);

    const CNCondCnssHandlerND& handler = planar->condHandler();
    for (int i = 0; i < handler.count(); ++i) {
        const cn_condCnssEntryND* entry = handler.entryAt(i);
        if (entry->ifConditions().empty() || entry->thenDescriptions().empty()) continue;
        std::string line = "CNIfCond";
        bool complete = true;
        for (std::size_t c = 0; c < entry->ifConditions().size() && complete; ++c) {
            auto found = symbolOf.find(entry->ifConditions()[c]);
            complete = found != symbolOf.end();
            if (complete)
                line += std::string(entry->isNegated(static_cast<int>(c)) ? " !" : " ") +
                        found->second->name();
        }
        line += " CNThenCnss";
        for (const netDescr* then : entry->thenDescriptions()) {
            auto found = symbolOf.find(then);
            if (found == symbolOf.end()) {
                complete = false;
                break;
            }
            line += std::string(" ") + found->second->name();
        }
        if (complete) std::fprintf(file, "%s\n", line.c_str());
    }
}

// The order of the connection and attribute blocks: first what no written element holds (the
// standard symbols, elements that could not be written), in list order; then each written
// element with its sub-elements, in the order the element lines were written. A drawing read
// back is built in that order, so saving it again gives the same blocks.
std::vector<PrincipleElement*> blockOrder(const PrElList& elements,
                                          const std::vector<PrincipleElement*>& written,
                                          const Children& children) {
    std::unordered_set<const PrincipleElement*> wasWritten(written.begin(), written.end());
    auto underWritten = [&](const PrincipleElement* e) {
        for (; e != nullptr; e = e->parent())
            if (wasWritten.count(e) != 0) return true;
        return false;
    };
    std::vector<PrincipleElement*> order;
    std::unordered_set<const PrincipleElement*> placed;
    for (PrElList::Node* n = elements.head(); n; n = n->next)
        if (!underWritten(n->element) && placed.insert(n->element).second) order.push_back(n->element);
    std::vector<PrincipleElement*> stack;
    for (PrincipleElement* top : written) {
        stack.assign(1, top);
        while (!stack.empty()) {
            PrincipleElement* e = stack.back();
            stack.pop_back();
            if (!placed.insert(e).second) continue;
            order.push_back(e);
            auto found = children.find(e);
            if (found != children.end())
                stack.insert(stack.end(), found->second.rbegin(), found->second.rend());
        }
    }
    return order;
}

}  // namespace

bool SymbolManager::writeModelText(FILE* file) {
    std::fputs(kOpeningSeparator, file);
    ++saveNesting_;

    // Every drawing has the standard symbols, so they are never written; they count as written
    // so that lines naming them (a distance of const1, a direction to horizLine) are written.
    std::vector<PrincipleElement*> pending;
    std::unordered_set<PrincipleElement*> leftOut;
    LineCatcher catcher;
    Children children;
    for (PrElList::Node* n = elements_.head(); n; n = n->next) {
        PrincipleElement* e = n->element;
        if (e->parent() != nullptr) children[e->parent()].push_back(e);
        e->setWritten(0);
        e->beginSave(file);
        if (isStandardSymbol(e))
            e->setWritten(1);
        else
            pending.push_back(e);
    }

    // Pass after pass, write every element whose referenced elements are written already.
    std::vector<PrincipleElement*> written;
    while (!pending.empty()) {
        std::vector<PrincipleElement*> waiting;
        for (PrincipleElement* e : pending) {
            if (writeElementLines(file, e, leftOut, catcher)) {
                e->setWritten(1);
                written.push_back(e);
                writeFixLine(file, e, children);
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
            if (writeElementLines(file, e, leftOut, catcher)) {
                written.push_back(e);
                writeFixLine(file, e, children);
            }
            else if (leftOut.insert(e).second && !e->hasParent())
                std::fprintf(stderr,
                             "ERROR: text save: %s is not written: an element it refers to is missing\n",
                             e->name());
        }
        pending.clear();
    }

    // An element left out takes its connection and attribute lines along, and so do the
    // connections to it: they would name an element the reader does not know.
    const std::vector<PrincipleElement*> order = blockOrder(elements_, written, children);
    if (leftOut.empty()) {
        for (PrincipleElement* e : order) e->writeConnections(file);
    } else {
        std::unordered_set<std::string> missing;
        for (PrincipleElement* e : leftOut) missing.insert(e->name());
        for (PrincipleElement* e : order)
            if (leftOut.count(e) == 0) writeConnectionsNamingNone(file, e, missing, catcher);
    }
    writeConditionalLines(file, solver_, elements_);

    // The save level stays open over the attribute block, so attribute lines address the same
    // unique names (x, x._2) as the element lines above them.
    std::fputs(kSeparator, file);
    if (drawAssistant_) drawAssistant_->writeAttributeCommands(file);
    bool whole = leftOut.empty();
    for (PrincipleElement* e : order)
        if (leftOut.count(e) == 0 && !writeAttributeLines(file, e, catcher)) whole = false;
    std::fputs(kSeparator, file);
    leaveSave();

    if (solver_) solver_->dumpBySwitches();
    return whole;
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
        connectedPoints_.clear();
        connectedPointsIndexed_ = false;
    }
}
