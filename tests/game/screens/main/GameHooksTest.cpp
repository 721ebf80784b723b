/*
 * Runs the screens' widgets and popups with the game's hooks registered, so that taps and
 * confirmations reach real player, shop, string and ban-word data. The first fixture writes sample
 * files, loads the shared caches from them and installs a current player before registering the
 * hooks. The second adds game data, an alliance and a socket to a loopback server, then follows a
 * typed text from the edit box to the request bytes and back from the reply to the toast. Caches,
 * player and hooks are process-wide, so each fixture undoes its own part before calling the base
 * TearDown.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <iterator>
#include <string>
#include <vector>

#include "support/Patience.h"
#include "data/GameData.h"
#include "data/StringResCache.h"
#include "data/chat/BanWordCache.h"
#include "data/items/ItemCache.h"
#include "data/items/Shop.h"
#include "data/items/ShopGroup.h"
#include "framework/net/MISocket.h"
#include "framework/ui/ButtonLabelTTF.h"
#include "framework/ui/ChangeContentPopupLayer.h"
#include "framework/ui/CostSprite.h"
#include "framework/ui/MIEditBox.h"
#include "framework/ui/MIEditBoxMultiLine.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIMenuItemImage.h"
#include "framework/ui/MISprite.h"
#include "framework/ui/RewardSprite.h"
#include "framework/ui/ToastSprite.h"
#include "game/data/DataTestSupport.h"
#include "game/framework/net/SocketTestSupport.h"
#include "game/screens/ScreenTest.h"
#include "model/Player.h"
#include "model/alliance/Alliance.h"
#include "model/rewards/RewardResource.h"
#include "platform/linux/CCEditBoxImplLinux.h"
#include "platform/linux/LinuxTextField.h"
#include "protocol/alliance/ProtocolAllianceChangeRecruitType.h"
#include "screens/main/GameHooks.h"
#include "screens/GameScreens.h"
#include "screens/shop/PurchasePopupLayer.h"
#include "support/LoopbackServer.h"
#include "support/PlayerHero.h"

namespace {

// The game's hooks installed over the sample texts, items, shop and ban words, with a current
// player; the pictures are the generated theme's.
class GameHooksTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // The files must be in the resource folder before the loads below, each of which has to
        // return 1.
        for (const char* file : {"stringsRes.xml", "items.xml", "shop.xml", "ban_words.xml"})
            folders.resources.write(file, SampleBundle::sampleFile(file));
        ASSERT_EQ(StringResCache::sharedStringResCache()->load(), 1);
        ASSERT_EQ(ItemCache::sharedItemCache()->load(), 1);
        ASSERT_EQ(Shop::sharedShop()->load(), 1);
        ASSERT_EQ(BanWordCache::sharedBanWordCache()->load(), 1);
        // The item backgrounds the start-up keeps loaded come from the items now in.
        loadResidentPictures();
        player = Player::create();
        Player::setSharedPlayer(player);
        giveHero(player);
        // Gives up the reference from create once the shared player is set; the tests go on using
        // the raw pointer until TearDown clears that slot.
        player->release();
        registerGameScreens();
    }
    // Takes things down in the reverse order of SetUp: hooks first, while the player and caches
    // they use still exist, then the player, then the caches from last loaded to first.
    void TearDown() override
    {
        unregisterGameScreens();
        Player::setSharedPlayer(nullptr);
        BanWordCache::purgeSharedBanWordCache();
        Shop::purgeSharedShop();
        ItemCache::purgeSharedItemCache();
        StringResCache::purgeSharedStringResCache();
        ScreenTest::TearDown();
    }

    // Taps the middle of the node through the view (y down).
    void tapOn(CCNode* node)
    {
        const CCSize size = node->getContentSize();
        const CCPoint centre = node->convertToWorldSpace(CCPoint(size.width / 2, size.height / 2));
        // World y grows upwards and view y downwards, so a centre 100 above the bottom edge is
        // tapped at kHeight - 100.
        tap(centre.x, kHeight - centre.y);
    }

    // Compares texture identity, not pixels: the sprite must share the very texture cached under
    // that key.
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
    // Only the green channel is compared, which is enough as long as the short and normal colours
    // differ in it.
    EXPECT_EQ(cost->getLabel()->getColor().g, CostSprite::kShortColor.g);
    EXPECT_TRUE(cost->getPlusItem()->isVisible());

    // Exactly the needed amount counts as reached: 300 of 500 is short, 500 of 500 is not. The
    // test calls the layer's per-second update itself instead of waiting for it.
    player->setGold(500);
    mainLayer->updateBySecond();
    EXPECT_STREQ(cost->getLabel()->getString(), "500/500");
    EXPECT_EQ(cost->getLabel()->getColor().g, CostSprite::kNormalColor.g);
    EXPECT_FALSE(cost->getPlusItem()->isVisible());
}

// The plus button opens the purchase popup of the group that sells the property; a served shop
// without that group has nothing to offer.
TEST_F(GameHooksTest, ThePlusButtonOpensTheGroupThatSellsThePropertyWhenTheShopHasIt)
{
    // Searches the layer anew on each call, so the same lambda serves to see the popup open and to
    // see it gone.
    const auto shownShops = [this] { return nodesOf<PurchasePopupLayer>(mainLayer); };
    // Gold by the real-money group, food by its own.
    for (const int32_t property : {CostSprite::kGold, 800001}) {
        SCOPED_TRACE(property);
        CostSprite* cost = CostSprite::create(property, 500, 0, 2, CCRect(0.5f, 0.5f, 0.5f, 0.1f), -2, mainLayer);
        tapOn(cost->getPlusItem());
        // The expected group is looked up from the loaded shop by the property's group type, so
        // the check does not depend on a group's position in the sample file.
        ShopGroup* seller = Shop::sharedShop()->getShopGroup(Shop::shopGroupTypeForId(property));
        ASSERT_NE(seller, nullptr);
        ASSERT_EQ(shownShops().size(), 1u);
        PurchasePopupLayer* shop = shownShops()[0];
        EXPECT_EQ(shop->getCurrentGroup(), seller);
        untilLookedOver();
        shop->onCloseButtonClicked();
        EXPECT_TRUE(stepUntil([&] { return shownShops().empty(); }));
        // Removes this cost line so that the next property's line, created in the same rectangle,
        // is alone there when its plus button is tapped.
        cost->removeFromParentAndCleanup(true);
    }

    // Loads an empty shop over the sample one. The load still has to succeed, so what is tested is
    // a missing group and not a failed load.
    folders.resources.write("shop.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<shop></shop>\n");
    ASSERT_EQ(Shop::sharedShop()->load(), 1);
    CostSprite* cost = CostSprite::create(800001, 500, 0, 2, CCRect(0.5f, 0.5f, 0.5f, 0.1f), -2, mainLayer);
    tapOn(cost->getPlusItem());
    tick();
    EXPECT_TRUE(shownShops().empty());
}

TEST_F(GameHooksTest, TheRenamePopupRefusesABannedWordOfTheSampleList)
{
    ChangeContentPopupLayer* popup =
        ChangeContentPopupLayer::create(-1, 0, "Rename", "Old Name", 16, false, ChangeContentPopupLayer::kNickname, player, 0);
    mainLayer->showPopup(popup);
    untilLookedOver();
    const std::string refusal = getString("input_contain_ban_word");
    struct Case
    {
        const char* text;
        bool refused;
    };
    // The Latin word is refused alone or between spaces, but not as part of a longer word: "big
    // cheat" is refused and "cheater" passes. The Chinese name is refused although it has no
    // spaces at all.
    const Case cases[] = {{"cheat", true}, {"big cheat", true}, {"外挂王", true}, {"cheater", false}, {"Honest Rider", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        popup->setInputText(c.text);
        // Declared before onOk so that whatever the confirmation logs is captured; a fresh one per
        // case keeps the cases apart.
        CapturedLog log;
        popup->onOk();
        CCNode* toast = mainLayer->getParent()->getChildByTag(ToastSprite::kTag);
        EXPECT_EQ(toast != nullptr, c.refused);
        if (toast != nullptr) {
            MILabelTTF* label = onlyChildOf<MILabelTTF>(toast);
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->getString(), refusal);
            // The toast is found by tag, so one left over from a refused name would make the next
            // accepted name look refused.
            toast->removeFromParentAndCleanup(true);
        }
        // An accepted name has its request.
        EXPECT_EQ(log.take().find("no request for kind"), std::string::npos);
    }
}

// The rename popup with the game's hooks on a socket connected to the loopback server, which
// takes the recruit-type change and refuses the others.
class RenameRequestTest : public GameHooksTest
{
protected:
    // Builds the data first and connects last. The responder is set before the connection, so no
    // frame can arrive without an answer ready.
    void SetUp() override
    {
        GameHooksTest::SetUp();
        if (HasFatalFailure()) return;
        folders.resources.write("gamedata.xml", SampleBundle::sampleFile("gamedata.xml"));
        ASSERT_EQ(GameData::sharedGameData()->load(), 1);
        // This id comes back in the expected payloads of both nickname requests.
        player->setPlayerId(900001);
        alliance = Alliance::create();
        server.setResponder([](LoopbackServer& loop, const LoopbackServer::Frame& frame) {
            if (frame.code == ProtocolAllianceChangeRecruitType::kCode) {
                loop.reply(frame.serial);
            } else {
                loop.errorReply(frame.serial, 20025);
            }
        });
        MISocket* socket = MISocket::sharedSocket();
        socket->connect(LoopbackServer::kHost, server.port(), false);
        ASSERT_TRUE(server.waitForConnections(1, kPatience));
        // The server seeing the connection is not enough: the client must also have queued an
        // event, which pumpOnce then handles before a test sends anything.
        ASSERT_TRUE(eventually([&] { return socket->getEventCount() >= 1; }));
        pumpOnce();
    }
    void TearDown() override
    {
        // The alliance is still null when SetUp stopped early, and TearDown runs in that case too.
        if (alliance != nullptr) alliance->release();
        GameData::purgeSharedGameData();
        GameHooksTest::TearDown();
    }

    // The unchecked cast holds only because these tests run with the Linux edit box
    // implementation.
    static LinuxTextField* fieldOf(CCEditBox* box)
    {
        return static_cast<CCEditBoxImplLinux*>(box->getEditBoxImpl())->getTextField();
    }
    // Finds the button by its translated "ok" text among the popup's direct children, and returns
    // null when none carries it.
    static ButtonLabelTTF* okButton(ChangeContentPopupLayer* popup)
    {
        for (unsigned int i = 0; i < popup->getChildren()->count(); ++i) {
            auto* button = dynamic_cast<ButtonLabelTTF*>(popup->getChildren()->objectAtIndex(i));
            if (button != nullptr && getString("ok") == std::string(button->getLabel()->getString())) return button;
        }
        return nullptr;
    }
    // Taps the field, clears it, types the text and closes the keyboard.
    void typeInto(ChangeContentPopupLayer* popup, const std::string& text)
    {
        // A multi-line popup is tapped on its area, and the field is then taken from the edit box
        // inside that area; otherwise the popup's own edit box serves for both.
        CCEditBox* box = popup->getEditBox();
        if (MIEditBoxMultiLine* area = popup->getEditBoxMultiLine()) {
            tapOn(area);
            box = area->getEditBox();
        } else {
            tapOn(box);
        }
        LinuxTextField* field = fieldOf(box);
        ASSERT_TRUE(field->isEditing());
        while (!field->getText().empty()) field->deleteBackward();
        field->insertText(text.c_str());
        field->resignFirstResponder();
        tick();
    }
    // Returns the toast's text and removes the toast, so each one is read once. An empty string
    // means no toast; "?" means a toast without a single label, which keeps the two apart for
    // callers that wait for a non-empty answer.
    std::string takeToast()
    {
        CCNode* toast = mainLayer->getParent()->getChildByTag(ToastSprite::kTag);
        if (toast == nullptr) return "";
        MILabelTTF* label = onlyChildOf<MILabelTTF>(toast);
        std::string text = label != nullptr ? label->getString() : "?";
        toast->removeFromParentAndCleanup(true);
        return text;
    }

    Alliance* alliance = nullptr;
    LoopbackServer server;
};

TEST_F(RenameRequestTest, WhatThePlayerTypesGoesOutAsTheRequestOfItsKind)
{
    using Fields = LoopbackServer::Fields;
    // One popup kind with its input: request holds the exact payload bytes expected at the server,
    // answer is the key of the toast's text, and closed tells whether the popup goes away by
    // itself.
    struct Case
    {
        int kind;
        bool multiLine;
        int inputMode;
        const char* typed;
        LoopbackServer::Bytes request;
        const char* answer;
        bool closed;
    };
    // In the first row "Rider" leaves as 40009, the player id 900001 and the text. The first four
    // rows all get error 20025, yet the toast differs: the nickname kinds and the alliance kinds
    // each have their own text for it. Masking keeps the length, five asterisks for "cheat".
    const Case cases[] = {
        {ChangeContentPopupLayer::kNickname, false, 0, "Rider", Fields().int32(40009).int64(900001).string("Rider"),
         "cannot_be_done_due_to_target_status", false},
        {ChangeContentPopupLayer::kNicknameFromProfile, false, 0, "Rider", Fields().int32(40009).int64(900001).string("Rider"),
         "cannot_be_done_due_to_target_status", false},
        {ChangeContentPopupLayer::kAllianceName, false, 0, "Wolves", Fields().int32(40308).string("Wolves"),
         "you_have_no_right", false},
        // Banned words go out masked.
        {ChangeContentPopupLayer::kAllianceDescription, true, 0, "No cheat here", Fields().int32(40316).string("No ***** here"),
         "you_have_no_right", false},
        // The requirement alone changes, with type 0; the reply is the popup's own.
        {ChangeContentPopupLayer::kAllianceRecruitType, false, 2, "25", Fields().int32(40310).int32(0).int64(25),
         "change_success", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Nickname kinds act on the player, the rest on the alliance. The cast gives both branches
        // a common pointer type, which the conditional needs.
        CCObject* target = c.kind == ChangeContentPopupLayer::kNickname || c.kind == ChangeContentPopupLayer::kNicknameFromProfile
                               ? static_cast<CCObject*>(player)
                               : alliance;
        ChangeContentPopupLayer* popup =
            ChangeContentPopupLayer::create(-1, 0, "Rename", "Old", 100, c.multiLine, c.kind, target, c.inputMode);
        mainLayer->showPopup(popup);
        untilLookedOver();
        typeInto(popup, c.typed);
        ButtonLabelTTF* ok = okButton(popup);
        ASSERT_NE(ok, nullptr);
        // Counted before the tap, so the new request is the frame at index before: 0 for the first
        // case, 1 for the second.
        const size_t before = server.frames().size();
        tapOn(ok->getMenuItem());
        ASSERT_TRUE(server.waitForFrames(before + 1, kPatience));
        EXPECT_EQ(server.frames()[before].payload, c.request);

        // Keeps the popup alive if it closes itself, because its parent is read after that; the
        // release at the end of the loop body balances this.
        popup->retain();
        std::string answer;
        // Replies are handled only when pumped here, so each try pumps once and then looks for a
        // toast.
        ASSERT_TRUE(eventually([&] {
            pumpOnce();
            answer = takeToast();
            return !answer.empty();
        }));
        EXPECT_EQ(answer, getString(c.answer));
        // A second: long enough for the popup to close, and to show that it stays.
        for (int i = 0; i < 60; ++i) tick();
        EXPECT_EQ(popup->getParent() == nullptr, c.closed);
        // A popup that stayed open after an error is removed by hand, so the next case starts
        // without it.
        if (popup->getParent() != nullptr) popup->removeFromParentAndCleanup(true);
        popup->release();
    }
    // One frame per case in total, so no popup sent a second request while the ticks ran.
    EXPECT_EQ(server.frames().size(), std::size(cases));
}

TEST_F(GameHooksTest, AResourceRewardIsShownByItsIconWithoutAFrame)
{
    // Created with new, so the test owns a reference and gives it up at the end, after the sprite
    // has been checked.
    auto* food = new RewardResource();
    food->setPropertyId(800001);
    food->setResourceAmount(100);
    RewardSprite* sprite = RewardSprite::create(food, CCRect(0.5f, 0.5f, 0.1f, 0.1f), -2, mainLayer, nullptr, nullptr);
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(sprite->isVisible());
    EXPECT_TRUE(usesImage(sprite->getIcon(), "tag_food.png"));
    EXPECT_EQ(sprite->getFrame(), nullptr);
    food->release();
}

}  // namespace
