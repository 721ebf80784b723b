#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "engine.h"
#include "support/ImageFixtures.h"
#include "engine/scene/WindowTestSupport.h"

namespace {

class EventLog : public CCObject
{
public:
    void onEvent(CCObject*, CCControlEvent event) { events.push_back(event); }
    std::vector<CCControlEvent> events;
};

constexpr CCControlEvent kAllEvents = 0x1FF;

// A 30 x 30 background of one colour, cut into thirds.
CCScale9Sprite* background(fixtures::Rgba colour)
{
    auto* texture = new CCTexture2D();
    const std::vector<fixtures::Rgba> pixels = fixtures::solid(30, 30, colour);
    texture->initWithData(pixels.data(), kCCTexture2DPixelFormat_RGBA8888, 30, 30, CCSize(30, 30));
    texture->autorelease();
    auto* sprite = new CCScale9Sprite();
    sprite->initWithBatchNode(CCSpriteBatchNode::create(texture, 9), CCRectZero, CCRectZero);
    sprite->autorelease();
    return sprite;
}

bool sameColour(const ccColor3B& a, const ccColor3B& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

class ControlButtonTest : public WindowTest
{
protected:
    // "OK" centred at (80, 60).
    CCControlButton* addButton(CCScale9Sprite* sprite = nullptr)
    {
        auto* label = CCLabelTTF::create("OK", "DejaVu Sans", 20);
        CCControlButton* button = CCControlButton::create(label, sprite ? sprite : background({255, 0, 0, 255}));
        EXPECT_NE(button, nullptr);
        button->setPosition(CCPoint(80, 60));
        button->addTargetWithActionForControlEvents(&log, cccontrol_selector(EventLog::onEvent), kAllEvents);
        scene->addChild(button);
        return button;
    }

    void frames(int count)
    {
        for (int i = 0; i < count; ++i) frame();
    }

    EventLog log;
};

}  // namespace

TEST_F(ControlButtonTest, TheBackgroundFitsTheTitlePlusMargins)
{
    CCControlButton* button = addButton();
    EXPECT_EQ(button->getHorizontalMargin(), 8);
    EXPECT_EQ(button->getVerticalMargin(), 2);
    const CCSize text = button->getTitleLabel()->getContentSize();
    ASSERT_GT(text.width, 0);
    const CCSize back = button->getBackgroundSprite()->getContentSize();
    EXPECT_FLOAT_EQ(back.width, text.width + 16);
    EXPECT_FLOAT_EQ(back.height, text.height + 4);
    EXPECT_TRUE(button->getContentSize().equals(back));
    EXPECT_STREQ(button->getCurrentTitle()->getCString(), "OK");

    // A preferred size holds the background whatever the title; a width of 0 takes the title's.
    button->setPreferredSize(CCSize(100, 40));
    EXPECT_TRUE(button->getBackgroundSprite()->getContentSize().equals(CCSize(100, 40)));
    button->setPreferredSize(CCSize(0, 0));
    button->setMargins(3, 1);
    EXPECT_FLOAT_EQ(button->getBackgroundSprite()->getContentSize().width, text.width + 6);
    EXPECT_FLOAT_EQ(button->getBackgroundSprite()->getContentSize().height, text.height + 2);
}

TEST_F(ControlButtonTest, PressingZoomsToOnePointOneAndReleasingBack)
{
    CCControlButton* button = addButton();
    frame();
    press(80, 60);
    EXPECT_TRUE(button->isHighlighted());
    EXPECT_EQ(button->getState(), static_cast<CCControlState>(CCControlStateHighlighted));
    // 0.05 s: three frames, after the one that starts the action.
    frames(2);
    EXPECT_GT(button->getScale(), 1.0f);
    EXPECT_LT(button->getScale(), 1.1f);
    frames(2);
    EXPECT_FLOAT_EQ(button->getScale(), 1.1f);
    release(80, 60);
    EXPECT_EQ(button->getState(), static_cast<CCControlState>(CCControlStateNormal));
    frames(4);
    EXPECT_FLOAT_EQ(button->getScale(), 1.0f);
    EXPECT_EQ(log.events, (std::vector<CCControlEvent>{CCControlEventTouchDown, CCControlEventTouchUpInside}));

    // Without zooming the scale never changes.
    button->setZoomOnTouchDown(false);
    press(80, 60);
    frames(5);
    EXPECT_FLOAT_EQ(button->getScale(), 1.0f);
    release(80, 60);
}

TEST_F(ControlButtonTest, TouchesMovingOutAndInSendTheDragEventsAndAReleaseOutsideSendsUpOutside)
{
    CCControlButton* button = addButton();
    frame();
    press(80, 60);
    moveTo(81, 60);
    moveTo(150, 110);
    moveTo(151, 110);
    moveTo(80, 60);
    moveTo(150, 110);
    release(150, 110);
    EXPECT_EQ(log.events,
              (std::vector<CCControlEvent>{CCControlEventTouchDown, CCControlEventTouchDragInside,
                                           CCControlEventTouchDragExit, CCControlEventTouchDragOutside,
                                           CCControlEventTouchDragEnter, CCControlEventTouchDragExit,
                                           CCControlEventTouchUpOutside}));
    EXPECT_FALSE(button->isPushed());

    // A selected button that is dragged lets go of its highlight and sends no drag event.
    log.events.clear();
    button->setSelected(true);
    press(80, 60);
    moveTo(85, 62);
    EXPECT_FALSE(button->isHighlighted());
    release(85, 62);
    EXPECT_EQ(log.events, (std::vector<CCControlEvent>{CCControlEventTouchDown, CCControlEventTouchUpInside}));

    // Disabled, it takes no touch at all.
    log.events.clear();
    button->setEnabled(false);
    press(80, 60);
    release(80, 60);
    EXPECT_TRUE(log.events.empty());
}

TEST_F(ControlButtonTest, AHighlightedStateWithoutEntriesShowsTheNormalOnes)
{
    CCControlButton* button = addButton(background({255, 0, 0, 255}));
    button->setTitleColorForState(ccColor3B{0, 255, 0}, CCControlStateNormal);
    button->setZoomOnTouchDown(false);
    CCScale9Sprite* normalBackground = button->getBackgroundSprite();
    CCNode* normalLabel = button->getTitleLabel();
    // The background's left border, clear of the text.
    const CCRect box = button->boundingBox();
    const int x = static_cast<int>(box.origin.x) + 3;
    const int y = static_cast<int>(box.origin.y + box.size.height / 2);
    PixelProbe* probe = PixelProbe::create({{x, y}});
    scene->addChild(probe, INT_MAX);

    press(80, 60);
    frame();
    ASSERT_EQ(button->getState(), static_cast<CCControlState>(CCControlStateHighlighted));
    EXPECT_EQ(button->getBackgroundSprite(), normalBackground);
    EXPECT_EQ(button->getTitleLabel(), normalLabel);
    EXPECT_TRUE(normalLabel->isVisible());
    EXPECT_STREQ(button->getCurrentTitle()->getCString(), "OK");
    EXPECT_TRUE(sameColour(button->getCurrentTitleColor(), ccColor3B{0, 255, 0}));
    ASSERT_EQ(probe->pixels.size(), 1u);
    EXPECT_TRUE(pixelNear(probe->pixels[0], GLPixel{255, 0, 0, 255}));

    // With its own background the highlighted state shows that one.
    CCScale9Sprite* blue = background({0, 0, 255, 255});
    button->setBackgroundSpriteForState(blue, CCControlStateHighlighted);
    frame();
    EXPECT_EQ(button->getBackgroundSprite(), blue);
    EXPECT_FALSE(normalBackground->isVisible());
    EXPECT_TRUE(pixelNear(probe->pixels[0], GLPixel{0, 0, 255, 255}));
    release(80, 60);
}

TEST_F(ControlButtonTest, SettersGivenNothingClearTheStatesEntry)
{
    CCControlButton* button = addButton();
    CCScale9Sprite* normalBackground = button->getBackgroundSprite();
    CCNode* normalLabel = button->getTitleLabelForState(CCControlStateNormal);
    const CCControlState highlighted = CCControlStateHighlighted;

    button->setTitleLabelForState(CCLabelTTF::create("Go", "DejaVu Sans", 20), highlighted);
    button->setBackgroundSpriteForState(background({0, 0, 255, 255}), highlighted);
    ASSERT_NE(button->getTitleLabelForState(highlighted), normalLabel);
    const unsigned int children = button->getChildren()->count();

    button->setTitleLabelForState(nullptr, highlighted);
    EXPECT_EQ(button->getTitleLabelForState(highlighted), normalLabel);
    button->setBackgroundSpriteForState(nullptr, highlighted);
    EXPECT_EQ(button->getBackgroundSpriteForState(highlighted), normalBackground);
    EXPECT_EQ(button->getChildren()->count(), children - 2);

    // A frame the cache lacks clears the entry too.
    button->setBackgroundSpriteForState(background({0, 0, 255, 255}), highlighted);
    button->setBackgroundSpriteFrameForState(
        CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("no such frame"), highlighted);
    EXPECT_EQ(button->getBackgroundSpriteForState(highlighted), normalBackground);

    button->setTitleForState(CCString::create("Go"), highlighted);
    button->setTitleForState(nullptr, highlighted);
    EXPECT_STREQ(button->getTitleForState(highlighted)->getCString(), "OK");

    // The whole cycle still works with the normal entries.
    press(80, 60);
    EXPECT_EQ(button->getTitleLabel(), normalLabel);
    release(80, 60);
    EXPECT_EQ(log.events, (std::vector<CCControlEvent>{CCControlEventTouchDown, CCControlEventTouchUpInside}));

    // Font name and size of a system-font title.
    button->setTitleTTFForState("DejaVu Sans", highlighted);
    EXPECT_STREQ(button->getTitleTTFForState(highlighted), "DejaVu Sans");
    button->setTitleTTFSizeForState(18, highlighted);
    EXPECT_FLOAT_EQ(button->getTitleTTFSizeForState(highlighted), 18);
}
