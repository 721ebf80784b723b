#pragma once

#include <cstdint>

#include "core/CCObject.h"

class CurseData;
class FlagData;
class Reward;
class ScrollData;

// What lies under a tile of a fight floor: 0 loot, 1 up stair, 2 scroll, 3 magic crystal,
// 4 flag, 5 morale, 6 mana, 7 down stair, 8 top stair, 9 curse.
class LevelSlotDrop : public CCObject
{
public:
    ~LevelSlotDrop() override;
    // A new drop owned by the caller; the data (may be null) is retained.
    static LevelSlotDrop* create(int32_t type, CCObject* data);

    virtual int32_t getType() const { return m_type; }
    // The data as that class; null when there is none or it is of another class.
    ScrollData* getScrollData() const;
    Reward* getReward() const;
    FlagData* getFlagData() const;
    CurseData* getCurseData() const;

private:
    LevelSlotDrop(int32_t type, CCObject* data);

    int32_t m_type;
    CCObject* m_data = nullptr;
};
