#pragma once

#include <cstdint>

#include "service/ServerPlayer.h"
#include "wire/WireFields.h"

class ResourceList;

// The player's main quest with the count of quests to claim, then the count of events to claim
// with its flag, as the player record and the claims' replies carry them.
void writeQuestAndEventStatus(WireFields& out, const ResourceList& resources, const ServerPlayer& player, int64_t now);
