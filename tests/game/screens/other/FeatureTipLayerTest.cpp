/*
 * Tests the feature tips laid over a screen: the order of the texts, the pointer, when a tap goes
 * through to the screen, and when the tips leave. A button over the whole screen writes to the log
 * for each tap that gets past the tips, so an empty log proves that a tap was swallowed. Groups
 * come from the sample data or from XML a test puts in its place, and those already seen are
 * stored with the current account. That account has to be set before any tip is shown.
 */
#include <gtest/gtest.h>

#include "data/city/BuildingData.h"
#include "data/features/FeatureUnlockCache.h"
#include "framework/ui/BrennmarPopupLayer.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIMenuItemImage.h"
#include "game/screens/hero/LeafScreenTestSupport.h"
#include "model/account/Account.h"
#include "model/account/AccountCache.h"
#include "screens/GameScreens.h"
#include "screens/common/ScreenTags.h"
#include "screens/other/FeatureTipLayer.h"

namespace {

// Logs the taps that reach the screen under the tips.
class TapTarget : public CCObject
{
public:
    // Keeps a reference, so the log must outlive this object; here it is the fixture's own.
    explicit TapTarget(StageLog& log) : m_log(log) {}
    void onTapped(CCObject*) { m_log.push_back("screen tapped"); }

private:
    StageLog& m_log;
};

class FeatureTipLayerTest : public LeafScreenTest
{
protected:
    void SetUp() override
    {
        // The base set-up has to run first, since the screen used below comes from it.
        LeafScreenTest::SetUp();
        registerGameScreens();
        account = Account::create();
        account->setId(1);
        AccountCache::sharedAccountCache()->getAccounts()->addObject(account);
        // The current account is where shown groups are marked, so each test starts with one that
        // has seen nothing.
        AccountCache::sharedAccountCache()->setCurrentAccount(account);
        // A button over the whole screen, under any tip.
        MIMenuItemImage* item = MIMenuItemImage::create("bg_empty.png", "bg_empty.png", CCRect(0.5f, 0.5f, 1, 1),
                                                        screen, &target, menu_selector(TapTarget::onTapped));
        addMenuWithItems(screen, 0, item, nullptr);
    }
    void TearDown() override
    {
        // Undone before the base tear-down, so that no current account is left for the next test.
        AccountCache::sharedAccountCache()->setCurrentAccount(nullptr);
        unregisterGameScreens();
        LeafScreenTest::TearDown();
    }

    // The groups are pasted into the file as they are, so they must be well-formed elements. The
    // assertion at the end leaves only this helper: a test would go on after a failed load.
    void useTips(const std::string& groups)
    {
        data->bundle.download("feature_unlock.xml",
                              "<feature_unlock share_stronghold_level=\"6\" rate_stronghold_level=\"5\" "
                              "bind_account_stronghold_level=\"4\">" +
                                  groups + "</feature_unlock>");
        FeatureUnlockCache* cache = FeatureUnlockCache::sharedFeatureUnlockCache();
        // Unloaded first, so that the load reads the new file and no sample groups remain.
        cache->unload();
        ASSERT_EQ(cache->load(), 1);
    }

    // Looked up afresh on every call and null once the tips are gone, so each check sees the
    // present state.
    FeatureTipLayer* tips() { return dynamic_cast<FeatureTipLayer*>(screen->getChildByTag(FeatureTipLayer::kTag)); }
    std::string tipText() { return tips() != nullptr ? tips()->getTextLabel()->getString() : ""; }

    static void setLevel(int32_t id, int32_t level)
    {
        auto* building = new BuildingData();
        MISocketBuffer* buffer = Wire().i32(id).i32(level).buffer();
        building->readFromBuffer(buffer);
        buffer->release();
        // The player is left with exactly one building, the given one, whatever was there before.
        Player::sharedPlayer()->getBuildings()->removeAllObjects();
        Player::sharedPlayer()->getBuildings()->addObject(building);
        building->release();
    }

    // Bound to the inherited log, which exists by then because base members are constructed first.
    TapTarget target{log};
    Account* account = nullptr;
};

TEST_F(FeatureTipLayerTest, GroupForAScreenShowsItsTipsInOrderOneTapEachAndOnlyOnce)
{
    // Group 1 of the sample data belongs to the city: two tips, the second pointing at (0.5, 0.7).
    screen->setTag(ScreenTag::kCity);
    // The tag must be set before this call, as it is what picks the group.
    screen->showLayerFeatureTip();
    ASSERT_NE(tips(), nullptr);
    // Marked as shown as soon as the first tip appears, not after the last one.
    EXPECT_TRUE(account->isTipShown(1));
    snapshot("feature-tip-first");
    EXPECT_EQ(tipText(), "Welcome to your city. Tap a building to see what it does.");
    EXPECT_TRUE(tips()->getPointer() == nullptr || !tips()->getPointer()->isVisible());

    // Too early: nothing happens and the screen below hears nothing.
    tapAt(0.5f, 0.5f);
    // A tap right after opening is swallowed but does not advance.
    EXPECT_EQ(tips()->getTipIndex(), 0);
    EXPECT_TRUE(log.empty());

    // Half a second is enough for taps to count.
    tick(0.5);
    tapAt(0.5f, 0.5f);
    ASSERT_NE(tips(), nullptr);
    EXPECT_EQ(tipText(), "Upgrade the stronghold to unlock more buildings.");
    ASSERT_NE(tips()->getPointer(), nullptr);
    EXPECT_TRUE(tips()->getPointer()->isVisible());
    // The glow sits at the tip's fractions of the screen size, 0.5 of the width and 0.7 of the
    // height, to within half a unit.
    EXPECT_NEAR(tips()->getGlow()->getPositionX(), 0.5f * kWidth, 0.5f);
    EXPECT_NEAR(tips()->getGlow()->getPositionY(), 0.7f * kHeight, 0.5f);
    EXPECT_TRUE(log.empty());
    snapshot("feature-tip-pointer");

    tapAt(0.5f, 0.5f);
    ASSERT_NE(tips(), nullptr);
    EXPECT_EQ(tipText(), "Farms, mines and markets make nothing until you assign them workers.");
    EXPECT_TRUE(tips()->getPointer() == nullptr || !tips()->getPointer()->isVisible());
    EXPECT_TRUE(log.empty());

    // The last tap ends the tips and reaches the screen.
    tapAt(0.5f, 0.5f);
    // A frame passes before the layer is looked up, so that its removal is done.
    tick();
    EXPECT_EQ(tips(), nullptr);
    // Four taps were made and only the last is logged, and only once.
    EXPECT_EQ(log, (StageLog{"screen tapped"}));

    // Stored with the account: read back from the file, and never shown again.
    ASSERT_EQ(AccountCache::sharedAccountCache()->load(), 1);
    Account* saved = AccountCache::sharedAccountCache()->getAccount(1);
    ASSERT_NE(saved, nullptr);
    EXPECT_TRUE(saved->isTipShown(1));
    // Made current so that the next call goes by the marks read from the file, not those set in
    // memory.
    AccountCache::sharedAccountCache()->setCurrentAccount(saved);
    screen->showLayerFeatureTip();
    EXPECT_EQ(tips(), nullptr);
}

TEST_F(FeatureTipLayerTest, SameTargetKeepsThePointerMovingAndNoPointerHidesIt)
{
    // Two tips share one pointer target and the third has none. The percent signs in its text must
    // come out unchanged, so the text may not be used as a format string.
    useTips(
        "<feature_tip_group id=\"7\" layer_id=\"9\" requirement_type=\"first_time\" param=\"0\" sub_param=\"0\">"
        "<feature_tip text=\"One\" pos_x=\"0.2\" pos_y=\"0.6\"><feature_pointer pos_x=\"0.7\" pos_y=\"0.3\"/></feature_tip>"
        "<feature_tip text=\"Two\" pos_x=\"0.2\" pos_y=\"0.6\"><feature_pointer pos_x=\"0.7\" pos_y=\"0.3\"/></feature_tip>"
        "<feature_tip text=\"Three 50%s %n\" pos_x=\"0.2\" pos_y=\"0.6\"/></feature_tip_group>");
    ScreenSeams::showFeatureTip(7);
    ASSERT_NE(tips(), nullptr);
    CCSprite* pointer = tips()->getPointer();
    ASSERT_NE(pointer, nullptr);
    // Together 0.6 seconds: long enough for taps to count and for the pointer to be under way.
    tick(0.3);
    tick(0.3);
    const CCPoint moving = pointer->getPosition();
    tapAt(0.5f, 0.5f);
    EXPECT_EQ(tipText(), "Two");
    // Not put back to its start: the same animation goes on.
    EXPECT_TRUE(pointer->getPosition().equals(moving));

    // No time passes between these taps, so the opening wait applies to the first tip and not to
    // each one.
    tapAt(0.5f, 0.5f);
    EXPECT_EQ(tipText(), "Three 50%s %n");
    EXPECT_FALSE(pointer->isVisible());
    EXPECT_FALSE(tips()->getGlow()->isVisible());
    // (-1, -1) stands for no target, a point that no fraction of the screen can be.
    EXPECT_TRUE(tips()->getPointerTarget().equals(CCPoint(-1, -1)));
    tapAt(0.5f, 0.5f);
    tick();
    EXPECT_EQ(tips(), nullptr);
}

TEST_F(FeatureTipLayerTest, EmptyOrUnknownGroupsLogAndShowNothing)
{
    useTips("<feature_tip_group id=\"8\" layer_id=\"10\" requirement_type=\"first_time\" param=\"0\" "
            "sub_param=\"0\"></feature_tip_group>");
    // Group 8 exists but has no tips, and 12345 does not exist; both must give null and a log line
    // naming the id.
    for (int32_t id : {8, 12345}) {
        CapturedLog captured;
        EXPECT_EQ(FeatureTipLayer::create(id), nullptr);
        const std::string logged = captured.take();
        EXPECT_NE(logged.find(std::to_string(id)), std::string::npos) << logged;
        EXPECT_EQ(tips(), nullptr);
    }
    // The screen still takes taps.
    tapAt(0.5f, 0.5f);
    EXPECT_EQ(log, (StageLog{"screen tapped"}));
}

TEST_F(FeatureTipLayerTest, TipsLeaveWhenTheirConditionNoLongerHolds)
{
    // A first-time group always holds: a refresh keeps it.
    ScreenSeams::showFeatureTip(1);
    ASSERT_NE(tips(), nullptr);
    screen->updateByData();
    ASSERT_NE(tips(), nullptr);
    // Taken away by hand, so that the next lookup can only find the tips of group 9.
    tips()->removeFromParentAndCleanup(true);

    // A building group wants the stronghold at level 3 of a loaded player.
    useTips("<feature_tip_group id=\"9\" layer_id=\"6900000\" requirement_type=\"building\" param=\"0\" "
            "sub_param=\"3\"><feature_tip text=\"Level three\" pos_x=\"0.5\" pos_y=\"0.5\"/></feature_tip_group>");
    // Level 4 where the group names 3. The tip is still put up by the direct call, and it is the
    // refresh that takes it down.
    setLevel(0, 4);
    ScreenSeams::showFeatureTip(9);
    ASSERT_NE(tips(), nullptr);
    screen->updateByData();
    tick();
    EXPECT_EQ(tips(), nullptr);
    // With the tips gone, the tap must reach the button under them.
    tapAt(0.5f, 0.5f);
    EXPECT_EQ(log, (StageLog{"screen tapped"}));
}

TEST_F(FeatureTipLayerTest, PopupShowsTheTipOfItsTagAboveItself)
{
    auto* popup = new BrennmarPopupLayer();
    // The sample's group 2 shows on the first sight of whatever carries the world map's tag.
    popup->setTag(6400000);
    // The reference from new is handed to the pool, so the screen has to hold the popup once it is
    // shown.
    popup->autorelease();
    screen->showPopup(popup);
    settle();
    ASSERT_NE(tips(), nullptr);
    EXPECT_EQ(tips()->getGroupId(), 2);
    EXPECT_GT(tips()->getZOrder(), popup->getZOrder());
    // In cocos2d-x a lower priority number gets the touch first, so the tip must be below the
    // popup in priority as well as above it in drawing order.
    EXPECT_LT(tips()->getTouchPriority(), popup->getTouchPriority());
}

}  // namespace
