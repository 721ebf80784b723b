#pragma once

#include "core/CCObject.h"

class CCAnimation;
class CCDictionary;

// The shared store of animations by name. Nothing stores animations in it, so every lookup finds
// nothing; it lives from its first use to the director's purge.
class CCAnimationCache : public CCObject
{
public:
    CCAnimationCache() = default;
    ~CCAnimationCache() override;

    static CCAnimationCache* sharedAnimationCache();
    // Destroys the shared cache, with its animations.
    static void purgeSharedAnimationCache();

    bool init();
    // Null when no animation has that name.
    CCAnimation* animationByName(const char* name);

private:
    CCDictionary* m_pAnimations = nullptr;
};
