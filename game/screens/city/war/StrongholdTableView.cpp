/*
 * Shows the city's economy, one property a row, with figures read from the shared player. A row's
 * item is a CCInteger with the property id, which selects the texts, the picture and the detail
 * popup. createCellItems makes the labels and the button, and fillCell writes the current figures
 * into them, so refilling the visible cells is enough to keep the table up to date.
 */
#include "screens/city/war/StrongholdTableView.h"

#include <string>

#include "core/CCArray.h"
#include "core/CCInteger.h"
#include "core/CCString.h"
#include "data/StringResCache.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/net/MIMainLayer.h"
#include "framework/ui/ButtonLabelTTF.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIMenu.h"
#include "framework/ui/MIMenuItemImage.h"
#include "framework/ui/MIScale9Sprite.h"
#include "framework/ui/MISprite.h"
#include "model/Player.h"
#include "scene/extensions/CCTableViewCell.h"
#include "screens/city/war/MyCityStrongholdDetailPopupLayer.h"

namespace {

// The detail popup looks up its title and help file by these same ids; an id missing there opens
// with both empty.
constexpr int32_t kTroops = 800011;
constexpr int32_t kFood = 800001;
constexpr int32_t kSilver = 800002;
constexpr int32_t kOre = 800003;
constexpr int32_t kMilitia = 800004;

// Returns a copy of the characters, so the result does not depend on how long the CCString lives.
std::string amount(int64_t value)
{
    return formatAmount(value)->getCString();
}

// The two text lines of a row; both stay empty for an id that textsOf does not know.
struct RowTexts
{
    std::string income;
    std::string holding;
};

// "own: held/capacity".
std::string holdingText(int64_t held, int64_t capacity)
{
    return safeFormat("%s:%s/%s", getString("own"), amount(held).c_str(), amount(capacity).c_str());
}

// An amount formatted as 500 gives the label, a colon and "500/h".
std::string incomeText(int64_t perHour)
{
    return safeFormat("%s:%s/h", getString("total_income"), amount(perHour).c_str());
}

// Most resources share one pattern: production per hour, then stock against capacity. Food also
// lists its upkeep, and the two are not netted: 900 produced and 200 eaten read as 900/h and
// -200/h, not 700/h. The minus sign is part of the format, so the upkeep is expected as a positive
// number. Troops have no capacity and show total, size and load instead.
RowTexts textsOf(int32_t id, Player& player)
{
    RowTexts row;
    switch (id) {
        case kFood:
            row.income = safeFormat("%s:%s/h %s:-%s/h", getString("total_income"),
                                    amount(player.getFoodProductionPerHour(1)).c_str(), getString("upkeep"),
                                    amount(player.getFoodUpkeep(1)).c_str());
            row.holding = holdingText(player.getFood(), player.getFoodCapacity());
            break;
        case kSilver:
            row.income = incomeText(player.getSilverProductionPerHour(1));
            row.holding = holdingText(player.getSilver(), player.getSilverCapacity());
            break;
        case kOre:
            row.income = incomeText(player.getOreProductionPerHour(1));
            row.holding = holdingText(player.getOre(), player.getOreCapacity());
            break;
        case kMilitia:
            row.income = incomeText(player.getMilitiaProductionPerHour(1));
            row.holding = holdingText(player.getMilitia(), player.getMilitiaCapacity());
            break;
        case kTroops:
            row.income = safeFormat("%s:%s %s:%s", getString("total_troop"), amount(player.getTotalTroopCount()).c_str(),
                                    getString("troop_size"), amount(player.getTroopSize()).c_str());
            row.holding = safeFormat("%s:%s", getString("troop_load"), amount(player.getTroopLoad()).c_str());
            break;
        default:
            break;
    }
    return row;
}

}  // namespace

StrongholdTableView* StrongholdTableView::create(const CCRect& relativeRect, float visibleCellCount, int touchPriority,
                                                 CCNode* parent)
{
    return place(new StrongholdTableView(), relativeRect, visibleCellCount, touchPriority, parent);
}

// The stronghold popup's constructor registers its pictures through this function as well, so a
// new property needs a case here before its row can show one.
const char* StrongholdTableView::iconOf(int32_t propertyId)
{
    switch (propertyId) {
        case kFood:
            return "bg_item_3300.png";
        case kSilver:
            return "bg_item_3500.png";
        case kOre:
            return "bg_item_3400.png";
        case kMilitia:
            return "bg_item_2900.png";
        case kTroops:
            return "bg_item_3100.png";
        default:
            return "";
    }
}

// The array is autoreleased, so whoever keeps it must retain it.
CCArray* StrongholdTableView::createRows()
{
    CCArray* rows = CCArray::create();
    for (int32_t id : {kTroops, kFood, kSilver, kOre, kMilitia}) rows->addObject(CCInteger::create(id));
    return rows;
}

void StrongholdTableView::createCellItems(CCTableViewCell* cell, CCArray*)
{
    // The icon that fillCell adds is a wide and starts at 0.025, and the other columns are laid
    // out from its right edge. With a = 0.2 it ends at 0.225, the income plate starts at 0.235 and
    // its text box at 0.245.
    const float a = imageWidthRatio("frame_quality_0.png", 0.9f, cell);
    const float b = imageWidthRatio("bg_text_1.png", 0.3f, cell);
    const float wd = imageWidthRatio("bg_button_7.png", 0.5175f, cell);
    MIScale9Sprite::create("bg_table_item_0.png", CCRect(0.5f, 0.5f, 1.0f, 1.0f), CCRect(48, 0, 86, 89), cell, 1);
    MISprite::create("bg_text_1.png", CCRect(a + 0.035f + b / 2, 0.725f, b, 0.3f), cell, 1);
    MILabelTTF* income = MILabelTTF::create("", 0.2f, CCRect(a + 0.045f + b / 2, 0.725f, b, 0.3f), cell, 1, 0, 1);
    income->setColor(ccColor3B{255, 255, 255});
    income->setTag(kIncomeLabelTag);
    // Makes the box end at 0.965 whatever the icon's width: it starts at a + 0.045 and is 0.92 - a
    // wide.
    const float w2 = 0.92f - a;
    MILabelTTF* holding =
        MILabelTTF::create("", 0.20125f, CCRect(a + 0.045f + w2 / 2, 0.275f, w2, 0.575f), cell, 1, 0, 1);
    holding->setColor(ccColor3B{89, 122, 32});
    holding->setTag(kHoldingLabelTag);
    // Parented to the cell but aimed at the table, so the buttons of all rows share
    // onDetailClicked, which tells them apart by the id attached in fillCell.
    ButtonLabelTTF* detail =
        ButtonLabelTTF::create("bg_button_7.png", "bg_button_7.png", getString("detail"),
                               CCRect(0.975f - wd / 2, 0.275f, wd, 0.5175f), getTouchPriority(), cell, this,
                               menu_selector(StrongholdTableView::onDetailClicked));
    detail->setTag(kDetailButtonTag);
    detail->setTextColor(ccColor3B{255, 255, 255});
    // Rows scrolled under the table's borders do not take touches.
    detail->getMenu()->setTouchRect(getWorldBoundingBox());
}

// Runs again on each refresh and may find a cell that showed another property, so everything that
// depends on the id is set anew.
void StrongholdTableView::fillCell(CCTableViewCell* cell, CCObject* item)
{
    auto* id = static_cast<CCInteger*>(item);
    const RowTexts row = textsOf(id->getValue(), *Player::sharedPlayer());
    // The picture is replaced, not changed. Without the removal, sprites with the same tag would
    // stack up with every refresh.
    cell->removeChildByTag(kIconTag, true);
    const float a = imageWidthRatio("frame_quality_0.png", 0.9f, cell);
    MISprite::create(iconOf(id->getValue()), CCRect(a / 2 + 0.025f, 0.5f, a, 0.9f), cell, 1)->setTag(kIconTag);
    auto* income = static_cast<MILabelTTF*>(cell->getChildByTag(kIncomeLabelTag));
    income->setString(row.income.c_str());
    income->enableShadow();
    static_cast<MILabelTTF*>(cell->getChildByTag(kHoldingLabelTag))->setString(row.holding.c_str());
    // The id goes on the menu item, not on the button around it, because the menu item is the
    // sender that onDetailClicked receives.
    static_cast<ButtonLabelTTF*>(cell->getChildByTag(kDetailButtonTag))->getMenuItem()->setUserObject(id);
}

// Expects a sender carrying the id that fillCell attached; the casts are unchecked, so calling
// this with any other node is not allowed.
void StrongholdTableView::onDetailClicked(CCObject* sender)
{
    auto* id = static_cast<CCInteger*>(static_cast<CCNode*>(sender)->getUserObject());
    MIMainLayer::getCurrentMainLayer()->showPopup(MyCityStrongholdDetailPopupLayer::create(id->getValue()));
}
