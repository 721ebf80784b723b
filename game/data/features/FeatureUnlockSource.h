#pragma once

#include <cstdint>

// What the feature-unlock and tip rules read of the live game: the current player, the current
// account and the building and item tables. FeatureUnlockCache asks the installed source; with
// none, no player is loaded, there is no account and nothing is known.
class FeatureUnlockSource
{
public:
    virtual ~FeatureUnlockSource() = default;

    virtual bool isPlayerLoaded() const = 0;
    // The level of the player's building of that id; -1 when the player has no such building.
    virtual int32_t getBuildingLevel(int32_t buildingId) const = 0;
    // The player's main quest: its quest group's type, its quest id and whether it is complete;
    // false when there is none.
    virtual bool getMainQuest(int32_t* groupType, int32_t* questId, bool* completed) const = 0;
    virtual int32_t getEmailBindCount() const = 0;

    virtual bool hasCurrentAccount() const = 0;
    // The current account's memory of shown tips and its rate and share flags; false without one.
    virtual bool isTipShown(int32_t tipId) const = 0;
    virtual bool isGameRated() const = 0;
    virtual bool isGameShared() const = 0;

    // The building's display name, or "" (never null) for an unknown id.
    virtual const char* getBuildingName(int32_t buildingId) const = 0;
    // Whether the item of that id exists and is a gem.
    virtual bool isGem(int32_t itemId) const = 0;
};
