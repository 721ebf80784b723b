/*
 * Builds the titled panel and fills the table that the subclass supplies through createTable. The
 * list given at construction is held until show hands it to the table; takeList replaces both, so
 * it must follow a show that succeeded.
 */
#include "screens/other/ClaimListPopupLayer.h"

#include "core/CCArray.h"
#include "screens/other/ClaimListTableView.h"
#include "screens/other/ListPopupPanel.h"

ClaimListPopupLayer::ClaimListPopupLayer(CCArray* list) : m_list(list)
{
    ListPopupPanel::addImages(this);
}

ClaimListPopupLayer::~ClaimListPopupLayer() = default;

bool ClaimListPopupLayer::show(int argument)
{
    if (!BrennmarPopupLayer::show(argument)) return false;
    m_table = createTable(ListPopupPanel::build(this, getTitleKey()));
    m_table->setData(m_list, 1);
    m_table->addScrollArrows("border_table_upper.png", "border_table_lower.png");
    return true;
}

void ClaimListPopupLayer::updateByData()
{
    BrennmarPopupLayer::updateByData();
    m_table->refreshVisibleCells();
}

void ClaimListPopupLayer::takeList(CCArray* list)
{
    m_list = list;
    m_table->setData(m_list, 1);
}
