/*
 * Builds and runs the popup for one campaign's levels, star chest, energy, clears and auto-run.
 * create() picks the selected level, show() builds the widgets, and updateByData() then fills in
 * and arranges what changes. Touching a level arrives as a message that moves the selection and
 * refreshes everything. Buttons check the static refusal methods where there is a rule to check,
 * then send a request or open another popup. The outcome of a request is handled in
 * handleNetworkResult(), which refreshes from the model after a success. Widgets are held as
 * members because each refresh rewrites and moves them.
 */
#include "screens/combat/CampaignDetailPopupLayer.h"

#include <algorithm>

#include "core/CCArray.h"
#include "core/CCString.h"
#include "data/GameData.h"
#include "data/StringResCache.h"
#include "data/campaign/Campaign.h"
#include "data/campaign/Level.h"
#include "data/city/BuildingData.h"
#include "data/items/Item.h"
#include "data/items/ItemCache.h"
#include "data/items/Shop.h"
#include "data/items/ShopGroup.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/net/MIMainLayer.h"
#include "framework/net/MIProtocol.h"
#include "framework/ui/ButtonLabelTTF.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIMenuItemImage.h"
#include "framework/ui/MIScale9Sprite.h"
#include "framework/ui/MISprite.h"
#include "framework/ui/RewardSprite.h"
#include "framework/ui/ToastSprite.h"
#include "model/Hero.h"
#include "model/Player.h"
#include "model/campaign/CampaignData.h"
#include "model/campaign/LevelData.h"
#include "protocol/campaign/ProtocolClaimCampaignReward.h"
#include "protocol/campaign/ProtocolLevelAutoRun.h"
#include "protocol/campaign/ProtocolLevelDataReset.h"
#include "scene/actions/CCDelayTime.h"
#include "scene/actions/CCFadeIn.h"
#include "scene/actions/CCFadeOut.h"
#include "scene/actions/CCRepeatForever.h"
#include "scene/actions/CCRotateBy.h"
#include "scene/actions/CCSequence.h"
#include "scene/actions/CCSpawn.h"
#include "screens/combat/LevelCombatResultWinPopupLayer.h"
#include "screens/combat/LevelSprite.h"
#include "screens/common/ErrorCodes.h"
#include "screens/common/ReplyOf.h"
#include "screens/common/ScreenActions.h"
#include "screens/common/ScreenNames.h"
#include "screens/common/TextOf.h"
#include "screens/main/BrennmarMainLayer.h"
#include "screens/main/ScreenSeams.h"

namespace {

constexpr ccColor3B kGold{255, 204, 17};
// Shared by the row labels and by textWidth(), so that the measured width matches the drawn text.
// The 0.05 height is repeated in both places for the same reason and has to change in both.
constexpr float kLabelFont = 0.0352f;
const CCRect kFrameInsets(6, 6, 16, 19);

// The x of 0.5 is only a starting value; refreshLabels() moves the label once its text is known.
MILabelTTF* goldLabel(CCNode* parent, float y)
{
    MILabelTTF* label = MILabelTTF::create("", kLabelFont, CCRect(0.5f, y, 0.3f, 0.05f), parent, 1, 0, 1);
    label->setColor(kGold);
    return label;
}

// The width its text takes, in points (the label's box is wider).
float textWidth(MILabelTTF* label, CCNode* parent)
{
    return textWidthRatio(label->getString(), kLabelFont, 0.05f, parent) * parent->getContentSize().width;
}

// A label right of its icon and a button right of the label.
void placeRow(CCNode* icon, MILabelTTF* label, CCNode* plus, CCNode* parent)
{
    // Positions are centres, so half widths are added to reach edges. With an icon centred at 100
    // and 40 wide, the right edge is 120. A label box 300 wide is then centred at 270, and after
    // 80 points of text a button 40 wide is centred at 220. The button may lie over the empty part
    // of the label's box, but not over its text.
    const float iconRight = icon->getPositionX() + icon->boundingBox().size.width / 2;
    const float width = textWidth(label, parent);
    // The text starts at its box's left edge.
    label->setPositionX(iconRight + label->boundingBox().size.width / 2);
    if (plus != nullptr) plus->setPositionX(iconRight + width + plus->boundingBox().size.width / 2);
}

void setText(MILabelTTF* label, const std::string& text)
{
    label->setString(text.c_str());
}

void openShopGroup(int32_t groupId, int32_t flags)
{
    // A served shop.xml without the group opens no shop: the purchase popup is made only for a group.
    ScreenSeams::showPopup(ScreenNames::kPurchasePopupLayer, flags, Shop::sharedShop()->getShopGroup(groupId));
}

}  // namespace

// The campaign is retained while m_selected is a bare pointer to one of its levels, so the
// selection relies on the campaign keeping that level.
CampaignDetailPopupLayer::CampaignDetailPopupLayer(CampaignData* campaignData) : m_campaign(campaignData) {}

// Defined here, where the classes that the header only forward-declares are complete, as
// destroying the Retained members may need them.
CampaignDetailPopupLayer::~CampaignDetailPopupLayer() = default;

// The campaign must not be null. No widget exists until show() has run, so updateByData() must not
// be called on a popup that was merely created.
CampaignDetailPopupLayer* CampaignDetailPopupLayer::create(CampaignData* campaignData)
{
    auto* popup = new CampaignDetailPopupLayer(campaignData);
    popup->autorelease();
    popup->setTag(kTag);
    LevelData* current = campaignData->getCurrentLevelData();
    CCArray* levels = campaignData->getLevels();
    // Without a current level the first one is selected. An empty campaign leaves the selection
    // null, which the refresh and refusal methods below allow for.
    if (current == nullptr && levels->count() > 0) current = static_cast<LevelData*>(levels->objectAtIndex(0));
    popup->m_selected = current;
    for (const char* image : {"tag_chest.png", "tag_level_light.png", "tag_level.png", "tag_level_gray.png",
                              "tag_level_gray_light.png"})
        popup->addImageResource(image, false);
    return popup;
}

bool CampaignDetailPopupLayer::show(int argument)
{
    // When the base class declines to show, nothing is built.
    if (!BrennmarPopupLayer::show(argument)) return false;
    // The factor scales widths alone; heights are plain shares of the popup's height.
    const float a = getAspectScale();
    MIScale9Sprite::create("bg_popup_1.png", CCRect(0.5f, 0.5f, a * 0.9f, 0.9f), CCRect(25, 25, 26, 15), this, 1);
    addCloseAndHelpButtons(a * 0.9f, 0.9f);
    const float titleWidth = imageWidthRatio("title_text_bg_1.png", 0.072f, this);
    MISprite::create("title_text_bg_1.png", CCRect(0.5f, 0.8735f, titleWidth, 0.072f), this, 1);
    // The detail opens only on a level reply, which reads only for a campaign the data holds.
    MILabelTTF* title = MILabelTTF::create(textOf(m_campaign->getCampaign()->getName()), 0.036f,
                                           CCRect(0.5f, 0.8735f, titleWidth, 0.072f), this, 1, 1, 1);
    title->setColor(kGold);
    // The content area is a little narrower than the 0.9 frame and centred like it. With a = 1 it
    // runs from 0.085 to 0.915.
    const float areaWidth = a * 0.83f;
    const float areaLeft = 0.5f - areaWidth / 2;
    buildLevels(areaLeft, areaWidth);
    buildChest();
    buildLowerBand(areaLeft, areaWidth);
    // Has to follow the three build steps, since the refresh uses their widgets without null
    // checks.
    updateByData();
    return true;
}

void CampaignDetailPopupLayer::buildLevels(float areaLeft, float areaWidth)
{
    // An object made with new starts with one reference held by its creator; adopt() hands that
    // reference to the member.
    auto* sprites = new CCArray();
    sprites->init();
    m_levels = Retained<CCArray>::adopt(sprites);
    const float d = imageWidthRatio("tag_level.png", 0.144f, this);
    // Five columns with four equal gaps span the area. For a width of 0.83 and d = 0.1 the gap is
    // 0.0825 and the step 0.1825.
    const float step = d + (areaWidth - 5 * d) / 4;
    CCArray* levels = m_campaign->getLevels();
    for (unsigned int i = 0; i < levels->count(); ++i) {
        auto* level = static_cast<LevelData*>(levels->objectAtIndex(i));
        // The upper row takes four of the five columns and leaves the right end to the chest.
        // Levels from index 4 on go to the lower row, shifted by half a step so that they sit
        // between the upper ones: with the numbers above and a left edge of 0.085, level 0 is at
        // 0.135 and level 4 at about 0.226.
        const bool upper = i < 4;
        const float x = upper ? areaLeft + d / 2 + static_cast<float>(i) * step
                              : areaLeft + d / 2 + step / 2 + static_cast<float>(i - 4) * step;
        sprites->addObject(
            LevelSprite::create(level, CCRect(x, upper ? 0.7565f : 0.5261f, d, 0.144f), getTouchPriority(), this));
    }
}

void CampaignDetailPopupLayer::buildChest()
{
    const float a = getAspectScale();
    const float x = 0.5f + 0.35f * a;
    MIScale9Sprite::create("bg_popup_2.png", CCRect(x, 0.769f, 0.13f * a, 0.2f), kFrameInsets, this, 1);
    const float shine = imageWidthRatio("shine_gold_small.png", 0.28f, this);
    m_shine = MISprite::create("shine_gold_small.png", CCRect(x, 0.794f, shine, 0.28f), this, 1);
    // Each fade out, fade in and pause takes 0.66 + 0.66 + 0.68 = 2 seconds, so the two rounds
    // last 4 seconds, as long as one full turn. Both halves of the spawn end together and the loop
    // repeats without a jump. If one duration changes, the other should follow.
    CCFiniteTimeAction* blink = CCSequence::create(CCFadeOut::create(0.66f), CCFadeIn::create(0.66f),
                                                   CCDelayTime::create(0.68f), CCFadeOut::create(0.66f),
                                                   CCFadeIn::create(0.66f), CCDelayTime::create(0.68f), nullptr);
    m_shine->runAction(CCRepeatForever::create(
        static_cast<CCActionInterval*>(CCSpawn::createWithTwoActions(CCRotateBy::create(4.0f, 360), blink))));
    const float chest = imageWidthRatio("tag_chest.png", 0.14f, this);
    m_chest = MIMenuItemImage::create("tag_chest.png", "tag_chest.png", CCRect(x, 0.794f, chest, 0.14f), this, this,
                                      menu_selector(CampaignDetailPopupLayer::onChestClicked));
    // A menu item gets its touches through a menu, so the chest has to be put in one. The argument
    // list is variadic: it needs the raw pointer from get() and the closing nullptr.
    addMenuWithItems(this, getTouchPriority(), m_chest.get(), nullptr);
    const float star = imageWidthRatio("tag_star_light.png", 0.05f, this);
    // Icon and label start on the same spot; refreshChest() sets them side by side.
    m_starIcon = MISprite::create("tag_star_light.png", CCRect(x, 0.699f, star, 0.05f), this, 1);
    m_starLabel = MILabelTTF::create("", 0.035f, CCRect(x, 0.699f, 0.13f * a, 0.05f), this, 1, 0, 1);
}

void CampaignDetailPopupLayer::buildLowerBand(float areaLeft, float areaWidth)
{
    // The left frame takes 68% of the area and the right one 30%, which leaves a 2% gap between
    // them.
    const float bandWidth = areaWidth * 0.68f;
    MIScale9Sprite::create("bg_popup_2.png", CCRect(areaLeft + bandWidth / 2, 0.21785f, bandWidth, 0.2817f), kFrameInsets,
                           this, 1);
    const float iconWidth = imageWidthRatio("tag_energy.png", 0.0704f, this);
    const float iconX = areaLeft + 0.015f * bandWidth + iconWidth / 2;
    const float plusWidth = imageWidthRatio("tag_plus.png", 0.0704f, this);
    // Makes a plus button at the icons' x for now. refreshLabels() moves it behind its text, whose
    // width changes with the numbers.
    const auto plus = [&](float y, SEL_MenuHandler action) {
        return MIMenuItemImage::create("tag_plus.png", "tag_plus.png", CCRect(iconX, y, plusWidth, 0.0704f), this, this,
                                       action);
    };
    m_energyIcon = MISprite::create("tag_energy.png", CCRect(iconX, 0.2953f, iconWidth, 0.0704f), this, 1);
    m_energyLabel = goldLabel(this, 0.2953f);
    m_energyPlus = plus(0.2953f, menu_selector(CampaignDetailPopupLayer::onEnergyPlusClicked));
    // The cost is paid in energy, hence the same picture as the row above.
    m_costIcon = MISprite::create("tag_energy.png", CCRect(iconX, 0.21785f, iconWidth, 0.0704f), this, 1);
    m_costLabel = goldLabel(this, 0.21785f);
    // The clears have no icon of their own: the label starts where the icons do.
    m_challengeLabel = goldLabel(this, 0.1404f);
    m_resetPlus = plus(0.1404f, menu_selector(CampaignDetailPopupLayer::onResetClicked));

    const float dropX = areaLeft + bandWidth * 0.78f;
    MILabelTTF* mayDrop = MILabelTTF::create(getString("may_drop"), 0.035f, CCRect(dropX, 0.3216f, bandWidth * 0.4f, 0.05f),
                                             this, 1, 1, 1);
    mayDrop->setColor(kGold);
    auto* rewards = new CCArray();
    rewards->init();
    m_rewards = Retained<CCArray>::adopt(rewards);
    // The cap keeps both frames inside the band. Their centres are 1.1 r apart, so the pair is 2.1
    // r wide, at most 0.42 of the band. Around the centre at 0.78 that reaches from 0.57 to 0.99.
    const float r = std::min(imageWidthRatio("frame_quality_0.png", 0.1549f, this), bandWidth * 0.2f);
    for (int i = 0; i < 2; ++i) {
        const float x = dropX + (static_cast<float>(i) - 0.5f) * r * 1.1f;
        // The slots start without a reward; refreshRewards() fills them for the selected level.
        rewards->addObject(
            RewardSprite::create(nullptr, CCRect(x, 0.1826f, r, 0.1549f), getTouchPriority(), this, nullptr, nullptr));
    }
    // The same x as the first slot's, where the unknown face stands in when there are more rewards
    // than slots.
    const float firstX = dropX - 0.55f * r;
    m_mysteryFrame = MISprite::create("frame_quality_0.png", CCRect(firstX, 0.1826f, r, 0.1549f), this, 1);
    m_mysteryFace = MISprite::create("face_unknown.png", CCRect(firstX, 0.1826f, r * 0.85f, 0.1549f * 0.85f), this, 1);

    const float rightWidth = areaWidth * 0.3f;
    const float rightX = areaLeft + areaWidth - rightWidth / 2;
    MIScale9Sprite::create("bg_popup_2.png", CCRect(rightX, 0.21785f, rightWidth, 0.2817f), kFrameInsets, this, 1);
    Item* item = ItemCache::sharedItemCache()->getItem(kAutoRunItem);
    // A served items.xml may lack the item: no icon then.
    const char* itemImage = item != nullptr ? item->getTagImage()->getCString() : "";
    // Without a picture the default 0.0704 still counts as icon width when the text's room is
    // worked out below, and m_itemIcon stays null, which refreshLabels() checks.
    const float itemWidth = *itemImage != '\0' ? imageWidthRatio(itemImage, 0.0704f, this) : 0.0704f;
    if (*itemImage != '\0') m_itemIcon = MISprite::create(itemImage, CCRect(rightX, 0.3066f, itemWidth, 0.0704f), this, 1);
    // The item's text keeps to the room its icon and plus button leave in the frame.
    const float itemTextWidth = std::max(rightWidth * 0.96f - itemWidth - plusWidth, 0.01f);
    // The lower limit of 0.01 keeps the box's width positive even if icon and button use up the
    // frame.
    m_itemLabel = MILabelTTF::create("", kLabelFont, CCRect(rightX, 0.3066f, itemTextWidth, 0.05f), this, 1, 0, 1);
    m_itemPlus = MIMenuItemImage::create("tag_plus.png", "tag_plus.png", CCRect(rightX, 0.3066f, plusWidth, 0.0704f),
                                         this, this, menu_selector(CampaignDetailPopupLayer::onItemPlusClicked));
    // The plus buttons share one menu. The auto-run and start buttons below are not in it; they
    // are given the touch priority themselves.
    addMenuWithItems(this, getTouchPriority(), m_energyPlus.get(), m_resetPlus.get(), m_itemPlus.get(), nullptr);
    const float buttonWidth = imageWidthRatio("bg_button_7.png", 0.0845f, this);
    m_autoRun = ButtonLabelTTF::create("bg_button_7.png", "bg_button_7.png", getString("auto_run"),
                                       CCRect(rightX, 0.2291f, buttonWidth, 0.0845f), getTouchPriority(), this, this,
                                       menu_selector(CampaignDetailPopupLayer::onAutoRunClicked));
    m_start = ButtonLabelTTF::create("bg_button_7.png", "bg_button_7.png", getString("start_a_level"),
                                     CCRect(rightX, 0.1362f, buttonWidth, 0.0845f), getTouchPriority(), this, this,
                                     menu_selector(CampaignDetailPopupLayer::onStartClicked));
    for (ButtonLabelTTF* button : {m_autoRun.get(), m_start.get()}) button->setTextColor(ccColor3B{255, 255, 255});
}

// Redraws everything that depends on the selection or on the player's data. It runs on opening,
// after a level is touched and after replies that change the data, and it can be repeated freely
// because it sets values and adds no widgets.
void CampaignDetailPopupLayer::updateByData()
{
    BrennmarPopupLayer::updateByData();
    for (unsigned int i = 0; i < m_levels->count(); ++i) {
        // The cast needs no check, as buildLevels() puts nothing but LevelSprite objects in this
        // array. Selection is compared by pointer, so m_selected must be the campaign's own object
        // and not a copy.
        auto* sprite = static_cast<LevelSprite*>(m_levels->objectAtIndex(i));
        sprite->setSelected(sprite->getLevelData() == m_selected);
        sprite->updateByData();
    }
    refreshRewards();
    refreshChest();
    refreshLabels();
}

void CampaignDetailPopupLayer::refreshRewards()
{
    Level* level = m_selected != nullptr ? m_selected->getLevel() : nullptr;
    // A campaign without levels has none selected: no rewards to show.
    CCArray* all = level != nullptr ? level->getAllRewards() : nullptr;
    const unsigned int count = level != nullptr ? all->count() : 0;
    // Rewards are shown one by one only if they fit the two slots. One reward fills the first slot
    // and clears the second; three clear both and show the unknown face instead.
    const bool mystery = count > 2;
    for (unsigned int i = 0; i < m_rewards->count(); ++i) {
        auto* icon = static_cast<RewardSprite*>(m_rewards->objectAtIndex(i));
        icon->setReward(!mystery && i < count ? all->objectAtIndex(i) : nullptr);
    }
    m_mysteryFace->setVisible(mystery);
    m_mysteryFrame->setVisible(mystery);
}

// Tiers 0 and 1 still have a chest to claim; from 2 on there is none. The limits must agree with
// chestRefusal(), or the shine would invite a click that is then turned down.
bool CampaignDetailPopupLayer::chestClaimable(CampaignData* campaign)
{
    return campaign->getChestTier() <= 1 && campaign->getStars() >= campaign->getStarsForNextChest();
}

void CampaignDetailPopupLayer::refreshChest()
{
    setText(m_starLabel, safeFormat("%d/%d", m_campaign->getStars(), m_campaign->getStarsForNextChest()));
    const float s = m_starIcon->boundingBox().size.width;
    const float l = m_starLabel->boundingBox().size.width;
    // Centres star and count as one group under the chest. With the chest at 500, a star 20 wide
    // and a label 60 wide, the star goes to 470 and the label to 510, so the pair covers 460 to
    // 540.
    const float x = m_chest->getPositionX() - (s + l) / 2 + s / 2;
    m_starIcon->setPositionX(x);
    m_starLabel->setPositionX(x + s / 2 + l / 2);
    const bool claimable = chestClaimable(m_campaign);
    m_shine->setVisible(claimable);
    // The endless action is paused while hidden and continues from where it stopped, so it never
    // has to be created again.
    if (claimable)
        m_shine->resumeSchedulerAndActions();
    else
        m_shine->pauseSchedulerAndActions();
}

// The texts are set first and the rows placed afterwards, because the placing measures the new
// texts.
void CampaignDetailPopupLayer::refreshLabels()
{
    Player* player = Player::sharedPlayer();
    const int32_t energyMax = GameData::sharedGameData()->getEnergyMax();
    const int32_t energy = player->getEnergy();
    setText(m_energyLabel, safeFormat("%s:%d/%d", getString("energy"), energy, energyMax));
    // At or above the maximum there is nothing to refill, so the button goes away.
    m_energyPlus->setVisible(energy < energyMax);

    Item* item = ItemCache::sharedItemCache()->getItem(kAutoRunItem);
    // A served items.xml may lack the item: its count shows without a name.
    setText(m_itemLabel, safeFormat("%s:%d", item != nullptr ? textOf(item->getName()) : "",
                                    player->getItemCount(kAutoRunItem)));

    // A campaign without levels has none selected: its cost and clears show nothing.
    Level* level = m_selected != nullptr ? m_selected->getLevel() : nullptr;
    setText(m_costLabel, level != nullptr ? safeFormat("%s:%d", getString("cost"), level->getEnergy()) : "");
    const int32_t used = level != nullptr ? m_selected->getChallengeCount() : 0;
    const int32_t most = level != nullptr ? level->getClearTimesMax() : 0;
    // Shows the clears left, not those used: 2 used of 5 reads 3/5.
    setText(m_challengeLabel,
            level != nullptr ? safeFormat("%s:%d/%d", getString("challenge"), most - used, most) : "");
    // The level check matters, since without a level both counts are 0 and their equality alone
    // would show the button.
    m_resetPlus->setVisible(level != nullptr && used == most);

    placeRow(m_energyIcon, m_energyLabel, m_energyPlus, this);
    placeRow(m_costIcon, m_costLabel, nullptr, this);
    // The clears row lines up with the left edge of the cost icon. With that edge at 80, a text of
    // 120 and a button 40 wide, the button's centre is at 220.
    const float left = m_costIcon->getPositionX() - m_costIcon->boundingBox().size.width / 2;
    const float width = textWidth(m_challengeLabel, this);
    m_challengeLabel->setPositionX(left + m_challengeLabel->boundingBox().size.width / 2);
    m_resetPlus->setPositionX(left + width + m_resetPlus->boundingBox().size.width / 2);
    // The item's row is centred on the auto-run button.
    // An item "items.xml" lacks, or one without a picture, has no icon.
    const float i = m_itemIcon != nullptr ? m_itemIcon->boundingBox().size.width : 0;
    // A text longer than its box counts only as wide as the box, so a long item name cannot push
    // the plus button out of the frame.
    const float l = std::min(textWidth(m_itemLabel, this), m_itemLabel->boundingBox().size.width);
    const float p = m_itemPlus->boundingBox().size.width;
    // Icon, text and button are centred as one group. For widths 40, 100 and 40 around 600 the
    // group starts at 510, the icon is centred at 530 and the button at 670, ending at 690. The
    // label is placed by half its box instead of half its text, because its text begins at the
    // box's left edge.
    const float itemLeft = m_autoRun->getPositionX() - (i + l + p) / 2;
    if (m_itemIcon != nullptr) m_itemIcon->setPositionX(itemLeft + i / 2);
    m_itemLabel->setPositionX(itemLeft + i + m_itemLabel->boundingBox().size.width / 2);
    m_itemPlus->setPositionX(itemLeft + i + l + p / 2);
}

// There are three kinds of result: null allows the start, a key names the toast, and an empty
// string refuses without a message. Callers must test the pointer first and then the first
// character.
const char* CampaignDetailPopupLayer::startRefusal(LevelData* level)
{
    // A campaign without levels has nothing to start.
    if (level == nullptr) return "";
    // The lock is tested before the clears, so a locked level gets the message about the previous
    // one.
    if (!level->isUnlocked()) return "complete_prev_level_first";
    if (level->getChallengeCount() >= level->getLevel()->getClearTimesMax()) return "challenge_reach_max";
    return nullptr;
}

const char* CampaignDetailPopupLayer::autoRunRefusal(LevelData* level)
{
    // This also catches a null level, so the stars can be read below.
    if (const char* refusal = startRefusal(level)) return refusal;
    if (level->getStars() < 3) return "three_star_clear_first";
    return nullptr;
}

const char* CampaignDetailPopupLayer::chestRefusal(CampaignData* campaign)
{
    // Tested before the stars, so that once the last chest is taken the player is not told to
    // collect more.
    if (campaign->getChestTier() >= 2) return "all_campaign_reward_claimed";
    if (campaign->getStars() >= campaign->getStarsForNextChest()) return nullptr;
    return "collect_more_star_first";
}

void CampaignDetailPopupLayer::onChestClicked(CCObject*)
{
    // Unlike the level refusals, this one is never an empty string, so there is always a toast to
    // show.
    const char* refusal = chestRefusal(m_campaign);
    if (refusal != nullptr) {
        ScreenActions::toast(refusal);
        return;
    }
    ScreenActions::send(new ProtocolClaimCampaignReward(m_campaign->getCampaign()->getId()));
}

void CampaignDetailPopupLayer::onStartClicked(CCObject*)
{
    if (const char* refusal = startRefusal(m_selected)) {
        if (*refusal != '\0') ScreenActions::toast(refusal);
        return;
    }
    // Kept out of startRefusal() because its message needs the required level filled in, while the
    // refusals there are plain keys.
    const int32_t required = m_selected->getLevel()->getStrongholdLevel();
    BuildingData* stronghold = Player::sharedPlayer()->getBuildingData(0);
    // A missing building counts as too low. With 5 required, level 5 passes and level 4 gets the
    // toast naming 5.
    if (stronghold != nullptr && stronghold->getLevel() >= required) {
        // If no popup is made for this screen name, the click does nothing.
        if (MIPopupLayer* prepare = ScreenSeams::createPopup(ScreenNames::kAttackPreparePopupLayer, 0, m_selected))
            showChildPopup(prepare, 2);
        return;
    }
    ToastSprite::showToast(safeFormat(getString("no_enough_stronghold_level"), required).c_str());
}

void CampaignDetailPopupLayer::onAutoRunClicked(CCObject*)
{
    if (const char* refusal = autoRunRefusal(m_selected)) {
        if (*refusal != '\0') ScreenActions::toast(refusal);
        return;
    }
    // Energy and the auto-run item are not checked here; when they run short, the reply's error
    // code brings up the matching prompt in handleNetworkResult().
    ScreenActions::send(new ProtocolLevelAutoRun(m_selected));
}

void CampaignDetailPopupLayer::onEnergyPlusClicked(CCObject*)
{
    // Energy is opened with the use-now flag, whereas the auto-run item below is opened with no
    // flags.
    openShopGroup(kEnergyShopGroup, ScreenNames::kPurchaseUseNow);
}

void CampaignDetailPopupLayer::onItemPlusClicked(CCObject*)
{
    openShopGroup(kAutoRunShopGroup, 0);
}

void CampaignDetailPopupLayer::onResetClicked(CCObject*)
{
    // No check of the clears is needed for display, as refreshLabels() shows this button only when
    // they are used up.
    if (m_selected != nullptr) ScreenActions::send(new ProtocolLevelDataReset(m_selected));
}

bool CampaignDetailPopupLayer::handleMessageResult(int buttonTag, int messageTag, CCObject* userData)
{
    // The base class gets the message first, and what it handles does not reach the selection.
    if (BrennmarPopupLayer::handleMessageResult(buttonTag, messageTag, userData)) return true;
    if (messageTag != kLevelTouched) return false;
    // The cast gives null for other objects and for null itself, and the condition below then
    // leaves the selection alone.
    auto* level = dynamic_cast<LevelData*>(userData);
    CCArray* levels = m_campaign->getLevels();
    // Only a level of this campaign can be selected here.
    if (buttonTag == LevelSprite::kButton && level != nullptr && levels->containsObject(level)) {
        m_selected = level;
        updateByData();
    }
    // A level touch counts as handled even when the selection did not change.
    return true;
}

void CampaignDetailPopupLayer::showLevelUpIfAny(MIProtocol* protocol, MIPopupLayer* over)
{
    // The cast is unchecked, so callers must pass a fight reply. Both calls below do so after
    // replyOf() has matched a ProtocolLevelAutoRun.
    auto* fight = static_cast<ProtocolFightRequest*>(protocol);
    Hero* hero = Player::sharedPlayer()->getHero();
    if (!fight->isHeroLevelUp()) return;
    ScreenSeams::showLevelupPopup(fight->getOldHeroLevel(), hero->getLevel(), fight->getOldSkillPoints(),
                                  hero->getSkillPoints(), over);
}

bool CampaignDetailPopupLayer::handleNetworkResult(MIProtocol* protocol)
{
    if (BrennmarPopupLayer::handleNetworkResult(protocol)) return true;
    const bool success = protocol->getResult() == 0;
    const int32_t error = protocol->getErrorCode();
    // Each of the three replies ends in true, also for an error code without a message of its own;
    // other protocols fall through to false.
    if (replyOf<ProtocolLevelDataReset>(protocol) != nullptr) {
        if (success) {
            updateByData();
            ScreenActions::toast("reset_success");
        } else if (error == ErrorCode::kNotEnough) {
            BrennmarMainLayer::showNotEnoughPrompt(kResetItem);
        }
        return true;
    }
    if (auto* run = replyOf<ProtocolLevelAutoRun>(protocol)) {
        if (success) {
            // The refresh comes first, so the popup already shows the new numbers beneath the
            // victory popup.
            updateByData();
            LevelCombatResultWinPopupLayer* victory = LevelCombatResultWinPopupLayer::create(2, run->getExpGained());
            showChildPopup(victory, 0);
            // The level-up goes over the victory popup, which therefore has to be shown before it.
            showLevelUpIfAny(protocol, victory);
            return true;
        }
        if (error == ErrorCode::kRefused) {
            ScreenActions::toast("three_star_clear_first");
        } else if (error == ErrorCode::kNotEnough) {
            // The code alone does not say what ran out: in this reply kNotEnough stands for energy
            // and kNotNow for the auto-run item, while after a reset kNotEnough means the reset
            // item.
            BrennmarMainLayer::showNotEnoughPrompt(kEnergy);
        } else if (error == ErrorCode::kMismatch) {
            ScreenActions::toast("challenge_reach_max");
        } else if (error == ErrorCode::kNotNow) {
            BrennmarMainLayer::showNotEnoughPrompt(kAutoRunItem);
        }
        // A level-up is looked for after these errors too and shown over this popup, as there is
        // no victory popup. After kRefused it is not.
        if (error == ErrorCode::kNotEnough || error == ErrorCode::kMismatch || error == ErrorCode::kNotNow)
            showLevelUpIfAny(protocol, this);
        return true;
    }
    if (auto* chest = replyOf<ProtocolClaimCampaignReward>(protocol)) {
        if (success) {
            updateByData();
            ScreenSeams::showRewardPopup(chest->getRewards());
        } else if (error == ErrorCode::kAlreadyDone) {
            ScreenActions::toast("all_campaign_reward_claimed");
            // The display was behind the claimed state, so it is redrawn here although the claim
            // failed.
            updateByData();
        }
        return true;
    }
    return false;
}
