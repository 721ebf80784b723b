#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "engine.h"
#include "engine/scene/SpriteTestSupport.h"

namespace {

using fixtures::Rgba;

// Something done to a batched sprite, and where its centre is afterwards.
struct SpriteCase
{
    const char* name;
    std::function<void(CCSprite*)> apply;
    CCPoint centre;
};

// A batched sprite's corners are written into the atlas alone; its colours and texture
// coordinates reach the atlas when they change. These tests hold the atlas quad to what a sprite
// drawing itself shows, placed the same way.
class CCSpriteBatchedContentTest : public SpriteGLTest
{
protected:
    void SetUp() override
    {
        SpriteGLTest::SetUp();
        texture = rawTexture(16, 16, std::vector<Rgba>(16 * 16, Rgba{255, 255, 255, 255}));
    }

    static CCSprite* sprite(CCTexture2D* texture)
    {
        auto* made = new CCSprite();
        made->initWithTexture(texture, CCRect(2, 4, 10, 6));
        made->autorelease();
        made->setPosition(CCPoint(40, 20));
        return made;
    }

    // A sprite at (40, 20) in a batch node of its own, drawn once.
    CCSprite* drawnInBatch(CCSpriteBatchNode** node)
    {
        *node = CCSpriteBatchNode::create(texture, 4);
        CCSprite* batched = sprite(texture);
        (*node)->addChild(batched);
        drawFrame(*node);
        return batched;
    }

    static const ccV3F_C4B_T2F_Quad& atlasQuad(CCSpriteBatchNode* node, CCSprite* sprite)
    {
        return node->getTextureAtlas()->getQuads()[sprite->getAtlasIndex()];
    }

    // The corners of a 10 x 6 sprite centred at (x, y).
    static void expectCentredAt(const ccV3F_C4B_T2F_Quad& quad, float x, float y)
    {
        expectXY(quad.bl, x - 5, y - 3);
        expectXY(quad.tr, x + 5, y + 3);
    }

    static void expectSameContent(const ccV3F_C4B_T2F_Quad& batched, const ccV3F_C4B_T2F_Quad& own)
    {
        const ccV3F_C4B_T2F* got[] = {&batched.bl, &batched.br, &batched.tl, &batched.tr};
        const ccV3F_C4B_T2F* want[] = {&own.bl, &own.br, &own.tl, &own.tr};
        for (int k = 0; k < 4; ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(std::memcmp(&got[k]->colors, &want[k]->colors, sizeof(ccColor4B)), 0);
            EXPECT_EQ(got[k]->texCoords.u, want[k]->texCoords.u);
            EXPECT_EQ(got[k]->texCoords.v, want[k]->texCoords.v);
        }
    }

    CCTexture2D* texture = nullptr;
};

TEST_F(CCSpriteBatchedContentTest, ColourAndTextureChangesReachTheAtlasBesideTheCorners)
{
    const SpriteCase cases[] = {
        {"tinted", [](CCSprite* s) { s->setColor({200, 100, 50}); }, {40, 20}},
        {"faded", [](CCSprite* s) { s->setOpacity(64); }, {40, 20}},
        {"tinted and moved",
         [](CCSprite* s) {
             s->setColor({10, 20, 30});
             s->setPosition(CCPoint(60, 30));
         },
         {60, 30}},
        {"another part of the texture", [](CCSprite* s) { s->setTextureRect(CCRect(4, 2, 10, 6)); }, {40, 20}},
        {"another part, then moved",
         [](CCSprite* s) {
             s->setTextureRect(CCRect(0, 0, 10, 6));
             s->setPosition(CCPoint(50, 40));
         },
         {50, 40}},
        {"mirrored", [](CCSprite* s) { s->setFlipX(true); }, {40, 20}},
        {"turned in the texture",
         [](CCSprite* s) { s->setTextureRect(CCRect(2, 4, 10, 6), true, CCSize(10, 6)); },
         {40, 20}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CCSpriteBatchNode* node = nullptr;
        CCSprite* batched = drawnInBatch(&node);
        CCSprite* own = sprite(texture);

        c.apply(batched);
        c.apply(own);
        drawFrame(node);
        const ccV3F_C4B_T2F_Quad& quad = atlasQuad(node, batched);
        expectSameContent(quad, own->getQuad());
        expectCentredAt(quad, c.centre.x, c.centre.y);
        EXPECT_EQ(std::memcmp(&quad, &batched->getQuad(), sizeof(quad)), 0);

        // A later move keeps the new content.
        batched->setPosition(CCPoint(70, 70));
        drawFrame(node);
        expectSameContent(atlasQuad(node, batched), own->getQuad());
        expectCentredAt(atlasQuad(node, batched), 70, 70);
    }
}

// A colour change shows at once in the atlas, without waiting for a placement change, and keeps
// the corners the last frame placed.
TEST_F(CCSpriteBatchedContentTest, ColourChangeKeepsTheBatchCornersOfTheLastFrame)
{
    CCSpriteBatchNode* node = nullptr;
    CCSprite* batched = drawnInBatch(&node);

    batched->setColor({0, 128, 255});
    const ccV3F_C4B_T2F_Quad& quad = atlasQuad(node, batched);
    EXPECT_EQ(quad.tr.colors.g, 128);
    EXPECT_EQ(quad.bl.colors.b, 255);
    expectCentredAt(quad, 40, 20);
    drawFrame(node);
    expectCentredAt(atlasQuad(node, batched), 40, 20);
}

// A sprite that leaves the batch and joins another takes its own current content along, and its
// quad is in node space again in between.
TEST_F(CCSpriteBatchedContentTest, SpriteMovingBetweenBatchesTakesItsContentAlong)
{
    CCSpriteBatchNode* first = CCSpriteBatchNode::create(texture, 4);
    CCSpriteBatchNode* second = CCSpriteBatchNode::create(texture, 4);
    CCSprite* moving = sprite(texture);
    moving->retain();
    first->addChild(moving);
    drawFrame(first);
    moving->setTextureRect(CCRect(6, 6, 10, 6));
    moving->setOpacity(100);

    first->removeChild(moving, false);
    expectXY(moving->getQuad().bl, 0, 0);
    expectXY(moving->getQuad().tr, 10, 6);
    second->addChild(moving);
    drawFrame(second);

    CCSprite* own = sprite(texture);
    own->setTextureRect(CCRect(6, 6, 10, 6));
    own->setOpacity(100);
    expectSameContent(atlasQuad(second, moving), own->getQuad());
    expectCentredAt(atlasQuad(second, moving), 40, 20);
    moving->release();
}

// A move only marks the transform dirty; the sprite is due for its refresh all the same, even
// when something computed its transform before the frame.
TEST_F(CCSpriteBatchedContentTest, MoveReachesTheAtlasWhateverReadTheTransformFirst)
{
    const SpriteCase cases[] = {
        {"moved", [](CCSprite* s) { s->setPosition(CCPoint(60, 30)); }, {60, 30}},
        {"moved along x", [](CCSprite* s) { s->setPositionX(61); }, {61, 20}},
        {"moved, then placed in the world",
         [](CCSprite* s) {
             s->setPosition(CCPoint(62, 31));
             s->convertToWorldSpace(CCPointZero);
         },
         {62, 31}},
        {"moved, then its bounds read",
         [](CCSprite* s) {
             s->setPosition(CCPoint(63, 32));
             s->boundingBox();
         },
         {63, 32}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CCSpriteBatchNode* node = nullptr;
        CCSprite* batched = drawnInBatch(&node);
        EXPECT_FALSE(batched->isDirty());

        c.apply(batched);
        EXPECT_TRUE(batched->isDirty());
        drawFrame(node);
        EXPECT_FALSE(batched->isDirty());
        expectCentredAt(atlasQuad(node, batched), c.centre.x, c.centre.y);
    }
}

// A hidden sprite moved stays collapsed, and shows at its new place once shown; a moved parent
// takes its batched children along.
TEST_F(CCSpriteBatchedContentTest, HiddenMovesAndParentMovesShowAtTheNextFrame)
{
    CCSpriteBatchNode* node = CCSpriteBatchNode::create(texture, 4);
    CCSprite* parent = sprite(texture);
    CCSprite* child = sprite(texture);
    child->setPosition(CCPoint(5, 3));
    parent->addChild(child);
    node->addChild(parent);
    drawFrame(node);
    // The parent's node space starts at its bottom left corner, (35, 17).
    expectCentredAt(atlasQuad(node, child), 40, 20);

    parent->setVisible(false);
    drawFrame(node);
    parent->setPosition(CCPoint(60, 30));
    drawFrame(node);
    for (CCSprite* s : {parent, child}) {
        expectXY(atlasQuad(node, s).bl, 0, 0);
        expectXY(atlasQuad(node, s).tr, 0, 0);
    }
    // Collapsed sprites are not refreshed again and again.
    EXPECT_FALSE(parent->isDirty());

    parent->setVisible(true);
    drawFrame(node);
    expectCentredAt(atlasQuad(node, parent), 60, 30);
    expectCentredAt(atlasQuad(node, child), 60, 30);

    parent->setPosition(CCPoint(50, 50));
    drawFrame(node);
    expectCentredAt(atlasQuad(node, child), 50, 50);
}

}  // namespace
