#pragma once

class MIPopupLayer;
class QuestData;

// Leads the player to where the quest is done: a building's popup, a screen, or a query whose
// reply opens one. A popup given (the quest list) closes or makes way for what opens; without one
// the screen opens on the current main layer. A locked feature only shows its locked text.
void goToQuestTarget(QuestData* quest, MIPopupLayer* popup);
