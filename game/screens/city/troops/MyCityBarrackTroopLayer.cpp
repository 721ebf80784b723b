/*
 * Lists the troop kinds without the traps and shows the player's total troop count below them.
 * init filters the shared troop cache once and hands the result to the table. Later updates only
 * refresh the visible cells and the total, so the set of kinds stays fixed for the life of the
 * page.
 */
#include "screens/city/troops/MyCityBarrackTroopLayer.h"

#include "core/CCArray.h"
#include "core/CCString.h"
#include "data/troops/Troop.h"
#include "data/troops/TroopCache.h"
#include "framework/MIUtils.h"
#include "framework/ui/MILabelTTF.h"
#include "model/Player.h"
#include "protocol/troops/ProtocolBuildingTrainTroop.h"
#include "screens/city/CityScreenHelpers.h"
#include "screens/city/troops/BarrackTroopTableView.h"

MyCityBarrackTroopLayer::~MyCityBarrackTroopLayer()
{
    // Gives back the references init took; either may be null if its node could not be made.
    if (m_table != nullptr) m_table->release();
    if (m_total != nullptr) m_total->release();
}

MyCityBarrackTroopLayer* MyCityBarrackTroopLayer::create(const CCRect& relativeRect, int touchPriority, CCNode* parent)
{
    auto* layer = new MyCityBarrackTroopLayer();
    layer->setTag(kTag);
    CityScreen::placePage(layer, touchPriority, relativeRect, parent);
    return layer;
}

bool MyCityBarrackTroopLayer::init()
{
    auto* troops = new CCArray();
    troops->init();
    CCArray* all = TroopCache::sharedTroopCache()->getTroops();
    for (unsigned int i = 0; all != nullptr && i < all->count(); ++i) {
        auto* troop = dynamic_cast<Troop*>(all->objectAtIndex(i));
        // Locked kinds stay in the list, as only the type is tested; the table cells show the
        // lock.
        if (troop != nullptr && troop->getType() != ProtocolBuildingTrainTroop::kTrapType) troops->addObject(troop);
    }
    // The table reaches from 0.173554, the top of the total's line, up to the page's top edge.
    m_table = BarrackTroopTableView::create(CCRect(0.5f, 0.586777f, 0.9f, 0.826446f), 2.5f, getTouchPriority(), this);
    if (m_table != nullptr) {
        m_table->retain();
        m_table->addScrollArrows("border_table_upper.png", "border_table_lower.png");
        m_table->setData(troops, 1);
    }
    // Drops the local reference whether or not a table was made.
    troops->release();
    m_total = CityScreen::label("", 0.086777f, CCRect(0.5f, 0.086777f, 1, 0.173554f), this, 1, CityScreen::kWhite);
    if (m_total != nullptr) m_total->retain();
    updateByData();
    return true;
}

void MyCityBarrackTroopLayer::updateByData()
{
    MINode::updateByData();
    if (m_table != nullptr) m_table->refreshVisibleCells();
    CCString* total = formatAmount(Player::sharedPlayer()->getTotalTroopCount());
    CityScreen::setText(m_total, CityScreen::keyValue("total_troop", total != nullptr ? total->getCString() : ""));
}
