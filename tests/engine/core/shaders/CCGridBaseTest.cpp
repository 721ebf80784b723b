/*
 * Draws nodes that carry a grid and checks the path of a frame. While the grid is active, the
 * subtree goes into the grid's texture, the screen's framebuffer and the director's projection
 * come back, and then blit is called. RecordingGrid only notes the GL state in its blit, so the
 * screen stays black and the texture can be checked separately. An inactive grid is bypassed, and
 * the last test follows the reference counts through setGrid.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine.h"
#include "engine/scene/SpriteTestSupport.h"
#include "support/DirectorFixture.h"

namespace {

using fixtures::Rgba;

// Alpha tells the two blacks apart: the screen is cleared to opaque black, a grab starts from
// transparent black.
constexpr GLPixel kBlack = {0, 0, 0, 255};
constexpr GLPixel kRed = {255, 0, 0, 255};
constexpr GLPixel kClear = {0, 0, 0, 0};

// A grid whose blit draws nothing but notes what it was given.
class RecordingGrid : public CCGridBase
{
public:
    void blit() override
    {
        ++blits;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebufferAtBlit);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &textureAtBlit);
        kmGLGetMatrix(KM_GL_PROJECTION, &projectionAtBlit);
    }

    int blits = 0;
    // Neither binding can be -1, so a blit that never ran cannot pass for a correct one; 0 would
    // look like the screen's framebuffer.
    GLint framebufferAtBlit = -1;
    GLint textureAtBlit = -1;
    kmMat4 projectionAtBlit{};
};

// The director with a view the size of the context and its 2D projection, which maps design
// points to pixels.
class CCGridBaseTest : public SpriteGLTest
{
protected:
    void SetUp() override
    {
        SpriteGLTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be
        // checked before the context is used here.
        if (HasFatalFailure()) return;
        view = std::make_unique<SizedView>(static_cast<float>(gl().width()), static_cast<float>(gl().height()));
        CCDirector* director = CCDirector::sharedDirector();
        director->setOpenGLView(view.get());
        director->setProjection(kCCDirectorProjection2D);
        kmGLGetMatrix(KM_GL_PROJECTION, &directorProjection);

        auto* texture = new CCTexture2D();
        texture->initWithData(nullptr, kCCTexture2DPixelFormat_RGBA8888, static_cast<unsigned int>(gl().width()),
                              static_cast<unsigned int>(gl().height()),
                              CCSize(static_cast<float>(gl().width()), static_cast<float>(gl().height())));
        grid = new RecordingGrid();
        EXPECT_TRUE(grid->initWithTexture(texture));
        // The grid holds its own reference, so it alone keeps the texture from here on.
        texture->release();
        grid->setActive(true);

        red = rawTexture(8, 8, fixtures::solid(8, 8, {255, 0, 0, 255}));
    }

    void TearDown() override
    {
        // Still null when SetUp stopped early.
        if (grid) grid->release();
        endSharedDirector();
        // The director was given a plain pointer to the view, so it has to end first.
        view.reset();
        SpriteGLTest::TearDown();
    }

    CCSprite* redSquareAt(float x, float y)
    {
        auto* sprite = new CCSprite();
        sprite->initWithTexture(red);
        sprite->autorelease();
        sprite->setPosition(CCPoint(x, y));
        return sprite;
    }

    // A pixel of the grid's texture.
    GLPixel grabbed(int x, int y)
    {
        // readPixel reads the bound framebuffer, so the grid's is bound for the read and the
        // screen's put back for the checks that follow.
        glBindFramebuffer(GL_FRAMEBUFFER, grid->getGrabber()->getFBO());
        const GLPixel pixel = readPixel(x, y);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return pixel;
    }

    // blits is the running total, while the other recorded fields describe the latest blit only.
    void expectBlitGot(int blits)
    {
        EXPECT_EQ(grid->blits, blits);
        EXPECT_EQ(grid->framebufferAtBlit, 0);
        EXPECT_EQ(static_cast<GLuint>(grid->textureAtBlit), grid->getTexture()->getName());
        // The director's own projection is back before the blit.
        for (int i = 0; i < 16; ++i) EXPECT_EQ(grid->projectionAtBlit.mat[i], directorProjection.mat[i]) << i;
        EXPECT_EQ(CCDirector::sharedDirector()->getProjection(), kCCDirectorProjection2D);
    }

    std::unique_ptr<SizedView> view;
    kmMat4 directorProjection{};
    RecordingGrid* grid = nullptr;
    CCTexture2D* red = nullptr;
};

TEST_F(CCGridBaseTest, ANodeWithAnActiveGridDrawsItsSubtreeIntoTheGridAndBlitsOncePerFrame)
{
    auto* node = new CCNode();
    node->init();
    node->addChild(redSquareAt(24, 34));
    node->setGrid(grid);

    // The one draw is the sprite going into the texture; the recording blit adds none.
    EXPECT_EQ(drawFrame(node), 1u);
    EXPECT_EQ(readPixel(24, 34), kBlack);
    EXPECT_EQ(grabbed(24, 34), kRed);
    EXPECT_EQ(grabbed(5, 5), kClear);
    expectBlitGot(1);
    // A second frame must give the same state, so nothing of the first grab may be left behind.
    drawFrame(node);
    expectBlitGot(2);

    // Switched off, the grid is left alone and the node draws as before.
    grid->setActive(false);
    drawFrame(node);
    EXPECT_EQ(readPixel(24, 34), kRed);
    EXPECT_EQ(grid->blits, 2);
    node->release();
}

TEST_F(CCGridBaseTest, ABatchNodeWithAnActiveGridGrabsWithItsAncestorsTransforms)
{
    auto* parent = new CCNode();
    parent->init();
    parent->setPosition(CCPoint(8, 4));
    CCSpriteBatchNode* batch = CCSpriteBatchNode::create(red, 0);
    parent->addChild(batch);
    batch->addChild(redSquareAt(24, 34));
    batch->setGrid(grid);

    drawFrame(parent);
    // The parent's (8, 4) moves the sprite from (24, 34) to (32, 38). If the grab lost that
    // transform, the red would be at (24, 34) instead.
    EXPECT_EQ(readPixel(32, 38), kBlack);
    EXPECT_EQ(grabbed(32, 38), kRed);
    EXPECT_EQ(grabbed(24, 34), kClear);
    expectBlitGot(1);
    drawFrame(parent);
    expectBlitGot(2);

    grid->setActive(false);
    drawFrame(parent);
    EXPECT_EQ(readPixel(32, 38), kRed);
    EXPECT_EQ(grid->blits, 2);
    parent->release();
}

TEST_F(CCGridBaseTest, SetGridRetainsTheNewGridAndReleasesTheOld)
{
    auto* other = new RecordingGrid();
    auto* node = new CCNode();
    node->init();
    EXPECT_EQ(node->getGrid(), nullptr);

    node->setGrid(grid);
    EXPECT_EQ(node->getGrid(), grid);
    // One reference is the fixture's and one the node's.
    EXPECT_EQ(grid->retainCount(), 2u);
    // Setting the grid it already has must leave the count alone.
    node->setGrid(grid);
    EXPECT_EQ(grid->retainCount(), 2u);
    node->setGrid(other);
    // The fixture's own reference is left, which TearDown releases.
    EXPECT_EQ(grid->retainCount(), 1u);
    EXPECT_EQ(other->retainCount(), 2u);

    // The node lets go of its grid when it goes.
    node->release();
    EXPECT_EQ(other->retainCount(), 1u);
    other->release();
}

}  // namespace
