#pragma once

#include "core/math/CCGeometry.h"
#include "scene/CCProgressTimer.h"

// The engine's progress timer made from an image or a sprite frame and laid out by a rectangle
// in fractions of its parent. Its opacity is its picture's, so fading the bar fades the picture.
class MIProgressTimer : public CCProgressTimer
{
public:
    // Type 0 radial, 1 bar. Added to the parent when add is 1. Null (logged) when the image is not
    // loaded or there is no parent. Autoreleased.
    static MIProgressTimer* create(const char* image, const CCRect& relativeRect, CCNode* parent, int type,
                                   const CCPoint& barChangeRate, const CCPoint& midpoint, int add);

    virtual bool initWithImage(const char* image, const CCRect& relativeRect, CCNode* parent, int type,
                               const CCPoint& barChangeRate, const CCPoint& midpoint);
    virtual bool initWithSpriteFrameName(const char* frameName, const CCRect& relativeRect, CCNode* parent,
                                         int type, const CCPoint& barChangeRate, const CCPoint& midpoint);
    virtual bool initWithSprite(CCSprite* sprite, const CCRect& relativeRect, CCNode* parent, int type,
                                const CCPoint& barChangeRate, const CCPoint& midpoint);

    GLubyte getOpacity() override;
    void setOpacity(GLubyte opacity) override;
};
