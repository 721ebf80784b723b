#pragma once

#include "core/math/CCGeometry.h"
#include "framework/ui/MINode.h"
#include "screens/common/Retained.h"

class CCObject;
class HeroSkill;
class MILabelTTF;
class MISprite;

// One skill of the hero's tree: its icon, the learned level out of the maximum, and a dark mask
// while the skill cannot be learned yet. In the tree a tap opens the skill's detail, but only
// inside the touch rectangle (the visible part of the scrolled tree).
class HeroSkillSprite : public MINode
{
public:
    ~HeroSkillSprite() override;
    // Null without a skill or parent. Added to the parent. Autoreleased.
    static HeroSkillSprite* create(HeroSkill* skill, bool interactive, const CCRect& touchRect,
                                   const CCRect& relativeRect, int touchPriority, CCNode* parent);

    bool init() override;
    void updateByData() override;
    void onClicked(CCObject* sender = nullptr);

    HeroSkill* getSkill() const { return m_skill; }
    MISprite* getMask() const { return m_mask; }
    MISprite* getLockedMask() const { return m_lockedMask; }
    MILabelTTF* getLevelLabel() const { return m_levelLabel; }

private:
    HeroSkillSprite() = default;

    Retained<HeroSkill> m_skill;
    bool m_interactive = false;
    CCRect m_touchRect;
    Retained<MISprite> m_mask;
    Retained<MISprite> m_lockedMask;
    Retained<MILabelTTF> m_levelLabel;
};
