#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "support/Patience.h"
#include "core/CCArray.h"
#include "data/city/BuildingData.h"
#include "data/EffectData.h"
#include "data/city/ResearchData.h"
#include "data/troops/TroopData.h"
#include "framework/MI.h"
#include "framework/ui/ButtonLabelTTF.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/net/MISocket.h"
#include "framework/net/MISocketBuffer.h"
#include "framework/ui/MIPopupLayer.h"
#include "game/data/SampleGameData.h"
#include "game/framework/net/SocketTestSupport.h"
#include "game/model/ModelTestSupport.h"
#include "game/screens/main/MainScreenTestSupport.h"
#include "model/Player.h"
#include "screens/main/GameHooks.h"
#include "screens/main/ScreenSeams.h"
#include "support/LoopbackServer.h"
#include "support/PlayerHero.h"
#include "support/ScreenSnapshot.h"

// A game screen on stage with the sample data, a fresh current player, placeholder art and the
// socket connected to the loopback server, so that popups send real requests and get scripted
// replies.
class CityBuildingTest : public MainScreenTest
{
protected:
    void SetUp() override
    {
        MainScreenTest::SetUp();
        if (HasFatalFailure()) return;
        data = std::make_unique<SampleGameData>();
        ASSERT_FALSE(data->failed);
        loadResidentPictures();
        Player* player = Player::create();
        Player::setSharedPlayer(player);
        giveHero(player);
        player->release();
        screen = enterPlainScreen();
        MISocket* socket = MISocket::sharedSocket();
        socket->connect(LoopbackServer::kHost, server.port(), false);
        ASSERT_TRUE(eventually([&] { return socket->getEventCount() >= 1; }));
        pumpOnce();
        log.clear();
    }


    // A placeholder image where the sample bundle's search paths find it, in the texture cache.
    void loadArt(const std::string& name, int width, int height, fixtures::Rgba colour)
    {
        data->bundle.download(name, fixtures::pngBytes(width, height, fixtures::solid(width, height, colour), true));
        ASSERT_NE(CCTextureCache::sharedTextureCache()->addImage(name.c_str()), nullptr) << name;
    }

    void TearDown() override
    {
        MainScreenTest::TearDown();
        Player::setSharedPlayer(nullptr);
        data.reset();
    }

    static Player* player() { return Player::sharedPlayer(); }

    // A property record as the server sends it: int32 id, then int64 for the resources.
    static void setResource(int32_t id, int64_t amount)
    {
        MISocketBuffer* buffer = Wire().i32(id).i64(amount).buffer();
        player()->readPropertyUpdate(buffer);
        buffer->release();
    }
    static void setGold(int32_t gold) { player()->setGold(gold); }

    // An item boost of the effect type, for an hour.
    static void addEffect(int32_t type, int32_t value)
    {
        auto* effect = new EffectData();
        MISocketBuffer* buffer = Wire().i32(type).i32(value).i32(0).i64(3600000).buffer();
        effect->readFromBuffer(buffer);
        buffer->release();
        player()->addBoost(effect);
        effect->release();
    }

    static void addTroop(int32_t troopId, int32_t count, int32_t wounded)
    {
        auto* troop = new TroopData();
        MISocketBuffer* buffer = Wire().i32(troopId).i32(count).i32(wounded).i32(0).buffer();
        troop->readFromBuffer(buffer);
        buffer->release();
        player()->getTroops()->addObject(troop);
        troop->release();
    }

    static void setResearch(int32_t researchId, int32_t level)
    {
        auto* research = new ResearchData();
        MISocketBuffer* buffer = Wire().i32(researchId).i32(level).buffer();
        research->readFromBuffer(buffer);
        buffer->release();
        player()->getResearches()->addObject(research);
        research->release();
    }

    static void setBuildingLevel(int32_t id, int32_t level)
    {
        auto* building = new BuildingData();
        MISocketBuffer* buffer = Wire().i32(id).i32(level).buffer();
        building->readFromBuffer(buffer);
        buffer->release();
        player()->getBuildings()->addObject(building);
        building->release();
    }

    // Shows the popup on the screen and lets its opening animation finish.
    template <typename Popup>
    Popup* open(Popup* popup)
    {
        EXPECT_NE(popup, nullptr);
        if (popup == nullptr) return nullptr;
        screen->showPopup(popup);
        settle();
        return popup;
    }

    // Until a new screen has entered and the screen a player now sees (a popup that opened, or
    // the screen under one that closed) has come in and been looked over.
    void settle()
    {
        untilScreenEntered(0.05);
        untilLookedOver();
    }

    // The message codes the server received after `from` frames.
    std::vector<int32_t> codesSince(size_t from)
    {
        std::vector<int32_t> codes;
        const std::vector<LoopbackServer::Frame> frames = server.frames();
        for (size_t i = from; i < frames.size(); ++i) codes.push_back(frames[i].code);
        return codes;
    }

    // Waits for the next frame after `from` and returns it.
    LoopbackServer::Frame nextFrame(size_t from)
    {
        EXPECT_TRUE(server.waitForFrames(from + 1, kPatience));
        const std::vector<LoopbackServer::Frame> frames = server.frames();
        return frames.size() > from ? frames[from] : LoopbackServer::Frame{};
    }

    // A request's payload as the server receives it: the code, then the fields.
    static std::vector<uint8_t> expectedRequestBytes(int32_t code, const Wire& fields = Wire())
    {
        return Wire().i32(code).add(fields).bytes();
    }

    // Answers the frame and pumps until the answer has been handled on the main thread.
    void answer(const LoopbackServer::Frame& frame, const Wire& fields = Wire())
    {
        const unsigned int queued = queuedEvents();
        server.reply(frame.serial, fields.bytes());
        pumpUntilAnswered(queued);
    }
    void answerError(const LoopbackServer::Frame& frame, int32_t errorCode, const Wire& fields = Wire())
    {
        const unsigned int queued = queuedEvents();
        server.errorReply(frame.serial, errorCode, fields.bytes());
        pumpUntilAnswered(queued);
    }
    // Pushes a message and pumps until it has been handled.
    void pushAndPump(int32_t serial, int32_t code, const std::vector<uint8_t>& payload)
    {
        const unsigned int queued = queuedEvents();
        server.push(serial, code, payload);
        pumpUntilAnswered(queued);
    }
    static unsigned int queuedEvents() { return MISocket::sharedSocket()->getEventCount(); }
    // The socket's events queued before the server answered: the answer adds two, however late
    // the receiving thread hands them over (the bytes received, then the message). Every caller
    // answers a waiting request or pushes a code the client reads, so the message must come.
    void pumpUntilAnswered(unsigned int queuedBefore)
    {
        ASSERT_TRUE(server.waitForSteps(kPatience));
        MISocket* socket = MISocket::sharedSocket();
        ASSERT_TRUE(eventually([&] { return socket->getEventCount() > queuedBefore + 1; }))
            << "the answer's message never reached the socket's queue";
        pumpOnce();
    }

    // A drawn frame, then the picture when snapshots are asked for.
    void snapshot(const std::string& name)
    {
        tick();
        writeScreenSnapshot(name);
    }

    // The texts shown by the node's visible subtree.
    static std::vector<std::string> visibleTexts(CCNode* node)
    {
        std::vector<std::string> texts;
        if (node == nullptr || !node->isVisible()) return texts;
        if (auto* label = dynamic_cast<CCLabelTTF*>(node)) texts.emplace_back(label->getString());
        if (CCArray* children = node->getChildren()) {
            for (unsigned int i = 0; i < children->count(); ++i) {
                for (std::string& text : visibleTexts(static_cast<CCNode*>(children->objectAtIndex(i))))
                    texts.push_back(std::move(text));
            }
        }
        return texts;
    }
    static bool showsText(CCNode* node, const std::string& text)
    {
        for (const std::string& shown : visibleTexts(node)) {
            if (shown == text) return true;
        }
        return false;
    }

    // The visible button with the text below the node; null when none.
    static ButtonLabelTTF* buttonWithText(CCNode* node, const std::string& text)
    {
        if (node == nullptr || !node->isVisible()) return nullptr;
        if (auto* button = dynamic_cast<ButtonLabelTTF*>(node)) {
            if (button->getLabel() != nullptr && text == button->getLabel()->getString()) return button;
        }
        CCArray* children = node->getChildren();
        for (unsigned int i = 0; children != nullptr && i < children->count(); ++i) {
            if (ButtonLabelTTF* found = buttonWithText(static_cast<CCNode*>(children->objectAtIndex(i)), text)) return found;
        }
        return nullptr;
    }

    // Taps the centre of the node through the view (y down).
    void tapOn(CCNode* node)
    {
        ASSERT_NE(node, nullptr);
        const CCSize size = node->getContentSize();
        const CCPoint centre = node->convertToWorldSpace(CCPoint(size.width / 2, size.height / 2));
        tap(centre.x, kHeight - centre.y);
        tick();
    }
    void tapButton(CCNode* node, const char* key) { tapOn(buttonWithText(node, text(key))); }

    // What the message box with the tag would answer.
    void answerBox(int button, int tag)
    {
        removeMessageBoxes(screen);
        screen->handleMessageResult(button, tag, nullptr);
    }

    std::unique_ptr<SampleGameData> data;
    LoopbackServer server;
    PlainMainLayer* screen = nullptr;
};
