#include "screens/combat/CampaignBackgroundLayer.h"

#include <algorithm>

#include "data/campaign/Campaign.h"
#include "framework/MIUtils.h"
#include "framework/net/MIMainLayer.h"
#include "framework/net/MIProtocol.h"
#include "framework/ui/MIScrollView.h"
#include "model/Player.h"
#include "model/campaign/CampaignData.h"
#include "protocol/campaign/ProtocolQueryLevelData.h"
#include "screens/combat/CampaignBackgroundContainer.h"
#include "screens/combat/CampaignDetailPopupLayer.h"
#include "screens/common/ReplyOf.h"

CampaignBackgroundLayer* CampaignBackgroundLayer::create(CCNode* parent)
{
    auto* layer = new CampaignBackgroundLayer();
    layer->autorelease();
    layer->setContentSize(parent->getContentSize());
    layer->setAnchorPoint(CCPoint(0.5f, 0.5f));
    layer->setPosition(CCPoint(parent->getContentSize().width / 2, parent->getContentSize().height / 2));
    if (auto* node = dynamic_cast<MINode*>(parent)) layer->setTouchPriority(node->getTouchPriority());
    parent->addChild(layer);
    layer->build();
    return layer;
}

float CampaignBackgroundLayer::openingOffset(float campaignX, float viewWidth, float containerWidth)
{
    // The current campaign's centre at the view's left edge, unless the view would then run past
    // either end of the landscape.
    if (campaignX - viewWidth / 2 < 0) return 0;
    // A landscape narrower than the view opens at its left edge, where the scroll view holds it.
    if (campaignX + viewWidth > containerWidth) return std::max(0.0f, containerWidth - viewWidth);
    return campaignX;
}

void CampaignBackgroundLayer::build()
{
    const float b = imageWidthRatio("bg_3.png", 1.0f, this);
    m_container = CampaignBackgroundContainer::create(CCRect(b, 0.5f, 2 * b, 1.0f), getTouchPriority(), this);
    // The container is the scroll view's now.
    m_container->removeFromParentAndCleanup(false);
    CampaignData* current = Player::sharedPlayer()->getCurrentCampaignData();
    // With nothing unlocked the map opens at its left end.
    const float posX = current != nullptr && current->getCampaign() != nullptr ? current->getCampaign()->getPosX() : 0;
    const CCSize view = getContentSize();
    const CCSize land = m_container->getContentSize();
    const float x = openingOffset(posX * land.width, view.width, land.width);
    m_scroll = MIScrollView::create(CCRect(0.5f, 0.5f, 1.0f, 1.0f), getTouchPriority(), this, m_container, 1);
    if (m_scroll == nullptr) return;
    m_scroll->setDirection(kCCScrollViewDirectionHorizontal);
    m_scroll->setBounceable(false);
    m_scroll->setContentOffset(CCPoint(-x, view.height - land.height), false);
}

bool CampaignBackgroundLayer::handleNetworkResult(MIProtocol* protocol)
{
    if (MINode::handleNetworkResult(protocol)) return true;
    auto* query = replyOf<ProtocolQueryLevelData>(protocol);
    if (query != nullptr && protocol->getResult() == 0 && query->getCampaignData() != nullptr) {
        MIMainLayer::getCurrentMainLayer()->showPopup(CampaignDetailPopupLayer::create(query->getCampaignData()));
    }
    // Others may want the reply too.
    return false;
}

void CampaignBackgroundLayer::showCampaignSprites()
{
    if (m_container != nullptr) m_container->showCampaignSprites();
}

void CampaignBackgroundLayer::hideCampaignSprites()
{
    if (m_container != nullptr) m_container->hideCampaignSprites();
}
