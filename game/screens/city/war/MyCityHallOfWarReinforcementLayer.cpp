/*
 * Shows a scrolling list of units above a line with their total count against a capacity. The
 * layer owns one array for its whole life and hands that same array to the table. setUnits changes
 * the contents of the array, gives it to the table again and then refreshes the total, so that
 * list and total agree.
 */
#include "screens/city/war/MyCityHallOfWarReinforcementLayer.h"

#include "core/CCArray.h"
#include "data/StringResCache.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/ui/MILabelTTF.h"
#include "model/Player.h"
#include "model/army/TroopMarchUnit.h"
#include "screens/city/CityScreenHelpers.h"
#include "screens/city/war/ReinforcementUnitTableView.h"

MyCityHallOfWarReinforcementLayer::MyCityHallOfWarReinforcementLayer() : m_units(new CCArray())
{
    m_units->init();
}

MyCityHallOfWarReinforcementLayer::~MyCityHallOfWarReinforcementLayer()
{
    m_units->release();
    if (m_table != nullptr) m_table->release();
    if (m_sizeLabel != nullptr) m_sizeLabel->release();
}

MyCityHallOfWarReinforcementLayer* MyCityHallOfWarReinforcementLayer::create(const CCRect& relativeRect, int touchPriority,
                                                                             CCNode* parent)
{
    auto* layer = new MyCityHallOfWarReinforcementLayer();
    CityScreen::placePage(layer, touchPriority, relativeRect, parent);
    return layer;
}

bool MyCityHallOfWarReinforcementLayer::init()
{
    // The table covers the page from 21 / 121 up to the top, and the total's line takes the 21 /
    // 121 below it.
    m_table = ReinforcementUnitTableView::create(CCRect(0.5f, 71.0f / 121, 1.0f, 100.0f / 121), 3.3f, getTouchPriority(), this);
    // Balanced by the release in the destructor, as is the label's retain below.
    m_table->retain();
    m_table->addScrollArrows("border_table_upper.png", "border_table_lower.png");
    m_table->setData(m_units, 1);
    m_sizeLabel = CityScreen::label("", 10.5f / 121, CCRect(0.5f, 10.5f / 121, 1.0f, 21.0f / 121), this, 1, CityScreen::kWhite);
    m_sizeLabel->retain();
    updateByData();
    return true;
}

void MyCityHallOfWarReinforcementLayer::setUnits(CCArray* units)
{
    // The own array is emptied before the copy, so the argument must be a different array from the
    // one getUnits returns.
    m_units->removeAllObjects();
    m_units->addObjectsFromArray(units);
    m_table->setData(m_units, 1);
    updateByData();
}

void MyCityHallOfWarReinforcementLayer::updateByData()
{
    MINode::updateByData();
    // The same effect the main page shows as the defensive rally size.
    const int64_t capacity = Player::sharedPlayer()->getEffectValue(14, 1);
    CityScreen::setText(m_sizeLabel, safeFormat("%s:%d/%lld", getString("defensive_rally_size"),
                                                static_cast<int>(TroopMarchUnit::sumCounts(m_units)),
                                                static_cast<long long>(capacity)));
}
