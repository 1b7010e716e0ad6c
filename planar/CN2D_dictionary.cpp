// planar/CN2D_dictionary.cpp
#include "planar/CN2D_dictionary.h"

#include <vector>

namespace {

// Transfer objects are keyed by their CSTransfObj address, whatever interface the caller holds.
std::uintptr_t transferKey(const CSTransfObj* object)
{
    return wordKeyOf(object);
}

// Removes every key whose bound value is the element.
template <class Value>
void dropBoundTo(PatriciaTree<WordKey, Value*>& map, const CSTransfObj* element)
{
    // The keys are gathered first and removed in a second loop, because each step of the walk
    // starts from the key before it and a removal on the way would take that key out of the tree.
    std::vector<std::uintptr_t> keys;
    std::uintptr_t key = 0;
    for (bool more = map.first(key); more; more = map.next(key, key))
        if (static_cast<const CSTransfObj*>(map.find(key)->value) == element)
            keys.push_back(key);
    for (std::uintptr_t k : keys)
        map.remove(k);
}

}  // namespace

CN2D_dictionary::~CN2D_dictionary()
{
    clear();
}

cn2_dictEntry* CN2D_dictionary::find(const CSTransfObj* object) const
{
    // A null object has no place in the table; its answer is nullEntry_, itself null until an
    // entry for the null object has been made.
    if (object == nullptr)
        return nullEntry_;
    const unsigned* place = places_.find(object);
    return place != nullptr ? made_[*place] : nullptr;
}

template <class Entry, class Transfer>
Entry* CN2D_dictionary::findOrMake(Transfer* object)
{
    const CSTransfObj* key = object;
    // For a new object the insert already records the index its entry will get, so exactly one
    // push_back must follow before anything else touches made_. With three entries present the
    // object is stored with place 3, and the entry then lands at made_[3]. An object already known
    // leaves the table as it was.
    const bool isNew =
        key == nullptr ? nullEntry_ == nullptr : places_.insert(key, unsigned(made_.size()));
    if (!isNew)
        return static_cast<Entry*>(find(key));
    made_.push_back(new Entry(object));
    if (key == nullptr)
        nullEntry_ = made_.back();
    return static_cast<Entry*>(made_.back());
}

cn2_pointDictEntry* CN2D_dictionary::pointEntry(CSTO2_point* point)
{
    return findOrMake<cn2_pointDictEntry>(point);
}

cn2_paramDictEntry* CN2D_dictionary::paramEntry(CSTO_param* param)
{
    return findOrMake<cn2_paramDictEntry>(param);
}

// The line bindings of the transformer are never filled, so a line entry starts unbound.
cn2_lineDictEntry* CN2D_dictionary::lineEntry(CSTO2_line* line)
{
    return findOrMake<cn2_lineDictEntry>(line);
}

cn2_circleDictEntry* CN2D_dictionary::circleEntry(CSTO2_circle* circle)
{
    // Newness must be asked before findOrMake, after which an entry is always there. An entry
    // found keeps its mid point and radius, since bindMidPoint and bindRadius update it directly.
    const bool isNew = find(circle) == nullptr;
    cn2_circleDictEntry* entry = findOrMake<cn2_circleDictEntry>(circle);
    if (isNew) {
        entry->setBoundMidPoint(boundMidPoint(circle));
        entry->setBoundRadius(boundRadius(circle));
    }
    return entry;
}

cn2_paramDictEntry* CN2D_dictionary::constParamEntry(CSTO_param* param, cn_object* arg)
{
    // An argument given for a parameter that already has an entry is ignored: the entry keeps
    // whatever network object it has, even none.
    const bool isNew = find(param) == nullptr;
    cn2_paramDictEntry* entry = paramEntry(param);
    if (isNew)
        entry->setNetObject(arg);
    entry->setManagerMade(true);
    return entry;
}

cn2_dictEntry* CN2D_dictionary::entryOf(CSTransfObj* object)
{
    if (auto* point = dynamic_cast<CSTO2_point*>(object))
        return pointEntry(point);
    if (auto* line = dynamic_cast<CSTO2_line*>(object))
        return lineEntry(line);
    if (auto* circle = dynamic_cast<CSTO2_circle*>(object))
        return circleEntry(circle);
    if (auto* param = dynamic_cast<CSTO_param*>(object))
        return paramEntry(param);
    return findOrMake<cn2_dictEntry>(object);
}

void CN2D_dictionary::bindMidPoint(CSTO2_point* point, CSTO2_circle* circle)
{
    *midPoints_.findOrInsert(transferKey(circle)) = point;
    // The map keeps the binding for later rebuilds, while the entry is what circleObject reads, so
    // both must be written.
    circleEntry(circle)->setBoundMidPoint(point);
}

void CN2D_dictionary::bindRadius(CSTO_param* radius, CSTO2_circle* circle)
{
    *radii_.findOrInsert(transferKey(circle)) = radius;
    circleEntry(circle)->setBoundRadius(radius);
}

CSTO2_point* CN2D_dictionary::boundMidPoint(const CSTO2_circle* circle) const
{
    auto* node = midPoints_.find(transferKey(circle));
    return node != nullptr ? node->value : nullptr;
}

CSTO_param* CN2D_dictionary::boundRadius(const CSTO2_circle* circle) const
{
    auto* node = radii_.find(transferKey(circle));
    return node != nullptr ? node->value : nullptr;
}

void CN2D_dictionary::forgetBindings(const CSTransfObj* element)
{
    if (element == nullptr)
        return;
    // The element can stand on either side of a binding: as the circle it is the key, removed
    // here, and as a mid point or radius it is a value, which takes the full walk of dropBoundTo.
    midPoints_.remove(transferKey(element));
    radii_.remove(transferKey(element));
    dropBoundTo(midPoints_, element);
    dropBoundTo(radii_, element);
    // Entries still standing must not hand the dead binding to the next network circle; each
    // entry is cleared on its own, so the order of the walk is free.
    for (cn2_dictEntry* entry : made_) {
        auto* circle = dynamic_cast<cn2_circleDictEntry*>(entry);
        if (circle == nullptr)
            continue;
        // An entry of the element itself loses both bindings; the entry of another circle loses
        // just the one that names the element.
        if (circle->transfer() == element ||
            static_cast<const CSTransfObj*>(circle->boundMidPoint()) == element)
            circle->setBoundMidPoint(nullptr);
        if (circle->transfer() == element ||
            static_cast<const CSTransfObj*>(circle->boundRadius()) == element)
            circle->setBoundRadius(nullptr);
    }
}

void CN2D_dictionary::clear()
{
    for (cn2_dictEntry* entry : made_)
        delete entry;
    // The places are indices into made_, so the two must be emptied together.
    places_.clear();
    made_.clear();
    nullEntry_ = nullptr;
}

int CN2D_dictionary::writeBack()
{
    return writeBack(made_);
}

int CN2D_dictionary::writeBack(const std::vector<cn2_dictEntry*>& entries)
{
    int written = 0;
    for (cn2_dictEntry* entry : entries)
        written += entry->writeBack();
    return written;
}

std::vector<cn2_dictEntry*> CN2D_dictionary::entriesWrittenFrom(
    const std::unordered_set<const void*>& sources)
{
    std::vector<cn2_dictEntry*> entries;
    for (cn2_dictEntry* entry : made_) {
        // An entry that represents itself is left out, having no other entry to copy from. The
        // result holds plain pointers to the entries, which are valid until clear deletes them.
        const cn2_dictEntry* rep = entry->findRep(nullptr);
        if (rep != entry && (sources.count(rep->netObject()) != 0 || sources.count(rep->transfer()) != 0))
            entries.push_back(entry);
    }
    return entries;
}
