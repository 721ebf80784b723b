/*
 * Keeps one shared table of linked shader programs, found by name. The first sharedShaderCache
 * call creates it, and init fills it from kCCBuiltinShaders. Each program is compiled, bound,
 * linked and given its uniform locations before it is stored.
 */
#include "core/shaders/CCShaderCache.h"

#include <cstdlib>

#include "core/CCDictionary.h"
#include "core/CCLog.h"
#include "core/shaders/CCGLProgram.h"
#include "core/shaders/ccShaders.h"

namespace {

CCShaderCache* s_sharedShaderCache = nullptr;

}  // namespace

CCShaderCache* CCShaderCache::sharedShaderCache()
{
    if (!s_sharedShaderCache) {
        s_sharedShaderCache = new CCShaderCache();
        s_sharedShaderCache->init();
    }
    return s_sharedShaderCache;
}

void CCShaderCache::purgeSharedShaderCache()
{
    if (s_sharedShaderCache) s_sharedShaderCache->release();
    s_sharedShaderCache = nullptr;
}

CCShaderCache::~CCShaderCache()
{
    if (m_pPrograms) m_pPrograms->release();
}

bool CCShaderCache::init()
{
    // The dictionary must exist before loadDefaultShaders stores into it.
    m_pPrograms = new CCDictionary();
    loadDefaultShaders();
    return true;
}

void CCShaderCache::loadDefaultShaders()
{
    for (const ccBuiltinShader& description : kCCBuiltinShaders) {
        auto* program = new CCGLProgram();
        loadDefaultShader(program, description);
        m_pPrograms->setObject(program, description.name);
        // Gives up the reference from new, leaving the program to the dictionary.
        program->release();
    }
}

void CCShaderCache::loadDefaultShader(CCGLProgram* program, const ccBuiltinShader& description)
{
    program->initWithVertexShaderByteArray(description.vertexSource, description.fragmentSource);
    // Attribute indices only take effect at link time, so they are bound first.
    for (int i = 0; i < description.attributeCount; ++i) {
        program->addAttribute(description.attributes[i].name, description.attributes[i].index);
    }
    if (!program->link()) {
        GLchar log[1024] = "";
        glGetProgramInfoLog(program->getProgram(), sizeof(log), nullptr, log);
        CCLog("shader program %s failed to link: %s", description.name, log);
        std::abort();
    }
    // Locations exist only once the link has succeeded.
    program->updateUniforms();
}

CCGLProgram* CCShaderCache::programForKey(std::string_view key)
{
    // The cast is unchecked and relies on the table holding nothing but CCGLProgram objects. No
    // reference is added for the caller.
    return static_cast<CCGLProgram*>(m_pPrograms->objectForKey(key));
}
