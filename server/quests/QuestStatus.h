#pragma once

#include <cstdint>

#include "service/ServerPlayer.h"
#include "wire/WireFields.h"

class QuestCatalogue;

// The player's main quest with the count of quests to claim, then the count of events to claim
// with its flag, as the player record and the claims' replies carry them.
void writeQuestAndEventStatus(WireFields& out, const QuestCatalogue& catalogue, const ServerPlayer& player, int64_t now);
// The main quest with the count of quests to claim alone, as push 51019 carries it.
void writeQuestStatus(WireFields& out, const QuestCatalogue& catalogue, const ServerPlayer& player);
