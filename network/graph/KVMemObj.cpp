// network/graph/KVMemObj.cpp
#include "network/graph/KVMemObj.h"

#include "network/cnContext.h"
#include "network/graph/cn_feat.h"
#include "network/graph/printableName.h"

#include <cstdio>

void KVMemObj::setOwner(KVMemObjOwner* owner)
{
    owner_ = owner;
}

KVMemObjOwner* KVMemObj::getOwner() const
{
    return owner_;
}

bool KVMemObj::traceDeletes() const
{
    const cnContext* context = getContext();
    return context != nullptr && context->DBG_P_COM_CNDEL != 0;
}

// With kForcedKill the short-circuit skips startKill, so the mark set earlier by the caller does
// not block the deletion. Any other value lets startKill decide.
int KVMemObj::killYourSelf(int sameObj)
{
    if (traceDeletes())
        std::printf("CNDEL: KVMemObj::killYourSelf(sameObj = %d)\n", sameObj);
    if (sameObj != kForcedKill && !startKill())
        return 0;
    // No member may be touched after this line, hence the constant result.
    delete this;
    return 1;
}

KVMemObj::~KVMemObj()
{
    delMode_ = 2;
    // The derived parts are already destroyed here, so release must use the pointer as a plain
    // KVMemObj and avoid getContext, which is pure at this level.
    if (owner_ != nullptr)
        owner_->release(this);
}

int KVMemObj::startKill()
{
    if (traceDeletes())
        std::printf("CNDEL: KVMemObj::startKill() -> %s because delMode is %d\n",
                    delMode_ == 0 ? "YES" : "NO", delMode_);
    if (delMode_ != 0)
        return 0;
    delMode_ = 1;
    return 1;
}

const char* nameOf(const cn_feat* feature)
{
    // An empty name says as little as none in a deletion trace.
    const char* name = feature != nullptr ? feature->getName() : nullptr;
    return printableName(name != nullptr && name[0] != '\0' ? name : nullptr);
}
