/*
 * Draws the reward sequence as rows of kPerRow days and sends the claim when today's open reward
 * is touched. A day's look depends on its index in the data and the player's two counters, which
 * stateOf turns into a background and a tick. fillCellItem clears and redraws one place at a time,
 * so a refresh after a claim is enough to move the marks on.
 */
#include "screens/other/DailyRewardTableView.h"

#include "core/CCArray.h"
#include "framework/MIUtils.h"
#include "framework/ui/AmountSprite.h"
#include "framework/ui/MIMenuItemImage.h"
#include "framework/ui/MIScale9Sprite.h"
#include "framework/ui/MISprite.h"
#include "framework/ui/RewardSprite.h"
#include "model/Player.h"
#include "model/rewards/Reward.h"
#include "protocol/account/ProtocolClaimDailyReward.h"
#include "scene/extensions/CCTableViewCell.h"
#include "screens/common/ScreenActions.h"
#include "screens/common/ScreenTags.h"

namespace {

constexpr const char* kDailyPlain = "bg_table_item_3.png";
constexpr const char* kDailyOpen = "bg_table_item_4.png";

float dailyItemWidth(CCNode* row)
{
    return imageWidthRatio(kDailyPlain, 1.0f, row);
}

}  // namespace

// With a total of 5, today is index 4: indexes 0 to 3 are ticked, 4 is open while the daily count
// is 1 and ticked otherwise, and later ones are plain. The count is tested first, so empty places
// stay plain even when the total has passed the end of the sequence.
DailyRewardTableView::ItemState DailyRewardTableView::stateOf(int index, int totalCheck, int dailyCheck, int count)
{
    const int today = totalCheck - 1;
    // The empty places after the last reward.
    if (index >= count) return {kDailyPlain, false};
    if (index < today) return {kDailyPlain, true};
    if (index == today) return dailyCheck == 1 ? ItemState{kDailyOpen, false} : ItemState{kDailyPlain, true};
    return {kDailyPlain, false};
}

DailyRewardTableView* DailyRewardTableView::create(const CCRect& relativeRect, float visibleRows, int touchPriority,
                                                   CCNode* parent)
{
    return place(new DailyRewardTableView(), relativeRect, visibleRows, touchPriority, parent, kPerRow);
}

float DailyRewardTableView::itemX(CCNode* row, int position)
{
    const float a = dailyItemWidth(row);
    // The width the items leave over is split evenly between both edges. If a row held 5 items of
    // width 0.19, 0.05 would be left, the first centre would be 0.095 + 0.025 = 0.12 and the
    // second 0.31.
    return a / 2 + (1 - kPerRow * a) / 2 + static_cast<float>(position) * a;
}

void DailyRewardTableView::createCellItems(CCTableViewCell* cell, CCArray* itemNodes)
{
    const float a = dailyItemWidth(cell);
    for (int i = 0; i < kPerRow; ++i) {
        // These items carry the plain image and no callback; fillCellItem draws the day's real
        // look over them, and the claim is made in onItemTouched.
        itemNodes->addObject(
            MIMenuItemImage::create(kDailyPlain, kDailyPlain, CCRect(itemX(cell, i), 0.5f, a, 1.0f), cell, nullptr, nullptr));
    }
}

void DailyRewardTableView::fillCellItem(CCTableViewCell* cell, CCObject* item, int position, CCArray*)
{
    // Each node's tag is its base plus the position, so a fill clears its own place and leaves its
    // neighbours alone. The bases must lie at least kPerRow apart, or one place would remove
    // another's nodes.
    for (int base : {ScreenTag::kDailyRewardBackground, ScreenTag::kDailyRewardIcon, ScreenTag::kDailyRewardTick,
                     ScreenTag::kDailyRewardAmount, ScreenTag::kDailyRewardShade}) {
        while (CCNode* child = cell->getChildByTag(base + position)) child->removeFromParentAndCleanup(true);
    }
    Player* player = Player::sharedPlayer();
    CCArray* data = getData();
    const int count = static_cast<int>(data->count());
    // No reward in the empty places of the last row.
    auto* reward = static_cast<Reward*>(item);
    // The cell's own index is not yet set while the table fills a new cell; the day is the data's.
    const int index = reward != nullptr ? static_cast<int>(data->indexOfObject(reward)) : count;
    // An empty place passes count as its index, which stateOf answers with a plain background and
    // no tick.
    const ItemState state = stateOf(index, player->getTotalCheckCount(), player->getDailyCheckCount(), count);
    const float a = dailyItemWidth(cell);
    const float x = itemX(cell, position);
    MIScale9Sprite::create(state.background, CCRect(x, 0.5f, a, 1.0f), CCRect(7, 7, 30, 30), cell, 1)
        ->setTag(ScreenTag::kDailyRewardBackground + position);
    if (reward != nullptr) {
        RewardSprite::create(reward, CCRect(x, 0.5f, 0.7f * a, 0.7f), getTouchPriority(), cell, nullptr, nullptr)
            ->setTag(ScreenTag::kDailyRewardIcon + position);
        AmountSprite::create(reward->getAmount(), true, true, "char_map_white_frame", CCRect(x, 0.185f, 0.7f * a, 0.18f),
                             cell, 2)
            ->setTag(ScreenTag::kDailyRewardAmount + position);
    }
    if (!state.ticked) return;
    MISprite::create("bg_table_item_5.png", CCRect(x, 0.5f, a, 1.0f), cell, 1)->setTag(ScreenTag::kDailyRewardShade + position);
    const float w = imageWidthRatio("tag_tick_with_circle.png", 0.7f, cell);
    // The tick's right edge meets the item's right edge: its centre lies half its own width inside
    // x + a / 2.
    MISprite::create("tag_tick_with_circle.png", CCRect(x + a / 2 - w / 2, 0.35f, w, 0.7f), cell, 1)
        ->setTag(ScreenTag::kDailyRewardTick + position);
}

void DailyRewardTableView::onItemTouched(CCNode*, CCObject* item)
{
    // A touched item is one of the data's rewards.
    auto* reward = static_cast<Reward*>(item);
    Player* player = Player::sharedPlayer();
    // Only today's reward, and only while it is still open.
    const int index = static_cast<int>(getData()->indexOfObject(reward));
    // The same condition as the open case in stateOf, so the day drawn as open is the one that can
    // be claimed. With a total of 5, index 4 passes while the daily count is 1; a touch on another
    // day does nothing.
    if (index != player->getTotalCheckCount() - 1 || player->getDailyCheckCount() != 1) return;
    ScreenActions::send(new ProtocolClaimDailyReward(reward));
}
