#pragma once

#include <cstdint>

#include "quests/QuestCatalogue.h"
#include "service/ServerPlayer.h"

// How far a player is toward a quest. Quests about what the player holds (buildings, researches,
// cleared campaign levels, troops, an alliance, worn gear, workers) read the player's state;
// the others count deeds, from the moment the quest became its group's current one.
namespace QuestProgress {

// The quest types of "quest.xml", by their number.
enum Type : int32_t
{
    kBuildingLevel = 0,
    kResearchLevel,
    kCampaignLevel,
    kAttackLair,
    kPlayBlackjack,
    kForgeGear,
    kUseBookOfLeadership,
    kHarvest,
    kTrainTroop,
    kBuildTrap,
    kAlliance,
    kAttackPlayer,
    kUseGear,
    kBreakGear,
    kAssignWorker,
    kUseHeroSkillPoint,
    kBuyGem,
    kEmbedGem,
    kUseItem,
    kMergeItem,
    kEmbedRune,
    kChangeNickname,
};

// The item the book of leadership quests ask to use.
inline constexpr int32_t kBookOfLeadership = 3900;

// The amount reached toward the quest, which is current in the group.
int64_t of(const ServerPlayer& player, const QuestCatalogue& catalogue, int32_t group, const QuestCatalogue::Quest& quest);
// Adds a deed to the player's tally of its quest type.
void count(ServerPlayer& player, int32_t questType, int64_t amount);
// The group's next quest begins: its deeds count from here. Null when the group is through.
void begin(ServerPlayer& player, int32_t group, const QuestCatalogue::Quest* quest);

}  // namespace QuestProgress
