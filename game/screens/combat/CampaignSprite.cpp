/*
 * Shows one campaign on the map with its picture, a star count in a strip above it and a bobbing
 * arrow higher up. build() makes the lasting parts once and ends in updateByData(), which can be
 * called again whenever the player's progress changes. The layout above the picture is measured in
 * units of titleHeight(), a fraction of the sprite's height. A touch sends a query for the
 * campaign's levels.
 */
#include "screens/combat/CampaignSprite.h"
#include "screens/combat/PlacedNode.h"

#include "core/CCString.h"
#include "data/campaign/Campaign.h"
#include "data/campaign/CampaignCache.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/ui/MILabelAtlas.h"
#include "framework/ui/MIMenuItemImage.h"
#include "framework/ui/MISprite.h"
#include "model/campaign/CampaignData.h"
#include "model/Player.h"
#include "protocol/campaign/ProtocolQueryLevelData.h"
#include "core/textures/CCTexture2D.h"
#include "core/textures/CCTextureCache.h"
#include "scene/actions/CCEaseSineInOut.h"
#include "scene/actions/CCMoveBy.h"
#include "scene/actions/CCRepeatForever.h"
#include "scene/actions/CCSequence.h"
#include "screens/common/ScreenActions.h"

CampaignSprite::CampaignSprite(Campaign* campaign) : m_campaign(campaign) {}

CampaignSprite::~CampaignSprite() = default;

CampaignSprite* CampaignSprite::create(Campaign* campaign, const CCRect& relativeRect, int touchPriority,
                                       CCNode* parent)
{
    // The node is sized, placed and given its parent and touch priority first, because build()
    // reads the content size and the priority.
    CampaignSprite* sprite = placedNode(new CampaignSprite(campaign), relativeRect, touchPriority, parent);
    sprite->build();
    return sprite;
}

float CampaignSprite::titleHeight(Campaign* campaign)
{
    CampaignCache* cache = CampaignCache::sharedCampaignCache();
    CCString* image = campaign != nullptr ? campaign->getImage() : nullptr;
    CCTexture2D* texture = image != nullptr ? CCTextureCache::sharedTextureCache()->textureForKey(image->getCString()) : nullptr;
    // A picture that is not loaded (or has no height) leaves the strip empty rather than infinite.
    if (texture == nullptr || texture->getContentSize().height <= 0) return 0;
    // A lower picture gets a larger fraction. With a title height of 0.1 and a tallest picture of
    // 300 pixels, a picture 150 pixels high gives 0.1 * 300 / 150 = 0.2.
    return cache->getTitleBgHeight() * static_cast<float>(cache->getImagePixelHeightMax()) /
           texture->getContentSize().height;
}

void CampaignSprite::build()
{
    const float t = titleHeight(m_campaign);
    // The strip starts a tenth of its height above the picture. With t = 0.2 the centre is 1.12
    // and the strip spans 1.02 to 1.22.
    const float y = 1 + 0.1f * t + 0.5f * t;
    const float s = imageWidthRatio("tag_star_light.png", 1.35f * t, this);
    m_star = MISprite::create("tag_star_light.png", CCRect(0.5f, y, s, 1.35f * t), this, 1);
    // The character map is set on the class, not on a label, so it has to be chosen before the
    // label is created.
    MILabelAtlas::setCharMap("char_map_white_frame.png", 17, 22, '-');
    m_label = MILabelAtlas::create("", CCRect(0.5f, y, 1.0f, t), this, 1, 1, 1);
    m_touch = MIMenuItemImage::create("bg_empty.png", "bg_empty.png", CCRect(0.5f, 0.5f, 1.0f, 1.0f), this, this,
                                      menu_selector(CampaignSprite::onTouched));
    if (m_touch != nullptr) addMenuWithItems(this, getTouchPriority(), m_touch.get(), nullptr);
    const float a = imageWidthRatio("tag_arrow_down.png", 2 * t, this);
    m_arrow = MISprite::create("tag_arrow_down.png", CCRect(0.5f, 1 + 4.1f * t, a, 2 * t), this, 1);
    if (m_arrow != nullptr) {
        // The action moves in points, so the fraction is turned into points here. With t = 0.2 the
        // arrow's centre sinks from 1.82 to 1.42, which brings its lower edge down to 1.22, the
        // top of the strip.
        const float drop = 2 * t * getContentSize().height;
        m_arrow->runAction(CCRepeatForever::create(static_cast<CCActionInterval*>(
            CCSequence::createWithTwoActions(CCEaseSineInOut::create(CCMoveBy::create(1.0f, CCPoint(0, -drop))),
                                             CCEaseSineInOut::create(CCMoveBy::create(1.0f, CCPoint(0, drop)))))));
    }
    updateByData();
}

void CampaignSprite::updateByData()
{
    MINode::updateByData();
    Player* player = Player::sharedPlayer();
    CampaignData* data = player->getCampaignData(m_campaign->getId());
    // The check for null matters: without it a campaign with no data would match a player with no
    // current campaign and show the arrow.
    if (m_arrow != nullptr)
        m_arrow->setVisible(data != nullptr && player->getCurrentCampaignData() == data);
    // The picture is made anew on each update, so the old one has to leave the sprite first or the
    // two would lie on each other.
    if (m_picture != nullptr) m_picture->removeFromParentAndCleanup(true);
    m_picture = nullptr;
    if (m_campaign->getImage() != nullptr)
        m_picture = MISprite::create(m_campaign->getImage()->getCString(), CCRect(0.5f, 0.5f, 1.0f, 1.0f), this, 1);
    if (m_label != nullptr) {
        m_label->setString(data != nullptr ? safeFormat("%d/%d", data->getStars(), m_campaign->getMaxStars()).c_str() : "");
        const float w = getContentSize().width;
        const float s = m_star != nullptr ? m_star->boundingBox().size.width : 0;
        const float l = m_label->boundingBox().size.width;
        // Centres star and label as one pair. With w = 100, s = 20 and l = 40 the star's centre is
        // 30 and the label's 60, so together they span 20 to 80.
        const float x = w / 2 - (s + l) / 2 + s / 2;
        if (m_star != nullptr) m_star->setPositionX(x);
        m_label->setPositionX(x + s / 2 + l / 2);
    }
    // A campaign without progress counts as locked.
    const bool open = data != nullptr && data->isUnlocked();
    for (CCNode* part : {static_cast<CCNode*>(m_picture.get()), static_cast<CCNode*>(m_touch.get()),
                         static_cast<CCNode*>(m_star.get()), static_cast<CCNode*>(m_label.get())}) {
        // The arrow is not in this list; its visibility was settled above from the current
        // campaign.
        if (part != nullptr) part->setVisible(open);
    }
    if (m_touch != nullptr) m_touch->setEnabled(open);
}

void CampaignSprite::onTouched(CCObject*)
{
    CampaignData* data = Player::sharedPlayer()->getCampaignData(m_campaign->getId());
    // The lock is checked again against the player's data at the moment of the touch.
    if (data == nullptr || !data->isUnlocked()) return;
    ScreenActions::send(new ProtocolQueryLevelData(data));
}
