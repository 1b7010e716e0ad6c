// elements/PureFeature.cpp
#include "elements/PureFeature.h"

#include "planar/cs_virtInterface2d.h"

#include <cstdio>

int PureFeature::nextNumber = 1;

PureFeature::PureFeature(const char* name, ElementOwner* owner, PrincipleElement* parent)
    : PrincipleElement(name, owner, parent)
{
}

// Of the two constructors only this one advances the counter; a feature given its name uses up no
// number.
PureFeature::PureFeature(ElementOwner* owner, PrincipleElement* parent)
    : PrincipleElement("feat", nextNumber++, owner, parent)
{
}

PureFeature::~PureFeature()
{
    // Must happen in this body, while the CSTransfObj base still exists; a null solver skips the
    // removal.
    if (cs_virtInterface2d* cs = solver())
        cs->removeElement(static_cast<CSTransfObj*>(this));
}

bool PureFeature::writeCommand(FILE* file)
{
    if (hasParent())
        return writeAsSubElement();
    std::fprintf(file, "Feat %s \n", name());
    return true;
}

const char* PureFeature::getName() const
{
    return name();
}

const char* PureFeature::getDescription() const
{
    return typeIdOr("G");
}

int PureFeature::getStatus() const
{
    // Follows fixed_ alone: setStatus has an empty body, so a status set through it is dropped.
    return fixed_;
}
