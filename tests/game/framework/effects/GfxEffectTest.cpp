#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cmath>
#include <string>
#include <vector>

#include "framework/MIRandom.h"
#include "framework/effects/GfxEffectAnimation.h"
#include "framework/effects/GfxEffectFade.h"
#include "framework/effects/GfxEffectParam.h"
#include "framework/effects/GfxEffectRotate.h"
#include "framework/effects/GfxEffectShift.h"
#include "framework/effects/GfxEffectSmallFlame.h"
#include "framework/effects/GfxEffectStarShine.h"
#include "game/data/DataTestSupport.h"
#include "game/framework/ui/WidgetStageTest.h"

namespace {

const GLPixel kBlack{0, 0, 0, 255};

// Every sprite under the node, at any depth.
void collectSprites(CCNode* node, std::vector<CCSprite*>* out)
{
    if (node->getChildren() == nullptr) return;
    for (unsigned int i = 0; i < node->getChildren()->count(); ++i) {
        auto* child = static_cast<CCNode*>(node->getChildren()->objectAtIndex(i));
        if (auto* sprite = dynamic_cast<CCSprite*>(child)) out->push_back(sprite);
        collectSprites(child, out);
    }
}

std::vector<CCSprite*> spritesOf(CCNode* node)
{
    std::vector<CCSprite*> sprites;
    collectSprites(node, &sprites);
    return sprites;
}

// The effect's rectangle is the middle of the stage: x 120..360, y 80..240, centre (240, 160).
class GfxEffectTest : public WidgetStageTest
{
protected:
    void SetUp() override
    {
        WidgetStageTest::SetUp();
        MIRandom::setSource([this] { return nextRandom(); });
    }
    void TearDown() override
    {
        MIRandom::setSource(nullptr);
        WidgetStageTest::TearDown();
        CCSpriteFrameCache::purgeSharedSpriteFrameCache();
    }

    // The given draws first, then the fallback for ever.
    float nextRandom()
    {
        if (m_drawn < randoms.size()) return randoms[m_drawn++];
        return fallback;
    }

    // Frames of a second, drawn at the end.
    void run(double seconds)
    {
        for (double t = 0; t < seconds - 1e-9; t += 1.0 / 60) tick(std::min(1.0 / 60, seconds - t));
    }

    // Frames "frame_0.png" .. of 8 x 8 pixels, side by side on one sheet, each its own colour.
    void cacheFrames(const std::vector<fixtures::Rgba>& colours)
    {
        const int width = 8 * static_cast<int>(colours.size());
        std::vector<fixtures::Rgba> pixels;
        for (int y = 0; y < 8; ++y) {
            for (const fixtures::Rgba& c : colours) pixels.insert(pixels.end(), 8, c);
        }
        folders.resources.write("frames.png", fixtures::pngBytes(width, 8, pixels, true));
        CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage("frames.png");
        ASSERT_NE(texture, nullptr);
        auto* frames = new CCDictionary();
        for (size_t i = 0; i < colours.size(); ++i) {
            auto* entry = new CCDictionary();
            entry->setObject(CCString::createWithFormat("%d", static_cast<int>(i) * 8), "x");
            for (const char* key : {"y", "offsetX", "offsetY"}) entry->setObject(CCString::create("0"), key);
            for (const char* key : {"width", "height", "originalWidth", "originalHeight"})
                entry->setObject(CCString::create("8"), key);
            frames->setObject(entry, "frame_" + std::to_string(i) + ".png");
            entry->release();
        }
        auto* sheet = new CCDictionary();
        sheet->setObject(frames, "frames");
        frames->release();
        CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithDictionary(sheet, texture);
        sheet->release();
    }

    GfxEffectParam* paramOf(const std::string& xml)
    {
        TiXmlDocument document;
        document.Parse(xml.c_str());
        return GfxEffectParam::createFromXml(document.RootElement());
    }

    const CCRect kBounds{0.5f, 0.5f, 0.5f, 0.5f};
    std::vector<float> randoms;
    float fallback = 0.5f;

private:
    size_t m_drawn = 0;
};

TEST_F(GfxEffectTest, StarsTwinkleFromATenthToFullSizeThenJumpElsewhere)
{
    loadImage("star.png", 8, 8, kWhite);
    // The star at the centre, waiting half the wait; its next place a quarter across and up.
    randoms = {0.5f, 0.5f, 0.5f};
    fallback = 0.25f;
    GfxEffectStarShine* effect =
        GfxEffectStarShine::create("star.png", ccColor3B{255, 200, 0}, 0.25f, 1, 1.0f, 0.2f, 0.2f, 0.2f, kBounds, mainLayer);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->getParent(), mainLayer);
    EXPECT_FLOAT_EQ(effect->getContentSize().width, 240);
    std::vector<CCSprite*> stars = spritesOf(effect);
    ASSERT_EQ(stars.size(), 1u);
    // 40 points high at full size, a tenth of it to start with.
    EXPECT_NEAR(stars[0]->getScaleX(), 0.5f, 1e-4f);
    EXPECT_NEAR(stars[0]->getScaleY(), 0.5f, 1e-4f);

    tick();
    const GLPixel gold{255, 200, 0, 255};
    EXPECT_EQ(pixel(250, 160), kBlack);
    // Waits 0.5 s, grows until 0.7, stays until 0.9, shrinks until 1.1.
    run(0.8);
    EXPECT_NEAR(stars[0]->getScaleX(), 5, 1e-3f);
    EXPECT_EQ(pixel(250, 160), gold);
    EXPECT_EQ(pixel(240, 178), gold);
    run(0.28);
    EXPECT_LT(stars[0]->getScaleX(), 1.5f);
    EXPECT_EQ(pixel(250, 160), kBlack);
    // Relaunched at (60, 40) of the effect: it grows there and not at the centre.
    run(0.25);
    EXPECT_NEAR(stars[0]->getPositionX(), 60, 1e-3f);
    EXPECT_NEAR(stars[0]->getPositionY(), 40, 1e-3f);
    EXPECT_NEAR(stars[0]->getScaleX(), 5, 1e-3f);
    EXPECT_EQ(pixel(180 + 10, 120), gold);
    EXPECT_EQ(pixel(250, 160), kBlack);
}

TEST_F(GfxEffectTest, NoStarsOrAMissingImageDrawNothing)
{
    loadImage("star.png", 8, 8, kWhite);
    // A building's star count comes from its data file.
    for (int count : {0, -3}) {
        GfxEffectStarShine* none = GfxEffectStarShine::create("star.png", ccColor3B{255, 255, 255}, 0.3f,
                                                              count, 1, 0.2f, 0.2f, 0.2f, kBounds, mainLayer);
        ASSERT_NE(none, nullptr);
        EXPECT_TRUE(spritesOf(none).empty()) << count;
    }

    CapturedLog log;
    GfxEffectStarShine* missing =
        GfxEffectStarShine::create("gone.png", ccColor3B{255, 255, 255}, 0.3f, 5, 1, 0.2f, 0.2f, 0.2f, kBounds, mainLayer);
    GfxEffectRotate* rotate = GfxEffectRotate::create("gone.png", 4, kBounds, mainLayer);
    GfxEffectSmallFlame* flame = GfxEffectSmallFlame::create("gone.png", ccColor3B{255, 255, 0}, 0.1f, 20, 1, 0.5f, kBounds, mainLayer);
    GfxEffectAnimation* animation =
        GfxEffectAnimation::create("gone_%d.png", 4, 1, 0, 0, 0, kBounds, mainLayer);
    run(1);
    const std::string text = log.take();
    EXPECT_NE(text.find("GfxEffectStarShine: image gone.png is not loaded"), std::string::npos) << text;
    EXPECT_NE(text.find("GfxEffectSmallFlame: image gone.png is not loaded"), std::string::npos) << text;
    EXPECT_NE(text.find("sprite frame gone_0.png is not loaded"), std::string::npos) << text;
    ASSERT_NE(missing, nullptr);
    ASSERT_NE(rotate, nullptr);
    ASSERT_NE(flame, nullptr);
    ASSERT_NE(animation, nullptr);
    EXPECT_TRUE(spritesOf(missing).empty());
    EXPECT_TRUE(spritesOf(flame).empty());
    for (int x : {130, 240, 350}) {
        for (int y : {90, 160, 230}) EXPECT_EQ(pixel(x, y), kBlack) << x << "," << y;
    }
}

TEST_F(GfxEffectTest, FlamesRiseFadeAndAreReplacedNeverMoreThanTheirCount)
{
    loadImage("particle_star.png", 4, 8, kWhite);
    fallback = 0.5f;
    GfxEffectSmallFlame* effect =
        GfxEffectSmallFlame::create("particle_star.png", ccColor3B{255, 255, 0}, 0.1f, 20, 1.0f, 0.5f, kBounds, mainLayer);
    ASSERT_NE(effect, nullptr);
    ASSERT_EQ(spritesOf(effect).size(), 20u);
    CCSprite* first = spritesOf(effect)[0];
    first->retain();
    const float startY = first->getPositionY();
    bool sawYellow = false;
    for (int frame = 0; frame < 180; ++frame) {
        tick();
        ASSERT_LE(spritesOf(effect).size(), 20u);
        const GLPixel p = pixel(240, 160 + 4);
        sawYellow = sawYellow || (p.r > 100 && p.g > 100 && p.b < 40);
    }
    EXPECT_TRUE(sawYellow);
    // The first spark rose, shrank and faded, then left the effect.
    EXPECT_GT(first->getPositionY(), startY);
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(first->getOpacity(), 0);
    first->release();
    EXPECT_EQ(spritesOf(effect).size(), 20u);
}

TEST_F(GfxEffectTest, AnAnimationStepsThroughItsFramesForwardAndBack)
{
    cacheFrames({{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 0, 255}, {0, 255, 255, 255}});
    // Five frames over one second: a new one every 0.25 s; back again with show reverse.
    GfxEffectAnimation::create("frame_%d.png", 5, 1.0f, 0, 0, 1, kBounds, mainLayer);
    std::vector<GLPixel> shown;
    for (int step = 0; step < 10; ++step) {
        run(step == 0 ? 0.1 : 0.25);
        shown.push_back(pixel(240, 160));
    }
    const GLPixel r{255, 0, 0, 255}, g{0, 255, 0, 255}, b{0, 0, 255, 255}, y{255, 255, 0, 255},
        c{0, 255, 255, 255};
    const std::vector<GLPixel> expected = {r, g, b, y, c, c, y, b, g, r};
    EXPECT_EQ(shown, expected);
}

TEST_F(GfxEffectTest, HideLastFrameHidesTheSpriteDuringLaterWaits)
{
    cacheFrames({{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}});
    GfxEffectAnimation::create("frame_%d.png", 3, 1.0f, 1.0f, 1, 0, kBounds, mainLayer);
    // A pass: wait 1 s, then three frames 0.5 s apart (1.5 s), then hidden for the next wait.
    run(0.5);
    EXPECT_EQ(pixel(240, 160), (GLPixel{255, 0, 0, 255}));  // first wait: frame 0 shows
    run(1.25);
    EXPECT_EQ(pixel(240, 160), (GLPixel{0, 255, 0, 255}));
    run(1.25);
    EXPECT_EQ(pixel(240, 160), kBlack);  // the second wait: hidden
    run(0.75);
    EXPECT_EQ(pixel(240, 160), (GLPixel{255, 0, 0, 255}));
}

// One frame is a still picture. No frames make a pass of its wait alone: frame 0 shows during the
// first wait, and with "hide last frame" the sprite hides when it ends, for good.
TEST_F(GfxEffectTest, AnAnimationOfOneFrameStandsStillAndOneOfNoneHidesAfterItsFirstWaitWhenAsked)
{
    cacheFrames({{255, 0, 0, 255}, {0, 255, 0, 255}});
    const GLPixel red{255, 0, 0, 255};
    struct Case
    {
        int count;
        int hideLastFrame;
        int showReverse;
        std::vector<GLPixel> shown;  // at 0.5 s, 1.3 s and 2.6 s
    } cases[] = {
        {1, 1, 1, {red, red, red}},
        {1, 0, 0, {red, red, red}},
        {0, 1, 0, {red, kBlack, kBlack}},
        {0, 1, 1, {red, kBlack, kBlack}},
        {0, 0, 0, {red, red, red}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + " hide " + std::to_string(c.hideLastFrame));
        GfxEffectAnimation* effect =
            GfxEffectAnimation::create("frame_%d.png", c.count, 1.0f, 1.0f, c.hideLastFrame, c.showReverse, kBounds, mainLayer);
        ASSERT_NE(effect, nullptr);
        ASSERT_EQ(spritesOf(effect).size(), 1u);
        std::vector<GLPixel> shown;
        for (double step : {0.5, 0.8, 1.3}) {
            run(step);
            shown.push_back(pixel(240, 160));
        }
        EXPECT_EQ(shown, c.shown);
        effect->removeFromParentAndCleanup(true);
    }
}

TEST_F(GfxEffectTest, RotateFadeAndShiftMoveTheirImage)
{
    loadImage("wheel.png", 16, 16, kWhite);
    GfxEffectRotate* rotate = GfxEffectRotate::create("wheel.png", 4, kBounds, mainLayer);
    CCSprite* wheel = spritesOf(rotate).at(0);
    EXPECT_NEAR(wheel->boundingBox().size.height, 160, 0.01f);
    run(1);
    EXPECT_NEAR(wheel->getRotation(), 90, 2);
    // Turned 90 degrees the square's corner area stays covered; a quarter further is a diamond.
    EXPECT_EQ(pixel(240 + 75, 160 + 75), (GLPixel{255, 255, 255, 255}));
    run(0.5);
    EXPECT_EQ(pixel(240 + 75, 160 + 75), kBlack);
    rotate->removeFromParentAndCleanup(true);

    // A still wheel when a turn takes no time.
    GfxEffectRotate* still = GfxEffectRotate::create("wheel.png", 0, kBounds, mainLayer);
    run(1);
    EXPECT_FLOAT_EQ(spritesOf(still).at(0)->getRotation(), 0);
    still->removeFromParentAndCleanup(true);

    // Fade-in 1, keep 2, fade-out 1, wait 3: invisible at first, a cycle every 7 s.
    GfxEffectFade* fade = GfxEffectFade::create("wheel.png", 1, 2, 1, 3, kBounds, mainLayer);
    CCSprite* glow = spritesOf(fade).at(0);
    EXPECT_EQ(glow->getOpacity(), 0);
    tick();
    EXPECT_EQ(pixel(240, 160), kBlack);
    run(0.5);
    EXPECT_NEAR(pixel(240, 160).r, 128, 10);
    run(1.0);
    EXPECT_EQ(pixel(240, 160), (GLPixel{255, 255, 255, 255}));
    // Out from 3 s to 4 s, away until 7 s, in again until 8 s.
    run(2.75);
    EXPECT_EQ(pixel(240, 160), kBlack);
    run(3.25);
    EXPECT_NEAR(pixel(240, 160).r, 128, 10);
    fade->removeFromParentAndCleanup(true);
}

TEST_F(GfxEffectTest, AShiftGlidesToThePointOfTheParentAndBack)
{
    loadImage("cloud.png", 16, 16, kWhite);
    // The effect in the lower left quarter; the end point the parent's centre.
    GfxEffectShift* shift =
        GfxEffectShift::create("cloud.png", CCPoint(0.5f, 0.5f), 2, true, CCRect(0.25f, 0.25f, 0.25f, 0.25f), mainLayer);
    CCSprite* cloud = spritesOf(shift).at(0);
    EXPECT_TRUE(cloud->isFlipX());
    tick();
    EXPECT_EQ(pixel(120, 80), (GLPixel{255, 255, 255, 255}));
    EXPECT_EQ(pixel(240, 160), kBlack);
    run(1);
    // Half way, eased: half the distance.
    EXPECT_NEAR(cloud->convertToWorldSpace(CCPoint(8, 8)).x, 180, 1);
    run(1);
    EXPECT_NEAR(cloud->convertToWorldSpace(CCPoint(8, 8)).x, 240, 0.5f);
    EXPECT_NEAR(cloud->convertToWorldSpace(CCPoint(8, 8)).y, 160, 0.5f);
    EXPECT_EQ(pixel(240, 160), (GLPixel{255, 255, 255, 255}));
    EXPECT_EQ(pixel(120, 80), kBlack);
    run(2);
    EXPECT_NEAR(cloud->convertToWorldSpace(CCPoint(8, 8)).x, 120, 0.5f);
}

TEST_F(GfxEffectTest, ParametersCreateTheirEffectAtTheirZOrder)
{
    loadImage("glow.png", 8, 8, kWhite);
    loadImage("star.png", 8, 8, kWhite);
    cacheFrames({{255, 0, 0, 255}, {0, 255, 0, 255}});
    const char* const elements[] = {
        R"(<gfx_effect_param type="fade" z_order="5" image="glow.png" bounds="0.5,0.5,0.5,0.5" wait_duration="0" fade_in_duration="0.5" keep_duration="1" fade_out_duration="0.5"/>)",
        R"(<gfx_effect_param type="rotate" z_order="5" image="glow.png" bounds="0.5,0.5,0.5,0.5" rotate_duration="2"/>)",
        R"(<gfx_effect_param type="shift" z_order="5" image="glow.png" bounds="0.5,0.5,0.5,0.5" end_pos="0.25,0.5" duration="1"/>)",
        R"(<gfx_effect_param type="star_shine" z_order="5" image="star.png" star_color="0,255,0" bounds="0.5,0.5,0.5,0.5" star_height="0.5" star_count="1" wait_duration="0" fade_in_duration="0.2" keep_duration="1" fade_out_duration="0.2"/>)",
        R"(<gfx_effect_param type="animation" z_order="5" ani_name_format="frame_%d.png" bounds="0.5,0.5,0.5,0.5" ani_count="2" ani_duration="0.5" wait_duration="0" hide_last_frame="0" show_reverse="0"/>)",
    };
    for (const char* xml : elements) {
        SCOPED_TRACE(xml);
        GfxEffectParam* param = paramOf(xml);
        ASSERT_NE(param, nullptr);
        tick();
        ASSERT_EQ(pixel(240, 160), kBlack);
        MIEffect* effect = param->createEffect(mainLayer);
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->getParent(), mainLayer);
        EXPECT_EQ(effect->getZOrder(), 5);
        // Something of the effect shows within its first second.
        bool drawn = false;
        for (int frame = 0; frame < 60 && !drawn; ++frame) {
            tick();
            drawn = !(pixel(240, 160) == kBlack);
        }
        EXPECT_TRUE(drawn);
        effect->removeFromParentAndCleanup(true);
        param->release();
    }
}

}  // namespace
