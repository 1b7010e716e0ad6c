// network/transfer/CSTransfObj.cpp
#include "network/transfer/CSTransfObj.h"

#include "network/plans/extPlanDef.h"

CSTransfObj::~CSTransfObj() {
    // The derived parts are already destroyed here, so a virtual call on this object, such as
    // getName(), would reach only the defaults below.
    extPlanRefForget(this);
}

const char* CSTransfObj::getName() const {
    return nullptr;
}

const char* CSTransfObj::getDescription() const {
    return nullptr;
}

int CSTransfObj::getStatus() const {
    return CSTO_free;
}

void CSTransfObj::setName(const char*) {}

void CSTransfObj::setDescription(const char*) {}

void CSTransfObj::setStatus(int) {}
