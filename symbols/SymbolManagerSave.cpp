// symbols/SymbolManagerSave.cpp
//
// The text save: the whole drawing as a script of commands that LoadFile reads back. Elements
// write their own lines; the document fixes their order (an element only after everything it
// names), the separators, the "Fix" lines and the unique names used while a save is open.
#include "symbols/SymbolManager.h"

#include "drawing/DrawAssistant.h"
#include "elements/CommandText.h"
#include "elements/PrincipleElement.h"
#include "elements/SymbolPoint.h"
#include "planar/CNCondCnssHandlerND.h"
#include "planar/cs_2d.h"
#include "planar/cs_virtInterface2d.h"
#include "planar/netDescr.h"

#include <algorithm>
#include <cstdint>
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
const char* const kInactivePrefix = "CNInactive ";
// The most a unique save name adds to an element's own name: "._" and a count.
constexpr std::size_t kSaveNameSuffix = 2 + 10;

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
    // Whether every caught line, after a prefix of that many characters, is one the reader runs.
    // Lines no longer together than one line may be are not looked at one by one.
    bool fits(std::size_t prefix = 0) const {
        return length_ + prefix <= kLongestLine || longLinesFit(prefix);
    }
    bool catching() const { return stream_ != nullptr; }
    void appendTo(std::string& text) const {
        if (length_ > 0) text.append(buffer_, length_);
    }
    std::string text() const { return std::string(buffer_ != nullptr ? buffer_ : "", length_); }
    void writeTo(FILE* file) const {
        if (length_ > 0) std::fwrite(buffer_, 1, length_, file);
    }
    // The caught lines the reader runs; false when a longer one was left out.
    bool writeFittingTo(FILE* file) const {
        if (fits()) {
            writeTo(file);
            return true;
        }
        for (std::size_t begin = 0; begin < length_;) {
            const std::size_t end = lineEnd(buffer_, begin, length_);
            if (end - begin <= kLongestLine) std::fwrite(buffer_ + begin, 1, end - begin, file);
            if (end < length_) std::fputc('\n', file);
            begin = end + 1;
        }
        return false;
    }

private:
    static constexpr std::size_t kLongestLine = kLongestCommandLine;
    static std::size_t lineEnd(const char* text, std::size_t begin, std::size_t length) {
        const void* feed = std::memchr(text + begin, '\n', length - begin);
        return feed != nullptr ? std::size_t(static_cast<const char*>(feed) - text) : length;
    }
    // Kept out of the element loop's code: it runs only for lines longer together than a line.
    [[gnu::noinline]] bool longLinesFit(std::size_t prefix) const {
        for (std::size_t begin = 0; begin < length_;) {
            const std::size_t end = lineEnd(buffer_, begin, length_);
            if (end - begin + prefix > kLongestLine) return false;
            begin = end + 1;
        }
        return true;
    }
    char* buffer_ = nullptr;
    std::size_t size_ = 0;
    FILE* stream_;
    std::size_t length_ = 0;
};

void reportLongLine(const char* what, const char* name) {
    std::fprintf(stderr, "ERROR: text save: %s%s is longer than %d characters and is not written\n",
                 what, name, kLongestCommandLine);
}

void reportUnwrittenAttributes(PrincipleElement* e) {
    std::fprintf(stderr,
                 "ERROR: text save: an attribute of %s is no finite number within %g and is "
                 "not written\n",
                 e->name(), kLargestCommandNumber);
}

// The element's attribute lines, unless a value in them is no number a command line takes;
// false then.
bool writeAttributeLines(FILE* file, PrincipleElement* e, LineCatcher& catcher) {
    bool unreadable = false;
    catcher.catchLines(file, [e](FILE* f) { return e->writeAttributes(f); }, unreadable);
    if (unreadable) {
        reportUnwrittenAttributes(e);
        return false;
    }
    if (catcher.writeFittingTo(file)) return true;
    reportLongLine("an attribute line of ", e->name());
    return false;
}

// The element's connection lines but those naming an element in `missing` and those longer
// than the reader runs; false when one of these was left out.
bool writeConnectionsNamingNone(FILE* file, PrincipleElement* e,
                                const std::unordered_set<std::string>& missing,
                                LineCatcher& catcher) {
    bool unreadable = false;
    catcher.catchLines(file, [e](FILE* f) {
        e->writeConnections(f);
        return true;
    }, unreadable);
    std::istringstream in(catcher.text());
    bool all = true;
    for (std::string line; std::getline(in, line);) {
        if (line.size() > static_cast<std::size_t>(kLongestCommandLine)) {
            all = false;
            continue;
        }
        std::istringstream words(line);
        std::string command, first, second;
        words >> command >> first >> second;
        if (missing.count(first) == 0 && missing.count(second) == 0)
            std::fprintf(file, "%s\n", line.c_str());
    }
    if (!all) reportLongLine("a connection line of ", e->name());
    return all;
}

// The element's connection lines that the reader runs; false when a longer one was left out.
bool writeFittingConnections(FILE* file, PrincipleElement* e, LineCatcher& catcher) {
    bool unreadable = false;
    catcher.catchLines(file, [e](FILE* f) {
        e->writeConnections(f);
        return true;
    }, unreadable);
    if (catcher.writeFittingTo(file)) return true;
    reportLongLine("a connection line of ", e->name());
    return false;
}

// What the save keeps per element, at the element's save slot: one walk over the element list
// numbers the elements, and every later question of the save about an element reads these
// arrays rather than tables keyed by addresses scattered over the heap.
struct SaveWalk {
    enum Flag : unsigned char { kWritten = 1, kPlaced = 2, kLeftOut = 4, kListed = 8 };
    static constexpr int kNoParent = -1;
    static constexpr int kParentOutside = -2;   // a parent that is not in the element list

    explicit SaveWalk(const std::vector<PrincipleElement*>& elements) : element(elements) {}

    const std::vector<PrincipleElement*>& element;   // by slot: the owner's numbering
    std::vector<int> listSlot;                // the slot of each node of the element list
    std::vector<unsigned char> flags;         // by slot, as far as the walk numbered
    std::vector<int> parentSlot;              // or kNoParent, kParentOutside
    std::vector<int> childBegin;              // a slot's sub-elements, in list order, are
    std::vector<int> childSlot;               // childSlot[childBegin[s] .. childBegin[s + 1])
    std::vector<int> leftOut;                 // in the order they were left out
    std::vector<std::pair<int, const PrincipleElement*>> laterParents;   // listed after the child
    bool lineDropped = false;                 // a line longer than the reader runs was left out

    // The element at the slot is a node of the list; its parent is noted.
    void list(int slot, const PrincipleElement* parent) {
        if (static_cast<std::size_t>(slot) >= flags.size()) {
            flags.resize(element.size(), 0);
            parentSlot.resize(element.size(), kNoParent);
        }
        flags[slot] |= kListed;
        listSlot.push_back(slot);
        if (parent == nullptr) return;
        const int p = slotOf(parent);
        if (has(p, kListed))
            parentSlot[slot] = p;
        else
            laterParents.emplace_back(slot, parent);
    }
    // After the walk: the sub-elements of each slot, in list order.
    void numbered() {
        for (const auto& [slot, parent] : laterParents) {
            const int p = slotOf(parent);
            parentSlot[slot] = has(p, kListed) ? p : kParentOutside;
        }
        const std::size_t slots = flags.size();
        childBegin.assign(slots + 1, 0);
        for (int slot : listSlot)
            if (parentSlot[slot] >= 0) ++childBegin[parentSlot[slot] + 1];
        for (std::size_t s = 0; s < slots; ++s) childBegin[s + 1] += childBegin[s];
        // An element listed twice is a sub-element twice, as the list says.
        childSlot.resize(static_cast<std::size_t>(childBegin[slots]));
        std::vector<int> next(childBegin.begin(), childBegin.end() - 1);
        for (int slot : listSlot)
            if (parentSlot[slot] >= 0) childSlot[next[parentSlot[slot]]++] = slot;
    }
    // The slot the walk gave e; -1 for an element it did not number.
    int slotOf(const PrincipleElement* e) const {
        const std::size_t slot = e->saveSlot();
        return slot < flags.size() && element[slot] == e ? static_cast<int>(slot) : -1;
    }
    bool has(int slot, Flag flag) const { return slot >= 0 && (flags[slot] & flag) != 0; }
    // Sets the flag; whether it was clear.
    bool mark(int slot, Flag flag) {
        if (flags[slot] & flag) return false;
        flags[slot] |= flag;
        return true;
    }
    // Adds the slot to the left-out elements; whether it was not among them.
    bool leaveOut(int slot) {
        if (!mark(slot, kLeftOut)) return false;
        leftOut.push_back(slot);
        return true;
    }
    // Whether the element at the slot or one of its parents is marked written.
    bool underWritten(int slot) const {
        const PrincipleElement* e = element[slot];
        for (;;) {
            if (flags[slot] & kWritten) return true;
            if (parentSlot[slot] == kNoParent) return false;
            if (parentSlot[slot] == kParentOutside) break;
            slot = parentSlot[slot];
        }
        // A parent outside the walk: the whole chain by its pointers.
        for (e = e->parent(); e != nullptr; e = e->parent())
            if (has(slotOf(e), kWritten)) return true;
        return false;
    }
};

// "Fix <name>" or "Unfix <name>", unless it is longer than the reader runs.
void writeStateLine(FILE* file, const char* command, PrincipleElement* e, SaveWalk& walk) {
    const char* name = e->name();
    if (std::strlen(command) + 1 + std::strlen(name) <= static_cast<std::size_t>(kLongestCommandLine)) {
        std::fprintf(file, "%s %s\n", command, name);
        return;
    }
    reportLongLine((std::string("the \"") + command + "\" line of ").c_str(), name);
    walk.lineDropped = true;
}

// A sub-element whose state differs from the one reading its element back gives it (a fixed
// end, a free length, a fixed direction) gets a "Fix" or "Unfix" line; parents come before
// their own sub-elements, so each line is read against the state the lines before it made.
void writeSubElementStates(FILE* file, const PrincipleElement* top, int parent, SaveWalk& walk) {
    for (int i = walk.childBegin[parent]; i < walk.childBegin[parent + 1]; ++i) {
        const int slot = walk.childSlot[i];
        PrincipleElement* sub = walk.element[slot];
        const int expected = top->subElementFixedOnLoad(sub);
        const int state = sub->isFixed();
        if (expected >= 0 && (state == 0 || state == 1) && state != expected)
            writeStateLine(file, state ? "Fix" : "Unfix", sub, walk);
        writeSubElementStates(file, top, slot, walk);
    }
}

// A fixed element gets its "Fix" line right after its own lines, then its sub-elements' states.
void writeFixLine(FILE* file, int slot, SaveWalk& walk) {
    PrincipleElement* e = walk.element[slot];
    if (!e->writesOwnLine() || e->hasParent()) return;
    if (e->isFixed()) writeStateLine(file, "Fix", e, walk);
    writeSubElementStates(file, e, slot, walk);
}

// The element's own lines. A constraint the solver holds switched off gets the prefix
// "CNInactive " on its line, so it comes back switched off; its writer cannot know the state,
// so the line is caught first and only a line actually written is prefixed. Lines holding a
// value that no command line takes are not written: the element counts as not written (so the
// lines naming it wait as well), is reported once and joins `leftOut`.
bool writeElementLines(FILE* file, int slot, SaveWalk& walk, LineCatcher& catcher) {
    PrincipleElement* e = walk.element[slot];
    bool unreadable = false;
    const bool written =
        catcher.catchLines(file, [e](FILE* f) { return e->writeCommand(f); }, unreadable);
    if (unreadable) {
        if (walk.leaveOut(slot))
            std::fprintf(stderr,
                         "ERROR: text save: %s holds a value that is no finite number within %g "
                         "and is not written\n",
                         e->name(), kLargestCommandNumber);
        return false;
    }
    const netDescr* handle = e->cnObject();
    const bool inactive = !catcher.empty() && handle != nullptr && !handle->isActive();
    if (!catcher.fits(inactive ? std::strlen(kInactivePrefix) : 0)) {
        if (walk.leaveOut(slot)) reportLongLine("a line of ", e->name());
        return false;
    }
    if (inactive) std::fputs(kInactivePrefix, file);
    catcher.writeTo(file);
    return written;
}

// One "CNIfCond" line per conditional entry of the solver, naming the constraint symbols whose
// descriptions the entry holds. An entry naming a description of no written symbol (one the
// solver or an element made for itself) cannot be read back and is left out.
bool writeConditionalLines(FILE* file, cs_virtInterface2d* solver, const PrElList& elements) {
    auto* planar = dynamic_cast<cs_2d*>(solver);
    if (planar == nullptr || planar->condHandler().count() == 0) return true;
    std::unordered_map<const netDescr*, PrincipleElement*> symbolOf;
    for (PrElList::Node* n = elements.head(); n; n = n->next)
        if (netDescr* handle = n->element->cnObject())
            if (n->element->isWritten()) symbolOf.emplace(handle, n->element);

    const CNCondCnssHandlerND& handler = planar->condHandler();
    bool all = true;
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
        const char* firstSwitched = nullptr;   // names the line where it cannot be written
        for (const netDescr* then : entry->thenDescriptions()) {
            auto found = symbolOf.find(then);
            if (found == symbolOf.end()) {
                complete = false;
                break;
            }
            if (firstSwitched == nullptr) firstSwitched = found->second->name();
            line += std::string(" ") + found->second->name();
        }
        if (!complete) continue;
        if (line.size() <= static_cast<std::size_t>(kLongestCommandLine)) {
            std::fprintf(file, "%s\n", line.c_str());
        } else {
            reportLongLine("the \"CNIfCond\" line switching ", firstSwitched);
            all = false;
        }
    }
    return all;
}

// The order of the connection and attribute blocks: first what no written element holds (the
// standard symbols, elements that could not be written), in list order; then each written
// element with its sub-elements, in the order the element lines were written. A drawing read
// back is built in that order, so saving it again gives the same blocks.
// Answers slots.
std::vector<int> blockOrder(const std::vector<int>& written, SaveWalk& walk) {
    for (int slot : written) walk.mark(slot, SaveWalk::kWritten);
    std::vector<int> order;
    order.reserve(walk.listSlot.size());
    for (int slot : walk.listSlot)
        if (!walk.underWritten(slot) && walk.mark(slot, SaveWalk::kPlaced)) order.push_back(slot);
    std::vector<int> stack;
    for (int top : written) {
        stack.assign(1, top);
        while (!stack.empty()) {
            const int slot = stack.back();
            stack.pop_back();
            if (!walk.mark(slot, SaveWalk::kPlaced)) continue;
            order.push_back(slot);
            for (int i = walk.childBegin[slot + 1]; i > walk.childBegin[slot]; --i)
                stack.push_back(walk.childSlot[i - 1]);
        }
    }
    return order;
}

}  // namespace

bool SymbolManager::writeModelText(FILE* file) {
    std::fputs(kOpeningSeparator, file);
    // A nested save keeps the slots, the names and the connected points the outer one has.
    const bool outermost = saveNesting_++ == 0;
    const bool wasTentative = saveNamesTentative_;   // a save from inside a tentative writer
    saveNamesTentative_ = false;
    if (outermost) {
        saveElements_.clear();
        saveElements_.reserve(static_cast<std::size_t>(elements_.count()));
        saveNames_.clear();
        saveNames_.reserve(static_cast<std::size_t>(elements_.count()));
        saveConnectedTo_.clear();
        saveConnectedTo_.reserve(static_cast<std::size_t>(elements_.count()));
    }

    // Every drawing has the standard symbols, so they are never written; they count as written
    // so that lines naming them (a distance of const1, a direction to horizLine) are written.
    // The passes below hold slots.
    std::vector<int> pending;
    pending.reserve(static_cast<std::size_t>(elements_.count()));
    LineCatcher catcher;
    SaveWalk walk(saveElements_);
    std::size_t longestName = 0;
    walk.listSlot.reserve(static_cast<std::size_t>(elements_.count()));
    for (PrElList::Node* n = elements_.head(); n; n = n->next) {
        PrincipleElement* e = n->element;
        const std::size_t slot = saveSlotOf(e);
        walk.list(static_cast<int>(slot), e->parent());
        longestName = std::max(longestName, e->ownName().size());
        e->setWritten(0);
        e->beginSave(file);
        // Each point -> the first point of the list whose connection records hold it: a bar's
        // line names the joints of its ends.
        if (outermost)
            if (SymbolPoint* q = dynamic_cast<SymbolPoint*>(e))
                for (const SymbolPoint::Connection* c = q->connectionRecords(); c; c = c->next)
                    if (c->point != nullptr) {
                        const std::size_t target = saveSlotOf(c->point);
                        if (saveConnectedTo_[target] == nullptr) saveConnectedTo_[target] = q;
                    }
        if (isStandardSymbol(e))
            e->setWritten(1);
        else
            pending.push_back(static_cast<int>(slot));
    }
    walk.numbered();

    // Pass after pass, write every element whose referenced elements are written already.
    std::vector<int> written;
    written.reserve(pending.size());
    std::vector<int> waiting;
    while (!pending.empty()) {
        waiting.clear();
        for (int slot : pending) {
            if (writeElementLines(file, slot, walk, catcher)) {
                walk.element[slot]->setWritten(1);
                written.push_back(slot);
                writeFixLine(file, slot, walk);
            } else {
                waiting.push_back(slot);
            }
        }
        if (waiting.size() < pending.size()) {
            pending.swap(waiting);
            continue;
        }
        // Nothing more can be ordered: one last try each. A "Fix" line for an element that wrote
        // nothing would stop the reload at an unknown name, so it goes only after a real line.
        for (int slot : pending) {
            PrincipleElement* e = walk.element[slot];
            if (writeElementLines(file, slot, walk, catcher)) {
                written.push_back(slot);
                writeFixLine(file, slot, walk);
            }
            else if (walk.leaveOut(slot) && !e->hasParent())
                std::fprintf(stderr,
                             "ERROR: text save: %s is not written: an element it refers to is missing\n",
                             e->name());
        }
        pending.clear();
    }

    // An element left out takes its connection and attribute lines along, and so do the
    // connections to it: they would name an element the reader does not know.
    const std::vector<int> order = blockOrder(written, walk);
    // Without a left-out element, each element's attribute lines are caught right after its
    // connection lines, while it is at hand, under tentative names (see saveNamesTentative_).
    struct Caught {
        int slot;
        std::size_t textEnd;    // in attributeText
        std::size_t namesEnd;   // in tentativeNames_
        bool unreadable;
    };
    std::vector<Caught> caught;
    std::string attributeText;
    const bool early = outermost && walk.leftOut.empty() && catcher.catching();
    // A connection line is "Connect <name> <name>"; while two of the longest names, each with the
    // suffix a unique save name may add, fit a line, no line needs to be caught and measured.
    const bool connectionsFit =
        2 * (longestName + kSaveNameSuffix) + std::strlen("Connect  ") <= std::size_t(kLongestCommandLine);
    if (early) {
        tentativeNames_.clear();
        for (int slot : order) {
            PrincipleElement* e = walk.element[slot];
            if (connectionsFit)
                e->writeConnections(file);
            else if (!writeFittingConnections(file, e, catcher))
                walk.lineDropped = true;
            saveNamesTentative_ = true;
            bool unreadable = false;
            catcher.catchLines(file, [e](FILE* f) { return e->writeAttributes(f); }, unreadable);
            saveNamesTentative_ = false;
            if (catcher.empty() && !unreadable &&
                (caught.empty() ? 0 : caught.back().namesEnd) == tentativeNames_.size())
                continue;
            catcher.appendTo(attributeText);
            caught.push_back({slot, attributeText.size(), tentativeNames_.size(), unreadable});
        }
    } else if (walk.leftOut.empty()) {
        for (int slot : order) walk.element[slot]->writeConnections(file);
    } else {
        std::unordered_set<std::string> missing;
        for (int slot : walk.leftOut) missing.insert(walk.element[slot]->name());
        for (int slot : order)
            if (!walk.has(slot, SaveWalk::kLeftOut) &&
                !writeConnectionsNamingNone(file, walk.element[slot], missing, catcher))
                walk.lineDropped = true;
    }
    if (!writeConditionalLines(file, solver_, elements_)) walk.lineDropped = true;

    // The save level stays open over the attribute block, so attribute lines address the same
    // unique names (x, x._2) as the element lines above them.
    std::fputs(kSeparator, file);
    if (drawAssistant_) drawAssistant_->writeAttributeCommands(file);
    bool whole = walk.leftOut.empty() && !walk.lineDropped;
    if (early) {
        // The names are asked again in the order of the attribute block; lines caught under a
        // name that differs now are written anew.
        std::size_t textBegin = 0, namesBegin = 0;
        for (const Caught& c : caught) {
            bool same = true;
            for (std::size_t i = namesBegin; i < c.namesEnd && same; ++i) {
                const PrincipleElement* named = saveElements_[tentativeNames_[i].first];
                same = std::strcmp(uniqueSaveName(named, named->ownName()), tentativeNames_[i].second) == 0;
            }
            PrincipleElement* e = walk.element[c.slot];
            // Lines longer together than a line may hold one too long: caught again and measured.
            const bool mayBeTooLong = c.textEnd - textBegin > std::size_t(kLongestCommandLine);
            if (!same || (mayBeTooLong && !c.unreadable)) {
                if (!writeAttributeLines(file, e, catcher)) whole = false;
            } else if (c.unreadable) {
                reportUnwrittenAttributes(e);
                whole = false;
            } else {
                std::fwrite(attributeText.data() + textBegin, 1, c.textEnd - textBegin, file);
            }
            textBegin = c.textEnd;
            namesBegin = c.namesEnd;
        }
        tentativeNames_.clear();
    } else {
        for (int slot : order)
            if (!walk.has(slot, SaveWalk::kLeftOut) && !writeAttributeLines(file, walk.element[slot], catcher))
                whole = false;
    }
    std::fputs(kSeparator, file);
    leaveSave();
    saveNamesTentative_ = wasTentative;

    if (solver_) solver_->dumpBySwitches();
    return whole;
}

std::size_t SymbolManager::saveSlotOf(const PrincipleElement* element) const {
    const std::size_t slot = element->saveSlot();
    if (slot < saveElements_.size() && saveElements_[slot] == element) return slot;
    auto* e = const_cast<PrincipleElement*>(element);
    e->setSaveSlot(static_cast<std::uint32_t>(saveElements_.size()));
    saveElements_.push_back(e);
    saveNames_.push_back(nullptr);
    saveConnectedTo_.push_back(nullptr);
    return saveElements_.size() - 1;
}

const char* SymbolManager::uniqueSaveName(const PrincipleElement* element, const std::string& ownName) {
    if (saveNesting_ <= 0) return ownName.c_str();
    const std::size_t slot = saveSlotOf(element);
    if (saveNamesTentative_) {
        const char* answer = saveNames_[slot] != nullptr ? saveNames_[slot] : ownName.c_str();
        tentativeNames_.emplace_back(slot, answer);
        return answer;
    }
    if (saveNames_[slot] != nullptr) return saveNames_[slot];

    // The first element asked of a name keeps it.
    const PrincipleElement* holder = saveNameHolders_.find(ownName);
    if (holder == nullptr) {
        saveNameHolders_.insert(const_cast<PrincipleElement*>(element));
        return saveNames_[slot] = element->ownName().c_str();
    }
    // The candidate itself is not counted: only plain names are held.
    int& count = saveNameCounts_.emplace(holder, 1).first->second;
    std::string candidate;
    do {
        candidate = ownName + "._" + std::to_string(++count);
    } while (saveNameHolders_.find(candidate) != nullptr);
    saveNameTexts_.push_back(std::move(candidate));
    return saveNames_[slot] = saveNameTexts_.back().c_str();
}

void SymbolManager::leaveSave() {
    --saveNesting_;
    if (saveNesting_ <= 0) {
        saveNesting_ = 0;
        saveElements_.clear();
        saveNames_.clear();
        saveConnectedTo_.clear();
        saveNameHolders_ = {};
        saveNameCounts_.clear();
        saveNameTexts_.clear();
        tentativeNames_.clear();
    }
}
