#pragma once

#include <cstdint>

#include "core/CCObject.h"

class GearCraft;
class MISocketBuffer;

// The player's stock of one gear craft.
class GearCraftData : public CCObject
{
public:
    GearCraftData() = default;
    ~GearCraftData() override;

    // int32 gear craft id and int32 count. An id the craft table does not hold leaves no craft.
    // False when the buffer ran out.
    bool readFromBuffer(MISocketBuffer* buffer);

    // Null for a craft the table does not hold.
    virtual GearCraft* getGearCraft() const { return m_gearCraft; }
    virtual int32_t getCount() const { return m_count; }
    virtual void setCount(int32_t count) { m_count = count; }

private:
    GearCraft* m_gearCraft = nullptr;
    int32_t m_count = 0;
};
