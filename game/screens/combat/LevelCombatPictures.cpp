/*
 * Reads heights from the shared caches alone and loads nothing itself, so the answer for one name
 * can change as sheets and textures come and go.
 */
#include "screens/combat/LevelCombatPictures.h"

#include "core/textures/CCTexture2D.h"
#include "core/textures/CCTextureCache.h"
#include "scene/CCSpriteFrame.h"
#include "scene/CCSpriteFrameCache.h"

float LevelCombatPictures::pixelHeightOf(const char* image)
{
    if (image == nullptr) return 0;
    if (CCSpriteFrame* frame = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(image))
        return frame->getOriginalSize().height;
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->textureForKey(image);
    return texture != nullptr ? texture->getContentSize().height : 0;
}
