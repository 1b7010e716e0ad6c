// network/plans/ev_meas.cpp
#include "network/plans/ev_meas.h"

#include "network/plans/XmlWriter.h"
#include "network/graph/cn_constr.h"

// Turns one constraint into a plan step whose value is that constraint's residual. evaluate()
// samples the residual, the argument and constraint queries forward to the same pointer, and
// writeXml() builds its entry from those queries. The constraint may be null: the name is then
// empty and the residual and both counts are 0.
ev_meas::ev_meas(cn_constr* constraint)
    : ev_base(constraint != nullptr ? constraint->getName() : ""), constraint_(constraint)
{
}

int ev_meas::evaluate()
{
    const double r = constraint_ != nullptr ? constraint_->residual(0) : 0.0;
    // Both fields take the same signed value, because ev_multi reads a result through getError()
    // for the finders and through getRootValue() for its residual sum.
    error_ = r;
    rootValue_ = r;
    return 1;
}

void ev_meas::assign() {}
void ev_meas::rollback() {}
int ev_meas::computes(const cn_element*, int) const { return 0; }

int ev_meas::writeXml(XmlWriter& writer, XmlObjectCollection& ids)
{
    writer.startElement("entry");
    writer.attribute("type", getTypeName());
    for (int i = 0; i < getNumArgs(); ++i)
        ids.add(getArg(i));
    for (int i = 0; i < getNumArgs(); ++i)
        XmlWriter::writeParameter(writer, getArg(i));
    writeXmlContent(writer, ids);
    writer.endElement();
    return 1;
}

void ev_meas::writeXmlContent(XmlWriter&, XmlObjectCollection&) {}

const char* ev_meas::getPurposeName() const { return "ev_meas"; }
int ev_meas::getNumCnss() const { return constraint_ != nullptr ? 1 : 0; }
int ev_meas::getNumArgs() const { return constraint_ != nullptr ? constraint_->numObjects() : 0; }
cn_constr* ev_meas::getCns(int) const { return constraint_; }
cn_constr* ev_meas::getCnsGrow(int) { return constraint_; }

cn_object* ev_meas::getArg(int i) const
{
    return constraint_ != nullptr ? constraint_->objectAt(i) : nullptr;
}

cn_object* ev_meas::getArgAt(int i) const { return ev_meas::getArg(i); }

void ev_meas::print_id()
{
    std::fprintf(stderr, "%s( %s ) \n", getTypeName(), constraint_ != nullptr ? constraint_->getName() : "");
}
