// network/plans/ev_simple.cpp
#include "network/plans/ev_simple.h"

#include "network/plans/XmlWriter.h"
#include "network/cnContext.h"
#include "network/graph/cn_constr.h"

#include <cmath>

// Supplies the shared behaviour of a plan step that computes one target object from a fixed number
// of arguments and a growing list of constraints. A step keeps its start values, weighs the
// equations of its constraints against the target's degrees of freedom, commits or resets the
// target's value, and describes itself as text or XML. The base evaluation only reports failure,
// so a usable step has to override it. The guess variant reduces its start values to one scaled
// error, and two target-less steps give constant success and constant failure.
ev_fail g_evFail;

namespace {

// Whether element is a part of whole, at any depth.
bool isPartOf(const cn_element* element, const cn_element* whole)
{
    // Searches depth first and does not count whole itself as a match, so computes() tests that
    // case separately. The part relation must be free of cycles, or the recursion would not end.
    const cn_arr& parts = whole->getParts();
    for (unsigned i = 0; i < parts.count(); ++i) {
        const cn_element* part = parts.at(i);
        if (part != nullptr && (part == element || isPartOf(element, part)))
            return true;
    }
    return false;
}

}  // namespace

// ---- ev_simple -----------------------------------------------------------------------------

ev_simple::ev_simple(const char* name) : ev_base(name) {}

ev_simple::ev_simple(cn_object* target, int numArgs, const char* name) : ev_simple(target, numArgs, 0, name) {}

ev_simple::ev_simple(cn_object* target, int numArgs, int numConfigs, const char* name)
    : ev_base(name), target_(target), numArgs_(numArgs)
{
    // With a count of zero or less args_ stays empty, and the range test in getArg and setArg then
    // rejects every index.
    if (numArgs > 0)
        args_.assign(size_t(numArgs), nullptr);
    setNumConfigs(numConfigs);
}

ev_simple::~ev_simple() = default;

int ev_simple::countUsedEquations() const
{
    int used = 0;
    for (int i = 0; i < getNumCnss(); ++i)
        if (const cn_constr* c = getCns(i))
            used += c->equations();
    return used;
}

int ev_simple::countMissingDOF() const
{
    if (target_ == nullptr)
        return 0;
    // With 6 degrees of freedom, 2 of them already counted by evDofCount and constraints worth 3
    // equations, 1 is missing. The result is not clamped: 5 equations would give -1, an
    // overdetermined target.
    return target_->dofCount() - target_->evDofCount() - countUsedEquations();
}

int ev_simple::init_arg(const double* position, const double* direction, int mode)
{
    hasInit_ = 1;
    initMode_ = mode;
    for (int i = 0; i < 3; ++i) {
        initPosition_[i] = position[i];
        // A null direction keeps the components stored earlier, and these still go to the target
        // below.
        if (direction != nullptr)
            initDirection_[i] = direction[i];
    }
    return target_ != nullptr ? target_->setValues(initPosition_, initDirection_) : 1;
}

// Unlike the array overload, this one only stores the position: the target is not touched and the
// stored direction stays as it was.
int ev_simple::init_arg(double x, double y, double z)
{
    hasInit_ = 1;
    initMode_ = 0;
    initPosition_[0] = x;
    initPosition_[1] = y;
    initPosition_[2] = z;
    return 1;
}

int ev_simple::evaluate()
{
    std::fprintf(stderr, "ev_simple::evaluate()\n");
    return 0;
}

void ev_simple::assign()
{
    if (target_ == nullptr)
        return;
    const cnContext* context = target_->getContext();
    const bool show = context != nullptr && context->DBG_P_MOV_EVAL2CURR != 0;
    if (show)
        target_->print();
    target_->commitValue();   // whether the transfer object changed is not needed here
    if (show)
        target_->print();
}

void ev_simple::rollback()
{
    if (target_ != nullptr)
        target_->ev_init();
}

int ev_simple::computes(const cn_element* element, int) const
{
    if (target_ == nullptr || element == nullptr)
        return 0;
    return (element == target_ || isPartOf(element, target_)) ? 1 : 0;
}

int ev_simple::writeXml(XmlWriter& writer, XmlObjectCollection& ids)
{
    writer.startElement("entry");
    writer.attribute("type", getTypeName());
    // The element is closed on failure too, so the writer's nesting stays balanced while the
    // exception travels on to the caller.
    try {
        writeXmlContent(writer, ids);
    } catch (...) {
        writer.endElement();
        throw;
    }
    writer.endElement();
    return 1;
}

void ev_simple::writeXmlContent(XmlWriter& writer, XmlObjectCollection& ids)
{
    // The usage is written only after a start value was stored; mode 0 gives "position", any other
    // mode "direction".
    if (hasInit_ == 1)
        writer.attribute("cursorusage", initMode_ != 0 ? "direction" : "position");
    writer.attribute("client", getName());
    ids.add(target_);
    for (int i = 0; i < getNumArgs(); ++i)
        ids.add(getArg(i));
    for (int i = 0; i < getNumArgs(); ++i)
        if (cn_object* arg = getArg(i))
            XmlWriter::writeParameter(writer, arg);
}

const char* ev_simple::getPurposeName() const { return "ev_simple"; }

const char* ev_simple::getTargetTypeName() const
{
    return target_ != nullptr ? target_->className() : "-";
}

const char* ev_simple::getCnsTypeName(int i) const
{
    const cn_constr* c = i < getNumCnss() ? getCns(i) : nullptr;
    return c != nullptr ? c->className() : "-";
}

const char* ev_simple::getArgTypeName(int i) const
{
    const cn_object* arg = i < getNumArgs() ? getArg(i) : nullptr;
    return arg != nullptr ? arg->className() : "-";
}

int ev_simple::getNumCnss() const { return int(constraints_.count()); }
int ev_simple::getNumArgs() const { return numArgs_; }

// Null can mean an index out of range, an empty entry or an entry that is not a constraint. The
// range test comes first, so a lookup here cannot lengthen the list.
cn_constr* ev_simple::getCns(int i) const
{
    if (i < 0 || unsigned(i) >= constraints_.count())
        return nullptr;
    cn_element* entry = constraints_.at(unsigned(i));
    return entry != nullptr ? entry->asConstraint() : nullptr;
}

// Asking for index 4 in a list of 2 entries leaves 5, and getNumCnss() rises with it. Loops over
// the constraints therefore have to skip null entries, as countUsedEquations() does.
cn_constr* ev_simple::getCnsGrow(int i)
{
    if (i < 0)
        return nullptr;
    cn_element* entry = constraints_.at(unsigned(i));   // grows to i + 1 entries
    return entry != nullptr ? entry->asConstraint() : nullptr;
}

cn_object* ev_simple::getArg(int i) const
{
    return (i >= 0 && i < numArgs_) ? args_[size_t(i)] : nullptr;
}

cn_object* ev_simple::getArgAt(int i) const
{
    // The qualified call reads args_ directly, even if a derived class overrides getArg.
    return ev_simple::getArg(i);
}

void ev_simple::setArg(int i, cn_object* arg)
{
    if (i >= 0 && i < numArgs_)
        args_[size_t(i)] = arg;
}

void ev_simple::collectCnss(cn_list& list)
{
    cn_listCursor cursor(list);
    while (!cursor.finished()) {
        cn_object* entry = cursor.next();
        if (entry == nullptr)
            continue;
        // Constraints go to collected_, not constraints_, so collecting them does not change the
        // equation count.
        if (listElement(entry)->asConstraint() != nullptr)
            collected_.append(entry);
    }
}

int ev_simple::printIndented(const char* prefix, const char* prefix2, FILE* file)
{
    FILE* out = file != nullptr ? file : stderr;
    std::fprintf(out, "%s%s( %s )\n", prefix, getTypeName(), getName());
    for (int i = 0; i < getNumArgs(); ++i) {
        const cn_object* arg = getArg(i);
        // An unset argument still gets a line with an empty name, which keeps the lines in step
        // with the argument indexes.
        std::fprintf(out, "%s    %s\n", prefix2, arg != nullptr ? arg->getName() : "");
    }
    return getNumArgs();
}

void ev_simple::print_id()
{
    std::fprintf(stderr, "%s( %s )", getTypeName(), getName());
    for (int i = 0; i < getNumArgs(); ++i) {
        const cn_object* arg = getArg(i);
        std::fprintf(stderr, "%s ", arg != nullptr ? arg->getName() : "");
    }
    std::fprintf(stderr, " conf:%d of %d\n", getConfig(), getNumConfigs());
}

void ev_simple::printState(int which)
{
    std::fprintf(stderr, "\n---------STATE--------\n");
    print_id();
    for (int i = 0; i < getNumArgs(); ++i) {
        const cn_object* arg = getArg(i);
        // The buffer starts empty for each argument, so no text carries over from the one before.
        char text[100] = "";
        if (arg != nullptr && arg->valueText(which, text, int(sizeof text)) != 0)
            std::fprintf(stderr, "%s  \t %s \n", arg->getName(), text);
    }
    std::fprintf(stderr, "----------------------\n");
}

void ev_simple::printClient()
{
    if (target_ != nullptr)
        target_->print();
}

// ---- gs_simple -----------------------------------------------------------------------------

gs_simple::gs_simple(cn_object* target, int numArgs, int numConfigs, const char* name)
    : ev_simple(target, numArgs, numConfigs, name)
{
}

int gs_simple::init_arg(double x, double, double)
{
    // Only x counts. With a scale of 20, x = 0.5 gives an error of 10, and dividing the error by
    // the scale gives the guess back.
    error_ = x * scale_;
    return 1;
}

const char* gs_simple::getPurposeName() const { return "gs_simple"; }
int gs_simple::isGuess() const { return 1; }

void gs_simple::clearMark(int m)
{
    // The mark is cleared here first, then on the partner; a partner chain leading back to this
    // step would recurse without end.
    ev_simple::clearMark(m);
    if (partner_ != nullptr)
        partner_->clearMark(m);
}

bool gs_simple::guessAngle(double* out)
{
    *out = guessAngleDegrees();
    return true;
}

void gs_simple::guessReference(double* x, double* y) const
{
    *x = refDirection_[0];
    *y = refDirection_[1];
}

double gs_simple::guessError() const { return error_; }
double gs_simple::guessScale() const { return scale_; }

bool gs_simple::guessLength(double* out)
{
    *out = scale_ * error_;
    return true;
}

// ---- ev_nop, ev_fail -----------------------------------------------------------------------

ev_nop::ev_nop() : ev_simple(nullptr, 0, "") {}
const char* ev_nop::getTypeName() const { return "ev_nop"; }
int ev_nop::getKindId() const { return evKindNop; }
// Succeeds without work; having no target, assign() and rollback() do nothing either.
int ev_nop::evaluate() { return 1; }

ev_fail::ev_fail() : ev_simple(nullptr, 0, "") {}
const char* ev_fail::getTypeName() const { return "ev_fail"; }
int ev_fail::getKindId() const { return evKindFail; }
int ev_fail::evaluate() { return 0; }
