#pragma once

#include <cstdint>

#include "core/CCObject.h"

class CCString;
class MISocketBuffer;

// One of the player's army slots.
class TroopArmySlot : public CCObject
{
public:
    TroopArmySlot() = default;
    ~TroopArmySlot() override;
    // A new slot owned by the caller.
    static TroopArmySlot* create();

    virtual bool isUnlocked() const { return m_unlocked; }
    virtual int64_t getPlayerId() const { return m_playerId; }
    virtual CCString* getName() const { return m_name; }
    virtual int32_t getSize() const { return m_size; }

    // int32 unlocked flag; string name; int64 player id; int32 size.
    bool readFromBuffer(MISocketBuffer* buffer);
    // The name, or the "unlocked" or "locked" text for a slot without one; autoreleased.
    CCString* getDisplayName() const;

private:
    bool m_unlocked = false;
    int64_t m_playerId = -1;
    CCString* m_name = nullptr;
    int32_t m_size = 0;
};
