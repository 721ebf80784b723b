#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "support/Patience.h"
#include "data/StringResCache.h"
#include "data/city/BuildingCache.h"
#include "data/city/BuildingData.h"
#include "data/city/ResearchData.h"
#include "framework/MI.h"
#include "framework/net/MIMainLayer.h"
#include "framework/net/MISocket.h"
#include "framework/MIUtils.h"
#include "framework/net/MISocketBuffer.h"
#include "framework/ui/ButtonLabelTTF.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIMenuItemImage.h"
#include "game/data/SampleGameData.h"
#include "screens/common/ScreenTags.h"
#include "game/framework/net/SocketTestSupport.h"
#include "game/framework/ui/MenuTestSupport.h"
#include "game/model/ModelTestSupport.h"
#include "game/screens/city/PlayerBuildings.h"
#include "game/screens/main/MainScreenTestSupport.h"
#include "model/orders/PendingOrder.h"
#include "model/Player.h"
#include "support/LoopbackServer.h"
#include "support/PlayerHero.h"

// The city's popups on a plain game screen: the sample data, a fresh player, placeholder art,
// and the socket connected to a loopback server whose replies the test scripts.
class CityPopupTest : public MainScreenTest
{
protected:
    void SetUp() override
    {
        MainScreenTest::SetUp();
        if (HasFatalFailure()) return;
        // A facade that keeps the sounds it is asked to play, before the socket connects.
        MI::purgeSharedMI();
        facade = new RecordingMI();
        MI::setSharedMI(facade);
        data = std::make_unique<SampleGameData>();
        // The city's greeting tips are a new player's: these tests look at what lies under them.
        data->leaveOutTipsOn(ScreenTag::kCity);
        ASSERT_FALSE(data->failed);
        loadResidentPictures();
        Player* player = Player::create();
        Player::setSharedPlayer(player);
        giveHero(player);
        player->release();
        MISocket* socket = MISocket::sharedSocket();
        socket->connect(LoopbackServer::kHost, server.port(), false);
        ASSERT_TRUE(eventually([&] { return socket->getEventCount() >= 1; }));
        pumpOnce();
        screen = enterPlainScreen();
    }


    // Renames the stronghold in the string table, so that its title "<name><suffix>" at the title
    // font runs over 82 % of a popup's title plate but fits the plate: wider than the plate's
    // flat middle. Returns the name, or "" when the plate cannot be measured.
    std::string renameStrongholdToFillTheTitlePlate(const char* suffix)
    {
        const float plate = imageWidthRatio("title_text_bg_3.png", 0.08f, screen) * screen->getContentSize().width;
        MILabelTTF* title = MILabelTTF::create("x", 0.048f, CCRect(0.5f, 0.5f, 1, 1), screen, 0, 1, 1);
        if (plate <= 0 || title == nullptr) return "";
        const auto width = [&](const std::string& text) {
            return CCLabelTTF::create(text.c_str(), title->getFontName(), title->getFontSize())->getContentSize().width;
        };
        std::string name = "Stronghold";
        for (int i = 0; width(name + suffix) < 0.82f * plate && i < 400; ++i) name += i % 6 == 5 ? " " : "o";
        if (width(name + suffix) > 0.97f * plate) return "";
        std::string strings = SampleBundle::sampleFile("stringsRes.xml");
        const std::string from = "<string name=\"building_stronghold\">Stronghold</string>";
        if (strings.find(from) == std::string::npos) return "";
        strings.replace(strings.find(from), from.size(), "<string name=\"building_stronghold\">" + name + "</string>");
        data->bundle.download("stringsRes.xml", strings);
        StringResCache::sharedStringResCache()->unload();
        BuildingCache::sharedBuildingCache()->unload();
        if (StringResCache::sharedStringResCache()->load() != 1 || BuildingCache::sharedBuildingCache()->load() != 1)
            return "";
        return name;
    }

    void placeholder(const std::string& name, int width, int height, fixtures::Rgba colour)
    {
        data->bundle.download(name, fixtures::pngBytes(width, height, fixtures::solid(width, height, colour), true));
        ASSERT_NE(CCTextureCache::sharedTextureCache()->addImage(name.c_str()), nullptr) << name;
    }

    void TearDown() override
    {
        Player::setSharedPlayer(nullptr);
        MainScreenTest::TearDown();
        data.reset();
    }

    static void setBuildingLevel(int32_t id, int32_t level) { setPlayerBuildingLevel(id, level); }

    static ResearchData* addResearch(int32_t id, int32_t level)
    {
        auto* research = new ResearchData();
        MISocketBuffer* buffer = Wire().i32(id).i32(level).buffer();
        research->readFromBuffer(buffer);
        buffer->release();
        Player::sharedPlayer()->getResearches()->addObject(research);
        research->release();
        return research;
    }

    // A full order record as the server sends it, after the type.
    static Wire orderRecord(int32_t orderId, int64_t remaining, int64_t duration, int32_t subjectId, int32_t number,
                            bool helpAsked = false)
    {
        return Wire().i32(orderId).i64(remaining).i64(duration).i32(helpAsked ? 1 : 0).i32(subjectId).i32(number);
    }

    // A build (type 0) or research (type 1) order joins the player's orders.
    static PendingOrder* addOrder(int32_t type, int32_t orderId, int64_t remaining, int64_t duration,
                                  int32_t subjectId, int32_t number)
    {
        MISocketBuffer* buffer =
            Wire().i32(type).add(orderRecord(orderId, remaining, duration, subjectId, number)).buffer();
        PendingOrder* order = PendingOrder::createFromBuffer(buffer);
        buffer->release();
        if (order == nullptr) return nullptr;
        Player::sharedPlayer()->getPendingOrders()->addObject(order);
        order->release();
        return order;
    }

    // The next request the screen sent after `before` frames.
    LoopbackServer::Frame frameAfter(size_t before)
    {
        EXPECT_TRUE(server.waitForFrames(before + 1, kPatience));
        const std::vector<LoopbackServer::Frame> frames = server.frames();
        return frames.size() > before ? frames[before] : LoopbackServer::Frame{};
    }

    // Pumps until the reply to the request has been handled (its connecting overlay is gone).
    void answer(const LoopbackServer::Frame& frame, const Wire& fields = Wire())
    {
        server.reply(frame.serial, fields.bytes());
        waitForReply();
    }
    void fail(const LoopbackServer::Frame& frame, int32_t errorCode, const Wire& fields = Wire())
    {
        server.errorReply(frame.serial, errorCode, fields.bytes());
        waitForReply();
    }
    void waitForReply()
    {
        EXPECT_TRUE(server.waitForSteps(kPatience));
        EXPECT_TRUE(eventually([&, pumped = false]() mutable {
            if (!pumped && !answerQueued()) return false;
            pumped = true;
            pumpOnce();
            MIMainLayer* current = MIMainLayer::getCurrentMainLayer();
            return current != nullptr && current->getConnectingLayer() == nullptr;
        }));
    }
    // Sends the push and pumps until the line (a child's "child push <code>") was logged.
    void pushNotice(int32_t code, const Wire& fields, const std::string& line)
    {
        server.push(0, code, fields.bytes());
        EXPECT_TRUE(eventually([&, pumped = false]() mutable {
            if (!pumped && !answerQueued()) return false;
            pumped = true;
            pumpOnce();
            return logged(line);
        }));
    }
    // Whether the socket holds what an answer adds (its bytes, then the message). Pumping before
    // would move the manual clock on while the machine is slow, up to the connecting overlay's
    // time-out, which ends the wait with the answer still on its way.
    static bool answerQueued() { return MISocket::sharedSocket()->getEventCount() >= 2; }
    // A child of the screen offered replies and pushes after every popup: it sees only what
    // the popups leave.
    void watchBehindPopups()
    {
        auto* watcher = new OfferedChild(behind, false);
        screen->addChild(watcher, 1000000);
        watcher->release();
    }
    bool seenBehind(const std::string& line) const
    {
        for (const std::string& entry : behind) {
            if (entry == line) return true;
        }
        return false;
    }
    bool logged(const std::string& line) const
    {
        for (const std::string& entry : log) {
            if (entry == line) return true;
        }
        return false;
    }

    // The request codes the server received after `before` frames.
    std::vector<int32_t> codesAfter(size_t before) const
    {
        std::vector<int32_t> codes;
        const std::vector<LoopbackServer::Frame> frames = server.frames();
        for (size_t i = before; i < frames.size(); ++i) codes.push_back(frames[i].code);
        return codes;
    }

    // Taps the centre of the node through the view (y down).
    // Replaces constants of the sample "gamedata.xml" (the others as the bundle has them) and
    // reloads them.
    void setConstants(const std::vector<std::pair<std::string, std::string>>& values)
    {
        std::string constants = SampleBundle::sampleFile("gamedata.xml");
        for (const auto& [name, value] : values) {
            const size_t at = constants.find(" " + name + "=\"");
            ASSERT_NE(at, std::string::npos) << name;
            const size_t from = at + name.size() + 3;
            constants.replace(from, constants.find('"', from) - from, value);
        }
        data->bundle.download("gamedata.xml", constants);
        ASSERT_EQ(GameData::sharedGameData()->load(), 1);
    }

    // The visible button labelled with the key's text below the node; null when none.
    static ButtonLabelTTF* buttonOf(CCNode* node, const char* key)
    {
        // A key missing from the string table would match every unlabelled button.
        if (node == nullptr || !node->isVisible() || text(key).empty()) return nullptr;
        if (auto* button = dynamic_cast<ButtonLabelTTF*>(node)) {
            if (button->getLabel() != nullptr && text(key) == button->getLabel()->getString()) return button;
        }
        CCArray* children = node->getChildren();
        for (unsigned int i = 0; children != nullptr && i < children->count(); ++i) {
            if (ButtonLabelTTF* found = buttonOf(static_cast<CCNode*>(children->objectAtIndex(i)), key)) return found;
        }
        return nullptr;
    }

    void tapButton(CCNode* node, const char* key)
    {
        ButtonLabelTTF* button = buttonOf(node, key);
        ASSERT_NE(button, nullptr) << key;
        tapOn(button->getMenuItem());
        tick();
    }

    static bool showsText(CCNode* node, const std::string& shown)
    {
        for (const std::string& line : textsBelow(node)) {
            if (line == shown) return true;
        }
        return false;
    }

    void tapOn(CCNode* node)
    {
        const CCPoint centre =
            node->convertToWorldSpace(CCPoint(node->getContentSize().width / 2, node->getContentSize().height / 2));
        tap(centre.x, kHeight - centre.y);
    }

    // Until the screen change has ended and the screen a player sees now has come in and been
    // looked over, no popup on its way in or out.
    void settle()
    {
        untilScreenEntered();
        untilLookedOver();
    }

    bool played(const std::string& sound) const
    {
        for (const std::string& effect : facade->effects) {
            if (effect == sound) return true;
        }
        return false;
    }

    std::unique_ptr<SampleGameData> data;
    RecordingMI* facade = nullptr;
    StageLog behind;
    LoopbackServer server;
    PlainMainLayer* screen = nullptr;
};
