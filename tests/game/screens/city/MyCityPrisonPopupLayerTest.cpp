/*
 * Tests the prison popup, its table rows and the options popup a row opens. Each test fills an
 * array of captured players, opens the prison with it and reads labels and positions from the
 * table's cells. Releasing and executing run the whole way: tap the row, tap the action, check the
 * request, answer or refuse it, then check the row count, the toast and the reward popup. Capture
 * times are set relative to the current time, so the countdown depends on how far a test moves the
 * clock.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/city/PrisonerParam.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/ui/MILabelAtlas.h"
#include "framework/ui/MILabelTTF.h"
#include "game/screens/PiecePlace.h"
#include "game/screens/hero/HeroScreenTestSupport.h"
#include "scene/extensions/CCTableViewCell.h"
#include "screens/city/war/MyCityPrisonPopupLayer.h"
#include "screens/city/war/PrisonerOptionPopupLayer.h"
#include "screens/city/war/PrisonerTableView.h"
#include "screens/common/HeroFaceSprite.h"
#include "screens/common/ScreenNames.h"
#include "screens/other/RewardPopupLayer.h"
#include "screens/social/PlayerSprite.h"

namespace {

// Owns the list of prisoners that the popup is opened with; tests fill it before calling
// openPrison.
class MyCityPrisonPopupLayerTest : public HeroScreenTest
{
protected:
    void SetUp() override
    {
        HeroScreenTest::SetUp();
        // After a fatal failure in the base the list stays null, which is why TearDown checks it
        // before releasing.
        if (HasFatalFailure()) return;
        setBuildingLevel(5, 1);
        // Built with new and init, which leaves the fixture holding its own reference until
        // TearDown. An autoreleased array could go away while the frames run.
        prisoners = new CCArray();
        prisoners->init();
    }
    void TearDown() override
    {
        if (prisoners != nullptr) prisoners->release();
        HeroScreenTest::TearDown();
    }

    // A held hero of another player, captured the milliseconds ago.
    Player* addPrisoner(int64_t id, const char* name, int64_t capturedAgo)
    {
        // The references from both create calls are given up once the hero belongs to the player
        // and the player is in the array. The returned pointer is therefore good only as long as
        // the array, or someone else, holds the player.
        Player* prisoner = Player::create();
        prisoner->setPlayerId(id);
        prisoner->setName(CCString::create(name));
        Hero* held = Hero::create();
        // The server sends each hero with its portrait, one of the data's.
        held->setId(static_cast<int32_t>(id % 13));
        held->setLevel(6);
        held->setCaptured(true);
        held->setCaptureTime(currentTimeMillis() - capturedAgo);
        prisoner->setHero(held);
        held->release();
        prisoners->addObject(prisoner);
        prisoner->release();
        return prisoner;
    }

    MyCityPrisonPopupLayer* openPrison()
    {
        return open<MyCityPrisonPopupLayer>(ScreenNames::kMyCityPrisonPopupLayer, 0, prisoners);
    }

    static std::string statusOf(MyCityPrisonPopupLayer* prison, unsigned int row)
    {
        // A missing row or label reads as an empty string, so a comparison with the expected text
        // fails instead of crashing.
        CCTableViewCell* cell = prison->getTable()->cellAtIndex(row);
        auto* status = cell != nullptr ? dynamic_cast<MILabelTTF*>(cell->getChildByTag(PrisonerTableView::kStatusTag)) : nullptr;
        return status != nullptr ? status->getString() : "";
    }

    // Opens the options of the row's prisoner and taps the action; the request it sent.
    LoopbackServer::Frame act(MyCityPrisonPopupLayer* prison, unsigned int row, const char* action)
    {
        // Each missing piece is reported and ends the helper with an empty frame, so the caller's
        // payload check fails too.
        CCTableViewCell* cell = prison->getTable()->cellAtIndex(row);
        EXPECT_NE(cell, nullptr);
        if (cell == nullptr) return {};
        tapOn(cell);
        settle();
        auto* options = shown<PrisonerOptionPopupLayer>();
        EXPECT_NE(options, nullptr);
        if (options == nullptr) return {};
        // Counted only after the options are open, so requests made while opening them are not
        // taken for the action's own.
        const size_t before = server.frames().size();
        tapButton(options, action);
        return frameAfter(before);
    }

    CCArray* prisoners = nullptr;
};

TEST_F(MyCityPrisonPopupLayerTest, StatusReadsTheCountdownOrWaitingForExecution)
{
    const int64_t window = PrisonerParam::sharedPrisonerParam()->getExecuteTimeBase();
    // Sigrid was captured one minute less than the waiting time ago and has 60 s left. Olaf has
    // waited exactly the full time, so the boundary itself already counts as waiting for
    // execution.
    addPrisoner(71, "Sigrid", window - 60000);
    addPrisoner(72, "Olaf", window);
    MyCityPrisonPopupLayer* prison = openPrison();
    ASSERT_NE(prison, nullptr);
    snapshot("prison");
    // A whole second on: the countdown is written by the second's tick, at the clock read below.
    tick(1.0);
    const int64_t left = static_cast<Player*>(prisoners->objectAtIndex(0))->getHero()->getExecutionRemainingTime();
    ASSERT_GT(left, 0);
    EXPECT_EQ(statusOf(prison, 0), safeFormat("%s:%s", text("execute_time_remain").c_str(),
                                              formatNumberText(left, 0, 0, 0).c_str()));
    EXPECT_EQ(statusOf(prison, 1), text("wait_for_execute"));
    // One second has already passed with the tick above, so 60 more carry Sigrid beyond her last
    // minute.
    advance(60);
    prison->updateBySecond();
    EXPECT_EQ(statusOf(prison, 0), text("wait_for_execute"));
    // The capacity in the count line is the player's effect 47, so it is read from the player and
    // not written out as a number.
    const long long capacity = static_cast<long long>(Player::sharedPlayer()->getEffectValue(47, 1));
    EXPECT_TRUE(showsText(prison, safeFormat("%s:%d/%lld %s:%s", text("prisoner_count").c_str(), 2, capacity,
                                             text("execution_duration_reduction").c_str(), "24:00:00")))
        << testing::PrintToString(textsBelow(prison->getCountLabel()));
}

TEST_F(MyCityPrisonPopupLayerTest, ARowsNamePlateAndStatusTakeThePlatesWidth)
{
    addPrisoner(71, "Sigrid", 60000);
    MyCityPrisonPopupLayer* prison = openPrison();
    ASSERT_NE(prison, nullptr);
    CCTableViewCell* cell = prison->getTable()->cellAtIndex(0);
    ASSERT_NE(cell, nullptr);
    // Both widths are fractions of the row. The name plate starts halfway along the first image,
    // at x0 + a / 2, and the status starts 0.03 past that image's end; each is as wide as the
    // second image.
    const float a = imageWidthRatio("bg_text_9.png", 0.38f, cell);
    const float b = imageWidthRatio("bg_text_1.png", 0.304f, cell);
    const float x0 = imageWidthRatio("frame_face.png", 0.76f, cell) + 0.05f;
    const CCSize size = cell->getContentSize();
    // The box of the node in fractions of the row: centre x, width.
    const auto across = [&](CCNode* node) {
        const CCRect box = node->boundingBox();
        return std::make_pair((box.getMinX() + box.getMaxX()) / 2 / size.width, box.size.width / size.width);
    };
    // The plate is recognised by its texture, since a sprite does not tell which image file it was
    // made from. A texture missing from the cache leaves the plate null and the check after the
    // loop fails.
    CCTexture2D* plateArt = CCTextureCache::sharedTextureCache()->textureForKey("bg_text_1.png");
    CCSprite* plate = nullptr;
    for (CCSprite* sprite : nodesOf<CCSprite>(cell)) {
        if (plateArt != nullptr && sprite->getTexture() == plateArt) plate = sprite;
    }
    ASSERT_NE(plate, nullptr);
    EXPECT_NEAR(across(plate).first, x0 + a / 2 + b / 2, 0.003f);
    EXPECT_NEAR(across(plate).second, b, 0.003f);
    CCNode* status = cell->getChildByTag(PrisonerTableView::kStatusTag);
    ASSERT_NE(status, nullptr);
    EXPECT_NEAR(across(status).first, x0 + a + 0.03f + b / 2, 0.003f);
    EXPECT_NEAR(across(status).second, b, 0.003f);
}

TEST_F(MyCityPrisonPopupLayerTest, ReleaseOrExecuteThatEndsTheCaptivityTakesThePrisonerOff)
{
    // The removed flag follows the meaning of the reply, not its success: error 20019 says the
    // prisoner no longer exists, so the row goes as it does after a success, while 20013 says the
    // time has not come and the row stays.
    const struct
    {
        const char* action;
        int32_t code;
        int32_t error;
        bool removed;
        std::string toast;
    } cases[] = {
        {"release", 40701, 0, true, ""},
        {"release", 40701, 20019, true, text("prisoner_not_exist")},
        {"execute", 40702, 0, true, ""},
        {"execute", 40702, 20019, true, text("prisoner_not_exist")},
        {"execute", 40702, 20013, false, text("prisoner_execute_time_not_reach")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.action << " " << c.error);
        // Every case begins with one fresh prisoner, no toast and an empty log, because the prison
        // is opened anew in the same scene.
        prisoners->removeAllObjects();
        addPrisoner(71, "Sigrid", 0);
        director->getRunningScene()->removeChildByTag(ToastSprite::kTag, true);
        log.clear();
        MyCityPrisonPopupLayer* prison = openPrison();
        ASSERT_NE(prison, nullptr);
        LoopbackServer::Frame request = act(prison, 0, c.action);
        // The request is the action's code followed by the prisoner's 64-bit player id.
        EXPECT_EQ(request.payload, Wire().i32(c.code).i64(71).bytes());
        if (c.error == 0) {
            // One reward, 1500 of resource 800001, and no notices.
            answer(request, Wire().i32(1).i32(1).i32(800001).i64(1500).i32(0));
        } else {
            fail(request, c.error);
        }
        settle();
        EXPECT_EQ(prison->getTable()->getData()->count(), c.removed ? 0u : 1u);
        // The count follows at once: nothing else refreshes the prison after these replies.
        EXPECT_EQ(std::string(prison->getCountLabel()->getString()).rfind(text("prisoner_count") + (c.removed ? ":0/" : ":1/"), 0),
                  0u)
            << prison->getCountLabel()->getString();
        // The options close exactly when the prisoner is gone; after a refusal that came too early
        // they stay open.
        EXPECT_EQ(shown<PrisonerOptionPopupLayer>() == nullptr, c.removed);
        if (!c.toast.empty()) {
            EXPECT_EQ(toastText(), c.toast);
        }
        // The rewards come in the options' place, not over them nor on their own.
        auto* reward = shown<RewardPopupLayer>();
        EXPECT_EQ(reward != nullptr, c.error == 0);
        if (reward != nullptr) {
            EXPECT_EQ(reward->getShownCount(), 1);
            EXPECT_TRUE(showsText(reward, text("get_reward")));
            EXPECT_TRUE(showsText(reward, "x 1.5K"));
        }
        EXPECT_TRUE(std::none_of(log.begin(), log.end(),
                                 [](const std::string& line) { return line.rfind("reward popup", 0) == 0; }));
        // Closed from the top down so that the next case starts without popups. At least one of
        // the first two is null in every case, as the rewards come only after the options are
        // gone.
        closePopup(reward);
        closePopup(shown<PrisonerOptionPopupLayer>());
        closePopup(prison);
    }
}

TEST_F(MyCityPrisonPopupLayerTest, TheOptionsShowTheCapturedPlayersCardWholeInItsPlace)
{
    addPrisoner(71, "Sigrid", 0);
    MyCityPrisonPopupLayer* prison = openPrison();
    ASSERT_NE(prison, nullptr);
    tapOn(prison->getTable()->cellAtIndex(0));
    settle();
    auto* options = shown<PrisonerOptionPopupLayer>();
    ASSERT_NE(options, nullptr);
    std::vector<PlayerSprite*> cards = nodesOf<PlayerSprite>(options);
    // Exactly one card is expected, as the checks below read the first one.
    ASSERT_EQ(cards.size(), 1u);
    // Not shrunk to three quarters of its place, nor laid out at a default size.
    expectPieceInPlace(cards[0], options,
                       CCRect(0.5f, 0.614f, 0.8f * 0.6f * options->getAspectScale(), 0.18f));
    EXPECT_EQ(cards[0]->getTouchPriority(), options->getTouchPriority());
    EXPECT_STREQ(cards[0]->getNameLabel()->getString(), "Sigrid");
    // The face is sized from the card's own height, 0.76 of it, so this also shows that the card
    // was laid out at its final size. The tolerance is half a unit.
    EXPECT_NEAR(cards[0]->getFace()->boundingBox().size.height, 0.76f * cards[0]->getContentSize().height,
                0.5f);
}

TEST_F(MyCityPrisonPopupLayerTest, VipTagAndNumberFollowTheNameOnlyForAVipLevel)
{
    // 600 gold charged reaches VIP 2 in the data; 0 reaches none.
    const struct
    {
        const char* name;
        int32_t goldCharged;
        bool vip;
    } cases[] = {{"Bo", 0, false}, {"Bo", 600, true}, {"Sigurdardottir", 600, true}};
    // The same short name without and with a VIP level shows that the level alone decides
    // visibility. The long name shows that the tag moves with the name's width.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " " << c.goldCharged);
        prisoners->removeAllObjects();
        addPrisoner(71, c.name, 60000)->setGoldCharged(c.goldCharged);
        MyCityPrisonPopupLayer* prison = openPrison();
        ASSERT_NE(prison, nullptr);
        CCTableViewCell* cell = prison->getTable()->cellAtIndex(0);
        ASSERT_NE(cell, nullptr);
        CCNode* name = cell->getChildByTag(PrisonerTableView::kNameTag);
        CCNode* tag = cell->getChildByTag(PrisonerTableView::kVipTag);
        auto* number = dynamic_cast<MILabelAtlas*>(cell->getChildByTag(PrisonerTableView::kVipNumberTag));
        ASSERT_NE(name, nullptr);
        ASSERT_NE(tag, nullptr);
        ASSERT_NE(number, nullptr);
        EXPECT_EQ(tag->isVisible(), c.vip);
        EXPECT_EQ(number->isVisible(), c.vip);
        if (c.vip) {
            EXPECT_EQ(number->getNumber(), 2);
            // The parts form a chain: the tag starts where the name ends, and the number starts
            // where the tag ends.
            EXPECT_NEAR(tag->boundingBox().getMinX(), name->boundingBox().getMaxX(), 1.0f);
            EXPECT_NEAR(number->boundingBox().getMinX(), tag->boundingBox().getMaxX(), 1.0f);
        }
        // The prison is closed before the next round, which empties the array and opens a new one.
        prison->onCloseButton();
        settle();
    }
}

}  // namespace
