#pragma once

#include "platform/CCGL.h"

// The OES entry points the engine calls (vertex array objects, buffer mapping). The system GL
// library exports only core functions, so these are defined by the engine and forward to the
// driver's functions fetched when a context is created. A call made before that, or to an
// extension the driver lacks, does nothing and returns 0 or null.
extern "C" {
void glGenVertexArraysOES(GLsizei n, GLuint* arrays);
void glBindVertexArrayOES(GLuint array);
void glDeleteVertexArraysOES(GLsizei n, const GLuint* arrays);
GLboolean glIsVertexArrayOES(GLuint array);
void* glMapBufferOES(GLenum target, GLenum access);
GLboolean glUnmapBufferOES(GLenum target);
void glGetBufferPointervOES(GLenum target, GLenum pname, void** params);
}

class CCGLExtensions
{
public:
    // Fetches the entry points for the current context. Called by CCGLWindow::create.
    static void load();
    // Forgets them (the context that gave them is gone).
    static void unload();
    static bool hasVertexArrayObject();
    static bool hasMapBuffer();
};
