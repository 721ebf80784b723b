/*
 * Gives a fuzzing process one scratch folder and one small GL window, each made on first use and
 * torn down by a handler registered with atexit. Inputs are written to the folder as files, and
 * the autorelease pool is drained between them. A failure to set up or write aborts the process.
 */
#include "FuzzSupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/CCConfiguration.h"
#include "core/CCPoolManager.h"
#include "core/shaders/CCShaderCache.h"
#include "core/shaders/ccGLStateCache.h"
#include "core/textures/CCTextureCache.h"
#include "platform/linux/CCGLWindow.h"

namespace fuzz {

namespace {

CCGLWindow* s_window = nullptr;

void endGL()
{
    // The caches go before the window, because releasing their GL objects needs its context.
    CCTextureCache::purgeSharedTextureCache();
    CCShaderCache::purgeSharedShaderCache();
    ccGLInvalidateStateCache();
    CCConfiguration::purgeConfiguration();
    delete s_window;
    s_window = nullptr;
}

void removeScratch()
{
    std::error_code ignored;
    std::filesystem::remove_all(scratchFolder(), ignored);
}

}  // namespace

const std::string& scratchFolder()
{
    // Never destroyed: the exit handler that removes the folder runs after static destructors.
    static const std::string* folder = [] {
        // mkdtemp fills in the X's in place, so pattern then holds the real folder name.
        std::string pattern = std::filesystem::temp_directory_path().string() + "/brennmar-fuzz-XXXXXX";
        if (!mkdtemp(pattern.data())) std::abort();
        std::atexit(removeScratch);
        return new std::string(pattern + "/");
    }();
    return *folder;
}

std::string writeScratch(const uint8_t* data, size_t size, const std::string& name)
{
    const std::string path = scratchFolder() + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) std::abort();
    return path;
}

void ensureGL()
{
    if (s_window) return;
    // The final 0 keeps a driver already set in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    s_window = new CCGLWindow();
    if (!s_window->create("fuzz", 16, 16, false)) {
        std::fprintf(stderr, "fuzz: no OpenGL ES context\n");
        std::abort();
    }
    std::atexit(endGL);
}

void endFrame()
{
    CCPoolManager::sharedPoolManager()->pop();
}

}  // namespace fuzz
