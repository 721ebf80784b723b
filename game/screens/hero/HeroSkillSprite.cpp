/*
 * Shows one skill as an icon with a level label and two masks, and opens a popup for that skill on
 * a tap. create() fills the fields and sets the size, then init() builds the children from them
 * and ends in updateByData(). Later calls of updateByData() only switch the masks and rewrite the
 * label, so the children are built once.
 */
#include "screens/hero/HeroSkillSprite.h"

#include "core/CCString.h"
#include "data/heroes/HeroSkill.h"
#include "data/heroes/HeroSkillData.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/net/MIMainLayer.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIMenu.h"
#include "framework/ui/MIMenuItemImage.h"
#include "framework/ui/MISprite.h"
#include "model/Hero.h"
#include "model/Player.h"
#include "screens/common/ScreenText.h"
#include "screens/hero/HeroSkillDetailPopupLayer.h"

HeroSkillSprite::~HeroSkillSprite() = default;

HeroSkillSprite* HeroSkillSprite::create(HeroSkill* skill, bool interactive, const CCRect& touchRect,
                                         const CCRect& relativeRect, int touchPriority, CCNode* parent)
{
    if (skill == nullptr || parent == nullptr) return nullptr;
    auto* icon = new HeroSkillSprite();
    icon->m_skill = skill;
    icon->m_interactive = interactive;
    icon->m_touchRect = touchRect;
    icon->setTouchPriority(touchPriority);
    // The rectangle and the touch priority are set before init(), because init() places its
    // children by fractions of this node and hands the priority to the menu.
    coverRelativeRect(icon, relativeRect, parent);
    parent->addChild(icon);
    icon->init();
    icon->autorelease();
    return icon;
}

bool HeroSkillSprite::init()
{
    const CCRect whole(0.5f, 0.5f, 1, 1);
    const char* image = m_skill->getImage() != nullptr ? m_skill->getImage()->getCString() : "";
    if (m_interactive) {
        MIMenuItemImage* item =
            MIMenuItemImage::create(image, image, whole, this, this, menu_selector(HeroSkillSprite::onClicked));
        addMenuWithItems(this, getTouchPriority(), item, nullptr)->setTouchRect(m_touchRect);
    } else {
        MISprite::create(image, whole, this, 1);
    }
    m_mask = MISprite::create("face_mask.png", whole, this, 1);
    MISprite::create("frame_quality_0.png", whole, this, 1);
    m_levelLabel = ScreenText::label("", 0.2f, CCRect(0.5f, 0.2f, 1, 0.4f), this, 1, ccColor3B{255, 255, 255});
    m_lockedMask = MISprite::create("face_mask_full.png", whole, this, 1);
    updateByData();
    return true;
}

void HeroSkillSprite::updateByData()
{
    MINode::updateByData();
    HeroSkillData* learned = Player::sharedPlayer()->getHero()->getSkillData(m_skill->getId());
    // Only an interactive icon can be locked, and only while its skill is neither learned nor
    // unlocked. The two masks exclude each other, and the level is hidden with the lock. With a
    // maximum of 5, a skill learned to level 2 reads "2/5" and one not learned reads "0/5".
    const bool locked = learned == nullptr && m_interactive && !m_skill->isUnlocked();
    m_lockedMask->setVisible(locked);
    m_mask->setVisible(!locked);
    m_levelLabel->setVisible(!locked);
    ScreenText::setText(m_levelLabel,
                        safeFormat("%d/%d", learned != nullptr ? learned->getLevel() : 0, m_skill->getLevelMax()));
}

void HeroSkillSprite::onClicked(CCObject*)
{
    MIMainLayer::getCurrentMainLayer()->showPopup(HeroSkillDetailPopupLayer::create(m_skill));
}
