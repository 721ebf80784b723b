/*
 * Checks a label that shows text in a bitmap font, with one child sprite per visible character,
 * tagged with the character's position in the displayed text. The fixture writes a texture of
 * solid colour columns and two descriptors into a temporary folder, and the tests create labels
 * from them by path. Expected positions, sizes and pixels all follow from the numbers in those
 * descriptors. Besides the layout, the tests cover reuse of sprites, wrapping, alignment, colour
 * and opacity, the batch limit, and fonts that cannot be loaded.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine.h"
#include "engine/scene/SpriteTestSupport.h"
#include "support/TemporaryFolder.h"

namespace {

using fixtures::Rgba;

// Glyph cells of the texture, 20 pixels high from the top: A red, B green, V blue, the space
// clear, W white and 24 wide.
const std::string kGlyphFont =
    "info face=T size=20 padding=0,0,0,0 spacing=0,0\n"
    "common lineHeight=36 base=30 scaleW=64 scaleH=32 pages=1\n"
    "page id=0 file=\"glyphs.png\"\n"
    "chars count=5\n"
    "char id=65 x=0 y=0 width=8 height=20 xoffset=1 yoffset=4 xadvance=10 page=0 chnl=0\n"
    "char id=66 x=8 y=0 width=8 height=20 xoffset=0 yoffset=6 xadvance=10 page=0 chnl=0\n"
    "char id=86 x=16 y=0 width=8 height=20 xoffset=1 yoffset=4 xadvance=10 page=0 chnl=0\n"
    "char id=32 x=24 y=0 width=8 height=20 xoffset=0 yoffset=4 xadvance=10 page=0 chnl=0\n"
    "char id=87 x=32 y=0 width=24 height=20 xoffset=0 yoffset=4 xadvance=24 page=0 chnl=0\n"
    "kernings count=1\n"
    "kerning first=65 second=86 amount=-2\n";

// Every character 20 wide with an advance of 20, as wrapping is easiest to follow with.
const std::string kWrapFont =
    "common lineHeight=20 base=16 scaleW=64 scaleH=32 pages=1\n"
    "page id=0 file=\"glyphs.png\"\n"
    "char id=97 x=0 y=0 width=20 height=20 xoffset=0 yoffset=0 xadvance=20\n"
    "char id=98 x=0 y=0 width=20 height=20 xoffset=0 yoffset=0 xadvance=20\n"
    "char id=32 x=0 y=0 width=20 height=20 xoffset=0 yoffset=0 xadvance=20\n";

constexpr Rgba kRed = {255, 0, 0, 255};
constexpr Rgba kGreen = {0, 255, 0, 255};
constexpr Rgba kBlue = {0, 0, 255, 255};
constexpr Rgba kClear = {0, 0, 0, 0};
constexpr Rgba kWhite = {255, 255, 255, 255};
constexpr Rgba kYellow = {255, 255, 0, 255};

// Widens each char to one 16-bit unit without a terminator, for comparison with displayed(). That
// matches UTF-16 only for ASCII text, which is all the tests pass in.
std::vector<unsigned short> units(const char* text)
{
    return std::vector<unsigned short>(text, text + std::char_traits<char>::length(text));
}

class CCLabelBMFontTest : public SpriteGLTest
{
protected:
    void SetUp() override
    {
        SpriteGLTest::SetUp();
        std::vector<Rgba> pixels;
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 64; ++x) {
                // The limits are the left edges of the glyph cells in the descriptor: x 20 is blue
                // because V's cell covers 16 to 23. Yellow fills 56 to 63, which belongs to no
                // glyph, so it would give away a rectangle reaching too far right.
                pixels.push_back(x < 8    ? kRed
                                 : x < 16 ? kGreen
                                 : x < 24 ? kBlue
                                 : x < 32 ? kClear
                                 : x < 56 ? kWhite
                                          : kYellow);
            }
        }
        folder.write("glyphs.png", fixtures::pngBytes(64, 32, pixels, true));
        // The descriptors go into the same folder as glyphs.png because a page name is resolved
        // against the descriptor's folder.
        glyphFont = folder.write("glyph.fnt", kGlyphFont);
        wrapFont = folder.write("wrap.fnt", kWrapFont);
    }

    void TearDown() override
    {
        // The cached configurations belong to paths in this test's folder, so they go before the
        // next test starts.
        FNTConfigRemoveCache();
        SpriteGLTest::TearDown();
    }

    // Returns null when no child has the tag, since a dynamic_cast of null is null. The tests use
    // this to show that a position has no sprite.
    static CCSprite* charAt(CCLabelBMFont* label, int tag)
    {
        return dynamic_cast<CCSprite*>(label->getChildByTag(tag));
    }

    static unsigned int childCount(CCLabelBMFont* label)
    {
        // A label that never had a child may have no array at all, which counts as 0.
        return label->getChildren() ? label->getChildren()->count() : 0;
    }

    // The text after wrapping, with the line feeds that were put in; getString returns the text as
    // it was given.
    static std::vector<unsigned short> displayed(CCLabelBMFont* label)
    {
        return cc_utf16_vec_from_utf16_str(label->getDisplayedString());
    }

    TemporaryFolder folder;
    std::string glyphFont;
    std::string wrapFont;
};

TEST_F(CCLabelBMFontTest, DrawsEveryGlyphWherePenOffsetsAndKerningPutItInOneCall)
{
    CCLabelBMFont* label = CCLabelBMFont::create("AVB", glyphFont.c_str());
    ASSERT_NE(label, nullptr);
    // The width is the sum of the advances and the kerning: A 10, V 10 - 2, B 10, together 28. The
    // height is one line height.
    EXPECT_TRUE(label->getContentSize().equals(CCSize(28, 36)));
    label->setAnchorPoint(CCPointZero);
    label->setPosition(CCPoint(10, 20));
    EXPECT_EQ(drawFrame(label), 1u);

    // Label space: the line's top is at 36. A from x 1 (offset 1) and 4 below the top; V one
    // advance on, pulled 2 left by the kerning pair; B after V's shortened advance, 6 below.
    struct Glyph
    {
        int left, bottom, width, height;
        GLPixel colour;
    };
    // For A the bottom edge is 36 - 4 - 20 = 12 and for B 36 - 6 - 20 = 10. V's left edge is 10 -
    // 2 + 1 = 9, and B starts at 10 + 8 = 18.
    const Glyph glyphs[] = {
        {1, 12, 8, 20, {255, 0, 0, 255}},
        {9, 12, 8, 20, {0, 0, 255, 255}},
        {18, 10, 8, 20, {0, 255, 0, 255}},
    };
    // Compares the whole region, not only samples, so a stray pixel between or around the glyphs
    // fails as well.
    const std::vector<GLPixel> pixels = readRegion(0, 0, 64, 64);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            GLPixel expected = {0, 0, 0, 255};
            for (const Glyph& g : glyphs) {
                // Takes off the label's position (10, 20) and the glyph's own corner, which leaves
                // coordinates inside the glyph.
                const int gx = x - 10 - g.left;
                const int gy = y - 20 - g.bottom;
                if (gx >= 0 && gx < g.width && gy >= 0 && gy < g.height) expected = g.colour;
            }
            ASSERT_TRUE(pixels[static_cast<size_t>(y * 64 + x)].near(expected, 1))
                << "pixel " << x << ", " << y;
        }
    }
}

TEST_F(CCLabelBMFontTest, LinesStackByTheLineHeightAndPositionsKeepTheirTags)
{
    CCLabelBMFont* label = CCLabelBMFont::create("A\nB", glyphFont.c_str());
    ASSERT_NE(label, nullptr);
    EXPECT_FLOAT_EQ(label->getContentSize().height, 72.0f);
    EXPECT_FLOAT_EQ(label->getContentSize().width, 10.0f);
    EXPECT_EQ(childCount(label), 2u);
    ASSERT_NE(charAt(label, 0), nullptr);
    // The line feed takes position 1 in the text but gets no sprite, so B has tag 2.
    EXPECT_EQ(charAt(label, 1), nullptr);
    ASSERT_NE(charAt(label, 2), nullptr);
    // Centres: A 4 + 10 below the upper line's top (72), B 6 + 10 below the lower one's (36).
    EXPECT_TRUE(charAt(label, 0)->getPosition().equals(CCPoint(5, 58)));
    // The x centres are offset plus half the width: 1 + 4 = 5 for A and 0 + 4 = 4 for B, whose pen
    // is back at the start of the line.
    EXPECT_TRUE(charAt(label, 2)->getPosition().equals(CCPoint(4, 20)));
    EXPECT_STREQ(label->getString(), "A\nB");

    // A trailing line feed adds no line; a character the font lacks takes a position, not the pen.
    label->setString("A\n");
    EXPECT_FLOAT_EQ(label->getContentSize().height, 36.0f);
    label->setString("A?B");
    EXPECT_FLOAT_EQ(label->getContentSize().height, 36.0f);
    EXPECT_EQ(charAt(label, 1), nullptr);
    // B follows A's advance directly, 10 + 0 + 4 = 14, as if the unknown character were not there,
    // yet its tag is still 2.
    EXPECT_TRUE(charAt(label, 2)->getPosition().equals(CCPoint(14, 20)));
    EXPECT_FLOAT_EQ(label->getContentSize().width, 20.0f);
}

// Changes the text of one label several times and watches the same two sprites. A sprite whose
// position is still in use gets a new texture rectangle; one that is no longer needed is hidden
// but stays a child, so the child count never falls.
TEST_F(CCLabelBMFontTest, NewTextsReuseTheCharacterSpritesByTag)
{
    CCLabelBMFont* label = CCLabelBMFont::create("AB", glyphFont.c_str());
    ASSERT_NE(label, nullptr);
    ASSERT_EQ(childCount(label), 2u);
    CCSprite* first = charAt(label, 0);
    CCSprite* second = charAt(label, 1);

    label->setString("BA");
    EXPECT_EQ(childCount(label), 2u);
    EXPECT_EQ(charAt(label, 0), first);
    EXPECT_EQ(charAt(label, 1), second);
    // The sprite at position 0 now shows B, whose cell starts at x 8.
    EXPECT_TRUE(first->getTextureRect().equalsToRect(CCRect(8, 0, 8, 20)));

    label->setString("A");
    EXPECT_EQ(childCount(label), 2u);
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(second->isVisible());
    EXPECT_TRUE(label->getContentSize().equals(CCSize(10, 36)));

    // An empty text hides everything and keeps the size.
    label->setString("");
    EXPECT_FALSE(first->isVisible());
    EXPECT_TRUE(label->getContentSize().equals(CCSize(10, 36)));

    label->setString("A\nAB");
    // Tags 0, 2 and 3 are visible. The fourth child is the old sprite with tag 1, hidden because
    // that position is now the line feed.
    EXPECT_EQ(childCount(label), 4u);
    EXPECT_EQ(charAt(label, 0), first);
    EXPECT_FALSE(second->isVisible());

    CCLabelBMFont* empty = CCLabelBMFont::create("", glyphFont.c_str());
    ASSERT_NE(empty, nullptr);
    // Unlike a label that was emptied, one created empty has no earlier layout to keep its size
    // from.
    EXPECT_TRUE(empty->getContentSize().equals(CCSizeZero));
    EXPECT_EQ(childCount(empty), 0u);
}

TEST_F(CCLabelBMFontTest, WrapsAtTheWidthMeasuredFromTheLinesStart)
{
    struct Case
    {
        const char* text;
        float width;
        bool breakWithoutSpace;
        float scale;
        const char* shown;
    };
    // Every character is 20 wide, so "aaa bbb" needs 140. At width 100 breaking at spaces turns
    // the space into a line feed, while breaking anywhere keeps "aaa b", which fills exactly 5 *
    // 20 = 100. A word without a space is left too long unless breaking anywhere is on. Scale 2
    // makes a character 40 wide, so only one fits into 50.
    const Case cases[] = {
        {"aaa bbb", 100, false, 1, "aaa\nbbb"},
        {"aaa bbb", 100, true, 1, "aaa b\nbb"},
        {"aaaaaaa", 100, false, 1, "aaaaaaa"},
        {"aaa bbb", 200, false, 1, "aaa bbb"},
        {"aaa", 50, true, 1, "aa\na"},
        {"aaa", 50, true, 2, "a\na\na"},
        // Characters wider than the width, as such or by the scale, get a line each.
        {"aaa", 10, true, 1, "a\na\na"},
        {"aaa", 30, true, 2, "a\na\na"},
        // Positions without a sprite (line feeds, characters the font lacks) are kept.
        {"a\n\nb", 100, false, 1, "a\n\nb"},
        {"a?b b", 100, false, 1, "a?b b"},
        {"ab?\nb aaaa", 80, false, 1, "ab?\nb\naaaa"},
        {"a b?\n", 100, false, 1, "a b?\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(c.width) + " at scale " +
                     std::to_string(c.scale) + (c.breakWithoutSpace ? " anywhere" : " at spaces"));
        CCLabelBMFont* label = CCLabelBMFont::create(c.text, wrapFont.c_str(), c.width,
                                                     kCCLabelBMFontAlignmentLeft, CCPointZero);
        ASSERT_NE(label, nullptr);
        label->setLineBreakWithoutSpace(c.breakWithoutSpace);
        label->setScale(c.scale);
        // Both setters come after create, so they have to wrap the original text again; wrapping
        // the already wrapped one would leave old line feeds behind.
        EXPECT_EQ(displayed(label), units(c.shown));
        EXPECT_STREQ(label->getString(), c.text);
    }

    // The wrapped text is laid out again: b's line is one line height below.
    CCLabelBMFont* label =
        CCLabelBMFont::create("aaa bbb", wrapFont.c_str(), 100, kCCLabelBMFontAlignmentLeft, CCPointZero);
    EXPECT_FLOAT_EQ(label->getContentSize().height, 40.0f);
    // The wrapped text is "aaa\nbbb", so position 3 is the line feed and the first b has tag 4.
    // Its centre is half a character, 10, from the left and from the bottom.
    EXPECT_TRUE(charAt(label, 4)->getPosition().equals(CCPoint(10, 10)));
    EXPECT_TRUE(charAt(label, 0)->getPosition().equals(CCPoint(10, 30)));

    // Without a width the text is shown as given.
    label->setWidth(0);
    EXPECT_EQ(displayed(label), units("aaa bbb"));
}

TEST_F(CCLabelBMFontTest, AlignmentMovesEachLineToTheRightEdgeOrTheMiddle)
{
    // Unaligned: A at 5, B at 14 on the first line (right edge 18); A at 5 on the second (9);
    // the content is 20 wide.
    CCLabelBMFont* label =
        CCLabelBMFont::create("AB\nA", glyphFont.c_str(), -1, kCCLabelBMFontAlignmentRight, CCPointZero);
    ASSERT_NE(label, nullptr);
    EXPECT_FLOAT_EQ(label->getContentSize().width, 20.0f);
    // The first line ends at 18 in a content 20 wide and moves by 2; the second ends at 9 and
    // moves by 11, from 5 to 16.
    EXPECT_FLOAT_EQ(charAt(label, 0)->getPositionX(), 7.0f);
    EXPECT_FLOAT_EQ(charAt(label, 1)->getPositionX(), 16.0f);
    EXPECT_FLOAT_EQ(charAt(label, 3)->getPositionX(), 16.0f);

    label->setAlignment(kCCLabelBMFontAlignmentCenter);
    // Centring moves each line by half its free space: 2 / 2 = 1 for the first and 11 / 2 = 5.5
    // for the second.
    EXPECT_FLOAT_EQ(charAt(label, 0)->getPositionX(), 6.0f);
    EXPECT_FLOAT_EQ(charAt(label, 1)->getPositionX(), 15.0f);
    EXPECT_FLOAT_EQ(charAt(label, 3)->getPositionX(), 10.5f);

    label->setAlignment(kCCLabelBMFontAlignmentLeft);
    // Back at the unaligned positions, which shows that each alignment starts from a fresh layout
    // and the shifts do not add up.
    EXPECT_FLOAT_EQ(charAt(label, 0)->getPositionX(), 5.0f);
    EXPECT_FLOAT_EQ(charAt(label, 1)->getPositionX(), 14.0f);
    EXPECT_FLOAT_EQ(charAt(label, 3)->getPositionX(), 5.0f);
}

TEST_F(CCLabelBMFontTest, ColourAndOpacityReachEveryCharacterThroughTheLabel)
{
    CCLabelBMFont* label = CCLabelBMFont::create("BB", glyphFont.c_str());
    ASSERT_NE(label, nullptr);
    // Both getters answer false, yet the colour and opacity set on the label below do reach its
    // characters. The getters alone therefore do not tell whether values are passed on.
    EXPECT_FALSE(label->isCascadeColorEnabled());
    EXPECT_FALSE(label->isCascadeOpacityEnabled());
    // The texture came from a PNG, premultiplied.
    EXPECT_TRUE(label->isOpacityModifyRGB());
    EXPECT_TRUE(charAt(label, 0)->isOpacityModifyRGB());

    const ccColor3B tint = {255, 128, 255};
    label->setColor(tint);
    label->setOpacity(128);
    // The third sprite is created after the colour was set, so new characters have to take over
    // the label's values as well.
    label->setString("BBB");
    for (int tag = 0; tag < 3; ++tag) {
        SCOPED_TRACE(tag);
        const ccColor3B shown = charAt(label, tag)->getDisplayedColor();
        EXPECT_EQ(shown.r, 255);
        EXPECT_EQ(shown.g, 128);
        EXPECT_EQ(shown.b, 255);
        EXPECT_EQ(charAt(label, tag)->getDisplayedOpacity(), 128);
    }
    label->setAnchorPoint(CCPointZero);
    EXPECT_EQ(drawFrame(label), 1u);
    // Green halved by the tint, then by the opacity, over black.
    EXPECT_TRUE(readPixel(4, 20).near(GLPixel{0, 64, 0, 255}, 2)) << testing::PrintToString(readPixel(4, 20));

    // A character cascading its own opacity sees no cascading parent.
    CCSprite* character = charAt(label, 0);
    character->setCascadeOpacityEnabled(true);
    character->setOpacity(200);
    // Had the label's 128 been applied, this would be about 100.
    EXPECT_EQ(character->getDisplayedOpacity(), 200);

    // Cascade switched off: the label keeps the colour to itself.
    label->setCascadeColorEnabled(false);
    label->setColor(ccColor3B{0, 0, 255});
    EXPECT_EQ(label->getColor().b, 255);
    // Still the green of the earlier tint; the new colour would have given 0.
    EXPECT_EQ(charAt(label, 1)->getDisplayedColor().g, 128);

    // A cascading parent's values scale the label's.
    auto* parent = new CCNodeRGBA();
    parent->init();
    parent->setCascadeOpacityEnabled(true);
    parent->setOpacity(128);
    parent->addChild(label);
    label->setOpacity(255);
    // The label's own 255 scaled by the parent's 128 gives 128, and the characters receive that
    // product.
    EXPECT_EQ(label->getDisplayedOpacity(), 128);
    EXPECT_EQ(charAt(label, 2)->getDisplayedOpacity(), 128);
    // The label is used again below, so it is detached before the parent goes; the autorelease
    // pool still holds it from create.
    parent->removeAllChildrenWithCleanup(true);
    parent->release();

    label->setOpacityModifyRGB(false);
    // The setting is passed on to characters that already exist.
    EXPECT_FALSE(charAt(label, 2)->isOpacityModifyRGB());
}

// Uses 16 characters more than the batch can hold. The label keeps the first ones, tags 0 to limit
// - 1, and leaves out the rest instead of failing.
TEST_F(CCLabelBMFontTest, TextBeyondTheBatchLimitShowsWhatFits)
{
    const unsigned int limit = CCSpriteBatchNode::kMaxQuads;
    const std::string text(limit + 16, 'A');
    CCLabelBMFont* label = CCLabelBMFont::create(text.c_str(), glyphFont.c_str());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(childCount(label), limit);
    EXPECT_NE(charAt(label, static_cast<int>(limit) - 1), nullptr);
    EXPECT_EQ(charAt(label, static_cast<int>(limit)), nullptr);
    // The width counts only characters that have a sprite, at an advance of 10 each.
    EXPECT_FLOAT_EQ(label->getContentSize().width, 10.0f * static_cast<float>(limit));

    // Laid out again with the sprites it has.
    label->setString(("B" + text).c_str());
    EXPECT_EQ(childCount(label), limit);
    label->setAnchorPoint(CCPointZero);
    EXPECT_EQ(drawFrame(label), 1u);
    // Position 0 now shows B, which covers x 0 to 8 and y 10 to 30, so the pixel is green where A
    // would have made it red.
    EXPECT_EQ(readPixel(2, 20), (GLPixel{0, 255, 0, 255}));
}

TEST_F(CCLabelBMFontTest, NoLabelWithoutADescriptorAndItsTexture)
{
    // A real picture one folder above the descriptors. The label for outside.fnt must therefore be
    // refused because of where the page points, not because the picture is missing.
    folder.write("elsewhere.png", fixtures::pngBytes(4, 4, fixtures::solid(4, 4, kRed), true));
    const std::string noPage = folder.write("fonts/nopage.fnt", "common lineHeight=10\n");
    const std::string missing = folder.write("fonts/missing.fnt", "page id=0 file=\"none.png\"\n");
    const std::string outside = folder.write("fonts/outside.fnt", "page id=0 file=\"../elsewhere.png\"\n");
    // This page exists and lies in the right folder, but it cannot be decoded, which is a
    // different failure from the missing one.
    folder.write("fonts/garbage.png", "not a picture");
    const std::string garbage = folder.write("fonts/garbage.fnt", "page id=0 file=\"garbage.png\"\n");

    for (const std::string& font : {folder.file("fonts/none.fnt"), noPage, missing, outside, garbage}) {
        SCOPED_TRACE(font);
        EXPECT_EQ(CCLabelBMFont::create("A", font.c_str()), nullptr);
    }

    // Without a font there is nothing to lay out, but nothing breaks.
    auto* bare = new CCLabelBMFont();
    EXPECT_TRUE(bare->init());
    bare->setString("AB");
    bare->setWidth(10);
    // The text is stored even though no sprite can be made for it.
    EXPECT_STREQ(bare->getString(), "AB");
    EXPECT_EQ(childCount(bare), 0u);
    bare->release();
}

// Uses the largest values the parser lets through, so sums over lines and characters leave the
// 32-bit range and have to be formed in a wider type.
TEST_F(CCLabelBMFontTest, ExtremeNumbersFromTheDescriptorLayOutWithoutOverflow)
{
    const std::string font = folder.write("extreme.fnt",
                                          "common lineHeight=2000000000\n"
                                          "page id=0 file=\"glyphs.png\"\n"
                                          "char id=65 x=0 y=0 width=8 height=20 xoffset=-32768 yoffset=32767 "
                                          "xadvance=32767\n"
                                          "kerning first=65 second=65 amount=2147483647\n");
    CCLabelBMFont* label = CCLabelBMFont::create("AA\nAA\nA", font.c_str(), -1, kCCLabelBMFontAlignmentRight,
                                                 CCPointZero);
    ASSERT_NE(label, nullptr);
    // Three lines of 2000000000 each; a 32-bit integer ends a little above 2.1e9.
    EXPECT_FLOAT_EQ(label->getContentSize().height, 6e9f);
    // The second line is kerned with the first line's last character too: two advances and two
    // kerning amounts, beyond 32 bits.
    EXPECT_FLOAT_EQ(label->getContentSize().width, 2.0f * (32767.0f + 2147483647.0f));
    label->setWidth(100);
    label->setLineBreakWithoutSpace(true);
    label->setString("AAA");
    // One advance of 32767 is far beyond the width of 100, so each character gets its own line,
    // and the huge kerning must not upset the measuring.
    EXPECT_EQ(displayed(label), units("A\nA\nA"));
}

}  // namespace
