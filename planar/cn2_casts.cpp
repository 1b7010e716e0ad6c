// planar/cn2_casts.cpp
#include "planar/cn2_casts.h"

#include "network/containers/cn_list.h"
#include "planar/cn2_constraints.h"
#include "planar/cn2_crcl.h"
#include "planar/cn2_dir.h"
#include "planar/cn2_kinds.h"
#include "planar/cn2_line.h"
#include "planar/cn2_pt.h"

namespace {

// A null element takes the same path as one of the wrong class: dynamic_cast of null gives null,
// so both end in the throw with the caller's text and the result needs no check.
template <class T>
T* castElement(cn_element* element, const char* wrongClass)
{
    if (T* result = dynamic_cast<T*>(element))
        return result;
    throw cnElemCastException(wrongClass);
}

// Selection and check are separate steps: the kind number picks the entry, then castElement tests
// its real class. The entry has already left the list when that test throws, so a caller that
// catches the exception gets the list back without it.
template <class T>
T* takeConstraint(cn_list& constraints, int kind, const char* noneOfKind, const char* wrongClass)
{
    cn_object* entry = constraints.takeKind(kind, true);
    // Tested before listElement so that an absent kind is reported with its own text and not as a
    // failed cast.
    if (entry == nullptr)
        throw cnElemCastException(noneOfKind);
    return castElement<T>(listElement(entry), wrongClass);
}

}  // namespace

cn2_pt* castToCn2Pt(cn_element* element) { return castElement<cn2_pt>(element, "can't cast cn2_pt"); }
cn2_dir* castToCn2Dir(cn_element* element) { return castElement<cn2_dir>(element, "can't cast cn2_dir"); }
cn2_line* castToCn2Line(cn_element* element) { return castElement<cn2_line>(element, "can't cast cn2_line"); }
cn2_crcl* castToCn2Crcl(cn_element* element) { return castElement<cn2_crcl>(element, "can't cast cn2_crcl"); }

// Each call uses up one entry, so two calls on the same list give the first and then the second
// constraint of this kind. The order of the calls therefore decides which constraint plays which
// role.
cn2_vtov* castToCn2Vtov(cn_list& constraints)
{
    return takeConstraint<cn2_vtov>(constraints, cnKindCn2Vtov, "no cn2_vtov found", "can't cast cn2_vtov");
}

cn2_vinl* castToCn2Vinl(cn_list& constraints)
{
    return takeConstraint<cn2_vinl>(constraints, cnKindCn2Vinl, "no cn2_vinl found", "can't cast cn2_vinl");
}

cn2_vinc* castToCn2Vinc(cn_list& constraints)
{
    return takeConstraint<cn2_vinc>(constraints, cnKindCn2Vinc, "no cn2_vinc found", "can't cast cn2_vinc");
}

cn2_dagd* castToCn2Dagd(cn_list& constraints)
{
    return takeConstraint<cn2_dagd>(constraints, cnKindCn2Dagd, "no cn2_dagd found", "can't cast cn2_dagd");
}

cn2_vslv* castToCn2Vslv(cn_list& constraints)
{
    return takeConstraint<cn2_vslv>(constraints, cnKindCn2Vslv, "no cn2_vslv found", "can't cast cn2_vslv");
}

cn2_lpdl* castToCn2Lpdl(cn_list& constraints)
{
    return takeConstraint<cn2_lpdl>(constraints, cnKindCn2Lpdl, "no cn2_lpdl found", "can't cast cn2_lpdl");
}

cn2_ltgc* castToCn2Ltgc(cn_list& constraints)
{
    return takeConstraint<cn2_ltgc>(constraints, cnKindCn2Ltgc, "no cn2_ltgc found", "can't cast cn2_ltgc");
}

cn2_ctgc* castToCn2Ctgc(cn_list& constraints)
{
    return takeConstraint<cn2_ctgc>(constraints, cnKindCn2Ctgc, "no cn2_ctgc found", "can't cast cn2_ctgc");
}
