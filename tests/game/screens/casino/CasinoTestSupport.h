#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/Patience.h"
#include "core/CCArray.h"
#include "data/GameData.h"
#include "data/items/Shop.h"
#include "framework/MI.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/net/MISocket.h"
#include "framework/ui/ButtonLabelTTF.h"
#include "framework/ui/MILabelAtlas.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIMessageLayer.h"
#include "game/data/SampleGameData.h"
#include "game/data/XmlEdit.h"
#include "game/framework/ui/MenuTestSupport.h"
#include "game/protocol/ProtocolTestSupport.h"
#include "game/screens/main/MainScreenTestSupport.h"
#include "model/Player.h"
#include "model/casino/Blackjack.h"
#include "model/casino/Poker.h"
#include "scene/CCSpriteFrameCache.h"
#include "scene/menus/CCMenuItemSprite.h"
#include "core/textures/CCTextureCache.h"
#include "screens/GameScreens.h"
#include "screens/casino/MyCityCasinoPopupLayer.h"
#include "screens/casino/MyCityCasinoResultPopupLayer.h"
#include "screens/casino/MyCityCasinoSelectMultiItem.h"
#include "screens/casino/MyCityCasinoSelectMultiPopupLayer.h"
#include "screens/main/GameHooks.h"
#include "support/PlayerHero.h"
#include "support/ScreenSnapshot.h"

// Server records of the casino, written by hand.
namespace casino {

constexpr int32_t kChip = 100;
constexpr int32_t kCheatingCard = 200;

inline Wire card(int32_t suit, int32_t number)
{
    return Wire().i32(suit).i32(number);
}

inline Wire cards(const std::vector<Wire>& list)
{
    Wire out;
    out.i32(static_cast<int32_t>(list.size()));
    for (const Wire& one : list) out.add(one);
    return out;
}

// A game record: id, table, the dealer's open card, the player's cards, the win streak and a
// reward of chips.
inline Wire game(int64_t id, int32_t table, const Wire& open, const std::vector<Wire>& player,
                 int32_t wins = 0, int32_t rewardChips = 5)
{
    return Wire()
        .i64(id)
        .i32(table)
        .add(open)
        .add(cards(player))
        .i32(wins)
        .i32(2)
        .i32(kChip)
        .i32(rewardChips);
}

inline Wire itemCount(int32_t id, int32_t count)
{
    return Wire().i32(id).i32(count);
}

}  // namespace casino

// A game screen on stage with the sample data, the generated theme's art, a connection to a
// scripted server and a facade that records the effects it plays.
class CasinoScreenTest : public MainScreenTest
{
protected:
    void SetUp() override
    {
        MainScreenTest::SetUp();
        if (HasFatalFailure()) return;
        MI::purgeSharedMI();
        facade = new RecordingMI();
        MI::setSharedMI(facade);
        data = std::make_unique<SampleGameData>();
        ASSERT_FALSE(data->failed);
        loadResidentPictures();
        registerWatchedGameScreens();
        Player* player = Player::create();
        Player::setSharedPlayer(player);
        giveHero(player);
        player->release();
        player->setCasinoChipTime(currentTimeMillis());
        MISocket* socket = MISocket::sharedSocket();
        socket->connect(LoopbackServer::kHost, server.port(), false);
        ASSERT_TRUE(eventually([&] { return socket->getEventCount() >= 1; }));
        pumpOnce();
        screen = enterPlainScreen();
    }

    void TearDown() override
    {
        Blackjack::setSharedBlackjack(nullptr);
        Player::setSharedPlayer(nullptr);
        MainScreenTest::TearDown();
        CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFramesFromFile("poker.plist");
        data.reset();
    }

    // The constants with the casino's lists replaced, loaded in place of the sample's.
    void useCasinoLists(const std::string& multipliers, const std::string& costs)
    {
        std::string xml = SampleBundle::sampleFile("gamedata.xml");
        xml = XmlEdit::setAttribute(xml, "<gamedata", "blackjack_multipliers", multipliers);
        xml = XmlEdit::setAttribute(xml, "<gamedata", "blackjack_cheating_poker_cost", costs);
        data->bundle.download("gamedata.xml", xml);
        ASSERT_EQ(GameData::sharedGameData()->load(), 1);
    }

    // The player holds that many of the item, as an item count record from the server says.
    static void giveItems(int32_t id, int32_t count)
    {
        MISocketBuffer* buffer = casino::itemCount(id, count).buffer();
        Player::sharedPlayer()->readItemCount(buffer);
        buffer->release();
    }

    void runFor(double seconds)
    {
        for (int i = 0; i < static_cast<int>(seconds * 30 + 0.5); ++i) tick(1.0 / 30);
    }

    // The open popup of the class on the current screen (one not on its way out).
    template <typename T>
    static T* popup()
    {
        CCArray* children = MIMainLayer::getCurrentMainLayer()->getChildren();
        for (unsigned int i = 0; children != nullptr && i < children->count(); ++i) {
            auto* found = dynamic_cast<T*>(children->objectAtIndex(i));
            if (found != nullptr && found->isVisible() && !found->isClosing()) return found;
        }
        return nullptr;
    }

    // The first node below the root (itself included) of the class for which the test holds.
    template <typename T>
    static T* findBelow(CCNode* root, const std::function<bool(T*)>& test = nullptr)
    {
        if (root == nullptr) return nullptr;
        if (auto* node = dynamic_cast<T*>(root)) {
            if (!test || test(node)) return node;
        }
        CCArray* children = root->getChildren();
        for (unsigned int i = 0; children != nullptr && i < children->count(); ++i) {
            if (T* found = findBelow<T>(static_cast<CCNode*>(children->objectAtIndex(i)), test)) return found;
        }
        return nullptr;
    }

    static ButtonLabelTTF* buttonOf(CCNode* root, const char* key)
    {
        const std::string text = getString(key);
        return findBelow<ButtonLabelTTF>(root, [&](ButtonLabelTTF* button) {
            return button->getLabel() != nullptr && text == button->getLabel()->getString();
        });
    }

    // The "+" that opens a shop group, below the root.
    static CCNode* plusOf(CCNode* root)
    {
        CCTexture2D* plus = CCTextureCache::sharedTextureCache()->textureForKey("tag_plus.png");
        return findBelow<CCMenuItemSprite>(root, [&](CCMenuItemSprite* item) {
            auto* image = dynamic_cast<CCSprite*>(item->getNormalImage());
            return plus != nullptr && image != nullptr && image->getTexture() == plus;
        });
    }

    // A shop.xml from the update server that has none of the groups.
    void serveEmptyShop()
    {
        data->bundle.download("shop.xml", "<shop></shop>");
        Shop::sharedShop()->unload();
        ASSERT_EQ(Shop::sharedShop()->load(), 1);
    }

    // A tap on the centre of the node, through the view and the touch dispatcher.
    void tapOn(CCNode* node)
    {
        ASSERT_NE(node, nullptr);
        const CCSize size = node->getContentSize();
        const CCPoint world = node->convertToWorldSpace(CCPoint(size.width / 2, size.height / 2));
        tap(world.x, kHeight - world.y);
    }

    // The close button at the panel's top right corner.
    static CCNode* closeButtonOf(BrennmarPopupLayer* popup)
    {
        return findBelow<CCMenuItem>(popup, [&](CCMenuItem* item) {
            CCNode* menu = item->getParent();
            return menu != nullptr && menu->getParent() == popup && menu->getZOrder() == 100 &&
                   item->getPositionX() > popup->getContentSize().width / 2;
        });
    }

    // Taps the button of the message box with the tag (0: OK, 1: cancel).
    void tapBoxButton(int tag, unsigned int index = 0)
    {
        CCArray* children = MIMainLayer::getCurrentMainLayer()->getChildren();
        for (unsigned int i = 0; children != nullptr && i < children->count(); ++i) {
            auto* box = dynamic_cast<MIMessageLayer*>(children->objectAtIndex(i));
            if (box == nullptr || box->getTag() != tag || box->getMenu() == nullptr) continue;
            // The box pops up first.
            untilLookedOver();
            tapOn(static_cast<CCNode*>(box->getMenu()->getChildren()->objectAtIndex(index)));
            // The answer comes once the box has closed.
            stepUntil([tag] {
                CCArray* now = MIMainLayer::getCurrentMainLayer()->getChildren();
                for (unsigned int j = 0; now != nullptr && j < now->count(); ++j) {
                    auto* open = dynamic_cast<MIMessageLayer*>(now->objectAtIndex(j));
                    if (open != nullptr && open->getTag() == tag) return false;
                }
                return true;
            });
            untilLookedOver();
            return;
        }
        ADD_FAILURE() << "no box " << tag;
    }

    // The next request the server received, once it has come.
    LoopbackServer::Frame nextFrame()
    {
        EXPECT_TRUE(server.waitForFrames(m_seenFrames + 1, kPatience));
        const std::vector<LoopbackServer::Frame> frames = server.frames();
        return frames.size() > m_seenFrames ? frames[m_seenFrames++] : LoopbackServer::Frame{};
    }

    // Requests received and not yet taken by nextFrame.
    size_t unseenFrames() const { return server.frames().size() - m_seenFrames; }

    size_t logged(const std::string& line) const
    {
        size_t count = 0;
        for (const std::string& entry : log) count += entry == line ? 1 : 0;
        return count;
    }

    // Answers the request and pumps until the screen has had the answer.
    void answer(const LoopbackServer::Frame& frame, const Wire& fields)
    {
        const size_t before = logged("child reply " + std::to_string(frame.code));
        server.reply(frame.serial, LoopbackServer::Fields().raw(fields.bytes()));
        waitForReply(frame.code, before);
    }
    void refuse(const LoopbackServer::Frame& frame, int32_t error, const Wire& fields = Wire())
    {
        const size_t before = logged("child reply " + std::to_string(frame.code));
        server.errorReply(frame.serial, error, LoopbackServer::Fields().raw(fields.bytes()));
        waitForReply(frame.code, before);
    }
    void waitForReply(int32_t code, size_t before)
    {
        const std::string line = "child reply " + std::to_string(code);
        // Pumps only while the socket holds something: each pump moves the manual clock, and a
        // slow machine would otherwise run the connecting overlay's time-out out first.
        ASSERT_TRUE(eventually([&] {
            if (MISocket::sharedSocket()->getEventCount() > 0) pumpOnce();
            return logged(line) > before;
        })) << line;
    }

    // The choice shown as the city shows it, after its slide.
    MyCityCasinoSelectMultiPopupLayer* openChoice()
    {
        EXPECT_TRUE(ScreenSeams::showPopup("MyCityCasinoSelectMultiPopupLayer", 6));
        untilLookedOver();
        return popup<MyCityCasinoSelectMultiPopupLayer>();
    }

    // The table of the index in the choice.
    static CCNode* tableItem(MyCityCasinoSelectMultiPopupLayer* choice, int index)
    {
        return findBelow<CCNode>(choice, [&](CCNode* node) {
            return dynamic_cast<MyCityCasinoSelectMultiItem*>(node) != nullptr &&
                   findBelow<CCMenuItem>(node, [&](CCMenuItem* item) { return item->getTag() == index; }) !=
                       nullptr;
        });
    }

    // From the choice to a dealt table: the start at the table and its reply, then the slides
    // and the whole deal.
    MyCityCasinoPopupLayer* sitDown(int table, const Wire& record, int32_t chipsLeft = 50)
    {
        MyCityCasinoSelectMultiPopupLayer* choice = openChoice();
        EXPECT_NE(choice, nullptr);
        if (choice == nullptr) return nullptr;
        tapOn(tableItem(choice, table));
        const LoopbackServer::Frame start = nextFrame();
        EXPECT_EQ(start.payload, expectedRequest(40051, Wire().i32(table)));
        answer(start, casino::itemCount(casino::kChip, chipsLeft).add(record).i32(1));
        // The choice slides out, the table in, and its first card sets off.
        for (int i = 0; i < 120; ++i) {
            MyCityCasinoPopupLayer* table = popup<MyCityCasinoPopupLayer>();
            if (table != nullptr && table->getDealerSprites()->count() > 0) return table;
            tick(1.0 / 60);
        }
        return popup<MyCityCasinoPopupLayer>();
    }

    static bool blocked() { return MIMainLayer::getCurrentMainLayer()->getBlockLayer() != nullptr; }

    std::unique_ptr<SampleGameData> data;
    RecordingMI* facade = nullptr;
    LoopbackServer server;
    PlainMainLayer* screen = nullptr;

private:
    size_t m_seenFrames = 0;
};
