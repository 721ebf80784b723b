/*
 * Checks that a GL context opened for a test starts from GL's initial state even after an earlier
 * one of the same size was left altered, and that contexts alive together keep their own windows.
 * dirty() alters the state, integer() reads it back, and the first case compares the values one by
 * one. GL calls act on the current context, so the order in which contexts are opened and made
 * current matters.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/linux/CCGLExtensions.h"
#include "support/GLTestContext.h"

namespace {

GLint integer(GLenum name)
{
    // A failed query leaves the -1 in place, which equals none of the values expected below.
    GLint value = -1;
    glGetIntegerv(name, &value);
    return value;
}

// Everything a test may leave changed in its context, changed.
void dirty(GLTestContext& gl)
{
    // Comes before the scissor, colour mask and framebuffer change, since each of those would
    // limit or redirect a clear.
    gl.clear(1, 0, 0, 1);
    for (GLenum capability : {GL_BLEND, GL_SCISSOR_TEST, GL_DEPTH_TEST, GL_CULL_FACE, GL_STENCIL_TEST})
        glEnable(capability);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glScissor(1, 2, 3, 4);
    glViewport(5, 6, 7, 8);
    glColorMask(GL_FALSE, GL_TRUE, GL_FALSE, GL_TRUE);
    glDepthMask(GL_FALSE);
    glClearColor(0, 1, 0, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glActiveTexture(GL_TEXTURE1);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glEnableVertexAttribArray(2);
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
}

TEST(GLTestContextTest, ALaterContextOfTheSameSizeStartsAsANewOne)
{
    auto first = std::make_unique<GLTestContext>(64, 48);
    ASSERT_TRUE(first->isReady());
    dirty(*first);
    first.reset();

    GLTestContext gl(64, 48);
    ASSERT_TRUE(gl.isReady());
    EXPECT_TRUE(CCGLExtensions::hasVertexArrayObject());
    EXPECT_EQ(gl.width(), 64);
    EXPECT_EQ(gl.height(), 48);
    for (GLenum capability : {GL_BLEND, GL_SCISSOR_TEST, GL_DEPTH_TEST, GL_CULL_FACE, GL_STENCIL_TEST})
        EXPECT_FALSE(glIsEnabled(capability)) << capability;
    // Dithering is the one capability here that GL starts enabled.
    EXPECT_TRUE(glIsEnabled(GL_DITHER));
    EXPECT_EQ(integer(GL_BLEND_SRC_RGB), GL_ONE);
    EXPECT_EQ(integer(GL_BLEND_DST_RGB), GL_ZERO);
    GLint box[4] = {};
    glGetIntegerv(GL_VIEWPORT, box);
    EXPECT_EQ(box[2], 64);
    EXPECT_EQ(box[3], 48);
    GLboolean mask[4] = {};
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    EXPECT_TRUE(mask[0] && mask[1] && mask[2] && mask[3]);
    EXPECT_EQ(integer(GL_DEPTH_WRITEMASK), GL_TRUE);
    EXPECT_EQ(integer(GL_UNPACK_ALIGNMENT), 4);
    EXPECT_EQ(integer(GL_PACK_ALIGNMENT), 4);
    EXPECT_EQ(integer(GL_ACTIVE_TEXTURE), GL_TEXTURE0);
    // dirty() bound its texture on unit 1, and this query reads only the active unit: on unit 0 it
    // would give 0 even with that texture still bound.
    glActiveTexture(GL_TEXTURE1);
    EXPECT_EQ(integer(GL_TEXTURE_BINDING_2D), 0);
    glActiveTexture(GL_TEXTURE0);
    GLint enabled = -1;
    glGetVertexAttribiv(2, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
    EXPECT_EQ(enabled, GL_FALSE);
    EXPECT_EQ(integer(GL_ARRAY_BUFFER_BINDING), 0);
    EXPECT_EQ(boundFramebuffer(), 0);
    // Nothing of the earlier picture is left.
    EXPECT_EQ(gl.readPixel(10, 10), (GLPixel{0, 0, 0, 0}));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(GLTestContextTest, ContextsOfOtherSizesOrAliveTogetherAreTheirOwn)
{
    GLTestContext small(32, 16);
    ASSERT_TRUE(small.isReady());
    EXPECT_EQ(small.window().getDrawableWidth(), 32);
    GLTestContext large(96, 80);
    ASSERT_TRUE(large.isReady());
    EXPECT_EQ(large.window().getDrawableWidth(), 96);
    // Same size as one still alive, so it must get a window of its own.
    GLTestContext same(96, 80);
    ASSERT_TRUE(same.isReady());
    EXPECT_NE(&same.window(), &large.window());
    // Clearing and reading need the right context current, and another was opened since this one.
    ASSERT_TRUE(large.window().makeCurrent());
    large.clear(0, 0, 1, 1);
    EXPECT_EQ(large.readPixel(0, 0), (GLPixel{0, 0, 255, 255}));
}

}  // namespace
