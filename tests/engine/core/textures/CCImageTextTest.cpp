/*
 * Checks the text bitmaps made by CCImage::initWithString, and the measuring and drawing of the
 * font beneath them. render() turns a Style into an image and copies the outcome into a Render,
 * inkBounds() finds where chosen pixels lie in it, and measure() gives the expected size from a
 * font of the same family size. Positions are compared with a plain reference rendering instead of
 * fixed coordinates, because glyph shapes depend on the installed font. One test skips CCImage and
 * draws straight into its own buffers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine.h"

namespace {

// Shared by the fixture's font and the default Style, so that sizes from measure() can be compared
// with bitmaps from render().
constexpr int kSize = 20;

// A copy of what the image held, usable after the image is gone. When ok is false the size stays 0
// and rgba stays empty.
struct Render
{
    bool ok = false;
    int width = 0;
    int height = 0;
    bool premultiplied = false;
    std::vector<uint8_t> rgba;

    // Rows lie one after another from the top, four bytes per pixel: at width 20, pixel (3, 2)
    // starts at byte (2 * 20 + 3) * 4 = 172. Nothing checks the range, so x and y must lie inside
    // the bitmap.
    const uint8_t* at(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

// The arguments of one rendering, with defaults for plain white text. A test sets only what it is
// about.
struct Style
{
    // Zero means no box in that direction: the bitmap then takes the size of the text.
    int width = 0;
    int height = 0;
    int align = CCImage::kAlignTopLeft;
    const char* font = "DejaVu Sans";
    int size = kSize;
    float fill[3] = {1, 1, 1};
    bool shadow = false;
    float shadowX = 0;
    // Positive values cast the shadow upwards, against the direction in which bitmap rows are
    // counted.
    float shadowY = 0;
    float shadowBlur = 0;
    bool stroke = false;
    // Red, so that the green channel tells the stroke from the white fill.
    float strokeColour[3] = {1, 0, 0};
    float strokeSize = 0;
};

Render render(const char* text, const Style& s)
{
    CCImage image;
    Render r;
    r.ok = image.initWithString(text, s.width, s.height, static_cast<CCImage::ETextAlign>(s.align), s.font,
                                s.size, s.fill[0], s.fill[1], s.fill[2], s.shadow, s.shadowX, s.shadowY, 1.0f,
                                s.shadowBlur, s.stroke, s.strokeColour[0], s.strokeColour[1],
                                s.strokeColour[2], s.strokeSize);
    // Every refused rendering is also checked for leaving no pixels behind, so the tests need to
    // look only at ok.
    if (!r.ok) {
        EXPECT_EQ(image.getData(), nullptr);
        return r;
    }
    EXPECT_TRUE(image.hasAlpha());
    EXPECT_EQ(image.getBitsPerComponent(), 8);
    r.width = image.getWidth();
    r.height = image.getHeight();
    r.premultiplied = image.isPremultipliedAlpha();
    // The image is local and takes its pixels with it on return, hence the copy.
    r.rgba.assign(image.getData(), image.getData() + static_cast<size_t>(r.width) * r.height * 4);
    return r;
}

// A box with inclusive edges, so its width is right - left + 1. It starts inside out, and the
// first matching pixel sets all four edges.
struct Bounds
{
    int left = INT_MAX;
    int top = INT_MAX;
    int right = -1;
    int bottom = -1;

    bool empty() const { return right < 0; }
};

// The box around the pixels that pass the test.
Bounds inkBounds(const Render& r, const std::function<bool(const uint8_t*)>& test)
{
    // One matching pixel at (5, 7) gives left = right = 5 and top = bottom = 7. Without a match,
    // right stays -1 and empty() holds.
    Bounds b;
    for (int y = 0; y < r.height; ++y) {
        for (int x = 0; x < r.width; ++x) {
            if (!test(r.at(x, y))) continue;
            b.left = std::min(b.left, x);
            b.top = std::min(b.top, y);
            b.right = std::max(b.right, x);
            b.bottom = std::max(b.bottom, y);
        }
    }
    return b;
}

bool anyInk(const uint8_t* p)
{
    // Goes by alpha, so fill, stroke and shadow all count.
    return p[3] > 0;
}

// White text: the shadow is black, so colour marks the text itself.
bool textInk(const uint8_t* p)
{
    // A red stroke would pass as well, so this test is meant for renderings without a stroke.
    return p[0] > 0;
}

class CCImageText : public testing::Test
{
protected:
    void SetUp() override
    {
        font = CCFreeTypeFont::systemFontOfSize(kSize);
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the font
        // without checking it.
        ASSERT_NE(font, nullptr) << "the system font family must be installed";
    }

    // A zero in the constraint means no limit in that direction; the default limits neither.
    CCSize measure(const char* text, CCSize constraint = CCSize())
    {
        return calculateStringSize(text, font.get(), constraint);
    }

    std::unique_ptr<CCFreeTypeFont> font;
};

TEST_F(CCImageText, MeasuresEachLineOnItsOwn)
{
    const CCSize a = measure("a");
    const CCSize bb = measure("bb");
    ASSERT_GT(a.height, 0);
    ASSERT_GT(bb.width, a.width);

    // The widest line gives the width and the heights add up. The assertion that "bb" is wider
    // than "a" makes sure the width can't come from the first line by chance.
    const CCSize both = measure("a\nbb");
    EXPECT_EQ(both.width, bb.width);
    EXPECT_EQ(both.height, a.height + bb.height);
    // An empty line still takes a line's height.
    EXPECT_EQ(measure("a\n\nbb").height, 3 * a.height);
    EXPECT_EQ(measure("").width, 0);
    EXPECT_EQ(measure("").height, a.height);
}

TEST_F(CCImageText, WrapsByWordsWithinTheWidth)
{
    const float line = measure("x").height;
    const CCSize hello = measure("hello");
    const CCSize world = measure("world");
    const CCSize whole = measure("hello world");

    // One unit less than the whole text needs forces a single break. The space at the break adds
    // nothing, so the width is exactly that of the wider word.
    const CCSize wrapped = measure("hello world", CCSize(whole.width - 1, 0));
    EXPECT_EQ(wrapped.height, 2 * line);
    EXPECT_EQ(wrapped.width, std::max(hello.width, world.width));

    // A word wider than the limit breaks between its characters, never past the limit.
    const CCSize broken = measure("abcdefghijkl", CCSize(measure("abcd").width, 0));
    // Twelve letters at the width of four need about three lines. Letters differ in width, so more
    // lines are allowed but not fewer.
    EXPECT_GE(broken.height, 3 * line);
    EXPECT_LE(broken.width, measure("abcd").width);

    // Chinese text breaks between any two characters.
    const CCSize chinese = measure("\xe4\xb8\xad\xe6\x96\x87\xe4\xb8\xad\xe6\x96\x87");  // 中文中文
    const CCSize halved =
        measure("\xe4\xb8\xad\xe6\x96\x87\xe4\xb8\xad\xe6\x96\x87", CCSize(chinese.width / 2, 0));
    // Four characters of equal width in half the space leave two on each line.
    EXPECT_EQ(halved.height, 2 * chinese.height);

    // A height limit keeps as many whole lines as fit, at least one.
    EXPECT_EQ(measure("hello world", CCSize(whole.width - 1, line * 1.5f)).height, line);
    // Not even one line fits into a height of 1, yet the first is kept.
    EXPECT_EQ(measure("hello world", CCSize(whole.width - 1, 1)).height, line);
}

TEST_F(CCImageText, BitmapFitsTheTextWithoutABox)
{
    const CCSize size = measure("Hello\nWorld");
    const Render r = render("Hello\nWorld", Style{});
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.width, static_cast<int>(size.width));
    EXPECT_EQ(r.height, static_cast<int>(size.height));
    EXPECT_TRUE(r.premultiplied);
    EXPECT_FALSE(inkBounds(r, anyInk).empty());
}

TEST_F(CCImageText, VerticalAlignmentPlacesTheTextInTheBox)
{
    const CCSize text = measure("Hi");
    Style s;
    s.height = 100;
    // Pairs an alignment with the number of rows the text moves down from its top-aligned place.
    // If the text were 24 high, the centred case would give (100 - 24) / 2 = 38 and the bottom
    // case 76.
    struct Case
    {
        int align;
        int startH;
    };
    s.align = CCImage::kAlignTopLeft;
    const Render top = render("Hi", s);
    ASSERT_TRUE(top.ok);
    EXPECT_EQ(top.height, 100);
    EXPECT_EQ(top.width, static_cast<int>(text.width));
    // Letters don't begin at the very top of their line. Comparing ink with ink cancels that gap,
    // so only the shift remains.
    const int topInk = inkBounds(top, anyInk).top;

    const Case cases[] = {
        {CCImage::kAlignLeft, static_cast<int>((100 - text.height) / 2)},
        {CCImage::kAlignBottomLeft, static_cast<int>(100 - text.height)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.align);
        s.align = c.align;
        const Render r = render("Hi", s);
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.height, 100);
        EXPECT_EQ(inkBounds(r, anyInk).top - topInk, c.startH);
    }

    // A box lower than the text is ignored.
    s.height = 5;
    // Bottom alignment would show a mistake here: in a box of 5 the text would start above the
    // bitmap and lose its upper rows.
    s.align = CCImage::kAlignBottomLeft;
    const Render low = render("Hi", s);
    EXPECT_EQ(low.height, static_cast<int>(text.height));
    EXPECT_EQ(inkBounds(low, anyInk).top, topInk);
}

TEST_F(CCImageText, HorizontalAlignmentPlacesEachLineInTheBox)
{
    const CCSize text = measure("Hi");
    Style s;
    s.width = 200;
    s.align = CCImage::kAlignTopLeft;
    const Render left = render("Hi", s);
    ASSERT_TRUE(left.ok);
    EXPECT_EQ(left.width, 200);
    const int leftInk = inkBounds(left, anyInk).left;

    // The whole free width lies to the left of right-aligned text, and half of it when centred, as
    // kAlignTop does below.
    s.align = CCImage::kAlignTopRight;
    EXPECT_EQ(inkBounds(render("Hi", s), anyInk).left - leftInk, static_cast<int>(200 - text.width));
    s.align = CCImage::kAlignTop;
    EXPECT_EQ(inkBounds(render("Hi", s), anyInk).left - leftInk, static_cast<int>((200 - text.width) / 2));

    // Lines are aligned one by one: the short line of a right-aligned pair ends where the long one does.
    s.align = CCImage::kAlignTopRight;
    const Render pair = render("Hi\nHiHiHi", s);
    const float line = measure("Hi").height;
    // Lowering the height of the copy makes inkBounds() stop after the first line. The width is
    // unchanged, so at() still finds the right pixels.
    Render firstLine = pair;
    firstLine.height = static_cast<int>(line);
    EXPECT_EQ(inkBounds(firstLine, anyInk).right, inkBounds(render("Hi", s), anyInk).right);
}

TEST_F(CCImageText, ShadowAddsPaddingOnTheSideItFalls)
{
    const Render plain = render("Hi", Style{});
    ASSERT_TRUE(plain.ok);
    // Looks at the text alone. With anyInk the shadow would widen the box and hide whether the
    // text itself moved.
    const Bounds plainInk = inkBounds(plain, textInk);

    struct Case
    {
        float x;
        float y;
        int padX;
        int padY;
        int textDx;  // where the text moves to make room
        int textDy;
    };
    // The padding is the offset without its fraction and sign: 2.7 adds 2 columns and -3.2 adds 3
    // rows.
    const Case cases[] = {
        // Down and right: padding below and to the right, the text stays put.
        {2.7f, -3.2f, 2, 3, 0, 0},
        // Up and left: the text moves right and down by the padding.
        {-2.7f, 3.2f, 2, 3, 2, 3},
        {0.0f, 5.0f, 0, 5, 0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        Style s;
        s.shadow = true;
        s.shadowX = c.x;
        s.shadowY = c.y;
        const Render r = render("Hi", s);
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.width, plain.width + c.padX);
        EXPECT_EQ(r.height, plain.height + c.padY);
        const Bounds ink = inkBounds(r, textInk);
        EXPECT_EQ(ink.left, plainInk.left + c.textDx);
        EXPECT_EQ(ink.top, plainInk.top + c.textDy);
        // The black shadow shows beside the text, on the side it was cast to.
        const Bounds all = inkBounds(r, anyInk);
        // A negative y casts the shadow towards higher row numbers, so the ink as a whole must
        // reach below the text.
        if (c.y < 0) {
            EXPECT_GT(all.bottom, ink.bottom);
        }
        if (c.y > 0) {
            EXPECT_LT(all.top, ink.top);
        }
        if (c.x < 0) {
            EXPECT_LT(all.left, ink.left);
        }
    }
}

TEST_F(CCImageText, StrokeAddsPaddingAndItsColour)
{
    const Render plain = render("Hi", Style{});
    Style s;
    s.stroke = true;
    s.strokeSize = 1.5f;
    const Render r = render("Hi", s);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.width, plain.width + 2);
    EXPECT_EQ(r.height, plain.height + 2);
    // Red stroke around white fill.
    const Bounds red = inkBounds(r, [](const uint8_t* p) { return p[0] > 200 && p[1] < 50 && p[3] > 200; });
    // Low green rules out the white fill, and high alpha rules out the faint pixels at the outer
    // edge.
    EXPECT_FALSE(red.empty());
}

TEST_F(CCImageText, GlyphsKeepTheirSizeAndStrokeWhateverWasDrawnBefore)
{
    // The faces are shared by every size, and glyphs drawn once are drawn again as they were.
    Style big;
    big.size = 2 * kSize;
    Style thin;
    thin.stroke = true;
    thin.strokeSize = 1.0f;
    Style thick = thin;
    thick.strokeSize = 4.0f;
    // Counts rows from the first to the last with text, both included, hence the + 1.
    const auto height = [](const Render& r) {
        const Bounds b = inkBounds(r, textInk);
        return b.bottom - b.top + 1;
    };
    // Counts the solid red pixels; each comparison adds 0 or 1.
    const auto strokeTexels = [](const Render& r) {
        int count = 0;
        for (int y = 0; y < r.height; ++y) {
            for (int x = 0; x < r.width; ++x) {
                const uint8_t* p = r.at(x, y);
                count += p[0] > 200 && p[1] < 50 && p[3] > 200;
            }
        }
        return count;
    };

    // The order matters: the same letters are drawn small, large, thin and thick before the small
    // and thin ones are repeated below, so a size or stroke left over from an earlier drawing
    // would change the repeated pixels.
    const Render first = render("Hg", Style{});
    const Render large = render("Hg", big);
    const Render thinLine = render("Hg", thin);
    const Render thickLine = render("Hg", thick);
    ASSERT_TRUE(first.ok && large.ok && thinLine.ok && thickLine.ok);
    // Twice the font size should give about twice the height; asking for more than one and a half
    // times leaves room for rounding to whole pixels.
    EXPECT_GT(height(large), height(first) * 3 / 2);
    EXPECT_GT(strokeTexels(thickLine), strokeTexels(thinLine) * 3 / 2);
    EXPECT_EQ(strokeTexels(first), 0);
    EXPECT_EQ(render("Hg", Style{}).rgba, first.rgba);
    EXPECT_EQ(render("Hg", thin).rgba, thinLine.rgba);

    // Glyphs not drawn yet, first at the large size, then at the small one.
    const Render newLarge = render("kq", big);
    const Render newSmall = render("kq", Style{});
    EXPECT_GT(height(newLarge), height(newSmall) * 3 / 2);
}

TEST_F(CCImageText, PixelsArePremultipliedByCoverage)
{
    Style s;
    s.fill[0] = 1.0f;
    s.fill[1] = 0.5f;
    s.fill[2] = 0.0f;
    const Render r = render("Wg", s);
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(r.premultiplied);
    int partial = 0;
    for (int y = 0; y < r.height; ++y) {
        for (int x = 0; x < r.width; ++x) {
            const uint8_t* p = r.at(x, y);
            // Full red equals the coverage and half green is half of it: a pixel covered to 200
            // reads 200, 100, 0, 200. Straight alpha would leave red at 255 there and fail.
            ASSERT_EQ(p[0], p[3]);
            ASSERT_NEAR(p[1], p[3] / 2.0, 1.0);
            ASSERT_EQ(p[2], 0);
            // Where coverage is full, straight and premultiplied colours are the same, so the
            // check proves something only if partly covered pixels occur.
            if (p[3] > 0 && p[3] < 255) ++partial;
        }
    }
    EXPECT_GT(partial, 0) << "edges are anti-aliased";
}

TEST_F(CCImageText, FontNamesAreMatchedByTheirLastPathComponent)
{
    Style system;
    const Render reference = render("Hello", system);

    Style unknown;
    unknown.font = "fonts/NoSuchFont.ttf";
    const Render fallback = render("Hello", unknown);
    ASSERT_TRUE(fallback.ok);
    EXPECT_EQ(fallback.rgba, reference.rgba) << "an unknown font gives the system font of the same size";

    Style byFile;
    byFile.font = "fonts/DejaVuSansMono.ttf";
    Style byFamily;
    byFamily.font = "DejaVu Sans Mono";
    const Render mono = render("Hello", byFile);
    ASSERT_TRUE(mono.ok);
    EXPECT_EQ(mono.rgba, render("Hello", byFamily).rgba);
    // Without this, both monospaced names could fall back to the system font and still agree with
    // each other.
    EXPECT_NE(mono.rgba, reference.rgba);
}

// The bitmap a label is drawn into is not cleared first: every texel must be written, whatever
// the paint, or what the memory held before shows through.
TEST_F(CCImageText, DrawingWritesEveryTexelOfTheBitmap)
{
    struct Case
    {
        const char* name;
        CCTextPaint paint;
    };
    std::vector<Case> cases(4);
    cases[0].name = "fill";
    cases[1].name = "stroke";
    cases[1].paint.stroke = true;
    cases[1].paint.strokeSize = 2.0f;
    cases[2].name = "shadow";
    cases[2].paint.shadow = true;
    cases[2].paint.shadowOffset = CCSize(2, -2);
    cases[3].name = "blurred shadow and stroke";
    // Copies the stroke set up for the second case, so that one has to be filled in first.
    cases[3].paint = cases[1].paint;
    cases[3].paint.shadow = true;
    cases[3].paint.shadowOffset = CCSize(-3, 3);
    cases[3].paint.shadowBlur = 2.0f;
    constexpr int kWidth = 60;
    constexpr int kHeight = 30;
    // Smaller than the bitmap on all sides, so the margin around the text must be written too.
    const CCRect rect(4, 4, 50, 24);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same drawing goes into a buffer of zeros and one filled with 0xAB. A texel that is
        // skipped, or blended with what was there, comes out different in the two.
        std::vector<unsigned char> zeroed(kWidth * kHeight * 4, 0);
        std::vector<unsigned char> dirty(kWidth * kHeight * 4, 0xAB);
        font->drawInRect("Wg", rect, 1, c.paint, zeroed.data(), kWidth, kHeight);
        font->drawInRect("Wg", rect, 1, c.paint, dirty.data(), kWidth, kHeight);
        EXPECT_EQ(dirty, zeroed);
        // Guards against a drawing that merely clears the bitmap, which would pass the comparison
        // above.
        EXPECT_NE(std::count(zeroed.begin(), zeroed.end(), 0), static_cast<long>(zeroed.size())) << "ink drawn";
    }
}

TEST_F(CCImageText, ChineseTextUsesTheFallbackFont)
{
    const Render zhong = render("\xe4\xb8\xad", Style{});  // 中
    const Render wen = render("\xe6\x96\x87", Style{});    // 文
    ASSERT_TRUE(zhong.ok);
    ASSERT_TRUE(wen.ok);
    // Missing glyphs would all be the same empty box.
    EXPECT_NE(zhong.rgba, wen.rgba);

    // Naming the fallback family directly must give the same width as reaching it through a font
    // that lacks the character.
    Style cjk;
    cjk.font = CCFreeTypeFont::kFallbackFamily;
    EXPECT_EQ(zhong.width, render("\xe4\xb8\xad", cjk).width);
    const CCSize latin = measure("a");
    EXPECT_GT(zhong.width, latin.width);
}

TEST_F(CCImageText, RefusesWhatCannotBeRendered)
{
    CCImage image;
    EXPECT_FALSE(image.initWithString(nullptr, 0, 0, CCImage::kAlignCenter, "DejaVu Sans", kSize, 1, 1, 1,
                                      false, 0, 0, 0, 0, false, 0, 0, 0, 0));
    // No box and no text would make a bitmap of width 0. The last case below differs only in
    // having a box.
    Style empty;
    EXPECT_FALSE(render("", empty).ok) << "nothing to draw and no box";
    Style noSize;
    noSize.size = 0;
    EXPECT_FALSE(render("Hi", noSize).ok);
    // Wider than the image's 16-bit fields: refused, not wrapped.
    Style huge;
    // Sixteen bits end at 65535, so 70000 would wrap to 70000 - 65536 = 4464 and pass for an
    // ordinary width.
    huge.width = 70000;
    EXPECT_FALSE(render("Hi", huge).ok);

    // An empty text in a box is a transparent box.
    Style box;
    box.width = 30;
    box.height = 40;
    const Render blank = render("", box);
    ASSERT_TRUE(blank.ok);
    EXPECT_EQ(blank.width, 30);
    EXPECT_EQ(blank.height, 40);
    EXPECT_TRUE(inkBounds(blank, anyInk).empty());
}

}  // namespace
