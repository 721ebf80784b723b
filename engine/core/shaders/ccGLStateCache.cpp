/*
 * Drops redundant GL calls by comparing the requested program, blend factors, texture, vertex
 * array or attribute switch with the last one recorded in s_state. The calls that change state
 * flush CCQuadQueue first, even when the value then turns out unchanged, so whatever the flush
 * draws still meets the old state. The record is one unlocked object, so these calls belong on the
 * thread that owns the GL context.
 */
#include "core/shaders/ccGLStateCache.h"

#include "core/math/kmGLMatrix.h"
#include "core/shaders/CCQuadQueue.h"
#include "platform/linux/CCGLExtensions.h"

namespace {

// "No value": never equals a real GL name, so the first request of each kind reaches GL.
constexpr GLuint kUnknown = ~0u;
constexpr GLenum kUnknownEnum = ~0u;

struct StateCache
{
    GLuint currentProgram = kUnknown;
    GLenum blendSrc = kUnknownEnum;
    GLenum blendDst = kUnknownEnum;
    // Every element is spelled out because an omitted one would start as 0, a name GL accepts.
    // Raising kCCMaxActiveTexture needs more initialisers here.
    GLuint boundTextures[kCCMaxActiveTexture] = {kUnknown, kUnknown, kUnknown, kUnknown, kUnknown, kUnknown,
                                                 kUnknown, kUnknown, kUnknown, kUnknown, kUnknown, kUnknown,
                                                 kUnknown, kUnknown, kUnknown, kUnknown};
    bool positionEnabled = false;
    bool colorEnabled = false;
    bool texCoordsEnabled = false;
    // Starts at 0, which is GL's own initial binding, so a first request for 0 rightly makes no
    // call.
    GLuint vao = 0;
};

StateCache s_state;

void setAttribArray(GLuint index, bool enable, bool& cached)
{
    if (enable == cached) return;
    if (enable) {
        glEnableVertexAttribArray(index);
    } else {
        glDisableVertexAttribArray(index);
    }
    cached = enable;
}

}  // namespace

void ccGLInvalidateStateCache()
{
    CCQuadQueue::flush();
    kmGLFreeAll();
    // The VAO binding is kept: the cache never loses track of it.
    const GLuint vao = s_state.vao;
    s_state = StateCache{};
    s_state.vao = vao;
}

void ccGLUseProgram(GLuint program)
{
    CCQuadQueue::flush();
    if (program == s_state.currentProgram) return;
    s_state.currentProgram = program;
    glUseProgram(program);
}

void ccGLDeleteProgram(GLuint program)
{
    CCQuadQueue::flush();
    // GL may hand a deleted name out again. Were the old number still recorded, a new program with
    // the same name would compare equal and never be made current.
    if (program == s_state.currentProgram) s_state.currentProgram = kUnknown;
    glDeleteProgram(program);
}

void ccGLBlendFunc(GLenum sfactor, GLenum dfactor)
{
    CCQuadQueue::flush();
    if (sfactor == s_state.blendSrc && dfactor == s_state.blendDst) return;
    s_state.blendSrc = sfactor;
    s_state.blendDst = dfactor;
    ccGLSetBlending(sfactor, dfactor);
}

void ccGLSetBlending(GLenum sfactor, GLenum dfactor)
{
    CCQuadQueue::flush();
    // Source times one plus destination times zero is just the source, so blending is switched off
    // instead.
    if (sfactor == GL_ONE && dfactor == GL_ZERO) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        glBlendFunc(sfactor, dfactor);
    }
}

ccBlendFunc ccBlendForOpaque(const ccBlendFunc& blend)
{
    // At alpha 1 both accepted source factors equal 1 and the destination factor equals 0. An
    // additive pair such as GL_SRC_ALPHA, GL_ONE still adds the framebuffer at alpha 1 and is
    // returned unchanged.
    const bool over = (blend.src == GL_ONE || blend.src == GL_SRC_ALPHA) && blend.dst == GL_ONE_MINUS_SRC_ALPHA;
    return over ? ccBlendFunc{GL_ONE, GL_ZERO} : blend;
}

void ccGLBindTexture2D(GLuint textureId)
{
    ccGLBindTexture2DN(0, textureId);
}

void ccGLBindTexture2DN(GLuint textureUnit, GLuint textureId)
{
    CCQuadQueue::flush();
    // Units beyond the cached ones are refused rather than written past the table.
    if (textureUnit >= static_cast<GLuint>(kCCMaxActiveTexture)) return;
    if (s_state.boundTextures[textureUnit] == textureId) return;
    s_state.boundTextures[textureUnit] = textureId;
    glActiveTexture(GL_TEXTURE0 + textureUnit);
    glBindTexture(GL_TEXTURE_2D, textureId);
}

void ccGLDeleteTexture(GLuint textureId)
{
    CCQuadQueue::flush();
    if (s_state.boundTextures[0] == textureId) s_state.boundTextures[0] = kUnknown;
    glDeleteTextures(1, &textureId);
}

void ccGLBindVAO(GLuint vaoId)
{
    CCQuadQueue::flush();
    if (vaoId == s_state.vao) return;
    s_state.vao = vaoId;
    glBindVertexArrayOES(vaoId);
}

// The flags give the whole wanted set, not an addition: position and texture coordinates (1 | 4 =
// 5) also switches the colour array off if it was on.
void ccGLEnableVertexAttribs(unsigned int flags)
{
    CCQuadQueue::flush();
    // Attribute switches below must act on the default vertex array state.
    ccGLBindVAO(0);
    setAttribArray(kCCVertexAttrib_Position, (flags & kCCVertexAttribFlag_Position) != 0,
                   s_state.positionEnabled);
    setAttribArray(kCCVertexAttrib_Color, (flags & kCCVertexAttribFlag_Color) != 0, s_state.colorEnabled);
    setAttribArray(kCCVertexAttrib_TexCoords, (flags & kCCVertexAttribFlag_TexCoords) != 0,
                   s_state.texCoordsEnabled);
}

void ccGLEnable(ccGLServerState)
{
    CCQuadQueue::flush();
}

void ccSetProjectionMatrixDirty() {}
