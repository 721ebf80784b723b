/*
 * Opens a popup panel and puts the troop list into a vertical scroll view on it. The unit lists
 * are kept from create() until show() builds the container from them; the container is built
 * before the offset is set because its final height decides where the list starts.
 */
#include "screens/worldmap/ArmyDetailPopupLayer.h"

#include "core/CCArray.h"
#include "framework/ui/MIScrollView.h"
#include "screens/worldmap/ArmyDetailContainer.h"
#include "screens/worldmap/MarchScreenParts.h"

ArmyDetailPopupLayer::ArmyDetailPopupLayer(CCArray* ownUnits, CCArray* reinforcementUnits)
    : m_ownUnits(ownUnits), m_reinforcementUnits(reinforcementUnits)
{
    setAnimationStyle(kScalePop);
}

ArmyDetailPopupLayer::~ArmyDetailPopupLayer() = default;

ArmyDetailPopupLayer* ArmyDetailPopupLayer::create(CCArray* ownUnits, CCArray* reinforcementUnits)
{
    auto* popup = new ArmyDetailPopupLayer(ownUnits, reinforcementUnits);
    popup->autorelease();
    return popup;
}

bool ArmyDetailPopupLayer::show(int argument)
{
    if (!BrennmarPopupLayer::show(argument)) return false;
    const float w = 0.8f * getAspectScale();
    MarchScreen::addPanel(this, "bg_popup_2.png", w, 0.8f);
    addCloseButton(w, 0.8f);
    const CCRect rect(0.5f, 0.5f, 0.9f * w, 0.72f);
    m_container = ArmyDetailContainer::create(m_ownUnits, m_reinforcementUnits, rect, this);
    m_scrollView = MIScrollView::create(rect, getTouchPriority(), this, nullptr, 1);
    m_scrollView->setDirection(kCCScrollViewDirectionVertical);
    m_scrollView->setContainer(m_container);
    const CCSize view = m_scrollView->getViewSize();
    // The offset places the content's lower edge: with a view 500 high and content 700 high it is
    // -200, which brings both top edges together.
    const CCSize content = m_container->getContentSize();
    // The list starts at its top.
    m_scrollView->setContentOffset(CCPoint((view.width - content.width) / 2, view.height - content.height), false);
    return true;
}
