/*
 * Measures quest progress in two ways: by reading the player's present state, or by comparing two
 * heights of a running tally of deeds. Tallies are kept per quest type and `begin` never resets
 * them; it only notes the current height for the group, and `of` reports the growth since. So
 * `count` needs no knowledge of the current quest, and groups with the same quest type share one
 * tally while starting at different heights.
 */
#include "quests/QuestProgress.h"

#include <algorithm>
#include <cstdint>

#include "orders/ServerOrders.h"

namespace QuestProgress {

namespace {

int64_t tally(const ServerPlayer& player, int32_t questType)
{
    const auto found = player.quests.tallies.find(questType);
    return found != player.quests.tallies.end() ? found->second : 0;
}

int64_t troopCount(const ServerPlayer& player, int64_t troop)
{
    for (const ServerPlayer::Troop& held : player.troops) {
        if (held.id == troop) return held.count;
    }
    return 0;
}

int64_t workers(const ServerPlayer& player, int64_t kind)
{
    switch (kind) {
        case 1:
            return player.miners;
        case 3:
            return player.merchants;
        case 4:
            return player.farmers;
        case 9:
            return player.officers;
        default:
            return 0;
    }
}

}  // namespace

int64_t of(const ServerPlayer& player, const QuestCatalogue& catalogue, int32_t group, const QuestCatalogue::Quest& quest)
{
    switch (quest.type) {
        case kBuildingLevel:
            for (const auto& [id, level] : player.buildings) {
                if (id == quest.param) return level;
            }
            return 0;
        case kResearchLevel:
            return ServerOrders::researchLevel(player, static_cast<int32_t>(quest.param));
        case kCampaignLevel: {
            const auto level = player.campaign.levels.find(static_cast<int32_t>(quest.param));
            // A single star is enough: the progress is 0 or 1, never the number of stars.
            return level != player.campaign.levels.end() && level->second.stars > 0 ? 1 : 0;
        }
        case kTrainTroop:
        case kBuildTrap:
            return troopCount(player, quest.param);
        case kAlliance:
            return player.allianceId >= 0 ? 1 : 0;
        case kUseGear:
            return std::count_if(player.gear.pieces.begin(), player.gear.pieces.end(), [&](const ServerGearPlayer::Piece& p) {
                return p.equipped && catalogue.gearType(p.gear) == quest.param;
            });
        case kAssignWorker:
            return workers(player, quest.param);
        case kAttackLair:
        case kPlayBlackjack:
        case kForgeGear:
        case kUseBookOfLeadership:
        case kHarvest:
        case kAttackPlayer:
        case kBreakGear:
        case kUseHeroSkillPoint:
        case kBuyGem:
        case kEmbedGem:
        case kUseItem:
        case kMergeItem:
        case kEmbedRune:
        case kChangeNickname: {
            const auto start = player.quests.tallyAtStart.find(group);
            // With a tally of 12 and a start of 9 the progress is 3. A group with no start noted
            // gets the whole tally, and a start above the tally gives 0 rather than a negative
            // amount.
            return std::max<int64_t>(0, tally(player, quest.type) - (start != player.quests.tallyAtStart.end() ? start->second : 0));
        }
        default:
            return 0;
    }
}

void count(ServerPlayer& player, int32_t questType, int64_t amount)
{
    if (amount <= 0) return;
    int64_t& held = player.quests.tallies[questType];
    // The room left is compared before adding, because a signed sum that overflows is undefined; a
    // full tally stays at INT64_MAX.
    held = amount > INT64_MAX - held ? INT64_MAX : held + amount;
}

void begin(ServerPlayer& player, int32_t group, const QuestCatalogue::Quest* quest)
{
    // A group that is through needs no start, so its entry is dropped.
    if (quest == nullptr) {
        player.quests.tallyAtStart.erase(group);
        return;
    }
    player.quests.tallyAtStart[group] = tally(player, quest->type);
}

}  // namespace QuestProgress
