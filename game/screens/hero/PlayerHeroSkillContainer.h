#pragma once

#include "core/math/CCGeometry.h"
#include "framework/ui/MINode.h"

// The scrolled content of the hero's skill tree: junctions, lines and one icon per skill, laid
// out by the tree's layout data. It widens itself when the last skill lies past its right edge.
class PlayerHeroSkillContainer : public MINode
{
public:
    // Only measured, for the skill icons' shape; the popup that shows the tree loads it.
    static constexpr const char* kIconShape = "bg_hero_skill_0.png";

    // Sized by the rectangle of the parent but not added to it (the scroll view takes it).
    // Autoreleased.
    static PlayerHeroSkillContainer* create(const CCRect& visibleArea, const CCRect& relativeRect, int touchPriority,
                                            CCNode* parent);

    bool init() override;

private:
    PlayerHeroSkillContainer() = default;

    // The world rectangle of the scroll area: icons outside it take no touches.
    CCRect m_visibleArea;
};
