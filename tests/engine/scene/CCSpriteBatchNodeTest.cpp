#include <gtest/gtest.h>

#include <vector>

#include "engine.h"
#include "engine/scene/SpriteTestSupport.h"
#include "support/AllocationCounter.h"

namespace {

using fixtures::Rgba;

constexpr Rgba kRed = {255, 0, 0, 255};
constexpr Rgba kGreen = {0, 255, 0, 255};
constexpr Rgba kBlue = {0, 0, 255, 255};

class CCSpriteBatchNodeTest : public SpriteGLTest
{
protected:
    void SetUp() override
    {
        SpriteGLTest::SetUp();
        // Three 8 x 8 cells side by side: red, green, blue.
        std::vector<Rgba> pixels;
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 24; ++x) pixels.push_back(x < 8 ? kRed : x < 16 ? kGreen : kBlue);
        }
        texture = rawTexture(24, 8, pixels);
    }

    CCSprite* cell(int index, CCTexture2D* from = nullptr)
    {
        auto* sprite = new CCSprite();
        sprite->initWithTexture(from ? from : texture, CCRect(8.0f * index, 0, 8, 8));
        sprite->autorelease();
        return sprite;
    }

    CCSpriteBatchNode* batch(unsigned int capacity = 0)
    {
        return CCSpriteBatchNode::create(texture, capacity);
    }

    static const ccV3F_C4B_T2F_Quad& quadAt(CCSpriteBatchNode* node, unsigned int index)
    {
        return node->getTextureAtlas()->getQuads()[index];
    }

    static unsigned int descendantIndex(CCSpriteBatchNode* node, CCSprite* sprite)
    {
        return node->getDescendants()->indexOfObject(sprite);
    }

    CCTexture2D* texture = nullptr;
};

TEST_F(CCSpriteBatchNodeTest, SpritesOfOneTextureDrawWithOneCallInZOrder)
{
    CCSpriteBatchNode* node = batch();
    CCSprite* red = cell(0);
    CCSprite* green = cell(1);
    CCSprite* blue = cell(2);
    // Red and green overlap on 24..31; green is in front by z-order although added first.
    red->setPosition(CCPoint(20, 20));
    green->setPosition(CCPoint(28, 20));
    blue->setPosition(CCPoint(60, 40));
    for (CCSprite* sprite : {red, green, blue}) sprite->setScale(2.0f);
    node->addChild(green, 5);
    node->addChild(red, 1);
    node->addChild(blue, -3);

    EXPECT_EQ(drawFrame(node), 1u);
    EXPECT_EQ(readPixel(13, 20), (GLPixel{255, 0, 0, 255}));
    EXPECT_EQ(readPixel(26, 20), (GLPixel{0, 255, 0, 255}));
    EXPECT_EQ(readPixel(34, 20), (GLPixel{0, 255, 0, 255}));
    EXPECT_EQ(readPixel(60, 40), (GLPixel{0, 0, 255, 255}));
    EXPECT_EQ(readPixel(60, 20), (GLPixel{0, 0, 0, 255}));
    EXPECT_EQ(blue->getAtlasIndex(), 0u);
    EXPECT_EQ(red->getAtlasIndex(), 1u);
    EXPECT_EQ(green->getAtlasIndex(), 2u);

    // Moving the batch node moves everything; moving a sprite moves its quad only.
    node->setPosition(CCPoint(10, 0));
    red->setZOrder(9);
    blue->setPosition(CCPoint(60, 60));
    EXPECT_EQ(drawFrame(node), 1u);
    EXPECT_EQ(readPixel(36, 20), (GLPixel{255, 0, 0, 255}));
    EXPECT_EQ(readPixel(70, 60), (GLPixel{0, 0, 255, 255}));
    EXPECT_EQ(readPixel(70, 40), (GLPixel{0, 0, 0, 255}));

    // An empty batch node draws nothing.
    EXPECT_EQ(drawFrame(batch()), 0u);
}

TEST_F(CCSpriteBatchNodeTest, AtlasIndicesFollowDrawingOrderThroughTheTree)
{
    CCSpriteBatchNode* node = batch();
    CCSprite* a = cell(0);
    CCSprite* b = cell(1);
    CCSprite* c = cell(2);
    node->addChild(a, 2);
    node->addChild(b, 0);
    node->addChild(c, 1);
    drawFrame(node);
    EXPECT_EQ(a->getAtlasIndex(), 2u);
    EXPECT_EQ(b->getAtlasIndex(), 0u);
    EXPECT_EQ(c->getAtlasIndex(), 1u);

    // A batched sprite lies between its children of negative and of positive z-order.
    CCSprite* behind = cell(0);
    CCSprite* front = cell(2);
    b->addChild(front, 1);
    b->addChild(behind, -1);
    drawFrame(node);
    EXPECT_EQ(behind->getAtlasIndex(), 0u);
    EXPECT_EQ(b->getAtlasIndex(), 1u);
    EXPECT_EQ(front->getAtlasIndex(), 2u);
    EXPECT_EQ(c->getAtlasIndex(), 3u);
    EXPECT_EQ(a->getAtlasIndex(), 4u);

    // Descendants, indices and quads agree: each quad carries its sprite's texture cell.
    for (CCSprite* sprite : {a, b, c, behind, front}) {
        EXPECT_EQ(descendantIndex(node, sprite), sprite->getAtlasIndex());
        EXPECT_FLOAT_EQ(quadAt(node, sprite->getAtlasIndex()).bl.texCoords.u,
                        sprite->getQuad().bl.texCoords.u);
    }

    // A child placed in the batch's space: its quad is transformed by its parent.
    b->setAnchorPoint(CCPointZero);
    b->setPosition(CCPoint(100, 50));
    front->setAnchorPoint(CCPointZero);
    front->setPosition(CCPoint(3, 4));
    drawFrame(node);
    expectXY(quadAt(node, front->getAtlasIndex()).bl, 103, 54);
    expectXY(quadAt(node, front->getAtlasIndex()).tr, 111, 62);
}

TEST_F(CCSpriteBatchNodeTest, RemovingSpritesClosesTheGapAndReturnsThemToSelfRendering)
{
    CCSpriteBatchNode* node = batch();
    CCSprite* sprites[3] = {cell(0), cell(1), cell(2)};
    for (int i = 0; i < 3; ++i) {
        sprites[i]->setPosition(CCPoint(10.0f * i, 0));
        node->addChild(sprites[i], i);
    }
    drawFrame(node);

    sprites[0]->retain();
    node->removeChild(sprites[0], true);
    EXPECT_EQ(node->getTextureAtlas()->getTotalQuads(), 2u);
    EXPECT_EQ(sprites[1]->getAtlasIndex(), 0u);
    EXPECT_EQ(sprites[2]->getAtlasIndex(), 1u);
    EXPECT_FLOAT_EQ(quadAt(node, 0).bl.texCoords.u, sprites[1]->getQuad().bl.texCoords.u);
    EXPECT_FLOAT_EQ(quadAt(node, 1).bl.texCoords.u, sprites[2]->getQuad().bl.texCoords.u);
    EXPECT_EQ(sprites[0]->getBatchNode(), nullptr);
    EXPECT_EQ(sprites[0]->getAtlasIndex(), CCSpriteIndexNotInitialized);
    // Back in its own node space.
    expectXY(sprites[0]->getQuad().bl, 0, 0);
    expectXY(sprites[0]->getQuad().tr, 8, 8);
    sprites[0]->release();

    // A removed subtree leaves the atlas with it.
    sprites[1]->addChild(cell(0));
    EXPECT_EQ(node->getTextureAtlas()->getTotalQuads(), 3u);
    node->removeChild(sprites[1], true);
    EXPECT_EQ(node->getTextureAtlas()->getTotalQuads(), 1u);
    EXPECT_EQ(sprites[2]->getAtlasIndex(), 0u);

    node->removeAllChildrenWithCleanup(true);
    EXPECT_EQ(node->getTextureAtlas()->getTotalQuads(), 0u);
    EXPECT_EQ(node->getDescendants()->count(), 0u);
    EXPECT_EQ(drawFrame(node), 0u);
}

TEST_F(CCSpriteBatchNodeTest, HiddenSpritesCollapseWithTheirDescendantsUntilShownAgain)
{
    CCSpriteBatchNode* node = batch();
    CCSprite* parent = cell(0);
    CCSprite* child = cell(1);
    parent->setPosition(CCPoint(30, 30));
    parent->addChild(child);
    node->addChild(parent);
    drawFrame(node);

    parent->setVisible(false);
    drawFrame(node);
    for (CCSprite* sprite : {parent, child}) {
        const ccV3F_C4B_T2F_Quad& quad = quadAt(node, sprite->getAtlasIndex());
        for (const ccV3F_C4B_T2F* corner : {&quad.bl, &quad.br, &quad.tl, &quad.tr}) expectXY(*corner, 0, 0);
    }
    EXPECT_EQ(readPixel(30, 30), (GLPixel{0, 0, 0, 255}));

    parent->setVisible(true);
    drawFrame(node);
    expectXY(quadAt(node, parent->getAtlasIndex()).bl, 26, 26);
    EXPECT_EQ(readPixel(30, 30), (GLPixel{255, 0, 0, 255}));

    // Colour changes reach the atlas at once.
    parent->setColor({0, 0, 0});
    EXPECT_EQ(quadAt(node, parent->getAtlasIndex()).bl.colors.r, 0);
}

TEST_F(CCSpriteBatchNodeTest, AtlasGrowsByAThirdAndBlendingFollowsTheTexture)
{
    CCSpriteBatchNode* node = batch(0);
    EXPECT_EQ(node->getTextureAtlas()->getCapacity(), 29u);
    for (int i = 0; i < 29; ++i) node->addChild(cell(0));
    EXPECT_EQ(node->getTextureAtlas()->getCapacity(), 29u);
    node->addChild(cell(0));
    EXPECT_EQ(node->getTextureAtlas()->getCapacity(), 40u);
    for (int i = 0; i < 11; ++i) node->addChild(cell(0));
    EXPECT_EQ(node->getTextureAtlas()->getCapacity(), 54u);

    // A straight-alpha texture blends by source alpha; a premultiplied one set later keeps that.
    EXPECT_EQ(node->getBlendFunc().src, static_cast<GLenum>(GL_SRC_ALPHA));
    node->setTexture(pngTexture(2, 2, fixtures::solid(2, 2, kRed)));
    EXPECT_EQ(node->getBlendFunc().src, static_cast<GLenum>(GL_SRC_ALPHA));
    CCSpriteBatchNode* premultiplied =
        CCSpriteBatchNode::create(pngTexture(2, 2, fixtures::solid(2, 2, kRed)), 4);
    EXPECT_EQ(premultiplied->getBlendFunc().src, static_cast<GLenum>(GL_ONE));

    EXPECT_EQ(CCSpriteBatchNode::create(static_cast<CCTexture2D*>(nullptr), 4), nullptr);
    EXPECT_EQ(CCSpriteBatchNode::create("no/such/image.png", 4), nullptr);
}

TEST_F(CCSpriteBatchNodeTest, RefusesWhatItCannotBatch)
{
    CCSpriteBatchNode* node = batch(4);
    CCTexture2D* other = rawTexture(8, 8, fixtures::solid(8, 8, kBlue));

    auto* plainNode = new CCNode();
    node->addChild(plainNode);
    node->addChild(cell(0, other));
    // A sprite whose subtree holds a node that is not a sprite is refused whole.
    CCSprite* mixed = cell(0);
    mixed->addChild(plainNode);
    node->addChild(mixed);
    EXPECT_EQ(node->getChildren()->count(), 0u);
    EXPECT_EQ(node->getTextureAtlas()->getTotalQuads(), 0u);
    EXPECT_EQ(mixed->getBatchNode(), nullptr);
    plainNode->release();

    // A batched sprite takes only batchable children.
    CCSprite* parent = cell(0);
    node->addChild(parent);
    parent->addChild(cell(1, other));
    auto* another = new CCNode();
    parent->addChild(another);
    another->release();
    EXPECT_EQ(parent->getChildren(), nullptr);
    EXPECT_EQ(node->getTextureAtlas()->getTotalQuads(), 1u);
}

TEST_F(CCSpriteBatchNodeTest, StopsAtTheQuadsSixteenBitIndicesCanReach)
{
    const unsigned int limit = CCSpriteBatchNode::kMaxQuads;
    ASSERT_EQ(limit, 16384u);
    CCSpriteBatchNode* node = batch(limit - 2);
    for (unsigned int i = 0; i < limit - 1; ++i) node->addChild(cell(0));

    // Two more would cross the limit: the pair is refused whole, a single one still fits.
    CCSprite* pair = cell(1);
    pair->addChild(cell(2));
    node->addChild(pair);
    EXPECT_EQ(pair->getParent(), nullptr);
    EXPECT_EQ(pair->getBatchNode(), nullptr);

    CCSprite* last = cell(2);
    node->addChild(last);
    EXPECT_EQ(last->getAtlasIndex(), limit - 1);
    EXPECT_EQ(node->getTextureAtlas()->getCapacity(), limit);

    CCSprite* beyond = cell(2);
    node->addChild(beyond);
    EXPECT_EQ(beyond->getParent(), nullptr);
    EXPECT_EQ(beyond->getBatchNode(), nullptr);
    EXPECT_EQ(node->getChildren()->count(), limit);
    EXPECT_EQ(node->getTextureAtlas()->getTotalQuads(), limit);
    EXPECT_EQ(node->getTextureAtlas()->getCapacity(), limit);

    // Nor can a batched sprite take a child beyond it.
    last->addChild(beyond);
    EXPECT_EQ(beyond->getParent(), nullptr);

    // The last quad still draws where it belongs instead of on the first one.
    last->setScale(2.0f);
    last->setPosition(CCPoint(100, 60));
    EXPECT_EQ(drawFrame(node), 1u);
    EXPECT_EQ(readPixel(100, 60), (GLPixel{0, 0, 255, 255}));

    // A capacity asked for beyond the limit is held to it.
    EXPECT_EQ(batch(limit + 100)->getTextureAtlas()->getCapacity(), limit);
}

TEST_F(CCSpriteBatchNodeTest, PerSpriteWorkOfAFrameAllocatesNothing)
{
    // Allocations of one frame with few and with many moving sprites are the same: whatever a
    // frame allocates does not grow with the sprites.
    auto allocationsOfAFrame = [this](unsigned int sprites) {
        CCSpriteBatchNode* node = batch(sprites);
        std::vector<CCSprite*> all;
        for (unsigned int i = 0; i < sprites; ++i) {
            all.push_back(cell(static_cast<int>(i % 3)));
            node->addChild(all.back(), static_cast<int>(i % 7));
        }
        drawFrame(node);
        drawFrame(node);

        AllocationCounter counter;
        for (unsigned int i = 0; i < sprites; ++i) {
            all[i]->setPosition(CCPoint(static_cast<float>(i % 100), static_cast<float>(i % 50)));
            all[i]->setRotation(static_cast<float>(i));
        }
        drawFrame(node);
        return counter.count();
    };

    const size_t few = allocationsOfAFrame(10);
    const size_t many = allocationsOfAFrame(2000);
    EXPECT_EQ(few, many);
    EXPECT_EQ(many, 0u);
}

}  // namespace
