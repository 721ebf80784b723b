/*
 * Builds the hero badge once in init() and keeps it current through two refreshes: updateByData()
 * for everything and updateBySecond() for the power alone. The portrait is the one child made anew
 * on each full refresh; the others are changed in place. A tap on the face of a captive hero only
 * sends a query, and handleNetworkResult() opens the popup that fits the answer. The VIP plate
 * opens its popup directly.
 */
#include "screens/hero/HeroSprite.h"

#include "core/CCString.h"
#include "core/textures/CCTexture2D.h"
#include "core/textures/CCTextureCache.h"
#include "data/StringResCache.h"
#include "data/VIP.h"
#include "data/VIPCache.h"
#include "data/features/FeatureUnlockCache.h"
#include "data/items/Shop.h"
#include "data/items/ShopGroup.h"
#include "framework/MI.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/net/MIMainLayer.h"
#include "framework/ui/MILabelAtlas.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIMenu.h"
#include "framework/ui/MIMenuItemImage.h"
#include "framework/ui/MIPopupLayer.h"
#include "framework/ui/MIProgressTimerEx.h"
#include "framework/ui/MIScale9Sprite.h"
#include "framework/ui/MISprite.h"
#include "framework/ui/ToastSprite.h"
#include "model/Hero.h"
#include "model/Player.h"
#include "protocol/city/ProtocolPrisonerSelfQuery.h"
#include "scene/actions/CCDelayTime.h"
#include "scene/actions/CCFadeIn.h"
#include "scene/actions/CCFadeOut.h"
#include "scene/actions/CCRepeatForever.h"
#include "scene/actions/CCSequence.h"
#include "screens/common/HeroFaceSprite.h"
#include "screens/common/ReplyOf.h"
#include "screens/common/ScreenNames.h"
#include "screens/common/ScreenPlacing.h"
#include "screens/common/ScreenText.h"
#include "screens/main/ScreenSeams.h"

HeroSprite::HeroSprite() = default;

HeroSprite::~HeroSprite() = default;

HeroSprite* HeroSprite::create(const CCRect& relativeRect, int touchPriority, CCNode* parent)
{
    return ScreenPlacing::add(new HeroSprite(), relativeRect, touchPriority, parent);
}

bool HeroSprite::init()
{
    // These are widths as fractions of this node, each worked out for the height given in the
    // call. m centres the VIP plate so that its right edge lies at 0.9: with t = 0.4, m is 0.7 and
    // the plate covers 0.5 to 0.9.
    const float f = imageWidthRatio("frame_face.png", 0.8f, this);
    const float c = imageWidthRatio("bar_bg_1.png", 0.25f, this);
    const float t = imageWidthRatio("bg_text_16.png", 0.45f, this);
    const float m = 1 - t / 2 - 0.1f;

    // Kept in a field because updateByData() needs it for every new portrait. The face starts at
    // the left edge and covers the heights 0.2 to 1.
    m_faceRect = CCRect(f / 2, 0.6f, f, 0.8f);

    MIScale9Sprite::create("bg_text_8.png", CCRect(0.5f, 0.17f, 1, 0.34f), CCRect(15, 15, 65, 18), this, 1);
    m_powerLabel = MILabelTTF::create("", 0.17f, CCRect(0.5f, 0.17f, 0.7f, 0.34f), this, 1, 0, 1);
    m_powerLabel->enableShadow();

    // The bar starts at 0.6 of the face's width, so it overlaps the face's rectangle. With f = 0.5
    // the bar begins at 0.3 while the face ends at 0.5.
    const CCRect barRect(0.6f * f + c / 2, 0.445f, c, 0.25f);
    MISprite::create("bar_bg_1.png", barRect, this, 1);
    m_expBar = MIProgressTimerEx::create("bar_blue_1.png", barRect, this, 1);
    // The label takes the right 0.8 of the bar: its centre lies 0.4 * c before the bar's right end
    // and its width is 0.8 * c, so both end at the same point.
    m_levelLabel = MILabelTTF::createWithNumber(
        0, 0.125f, CCRect(c + 0.6f * f - 0.4f * c, 0.445f, 0.8f * c, 0.25f), this, 3, 1, 1, 1);

    MIMenuItemImage* vipPlate = MIMenuItemImage::create("bg_text_16.png", "bg_text_16.png", CCRect(m, 0.775f, t, 0.45f),
                                                        this, this, menu_selector(HeroSprite::onVipClicked));
    addMenuWithItems(this, getTouchPriority(), vipPlate, nullptr);
    MISprite::create("tag_vip.png", CCRect(m, 0.865f, imageWidthRatio("tag_vip.png", 0.18f, this), 0.18f), this, 1);
    // The character map is set on the class and not on a label, so this call has to come before
    // the label is created.
    MILabelAtlas::setCharMap("char_map_red.png", 34, 52, '0');
    m_vipLabel = MILabelAtlas::createWithNumber(0, CCRect(m, 0.685f, 1, 0.18f), this, 3, 1, 1, 1);
    m_vipLabel->setColor(ccColor3B{255, 204, 17});

    // The background's height keeps the two tag images in the proportion of their textures.
    CCTexture2D* background = CCTextureCache::sharedTextureCache()->textureForKey("tag_skill_point_plus_bg.png");
    CCTexture2D* plus = CCTextureCache::sharedTextureCache()->textureForKey("tag_skill_point_plus.png");
    // A tag picture that did not load is drawn blank, as any missing picture; its height can't be read.
    float d = 0.4f;
    // Both textures and a height above zero are needed before dividing. With a background 100 high
    // and a plus 80 high, d is 0.4 * 100 / 80 = 0.5, against 0.4 for the plus.
    if (background != nullptr && plus != nullptr && plus->getContentSize().height > 0)
        d = 0.4f * background->getContentSize().height / plus->getContentSize().height;
    m_skillPointBackground = MISprite::create(
        "tag_skill_point_plus_bg.png",
        CCRect(0.15f, 0.8f, imageWidthRatio("tag_skill_point_plus_bg.png", d, this), d), this, 0);
    // Z-order 1 draws the tag above any sibling at the default order 0, even one added later.
    addChild(m_skillPointBackground, 1);
    // One cycle lasts 2.5 seconds: a second out, a second in and half a second at rest. Only the
    // background blinks; the plus on it stays steady.
    m_skillPointBackground->runAction(CCRepeatForever::create(static_cast<CCActionInterval*>(CCSequence::create(
        CCFadeOut::create(1.0f), CCFadeIn::create(1.0f), CCDelayTime::create(0.5f), nullptr))));
    m_skillPointPlus = MISprite::create(
        "tag_skill_point_plus.png",
        CCRect(0.15f, 0.8f, imageWidthRatio("tag_skill_point_plus.png", 0.4f, this), 0.4f), this, 0);
    addChild(m_skillPointPlus, 1);

    // Comes last, because it writes to the labels, the bar and the tag sprites made above.
    updateByData();
    return true;
}

void HeroSprite::refreshPower()
{
    CCString* amount = formatAmount(Player::sharedPlayer()->calculatePower());
    ScreenText::setText(m_powerLabel, safeFormat("%s:%s", getString("power"), amount->getCString()));
}

void HeroSprite::updateByData()
{
    MINode::updateByData();
    // The old portrait leaves the node before the new one is made, or portraits would pile up with
    // each refresh. On the first call, from init(), there is none to remove.
    if (m_face != nullptr) {
        m_face->removeFromParentAndCleanup(true);
        m_face = nullptr;
    }
    Hero* hero = Player::sharedPlayer()->getHero();
    m_face = HeroFaceSprite::create(hero, m_faceRect, getTouchPriority(), this, this,
                                    menu_selector(HeroSprite::onFaceClicked), nullptr);
    refreshPower();

    m_levelLabel->setNumber(hero->getLevel());
    m_expBar->setPercentage(static_cast<float>(hero->getExpPercent()));
    const VIP* vip = VIPCache::sharedVIPCache()->getCurrentVIP();
    m_vipLabel->setNumber(vip != nullptr ? vip->getLevel() : 0);

    const int32_t points = hero->getSkillPoints();
    // The visibility of the plus serves as the remembered state, so the blinking is paused or
    // resumed only when the points cross between 0 and 1. Going from 2 points to 5 changes nothing
    // here. Both sprites start out visible with the action running, so a hero without points has
    // them hidden by the first call.
    if (points < 1 && m_skillPointPlus->isVisible()) {
        m_skillPointBackground->pauseSchedulerAndActions();
        m_skillPointBackground->setVisible(false);
        m_skillPointPlus->setVisible(false);
    } else if (points >= 1 && !m_skillPointPlus->isVisible()) {
        m_skillPointBackground->setVisible(true);
        m_skillPointPlus->setVisible(true);
        m_skillPointBackground->resumeSchedulerAndActions();
    }
}

void HeroSprite::updateBySecond()
{
    MINode::updateBySecond();
    refreshPower();
}

void HeroSprite::onFaceClicked(CCObject* /*sender*/)
{
    FeatureUnlockCache* unlocks = FeatureUnlockCache::sharedFeatureUnlockCache();
    // The lock is checked before the captivity, so a locked feature shows its toast and sends no
    // query.
    if (!unlocks->isFeatureUnlocked(kHeroSkillPointFeature)) {
        ToastSprite::showToast(unlocks->getLockedText(kHeroSkillPointFeature));
        return;
    }
    if (Player::sharedPlayer()->getHero()->isCaptured()) {
        // No popup opens yet, since the captor is known only from the reply, which
        // handleNetworkResult() receives.
        MI::sharedMI()->sendProtocol(new ProtocolPrisonerSelfQuery(), true);
        return;
    }
    ScreenSeams::showPopup(ScreenNames::kPlayerPopupLayer);
}

void HeroSprite::onVipClicked(CCObject* /*sender*/)
{
    // The shop data is served by the game server; one without the real-money group has no VIP page.
    ShopGroup* group = Shop::sharedShop()->getShopGroup(0);
    if (group != nullptr)
        ScreenSeams::showPopup(ScreenNames::kPurchasePopupLayer, ScreenNames::kPurchaseVipPage, group);
}

bool HeroSprite::handleNetworkResult(MIProtocol* protocol)
{
    if (MINode::handleNetworkResult(protocol)) return true;
    auto* query = replyOf<ProtocolPrisonerSelfQuery>(protocol);
    if (query == nullptr) return false;
    if (query->getResult() == 0) {
        ScreenSeams::showPopup(ScreenNames::kPlayerInPrisonPopupLayer, 0, query->getCaptor());
    } else if (query->getErrorCode() == ProtocolPrisonerSelfQuery::kErrorNotCaptured) {
        // The query goes out when the local data says the hero is captive, so this error means
        // that data was behind the server. The main layer is refreshed and the tap then gets the
        // popup a free hero would have opened. Other errors open nothing.
        MIMainLayer::getCurrentMainLayer()->updateByData();
        ScreenSeams::showPopup(ScreenNames::kPlayerPopupLayer);
    }
    return false;
}
