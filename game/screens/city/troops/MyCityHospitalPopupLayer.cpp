/*
 * Builds the hospital popup, where wounded are chosen per troop kind, priced and sent for healing.
 * The methods share one list of HospitalParam entries, which is kept in the table.
 * reloadWoundedList makes the entries, select-all and SelectWoundPopupLayer write amounts into
 * them, updateByData prices them, and onHealClicked sends those above 0. A heal reply that is
 * recognised rebuilds the list, so the choices start again from 0. Whether the buttons or the
 * remaining time show depends on the player's heal cooldown, checked every second.
 */
#include "screens/city/troops/MyCityHospitalPopupLayer.h"

#include "core/CCArray.h"
#include "core/CCString.h"
#include "data/StringResCache.h"
#include "data/troops/Troop.h"
#include "data/troops/TroopCache.h"
#include "data/troops/TroopData.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/net/MIProtocol.h"
#include "framework/ui/ButtonLabelTTF.h"
#include "framework/ui/CostSprite.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MISprite.h"
#include "model/Player.h"
#include "protocol/troops/HospitalParam.h"
#include "protocol/troops/ProtocolBuildingHealWounded.h"
#include "screens/city/CityScreenHelpers.h"
#include "screens/city/troops/HospitalHealCost.h"
#include "screens/city/troops/HospitalTableView.h"
#include "screens/common/ErrorCodes.h"

namespace {

constexpr const char* kPanel = "bg_popup_22.png";
constexpr float kFont = 0.035964f;

using CityScreen::textOf;

}  // namespace

MyCityHospitalPopupLayer::MyCityHospitalPopupLayer()
{
    setBuildingId(10);
    setTag(kTag);
    CityScreen::addTroopImages(this);
    addImageResource(kPanel, false);
}

MyCityHospitalPopupLayer::~MyCityHospitalPopupLayer() = default;

MyCityHospitalPopupLayer* MyCityHospitalPopupLayer::create()
{
    auto* popup = new MyCityHospitalPopupLayer();
    popup->autorelease();
    return popup;
}

bool MyCityHospitalPopupLayer::show(int argument)
{
    if (!MyCityPopupLayer::show(argument)) return false;
    using namespace CityScreen;
    const float p = imageWidthRatio(kPanel, 0.9f, this);
    const float b = imageWidthRatio("bg_button_7.png", 0.0999f, this);
    // x0 is the left edge of the 0.85 p wide content, which is split into two columns of 0.425 p.
    // With p = 0.8, x0 is 0.16 and the column centres are 0.33 and 0.67. The cost heading takes
    // the upper left cell and the three costs take the other cells.
    const float x0 = 0.5f - 0.425f * p;
    addTitle("", 0.815f);
    addCloseAndHelpButtons(p, 0.815f);
    MISprite::create(kPanel, CCRect(0.5f, 0.4575f, p, 0.9f), this, 1);
    addOrderBar(p, 0.85f, 0.77655f, 0.0999f);
    m_table = HospitalTableView::create(CCRect(0.5f, 0.533928f, 0.85f * p, 0.367344f), 2.3f, getTouchPriority(), this);
    m_table->addScrollArrows("border_table_upper.png", "border_table_lower.png");
    // Has to follow the creation of the table and precede updateByData, which prices the entries
    // held there.
    reloadWoundedList();
    label(getString("heal_cost"), kFont, CCRect(x0 + 0.2125f * p, 0.305292f, 0.425f * p, 0.071928f), this, 1, kFull);
    // The widgets are created without a real amount; updateByData sets what is required.
    const auto cost = [&](int32_t property, float x, float y) {
        CostSprite* widget =
            CostSprite::create(property, 0, 1, 1, CCRect(x, y, 0.425f * p, 0.071928f), getTouchPriority(), this);
        widget->setTextColor(kWhite);
        return widget;
    };
    m_food = cost(800001, x0 + 0.6375f * p, 0.305292f);
    m_ore = cost(800003, x0 + 0.2125f * p, 0.233364f);
    m_silver = cost(800002, x0 + 0.6375f * p, 0.233364f);
    // Puts the heal button flush with the right edge of the content. Select-all is centred 1.2 b
    // further left, which leaves a gap of 0.2 b between the two.
    const float healX = 0.5f + 0.425f * p - b / 2;
    m_healButton = ButtonLabelTTF::create("bg_button_7.png", "bg_button_7.png", getString("heal"),
                                          CCRect(healX, 0.13845f, b, 0.0999f), getTouchPriority(), this, this,
                                          menu_selector(MyCityHospitalPopupLayer::onHealClicked));
    m_selectAllButton = ButtonLabelTTF::create("bg_button_7.png", "bg_button_7.png", getString("select_all"),
                                               CCRect(healX - 1.2f * b, 0.13845f, b, 0.0999f), getTouchPriority(), this,
                                               this, menu_selector(MyCityHospitalPopupLayer::onSelectAllClicked));
    for (ButtonLabelTTF* button : {m_healButton.get(), m_selectAllButton.get()}) button->setTextColor(kWhite);
    m_woundedLabel = label("", kFont, CCRect(0.5f, 0.13845f, 0.85f * p, 0.071928f), this, 0, kFull);
    // Spans the same rectangle as the wounded label. showCooldown makes it visible just while the
    // two buttons are hidden.
    m_cooldownLabel = label("", kFont, CCRect(0.5f, 0.13845f, 0.85f * p, 0.071928f), this, 2, kFull);
    updateByData();
    return true;
}

// The table holds the only reference to the list that this class keeps, so this works only after
// show has created the table and filled it.
CCArray* MyCityHospitalPopupLayer::entries()
{
    return m_table->getData();
}

// Amounts chosen earlier are lost, because new entries replace the old ones instead of being
// merged with them.
void MyCityHospitalPopupLayer::reloadWoundedList()
{
    auto* list = new CCArray();
    list->init();
    CCArray* troops = Player::sharedPlayer()->getTroops();
    // Every record holds its troop: the player's list drops the kinds "troops.xml" lacks.
    for (unsigned int i = 0; i < troops->count(); ++i) {
        auto* data = static_cast<TroopData*>(troops->objectAtIndex(i));
        if (data->getWoundedCount() <= 0) continue;
        auto* entry = new HospitalParam(data->getTroop());
        list->addObject(entry);
        // The array holds its own reference to the entry, so the one from new is given back here.
        entry->release();
    }
    m_table->setData(list, 1);
    list->release();
}

// Both buttons and the label switch on the same value: at 0 or below the buttons show, above 0
// only the time does. As it also runs every second, the buttons return by themselves when the time
// is up.
void MyCityHospitalPopupLayer::showCooldown()
{
    const int64_t remaining = Player::sharedPlayer()->getHealRemainingTime();
    m_healButton->setVisible(remaining <= 0);
    m_selectAllButton->setVisible(remaining <= 0);
    m_cooldownLabel->setVisible(remaining > 0);
    if (remaining > 0) CityScreen::setText(m_cooldownLabel, CityScreen::keyValue("heal_cool_time", CityScreen::clockText(remaining)));
}

void MyCityHospitalPopupLayer::updateByData()
{
    MyCityPopupLayer::updateByData();
    Player* player = Player::sharedPlayer();
    CityScreen::setText(m_woundedLabel, safeFormat("%s:%s/%s", getString("wounded"), textOf(formatAmount(player->getWoundedCount())),
                                                   textOf(formatAmount(player->getEffectValue(15, 1)))));
    m_table->refreshVisibleCells();
    showCooldown();
    // No entry is singled out here, so each kind counts with its stored amount.
    // SelectWoundPopupLayer calls the same function with its own entry and a trial amount.
    const HospitalHealCost cost = HospitalHealCost::of(entries(), TroopCache::sharedTroopCache()->getHealCostRatio());
    m_food->setRequired(cost.food);
    m_ore->setRequired(cost.ore);
    m_silver->setRequired(cost.silver);
}

// Prices and table cells do not change with time, so only the cooldown is renewed each second.
void MyCityHospitalPopupLayer::updateBySecond()
{
    MyCityPopupLayer::updateBySecond();
    showCooldown();
}

// The toast is additional: the base class's tip follows whether or not there are wounded.
void MyCityHospitalPopupLayer::showLayerFeatureTip()
{
    if (Player::sharedPlayer()->getWoundedCount() == 0) CityScreen::toast("no_wounded");
    MyCityPopupLayer::showLayerFeatureTip();
}

// Takes the player's present counts, not those from when the list was built. It sends nothing, and
// updateByData then shows the price of healing everyone. The lookup by id relies on the player
// still having a record for each listed kind.
void MyCityHospitalPopupLayer::onSelectAllClicked(CCObject*)
{
    Player* player = Player::sharedPlayer();
    CCArray* list = entries();
    for (unsigned int i = 0; i < list->count(); ++i) {
        auto* entry = static_cast<HospitalParam*>(list->objectAtIndex(i));
        entry->setAmount(player->getTroopData(entry->getTroop()->getId())->getWoundedCount());
    }
    updateByData();
}

// Passes on the entries themselves, leaving out kinds at 0: amounts of 5, 0 and 3 give a request
// with two entries. With nothing chosen no request is sent. Resources are not compared here; a
// shortage comes back as kNotEnough.
void MyCityHospitalPopupLayer::onHealClicked(CCObject*)
{
    auto* chosen = new CCArray();
    chosen->init();
    CCArray* list = entries();
    for (unsigned int i = 0; i < list->count(); ++i) {
        auto* entry = static_cast<HospitalParam*>(list->objectAtIndex(i));
        if (entry->getAmount() > 0) chosen->addObject(entry);
    }
    if (chosen->count() > 0) CityScreen::send(new ProtocolBuildingHealWounded(chosen));
    chosen->release();
}

// Each heal reply is consumed, but only the recognised outcomes show a toast and rebuild the list.
// After any other error the toast stays null and the chosen amounts remain as they were.
bool MyCityHospitalPopupLayer::handleNetworkResult(MIProtocol* protocol)
{
    if (MyCityPopupLayer::handleNetworkResult(protocol)) return true;
    if (protocol->getCode() != ProtocolBuildingHealWounded::kCode) return false;
    const char* toast = nullptr;
    // kMismatch is handled exactly like success, with the same toast and the same reload.
    if (protocol->getResult() == 0 || protocol->getErrorCode() == ErrorCode::kMismatch) {
        toast = "heal_success";
    } else if (protocol->getErrorCode() == ErrorCode::kNotNow) {
        toast = "heal_is_not_cooldown";
    } else if (protocol->getErrorCode() == ErrorCode::kNotEnough) {
        toast = "heal_not_enough_resource";
    }
    if (toast != nullptr) {
        CityScreen::toast(toast);
        // The list is rebuilt before the refresh, so that a redraw prices the new entries and not
        // the amounts just sent.
        reloadWoundedList();
        CityScreen::refreshAll();
    }
    return true;
}
