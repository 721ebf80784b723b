/*
 * Lists the armies it was created with on the shared list panel. show builds the panel and the
 * table and hands over the array; from then on updateByData and updateBySecond only refresh the
 * rows in view. Both need the table, so show must have succeeded before either runs.
 */
#include "screens/other/WonderEnemyArmyListPopupLayer.h"

#include "core/CCArray.h"
#include "screens/other/WonderEnemyArmyListTableView.h"
#include "screens/other/WonderLook.h"

WonderEnemyArmyListPopupLayer::WonderEnemyArmyListPopupLayer(CCArray* armies) : m_armies(armies)
{
    setTag(kTag);
}

WonderEnemyArmyListPopupLayer::~WonderEnemyArmyListPopupLayer() = default;

WonderEnemyArmyListPopupLayer* WonderEnemyArmyListPopupLayer::create(CCArray* armies)
{
    auto* popup = new WonderEnemyArmyListPopupLayer(armies);
    popup->autorelease();
    return popup;
}

bool WonderEnemyArmyListPopupLayer::show(int argument)
{
    if (!BrennmarPopupLayer::show(argument)) return false;
    WonderLook::addListPanel(this, "enemy_army");
    // The 4 is the number of rows visible at once.
    m_table = WonderEnemyArmyListTableView::create(WonderLook::listTableRect(), 4, getTouchPriority(), this);
    m_table->setData(m_armies, 1);
    m_table->addScrollArrows("border_table_upper.png", "border_table_lower.png");
    return true;
}

void WonderEnemyArmyListPopupLayer::updateByData()
{
    BrennmarPopupLayer::updateByData();
    m_table->refreshVisibleCells();
}

void WonderEnemyArmyListPopupLayer::updateBySecond()
{
    BrennmarPopupLayer::updateBySecond();
    m_table->refreshVisibleCells();
}
