/*
 * Makes a progress timer out of a loaded texture or sprite frame and fits it into a rectangle
 * relative to its parent. Both picture-based init methods size the timer, make a sprite against
 * that size and hand it to initWithSprite, which configures the base timer and places it. Opacity
 * calls are forwarded to that sprite.
 */
#include "framework/ui/MIProgressTimer.h"

#include "core/CCLog.h"
#include "core/textures/CCTexture2D.h"
#include "framework/MIUtils.h"
#include "framework/ui/MISprite.h"
#include "scene/CCSpriteFrame.h"

MIProgressTimer* MIProgressTimer::create(const char* image, const CCRect& relativeRect, CCNode* parent, int type,
                                         const CCPoint& barChangeRate, const CCPoint& midpoint, int add)
{
    auto* timer = new MIProgressTimer();
    if (!timer->initWithImage(image, relativeRect, parent, type, barChangeRate, midpoint)) {
        // Nothing else owns the timer yet, so this release destroys it.
        timer->release();
        return nullptr;
    }
    timer->autorelease();
    if (add == 1) parent->addChild(timer);
    return timer;
}

bool MIProgressTimer::initWithImage(const char* image, const CCRect& relativeRect, CCNode* parent, int type,
                                    const CCPoint& barChangeRate, const CCPoint& midpoint)
{
    // This must precede the sprite, whose rectangle is a fraction of the timer's content size.
    CCTexture2D* texture = setContentSizeFromImage(this, image);
    if (texture == nullptr) {
        CCLog("MIProgressTimer: image %s is not loaded", image);
        return false;
    }
    MISprite* sprite = MISprite::createWithTexture(texture, CCRect(0.5f, 0.5f, 1, 1), this, 0);
    return initWithSprite(sprite, relativeRect, parent, type, barChangeRate, midpoint);
}

bool MIProgressTimer::initWithSpriteFrameName(const char* frameName, const CCRect& relativeRect, CCNode* parent,
                                              int type, const CCPoint& barChangeRate, const CCPoint& midpoint)
{
    CCSpriteFrame* frame = setContentSizeFromFrame(this, frameName);
    if (frame == nullptr) {
        CCLog("MIProgressTimer: sprite frame %s is not loaded", frameName);
        return false;
    }
    MISprite* sprite = MISprite::createWithSpriteFrame(frame, CCRect(0.5f, 0.5f, 1, 1), this, 0);
    return initWithSprite(sprite, relativeRect, parent, type, barChangeRate, midpoint);
}

bool MIProgressTimer::initWithSprite(CCSprite* sprite, const CCRect& relativeRect, CCNode* parent, int type,
                                     const CCPoint& barChangeRate, const CCPoint& midpoint)
{
    // The picture at its own size, unscaled, is what the timer shows.
    sprite->setScale(1);
    // The sprite was laid out inside the timer, so that scale and position are undone here. Only
    // the timer is fitted to the rectangle: a picture 200 wide that has to span 400 gets its
    // factor of 2 once, not twice.
    sprite->setPosition(CCPointZero);
    setContentSize(sprite->getContentSize());
    // The base init resets type, change rate and midpoint to its defaults, so they are set after
    // it.
    if (!CCProgressTimer::initWithSprite(sprite)) return false;
    // Any type other than 0 gives a bar. A change rate of (1, 0) with midpoint (0, 0.5) makes it
    // grow from left to right.
    setType(type == 0 ? kCCProgressTimerTypeRadial : kCCProgressTimerTypeBar);
    setBarChangeRate(barChangeRate);
    setMidpoint(midpoint);
    placeInRelativeRect(relativeRect.origin.x, relativeRect.origin.y, relativeRect.size.width,
                        relativeRect.size.height, this, parent);
    return true;
}

GLubyte MIProgressTimer::getOpacity()
{
    // Until an init has succeeded there is no sprite, and the base timer's own value answers.
    return getSprite() != nullptr ? getSprite()->getOpacity() : CCProgressTimer::getOpacity();
}

void MIProgressTimer::setOpacity(GLubyte opacity)
{
    if (getSprite() != nullptr) getSprite()->setOpacity(opacity);
    CCProgressTimer::setOpacity(opacity);
}
