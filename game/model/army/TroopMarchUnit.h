#pragma once

#include <cstdint>

#include "core/CCObject.h"

class CCArray;
class CCString;
class MISocketBuffer;
class Troop;

// A group of troops of one kind with the player who owns it.
class TroopMarchUnit : public CCObject
{
public:
    TroopMarchUnit() = default;
    ~TroopMarchUnit() override;
    // A new unit owned by the caller.
    static TroopMarchUnit* create();
    // A new unit read from the buffer, owned by the caller; null when cut short.
    static TroopMarchUnit* createFromBuffer(MISocketBuffer* buffer);

    virtual int64_t getOwnerId() const { return m_ownerId; }
    virtual CCString* getOwnerName() const { return m_ownerName; }
    // Null for a troop id the table does not know.
    virtual Troop* getTroop() const { return m_troop; }
    virtual int32_t getCount() const { return m_count; }

    // int64 owner id; string owner name; int32 troop id; int32 count.
    bool readFromBuffer(MISocketBuffer* buffer);
    // The counts of the units of the array added up; 0 for none.
    static int64_t sumCounts(CCArray* units);

    static constexpr int32_t kMinRecordBytes = 8 + 4 + 4 + 4;

    // A unit of the screens' own making (a count of one troop kind without an owner).
    virtual void setTroop(Troop* troop);
    virtual void setCount(int32_t count) { m_count = count; }

private:
    int64_t m_ownerId = -1;
    CCString* m_ownerName = nullptr;
    Troop* m_troop = nullptr;
    int32_t m_count = 0;
};
