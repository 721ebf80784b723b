/*
 * Shows a single hero skill with its effects and lets the player raise it. create ties the popup
 * to the skill, show lays out the parts, and updateByData fills in what changes with the level:
 * both effect texts and whether the button and the requirement are visible. The hero's learned
 * level comes from the shared Player at each update, so calling updateByData after a level-up is
 * enough to bring the popup up to date.
 */
#include "screens/hero/HeroSkillDetailPopupLayer.h"

#include "data/heroes/HeroSkill.h"
#include "data/heroes/HeroSkillData.h"
#include "data/StringResCache.h"
#include "framework/MIUtils.h"
#include "framework/ui/ButtonLabelTTF.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MISprite.h"
#include "framework/ui/MIScale9Sprite.h"
#include "model/Hero.h"
#include "model/Player.h"
#include "protocol/account/ProtocolHeroSkillLevelUp.h"
#include "screens/common/ScreenActions.h"
#include "screens/common/ScreenText.h"
#include "screens/common/TextOf.h"
#include "screens/hero/HeroSkillSprite.h"

HeroSkillDetailPopupLayer::~HeroSkillDetailPopupLayer() = default;

HeroSkillDetailPopupLayer* HeroSkillDetailPopupLayer::create(HeroSkill* skill)
{
    // Callers must be ready for null. In return, the other methods can use m_skill without
    // checking it.
    if (skill == nullptr) return nullptr;
    auto* popup = new HeroSkillDetailPopupLayer();
    popup->m_skill = skill;
    popup->setAnimationStyle(kScalePop);
    popup->autorelease();
    return popup;
}

bool HeroSkillDetailPopupLayer::show(int argument)
{
    if (!BrennmarPopupLayer::show(argument)) return false;
    const float b = 0.6f * getAspectScale();
    const float d = 0.8f * b;
    const float c = imageWidthRatio("frame_quality_0.png", 0.175f, this);
    // Icon and description together fill the content width d. With b = 0.5, d = 0.4 and c = 0.1,
    // the icon is centred at 0.35, the gap is 0.005 and t is 0.295, so the text runs from 0.405 to
    // 0.70, the right end of the content.
    const float iconX = 0.5f - d / 2 + c / 2;
    const float t = d - 0.01f * b - c;
    MIScale9Sprite::create("bg_popup_1.png", CCRect(0.5f, 0.5f, b, 0.5f), CCRect(25, 25, 26, 15), this, 1);
    addCloseButton(b, 0.5f);
    MISprite::create("title_text_bg_1.png",
                     CCRect(0.5f, 0.6725f, imageWidthRatio("title_text_bg_1.png", 0.075f, this), 0.075f), this, 1);
    ScreenText::label(textOf(m_skill->getName()), 0.0375f, CCRect(0.5f, 0.6725f, 1, 0.075f), this, 1, ScreenText::kGold);
    HeroSkillSprite::create(m_skill, false, CCRect(), CCRect(iconX, 0.5475f, c, 0.175f), getTouchPriority(), this);
    ScreenText::label(textOf(m_skill->getDescription()), 0.035f,
                      CCRect(iconX + c / 2 + 0.01f * b + t / 2, 0.5475f, t, 0.175f), this, 1, ScreenText::kGold);
    // Both effect labels take the same rectangle and differ in alignment, 0 for left and 2 for
    // right, so the two texts must stay short enough not to meet in the middle.
    m_currentEffect = ScreenText::label("", 0.036f, CCRect(0.5f, 0.415f, d, 0.09f), this, 0, ScreenText::kWhite);
    m_nextEffect = ScreenText::label("", 0.036f, CCRect(0.5f, 0.415f, d, 0.09f), this, 2, ScreenText::kWhite);
    const float buttonWidth = imageWidthRatio("bg_button_7.png", 0.09f, this);
    m_levelUpButton = ButtonLabelTTF::create("bg_button_7.png", "bg_button_7.png", getString("level_up"),
                                             CCRect(0.5f, 0.325f, buttonWidth, 0.09f), getTouchPriority(), this, this,
                                             menu_selector(HeroSkillDetailPopupLayer::onLevelUpClicked));
    m_levelUpButton->setTextColor(ScreenText::kWhite);
    // Shares the button's place. The text is set once here, as updateByData changes just the
    // label's visibility.
    m_requirementLabel = ScreenText::label(m_skill->getRequirementText().c_str(), 0.036f,
                                           CCRect(0.5f, 0.325f, d, 0.09f), this, 1, ScreenText::kWhite);
    // Comes after the labels and the button exist, since it writes to them.
    updateByData();
    return true;
}

void HeroSkillDetailPopupLayer::updateByData()
{
    BrennmarPopupLayer::updateByData();
    ScreenText::setText(m_currentEffect, m_skill->getCurrentEffectText());
    ScreenText::setText(m_nextEffect, m_skill->getNextLevelEffectText());
    HeroSkillData* learned = Player::sharedPlayer()->getHero()->getSkillData(m_skill->getId());
    const bool unlocked = m_skill->isUnlocked();
    // A learned skill can be raised while below its maximum: level 3 of 5 shows the button, 5 of 5
    // hides it. For a skill not yet learned the unlock state decides, so either the button or the
    // requirement appears, not both.
    const bool canRaise = learned != nullptr ? learned->getLevel() < m_skill->getLevelMax() : unlocked;
    m_levelUpButton->setVisible(canRaise);
    m_requirementLabel->setVisible(!unlocked);
}

void HeroSkillDetailPopupLayer::onLevelUpClicked(CCObject*)
{
    // Only sends the request. The level shown stays as it is until updateByData runs with the
    // hero's new data.
    ScreenActions::send(new ProtocolHeroSkillLevelUp(m_skill->getId()));
}
