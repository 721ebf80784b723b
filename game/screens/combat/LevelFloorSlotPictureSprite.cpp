#include "screens/combat/LevelFloorSlotPictureSprite.h"
#include "screens/combat/PlacedNode.h"

#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/ui/MISprite.h"
#include "scene/actions/CCEaseSineInOut.h"
#include "scene/actions/CCMoveBy.h"
#include "scene/actions/CCRepeatForever.h"
#include "scene/actions/CCRotateBy.h"
#include "scene/actions/CCSequence.h"

void LevelFloorSlotPictureSprite::place(const CCRect& relativeRect, int touchPriority, CCNode* parent)
{
    placedNode(this, relativeRect, touchPriority, parent, 1);
}

void LevelFloorSlotPictureSprite::addPortal(const char* portal, const char* coreBackground, const char* core)
{
    const float h = imageHeightRatio(portal, 1.0f, this);
    MISprite::create(portal, CCRect(0.5f, 0.5f, 1.0f, h > 0 ? h : 1.0f), this, 1);
    if (core == nullptr) return;
    const float portalWidth = imageWidthRatio(portal, 1.0f, this);
    for (const char* image : {coreBackground, core}) {
        const float share = portalWidth > 0 ? imageWidthRatio(image, 1.0f, this) / portalWidth : 0.5f;
        const float height = imageHeightRatio(image, share, this);
        MISprite* sprite = MISprite::create(image, CCRect(0.5f, 0.5f, share, height > 0 ? height : share), this, 1);
        if (sprite != nullptr && image == core) sprite->runAction(CCRepeatForever::create(CCRotateBy::create(5.0f, 360)));
    }
}

CCNode* LevelFloorSlotPictureSprite::addPicture(const char* image, int32_t style)
{
    const std::string tile = safeFormat("tile_%d_lower_0.png", style);
    const float tileWidth = imageWidthRatio(tile.c_str(), 1.0f, this);
    const float pictureWidth = imageWidthRatio(image, 1.0f, this);
    // Without the tile's size the picture fills the cell's width.
    const float w = tileWidth > 0 && pictureWidth > 0 ? pictureWidth / tileWidth : 1.0f;
    const float h = imageHeightRatio(image, w, this);
    return MISprite::create(image, CCRect(0.5f, 0.5f, w, h > 0 ? h : 1.0f), this, 1);
}

void LevelFloorSlotPictureSprite::addFloating(const char* icon, const char* shadow, int32_t style)
{
    MISprite::create(shadow, CCRect(0.5f, 0.5f, 1.0f, 1.0f), this, 1);
    CCNode* picture = addPicture(icon, style);
    if (picture == nullptr) return;
    const float rise = picture->boundingBox().size.height / 10;
    picture->runAction(CCRepeatForever::create(static_cast<CCActionInterval*>(
        CCSequence::createWithTwoActions(CCEaseSineInOut::create(CCMoveBy::create(1.5f, CCPoint(0, rise))),
                                         CCEaseSineInOut::create(CCMoveBy::create(1.5f, CCPoint(0, -rise)))))));
}
