#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "support/Patience.h"
#include "data/GameData.h"
#include "data/chat/BanWordCache.h"
#include "data/chat/ChatChannelCache.h"
#include "data/city/BuildingCache.h"
#include "data/city/BuildingData.h"
#include "data/city/WonderParam.h"
#include "data/features/FeatureUnlockCache.h"
#include "data/items/Shop.h"
#include "framework/MI.h"
#include "framework/net/MISocket.h"
#include "framework/net/MISocketBuffer.h"
#include "game/framework/net/SocketTestSupport.h"
#include "game/model/ModelTestSupport.h"
#include "game/screens/main/MainScreenTestSupport.h"
#include "model/Chat.h"
#include "model/Player.h"
#include "support/LoopbackServer.h"
#include "support/PlayerHero.h"

// A chat line as the server sends it: the sender's contact summary, then the text.
inline Wire chatLine(int64_t senderId, const std::string& name, const std::string& text,
                     int32_t heroLevel = 7)
{
    return Wire()
        .i64(senderId)
        .i32(-1)  // no wonder title
        .str(name)
        .str("")
        .i32(0)  // gold charged
        .i32(3)
        .i32(4)
        .i32(2)  // hero id
        .i32(heroLevel)
        .i32(0)  // not captured
        .str("")
        .i64(100)
        .str(text);
}

// A game screen that counts the replies and pushes reaching it.
class CountingMainLayer : public BrennmarMainLayer
{
public:
    static CountingMainLayer* createInScene()
    {
        auto* layer = new CountingMainLayer();
        MIMainLayer::createSceneWithLayer(layer);
        layer->init();
        layer->autorelease();
        return layer;
    }
    bool handleNetworkResult(MIProtocol* protocol) override
    {
        ++replies;
        return BrennmarMainLayer::handleNetworkResult(protocol);
    }
    bool handleNotify(MIProtocol* push) override
    {
        ++pushes;
        return BrennmarMainLayer::handleNotify(push);
    }

    int replies = 0;
    int pushes = 0;
};

// A plain main screen on stage with the player, the data the HUD reads and a connection to the
// loopback server, which answers each request code with the scripted reply.
class HudScreenTest : public MainScreenTest
{
protected:
    static constexpr int64_t kPlayerId = 77;

    void SetUp() override
    {
        MainScreenTest::SetUp();
        if (HasFatalFailure()) return;
        for (const char* file : {"buildings.xml", "feature_unlock.xml", "chat_channels.xml", "ban_words.xml",
                                 "gamedata.xml", "shop.xml", "wonder_params.xml"})
            folders.resources.write(file, SampleBundle::sampleFile(file));
        ASSERT_EQ(BuildingCache::sharedBuildingCache()->load(), 1);
        ASSERT_EQ(FeatureUnlockCache::sharedFeatureUnlockCache()->load(), 1);
        ASSERT_EQ(ChatChannelCache::sharedChatChannelCache()->load(), 1);
        ASSERT_EQ(BanWordCache::sharedBanWordCache()->load(), 1);
        ASSERT_EQ(GameData::sharedGameData()->load(), 1);
        ASSERT_EQ(Shop::sharedShop()->load(), 1);
        // The portraits the game data counts, as the start-up loads them.
        loadResidentPictures();
        Player* player = Player::create();
        player->setPlayerId(kPlayerId);
        Player::setSharedPlayer(player);
        giveHero(player);
        player->release();
        Chat::resetUnreadCount();
        screen = enter(CountingMainLayer::createInScene());
        screen->setReloginSuppressed(true);
        screen->setConcurrentLoginPromptSuppressed(true);
        server.setResponder(
            [this](LoopbackServer& loop, const LoopbackServer::Frame& frame) { answer(loop, frame); });
        MISocket* socket = MISocket::sharedSocket();
        socket->connect(LoopbackServer::kHost, server.port(), false);
        // The connected event is pumped away before anything else arrives.
        ASSERT_TRUE(eventually([&] { return socket->getEventCount() >= 1; }));
        pumpOnce();
        ASSERT_TRUE(server.waitForConnections(1, kPatience));
        log.clear();
    }

    void TearDown() override
    {
        MISocket::resetShared();
        Chat::resetUnreadCount();
        ChatChannelCache::sharedChatChannelCache()->setCurrentTab(0);
        Player::setSharedPlayer(nullptr);
        BuildingCache::purgeSharedBuildingCache();
        FeatureUnlockCache::purgeSharedFeatureUnlockCache();
        ChatChannelCache::purgeSharedChatChannelCache();
        BanWordCache::purgeSharedBanWordCache();
        GameData::purgeSharedGameData();
        Shop::purgeSharedShop();
        MainScreenTest::TearDown();
    }

    // The reply the server sends to every request of the code from now on: the fields of a
    // success, or a failure with the error code.
    void script(int32_t code, const Wire& fields = Wire(), int32_t errorCode = 0)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_replies[code] = Reply{fields.bytes(), errorCode};
    }

    // Sends the server's push to the client and pumps until it has reached the screen.
    void push(int32_t code, const Wire& fields)
    {
        server.push(0, code, fields.bytes());
        ++m_pushed;
        ASSERT_TRUE(server.waitForSteps(kPatience));
        ASSERT_TRUE(pumpWhenReady([&] { return screen->pushes >= m_pushed; }));
    }

    // Pumps until every reply the server has sent has reached the screen.
    bool deliverReplies()
    {
        return pumpWhenReady([&] {
            std::lock_guard<std::mutex> lock(m_mutex);
            return screen->replies >= m_answered;
        });
    }

    // Pumps only while the socket holds events, so that waiting on the network does not run the
    // manual clock into the overlay's time-out or the keep-alive.
    bool pumpWhenReady(const std::function<bool()>& done)
    {
        return eventually([&] {
            if (MISocket::sharedSocket()->getEventCount() > 0) pumpOnce();
            return done();
        });
    }

    std::vector<int32_t> requestCodes() const
    {
        std::vector<int32_t> codes;
        for (const LoopbackServer::Frame& frame : server.frames()) codes.push_back(frame.code);
        return codes;
    }

    // The payload of the last request of the code after its code word; empty when none was sent.
    std::vector<uint8_t> lastRequest(int32_t code) const
    {
        std::vector<uint8_t> fields;
        for (const LoopbackServer::Frame& frame : server.frames()) {
            if (frame.code == code) fields.assign(frame.payload.begin() + 4, frame.payload.end());
        }
        return fields;
    }

    // Lets a request go out and its scripted reply come back.
    bool roundTrip(size_t framesBefore)
    {
        if (!server.waitForFrames(framesBefore + 1, kPatience)) return false;
        // The responder runs after the frame is recorded: wait until it has seen it.
        const size_t frames = server.frames().size();
        if (!eventually([&] {
                std::lock_guard<std::mutex> lock(m_mutex);
                return m_seen >= frames;
            }))
            return false;
        if (!server.waitForSteps(kPatience)) return false;
        return deliverReplies();
    }

    // Taps the middle of the node through the view.
    void tapOn(CCNode* node)
    {
        const CCPoint centre = node->convertToWorldSpace(
            CCPoint(node->getContentSize().width / 2, node->getContentSize().height / 2));
        tap(centre.x, kHeight - centre.y);
    }

    static void setBuildingLevel(int32_t id, int32_t level)
    {
        auto* building = new BuildingData();
        MISocketBuffer* buffer = Wire().i32(id).i32(level).buffer();
        building->readFromBuffer(buffer);
        buffer->release();
        Player::sharedPlayer()->getBuildings()->addObject(building);
        building->release();
    }

    static void setProperty(const Wire& update)
    {
        MISocketBuffer* buffer = update.buffer();
        Player::sharedPlayer()->readPropertyUpdate(buffer);
        buffer->release();
    }

    static Chat* makeChat(int64_t senderId, const std::string& name, const std::string& text)
    {
        Chat* chat = Chat::create();
        MISocketBuffer* buffer = chatLine(senderId, name, text).buffer();
        chat->readFromBuffer(buffer);
        buffer->release();
        chat->autorelease();
        return chat;
    }

    LoopbackServer server;
    CountingMainLayer* screen = nullptr;

private:
    struct Reply
    {
        std::vector<uint8_t> fields;
        int32_t errorCode = 0;
    };

    void answer(LoopbackServer& loop, const LoopbackServer::Frame& frame)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_seen;
        // The pump's keep-alive (the manual clock passes its minute in long tests) is answered
        // as the game server does, so that it never takes a scripted reply.
        if (frame.code == 0) {
            loop.emptyFrame(frame.serial);
            return;
        }
        auto found = m_replies.find(frame.code);
        if (found == m_replies.end()) return;
        ++m_answered;
        if (found->second.errorCode != 0) {
            loop.errorReply(frame.serial, found->second.errorCode, found->second.fields);
        } else {
            loop.reply(frame.serial, found->second.fields);
        }
    }

    std::mutex m_mutex;
    std::map<int32_t, Reply> m_replies;
    int m_answered = 0;
    size_t m_seen = 0;
    int m_pushed = 0;
};
