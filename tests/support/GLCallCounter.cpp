/*
 * Counts GL calls in process-wide totals that are never reset. Each counter remembers the totals
 * at its creation and reports the difference, so several can overlap without disturbing one
 * another.
 */
#include "support/GLCallCounter.h"

#include <dlfcn.h>

namespace {

unsigned int s_drawElements = 0;
unsigned int s_bufferSubData = 0;
GLsizei s_lastDrawElementsCount = 0;

// The definition that the process would have used without this file.
template <typename Function>
Function next(const char* name)
{
    // RTLD_NEXT starts the search after the object making the call; a default lookup could find
    // the wrapper itself, which would then call itself without end.
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

GL_APICALL void GL_APIENTRY glBufferSubData(GLenum target, GLintptr offset, GLsizeiptr size, const void* data)
{
    using Function = void (*)(GLenum, GLintptr, GLsizeiptr, const void*);
    static const Function driver = next<Function>("glBufferSubData");
    ++s_bufferSubData;
    if (driver) driver(target, offset, size, data);
}

}  // extern "C"

GLCallCounter::GLCallCounter() : m_drawElements(s_drawElements), m_bufferSubData(s_bufferSubData) {}

unsigned int GLCallCounter::drawElements() const
{
    // Made at 5 and read at 8, this gives 3.
    return s_drawElements - m_drawElements;
}

unsigned int GLCallCounter::bufferSubData() const
{
    return s_bufferSubData - m_bufferSubData;
}

void GLCallCounter::countDrawElements(GLsizei count)
{
    ++s_drawElements;
    s_lastDrawElementsCount = count;
}

GLsizei GLCallCounter::lastDrawElementsCount()
{
    return s_lastDrawElementsCount;
}
