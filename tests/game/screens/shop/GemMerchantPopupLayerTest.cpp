/*
 * Each test fills the player with offers, a relation and a time of change, opens the gem merchant
 * popup on a screen served by a loopback server, and then reads its nodes or taps them. setState
 * has to come before open, because the popup draws what the player holds. open also gathers the
 * popup's cells into the fixture, where cell finds them by index. For traffic, a test notes
 * frameCount, acts, takes the next frame from that mark and answers or refuses it with
 * hand-written fields, whose order is the order in which the reply is read.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/CCArray.h"
#include "core/textures/CCTextureCache.h"
#include "data/items/GemShopItemData.h"
#include "data/items/Item.h"
#include "data/items/ItemCache.h"
#include "framework/MI.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIScale9Sprite.h"
#include "framework/ui/MISprite.h"
#include "game/screens/order/ServedScreenTest.h"
#include "protocol/gear/ProtocolGemShopPurchase.h"
#include "protocol/gear/ProtocolGemShopRefresh.h"
#include "screens/GameScreens.h"
#include "screens/common/TextOf.h"
#include "screens/shop/GemMerchantPopupLayer.h"
#include "screens/shop/GemShopItemSprite.h"
#include "support/ScreenSnapshot.h"
#include "support/ThemedFileUtils.h"

namespace {

// Currency ids as they stand in offers and replies; in a reply the id is followed by the amount
// left, so kGold then 5 means five gold left.
constexpr int32_t kGold = 800000;
constexpr int32_t kHonor = 800023;

// One offer with its fields in wire order, so that a row in braces reads like the bytes sent.
struct Offer
{
    int32_t id;
    // Travels as a 32-bit 1 or 0.
    bool sold;
    // Percent of the full price: 70 shows tag_sale_off_70.png, and 100 shows no tag.
    int32_t percent;
    int32_t currency;
    // The one 64-bit field; writing it with i32 would shift everything read after it.
    int64_t price;
    int32_t itemId;
};

// Writes the count and then six fields per offer. Both setState and the refresh replies use this
// block, so a change of layout here reaches both. An empty list is a lone 0.
Wire offers(const std::vector<Offer>& list)
{
    Wire w;
    w.i32(static_cast<int32_t>(list.size()));
    for (const Offer& o : list)
        w.i32(o.id).i32(o.sold ? 1 : 0).i32(o.percent).i32(o.currency).i64(o.price).i32(o.itemId);
    return w;
}

// One case per cell: full price at 0, reduced at 1 to 3, sold and in honor at 2, a percentage
// without a picture at 4, full price again at 5. Each id is the index plus one, so a request that
// carried the id instead of the index would be noticed.
std::vector<Offer> sixOffers()
{
    return {{1, false, 100, kGold, 100, 2000}, {2, false, 70, kGold, 70, 2100},
            {3, true, 50, kHonor, 500, 2000},  {4, false, 10, kGold, 10, 2100},
            {5, false, 85, kHonor, 85, 2000},  {6, false, 100, kGold, 150, 2100}};
}

// What a refusal for want of gold carries: gold left, the item count, the relation and the offer.
Wire notEnough(int32_t offerId)
{
    // Apart from the id the offer is fixed: unsold, 70 percent, 70 gold, item 2100. That matches
    // only the second of sixOffers, so the argument should be 2 when that list is in use.
    return Wire()
        .i32(kGold)
        .i32(5)
        .i32(2100)
        .i32(0)
        .i32(3)
        .i32(offerId)
        .i32(0)
        .i32(70)
        .i32(kGold)
        .i64(70)
        .i32(2100);
}

class GemMerchantPopupLayerTest : public ServedScreenTest
{
protected:
    void SetUp() override
    {
        ServedScreenTest::SetUp();
        // A fatal failure in the base SetUp ends only that function, so it has to be asked for
        // here before going on.
        if (HasFatalFailure()) return;
        registerWatchedGameScreens();
    }

    // The offers go through the player's own parser, as server bytes would. untilChange is in
    // milliseconds from now. The refresh count of 20 is the number the refresh prompt is later
    // expected to name.
    void setState(const std::vector<Offer>& list, int32_t relation, int64_t untilChange)
    {
        MISocketBuffer* buffer = offers(list).buffer();
        ASSERT_TRUE(player->readGemShopItems(buffer));
        buffer->release();
        player->setGemMerchantRelation(relation);
        player->setGemShopRefreshCount(20);
        player->setGemShopTime(currentTimeMillis() + untilChange);
    }

    // Returns null if no popup of that tag is on the screen, and cells then stays empty. It
    // appends to cells without clearing, so call it once per test.
    GemMerchantPopupLayer* open()
    {
        EXPECT_TRUE(ScreenSeams::showPopup("GemMerchantPopupLayer"));
        untilLookedOver();
        auto* popup =
            dynamic_cast<GemMerchantPopupLayer*>(screen->getChildByTag(GemMerchantPopupLayer::kTag));
        if (popup != nullptr) {
            // The cells are direct children of the popup among labels and pictures; the cast picks
            // them out.
            CCArray* children = popup->getChildren();
            for (unsigned int i = 0; i < children->count(); ++i) {
                if (auto* cell = dynamic_cast<GemShopItemSprite*>(children->objectAtIndex(i)))
                    cells.push_back(cell);
            }
        }
        return popup;
    }

    // Searches by the cell's own index, so the order in which the popup added its children doesn't
    // matter. Null means no such cell, and callers that dereference the result check the number of
    // cells first.
    GemShopItemSprite* cell(int32_t index)
    {
        for (GemShopItemSprite* c : cells) {
            if (c->getIndex() == index) return c;
        }
        return nullptr;
    }

    // Compares texture objects, not file names: the cache keeps one texture per key, so the same
    // pointer means the same picture. A hidden sprite counts as not showing it.
    static bool showsTexture(CCSprite* sprite, const char* image)
    {
        return sprite->isVisible() &&
               sprite->getTexture() == CCTextureCache::sharedTextureCache()->textureForKey(image);
    }

    // Borrowed from the popup, which owns them as its children.
    std::vector<GemShopItemSprite*> cells;
};

TEST_F(GemMerchantPopupLayerTest, TheGridShowsEachOfferWithItsSaleTagAndSoldMark)
{
    setState(sixOffers(), 3, 3723000);
    GemMerchantPopupLayer* popup = open();
    ASSERT_NE(popup, nullptr);
    // The lines below use cell() without a null check, so the count has to hold first. Upwards is
    // the greater y, and index 3 is the first of the second row.
    ASSERT_EQ(cells.size(), 6u);
    // Grid order: the first row left to right, then the second.
    EXPECT_GT(cell(0)->getPositionY(), cell(3)->getPositionY());
    EXPECT_LT(cell(0)->getPositionX(), cell(1)->getPositionX());

    // Full price hides the tag altogether, unlike cell 4, whose tag stays visible without a
    // texture.
    EXPECT_FALSE(cell(0)->getSaleTag()->isVisible());
    EXPECT_TRUE(showsTexture(cell(1)->getSaleTag(), "tag_sale_off_70.png"));
    EXPECT_TRUE(showsTexture(cell(2)->getSaleTag(), "tag_sale_off_50.png"));
    EXPECT_TRUE(showsTexture(cell(3)->getSaleTag(), "tag_sale_off_10.png"));
    // No picture for 85 %: the tag draws nothing rather than another tag's picture.
    EXPECT_TRUE(cell(4)->getSaleTag()->isVisible());
    EXPECT_EQ(cell(4)->getSaleTag()->getTexture(), nullptr);
    EXPECT_EQ(std::string(cell(1)->getPriceLabel()->getString()), "70");
    EXPECT_TRUE(showsTexture(cell(2)->getPriceIcon(), "tag_honor.png"));
    EXPECT_TRUE(cell(2)->getTick()->isVisible());
    EXPECT_TRUE(cell(2)->getSoldOverlay()->isVisible());
    EXPECT_FALSE(cell(0)->getTick()->isVisible());
    EXPECT_FALSE(cell(0)->getSoldOverlay()->isVisible());

    EXPECT_EQ(std::string(popup->getRelationLabel()->getString()), text("gem_merchant_relation") + ":3");
    tick();
    writeScreenSnapshot("gem_merchant");
    // Opening and the snapshot have used up some time, so the clock is set afresh: 3723000 ms is
    // 3600 + 120 + 3 seconds, which reads 01:02:03.
    player->setGemShopTime(currentTimeMillis() + 3723000);
    popup->updateBySecond();
    EXPECT_EQ(std::string(popup->getCountdownLabel()->getString()), "01:02:03");

    // The countdown runs down to zero and stays there; the relation at its maximum reads "max".
    advance(2.0);
    popup->updateBySecond();
    EXPECT_EQ(std::string(popup->getCountdownLabel()->getString()), "01:02:01");
    // Only 3721 seconds were left, so the time of change now lies in the past and the difference
    // is negative.
    advance(4000.0);
    const size_t before = frameCount();
    popup->updateBySecond();
    EXPECT_EQ(std::string(popup->getCountdownLabel()->getString()), "00:00:00");
    // Running out does not make the popup ask for new offers by itself.
    EXPECT_TRUE(sentNothing(before));
    player->setGemMerchantRelation(10);
    screen->updateByData();
    EXPECT_EQ(std::string(popup->getRelationLabel()->getString()),
              text("gem_merchant_relation") + ":" + text("max"));
}

TEST_F(GemMerchantPopupLayerTest, LabelsAndPicturesLieInTheirLayersAndBoxes)
{
    setState(sixOffers(), 3, 3723000);
    GemMerchantPopupLayer* popup = open();
    ASSERT_NE(popup, nullptr);
    // The sold cell is the one that shows overlay and tick together, so all layers can be compared
    // on it.
    GemShopItemSprite* sold = cell(2);
    ASSERT_NE(sold, nullptr);
    // The sold overlay lies over the cell's name and price; the tick over the overlay; the
    // relation line under the title picture.
    const struct
    {
        const char* name;
        CCNode* node;
        int zOrder;
    } layers[] = {
        {"name", sold->getNameLabel(), 0},      {"price", sold->getPriceLabel(), 0},
        {"price icon", sold->getPriceIcon(), 0}, {"sold overlay", sold->getSoldOverlay(), 1},
        {"tick", sold->getTick(), 2},            {"relation", popup->getRelationLabel(), 0},
    };
    for (const auto& layer : layers) {
        SCOPED_TRACE(layer.name);
        ASSERT_NE(layer.node, nullptr);
        EXPECT_EQ(layer.node->getZOrder(), layer.zOrder);
    }
    for (unsigned int i = 0; i < sold->getChildren()->count(); ++i) {
        // The cell's other scale-9 boxes must stay on layer 0, or they would cover or tie with the
        // overlay on layer 1.
        auto* box = dynamic_cast<MIScale9Sprite*>(sold->getChildren()->objectAtIndex(i));
        if (box != nullptr && box != sold->getSoldOverlay()) {
            EXPECT_EQ(box->getZOrder(), 0);
        }
    }

    // The countdown: right-aligned in a box of the inner width that ends a hundredth of the panel
    // left of the refresh button.
    const CCSize size = popup->getContentSize();
    // All in fractions of the popup's width: W is the panel, w its inner width, K the refresh
    // button. The box ends at 0.5 + w/2 - K - 0.01 W, and taking off half its width gives the
    // centre that the position is compared with.
    const float W = popup->getAspectScale() * 0.85f;
    const float w = 0.9f * W;
    const float K = imageWidthRatio("bg_button_7.png", 0.096f, popup);
    MILabelTTF* countdown = popup->getCountdownLabel();
    EXPECT_NEAR(countdown->getPositionX(), (0.5f + w / 2 - K - 0.01f * W - w / 2) * size.width, 0.5f);
    EXPECT_NEAR(countdown->getPositionY(), 0.172f * size.height, 0.5f);
    EXPECT_NEAR(countdown->getDimensions().width, w * size.width, 0.5f);
    EXPECT_NEAR(countdown->getDimensions().height, 0.072f * size.height, 0.5f);
    // 2 is right alignment in cocos2d.
    EXPECT_EQ(static_cast<int>(countdown->getHorizontalAlignment()), 2);
}

// Does without open(), because running the show animation moves the clock and could let a seconds
// tick write the label before the empty text is checked.
TEST_F(GemMerchantPopupLayerTest, TheCountdownIsWrittenByTheSecondsTickNotBeforeIt)
{
    setState(sixOffers(), 3, 3723000);
    EXPECT_TRUE(ScreenSeams::showPopup("GemMerchantPopupLayer"));
    auto* popup = dynamic_cast<GemMerchantPopupLayer*>(screen->getChildByTag(GemMerchantPopupLayer::kTag));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(std::string(popup->getCountdownLabel()->getString()), "");
    popup->updateBySecond();
    EXPECT_EQ(std::string(popup->getCountdownLabel()->getString()), "01:02:03");
    untilLookedOver();
}

TEST_F(GemMerchantPopupLayerTest, TouchingAnUnsoldOfferBuysItByIndexAndASoldOneDoesNothing)
{
    setState(sixOffers(), 3, 60000);
    GemMerchantPopupLayer* popup = open();
    ASSERT_NE(popup, nullptr);

    size_t before = frameCount();
    tapOn(cell(2));
    EXPECT_TRUE(sentNothing(before));

    tapOn(cell(4));
    LoopbackServer::Frame frame = nextFrame(before);
    // The request carries the index 4, not the offer's id, which is 5.
    EXPECT_EQ(frame.payload, Wire().i32(ProtocolGemShopPurchase::kCode).i32(4).bytes());
    // Honor left, the item now held, relation 4, no new offers.
    answer(frame, Wire().i32(kHonor).i32(15).i32(2000).i32(1).i32(4).i32(0));
    EXPECT_EQ(toastText(), text("purchase_success"));
    EXPECT_EQ(std::count(log.begin(), log.end(), "refresh"), 1);
    // The reply brought no offers, so the sold mark comes from the purchase itself.
    EXPECT_TRUE(cell(4)->getTick()->isVisible());
    EXPECT_EQ(std::string(popup->getRelationLabel()->getString()), text("gem_merchant_relation") + ":4");

    // Refused as bought already: the server's state of the offer is drawn.
    before = frameCount();
    tapOn(cell(5));
    // The refusal holds 70 gold left, item 2100 with none held, relation 4, and offer 6 with its
    // sold field at 1; that last field is what draws the overlay.
    refuse(nextFrame(before), 20019,
           Wire().i32(kGold).i32(70).i32(2100).i32(0).i32(4).i32(6).i32(1).i32(100).i32(kGold).i64(150).i32(
               2100));
    EXPECT_EQ(toastText(), text("already_purchased"));
    EXPECT_TRUE(cell(5)->getSoldOverlay()->isVisible());

    // Not enough honor: the prompt for the offer's currency.
    before = frameCount();
    // Clears what earlier steps left, so the box found below can only come from this refusal.
    removeMessageBoxes(screen);
    ToastSprite::showToast("");
    tapOn(cell(1));
    // The offer at index 1 is priced in gold, so the prompt has to name gold.
    refuse(nextFrame(before), 20013, notEnough(2));
    EXPECT_TRUE(boxShows(
        BrennmarMainLayer::kOpenShopTag,
        safeFormat(text("not_enough_prompt").c_str(), Player::getPropertyDisplayName(kGold)->getCString())));
}

TEST_F(GemMerchantPopupLayerTest, FewerOffersThanCellsAndUnknownItemsLeaveEmptyCellsThatBuyNothing)
{
    setState({{1, false, 70, kGold, 70, 2000}, {2, false, 100, kGold, 30, 999999}}, 0, 0);
    GemMerchantPopupLayer* popup = open();
    ASSERT_NE(popup, nullptr);
    // Six cells are made however short the list is.
    ASSERT_EQ(cells.size(), 6u);
    // An unknown item shows an empty cell; cells past the list too, and they send nothing.
    EXPECT_TRUE(cell(0)->getNameLabel()->isVisible());
    // 1 holds the unknown item; 2 and 5 lie past the list of two.
    for (int32_t index : {1, 2, 5}) {
        SCOPED_TRACE(index);
        EXPECT_FALSE(cell(index)->getNameLabel()->isVisible());
        EXPECT_FALSE(cell(index)->getTick()->isVisible());
    }
    // Neither a cell past the list nor one whose item the data lacks buys: the player would pay
    // for what he cannot see.
    size_t before = frameCount();
    tapOn(cell(5));
    tapOn(cell(1));
    EXPECT_TRUE(sentNothing(before));
    popup->updateBySecond();
    EXPECT_EQ(std::string(popup->getCountdownLabel()->getString()), "00:00:00");

    // The server's empty list empties the grid.
    before = frameCount();
    MI::sharedMI()->sendProtocol(new ProtocolGemShopRefresh(), true);
    // Gold and honor left, two counters, the milliseconds until the next change, then the offers,
    // here a count of 0.
    answer(nextFrame(before), Wire().i32(kGold).i32(10).i32(kHonor).i32(5).i32(1).i32(20).i64(60000).i32(0));
    EXPECT_FALSE(cell(0)->getNameLabel()->isVisible());
}

TEST_F(GemMerchantPopupLayerTest, ANewOfferWhosePicturesAreNotLoadedDrawsNoneOfTheLastOffersPictures)
{
    setState(sixOffers(), 3, 60000);
    GemMerchantPopupLayer* popup = open();
    ASSERT_NE(popup, nullptr);
    // Kept across both refreshes: the cells are filled anew, not rebuilt, so these pointers stay
    // good.
    MISprite* icon = cell(0)->getIcon();
    MISprite* priceIcon = cell(0)->getPriceIcon();
    const std::string itemPicture = textOf(ItemCache::sharedItemCache()->getItem(2000)->getBgImage());
    ASSERT_TRUE(showsTexture(icon, itemPicture.c_str()));
    ASSERT_TRUE(showsTexture(priceIcon, "tag_gold.png"));
    // The drawn size is content size times scale. It is noted now because a change of texture may
    // alter both factors.
    const CCSize iconBox(icon->getContentSize().width * icon->getScaleX(),
                         icon->getContentSize().height * icon->getScaleY());

    // The refresh brings, in the first cell, an item and a currency whose pictures did not load.
    const std::string newPicture = textOf(ItemCache::sharedItemCache()->getItem(1000)->getBgImage());
    // With equal pictures the test could not tell a stale icon from a new one.
    ASSERT_NE(newPicture, itemPicture);
    // As a bundle without them: they failed to load.
    const ThemedFileUtils::Lacking lacking({newPicture, "tag_honor.png"});
    std::vector<Offer> fresh = sixOffers();
    // Only the first cell changes, to item 1000 priced at 40 honor.
    fresh[0] = {7, false, 100, kHonor, 40, 1000};
    size_t before = frameCount();
    MI::sharedMI()->sendProtocol(new ProtocolGemShopRefresh(), true);
    answer(nextFrame(before),
           Wire().i32(kGold).i32(10).i32(kHonor).i32(5).i32(5).i32(30).i64(60000).add(offers(fresh)));
    // Shows that the new offer was drawn, so the missing textures below are not just an update
    // that never came.
    EXPECT_EQ(std::string(cell(0)->getPriceLabel()->getString()), "40");
    EXPECT_EQ(icon->getTexture(), nullptr);
    EXPECT_EQ(priceIcon->getTexture(), nullptr);
    // The empty picture keeps the icon's box, and the next loaded one fills it again.
    EXPECT_NEAR(icon->getContentSize().width * icon->getScaleX(), iconBox.width, 0.01f);
    EXPECT_NEAR(icon->getContentSize().height * icon->getScaleY(), iconBox.height, 0.01f);
    before = frameCount();
    MI::sharedMI()->sendProtocol(new ProtocolGemShopRefresh(), true);
    answer(nextFrame(before),
           Wire().i32(kGold).i32(10).i32(kHonor).i32(5).i32(5).i32(30).i64(60000).add(offers(sixOffers())));
    EXPECT_TRUE(showsTexture(icon, itemPicture.c_str()));
    EXPECT_NEAR(icon->getContentSize().width * icon->getScaleX(), iconBox.width, 0.01f);
    EXPECT_NEAR(icon->getContentSize().height * icon->getScaleY(), iconBox.height, 0.01f);
}

TEST_F(GemMerchantPopupLayerTest, RefreshingAsksFirstThenReplacesTheOffers)
{
    setState(sixOffers(), 3, 60000);
    GemMerchantPopupLayer* popup = open();
    ASSERT_NE(popup, nullptr);

    // The button only asks; the request goes out with the answer to the box.
    popup->onRefreshButton();
    EXPECT_TRUE(boxShows(GemMerchantPopupLayer::kRefreshMessageTag, "Pay 20 gold for new offers?"));
    size_t before = frameCount();
    // 1002 declines and 1001 accepts. Both count as handled, but only the second sends, so one
    // mark serves for both checks.
    EXPECT_TRUE(screen->handleMessageResult(1002, GemMerchantPopupLayer::kRefreshMessageTag, nullptr));
    EXPECT_TRUE(sentNothing(before));
    EXPECT_TRUE(screen->handleMessageResult(1001, GemMerchantPopupLayer::kRefreshMessageTag, nullptr));
    LoopbackServer::Frame frame = nextFrame(before);
    EXPECT_EQ(frame.payload, Wire().i32(ProtocolGemShopRefresh::kCode).bytes());
    std::vector<Offer> fresh = sixOffers();
    // Unsold and at full price, so the tick of cell 2 and the tag of cell 1 have to go.
    for (Offer& o : fresh) {
        o.sold = false;
        o.percent = 100;
    }
    // 7200000 ms is a span and not a date: it reads 02:00:00 at the next tick.
    answer(frame,
           Wire().i32(kGold).i32(10).i32(kHonor).i32(5).i32(5).i32(30).i64(7200000).add(offers(fresh)));
    EXPECT_EQ(toastText(), text("refresh_success"));
    EXPECT_FALSE(cell(2)->getTick()->isVisible());
    EXPECT_FALSE(cell(1)->getSaleTag()->isVisible());
    popup->updateBySecond();
    EXPECT_EQ(std::string(popup->getCountdownLabel()->getString()), "02:00:00");

    removeMessageBoxes(screen);
    before = frameCount();
    screen->handleMessageResult(1001, GemMerchantPopupLayer::kRefreshMessageTag, nullptr);
    // This refusal carries just the currency and the 3 left, and it ends in the box that offers
    // the shop.
    refuse(nextFrame(before), 20013, Wire().i32(kGold).i32(3));
    EXPECT_FALSE(boxTexts(BrennmarMainLayer::kOpenShopTag).empty());
}

}  // namespace
