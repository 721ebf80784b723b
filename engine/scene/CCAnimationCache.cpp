/*
 * Keeps one lazily created cache that looks animations up by name in a dictionary it owns; purging
 * releases it, and the next request builds an empty one.
 */
#include "scene/CCAnimationCache.h"

#include <string>

#include "core/CCDictionary.h"
#include "scene/CCAnimation.h"

namespace {

CCAnimationCache* s_sharedAnimationCache = nullptr;

}  // namespace

CCAnimationCache::~CCAnimationCache()
{
    if (m_pAnimations) m_pAnimations->release();
}

CCAnimationCache* CCAnimationCache::sharedAnimationCache()
{
    if (!s_sharedAnimationCache) {
        s_sharedAnimationCache = new CCAnimationCache();
        s_sharedAnimationCache->init();
    }
    return s_sharedAnimationCache;
}

void CCAnimationCache::purgeSharedAnimationCache()
{
    if (s_sharedAnimationCache) s_sharedAnimationCache->release();
    s_sharedAnimationCache = nullptr;
}

bool CCAnimationCache::init()
{
    m_pAnimations = new CCDictionary();
    return true;
}

CCAnimation* CCAnimationCache::animationByName(const char* name)
{
    // Checked first because building a std::string from a null pointer is undefined. An unknown
    // name also ends in null, which the cast leaves null.
    if (!name) return nullptr;
    return static_cast<CCAnimation*>(m_pAnimations->objectForKey(std::string(name)));
}
