/*
 * Checks the popup that shows a player the rewards just received. Rewards are decoded from wire
 * records, handed over as an array and shown on the current main layer; the tests then look
 * through the popup's nodes for texts, icons and sizes and close it by tapping where OK sits. The
 * popup also reports a result tag to the screen below, which a logging screen makes visible.
 * Frames run between steps and drain the autorelease pool, so arrays used across several popups
 * must be retained.
 */
#include <gtest/gtest.h>

#include "framework/ui/BrennmarPopupLayer.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/RewardSprite.h"
#include "game/screens/common/ThemeInPlace.h"
#include "game/screens/hero/LeafScreenTestSupport.h"
#include "model/rewards/Reward.h"
#include "screens/GameScreens.h"
#include "screens/main/GameHooks.h"
#include "screens/other/RewardPopupLayer.h"

namespace {

// A screen that logs the message-box answers it receives.
class AnsweringScreen : public BrennmarMainLayer
{
public:
    explicit AnsweringScreen(StageLog& log) : m_log(log) {}
    bool handleMessageResult(int buttonTag, int messageTag, CCObject* userData) override
    {
        // Gives for example "answer 1001 4711", with " data" added when user data comes along, so
        // an exact match on the log also proves that there was none. The base class still handles
        // the answer.
        m_log.push_back("answer " + std::to_string(buttonTag) + " " + std::to_string(messageTag) +
                        (userData == nullptr ? "" : " data"));
        return BrennmarMainLayer::handleMessageResult(buttonTag, messageTag, userData);
    }

private:
    // A reference to the fixture's log, not a copy: the test clears and reads the same log, which
    // must outlive this screen.
    StageLog& m_log;
};

class RewardPopupLayerTest : public LeafScreenTest
{
protected:
    void SetUp() override
    {
        LeafScreenTest::SetUp();
        registerGameScreens();
        putThemeInPlace(data->bundle.home.file("data/brennmar/"));
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp, while the base fixture is still standing.
        unregisterGameScreens();
        LeafScreenTest::TearDown();
    }

    // Rewards decoded from their wire records: resources (type 1) and items (type 2).
    static CCArray* rewards(const std::vector<std::tuple<int32_t, int32_t, int64_t>>& records)
    {
        CCArray* list = CCArray::create();
        for (const auto& [type, id, amount] : records) {
            Wire wire;
            wire.i32(type).i32(id);
            // The width of the amount depends on the type: {1, 800001, 1500} is written as two
            // 32-bit numbers and a 64-bit one, {2, 1, 3} as three 32-bit numbers. A wrong width
            // would misplace what the decoder reads.
            if (type == 1) {
                wire.i64(amount);
            } else {
                wire.i32(static_cast<int32_t>(amount));
            }
            MISocketBuffer* buffer = wire.buffer();
            Reward* reward = Reward::createFromBuffer(buffer);
            buffer->release();
            EXPECT_NE(reward, nullptr);
            if (reward == nullptr) continue;
            list->addObject(reward);
            // The array retains what is added, so dropping the creator's reference leaves the
            // array as the owner.
            reward->release();
        }
        return list;
    }

    RewardPopupLayer* shown(RewardPopupLayer* popup)
    {
        MIMainLayer::getCurrentMainLayer()->showPopup(popup);
        settle();
        return popup;
    }

    // The button sits at (0.5, 0.2855) of the screen.
    void pressOk()
    {
        // The tap goes to a place on the screen, not to a button object, so the popup must have
        // settled before this is called.
        tapAt(0.5f, 0.2855f);
        settle();
    }
};

TEST_F(RewardPopupLayerTest, ListsEachRewardWithNameIconAndAmountAndPlaysItsSound)
{
    ScreenSeams::showRewardPopup(rewards({{1, 800001, 1500}, {2, 1, 3}}));
    settle();
    auto* popup = popupOf<RewardPopupLayer>();
    ASSERT_NE(popup, nullptr);
    snapshot("reward-popup");
    EXPECT_TRUE(shows(popup, getString("get_reward")));
    // The amount 1500 is shortened to "1.5K", while 3 is written out in full.
    EXPECT_TRUE(shows(popup, "x 1.5K"));
    EXPECT_TRUE(shows(popup, "x 3"));
    EXPECT_TRUE(shows(popup, getString("item_name_1")));
    EXPECT_TRUE(shows(popup, getString("ok")));
    EXPECT_EQ(nodesOf<RewardSprite>(popup).size(), 2u);
    // The exact match means one sound for the whole popup, although two rewards are listed.
    EXPECT_EQ(effects, (StageLog{"gain_reward.mp3"}));
    EXPECT_FLOAT_EQ(popup->getPanelWidth(), 0.52f * BrennmarPopupLayer::getAspectScale());

    pressOk();
    EXPECT_EQ(popupOf<RewardPopupLayer>(), nullptr);
}

TEST_F(RewardPopupLayerTest, ManyRewardsWidenThePanelAndColumnsKeepTheirWidth)
{
    RewardPopupLayer* popup = shown(RewardPopupLayer::create(
        "Loot", -1, rewards({{1, 800001, 1}, {1, 800002, 2}, {1, 800003, 3}, {2, 1, 5}})));
    snapshot("reward-popup-wide");
    EXPECT_EQ(popup->getShownCount(), 4);
    // Two rewards fit the base width of 0.52 times the aspect scale, as the test above shows; four
    // must push the panel beyond it.
    EXPECT_GT(popup->getPanelWidth(), 0.52f * BrennmarPopupLayer::getAspectScale());
    std::vector<RewardSprite*> icons = nodesOf<RewardSprite>(popup);
    ASSERT_EQ(icons.size(), 4u);
    const float k = icons[0]->getContentSize().width;
    for (size_t i = 1; i < icons.size(); ++i) {
        EXPECT_FLOAT_EQ(icons[i]->getContentSize().width, k);
        // Neighbours stand 1.51 icon widths apart, so icons 40 wide are 60.4 from middle to
        // middle. The check relies on the icons being found from left to right.
        EXPECT_NEAR(icons[i]->getPositionX() - icons[i - 1]->getPositionX(), 1.51f * k, 0.01f);
    }
}

TEST_F(RewardPopupLayerTest, TheTitleIsOneLineAsWideAsItsText)
{
    const std::string title = "Rewards of the northern marches and the isles";
    RewardPopupLayer* popup = shown(RewardPopupLayer::create(title.c_str(), -1, rewards({{1, 800001, 1}})));
    MILabelTTF* label = nullptr;
    for (MILabelTTF* found : nodesOf<MILabelTTF>(popup))
        if (found->getString() == title) label = found;
    ASSERT_NE(label, nullptr);
    // Wider than the panel it heads: no box of the panel's width wraps it.
    EXPECT_GT(label->getContentSize().width, popup->getPanelWidth() * popup->getContentSize().width);
}

TEST_F(RewardPopupLayerTest, EmptyNullAndLongListsShowEveryReward)
{
    // Kept by the test: the frames between the cases drain the autorelease pool.
    auto* longList = new CCArray();
    longList->init();
    auto* empty = new CCArray();
    empty->init();
    CCArray* one = rewards({{2, 1, 1}});
    // The same reward is added five times and retained each time, so it outlives the autoreleased
    // array it came from. Duplicates must not be merged: five entries show five icons.
    for (int i = 0; i < 5; ++i) longList->addObject(one->objectAtIndex(0));
    struct Case
    {
        CCArray* list;
        int shown;
    };
    // A null list and an empty one both give a popup with title and button but no rewards, and it
    // must still close by OK.
    for (const Case& c : {Case{nullptr, 0}, Case{empty, 0}, Case{longList, 5}}) {
        RewardPopupLayer* popup = shown(RewardPopupLayer::create("Loot", -1, c.list));
        EXPECT_EQ(popup->getShownCount(), c.shown);
        EXPECT_EQ(nodesOf<RewardSprite>(popup).size(), static_cast<size_t>(c.shown));
        EXPECT_TRUE(shows(popup, "Loot"));
        EXPECT_TRUE(shows(popup, getString("ok")));
        pressOk();
        EXPECT_EQ(popupOf<RewardPopupLayer>(), nullptr);
    }
    longList->release();
    empty->release();
}

TEST_F(RewardPopupLayerTest, AnItemTheDataLacksShowsNoNameAndNoIcon)
{
    RewardPopupLayer* popup = shown(RewardPopupLayer::create("Loot", -1, rewards({{2, 4242, 2}})));
    EXPECT_TRUE(shows(popup, "x 2"));
    // The unknown item keeps its place and its amount; what is absent is the item background
    // inside its sprite.
    ASSERT_EQ(nodesOf<RewardSprite>(popup).size(), 1u);
    EXPECT_EQ(spritesWith(popup, "bg_item_1.png").size(), 0u);
}

TEST_F(RewardPopupLayerTest, ResultTagIsReportedOnceBeforeClosing)
{
    // Replaces the fixture's screen, so the popups below are shown on a main layer that writes its
    // answers to the log.
    screen = enterScreen(new AnsweringScreen(log));

    for (int tag : {-1, 4711}) {
        log.clear();
        shown(RewardPopupLayer::create("Loot", tag, nullptr));
        pressOk();
        // The tag -1 means that no result is reported. For 4711 the whole log is compared, so a
        // second report would fail the test.
        if (tag == -1) {
            EXPECT_TRUE(log.empty());
        } else {
            EXPECT_EQ(log, (StageLog{"answer 1001 4711"}));
        }
        EXPECT_EQ(popupOf<RewardPopupLayer>(), nullptr);
    }
}

}  // namespace
