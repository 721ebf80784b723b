// An opaque colour layer draws without blending, the cheaper path; the framebuffer must not tell.
#include <gtest/gtest.h>

#include "engine.h"
#include "engine/scene/SpriteTestSupport.h"

namespace {

using CCLayerColorBlendTest = SpriteGLTest;

TEST_F(CCLayerColorBlendTest, OpaqueLayersCoverAndOthersBlendAsTheyAsk)
{
    struct Case
    {
        ccColor4B colour;
        ccBlendFunc blend;
        GLPixel expected;
    };
    // Each over a red layer, which also draws opaque.
    const Case cases[] = {
        {{0, 0, 255, 255}, {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}, {0, 0, 255, 255}},
        {{0, 200, 0, 255}, {GL_ONE, GL_ONE_MINUS_SRC_ALPHA}, {0, 200, 0, 255}},
        {{0, 255, 0, 128}, {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}, {127, 128, 0, 191}},
        // Opaque but added: it must still blend.
        {{0, 0, 100, 255}, {GL_ONE, GL_ONE}, {255, 0, 100, 255}},
    };
    auto* root = new CCNode();
    root->autorelease();
    root->addChild(CCLayerColor::create(ccColor4B{255, 0, 0, 255}, 100, 20));
    float x = 0;
    for (const Case& c : cases) {
        CCLayerColor* layer = CCLayerColor::create(c.colour, 10, 10);
        layer->setBlendFunc(c.blend);
        layer->setPosition(CCPoint(x, 0));
        root->addChild(layer);
        x += 20;
    }
    drawFrame(root);
    int at = 5;
    for (const Case& c : cases) {
        const GLPixel shown = readPixel(at, 5);
        EXPECT_TRUE(shown.near(c.expected, 1)) << "layer at " << at << ": " << testing::PrintToString(shown);
        at += 20;
    }
}

}  // namespace
