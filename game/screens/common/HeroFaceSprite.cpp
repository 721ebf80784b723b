/*
 * Shows a hero's face with one of two frames, an optional button and a red mask for hits. create
 * stores the hero and places the node before initWithTarget builds the children, and updateByData
 * then picks the frame from the hero's captured flag. The hero, the button and the three kept
 * sprites are raw pointers, each retained once when set and released in the destructor.
 */
#include "screens/common/HeroFaceSprite.h"

#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/ui/MIMenu.h"
#include "framework/ui/MIMenuItemImage.h"
#include "framework/ui/MISprite.h"
#include "model/Hero.h"
#include "scene/actions/CCFadeOut.h"
#include "scene/actions/CCHide.h"
#include "scene/actions/CCSequence.h"
#include "scene/actions/CCShow.h"

namespace {

CCSprite* keptSprite(const char* image, HeroFaceSprite* parent)
{
    MISprite* sprite = MISprite::create(image, CCRect(0.5f, 0.5f, 1, 1), parent, 1);
    sprite->retain();
    return sprite;
}

// Takes the pointer by reference so the member itself becomes null and cannot be released twice.
void dropSprite(CCSprite*& sprite)
{
    if (sprite != nullptr) sprite->release();
    sprite = nullptr;
}

}  // namespace

HeroFaceSprite::~HeroFaceSprite()
{
    m_hero->release();
    if (m_menuItem != nullptr) m_menuItem->release();
    dropSprite(m_frame);
    dropSprite(m_captiveFrame);
    dropSprite(m_damageMask);
}

HeroFaceSprite* HeroFaceSprite::create(Hero* hero, const CCRect& relativeRect, int touchPriority,
                                       CCNode* parent, CCObject* target, SEL_MenuHandler selector,
                                       CCObject* argument)
{
    auto* face = new HeroFaceSprite();
    // The hero is set first: initWithTarget reads its id and captured flag.
    face->m_hero = hero;
    hero->retain();
    coverRelativeRect(face, relativeRect, parent);
    face->setTouchPriority(touchPriority);
    parent->addChild(face);
    face->initWithTarget(target, selector, argument);
    // The parent holds its own reference from addChild, so this gives up the one from new.
    face->autorelease();
    return face;
}

bool HeroFaceSprite::initWithTarget(CCObject* target, SEL_MenuHandler selector, CCObject* argument)
{
    const std::string faceImage = safeFormat("mface_%d.png", m_hero->getId());
    createMaskedSprite("frame_mask.png", faceImage.c_str(), CCRect(0.5f, 0.5f, 1, 1), this);

    if (target != nullptr) {
        m_menuItem = MIMenuItemImage::create("bg_empty.png", "bg_empty.png", CCRect(0.5f, 0.5f, 1, 1), this,
                                             target, selector);
        m_menuItem->retain();
        // The selector receives the menu item, from which it can read this argument back.
        m_menuItem->setUserObject(argument);
        addMenuWithItems(this, getTouchPriority(), m_menuItem, nullptr);
    }

    m_damageMask = keptSprite("frame_mask_red.png", this);
    m_damageMask->setVisible(false);
    m_frame = keptSprite("frame_face.png", this);
    m_captiveFrame = keptSprite("frame_face_prisoner.png", this);
    // Needs both frames made, as it sets the visibility of each.
    updateByData();
    return true;
}

void HeroFaceSprite::updateByData()
{
    MINode::updateByData();
    const bool captured = m_hero->isCaptured();
    m_frame->setVisible(!captured);
    m_captiveFrame->setVisible(captured);
}

void HeroFaceSprite::flashDamageMask()
{
    // Without this, a second hit 1.5 seconds into a flash would be hidden by the first sequence
    // half a second later.
    m_damageMask->stopAllActions();
    m_damageMask->setOpacity(255);
    // The mask rests hidden between flashes, so the sequence shows it before fading and hides it
    // again at the end.
    m_damageMask->runAction(
        CCSequence::create(CCShow::create(), CCFadeOut::create(kFlashSeconds), CCHide::create(), nullptr));
}
