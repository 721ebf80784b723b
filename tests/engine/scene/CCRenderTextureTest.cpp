/*
 * Draws a sprite into a render texture and reads back both the texture and the screen, then tries
 * sizes and formats that must be refused. The fixture keeps a framebuffer of its own bound
 * throughout, so each test can tell whether the target put back the earlier binding or merely fell
 * back to the default one.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine.h"
#include "engine/scene/SpriteTestSupport.h"
#include "support/DirectorFixture.h"

namespace {

using fixtures::Rgba;

// The director with a view of the context's size, so begin and end have a window to map onto and
// a viewport to return to. An outer framebuffer stands for whatever was bound before.
class CCRenderTextureTest : public SpriteGLTest
{
protected:
    void SetUp() override
    {
        SpriteGLTest::SetUp();
        glGenTextures(1, &outerTexture);
        ccGLBindTexture2D(outerTexture);
        // Null data only reserves storage; the contents do not matter, since this texture just
        // makes the outer framebuffer complete.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 8, 8, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glGenFramebuffers(1, &outer);
        glBindFramebuffer(GL_FRAMEBUFFER, outer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, outerTexture, 0);
        ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));

        view = new LoggingView(viewLog, static_cast<float>(gl().width()), static_cast<float>(gl().height()));
        CCDirector::sharedDirector()->setOpenGLView(view);
    }

    void TearDown() override
    {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &outer);
        glDeleteTextures(1, &outerTexture);
        // end() only requests the shutdown and the next mainLoop() carries it out, so the view may
        // be deleted only after both.
        CCDirector::sharedDirector()->end();
        CCDirector::sharedDirector()->mainLoop();
        delete view;
        SpriteGLTest::TearDown();
    }

    static GLPixel texturePixel(CCRenderTexture* target, int x, int y)
    {
        return readFramebufferPixel(target->getFramebuffer(), x, y);
    }

    EventLog viewLog;
    LoggingView* view = nullptr;
    GLuint outer = 0;
    GLuint outerTexture = 0;
};

TEST_F(CCRenderTextureTest, WhatIsVisitedBetweenBeginAndEndLandsInTheTexture)
{
    CCRenderTexture* target = CCRenderTexture::create(32, 32);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(boundFramebuffer(), static_cast<GLint>(outer));
    CCSprite* shown = target->getSprite();
    ASSERT_NE(shown, nullptr);
    // GL stores the lowest row first, while a sprite takes the first row as its top; the negative
    // scale turns the picture upright.
    EXPECT_EQ(shown->getScaleY(), -1.0f);
    // Colours blended into a transparent target are already multiplied by their alpha, so
    // multiplying by source alpha again would darken them.
    EXPECT_EQ(shown->getBlendFunc().src, static_cast<GLenum>(GL_ONE));
    EXPECT_EQ(shown->getBlendFunc().dst, static_cast<GLenum>(GL_ONE_MINUS_SRC_ALPHA));
    EXPECT_EQ(target->getTextureCopy(), nullptr);
    EXPECT_TRUE(target->getTexture()->getContentSizeInPixels().equals(CCSize(32, 32)));

    // Values unlike those passed to clear() below, so a clear colour left behind would show. All
    // are exact in binary, which allows comparing with equality.
    glClearColor(0.25f, 0.5f, 0.75f, 1.0f);
    GLint viewportBefore[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewportBefore);

    CCSprite* sprite = CCSprite::createWithTexture(rawTexture(8, 8, fixtures::solid(8, 8, {255, 0, 0, 255})));
    // Anchored at its corner, the 8 x 8 sprite covers texels 4 to 11 on both axes.
    sprite->setAnchorPoint(CCPoint(0, 0));
    sprite->setPosition(CCPoint(4, 4));
    // Transparent black tells untouched texels, alpha 0, from the opaque black of the screen.
    target->clear(0, 0, 0, 0);
    target->begin();
    EXPECT_EQ(boundFramebuffer(), static_cast<GLint>(target->getFramebuffer()));
    sprite->visit();
    target->end();

    EXPECT_EQ(boundFramebuffer(), static_cast<GLint>(outer));
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(std::vector<GLint>(viewport, viewport + 4), std::vector<GLint>(viewportBefore, viewportBefore + 4));
    GLfloat clear[4] = {};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    EXPECT_EQ(std::vector<GLfloat>(clear, clear + 4), (std::vector<GLfloat>{0.25f, 0.5f, 0.75f, 1.0f}));

    EXPECT_EQ(texturePixel(target, 6, 6), (GLPixel{255, 0, 0, 255}));
    EXPECT_EQ(texturePixel(target, 10, 10), (GLPixel{255, 0, 0, 255}));
    EXPECT_EQ(texturePixel(target, 20, 20), (GLPixel{0, 0, 0, 0}));
    EXPECT_EQ(texturePixel(target, 1, 1), (GLPixel{0, 0, 0, 0}));

    // In the scene the sprite shows the texture upright: the block drawn low sits low.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    target->setPosition(CCPoint(50, 50));
    EXPECT_EQ(drawFrame(target), 1u);
    // The 32 x 32 sprite spans 34 to 66, which puts the block at 38 to 46. Upside down it would
    // lie at y 54 to 62 and turn the sample at 58 red.
    EXPECT_EQ(readPixel(42, 42), (GLPixel{255, 0, 0, 255}));
    EXPECT_EQ(readPixel(42, 58), (GLPixel{0, 0, 0, 255}));
}

TEST_F(CCRenderTextureTest, TargetsGLCannotMakeAreRefusedAndLeaveTheBindingAlone)
{
    // Taken from the running context, so the case exceeds the limit on whatever hardware runs it.
    const int tooLarge = CCConfiguration::sharedConfiguration()->getMaxTextureSize() + 1;
    struct Case
    {
        const char* name;
        int width;
        int height;
        CCTexture2DPixelFormat format;
    };
    const Case cases[] = {
        {"zero width", 0, 16, kCCTexture2DPixelFormat_RGBA8888},
        {"zero height", 16, 0, kCCTexture2DPixelFormat_RGBA8888},
        {"negative", -4, 16, kCCTexture2DPixelFormat_RGBA8888},
        {"beyond the largest texture", tooLarge, 16, kCCTexture2DPixelFormat_RGBA8888},
        {"not colour-renderable", 16, 16, kCCTexture2DPixelFormat_A8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built by hand because create() returns only null on failure, while here the refused
        // object can still be inspected and must survive its release.
        auto* target = new CCRenderTexture();
        EXPECT_FALSE(target->initWithWidthAndHeight(c.width, c.height, c.format));
        EXPECT_EQ(target->getFramebuffer(), 0u);
        EXPECT_EQ(target->getTexture(), nullptr);
        EXPECT_EQ(target->getSprite(), nullptr);
        EXPECT_EQ(boundFramebuffer(), static_cast<GLint>(outer));
        target->release();
        EXPECT_EQ(CCRenderTexture::create(c.width, c.height, c.format), nullptr);
        EXPECT_EQ(boundFramebuffer(), static_cast<GLint>(outer));
    }
    // GL keeps an error until it is read, so one check after the loop covers every case.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
