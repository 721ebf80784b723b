/*
 * Puts the city container into a sideways scroll view and links it to the rest of the game.
 * Replies to building queries open popups, a finished research order upgrades the walking
 * soldiers, and refreshes and show or hide calls are passed on to the container. Those calls use
 * m_container unchecked, so init must have run before them.
 */
#include "screens/city/hud/MyCityBackgroundLayer.h"

#include "core/CCArray.h"
#include "data/Effect.h"
#include "data/city/Research.h"
#include "data/city/ResearchData.h"
#include "data/city/ResearchLevel.h"
#include "data/city/Wonder.h"
#include "data/troops/TroopCache.h"
#include "framework/MIUtils.h"
#include "framework/ui/MIScrollView.h"
#include "model/Player.h"
#include "model/orders/PendingOrder.h"
#include "model/orders/PendingOrderResearch.h"
#include "protocol/city/ProtocolBuildingQueryStronghold.h"
#include "protocol/city/ProtocolBuildingQueryWonder.h"
#include "protocol/city/ProtocolPrisonerQuery.h"
#include "protocol/push/ProtocolNotifyOrderComplete.h"
#include "screens/city/CityScreenHelpers.h"
#include "screens/city/hud/MyCityBackgroundContainer.h"
#include "screens/common/ScreenNames.h"
#include "screens/main/ScreenSeams.h"

namespace {

constexpr int32_t kResearchOrder = 1;
constexpr int32_t kTroopUnlockEffect = 46;

}  // namespace

MyCityBackgroundLayer::~MyCityBackgroundLayer()
{
    // Null when the layer goes away before init created the container.
    if (m_container != nullptr) m_container->release();
}

MyCityBackgroundLayer* MyCityBackgroundLayer::create(CCNode* parent)
{
    auto* layer = new MyCityBackgroundLayer();
    CityScreen::placeFullSize(layer, parent);
    return layer;
}

bool MyCityBackgroundLayer::init()
{
    const float w = imageWidthRatio("bg_1.png", 1.0f, this);
    // The container is two pictures wide and centred at w, so it starts at the layer's left edge:
    // with w = 0.9 it spans 0 to 1.8.
    m_container = MyCityBackgroundContainer::create(CCRect(w, 0.5f, 2 * w, 1.0f), getTouchPriority(), this);
    // The container arrives autoreleased and without a parent. This reference keeps the pointer
    // valid whatever the scroll view does with it; the destructor gives it back.
    m_container->retain();
    MIScrollView* view =
        MIScrollView::create(CCRect(0.5f, 0.5f, 1.0f, 1.0f), getTouchPriority(), this, nullptr, 1);
    view->setDirection(kCCScrollViewDirectionHorizontal);
    view->setContainer(m_container);
    // Half the difference centres the content: a view 1000 wide over content 1800 wide gives an
    // offset of -400, which puts the content's middle, 900, at 500.
    const CCSize viewSize = view->getViewSize();
    const CCSize size = m_container->getContentSize();
    // The seam between the two pictures starts at the middle of the screen.
    view->setContentOffset(CCPoint((viewSize.width - size.width) / 2, viewSize.height - size.height), false);
    view->setBounceable(false);
    return true;
}

// Only a reply taken by the base class returns true. Opening a popup here still returns false, so
// the reply counts as not consumed.
bool MyCityBackgroundLayer::handleNetworkResult(MIProtocol* protocol)
{
    if (MINode::handleNetworkResult(protocol)) return true;
    if (dynamic_cast<ProtocolBuildingQueryStronghold*>(protocol) != nullptr) {
        if (protocol->getResult() == 0) ScreenSeams::showPopup(ScreenNames::kMyCityStrongholdPopupLayer);
    } else if (auto* wonder = dynamic_cast<ProtocolBuildingQueryWonder*>(protocol)) {
        // A query of the open wonder popup refreshes it; only the city's own opens it.
        if (protocol->getResult() == 0 && wonder->getOrigin() == 0)
            ScreenSeams::showPopup(ScreenNames::kWonderPopupLayer, 0, wonder->getWonder());
    } else if (auto* prisoners = dynamic_cast<ProtocolPrisonerQuery*>(protocol)) {
        // Whatever the answer: a failed query leaves the list empty.
        ScreenSeams::showPopup(ScreenNames::kMyCityPrisonPopupLayer, 0, prisoners->getPrisoners());
    }
    return false;
}

bool MyCityBackgroundLayer::handleNotify(MIProtocol* push)
{
    MINode::handleNotify(push);
    auto* complete = dynamic_cast<ProtocolNotifyOrderComplete*>(push);
    // Each cast gives null for a different push or order, and the null carries through to
    // research.
    auto* order = complete != nullptr ? dynamic_cast<PendingOrderResearch*>(complete->getOrder()) : nullptr;
    Research* research = order != nullptr ? order->getSubject() : nullptr;
    Player* player = Player::sharedPlayer();
    // A non-null research implies a non-null order, so the type may be read only after the first
    // test.
    if (research == nullptr || order->getType() != kResearchOrder) return false;
    ResearchData* data = player->getResearchData(research->getId());
    // A level the research table lacks has no effects to show.
    ResearchLevel* level = data != nullptr ? data->getCurrentLevel() : nullptr;
    if (level == nullptr) return false;
    CCArray* effects = level->getEffects();
    for (unsigned int i = 0; i < effects->count(); ++i) {
        auto* effect = static_cast<Effect*>(effects->objectAtIndex(i));
        if (effect->getType() != kTroopUnlockEffect) continue;
        // The effect's parameter is the troop's id. upgradeSoldiers turns away a null troop
        // itself, so the lookup needs no check here.
        m_container->upgradeSoldiers(TroopCache::sharedTroopCache()->getTroop(effect->getParam()));
    }
    return false;
}

void MyCityBackgroundLayer::updateByData()
{
    MINode::updateByData();
    // The container hangs in the scroll view, not directly under this layer, and gets its refresh
    // through this explicit call.
    m_container->updateByData();
}

void MyCityBackgroundLayer::updateBySecond()
{
    MINode::updateBySecond();
    m_container->updateBySecond();
}

void MyCityBackgroundLayer::showCity()
{
    m_container->showCity();
}

void MyCityBackgroundLayer::hideCity()
{
    m_container->hideCity();
}
