/*
 * Places a small tinted sprite in a batch node and reads back the quad that the node's texture
 * atlas holds for it. The fixture supplies the texture and a sprite in a fresh node; a test sets a
 * placement, draws a frame and only then reads the atlas. The corners are compared with positions
 * worked out by hand, for a sprite directly in the node and for one nested in another sprite.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "engine.h"
#include "engine/scene/SpriteTestSupport.h"

namespace {

using fixtures::Rgba;

class CCSpriteBatchedQuadTest : public SpriteGLTest
{
protected:
    void SetUp() override
    {
        SpriteGLTest::SetUp();
        texture = rawTexture(16, 16, std::vector<Rgba>(16 * 16, Rgba{255, 255, 255, 255}));
    }

    // A 10 x 6 sprite showing the texture's top left part, tinted, in a batch node of its own.
    CCSprite* batchedSprite(CCSpriteBatchNode** node)
    {
        *node = CCSpriteBatchNode::create(texture, 4);
        auto* sprite = new CCSprite();
        sprite->initWithTexture(texture, CCRect(2, 4, 10, 6));
        sprite->autorelease();
        // A tint and an opacity other than the defaults make a lost or reset vertex colour show up
        // in the comparison.
        sprite->setColor({200, 100, 50});
        sprite->setOpacity(128);
        (*node)->addChild(sprite);
        return sprite;
    }

    static const ccV3F_C4B_T2F_Quad& atlasQuad(CCSpriteBatchNode* node, CCSprite* sprite)
    {
        // The sprite must already be in this node, because its atlas index is the position of its
        // quad in the node's array.
        return node->getTextureAtlas()->getQuads()[sprite->getAtlasIndex()];
    }

    static void expectCorner(const ccV3F_C4B_T2F& corner, float x, float y)
    {
        EXPECT_NEAR(corner.vertices.x, x, 1e-4);
        EXPECT_NEAR(corner.vertices.y, y, 1e-4);
    }

    CCTexture2D* texture = nullptr;
};

// After each placement change the atlas holds exactly the sprite's quad: new corners beside the
// colours and texture coordinates it had, in every kind of placement.
TEST_F(CCSpriteBatchedQuadTest, AtlasQuadIsTheSpritesQuadAfterEveryPlacement)
{
    const struct
    {
        const char* name;
        std::function<void(CCSprite*)> place;
        // Expected corners are named by the sprite's own corners, not by where they end up: when
        // mirrored, bl lies to the right of br.
        CCPoint bl, br, tl, tr;
    } cases[] = {
        {"moved",
         [](CCSprite* s) { s->setPosition(CCPoint(40, 20)); },
         {35, 17},
         {45, 17},
         {35, 23},
         {45, 23}},
        {"scaled",
         [](CCSprite* s) {
             s->setPosition(CCPoint(40, 20));
             // The 10 x 6 sprite becomes 20 x 3 about its centre, so x runs from 30 to 50 and y
             // from 18.5 to 21.5.
             s->setScaleX(2);
             s->setScaleY(0.5f);
         },
         {30, 18.5f},
         {50, 18.5f},
         {30, 21.5f},
         {50, 21.5f}},
        {"mirrored by a negative scale",
         [](CCSprite* s) {
             s->setPosition(CCPoint(40, 20));
             s->setScaleX(-1);
         },
         {45, 17},
         {35, 17},
         {45, 23},
         {35, 23}},
        {"anchored at the corner",
         [](CCSprite* s) {
             s->setPosition(CCPoint(40, 20));
             s->setAnchorPoint(CCPoint(0, 0));
         },
         {40, 20},
         {50, 20},
         {40, 26},
         {50, 26}},
        // A quarter turn clockwise about the centre.
        {"turned",
         [](CCSprite* s) {
             s->setPosition(CCPoint(40, 20));
             // The bottom left corner, (-5, -3) from the centre, turns to (-3, 5) and lands on
             // (37, 25).
             s->setRotation(90);
         },
         {37, 25},
         {37, 15},
         {43, 25},
         {43, 15}},
        {"skewed",
         [](CCSprite* s) {
             s->setPosition(CCPoint(40, 20));
             // The tangent is 1, so a corner shifts sideways by its height above the centre: the
             // bottom left, at -3, goes from 35 to 32 and the top left, at +3, from 35 to 38.
             s->setSkewX(45);
         },
         {32, 17},
         {42, 17},
         {38, 23},
         {48, 23}},
        {"hidden", [](CCSprite* s) { s->setVisible(false); }, {0, 0}, {0, 0}, {0, 0}, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CCSpriteBatchNode* node = nullptr;
        CCSprite* sprite = batchedSprite(&node);
        drawFrame(node);
        // This must be a copy: getQuad refers to the sprite's own quad, which the next placement
        // rewrites.
        const ccV3F_C4B_T2F_Quad before = sprite->getQuad();

        c.place(sprite);
        drawFrame(node);
        const ccV3F_C4B_T2F_Quad& quad = atlasQuad(node, sprite);
        EXPECT_EQ(std::memcmp(&quad, &sprite->getQuad(), sizeof(quad)), 0);
        expectCorner(quad.bl, c.bl.x, c.bl.y);
        expectCorner(quad.br, c.br.x, c.br.y);
        expectCorner(quad.tl, c.tl.x, c.tl.y);
        expectCorner(quad.tr, c.tr.x, c.tr.y);
        const ccV3F_C4B_T2F* corners[] = {&quad.bl, &quad.br, &quad.tl, &quad.tr};
        const ccV3F_C4B_T2F* earlier[] = {&before.bl, &before.br, &before.tl, &before.tr};
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(std::memcmp(&corners[k]->colors, &earlier[k]->colors, sizeof(ccColor4B)), 0);
            EXPECT_EQ(corners[k]->texCoords.u, earlier[k]->texCoords.u);
            EXPECT_EQ(corners[k]->texCoords.v, earlier[k]->texCoords.v);
        }
    }
}

// A child's corners are in the batch node's space: its own placement after its parent's.
TEST_F(CCSpriteBatchedQuadTest, ChildCornersFollowTheParentsPlacementInTheAtlas)
{
    CCSpriteBatchNode* node = nullptr;
    CCSprite* parent = batchedSprite(&node);
    auto* child = new CCSprite();
    child->initWithTexture(texture, CCRect(0, 0, 4, 4));
    child->autorelease();
    child->setAnchorPoint(CCPoint(0, 0));
    child->setPosition(CCPoint(1, 2));
    parent->addChild(child);
    parent->setPosition(CCPoint(40, 20));
    parent->setScale(2);
    drawFrame(node);

    // The parent's node space starts at its bottom left corner, (30, 14).
    const ccV3F_C4B_T2F_Quad& quad = atlasQuad(node, child);
    EXPECT_EQ(std::memcmp(&quad, &child->getQuad(), sizeof(quad)), 0);
    // The parent's scale doubles the child's offset and size: 30 + 2 * 1 = 32 and 14 + 2 * 2 = 18,
    // and 4 x 4 becomes 8 x 8.
    expectCorner(quad.bl, 32, 18);
    expectCorner(quad.tr, 40, 26);

    // Only the parent is touched, so the child's quad has to be renewed through it, moving from 32
    // to 42.
    parent->setPosition(CCPoint(50, 20));
    drawFrame(node);
    expectCorner(atlasQuad(node, child).bl, 42, 18);
}

}  // namespace
