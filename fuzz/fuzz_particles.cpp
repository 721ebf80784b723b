#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "core/CCFileUtils.h"
#include "core/textures/CCTextureCache.h"
#include "scene/particles/CCParticleSystemQuad.h"

// Particle property lists, with their texture inline (gzip or zlib, then base64) or beside them.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::ensureGL();
    const std::string path = fuzz::writeScratch(data, size, "effect.plist");
    if (CCParticleSystemQuad* system = CCParticleSystemQuad::create(path.c_str())) {
        system->update(0.1f);
        system->unscheduleUpdate();
    }
    fuzz::endFrame();
    CCTextureCache::sharedTextureCache()->removeUnusedTextures();
    CCFileUtils::sharedFileUtils()->purgeCachedEntries();
    return 0;
}
