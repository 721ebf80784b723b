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

    // The progress a screen sends always has its level: the campaign's levels, or the obtain
    // list's, which leaves out the levels the data lacks.
    static int32_t levelIdOf(LevelData* levelData);
    // No clears left today: the level shows all of them made.
    static void useUpClears(LevelData* levelData);
};
