// network/plans/ev_chk.cpp
#include "network/plans/ev_chk.h"

#include "network/plans/XmlWriter.h"
#include "network/graph/cn_constr.h"

namespace {

// A null list entry passes through as a null constraint, which the check skips later.
cn_constr* asConstraint(cn_object* entry)
{
    return entry != nullptr ? listElement(entry)->asConstraint() : nullptr;
}

// The check holds the list's constraints from the back: entry n-1 is the list's first.
ev_chk* checkFromList(cn_list& list)
{
    // The count is taken before the loop, since every popFront shortens the list.
    const int n = list.getCount();
    if (n == 0)
        return nullptr;
    // For a list A, B, C the loop fills entry 2 with A, 1 with B and 0 with C, so evaluate tests C
    // first. The list is empty afterwards; callers hand in a list they can spare.
    auto* check = new ev_chk(n);
    for (int i = n - 1; i >= 0; --i)
        check->setEntry(i, asConstraint(list.popFront()));
    return check;
}

}  // namespace

ev_chk::ev_chk(int n) : ev_base("")
{
    if (n > 0)
        entries_.assign(size_t(n), nullptr);
}

ev_chk::ev_chk(cn_list& list) : ev_base("")
{
    // Walks with a cursor, so this list keeps its entries, unlike in checkFromList.
    cn_listCursor cursor(list);
    for (int i = 0; i < list.getCount(); ++i)
        entries_.push_back(asConstraint(cursor.next()));
}

int ev_chk::getKindId() const { return evKindChk; }

int ev_chk::evaluate()
{
    // Stops at the first constraint that fails. With no entries, or only null ones, the check
    // succeeds.
    for (cn_constr* c : entries_)
        if (c != nullptr && !c->holds(0))
            return 0;
    return 1;
}

// Evaluation changes no value, so there is nothing to commit or restore; the empty bodies replace
// the tracing defaults of the base.
void ev_chk::assign() {}
void ev_chk::rollback() {}
int ev_chk::computes(const cn_element*, int) const { return 0; }

int ev_chk::writeXml(XmlWriter& writer, XmlObjectCollection& ids)
{
    // Indexed directly by the relation code, so the order here must match the cnRel constants.
    static const char* const kModifiers[] = {nullptr, ">=", "<=", ">", "<", "!="};
    for (cn_constr* c : entries_) {
        if (c == nullptr)
            continue;
        writer.startElement("entry");
        writer.attribute("type", c->className());
        const int relation = c->getRelation();
        // A relation outside this range is written without a modifier element, and the range also
        // keeps the null slot from being used.
        if (relation >= cnRelGreaterEq && relation <= cnRelNotEqual) {
            writer.startElement("modifier");
            writer.attribute("type", kModifiers[relation]);
            writer.endElement();
        }
        // Every object of the constraint is registered before the first parameter is written.
        for (int i = 0; i < c->numObjects(); ++i)
            ids.add(c->objectAt(i));
        for (int i = 0; i < c->numObjects(); ++i)
            XmlWriter::writeParameter(writer, c->objectAt(i));
        writer.endElement();
    }
    return int(entries_.size());
}

const char* ev_chk::getPurposeName() const { return "ev_chk"; }
int ev_chk::getNumCnss() const { return int(entries_.size()); }

cn_constr* ev_chk::getCns(int i) const
{
    return (i >= 0 && size_t(i) < entries_.size()) ? entries_[size_t(i)] : nullptr;
}

// The entries are never extended here: an index past the end gives null.
cn_constr* ev_chk::getCnsGrow(int i) { return getCns(i); }

int ev_chk::printIndented(const char* prefix, const char* prefix2, FILE* file)
{
    FILE* out = file != nullptr ? file : stderr;
    std::fprintf(out, "%s---------- CHECK (%ld)----------\n", prefix, long(entries_.size()));
    for (size_t i = 0; i < entries_.size(); ++i) {
        std::fprintf(out, "%s%4d: ", prefix2, int(i));
        // A null entry still gets a line, so the printed numbers agree with the indices of getCns.
        if (entries_[i] != nullptr)
            std::fprintf(out, "%s%s\n", prefix, entries_[i]->getName());
        else
            std::fprintf(out, "????????????????\n");
    }
    std::fprintf(out, "%s------------ END CHECK -----------\n", prefix2);
    return int(entries_.size());
}

void ev_chk::print_id()
{
    std::fprintf(stderr, "ev_chk(");
    for (cn_constr* c : entries_)
        if (c != nullptr)
            std::fprintf(stderr, "  %s", c->getName());
    std::fprintf(stderr, " )\n");
}

void ev_chk::setEntry(int i, cn_constr* constraint)
{
    if (i >= 0 && size_t(i) < entries_.size())
        entries_[size_t(i)] = constraint;
}

// Either source may be null; with both null the result is null as well.
ev_chk* makeCheckForObject(cn_object* object, cn_list* extra, bool partsOnly)
{
    cn_list list;
    if (object != nullptr)
        object->collectFree(list, partsOnly);
    if (extra != nullptr) {
        cn_listCursor cursor(*extra);
        for (int i = 0; i < extra->getCount(); ++i) {
            cn_object* entry = cursor.next();
            // The test runs against the growing list, so it also drops repeats within extra: A, B
            // collected plus extra B, C, C gives A, B, C.
            if (!list.contains(entry))
                list.append(entry);
        }
    }
    return checkFromList(list);
}

ev_chk* makeCheckForObjects(cn_list& objects, bool partsOnly)
{
    // Collecting into a local list leaves the caller's objects list intact when checkFromList
    // empties its input.
    cn_list list;
    cn_listCursor cursor(objects);
    for (int i = 0; i < objects.getCount(); ++i)
        if (cn_object* object = cursor.next())
            object->collectFree(list, partsOnly);
    return checkFromList(list);
}
