#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine.h"
#include "engine/core/textures/TextureProbe.h"

namespace {

// A quad marked by its top-left x, so that moves show.
ccV3F_C4B_T2F_Quad marked(float id)
{
    ccV3F_C4B_T2F_Quad quad{};
    quad.tl.vertices.x = id;
    return quad;
}

// A quad over a rectangle in clip space (-1 to 1), one colour, sampling a white texture.
ccV3F_C4B_T2F_Quad rectangle(float left, float bottom, float right, float top, ccColor4B colour)
{
    ccV3F_C4B_T2F_Quad quad{};
    quad.tl = {{left, top, 0}, colour, {0, 0}};
    quad.bl = {{left, bottom, 0}, colour, {0, 1}};
    quad.tr = {{right, top, 0}, colour, {1, 0}};
    quad.br = {{right, bottom, 0}, colour, {1, 1}};
    return quad;
}

constexpr ccColor4B kRed = {255, 0, 0, 255};
constexpr ccColor4B kGreen = {0, 255, 0, 255};
constexpr ccColor4B kBlue = {0, 0, 255, 255};
const ccV3F_C4B_T2F_Quad kZeroQuad{};
const GLPixel kNothing{0, 0, 0, 0};

// Thirds of the clip space, left to right.
ccV3F_C4B_T2F_Quad third(int which, ccColor4B colour)
{
    const float left = -1.0f + 2.0f * which / 3.0f;
    return rectangle(left, -1.0f, left + 2.0f / 3.0f, 1.0f, colour);
}

class TextureAtlasTest : public TextureTest
{
protected:
    void SetUp() override
    {
        TextureTest::SetUp();
        if (HasFatalFailure()) return;
        const unsigned char white[4] = {255, 255, 255, 255};
        texture = new CCTexture2D();
        texture->initWithData(white, kCCTexture2DPixelFormat_RGBA8888, 1, 1, CCSize(1, 1));
    }
    void TearDown() override
    {
        if (texture) texture->release();
        TextureTest::TearDown();
    }

    CCTextureAtlas* newAtlas(unsigned int capacity)
    {
        auto* atlas = new CCTextureAtlas();
        EXPECT_TRUE(atlas->initWithTexture(texture, capacity));
        return atlas;
    }

    // Draws the atlas (or its first quads) with the engine's textured, coloured program into the
    // whole context.
    void draw(CCTextureAtlas* atlas, unsigned int quads = 0)
    {
        glViewport(0, 0, gl().width(), gl().height());
        gl().clear(0, 0, 0, 0);
        CCGLProgram* program =
            CCShaderCache::sharedShaderCache()->programForKey("ShaderPositionTextureColor");
        program->use();
        program->setUniformsForBuiltins();
        ccGLBlendFunc(GL_ONE, GL_ZERO);
        if (quads > 0) {
            atlas->drawNumberOfQuads(quads, 0);
        } else {
            atlas->drawQuads();
        }
    }

    // Pixel at a point in clip space.
    GLPixel at(float x, float y)
    {
        return readPixel(static_cast<int>((x + 1) / 2 * gl().width()),
                         static_cast<int>((y + 1) / 2 * gl().height()));
    }

    CCTexture2D* texture = nullptr;
};

std::vector<float> ids(CCTextureAtlas* atlas)
{
    std::vector<float> out;
    const ccV3F_C4B_T2F_Quad* quads = atlas->getQuads();
    for (unsigned int i = 0; i < atlas->getTotalQuads(); ++i) out.push_back(quads[i].tl.vertices.x);
    return out;
}

TEST_F(TextureAtlasTest, StartsEmptyWithTheTextureAndAForegroundListener)
{
    CCTextureAtlas* atlas = newAtlas(3);
    EXPECT_EQ(atlas->getCapacity(), 3u);
    EXPECT_EQ(atlas->getTotalQuads(), 0u);
    EXPECT_EQ(atlas->getTexture(), texture);
    EXPECT_EQ(texture->retainCount(), 2u);
    EXPECT_TRUE(
        CCNotificationCenter::sharedNotificationCenter()->observerExisted(atlas, "event_come_to_foreground"));
    for (unsigned int i = 0; i < 3; ++i)
        EXPECT_EQ(std::memcmp(&atlas->getQuads()[i], &kZeroQuad, sizeof(kZeroQuad)), 0);

    atlas->release();
    EXPECT_EQ(texture->retainCount(), 1u);
    EXPECT_FALSE(
        CCNotificationCenter::sharedNotificationCenter()->observerExisted(atlas, "event_come_to_foreground"));
}

TEST_F(TextureAtlasTest, UpdatesInsertsAndRemovesQuads)
{
    CCTextureAtlas* sparse = newAtlas(10);
    const ccV3F_C4B_T2F_Quad five = marked(5);
    sparse->updateQuad(&five, 5);
    EXPECT_EQ(sparse->getTotalQuads(), 6u);
    EXPECT_EQ(sparse->getQuads()[5].tl.vertices.x, 5);
    sparse->updateQuad(&five, 10);  // beyond the capacity
    EXPECT_EQ(sparse->getTotalQuads(), 6u);
    sparse->increaseTotalQuadsWith(3);
    EXPECT_EQ(sparse->getTotalQuads(), 9u);
    sparse->increaseTotalQuadsWith(3);
    EXPECT_EQ(sparse->getTotalQuads(), 10u) << "never past the capacity";
    sparse->removeAllQuads();
    EXPECT_EQ(sparse->getTotalQuads(), 0u);
    sparse->release();

    CCTextureAtlas* atlas = newAtlas(5);
    for (float id : {1.0f, 2.0f, 3.0f}) {
        const ccV3F_C4B_T2F_Quad quad = marked(id);
        atlas->insertQuad(&quad, atlas->getTotalQuads());
    }
    const ccV3F_C4B_T2F_Quad zero = marked(0);
    atlas->insertQuad(&zero, 0);
    EXPECT_EQ(ids(atlas), std::vector<float>({0, 1, 2, 3}));
    atlas->removeQuadAtIndex(1);
    EXPECT_EQ(ids(atlas), std::vector<float>({0, 2, 3}));
    atlas->removeQuadAtIndex(2);
    EXPECT_EQ(ids(atlas), std::vector<float>({0, 2}));
    atlas->removeQuadAtIndex(2);  // beyond the quads in use
    EXPECT_EQ(ids(atlas), std::vector<float>({0, 2}));
    const ccV3F_C4B_T2F_Quad far = marked(9);
    atlas->insertQuad(&far, 3);  // past the end
    EXPECT_EQ(ids(atlas), std::vector<float>({0, 2}));

    // A full atlas takes no more: its owner must grow it first.
    for (float id : {4.0f, 5.0f, 6.0f, 7.0f}) {
        const ccV3F_C4B_T2F_Quad quad = marked(id);
        atlas->insertQuad(&quad, 1);
    }
    EXPECT_EQ(ids(atlas), std::vector<float>({0, 6, 5, 4, 2}));
    atlas->release();
}

TEST_F(TextureAtlasTest, ResizingKeepsQuadsAndZeroesNewOnes)
{
    CCTextureAtlas* atlas = newAtlas(10);
    for (unsigned int i = 0; i < 7; ++i) {
        const ccV3F_C4B_T2F_Quad quad = marked(static_cast<float>(i + 1));
        atlas->updateQuad(&quad, i);
    }
    ASSERT_TRUE(atlas->resizeCapacity(4));
    EXPECT_EQ(atlas->getCapacity(), 4u);
    EXPECT_EQ(ids(atlas), std::vector<float>({1, 2, 3, 4}));
    EXPECT_TRUE(atlas->resizeCapacity(4));

    ccV3F_C4B_T2F_Quad* quads = atlas->getQuads();
    for (unsigned int i = 0; i < 4; ++i) quads[i] = marked(9);
    ASSERT_TRUE(atlas->resizeCapacity(20));
    EXPECT_EQ(atlas->getTotalQuads(), 4u);
    for (unsigned int i = 0; i < 20; ++i) {
        const ccV3F_C4B_T2F_Quad expected = i < 4 ? marked(9) : kZeroQuad;
        EXPECT_EQ(std::memcmp(&atlas->getQuads()[i], &expected, sizeof(expected)), 0) << i;
    }

    ASSERT_TRUE(atlas->resizeCapacity(0));
    EXPECT_EQ(atlas->getCapacity(), 0u);
    EXPECT_EQ(atlas->getTotalQuads(), 0u);
    ASSERT_TRUE(atlas->resizeCapacity(2));
    EXPECT_EQ(atlas->getCapacity(), 2u);
    atlas->release();
}

// 16-bit indices reach vertex 65535: 16384 quads. One more would wrap its indices round to
// the first quads.
TEST_F(TextureAtlasTest, HoldsNoMoreQuadsThanSixteenBitIndicesAddress)
{
    CCTextureAtlas* atlas = newAtlas(8);
    const ccV3F_C4B_T2F_Quad quad = marked(1);
    atlas->updateQuad(&quad, 0);
    EXPECT_FALSE(atlas->resizeCapacity(CCTextureAtlas::kMaxQuads + 1));
    EXPECT_EQ(atlas->getCapacity(), 8u);
    EXPECT_EQ(ids(atlas), std::vector<float>({1}));
    EXPECT_TRUE(atlas->resizeCapacity(CCTextureAtlas::kMaxQuads));
    EXPECT_EQ(atlas->getCapacity(), CCTextureAtlas::kMaxQuads);
    EXPECT_FALSE(atlas->resizeCapacity(CCTextureAtlas::kMaxQuads * 2));
    EXPECT_EQ(atlas->getCapacity(), CCTextureAtlas::kMaxQuads);
    atlas->release();

    auto* tooLarge = new CCTextureAtlas();
    EXPECT_FALSE(tooLarge->initWithTexture(texture, CCTextureAtlas::kMaxQuads + 1));
    EXPECT_EQ(texture->retainCount(), 1u);
    tooLarge->release();
}

TEST_F(TextureAtlasTest, DrawsEveryQuadWithOneDrawCall)
{
    CCTextureAtlas* atlas = newAtlas(3);
    const ccV3F_C4B_T2F_Quad quads[] = {third(0, kRed), third(1, kGreen), third(2, kBlue)};
    for (unsigned int i = 0; i < 3; ++i) atlas->updateQuad(&quads[i], i);

    const unsigned int draws = g_uNumberOfDraws;
    draw(atlas);
    EXPECT_EQ(g_uNumberOfDraws, draws + 1);
    // Opposite corners of each quad: both of its triangles are drawn.
    const GLPixel expected[] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}};
    for (int i = 0; i < 3; ++i) {
        const float left = -1.0f + 2.0f * i / 3.0f;
        SCOPED_TRACE(i);
        EXPECT_EQ(at(left + 0.05f, 0.9f), expected[i]);
        EXPECT_EQ(at(left + 0.6f, -0.9f), expected[i]);
        EXPECT_EQ(at(left + 0.05f, -0.9f), expected[i]);
        EXPECT_EQ(at(left + 0.6f, 0.9f), expected[i]);
    }
    draw(atlas);
    EXPECT_EQ(g_uNumberOfDraws, draws + 2);

    // Nothing to draw: no GL call, not even the texture binding.
    const unsigned char texel[4] = {0, 0, 0, 0};
    CCTexture2D other;
    other.initWithData(texel, kCCTexture2DPixelFormat_RGBA8888, 1, 1, CCSize(1, 1));
    ccGLBindTexture2D(other.getName());
    atlas->drawNumberOfQuads(0, 0);
    EXPECT_EQ(boundTexture2D(), other.getName());
    EXPECT_EQ(g_uNumberOfDraws, draws + 2);
    atlas->release();
}

TEST_F(TextureAtlasTest, UploadsTheQuadsOnlyWhenMarkedChanged)
{
    CCTextureAtlas* atlas = newAtlas(2);
    ccV3F_C4B_T2F_Quad* quads = atlas->getQuads();
    quads[0] = third(0, kRed);
    atlas->increaseTotalQuadsWith(1);
    draw(atlas);
    EXPECT_EQ(at(-0.7f, 0), GLPixel({255, 0, 0, 255}));

    // Written behind the atlas's back: the buffer keeps the old quad.
    quads[0] = third(2, kGreen);
    draw(atlas);
    EXPECT_EQ(at(-0.7f, 0), GLPixel({255, 0, 0, 255}));
    EXPECT_EQ(at(0.7f, 0), kNothing);

    // Asking for the quads marks them changed, even without a write.
    atlas->getQuads();
    draw(atlas);
    EXPECT_EQ(at(-0.7f, 0), kNothing);
    EXPECT_EQ(at(0.7f, 0), GLPixel({0, 255, 0, 255}));

    // So does an update.
    const ccV3F_C4B_T2F_Quad blue = third(1, kBlue);
    atlas->updateQuad(&blue, 0);
    draw(atlas);
    EXPECT_EQ(at(0, 0), GLPixel({0, 0, 255, 255}));
    atlas->release();
}

TEST_F(TextureAtlasTest, GrownAtlasDrawsEveryQuad)
{
    CCTextureAtlas* atlas = newAtlas(1);
    ASSERT_TRUE(atlas->resizeCapacity(3));
    const ccV3F_C4B_T2F_Quad quads[] = {third(0, kRed), third(1, kGreen), third(2, kBlue)};
    for (unsigned int i = 0; i < 3; ++i) atlas->insertQuad(&quads[i], i);
    draw(atlas);
    EXPECT_EQ(at(-0.7f, 0), GLPixel({255, 0, 0, 255}));
    EXPECT_EQ(at(0, 0), GLPixel({0, 255, 0, 255}));
    EXPECT_EQ(at(0.7f, 0), GLPixel({0, 0, 255, 255}));

    // A range that starts past quad 0 is uploaded up to its last quad.
    atlas->getQuads();
    glViewport(0, 0, gl().width(), gl().height());
    gl().clear(0, 0, 0, 0);
    atlas->drawNumberOfQuads(1, 2);
    EXPECT_EQ(at(-0.7f, 0), kNothing);
    EXPECT_EQ(at(0.7f, 0), GLPixel({0, 0, 255, 255}));
    atlas->release();
}

TEST_F(TextureAtlasTest, ANewAtlasDrawsAfterAnotherWasDestroyed)
{
    CCTextureAtlas* first = newAtlas(1);
    const ccV3F_C4B_T2F_Quad red = third(0, kRed);
    first->updateQuad(&red, 0);
    draw(first);
    first->release();

    // The new atlas may get the freed vertex array's name; it must still be bound for its draw.
    CCTextureAtlas* second = newAtlas(1);
    const ccV3F_C4B_T2F_Quad green = third(2, kGreen);
    second->updateQuad(&green, 0);
    draw(second);
    EXPECT_EQ(at(0.7f, 0), GLPixel({0, 255, 0, 255}));

    // Coming back to the foreground builds new buffers, and the quads are uploaded again.
    second->listenBackToForeground(nullptr);
    draw(second);
    EXPECT_EQ(at(0.7f, 0), GLPixel({0, 255, 0, 255}));
    second->release();
}

TEST_F(TextureAtlasTest, ADrawOfMoreQuadsThanTheLastUploadUploadsAgain)
{
    CCTextureAtlas* atlas = newAtlas(3);
    const ccV3F_C4B_T2F_Quad quads[] = {third(0, kRed), third(1, kGreen), third(2, kBlue)};
    for (unsigned int i = 0; i < 3; ++i) atlas->updateQuad(&quads[i], i);

    // Only the first quad is drawn while the quads are changed, so only it is uploaded.
    draw(atlas, 1);
    EXPECT_EQ(at(-0.7f, 0), GLPixel({255, 0, 0, 255}));
    EXPECT_EQ(at(0.7f, 0), kNothing);

    // Nothing changed since, yet all three must come from the buffer.
    draw(atlas);
    EXPECT_EQ(at(-0.7f, 0), GLPixel({255, 0, 0, 255}));
    EXPECT_EQ(at(0, 0), GLPixel({0, 255, 0, 255}));
    EXPECT_EQ(at(0.7f, 0), GLPixel({0, 0, 255, 255}));
    atlas->release();
}

}  // namespace
