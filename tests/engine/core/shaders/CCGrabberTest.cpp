/*
 * Checks that a grabber sends what is drawn between beforeRender and afterRender into a texture,
 * then gives back the framebuffer binding and clear colour it found. grab() comes first and ties
 * the texture to the grabber's own framebuffer. The cycle runs once over the screen and once over
 * another grabber's framebuffer, since restoring a fixed 0 would pass only the first.
 */
#include "core/shaders/CCGrabber.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/textures/CCTexture2D.h"
#include "support/GLTestContext.h"

namespace {

constexpr int kSide = 16;

std::vector<GLfloat> clearColour()
{
    // Starts at -1 so that a query that wrote nothing cannot match an expected colour.
    std::vector<GLfloat> colour(4, -1.0f);
    glGetFloatv(GL_COLOR_CLEAR_VALUE, colour.data());
    return colour;
}

CCTexture2D* emptyTexture()
{
    auto* texture = new CCTexture2D();
    texture->initWithData(nullptr, kCCTexture2DPixelFormat_RGBA8888, kSide, kSide, CCSize(kSide, kSide));
    return texture;
}

// Some drawing: a green square at (2, 2), 4 pixels wide.
void drawSquare()
{
    glEnable(GL_SCISSOR_TEST);
    glScissor(2, 2, 4, 4);
    // Changes the clear colour on purpose, so afterRender has something to restore. The square
    // covers pixels 2 to 5 each way: (3, 3) is inside and (10, 10) outside.
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
}

using CCGrabberTest = GLTest;

TEST_F(CCGrabberTest, DrawingBetweenBeforeAndAfterRenderLandsInTheTextureAndTheBindingsComeBack)
{
    // The screen, and a framebuffer of the caller's own (as when grabbing inside a grab).
    CCTexture2D* outerTexture = emptyTexture();
    CCGrabber outer;
    ASSERT_TRUE(outer.grab(outerTexture));

    for (const GLuint target : {GLuint{0}, outer.getFBO()}) {
        SCOPED_TRACE(target);
        glBindFramebuffer(GL_FRAMEBUFFER, target);
        glViewport(0, 0, kSide, kSide);
        glClearColor(0.25f, 0.5f, 0.75f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        const GLPixel before = readPixel(3, 3);

        CCTexture2D* texture = emptyTexture();
        auto* grabber = new CCGrabber();
        ASSERT_TRUE(grabber->grab(texture));
        // Setting up the grab must not leave the grabber's framebuffer bound.
        EXPECT_EQ(boundFramebuffer(), static_cast<GLint>(target));

        grabber->beforeRender(texture);
        EXPECT_EQ(boundFramebuffer(), static_cast<GLint>(grabber->getFBO()));
        drawSquare();
        grabber->afterRender(texture);

        EXPECT_EQ(boundFramebuffer(), static_cast<GLint>(target));
        EXPECT_EQ(clearColour(), (std::vector<GLfloat>{0.25f, 0.5f, 0.75f, 1.0f}));
        EXPECT_EQ(readPixel(3, 3), before);
        // The grab started from transparent black.
        EXPECT_EQ(readFramebufferPixel(grabber->getFBO(), 3, 3), (GLPixel{0, 255, 0, 255}));
        EXPECT_EQ(readFramebufferPixel(grabber->getFBO(), 10, 10), (GLPixel{0, 0, 0, 0}));

        grabber->release();
        texture->release();
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    outerTexture->release();
}

TEST_F(CCGrabberTest, NothingToGrabIsRefused)
{
    CCGrabber grabber;
    EXPECT_FALSE(grabber.grab(nullptr));
    EXPECT_EQ(boundFramebuffer(), 0);
}

}  // namespace
