#include <gtest/gtest.h>

#include <vector>

#include "framework/ui/MIProgressTimerEx.h"
#include "framework/ui/MISlider.h"
#include "framework/ui/MISprite.h"
#include "game/framework/ui/WidgetStageTest.h"

namespace {

class ValueRecorder : public CCObject
{
public:
    void onChanged(CCObject* sender, CCControlEvent) { values.push_back(static_cast<MISlider*>(sender)->getValue()); }
    std::vector<float> values;
};

// The slider covers x 120..360 and y 144..176; its 8 x 16 thumb is 48 high.
class MISliderTest : public WidgetStageTest
{
protected:
    void SetUp() override
    {
        WidgetStageTest::SetUp();
        loadImage("bar_bg_3.png", 16, 8, kBlue);
        loadImage("bar_green.png", 16, 8, kGreen);
        loadImage("bar_thumb_0.png", 8, 16, kWhite);
        slider = MISlider::create("bar_bg_3.png", "bar_green.png", "bar_thumb_0.png", CCRect(0.5f, 0.5f, 0.5f, 0.1f),
                                  -3, mainLayer);
        ASSERT_NE(slider, nullptr);
        slider->addTargetWithActionForControlEvents(&recorder, cccontrol_selector(ValueRecorder::onChanged),
                                                    CCControlEventValueChanged);
        tick();
    }
    void TearDown() override
    {
        slider->removeTargetWithActionForControlEvents(&recorder, cccontrol_selector(ValueRecorder::onChanged),
                                                       CCControlEventValueChanged);
        WidgetStageTest::TearDown();
    }

    ValueRecorder recorder;
    MISlider* slider = nullptr;
};

TEST_F(MISliderTest, StartsEmptyWithTheRangeZeroToOne)
{
    EXPECT_EQ(slider->getValue(), 0);
    EXPECT_EQ(slider->getMaximumValue(), 1);
    EXPECT_EQ(slider->getBackgroundBar()->getPercentage(), 100);
    EXPECT_EQ(slider->getFillBar()->getPercentage(), 0);
    EXPECT_NEAR(slider->getThumb()->boundingBox().size.height, 48, 0.01f);
    EXPECT_EQ(slider->getThumb()->getPositionX(), 0);
    EXPECT_EQ(slider->getTouchPriority(), -3);
}

TEST_F(MISliderTest, ValuesAreClampedToTheRangeAndEveryChangeIsSent)
{
    slider->setMinimumValue(5);
    EXPECT_EQ(slider->getMaximumValue(), 6);
    slider->setMinimumValue(0);
    slider->setMaximumValue(4);
    recorder.values.clear();
    slider->setValue(10);
    EXPECT_EQ(slider->getValue(), 4);
    EXPECT_FLOAT_EQ(slider->getThumb()->getPositionX(), 240);
    EXPECT_FLOAT_EQ(slider->getFillBar()->getPercentage(), 100);
    EXPECT_EQ(recorder.values, (std::vector<float>{4}));
    slider->setValue(-2);
    slider->setValue(1);
    EXPECT_EQ(recorder.values, (std::vector<float>{4, 0, 1}));
    EXPECT_FLOAT_EQ(slider->getThumb()->getPositionX(), 60);
    tick();
    // Fill (green) to the thumb, background (blue) after it.
    EXPECT_EQ(pixel(140, 160), (GLPixel{0, 255, 0, 255}));
    EXPECT_EQ(pixel(300, 160), (GLPixel{0, 0, 255, 255}));
}

TEST_F(MISliderTest, AnUpperBoundAtOrBelowTheLowerOneMovesTheLowerOneBelowIt)
{
    // Whole amounts from 1 up to what can be afforded, as the amount popups set them: the range
    // ends at the bound, the value sits at the right end, and no touch moves it.
    struct Case
    {
        float maximum;
        float minimum;  // after the upper bound is set
        float value;
    };
    const Case cases[] = {{1, 0, 1}, {0, -1, 0}, {-3, -4, -3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maximum);
        slider->setMinimumValue(1);
        slider->setMinimumAllowedValue(1);
        slider->setMaximumValue(c.maximum);
        slider->setMaximumAllowedValue(c.maximum);
        EXPECT_EQ(slider->getMinimumValue(), c.minimum);
        EXPECT_EQ(slider->getMaximumValue(), c.maximum);
        recorder.values.clear();
        slider->setValue(1);
        EXPECT_EQ(slider->getValue(), c.value);
        EXPECT_FLOAT_EQ(slider->getThumb()->getPositionX(), 240);
        EXPECT_FLOAT_EQ(slider->getFillBar()->getPercentage(), 100);
        for (const float x : {120.0f, 240.0f, 360.0f}) {
            press(x, 160);
            moveTo(x / 2, 160);
            release(x / 2, 160);
        }
        EXPECT_EQ(slider->getValue(), c.value);
        for (float sent : recorder.values) EXPECT_EQ(sent, c.value);
        tick();
        // Green all along, up to the thumb at the right end.
        EXPECT_EQ(pixel(130, 160), (GLPixel{0, 255, 0, 255}));
        EXPECT_EQ(pixel(340, 160), (GLPixel{0, 255, 0, 255}));
        slider->setMaximumValue(10);
        slider->setMinimumValue(0);
    }

    // A lower bound at or above the upper one moves only the upper bound: what a touch may pick
    // stays as it was set.
    slider->setMaximumValue(1);
    slider->setMinimumValue(5);
    EXPECT_EQ(slider->getMaximumValue(), 6);
    EXPECT_EQ(slider->getMaximumAllowedValue(), 1);
    tap(360, 160);
    EXPECT_EQ(slider->getValue(), 5);
}

TEST_F(MISliderTest, TouchesPickValuesWithinTheAllowedRange)
{
    slider->setMaximumValue(10);
    // Just left of the bar, within half a thumb: taken, the minimum.
    slider->setValue(5);
    recorder.values.clear();
    press(117, 160);
    EXPECT_TRUE(slider->isSelected());
    EXPECT_EQ(slider->getValue(), 0);
    moveTo(240, 160);
    EXPECT_NEAR(slider->getValue(), 5, 0.01f);
    release(240, 160);
    EXPECT_FALSE(slider->isSelected());
    EXPECT_NEAR(slider->getValue(), 5, 0.01f);
    // Further left is outside.
    press(110, 160);
    EXPECT_FALSE(slider->isSelected());
    release(110, 160);

    slider->setMinimumAllowedValue(2);
    press(240, 160);
    moveTo(20, 160);
    release(20, 160);
    EXPECT_FLOAT_EQ(slider->getValue(), 2);

    slider->setEnabled(false);
    EXPECT_EQ(slider->getThumb()->getOpacity(), 128);
    recorder.values.clear();
    tap(300, 160);
    EXPECT_TRUE(recorder.values.empty());
    slider->setEnabled(true);
    EXPECT_EQ(slider->getThumb()->getOpacity(), 255);
}

TEST_F(MISliderTest, AFingerOnTheSliderKeepsDrawingItAcrossALeaveAndAReturnToTheStage)
{
    slider->setMaximumValue(10);
    press(120, 160);
    // As a table filling its rows again does with each row.
    slider->retain();
    slider->removeFromParentAndCleanup(true);
    mainLayer->addChild(slider);
    slider->release();
    moveTo(240, 160);
    EXPECT_NEAR(slider->getValue(), 5, 0.01f);
    release(240, 160);
    EXPECT_FALSE(slider->isSelected());
    // Taken off for good while held: the touch's end reaches nobody.
    press(120, 160);
    slider->retain();
    slider->removeFromParentAndCleanup(true);
    moveTo(360, 160);
    release(360, 160);
    EXPECT_NEAR(slider->getValue(), 0, 0.01f);
    mainLayer->addChild(slider);
    slider->release();
    tap(360, 160);
    EXPECT_NEAR(slider->getValue(), 10, 0.01f);
}

}  // namespace
