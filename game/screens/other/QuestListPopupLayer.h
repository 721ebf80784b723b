#pragma once

#include "screens/common/ScreenTags.h"
#include "screens/other/ClaimListPopupLayer.h"

// The player's quests with their progress and rewards: done ones are claimed by a touch, open
// ones lead to where they are done.
class QuestListPopupLayer : public ClaimListPopupLayer
{
public:
    static constexpr int kTag = ScreenTag::kQuestListPopup;

    // The list of QuestData, done ones first.
    static QuestListPopupLayer* create(CCArray* quests);

    // Takes the list a claim sends back; never claims the reply, so that the main layer shows the
    // rewards.
    bool handleNetworkResult(MIProtocol* protocol) override;
    const char* getHelpFileName() override { return "quest_list.hlp"; }

protected:
    const char* getTitleKey() override { return "quest"; }
    ClaimListTableView* createTable(const CCRect& relativeRect) override;

private:
    explicit QuestListPopupLayer(CCArray* quests);
};
