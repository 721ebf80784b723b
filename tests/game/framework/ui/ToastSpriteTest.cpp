/*
 * Checks the short message laid over the scene: it shows fully for a second, fades over the next,
 * and is dropped with a log line when there is no main layer on a stage. The toast is a child of
 * the main layer's parent, where the tests find it by its tag. runFor() moves time by hand, so
 * opacity and pixels can be read at chosen moments.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIScale9Sprite.h"
#include "framework/ui/ToastSprite.h"
#include "game/framework/ui/WidgetStageTest.h"

class ToastSpriteTest : public WidgetStageTest
{
protected:
    void SetUp() override
    {
        WidgetStageTest::SetUp();
        loadImage("bg_table_item_6.png", 110, 60, kBlue);
    }

    // Null while the main layer has no parent, so a test that removes the layer has to fetch the
    // scene first.
    CCNode* scene() { return mainLayer->getParent(); }

    // The toasts on the scene: nodes tagged as the toast.
    int toastCount()
    {
        int count = 0;
        for (unsigned int i = 0; i < scene()->getChildren()->count(); ++i) {
            if (static_cast<CCNode*>(scene()->getChildren()->objectAtIndex(i))->getTag() == ToastSprite::kTag)
                ++count;
        }
        return count;
    }

    void runFor(double seconds)
    {
        // Adding 0.5 rounds to the nearest step, so a product just under a whole number loses
        // none: 0.9 gives 9.5 and so 9 steps.
        for (int i = 0; i < static_cast<int>(seconds * 10 + 0.5); ++i) tick(0.1);
    }
};

TEST_F(ToastSpriteTest, ASecondToastWithinTwoSecondsReplacesTheFirstAndShowsForItsOwnTwoSeconds)
{
    ToastSprite::showToast("first");
    auto* toast = dynamic_cast<ToastSprite*>(scene()->getChildByTag(ToastSprite::kTag));
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->getZOrder(), 1);
    EXPECT_TRUE(toast->boundingBox().equalsToRect(CCRect(0, 0, 480, 320)));
    runFor(0.5);

    ToastSprite::showToast("the second message");
    EXPECT_EQ(toastCount(), 1);
    // The second message reuses the toast node and replaces its contents: one label and one strip,
    // not two of each.
    EXPECT_EQ(scene()->getChildByTag(ToastSprite::kTag), toast);
    ASSERT_EQ(toast->getChildren()->count(), 2u);
    MILabelTTF* label = onlyChildOf<MILabelTTF>(toast);
    MIScale9Sprite* strip = onlyChildOf<MIScale9Sprite>(toast);
    ASSERT_NE(label, nullptr);
    ASSERT_NE(strip, nullptr);
    EXPECT_STREQ(label->getString(), "the second message");
    EXPECT_GT(label->getContentSize().width, 50);

    // The strip is the text's width (and 2 points) plus 3 % of the screen, 12 % of it high.
    EXPECT_NEAR(strip->getContentSize().width, label->getContentSize().width + 2 + 0.03f * 480, 0.01f);
    EXPECT_NEAR(strip->getContentSize().height, 0.12f * 320, 0.01f);
    EXPECT_FLOAT_EQ(strip->getPositionX(), 240);
    EXPECT_FLOAT_EQ(strip->getPositionY(), 160);

    // Fully shown for a second from the second message, gone a second later.
    runFor(0.9);
    // This is 1.4 s after the first message, when its own fade would have begun, so full opacity
    // proves that the clock restarted.
    EXPECT_EQ(label->getOpacity(), 255);
    EXPECT_EQ(strip->getOpacity(), 255);
    // Two points inside the strip's left edge there is no text yet, as the strip reaches (2 +
    // 14.4) / 2 = 8.2 points past the label on each side.
    const int stripEdge = static_cast<int>(240 - strip->getContentSize().width / 2) + 2;
    EXPECT_EQ(pixel(stripEdge, 160), (GLPixel{0, 0, 255, 255}));
    runFor(0.6);
    // At 1.5 s the fade is half done, near 127 of 255; the wide bounds allow for the step size.
    EXPECT_GT(label->getOpacity(), 60);
    EXPECT_LT(label->getOpacity(), 200);
    runFor(0.6);
    EXPECT_EQ(label->getOpacity(), 0);
    EXPECT_EQ(strip->getOpacity(), 0);
    EXPECT_EQ(pixel(stripEdge, 160), (GLPixel{0, 0, 0, 255}));
    // The faded toast stays on the scene as a transparent node.
    EXPECT_EQ(toastCount(), 1);
}

TEST_F(ToastSpriteTest, EveryTextHasTheSameSecondShownAndSecondFading)
{
    const std::string sentence = "The stronghold must reach level five before the world map opens to you, "
                                 "so upgrade it first and then come back here";
    for (const std::string& text : {std::string("ok"), sentence, sentence + " " + sentence}) {
        SCOPED_TRACE(text);
        ToastSprite::showToast(text.c_str());
        // Fetched anew for each text, since showing a toast replaces the label.
        MILabelTTF* label = onlyChildOf<MILabelTTF>(scene()->getChildByTag(ToastSprite::kTag));
        ASSERT_NE(label, nullptr);
        runFor(0.9);
        EXPECT_EQ(label->getOpacity(), 255);
        runFor(1.2);
        EXPECT_EQ(label->getOpacity(), 0);
    }
}

TEST_F(ToastSpriteTest, AMainLayerOffStageDropsTheTextWithALogLine)
{
    CCNode* stage = scene();
    // Keeps the layer alive while no parent holds it.
    mainLayer->retain();
    mainLayer->removeFromParentAndCleanup(false);
    testing::internal::CaptureStdout();
    ToastSprite::showToast("nobody sees this");
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("dropped: nobody sees this"), std::string::npos) << out;
    EXPECT_EQ(stage->getChildByTag(ToastSprite::kTag), nullptr);
    // Back on the scene before the release, so the scene holds the layer again when TearDown runs.
    stage->addChild(mainLayer);
    mainLayer->release();
}

TEST(ToastSpriteWithoutStage, NoMainLayerDropsTheTextWithALogLine)
{
    // A main layer left over from another test would lead showToast() down a different path.
    ASSERT_EQ(MIMainLayer::getCurrentMainLayer(), nullptr);
    testing::internal::CaptureStdout();
    ToastSprite::showToast("too early");
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("dropped: too early"), std::string::npos) << out;
}
