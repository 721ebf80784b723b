/*
 * Shows one research as a tile and, when touched, opens the popup that fits its level. create
 * places the tile in its parent and then runs init, which builds the image, masks, frame and label
 * and ends in updateByData. The level is read from the shared player at each update and each
 * touch, so the tile stores no progress of its own. After progress changes, updateByData has to
 * run again or the label and masks stay as they were.
 */
#include "screens/city/research/ResearchSprite.h"

#include "core/CCArray.h"
#include "core/CCString.h"
#include "data/city/Research.h"
#include "data/city/ResearchData.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/net/MIMainLayer.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIMenu.h"
#include "framework/ui/MIMenuItemImage.h"
#include "framework/ui/MIPopupLayer.h"
#include "framework/ui/MISprite.h"
#include "model/Player.h"
#include "screens/city/CityScreenHelpers.h"
#include "screens/city/research/ResearchDetailPopupLayer.h"
#include "screens/common/ScreenNames.h"
#include "screens/main/ScreenSeams.h"

ResearchSprite::~ResearchSprite()
{
    // Pairs with the retain in create and the three in init; members that are still null are
    // skipped.
    for (CCObject* object : {static_cast<CCObject*>(m_research), static_cast<CCObject*>(m_mask),
                             static_cast<CCObject*>(m_fullMask), static_cast<CCObject*>(m_levelLabel)}) {
        if (object != nullptr) object->release();
    }
}

ResearchSprite* ResearchSprite::create(Research* research, bool clickable, const CCRect& touchRect,
                                       const CCRect& relativeRect, int touchPriority, CCNode* parent)
{
    // A graph node whose id the research table lacks shows nothing.
    if (research == nullptr) return nullptr;
    auto* sprite = new ResearchSprite();
    sprite->m_research = research;
    research->retain();
    sprite->m_clickable = clickable;
    sprite->m_touchRect = touchRect;
    sprite->setTouchPriority(touchPriority);
    // Size, touch rect and priority must be set before init, which lays the children out over this
    // node and passes both touch settings to the menu.
    coverRelativeRect(sprite, relativeRect, parent);
    parent->addChild(sprite);
    sprite->init();
    // The parent holds its own reference from addChild, so this gives up only the one that came
    // from new.
    sprite->autorelease();
    return sprite;
}

bool ResearchSprite::init()
{
    const CCRect whole(0.5f, 0.5f, 1, 1);
    const char* image = m_research->getImage()->getCString();
    if (m_clickable) {
        MIMenuItemImage* item =
            MIMenuItemImage::create(image, image, whole, this, this, menu_selector(ResearchSprite::onClicked));
        addMenuWithItems(this, getTouchPriority(), item, nullptr)->setTouchRect(m_touchRect);
    } else {
        MISprite::create(image, whole, this, 1);
    }
    m_mask = MISprite::create("face_mask.png", whole, this, 1);
    MISprite::create("frame_quality_0.png", whole, this, 1);
    m_levelLabel = CityScreen::label("", 0.2f, CCRect(0.5f, 0.2f, 1, 0.4f), this, 1, CityScreen::kWhite);
    m_fullMask = MISprite::create("face_mask_full.png", whole, this, 1);
    // updateByData writes to these three on every call, so the tile keeps its own references
    // besides those of the child list.
    for (CCObject* object : {static_cast<CCObject*>(m_mask), static_cast<CCObject*>(m_fullMask),
                             static_cast<CCObject*>(m_levelLabel)})
        object->retain();
    updateByData();
    return true;
}

ResearchData* ResearchSprite::getResearchData() const
{
    return Player::sharedPlayer()->getResearchData(m_research->getId());
}

int32_t ResearchSprite::level() const
{
    ResearchData* data = getResearchData();
    return data != nullptr ? data->getLevel() : 0;
}

bool ResearchSprite::isLocked() const
{
    // A display-only tile never counts as locked, and neither does a research at level 1 or above,
    // even if its next level is out of reach. Only a clickable one at level 0 is checked against
    // the player.
    if (!m_clickable || level() >= 1) return false;
    return !m_research->isNextLevelAvailable(*Player::sharedPlayer());
}

void ResearchSprite::updateByData()
{
    MINode::updateByData();
    const bool locked = isLocked();
    m_fullMask->setVisible(locked);
    m_mask->setVisible(!locked);
    m_levelLabel->setVisible(!locked);
    // The number of levels is the size of the level list: level 3 of 10 reads "3/10", and a
    // research without a player record reads "0/10".
    const auto levels = static_cast<int32_t>(m_research->getLevels()->count());
    CityScreen::setText(m_levelLabel, safeFormat("%d/%d", level(), levels));
}

void ResearchSprite::onClicked(CCObject*)
{
    const auto levels = static_cast<int32_t>(m_research->getLevels()->count());
    // At 9 of 10 levels this opens the level-up popup, at 10 of 10 the detail popup below. The
    // lock is not asked here. The parent chain is cast unchecked, so a clickable tile must sit
    // exactly three levels below the popup.
    if (level() < levels) {
        // Container, scroll view, academy popup.
        auto* academy = static_cast<MIPopupLayer*>(getParent()->getParent()->getParent());
        MIPopupLayer* levelUp =
            ScreenSeams::createPopup(ScreenNames::kBuildingLevelUpPopupLayer, -1, getResearchData());
        if (levelUp != nullptr) academy->showChildPopup(levelUp, 2);
        return;
    }
    MIMainLayer::getCurrentMainLayer()->showPopup(ResearchDetailPopupLayer::create(m_research));
}
