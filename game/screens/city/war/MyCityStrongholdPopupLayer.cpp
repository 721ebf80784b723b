/*
 * Assembles the stronghold's popup: background, order bar and a table of property rows. The
 * constructor registers the pictures, show builds the nodes and hands the table its rows, and the
 * update methods then refill the visible cells. Those methods use the table unchecked, so show has
 * to succeed before them.
 */
#include "screens/city/war/MyCityStrongholdPopupLayer.h"

#include "core/CCArray.h"
#include "core/CCInteger.h"
#include "framework/MIUtils.h"
#include "framework/ui/MISprite.h"
#include "screens/city/war/StrongholdTableView.h"

MyCityStrongholdPopupLayer::MyCityStrongholdPopupLayer()
{
    setBuildingId(0);
    setTag(kTag);
    addImageResource("bg_popup_24.png", false);
    // The rows' pictures are no item's, so the start-up does not load them.
    CCArray* rows = StrongholdTableView::createRows();
    // Walks the same list that show gives to the table, so a row added there has its picture
    // registered too, once iconOf knows its id.
    for (unsigned int i = 0; i < rows->count(); ++i)
        addImageResource(StrongholdTableView::iconOf(static_cast<CCInteger*>(rows->objectAtIndex(i))->getValue()), false);
}

MyCityStrongholdPopupLayer::~MyCityStrongholdPopupLayer()
{
    if (m_table != nullptr) m_table->release();
}

MyCityStrongholdPopupLayer* MyCityStrongholdPopupLayer::create()
{
    auto* popup = new MyCityStrongholdPopupLayer();
    popup->autorelease();
    return popup;
}

bool MyCityStrongholdPopupLayer::show(int argument)
{
    if (!MyCityPopupLayer::show(argument)) return false;
    const float p = imageWidthRatio("bg_popup_24.png", 0.8f, this);
    addTitle("", 0.715f);
    addCloseAndHelpButtons(p, 0.715f);
    MISprite::create("bg_popup_24.png", CCRect(0.5f, 0.4575f, p, 0.8f), this, 1);
    addOrderBar(p, 0.85f, 0.7435f, 0.1f);
    m_table = StrongholdTableView::create(CCRect(0.5f, 0.4075f, 0.85f * p, 0.54f), 3.2f, getTouchPriority(), this);
    m_table->retain();
    m_table->addScrollArrows("border_table_upper.png", "border_table_lower.png");
    m_table->setData(StrongholdTableView::createRows(), 1);
    // Has to follow the creation of m_table, which the override dereferences.
    updateByData();
    return true;
}

void MyCityStrongholdPopupLayer::updateByData()
{
    MyCityPopupLayer::updateByData();
    m_table->refreshVisibleCells();
}

void MyCityStrongholdPopupLayer::updateBySecond()
{
    MyCityPopupLayer::updateBySecond();
    m_table->refreshVisibleCells();
}
