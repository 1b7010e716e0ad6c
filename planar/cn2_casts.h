// planar/cn2_casts.h
//
// The casts the replay of recorded plans uses to turn recorded elements back into planar objects
// and constraints. Each throws cnElemCastException with a fixed text when the element is not what
// the record says; the replay catches it and reports the record as unusable.
#pragma once

#include "network/graph/cnElemCastException.h"

class cn_element;
class cn_list;
class cn2_pt;
class cn2_dir;
class cn2_line;
class cn2_crcl;
class cn2_vtov;
class cn2_vinl;
class cn2_vinc;
class cn2_dagd;
class cn2_vslv;
class cn2_lpdl;
class cn2_ltgc;
class cn2_ctgc;

// The element as the class; throws "can't cast <class>" otherwise (also for null).
cn2_pt* castToCn2Pt(cn_element* element);
cn2_dir* castToCn2Dir(cn_element* element);
cn2_line* castToCn2Line(cn_element* element);
cn2_crcl* castToCn2Crcl(cn_element* element);

// Takes the first constraint of the class's kind out of the list; throws "no <class> found" when
// the list holds none of that kind, "can't cast <class>" when the one taken is of another class.
cn2_vtov* castToCn2Vtov(cn_list& constraints);
cn2_vinl* castToCn2Vinl(cn_list& constraints);
cn2_vinc* castToCn2Vinc(cn_list& constraints);
cn2_dagd* castToCn2Dagd(cn_list& constraints);
cn2_vslv* castToCn2Vslv(cn_list& constraints);
cn2_lpdl* castToCn2Lpdl(cn_list& constraints);
cn2_ltgc* castToCn2Ltgc(cn_list& constraints);
cn2_ctgc* castToCn2Ctgc(cn_list& constraints);
