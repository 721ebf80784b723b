#pragma once

#include "core/math/CCGeometry.h"
#include "scene/CCSprite.h"

class CCSpriteFrame;
class CCTexture2D;

// The game's image sprite: stretched (aspect not kept) to fill a rectangle given in fractions of
// its parent's content size, centred on the rectangle's point. With a non-zero add flag it is added
// to the parent before it is placed. The parent must not be null. All creators return the sprite
// autoreleased.
class MISprite : public CCSprite
{
public:
    // The image, which must already be in the texture cache; one that is not loaded on its own
    // takes a loaded sprite sheet's frame of that name. One that is in neither (a name from a data
    // file the screen never loaded) gives an empty sprite of the rectangle's size and a log line.
    // Names are never null; "" asks for no picture (an empty sprite, no log line).
    static MISprite* create(const char* imageFile, const CCRect& relativeRect, CCNode* parent, int add);
    // The texture and the frame are never null.
    static MISprite* createWithTexture(CCTexture2D* texture, const CCRect& relativeRect, CCNode* parent,
                                       int add);
    static MISprite* createWithSpriteFrameName(const char* frameName, const CCRect& relativeRect,
                                               CCNode* parent, int add);
    static MISprite* createWithSpriteFrame(CCSpriteFrame* frame, const CCRect& relativeRect, CCNode* parent,
                                           int add);

private:
    static MISprite* createEmpty(const CCRect& relativeRect, CCNode* parent, int add);
    static MISprite* place(MISprite* sprite, const CCRect& relativeRect, CCNode* parent, int add);
};
