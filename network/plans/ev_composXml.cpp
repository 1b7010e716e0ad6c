// network/plans/ev_composXml.cpp
//
// The network XML forms of composite steps and of a whole plan: they live with the XML dump, not
// with plan building, so plan building does not depend on the writer.
#include "network/plans/XmlWriter.h"
#include "network/plans/ev_compos.h"

#include <vector>

int ev_compos::writeXml(XmlWriter& writer, XmlObjectCollection& ids)
{
    writer.startElement("entry");
    writer.attribute("type", getTypeName());
    int entries = 1;
    try {
        for (int i = 0; i < getCount(); ++i)
            if (ev_base* step = stepAt(i))
                entries += step->writeXml(writer, ids);
    } catch (...) {
        writer.endElement();
        throw;
    }
    writer.endElement();
    return entries;
}

int ev_solver::writeXml(XmlWriter& writer, XmlObjectCollection& ids)
{
    std::vector<ev_base*> steps;
    for (int i = 0; i < getCount(); ++i)
        steps.push_back(stepAt(i));
    return writeXmlPlan(writer, ids, steps);
}
