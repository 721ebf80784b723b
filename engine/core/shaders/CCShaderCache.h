#pragma once

#include <string>
#include <string_view>

#include "core/CCObject.h"

class CCDictionary;
class CCGLProgram;
struct ccBuiltinShader;

// Process-wide registry of shader programs by name; builds the built-in programs once.
class CCShaderCache : public CCObject
{
public:
    CCShaderCache() = default;
    ~CCShaderCache() override;

    static CCShaderCache* sharedShaderCache();
    // Releases the cache and its programs; the next sharedShaderCache builds them again.
    static void purgeSharedShaderCache();

    bool init();
    void loadDefaultShaders();
    // Builds one built-in program into a constructed one. A built-in that does not compile or
    // link leaves the engine with nothing to draw with, so it ends the process.
    void loadDefaultShader(CCGLProgram* program, const ccBuiltinShader& description);

    // Null when no program has that name. Drawing code asks every frame: the lookup allocates nothing.
    CCGLProgram* programForKey(std::string_view key);

private:
    CCDictionary* m_pPrograms = nullptr;
};
