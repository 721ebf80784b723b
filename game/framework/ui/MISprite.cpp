/*
 * Builds sprites from textures or sheet frames that are already loaded and fits them to a
 * rectangle relative to a parent. A creator that has a picture ends in place, and one whose lookup
 * finds nothing ends in createEmpty, so callers get a sprite either way. The lookups only search
 * the caches, so a screen has to load its images before it creates sprites from them.
 */
#include "framework/ui/MISprite.h"

#include "core/CCLog.h"
#include "core/textures/CCTexture2D.h"
#include "core/textures/CCTextureCache.h"
#include "framework/MIUtils.h"
#include "scene/CCSpriteFrame.h"
#include "scene/CCSpriteFrameCache.h"

namespace {

// Reads the first character, so a null name must not reach it.
bool isNoPicture(const char* name)
{
    return *name == '\0';
}

}  // namespace

MISprite* MISprite::create(const char* imageFile, const CCRect& relativeRect, CCNode* parent, int add)
{
    // A texture loaded on its own wins over a sheet's frame of the same name.
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->textureForKey(imageFile);
    if (texture != nullptr) return createWithTexture(texture, relativeRect, parent, add);
    // Not loaded on its own: a loaded sheet's frame of that name, else nothing to draw.
    if (CCSpriteFrame* frame = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(imageFile))
        return createWithSpriteFrame(frame, relativeRect, parent, add);
    // A screen that asks for no picture gets its empty sprite quietly.
    if (!isNoPicture(imageFile)) CCLog("MISprite: image %s is not loaded", imageFile);
    return createEmpty(relativeRect, parent, add);
}

MISprite* MISprite::createWithTexture(CCTexture2D* texture, const CCRect& relativeRect, CCNode* parent,
                                      int add)
{
    auto* sprite = new MISprite();
    sprite->initWithTexture(texture);
    return place(sprite, relativeRect, parent, add);
}

MISprite* MISprite::createWithSpriteFrameName(const char* frameName, const CCRect& relativeRect,
                                              CCNode* parent, int add)
{
    CCSpriteFrame* frame = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(frameName);
    if (frame == nullptr) {
        if (!isNoPicture(frameName)) CCLog("MISprite: sprite frame %s is not loaded", frameName);
        return createEmpty(relativeRect, parent, add);
    }
    return createWithSpriteFrame(frame, relativeRect, parent, add);
}

MISprite* MISprite::createWithSpriteFrame(CCSpriteFrame* frame, const CCRect& relativeRect, CCNode* parent,
                                          int add)
{
    auto* sprite = new MISprite();
    sprite->initWithSpriteFrame(frame);
    return place(sprite, relativeRect, parent, add);
}

MISprite* MISprite::createEmpty(const CCRect& relativeRect, CCNode* parent, int add)
{
    auto* sprite = new MISprite();
    sprite->init();
    // Nothing to draw, but the node takes the room the image would have taken.
    const CCRect rect = relativeRectFromRect(relativeRect, parent);
    // The empty texture rectangle draws nothing, while the last argument becomes the content size,
    // so children laid out in fractions of this sprite still have room.
    sprite->setTextureRect(CCRectZero, false, rect.size);
    sprite->autorelease();
    if (add != 0) parent->addChild(sprite);
    sprite->setPosition(rect.origin);
    return sprite;
}

MISprite* MISprite::place(MISprite* sprite, const CCRect& relativeRect, CCNode* parent, int add)
{
    // With add at 0 no parent holds the sprite, so the caller has to retain or add it before the
    // autorelease pool drains.
    sprite->autorelease();
    if (add != 0) parent->addChild(sprite);
    placeInRelativeRect(relativeRect.origin.x, relativeRect.origin.y, relativeRect.size.width,
                        relativeRect.size.height, sprite, parent);
    return sprite;
}
