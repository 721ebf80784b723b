/*
 * Draws the function buttons as cells of a sideways table and carries out their taps. A cell's
 * item is the function's name, and that string alone decides the icon, the counter, the feature
 * lock and the action. fillCell() can run repeatedly on the same cell, so it replaces what it drew
 * before. onItemTouched() checks the lock first, then either opens a screen directly or sends a
 * query whose reply BrennmarFunButtonGroup turns into a screen.
 */
#include "screens/main/BrennmarFunButtonGroupTableView.h"

#include <cstring>
#include <string>

#include "core/CCArray.h"
#include "core/CCInteger.h"
#include "core/CCString.h"
#include "data/StringResCache.h"
#include "data/features/FeatureUnlockCache.h"
#include "data/items/Shop.h"
#include "data/items/ShopGroup.h"
#include "framework/MI.h"
#include "framework/MIUtils.h"
#include "framework/ui/CircleNumSprite.h"
#include "framework/ui/MISprite.h"
#include "framework/ui/ToastSprite.h"
#include "model/Player.h"
#include "protocol/alliance/ProtocolAllianceQueryMember.h"
#include "protocol/campaign/ProtocolQueryCampaignData.h"
#include "protocol/items/ProtocolQueryInventory.h"
#include "protocol/mail/ProtocolQueryContact.h"
#include "protocol/mail/ProtocolQueryMailList.h"
#include "protocol/quests/ProtocolNobleTitleQuery.h"
#include "protocol/quests/ProtocolQuestQuery.h"
#include "scene/extensions/CCTableViewCell.h"
#include "screens/common/ScreenActions.h"
#include "screens/common/ScreenNames.h"
#include "screens/main/BrennmarFunButtonGroup.h"
#include "screens/main/ScreenSeams.h"

using ScreenActions::send;

namespace {

// Numbers under which FeatureUnlockCache is asked about a feature. 0 is a real feature, so "no
// feature" has to be -1.
constexpr int32_t kFeatureCampaign = 0;
constexpr int32_t kFeatureAlliance = 6;
constexpr int32_t kFeatureGear = 9;
constexpr int32_t kFeatureForge = 10;
constexpr int32_t kFeaturePrestigeTitle = 11;
// Campaign attacks cost this much energy each.
constexpr int32_t kEnergyPerAttack = 6;
// Shop tabs of the shop button: chest, special, time, build, resource, war.
constexpr int32_t kShopTabs[] = {102, 105, 106, 101, 103, 104};
// Gear-type filters of the gear list, "all" first.
constexpr int32_t kGearFilters[] = {6, 0, 1, 2, 3, 4, 5};

bool is(const char* name, const char* function)
{
    // Compares the characters, because the names arrive in CCString objects and their pointers
    // need not equal those of the literals.
    return std::strcmp(name, function) == 0;
}

void openShop()
{
    auto* groups = new CCArray();
    groups->init();
    for (int32_t type : kShopTabs) {
        // A type for which the shop has no group is left out, so the popup can receive fewer than
        // six groups. The others keep the order of kShopTabs.
        if (ShopGroup* group = Shop::sharedShop()->getShopGroup(type)) groups->addObject(group);
    }
    ScreenSeams::showPopup(ScreenNames::kPurchasePopupLayer, 0, groups);
    // Gives back the reference from new, and only after the popup has been handed the array.
    groups->release();
}

void openGear()
{
    auto* filters = new CCArray();
    filters->init();
    // The numbers are wrapped in CCInteger because a CCArray holds objects only.
    for (int32_t filter : kGearFilters) filters->addObject(CCInteger::create(filter));
    ScreenSeams::showPopup(ScreenNames::kGearPopupLayer, 0, filters);
    filters->release();
}

}  // namespace

BrennmarFunButtonGroupTableView* BrennmarFunButtonGroupTableView::create(const CCRect& relativeRect,
                                                                         float visibleCellCount,
                                                                         int touchPriority, CCNode* parent)
{
    auto* table = new BrennmarFunButtonGroupTableView();
    table->autorelease();
    table->setTouchPriority(touchPriority);
    // Must be set before the table asks for a cell size, as cellSizeForTable() divides by it. The
    // member keeps the fraction, while initWithParams() gets the whole part: 9.5 is passed as 9.
    table->m_visibleCells = visibleCellCount;
    table->initWithParams(relativeRect, static_cast<int>(visibleCellCount), parent, 0, 1, 1, 0);
    table->setDirection(kCCScrollViewDirectionHorizontal);
    parent->addChild(table);
    return table;
}

CCSize BrennmarFunButtonGroupTableView::cellSizeForTable(CCTableView* /*table*/)
{
    const CCSize view = getViewSize();
    // With a view 950 wide and 9.5 visible cells, each cell is 100 wide and as high as the view.
    // The count must not be zero.
    return CCSize(view.width / m_visibleCells, view.height);
}

// Left empty because fillCell() creates the whole content of a cell.
void BrennmarFunButtonGroupTableView::createCellItems(CCTableViewCell*, CCArray*) {}

int32_t BrennmarFunButtonGroupTableView::featureFor(const char* name)
{
    if (is(name, "campaign")) return kFeatureCampaign;
    if (is(name, "alliance")) return kFeatureAlliance;
    if (is(name, "gear")) return kFeatureGear;
    if (is(name, "forge")) return kFeatureForge;
    if (is(name, "demesne")) return kFeaturePrestigeTitle;
    // The remaining buttons have no lock, and onItemTouched() skips the unlock check for a
    // negative number.
    return -1;
}

int32_t BrennmarFunButtonGroupTableView::countFor(const char* name)
{
    Player* player = Player::sharedPlayer();
    if (is(name, "mail")) return player->getUnreadMailCount();
    if (is(name, "alliance")) return player->getAllianceBadgeCount();
    if (is(name, "quest")) return player->getQuestBadgeCount();
    if (is(name, "campaign")) {
        const int32_t energy = player->getEnergy();
        // The counter is the number of attacks the energy pays for, rounded down: 20 energy gives
        // 20 / 6 = 3, and 5 gives none. While the campaign is locked it stays at 0, however much
        // energy there is.
        if (energy < kEnergyPerAttack) return 0;
        if (!FeatureUnlockCache::sharedFeatureUnlockCache()->isFeatureUnlocked(kFeatureCampaign)) return 0;
        return energy / kEnergyPerAttack;
    }
    return 0;
}

void BrennmarFunButtonGroupTableView::fillCell(CCTableViewCell* cell, CCObject* item)
{
    auto* name = static_cast<CCString*>(item);
    // Every icon gets the width of the alliance picture, the same one that layout() uses to size
    // the cells.
    const float a = imageWidthRatio("tag_alliance.png", 0.9f, cell);
    const float b = imageWidthRatio("bg_red_circle.png", 0.4f, cell);
    // Without removing the old icon first, each refill would stack another one on top.
    cell->removeChildByTag(kIconTag, true);
    const std::string icon = "tag_" + std::string(name->getCString()) + ".png";
    MISprite::create(icon.c_str(), CCRect(0.5f, 0.5f, a, 0.9f), cell, 1)->setTag(kIconTag);
    // Removed even when no new counter follows, so that the number disappears once the count drops
    // to 0.
    cell->removeChildByTag(kCounterTag, true);
    const int32_t count = countFor(name->getCString());
    if (count >= 1) {
        // The circle's left edge is kept at 0.03 of the cell: with b = 0.3 its centre is at 0.18
        // and it reaches from 0.03 to 0.33.
        CircleNumSprite* counter = CircleNumSprite::create(count, CCRect(b / 2 + 0.03f, 0.7f, b, 0.4f), cell);
        counter->setTag(kCounterTag);
    }
}

void BrennmarFunButtonGroupTableView::onItemTouched(CCNode*, CCObject* item)
{
    const char* name = static_cast<CCString*>(item)->getCString();
    const int32_t feature = featureFor(name);
    // Checked before anything is sent or opened; a locked button just shows the text that goes
    // with its lock.
    if (feature >= 0 && !FeatureUnlockCache::sharedFeatureUnlockCache()->isFeatureUnlocked(feature)) {
        ToastSprite::showToast(FeatureUnlockCache::sharedFeatureUnlockCache()->getLockedText(feature));
        return;
    }
    if (is(name, "settings")) {
        ScreenSeams::showPopup(ScreenNames::kSettingsPopupLayer);
    } else if (is(name, "quest")) {
        send(new ProtocolQuestQuery());
    } else if (is(name, "campaign")) {
        send(new ProtocolQueryCampaignData());
    } else if (is(name, "mail")) {
        // Asks for the mail box that was shown last, so the list reopens where the player left it.
        send(new ProtocolQueryMailList(BrennmarFunButtonGroup::getLastMailBox(), 0, -1));
    } else if (is(name, "alliance")) {
        send(new ProtocolAllianceQueryMember(nullptr, 0));
    } else if (is(name, "inventory")) {
        send(new ProtocolQueryInventory());
    } else if (is(name, "gear")) {
        // Gear, forge and shop open at once, without asking the server first.
        openGear();
    } else if (is(name, "forge")) {
        ScreenSeams::showPopup(ScreenNames::kGearForgePopupLayer);
    } else if (is(name, "shop")) {
        openShop();
    } else if (is(name, "demesne")) {
        send(new ProtocolNobleTitleQuery());
    } else if (is(name, "rank")) {
        // This button has no screen; the toast is all it does.
        ToastSprite::showToast(getString("feature_not_available"));
    } else if (is(name, "contact")) {
        send(new ProtocolQueryContact(1, 0));
    } else if (is(name, "help")) {
        ScreenSeams::showPopup(ScreenNames::kHelpGroupListPopupLayer);
    }
}
