// network/plans/ev_base.cpp
#include "network/plans/ev_base.h"

#include "network/graph/cn_element.h"

namespace {

// The evaluator type ids of recorded plans with their kind names; ids 0, 3 and 167 have none.
const char* const kKindNames[evKindLast + 1] = {
    nullptr, "ev_fail", "ev_nop", nullptr, "ev_arg_sin", "ev_arg_cos",   // 0
    "ev_arg_abs", "ev_arg_lnEq", "ev_arg_atan2", "ev_arg_none", "gs_arg", "ev2_arg_vtov",   // 6
    "ev2_arg_vslv", "ev2_arg_dagd", "ev2_arg_lpdl", "ev2_cl_cc", "ev2_cl_ct", "ev2_cl_c2",   // 12
    "ev2_cl_tt", "ev2_cl_t2", "ev2_cl_22", "ev2_cl_vinc", "ev2_cl_ltgc", "ev2_cl_ctgc",   // 18
    "ev2_cl_none", "gs2_cl_vinc", "gs2_cl_ltgc", "gs2_cl_ctgc", "ev2_dir_dagd", "ev2_dir_none",   // 24
    "gs2_dir", "ev2_ln_ii", "ev2_ln_ia", "ev2_ln_it", "ev2_ln_at", "ev2_ln_tt",   // 30
    "ev2_ln_lpdl", "ev2_ln_vinl", "ev2_ln_dagd", "ev2_ln_ltgc", "ev2_ln_none", "ev2_ln_dirI",   // 36
    "ev2_ln_dirT", "ev2_ln_dirP", "ev2_ln_dir0", "gs2_ln_vinl", "gs2_ln_dagd", "gs2_ln_ltgc",   // 42
    "gs2_ln_dir", "ev2_pt_dd", "ev2_pt_di", "ev2_pt_dc", "ev2_pt_ii", "ev2_pt_ic",   // 48
    "ev2_pt_is", "ev2_pt_cc", "ev2_pt_cs", "ev2_pt_ds", "ev2_pt_ss", "ev2_pt_vtov",   // 54
    "ev2_pt_vinl", "ev2_pt_vinc", "ev2_pt_vslv", "ev2_pt_none", "ev2_pt_CoordD", "ev2_pt_CoordC",   // 60
    "ev2_pt_CoordI", "ev2_pt_CoordS", "ev2_pt_Coord0", "gs2_pt_vtov", "gs2_pt_vinl", "gs2_pt_vinc",   // 66
    "gs2_pt_vslv", "gs2_pt_Coord", "ev3_arg_vtov", "ev3_arg_vtop", "ev3_arg_vtovd", "ev3_arg_dagd",   // 72
    "ev3_arg_ppdp", "ev3_dir_aa", "ev3_dir_deqd", "ev3_dir_ddsyd", "ev3_dir_dagd", "ev3_dir_none",   // 78
    "gs3_dir_dagd", "ev3_pln_iii", "ev3_pln_iiv", "ev3_pln_iia", "ev3_pln_ivv", "ev3_pln_iva",   // 84
    "ev3_pln_iaa", "ev3_pln_vvv", "ev3_pln_vva", "ev3_pln_vaa", "ev3_pln_ip", "ev3_pln_vp",   // 90
    "ev3_pln_ppdp", "ev3_pln_ppsyp", "ev3_pln_dirI", "ev3_pln_dirV", "ev3_pln_dir8", "ev3_pln_dirY",   // 96
    "ev3_pln_dir0", "ev3_pln_ii", "ev3_pln_iv", "ev3_pln_ia", "ev3_pln_vv", "ev3_pln_va",   // 102
    "ev3_pln_aa", "ev3_pln_deqd", "ev3_pln_vinp", "ev3_pln_vtop", "ev3_pln_dagd", "ev3_pln_none",   // 108
    "gs3_pln_ii", "gs3_pln_iv", "gs3_pln_ia", "gs3_pln_vv", "gs3_pln_va", "gs3_pln_aa",   // 114
    "gs3_pln_deqd", "gs3_pln_dir", "ev3_vtx_iii", "ev3_vtx_iid", "ev3_vtx_iil", "ev3_vtx_idd",   // 120
    "ev3_vtx_ddd", "ev3_vtx_iiv", "ev3_vtx_idv", "ev3_vtx_ivv", "ev3_vtx_ddv", "ev3_vtx_dvv",   // 126
    "ev3_vtx_vvv", "ev3_vtx_ii", "ev3_vtx_id", "ev3_vtx_dd", "ev3_vtx_iv", "ev3_vtx_dv",   // 132
    "ev3_vtx_vv", "ev3_vtx_vinp", "ev3_vtx_vtov", "ev3_vtx_vtop", "ev3_vtx_veqv", "ev3_vtx_none",   // 138
    "gs3_vtx_ii", "gs3_vtx_iv", "gs3_vtx_id", "gs3_vtx_vv", "gs3_vtx_dv", "gs3_vtx_dd",   // 144
    "ms_sin", "ms_cos", "ms_abs", "ms_lnEq", "ms_atan2", "ms2_vtov",   // 150
    "ms2_vinl", "ms2_vinc", "ms2_vslv", "ms2_dagd", "ms2_ltgc", "ms2_ctgc",   // 156
    "ms2_lpdl", "ms3_vtov", "ms3_vinp", "ms3_vtop", "ms3_vtovd", nullptr,   // 162
    "ms3_deqd", "ms3_ddsyd", "ms3_ppsyp", "ms3_ppdp", "ms3_dagd", "ms3_veqv",   // 168
};

// Filled at program start; a name given twice keeps its lowest id.
const std::map<std::string, int> g_evKindIds = [] {
    // Turns the table round, so that a kind name leads back to its id.
    std::map<std::string, int> ids;
    // Ids are visited in ascending order and emplace leaves an existing key alone, which is what
    // makes the lowest id win for a repeated name. The null test must stay, because a std::string
    // key cannot be built from a null pointer. Id 4, for example, is stored as "ev_arg_sin" -> 4,
    // while id 3 is passed over.
    for (int id = 0; id <= evKindLast; ++id)
        if (kKindNames[id] != nullptr)
            ids.emplace(kKindNames[id], id);
    return ids;
}();

}  // namespace

// The map is an object with dynamic initialization, so a static initializer in another source file
// may run before it is filled. Call this only once the program has started.
const std::map<std::string, int>& evaluatorKindIds()
{
    return g_evKindIds;
}

const char* evaluatorKindName(int id)
{
    // Both ends are checked before the table is read: 173 gives "ms3_veqv", 174 and -1 give null.
    // Ids inside the range can give null too, so callers have to test the result.
    return (id >= 0 && id <= evKindLast) ? kKindNames[id] : nullptr;
}

ev_base::ev_base(const char* name)
{
    setName(name);
}

ev_base::~ev_base() = default;

// Reads the field of the outermost step, not this step's own; a nested step's rootValue_ is
// therefore not what its getRootValue reports.
double ev_base::getRootValue() const
{
    return getRoot()->rootValue_;
}

ev_base* ev_base::getRoot() const
{
    // Climbs through the virtual getParent until a step has none. The parent links must not form a
    // ring, or the loop would not end.
    const ev_base* step = this;
    while (step->getParent() != nullptr)
        step = step->getParent();
    // A step without a parent is its own root, so the const of this method has to be cast away to
    // return it.
    return const_cast<ev_base*>(step);
}

void ev_base::countLevels(int*, int) {}

const char* ev_base::getTypeName() const { return "??? unnamed type"; }
int ev_base::getKindId() const { return 0; }
int ev_base::countUsedEquations() const { return 0; }
int ev_base::countMissingDOF() const { return 0; }
void ev_base::setEpsZeroY(double) {}

int ev_base::init_arg(const double*, const double*, int)
{
    std::fprintf(stderr, "ev_base::init_arg( %s )\n", getName());
    return 0;
}

// Prints the same text as the other overload, so the trace alone does not tell which of the two
// was called.
int ev_base::init_arg(double, double, double)
{
    std::fprintf(stderr, "ev_base::init_arg( %s )\n", getName());
    return 0;
}

// The 0 counts as a failed evaluation, so a concrete step that does not override this cannot
// succeed.
int ev_base::evaluate()
{
    std::fprintf(stderr, "ev_base::evaluate( %s )\n", getName());
    return 0;
}

// Unlike evaluate, the default reports success: a step with nothing to prepare only leaves a
// trace.
int ev_base::reset()
{
    std::fprintf(stderr, "ev_base::reset( %s )\n", getName());
    return 1;
}

// A step that has nothing to commit still needs an empty override, as ev_chk has, to keep the
// trace quiet. The same goes for rollback.
void ev_base::assign()
{
    std::fprintf(stderr, "ev_base::assign( %s )\n", getName());
}

void ev_base::rollback()
{
    std::fprintf(stderr, "ev_base::rollback( %s )\n", getName());
}

int ev_base::computes(const cn_element*, int) const { return 0; }

bool ev_base::setConfig(int i)
{
    // The count comes from the virtual getter. With 4 configurations 0 to 3 are accepted, while -1
    // and 4 are refused; with the initial count of 0 every index is refused.
    if (i < 0 || i >= getNumConfigs())
        return false;
    config_ = i;
    return true;
}

bool ev_base::setConfigFixed(int fixed)
{
    // The value is stored as given, but resetConfig, nextConfig and appendConfigText treat only 1
    // as fixed; any other value leaves the step free.
    configFixed_ = fixed;
    return true;
}

bool ev_base::setConfigByName(const char* name, int i)
{
    // False covers both a name that does not match and an index out of range, so the caller cannot
    // tell them apart from the result.
    if (name == nullptr || name_ != name)
        return false;
    return setConfig(i);
}

int ev_base::resetConfig()
{
    // A fixed step keeps its configuration and the result is still 1.
    if (configFixed_ != 1)
        config_ = 0;
    return 1;
}

bool ev_base::nextConfig()
{
    // A fixed step answers "wrapped": a composite stepping its children like an odometer then
    // moves on to the step before it instead of stopping at one that never changes.
    if (configFixed_ == 1)
        return false;
    // With 3 configurations starting at 0, successive calls give 1 (true), 2 (true), then 0
    // (false), so a loop that runs until false sees each configuration once and leaves the step
    // back at the first. With a count of 0 or 1 the first call already wraps.
    ++config_;
    if (config_ >= getNumConfigs()) {
        config_ = 0;
        return false;
    }
    return true;
}

void ev_base::appendConfigText(std::string& text)
{
    // Only a step with a real choice adds text. The index is zero-based: the second of three
    // configurations reads "1 of 3".
    if (configFixed_ == 1 || numConfigs_ < 2)
        return;
    text += "[" + name_ + ":" + std::to_string(config_) + " of " + std::to_string(numConfigs_) + "]";
}

int ev_base::writeXml(XmlWriter&, XmlObjectCollection&) { return 0; }
void ev_base::iterationHook() {}
int ev_base::isSimpleStep() const { return 1; }
int ev_base::isGuess() const { return 0; }
bool ev_base::toExtPlanDef(extPlanDefHandler*, extPlanDef*) { return false; }
const char* ev_base::getPurposeName() const { return "-"; }
const char* ev_base::getTargetTypeName() const { return "-"; }
const char* ev_base::getCnsTypeName(int) const { return "-"; }
const char* ev_base::getArgTypeName(int) const { return "-"; }
int ev_base::getNumCnss() const { return 0; }
int ev_base::getNumArgs() const { return 0; }
cn_constr* ev_base::getCns(int) const { return nullptr; }
cn_constr* ev_base::getCnsGrow(int) { return nullptr; }
cn_object* ev_base::getArg(int) const { return nullptr; }
cn_object* ev_base::getArgAt(int) const { return nullptr; }
cn_object* ev_base::getTarget() const { return nullptr; }
void ev_base::collectCnss(cn_list&) {}

// No arguments are listed here, so the second prefix goes unused and the count returned is 0.
int ev_base::printIndented(const char* prefix, const char*, FILE* file)
{
    std::fprintf(file != nullptr ? file : stderr, "%s%s( %s )\n", prefix, getTypeName(), getName());
    return 0;
}

void ev_base::print_id()
{
    std::fprintf(stderr, "ev_base::print_id( %s )\n", getName());
}

void ev_base::printState(int)
{
    // The call is virtual, so a step that overrides print_id alone also gets a fitting printState.
    print_id();
}

void ev_base::printClient()
{
    std::fprintf(stderr, "ev_base::printClient( %s )\n", getName());
}

void ev_base::clearMark(int m)
{
    // A step with another mark ends the walk at this point: steps behind it keep their marks, even
    // those equal to m.
    if (mark_ != m)
        return;
    // Must be changed before the recursion below. A step reached again by a second path, or
    // through a loop of feeders, then no longer matches m and returns at once.
    mark_ = -1;
    for (int i = 0; i < getNumArgs(); ++i)
        if (cn_object* arg = getArgAt(i))
            if (ev_base* feeder = arg->findConstructor(true))
                feeder->clearMark(m);
    // A whole's value is made of its parts' values (a circle of its mid point and radius), so
    // the steps that compute the parts feed this step as much as its arguments do.
    if (cn_object* target = getTarget())
        for (int i = 0; i < target->numParts(); ++i)
            if (cn_element* part = target->partAt(i))
                if (cn_object* object = part->asObject())
                    if (ev_base* feeder = object->findConstructor(false))
                        feeder->clearMark(m);
}
