/*
 * Drives menus of image buttons with simulated presses, moves and releases, and checks which
 * listener is called, what is drawn and which sounds the facade is asked to play. The fixture puts
 * three buttons in one menu, and tests add further menus where priority, sound or lifetime
 * matters. A touch passes from the view to the menu, which selects an item and then fires it on
 * release, drops it after too long a move, or hands it to the long-press handler once a countdown
 * driven by ticks runs out. Listeners and the facade's effect list keep their records between
 * touches, so loops clear what they count.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/MIUtils.h"
#include "framework/ui/MIMenu.h"
#include "framework/ui/MIMenuItemImage.h"
#include "framework/ui/MISprite.h"
#include "game/framework/ui/MenuTestSupport.h"

namespace {

using fixtures::Rgba;

// Blue is the normal picture and green the pressed one, so a pixel shows whether a button is
// selected.
constexpr Rgba kBlue{0, 0, 255, 255};
constexpr Rgba kGreen{0, 255, 0, 255};

// Three 120 x 40 buttons in a row across the middle of the stage, in one menu at priority 0.
class MIMenuTest : public MenuStageTest
{
protected:
    void SetUp() override
    {
        MenuStageTest::SetUp();
        // A failed ASSERT in the base only leaves the base's own SetUp, so without this check the
        // lines below would go on with a stage that may not exist.
        if (HasFatalFailure()) return;
        loadImage("button.png", 60, 20, kBlue);
        loadImage("button_down.png", 60, 20, kGreen);
        // Rectangles are fractions of the 480 x 320 stage: centre first, then size. For i = 0, 1,
        // 2 the centres are at x 120, 240 and 360, and 0.25 by 0.125 gives 120 x 40 points.
        for (int i = 0; i < 3; ++i) {
            items[i] =
                MIMenuItemImage::create("button.png", "button_down.png",
                                        CCRect(0.25f + 0.25f * static_cast<float>(i), 0.5f, 0.25f, 0.125f),
                                        mainLayer, &listener, menu_selector(MenuListener::tapped));
        }
        menu = addMenuWithItems(mainLayer, 0, items[0], items[1], items[2], nullptr);
        ASSERT_NE(menu, nullptr);
        tick();
    }

    // Presses the first button, moves by the view offset, releases there.
    void dragFirst(float dx, float dy)
    {
        const CCPoint start = centreOf(items[0]);
        press(start.x, start.y);
        moveTo(start.x + dx, start.y + dy);
        release(start.x + dx, start.y + dy);
    }

    // Borrowed pointers: the menu holds the items and the main layer holds the menu, so they
    // dangle once the menu is removed.
    MIMenuItemImage* items[3] = {};
    MIMenu* menu = nullptr;
};

TEST_F(MIMenuTest, AddsTheMenuAtTheParentsOriginAndTheItemsFillTheirRectangles)
{
    EXPECT_EQ(menu->getParent(), mainLayer);
    // The engine's own menu starts at the centre of the window. At the origin instead, the items'
    // positions mean the same in the menu as in the parent.
    EXPECT_TRUE(menu->getPosition().equals(CCPointZero));
    EXPECT_EQ(menu->getTouchPriority(), 0);
    EXPECT_EQ(menu->getClickSound(), nullptr);
    EXPECT_FALSE(menu->isLongTouchEnabled());
    EXPECT_TRUE(menu->isTouchMoved()) << "no touch yet";

    // Placed in the parent's frame of reference, added to the menu only.
    EXPECT_EQ(items[1]->getParent(), menu);
    EXPECT_FLOAT_EQ(items[1]->getPositionX(), 240);
    EXPECT_FLOAT_EQ(items[1]->getPositionY(), 160);
    const CCRect box = items[1]->boundingBox();
    EXPECT_FLOAT_EQ(box.size.width, 120);
    EXPECT_FLOAT_EQ(box.size.height, 40);
    CCNode* normal = items[1]->getNormalImage();
    ASSERT_NE(normal, nullptr);
    EXPECT_TRUE(normal->getAnchorPoint().equals(CCPoint(0.5f, 0.5f)));

    // Drawn: the normal image fills the button, the selected one shows while it is pressed.
    tick();
    // Two points inside opposite corners of the middle button, which spans x 180 to 300 and y 140
    // to 180; (240, 185) lies just above it and stays black.
    EXPECT_EQ(gl->readPixel(182, 142), (GLPixel{0, 0, 255, 255}));
    EXPECT_EQ(gl->readPixel(298, 178), (GLPixel{0, 0, 255, 255}));
    EXPECT_EQ(gl->readPixel(240, 185), (GLPixel{0, 0, 0, 255}));
    const CCPoint centre = centreOf(items[1]);
    press(centre.x, centre.y);
    tick();
    EXPECT_EQ(gl->readPixel(240, 160), (GLPixel{0, 255, 0, 255}));
    release(centre.x, centre.y);
    tick();
    EXPECT_EQ(gl->readPixel(240, 160), (GLPixel{0, 0, 255, 255}));
    ASSERT_EQ(listener.taps.size(), 1u);
    EXPECT_EQ(listener.taps[0], items[1]);
}

// The distance is the sum of the moves along both axes, signs dropped, not the straight line. A
// move of (6, 4) ends only about 7.2 points away but counts as 10 and is dropped, while (6, 3)
// counts as 9 and still fires.
TEST_F(MIMenuTest, APressThatMovesMoreThanNinePointsDoesNotFire)
{
    struct Case
    {
        float dx;
        float dy;
        bool fires;
    };
    const Case cases[] = {
        {0, 0, true},
        {6, 3, true},
        {6, 4, false},
        {-6, -3, true},
        {-3, 7, false},
        {0, -10, false},
        // Whole points: 6.9 + 3.9 counts as 6 + 3.
        {6.9f, 3.9f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << " + " << c.dy);
        listener.taps.clear();
        dragFirst(c.dx, c.dy);
        EXPECT_EQ(listener.taps.size(), c.fires ? 1u : 0u);
        // The flag outlives the touch: releasing does not reset it, so it still tells how the last
        // press ended.
        EXPECT_EQ(menu->isTouchMoved(), !c.fires);
        EXPECT_EQ(menu->getState(), kCCMenuStateWaiting);
        EXPECT_FALSE(items[0]->isSelected());
    }
}

// The nine points are the scene's: in a window that shows the scene at twice its size a finger
// travels twice as many of the window's points.
TEST_F(MIMenuTest, TheNinePointsAreTheScenesInAScaledWindow)
{
    CCEGLViewProtocol* view = director->getOpenGLView();
    // Twice the frame with the same design size gives a scale of 2. The move (6, 3) is then 12 + 6
    // = 18 window points, which would be dropped if the limit were measured in the window.
    view->setFrameSize(2 * kWidth, 2 * kHeight);
    view->setDesignResolutionSize(kWidth, kHeight, kResolutionShowAll);
    const CCPoint start = centreOf(items[0]);
    struct Case
    {
        float dx;
        float dy;
        bool fires;
    };
    const Case cases[] = {{6, 3, true}, {6, 4, false}, {0, 9, true}, {0, 10, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << " + " << c.dy);
        listener.taps.clear();
        // The view takes window points, so both the start and the offset are doubled.
        press(2 * start.x, 2 * start.y);
        moveTo(2 * (start.x + c.dx), 2 * (start.y + c.dy));
        release(2 * (start.x + c.dx), 2 * (start.y + c.dy));
        EXPECT_EQ(listener.taps.size(), c.fires ? 1u : 0u);
    }
}

TEST_F(MIMenuTest, ADroppedPressStaysDroppedWhenTheFingerComesBack)
{
    const CCPoint start = centreOf(items[0]);
    press(start.x, start.y);
    // Twenty points is past the limit, which deselects the item at once, before any release.
    // Coming back to one point from the start must not select it again.
    moveTo(start.x + 20, start.y);
    EXPECT_FALSE(items[0]->isSelected());
    moveTo(start.x + 1, start.y);
    EXPECT_FALSE(items[0]->isSelected());
    release(start.x + 1, start.y);
    EXPECT_TRUE(listener.taps.empty());

    // The next touch starts afresh.
    tapAt(start);
    EXPECT_EQ(listener.taps.size(), 1u);
}

TEST_F(MIMenuTest, TheTouchRectLimitsWhereTheMenuTakesTouches)
{
    // A rectangle with no width or no height sets no limit at all. Otherwise the touch point
    // decides, not how much of a button is covered: the 20 x 20 rectangle around (360, 160) covers
    // a small part of the last button, yet a tap at its centre fires.
    struct Case
    {
        const char* name;
        CCRect rect;
        bool fires[3];
    };
    // Buttons span x 60-180, 180-300 and 300-420, y 140-180 (world points).
    const Case cases[] = {
        {"none", CCRectZero, {true, true, true}},
        {"zero width", CCRect(0, 0, 0, 320), {true, true, true}},
        {"zero height", CCRect(0, 0, 480, 0), {true, true, true}},
        {"over the first two", CCRect(0, 0, 300, 320), {true, true, false}},
        {"around the last one", CCRect(350, 150, 20, 20), {false, false, true}},
        {"beside every button", CCRect(0, 0, 50, 50), {false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rectangle stays until the next one replaces it, so every case sets its own, the
        // empty ones included.
        menu->setTouchRect(c.rect);
        for (int i = 0; i < 3; ++i) {
            listener.taps.clear();
            tapAt(centreOf(items[i]));
            EXPECT_EQ(listener.taps.size(), c.fires[i] ? 1u : 0u) << "button " << i;
        }
    }
}

TEST_F(MIMenuTest, TheMenuWithTheLowerPriorityNumberTakesTheTouch)
{
    MenuListener front;
    // Same rectangle as the first button but with a listener of its own, so the record that grows
    // tells which menu took the touch.
    MIMenuItemImage* cover =
        MIMenuItemImage::create("button.png", nullptr, CCRect(0.25f, 0.5f, 0.25f, 0.125f), mainLayer, &front,
                                menu_selector(MenuListener::tapped));
    MIMenu* over = addMenuWithItems(mainLayer, -1, cover, nullptr);
    tick();
    EXPECT_EQ(over->getTouchPriority(), -1);
    tapAt(centreOf(items[0]));
    EXPECT_EQ(front.taps.size(), 1u);
    EXPECT_TRUE(listener.taps.empty());
    // What it does not hit passes to the menu behind.
    tapAt(centreOf(items[1]));
    EXPECT_EQ(listener.taps.size(), 1u);
}

TEST_F(MIMenuTest, AHoldOfOverASecondRunsTheLongActionOnceAndNothingOnRelease)
{
    MenuListener plainListener;
    // A plain engine image item: it cannot report a long press.
    auto* plain = new CCMenuItemImage();
    // It has only a normal picture and its own listener, which keeps its taps apart from those of
    // the fixture's buttons.
    plain->initWithNormalSprite(MISprite::create("button.png", CCRect(0.5f, 0.5f, 1, 1), mainLayer, 0),
                                nullptr, nullptr, &plainListener, menu_selector(MenuListener::tapped));
    plain->autorelease();
    plain->setPosition(CCPoint(240, 60));
    menu->addChild(plain);
    // The handler belongs to the item and the switch to the menu; a long press reaches the
    // listener only with both set.
    items[0]->setLongTouchHandler(&listener, static_cast<SEL_CallFuncO>(&MenuListener::longPressed));
    EXPECT_EQ(items[0]->getLongTouchTarget(), &listener);
    menu->setLongTouchEnabled(true);
    tick();

    struct Case
    {
        const char* name;
        CCMenuItem* item;
        MenuListener* target;
        bool longAction;
    };
    const Case cases[] = {
        {"long-touch item", items[0], &listener, true},
        {"plain item", plain, &plainListener, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.target->taps.clear();
        c.target->longPresses.clear();
        const CCPoint at = centreOf(c.item);
        testing::internal::CaptureStdout();
        press(at.x, at.y);
        // The press itself starts the countdown, which ticks then run down; -1 means that none is
        // running.
        EXPECT_EQ(menu->getLongTouchCountdown(), MIMenu::kLongTouchTicks);
        // Sixteen frames of 0.05 s make 0.8 s, and the eight below bring it to 1.2 s. The long
        // press has to fall between the two, so the test does not depend on the exact frame.
        for (int i = 0; i < 16; ++i) tick(0.05);
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(out.find("long touch"), std::string::npos) << "not yet at 0.8 s";
        EXPECT_TRUE(c.item->isSelected());

        testing::internal::CaptureStdout();
        for (int i = 0; i < 8; ++i) tick(0.05);
        out = testing::internal::GetCapturedStdout();
        // The line is logged for both items, as the menu notices the hold whether or not the item
        // has an action for it.
        EXPECT_NE(out.find("Engine: long touch"), std::string::npos) << out;
        EXPECT_FALSE(c.item->isSelected());
        EXPECT_EQ(menu->getLongTouchCountdown(), -1);
        // The plain item gets no long action, but the hold still uses up its press: the release
        // further down taps neither item.
        ASSERT_EQ(c.target->longPresses.size(), c.longAction ? 1u : 0u);
        if (c.longAction) {
            EXPECT_EQ(c.target->longPresses[0], c.item);
        }

        // A small wobble after the long press does not bring the tap back.
        moveTo(at.x + 1, at.y + 1);
        // Another 1.5 s with the finger down is longer than a whole countdown, so one that started
        // again would show up as a second long press.
        for (int i = 0; i < 30; ++i) tick(0.05);
        release(at.x + 1, at.y + 1);
        EXPECT_TRUE(c.target->taps.empty());
        EXPECT_EQ(c.target->longPresses.size(), c.longAction ? 1u : 0u);
        EXPECT_EQ(menu->getState(), kCCMenuStateWaiting);
    }
    EXPECT_TRUE(facade->effects.empty());

    // A short press still taps.
    tapAt(centreOf(items[0]));
    EXPECT_EQ(listener.taps.size(), 1u);
    // Still one from the loop: the short tap added no long press.
    EXPECT_TRUE(listener.longPresses.size() == 1u);
}

TEST_F(MIMenuTest, WithoutLongTouchAHeldPressFiresOnRelease)
{
    items[0]->setLongTouchHandler(&listener, static_cast<SEL_CallFuncO>(&MenuListener::longPressed));
    // Switching it on and off again must leave the menu as if it had never been on, even though
    // the item has a handler.
    menu->setLongTouchEnabled(true);
    menu->setLongTouchEnabled(false);
    const CCPoint at = centreOf(items[0]);
    press(at.x, at.y);
    EXPECT_EQ(menu->getLongTouchCountdown(), -1);
    // Two seconds, well past the time of a long press.
    for (int i = 0; i < 40; ++i) tick(0.05);
    release(at.x, at.y);
    EXPECT_TRUE(listener.longPresses.empty());
    EXPECT_EQ(listener.taps.size(), 1u);
}

TEST_F(MIMenuTest, ACancelledTouchFiresNothing)
{
    items[0]->setLongTouchHandler(&listener, static_cast<SEL_CallFuncO>(&MenuListener::longPressed));
    menu->setLongTouchEnabled(true);
    const CCPoint at = centreOf(items[0]);
    press(at.x, at.y);
    cancel(at.x, at.y);
    EXPECT_FALSE(items[0]->isSelected());
    EXPECT_EQ(menu->getLongTouchCountdown(), -1);
    // Waits 1.5 s, so that a countdown left running by the cancel would have fired by now.
    for (int i = 0; i < 30; ++i) tick(0.05);
    EXPECT_TRUE(listener.taps.empty());
    EXPECT_TRUE(listener.longPresses.empty());
    EXPECT_EQ(menu->getState(), kCCMenuStateWaiting);
}

TEST_F(MIMenuTest, TheClickSoundIsCopiedFromTheDefaultWhenTheMenuIsMade)
{
    MIMenu::defaultClickSound = "common_item_click.mp3";
    MIMenuItemImage* later =
        MIMenuItemImage::create("button.png", nullptr, CCRect(0.5f, 0.2f, 0.25f, 0.125f), mainLayer,
                                &listener, menu_selector(MenuListener::tapped));
    MIMenu* afterwards = addMenuWithItems(mainLayer, 0, later, nullptr);
    ASSERT_NE(afterwards->getClickSound(), nullptr);
    EXPECT_STREQ(afterwards->getClickSound()->getCString(), "common_item_click.mp3");
    // The menu above already has its own copy, so this changes only menus made later.
    MIMenu::defaultClickSound = "changed.mp3";
    tick();

    // The menu made before the default was set stays silent.
    tapAt(centreOf(items[0]));
    EXPECT_EQ(listener.taps.size(), 1u);
    EXPECT_TRUE(facade->effects.empty());

    tapAt(centreOf(later));
    tapAt(centreOf(later));
    // One tap on the silent button and two on the new one: the listener counts all three, the
    // facade only the last two.
    EXPECT_EQ(listener.taps.size(), 3u);
    EXPECT_EQ(facade->effects, (std::vector<std::string>{"common_item_click.mp3", "common_item_click.mp3"}));

    // No sound for a press that was dragged away or for a touch beside the items.
    const CCPoint at = centreOf(later);
    press(at.x, at.y);
    moveTo(at.x + 30, at.y);
    release(at.x + 30, at.y);
    tap(5, 5);
    EXPECT_EQ(facade->effects.size(), 2u);

    // A sound set on the menu replaces its copy; null silences it.
    CCString* tab = CCString::create("common_tab.mp3");
    afterwards->setClickSound(tab);
    // Setting the same string again must not lose it: a setter that released the old one before
    // retaining the new could free the very object it is about to keep.
    afterwards->setClickSound(tab);
    EXPECT_EQ(afterwards->getClickSound(), tab);
    tapAt(centreOf(later));
    EXPECT_EQ(facade->effects.back(), "common_tab.mp3");
    afterwards->setClickSound(nullptr);
    tapAt(centreOf(later));
    // Two default clicks and one tab sound. The last tap added nothing.
    EXPECT_EQ(facade->effects.size(), 3u);
}

TEST_F(MIMenuTest, AnActionThatRemovesTheMenuIsSafe)
{
    // Takes the whole menu off the stage from inside the item's own callback. The counter lives in
    // this object and not in the item, so it can still be raised after the removal.
    struct Remover : public CCObject
    {
        void removeMenu(CCObject* sender)
        {
            static_cast<CCNode*>(sender)->getParent()->removeFromParentAndCleanup(true);
            ++calls;
        }
        int calls = 0;
    } remover;
    MIMenu::defaultClickSound = "common_item_click.mp3";
    MIMenuItemImage* item = MIMenuItemImage::create("button.png", nullptr, CCRect(0.5f, 0.2f, 0.25f, 0.125f),
                                                    mainLayer, &remover, menu_selector(Remover::removeMenu));
    // No tap target or selector: only the long-press handler can raise the counter for this item.
    MIMenuItemImage* held = MIMenuItemImage::create("button.png", nullptr, CCRect(0.5f, 0.8f, 0.25f, 0.125f),
                                                    mainLayer, nullptr, nullptr);
    held->setLongTouchHandler(&remover, static_cast<SEL_CallFuncO>(&Remover::removeMenu));
    addMenuWithItems(mainLayer, -2, item, nullptr);
    // A menu for each item, because the first handler removes its menu with everything in it.
    MIMenu* longDoomed = addMenuWithItems(mainLayer, -2, held, nullptr);
    longDoomed->setLongTouchEnabled(true);
    tick();
    // Only the stage keeps them: removing them frees them while their handlers run.
    tapAt(centreOf(item));
    EXPECT_EQ(remover.calls, 1);
    const CCPoint at = centreOf(held);
    testing::internal::CaptureStdout();
    press(at.x, at.y);
    // These 1.5 s let the long press fire, so the release below arrives when the touched menu is
    // already gone. The count of 2 shows that it triggers nothing more.
    for (int i = 0; i < 30; ++i) tick(0.05);
    testing::internal::GetCapturedStdout();
    release(at.x, at.y);
    EXPECT_EQ(remover.calls, 2);
    tick();
}

TEST_F(MIMenuTest, ButtonsFromSpriteFramesTakeTheFramesSizeAndFillTheirRectangle)
{
    loadTwoFrameSheet("up", kBlue, "down", kGreen);

    MIMenuItemImage* item =
        MIMenuItemImage::createWithSpriteFrames("up", "down", CCRect(0.5f, 0.25f, 0.25f, 0.25f), mainLayer,
                                                &listener, menu_selector(MenuListener::tapped));
    // The content size stays that of the frame and only the scale fills the rectangle: 20 x 6 =
    // 120 and 10 x 8 = 80. Code that reads the content size therefore sees unscaled points.
    EXPECT_FLOAT_EQ(item->getContentSize().width, 20);
    EXPECT_FLOAT_EQ(item->getContentSize().height, 10);
    EXPECT_FLOAT_EQ(item->boundingBox().size.width, 120);
    EXPECT_FLOAT_EQ(item->boundingBox().size.height, 80);
    EXPECT_FLOAT_EQ(item->getPositionY(), 80);
    addMenuWithItems(mainLayer, 0, item, nullptr);
    tick();
    EXPECT_EQ(gl->readPixel(240, 80), (GLPixel{0, 0, 255, 255}));
    // The button spans x 180 to 300 and y 40 to 120. This point and (295, 115) below are near
    // opposite corners, so both pictures are seen to fill it.
    EXPECT_EQ(gl->readPixel(185, 45), (GLPixel{0, 0, 255, 255}));
    const CCPoint at = centreOf(item);
    press(at.x, at.y);
    tick();
    EXPECT_EQ(gl->readPixel(240, 80), (GLPixel{0, 255, 0, 255}));
    EXPECT_EQ(gl->readPixel(295, 115), (GLPixel{0, 255, 0, 255}));
    release(at.x, at.y);
    ASSERT_EQ(listener.taps.size(), 1u);
    EXPECT_EQ(listener.taps[0], item);
}

TEST_F(MIMenuTest, LongTouchSetBeforeTheMenuIsShownWorksOnceItIs)
{
    MIMenuItemImage* item =
        MIMenuItemImage::create("button.png", nullptr, CCRect(0.5f, 0.2f, 0.25f, 0.125f), mainLayer,
                                &listener, menu_selector(MenuListener::tapped));
    item->setLongTouchHandler(&listener, static_cast<SEL_CallFuncO>(&MenuListener::longPressed));
    // Creates the menu without a parent, so the switch is set while it is off the stage. The
    // position, which addMenuWithItems otherwise takes care of, has to be set by hand.
    MIMenu* early = MIMenu::createWithItems(-1, item, nullptr);
    early->setLongTouchEnabled(true);
    early->setPosition(CCPointZero);
    mainLayer->addChild(early);
    tick();

    const CCPoint at = centreOf(item);
    testing::internal::CaptureStdout();
    press(at.x, at.y);
    // 24 x 0.05 s = 1.2 s, enough for one long press. The release that follows must not add a tap.
    for (int i = 0; i < 24; ++i) tick(0.05);
    release(at.x, at.y);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(listener.longPresses.size(), 1u);
    EXPECT_TRUE(listener.taps.empty());
}

}  // namespace
