/*
 * Checks a label that draws each byte of its text as one cell of a regular character map. The
 * tests build a map with known colours, create a label from it, and then compare the quads in its
 * texture atlas or the pixels read back after a frame with values worked out from the cell size.
 * Labels are made with new here, so each test releases its own. Growth and limits of the atlas,
 * the content scale and refused maps are covered as well.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine.h"
#include "engine/scene/SpriteTestSupport.h"

namespace {

using fixtures::Rgba;
using CCLabelAtlasTest = SpriteGLTest;

// A character map of ten 8 x 16 cells in one row; cell k is a solid colour with red 20 k + 10.
std::vector<Rgba> digitCells()
{
    // Red tells the cells apart: x 17 lies in cell 17 / 8 = 2 and gets 20 * 2 + 10 = 50. The
    // highest value is 190 in cell 9, so nothing overflows a byte.
    std::vector<Rgba> pixels;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 80; ++x) pixels.push_back({static_cast<uint8_t>(20 * (x / 8) + 10), 0, 255, 255});
    }
    return pixels;
}

// Constructed and initialised as callers do; owned by the test.
CCLabelAtlas* label(const char* text, CCTexture2D* texture, unsigned int w = 8, unsigned int h = 16,
                    unsigned int start = '0')
{
    auto* made = new CCLabelAtlas();
    // EXPECT instead of ASSERT, because ASSERT can only be used in functions returning void. A
    // label whose init failed is therefore still returned.
    EXPECT_TRUE(made->initWithString(text, texture, w, h, start));
    return made;
}

// Returns a copy, so that a state kept from before a change can be compared with the one after it.
// It covers all quads the atlas holds, which can be more than the label draws once its text has
// become shorter.
std::vector<ccV3F_C4B_T2F_Quad> quadsOf(CCLabelAtlas* l)
{
    CCTextureAtlas* atlas = l->getTextureAtlas();
    const ccV3F_C4B_T2F_Quad* quads = atlas->getQuads();
    return std::vector<ccV3F_C4B_T2F_Quad>(quads, quads + atlas->getTotalQuads());
}

bool sameQuads(const std::vector<ccV3F_C4B_T2F_Quad>& a, const std::vector<ccV3F_C4B_T2F_Quad>& b)
{
    // The sizes are compared first, as memcmp would otherwise read past the shorter vector.
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(a[0])) == 0;
}

TEST_F(CCLabelAtlasTest, EachByteIsACellOfTheMapDrawnInOneCall)
{
    CCTexture2D* map = rawTexture(80, 16, digitCells());
    CCLabelAtlas* text = label("12", map);
    // 80 / 8 = 10 cells across and 16 / 16 = 1 down.
    EXPECT_EQ(text->getItemsPerRow(), 10u);
    EXPECT_EQ(text->getItemsPerColumn(), 1u);
    EXPECT_TRUE(text->getContentSize().equals(CCSize(16, 16)));
    EXPECT_STREQ(text->getString(), "12");

    const std::vector<ccV3F_C4B_T2F_Quad> quads = quadsOf(text);
    ASSERT_EQ(quads.size(), 2u);
    // '1' is cell 1 after the start character '0', so its u runs from 8 / 80 = 0.1 to 16 / 80 =
    // 0.2, and v covers the full height of the map.
    expectTex(quads[0].tl, 0.1f, 0.0f);
    expectTex(quads[0].br, 0.2f, 1.0f);
    expectTex(quads[1].bl, 0.2f, 1.0f);
    expectXY(quads[1].bl, 8, 0);
    expectXY(quads[1].tr, 16, 16);

    text->setPosition(CCPoint(10, 10));
    EXPECT_EQ(drawFrame(text), 1u);
    // The label starts at x 10: 14 falls into the first cell (10 to 18, red 30), 22 into the
    // second (18 to 26, red 50), and 27 is past the text.
    EXPECT_EQ(readPixel(14, 18).r, 30);
    EXPECT_EQ(readPixel(22, 18).r, 50);
    EXPECT_EQ(readPixel(27, 18), (GLPixel{0, 0, 0, 255}));

    // The character just below the start character takes cell 255: row 25, column 5.
    text->setString("/");
    // Column 5 starts at u = 5 * 8 / 80 = 0.5, and row 25 of a map one row high starts at v = 25.
    expectTex(quadsOf(text)[0].tl, 0.5f, 25.0f);
    text->release();
}

TEST_F(CCLabelAtlasTest, ColourAndOpacityTintTheCellsWithoutRewritingQuads)
{
    CCTexture2D* map = pngTexture(80, 16, digitCells());
    ASSERT_TRUE(map->hasPremultipliedAlpha());
    CCLabelAtlas* text = label("90", map);
    text->setPosition(CCPoint(0, 0));
    const std::vector<ccV3F_C4B_T2F_Quad> before = quadsOf(text);

    text->setOpacity(128);
    text->setColor(ccColor3B{255, 255, 255});
    // The tint must not be written into the vertices, or the quads would differ from the copy.
    EXPECT_TRUE(sameQuads(before, quadsOf(text)));
    const ccColor3B shown = text->getDisplayedColor();
    // With a premultiplied map the opacity is multiplied into the displayed colour, 255 * 128 /
    // 255 = 128, while getColor keeps the 255 that was set.
    EXPECT_EQ(shown.r, 128);
    EXPECT_EQ(shown.g, 128);
    EXPECT_EQ(text->getColor().r, 255);

    // Cell 9 (red 190, blue 255) at half strength over black.
    drawFrame(text);
    const GLPixel pixel = readPixel(4, 8);
    // 190 * 128 / 255 is about 95; the tolerance of 2 leaves room for rounding.
    EXPECT_NEAR(pixel.r, 95, 2);
    EXPECT_NEAR(pixel.b, 128, 2);
    text->release();
}

TEST_F(CCLabelAtlasTest, TheAtlasGrowsWithTheTextAndNeverBeyondItsLargestSize)
{
    CCTexture2D* map = rawTexture(80, 16, digitCells());
    CCLabelAtlas* text = label("", map);
    // An empty text has no width but keeps the height of one cell.
    EXPECT_TRUE(text->getContentSize().equals(CCSize(0, 16)));
    EXPECT_EQ(drawFrame(text), 0u);

    text->setString("0123456789");
    EXPECT_EQ(text->getTextureAtlas()->getCapacity(), 10u);
    EXPECT_EQ(text->getQuadsToDraw(), 10u);
    text->setString("12");
    EXPECT_EQ(text->getTextureAtlas()->getCapacity(), 10u);
    // A shorter text leaves the atlas as large as it was, with the eight old quads still in it.
    // Only getQuadsToDraw limits the drawing to the two valid ones.
    EXPECT_EQ(text->getTextureAtlas()->getTotalQuads(), 10u);
    EXPECT_EQ(text->getQuadsToDraw(), 2u);
    EXPECT_TRUE(text->getContentSize().equals(CCSize(16, 16)));

    // A text longer than any atlas holds is cut at the atlas's end.
    const std::string huge(CCTextureAtlas::kMaxQuads + 100, '7');
    text->setString(huge.c_str());
    EXPECT_EQ(text->getTextureAtlas()->getCapacity(), CCTextureAtlas::kMaxQuads);
    EXPECT_EQ(text->getTextureAtlas()->getTotalQuads(), CCTextureAtlas::kMaxQuads);
    EXPECT_EQ(text->getQuadsToDraw(), CCTextureAtlas::kMaxQuads);
    // Only the drawing is cut; the label still returns the full text.
    EXPECT_STREQ(text->getString(), huge.c_str());
    EXPECT_EQ(drawFrame(text), 1u);
    text->release();

    CCLabelAtlas* born = label(huge.c_str(), map);
    EXPECT_EQ(born->getTextureAtlas()->getCapacity(), CCTextureAtlas::kMaxQuads);
    EXPECT_EQ(born->getQuadsToDraw(), CCTextureAtlas::kMaxQuads);
    born->release();
}

// At scale 2 the map of 320 pixels is 160 points wide. Cells of 16 points give 160 / 16 = 10 per
// row, each 0.1 of the width; ignoring the scale gives 320 / 16 = 20 cells of 0.05.
TEST_F(CCLabelAtlasTest, CellsAreMeasuredInPointsUnlessTheContentScaleIsIgnored)
{
    ScopedContentScale scale(2.0f);
    CCTexture2D* map = rawTexture(320, 32, fixtures::solid(320, 32, {255, 255, 255, 255}));
    ASSERT_FLOAT_EQ(map->getContentSize().width, 160.0f);

    struct Case
    {
        bool ignore;
        unsigned int perRow;
        float cellSpan;
    };
    for (const Case& c : {Case{false, 10, 0.1f}, Case{true, 20, 0.05f}}) {
        SCOPED_TRACE(c.ignore);
        auto* text = new CCLabelAtlas();
        // Set before initWithString so that the cell count read below already reflects it.
        text->setIgnoreContentScaleFactor(c.ignore);
        ASSERT_TRUE(text->initWithString("1", map, 16, 16, '0'));
        EXPECT_EQ(text->getItemsPerRow(), c.perRow);
        const ccV3F_C4B_T2F_Quad quad = quadsOf(text)[0];
        EXPECT_FLOAT_EQ(quad.tl.texCoords.u, c.cellSpan);
        EXPECT_FLOAT_EQ(quad.tr.texCoords.u, 2 * c.cellSpan);
        text->release();
    }
}

// A refused init must leave the label empty but usable: no atlas, no text, no size, and a later
// setString and draw do nothing. The sizes 81 and 17 are one more than the map's 80 and 16.
TEST_F(CCLabelAtlasTest, MapsThatCannotHoldOneCellAreRefused)
{
    CCTexture2D* map = rawTexture(80, 16, digitCells());
    struct Case
    {
        const char* name;
        CCTexture2D* texture;
        unsigned int w;
        unsigned int h;
    };
    const Case cases[] = {
        {"no texture", nullptr, 8, 16},
        {"narrower than a cell", map, 81, 16},
        {"shorter than a cell", map, 8, 17},
        {"zero width", map, 0, 16},
        {"zero height", map, 8, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* text = new CCLabelAtlas();
        EXPECT_FALSE(text->initWithString("12", c.texture, c.w, c.h, '0'));
        EXPECT_EQ(text->getTextureAtlas(), nullptr);
        EXPECT_STREQ(text->getString(), "");
        EXPECT_TRUE(text->getContentSize().equals(CCSize(0, 0)));
        text->setString("34");
        EXPECT_EQ(drawFrame(text), 0u);
        text->release();
    }

    auto* missing = new CCLabelAtlas();
    EXPECT_FALSE(missing->initWithString("1", "no/such/charmap.png", 8, 16, '0'));
    missing->release();
}

}  // namespace
