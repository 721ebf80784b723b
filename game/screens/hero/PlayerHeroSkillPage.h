#pragma once

#include <cstdint>

#include "core/math/CCGeometry.h"
#include "framework/ui/MINode.h"
#include "screens/common/Retained.h"
#include "screens/common/ScreenTags.h"

class ButtonLabelTTF;
class CCObject;
class MILabelTTF;
class MIScrollView;
class PlayerHeroSkillContainer;

// The skill page of the player sheet: the hero's skill tree scrolling sideways, the unspent skill
// points and the reset button.
class PlayerHeroSkillPage : public MINode
{
public:
    static constexpr int kTag = ScreenTag::kHeroSkillPage;

    ~PlayerHeroSkillPage() override;
    // Added to the parent. Autoreleased.
    static PlayerHeroSkillPage* create(const CCRect& relativeRect, int touchPriority, CCNode* parent);

    bool init() override;
    void updateByData() override;
    void onResetClicked(CCObject* sender = nullptr);

    // The gold a reset costs at the hero's level; -1 when the game data has no price for it.
    static int32_t resetPrice();

    PlayerHeroSkillContainer* getContainer() const { return m_container; }
    MIScrollView* getScrollView() const { return m_scrollView; }
    MILabelTTF* getPointsLabel() const { return m_pointsLabel; }
    ButtonLabelTTF* getResetButton() const { return m_resetButton; }

private:
    PlayerHeroSkillPage() = default;

    Retained<MILabelTTF> m_pointsLabel;
    Retained<PlayerHeroSkillContainer> m_container;
    Retained<MIScrollView> m_scrollView;
    Retained<ButtonLabelTTF> m_resetButton;
};
