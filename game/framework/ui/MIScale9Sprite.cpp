#include "framework/ui/MIScale9Sprite.h"

#include "framework/MIUtils.h"

MIScale9Sprite* MIScale9Sprite::create(const char* imageFile, const CCRect& relativeRect,
                                       const CCRect& capInsets, CCNode* parent, int add)
{
    // An image that does not load gives an empty panel (the engine's panel draws nothing then):
    // the screen around it still works.
    auto* sprite = new MIScale9Sprite();
    sprite->initWithFile(capInsets, imageFile);
    sprite->autorelease();
    const CCRect rect = relativeRectFromRect(relativeRect, parent);
    if (add != 0) parent->addChild(sprite);
    sprite->setPreferredSize(rect.size);
    sprite->setPosition(rect.origin);
    return sprite;
}
