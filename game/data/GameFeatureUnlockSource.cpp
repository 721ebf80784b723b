/*
 * Answers questions about the player's progress with fixed values that stand for no data, whatever
 * argument is passed.
 */
#include "data/GameFeatureUnlockSource.h"

// Until the player, account, building and item records exist in the game, nothing is loaded.
GameFeatureUnlockSource* GameFeatureUnlockSource::sharedSource()
{
    // Built on the first call and shared by all callers, who must not delete it.
    static GameFeatureUnlockSource source;
    return &source;
}

bool GameFeatureUnlockSource::isPlayerLoaded() const
{
    return false;
}

int32_t GameFeatureUnlockSource::getBuildingLevel(int32_t) const
{
    // Below zero, so it can't be confused with a building at level 0.
    return -1;
}

// The three outputs are left untouched, so a caller must check the result before reading them.
bool GameFeatureUnlockSource::getMainQuest(int32_t*, int32_t*, bool*) const
{
    return false;
}

int32_t GameFeatureUnlockSource::getEmailBindCount() const
{
    return 0;
}

bool GameFeatureUnlockSource::hasCurrentAccount() const
{
    return false;
}

bool GameFeatureUnlockSource::isTipShown(int32_t) const
{
    return false;
}

bool GameFeatureUnlockSource::isGameRated() const
{
    return false;
}

bool GameFeatureUnlockSource::isGameShared() const
{
    return false;
}

const char* GameFeatureUnlockSource::getBuildingName(int32_t) const
{
    return "";
}

bool GameFeatureUnlockSource::isGem(int32_t) const
{
    return false;
}
