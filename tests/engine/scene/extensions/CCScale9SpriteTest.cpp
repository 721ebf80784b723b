/*
 * Builds nine-slice sprites from textures, frames and files, then checks how the source image is
 * cut, how the pieces are laid out and which pixels reach an offscreen GL context. The fixture
 * opens that context before each test and drops the engine's shared caches before closing it
 * again. Its helpers create autoreleased textures and sprites, and a draw helper renders a node
 * and returns the number of draw calls. Pieces are looked up in the sprite's batch node by tag, so
 * the checks depend on the tag numbers declared here matching those the sprite gives its children.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine.h"
#include "support/ImageFixtures.h"
#include "support/GLTestContext.h"
#include "support/TemporaryFolder.h"

namespace {

using fixtures::Rgba;

// The nine regions of a 90 x 30 image, 30 x 10 each, row by row from the top.
const Rgba kRegions[9] = {
    {255, 0, 0, 255},   {0, 255, 0, 255},   {0, 0, 255, 255},    // top-left, top, top-right
    {255, 255, 0, 255}, {0, 255, 255, 255}, {255, 0, 255, 255},  // left, centre, right
    {128, 0, 0, 255},   {0, 128, 0, 255},   {0, 0, 128, 255},    // bottom-left, bottom, bottom-right
};
// These values index kRegions, so their order has to stay row by row from the top, like the colour
// table.
enum Region
{
    kTL,
    kT,
    kTR,
    kL,
    kC,
    kR,
    kBL,
    kB,
    kBR
};

// Rows are written from the top of the image down, and integer division picks the region: x = 65,
// y = 12 gives (12 / 10) * 3 + 65 / 30 = 5, the right edge.
std::vector<Rgba> ninePatch()
{
    std::vector<Rgba> pixels;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 90; ++x) pixels.push_back(kRegions[(y / 10) * 3 + x / 30]);
    return pixels;
}

GLPixel pixelOf(Rgba c)
{
    return GLPixel{c.r, c.g, c.b, c.a};
}

// Tags of the pieces inside the batch node.
enum Piece
{
    kCentre = 0,
    kTop = 1,
    kLeft = 2,
    kRight = 3,
    kBottom = 4,
    kTopRight = 5,
    kTopLeft = 6,
    kBottomRight = 7,
    kBottomLeft = 8,
};

// Returns null both when the sprite has never been sliced and when no child carries the tag.
// Callers that dereference the result directly rely on a slice having succeeded.
CCSprite* piece(CCScale9Sprite* sprite, Piece tag)
{
    if (sprite->getBatchNode() == nullptr) return nullptr;
    return static_cast<CCSprite*>(sprite->getBatchNode()->getChildByTag(tag));
}

// The checks are non-fatal, so a wrong rectangle reports all of its differing parts at once.
void expectRect(const CCRect& rect, float x, float y, float w, float h)
{
    EXPECT_FLOAT_EQ(rect.origin.x, x);
    EXPECT_FLOAT_EQ(rect.origin.y, y);
    EXPECT_FLOAT_EQ(rect.size.width, w);
    EXPECT_FLOAT_EQ(rect.size.height, h);
}

bool sameColour(const ccColor3B& a, const ccColor3B& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

// A 256 x 128 context whose projection maps design units to pixels, wide enough for a 200
// point wide image.
class Scale9SpriteTest : public testing::Test
{
protected:
    // The context comes first because the calls after it need one that is current. If it is not
    // ready, the fatal assertion leaves SetUp and the test body is skipped, but TearDown still
    // runs.
    void SetUp() override
    {
        context = std::make_unique<GLTestContext>(256, 128);
        ASSERT_TRUE(context->isReady());
        CCConfiguration::sharedConfiguration()->gatherGPUInfo();
        // Each test gets a new context, so GL state remembered from an earlier one would no longer
        // describe what is bound.
        ccGLInvalidateStateCache();
        glViewport(0, 0, 256, 128);
        kmGLMatrixMode(KM_GL_PROJECTION);
        kmGLLoadIdentity();
        kmMat4 ortho;
        // One unit equals one pixel, with the origin at the lower left, so node positions can be
        // compared directly with readPixel coordinates.
        kmMat4OrthographicProjection(&ortho, 0, 256, 0, 128, -1024, 1024);
        kmGLMultMatrix(&ortho);
        // Modelview is left as the current matrix stack, since draw() pushes and pops whichever
        // stack is current.
        kmGLMatrixMode(KM_GL_MODELVIEW);
        kmGLLoadIdentity();
    }

    // The order matters: the caches and the autorelease pool may hold the last references to
    // objects owning GL textures or programs, so they are emptied while the context still exists.
    // Resetting the context comes last.
    void TearDown() override
    {
        CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        CCTextureCache::purgeSharedTextureCache();
        CCPoolManager::sharedPoolManager()->pop();
        CCShaderCache::purgeSharedShaderCache();
        CCConfiguration::purgeConfiguration();
        kmGLFreeAll();  // the projection set up above
        context.reset();
    }

    static CCTexture2D* texture(int width, int height, const std::vector<Rgba>& pixels)
    {
        auto* texture = new CCTexture2D();
        texture->initWithData(pixels.data(), kCCTexture2DPixelFormat_RGBA8888, static_cast<unsigned int>(width),
                              static_cast<unsigned int>(height),
                              CCSize(static_cast<float>(width), static_cast<float>(height)));
        // The caller gets no reference of its own; the texture lasts until the pool is popped in
        // TearDown unless something retains it.
        texture->autorelease();
        return texture;
    }

    // A zero rectangle selects the whole image and zero insets cut it into equal thirds, as the
    // first test confirms. The batch node's capacity of 9 fits one quad per piece. A failed init
    // is recorded as a test failure, yet the sprite is still returned.
    static CCScale9Sprite* sliced(CCTexture2D* image, CCRect rect, CCRect insets)
    {
        auto* sprite = new CCScale9Sprite();
        EXPECT_TRUE(sprite->initWithBatchNode(CCSpriteBatchNode::create(image, 9), rect, insets));
        sprite->autorelease();
        return sprite;
    }

    // Clears to opaque black, so pixels the node leaves alone read as {0, 0, 0, 255}. The global
    // draw counter is zeroed just before the visit, which makes the result the count for this node
    // alone.
    unsigned int draw(CCNode* node)
    {
        context->clear(0, 0, 0, 1);
        g_uNumberOfDraws = 0;
        kmGLPushMatrix();
        node->visit();
        kmGLPopMatrix();
        return g_uNumberOfDraws;
    }

    std::unique_ptr<GLTestContext> context;
};

// The 200 x 50 size leaves 200 - 2 * 30 = 140 across and 50 - 2 * 10 = 30 upwards between the
// corners. From a 30 x 10 source piece that gives scales of 140 / 30 and 30 / 10 = 3.
TEST_F(Scale9SpriteTest, StretchesEdgesAndCentreButNotTheCornersInOneDrawCall)
{
    CCScale9Sprite* sprite = sliced(texture(90, 30, ninePatch()), CCRectZero, CCRectZero);
    EXPECT_TRUE(sprite->getOriginalSize().equals(CCSize(90, 30)));
    expectRect(piece(sprite, kCentre)->getTextureRect(), 30, 10, 30, 10);
    sprite->setContentSize(CCSize(200, 50));
    // With the anchor at the lower left, the position is the sprite's lower-left corner on screen,
    // which the pixel coordinates below assume.
    sprite->setAnchorPoint(CCPoint(0, 0));
    sprite->setPosition(CCPoint(10, 10));
    EXPECT_EQ(draw(sprite), 1u);

    // The centre stretches both ways, the edges one way, the corners not at all.
    EXPECT_FLOAT_EQ(piece(sprite, kCentre)->getScaleX(), 140.0f / 30);
    EXPECT_FLOAT_EQ(piece(sprite, kCentre)->getScaleY(), 3.0f);
    EXPECT_FLOAT_EQ(piece(sprite, kTop)->getScaleX(), 140.0f / 30);
    EXPECT_FLOAT_EQ(piece(sprite, kTop)->getScaleY(), 1.0f);
    EXPECT_FLOAT_EQ(piece(sprite, kLeft)->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(piece(sprite, kLeft)->getScaleY(), 3.0f);
    for (Piece corner : {kTopLeft, kTopRight, kBottomLeft, kBottomRight}) {
        EXPECT_FLOAT_EQ(piece(sprite, corner)->getScaleX(), 1.0f);
        EXPECT_FLOAT_EQ(piece(sprite, corner)->getScaleY(), 1.0f);
    }

    // On screen: x 10 to 210, y 10 to 60; corners 30 x 10 at each end.
    struct Sample
    {
        int x;
        int y;
        Region region;
    };
    // Screen y runs upwards, so the bottom row of the image is at y 10 to 19. Corners are drawn
    // one to one and can be probed at their extreme pixels, such as (39, 19). Stretched pieces are
    // probed at least four pixels from a join along the stretched direction, because texture
    // filtering could blend neighbouring colours there.
    const Sample samples[] = {
        {10, 10, kBL},   {39, 19, kBL},   {180, 10, kBR},  {209, 19, kBR}, {10, 50, kTL},  {39, 59, kTL},
        {180, 50, kTR},  {209, 59, kTR},  {110, 14, kB},   {60, 15, kB},   {110, 55, kT},  {160, 54, kT},
        {25, 35, kL},    {25, 26, kL},    {195, 35, kR},   {195, 44, kR},  {110, 35, kC},  {50, 28, kC},
        {170, 42, kC},   {110, 24, kC},   {110, 46, kC},
    };
    for (const Sample& s : samples) {
        EXPECT_EQ(context->readPixel(s.x, s.y), pixelOf(kRegions[s.region])) << "at " << s.x << ", " << s.y;
    }
    // These are the first pixels beyond the left, right and top sides: the sprite fills x 10 to
    // 209 and y 10 to 59.
    EXPECT_EQ(context->readPixel(9, 30), (GLPixel{0, 0, 0, 255}));
    EXPECT_EQ(context->readPixel(210, 30), (GLPixel{0, 0, 0, 255}));
    EXPECT_EQ(context->readPixel(110, 60), (GLPixel{0, 0, 0, 255}));
}

TEST_F(Scale9SpriteTest, CapInsetsCutTheSourceRectangleWhereTheySay)
{
    // A plain white sheet is enough, since this test compares rectangles and draw counts but no
    // colours.
    CCTexture2D* sheet = texture(128, 64, std::vector<Rgba>(128 * 64, Rgba{255, 255, 255, 255}));
    // Rectangles are in sheet coordinates. The right column starts at 4 + 10 + 50 = 64 and is 90 -
    // 60 = 30 wide; the bottom row starts at 6 + 5 + 15 = 26 and is 30 - 20 = 10 high.
    struct Expected
    {
        Piece piece;
        CCRect rect;
        // The centre lies lowest, the edges above it and the corners on top.
        int zOrder;
    };
    // Left 10, top 5, a 50 x 15 centre in a 90 x 30 rectangle at (4, 6) of the sheet.
    const Expected expected[] = {
        {kCentre, {14, 11, 50, 15}, 0},     {kTop, {14, 6, 50, 5}, 1},        {kLeft, {4, 11, 10, 15}, 1},
        {kRight, {64, 11, 30, 15}, 1},      {kBottom, {14, 26, 50, 10}, 1},   {kTopRight, {64, 6, 30, 5}, 2},
        {kTopLeft, {4, 6, 10, 5}, 2},       {kBottomRight, {64, 26, 30, 10}, 2}, {kBottomLeft, {4, 26, 10, 10}, 2},
    };
    // The fatal assertion leaves only this lambda, so the test carries on after a missing piece;
    // the trace names the tag being checked.
    auto check = [&](CCScale9Sprite* sprite) {
        for (const Expected& e : expected) {
            SCOPED_TRACE(e.piece);
            CCSprite* p = piece(sprite, e.piece);
            ASSERT_NE(p, nullptr);
            expectRect(p->getTextureRect(), e.rect.origin.x, e.rect.origin.y, e.rect.size.width, e.rect.size.height);
            EXPECT_EQ(p->getZOrder(), e.zOrder);
        }
    };

    CCScale9Sprite* given = sliced(sheet, CCRect(4, 6, 90, 30), CCRect(10, 5, 50, 15));
    check(given);
    // Insets are relative to the chosen rectangle, not to the sheet: they stay (10, 5) although
    // the centre starts at (14, 11) in the texture.
    expectRect(given->getCapInsets(), 10, 5, 50, 15);

    // The same from the four border widths, one at a time.
    CCScale9Sprite* bordered = sliced(sheet, CCRect(4, 6, 90, 30), CCRectZero);
    // A size unlike the original 90 x 30 is set before the borders, so the later checks can tell
    // which sizes survive slicing again.
    bordered->setPreferredSize(CCSize(150, 40));
    bordered->setInsetLeft(10);
    bordered->setInsetTop(5);
    bordered->setInsetRight(30);
    // With all four borders set, the centre is 90 - 10 - 30 = 50 wide and 30 - 5 - 10 = 15 high,
    // the same cut as above.
    bordered->setInsetBottom(10);
    check(bordered);
    expectRect(bordered->getCapInsets(), 10, 5, 50, 15);
    EXPECT_FLOAT_EQ(bordered->getInsetRight(), 30);
    // A re-slice keeps the content size; the preferred size is the original one again.
    EXPECT_TRUE(bordered->getContentSize().equals(CCSize(150, 40)));
    EXPECT_TRUE(bordered->getPreferredSize().equals(CCSize(90, 30)));
    EXPECT_EQ(draw(bordered), 1u);
}

TEST_F(Scale9SpriteTest, ARotatedFrameGivesRotatedPiecesTurnedIntoPlace)
{
    // The 90 x 30 frame lies turned in the sheet as 30 wide and 90 high at (10, 20).
    CCTexture2D* sheet = texture(64, 128, std::vector<Rgba>(64 * 128, Rgba{255, 255, 255, 255}));
    // The rectangle keeps the frame's upright width and height; the flag alone says that it is
    // stored turned.
    CCSpriteFrame* frame = CCSpriteFrame::createWithTexture(sheet, CCRect(10, 20, 90, 30), true, CCPoint(0, 0),
                                                            CCSize(90, 30));
    CCScale9Sprite* sprite = CCScale9Sprite::createWithSpriteFrame(frame);
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(sprite->getOriginalSize().equals(CCSize(90, 30)));

    struct Expected
    {
        Piece piece;
        // The piece in the frame's own coordinates (y down from its top edge).
        CCRect local;
    };
    const Expected expected[] = {
        {kTopLeft, {0, 0, 30, 10}},     {kTop, {30, 0, 30, 10}},        {kTopRight, {60, 0, 30, 10}},
        {kLeft, {0, 10, 30, 10}},       {kCentre, {30, 10, 30, 10}},    {kRight, {60, 10, 30, 10}},
        {kBottomLeft, {0, 20, 30, 10}}, {kBottom, {30, 20, 30, 10}},    {kBottomRight, {60, 20, 30, 10}},
    };
    // Turning swaps the axes, so a piece's lower edge becomes its smallest x in the sheet. The
    // top-right piece, local (60, 0, 30, 10), therefore starts at (40 - 10, 20 + 60) = (30, 80),
    // and its size is still given as 30 x 10.
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.piece);
        CCSprite* p = piece(sprite, e.piece);
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(p->isTextureRectRotated());
        // (x, y) of the frame lands at (10 + 30 - y, 20 + x) of the sheet.
        expectRect(p->getTextureRect(), 10 + 30 - (e.local.origin.y + e.local.size.height), 20 + e.local.origin.x,
                   e.local.size.width, e.local.size.height);
    }

    // Border widths of a rotated frame are read turned too.
    sprite->setInsetLeft(10);
    expectRect(sprite->getCapInsets(), 0, 10, 80, 30);
    // The bottom border ends up in the origin's x and the left border in its y, while the size
    // stays upright: 90 - 10 = 80 by 30 - 5 = 25.
    sprite->setInsetBottom(5);
    expectRect(sprite->getCapInsets(), 5, 10, 80, 25);
}

TEST_F(Scale9SpriteTest, ColourAndOpacityCarryOverAResliceButNotOntoTheFirstSlice)
{
    CCScale9Sprite* sprite = sliced(texture(90, 30, ninePatch()), CCRectZero, CCRectZero);
    const ccColor3B red = {255, 0, 0};
    sprite->setColor(red);
    sprite->setOpacity(100);
    sprite->setOpacityModifyRGB(true);
    // Slicing again comes after the colour calls, so the pieces looked up below show what was
    // carried over. The loop over them needs the tags to run from 0 to 8 without a gap.
    sprite->setCapInsets(CCRect(10, 5, 50, 15));
    for (int tag = kCentre; tag <= kBottomLeft; ++tag) {
        CCSprite* p = piece(sprite, static_cast<Piece>(tag));
        EXPECT_TRUE(sameColour(p->getColor(), red)) << tag;
        EXPECT_EQ(p->getOpacity(), 100) << tag;
    }
    EXPECT_TRUE(sameColour(sprite->getColor(), red));
    EXPECT_EQ(sprite->getOpacity(), 100);
    EXPECT_TRUE(sprite->isOpacityModifyRGB());
    // The node's own displayed colour is not the pieces' colour.
    EXPECT_TRUE(sameColour(sprite->getDisplayedColor(), ccColor3B{255, 255, 255}));

    // Set on an empty sprite, the colour waits: the first slice does not apply it.
    CCScale9Sprite* empty = CCScale9Sprite::create();
    empty->setColor(ccColor3B{0, 0, 255});
    empty->setSpriteFrame(
        CCSpriteFrame::createWithTexture(texture(90, 30, ninePatch()), CCRect(0, 0, 90, 30), false, CCPoint(0, 0),
                                         CCSize(90, 30)));
    // Has to be fatal, because the next check dereferences the piece.
    ASSERT_NE(piece(empty, kCentre), nullptr);
    EXPECT_TRUE(sameColour(piece(empty, kCentre)->getColor(), ccColor3B{255, 255, 255}));
    EXPECT_TRUE(sameColour(empty->getColor(), ccColor3B{0, 0, 255}));
}

TEST_F(Scale9SpriteTest, WithoutATextureInsetsAreOnlyStored)
{
    CCScale9Sprite* sprite = CCScale9Sprite::create();
    ASSERT_NE(sprite, nullptr);
    sprite->setCapInsets(CCRect(1, 2, 3, 4));
    expectRect(sprite->getCapInsets(), 1, 2, 3, 4);
    sprite->setInsetLeft(5);
    sprite->setInsetTop(6);
    sprite->setInsetRight(7);
    sprite->setInsetBottom(8);
    EXPECT_FLOAT_EQ(sprite->getInsetLeft(), 5);
    EXPECT_FLOAT_EQ(sprite->getInsetBottom(), 8);
    EXPECT_EQ(sprite->getBatchNode(), nullptr);
    // The child array may be null while no child has been added, so null counts as zero children.
    EXPECT_EQ(sprite->getChildren() == nullptr ? 0u : sprite->getChildren()->count(), 0u);
    sprite->setContentSize(CCSize(50, 50));
    EXPECT_EQ(draw(sprite), 0u);
}

TEST_F(Scale9SpriteTest, BadSourcesGiveAFailedOrEmptySpriteAndOversizedInsetsDoNotCrash)
{
    // This sprite is neither autoreleased nor owned by a factory, so the test releases it itself
    // after the failed init.
    auto* named = new CCScale9Sprite();
    EXPECT_FALSE(named->initWithSpriteFrameName("no such frame"));
    named->release();
    EXPECT_EQ(CCScale9Sprite::createWithSpriteFrame(nullptr), nullptr);

    // Unlike the null frame, which yields no sprite at all, an unreadable file yields a usable
    // sprite without a batch node, and drawing it costs no draw call.
    CCScale9Sprite* missing = CCScale9Sprite::create(CCRect(1, 1, 1, 1), "/no/such/image.png");
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->getBatchNode(), nullptr);
    EXPECT_EQ(draw(missing), 0u);

    // A file that loads is cut like a texture.
    TemporaryFolder folder;
    const std::string path = folder.write("panel.png", fixtures::pngBytes(90, 30, ninePatch(), true));
    CCScale9Sprite* loaded = CCScale9Sprite::create(CCRectZero, path.c_str());
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->getOriginalSize().equals(CCSize(90, 30)));
    EXPECT_NE(piece(loaded, kBottomRight), nullptr);

    // Insets reaching past the image: negative pieces, drawn without harm.
    CCScale9Sprite* oversized = sliced(texture(90, 30, ninePatch()), CCRectZero, CCRect(60, 20, 80, 40));
    // The insets end at 60 + 80 = 140 across and 20 + 40 = 60 down, so the right pieces come out
    // 90 - 140 = -50 wide and the bottom ones 30 - 60 = -30 high.
    oversized->setContentSize(CCSize(40, 20));
    EXPECT_EQ(draw(oversized), 1u);
    // A left border of 500 alone exceeds the 90 wide image, so the centre's width is negative
    // whatever the right border is.
    oversized->setInsetLeft(500);
    oversized->setInsetTop(500);
    EXPECT_EQ(draw(oversized), 1u);
    // A centre of no width has nothing to stretch.
    CCScale9Sprite* flat = sliced(texture(90, 30, ninePatch()), CCRectZero, CCRect(45, 10, 0, 10));
    flat->setContentSize(CCSize(200, 50));
    EXPECT_EQ(draw(flat), 1u);
    // Dividing the space by a source width of 0 would give no finite scale, so 0 is expected. The
    // right column then follows directly after the 45 wide left one, at x = 45, instead of at 200
    // - 45 = 155.
    EXPECT_FLOAT_EQ(piece(flat, kCentre)->getScaleX(), 0.0f);
    EXPECT_FLOAT_EQ(piece(flat, kBottomRight)->getPositionX(), 45.0f);
}

}  // namespace
