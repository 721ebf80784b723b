#pragma once

#include "core/math/CCGeometry.h"
#include "framework/ui/MINode.h"
#include "screens/common/Retained.h"

class CCArray;

// A row of reward icons, each followed by its amount, left to right across the line.
class RewardLineSprite : public MINode
{
public:
    static constexpr ccColor3B kAmountColour{171, 69, 1};

    // Laid over the rectangle and added to the parent. Autoreleased; null without a parent.
    static RewardLineSprite* create(const CCRect& relativeRect, int touchPriority, CCNode* parent);

    // Null shows nothing.
    void setRewards(CCArray* rewards);
    CCArray* getRewards() const { return m_rewards; }
    void updateByData() override;

private:
    Retained<CCArray> m_rewards;
};
