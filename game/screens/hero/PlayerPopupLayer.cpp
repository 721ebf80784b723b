/*
 * Runs the player's two-tab sheet and handles the server replies that concern hero skills. The
 * constructor registers the skill pictures, then show() builds the tabs, the panel and both pages,
 * and opens the basic page. The basic tab switches at once, while the skill tab just sends a query
 * and the switch happens in handleNetworkResult(). Tabs and pages sit in two separate radio
 * groups, so each switch has to select in both. Replies to a level-up or a reset end in a refresh,
 * a message or both, depending on the error code.
 */
#include "screens/hero/PlayerPopupLayer.h"

#include <algorithm>

#include "core/CCArray.h"
#include "core/CCString.h"
#include "data/heroes/HeroSkill.h"
#include "data/heroes/HeroSkillCache.h"
#include "framework/MIUtils.h"
#include "framework/ui/MIRadioGroup.h"
#include "framework/ui/MIRadioGroupItem.h"
#include "framework/ui/MIScale9Sprite.h"
#include "framework/ui/ToastSprite.h"
#include "protocol/account/ProtocolHeroSkillLevelUp.h"
#include "protocol/account/ProtocolHeroSkillReset.h"
#include "protocol/account/ProtocolQueryPlayerStatus.h"
#include "screens/common/ErrorCodes.h"
#include "screens/common/ReplyOf.h"
#include "screens/common/ScreenActions.h"
#include "screens/common/ScreenTabs.h"
#include "screens/common/ScreenText.h"
#include "screens/hero/PlayerBasicPage.h"
#include "screens/hero/PlayerHeroSkillContainer.h"
#include "screens/hero/PlayerHeroSkillPage.h"
#include "screens/main/BrennmarMainLayer.h"

PlayerPopupLayer::PlayerPopupLayer()
{
    setTag(kTag);
    // Without it the skill icons would have no width: no picture and nothing to tap.
    addImageResource(PlayerHeroSkillContainer::kIconShape, false);
    // Done in the constructor so that the pictures are registered before show() creates the skill
    // page.
    CCArray* skills = HeroSkillCache::sharedHeroSkillCache()->getHeroSkills();
    for (unsigned int i = 0; i < skills->count(); ++i)
        addImageResource(static_cast<HeroSkill*>(skills->objectAtIndex(i))->getImage()->getCString(), false);
}

PlayerPopupLayer::~PlayerPopupLayer() = default;

PlayerPopupLayer* PlayerPopupLayer::create()
{
    auto* popup = new PlayerPopupLayer();
    popup->autorelease();
    return popup;
}

bool PlayerPopupLayer::show(int argument)
{
    if (!BrennmarPopupLayer::show(argument)) return false;
    // c is the width of a tab, b that of the panel. A tab overlaps the panel by 0.15 * c, so its
    // right edge lies at 0.5 + b / 2 + 0.85 * c, and the second limit on b keeps that within 1.
    // With c = 0.2 and an aspect scale of 1, b is min(0.7, 0.66) = 0.66, tabX is 0.9 and the tab
    // ends exactly at 1.0.
    const float c = imageWidthRatio("bg_button_5.png", 0.1125f, this);
    // Narrower on screens where the tabs beside the panel would leave the window.
    const float b = std::min(0.7f * getAspectScale(), 2 * (0.5f - 0.85f * c));
    const float tabX = 0.5f + b / 2 + c / 2 - 0.15f * c;
    // The holder takes its own reference on assignment, so the one from new is given back and the
    // member is left as the sole owner. Releasing before the assignment would destroy the group.
    const auto makeGroup = [](Retained<MIRadioGroup>& group) {
        auto* created = new MIRadioGroup();
        group = created;
        created->release();
    };
    makeGroup(m_tabs);
    makeGroup(m_pages);
    // The centres of the two tabs are 0.1125 apart, exactly one tab height, so they touch without
    // overlapping.
    m_basicTab = ScreenTabs::add(m_tabs, "basic", CCRect(tabX, 0.15125f, c, 0.1125f), getTouchPriority(), this, this,
                                 menu_selector(PlayerPopupLayer::onBasicTabClicked));
    m_skillTab = ScreenTabs::add(m_tabs, "skill", CCRect(tabX, 0.26375f, c, 0.1125f), getTouchPriority(), this, this,
                                 menu_selector(PlayerPopupLayer::onSkillTabClicked));
    MIScale9Sprite::create("bg_popup_1.png", CCRect(0.5f, 0.5f, b, 0.9f), CCRect(25, 25, 26, 15), this, 1);
    addCloseAndHelpButtons(b, 0.9f);
    m_basicPage = PlayerBasicPage::create(CCRect(0.5f, 0.5f, b, 0.9f), getTouchPriority(), this);
    m_skillPage = PlayerHeroSkillPage::create(CCRect(0.5f, 0.5f, b, 0.9f), getTouchPriority(), this);
    // The casts give both entries one type, as the braced list needs; the two holders are of
    // different types.
    for (CCNode* page : {static_cast<CCNode*>(m_basicPage), static_cast<CCNode*>(m_skillPage)}) {
        auto* item = new MIRadioGroupItem(page, nullptr);
        m_pages->addItem(item);
        // The group holds the item by now, so the reference from new can go.
        item->release();
    }
    // Comes last because the handler selects in both groups, which must already contain their tabs
    // and pages.
    onBasicTabClicked(m_basicTab);
    return true;
}

void PlayerPopupLayer::onBasicTabClicked(CCObject*)
{
    m_tabs->select(m_basicTab);
    m_pages->select(m_basicPage);
}

void PlayerPopupLayer::onSkillTabClicked(CCObject*)
{
    // The current tab and page stay selected until the reply comes, and remain so if the query
    // fails.
    ScreenActions::send(new ProtocolQueryPlayerStatus(ProtocolQueryPlayerStatus::kKindHeroSkills));
}

bool PlayerPopupLayer::handleMessageResult(int buttonTag, int messageTag, CCObject* userData)
{
    if (BrennmarPopupLayer::handleMessageResult(buttonTag, messageTag, userData)) return true;
    if (messageTag != ScreenTag::kSkillResetPrompt) return false;
    // Cancelling sends nothing, yet the prompt is still reported as handled.
    if (buttonTag == BrennmarMainLayer::kOkButton) ScreenActions::send(new ProtocolHeroSkillReset());
    return true;
}

bool PlayerPopupLayer::handleNetworkResult(MIProtocol* protocol)
{
    if (BrennmarPopupLayer::handleNetworkResult(protocol)) return true;
    const bool success = protocol->getResult() == 0;
    const int32_t error = protocol->getErrorCode();
    if (auto* status = replyOf<ProtocolQueryPlayerStatus>(protocol)) {
        // A failed status query is dropped without a message, and nothing switches or refreshes.
        if (!success) return true;
        // Status replies of another kind skip the switch and just refresh the screens.
        if (status->getStatusKind() == ProtocolQueryPlayerStatus::kKindHeroSkills) {
            m_tabs->select(m_skillTab);
            m_pages->select(m_skillPage);
            // Fills the page with the skills just read, before the feature tip appears over it.
            m_skillPage->updateByData();
            ScreenText::showFeatureTip(ScreenTag::kHeroSkillPage, -1);
        }
        ScreenActions::refreshAll();
        return true;
    }
    if (auto* levelUp = replyOf<ProtocolHeroSkillLevelUp>(protocol)) {
        if (success) {
            ScreenActions::refreshAll();
        } else if (error == ErrorCode::kRefused) {
            // No refresh here, unlike the three errors below, which show their message and then
            // refresh the screens.
            ScreenActions::toast("cannot_be_done_due_to_target_status");
        } else if (error == ErrorCode::kNotEnough || error == ErrorCode::kLimitReached || error == ErrorCode::kMismatch) {
            if (error == ErrorCode::kNotEnough) ScreenActions::toast("not_enough_skill_point");
            if (error == ErrorCode::kLimitReached) ScreenActions::toast("skill_level_reach_max");
            // The skill sent is one of the skill table's, as the skill page offers it.
            if (error == ErrorCode::kMismatch)
                ToastSprite::showToast(HeroSkillCache::sharedHeroSkillCache()
                                           ->getHeroSkill(levelUp->getSkillId())
                                           ->getRequirementText()
                                           .c_str());
            ScreenActions::refreshAll();
        }
        // Errors not listed above are consumed here without a message.
        return true;
    }
    if (replyOf<ProtocolHeroSkillReset>(protocol) != nullptr) {
        if (success) {
            ScreenActions::refreshAll();
        } else if (error == ErrorCode::kRefused) {
            ScreenActions::toast("cannot_be_done_due_to_target_status");
        } else if (error == ErrorCode::kNotEnough) {
            // Resetting costs gold, so a shortage leads to the prompt for missing gold instead of
            // a toast.
            BrennmarMainLayer::showNotEnoughPrompt(ScreenText::kGoldProperty);
            ScreenActions::refreshAll();
        }
        return true;
    }
    return false;
}
