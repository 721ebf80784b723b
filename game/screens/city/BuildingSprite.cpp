/*
 * Draws one building as a touch area with up to two pictures and shows the one that fits the
 * player's level. create prepares the node and calls init, which builds the children and ends with
 * updateByData for the first choice of picture. Later refreshes go through the same updateByData,
 * and a touch passes the building's id to openBuildingPopup.
 */
#include "screens/city/BuildingSprite.h"

#include "core/CCString.h"
#include "data/Building.h"
#include "framework/MIUtils.h"
#include "framework/ui/MIMenu.h"
#include "framework/ui/MIMenuItemImage.h"
#include "framework/ui/MISprite.h"
#include "model/Player.h"
#include "screens/city/OpenBuildingPopup.h"

namespace {

// A picture that did not load stays an empty sprite (the sprite logs it), so one missing file
// never keeps the city from appearing.
CCSprite* optionalSprite(CCString* image, const CCRect& rect, CCNode* parent)
{
    if (image == nullptr || image->length() == 0) return nullptr;
    MISprite* sprite = MISprite::create(image->getCString(), rect, parent, 1);
    // This reference belongs to the member that receives the sprite, and the destructor gives it
    // back.
    if (sprite != nullptr) sprite->retain();
    return sprite;
}

}  // namespace

BuildingSprite::~BuildingSprite()
{
    if (m_building != nullptr) m_building->release();
    if (m_image != nullptr) m_image->release();
    if (m_notBuiltImage != nullptr) m_notBuiltImage->release();
}

BuildingSprite* BuildingSprite::create(Building* building, const CCRect& relativeRect, int touchPriority,
                                       CCNode* parent)
{
    auto* sprite = new BuildingSprite();
    sprite->m_building = building;
    building->retain();
    // Building, size and priority must be set before init, which reads the pictures from the
    // building, measures its children against this node and hands the priority to the menu.
    coverRelativeRect(sprite, relativeRect, parent);
    sprite->setTouchPriority(touchPriority);
    parent->addChild(sprite, building->getZOrder());
    sprite->init();
    sprite->autorelease();
    return sprite;
}

bool BuildingSprite::init()
{
    MIMenuItemImage* area = MIMenuItemImage::create("bg_empty.png", "bg_empty.png", relativeRect(0.5f, 0.5f, 1.0f, 1.0f, this),
                                                    this, this, menu_selector(BuildingSprite::onTouched));
    // Without the touch area the building is still drawn but cannot be tapped.
    if (area != nullptr) {
        MIMenu* menu = MIMenu::createWithItems(getTouchPriority(), area, nullptr);
        menu->setPosition(CCPointZero);
        addChild(menu);
    }
    m_image = optionalSprite(m_building->getImage(), relativeRect(0.5f, 0.5f, 1.0f, 1.0f, this), this);
    CCString* notBuilt = m_building->getNotBuildImage();
    if (notBuilt != nullptr && notBuilt->length() > 0) {
        const float h = m_building->getNotBuildHeight();
        // The data gives only the height; the width is derived from it and the picture.
        const float w = imageWidthRatio(notBuilt->getCString(), h, this);
        m_notBuiltImage = optionalSprite(notBuilt, relativeRect(0.5f, m_building->getNotBuildImagePosY(), w, h, this), this);
    }
    updateByData();
    return true;
}

void BuildingSprite::updateByData()
{
    MINode::updateByData();
    Player* player = Player::sharedPlayer();
    // A building the player holds no record of counts as not built.
    const int level = player != nullptr ? player->getBuildingLevel(m_building->getId()) : 0;
    m_lastLevel = level;
    // Level 0 shows the not-built picture, level 1 and above the built one. If the picture for the
    // current state is missing, nothing is drawn in its place.
    const bool built = level >= 1;
    if (m_image != nullptr) m_image->setVisible(built);
    if (m_notBuiltImage != nullptr) m_notBuiltImage->setVisible(!built);
}

void BuildingSprite::onTouched(CCObject*)
{
    openBuildingPopup(m_building->getId(), nullptr);
}
