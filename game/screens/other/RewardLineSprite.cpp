/*
 * Lays rewards out in one line, moving a left edge along by the width of each icon and each amount
 * text. setRewards stores the array and redraws, and updateByData rebuilds all children from that
 * array.
 */
#include "screens/other/RewardLineSprite.h"

#include "core/CCArray.h"
#include "core/CCString.h"
#include "framework/MIUtils.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/RewardSprite.h"
#include "model/rewards/Reward.h"
#include "screens/common/TextOf.h"

RewardLineSprite* RewardLineSprite::create(const CCRect& relativeRect, int touchPriority, CCNode* parent)
{
    if (parent == nullptr) return nullptr;
    auto* line = new RewardLineSprite();
    line->autorelease();
    line->setTouchPriority(touchPriority);
    coverRelativeRect(line, relativeRect, parent);
    parent->addChild(line);
    return line;
}

void RewardLineSprite::setRewards(CCArray* rewards)
{
    m_rewards = rewards;
    updateByData();
}

void RewardLineSprite::updateByData()
{
    // Comes before the null check, so that setting null empties the line.
    removeAllChildrenWithCleanup(true);
    if (m_rewards == nullptr) return;
    const float icon = imageWidthRatio("frame_quality_0.png", 1.0f, this);
    float left = 0;
    for (unsigned int i = 0; i < m_rewards->count(); ++i) {
        auto* reward = dynamic_cast<Reward*>(m_rewards->objectAtIndex(i));
        // A skipped entry leaves no gap, since the left edge has not moved yet.
        if (reward == nullptr) continue;
        RewardSprite::create(reward, CCRect(left + icon / 2, 0.5f, icon, 1.0f), getTouchPriority(), this, nullptr,
                             nullptr);
        // With an icon 0.1 wide and a text 0.06 wide, the text covers 0.1 to 0.16 and the next
        // icon is centred at 0.21.
        left += icon;
        const char* amount = textOf(reward->getAmountText());
        const float width = textWidthRatio(amount, 0.4f, 0.8f, this);
        if (MILabelTTF* label = MILabelTTF::create(amount, 0.4f, CCRect(left + width / 2, 0.5f, width, 0.8f), this, 1, 0, 1))
            label->setColor(kAmountColour);
        left += width;
    }
}
