/*
 * Checks how CCTexture2D turns raw bytes, images and text into GL textures, judging the result
 * mainly by reading texels back rather than trusting the object's own fields. Each test fills a
 * texture through one of its init methods, then compares what drawTexture returns with texels
 * worked out by hand, and queries GL for names, filters and alignment. The small helpers build
 * source images and search the read-back texels. The tests share GL state and engine settings such
 * as the default alpha format, so a test sets what it depends on before the upload that uses it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine.h"
#include "support/ImageFixtures.h"
#include "engine/core/textures/TextureProbe.h"

namespace {

// Starts from 0, which is no legal alignment, so a query that fails and leaves the value untouched
// cannot match an expected one.
GLint unpackAlignment()
{
    GLint value = 0;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &value);
    return value;
}

// A raw image: straight alpha, not premultiplied.
CCImage* rawImage(const std::vector<fixtures::Rgba>& pixels, int width, int height)
{
    // The caller owns the returned image and must release it.
    auto* image = new CCImage();
    const std::vector<uint8_t> bytes = fixtures::toBytes(pixels);
    // EXPECT, not ASSERT: gtest's ASSERT macros return without a value, so they only compile in
    // functions returning void.
    EXPECT_TRUE(image->initWithRawData(bytes.data(), static_cast<long>(bytes.size()), width, height, 8));
    return image;
}

// The texel with the most coverage: where text is fully opaque.
GLPixel mostOpaque(const std::vector<GLPixel>& pixels)
{
    GLPixel best;
    for (const GLPixel& p : pixels) {
        // Strictly greater, so among texels of equal alpha the earliest one is kept.
        if (p.a > best.a) best = p;
    }
    return best;
}

// Finds the row of the first texel with any alpha by dividing its index by the row width: with
// width 80, index 165 lies in row 2. The width must be that of the picture the texels came from.
// Gives -1 when all texels are clear.
int firstInkRow(const std::vector<GLPixel>& pixels, int width)
{
    for (size_t i = 0; i < pixels.size(); ++i) {
        if (pixels[i].a > 0) return static_cast<int>(i) / width;
    }
    return -1;
}

// The upload leaves its chosen alignment set in GL, so it can be queried afterwards. The read-back
// texels then show that the rows were really stepped through correctly with it.
TEST_F(TextureTest, UploadsRawPixelsWithTheWidestRowAlignment)
{
    struct Case
    {
        const char* name;
        CCTexture2DPixelFormat format;
        int width;
        int height;
        std::vector<uint8_t> bytes;
        // The largest of 1, 2, 4 and 8 that divides the bytes in a row: 8 for a row of 8 bytes, 2
        // for a row of 6, 1 for a row of 3.
        GLint alignment;
        std::vector<GLPixel> expected;
    };
    auto u16 = [](std::initializer_list<uint16_t> values) {
        std::vector<uint8_t> bytes(values.size() * 2);
        // Copies the values in the machine's own byte order, which is how GL reads packed 16-bit
        // texels.
        std::memcpy(bytes.data(), values.begin(), bytes.size());
        return bytes;
    };
    // Packed texels are widened to 8 bits per channel on reading. 0x0F80 in RGBA4444 has the
    // nibbles 0, F, 8, 0, and a nibble n becomes n * 17, giving 0, 255, 136, 0. 0x07C1 in RGB5A1
    // is 00000 11111 00000 1: full green with the alpha bit set. Formats that store no alpha read
    // back as 255.
    const Case cases[] = {
        {"RGBA8888 2x2, rows of 8 bytes",
         kCCTexture2DPixelFormat_RGBA8888,
         2,
         2,
         {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 64, 9, 8, 7, 6},
         8,
         {{255, 0, 0, 255}, {0, 255, 0, 128}, {0, 0, 255, 64}, {9, 8, 7, 6}}},
        {"RGB565 3x1, row of 6 bytes",
         kCCTexture2DPixelFormat_RGB565,
         3,
         1,
         u16({0xF800, 0x07E0, 0x001F}),
         2,
         {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}}},
        // Rows of 3 bytes: any wider alignment would skew the second and third rows.
        {"A8 3x3, rows of 3 bytes",
         kCCTexture2DPixelFormat_A8,
         3,
         3,
         {10, 20, 30, 40, 50, 60, 70, 80, 90},
         1,
         {{0, 0, 0, 10},
          {0, 0, 0, 20},
          {0, 0, 0, 30},
          {0, 0, 0, 40},
          {0, 0, 0, 50},
          {0, 0, 0, 60},
          {0, 0, 0, 70},
          {0, 0, 0, 80},
          {0, 0, 0, 90}}},
        {"RGB888 1x2, rows of 3 bytes",
         kCCTexture2DPixelFormat_RGB888,
         1,
         2,
         {1, 2, 3, 4, 5, 6},
         1,
         {{1, 2, 3, 255}, {4, 5, 6, 255}}},
        {"I8 2x2, rows of 2 bytes",
         kCCTexture2DPixelFormat_I8,
         2,
         2,
         {11, 22, 33, 44},
         2,
         {{11, 11, 11, 255}, {22, 22, 22, 255}, {33, 33, 33, 255}, {44, 44, 44, 255}}},
        {"AI88 1x1, row of 2 bytes",
         kCCTexture2DPixelFormat_AI88,
         1,
         1,
         {100, 200},
         2,
         {{100, 100, 100, 200}}},
        {"RGBA4444 2x1, row of 4 bytes",
         kCCTexture2DPixelFormat_RGBA4444,
         2,
         1,
         u16({0xF00F, 0x0F80}),
         4,
         {{255, 0, 0, 255}, {0, 255, 136, 0}}},
        {"RGB5A1 1x1", kCCTexture2DPixelFormat_RGB5A1, 1, 1, u16({0x07C1}), 2, {{0, 255, 0, 255}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCTexture2D texture;
        // Puts GL's default back before each upload. Neighbouring cases can expect the same
        // alignment, as A8 and RGB888 both expect 1, and a value left over from one would
        // otherwise hide a missing call in the next.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        ASSERT_TRUE(texture.initWithData(c.bytes.data(), c.format, c.width, c.height,
                                         CCSize(static_cast<float>(c.width), static_cast<float>(c.height))));
        // Queried before drawTexture runs, so that no GL call made for drawing can affect the
        // answer.
        EXPECT_EQ(unpackAlignment(), c.alignment);
        EXPECT_NE(texture.getName(), 0u);
        EXPECT_EQ(texture.getPixelFormat(), c.format);
        EXPECT_EQ(drawTexture(&texture), c.expected);
    }
}

TEST_F(TextureTest, RecordsTheImageAreaAndTheDefaultProgram)
{
    // Width times height times four bytes per texel.
    const std::vector<uint8_t> pixels(4 * 4 * 4, 255);
    CCTexture2D texture;
    // The content is smaller than the storage on both axes, by different amounts: 3 of 4 texels
    // across gives a maximum S of 0.75, and 2 of 4 down gives a maximum T of 0.5. Swapped axes
    // would show.
    ASSERT_TRUE(texture.initWithData(pixels.data(), kCCTexture2DPixelFormat_RGBA8888, 4, 4, CCSize(3, 2)));
    EXPECT_EQ(texture.getPixelsWide(), 4u);
    EXPECT_EQ(texture.getPixelsHigh(), 4u);
    EXPECT_FLOAT_EQ(texture.getMaxS(), 0.75f);
    EXPECT_FLOAT_EQ(texture.getMaxT(), 0.5f);
    EXPECT_EQ(texture.getContentSizeInPixels().width, 3);
    EXPECT_EQ(texture.getContentSizeInPixels().height, 2);
    EXPECT_FALSE(texture.hasPremultipliedAlpha());
    EXPECT_FALSE(texture.hasMipmaps());
    EXPECT_EQ(texture.getShaderProgram(),
              CCShaderCache::sharedShaderCache()->programForKey("ShaderPositionTexture"));
    EXPECT_EQ(textureParameter(texture.getName(), GL_TEXTURE_MIN_FILTER), GL_LINEAR);
    EXPECT_EQ(textureParameter(texture.getName(), GL_TEXTURE_WRAP_S), GL_CLAMP_TO_EDGE);

    texture.setAliasTexParameters();
    EXPECT_EQ(textureParameter(texture.getName(), GL_TEXTURE_MIN_FILTER), GL_NEAREST);
    EXPECT_EQ(textureParameter(texture.getName(), GL_TEXTURE_MAG_FILTER), GL_NEAREST);

    // In points: with the director's scale of 1, the pixel size.
    EXPECT_EQ(texture.getContentSize().width, 3);
    EXPECT_EQ(texture.getContentSize().height, 2);
}

// Initialised again at its size and format a texture keeps its GL name and shows the new texels
// with its filters reset; at another size or format it gets new storage. Either way nothing of
// the old picture is left.
TEST_F(TextureTest, InitialisedAgainShowsOnlyTheNewTexels)
{
    const std::vector<uint8_t> red = {255, 0, 0, 255, 255, 0, 0, 255};
    const std::vector<uint8_t> blueThenGreen = {0, 0, 255, 255, 0, 255, 0, 255};
    CCTexture2D texture;
    ASSERT_TRUE(texture.initWithData(red.data(), kCCTexture2DPixelFormat_RGBA8888, 2, 1, CCSize(2, 1)));
    const GLuint name = texture.getName();
    // Moves the filters away from their defaults, so that finding GL_LINEAR after the next init
    // proves a reset.
    texture.setAliasTexParameters();

    ASSERT_TRUE(texture.initWithData(blueThenGreen.data(), kCCTexture2DPixelFormat_RGBA8888, 2, 1, CCSize(2, 1)));
    EXPECT_EQ(texture.getName(), name) << "same size and format: the storage is kept";
    EXPECT_EQ(textureParameter(name, GL_TEXTURE_MIN_FILTER), GL_LINEAR);
    EXPECT_EQ(drawTexture(&texture), std::vector<GLPixel>({{0, 0, 255, 255}, {0, 255, 0, 255}}));

    const std::vector<uint8_t> wider = {9, 9, 9, 255, 0, 0, 255, 255, 255, 0, 0, 255};
    ASSERT_TRUE(texture.initWithData(wider.data(), kCCTexture2DPixelFormat_RGBA8888, 3, 1, CCSize(3, 1)));
    EXPECT_EQ(texture.getPixelsWide(), 3u);
    EXPECT_EQ(drawTexture(&texture), std::vector<GLPixel>({{9, 9, 9, 255}, {0, 0, 255, 255}, {255, 0, 0, 255}}));

    // Same 3x1 size as before, so only the format differs: three bytes per texel, nine in the row.
    const std::vector<uint8_t> rgb = {255, 255, 0, 0, 255, 255, 255, 0, 255};
    ASSERT_TRUE(texture.initWithData(rgb.data(), kCCTexture2DPixelFormat_RGB888, 3, 1, CCSize(3, 1)));
    EXPECT_EQ(drawTexture(&texture), std::vector<GLPixel>({{255, 255, 0, 255}, {0, 255, 255, 255}, {255, 0, 255, 255}}));
}

TEST_F(TextureTest, ConvertsImagesToTheDefaultAlphaFormat)
{
    // The first texel has three different colour values, so swapped channels show. The alphas 0x7F
    // and 0x80 lie on either side of the point where a single alpha bit flips.
    const std::vector<fixtures::Rgba> source = {{0x80, 0x40, 0x20, 0xFF},
                                                {0xFF, 0xFF, 0xFF, 0xFF},
                                                {0xFF, 0x00, 0x00, 0x7F},
                                                {0x00, 0xFF, 0x00, 0x80}};
    struct Case
    {
        const char* name;
        CCTexture2DPixelFormat format;
        // Five-bit channels come back with their top bits repeated at the bottom: 0x80 is stored
        // as 16 and read as 16 * 8 + 4 = 0x84, 0x40 becomes 0x42 and 0x20 becomes 0x21.
        std::vector<GLPixel> expected;
    };
    const Case cases[] = {
        {"RGBA8888 as it is",
         kCCTexture2DPixelFormat_RGBA8888,
         {{0x80, 0x40, 0x20, 0xFF}, {255, 255, 255, 255}, {255, 0, 0, 0x7F}, {0, 255, 0, 0x80}}},
        // 0x842F: four bits per channel, read back as 0x88, 0x44, 0x22.
        {"RGBA4444",
         kCCTexture2DPixelFormat_RGBA4444,
         {{0x88, 0x44, 0x22, 0xFF}, {255, 255, 255, 255}, {255, 0, 0, 0x77}, {0, 255, 0, 0x88}}},
        // One alpha bit: 0x7F is clear, 0x80 set.
        {"RGB5A1",
         kCCTexture2DPixelFormat_RGB5A1,
         {{0x84, 0x42, 0x21, 255}, {255, 255, 255, 255}, {255, 0, 0, 0}, {0, 255, 0, 255}}},
        {"A8 keeps the alpha",
         kCCTexture2DPixelFormat_A8,
         {{0, 0, 0, 0xFF}, {0, 0, 0, 0xFF}, {0, 0, 0, 0x7F}, {0, 0, 0, 0x80}}},
        {"RGB888 drops the alpha",
         kCCTexture2DPixelFormat_RGB888,
         {{0x80, 0x40, 0x20, 255}, {255, 255, 255, 255}, {255, 0, 0, 255}, {0, 255, 0, 255}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The setting is static, not part of a texture, and has to be in place before
        // initWithImage converts the pixels.
        CCTexture2D::setDefaultAlphaPixelFormat(c.format);
        EXPECT_EQ(CCTexture2D::defaultAlphaPixelFormat(), c.format);
        CCImage* image = rawImage(source, 2, 2);
        CCTexture2D texture;
        ASSERT_TRUE(texture.initWithImage(image));
        // Released before the drawing, so the texels below must come from the texture's own
        // storage and not from the image.
        image->release();
        EXPECT_EQ(texture.getPixelFormat(), c.format);
        EXPECT_FALSE(texture.hasPremultipliedAlpha());
        EXPECT_FLOAT_EQ(texture.getMaxS(), 1.0f);
        EXPECT_EQ(drawTexture(&texture), c.expected);
    }
}

TEST_F(TextureTest, DecodedImagesWithAlphaBecomePremultipliedTextures)
{
    const std::string png = fixtures::pngBytes(1, 1, {{200, 100, 50, 128}}, true);
    CCImage image;
    ASSERT_TRUE(
        image.initWithImageData(png.data(), static_cast<long>(png.size()), CCImage::kFmtPng, 0, 0, 8));
    CCTexture2D texture;
    ASSERT_TRUE(texture.initWithImage(&image));
    EXPECT_EQ(texture.getPixelFormat(), kCCTexture2DPixelFormat_RGBA8888);
    EXPECT_TRUE(texture.hasPremultipliedAlpha());
    // Each colour is scaled by alpha / 255: 200 * 128 / 255 is about 100.4 and reads back as 100;
    // likewise 100 gives 50 and 50 gives 25.
    EXPECT_EQ(drawTexture(&texture), std::vector<GLPixel>({{100, 50, 25, 128}}));
}

TEST_F(TextureTest, RefusesImagesLargerThanTheMaximumTextureSize)
{
    // The limit depends on the GL implementation, so the sizes below are built from it at run
    // time.
    const int max = CCConfiguration::sharedConfiguration()->getMaxTextureSize();
    ASSERT_GT(max, 0);
    struct Case
    {
        int width;
        int height;
        bool accepted;
    };
    // Tries each axis alone, exactly at the limit and one past it. The other side stays at 1 so
    // that the images remain small in memory.
    const Case cases[] = {{max, 1, true}, {1, max, true}, {max + 1, 1, false}, {1, max + 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        CCImage* image = rawImage(fixtures::solid(c.width, c.height, {1, 2, 3, 4}), c.width, c.height);
        CCTexture2D texture;
        EXPECT_EQ(texture.initWithImage(image), c.accepted);
        // A refused image must also leave no GL texture behind: the name stays 0.
        EXPECT_EQ(texture.getName() != 0, c.accepted);
        image->release();
    }
    CCTexture2D texture;
    EXPECT_FALSE(texture.initWithImage(nullptr));
}

TEST_F(TextureTest, ReleasesItsGLTextureAndProgram)
{
    CCGLProgram* program = CCShaderCache::sharedShaderCache()->programForKey("ShaderPositionTextureColor");
    // Compared relatively, because the shader cache and others may hold references of their own.
    const unsigned int programReferences = program->retainCount();
    const uint8_t pixel[4] = {1, 2, 3, 4};
    // Made on the heap so that release() below, giving up the only reference, destroys it at a
    // chosen moment.
    auto* texture = new CCTexture2D();
    texture->initWithData(pixel, kCCTexture2DPixelFormat_RGBA8888, 1, 1, CCSize(1, 1));
    // A different program from the ShaderPositionTexture one that initWithData sets, so the extra
    // reference is clearly this call's.
    texture->setShaderProgram(program);
    EXPECT_EQ(program->retainCount(), programReferences + 1);
    // Kept in a local because the texture object is gone when the name is checked again.
    const GLuint name = texture->getName();
    ASSERT_TRUE(glIsTexture(name));

    texture->release();
    EXPECT_FALSE(glIsTexture(name));
    EXPECT_EQ(program->retainCount(), programReferences);
}

TEST_F(TextureTest, RendersTextWithTheDefinitionsColoursAndAlignment)
{
    ccFontDefinition definition;
    // The defaults: centred horizontally, at the top vertically, with full green in the fill
    // colour.
    EXPECT_EQ(definition.m_alignment, 1);
    EXPECT_EQ(definition.m_vertAlignment, 0);
    EXPECT_EQ(definition.m_fontFillColor.g, 255);
    definition.m_fontName = "DejaVu Sans";
    definition.m_fontSize = 24;
    // Three different channel values, so a swapped channel order would show in the text's colour.
    definition.m_fontFillColor = {255, 128, 0};

    CCTexture2D text;
    ASSERT_TRUE(text.initWithString("Hi", definition));
    EXPECT_TRUE(text.hasPremultipliedAlpha());
    EXPECT_EQ(text.getPixelFormat(), kCCTexture2DPixelFormat_RGBA8888);
    EXPECT_EQ(text.getContentSizeInPixels().width, static_cast<float>(text.getPixelsWide()));
    // 128 / 255 = 0.50196 comes back as 128 where the glyphs cover a texel fully.
    EXPECT_EQ(mostOpaque(drawTexture(&text)), GLPixel({255, 128, 0, 255}));

    // A vertical alignment the renderer has no code for is refused before rendering.
    definition.m_vertAlignment = 3;
    // A fresh texture, so a name of 0 afterwards shows that the refused call created nothing in
    // GL.
    CCTexture2D refused;
    EXPECT_FALSE(refused.initWithString("Hi", definition));
    EXPECT_EQ(refused.getName(), 0u);

    // Horizontally, anything but left and centre is right.
    definition.m_dimensions = CCSize(80, 60);
    // Clears the refused value 3 from above.
    definition.m_vertAlignment = 0;
    // Captures the definition by reference and sets both alignments on each call, so no call
    // depends on the one before. The fixed 80 x 60 area gives all pictures the same size, which
    // lets them be compared texel by texel.
    auto render = [&](int horizontal, int vertical) {
        definition.m_alignment = horizontal;
        definition.m_vertAlignment = vertical;
        CCTexture2D texture;
        EXPECT_TRUE(texture.initWithString("Hi", definition));
        EXPECT_EQ(texture.getPixelsWide(), 80u);
        EXPECT_EQ(texture.getPixelsHigh(), 60u);
        return drawTexture(&texture);
    };
    // The picture for code 2, right, is the reference: the unknown code 7 must match it exactly,
    // while left (0) and centre (1) must differ.
    const std::vector<GLPixel> right = render(2, 0);
    EXPECT_EQ(render(7, 0), right);
    EXPECT_NE(render(0, 0), right);
    EXPECT_NE(render(1, 0), right);

    // Rows come back bottom-up from GL: the first ink row counts from the texture's first row.
    const int top = firstInkRow(render(0, 0), 80);
    // Horizontal alignment stays at left in all three renders, so only the vertical one moves the
    // ink.
    const int centre = firstInkRow(render(0, 1), 80);
    const int bottom = firstInkRow(render(0, 2), 80);
    EXPECT_LT(top, centre);
    EXPECT_LT(centre, bottom);
}

}  // namespace
