/*
 * Lays two background pictures edge to edge and puts a sprite on them for each Campaign in the
 * shared cache. create() places the node first and then builds, because build() measures the
 * pictures against the node's own size. The sprites are found again later among the children, so
 * no separate list is kept.
 */
#include "screens/combat/CampaignBackgroundContainer.h"
#include "screens/combat/PlacedNode.h"

#include "core/CCArray.h"
#include "data/campaign/Campaign.h"
#include "data/campaign/CampaignCache.h"
#include "framework/MIUtils.h"
#include "framework/ui/MISprite.h"
#include "screens/combat/CampaignSprite.h"

CampaignBackgroundContainer* CampaignBackgroundContainer::create(const CCRect& relativeRect, int touchPriority,
                                                                 CCNode* parent)
{
    CampaignBackgroundContainer* container =
        placedNode(new CampaignBackgroundContainer(), relativeRect, touchPriority, parent);
    container->build();
    return container;
}

void CampaignBackgroundContainer::build()
{
    // Both pictures use the width measured for bg_3.png. With w = 0.5 their centres fall at 0.25
    // and 0.75, and together they fill the node.
    const float w = imageWidthRatio("bg_3.png", 1.0f, this);
    MISprite::create("bg_3.png", CCRect(w / 2, 0.5f, w, 1.0f), this, 1);
    MISprite::create("bg_4.png", CCRect(1.5f * w, 0.5f, w, 1.0f), this, 1);
    CCArray* campaigns = CampaignCache::sharedCampaignCache()->getCampaigns();
    for (unsigned int i = 0; i < campaigns->count(); ++i) {
        auto* campaign = dynamic_cast<Campaign*>(campaigns->objectAtIndex(i));
        if (campaign == nullptr) continue;
        const CCSize size = campaign->getImageSize(this);
        CampaignSprite::create(campaign, CCRect(campaign->getPosX(), campaign->getPosY(), size.width, size.height),
                               getTouchPriority(), this);
    }
}

void CampaignBackgroundContainer::setCampaignSpritesVisible(bool visible)
{
    // The cast passes over the background pictures, which are children too. Without any child,
    // getChildren() may be null.
    CCArray* children = getChildren();
    for (unsigned int i = 0; children != nullptr && i < children->count(); ++i) {
        if (auto* sprite = dynamic_cast<CampaignSprite*>(children->objectAtIndex(i))) sprite->setVisible(visible);
    }
}

void CampaignBackgroundContainer::showCampaignSprites()
{
    setCampaignSpritesVisible(true);
}

void CampaignBackgroundContainer::hideCampaignSprites()
{
    setCampaignSpritesVisible(false);
}
