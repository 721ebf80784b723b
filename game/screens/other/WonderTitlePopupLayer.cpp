/*
 * Puts a panel with a scrolling list of titles on screen and keeps the player they may be granted
 * to. The rows come from the array handed to the table in show, and the table's detail button
 * reads the target player back from this popup. Until show has succeeded there is no table, so a
 * data update reaches only the base class.
 */
#include "screens/other/WonderTitlePopupLayer.h"

#include "core/CCArray.h"
#include "model/Player.h"
#include "screens/other/WonderLook.h"
#include "screens/other/WonderTitleTableView.h"

WonderTitlePopupLayer::WonderTitlePopupLayer(CCArray* titles, Player* targetPlayer)
    : m_titles(titles), m_targetPlayer(targetPlayer)
{
    setTag(kTag);
    for (const char* image : {"bg_title_king.png", "bg_title_beneficial.png", "bg_title_harmful.png"})
        addImageResource(image, false);
    WonderLook::addTitlePictures(this);
}

WonderTitlePopupLayer::~WonderTitlePopupLayer() = default;

WonderTitlePopupLayer* WonderTitlePopupLayer::create(CCArray* titles, Player* targetPlayer)
{
    auto* popup = new WonderTitlePopupLayer(titles, targetPlayer);
    popup->autorelease();
    return popup;
}

bool WonderTitlePopupLayer::show(int argument)
{
    if (!BrennmarPopupLayer::show(argument)) return false;
    WonderLook::addListPanel(this, "player_title");
    // Four rows fit at once. The table later casts its parent back to this class, so it has to be
    // added to this layer.
    m_table = WonderTitleTableView::create(WonderLook::listTableRect(), 4, getTouchPriority(), this);
    if (m_table != nullptr) {
        m_table->setData(m_titles, 1);
        m_table->addScrollArrows("border_table_upper.png", "border_table_lower.png");
    }
    return true;
}

void WonderTitlePopupLayer::updateByData()
{
    BrennmarPopupLayer::updateByData();
    if (m_table != nullptr) m_table->refreshVisibleCells();
}
