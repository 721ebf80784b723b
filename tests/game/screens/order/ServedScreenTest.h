#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "support/Patience.h"
#include "framework/net/MISocket.h"
#include "game/data/SampleGameData.h"
#include "game/framework/net/SocketTestSupport.h"
#include "game/model/ModelTestSupport.h"
#include "game/screens/main/MainScreenTestSupport.h"
#include "model/Player.h"
#include "support/ImageFixtures.h"
#include "support/LoopbackServer.h"
#include "support/PlayerHero.h"

// A game screen that logs each reply, push and message result after the base and its children
// have seen it, so a test knows when the pump has delivered an answer.
class ServedMainLayer : public BrennmarMainLayer
{
public:
    explicit ServedMainLayer(StageLog& log) : m_log(log) {}

    static ServedMainLayer* createInScene(StageLog& log)
    {
        auto* layer = new ServedMainLayer(log);
        MIMainLayer::createSceneWithLayer(layer);
        layer->init();
        layer->autorelease();
        return layer;
    }

    bool handleNetworkResult(MIProtocol* protocol) override
    {
        const bool handled = BrennmarMainLayer::handleNetworkResult(protocol);
        m_log.push_back("reply " + std::to_string(protocol->getCode()));
        return handled;
    }
    bool handleNotify(MIProtocol* push) override
    {
        const bool handled = BrennmarMainLayer::handleNotify(push);
        m_log.push_back("push " + std::to_string(push->getCode()));
        return handled;
    }
    bool handleMessageResult(int buttonTag, int messageTag, CCObject* userData) override
    {
        m_log.push_back("message " + std::to_string(buttonTag) + " " + std::to_string(messageTag));
        return BrennmarMainLayer::handleMessageResult(buttonTag, messageTag, userData);
    }
    void updateByData() override
    {
        m_log.push_back("refresh");
        BrennmarMainLayer::updateByData();
    }

private:
    StageLog& m_log;
};

// The sample data, a fresh current player, a game screen on stage and the socket connected to a
// loopback game server whose answers the test scripts frame by frame.
class ServedScreenTest : public MainScreenTest
{
protected:
    void SetUp() override
    {
        MainScreenTest::SetUp();
        if (HasFatalFailure()) return;
        data = std::make_unique<SampleGameData>();
        ASSERT_FALSE(data->failed);
        loadResidentPictures();
        player = Player::create();
        Player::setSharedPlayer(player);
        giveHero(player);
        player->release();
        player->setPlayerId(9);
        MISocket* socket = MISocket::sharedSocket();
        socket->connect(LoopbackServer::kHost, server.port(), false);
        ASSERT_TRUE(eventually([&] { return socket->getEventCount() >= 1; }));
        pumpOnce();
        screen = enter(ServedMainLayer::createInScene(log));
        screen->setReloginSuppressed(true);
        screen->setConcurrentLoginPromptSuppressed(true);
    }

    void TearDown() override
    {
        unregisterGameScreens();
        Player::setSharedPlayer(nullptr);
        MainScreenTest::TearDown();
        data.reset();
    }

    // A placeholder image where the sample bundle's search paths find it, in the texture cache.
    void loadImage(const std::string& name, int width, int height, fixtures::Rgba colour)
    {
        data->bundle.download(
            name, fixtures::pngBytes(width, height, fixtures::solid(width, height, colour), true));
        ASSERT_NE(CCTextureCache::sharedTextureCache()->addImage(name.c_str()), nullptr) << name;
    }

    // The next frame the client sends after `before` frames; code -1 when none came.
    LoopbackServer::Frame nextFrame(size_t before)
    {
        if (!server.waitForFrames(before + 1, kPatience)) return LoopbackServer::Frame{};
        return server.frames()[before];
    }
    size_t frameCount() const { return server.frames().size(); }
    // Whether the client sent nothing more after `before` frames (the sends are synchronous up to
    // the socket's queue, so a short wait suffices).
    bool sentNothing(size_t before)
    {
        return !server.waitForFrames(before + 1, std::chrono::milliseconds(200));
    }

    // The server answers the frame and the pump delivers the answer to the screen.
    void answer(const LoopbackServer::Frame& frame, const Wire& fields = Wire())
    {
        server.reply(frame.serial, fields.bytes());
        deliver("reply " + std::to_string(frame.code));
    }
    void refuse(const LoopbackServer::Frame& frame, int32_t errorCode, const Wire& fields = Wire())
    {
        server.errorReply(frame.serial, errorCode, fields.bytes());
        deliver("reply " + std::to_string(frame.code));
    }
    void push(int32_t code, const Wire& fields = Wire())
    {
        server.push(0, code, fields.bytes());
        deliver("push " + std::to_string(code));
    }

    void deliver(const std::string& line)
    {
        log.clear();
        // Pumps only once the message has arrived (after its bytes-received event), so the manual
        // clock (and with it toasts and the screen's own second) moves on by one pump, however
        // slow the machine. A later pump would only take what came after the first.
        bool pumped = false;
        EXPECT_TRUE(eventually([&] {
            if (MISocket::sharedSocket()->getEventCount() < (pumped ? 1u : 2u)) return false;
            pumped = true;
            pumpOnce();
            for (const std::string& entry : log) {
                if (entry == line) return true;
            }
            return false;
        })) << line;
    }

    // Taps the middle of a node through the view (y down).
    void tapOn(CCNode* node)
    {
        const CCPoint centre = node->convertToWorldSpace(
            CCPoint(node->getContentSize().width / 2, node->getContentSize().height / 2));
        tap(centre.x, kHeight - centre.y);
    }

    // The second-long tick the main layer gives its children, after the clock moved on.
    void second()
    {
        advance(1.0);
        screen->updateBySecond();
    }

    std::unique_ptr<SampleGameData> data;
    Player* player = nullptr;
    ServedMainLayer* screen = nullptr;
    LoopbackServer server;
};
