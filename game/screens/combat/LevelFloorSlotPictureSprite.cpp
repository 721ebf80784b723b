/*
 * Places a stair or pick-up on its cell and builds its picture from child sprites sized in shares
 * of the cell. Subclasses call place first, because the picture helpers measure images against
 * this node, and then addPortal or addFloating. When touched, the slot is looked up by row and
 * column through the rules, so no pointer to it is kept here.
 */
#include "screens/combat/LevelFloorSlotPictureSprite.h"
#include "screens/combat/PlacedNode.h"

#include "framework/MISafeFormat.h"
#include "model/campaign/FloorCombatData.h"
#include "model/campaign/LevelSlot.h"
#include "screens/combat/LevelCombatMainLayer.h"
#include "screens/combat/LevelCombatRules.h"
#include "screens/combat/LevelFloorSprite.h"
#include "framework/MIUtils.h"
#include "framework/ui/MISprite.h"
#include "core/textures/CCTexture2D.h"
#include "core/textures/CCTextureCache.h"
#include "scene/actions/CCEaseSineInOut.h"
#include "scene/actions/CCMoveBy.h"
#include "scene/actions/CCRepeatForever.h"
#include "scene/actions/CCRotateBy.h"
#include "scene/actions/CCSequence.h"

float LevelFloorSlotPictureSprite::textureWidthShare(const char* image, const char* base)
{
    CCTextureCache* cache = CCTextureCache::sharedTextureCache();
    CCTexture2D* texture = image != nullptr ? cache->textureForKey(image) : nullptr;
    CCTexture2D* baseTexture = base != nullptr ? cache->textureForKey(base) : nullptr;
    // Only textures already in the cache count, and 0 tells the caller to use its own fallback. A
    // picture 60 wide against a tile 120 wide gives 0.5.
    if (texture == nullptr || baseTexture == nullptr || baseTexture->getContentSize().width <= 0) return 0;
    return texture->getContentSize().width / baseTexture->getContentSize().width;
}

void LevelFloorSlotPictureSprite::place(const CCRect& relativeRect, int touchPriority)
{
    placedNode(this, relativeRect, touchPriority, m_floor, 1);
}

LevelCombatRules& LevelFloorSlotPictureSprite::rules() const
{
    return m_floor->getRules();
}

LevelSlot* LevelFloorSlotPictureSprite::slot() const
{
    return rules().floor()->getSlot(m_row, m_column);
}

void LevelFloorSlotPictureSprite::longTouched(CCObject*)
{
    m_floor->getScene()->showDropDetail(slot()->getDrop());
}

void LevelFloorSlotPictureSprite::addPortal(const char* portal, const char* coreBackground, const char* core)
{
    const float h = imageHeightRatio(portal, 1.0f, this);
    MISprite::create(portal, CCRect(0.5f, 0.5f, 1.0f, h > 0 ? h : 1.0f), this, 1);
    if (core == nullptr) return;
    // The background is made before the core so that the core lies over it.
    for (const char* image : {coreBackground, core}) {
        float share = textureWidthShare(image, portal);
        if (share <= 0) share = 0.5f;
        const float height = imageHeightRatio(image, share, this);
        MISprite* sprite = MISprite::create(image, CCRect(0.5f, 0.5f, share, height > 0 ? height : share), this, 1);
        // Only the core turns, once in 5 seconds.
        if (sprite != nullptr && image == core) sprite->runAction(CCRepeatForever::create(CCRotateBy::create(5.0f, 360)));
    }
}

CCNode* LevelFloorSlotPictureSprite::addPicture(const char* image, int32_t style)
{
    const std::string tile = safeFormat("tile_%d_lower_0.png", style);
    float w = textureWidthShare(image, tile.c_str());
    // Without the tile's size the picture fills the cell's width.
    if (w <= 0) w = 1.0f;
    const float h = imageHeightRatio(image, w, this);
    return MISprite::create(image, CCRect(0.5f, 0.5f, w, h > 0 ? h : 1.0f), this, 1);
}

void LevelFloorSlotPictureSprite::addFloating(const char* icon, const char* shadow, int32_t style)
{
    MISprite::create(shadow, CCRect(0.5f, 0.5f, 1.0f, 1.0f), this, 1);
    CCNode* picture = addPicture(icon, style);
    if (picture == nullptr) return;
    // The picture bobs by a tenth of its own height: one 40 high rises 4 and sinks 4. The two
    // moves cancel out, so the 3-second loop does not drift. The shadow stays still.
    const float rise = picture->boundingBox().size.height / 10;
    picture->runAction(CCRepeatForever::create(static_cast<CCActionInterval*>(
        CCSequence::createWithTwoActions(CCEaseSineInOut::create(CCMoveBy::create(1.5f, CCPoint(0, rise))),
                                         CCEaseSineInOut::create(CCMoveBy::create(1.5f, CCPoint(0, -rise)))))));
}
