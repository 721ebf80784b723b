/*
 * Builds the forge window and routes its server replies. A tab's gear type selects the crafts the
 * table lists, and showCraftDetail puts one of them in the panel on the left. show has to run
 * first, since it makes the table and works out the detail panel's place. Replies come in through
 * handleNetworkResult, which opens the forged gear's result, a prompt or toast for an error, or
 * the campaign where something can be obtained.
 */
#include "screens/hero/GearForgePopupLayer.h"

#include <algorithm>

#include "core/CCArray.h"
#include "core/CCInteger.h"
#include "data/GameData.h"
#include "data/StringResCache.h"
#include "framework/MI.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/ui/MIRadioGroup.h"
#include "framework/ui/MIScale9Sprite.h"
#include "framework/ui/MISprite.h"
#include "framework/ui/ToastSprite.h"
#include "model/Player.h"
#include "model/campaign/CampaignData.h"
#include "protocol/campaign/ProtocolQueryObtain.h"
#include "protocol/gear/ProtocolGearForge.h"
#include "screens/common/ErrorCodes.h"
#include "screens/common/ReplyOf.h"
#include "screens/common/ScreenActions.h"
#include "screens/common/ScreenNames.h"
#include "screens/common/ScreenTabs.h"
#include "screens/common/ScreenText.h"
#include "screens/hero/GearCraftDetailLayer.h"
#include "screens/hero/GearCraftTableView.h"
#include "screens/hero/GearForgeResultPopupLayer.h"
#include "screens/main/BrennmarMainLayer.h"
#include "screens/main/ScreenSeams.h"

namespace {

// Runs parallel to kForgeTabTypes, so both need the same order and length. After the first tab the
// type is the index less one: tab 1, the weapon, has type 0.
constexpr const char* kForgeTabKeys[] = {"all", "weapon", "armor", "helmet", "boot", "necklace", "ring"};
constexpr int32_t kForgeTabTypes[] = {GearForgePopupLayer::kAllTypes, 0, 1, 2, 3, 4, 5};

}  // namespace

GearForgePopupLayer::GearForgePopupLayer()
{
    setTag(kTag);
    addEffectResource("forge_gear.mp3", false);
    addImageResource("bg_popup_14.png", false);
}

GearForgePopupLayer::~GearForgePopupLayer() = default;

GearForgePopupLayer* GearForgePopupLayer::create()
{
    auto* popup = new GearForgePopupLayer();
    popup->autorelease();
    return popup;
}

bool GearForgePopupLayer::show(int argument)
{
    if (!BrennmarPopupLayer::show(argument)) return false;
    // The list, gap and detail panel take 0.871 * s and the tabs add 0.85 * t. With t = 0.1, s is
    // held to 0.915 / 0.871, about 1.05, which makes the total exactly 1.
    const float t = imageWidthRatio("bg_button_5.png", 0.1125f, this);
    // Narrower panels where the whole would be wider than the window.
    const float s = std::min(getAspectScale(), (1 - 0.85f * t) / 0.871f);
    const float total = 0.366f * s + 0.005f * s + 0.5f * s + 0.85f * t;
    // The group is centred on the window and laid out from its right edge. Tabs are t wide but
    // count for only 0.85 * t, so they overlap the list panel by 0.15 * t.
    const float right = 0.5f + total / 2;
    const float x = right - 0.85f * t - 0.25f * s;
    m_detailRect = CCRect(0.5f - total / 2 + 0.183f * s, 0.5f, 0.366f * s, 0.9f);
    MIScale9Sprite::create("bg_popup_1.png", CCRect(x, 0.5f, 0.5f * s, 0.9f), CCRect(25, 25, 26, 15), this, 1);
    // A centred box of this width ends at 0.5 + total / 2 - 0.85 * t, which is the list panel's
    // right edge and not that of the tabs.
    addCloseButton(total - 1.7f * t, 0.9f);

    auto* tabs = new MIRadioGroup();
    m_tabs = tabs;
    tabs->release();
    CCNode* all = nullptr;
    for (int i = 0; i < 7; ++i) {
        // The tabs go upwards from "all" at 0.15125 to "ring" at 0.82625.
        const CCRect rect(right - t / 2, 0.15125f + 0.1125f * static_cast<float>(i), t, 0.1125f);
        CCNode* tab = ScreenTabs::add(m_tabs, kForgeTabKeys[i], rect, getTouchPriority(), this, this,
                                      menu_selector(GearForgePopupLayer::onTabSelected), ScreenTabs::kWhiteText);
        // onTabSelected reads the type back from here, so a tab without it can't be chosen.
        tab->setUserObject(CCInteger::create(kForgeTabTypes[i]));
        if (i == 0) all = tab;
    }
    MISprite::create("title_text_bg_1.png", CCRect(x, 0.8735f, imageWidthRatio("title_text_bg_1.png", 0.072f, this), 0.072f),
                     this, 1);
    ScreenText::label(getString("gear_craft"), 0.036f, CCRect(x, 0.8735f, 0.5f * s, 0.072f), this, 1, ScreenText::kGold);
    m_table = GearCraftTableView::create(CCRect(x, 0.4595f, 0.45f * s, 0.729f), 4.35f, getTouchPriority(), this);
    m_table->addScrollArrows("border_table_upper.png", "border_table_lower.png");
    // Opens on all types by the same path as a tap. The table has to exist by now, because the
    // handler fills it.
    onTabSelected(all);
    return true;
}

void GearForgePopupLayer::onTabSelected(CCObject* sender)
{
    // The sender may be a button inside the tab, so the search climbs until a node carries a type.
    // A null sender, or one with no type above it, changes nothing.
    for (auto* node = dynamic_cast<CCNode*>(sender); node != nullptr; node = node->getParent()) {
        if (auto* type = dynamic_cast<CCInteger*>(node->getUserObject())) {
            m_type = type->getValue();
            m_table->setData(Player::sharedPlayer()->getGearCraftsOfType(m_type), 1);
            ScreenTabs::selectBySender(m_tabs, node);
            return;
        }
    }
}

void GearForgePopupLayer::showCraftDetail(GearCraftData* craft)
{
    // One panel serves every craft: later choices only swap its data.
    if (m_detail == nullptr) {
        m_detail = GearCraftDetailLayer::create(craft, m_detailRect, getTouchPriority(), this);
    } else {
        m_detail->setGearCraftData(craft);
    }
}

void GearForgePopupLayer::updateByData()
{
    BrennmarPopupLayer::updateByData();
    // Redraws the cells without asking the player for the crafts again; the list itself is
    // replaced only when a tab is selected.
    m_table->refreshVisibleCells();
    if (m_detail != nullptr) m_detail->updateByData();
}

bool GearForgePopupLayer::handleNetworkResult(MIProtocol* protocol)
{
    if (BrennmarPopupLayer::handleNetworkResult(protocol)) return true;
    const bool success = protocol->getResult() == 0;
    const int32_t error = protocol->getErrorCode();
    // The reply is passed on with false even after it was handled here, unlike the obtain reply
    // below, which is claimed with true.
    if (auto* forge = replyOf<ProtocolGearForge>(protocol)) {
        if (success) {
            MI::sharedMI()->playEffect("forge_gear.mp3", false);
            ScreenActions::refreshAll();
            // create gives null for a reply without gear, and then the sound and the refresh are
            // all that happens.
            if (GearForgeResultPopupLayer* result = GearForgeResultPopupLayer::create(forge->getGear()))
                showChildPopup(result, 0);
        } else if (error == ErrorCode::kNotEnough) {
            BrennmarMainLayer::showNotEnoughPrompt(forge->getLackingId());
            ScreenActions::refreshAll();
        } else if (error == ErrorCode::kLimitReached) {
            ToastSprite::showToast(
                safeFormat(getString("too_many_gears"), GameData::sharedGameData()->getGearMax()).c_str());
        }
        return false;
    }
    if (auto* obtain = replyOf<ProtocolQueryObtain>(protocol)) {
        // A failed query is claimed without a message.
        if (!success) return true;
        CampaignData* campaign = obtain->getCampaignData();
        if (campaign != nullptr && campaign->getLevels() != nullptr && campaign->getLevels()->count() > 0) {
            showChildPopup(ScreenSeams::createPopup(ScreenNames::kCampaignDetailPopupLayer, 0, campaign), 2);
        } else {
            ScreenActions::toast("obtain_method_is_special");
        }
        return true;
    }
    return false;
}
