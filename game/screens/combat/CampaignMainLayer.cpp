/*
 * Builds the campaign map screen in two stages. create() names the music and pictures the screen
 * needs, and the children are built later, when the transition into the screen has finished. The
 * optional campaign it was entered with leads to a level query once the map stands. After that the
 * layer hides the campaign sprites of its background when a popup is shown and brings them back
 * when the popups have closed.
 */
#include "screens/combat/CampaignMainLayer.h"

#include "core/CCArray.h"
#include "core/CCString.h"
#include "data/campaign/Campaign.h"
#include "data/campaign/CampaignCache.h"
#include "framework/MI.h"
#include "framework/MIUtils.h"
#include "framework/ui/MIMenu.h"
#include "framework/ui/MIMenuItemImage.h"
#include "model/Player.h"
#include "protocol/campaign/ProtocolQueryLevelData.h"
#include "screens/combat/CampaignBackgroundLayer.h"
#include "screens/common/ScreenActions.h"
#include "screens/common/ScreenNames.h"
#include "screens/main/ScreenSeams.h"

CampaignMainLayer::CampaignMainLayer(Campaign* campaign) : m_campaign(campaign) {}

CampaignMainLayer::~CampaignMainLayer() = default;

CampaignMainLayer* CampaignMainLayer::create(Campaign* campaign)
{
    auto* layer = new CampaignMainLayer(campaign);
    layer->autorelease();
    layer->setTag(kTag);
    layer->addMusicResource("city.mp3", false);
    for (const char* image : {"bg_3.png", "bg_4.png", "tag_campaign_0.png", "tag_campaign_1.png", "tag_campaign_2.png",
                              "tag_arrow_down.png"})
        layer->addImageResource(image, false);
    // The campaign pictures size their sprites, so they must be loaded before the map is built.
    CCArray* campaigns = CampaignCache::sharedCampaignCache()->getCampaigns();
    for (unsigned int i = 0; i < campaigns->count(); ++i) {
        auto* each = dynamic_cast<Campaign*>(campaigns->objectAtIndex(i));
        // A campaign without a picture, or with an empty picture name, adds nothing to the load
        // list.
        if (each != nullptr && each->getImage() != nullptr && *each->getImage()->getCString() != '\0')
            layer->addImageResource(each->getImage()->getCString(), false);
    }
    return layer;
}

bool CampaignMainLayer::init()
{
    return BrennmarMainLayer::init();
}

void CampaignMainLayer::onEnterTransitionDidFinish()
{
    BrennmarMainLayer::onEnterTransitionDidFinish();
    // The flag keeps a second call from adding another close button and background and from
    // sending the level query again.
    if (m_built) return;
    m_built = true;
    const float w = imageWidthRatio("button_close.png", 0.12f, this);
    MIMenuItemImage* close = MIMenuItemImage::create("button_close.png", "button_close.png",
                                                     CCRect(1 - w / 2, 0.94f, w, 0.12f), this, this,
                                                     menu_selector(CampaignMainLayer::onCloseClicked));
    reorderChild(addMenuWithItems(this, 0, close, nullptr), 1);
    m_background = CampaignBackgroundLayer::create(this);
    if (m_background != nullptr) reorderChild(m_background, 0);
    if (m_campaign != nullptr) {
        // No query is sent for a campaign the player has no data for.
        if (CampaignData* data = Player::sharedPlayer()->getCampaignData(m_campaign->getId()))
            ScreenActions::send(new ProtocolQueryLevelData(data));
    }
    MI::sharedMI()->playBackgroundMusic("city.mp3", true);
}

void CampaignMainLayer::onPopupShown()
{
    BrennmarMainLayer::onPopupShown();
    // The background exists only after the transition has finished, so a popup shown earlier finds
    // nothing to hide.
    if (m_background != nullptr) m_background->hideCampaignSprites();
}

void CampaignMainLayer::onAllPopupsClosed()
{
    BrennmarMainLayer::onAllPopupsClosed();
    if (m_background != nullptr) m_background->showCampaignSprites();
}

void CampaignMainLayer::onCloseClicked(CCObject*)
{
    ScreenSeams::replaceMainLayer(ScreenNames::kMyCityMainLayer);
}
