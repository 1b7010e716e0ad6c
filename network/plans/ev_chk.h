// network/plans/ev_chk.h
//
// ev_chk: a plan step that checks the constraints which became surplus once their objects were
// computed; it computes nothing and fails at the first constraint that does not hold. The
// entries are constraint pointers, not owned; a null entry is skipped.
#pragma once

#include "network/plans/ev_base.h"

#include <vector>

class ev_chk : public ev_base {
public:
    explicit ev_chk(int n);           // n null entries, filled by the maker
    explicit ev_chk(cn_list& list);   // the constraints of the list, in list order

    int getKindId() const override;
    int evaluate() override;          // 1 when every entry holds (evaluation values)
    void assign() override;           // nothing
    void rollback() override;         // nothing
    int computes(const cn_element* element, int scope) const override;   // 0
    int writeXml(XmlWriter& writer, XmlObjectCollection& ids) override;   // an "entry" per constraint
    const char* getPurposeName() const override;
    int getNumCnss() const override;
    cn_constr* getCns(int i) const override;
    cn_constr* getCnsGrow(int i) override;
    int printIndented(const char* prefix, const char* prefix2, FILE* file) override;
    void print_id() override;

    void setEntry(int i, cn_constr* constraint);   // ignored out of range

private:
    std::vector<cn_constr*> entries_;
};

// The check of an object's surplus constraints (collectFree with partsOnly) and of the extra
// constraints not already among them; null when there is nothing to check. The caller owns it.
ev_chk* makeCheckForObject(cn_object* object, cn_list* extra, bool partsOnly);
// The same for every object of the list in turn, without extra constraints.
ev_chk* makeCheckForObjects(cn_list& objects, bool partsOnly);
