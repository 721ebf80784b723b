/*
 * Turns each QuestData into a row of the claim list. A completed quest shows its rewards, icon and
 * name, while an open one also gets a go-to target and a counter. A touch sends a completion
 * request, and the go-to button hands the quest and the list's popup to goToQuestTarget.
 */
#include "screens/other/QuestTableView.h"

#include "core/CCString.h"
#include "data/quests/Quest.h"
#include "data/quests/QuestData.h"
#include "data/quests/QuestGroup.h"
#include "framework/MISafeFormat.h"
#include "protocol/quests/ProtocolQuestComplete.h"
#include "screens/common/ScreenActions.h"
#include "screens/common/TextOf.h"
#include "screens/other/GoToQuestTarget.h"

QuestTableView* QuestTableView::create(const CCRect& relativeRect, int visibleRows, int touchPriority, CCNode* parent)
{
    return place(new QuestTableView(), relativeRect, static_cast<float>(visibleRows), touchPriority, parent);
}

void QuestTableView::fillCell(CCTableViewCell* cell, CCObject* item)
{
    auto* data = static_cast<QuestData*>(item);
    // Null for a quest id the server names and the quest data lacks.
    Quest* quest = data->getQuest();
    const bool done = data->isCompleted();
    // Every flag is given a value in both states, so the look does not depend on what the cell
    // showed before.
    showLook(cell, Look{done, !done, done, !done});
    setRewards(cell, quest != nullptr ? quest->getRewards() : nullptr, false);
    QuestGroup* group = quest != nullptr ? quest->getGroup() : nullptr;
    setIcon(cell, group != nullptr ? textOf(group->getImage()) : "");
    setName(cell, quest != nullptr ? quest->getDescription() : "");
    if (done) return;
    setGoToTarget(cell, data);
    // Progress 3 of 10 reads "3/10"; with the quest unknown the target is 0 and it reads "3/0".
    const long long target = quest != nullptr ? quest->getTargetAmount() : 0;
    const long long progress = data->getProgress();
    setCounter(cell, safeFormat("%lld/%lld", progress, target).c_str());
}

void QuestTableView::onItemTouched(CCNode*, CCObject* item)
{
    // Also for a quest not yet done: the server's refusal leads the player to its target.
    ScreenActions::send(new ProtocolQuestComplete(static_cast<QuestData*>(item), 1));
}

void QuestTableView::onGoTo(CCObject* target)
{
    goToQuestTarget(static_cast<QuestData*>(target), getPopup());
}
