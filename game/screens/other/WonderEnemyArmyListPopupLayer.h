#pragma once

#include "framework/ui/BrennmarPopupLayer.h"
#include "screens/common/Retained.h"
#include "screens/common/ScreenTags.h"

class CCArray;
class WonderEnemyArmyListTableView;

// The armies marching on the wonder, for its holders to see; the rows follow the marches each
// second.
class WonderEnemyArmyListPopupLayer : public BrennmarPopupLayer
{
public:
    static constexpr int kTag = ScreenTag::kWonderEnemyPopup;

    ~WonderEnemyArmyListPopupLayer() override;
    // The TroopArmies. Autoreleased.
    static WonderEnemyArmyListPopupLayer* create(CCArray* armies);

    bool show(int argument) override;
    void updateByData() override;
    void updateBySecond() override;
    const char* getHelpFileName() override { return "wonder_enemy_list.hlp"; }

    WonderEnemyArmyListTableView* getTable() const { return m_table; }

private:
    explicit WonderEnemyArmyListPopupLayer(CCArray* armies);

    Retained<CCArray> m_armies;
    Retained<WonderEnemyArmyListTableView> m_table;
};
