/*
 * Declares the source that FeatureUnlockCache falls back to when none is installed; it has no
 * fields, so one shared instance serves all callers.
 */
#pragma once

#include "data/features/FeatureUnlockSource.h"

// The feature-unlock rules' view of the running game.
class GameFeatureUnlockSource : public FeatureUnlockSource
{
public:
    static GameFeatureUnlockSource* sharedSource();

    bool isPlayerLoaded() const override;
    int32_t getBuildingLevel(int32_t buildingId) const override;
    // On false the outputs are left as they were, so callers should initialize them.
    bool getMainQuest(int32_t* groupType, int32_t* questId, bool* completed) const override;
    int32_t getEmailBindCount() const override;
    bool hasCurrentAccount() const override;
    bool isTipShown(int32_t tipId) const override;
    bool isGameRated() const override;
    bool isGameShared() const override;
    const char* getBuildingName(int32_t buildingId) const override;
    bool isGem(int32_t itemId) const override;
};
