#pragma once

#include <cstdint>

#include "core/CCObject.h"

class MISocketBuffer;
class Troop;

// The player's holding of one troop: units ready, wounded units in the hospital, and a further
// count that the player's power adds to the two.
class TroopData : public CCObject
{
public:
    ~TroopData() override;

    // Null when the server named a troop the table does not hold.
    virtual Troop* getTroop() const { return m_troop; }
    virtual void setTroop(Troop* troop);
    virtual int32_t getCount() const { return m_count; }
    virtual void setCount(int32_t count) { m_count = count; }
    virtual int32_t getWoundedCount() const { return m_woundedCount; }
    virtual void setWoundedCount(int32_t count) { m_woundedCount = count; }
    virtual int32_t getOtherCount() const { return m_otherCount; }
    virtual void setOtherCount(int32_t count) { m_otherCount = count; }

    // The troop id and the three counts; an unknown id leaves no troop.
    void readFromBuffer(MISocketBuffer* buffer);

private:
    Troop* m_troop = nullptr;
    int32_t m_count = 0;
    int32_t m_woundedCount = 0;
    int32_t m_otherCount = 0;
};
