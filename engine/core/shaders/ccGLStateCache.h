#pragma once

#include <cstdint>

#include "core/math/ccTypes.h"
#include "platform/CCGL.h"

// Fixed vertex attribute indices shared by every program and vertex array of the engine.
enum
{
    kCCVertexAttrib_Position = 0,
    kCCVertexAttrib_Color = 1,
    kCCVertexAttrib_TexCoords = 2,
};

// Bits for ccGLEnableVertexAttribs.
enum
{
    kCCVertexAttribFlag_None = 0,
    kCCVertexAttribFlag_Position = 1 << 0,
    kCCVertexAttribFlag_Color = 1 << 1,
    kCCVertexAttribFlag_TexCoords = 1 << 2,
    kCCVertexAttribFlag_PosColorTex =
        kCCVertexAttribFlag_Position | kCCVertexAttribFlag_Color | kCCVertexAttribFlag_TexCoords,
};

// A node's GL server state flags; nothing is switched by them.
typedef uint32_t ccGLServerState;

// Texture units the cache tracks.
constexpr int kCCMaxActiveTexture = 16;

// The cache mirrors the one GL context: each call reaches GL only when the value differs from the
// cached one. Code that changes these bindings directly must invalidate the cache.
void ccGLInvalidateStateCache();

void ccGLUseProgram(GLuint program);
void ccGLDeleteProgram(GLuint program);

void ccGLBlendFunc(GLenum sfactor, GLenum dfactor);
void ccGLSetBlending(GLenum sfactor, GLenum dfactor);
// The blend a draw takes when every fragment it makes is opaque: blending such a fragment over
// the framebuffer yields the fragment itself, so the usual "over" blends become none at all.
ccBlendFunc ccBlendForOpaque(const ccBlendFunc& blend);

void ccGLBindTexture2D(GLuint textureId);
void ccGLBindTexture2DN(GLuint textureUnit, GLuint textureId);
void ccGLDeleteTexture(GLuint textureId);

void ccGLBindVAO(GLuint vaoId);
void ccGLEnableVertexAttribs(unsigned int flags);

void ccGLEnable(ccGLServerState flags);
void ccSetProjectionMatrixDirty();
