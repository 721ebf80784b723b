#pragma once

#include "protocol/army/ProtocolMarchRequest.h"

class LevelData;

// Starts a level fight with the chosen troops; the client then fights it itself.
class ProtocolLevelAttack : public ProtocolMarchRequest
{
public:
    static constexpr int32_t kCode = 40455;

    // The level's progress and the troop choices are retained; the third argument is not used.
    ProtocolLevelAttack(LevelData* levelData, CCArray* troops, int32_t unused = 0);

    void encode() override;
    void onSuccess() override;
    void onFailure() override;

    virtual LevelData* getLevelData() const;

    // The id of the level, -1 without one.
    static int32_t levelIdOf(LevelData* levelData);
    // No clears left today: the level shows all of them made. False (logged) without a level.
    static bool useUpClears(LevelData* levelData, int32_t messageCode);
};
