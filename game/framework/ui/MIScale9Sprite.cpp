#include "framework/ui/MIScale9Sprite.h"

#include "core/CCLog.h"
#include "core/textures/CCTextureCache.h"
#include "framework/MIUtils.h"

MIScale9Sprite* MIScale9Sprite::create(const char* imageFile, const CCRect& relativeRect,
                                       const CCRect& capInsets, CCNode* parent, int add)
{
    // The engine's panel takes a missing image as an empty one; a caller here needs to know.
    if (imageFile == nullptr || CCTextureCache::sharedTextureCache()->addImage(imageFile) == nullptr) {
        CCLog("MIScale9Sprite: cannot make a panel of %s", imageFile != nullptr ? imageFile : "(null)");
        return nullptr;
    }
    auto* sprite = new MIScale9Sprite();
    if (!sprite->initWithFile(capInsets, imageFile)) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    const CCRect rect = relativeRectFromRect(relativeRect, parent);
    if (add != 0 && parent != nullptr) parent->addChild(sprite);
    sprite->setPreferredSize(rect.size);
    sprite->setPosition(rect.origin);
    return sprite;
}
