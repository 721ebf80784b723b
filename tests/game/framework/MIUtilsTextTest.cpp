#include <gtest/gtest.h>

#include "framework/MIUtils.h"
#include "framework/ui/MILabelTTF.h"
#include "game/framework/net/StageTestSupport.h"

using MIUtilsTextTest = StageTest;

// The ratios are the size of the text drawn in the default font, plus 2 points, over the parent's.
TEST_F(MIUtilsTextTest, TextRatiosMeasureTheTextInTheLabelsFont)
{
    const char* font = MI::sharedMI()->getDefaultFontName();
    // 0.05 of the 320-point height is a 16-point font.
    CCLabelTTF* line = CCLabelTTF::create("Hello world", font, 16, CCSize(0, 32), 1, 1);
    EXPECT_FLOAT_EQ(textWidthRatio("Hello world", 0.05f, 0.1f, mainLayer), (line->getContentSize().width + 2) / 480);

    // Wrapped in a box 0.25 of the 480-point width.
    const char* longText = "The quick brown fox jumps over the lazy dog again and again";
    CCLabelTTF* block = CCLabelTTF::create(longText, font, 16, CCSize(120, 0), 1, 1);
    const float blockRatio = textHeightRatio(longText, 0.05f, 0.25f, mainLayer);
    EXPECT_FLOAT_EQ(blockRatio, (block->getContentSize().height + 2) / 320);
    EXPECT_GT(blockRatio, 2 * textHeightRatio("fox", 0.05f, 0.25f, mainLayer));

    // Longer texts and larger fonts take more room; the measuring label is not kept.
    const auto children = [this] { return mainLayer->getChildren() != nullptr ? mainLayer->getChildren()->count() : 0; };
    const unsigned int before = children();
    const float shortWidth = textWidthRatio("ab", 0.05f, 0.1f, mainLayer);
    EXPECT_GT(textWidthRatio("abababab", 0.05f, 0.1f, mainLayer), 2 * shortWidth);
    EXPECT_GT(textWidthRatio("ab", 0.1f, 0.1f, mainLayer), shortWidth);
    EXPECT_EQ(children(), before);

    auto* empty = new CCNode();
    EXPECT_EQ(textWidthRatio("ab", 0.05f, 0.1f, empty), 0);
    EXPECT_EQ(textHeightRatio("ab", 0.05f, 0.1f, empty), 0);
    empty->release();
}
