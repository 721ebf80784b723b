/*
 * Runs the shop popup against a loopback server, from its first query to the answer for a
 * purchase. A popup asks for the counts of its group once its show animation has ended, and the
 * reply makes the list visible. A row's button then pays through the platform, hands the item on,
 * uses it or buys it, depending on the group, the use-now setting and what is held. Tests take
 * frameCount before the step that sends, since nextFrame looks for a frame from that mark on. The
 * fixture's log collects refreshes, messages and replies that got past the popup.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/CCArray.h"
#include "core/CCString.h"
#include "core/textures/CCTextureCache.h"
#include "data/VIPCache.h"
#include "data/items/Shop.h"
#include "data/items/ShopGroup.h"
#include "data/items/ShopItem.h"
#include "framework/DesktopPlatformServices.h"
#include "framework/MI.h"
#include "framework/MIUtils.h"
#include "framework/MainThreadQueue.h"
#include "framework/PlatformBridge.h"
#include "framework/ui/ButtonLabelTTF.h"
#include "framework/ui/MILabelAtlas.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIMenuItemImage.h"
#include "framework/ui/MIRadioGroup.h"
#include "framework/ui/MIRadioGroupItem.h"
#include "framework/ui/MIScrollView.h"
#include "game/screens/order/ServedScreenTest.h"
#include "model/account/Account.h"
#include "model/account/AccountCache.h"
#include "model/alliance/Alliance.h"
#include "protocol/items/ProtocolPurchase.h"
#include "protocol/items/ProtocolQueryPurchase.h"
#include "protocol/items/ProtocolUseItem.h"
#include "scene/CCSpriteBatchNode.h"
#include "scene/extensions/CCScale9Sprite.h"
#include "scene/extensions/CCTableViewCell.h"
#include "screens/GameScreens.h"
#include "screens/common/ScreenNames.h"
#include "screens/main/GameHooks.h"
#include "screens/main/ScreenSeams.h"
#include "screens/shop/PurchaseItemListLayer.h"
#include "screens/shop/PurchaseItemTableView.h"
#include "screens/shop/PurchasePopupLayer.h"
#include "support/ScreenSnapshot.h"

namespace {

// Currency id that stands before the amount left in purchase replies.
constexpr int32_t kGold = 800000;

// The shop's sample data, a player on server 3 of the sample server list and the desktop channel
// services recording the payments.
class PurchasePopupLayerTest : public ServedScreenTest
{
protected:
    // The base comes first, as it provides the player and the data used here. The account is both
    // listed and made current, and the user name turns up at the end of a payment's extra text.
    void SetUp() override
    {
        ServedScreenTest::SetUp();
        // A fatal failure in the base ends only its own function; without this check the lines
        // below would run on a half-built fixture.
        if (HasFatalFailure()) return;
        registerWatchedGameScreens();
        player->setUsername(CCString::create("alice"));
        Account* account = Account::create();
        account->setServerId(3);
        AccountCache::sharedAccountCache()->getAccounts()->addObject(account);
        AccountCache::sharedAccountCache()->setCurrentAccount(account);
        services = std::make_unique<DesktopPlatformServices>(data->bundle.home.file("data/"), queue);
        // The platform layer gets a bare pointer and the fixture stays the owner, which is why
        // TearDown takes it back.
        platformSetServices(services.get());
    }

    void TearDown() override
    {
        // Unset before the fixture's members are destroyed, or the platform layer would keep a
        // dangling pointer. The account cache is shared by the whole process, so it is emptied
        // too, and the base goes last because these steps build on it.
        platformSetServices(nullptr);
        AccountCache::sharedAccountCache()->unload();
        ServedScreenTest::TearDown();
    }

    // Borrowed from the shared shop; a type the data lacks should be checked for null, as the last
    // test does.
    static ShopGroup* group(int32_t type) { return Shop::sharedShop()->getShopGroup(type); }

    // Shows the popup and runs its show animation to the end (the first query goes out then).
    PurchasePopupLayer* open(PurchasePopupLayer* popup)
    {
        EXPECT_NE(popup, nullptr);
        // ASSERT macros can't be used in a function that returns a value, so null is reported
        // above and passed on for the caller to assert.
        if (popup == nullptr) return nullptr;
        screen->showPopup(popup);
        untilLookedOver();
        return popup;
    }

    // Opens the popup of one group and answers its first query.
    PurchasePopupLayer* openAnswered(ShopGroup* shown, bool useNow, const Wire& counts = Wire().i32(0))
    {
        // Taken before opening, because the query goes out while open runs the animation.
        const size_t before = frameCount();
        PurchasePopupLayer* popup = open(PurchasePopupLayer::createWithShopGroup(shown, useNow));
        // The counts are a number of entries, then four numbers for each: item, held, shop item,
        // bought today. So 1, 1300, 2, 37, 0 means two of item 1300 held and shop item 37 not
        // bought today. The default 0 means no entries.
        answer(nextFrame(before), counts);
        return popup;
    }

    static CCTableViewCell* row(PurchasePopupLayer* popup, unsigned int index)
    {
        return popup->getItemList()->getTable()->cellAtIndex(index);
    }
    // Null when the row has no such child or it is of another class.
    static ButtonLabelTTF* actionOf(CCTableViewCell* cell)
    {
        return dynamic_cast<ButtonLabelTTF*>(cell->getChildByTag(PurchaseItemTableView::kActionTag));
    }
    static std::string labelText(CCNode* parent, int tag)
    {
        auto* label = dynamic_cast<CCLabelTTF*>(parent->getChildByTag(tag));
        // The stand-out text keeps a missing label apart from an empty one in a failure message.
        return label != nullptr ? label->getString() : "<none>";
    }
    // The texture a scale-9 panel is cut from, or null.
    static CCTexture2D* spriteTexture(CCNode* node)
    {
        auto* panel = dynamic_cast<CCScale9Sprite*>(node);
        // Null for a node that is no panel and for a panel without a batch node, so a caller
        // should rule out null before comparing two results.
        return panel != nullptr && panel->getBatchNode() != nullptr ? panel->getBatchNode()->getTexture()
                                                                    : nullptr;
    }
    // Each tab has two nodes, one drawn when selected and one when not. Tests tap the off node and
    // read the on node's visibility to learn which tab is selected.
    static CCNode* tab(PurchasePopupLayer* popup, unsigned int index, bool selected)
    {
        auto* item = static_cast<MIRadioGroupItem*>(popup->getTabGroup()->getItems()->objectAtIndex(index));
        return selected ? item->getOnNode() : item->getOffNode();
    }

    // Declared before the services that are built on it: members are destroyed in reverse order,
    // so the queue outlives them.
    MainThreadQueue queue;
    std::unique_ptr<DesktopPlatformServices> services;
};

TEST_F(PurchasePopupLayerTest, TheFirstQueryFollowsTheShowAnimationAndOnlyItsOwnRepliesFillTheList)
{
    CCArray* groups = CCArray::create();
    // The order sets the tab indexes used below: 102 is tab 0, 101 is tab 3 and 104 is tab 5.
    for (int32_t type : {102, 105, 106, 101, 103, 104}) groups->addObject(group(type));
    PurchasePopupLayer* popup = PurchasePopupLayer::create(groups, false);
    ASSERT_NE(popup, nullptr);
    size_t before = frameCount();
    screen->showPopup(popup);
    // A single tick, so that the animation is still under way for the checks that follow.
    tick();
    // Still appearing: nothing asked yet; the war tab (last, top) is the one shown.
    EXPECT_TRUE(sentNothing(before));
    EXPECT_EQ(popup->getCurrentGroup()->getType(), 104);
    EXPECT_TRUE(tab(popup, 5, true)->isVisible());
    EXPECT_EQ(popup->getTabGroup()->getItems()->count(), 6u);
    EXPECT_FALSE(popup->getItemList()->isVisible());

    // Another screen's query of the same group is not this popup's: the list stays hidden and the
    // reply goes on to the others.
    auto* later = new OfferedChild(log, false);
    screen->addChild(later, 1000);
    later->release();
    // Decoded by hand and never sent. It names the popup's own group, 104, so the requester is the
    // only thing that can tell it from the popup's query.
    auto* foreign = new ProtocolQueryPurchase(104);
    foreign->setRequester(screen);
    MISocketBuffer* reply = Wire().i32(0).i32(0).buffer();
    foreign->setReceiveBuffer(reply);
    // The protocol holds its own reference by now, so the test's can go before decode reads the
    // buffer.
    reply->release();
    foreign->decode();
    EXPECT_FALSE(screen->handleNetworkResult(foreign));
    foreign->release();
    EXPECT_EQ(std::count(log.begin(), log.end(), "child reply 40005"), 1);
    EXPECT_FALSE(popup->getItemList()->isVisible());

    untilLookedOver();
    // The mark still dates from before the popup was shown, so this is the first frame sent since
    // then.
    LoopbackServer::Frame frame = nextFrame(before);
    EXPECT_EQ(frame.payload, Wire().i32(ProtocolQueryPurchase::kCode).i32(104).bytes());
    // Shield: one held, none bought today.
    answer(frame, Wire().i32(1).i32(1200).i32(1).i32(48).i32(0));
    EXPECT_TRUE(popup->getItemList()->isVisible());
    // Compares pointers: the table shows the group's own array, not a copy of it.
    EXPECT_EQ(popup->getItemList()->getTable()->getData(), group(104)->getShopItems());
    tick();
    writeScreenSnapshot("purchase_popup_war");

    // A tab press hides the list and selects the tab only when its reply has come.
    before = frameCount();
    tapOn(tab(popup, 3, false));
    frame = nextFrame(before);
    EXPECT_EQ(frame.payload, Wire().i32(ProtocolQueryPurchase::kCode).i32(101).bytes());
    EXPECT_FALSE(popup->getItemList()->isVisible());
    EXPECT_FALSE(tab(popup, 3, true)->isVisible());
    answer(frame, Wire().i32(0));
    EXPECT_TRUE(tab(popup, 3, true)->isVisible());
    EXPECT_FALSE(tab(popup, 5, true)->isVisible());
    EXPECT_EQ(popup->getCurrentGroup(), group(101));
    EXPECT_TRUE(popup->getItemList()->isVisible());
    EXPECT_EQ(popup->getItemList()->getTable()->getData(), group(101)->getShopItems());
    tick();
    writeScreenSnapshot("purchase_popup_build");

    // A refused query leaves the list hidden.
    before = frameCount();
    tapOn(tab(popup, 0, false));
    // Tab 0 asked for group 102, but the current group changes only with a good reply, so it is
    // still 101 below.
    refuse(nextFrame(before), 20004);
    EXPECT_FALSE(popup->getItemList()->isVisible());
    EXPECT_EQ(popup->getCurrentGroup(), group(101));
}

// The node's box in window points.
static CCRect worldBox(CCNode* node)
{
    // Both corners are converted rather than the size, so the scale of every ancestor counts. The
    // node needs a parent, and the result is a true box only where nothing is rotated.
    const CCRect box = node->boundingBox();
    CCNode* parent = node->getParent();
    const CCPoint low = parent->convertToWorldSpace(box.origin);
    const CCPoint high = parent->convertToWorldSpace(CCPoint(box.getMaxX(), box.getMaxY()));
    return CCRect(low.x, low.y, high.x - low.x, high.y - low.y);
}

TEST_F(PurchasePopupLayerTest, TabsAndRowsKeepTheirRectanglesFontsAndLayers)
{
    CCArray* groups = CCArray::create();
    for (int32_t type : {102, 105, 106, 101, 103, 104}) groups->addObject(group(type));
    const size_t before = frameCount();
    PurchasePopupLayer* popup = open(PurchasePopupLayer::create(groups, false));
    ASSERT_NE(popup, nullptr);
    // An empty answer is enough: the rows come from the shop data, and the counts only alter their
    // texts.
    answer(nextFrame(before), Wire().i32(0));
    tick();
    writeScreenSnapshot("purchase_popup_tabs");

    // Tabs stand in the window, each title in the tab's middle at the tab's own font.
    for (unsigned int i = 0; i < 6; ++i) {
        // The hidden node of each pair is measured too, since it will be the one drawn after a
        // press.
        for (bool selected : {false, true}) {
            SCOPED_TRACE(testing::Message() << "tab " << i << (selected ? " on" : " off"));
            auto* button = dynamic_cast<ButtonLabelTTF*>(tab(popup, i, selected));
            ASSERT_NE(button, nullptr);
            const CCRect box = worldBox(button);
            EXPECT_GE(box.getMinX(), 0.0f);
            // Half a point of slack for rounding at the far edges.
            EXPECT_LE(box.getMaxX(), kWidth + 0.5f);
            EXPECT_GE(box.getMinY(), 0.0f);
            EXPECT_LE(box.getMaxY(), kHeight + 0.5f);
            MILabelTTF* title = button->getLabel();
            const CCSize size = button->getContentSize();
            EXPECT_FLOAT_EQ(title->getFontSize(), 0.45f * size.height);
            EXPECT_FLOAT_EQ(title->getPositionX(), size.width / 2);
            EXPECT_FLOAT_EQ(title->getPositionY(), size.height / 2);
        }
    }

    // A row's pieces: rectangle (fractions of the row), font, alignment and layer.
    CCTableViewCell* cell = row(popup, 0);
    ASSERT_NE(cell, nullptr);
    const CCSize size = cell->getContentSize();
    // Widths as fractions of the row: w for the icon frame, t for the name, k for the button.
    // Texts start after the icon at s, and a is what icon and button leave for the description, so
    // w + a + k makes 0.92.
    const float w = imageWidthRatio("frame_quality_0.png", 0.9f, cell);
    const float t = imageWidthRatio("bg_text_1.png", 0.3f, cell);
    const float k = imageWidthRatio("bg_button_2.png", 0.45f, cell);
    const float s = w + 0.035f;
    const float a = 0.92f - w - k;
    // The rect's origin holds the piece's centre, not its corner. The price is centred at 0.445
    // with width 1, so its right edge lies at 0.945, inside a background that runs from 0.775 to
    // 0.975. Alignment 2 is right and 0 is left.
    const struct
    {
        int tag;
        CCRect rect;
        float font;  // 0: not a label
        int alignment;
    } pieces[] = {
        {PurchaseItemTableView::kNameTag, CCRect(s + t / 2 + 0.01f, 0.725f, t, 0.3f), 0.2f, 0},
        {PurchaseItemTableView::kPriceBackgroundTag, CCRect(0.875f, 0.725f, 0.2f, 0.3f), 0, 0},
        {PurchaseItemTableView::kPriceTag, CCRect(0.445f, 0.725f, 1.0f, 0.3f), 0.21f, 2},
        {PurchaseItemTableView::kDescriptionTag, CCRect(s + a / 2 + 0.01f, 0.275f, a, 0.575f), 0.20125f, 0},
        {PurchaseItemTableView::kActionTag, CCRect(1 - k / 2 - 0.025f, 0.275f, k, 0.45f), 0, 0},
    };
    for (const auto& piece : pieces) {
        SCOPED_TRACE(piece.tag);
        CCNode* node = cell->getChildByTag(piece.tag);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->getZOrder(), 1);
        const CCRect box = node->boundingBox();
        // The middle of the box is used, so the check doesn't depend on a node's anchor point.
        EXPECT_NEAR(box.getMinX() + box.size.width / 2, piece.rect.origin.x * size.width, 1.0f);
        EXPECT_NEAR(box.getMinY() + box.size.height / 2, piece.rect.origin.y * size.height, 1.0f);
        EXPECT_NEAR(box.size.width, piece.rect.size.width * size.width, 1.0f);
        EXPECT_NEAR(box.size.height, piece.rect.size.height * size.height, 1.0f);
        // The background and the button are no labels and end here.
        if (piece.font == 0) continue;
        auto* label = dynamic_cast<CCLabelTTF*>(node);
        ASSERT_NE(label, nullptr);
        EXPECT_FLOAT_EQ(label->getFontSize(), piece.font * size.height);
        EXPECT_EQ(static_cast<int>(label->getHorizontalAlignment()), piece.alignment);
    }
    // The button's word keeps the button's font.
    ButtonLabelTTF* action = actionOf(cell);
    ASSERT_NE(action, nullptr);
    EXPECT_FLOAT_EQ(action->getLabel()->getFontSize(), 0.45f * action->getContentSize().height);
}

TEST_F(PurchasePopupLayerTest, TheRealMoneyRowsFillTheirBriefsWithTheItemsValues)
{
    // A format text that doesn't fit its values is reported on standard output, so the output is
    // caught while the rows are built.
    testing::internal::CaptureStdout();
    PurchasePopupLayer* money = openAnswered(group(Shop::kGroupRealMoneyToGold), false);
    // Ends the capture before the first assertion, so that failure messages are printed as usual.
    const std::string logged = testing::internal::GetCapturedStdout();
    ASSERT_NE(money, nullptr);
    EXPECT_EQ(logged.find("refused format text"), std::string::npos) << logged;
    // Never bought: the pouch's gold with the first-purchase note; the card's days and daily gold.
    EXPECT_EQ(labelText(row(money, 0), PurchaseItemTableView::kDescriptionTag), "Gives 100 gold " + text("for_once"));
    EXPECT_EQ(labelText(row(money, 3), PurchaseItemTableView::kDescriptionTag), "For 30 days, 300 gold every day.");
}

TEST_F(PurchasePopupLayerTest, TheActionButtonPaysUsesOrBuysByGroupAndHolding)
{
    // The real-money group pays through the channel and credits nothing here.
    player->setGold(40);
    PurchasePopupLayer* money = openAnswered(group(Shop::kGroupRealMoneyToGold), false);
    ASSERT_NE(money, nullptr);
    size_t before = frameCount();
    tapOn(actionOf(row(money, 0)));
    // Has to be fatal, since the next lines index the first order.
    ASSERT_EQ(services->getOrders().size(), 1u);
    EXPECT_FLOAT_EQ(services->getOrders()[0].amount, 10.0f);
    EXPECT_EQ(services->getOrders()[0].extraInformation, "127.0.0.1_9001_9_1_alice");
    // The payment goes to the platform services alone; no purchase is sent to the game server.
    EXPECT_TRUE(sentNothing(before));
    EXPECT_EQ(player->getGold(), 40);
    // Closed and run to its end, so that the next popup's taps and frames are its own.
    money->onCloseButtonClicked();
    untilLookedOver();

    // Use-now on a speed-up group hands the item to the host of the list.
    PurchasePopupLayer* time = openAnswered(group(10), true);
    ASSERT_NE(time, nullptr);
    // Emptied so that the count of 1 below stands for this tap alone.
    log.clear();
    before = frameCount();
    tapOn(actionOf(row(time, 0)));
    // The host learns of it as a message with result 1001, and no purchase or use is sent.
    EXPECT_EQ(std::count(log.begin(), log.end(), "message 1001 500100"), 1);
    EXPECT_TRUE(sentNothing(before));
    time->onCloseButtonClicked();
    untilLookedOver();

    // Use-now with the chest held: the price is hidden, the name counts what is held, and the
    // button uses one.
    PurchasePopupLayer* chest = openAnswered(group(35), true, Wire().i32(1).i32(1300).i32(2).i32(37).i32(0));
    ASSERT_NE(chest, nullptr);
    CCTableViewCell* held = row(chest, 0);
    EXPECT_EQ(actionOf(held)->getLabel()->getString(), text("use"));
    EXPECT_FALSE(held->getChildByTag(PurchaseItemTableView::kPriceTag)->isVisible());
    // The 2 is the held count from the answer above.
    EXPECT_NE(labelText(held, PurchaseItemTableView::kNameTag).find("2"), std::string::npos);
    before = frameCount();
    tapOn(actionOf(held));
    // One is used per tap, although two are held.
    EXPECT_EQ(nextFrame(before).payload, Wire().i32(ProtocolUseItem::kCode).i32(1300).i32(1).bytes());
    chest->onCloseButtonClicked();
    untilLookedOver();
}

TEST_F(PurchasePopupLayerTest, BuyingSendsTheUseNowFlagAndAnswersEachReply)
{
    // Use-now without the chest held: "buy and use", sent with the flag.
    PurchasePopupLayer* chest = openAnswered(group(35), true);
    ASSERT_NE(chest, nullptr);
    EXPECT_EQ(actionOf(row(chest, 0))->getLabel()->getString(), text("purchase_and_use"));
    EXPECT_EQ(labelText(row(chest, 0), PurchaseItemTableView::kPriceTag), "100");
    size_t before = frameCount();
    tapOn(actionOf(row(chest, 0)));
    // The last number is the use-now flag, 1 here and 0 for the chips at the end of this test.
    EXPECT_EQ(nextFrame(before).payload, Wire().i32(ProtocolPurchase::kCode).i32(37).i32(1).bytes());
    // Gold left, today's purchase count, no notices.
    answer(server.frames()[before], Wire().i32(kGold).i32(60).i32(37).i32(1).i32(0));
    EXPECT_EQ(toastText(), text("purchase_success"));
    EXPECT_EQ(std::count(log.begin(), log.end(), "refresh"), 1);

    // One refusal and what it should show: the fields sent after the error code, the key of the
    // toast or null for none, and whether a box appears.
    struct Case
    {
        int32_t error;
        Wire appended;
        const char* toast;
        bool box;
    };
    const Case cases[] = {
        {20014, Wire().i32(1300).i32(0), "buy_item_too_much_today", false},
        {20025, Wire(), "no_right_to_buy_shop_item", false},
        {20013, Wire().i32(kGold).i32(5).i32(0), nullptr, true},
        {20004, Wire(), nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        // Toast and boxes are emptied for each case, or the signs of the one before could pass for
        // this one's.
        ToastSprite::showToast("");
        removeMessageBoxes(screen);
        before = frameCount();
        tapOn(actionOf(row(chest, 0)));
        refuse(nextFrame(before), c.error, c.appended);
        // Without a toast the text has to stay the empty one set above.
        EXPECT_EQ(toastText(), c.toast != nullptr ? text(c.toast) : "");
        // 20013 offers the gold shop; 20004 is the main layer's unknown-error box.
        EXPECT_EQ(
            !boxTexts(c.error == 20013 ? BrennmarMainLayer::kOpenShopTag : BrennmarMainLayer::kNoAnswerTag)
                 .empty(),
            c.box);
    }
    removeMessageBoxes(screen);

    // Without use-now, a currency item (casino chips) always reads "buy".
    chest->onCloseButtonClicked();
    untilLookedOver();
    PurchasePopupLayer* chips = openAnswered(group(4), true);
    ASSERT_NE(chips, nullptr);
    EXPECT_EQ(actionOf(row(chips, 0))->getLabel()->getString(), text("buy"));
    before = frameCount();
    tapOn(actionOf(row(chips, 0)));
    // The popup was opened with use-now on, yet the flag goes out as 0 for this group.
    EXPECT_EQ(nextFrame(before).payload, Wire().i32(ProtocolPurchase::kCode).i32(5).i32(0).bytes());
}

TEST_F(PurchasePopupLayerTest, PurchaseAndUseRepliesAreAnsweredWhoeverAskedForThem)
{
    PurchasePopupLayer* chest = openAnswered(group(35), true, Wire().i32(1).i32(1300).i32(1).i32(37).i32(0));
    ASSERT_NE(chest, nullptr);
    // Logs replies that the popup lets pass; the counts of 0 below mean that it kept them.
    auto* later = new OfferedChild(log, false);
    screen->addChild(later, 1000);
    later->release();

    // Asked by no row of this popup: the popup still takes and answers them.
    ToastSprite::showToast("");
    // Built and sent by the test, so no row and no popup stands behind the request.
    auto* purchase = new ProtocolPurchase(false);
    purchase->setShopItemId(37);
    size_t before = frameCount();
    MI::sharedMI()->sendProtocol(purchase, true);
    answer(nextFrame(before), Wire().i32(kGold).i32(60).i32(37).i32(1).i32(0));
    EXPECT_EQ(toastText(), text("purchase_success"));
    EXPECT_EQ(std::count(log.begin(), log.end(), "child reply 40003"), 0);

    before = frameCount();
    // Names no item of its own; the refusal brings item 1300.
    MI::sharedMI()->sendProtocol(new ProtocolUseItem(nullptr, 1), true);
    // The same code 20013 that means too little gold for a purchase is answered here with the
    // toast that the item is used up, so the meaning depends on the protocol.
    refuse(nextFrame(before), 20013, Wire().i32(1300).i32(1));
    EXPECT_EQ(toastText(), text("item_use_out"));
    EXPECT_EQ(std::count(log.begin(), log.end(), "child reply 40007"), 0);

    // Its own use: success, then none left.
    ToastSprite::showToast("");
    before = frameCount();
    tapOn(actionOf(row(chest, 0)));
    // Item 1300 with 0 left; spending the last one still counts as a success.
    answer(nextFrame(before), Wire().i32(1300).i32(0).i32(0).i32(0).i32(0));
    EXPECT_EQ(toastText(), text("use_success"));
    EXPECT_EQ(std::count(log.begin(), log.end(), "child reply 40007"), 0);
}

TEST_F(PurchasePopupLayerTest, RowNamesShowTheDailyLimitLeft)
{
    // Limit 3, bought once today.
    PurchasePopupLayer* reset = openAnswered(group(34), false, Wire().i32(1).i32(3700).i32(0).i32(36).i32(1));
    ASSERT_NE(reset, nullptr);
    auto* shopItem = static_cast<ShopItem*>(group(34)->getShopItems()->objectAtIndex(0));
    EXPECT_EQ(labelText(row(reset, 0), PurchaseItemTableView::kNameTag),
              std::string(shopItem->getDisplayName()) + "(2 left)");
    reset->onCloseButtonClicked();
    untilLookedOver();
    PurchasePopupLayer* war = openAnswered(group(104), false);
    ASSERT_NE(war, nullptr);
    auto* shield = static_cast<ShopItem*>(group(104)->getShopItems()->objectAtIndex(0));
    // The counterpart: nothing is added to this row's name.
    EXPECT_EQ(labelText(row(war, 0), PurchaseItemTableView::kNameTag), shield->getDisplayName());
}

TEST_F(PurchasePopupLayerTest, TheVipHeaderCountsTowardsTheNextLevelAndPagesThroughThePrivileges)
{
    // Between the 500 that level 2 asks for and the 2000 of the next, so the header shows 600/2000
    // and the digit 2.
    player->setGoldCharged(600);
    PurchasePopupLayer* money = openAnswered(group(Shop::kGroupRealMoneyToGold), false);
    ASSERT_NE(money, nullptr);
    PurchaseItemListLayer* list = money->getItemList();
    EXPECT_EQ(labelText(list, PurchaseItemListLayer::kAmountTag), "600/2000");
    auto* digits = dynamic_cast<MILabelAtlas*>(list->getChildByTag(PurchaseItemListLayer::kVipDigitsTag));
    ASSERT_NE(digits, nullptr);
    EXPECT_STREQ(digits->getString(), "2");

    // The privileges open at the current level's page.
    tapOn(list->getHeaderButton());
    EXPECT_TRUE(list->isVipView());
    // Pages count from 0, so level 2 is page 1.
    EXPECT_EQ(list->getVipPageIndex(), 1);
    EXPECT_FALSE(list->getTable()->isVisible());
    // The same button now leads back to the goods, so its word changes.
    EXPECT_EQ(list->getHeaderButton()->getLabel()->getString(), text("buy"));
    EXPECT_EQ(std::string(list->getVipTitleLabel()->getString()), "VIP 2 privileges");
    EXPECT_TRUE(list->getPageUpItem()->isVisible());
    EXPECT_TRUE(list->getPageDownItem()->isVisible());
    tick();
    writeScreenSnapshot("purchase_vip_page");
    list->onPageDown();
    EXPECT_EQ(list->getVipPageIndex(), 2);
    EXPECT_FALSE(list->getPageDownItem()->isVisible());
    // On the last page a further press changes nothing and doesn't wrap round.
    list->onPageDown();
    EXPECT_EQ(list->getVipPageIndex(), 2);
    // Three presses from page 2: to 1, to 0, and one that has to stay at 0.
    list->onPageUp();
    list->onPageUp();
    list->onPageUp();
    EXPECT_EQ(list->getVipPageIndex(), 0);
    EXPECT_FALSE(list->getPageUpItem()->isVisible());

    // At the top level the amount reads "max".
    player->setGoldCharged(5000);
    // The setter changes only the player; the header follows when the screen passes the update on.
    screen->updateByData();
    EXPECT_EQ(labelText(list, PurchaseItemListLayer::kAmountTag), text("max"));
    EXPECT_STREQ(digits->getString(), "3");
    list->onHeaderButton();
    EXPECT_FALSE(list->isVipView());
    EXPECT_TRUE(list->getTable()->isVisible());

    // A served list that skips a level number: the top level's page is the last one.
    std::string vips = SampleBundle::sampleFile("vips.xml");
    const std::string third = "<vip level=\"3\"";
    const size_t at = vips.find(third);
    // Must be fatal: replace with npos as its position would throw.
    ASSERT_NE(at, std::string::npos);
    // The levels become 1, 2 and 5. A page index worked out from the level number would be 4, past
    // the three pages there are; the right one is 2, and the title counts pages as well.
    data->bundle.download("vips.xml", vips.replace(at, third.size(), "<vip level=\"5\""));
    // The served file takes effect only through a new load, so this stands before the view is
    // opened again.
    ASSERT_EQ(VIPCache::sharedVIPCache()->load(), 1);
    list->onHeaderButton();
    EXPECT_TRUE(list->isVipView());
    EXPECT_EQ(list->getVipPageIndex(), 2);
    EXPECT_EQ(std::string(list->getVipTitleLabel()->getString()), "VIP 3 privileges");
    list->onHeaderButton();
}

TEST_F(PurchasePopupLayerTest, APrivilegePageTallerThanTheViewOpensAtItsFirstLine)
{
    // A served level with more privileges than the page holds: the page grows and opens at its top.
    std::string vips = SampleBundle::sampleFile("vips.xml");
    // The whole opening tag, so that the new effects can be put straight behind it and inside the
    // level.
    const std::string second = "<vip level=\"2\" gold_charged=\"500\">";
    const size_t at = vips.find(second);
    ASSERT_NE(at, std::string::npos);
    std::string many;
    // Sixteen effects with params from 10 to 25, enough to outgrow the view.
    for (int i = 0; i < 16; ++i) many += "<effect type=\"build_time\" param=\"" + std::to_string(10 + i) + "\" sub_param=\"0\"/>";
    data->bundle.download("vips.xml", vips.insert(at + second.size(), many));
    // Loaded before the popup is built.
    ASSERT_EQ(VIPCache::sharedVIPCache()->load(), 1);
    player->setGoldCharged(600);
    PurchasePopupLayer* money = openAnswered(group(Shop::kGroupRealMoneyToGold), false);
    ASSERT_NE(money, nullptr);
    PurchaseItemListLayer* list = money->getItemList();
    tapOn(list->getHeaderButton());
    ASSERT_EQ(list->getVipPageIndex(), 1);
    MIScrollView* view = list->getVipPageView();
    CCNode* page = view->getContainer();
    const float viewHeight = view->getViewSize().height;
    // Makes sure the page really has to scroll; a page that fits would show its first line in any
    // case.
    ASSERT_GT(page->getContentSize().height, viewHeight * 1.5f);
    // The need line is the page's highest child; its top meets the view's top.
    CCNode* first = nullptr;
    // The greatest y is the highest child, whatever the order in which the lines were added.
    for (unsigned int i = 0; i < page->getChildren()->count(); ++i) {
        auto* child = static_cast<CCNode*>(page->getChildren()->objectAtIndex(i));
        if (first == nullptr || child->getPositionY() > first->getPositionY()) first = child;
    }
    ASSERT_NE(first, nullptr);
    // rfind with position 0 can match only at the start, so this asks whether the text begins with
    // "Charge ".
    EXPECT_EQ(std::string(static_cast<CCLabelTTF*>(first)->getString()).rfind("Charge ", 0), 0u)
        << static_cast<CCLabelTTF*>(first)->getString();
    const CCRect box = first->boundingBox();
    // Line and view lie in different coordinate spaces; in world points the scroll offset is
    // included, so the two tops can be compared.
    const float lineTop = page->convertToWorldSpace(CCPoint(0, box.getMaxY())).y;
    const float viewTop = view->convertToWorldSpace(CCPoint(0, viewHeight)).y;
    EXPECT_NEAR(lineTop, viewTop, 1.0f);
}

TEST_F(PurchasePopupLayerTest, AllianceItemsAboveTheAllianceLevelAreMarkedAndStillSold)
{
    // The alliance page makes the rows through the seam, gives them its alliance, then the offers.
    auto* table = dynamic_cast<PurchaseItemTableView*>(ScreenSeams::createPiece(
        ScreenNames::kPurchaseItemTableView, {CCRect(0.5f, 0.5f, 0.8f, 0.8f), screen, -10}, Shop::kGroupAlliance));
    ASSERT_NE(table, nullptr);
    Alliance* alliance = Alliance::create();
    // An entry as the alliance search would deliver it. It leaves the alliance below level 2, so
    // the second item gets its "(Lv:2)" mark and the first does not.
    MISocketBuffer* entry = Wire().i64(1).i32(0).str("Band").i32(1).i32(0).i32(5).i32(0).i64(0).buffer();
    ASSERT_TRUE(alliance->readSearchEntry(entry));
    entry->release();
    // Before setData, because the rows compare their items with this alliance as they are filled.
    table->setUserObject(alliance);
    alliance->release();
    table->setData(group(Shop::kGroupAlliance)->getShopItems(), 1);
    tick();

    auto* open = static_cast<ShopItem*>(group(Shop::kGroupAlliance)->getShopItems()->objectAtIndex(0));
    auto* locked = static_cast<ShopItem*>(group(Shop::kGroupAlliance)->getShopItems()->objectAtIndex(1));
    EXPECT_EQ(labelText(table->cellAtIndex(0), PurchaseItemTableView::kNameTag), open->getDisplayName());
    EXPECT_EQ(labelText(table->cellAtIndex(1), PurchaseItemTableView::kNameTag),
              std::string(locked->getDisplayName()) + "(Lv:2)");
    // Checked for null first, as two missing textures would also compare equal below.
    EXPECT_NE(spriteTexture(table->cellAtIndex(1)->getChildByTag(PurchaseItemTableView::kBackgroundTag)), nullptr);
    EXPECT_EQ(spriteTexture(table->cellAtIndex(1)->getChildByTag(PurchaseItemTableView::kBackgroundTag)),
              CCTextureCache::sharedTextureCache()->textureForKey("bg_table_item_8.png"));
    EXPECT_EQ(spriteTexture(table->cellAtIndex(0)->getChildByTag(PurchaseItemTableView::kBackgroundTag)),
              CCTextureCache::sharedTextureCache()->textureForKey("bg_table_item_0.png"));
    const size_t before = frameCount();
    tapOn(actionOf(table->cellAtIndex(1)));
    // The mark doesn't stop the sale on this side: the request goes out as for an open item,
    // without the use-now flag.
    EXPECT_EQ(nextFrame(before).payload,
              Wire().i32(ProtocolPurchase::kCode).i32(locked->getId()).i32(0).bytes());
}

TEST_F(PurchasePopupLayerTest, TheHeaderBuyButtonOpensTheShopOfTheCurrency)
{
    PurchasePopupLayer* chips = openAnswered(group(4), false);
    ASSERT_NE(chips, nullptr);
    // Asserted because the next lines use the button.
    ASSERT_NE(chips->getItemList()->getHeaderButton(), nullptr);
    EXPECT_EQ(chips->getItemList()->getHeaderButton()->getLabel()->getString(), text("buy"));
    // Taken after the chips' own query was answered, so the next frame is the new popup's.
    const size_t before = frameCount();
    tapOn(chips->getItemList()->getHeaderButton());
    untilLookedOver();
    // The chips' popup steps aside for the gold shop, which asks for its own group.
    EXPECT_FALSE(chips->isVisible());
    EXPECT_EQ(nextFrame(before).payload, Wire().i32(ProtocolQueryPurchase::kCode).i32(0).bytes());
}

TEST_F(PurchasePopupLayerTest, TheGameHooksOpenTheShopThroughTheSeam)
{
    const size_t before = frameCount();
    // The hook returns a general type. If the cast fails, open reports the null and returns it,
    // and the assertion below ends the test.
    PurchasePopupLayer* popup = open(dynamic_cast<PurchasePopupLayer*>(createPurchasePopup(group(4), 1)));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getTag(), PurchasePopupLayer::kTag);
    EXPECT_EQ(nextFrame(before).payload, Wire().i32(ProtocolQueryPurchase::kCode).i32(4).bytes());
    // Without a group there is nothing to show, so no popup is made.
    EXPECT_EQ(createPurchasePopup(nullptr, 1), nullptr);

    // The shop button hands over its tabs as a list of groups; anything else opens nothing.
    auto* tabs = CCArray::create();
    for (int32_t type : {0, 4}) {
        // Checked for each type, as an array must not be given null.
        ASSERT_NE(group(type), nullptr) << type;
        tabs->addObject(group(type));
    }
    auto* shop = dynamic_cast<PurchasePopupLayer*>(ScreenSeams::createPopup("PurchasePopupLayer", 0, tabs));
    ASSERT_NE(shop, nullptr);
    // A CCString is a valid object to pass but no list of groups, so the argument's type is
    // checked before it is used.
    EXPECT_EQ(ScreenSeams::createPopup("PurchasePopupLayer", 0, CCString::create("not a group")), nullptr);
}

}  // namespace
