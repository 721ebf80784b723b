/*
 * Checks the game's message box from opening to answer. A box is opened through the shared facade,
 * found among the main layer's children, and tapped through the real touch path. The button sound
 * and the answer go into the same log, so their order and timing can be checked: the sound comes
 * with the tap, the answer only once the box has shrunk away.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/StringResCache.h"
#include "framework/ui/BrennmarMessageLayer.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MINode.h"
#include "game/framework/net/StageTestSupport.h"
#include "support/ImageFixtures.h"
#include "game/framework/ui/MessageTestSupport.h"

namespace {

const ccColor3B kGold{255, 204, 17};

bool sameColour(const ccColor3B& a, const ccColor3B& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

// The game's facade, logging the effects it plays.
class SoundLoggingMI : public BrennmarMI
{
public:
    explicit SoundLoggingMI(StageLog& log) : m_log(log) {}
    // Records the file instead of passing it on to the base class, so no sound is played.
    int playEffect(const char* file, bool /*loop*/) override
    {
        m_log.push_back(std::string("effect ") + file);
        return 1;
    }

private:
    StageLog& m_log;
};

// The first message box directly on the given layer, or null when there is none; the tests also
// use it to see that a box has gone.
BrennmarMessageLayer* shownBox(CCNode* mainLayer)
{
    CCArray* children = mainLayer->getChildren();
    for (unsigned int i = 0; children != nullptr && i < children->count(); ++i) {
        if (auto* box = dynamic_cast<BrennmarMessageLayer*>(children->objectAtIndex(i))) return box;
    }
    return nullptr;
}

// The labels of the box in child order.
std::vector<MILabelTTF*> labelsOf(CCNode* box)
{
    // The order matters to the tests: the message comes first, then one caption per button from
    // left to right. The captions are children of the box, not of its menu.
    std::vector<MILabelTTF*> labels;
    CCArray* children = box->getChildren();
    for (unsigned int i = 0; children != nullptr && i < children->count(); ++i) {
        if (auto* label = dynamic_cast<MILabelTTF*>(children->objectAtIndex(i))) labels.push_back(label);
    }
    return labels;
}

// On the 480 x 320 stage the 300 x 200 panel is drawn 216 x 144 in the middle; the 120 x 40
// buttons 86.4 x 28.8 on the line y 111.76, at x 240 alone or at 186 and 294 as a pair.
class BrennmarMessageLayerTest : public StageTest
{
protected:
    void SetUp() override
    {
        StageTest::SetUp();
        // The base fixture has already installed a plain facade, which has to go before the
        // logging one takes its place. The base teardown purges the replacement.
        MI::purgeSharedMI();
        MI::setSharedMI(new SoundLoggingMI(log));
        folders.resources.write(
            "bg_popup_13.png",
            fixtures::pngBytes(300, 200, fixtures::solid(300, 200, {0, 0, 255, 255}), true));
        folders.resources.write(
            "line_gray.png", fixtures::pngBytes(20, 3, fixtures::solid(20, 3, {128, 128, 128, 255}), true));
        folders.resources.write(
            "bg_button_7.png", fixtures::pngBytes(120, 40, fixtures::solid(120, 40, {0, 255, 0, 255}), true));
        // Loading the images here makes a bad or missing one fail by name, before any layout check
        // depends on its size.
        for (const char* image : {"bg_popup_13.png", "line_gray.png", "bg_button_7.png"}) {
            ASSERT_NE(CCTextureCache::sharedTextureCache()->addImage(image), nullptr) << image;
        }
        folders.resources.write("stringsRes.xml",
                                "<?xml version=\"1.0\" encoding=\"UTF-8\"?><strings>"
                                "<string name=\"ok\">OK</string>"
                                "<string name=\"cancel\">Cancel</string></strings>");
        ASSERT_EQ(StringResCache::sharedStringResCache()->load(), 1);
        auto* catcher = new ResultCatcher(log);
        mainLayer->addChild(catcher);
        // The main layer holds its own reference after addChild, so giving up the one from new
        // leaves it the sole owner.
        catcher->release();
    }

    void TearDown() override
    {
        // The string cache is shared by the whole process; without this, the two test strings
        // would still be there for later tests.
        StringResCache::purgeSharedStringResCache();
        StageTest::TearDown();
    }

    // A tap at a point of the screen (y up).
    void tapAt(float x, float y) { tap(x, kHeight - y); }

    void runFor(double seconds)
    {
        // Rounds up to whole frames, so at least the given time passes; 0.1 s takes six frames or
        // more.
        for (double t = 0; t < seconds; t += 1.0 / 60) tick();
    }

    GLPixel pixel(int x, int y) { return gl->readPixel(x, y); }
};

TEST_F(BrennmarMessageLayerTest, OneButtonBoxPopsInAndAnswersOKAfterShrinkingAway)
{
    // A white background gives the dim layer something visible to darken.
    mainLayer->addChild(CCLayerColor::create(ccColor4B{255, 255, 255, 255}, kWidth, kHeight));
    MI::sharedMI()->showMessageBox("Sure?", 0, 0, CCString::create("data"), 250001);
    BrennmarMessageLayer* box = shownBox(mainLayer);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getTag(), 250001);
    // No frame has run yet, so this is the scale the pop-in starts from.
    EXPECT_FLOAT_EQ(box->getScale(), 0.01f);
    ASSERT_NE(box->getDimLayer(), nullptr);
    EXPECT_EQ(box->getDimLayer()->getZOrder(), box->getZOrder() - 1);

    CCArray* buttons = box->getMenu()->getChildren();
    ASSERT_EQ(buttons->count(), 1u);
    auto* ok = static_cast<CCNode*>(buttons->objectAtIndex(0));
    // The button's tag comes back as the first number of the answer, followed by the box's own tag
    // and the data.
    EXPECT_EQ(ok->getTag(), 1001);
    EXPECT_NEAR(ok->getPositionX(), 240, 0.01);
    EXPECT_NEAR(ok->getPositionY(), 111.76, 0.01);
    // Buttons shrink by the same factor as the panel: 216 / 300 = 0.72, and 120 * 0.72 = 86.4.
    EXPECT_NEAR(ok->boundingBox().size.width, 86.4, 0.01);
    const std::vector<MILabelTTF*> labels = labelsOf(box);
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_STREQ(labels[0]->getString(), "Sure?");
    EXPECT_TRUE(sameColour(labels[0]->getColor(), ccColor3B{116, 100, 84}));
    EXPECT_STREQ(labels[1]->getString(), "OK");
    EXPECT_TRUE(sameColour(labels[1]->getColor(), kGold));

    // Popped in after 0.3 s: the panel in the middle, the button below, the white screen dimmed
    // around.
    runFor(0.35);
    EXPECT_FLOAT_EQ(box->getScale(), 1.0f);
    EXPECT_EQ(pixel(240 - 100, 160 + 60), (GLPixel{0, 0, 255, 255}));
    // The button spans x 196.8 to 283.2, so 40 right of its centre is still inside, near its edge
    // and clear of the short caption.
    EXPECT_EQ(pixel(240 + 40, 112), (GLPixel{0, 255, 0, 255}));
    // About a quarter of the white's 255 is left under the dim layer; the tolerance allows for
    // rounding in the blend.
    EXPECT_NEAR(pixel(10, 10).r, 63, 2);
    EXPECT_NEAR(pixel(10, 10).b, 63, 2);

    tapAt(240, 112);
    EXPECT_EQ(log, StageLog{"effect common_button_click.mp3"});
    // The box is still shrinking after 0.25 s, so there must be no answer yet; the next 0.1 s
    // takes it past the end.
    runFor(0.25);
    EXPECT_EQ(log.size(), 1u);
    runFor(0.1);
    EXPECT_EQ(log, (StageLog{"effect common_button_click.mp3", "result 1001 250001 data"}));
    EXPECT_EQ(shownBox(mainLayer), nullptr);
    EXPECT_EQ(MIPopupLayer::getZOrderCounter(), 0);
}

TEST_F(BrennmarMessageLayerTest, TwoButtonBoxAnswersCancel)
{
    // The 1 asks for two buttons, where the 0 above gave one. No data is passed, which the log
    // shows as "-".
    MI::sharedMI()->showMessageBox("Remove?", 1, 0, nullptr, 241020);
    BrennmarMessageLayer* box = shownBox(mainLayer);
    ASSERT_NE(box, nullptr);
    CCArray* buttons = box->getMenu()->getChildren();
    ASSERT_EQ(buttons->count(), 2u);
    // The pair sits 54 to either side of the centre at 240, leaving 108 - 86.4 = 21.6 between the
    // buttons.
    EXPECT_NEAR(static_cast<CCNode*>(buttons->objectAtIndex(0))->getPositionX(), 186, 0.01);
    EXPECT_NEAR(static_cast<CCNode*>(buttons->objectAtIndex(1))->getPositionX(), 294, 0.01);
    const std::vector<MILabelTTF*> labels = labelsOf(box);
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_STREQ(labels[1]->getString(), "OK");
    EXPECT_STREQ(labels[2]->getString(), "Cancel");
    EXPECT_TRUE(sameColour(labels[1]->getColor(), kGold));
    EXPECT_TRUE(sameColour(labels[2]->getColor(), kGold));

    runFor(0.35);
    // The right-hand button is Cancel, which answers 1002. The wait before it lets the box reach
    // full size, so the button is where the tap lands.
    tapAt(294, 112);
    runFor(0.35);
    EXPECT_EQ(log, (StageLog{"effect common_button_click.mp3", "result 1002 241020 -"}));
}

}  // namespace
