/*
 * Lets the player pick a number of idle workers with a slider and sends the assignment or a reset
 * to the server. A table describes the four kinds of worker, so the rows, the limits and the
 * projected production all run through the same code. Moving the slider only changes what is
 * displayed; the stored counts are left as they were. The server's answer then closes the popup,
 * or sets the slider back and tells the player why. A paid reset goes through a message box first,
 * and its answer comes back to handleMessageResult().
 */
#include "screens/city/buildings/MyCityWorkerPopupLayer.h"

#include <algorithm>
#include <climits>

#include "core/CCString.h"
#include "data/StringResCache.h"
#include "data/city/BuildingCache.h"
#include "framework/MI.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/net/MIProtocol.h"
#include "framework/ui/ButtonLabelTTF.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIScale9Sprite.h"
#include "framework/ui/MISlider.h"
#include "framework/ui/MISprite.h"
#include "model/Player.h"
#include "protocol/city/ProtocolBuildingAssignWorker.h"
#include "protocol/city/ProtocolBuildingResetWorker.h"
#include "screens/city/CityScreenHelpers.h"
#include "screens/common/ErrorCodes.h"
#include "screens/main/BrennmarMainLayer.h"

namespace {

constexpr const char* kPanel = "bg_popup_10.png";
constexpr const char* kButton = "bg_button_7.png";
constexpr float kFont = 0.04f;

// One kind of worker, named by the building that employs it.
struct WorkerKind
{
    // Compared with the popup's m_buildingId to find the row that the slider acts on.
    int32_t buildingId;
    const char* textKey;
    const char* icon;
    const char* resourceIcon;
    // Member pointers let one function serve all four kinds. This one points to a non-const
    // method, so callers need a non-const Player even just to read the limit.
    int64_t (Player::*maximum)();
    int32_t (Player::*count)() const;
    // Used only for the short projection in refreshRow(), not to carry out an assignment.
    void (Player::*setCount)(int32_t);
    int32_t (Player::*production)() const;
};

// In the order of the popup's rows.
const WorkerKind kKinds[4] = {
    {4, "farmer", "tag_farmer.png", "tag_food.png", &Player::getFarmerMax, &Player::getFarmerCount,
     &Player::setFarmerCount, &Player::getFoodWorkerProduction},
    {1, "miner", "tag_miner.png", "tag_ore.png", &Player::getMinerMax, &Player::getMinerCount, &Player::setMinerCount,
     &Player::getOreWorkerProduction},
    {3, "merchant", "tag_merchant.png", "tag_silver.png", &Player::getMerchantMax, &Player::getMerchantCount,
     &Player::setMerchantCount, &Player::getSilverWorkerProduction},
    {9, "officer", "tag_officer.png", "tag_militia.png", &Player::getOfficerMax, &Player::getOfficerCount,
     &Player::setOfficerCount, &Player::getMilitiaWorkerProduction},
};

// Gives -1 for a building that employs nobody. Callers rely on that: show() leaves the title
// empty, assignableWorkers() returns 0 and refreshRow() does nothing.
int rowOf(int32_t buildingId)
{
    for (int row = 0; row < 4; ++row) {
        if (kKinds[row].buildingId == buildingId) return row;
    }
    return -1;
}

using CityScreen::textOf;

}  // namespace

MyCityWorkerPopupLayer::MyCityWorkerPopupLayer() = default;

// Undoes the registration made in show(), with the same target, selector and event. Without it, a
// slider still held elsewhere would keep a callback into a destroyed popup. The slider is null if
// show() never got as far as creating it.
MyCityWorkerPopupLayer::~MyCityWorkerPopupLayer()
{
    if (m_slider != nullptr) {
        m_slider->removeTargetWithActionForControlEvents(
            this, cccontrol_selector(MyCityWorkerPopupLayer::onSliderValueChanged),
            CCControlEventValueChanged);
    }
}

MyCityWorkerPopupLayer* MyCityWorkerPopupLayer::create(int32_t buildingId)
{
    auto* popup = new MyCityWorkerPopupLayer();
    popup->setTag(kTag);
    popup->m_buildingId = buildingId;
    popup->autorelease();
    return popup;
}

// Whole steps come from integer division, and one is added for the step in progress. With 5000 ms
// left, a factor of 2000 and a cost of 10, that is 2 + 1 = 3 steps and a price of 30.
int64_t MyCityWorkerPopupLayer::resetPrice(int64_t remainingMillis, int64_t costPerStep, int64_t factor)
{
    // A factor of 0 in the data would divide by zero.
    const int64_t steps = factor != 0 ? remainingMillis / factor + 1 : 1;
    return costPerStep * steps;
}

// With a maximum of 50, 40 at work and 25 idle, the room of 10 decides; with only 6 idle, the
// answer is 6.
int64_t MyCityWorkerPopupLayer::assignableWorkers(Player* player, int32_t buildingId)
{
    const int row = rowOf(buildingId);
    if (row < 0) return 0;
    const WorkerKind& kind = kKinds[row];
    const int64_t room = (player->*kind.maximum)() - (player->*kind.count)();
    return std::min<int64_t>(room, player->getIdleWorkerCount());
}

bool MyCityWorkerPopupLayer::show(int argument)
{
    if (!BrennmarPopupLayer::show(argument)) return false;
    using namespace CityScreen;
    const float w = imageWidthRatio(kPanel, 0.8f, this);
    // The content keeps a margin of 5% of the panel width on either side; left and right are its
    // edges.
    const float inner = 0.9f * w;
    const float left = 0.5f - inner / 2;
    const float right = 0.5f + inner / 2;
    const float wb = imageWidthRatio(kButton, 0.1f, this);
    const float wi = imageWidthRatio("tag_food.png", 0.08f, this);
    const int row = rowOf(m_buildingId);

    addTitle(row >= 0 ? getString(kKinds[row].textKey) : "", 0.715f);
    addCloseAndHelpButtons(w, 0.715f);
    MISprite::create(kPanel, CCRect(0.5f, 0.4575f, w, 0.8f), this, 1);
    ButtonLabelTTF* reset = ButtonLabelTTF::create(kButton, kButton, getString("reset"),
                                                   CCRect(right - wb / 2, 0.7595f, wb, 0.1f), getTouchPriority(), this,
                                                   this, menu_selector(MyCityWorkerPopupLayer::onResetClicked));
    reset->setTextColor(kWhite);
    // Right-aligned, ending at the reset button.
    m_cooldownLabel = label("", kFont, CCRect(right - wb - inner / 2, 0.7595f, inner, 0.08f), this, 2, kBrown);
    MISprite::create("tag_worker.png", CCRect(left + wi / 2, 0.7595f, wi, 0.08f), this, 1);
    // The box is centred half its width past the icon, so the left-aligned text starts right at
    // the icon's edge.
    m_availableLabel = label("", kFont, CCRect(left + wi + inner / 2, 0.7595f, inner, 0.08f), this, 0, kBrown);
    MIScale9Sprite::create("bg_text_4.png", CCRect(0.5f, 0.4495f, inner, 0.472f), CCRect(6, 5, 17, 15), this, 1);
    // Rows lie 0.104 apart from the top down, in the order of kKinds; the index i ties labels,
    // icons and table together. Icons 0.08 high leave a gap of 0.024 between rows.
    const float rowY[4] = {0.59782f, 0.49382f, 0.38982f, 0.28582f};
    // x1 centres the worker icons in the left half of the box, x2 the resource icons in the right
    // half.
    const float x1 = left + 0.01f * inner + wi / 2;
    const float x2 = 0.5f + 0.01f * inner + wi / 2;
    for (int i = 0; i < 4; ++i) {
        MISprite::create(kKinds[i].icon, CCRect(x1, rowY[i], wi, 0.08f), this, 1);
        m_countLabels[i] = label("", kFont, CCRect(x1 + wi / 2 + inner / 2, rowY[i], inner, 0.08f), this, 0, kBrown);
        MISprite::create(kKinds[i].resourceIcon, CCRect(x2, rowY[i], wi, 0.08f), this, 1);
        m_productionLabels[i] =
            label("", kFont, CCRect(x2 + wi / 2 + inner / 2, rowY[i], inner, 0.08f), this, 0, kBrown);
    }
    // Centre 0.225 and width 0.45 of the inner width put the slider's left end on the content
    // edge; the label after it starts 0.03 of the panel width past its right end.
    m_slider = MISlider::create("bar_bg_3.png", "bar_green.png", "bar_thumb_0.png",
                                CCRect(left + 0.225f * inner, 0.1395f, 0.45f * inner, 0.05f), getTouchPriority(), this);
    if (m_slider != nullptr) {
        m_slider->addTargetWithActionForControlEvents(
            this, cccontrol_selector(MyCityWorkerPopupLayer::onSliderValueChanged), CCControlEventValueChanged);
    }
    m_addLabel = label("", kFont, CCRect(left + 0.45f * inner + 0.03f * w + inner / 2, 0.1395f, inner, 0.08f), this, 0,
                       kBrown);
    ButtonLabelTTF* ok = ButtonLabelTTF::create(kButton, kButton, getString("ok"), CCRect(right - wb / 2, 0.1395f, wb, 0.1f),
                                                getTouchPriority(), this, this,
                                                menu_selector(MyCityWorkerPopupLayer::onOkClicked));
    ok->setTextColor(kWhite);
    // Comes after every label exists, because a value change can lead to onSliderValueChanged(),
    // which writes to them. It also comes before updateByData(), whose rows include the slider's
    // amount.
    limitSlider();
    updateByData();
    return true;
}

// The slider works in floats; the cast drops the fraction, so 4.9 counts as 4 workers. Display and
// request both use this method and therefore agree on the number.
int32_t MyCityWorkerPopupLayer::sliderAmount() const
{
    return m_slider != nullptr ? static_cast<int32_t>(m_slider->getValue()) : 0;
}

// Run on opening and after certain server answers, but not from updateByData(): it puts the slider
// back to 0, and an ordinary data refresh would otherwise throw away the player's choice.
void MyCityWorkerPopupLayer::limitSlider()
{
    if (m_slider == nullptr) return;
    const auto allowed = static_cast<float>(assignableWorkers(Player::sharedPlayer(), m_buildingId));
    // The scale is at least 1 long, so it does not shrink to nothing when no worker can be added.
    // The real limit goes into the allowed value: with 0 assignable, the scale is 1 and the
    // allowed value 0.
    m_slider->setMaximumValue(std::max(1.0f, allowed));
    m_slider->setMaximumAllowedValue(allowed);
    m_slider->setValue(0);
}

void MyCityWorkerPopupLayer::refreshRow(int row)
{
    Player* player = Player::sharedPlayer();
    if (row < 0 || row >= 4) return;
    const WorkerKind& kind = kKinds[row];
    const int32_t stored = (player->*kind.count)();
    // Only the row of this popup's building is projected: 20 stored and 5 on the slider show as
    // 25, while the other three rows show their stored counts.
    const int32_t count = kind.buildingId == m_buildingId ? stored + sliderAmount() : stored;
    // The model's own rule gives the production of the projected count; the stored count is put
    // back at once.
    (player->*kind.setCount)(count);
    // Has to be read between the two setCount calls, since the getter takes no count and works
    // from the one in the player.
    const int32_t production = (player->*kind.production)();
    (player->*kind.setCount)(stored);
    CityScreen::setText(m_countLabels[row], safeFormat("%s:%d/%d", getString(kind.textKey), count,
                                                       static_cast<int>((player->*kind.maximum)())));
    CityScreen::setText(m_productionLabels[row],
                        safeFormat("%s:+%s/h", getString("production"), textOf(formatAmount(production))));
}

void MyCityWorkerPopupLayer::refreshChoice()
{
    Player* player = Player::sharedPlayer();
    const int32_t amount = sliderAmount();
    CityScreen::setText(m_addLabel, safeFormat("%s:%d", getString("add"), amount));
    const int32_t idle = player->getIdleWorkerCount();
    // Shows who would be left over: 12 idle workers with 5 on the slider read as 7.
    CityScreen::setText(m_availableLabel, safeFormat("%s:%d", getString("available_worker"), idle - amount));
}

void MyCityWorkerPopupLayer::refreshCooldown()
{
    Player* player = Player::sharedPlayer();
    if (m_cooldownLabel == nullptr) return;
    const int64_t remaining = player->getWorkerResetRemainingTime();
    // Hidden once the time has run out, so the old clock text left in the label is not seen.
    m_cooldownLabel->setVisible(remaining > 0);
    if (remaining > 0) CityScreen::setText(m_cooldownLabel, CityScreen::keyValue("cooldown", CityScreen::clockText(remaining)));
}

void MyCityWorkerPopupLayer::onSliderValueChanged(CCObject*, unsigned int)
{
    // The slider affects just this one row, so the other three need no redraw while it is dragged.
    refreshRow(rowOf(m_buildingId));
    refreshChoice();
}

void MyCityWorkerPopupLayer::updateByData()
{
    BrennmarPopupLayer::updateByData();
    refreshCooldown();
    for (int row = 0; row < 4; ++row) refreshRow(row);
    refreshChoice();
}

// Only the cool-down runs with the clock; counts and production wait for updateByData().
void MyCityWorkerPopupLayer::updateBySecond()
{
    BrennmarPopupLayer::updateBySecond();
    refreshCooldown();
}

void MyCityWorkerPopupLayer::showLayerFeatureTip()
{
    CityScreen::showFeatureTip(getTag(), m_buildingId);
}

void MyCityWorkerPopupLayer::onResetClicked(CCObject*)
{
    Player* player = Player::sharedPlayer();
    // With nobody assigned in any of the four kinds there is nothing to reset, so neither a
    // request nor a prompt goes out.
    if (player->getFarmerCount() < 1 && player->getMerchantCount() < 1 && player->getMinerCount() < 1 &&
        player->getOfficerCount() < 1)
        return;
    const int64_t remaining = player->getWorkerResetRemainingTime();
    if (remaining <= 0) {
        // True is sent only when the cool-down has passed; the paid way, confirmed in
        // handleMessageResult(), sends false.
        CityScreen::send(new ProtocolBuildingResetWorker(true));
        return;
    }
    BuildingCache* buildings = BuildingCache::sharedBuildingCache();
    // The prompt prints an int: a larger price would wrap into a wrong, even negative, amount.
    const int64_t price = std::min<int64_t>(
        INT_MAX, resetPrice(remaining, buildings->getWorkerResetCost(), buildings->getWorkerResetCostFactor()));
    const std::string prompt = safeFormat(getString("worker_reset_prompt"), static_cast<int>(price));
    // Nothing is sent yet. The tag lets handleMessageResult() recognise the answer to this prompt.
    MI::sharedMI()->showMessageBox(prompt.c_str(), 1, 0, nullptr, kResetPromptTag);
}

void MyCityWorkerPopupLayer::onOkClicked(CCObject*)
{
    const int32_t amount = sliderAmount();
    // A request for no workers would be pointless, so OK does nothing while the slider is at 0.
    if (amount < 1) return;
    CityScreen::send(new ProtocolBuildingAssignWorker(m_buildingId, amount));
}

// The base class gets the first look. Any button of the reset prompt counts as handled, but only
// OK sends the request; another one just drops it.
bool MyCityWorkerPopupLayer::handleMessageResult(int buttonTag, int messageTag, CCObject* userData)
{
    if (BrennmarPopupLayer::handleMessageResult(buttonTag, messageTag, userData)) return true;
    if (messageTag != kResetPromptTag) return false;
    if (buttonTag == CityScreen::kOk) CityScreen::send(new ProtocolBuildingResetWorker(false));
    return true;
}

bool MyCityWorkerPopupLayer::handleNetworkResult(MIProtocol* protocol)
{
    if (BrennmarPopupLayer::handleNetworkResult(protocol)) return true;
    const int32_t code = protocol->getCode();
    // Answers to other requests are passed on unhandled.
    if (code != ProtocolBuildingAssignWorker::kCode && code != ProtocolBuildingResetWorker::kCode) return false;
    const bool success = protocol->getResult() == 0;
    const int32_t error = protocol->getErrorCode();
    if (code == ProtocolBuildingAssignWorker::kCode) {
        if (success) {
            CityScreen::toast("worker_assign_success");
            CityScreen::refreshAll();
            // Closing comes last, after the refresh; no member is touched once it has been called.
            onCloseButton();
        } else if (error == ErrorCode::kNotEnough || error == ErrorCode::kMismatch) {
            // The limits are taken again from the player and the choice goes back to 0 before the
            // refresh, so a redraw no longer includes the refused amount.
            limitSlider();
            CityScreen::toast(error == ErrorCode::kNotEnough ? "worker_greater_than_available"
                                                             : "worker_greater_than_max");
            CityScreen::refreshAll();
        } else {
            // Other errors count as not handled here, which leaves them to the caller.
            return false;
        }
        return true;
    }
    if (success || error == ErrorCode::kMismatch || error == ErrorCode::kNotEnough) {
        // A reset changes who is idle and how much room there is, so the slider needs new limits.
        // The two known errors do the same and differ only in the message shown.
        limitSlider();
        if (success) {
            CityScreen::toast("reset_success");
        } else if (error == ErrorCode::kMismatch) {
            CityScreen::toast("reset_failed");
        } else {
            BrennmarMainLayer::showNotEnoughPrompt(800000);
        }
        CityScreen::refreshAll();
        return true;
    }
    return false;
}
