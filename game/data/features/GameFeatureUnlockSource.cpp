/*
 * Answers the questions of the feature rules from the game's shared objects: the player, the
 * account cache and the building and item tables. Objects are looked up anew on each call, so no
 * pointer to them is held between calls. A failed lookup becomes a plain value such as -1, 0,
 * false or an empty string, which spares the rules their own null checks.
 */
#include "data/features/GameFeatureUnlockSource.h"

#include "core/CCArray.h"
#include "core/CCString.h"
#include "data/city/Building.h"
#include "data/city/BuildingCache.h"
#include "data/city/BuildingData.h"
#include "data/items/Item.h"
#include "data/items/ItemCache.h"
#include "data/quests/Quest.h"
#include "data/quests/QuestData.h"
#include "data/quests/QuestGroup.h"
#include "model/Player.h"
#include "model/account/Account.h"
#include "model/account/AccountCache.h"

namespace {

// A player that exists but is not loaded counts as none, so callers need only one null test.
Player* loadedPlayer()
{
    Player* player = Player::sharedPlayer();
    return player != nullptr && player->isLoaded() ? player : nullptr;
}

Account* currentAccount()
{
    return AccountCache::sharedAccountCache()->getCurrentAccount();
}

}  // namespace

GameFeatureUnlockSource* GameFeatureUnlockSource::sharedSource()
{
    static GameFeatureUnlockSource source;
    return &source;
}

bool GameFeatureUnlockSource::isPlayerLoaded() const
{
    return loadedPlayer() != nullptr;
}

int32_t GameFeatureUnlockSource::getBuildingLevel(int32_t buildingId) const
{
    Player* player = loadedPlayer();
    CCArray* buildings = player != nullptr ? player->getBuildings() : nullptr;
    for (unsigned int i = 0; buildings != nullptr && i < buildings->count(); ++i) {
        auto* data = static_cast<BuildingData*>(buildings->objectAtIndex(i));
        // Entries without a building record are skipped. The first entry of the id decides: with
        // two of them at levels 3 and 7, in that order, the answer is 3.
        if (data->getBuilding() != nullptr && data->getBuilding()->getId() == buildingId)
            return data->getLevel();
    }
    return -1;
}

bool GameFeatureUnlockSource::getMainQuest(int32_t* groupType, int32_t* questId, bool* completed) const
{
    Player* player = loadedPlayer();
    QuestData* mainQuest = player != nullptr ? player->getMainQuest() : nullptr;
    // A quest this client's data does not know (or one cut loose by a reload) matches no tip.
    Quest* quest = mainQuest != nullptr ? mainQuest->getQuest() : nullptr;
    QuestGroup* group = quest != nullptr ? quest->getGroup() : nullptr;
    // The group is non-null only when the player, quest data and quest before it were too, so this
    // one test covers the whole chain.
    if (group == nullptr) return false;
    *groupType = group->getType();
    *questId = quest->getId();
    *completed = mainQuest->isCompleted();
    return true;
}

int32_t GameFeatureUnlockSource::getEmailBindCount() const
{
    // Asks the shared player directly, not loadedPlayer, so the count is also given while the
    // player is not loaded.
    Player* player = Player::sharedPlayer();
    return player != nullptr ? player->getEmailBindCount() : 0;
}

bool GameFeatureUnlockSource::hasCurrentAccount() const
{
    return currentAccount() != nullptr;
}

bool GameFeatureUnlockSource::isTipShown(int32_t tipId) const
{
    Account* account = currentAccount();
    // False can mean either not shown or no account; a caller that must tell them apart asks
    // hasCurrentAccount first.
    return account != nullptr && account->isTipShown(tipId);
}

bool GameFeatureUnlockSource::isGameRated() const
{
    Account* account = currentAccount();
    return account != nullptr && account->isGameRated() != 0;
}

bool GameFeatureUnlockSource::isGameShared() const
{
    Account* account = currentAccount();
    return account != nullptr && account->isGameShared() != 0;
}

const char* GameFeatureUnlockSource::getBuildingName(int32_t buildingId) const
{
    Building* building = BuildingCache::sharedBuildingCache()->getBuilding(buildingId);
    // Both the record and its name may be null, and either gives the empty literal, so the result
    // can go straight into a formatted text.
    return building != nullptr && building->getName() != nullptr ? building->getName()->getCString() : "";
}

bool GameFeatureUnlockSource::isGem(int32_t itemId) const
{
    Item* item = ItemCache::sharedItemCache()->getItem(itemId);
    return item != nullptr && item->getType() == Item::kTypeGem;
}
