/*
 * Shows one piece of gear with its sockets, effects and rune, and runs the actions on it. show
 * builds the nodes once and updateByData refreshes the name, rune and equipped state. A click
 * sends a request at once or asks first, and handleNetworkResult acts on the reply. Breaking takes
 * the longest path: the click opens a prompt, handleMessageResult sends the request on OK, the
 * reply opens a reward popup, and confirming that returns to handleMessageResult, which closes
 * this one.
 */
#include "screens/hero/GearDetailPopupLayer.h"

#include <string>

#include "core/CCString.h"
#include "data/StringResCache.h"
#include "data/campaign/CampaignSkill.h"
#include "data/features/FeatureUnlockCache.h"
#include "data/gear/Gear.h"
#include "data/gear/GearCache.h"
#include "data/gear/GearData.h"
#include "framework/MI.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/ui/ButtonLabelTTF.h"
#include "framework/ui/CostSprite.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIScale9Sprite.h"
#include "framework/ui/MIScrollView.h"
#include "framework/ui/MISprite.h"
#include "framework/ui/ToastSprite.h"
#include "protocol/gear/ProtocolGearBreak.h"
#include "protocol/gear/ProtocolGearEmbed.h"
#include "protocol/gear/ProtocolGearRemoveGem.h"
#include "protocol/gear/ProtocolGearUse.h"
#include "screens/common/ErrorCodes.h"
#include "screens/common/ReplyOf.h"
#include "screens/common/ScreenActions.h"
#include "screens/common/ScreenText.h"
#include "screens/common/TextOf.h"
#include "screens/hero/GemSprite.h"
#include "screens/main/BrennmarMainLayer.h"
#include "screens/main/ScreenSeams.h"

namespace {

constexpr ccColor3B kDetailBrown{95, 78, 60};

void playSound(const char* file)
{
    MI::sharedMI()->playEffect(file, false);
}

// The text behind the key serves as the format itself, so it has to take exactly one integer.
void toastFormatted(const char* key, int value)
{
    ToastSprite::showToast(safeFormat(getString(key), value).c_str());
}

}  // namespace

GearDetailPopupLayer::GearDetailPopupLayer(GearData* gear) : m_gear(gear)
{
    setTag(kTag);
    // These are the two files that handleNetworkResult plays; a sound added there should be
    // registered here as well.
    addEffectResource("equip_gear.mp3", false);
    addEffectResource("embed_gear.mp3", false);
}

GearDetailPopupLayer::~GearDetailPopupLayer() = default;

GearDetailPopupLayer* GearDetailPopupLayer::create(GearData* gear)
{
    auto* popup = new GearDetailPopupLayer(gear);
    // The popup is already autoreleased when it is returned, so the caller has to show or retain
    // it before the pool drains.
    popup->autorelease();
    return popup;
}

bool GearDetailPopupLayer::show(int argument)
{
    // Nothing is built when the base refuses to show, and the false is passed on.
    if (!BrennmarPopupLayer::show(argument)) return false;
    const float s = getAspectScale();
    // The two panels share the total width exactly, 0.42 + 0.54 = 0.96. With s = 1 the gem panel
    // runs from 0.02 to 0.44 and the detail panel from 0.44 to 0.98, so changing one width means
    // changing the others.
    const float t = 0.96f * s;
    const float g = 0.42f * s;
    const float d = 0.54f * s;
    const float gemX = 0.5f - t / 2 + g / 2;
    const float x = 0.5f + t / 2 - d / 2;
    MIScale9Sprite::create("bg_popup_1.png", CCRect(gemX, 0.5f, g, 0.9f), CCRect(25, 25, 26, 15), this, 1);
    MIScale9Sprite::create("bg_popup_1.png", CCRect(x, 0.5f, d, 0.9f), CCRect(25, 25, 26, 15), this, 1);
    addCloseAndHelpButtons(t, 0.9f);
    MIScale9Sprite::create("bg_table_item_1.png", CCRect(x, 0.4865f, 0.9f * d, 0.819f), CCRect(16, 16, 10, 10), this, 1);
    // The content column is nine tenths of the inner background's width, 0.9 * 0.9 = 0.81 of the
    // panel. Everything below is placed from its left and right edges.
    const float m = 0.81f * d;
    const float left = x - m / 2;
    const float right = x + m / 2;

    Gear* gear = m_gear->getGear();
    const float w = imageWidthRatio("frame_quality_0.png", 0.16339f, this);
    const CCRect icon(left + w / 2, 0.79383f, w, 0.16339f);
    MISprite::create(textOf(gear->getImage()), icon, this, 1);
    MISprite::create(m_gear->getQualityFrameImage().c_str(), icon, this, 1);
    // The tag is created whether or not the gear is worn; updateByData decides if it is visible.
    m_equippedTag = MISprite::create("tag_equipped.png", icon, this, 1);

    // The name box fills the column from 0.01 past the icon to the right edge. Its texts begin 3%
    // of the box's width further in, which is what textX works out.
    const float n = m - 0.01f - w;
    const float nameX = left + w + 0.01f + n / 2;
    const float textX = nameX - n / 2 + 0.03f * n + (n - 0.01f) / 2;
    MIScale9Sprite::create("bg_text_0.png", CCRect(nameX, 0.83468f, n, 0.0817f), CCRect(11, 11, 29, 29), this, 1);
    m_nameLabel = MILabelTTF::create("", 0.04493f, CCRect(textX, 0.83468f, n - 0.01f, 0.0817f), this, 1, 0, 1);
    m_nameLabel->setColor(ScreenText::kWhite);
    m_nameLabel->enableShadow();
    ScreenText::label(safeFormat("Lv %d", gear->getLevel()).c_str(), 0.04493f,
                      CCRect(textX, 0.75298f, n - 0.01f, 0.0817f), this, 0, kDetailBrown);

    MIScale9Sprite::create("bg_text_14.png", CCRect(x, 0.58455f, m, 0.23878f), CCRect(9, 9, 33, 33), this, 1);
    MIScrollView* effects = nullptr;
    MILabelTTF* effectsText = ScreenText::scrollingLabel(CCRect(x, 0.58455f, 0.9f * m, 0.22684f), 0.0397f, getTouchPriority(), this, &effects);
    ScreenText::setScrollingText(effects, effectsText, m_gear->getAllEffectsText().c_str());

    m_runeRect = CCRect(left + w / 2, 0.37528f, w, 0.16339f);
    // As the rune icon is replaced on each refresh, its frame is added once at z-order 2 to stay
    // above it.
    addChild(MISprite::create("frame_quality_0.png", m_runeRect, this, 0), 2);
    MIScale9Sprite::create("bg_text_14.png", CCRect(nameX, 0.37528f, n, 0.16339f), CCRect(9, 9, 33, 33), this, 1);
    m_runeLabel = MILabelTTF::create("", 0.03492f, CCRect(nameX, 0.37528f, 0.9f * n, 0.15522f), this, 1, 0, 0);
    m_runeLabel->enableShadow();

    const float c = imageWidthRatio("bg_button_7.png", 0.08986f, this);
    auto button = [&](const char* key, float bx, float by, SEL_MenuHandler action) {
        ButtonLabelTTF* made = ButtonLabelTTF::create("bg_button_7.png", "bg_button_7.png", getString(key),
                                                      CCRect(bx, by, c, 0.08986f), getTouchPriority(), this, this, action);
        made->setTextColor(ScreenText::kWhite);
        return made;
    };
    m_changeRuneButton = button("change_rune", left + c / 2, 0.24046f, menu_selector(GearDetailPopupLayer::onChangeRuneClicked));
    // The cost row takes what the button leaves, from 0.01 past the button's right edge to the
    // column's right edge.
    const float costWidth = right - (left + c + 0.01f);
    CostSprite::create(kRuneEssence, gear->getChangeRuneCost(), 2, 0, CCRect(right - costWidth / 2, 0.24046f, costWidth, 0.06291f),
                       getTouchPriority(), this)
        ->setTextColor(kDetailBrown);
    // Equip and unequip occupy the same rectangle, so one of them must be hidden at any time;
    // updateByData sees to that.
    m_equipButton = button("equip", left + c / 2, 0.14241f, menu_selector(GearDetailPopupLayer::onEquipClicked));
    m_unequipButton = button("unequip", left + c / 2, 0.14241f, menu_selector(GearDetailPopupLayer::onUnequipClicked));
    button("break", right - c / 2, 0.14241f, menu_selector(GearDetailPopupLayer::onBreakClicked));

    const int gemMax = GearCache::sharedGearCache()->getGemMax();
    for (int slot = 0; slot < gemMax; ++slot) {
        // Sockets go downwards from the top: slots 0, 1 and 2 are centred at 0.788, 0.5045 and
        // 0.221. The step of 0.2835 against a height of 0.27 leaves a gap of 0.0135. A fourth
        // would be centred at -0.0625, below the panel.
        const float y = 0.788f - 0.2835f * static_cast<float>(slot);
        m_gems.emplace_back(GemSprite::create(m_gear, slot, CCRect(gemX, y, 0.84f * g, 0.27f), getTouchPriority(), this));
    }
    // Called after all nodes exist, since it uses the labels, buttons and tag without null checks.
    updateByData();
    return true;
}

void GearDetailPopupLayer::updateByData()
{
    BrennmarPopupLayer::updateByData();
    ScreenText::setText(m_nameLabel, m_gear->getDisplayName());
    m_changeRuneButton->setText(getString("change_rune"));
    CampaignSkill* rune = m_gear->getRune();
    if (m_runeIcon != nullptr) m_runeIcon->removeFromParentAndCleanup(true);
    // Gear without a rune still gets a picture here and a text below, so the row never keeps the
    // previous rune's.
    const char* image = rune != nullptr ? rune->getImage()->getCString() : "face_unknown.png";
    m_runeIcon = MISprite::create(image, m_runeRect, this, 1);
    if (rune != nullptr) {
        ScreenText::setText(m_runeLabel, safeFormat("%s:%s", textOf(rune->getName()), rune->getDescription().c_str()));
    } else {
        ScreenText::setText(m_runeLabel, getString("no_rune_embed"));
    }
    const bool equipped = m_gear->isEquipped();
    m_equipButton->setVisible(!equipped);
    m_unequipButton->setVisible(equipped);
    m_equippedTag->setVisible(equipped);
}

// An action of 1 puts the gear on and 0 takes it off. Nothing changes on screen here; that waits
// for the reply.
void GearDetailPopupLayer::sendUse(int32_t action)
{
    ScreenActions::send(new ProtocolGearUse(m_gear, action));
}

void GearDetailPopupLayer::onEquipClicked(CCObject*)
{
    sendUse(1);
}

void GearDetailPopupLayer::onUnequipClicked(CCObject*)
{
    sendUse(0);
}

void GearDetailPopupLayer::onBreakClicked(CCObject*)
{
    // Only asks. The request is sent from handleMessageResult when the prompt comes back under
    // this tag with OK.
    ScreenActions::confirm("gear_break_prompt", ScreenTag::kGearBreakPrompt);
}

void GearDetailPopupLayer::onChangeRuneClicked(CCObject*)
{
    FeatureUnlockCache* features = FeatureUnlockCache::sharedFeatureUnlockCache();
    // While the feature is locked the player gets its locked text and no request is sent.
    if (!features->isFeatureUnlocked(kEmbedRuneFeature)) {
        ToastSprite::showToast(features->getLockedText(kEmbedRuneFeature));
        return;
    }
    ScreenActions::send(new ProtocolGearEmbed(m_gear->getId(), 0));
}

// The base gets the reply first, and what it takes is not looked at again. The same error code
// means different things by reply type, so errors are read inside each branch: kNotEnough is a
// level too low when equipping but missing rune essence when changing a rune. Use and break
// replies return false even after being acted on, while rune and gem replies return true; the
// caller sees that difference, so keep it when editing a branch.
bool GearDetailPopupLayer::handleNetworkResult(MIProtocol* protocol)
{
    if (BrennmarPopupLayer::handleNetworkResult(protocol)) return true;
    const bool success = protocol->getResult() == 0;
    const int32_t error = protocol->getErrorCode();
    Gear* gear = m_gear->getGear();
    if (auto* use = replyOf<ProtocolGearUse>(protocol)) {
        if (success) {
            // The wording follows what the reply says was asked for, so it does not depend on the
            // gear's current state.
            ScreenActions::toast(use->isEquip() ? "equip_success" : "unequip_success");
            ScreenActions::refreshAll();
            playSound("equip_gear.mp3");
        } else if (error == ErrorCode::kNotEnough) {
            // The level named here belongs to the gear's type, whereas the next branch names the
            // hero level this particular gear requires.
            toastFormatted("level_unlock_requirement_for_gear", GearCache::sharedGearCache()->getUnlockLevel(gear->getType()));
        } else if (error == ErrorCode::kRefused) {
            toastFormatted("hero_level_requirement_for_gear", gear->getRequiredHeroLevel());
        } else if (error == ErrorCode::kNotNow) {
            ScreenActions::toast("prisoner_cannot_use_gear");
        }
        return false;
    }
    if (auto* broken = replyOf<ProtocolGearBreak>(protocol)) {
        if (success) {
            // The piece is gone, but the detail stays under what it returned until that is
            // confirmed (answered under the reward's tag below).
            ScreenSeams::showRewardPopup(broken->getRewards(), "return", ScreenTag::kGearBreakReward);
        } else if (error == ErrorCode::kAlreadyDone) {
            ScreenActions::toast("gear_not_exsit");
            // With the piece already gone there is no reward to wait for, so the popup closes at
            // once, unlike after a successful break.
            onCloseButton();
        } else if (error == ErrorCode::kInUse) {
            ScreenActions::toast("gear_in_use");
        } else if (error == ErrorCode::kNotNow) {
            ScreenActions::toast("cannot_break_due_to_gem");
        }
        return false;
    }
    if (replyOf<ProtocolGearEmbed>(protocol) != nullptr) {
        if (success) {
            ScreenActions::refreshAll();
            playSound("embed_gear.mp3");
        } else if (error == ErrorCode::kNotEnough) {
            BrennmarMainLayer::showNotEnoughPrompt(kRuneEssence);
        } else if (error == ErrorCode::kMismatch) {
            ScreenActions::toast("gear_should_have_rune_first");
        }
        return true;
    }
    if (replyOf<ProtocolGearRemoveGem>(protocol) != nullptr) {
        // A gem already gone counts as taken out; the reply brought the socket's state.
        if (success || error == ErrorCode::kAlreadyDone) {
            ScreenActions::toast("gem_remove_success");
            ScreenActions::refreshAll();
            if (success) playSound("embed_gear.mp3");
        }
        return true;
    }
    return false;
}

bool GearDetailPopupLayer::handleMessageResult(int buttonTag, int messageTag, CCObject* userData)
{
    if (BrennmarPopupLayer::handleMessageResult(buttonTag, messageTag, userData)) return true;
    if (messageTag == ScreenTag::kGearBreakPrompt) {
        // Only OK sends the break. Any other button is still reported as handled, so a refusal
        // goes no further and the popup stays open.
        if (buttonTag == BrennmarMainLayer::kOkButton) ScreenActions::send(new ProtocolGearBreak(m_gear->getId(), 0));
        return true;
    }
    // This tag is the one given to showRewardPopup after a successful break, and it is what ties
    // the answer back to this popup.
    if (messageTag == ScreenTag::kGearBreakReward) {
        // The reward of a break confirmed: the piece no longer exists.
        if (buttonTag == BrennmarMainLayer::kOkButton) onCloseButton();
        return true;
    }
    return false;
}
