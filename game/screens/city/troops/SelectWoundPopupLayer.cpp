/*
 * Lets the player set the amount of one hospital entry with a slider, showing the resulting cost
 * while it moves. The popup works on the list and the entry handed to create, not on copies. Each
 * slider change recomputes the label and the three costs but leaves the entry alone; only
 * onOkClicked stores the amount and refreshes the screens. Closing the popup in another way
 * therefore keeps the earlier choice.
 */
#include "screens/city/troops/SelectWoundPopupLayer.h"

#include "core/CCArray.h"
#include "core/CCString.h"
#include "data/StringResCache.h"
#include "data/troops/Troop.h"
#include "data/troops/TroopCache.h"
#include "data/troops/TroopData.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/ui/ButtonLabelTTF.h"
#include "framework/ui/CostSprite.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIScale9Sprite.h"
#include "framework/ui/MISlider.h"
#include "framework/ui/MISprite.h"
#include "model/Player.h"
#include "protocol/troops/HospitalParam.h"
#include "screens/city/CityScreenHelpers.h"
#include "screens/city/troops/HospitalHealCost.h"

namespace {

constexpr const char* kButton = "bg_button_7.png";
constexpr const char* kFrame = "frame_quality_0.png";
constexpr float kFont = 0.037125f;

using CityScreen::textOf;

}  // namespace

SelectWoundPopupLayer::SelectWoundPopupLayer() = default;

// The slider may outlive this popup if something else still holds it, so its callback is removed
// first; otherwise it could call a destroyed target.
SelectWoundPopupLayer::~SelectWoundPopupLayer()
{
    // Made only by a shown popup.
    if (m_slider != nullptr) {
        m_slider->removeTargetWithActionForControlEvents(
            this, cccontrol_selector(SelectWoundPopupLayer::onSliderChanged), CCControlEventValueChanged);
    }
}

// Both arguments are kept for the popup's lifetime. The entry should be one from the list, since
// the cost is computed for the list with this entry's amount replaced. The popup is autoreleased.
SelectWoundPopupLayer* SelectWoundPopupLayer::create(CCArray* entries, HospitalParam* entry)
{
    auto* popup = new SelectWoundPopupLayer();
    popup->setAnimationStyle(kScalePop);
    popup->m_entries = entries;
    popup->m_entry = entry;
    popup->autorelease();
    return popup;
}

// Asks the player each time, so the label follows the current count. It needs the player to have a
// record for the entry's troop.
int32_t SelectWoundPopupLayer::woundedCount() const
{
    return Player::sharedPlayer()->getTroopData(m_entry->getTroop()->getId())->getWoundedCount();
}

bool SelectWoundPopupLayer::show(int argument)
{
    if (!BrennmarPopupLayer::show(argument)) return false;
    using namespace CityScreen;
    // a is the width of the panel, q that of its content and x0 the content's left edge; f and d
    // are the frame and button widths. With a = 0.5, q is 0.45 and x0 is 0.275.
    const float a = 0.55f * getAspectScale();
    const float q = 0.9f * a;
    const float x0 = 0.5f - q / 2;
    const float f = imageWidthRatio(kFrame, 0.165f, this);
    const float d = imageWidthRatio(kButton, 0.096f, this);
    Troop* troop = m_entry->getTroop();

    MIScale9Sprite::create("bg_popup_2.png", CCRect(0.5f, 0.5f, a, 0.6f), CCRect(6, 6, 16, 19), this, 1);
    addCloseButton(a, 0.6f);
    MISprite::create("title_text_bg_1.png",
                     CCRect(0.5f, 0.7235f, imageWidthRatio("title_text_bg_1.png", 0.072f, this), 0.072f), this, 1);
    label(textOf(troop->getName()), 0.036f, CCRect(0.5f, 0.7235f, 1, 0.072f), this, 1, kGold);
    const CCRect imageRect(x0 + f / 2, 0.587f, f, 0.165f);
    MISprite::create(textOf(troop->getImage()), imageRect, this, 1);
    MISprite::create(kFrame, imageRect, this, 1);
    const float left = x0 + f + 0.03f * a;
    m_amountLabel = label("", kFont, CCRect(left + q / 2, 0.62825f, q, 0.07425f), this, 0, kWhite);
    // The slider gets what the frame and a gap of 0.03 a leave of the content. With a = 0.5 and f
    // = 0.1, left is 0.39 and width 0.335, so it ends at 0.725, the content's right edge.
    const float width = q - 0.03f * a - f;
    m_slider = MISlider::create("bar_bg_3.png", "bar_green.png", "bar_thumb_0.png",
                                CCRect(left + width / 2, 0.54575f, width, 0.0495f), getTouchPriority(), this);
    // Attached before the first value is set, because onSliderChanged is the one place that fills
    // the amount label and the costs.
    m_slider->addTargetWithActionForControlEvents(this, cccontrol_selector(SelectWoundPopupLayer::onSliderChanged),
                                                  CCControlEventValueChanged);
    label(getString("heal_cost"), kFont, CCRect(x0 + q / 4, 0.4514f, q, 0.07425f), this, 1, kWhite);
    const auto cost = [&](int32_t property, float x, float y) {
        CostSprite* widget = CostSprite::create(property, 0, 1, 1, CCRect(x, y, q / 2, 0.0702f), getTouchPriority(), this);
        widget->setTextColor(kWhite);
        return widget;
    };
    m_food = cost(800001, x0 + 3 * q / 4, 0.4514f);
    m_ore = cost(800003, x0 + q / 4, 0.3812f);
    m_silver = cost(800002, x0 + 3 * q / 4, 0.3812f);
    ButtonLabelTTF* max = ButtonLabelTTF::create(kButton, kButton, getString("max"), CCRect(0.5f - 0.75f * d, 0.2801f, d, 0.096f),
                                                 getTouchPriority(), this, this, menu_selector(SelectWoundPopupLayer::onMaxClicked));
    max->setTextColor(kWhite);
    ButtonLabelTTF* ok = ButtonLabelTTF::create(kButton, kButton, getString("ok"), CCRect(0.5f + 0.75f * d, 0.2801f, d, 0.096f),
                                                getTouchPriority(), this, this, menu_selector(SelectWoundPopupLayer::onOkClicked));
    ok->setTextColor(kWhite);
    // Set only now because onSliderChanged writes to the label and cost widgets without null
    // checks. The maximum precedes the value, so that a stored amount, such as 30 of 40 wounded,
    // already fits the range.
    m_slider->setMaximumValue(static_cast<float>(woundedCount()));
    m_slider->setMaximumAllowedValue(m_slider->getMaximumValue());
    m_slider->setValue(static_cast<float>(m_entry->getAmount()));
    updateByData();
    return true;
}

// The slider works in fractions and the cast cuts them off: 12.7 counts as 12. The label, the cost
// and onOkClicked all convert the same way, so the amount shown is the amount stored.
void SelectWoundPopupLayer::onSliderChanged(CCObject*, unsigned int)
{
    const auto amount = static_cast<int64_t>(m_slider->getValue());
    CCString* chosen = formatAmount(amount);
    CCString* wounded = formatAmount(woundedCount());
    CityScreen::setText(m_amountLabel, safeFormat("%s:%s/%s", getString("heal_num"), textOf(chosen), textOf(wounded)));
    // The trial amount is passed beside the entry instead of being written into it, so that moving
    // the slider commits nothing.
    const HospitalHealCost cost = HospitalHealCost::of(m_entries, TroopCache::sharedTroopCache()->getHealCostRatio(),
                                                       m_entry, static_cast<int32_t>(m_slider->getValue()));
    m_food->setRequired(cost.food);
    m_ore->setRequired(cost.ore);
    m_silver->setRequired(cost.silver);
}

// Only moves the slider to the wounded count read in show; the entry still waits for OK.
void SelectWoundPopupLayer::onMaxClicked(CCObject*)
{
    m_slider->setValue(m_slider->getMaximumValue());
}

// The amount is written before the refresh, so that the hospital popup prices the new choice. An
// amount of 0 is allowed and takes the kind out of the next heal request.
void SelectWoundPopupLayer::onOkClicked(CCObject*)
{
    m_entry->setAmount(static_cast<int32_t>(m_slider->getValue()));
    CityScreen::refreshAll();
    onCloseButton();
}
