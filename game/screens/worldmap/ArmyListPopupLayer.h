#pragma once

#include <cstdint>

#include "framework/ui/BrennmarPopupLayer.h"
#include "screens/common/Retained.h"
#include "screens/common/ScreenTags.h"

class ArmyListTableView;
class CircleNumSprite;
class MIRadioGroup;
class TroopArmy;
class WorldMapCoord;

// The player's own armies on one tab and the armies marching on the player on the other, kept
// current by the order pushes. Own armies open their options; lair marches fight from their row.
class ArmyListPopupLayer : public BrennmarPopupLayer
{
public:
    static constexpr int kTag = ScreenTag::kArmyListPopup;
    static constexpr int kCloseTag = ScreenTag::kArmyListClose;
    enum ListKind : int32_t
    {
        kNone = -1,
        kOwn = 0,
        kEnemy = 1
    };

    ~ArmyListPopupLayer() override;
    // cityFlag: opened from the city (1) or the map (0). Autoreleased.
    static ArmyListPopupLayer* create(int32_t cityFlag);

    bool show(int argument) override;
    bool handleNetworkResult(MIProtocol* protocol) override;
    bool handleNotify(MIProtocol* push) override;
    bool handleMessageResult(int buttonTag, int messageTag, CCObject* userData) override;
    void updateByData() override;
    void updateBySecond() override;
    const char* getHelpFileName() override { return "army_list.hlp"; }

    int32_t getListKind() const { return m_listKind; }
    int32_t getCityFlag() const { return m_cityFlag; }
    ArmyListTableView* getTable() const { return m_table; }
    CircleNumSprite* getOwnBadge() const { return m_ownBadge; }
    CircleNumSprite* getEnemyBadge() const { return m_enemyBadge; }
    // The tab buttons (clickable, shown while the tab is not chosen).
    CCNode* getOwnTab() const { return m_ownTab; }
    CCNode* getEnemyTab() const { return m_enemyTab; }

    void onOwnTabClicked(CCObject* sender = nullptr);
    void onEnemyTabClicked(CCObject* sender = nullptr);
    // Asks for the list of the kind; the tab (may be null) is chosen when the reply comes.
    void requestList(int32_t kind, CCNode* tab);
    // "challenge" and "auto_run" of a lair march.
    void challenge(TroopArmy* army);
    void autoRun(TroopArmy* army);

    // The map's centre when the map is on show, else null: where a lair fight comes back to.
    // The map's centre, owned by the caller; null when the map is not showing.
    static WorldMapCoord* mapCentre();
    // Moves the map on show to the army's place (the map is told through its message result).
    static void showOnMap(TroopArmy* army);

private:
    explicit ArmyListPopupLayer(int32_t cityFlag);
    CCNode* addTab(const char* key, float y, SEL_MenuHandler action, CCNode*& highlighted);
    // The count badges' width (layer share).
    float badgeWidth();
    void removeArmyOf(MIProtocol* push);
    void updateArmyOf(MIProtocol* push);

    int32_t m_cityFlag;
    int32_t m_listKind = kNone;
    Retained<MIRadioGroup> m_tabs;
    Retained<CircleNumSprite> m_ownBadge;
    Retained<CircleNumSprite> m_enemyBadge;
    Retained<ArmyListTableView> m_table;
    Retained<CCNode> m_ownTab;
    Retained<CCNode> m_enemyTab;
};
