/*
 * Drives a CCControlButton with simulated presses, moves and releases, and checks the events it
 * sends, its zoom, and the label, title and background it uses in each state. The fixture places
 * the button at (80, 60) and registers one log for every event bit, so a test can compare whole
 * sequences in order. What is really drawn is read by a PixelProbe while a frame is drawn, so a
 * colour check needs a frame() after the change it looks at. Several tests rest on one rule: a
 * highlighted state with no entry of its own uses the normal state's.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "engine.h"
#include "support/ImageFixtures.h"
#include "support/TemporaryFolder.h"
#include "engine/scene/WindowTestSupport.h"

namespace {

// Keeps events in the order they arrive, so one comparison catches a missing, extra or misplaced
// event.
class EventLog : public CCObject
{
public:
    void onEvent(CCObject*, CCControlEvent event) { events.push_back(event); }
    std::vector<CCControlEvent> events;
};

// The nine lowest bits, 1 to 256. Registering with this mask makes the log hear each of those
// events.
constexpr CCControlEvent kAllEvents = 0x1FF;

// A 30 x 30 background of one colour, cut into thirds.
CCScale9Sprite* background(fixtures::Rgba colour)
{
    auto* texture = new CCTexture2D();
    const std::vector<fixtures::Rgba> pixels = fixtures::solid(30, 30, colour);
    texture->initWithData(pixels.data(), kCCTexture2DPixelFormat_RGBA8888, 30, 30, CCSize(30, 30));
    texture->autorelease();
    auto* sprite = new CCScale9Sprite();
    // The empty rects leave the area and the cap insets to the sprite's defaults: the whole
    // texture, split 10, 10 and 10 pixels each way.
    sprite->initWithBatchNode(CCSpriteBatchNode::create(texture, 9), CCRectZero, CCRectZero);
    // The caller does not own the result. It lasts until the pool is drained unless something
    // retains it, such as a parent node.
    sprite->autorelease();
    return sprite;
}

bool sameColour(const ccColor3B& a, const ccColor3B& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

// Buttons are given the address of the log, a plain member here, so no button may send events once
// the fixture is gone.
class ControlButtonTest : public WindowTest
{
protected:
    // "OK" centred at (80, 60).
    CCControlButton* addButton(CCScale9Sprite* sprite = nullptr)
    {
        auto* label = CCLabelTTF::create("OK", "DejaVu Sans", 20);
        CCControlButton* button = CCControlButton::create(label, sprite ? sprite : background({255, 0, 0, 255}));
        // The fatal ASSERT macros compile only in functions returning void, so this helper, which
        // returns the button, uses EXPECT.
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

    // A bitmap font whose "O" is a solid green cell and whose "K" a solid blue one, 10 x 20 each.
    std::string bitmapFont()
    {
        std::vector<fixtures::Rgba> pixels;
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                // Columns 0 to 9 are green and the rest blue. The font below cuts "O" (id 79) from
                // x = 0 and "K" (id 75) from x = 10, both 10 wide, so neither glyph mixes the
                // colours.
                pixels.push_back(x < 10 ? fixtures::Rgba{0, 255, 0, 255} : fixtures::Rgba{0, 0, 255, 255});
            }
        }
        folder.write("title.png", fixtures::pngBytes(32, 32, pixels, true));
        // The page line names the image without a folder, so both files must lie side by side. The
        // returned path is what the tests pass as the font name.
        return folder.write("title.fnt",
                            "common lineHeight=20 base=16 scaleW=32 scaleH=32 pages=1\n"
                            "page id=0 file=\"title.png\"\n"
                            "char id=79 x=0 y=0 width=10 height=20 xoffset=0 yoffset=0 xadvance=10\n"
                            "char id=75 x=10 y=0 width=10 height=20 xoffset=0 yoffset=0 xadvance=10\n");
    }

    void TearDown() override
    {
        WindowTest::TearDown();
        // Loaded font descriptions are cached by file name and would otherwise outlive the
        // temporary folder they came from.
        FNTConfigRemoveCache();
    }

    EventLog log;
    TemporaryFolder folder;
};

TEST_F(ControlButtonTest, TheBackgroundFitsTheTitlePlusMargins)
{
    CCControlButton* button = addButton();
    EXPECT_EQ(button->getHorizontalMargin(), 8);
    EXPECT_EQ(button->getVerticalMargin(), 2);
    const CCSize text = button->getTitleLabel()->getContentSize();
    ASSERT_GT(text.width, 0);
    const CCSize back = button->getBackgroundSprite()->getContentSize();
    // The margins count on both sides: 2 x 8 = 16 across and 2 x 2 = 4 up and down.
    EXPECT_FLOAT_EQ(back.width, text.width + 16);
    EXPECT_FLOAT_EQ(back.height, text.height + 4);
    EXPECT_TRUE(button->getContentSize().equals(back));
    EXPECT_STREQ(button->getCurrentTitle()->getCString(), "OK");

    // A preferred size holds the background whatever the title; a width of 0 takes the title's.
    button->setPreferredSize(CCSize(100, 40));
    EXPECT_TRUE(button->getBackgroundSprite()->getContentSize().equals(CCSize(100, 40)));
    button->setPreferredSize(CCSize(0, 0));
    // With the preferred size back at 0 the margins decide again: 2 x 3 = 6 across and 2 x 1 = 2
    // up and down.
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
    // Only one of the three steps has run by now, so the scale must lie strictly between its two
    // ends.
    EXPECT_GT(button->getScale(), 1.0f);
    EXPECT_LT(button->getScale(), 1.1f);
    // These two frames run the remaining steps, four frames in all since the press.
    frames(2);
    EXPECT_FLOAT_EQ(button->getScale(), 1.1f);
    release(80, 60);
    EXPECT_EQ(button->getState(), static_cast<CCControlState>(CCControlStateNormal));
    // Zooming back takes the same four frames: one to start the action and three to run it.
    frames(4);
    EXPECT_FLOAT_EQ(button->getScale(), 1.0f);
    // The extra parentheses keep the commas inside the braces from being read as separate macro
    // arguments.
    EXPECT_EQ(log.events, (std::vector<CCControlEvent>{CCControlEventTouchDown, CCControlEventTouchUpInside}));

    // Without zooming the scale never changes.
    button->setZoomOnTouchDown(false);
    press(80, 60);
    // A full zoom needs four frames, so after five an unchanged scale cannot be a zoom that has
    // yet to show.
    frames(5);
    EXPECT_FLOAT_EQ(button->getScale(), 1.0f);
    release(80, 60);
}

TEST_F(ControlButtonTest, TouchesMovingOutAndInSendTheDragEventsAndAReleaseOutsideSendsUpOutside)
{
    CCControlButton* button = addButton();
    frame();
    press(80, 60);
    // The event depends on where the touch was before the move and where it is after it: in to in
    // is DragInside, in to out DragExit, out to out DragOutside, out to in DragEnter. The moves by
    // one point keep the touch on the same side.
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
    // Losing the highlight does not cancel the touch: it still ends within the button, so the
    // release counts as inside.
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
    // A zoom would shift the button's edges under the fixed pixel sampled below.
    button->setZoomOnTouchDown(false);
    CCScale9Sprite* normalBackground = button->getBackgroundSprite();
    CCNode* normalLabel = button->getTitleLabel();
    // The background's left border, clear of the text.
    const CCRect box = button->boundingBox();
    // The title starts 8 points in, the default horizontal margin, so 3 points in is still plain
    // background.
    const int x = static_cast<int>(box.origin.x) + 3;
    const int y = static_cast<int>(box.origin.y + box.size.height / 2);
    PixelProbe* probe = PixelProbe::create({{x, y}});
    // The highest z order draws the probe after its siblings, so it reads the finished picture.
    scene->addChild(probe, INT_MAX);

    press(80, 60);
    frame();
    ASSERT_EQ(button->getState(), static_cast<CCControlState>(CCControlStateHighlighted));
    // These compare pointers: the highlighted state must use the very same nodes, not copies that
    // look alike.
    EXPECT_EQ(button->getBackgroundSprite(), normalBackground);
    EXPECT_EQ(button->getTitleLabel(), normalLabel);
    EXPECT_TRUE(normalLabel->isVisible());
    EXPECT_STREQ(button->getCurrentTitle()->getCString(), "OK");
    EXPECT_TRUE(sameColour(button->getCurrentTitleColor(), ccColor3B{0, 255, 0}));
    ASSERT_EQ(probe->pixels.size(), 1u);
    EXPECT_TRUE(pixelNear(probe->pixels[0], GLPixel{255, 0, 0, 255}));

    // With its own background the highlighted state shows that one.
    CCScale9Sprite* blue = background({0, 0, 255, 255});
    // The button is still held down, so the new entry has to show at once and not only at the next
    // change of state.
    button->setBackgroundSpriteForState(blue, CCControlStateHighlighted);
    // The probe's reading is still the red of the last frame. Drawing again replaces it.
    frame();
    EXPECT_EQ(button->getBackgroundSprite(), blue);
    EXPECT_FALSE(normalBackground->isVisible());
    EXPECT_TRUE(pixelNear(probe->pixels[0], GLPixel{0, 0, 255, 255}));
    release(80, 60);
}

TEST_F(ControlButtonTest, SettersGivenNothingClearTheStatesEntry)
{
    CCControlButton* button = addButton();
    CCNode* normalLabel = button->getTitleLabelForState(CCControlStateNormal);
    const CCControlState highlighted = CCControlStateHighlighted;
    const std::string font = bitmapFont();

    // Each setter stores an entry of the highlighted state; the clearing call (nothing, or an
    // input that does not load) takes it away again, so the normal state's entry stands in.
    using Call = std::function<void(CCControlButton*)>;
    using Entry = std::function<CCObject*(CCControlButton*)>;
    // The getters fall back too: with no highlighted entry they return the normal state's object,
    // which is how the loop below tells set from cleared.
    const Entry label = [=](CCControlButton* b) { return b->getTitleLabelForState(highlighted); };
    const Entry backgroundEntry = [=](CCControlButton* b) { return b->getBackgroundSpriteForState(highlighted); };
    const Entry title = [=](CCControlButton* b) { return b->getTitleForState(highlighted); };
    struct Case
    {
        const char* name;
        Call set;
        Call clear;
        Entry entry;
    };
    // Each row gives a name for the trace, the setter, the call that clears it and the getter to
    // watch. The lambdas capture by value, so each one that uses the font path holds its own copy
    // of the string.
    const Case cases[] = {
        {"label, cleared with nothing",
         [=](CCControlButton* b) { b->setTitleLabelForState(CCLabelTTF::create("Go", "DejaVu Sans", 20), highlighted); },
         [=](CCControlButton* b) { b->setTitleLabelForState(nullptr, highlighted); }, label},
        {"bitmap font, cleared by a font that does not load",
         [=](CCControlButton* b) { b->setTitleBMFontForState(font.c_str(), highlighted); },
         [=](CCControlButton* b) { b->setTitleBMFontForState("no such font.fnt", highlighted); }, label},
        {"bitmap font, cleared by no font",
         [=](CCControlButton* b) { b->setTitleBMFontForState(font.c_str(), highlighted); },
         [=](CCControlButton* b) { b->setTitleBMFontForState(nullptr, highlighted); }, label},
        {"background, cleared with nothing",
         [=](CCControlButton* b) { b->setBackgroundSpriteForState(background({0, 0, 255, 255}), highlighted); },
         [=](CCControlButton* b) { b->setBackgroundSpriteForState(nullptr, highlighted); }, backgroundEntry},
        {"background, cleared by a frame the cache lacks",
         [=](CCControlButton* b) { b->setBackgroundSpriteForState(background({0, 0, 255, 255}), highlighted); },
         [=](CCControlButton* b) {
             // The cache answers an unknown name with null, so the setter is handed no frame.
             b->setBackgroundSpriteFrameForState(
                 CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("no such frame"), highlighted);
         },
         backgroundEntry},
        {"title, cleared with nothing",
         [=](CCControlButton* b) { b->setTitleForState(CCString::create("Go"), highlighted); },
         [=](CCControlButton* b) { b->setTitleForState(nullptr, highlighted); }, title},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Nothing is stored for the highlighted state at this point, so this is the normal entry.
        // Each case must leave it so for the next one.
        CCObject* normal = c.entry(button);
        ASSERT_NE(normal, nullptr);
        // Labels and backgrounds are children of the button, so an equal count at the end shows
        // that the cleared one was taken out and not merely hidden.
        const unsigned int children = button->getChildren()->count();
        c.set(button);
        // Without this check a setter that did nothing would pass, since the entry would equal the
        // normal one throughout.
        EXPECT_NE(c.entry(button), normal);
        c.clear(button);
        EXPECT_EQ(c.entry(button), normal);
        EXPECT_EQ(button->getChildren()->count(), children);
    }
    EXPECT_STREQ(button->getTitleForState(highlighted)->getCString(), "OK");
    EXPECT_EQ(button->getTitleLabelForState(highlighted), normalLabel);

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

TEST_F(ControlButtonTest, ABitmapFontTitleShowsThatFontsGlyphsInItsState)
{
    CCControlButton* button = addButton(background({255, 0, 0, 255}));
    // Keeps the glyphs at their plain size, so that the offsets of 5, 10 and 15 used below hit
    // their centres.
    button->setZoomOnTouchDown(false);
    CCNode* normalLabel = button->getTitleLabel();
    const CCControlState highlighted = CCControlStateHighlighted;
    const std::string font = bitmapFont();

    button->setTitleBMFontForState(font.c_str(), highlighted);
    EXPECT_STREQ(button->getTitleBMFontForState(highlighted), font.c_str());
    // The normal state's label uses a system font, so it has no bitmap font name to give.
    EXPECT_STREQ(button->getTitleBMFontForState(CCControlStateNormal), "");
    // The button is not pressed yet, so storing a highlighted entry must not change the label on
    // show.
    EXPECT_EQ(button->getTitleLabel(), normalLabel);

    press(80, 60);
    auto* label = dynamic_cast<CCLabelBMFont*>(button->getTitleLabel());
    ASSERT_NE(label, nullptr);
    EXPECT_STREQ(label->getString(), "OK");
    EXPECT_FALSE(normalLabel->isVisible());
    // The middle of each glyph cell, in window pixels.
    const CCRect box = label->boundingBox();
    // The label's box is in the button's coordinates, while the probe samples the window, so its
    // corner is converted first.
    const CCPoint origin = button->convertToWorldSpace(box.origin);
    const int y = static_cast<int>(origin.y) + 10;
    // Each cell is 10 wide and 20 high. From the label's left edge "O" covers 0 to 10 and "K" 10
    // to 20, which puts their centres at 5 and 15, both 10 up.
    PixelProbe* probe = PixelProbe::create({{static_cast<int>(origin.x) + 5, y}, {static_cast<int>(origin.x) + 15, y}});
    scene->addChild(probe, INT_MAX);
    frame();
    // Fatal on purpose: the lines below index both readings.
    ASSERT_EQ(probe->pixels.size(), 2u);
    EXPECT_TRUE(pixelNear(probe->pixels[0], GLPixel{0, 255, 0, 255}));
    EXPECT_TRUE(pixelNear(probe->pixels[1], GLPixel{0, 0, 255, 255}));

    // Released, the normal state's system-font title is back in its place.
    release(80, 60);
    frame();
    EXPECT_EQ(button->getTitleLabel(), normalLabel);
    EXPECT_TRUE(normalLabel->isVisible());
    // The bitmap label is hidden but stays stored as the highlighted state's entry, ready for the
    // next press.
    EXPECT_FALSE(label->isVisible());
    // The exact colour here depends on how the system font draws its text, so the check only rules
    // out the green glyph.
    EXPECT_FALSE(pixelNear(probe->pixels[0], GLPixel{0, 255, 0, 255}));
}

}  // namespace
