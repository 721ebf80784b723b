/*
 * Drives the special reward offer through its two ways to claim: after a watched advertisement,
 * which sends mode 1, and by buying, which sends mode 0. openOffer builds the rewards from the
 * bytes a reply would carry and shows the popup; the tests then use its buttons, check the request
 * that reached the loopback server, answer it and look at the toast, the player's gold and the
 * popup. The number of received frames has to be read before the action, since expectRequest
 * searches from that point on.
 */
#include <gtest/gtest.h>

#include "core/textures/CCTextureCache.h"
#include "framework/ui/ButtonLabelTTF.h"
#include "framework/ui/RewardSprite.h"
#include "game/screens/other/SettingsScreenTestSupport.h"
#include "model/rewards/Reward.h"
#include "protocol/account/ProtocolClaimSpecialOnlineReward.h"
#include "screens/common/ScreenNames.h"
#include "screens/common/ScreenTags.h"
#include "screens/main/BrennmarMainLayer.h"
#include "screens/main/ScreenSeams.h"
#include "screens/other/SpecialRewardPopupLayer.h"

namespace {

class SpecialRewardPopupLayerTest : public SettingsScreenTest
{
protected:
    SpecialRewardPopupLayer* openOffer(int count)
    {
        // goldRewards writes the count ahead of the records, so it is read off before the first
        // reward. The array keeps each reward, and the local reference is dropped.
        MISocketBuffer* buffer = goldRewards(count).buffer();
        CCArray* rewards = CCArray::create();
        buffer->readInt32();
        for (int i = 0; i < count; ++i) {
            Reward* reward = Reward::createFromBuffer(buffer);
            if (reward == nullptr) break;
            rewards->addObject(reward);
            reward->release();
        }
        buffer->release();
        MIPopupLayer* popup = ScreenSeams::createPopup(ScreenNames::kSpecialRewardPopupLayer, 50, rewards);
        if (popup == nullptr) return nullptr;
        screen->showPopup(popup);
        settle();
        return dynamic_cast<SpecialRewardPopupLayer*>(popup);
    }
};

TEST_F(SpecialRewardPopupLayerTest, TheAdvertisementSwitchDecidesWhatClickAdDoes)
{
    SpecialRewardPopupLayer* offer = openOffer(1);
    ASSERT_NE(offer, nullptr);
    snapshot("special-reward");
    // A single reward stands in the middle.
    EXPECT_FLOAT_EQ(SpecialRewardPopupLayer::rewardX(0, 1, 0.1f), 0.5f);
    // The outer two of three lie mirrored about 0.5, so their positions add up to 1.0.
    EXPECT_FLOAT_EQ(SpecialRewardPopupLayer::rewardX(0, 3, 0.1f) + SpecialRewardPopupLayer::rewardX(2, 3, 0.1f), 1.0f);

    // The sample platform offers no advertisements.
    press(offer->getAdButton());
    EXPECT_EQ(toastText(), text("ad_is_not_available"));
    EXPECT_TRUE(offer->getAdButton()->isVisible());
    EXPECT_FALSE(offer->getClaimButton()->isVisible());

    // A watched advertisement swaps the buttons; claim then sends mode 1.
    EXPECT_TRUE(offer->handleMessageResult(SpecialRewardPopupLayer::kAdWatchedButton, ScreenTag::kVideoAdWatched, nullptr));
    EXPECT_FALSE(offer->getAdButton()->isVisible());
    EXPECT_TRUE(offer->getClaimButton()->isVisible());
    const size_t before = server.frames().size();
    press(offer->getClaimButton());
    // The reply ends with resource 800000 and the amount 40, which the player's gold must read
    // below.
    answer(expectRequest(before, ProtocolClaimSpecialOnlineReward::kCode, Wire().i32(1)),
           Wire().i32(0).i32(800000).i32(40));
    settle();
    EXPECT_EQ(toastText(), text("claim_success"));
    EXPECT_EQ(topPopup<SpecialRewardPopupLayer>(), nullptr);
    EXPECT_EQ(player()->getGold(), 40);
}

TEST_F(SpecialRewardPopupLayerTest, ThePriceBoxReachesJustInsideTheBuyButton)
{
    SpecialRewardPopupLayer* offer = openOffer(1);
    ASSERT_NE(offer, nullptr);
    ButtonLabelTTF* buy = nullptr;
    for (ButtonLabelTTF* button : nodesOf<ButtonLabelTTF>(offer)) {
        if (button->getLabel() != nullptr && text("buy") == button->getLabel()->getString()) buy = button;
    }
    ASSERT_NE(buy, nullptr);
    // This looks up a texture that is already cached, so the popup has to be open first. With a
    // null plate no sprite matches, and the assertion on the box ends the test.
    CCTexture2D* plate = CCTextureCache::sharedTextureCache()->textureForKey("bg_text_23.png");
    CCSprite* box = nullptr;
    for (CCSprite* sprite : nodesOf<CCSprite>(offer)) {
        if (plate != nullptr && sprite->getTexture() == plate) box = sprite;
    }
    ASSERT_NE(box, nullptr);
    const float w = offer->getContentSize().width;
    // The overlap grows with the popup: at a width of 600 the box ends 6 units right of the
    // button's left edge, give or take 0.5.
    EXPECT_NEAR(box->boundingBox().getMaxX(), buy->boundingBox().getMinX() + 0.01f * w, 0.5f);
}

TEST_F(SpecialRewardPopupLayerTest, BuyingWithoutEnoughGoldPromptsAndKeepsTheOffer)
{
    SpecialRewardPopupLayer* offer = openOffer(3);
    ASSERT_NE(offer, nullptr);
    const size_t before = server.frames().size();
    offer->onBuyClicked(nullptr);
    // The refusal carries resource 800000 and the amount 7, and the player's gold must follow it
    // although nothing was bought.
    answerError(expectRequest(before, ProtocolClaimSpecialOnlineReward::kCode, Wire().i32(0)), 20013,
                Wire().i32(800000).i32(7));
    settle();
    EXPECT_EQ(player()->getGold(), 7);
    EXPECT_EQ(topPopup<SpecialRewardPopupLayer>(), offer);
    // The gold prompt: the box that offers the shop, or a toast where no shop sells it.
    EXPECT_FALSE(toastText().empty() && boxTexts(BrennmarMainLayer::kOpenShopTag).empty());

    // Counted afresh, so that the first purchase's request is not taken for this one.
    const size_t again = server.frames().size();
    offer->onBuyClicked(nullptr);
    answerError(expectRequest(again, ProtocolClaimSpecialOnlineReward::kCode, Wire().i32(0)), 20019);
    EXPECT_EQ(toastText(), text("already_claim"));
}

}  // namespace
