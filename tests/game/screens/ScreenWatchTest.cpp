#include <gtest/gtest.h>

#include "game/framework/net/StageTestSupport.h"
#include "game/screens/ScreenWatch.h"

namespace {

class ScreenWatchTest : public StageTest
{
protected:
    // Frames of a fifth of a second until the watch hands a screen over, at most a few seconds' worth.
    static CCNode* nextHandedOver(ScreenWatch& watch)
    {
        for (int frame = 0; frame < 20; ++frame) {
            if (CCNode* shown = watch.afterFrame(0.2)) return shown;
        }
        return nullptr;
    }

    // A popup shown on the screen and gone again before the next frame, as a request's connecting
    // layer is when its reply comes quickly.
    void popupComesAndGoes()
    {
        auto* popup = new MIPopupLayer();
        popup->autorelease();
        mainLayer->showPopup(popup);
        popup->removeFromParentAndCleanup(true);
    }
};

TEST_F(ScreenWatchTest, AScreenIsHandedOverOncePerShowing)
{
    for (bool realClock : {false, true}) {
        ScreenWatch watch(realClock);
        EXPECT_EQ(mainLayer, nextHandedOver(watch)) << realClock;
        EXPECT_EQ(nullptr, nextHandedOver(watch)) << realClock;

        // A popup that stays is a screen of its own; the screen under it is shown anew once it goes.
        auto* popup = new MIPopupLayer();
        popup->autorelease();
        mainLayer->showPopup(popup);
        EXPECT_EQ(popup, nextHandedOver(watch)) << realClock;
        popup->removeFromParentAndCleanup(true);
        EXPECT_EQ(mainLayer, nextHandedOver(watch)) << realClock;
    }
}

TEST_F(ScreenWatchTest, OnARealClockAPopupThatCameAndWentBetweenTwoFramesShowsTheScreenAnew)
{
    ScreenWatch realClock(true);
    ScreenWatch manualClock;
    ASSERT_EQ(mainLayer, nextHandedOver(realClock));
    ASSERT_EQ(mainLayer, nextHandedOver(manualClock));

    popupComesAndGoes();
    EXPECT_EQ(mainLayer, nextHandedOver(realClock));
    EXPECT_EQ(nullptr, nextHandedOver(realClock));
    // A screen test's frames see every popup it shows.
    EXPECT_EQ(nullptr, nextHandedOver(manualClock));
}

TEST_F(ScreenWatchTest, APopupThatTakesTheAddressOfOneJustFreedIsANewShowing)
{
    ScreenWatch watch;
    ASSERT_EQ(mainLayer, nextHandedOver(watch));
    auto* first = new MIPopupLayer();
    mainLayer->showPopup(first);
    ASSERT_EQ(first, nextHandedOver(watch));
    // Freed and followed within a frame, as a request's connecting layer is by the popup its reply
    // opens: the allocator may well hand the new one the same place.
    first->removeFromParentAndCleanup(true);
    first->release();
    tick();
    auto* second = new MIPopupLayer();
    mainLayer->showPopup(second);
    second->release();
    EXPECT_EQ(second, nextHandedOver(watch));
    second->removeFromParentAndCleanup(true);
}

}  // namespace
