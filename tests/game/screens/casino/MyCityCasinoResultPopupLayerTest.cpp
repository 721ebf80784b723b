#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/screens/casino/CasinoTestSupport.h"
#include "screens/casino/PokerSprite.h"
#include "support/ThemedFileUtils.h"

namespace {

using casino::card;
using casino::itemCount;

class MyCityCasinoResultPopupLayerTest : public CasinoScreenTest
{
protected:
    // A round at the table played to its end with the dealer's result of the status.
    MyCityCasinoResultPopupLayer* playToTheEnd(int32_t status)
    {
        table = sitDown(0, casino::game(50, 0, card(0, 10), {card(1, 9), card(2, 8)}, 1, 7));
        if (table == nullptr) return nullptr;
        runUntilStill();
        tapOn(buttonOf(table, "blackjack_stand"));
        Wire result = Wire().i32(status).add(casino::cards({card(0, 10), card(3, 7)}));
        if (status == 1) result.i32(0);
        facade->effects.clear();
        answer(nextFrame(), result);
        runUntilStill();
        return popup<MyCityCasinoResultPopupLayer>();
    }

    void runUntilStill()
    {
        for (int i = 0; i < 300 && table != nullptr && table->getLastDealtCard() != nullptr; ++i)
            tick(1.0 / 30);
        runFor(0.1);
    }

    MyCityCasinoPopupLayer* table = nullptr;
};

TEST_F(MyCityCasinoResultPopupLayerTest, EachStatusShowsItsPictureAndPlaysItsSound)
{
    const struct
    {
        int32_t status;
        const char* picture;
        std::vector<std::string> effects;
    } cases[] = {
        {1, "tag_victory.png", {"card_flip.mp3", "cheer_up.mp3"}},
        {3, "tag_defeat.png", {"card_flip.mp3", "whew.mp3"}},
        {2, "tag_draw.png", {"card_flip.mp3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        MyCityCasinoResultPopupLayer* result = playToTheEnd(c.status);
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->getTag(), 4000000);
        EXPECT_NE(spriteOf(result, c.picture), nullptr);
        EXPECT_EQ(facade->effects, c.effects);
        // Only a victory names the reward: the round's seven chips.
        const std::vector<std::string> texts = textsBelow(result);
        EXPECT_EQ(std::count(texts.begin(), texts.end(), "Casino Chip x 7"), c.status == 1 ? 1 : 0);
        if (c.status == 1) writeScreenSnapshot("casino_result");
        // Back: the table gives way to the choice, the result popup closes. The choice is left on
        // the screen until it has settled, so that it is seen in place and not on its way out.
        tapOn(buttonOf(result, "back"));
        untilLookedOver();
        EXPECT_EQ(popup<MyCityCasinoResultPopupLayer>(), nullptr);
        EXPECT_EQ(popup<MyCityCasinoPopupLayer>(), nullptr);
        MyCityCasinoSelectMultiPopupLayer* choice = popup<MyCityCasinoSelectMultiPopupLayer>();
        ASSERT_NE(choice, nullptr);
        choice->onCloseButton();
        untilLookedOver();
        EXPECT_EQ(popup<MyCityCasinoSelectMultiPopupLayer>(), nullptr);
    }
}

TEST_F(MyCityCasinoResultPopupLayerTest, ContinueDealsTheNextRoundAtTheSameTable)
{
    MyCityCasinoResultPopupLayer* result = playToTheEnd(3);
    ASSERT_NE(result, nullptr);
    tapOn(buttonOf(result, "continue"));
    LoopbackServer::Frame resume = nextFrame();
    EXPECT_EQ(resume.payload, expectedRequest(40054));

    // Not enough chips for the next stake: the popup stays under the way to the shop.
    refuse(resume, 20013, itemCount(casino::kChip, 0));
    EXPECT_EQ(popup<MyCityCasinoResultPopupLayer>(), result);
    EXPECT_FALSE(boxTexts(BrennmarMainLayer::kOpenShopTag).empty());
    removeMessageBoxes(screen);

    tapOn(buttonOf(result, "continue"));
    log.clear();
    answer(nextFrame(), Wire()
                            .i32(1)
                            .add(casino::game(51, 0, card(1, 2), {card(0, 3), card(0, 4)}, 2))
                            .add(itemCount(casino::kChip, 40)));
    EXPECT_EQ(popup<MyCityCasinoResultPopupLayer>(), nullptr);
    EXPECT_GE(logged("refresh"), 1u);
    EXPECT_EQ(popup<MyCityCasinoPopupLayer>(), table);
    EXPECT_STREQ(table->getWinCountLabel()->getString(), "2");
    runUntilStill();
    EXPECT_EQ(table->getDealerSprites()->count(), 2u);
    EXPECT_EQ(static_cast<PokerSprite*>(table->getDealerSprites()->objectAtIndex(0))->getPoker()->getNumber(),
              2);
    EXPECT_STREQ(table->getPlayerValueLabel()->getString(), "07");
    EXPECT_EQ(Player::sharedPlayer()->getItemCount(casino::kChip), 40);

    // The next request names the new round.
    tapOn(buttonOf(table, "blackjack_stand"));
    EXPECT_EQ(nextFrame().payload, expectedRequest(40053, Wire().i64(51)));
}

TEST_F(MyCityCasinoResultPopupLayerTest, ContinueWithoutANewRoundLeadsToTheChoiceOfTheNextTable)
{
    MyCityCasinoResultPopupLayer* result = playToTheEnd(1);
    ASSERT_NE(result, nullptr);
    tapOn(buttonOf(result, "continue"));
    answer(nextFrame(), Wire().i32(0).add(itemCount(casino::kChip, 9)));
    EXPECT_EQ(popup<MyCityCasinoResultPopupLayer>(), nullptr);
    untilLookedOver();
    EXPECT_EQ(popup<MyCityCasinoPopupLayer>(), nullptr);
    MyCityCasinoSelectMultiPopupLayer* choice = popup<MyCityCasinoSelectMultiPopupLayer>();
    ASSERT_NE(choice, nullptr);

    tapOn(tableItem(choice, 1));
    EXPECT_EQ(nextFrame().payload, expectedRequest(40051, Wire().i32(1)));
}

TEST_F(MyCityCasinoResultPopupLayerTest, ADefeatBesideAVictoryTagThatDidNotLoadTakesTheVictoryTagsHeight)
{
    // A bundle without the victory tag: the defeat tag cannot be scaled by it, and stands at the
    // victory tag's own height.
    const ThemedFileUtils::Lacking lacking({"tag_victory.png"});
    MyCityCasinoResultPopupLayer* result = playToTheEnd(3);
    ASSERT_NE(result, nullptr);
    CCSprite* defeat = spriteOf(result, "tag_defeat.png");
    ASSERT_NE(defeat, nullptr);
    EXPECT_NEAR(defeat->boundingBox().size.height, 0.3f * result->getContentSize().height, 0.5f);
}

}  // namespace
