/*
 * Defines seven OES functions that pass their arguments on to driver functions held in file-level
 * pointers. CCGLExtensions::load fills the pointers from the context that is current at the time,
 * one extension after the other, and unload sets them back to null. The four vertex array pointers
 * are either all set or all null, and so are the three buffer pointers, which is why
 * hasVertexArrayObject and hasMapBuffer each test just one. A forwarding function whose pointer is
 * null leaves the driver alone.
 */
#include "platform/linux/CCGLExtensions.h"

#include <SDL.h>

#include <cstring>

namespace {

PFNGLGENVERTEXARRAYSOESPROC genVertexArrays = nullptr;
PFNGLBINDVERTEXARRAYOESPROC bindVertexArray = nullptr;
PFNGLDELETEVERTEXARRAYSOESPROC deleteVertexArrays = nullptr;
PFNGLISVERTEXARRAYOESPROC isVertexArray = nullptr;
PFNGLMAPBUFFEROESPROC mapBuffer = nullptr;
PFNGLUNMAPBUFFEROESPROC unmapBuffer = nullptr;
PFNGLGETBUFFERPOINTERVOESPROC getBufferPointerv = nullptr;

bool hasExtension(const char* name)
{
    const char* all = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    // glGetString gives null when no context is current; no extension counts as present then.
    if (all == nullptr) return false;
    const size_t length = std::strlen(name);
    // A refused hit does not end the search: in "GL_OES_mapbuffer_range GL_OES_mapbuffer" the
    // first hit is followed by '_', and only the second one counts.
    for (const char* p = std::strstr(all, name); p != nullptr; p = std::strstr(p + 1, name)) {
        // Whole names only: GL_OES_mapbuffer must not match GL_OES_mapbuffer_range.
        const bool startsWord = p == all || p[-1] == ' ';
        const bool endsWord = p[length] == '\0' || p[length] == ' ';
        if (startsWord && endsWord) return true;
    }
    return false;
}

// A loader may resolve a name through the process's global symbols and so hand back the
// forwarding function defined below; calling that would recurse forever.
template <typename F>
F fetch(const char* name, F self)
{
    void* address = SDL_GL_GetProcAddress(name);
    // Null makes load treat the entry point as missing and drop its whole group.
    if (address == reinterpret_cast<void*>(self)) return nullptr;
    return reinterpret_cast<F>(address);
}

}  // namespace

void CCGLExtensions::load()
{
    // Pointers taken from an earlier context must not survive when this driver lacks the
    // extension.
    unload();
    if (hasExtension("GL_OES_vertex_array_object")) {
        genVertexArrays = fetch("glGenVertexArraysOES", &glGenVertexArraysOES);
        bindVertexArray = fetch("glBindVertexArrayOES", &glBindVertexArrayOES);
        deleteVertexArrays = fetch("glDeleteVertexArraysOES", &glDeleteVertexArraysOES);
        isVertexArray = fetch("glIsVertexArrayOES", &glIsVertexArrayOES);
        // One missing function drops all four, so that callers never get names from the driver
        // that they could not bind or delete.
        if (!genVertexArrays || !bindVertexArray || !deleteVertexArrays || !isVertexArray) {
            genVertexArrays = nullptr;
            bindVertexArray = nullptr;
            deleteVertexArrays = nullptr;
            isVertexArray = nullptr;
        }
    }
    if (hasExtension("GL_OES_mapbuffer")) {
        mapBuffer = fetch("glMapBufferOES", &glMapBufferOES);
        unmapBuffer = fetch("glUnmapBufferOES", &glUnmapBufferOES);
        getBufferPointerv = fetch("glGetBufferPointervOES", &glGetBufferPointervOES);
        // Same rule as above: a buffer that can be mapped but not unmapped is of no use.
        if (!mapBuffer || !unmapBuffer || !getBufferPointerv) {
            mapBuffer = nullptr;
            unmapBuffer = nullptr;
            getBufferPointerv = nullptr;
        }
    }
}

void CCGLExtensions::unload()
{
    genVertexArrays = nullptr;
    bindVertexArray = nullptr;
    deleteVertexArrays = nullptr;
    isVertexArray = nullptr;
    mapBuffer = nullptr;
    unmapBuffer = nullptr;
    getBufferPointerv = nullptr;
}

bool CCGLExtensions::hasVertexArrayObject()
{
    return genVertexArrays != nullptr;
}

bool CCGLExtensions::hasMapBuffer()
{
    return mapBuffer != nullptr;
}

extern "C" {

void glGenVertexArraysOES(GLsizei n, GLuint* arrays)
{
    if (genVertexArrays) {
        genVertexArrays(n, arrays);
    } else if (arrays != nullptr) {
        // Callers keep the names; leave them as "no object" rather than garbage.
        for (GLsizei i = 0; i < n; ++i) arrays[i] = 0;
    }
}

void glBindVertexArrayOES(GLuint array)
{
    if (bindVertexArray) bindVertexArray(array);
}

void glDeleteVertexArraysOES(GLsizei n, const GLuint* arrays)
{
    if (deleteVertexArrays) deleteVertexArrays(n, arrays);
}

GLboolean glIsVertexArrayOES(GLuint array)
{
    return isVertexArray ? isVertexArray(array) : GL_FALSE;
}

void* glMapBufferOES(GLenum target, GLenum access)
{
    return mapBuffer ? mapBuffer(target, access) : nullptr;
}

GLboolean glUnmapBufferOES(GLenum target)
{
    return unmapBuffer ? unmapBuffer(target) : GL_FALSE;
}

void glGetBufferPointervOES(GLenum target, GLenum pname, void** params)
{
    if (getBufferPointerv) {
        getBufferPointerv(target, pname, params);
    } else if (params != nullptr) {
        *params = nullptr;
    }
}
}
