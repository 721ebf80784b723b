#pragma once

// The engine draws with OpenGL ES 2.0. Extension entry points are not exported by the
// system library; the platform layer fetches them at run time.
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include "platform/linux/CCGLExtensions.h"
