#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine.h"
#include "support/DirectorFixture.h"
#include "support/GLTestContext.h"

namespace {

// The labels are the director's own; a member pointer formed in a derived class reaches them.
struct StatsLabels : CCDirector
{
    static CCLabelAtlas* get(CCLabelAtlas* CCDirector::*member) { return CCDirector::sharedDirector()->*member; }
    static CCLabelAtlas* fps() { return get(&StatsLabels::m_pFPSLabel); }
    static CCLabelAtlas* spf() { return get(&StatsLabels::m_pSPFLabel); }
    static CCLabelAtlas* draws() { return get(&StatsLabels::m_pDrawsLabel); }
};

// Counts as one draw call per frame and takes the given time to draw.
class SlowNode : public CCNode
{
public:
    explicit SlowNode(CCManualClock& clock) : m_clock(clock) {}
    void draw() override
    {
        ++g_uNumberOfDraws;
        m_clock.advance(drawMicroseconds);
    }
    int64_t drawMicroseconds = 2000;

private:
    CCManualClock& m_clock;
};

// The director with a 128 x 320 design size (so the labels are not scaled) in a real context.
class DirectorStatsTest : public GLTest
{
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        CCClock::setShared(&m_clock);
        formatBefore = CCTexture2D::defaultAlphaPixelFormat();
        CCDirector::sharedDirector()->setOpenGLView(makeView(128, 320));
    }

    void TearDown() override
    {
        // The director forgets its view when it ends; every view the test made is deleted here.
        CCDirector::sharedDirector()->end();
        tick(0);
        // Starting the animation made the display link; the real view's end takes it away too.
        CCDirectorCaller::destroy();
        m_views.clear();
        CCClock::setShared(nullptr);
        GLTest::TearDown();
    }

    LoggingView* makeView(float width, float height, std::string name = "view")
    {
        m_views.push_back(std::make_unique<LoggingView>(viewLog, width, height, std::move(name)));
        return m_views.back().get();
    }

    void tick(double seconds)
    {
        m_clock.advance(static_cast<int64_t>(seconds * 1e6 + 0.5));
        CCDirector::sharedDirector()->mainLoop();
    }

    SlowNode* runSlowScene()
    {
        CCScene* scene = CCScene::create();
        auto* node = new SlowNode(m_clock);
        scene->addChild(node);
        node->release();
        CCDirector::sharedDirector()->runWithScene(scene);
        return node;
    }

    static std::string texts()
    {
        return std::string(StatsLabels::fps()->getString()) + "|" + StatsLabels::spf()->getString() + "|" +
               StatsLabels::draws()->getString();
    }

    CCManualClock m_clock;
    EventLog viewLog;
    std::vector<std::unique_ptr<LoggingView>> m_views;
    CCTexture2DPixelFormat formatBefore = kCCTexture2DPixelFormat_RGBA8888;
};

TEST_F(DirectorStatsTest, TheFirstShownFrameMakesThreeLabelsOnTheBuiltInGlyphs)
{
    // Attaching the view makes nothing the frames do not show.
    runSlowScene();
    tick(0.1);
    EXPECT_EQ(StatsLabels::fps(), nullptr);
    EXPECT_EQ(CCTextureCache::sharedTextureCache()->textureForKey("cc_fps_images"), nullptr);

    CCDirector::sharedDirector()->setDisplayStats(true);
    tick(0.1);
    ASSERT_NE(StatsLabels::fps(), nullptr);
    ASSERT_NE(StatsLabels::spf(), nullptr);
    ASSERT_NE(StatsLabels::draws(), nullptr);
    EXPECT_EQ(texts(), "00.0|0.000|000");
    EXPECT_TRUE(StatsLabels::draws()->getPosition().equals(CCPoint(0, 34)));
    EXPECT_TRUE(StatsLabels::spf()->getPosition().equals(CCPoint(0, 17)));
    EXPECT_TRUE(StatsLabels::fps()->getPosition().equals(CCPoint(0, 0)));
    EXPECT_TRUE(StatsLabels::fps()->isIgnoreContentScaleFactor());
    EXPECT_EQ(StatsLabels::fps()->getScale(), 1.0f);

    CCTexture2D* glyphs = CCTextureCache::sharedTextureCache()->textureForKey("cc_fps_images");
    ASSERT_NE(glyphs, nullptr);
    EXPECT_EQ(StatsLabels::fps()->getTexture(), glyphs);
    EXPECT_EQ(glyphs->getPixelFormat(), kCCTexture2DPixelFormat_RGBA4444);
    EXPECT_EQ(CCTexture2D::defaultAlphaPixelFormat(), formatBefore);
    EXPECT_EQ(StatsLabels::fps()->getItemsPerRow(), 21u);

    // A second view drops the labels and the cached glyphs; its own follow at the next frame.
    CCLabelAtlas* first = StatsLabels::fps();
    first->retain();
    CCDirector::sharedDirector()->setOpenGLView(makeView(128, 160, "second"));
    EXPECT_EQ(StatsLabels::fps(), nullptr);
    EXPECT_EQ(first->retainCount(), 1u);
    EXPECT_EQ(CCTextureCache::sharedTextureCache()->textureForKey("cc_fps_images"), nullptr);
    first->release();
    tick(0.1);
    ASSERT_NE(StatsLabels::fps(), nullptr);
    EXPECT_EQ(StatsLabels::fps()->getScale(), 0.5f);
}

TEST_F(DirectorStatsTest, LabelsChangeOnlyAfterHalfASecondAndShowRateFrameTimeAndDraws)
{
    runSlowScene();
    CCDirector::sharedDirector()->setDisplayStats(true);

    // Frames of 0.125 s: 0.123 s between frames plus 0.002 s of drawing.
    for (int i = 0; i < 4; ++i) {
        tick(0.123);
        EXPECT_EQ(texts(), "00.0|0.000|000") << "frame " << i;
    }
    tick(0.123);
    // 5 frames over 0.623 s; the last frame took 0.002 s to draw; one draw call.
    EXPECT_EQ(texts(), "8.0|0.002|   1");
    EXPECT_EQ(g_uNumberOfDraws, 0u);

    // The labels are drawn: the frame rate's glyphs appear at the bottom left.
    const std::vector<GLPixel> corner = gl().readRegion(0, 0, 36, 32);
    const long lit = std::count_if(corner.begin(), corner.end(), [](const GLPixel& p) { return p.r > 128; });
    EXPECT_GT(lit, 20);

    tick(0.123);
    EXPECT_EQ(texts(), "8.0|0.002|   1");
}

TEST_F(DirectorStatsTest, AFrameTimeOfAnyLengthFitsTheTextBuffer)
{
    SlowNode* node = runSlowScene();
    CCDirector::sharedDirector()->setDisplayStats(true);
    struct Case
    {
        int64_t drawSeconds;
        const char* prefix;
    };
    // A process stopped for a day inside a frame, and a clock jump of decades.
    for (const Case& c : {Case{86400, "86400."}, Case{1000000000, "100000000"}}) {
        SCOPED_TRACE(c.prefix);
        node->drawMicroseconds = c.drawSeconds * 1000000 + 2000;
        tick(0.1);
        node->drawMicroseconds = 2000;
        tick(0.1);
        const std::string shown = StatsLabels::spf()->getString();
        EXPECT_EQ(shown.rfind(c.prefix, 0), 0u) << shown;
        EXPECT_LE(shown.size(), 9u);
        EXPECT_LE(std::strlen(StatsLabels::fps()->getString()), 9u);
        EXPECT_LE(std::strlen(StatsLabels::draws()->getString()), 9u);
    }
}

TEST(FPSImagesTest, TheGlyphImageHoldsTwelveCellsOfTwelvePixels)
{
    auto* image = new CCImage();
    ASSERT_TRUE(image->initWithImageData(cc_fps_images_png, static_cast<long>(fpsImagesLength()),
                                         CCImage::kFmtUnKnown, 0, 0, 8));
    ASSERT_EQ(image->getWidth(), 256);
    ASSERT_EQ(image->getHeight(), 32);
    const unsigned char* data = image->getData();
    for (int cell = 0; cell < 21; ++cell) {
        int lit = 0;
        for (int y = 0; y < 32; ++y) {
            for (int x = cell * 12; x < cell * 12 + 12; ++x) lit += data[(y * 256 + x) * 4 + 3] > 0 ? 1 : 0;
        }
        // ".", "/" and the ten digits, then nothing.
        if (cell < 12) {
            EXPECT_GT(lit, 0) << "cell " << cell;
        } else {
            EXPECT_EQ(lit, 0) << "cell " << cell;
        }
    }
    image->release();
}

}  // namespace
