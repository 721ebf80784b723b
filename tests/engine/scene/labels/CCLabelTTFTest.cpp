#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine.h"
#include "engine/scene/SpriteTestSupport.h"

namespace {

constexpr const char* kFont = "DejaVu Sans";

// The box around the lit pixels of a region read back from the framebuffer.
struct Ink
{
    int left = -1, right = -1, bottom = -1, top = -1;
    bool any() const { return left >= 0; }
};

class CCLabelTTFTest : public SpriteGLTest
{
protected:
    // Draws the label with its lower-left corner at the origin and finds its ink.
    Ink drawAndFindInk(CCLabelTTF* label)
    {
        label->setAnchorPoint(CCPointZero);
        label->setPosition(CCPointZero);
        drawFrame(label);
        const int width = gl().width();
        const int height = gl().height();
        const std::vector<GLPixel> pixels = readRegion(0, 0, width, height);
        Ink ink;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (pixels[static_cast<size_t>(y * width + x)].r < 128) continue;
                if (!ink.any() || x < ink.left) ink.left = x;
                if (x > ink.right) ink.right = x;
                if (ink.bottom < 0) ink.bottom = y;
                ink.top = y;
            }
        }
        return ink;
    }
};

// Counts the texts a subclass is given, as the game's own label class overrides setString.
class CountingLabel : public CCLabelTTF
{
public:
    void setString(const char* label) override
    {
        ++calls;
        CCLabelTTF::setString(label);
    }
    int calls = 0;
};

TEST_F(CCLabelTTFTest, InitialisersSetFontBoxAndAlignment)
{
    auto* constructed = new CCLabelTTF();
    EXPECT_STREQ(constructed->getString(), "");
    EXPECT_TRUE(constructed->init());
    EXPECT_STREQ(constructed->getFontName(), "Helvetica");
    EXPECT_FLOAT_EQ(constructed->getFontSize(), 12.0f);
    EXPECT_EQ(constructed->getHorizontalAlignment(), 0);
    EXPECT_EQ(constructed->getVerticalAlignment(), 0);
    EXPECT_TRUE(constructed->getDimensions().equals(CCSizeZero));
    EXPECT_EQ(constructed->getTexture(), nullptr);
    EXPECT_TRUE(constructed->getContentSize().equals(CCSizeZero));
    constructed->release();

    CCLabelTTF* created = CCLabelTTF::create("", kFont, 18);
    EXPECT_EQ(created->getHorizontalAlignment(), 1);
    EXPECT_EQ(created->getVerticalAlignment(), 0);
    EXPECT_EQ(created->getShaderProgram(),
              CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor));

    // The text goes through the virtual setter, so a subclass sees the first text too.
    auto* counting = new CountingLabel();
    counting->initWithString("x", kFont, 12, CCSizeZero, 0, 0);
    EXPECT_EQ(counting->calls, 1);
    counting->release();
}

TEST_F(CCLabelTTFTest, RendersLatinAndChineseText)
{
    for (const char* text : {"Brennmar", "\xe4\xbd\xa0\xe5\xa5\xbd\xe4\xb8\x96\xe7\x95\x8c"}) {
        SCOPED_TRACE(text);
        CCLabelTTF* label = CCLabelTTF::create(text, kFont, 24);
        ASSERT_NE(label->getTexture(), nullptr);
        const CCSize size = label->getContentSize();
        EXPECT_GT(size.width, 3 * 24.0f);
        EXPECT_GE(size.height, 24.0f);
        EXPECT_TRUE(label->getTexture()->getContentSize().equals(size));

        const Ink ink = drawAndFindInk(label);
        ASSERT_TRUE(ink.any());
        EXPECT_LT(ink.right, static_cast<int>(size.width));
        EXPECT_GT(ink.right - ink.left, 2 * 24);
    }
}

TEST_F(CCLabelTTFTest, TextIsAlignedInItsBox)
{
    struct Case
    {
        int h, v;
        bool (*fits)(const Ink&);
    };
    // The box is 120 x 60; the text is much smaller.
    const Case cases[] = {
        {0, 0, [](const Ink& ink) { return ink.left < 8 && ink.top > 50; }},
        {2, 2, [](const Ink& ink) { return ink.right > 111 && ink.bottom < 10; }},
        {1, 1,
         [](const Ink& ink) {
             const int midX = (ink.left + ink.right) / 2;
             const int midY = (ink.bottom + ink.top) / 2;
             return midX > 52 && midX < 68 && midY > 22 && midY < 38;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "h " << c.h << " v " << c.v);
        CCLabelTTF* label = CCLabelTTF::create("Ab", kFont, 16, CCSize(120, 60), c.h, c.v);
        EXPECT_TRUE(label->getContentSize().equals(CCSize(120, 60)));
        const Ink ink = drawAndFindInk(label);
        ASSERT_TRUE(ink.any());
        EXPECT_TRUE(c.fits(ink)) << "ink x " << ink.left << ".." << ink.right << " y " << ink.bottom << ".."
                                 << ink.top;
    }
}

TEST_F(CCLabelTTFTest, RendersAgainOnlyWhenTheTextOrFontReallyChanges)
{
    CCLabelTTF* label = CCLabelTTF::create("", kFont, 20);
    EXPECT_EQ(label->getTexture(), nullptr);

    // An empty label stores font changes without rendering.
    label->setString("");
    label->setFontSize(30);
    label->setFontName("DejaVu Serif");
    EXPECT_EQ(label->getTexture(), nullptr);
    EXPECT_FLOAT_EQ(label->getFontSize(), 30.0f);
    EXPECT_STREQ(label->getFontName(), "DejaVu Serif");

    // Each texture is kept alive here, so a new one cannot reuse the old one's address.
    std::vector<CCTexture2D*> seen;
    auto rendered = [&]() {
        CCTexture2D* texture = label->getTexture();
        const bool isNew = texture && (seen.empty() || seen.back() != texture);
        if (isNew) {
            texture->retain();
            seen.push_back(texture);
        }
        return isNew;
    };

    label->setString("A");
    EXPECT_TRUE(rendered());
    const float heightAt30 = label->getContentSize().height;

    label->setString("A");
    label->setFontSize(30);
    label->setFontName("DejaVu Serif");
    EXPECT_FALSE(rendered());

    label->setFontSize(10);
    EXPECT_TRUE(rendered());
    EXPECT_LT(label->getContentSize().height, heightAt30);

    label->setFontName(kFont);
    EXPECT_TRUE(rendered());

    // Emptying the text renders an empty picture: the label shrinks to nothing.
    label->setString("");
    EXPECT_TRUE(rendered());
    EXPECT_TRUE(label->getContentSize().equals(CCSizeZero));

    for (CCTexture2D* texture : seen) texture->release();
}

// A label whose text changes draws into the texture it holds alone (a status line in a fixed
// box changes every frame): what shows is exactly what a new label of that text shows, whether
// the size stayed or not; a texture someone else holds is left as it is.
TEST_F(CCLabelTTFTest, ATextChangedShowsAsANewLabelOfThatText)
{
    struct Case
    {
        const char* name;
        CCSize box;
        const char* texts[3];
    };
    const Case cases[] = {
        {"in a fixed box", CCSize(160, 40), {"Loading (5%)", "Checking (12%)", "W"}},
        {"sized by its text", CCSizeZero, {"Loading (5%)", "Checking (12%)", "W"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCLabelTTF* label = CCLabelTTF::create(c.texts[0], kFont, 20, c.box, 1, 1);
        label->retain();
        label->setAnchorPoint(CCPointZero);
        label->setPosition(CCPointZero);
        drawFrame(label);
        CCTexture2D* first = label->getTexture();
        for (const char* text : {c.texts[1], c.texts[2]}) {
            SCOPED_TRACE(text);
            label->setString(text);
            if (c.box.width > 0) {
                EXPECT_EQ(label->getTexture(), first) << "drawn into the same texture";
            }
            drawFrame(label);
            const std::vector<GLPixel> shown = readRegion(0, 0, gl().width(), gl().height());
            CCLabelTTF* fresh = CCLabelTTF::create(text, kFont, 20, c.box, 1, 1);
            fresh->setAnchorPoint(CCPointZero);
            fresh->setPosition(CCPointZero);
            drawFrame(fresh);
            EXPECT_EQ(shown, readRegion(0, 0, gl().width(), gl().height()));
            EXPECT_TRUE(label->getContentSize().equals(fresh->getContentSize()));
        }

        CCTexture2D* held = label->getTexture();
        held->retain();
        label->setString(c.texts[0]);
        EXPECT_NE(label->getTexture(), held) << "a texture held elsewhere is not drawn into";
        held->release();
        label->release();
    }
}

TEST_F(CCLabelTTFTest, SizesAreScaledToPixelsForTheRenderer)
{
    auto* label = new CCLabelTTF();
    label->initWithString("", kFont, 12.9f, CCSize(100, 40), 1, 1);
    EXPECT_EQ(label->_prepareTextDefinition(false).m_fontSize, 12);
    EXPECT_TRUE(label->_prepareTextDefinition(false).m_dimensions.equals(CCSize(100, 40)));

    ScopedContentScale retina(2.0f);
    struct Case
    {
        float size;
        int pixels;
    };
    for (const Case& c : {Case{15.0f, 30}, Case{12.5f, 25}, Case{12.3f, 24}}) {
        label->setFontSize(c.size);
        const ccFontDefinition definition = label->_prepareTextDefinition(true);
        EXPECT_EQ(definition.m_fontSize, c.pixels);
        EXPECT_TRUE(definition.m_dimensions.equals(CCSize(200, 80)));
        EXPECT_EQ(definition.m_alignment, 1);
        EXPECT_EQ(definition.m_vertAlignment, 1);
        EXPECT_STREQ(definition.m_fontName.c_str(), kFont);
        EXPECT_FALSE(definition.m_shadow.m_shadowEnabled);
        EXPECT_FALSE(definition.m_stroke.m_strokeEnabled);
    }

    // The rendered bitmap is in pixels; the label's size is in points.
    label->setFontSize(15);
    label->setString("Wq");
    EXPECT_TRUE(label->getContentSize().equals(CCSize(100, 40)));
    label->release();
}

}  // namespace
