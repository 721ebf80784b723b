#pragma once

#include "framework/ui/BrennmarPopupLayer.h"
#include "screens/common/Retained.h"
#include "screens/common/ScreenTags.h"

class CCArray;
class Player;
class WonderTitleTableView;

// The wonder's titles with their holders. Opened for a player, the king grants titles to him from
// the details; opened from the wonder it only shows them (and the king may take them back).
class WonderTitlePopupLayer : public BrennmarPopupLayer
{
public:
    static constexpr int kTag = ScreenTag::kWonderTitlePopup;

    ~WonderTitlePopupLayer() override;
    // The WonderTitleDatas and the player they would be granted to, or null. Autoreleased.
    static WonderTitlePopupLayer* create(CCArray* titles, Player* targetPlayer);

    bool show(int argument) override;
    void updateByData() override;
    const char* getHelpFileName() override { return "wonder_title.hlp"; }

    CCArray* getTitles() const { return m_titles; }
    Player* getTargetPlayer() const { return m_targetPlayer; }
    WonderTitleTableView* getTable() const { return m_table; }

private:
    WonderTitlePopupLayer(CCArray* titles, Player* targetPlayer);

    Retained<CCArray> m_titles;
    Retained<Player> m_targetPlayer;
    Retained<WonderTitleTableView> m_table;
};
