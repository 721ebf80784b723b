#pragma once

#include <cstdint>

class CCArray;
class LevelCombatData;
class MISocketBuffer;

// What the client tells the server of a fight it fought on the floor: int64 troop strength,
// int64 its counterpart, int32 progress percent, int64 value of the enemies killed, then the
// loot: int32 n and per entry int32 reward type, id and amount.
class FightReport
{
public:
    int64_t strength = 0;
    int64_t strengthCounterpart = 0;
    int32_t progressPercent = 0;
    int64_t killedEnemyValue = 0;
    // Reward objects; only resources, items and gear crafts drop on the floor, other kinds are
    // left out. May be null.
    CCArray* loot = nullptr;

    // The report of a fight; zeros and no loot without one.
    static FightReport of(LevelCombatData* fight);

    void write(MISocketBuffer* buffer) const;
};
