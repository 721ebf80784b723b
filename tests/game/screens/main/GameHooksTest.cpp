#include <gtest/gtest.h>

#include <string>

#include "data/BanWordCache.h"
#include "data/ItemCache.h"
#include "data/Shop.h"
#include "data/StringResCache.h"
#include "framework/ui/ChangeContentPopupLayer.h"
#include "framework/ui/CostSprite.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIMenuItemImage.h"
#include "framework/ui/MISprite.h"
#include "framework/ui/RewardSprite.h"
#include "framework/ui/ToastSprite.h"
#include "game/data/DataTestSupport.h"
#include "game/screens/ScreenTest.h"
#include "model/Player.h"
#include "model/RewardResource.h"
#include "screens/main/GameHooks.h"

namespace {

// The game's hooks installed over the sample texts, items, shop and ban words, with a current
// player.
class GameHooksTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        for (const char* file : {"stringsRes.xml", "items.xml", "shop.xml", "ban_words.xml"})
            folders.resources.write(file, SampleBundle::sampleFile(file));
        for (const char* image : {"tag_gold.png", "tag_plus.png", "tag_food.png", "bg_popup_2.png", "bg_button_7.png",
                                  "bg_text_8.png", "bg_empty.png", "button_close.png"})
            loadImage(image, 20, 20, kWhite);
        ASSERT_EQ(StringResCache::sharedStringResCache()->load(), 1);
        ASSERT_EQ(ItemCache::sharedItemCache()->load(), 1);
        ASSERT_EQ(Shop::sharedShop()->load(), 1);
        ASSERT_EQ(BanWordCache::sharedBanWordCache()->load(), 1);
        player = Player::create();
        Player::setSharedPlayer(player);
        player->release();
        installGameHooks();
    }
    void TearDown() override
    {
        removeGameHooks();
        Player::setSharedPlayer(nullptr);
        BanWordCache::purgeSharedBanWordCache();
        Shop::purgeSharedShop();
        ItemCache::purgeSharedItemCache();
        StringResCache::purgeSharedStringResCache();
        ScreenTest::TearDown();
    }

    bool usesImage(CCSprite* sprite, const char* image)
    {
        return sprite != nullptr && sprite->getTexture() == CCTextureCache::sharedTextureCache()->textureForKey(image);
    }

    Player* player = nullptr;
};

TEST_F(GameHooksTest, ACostLineShowsThePlayersAmountAndTurnsNormalWhenItIsReached)
{
    player->setGold(300);
    CostSprite* cost = CostSprite::create(CostSprite::kGold, 500, 0, 1, CCRect(0.5f, 0.5f, 0.5f, 0.1f), -2, mainLayer);
    ASSERT_NE(cost, nullptr);
    EXPECT_TRUE(usesImage(cost->getIcon(), "tag_gold.png"));
    EXPECT_STREQ(cost->getLabel()->getString(), "300/500");
    EXPECT_EQ(cost->getLabel()->getColor().g, CostSprite::kShortColor.g);
    EXPECT_TRUE(cost->getPlusItem()->isVisible());

    player->setGold(500);
    mainLayer->updateBySecond();
    EXPECT_STREQ(cost->getLabel()->getString(), "500/500");
    EXPECT_EQ(cost->getLabel()->getColor().g, CostSprite::kNormalColor.g);
    EXPECT_FALSE(cost->getPlusItem()->isVisible());

    // Gold is sold by the real-money group, whose popup is not built yet: nothing opens.
    CapturedLog log;
    cost->onPlusButton(nullptr);
    EXPECT_NE(log.take().find("not built yet: PurchasePopupLayer"), std::string::npos);
    // Without a current player the line shows nothing owned.
    Player::setSharedPlayer(nullptr);
    cost->updateByData();
    EXPECT_STREQ(cost->getLabel()->getString(), "0/500");
}

TEST_F(GameHooksTest, TheRenamePopupRefusesABannedWordOfTheSampleList)
{
    ChangeContentPopupLayer* popup =
        ChangeContentPopupLayer::create(-1, 0, "Rename", "Old Name", 16, false, ChangeContentPopupLayer::kNickname, player, 0);
    mainLayer->showPopup(popup);
    for (int i = 0; i < 30; ++i) tick();
    const std::string refusal = getString("input_contain_ban_word");
    struct Case
    {
        const char* text;
        bool refused;
    };
    const Case cases[] = {{"cheat", true}, {"big cheat", true}, {"外挂王", true}, {"cheater", false}, {"Honest Rider", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        popup->setInputText(c.text);
        CapturedLog log;
        popup->onOk();
        CCNode* toast = mainLayer->getParent()->getChildByTag(ToastSprite::kTag);
        EXPECT_EQ(toast != nullptr, c.refused);
        if (toast != nullptr) {
            MILabelTTF* label = onlyChildOf<MILabelTTF>(toast);
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->getString(), refusal);
            toast->removeFromParentAndCleanup(true);
        }
        // The request itself comes with the player messages; until then an accepted name goes nowhere.
        EXPECT_EQ(log.take().find("no request for kind") != std::string::npos, !c.refused);
    }
}

TEST_F(GameHooksTest, ARewardIsShownByItsKindAndRemovingTheHooksLeavesTheWidgetsEmpty)
{
    auto* food = new RewardResource();
    food->setPropertyId(800001);
    food->setResourceAmount(100);
    RewardSprite* sprite = RewardSprite::create(food, CCRect(0.5f, 0.5f, 0.1f, 0.1f), -2, mainLayer, nullptr, nullptr);
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(sprite->isVisible());
    EXPECT_TRUE(usesImage(sprite->getIcon(), "tag_food.png"));
    EXPECT_EQ(sprite->getFrame(), nullptr);
    // Something that is not a reward hides the widget.
    sprite->setReward(player);
    EXPECT_FALSE(sprite->isVisible());

    removeGameHooks();
    sprite->setReward(food);
    EXPECT_FALSE(sprite->isVisible());
    player->setGold(9);
    CostSprite* cost = CostSprite::create(CostSprite::kGold, 0, 0, 1, CCRect(0.5f, 0.5f, 0.5f, 0.1f), -2, mainLayer);
    EXPECT_STREQ(cost->getLabel()->getString(), "0");
    food->release();
}

}  // namespace
