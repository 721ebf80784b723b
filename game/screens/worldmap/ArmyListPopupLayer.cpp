/*
 * Shows the armies in two tabs and keeps the rows in step with the server. show() or a tab click
 * only sends a query; its reply fills the table, selects the tab, sets both badges and records the
 * list kind. Order pushes then remove or change a single row by matching its march, with no new
 * query. Lair fights asked for from a row are sent here, and their replies are handled here,
 * including that of a challenge sent by the option popup. The table and badges are made in show(),
 * so it must run before replies, pushes or timed updates arrive.
 */
#include "screens/worldmap/ArmyListPopupLayer.h"

#include <algorithm>

#include "core/CCArray.h"
#include "data/StringResCache.h"
#include "framework/MIUtils.h"
#include "framework/net/MILongLong.h"
#include "framework/net/MIMainLayer.h"
#include "framework/ui/ButtonLabelTTF.h"
#include "framework/ui/CircleNumSprite.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIRadioGroup.h"
#include "framework/ui/MIRadioGroupItem.h"
#include "model/Hero.h"
#include "model/Player.h"
#include "model/army/TroopArmy.h"
#include "model/map/WorldMapCoord.h"
#include "model/orders/PendingOrderTroopMarch.h"
#include "protocol/army/ProtocolArmyQueryList.h"
#include "protocol/army/ProtocolArmyReturn.h"
#include "protocol/map/ProtocolMapAttackLairLevel.h"
#include "protocol/map/ProtocolMapLairAutoRun.h"
#include "protocol/push/ProtocolNotifyOrderChange.h"
#include "protocol/push/ProtocolNotifyOrderComplete.h"
#include "screens/common/ErrorCodes.h"
#include "screens/common/ReplyOf.h"
#include "screens/common/ScreenActions.h"
#include "screens/common/ScreenNames.h"
#include "screens/main/BrennmarMainLayer.h"
#include "screens/main/ScreenSeams.h"
#include "screens/worldmap/ArmyListTableView.h"
#include "screens/worldmap/MarchScreenParts.h"
#include "screens/worldmap/WorldMapBackgroundLayer.h"
#include "screens/worldmap/WorldMapMainLayer.h"

namespace {

constexpr int kOkButton = 1001;
constexpr int32_t kLairAttackTimes = 800022;
constexpr int32_t kLairAutoRunItem = 3800;
constexpr int32_t kLairMissing = 20007;
constexpr int32_t kVictoryOfLair = 2;
// The table's width, a share of the panel's.
constexpr float kTableShare = 0.9f;

// The listed army whose march is the order (same owner, same order id); null for none.
TroopArmy* armyOfOrder(CCArray* armies, PendingOrder* order)
{
    // Lets through march orders with an owner; any other order, or null, gives null, which both
    // callers take as nothing to do.
    auto* pushed = dynamic_cast<PendingOrderTroopMarch*>(order);
    if (pushed == nullptr || pushed->getOwner() == nullptr) return nullptr;
    for (unsigned int i = 0; armies != nullptr && i < armies->count(); ++i) {
        auto* army = dynamic_cast<TroopArmy*>(armies->objectAtIndex(i));
        PendingOrderTroopMarch* march = army != nullptr ? army->getMarch() : nullptr;
        // The order id counts only together with the owner: if order 7 of player 1 is pushed, a
        // listed order 7 of player 2 is passed over.
        if (march != nullptr && march->getOwner() != nullptr && march->getOrderId() == pushed->getOrderId() &&
            march->getOwner()->getPlayerId() == pushed->getOwner()->getPlayerId())
            return army;
    }
    return nullptr;
}

// The toast of a failed lair fight; the not-enough prompts are shown here, null otherwise.
const char* lairFailureKey(int32_t error, bool autoRun)
{
    // A null return tells the caller to show no toast, either because a prompt is already up or
    // because the error passes without a message.
    switch (error) {
        case ErrorCode::kMissing: return "troop_not_exist";
        case ErrorCode::kNotNow: return "troop_status_is_not_suitable_for_challenge";
        case kLairMissing: return "lair_site_not_exsit_title";
        case ErrorCode::kNotEnough: BrennmarMainLayer::showNotEnoughPrompt(kLairAttackTimes); return nullptr;
        // Only an auto run has an item to be short of here; a challenge with the same code ends
        // silently.
        case ErrorCode::kMismatch:
            if (autoRun) BrennmarMainLayer::showNotEnoughPrompt(kLairAutoRunItem);
            return nullptr;
        case ErrorCode::kRefused: return autoRun ? "three_star_clear_first" : nullptr;
        default: return nullptr;
    }
}

}  // namespace

// The tab group is made here because addTab() fills it during show(). The list kind stays kNone
// until the first successful list reply.
ArmyListPopupLayer::ArmyListPopupLayer(int32_t cityFlag)
    : m_cityFlag(cityFlag), m_tabs(Retained<MIRadioGroup>::adopt(new MIRadioGroup()))
{
    setTag(kTag);
    setAnimationStyle(kScalePop);
    // The rows' frames are as wide as this picture: it must be there to be measured.
    addImageResource("bg_troop_0.png", false);
}

ArmyListPopupLayer::~ArmyListPopupLayer() = default;

ArmyListPopupLayer* ArmyListPopupLayer::create(int32_t cityFlag)
{
    auto* popup = new ArmyListPopupLayer(cityFlag);
    popup->autorelease();
    return popup;
}

// Makes a tab from two buttons in the same place, a plain one that can be clicked and a gold one
// for the chosen state, and joins them in one radio item. Returns the plain one; the gold one
// comes back through highlighted, so that show() can select it.
CCNode* ArmyListPopupLayer::addTab(const char* key, float y, SEL_MenuHandler action, CCNode*& highlighted)
{
    const float h = 0.1125f;
    const float w = 0.7f * getAspectScale();
    // Out from the panel's right edge, which is made after the tabs and would hide their inner
    // ends (and part of their words), to the window's edge; each word stays at its tab's middle.
    const float left = 0.5f + w / 2;
    const float room = std::max(0.24f, imageWidthRatio("bg_button_6.png", h, this));
    // The picture's width is cut to the room that is left. With an aspect scale of 1, w is 0.7 and
    // left 0.85, so bw is at most 0.145 and a tab of that width has its middle at 0.9225.
    const float bw = std::min(room, 0.995f - left);
    const CCRect rect(left + bw / 2, y, bw, h);
    ButtonLabelTTF* tab = MarchScreen::addButton("bg_button_6.png", key, rect, getTouchPriority(), this, this, action);
    // Has no target or action, so a touch on the tab already chosen sends no second query.
    ButtonLabelTTF* chosen =
        MarchScreen::addButton("bg_button_5.png", key, rect, getTouchPriority(), this, nullptr, nullptr);
    for (ButtonLabelTTF* button : {tab, chosen}) button->getLabel()->enableShadow();
    chosen->setTextColor(MarchScreen::kGold);
    auto* item = new MIRadioGroupItem(chosen, tab);
    m_tabs->addItem(item);
    // Gives up the reference from new once the group has the item; without this the item would
    // leak.
    item->release();
    highlighted = chosen;
    return tab;
}

// Keeps the circle picture's proportions at a height of 0.07875. show() gives the badges that same
// height, so the two numbers must change together.
float ArmyListPopupLayer::badgeWidth()
{
    return imageWidthRatio("bg_red_circle.png", 0.07875f, this);
}

bool ArmyListPopupLayer::show(int argument)
{
    // When the base refuses to show, nothing is built and no query goes out.
    if (!BrennmarPopupLayer::show(argument)) return false;
    using namespace MarchScreen;
    // addTab() works out the same width to find the panel's right edge; if the two differ, the
    // tabs no longer meet the panel.
    const float w = 0.7f * getAspectScale();
    CCNode* ownChosen = nullptr;
    CCNode* enemyChosen = nullptr;
    m_ownTab = addTab("self_troop", 0.14675f, menu_selector(ArmyListPopupLayer::onOwnTabClicked), ownChosen);
    m_enemyTab = addTab("enemy_troop", 0.25925f, menu_selector(ArmyListPopupLayer::onEnemyTabClicked), enemyChosen);
    // On the tabs' left edges, over them.
    const float badgeX = m_ownTab->boundingBox().getMinX() / getContentSize().width;
    m_ownBadge = CircleNumSprite::create(0, CCRect(badgeX, 0.12988f, badgeWidth(), 0.07875f), this);
    m_enemyBadge = CircleNumSprite::create(0, CCRect(badgeX, 0.24237f, badgeWidth(), 0.07875f), this);
    for (CircleNumSprite* badge : {m_ownBadge.get(), m_enemyBadge.get()}) badge->setZOrder(3);
    // The panel comes after the tabs; the badges' counts stay on top.
    addPanel(this, "bg_popup_1.png", w, 0.9f);
    addCloseAndHelpButtons(w, 0.9f);
    addTitleBar(this, 0.8735f, "troop", 0.036f);
    m_table = ArmyListTableView::create(m_cityFlag != 0, CCRect(0.5f, 0.4505f, kTableShare * w, 0.72f), 4, getTouchPriority(),
                                        this);
    m_table->addScrollArrows("border_table_upper.png", "border_table_lower.png");
    // Marks the own tab at once, without waiting for the reply.
    m_tabs->select(ownChosen);
    // Sent last, when the table and badges that the reply fills are in place.
    requestList(kOwn, m_ownTab);
    return true;
}

void ArmyListPopupLayer::onOwnTabClicked(CCObject*)
{
    requestList(kOwn, m_ownTab);
}

void ArmyListPopupLayer::onEnemyTabClicked(CCObject*)
{
    requestList(kEnemy, m_enemyTab);
}

// The tab travels inside the query and is read back from the reply, so the highlighted tab belongs
// to the list on show even if the player clicked the other tab meanwhile. A null tab leaves the
// highlight as it is.
void ArmyListPopupLayer::requestList(int32_t kind, CCNode* tab)
{
    auto* query = new ProtocolArmyQueryList(kind);
    query->setTabNode(tab);
    ScreenActions::send(query);
}

WorldMapCoord* ArmyListPopupLayer::mapCentre()
{
    auto* map = dynamic_cast<WorldMapMainLayer*>(MIMainLayer::getCurrentMainLayer());
    // Both the type and the tag must fit; otherwise the map counts as not showing.
    if (map == nullptr || map->getTag() != WorldMapMainLayer::kTag) return nullptr;
    return WorldMapCoord::create(map->getShownCenterRow(), map->getShownCenterColumn());
}

void ArmyListPopupLayer::showOnMap(TroopArmy* army)
{
    MIMainLayer* screen = MIMainLayer::getCurrentMainLayer();
    const CCPoint at = army->getPosition();
    // The coordinate is made owned; the screen keeps its own reference if it needs one.
    WorldMapCoord* place = WorldMapCoord::create(static_cast<int32_t>(at.y), static_cast<int32_t>(at.x));
    screen->handleMessageResult(kOkButton, WorldMapBackgroundLayer::kShowArmyTag, place);
    place->release();
}

// Sends the request even when the map is not showing, then with a null centre. mapCentre() hands
// over a reference, so it is released here, after the message has been built with it.
void ArmyListPopupLayer::challenge(TroopArmy* army)
{
    WorldMapCoord* centre = mapCentre();
    ScreenActions::send(new ProtocolMapAttackLairLevel(centre, army));
    if (centre != nullptr) centre->release();
}

void ArmyListPopupLayer::autoRun(TroopArmy* army)
{
    ScreenActions::send(new ProtocolMapLairAutoRun(army));
}

// Returning true ends the reply here, false lets it go on. List and lair fight replies end here; a
// withdrawal goes on, since the option popup waits for it too.
bool ArmyListPopupLayer::handleNetworkResult(MIProtocol* protocol)
{
    if (BrennmarPopupLayer::handleNetworkResult(protocol)) return true;
    const bool success = protocol->getResult() == 0;
    if (auto* list = replyOf<ProtocolArmyQueryList>(protocol)) {
        // A failed query leaves the rows, the badges and the chosen tab as they were.
        if (!success) return true;
        // The reply names the clickable button. There are two tabs, so one that is not the own tab
        // is the enemy tab; null, as after a withdrawal, changes nothing.
        if (CCNode* tab = list->getTabNode()) m_tabs->select(tab == m_ownTab.get() ? m_ownTab : m_enemyTab);
        m_table->setData(list->getArmies(), 1);
        m_ownBadge->setNumber(list->getOwnBadgeCount());
        m_enemyBadge->setNumber(list->getEnemyBadgeCount());
        // Taken from the reply and not from the click, because the table reads it to decide
        // whether a touched row may open its options. It has to describe the rows on show.
        m_listKind = list->getListKind();
        return true;
    }
    if (auto* withdrawn = replyOf<ProtocolArmyReturn>(protocol)) {
        if (!success) return false;
        // Opened from the city, the popup stays and asks again for the kind last shown, or for
        // nothing if no list has come yet. Opened from the map, it moves the map to the withdrawn
        // army and closes.
        if (m_cityFlag != 0) {
            if (m_listKind != kNone) requestList(m_listKind, nullptr);
        } else {
            showOnMap(withdrawn->getArmy());
            onCloseButtonClicked();
        }
        return false;
    }
    if (replyOf<ProtocolMapAttackLairLevel>(protocol) != nullptr) {
        // A won request leads to the combat screen, which replaces the whole main layer; a failure
        // keeps the list open.
        if (success) {
            ScreenSeams::replaceMainLayer(ScreenNames::kLevelCombatMainLayer);
        } else if (const char* key = lairFailureKey(protocol->getErrorCode(), false)) {
            ScreenActions::toast(key);
        }
        return true;
    }
    if (auto* run = replyOf<ProtocolMapLairAutoRun>(protocol)) {
        if (!success) {
            if (const char* key = lairFailureKey(protocol->getErrorCode(), true)) ScreenActions::toast(key);
            return true;
        }
        showOnMap(run->getArmy());
        ScreenActions::refreshAll();
        // The experience is wrapped in an object to be passed as popup data. If no popup is made,
        // the level check below still runs.
        if (MIPopupLayer* win = ScreenSeams::createPopup(ScreenNames::kLevelCombatResultWinPopupLayer, kVictoryOfLair,
                                                         MILongLong::create(run->getExpGained())))
            showChildPopup(win, 0);
        Hero* hero = Player::sharedPlayer()->getHero();
        // The old level and points come from the reply, the new ones from the hero, so the hero
        // must already hold the result when this runs.
        if (run->isHeroLevelUp())
            ScreenSeams::showLevelupPopup(run->getOldHeroLevel(), hero->getLevel(), run->getOldSkillPoints(),
                                          hero->getSkillPoints());
        return true;
    }
    return false;
}

// Takes the army of a completed march off the table. A push of another type, or an order that is
// not listed, leaves the table alone.
void ArmyListPopupLayer::removeArmyOf(MIProtocol* push)
{
    auto* complete = replyOf<ProtocolNotifyOrderComplete>(push);
    CCArray* armies = m_table->getData();
    TroopArmy* army = complete != nullptr ? armyOfOrder(armies, complete->getOrder()) : nullptr;
    if (army == nullptr) return;
    // The reply's list stays as it came; the table takes a copy without the army.
    auto* rest = new CCArray();
    rest->init();
    rest->addObjectsFromArray(armies);
    rest->removeObject(army);
    m_table->setData(rest, 1);
    rest->release();
}

// Writes the changed order into the listed army's own march. The array stays the same, and an
// option popup opened on that army shows the change at its next refresh. armyOfOrder() returns
// only armies that have a march, so it needs no null check here.
void ArmyListPopupLayer::updateArmyOf(MIProtocol* push)
{
    auto* change = replyOf<ProtocolNotifyOrderChange>(push);
    CCArray* armies = m_table->getData();
    TroopArmy* army = change != nullptr ? armyOfOrder(armies, change->getOrder()) : nullptr;
    if (army == nullptr) return;
    army->getMarch()->copyFrom(change->getOrder());
    m_table->refreshVisibleCells();
}

// Both helpers look at the push and do nothing unless it is of their own type, so neither needs a
// check here.
bool ArmyListPopupLayer::handleNotify(MIProtocol* push)
{
    removeArmyOf(push);
    updateArmyOf(push);
    // Every push goes on to the others.
    BrennmarPopupLayer::handleNotify(push);
    return false;
}

bool ArmyListPopupLayer::handleMessageResult(int buttonTag, int messageTag, CCObject* userData)
{
    if (BrennmarPopupLayer::handleMessageResult(buttonTag, messageTag, userData)) return true;
    // This message comes from the option popup's "go_to" when the list was opened from the map:
    // the list closes as well, so that the map can be seen.
    if (messageTag != kCloseTag || buttonTag != kOkButton) return false;
    onCloseButtonClicked();
    return true;
}

void ArmyListPopupLayer::updateByData()
{
    BrennmarPopupLayer::updateByData();
    m_table->refreshVisibleCells();
}

// Fills the visible rows again each second, since their icon, texts and buttons are read from the
// army only when a cell is filled. Nothing is asked from the server.
void ArmyListPopupLayer::updateBySecond()
{
    BrennmarPopupLayer::updateBySecond();
    m_table->refreshVisibleCells();
}
