#pragma once

#include "framework/ui/BrennmarPopupLayer.h"
#include "screens/common/Retained.h"
#include "screens/common/ScreenTags.h"

class CCArray;
class QuestTableView;

// The player's quests with their progress and rewards: done ones are claimed by a touch, open
// ones lead to where they are done.
class QuestListPopupLayer : public BrennmarPopupLayer
{
public:
    static constexpr int kTag = ScreenTag::kQuestListPopup;

    ~QuestListPopupLayer() override;
    // The list of QuestData, done ones first.
    static QuestListPopupLayer* create(CCArray* quests);

    bool show(int argument) override;
    void updateByData() override;
    // Takes the list a claim sends back; never claims the reply, so that the main layer shows the
    // rewards.
    bool handleNetworkResult(MIProtocol* protocol) override;
    const char* getHelpFileName() override { return "quest_list.hlp"; }

    QuestTableView* getTable() const { return m_table; }

private:
    explicit QuestListPopupLayer(CCArray* quests);

    Retained<QuestTableView> m_table;
    Retained<CCArray> m_quests;
};
