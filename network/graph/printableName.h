// network/graph/printableName.h
//
// printableName: what a trace or dump prints for a name. Transfer objects and network elements
// may be unnamed (the default getName gives null), and printf must never get a null "%s", so a
// missing name prints as "???".
#pragma once

inline const char* printableName(const char* name)
{
    return name != nullptr ? name : "???";
}

// The name of anything with getName(); "???" for a null object too.
template <class Object>
const char* printableName(const Object* object)
{
    return printableName(object != nullptr ? object->getName() : nullptr);
}
