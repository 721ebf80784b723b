#pragma once

#include "framework/ui/BrennmarPopupLayer.h"
#include "screens/common/Retained.h"

class ButtonLabelTTF;
class CCObject;
class HeroSkill;
class MILabelTTF;

// One hero skill: its effect now and at the next level, and the level-up button, or what must be
// learned first. It stays open after a level-up so the skill can be raised again; the player
// sheet underneath answers the reply and refreshes it.
class HeroSkillDetailPopupLayer : public BrennmarPopupLayer
{
public:
    ~HeroSkillDetailPopupLayer() override;
    // Autoreleased; null without a skill.
    static HeroSkillDetailPopupLayer* create(HeroSkill* skill);

    bool show(int argument) override;
    void updateByData() override;
    void onLevelUpClicked(CCObject* sender = nullptr);

    HeroSkill* getSkill() const { return m_skill; }
    ButtonLabelTTF* getLevelUpButton() const { return m_levelUpButton; }
    MILabelTTF* getRequirementLabel() const { return m_requirementLabel; }
    MILabelTTF* getCurrentEffectLabel() const { return m_currentEffect; }
    MILabelTTF* getNextEffectLabel() const { return m_nextEffect; }

private:
    HeroSkillDetailPopupLayer() = default;

    Retained<HeroSkill> m_skill;
    Retained<MILabelTTF> m_currentEffect;
    Retained<MILabelTTF> m_nextEffect;
    Retained<MILabelTTF> m_requirementLabel;
    Retained<ButtonLabelTTF> m_levelUpButton;
};
