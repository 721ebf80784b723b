#include "engine/scene/SpriteTestSupport.h"

#include <gtest/gtest.h>

namespace {

// The scale factor is protected and has no setter; a member pointer formed in a derived class
// reaches it without casting the director.
struct DirectorScale : CCDirector
{
    static float CCDirector::*member() { return &DirectorScale::m_fContentScaleFactor; }
};

}  // namespace

void SpriteGLTest::SetUp()
{
    GLTest::SetUp();
    // The director does this once it has a GL view; textures are refused beyond the maximum size.
    CCConfiguration::sharedConfiguration()->gatherGPUInfo();
    // Each test has a new context; nothing cached about an earlier one holds.
    ccGLInvalidateStateCache();
    const int width = gl().width();
    const int height = gl().height();
    glViewport(0, 0, width, height);

    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLLoadIdentity();
    kmMat4 ortho;
    kmMat4OrthographicProjection(&ortho, 0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height),
                                 -1024.0f, 1024.0f);
    kmGLMultMatrix(&ortho);
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLLoadIdentity();
}

void SpriteGLTest::TearDown()
{
    // The matrix stacks outlive the context; later tests expect identities.
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLLoadIdentity();
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLLoadIdentity();
    CCSpriteFrameCache::purgeSharedSpriteFrameCache();
    CCTextureCache::purgeSharedTextureCache();
    CCConfiguration::purgeConfiguration();
    CCPoolManager::sharedPoolManager()->pop();
    // Programs belong to this test's context.
    CCShaderCache::purgeSharedShaderCache();
    GLTest::TearDown();
}

CCTexture2D* SpriteGLTest::rawTexture(int width, int height, const std::vector<fixtures::Rgba>& pixels)
{
    auto* texture = new CCTexture2D();
    texture->initWithData(pixels.data(), kCCTexture2DPixelFormat_RGBA8888, static_cast<unsigned int>(width),
                          static_cast<unsigned int>(height),
                          CCSize(static_cast<float>(width), static_cast<float>(height)));
    texture->autorelease();
    return texture;
}

CCTexture2D* SpriteGLTest::pngTexture(int width, int height, const std::vector<fixtures::Rgba>& pixels)
{
    const std::string png = fixtures::pngBytes(width, height, pixels, true);
    auto* image = new CCImage();
    EXPECT_TRUE(
        image->initWithImageData(png.data(), static_cast<long>(png.size()), CCImage::kFmtPng, 0, 0, 8));
    auto* texture = new CCTexture2D();
    EXPECT_TRUE(texture->initWithImage(image));
    image->release();
    texture->autorelease();
    return texture;
}

unsigned int SpriteGLTest::drawFrame(CCNode* node)
{
    gl().clear(0.0f, 0.0f, 0.0f, 1.0f);
    g_uNumberOfDraws = 0;
    kmGLPushMatrix();
    node->visit();
    kmGLPopMatrix();
    return g_uNumberOfDraws;
}

ScopedContentScale::ScopedContentScale(float factor)
    : m_previous(CCDirector::sharedDirector()->getContentScaleFactor())
{
    CCDirector::sharedDirector()->*DirectorScale::member() = factor;
}

ScopedContentScale::~ScopedContentScale()
{
    CCDirector::sharedDirector()->*DirectorScale::member() = m_previous;
}

void expectRect(const CCRect& rect, float x, float y, float w, float h)
{
    EXPECT_FLOAT_EQ(rect.origin.x, x);
    EXPECT_FLOAT_EQ(rect.origin.y, y);
    EXPECT_FLOAT_EQ(rect.size.width, w);
    EXPECT_FLOAT_EQ(rect.size.height, h);
}

void expectTex(const ccV3F_C4B_T2F& corner, float u, float v)
{
    EXPECT_FLOAT_EQ(corner.texCoords.u, u);
    EXPECT_FLOAT_EQ(corner.texCoords.v, v);
}

void expectXY(const ccV3F_C4B_T2F& corner, float x, float y)
{
    EXPECT_FLOAT_EQ(corner.vertices.x, x);
    EXPECT_FLOAT_EQ(corner.vertices.y, y);
}
