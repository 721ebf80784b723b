#pragma once

#include <cstdint>

class MIPopupLayer;
class Quest;
class QuestData;

// The feature that must be open for the quest's target, the feature of the (built) building it
// leads to included; -1 when none is needed or the quest has no target.
int32_t questTargetFeature(const Quest* quest);

// Leads the player to where the quest is done: a building's popup, a screen, or a query whose
// reply opens one. A popup given (the quest list) closes or makes way for what opens; without one
// the screen opens on the current main layer. A locked feature only shows its locked text. The
// record is never null; its quest is null for an id the quest data lacks, which leads nowhere.
void goToQuestTarget(QuestData* quest, MIPopupLayer* popup);
