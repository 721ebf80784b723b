/*
 * Builds one tappable campaign level from the level data it holds. create places the node, then
 * init adds the stars, the name and an empty-image button and ends with updateByData, which picks
 * the picture and lights the stars. Selection is a stored flag, so a change through setSelected
 * shows after the next updateByData.
 */
#include "screens/combat/LevelSprite.h"
#include "screens/combat/PlacedNode.h"

#include "core/CCArray.h"
#include "core/CCString.h"
#include "data/campaign/Level.h"
#include "framework/MIUtils.h"
#include "framework/net/MIMainLayer.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIMenuItemImage.h"
#include "framework/ui/MISprite.h"
#include "model/campaign/LevelData.h"
#include "screens/common/ScreenTags.h"
#include "screens/common/StarSprite.h"
#include "screens/common/TextOf.h"

LevelSprite::LevelSprite(LevelData* levelData) : m_levelData(levelData) {}

LevelSprite::~LevelSprite() = default;

LevelSprite* LevelSprite::create(LevelData* levelData, const CCRect& relativeRect, int touchPriority, CCNode* parent)
{
    // Placing comes before init, because init hands getTouchPriority to the menu and lays its
    // children out as fractions of this node.
    LevelSprite* sprite = placedNode(new LevelSprite(levelData), relativeRect, touchPriority, parent);
    sprite->init();
    return sprite;
}

const char* LevelSprite::imageFor(bool selected, bool unlocked)
{
    if (selected) return unlocked ? "tag_level_light.png" : "tag_level_gray_light.png";
    return unlocked ? "tag_level.png" : "tag_level_gray.png";
}

bool LevelSprite::init()
{
    m_stars = StarSprite::create(0, 3, true, CCRect(0.5f, -0.15f, 1.5f, 0.45f), this, StarSprite::kCentre);
    MILabelTTF* name = MILabelTTF::create(textOf(m_levelData->getLevel()->getName()), 0.24f,
                                          CCRect(0.5f, -0.45f, 2.0f, 0.3f), this, 1, 1, 1);
    name->setColor(ccColor3B{255, 255, 255});
    MIMenuItemImage* touch = MIMenuItemImage::create("bg_empty.png", "bg_empty.png", CCRect(0.5f, 0.5f, 1.0f, 1.0f),
                                                     this, this, menu_selector(LevelSprite::onTouched));
    addMenuWithItems(this, getTouchPriority(), touch, nullptr);
    // Comes after the stars are made, since updateByData uses m_stars without a null check.
    updateByData();
    return true;
}

void LevelSprite::updateByData()
{
    MINode::updateByData();
    // Null on the first call, from init. Later calls take the old picture off first, or pictures
    // would pile up on the node.
    if (m_picture != nullptr) m_picture->removeFromParentAndCleanup(true);
    m_picture = MISprite::create(imageFor(m_selected, m_levelData->isUnlocked()), CCRect(0.5f, 0.5f, 1.0f, 1.0f), this, 1);
    m_stars->setLitCount(m_levelData->getStars());
}

void LevelSprite::onTouched(CCObject*)
{
    MIMainLayer::getCurrentMainLayer()->handleMessageResult(kButton, ScreenTag::kCampaignLevelTouched, m_levelData);
}
