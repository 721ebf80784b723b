/*
 * Shows one troop kind with its costs, stats and a slider, and sends requests to train or dismiss
 * it. The mode chosen in create decides the rules: mode 0 asks for confirmation when food upkeep
 * exceeds production, while mode 1 limits the amount by the room for traps and shows the build
 * time. updateByData sets the slider's range from what the player can afford, and onSliderChanged
 * derives the amount, cost and time texts from its value. Training that waits for the upkeep
 * prompt is kept in m_keptTraining until the answer. Successful replies refresh the screens and
 * close the popup.
 */
#include "screens/city/troops/TroopTrainPopupLayer.h"

#include <climits>
#include <string>

#include "core/CCArray.h"
#include "core/CCString.h"
#include "data/Cost.h"
#include "data/StringResCache.h"
#include "data/troops/Troop.h"
#include "data/troops/TroopData.h"
#include "framework/MI.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/net/MIProtocol.h"
#include "framework/ui/ButtonLabelTTF.h"
#include "framework/ui/CostSprite.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIScale9Sprite.h"
#include "framework/ui/MISlider.h"
#include "framework/ui/MISprite.h"
#include "model/Player.h"
#include "protocol/troops/ProtocolBuildingDeleteTroop.h"
#include "protocol/troops/ProtocolBuildingTrainTroop.h"
#include "screens/city/CityScreenHelpers.h"
#include "screens/common/ErrorCodes.h"

namespace {

constexpr const char* kPanel = "bg_popup_10.png";
constexpr const char* kButton = "bg_button_7.png";
constexpr const char* kBox = "bg_text_4.png";
constexpr const char* kFrame = "frame_quality_0.png";
constexpr float kFont = 0.03724f;
const CCRect kBoxInsets(6, 5, 17, 15);

using CityScreen::textOf;

// Copies the text into a std::string, so the result does not depend on how long the CCString
// lives.
std::string amountText(int64_t value)
{
    return textOf(formatAmount(value));
}

}  // namespace

// The widget list exists from construction on, so the destructor and onSliderChanged can use it
// without a null check, even if show never ran.
TroopTrainPopupLayer::TroopTrainPopupLayer() : m_costWidgets(new CCArray())
{
    m_costWidgets->init();
}

// Gives back the references taken in create and show. Widgets of a popup that was never shown are
// still null, hence the checks. The slider's callback is removed before the release, because
// another holder could keep the slider alive after this object is gone.
TroopTrainPopupLayer::~TroopTrainPopupLayer()
{
    if (m_slider != nullptr) {
        m_slider->removeTargetWithActionForControlEvents(this, cccontrol_selector(TroopTrainPopupLayer::onSliderChanged),
                                                         CCControlEventValueChanged);
        m_slider->release();
    }
    if (m_amountLabel != nullptr) m_amountLabel->release();
    if (m_buildTimeLabel != nullptr) m_buildTimeLabel->release();
    for (MILabelTTF* label : m_statLabels) {
        if (label != nullptr) label->release();
    }
    dropKeptTraining();
    m_costWidgets->release();
    if (m_troop != nullptr) m_troop->release();
}

// Gives null without a troop, so callers must check the result. The troop is retained here and
// released in the destructor, which lets the other methods use it unchecked.
TroopTrainPopupLayer* TroopTrainPopupLayer::create(int mode, Troop* troop)
{
    if (troop == nullptr) return nullptr;
    auto* popup = new TroopTrainPopupLayer();
    popup->setTag(kTag);
    popup->m_mode = mode;
    popup->m_troop = troop;
    troop->retain();
    if (troop->getImage() != nullptr) popup->addImageResource(troop->getImage()->getCString(), false);
    popup->autorelease();
    return popup;
}

// The subtraction is done in 64 bits and may go below 0: with a limit of 100 and 130 traps owned,
// the room is -30.
int64_t TroopTrainPopupLayer::trapRoom(Player* player)
{
    return player->getEffectValue(10, 1) - static_cast<int64_t>(player->getTrapCount());
}

// The scarcest cost decides. With 1000 of a property at 50 each and 10 of an item at 3 each, the
// quotients are 20 and 3, so the result is 3. Type 1 is paid from the player's properties and type
// 2 from items; other types are ignored. A troop without countable costs keeps the starting limit
// of INT32_MAX.
int64_t TroopTrainPopupLayer::affordableAmount(Troop* troop, Player* player, int mode)
{
    int64_t affordable = INT32_MAX;
    CCArray* costs = troop->getCosts();
    for (unsigned int i = 0; costs != nullptr && i < costs->count(); ++i) {
        auto* cost = dynamic_cast<Cost*>(costs->objectAtIndex(i));
        // A cost of nothing bounds nothing (and cannot be divided by).
        if (cost == nullptr || cost->getAmount() == 0) continue;
        int64_t quotient = 0;
        if (cost->getType() == 1) {
            quotient = player->getPropertyValue(cost->getId()) / cost->getAmount();
        } else if (cost->getType() == 2) {
            const int64_t amount = cost->getAmount();
            // An amount past 32 bits could truncate to 0: none of it is affordable.
            quotient = amount > INT32_MAX || amount < INT32_MIN
                           ? 0
                           : player->getItemCount(cost->getId()) / static_cast<int32_t>(amount);
        } else {
            continue;
        }
        if (quotient < affordable) affordable = quotient;
    }
    // Raises 0 to 1, as the slider's minimum is 1. One unit can then be requested even when it
    // cannot be paid for, and the reply reports the shortage. The trap room is applied afterwards,
    // so in mode 1 the result can still be 0 or less.
    if (affordable == 0) affordable = 1;
    if (mode == 1) {
        const int64_t room = trapRoom(player);
        if (affordable > room) affordable = room;
    }
    return affordable;
}

bool TroopTrainPopupLayer::show(int argument)
{
    if (!BrennmarPopupLayer::show(argument)) return false;
    using namespace CityScreen;
    const float p = imageWidthRatio(kPanel, 0.8f, this);
    const float b = imageWidthRatio(kButton, 0.1f, this);
    const float f = imageWidthRatio(kFrame, 0.16f, this);
    // x0 and x1 are the edges of the 0.9 p wide content. The left box of width r and the right box
    // of width l share 0.89 p, which leaves 0.01 p between them. With p = 0.8 the left box runs
    // from 0.14 to about 0.603 and the right one from about 0.611 to 0.86.
    const float x0 = 0.5f - 0.45f * p;
    const float x1 = 0.5f + 0.45f * p;
    const float r = 0.65f * 0.89f * p;
    const float l = 0.35f * 0.89f * p;
    const float s = 0.6f * r;
    const float g = 0.05f * r;
    // Frame, gap and slider form a group of width k, and m is the margin that centres it in the
    // left box. The texts and the two buttons below line up with the same group.
    const float m = (r - f - g - s) / 2;
    const float k = s + f + g;

    addTitle(textOf(m_troop->getName()), 0.715f);
    addCloseAndHelpButtons(p, 0.715f);
    MISprite::create(kPanel, CCRect(0.5f, 0.4575f, p, 0.8f), this, 1);
    label(getString("cost"), 0.04f, CCRect(0.5f, 0.7695f, 0.9f * p, 0.08f), this, 0, kBrown);
    MIScale9Sprite::create(kBox, CCRect(0.5f, 0.6444f, 0.9f * p, 0.1702f), kBoxInsets, this, 1);
    CCArray* costs = m_troop->getCosts();
    for (unsigned int i = 0; costs != nullptr && i < costs->count(); ++i) {
        auto* cost = dynamic_cast<Cost*>(costs->objectAtIndex(i));
        if (cost == nullptr) continue;
        // Two costs go in each row: index 0 is left and 1 right at 0.6824, index 2 is left again
        // one row lower at 0.6064.
        const float x = (i % 2 == 0) ? x0 + 0.25f * p : x0 + 0.65f * p;
        const float y = 0.6824f - 0.076f * static_cast<float>(i / 2);
        CostSprite* widget =
            CostSprite::create(cost->getId(), 0, 0, 2, CCRect(x, y, 0.4f * p, 0.076f), getTouchPriority(), this);
        if (widget == nullptr) continue;
        widget->setTextColor(kBrown);
        // onSliderChanged pairs this list with the troop's costs by index, so the widgets must be
        // added in the order of the costs.
        m_costWidgets->addObject(widget);
    }

    MIScale9Sprite::create(kBox, CCRect(x0 + r / 2, 0.3244f, r, 0.4378f), kBoxInsets, this, 1);
    const CCRect imageRect(x0 + m + f / 2, 0.4542f, f, 0.16f);
    MISprite::create(textOf(m_troop->getImage()), imageRect, this, 1);
    MISprite::create(kFrame, imageRect, this, 1);
    const float sliderLeft = x0 + m + f + g;
    m_slider = MISlider::create("bar_bg_3.png", "bar_green.png", "bar_thumb_0.png",
                                CCRect(sliderLeft + s / 2, 0.3998f, s, 0.0512f), getTouchPriority(), this);
    if (m_slider != nullptr) {
        // The member is a plain pointer, so it takes its own reference, as the labels below do.
        // The destructor releases them.
        m_slider->retain();
        m_slider->addTargetWithActionForControlEvents(this, cccontrol_selector(TroopTrainPopupLayer::onSliderChanged),
                                                      CCControlEventValueChanged);
    }
    m_amountLabel = label(keyValue("troop_build_num", "0").c_str(), kFont,
                          CCRect(sliderLeft + k / 2, 0.481f, k, 0.0532f), this, 0, kBrown);
    if (m_amountLabel != nullptr) m_amountLabel->retain();
    label(keyValue("strong_vs", Troop::getTypeListText(m_troop->getStrongTypes())).c_str(), kFont,
          CCRect(x0 + r / 2, 0.3476f, k, 0.0532f), this, 0, ccColor3B{89, 122, 32});
    label(keyValue("weak_vs", Troop::getTypeListText(m_troop->getWeakTypes())).c_str(), kFont,
          CCRect(x0 + r / 2, 0.2944f, k, 0.0532f), this, 0, kShort);
    m_buildTimeLabel = label(keyValue("defence_build_time", "00:00:00").c_str(), kFont,
                             CCRect(x0 + r / 2, 0.2412f, k, 0.0532f), this, 0, kBrown);
    if (m_buildTimeLabel != nullptr) {
        m_buildTimeLabel->retain();
        // Only the visibility depends on the mode; onSliderChanged keeps the text up to date in
        // both.
        m_buildTimeLabel->setVisible(m_mode == 1);
    }
    ButtonLabelTTF* train =
        ButtonLabelTTF::create(kButton, kButton, getString("troop_build"),
                               CCRect(x0 + r / 2 - k / 2 + b / 2, 0.1646f, b, 0.1f), getTouchPriority(), this, this,
                               menu_selector(TroopTrainPopupLayer::onTrainClicked));
    train->setTextColor(kWhite);
    ButtonLabelTTF* dismiss =
        ButtonLabelTTF::create(kButton, kButton, getString("troop_demolish"),
                               CCRect(x0 + r / 2 + k / 2 - b / 2, 0.1646f, b, 0.1f), getTouchPriority(), this, this,
                               menu_selector(TroopTrainPopupLayer::onDismissClicked));
    dismiss->setTextColor(kGold);

    MIScale9Sprite::create(kBox, CCRect(x1 - l / 2, 0.3244f, l, 0.4378f), kBoxInsets, this, 1);
    // One height per line of the stats array in updateByData, in the same order. Another stat
    // needs the label array, this table and both loops extended together.
    const float statY[7] = {0.5076f, 0.4544f, 0.4012f, 0.3480f, 0.2948f, 0.2416f, 0.1884f};
    for (int i = 0; i < 7; ++i) {
        m_statLabels[i] = label("", kFont, CCRect(x1 - l / 2, statY[i], 0.9f * l, 0.0532f), this, 0, kBrown);
        if (m_statLabels[i] != nullptr) m_statLabels[i]->retain();
    }
    // Comes after all widgets exist, because it fills the stat labels and gives the slider its
    // first range and value.
    updateByData();
    return true;
}

// Also called to refresh an open popup, so it renews the stats and the slider's limits but tries
// to keep the chosen amount. Before show has made the slider there is nothing to fill, and it
// returns early.
void TroopTrainPopupLayer::updateByData()
{
    BrennmarPopupLayer::updateByData();
    Player* player = Player::sharedPlayer();
    if (m_slider == nullptr) return;
    // Bonuses come in tenths of a percent: a value of 200 with a bonus of 125 ends in 200(+12.5%).
    // Dividing by 10.0 and not 10 keeps the decimal.
    const auto bonusText = [](const char* key, int32_t value, int32_t bonus) {
        return safeFormat("%s:%d(+%.1f%%)", getString(key), value, bonus / 10.0);
    };
    const std::string stats[7] = {
        bonusText("attack", m_troop->getAttack(), m_troop->getAttackBonus(*player)),
        bonusText("defence", m_troop->getDefence(), m_troop->getDefenceBonus(*player)),
        bonusText("health", m_troop->getHealth(), m_troop->getHealthBonus(*player)),
        bonusText("speed", m_troop->getSpeed(), m_troop->getSpeedBonus(*player)),
        bonusText("load", m_troop->getLoad(), m_troop->getLoadBonus(*player)),
        safeFormat("%s:%d", getString("combat_power"), m_troop->getScore()),
        safeFormat("%s:%d", getString("upkeep"), m_troop->getUpkeep())};
    for (int i = 0; i < 7; ++i) CityScreen::setText(m_statLabels[i], stats[i]);

    const auto affordable = static_cast<float>(affordableAmount(m_troop, player, m_mode));
    // Read before the limits change, since a new range could move the slider and lose the player's
    // choice.
    const float current = m_slider->getValue();
    m_slider->setMinimumValue(1);
    m_slider->setMinimumAllowedValue(1);
    m_slider->setMaximumValue(affordable);
    m_slider->setMaximumAllowedValue(affordable);
    // A slider still at 0, as on first opening, starts at 1.
    m_slider->setValue(current != 0 ? current : 1);
}

// The fraction of the slider's value is cut off, as in chosenAmount, so the texts match the amount
// that would be sent. The label shows the amount against the present maximum.
void TroopTrainPopupLayer::onSliderChanged(CCObject*, unsigned int)
{
    if (m_slider == nullptr) return;
    const auto amount = static_cast<int64_t>(m_slider->getValue());
    const auto allowed = static_cast<int64_t>(m_slider->getMaximumAllowedValue());
    CityScreen::setText(m_amountLabel, safeFormat("%s:%s/%s", getString("troop_build_num"), amountText(amount).c_str(),
                                                  amountText(allowed).c_str()));
    CCArray* costs = m_troop->getCosts();
    // Stops at the shorter of the two lists. Each widget shows the price of the whole batch: 12
    // troops at 50 each require 600.
    for (unsigned int i = 0; i < m_costWidgets->count() && costs != nullptr && i < costs->count(); ++i) {
        auto* cost = dynamic_cast<Cost*>(costs->objectAtIndex(i));
        auto* widget = dynamic_cast<CostSprite*>(m_costWidgets->objectAtIndex(i));
        if (cost != nullptr && widget != nullptr) widget->setRequired(cost->getAmount() * amount);
    }
    // A duration of 30 per unit gives 360 for 12. For troops of trap type the player's
    // getTrapBuildDuration then adjusts the total, not the single unit.
    int64_t duration = m_troop->getDuration() * amount;
    Player* player = Player::sharedPlayer();
    if (m_troop->getType() == ProtocolBuildingTrainTroop::kTrapType)
        duration = player->getTrapBuildDuration(duration);
    CityScreen::setText(m_buildTimeLabel, CityScreen::keyValue("defence_build_time", CityScreen::clockText(duration)));
}

// Gives 0 while there is no slider, which is the case before show.
int32_t TroopTrainPopupLayer::chosenAmount() const
{
    return m_slider != nullptr ? static_cast<int32_t>(m_slider->getValue()) : 0;
}

// The upkeep check applies to mode 0 only and compares the player's figures without the chosen
// amount. Upkeep equal to production passes: 500 against 500 is sent at once, 501 asks first.
void TroopTrainPopupLayer::onTrainClicked(CCObject*)
{
    Player* player = Player::sharedPlayer();
    // What the slider shows goes, also at a full defence centre: the refusal says it is full.
    const int32_t amount = chosenAmount();
    if (m_mode == 0 && player->getFoodUpkeep(1) > static_cast<int64_t>(player->getFoodWorkerProduction())) {
        // Releases training kept from an earlier prompt, which would leak if the pointer were
        // simply overwritten.
        dropKeptTraining();
        m_keptTraining = new TroopData();
        m_keptTraining->setTroop(m_troop);
        // The amount is stored at the moment of the click, so a later change of the slider does
        // not alter what the player confirms.
        m_keptTraining->setCount(amount);
        CityScreen::confirm("upkeep_exceed_prompt", kUpkeepPromptTag, m_keptTraining);
        return;
    }
    sendTraining(m_troop->getId(), amount);
}

void TroopTrainPopupLayer::onDismissClicked(CCObject*)
{
    CityScreen::confirm("troop_demolish_prompt", kDismissPromptTag);
}

void TroopTrainPopupLayer::sendTraining(int32_t troopId, int32_t amount)
{
    CityScreen::send(new ProtocolBuildingTrainTroop(troopId, amount));
}

// Serves the destructor, a new prompt and an answered one. Setting the pointer to null makes a
// repeated call do nothing.
void TroopTrainPopupLayer::dropKeptTraining()
{
    if (m_keptTraining != nullptr) m_keptTraining->release();
    m_keptTraining = nullptr;
}

// The base class gets the answer first. Both prompts raised through confirm are consumed here
// whichever button was pressed.
bool TroopTrainPopupLayer::handleMessageResult(int buttonTag, int messageTag, CCObject* userData)
{
    if (BrennmarPopupLayer::handleMessageResult(buttonTag, messageTag, userData)) return true;
    if (messageTag == kUpkeepPromptTag) {
        // Sends what was kept at the click, not the slider's present value, and must do so before
        // the kept training is dropped below. Any button but OK just drops it.
        if (buttonTag == CityScreen::kOk && m_keptTraining != nullptr && m_keptTraining->getTroop() != nullptr)
            sendTraining(m_keptTraining->getTroop()->getId(), m_keptTraining->getCount());
        dropKeptTraining();
        return true;
    }
    if (messageTag == kDismissPromptTag) {
        // The request carries only the troop's id; the slider's amount plays no part in it.
        if (buttonTag == CityScreen::kOk) CityScreen::send(new ProtocolBuildingDeleteTroop(m_troop->getId()));
        return true;
    }
    return false;
}

// Names MILayer's handler directly, so an override in BrennmarPopupLayer would not run. Replies to
// training and dismissal are consumed here whether they succeeded or not; other replies are passed
// on with false.
bool TroopTrainPopupLayer::handleNetworkResult(MIProtocol* protocol)
{
    if (MILayer::handleNetworkResult(protocol)) return true;
    if (protocol->getCode() == ProtocolBuildingTrainTroop::kCode) {
        if (protocol->getResult() == 0) {
            MI::sharedMI()->playEffect("start_train_troop.mp3", false);
            CityScreen::refreshAll();
            // Mode 1 gets the sound and the refresh but no toast.
            if (m_mode == 0) CityScreen::toast("troop_build_success");
            onCloseButton();
            return true;
        }
        // A refused training leaves the popup open, so the player can change the amount and try
        // again. Errors without a case are consumed without a message.
        switch (protocol->getErrorCode()) {
            case ErrorCode::kRefused:
                // handleMessageResult in this class has no branch for this tag, so an answer the
                // base class does not take comes back as false.
                MI::sharedMI()->showMessageBox(getString("troop_is_locked"), 1, 0, nullptr, kLockedPromptTag);
                break;
            case ErrorCode::kNotEnough:
                // The one refusal that also refreshes the screens; the wording then depends on the
                // mode.
                CityScreen::refreshAll();
                CityScreen::toast(m_mode == 0 ? "train_not_enough_resource" : "defence_build_not_enough_resource");
                break;
            case ErrorCode::kAlreadyUnderway:
                CityScreen::toast("other_trap_is_building");
                break;
            case ErrorCode::kLimitReached:
                CityScreen::toast("trap_exceed_limitation");
                break;
            default: break;
        }
        return true;
    }
    // A successful dismissal refreshes and closes the popup; a failed one leaves it open without a
    // message.
    if (protocol->getCode() == ProtocolBuildingDeleteTroop::kCode) {
        if (protocol->getResult() == 0) {
            CityScreen::refreshAll();
            onCloseButton();
        }
        return true;
    }
    return false;
}
