#pragma once

#include <vector>

#include "gear/GearRules.h"
#include "quests/QuestCatalogue.h"
#include "service/ServerPlayer.h"
#include "wire/WireFields.h"

// Pays rewards of the bundle: resources to the player, items into the player's bag, gear crafts
// and pieces of gear (made with the sockets of `gear`) to the player's gear.
namespace QuestRewards {

// The stock of a resource kept in 64 bits (food, silver, ore, militia); null for others.
int64_t* wideStock(ServerPlayer& player, int32_t property);
// Pays them and writes the rewards and the notices that tell the client so.
void pay(WireFields& out, ServerPlayer& player, const std::vector<QuestCatalogue::Reward>& rewards,
         const GearRules& gear);
// Pays them and writes only the notices.
void payWithNotices(WireFields& out, ServerPlayer& player, const std::vector<QuestCatalogue::Reward>& rewards,
                    const GearRules& gear);

}  // namespace QuestRewards
