/*
 * Checks two progress bars by setting percentages and looking at both the resulting pieces and the
 * drawn pixels. The fixture builds a two-coloured image, loads it into the texture cache and
 * creates a MIProgressTimerEx from it, so a wrong cut of the image shows up as a wrong colour.
 * That bar is assembled from a left cap, a right cap and a stretched middle; the engine-based
 * MIProgressTimer is tested on a second bar lower on the stage.
 */
#include <gtest/gtest.h>

#include <vector>

#include "framework/ui/MIProgressTimer.h"
#include "framework/ui/MIProgressTimerEx.h"
#include "framework/ui/MISprite.h"
#include "game/data/DataTestSupport.h"
#include "game/framework/ui/WidgetStageTest.h"

// The bar covers x 120..360 and y 144..176; its 48 x 16 image drawn 32 high is 96 wide, 40 % of
// the bar. The image's left half is red and its right half blue.
class MIProgressTimerExTest : public WidgetStageTest
{
protected:
    // The engine makes the child array when the first child is added, so a bar that has shown
    // nothing yet may have none.
    static unsigned int childCount(CCNode* node)
    {
        return node->getChildren() != nullptr ? node->getChildren()->count() : 0u;
    }

    void SetUp() override
    {
        WidgetStageTest::SetUp();
        std::vector<fixtures::Rgba> pixels;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 48; ++x) pixels.push_back(x < 24 ? kRed : kBlue);
        }
        folders.resources.write("bar.png", fixtures::pngBytes(48, 16, pixels, true));
        // The image has to be in the cache before the bar is created: the bar does not load it, as
        // the test with a missing image shows.
        ASSERT_NE(CCTextureCache::sharedTextureCache()->addImage("bar.png"), nullptr);
        // The rectangle holds the centre and size as fractions of the stage: half the width gives
        // 240 points and a tenth of the height gives 32.
        bar = MIProgressTimerEx::create("bar.png", CCRect(0.5f, 0.5f, 0.5f, 0.1f), mainLayer, 1);
        ASSERT_NE(bar, nullptr);
    }

    // The bar's x range a piece covers, in bar points.
    static std::pair<float, float> span(MISprite* piece)
    {
        const CCRect box = piece->boundingBox();
        return {box.getMinX(), box.getMaxX()};
    }

    MIProgressTimerEx* bar = nullptr;
    const GLPixel red{255, 0, 0, 255};
    const GLPixel blue{0, 0, 255, 255};
    const GLPixel black{0, 0, 0, 255};
};

TEST_F(MIProgressTimerExTest, NothingShowsAtZeroOrBelowAndFullIsTheMost)
{
    EXPECT_EQ(childCount(bar), 0u);
    for (float p : {0.0f, -5.0f}) {
        bar->setPercentage(p);
        // A negative value is kept as given and simply shows nothing, whereas values above 100 are
        // cut to 100.
        EXPECT_EQ(bar->getPercentage(), p);
        EXPECT_EQ(childCount(bar), 0u);
        tick();
        EXPECT_EQ(pixel(130, 160), black);
    }
    bar->setPercentage(150);
    EXPECT_EQ(bar->getPercentage(), 100);
}

TEST_F(MIProgressTimerExTest, CapsShareShortBarsAndTheMiddleStretchesLongOnes)
{
    // 20 %: each cap 10 % of the bar (24 points) showing the outer quarter of the image; no middle.
    bar->setPercentage(20);
    ASSERT_NE(bar->getLeftCap(), nullptr);
    EXPECT_EQ(bar->getMiddle(), nullptr);
    EXPECT_NEAR(span(bar->getLeftCap()).first, 0, 0.01f);
    EXPECT_NEAR(span(bar->getLeftCap()).second, 24, 0.01f);
    EXPECT_NEAR(span(bar->getRightCap()).first, 24, 0.01f);
    EXPECT_NEAR(span(bar->getRightCap()).second, 48, 0.01f);
    // The image is drawn at twice its size, so a cap of 24 points shows 12 texels. The right cap
    // takes the last 12 of 48 and therefore starts at 36.
    EXPECT_NEAR(bar->getLeftCap()->getTextureRect().size.width, 12, 0.01f);
    EXPECT_NEAR(bar->getRightCap()->getTextureRect().origin.x, 36, 0.01f);
    tick();
    EXPECT_EQ(pixel(130, 160), red);
    EXPECT_EQ(pixel(160, 160), blue);
    // 20 % of 240 points is 48, so the bar ends at x 168.
    EXPECT_EQ(pixel(175, 160), black);
    EXPECT_EQ(childCount(bar), 2u);

    // 100 %: caps of half the image each (20 %), the middle the 60 % between.
    bar->setPercentage(100);
    EXPECT_EQ(childCount(bar), 3u);
    EXPECT_NEAR(span(bar->getLeftCap()).second, 48, 0.01f);
    EXPECT_NEAR(span(bar->getMiddle()).first, 48, 0.01f);
    EXPECT_NEAR(span(bar->getMiddle()).second, 192, 0.01f);
    EXPECT_NEAR(span(bar->getRightCap()).first, 192, 0.01f);
    EXPECT_NEAR(span(bar->getRightCap()).second, 240, 0.01f);
    // The middle is cut from the centre of the image, where red meets blue at 24. Its exact colour
    // is left open below; the pixel merely must not be black.
    EXPECT_NEAR(bar->getMiddle()->getTextureRect().origin.x, 23, 0.01f);
    tick();
    EXPECT_EQ(pixel(125, 160), red);
    EXPECT_EQ(pixel(355, 160), blue);
    EXPECT_NE(pixel(240, 160), black);

    // 50 %: ends at the middle of the bar.
    bar->setPercentage(50);
    tick();
    // Half of 240 points puts the end at x 240, between the two sampled points.
    EXPECT_EQ(pixel(235, 160), blue);
    EXPECT_EQ(pixel(245, 160), black);
}

TEST_F(MIProgressTimerExTest, ThePercentageOfATimedTaskNeverDividesByZero)
{
    struct Case
    {
        int64_t elapsed, duration;
        float percentage;
    };
    // A duration of zero or less counts as finished, whatever the elapsed time. Otherwise the
    // share is held within 0 to 100: -3 of 10 gives 0 and 30 of 10 gives 100.
    const Case cases[] = {{0, 0, 100}, {5, 0, 100}, {5, -10, 100}, {0, 10, 0},
                          {-3, 10, 0}, {5, 10, 50}, {10, 10, 100}, {30, 10, 100}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(MIProgressTimerEx::percentageOfTime(c.elapsed, c.duration), c.percentage)
            << c.elapsed << " of " << c.duration;
    }
    bar->setPercentage(MIProgressTimerEx::percentageOfTime(1, 0));
    EXPECT_EQ(bar->getPercentage(), 100);
}

TEST_F(MIProgressTimerExTest, AnImageThatIsNotLoadedShowsNothing)
{
    CapturedLog log;
    MIProgressTimerEx* missing = MIProgressTimerEx::create("gone.png", CCRect(0.5f, 0.2f, 0.5f, 0.1f), mainLayer, 1);
    // The extended bar is still created without its image and must accept a percentage, while
    // MIProgressTimer::create returns null in the same case.
    missing->setPercentage(60);
    EXPECT_EQ(childCount(missing), 0u);
    EXPECT_EQ(MIProgressTimer::create("gone.png", CCRect(0.5f, 0.5f, 1, 1), mainLayer, 1, CCPoint(1, 0),
                                      CCPoint(0, 0), 1),
              nullptr);
    const std::string text = log.take();
    EXPECT_NE(text.find("MIProgressTimerEx: image gone.png is not loaded"), std::string::npos) << text;
}

TEST_F(MIProgressTimerExTest, TheEngineTimerFillsItsRectangleAndFadesItsPicture)
{
    MIProgressTimer* timer =
        MIProgressTimer::create("bar.png", CCRect(0.5f, 0.25f, 0.5f, 0.1f), mainLayer, 1, CCPoint(1, 0), CCPoint(0, 0.5f), 1);
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->getParent(), mainLayer);
    EXPECT_EQ(timer->getType(), kCCProgressTimerTypeBar);
    EXPECT_NEAR(timer->boundingBox().size.width, 240, 0.01f);
    EXPECT_NEAR(timer->boundingBox().size.height, 32, 0.01f);
    timer->setPercentage(50);
    tick();
    // The bar grows from the left: the left half (red) shows, the right half does not.
    EXPECT_EQ(pixel(130, 80), red);
    EXPECT_EQ(pixel(300, 80), black);
    timer->setOpacity(0);
    // The timer draws through an inner sprite, so the fade has to reach that sprite as well as the
    // timer's own value.
    EXPECT_EQ(timer->getSprite()->getOpacity(), 0);
    EXPECT_EQ(timer->getOpacity(), 0);
}
