// network/graph/KVMemObj.h
//
// KVMemObj: the memory object every network item is — an owner that hears of its death and a
// guarded self-deletion. Never delete one directly: kill it (killYourSelf), so that a kill that
// reaches the same object again through a cycle of neighbours is refused instead of freeing twice.
#pragma once

#include "network/containers/NetworkMemory.h"

class cnContext;
class cn_feat;
class KVMemObj;

// Anything told when a memory object it watches is destroyed.
class KVMemObjOwner {
public:
    virtual ~KVMemObjOwner() = default;
    virtual void release(KVMemObj* dying) = 0;   // called from the dying object's destructor
};

class KVMemObj : public InNetworkMemory {
public:
    // killYourSelf(kForcedKill): the caller has already started the kill (startKill ran once).
    static constexpr int kForcedKill = 1234;

    KVMemObj() = default;
    KVMemObj(const KVMemObj&) = delete;
    KVMemObj& operator=(const KVMemObj&) = delete;

    virtual void setOwner(KVMemObjOwner* owner);   // null: nobody is told
    virtual KVMemObjOwner* getOwner() const;
    // Deletes the object and returns non-zero; 0 (nothing deleted) when its kill has already
    // started, unless sameObj is kForcedKill.
    virtual int killYourSelf(int sameObj);
    // Context whose switches govern the traces; null for none (then nothing is traced).
    virtual cnContext* getContext() const = 0;
    // Marks the object destroyed and tells the owner.
    virtual ~KVMemObj();
    // 1 and the kill started when the object was alive; 0 when a kill had started before.
    virtual int startKill();

    int getDelMode() const { return delMode_; }   // 0 alive, 1 kill started, 2 destroyed

protected:
    bool traceDeletes() const;   // the context's DBG_P_COM_CNDEL switch

private:
    KVMemObjOwner* owner_ = nullptr;
    unsigned char delMode_ = 0;
};

// The feature's name for deletion traces: "???" for null or an empty name.
const char* nameOf(const cn_feat* feature);
