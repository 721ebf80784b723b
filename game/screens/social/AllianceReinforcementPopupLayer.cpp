/*
 * Shows an ally's garrison as a filled bar with its count, and two buttons below it. create()
 * takes the figures and the ally, show() builds the panel from them once, and nothing here
 * refreshes it afterwards. The reinforce button hands the same ally on to the march preparation
 * popup, and the back button closes this one.
 */
#include "screens/social/AllianceReinforcementPopupLayer.h"

#include "data/StringResCache.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/ui/MIProgressTimerEx.h"
#include "framework/ui/MIScale9Sprite.h"
#include "model/Player.h"
#include "screens/common/ScreenNames.h"
#include "screens/common/TextOf.h"
#include "screens/main/ScreenSeams.h"
#include "screens/social/AllianceScreenParts.h"

using namespace AllianceScreenParts;

namespace {

// The march preparation's kind for a garrison.
constexpr int32_t kGarrisonMarch = 5;

}  // namespace

AllianceReinforcementPopupLayer::AllianceReinforcementPopupLayer(int32_t amount, int32_t capacity, Player* ally)
    : m_amount(amount), m_capacity(capacity), m_ally(ally)
{
}

AllianceReinforcementPopupLayer::~AllianceReinforcementPopupLayer() = default;

AllianceReinforcementPopupLayer* AllianceReinforcementPopupLayer::create(int32_t amount, int32_t capacity, Player* ally)
{
    auto* popup = new AllianceReinforcementPopupLayer(amount, capacity, ally);
    popup->autorelease();
    return popup;
}

// If the base refuses to show, nothing is built and the refusal is passed on.
bool AllianceReinforcementPopupLayer::show(int argument)
{
    if (!BrennmarPopupLayer::show(argument)) return false;
    const float w = 0.5f * getAspectScale();
    MIScale9Sprite::create("bg_popup_2.png", CCRect(0.5f, 0.5f, w, 0.35f), CCRect(6, 6, 16, 19), this, 1);
    const char* name = textOf(m_ally->getName());
    label(safeFormat(getString("ally_garrison"), name).c_str(), 0.04375f, CCRect(0.5f, 0.60675f, 0.9f * w, 0.0875f), this,
          0, kWhite);
    const CCRect bar(0.5f, 0.504375f, 0.9f * w, 0.0875f);
    // The backing is a progress bar as well, so it is set to 100 to be drawn whole behind the
    // purple one in the same rectangle.
    MIProgressTimerEx::create("bar_bg_3.png", bar, this, 1)->setPercentage(100);
    m_bar = MIProgressTimerEx::create("bar_purple.png", bar, this, 1);
    // A capacity of 0 gives an empty bar instead of a division by zero. Otherwise 250 of 1000
    // gives 25; the division is in float, so fractions of a percent are kept.
    m_bar->setPercentage(m_capacity == 0 ? 0.0f : static_cast<float>(m_amount) * 100 / static_cast<float>(m_capacity));
    label(safeFormat("%d/%d", m_amount, m_capacity).c_str(), 0.035f, bar, this, 1, kWhite);
    const float b = imageWidthRatio("bg_button_7.png", 0.09625f, this);
    // The buttons sit either side of the middle with the gap between them: with w = 0.5 and b =
    // 0.2 the gap is 0.025 and the centres are 0.3875 and 0.6125.
    const float gap = 0.05f * w;
    button("bg_button_7.png", "reinforce", CCRect(0.5f - gap / 2 - b / 2, 0.397625f, b, 0.09625f), getTouchPriority(), this,
           this, menu_selector(AllianceReinforcementPopupLayer::onReinforce), kWhite);
    button("bg_button_7.png", "back", CCRect(0.5f + gap / 2 + b / 2, 0.397625f, b, 0.09625f), getTouchPriority(), this, this,
           menu_selector(AllianceReinforcementPopupLayer::onBack), kWhite);
    return true;
}

void AllianceReinforcementPopupLayer::onReinforce(CCObject*)
{
    ScreenSeams::showPopup(ScreenNames::kAttackPreparePopupLayer, kGarrisonMarch, m_ally, this);
}

void AllianceReinforcementPopupLayer::onBack(CCObject*)
{
    onCloseButton();
}
