#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "support/Patience.h"
#include "framework/net/MIMainLayer.h"
#include "core/textures/CCTextureCache.h"
#include "framework/ui/ButtonLabelTTF.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIMenu.h"
#include "framework/ui/MIMenuItemImage.h"
#include "game/framework/net/SocketTestSupport.h"
#include "game/screens/hero/LeafScreenTestSupport.h"
#include "model/Player.h"
#include "screens/GameScreens.h"
#include "screens/main/GameHooks.h"
#include "screens/main/BrennmarFunButtonGroup.h"

// Mail and contact records as the server sends them.
namespace MailRecords {

// A player's summary: id, title, name, extra text, gold charged, city row and column, hero id,
// level and captured flag.
inline Wire summary(int64_t id, const std::string& name, int32_t gold = 0, int32_t heroLevel = 5,
                    int32_t row = 1, int32_t column = 2)
{
    return Wire().i64(id).i32(0).str(name).str("").i32(gold).i32(row).i32(column).i32(1).i32(heroLevel).i32(
        0);
}

inline Wire contact(int64_t id, const std::string& name, int64_t power = 1000, int32_t gold = 0)
{
    return Wire().add(summary(id, name, gold)).str("Wolves").i64(power);
}

inline Wire contacts(const std::vector<Wire>& list)
{
    Wire wire;
    wire.i32(static_cast<int32_t>(list.size()));
    for (const Wire& entry : list) wire.add(entry);
    return wire;
}

struct Entry
{
    // NOLINTNEXTLINE(google-explicit-constructor): lists of entries read as their ids
    Entry(int64_t mailId, int32_t mailType = 0, std::string from = "", std::string subject = "Hello",
          bool wasRead = false, int32_t resultFlag = 0)
        : id(mailId),
          type(mailType),
          sender(std::move(from)),
          title(std::move(subject)),
          read(wasRead),
          result(resultFlag)
    {
    }
    int64_t id;
    int32_t type;
    std::string sender;  // empty: a system mail
    std::string title;
    bool read;
    int32_t result;
};

inline Wire sender(const std::string& name)
{
    return name.empty() ? Wire().i32(0) : Wire().i32(1).add(summary(77, name));
}

inline Wire entry(const Entry& mail)
{
    return Wire()
        .i32(mail.type)
        .i64(mail.id)
        .add(sender(mail.sender))
        .str(mail.title)
        .i64(60000)
        .i32(mail.read ? 1 : 0)
        .i32(mail.result);
}

// A list reply: both unread counts, then the entries.
inline Wire page(const std::vector<Entry>& mails, int32_t unreadMails = 0, int32_t unreadReports = 0)
{
    Wire wire;
    wire.i32(unreadMails).i32(unreadReports).i32(static_cast<int32_t>(mails.size()));
    for (const Entry& mail : mails) wire.add(entry(mail));
    return wire;
}

// A detail record without the type's body.
inline Wire detail(int64_t id, const std::string& senderName, const std::string& title,
                   const std::string& content)
{
    return Wire().i64(id).add(sender(senderName)).str(title).str(content).i64(60000).i32(-1);
}

// A resource reward: kind 1, property, amount.
inline Wire resource(int32_t property, int64_t amount)
{
    return Wire().i32(1).i32(property).i64(amount);
}

}  // namespace MailRecords

// The mail and contact screens on a game screen with every area registered, the socket
// connected to the loopback server and the art they draw.
class MailScreenTest : public LeafScreenTest
{
protected:
    void SetUp() override
    {
        LeafScreenTest::SetUp();
        if (HasFatalFailure()) return;
        registerGameScreens();
        connect();
    }

    void TearDown() override
    {
        BrennmarFunButtonGroup::setLastMailBox(0);
        LeafScreenTest::TearDown();
    }

    // The next request the screens sent after `before` frames.
    LoopbackServer::Frame frameAfter(size_t before)
    {
        EXPECT_TRUE(server.waitForFrames(before + 1, kPatience));
        const std::vector<LoopbackServer::Frame> frames = server.frames();
        return frames.size() > before ? frames[before] : LoopbackServer::Frame{};
    }
    size_t sent() const { return server.frames().size(); }
    // The place among the node's children of the first drawn with the image (later lies over),
    // or -1.
    static int childIndexOf(CCNode* node, const char* image)
    {
        CCTexture2D* texture = CCTextureCache::sharedTextureCache()->textureForKey(image);
        CCArray* children = node->getChildren();
        for (unsigned int i = 0; texture != nullptr && children != nullptr && i < children->count(); ++i) {
            auto* sprite = dynamic_cast<CCSprite*>(children->objectAtIndex(i));
            if (sprite != nullptr && sprite->getTexture() == texture) return static_cast<int>(i);
        }
        return -1;
    }
    static int childIndexOf(CCNode* node, CCNode* child)
    {
        CCArray* children = node->getChildren();
        return children != nullptr && child != nullptr ? static_cast<int>(children->indexOfObject(child)) : -1;
    }
    static std::vector<uint8_t> request(int32_t code, const Wire& fields = Wire())
    {
        return Wire().i32(code).add(fields).bytes();
    }

    void answer(const LoopbackServer::Frame& frame, const Wire& fields = Wire())
    {
        server.reply(frame.serial, fields.bytes());
        waitForReply();
    }
    void fail(const LoopbackServer::Frame& frame, int32_t errorCode)
    {
        server.errorReply(frame.serial, errorCode);
        waitForReply();
    }
    void waitForReply()
    {
        EXPECT_TRUE(server.waitForSteps(kPatience));
        // The first pump once the answer is queued (its bytes, then the message): pumping before
        // would move the manual clock on while the machine is slow, up to the connecting
        // overlay's time-out, which ends the wait with the answer still on its way.
        EXPECT_TRUE(eventually([&, pumped = false]() mutable {
            if (!pumped && MISocket::sharedSocket()->getEventCount() < 2) return false;
            pumped = true;
            pumpOnce();
            MIMainLayer* current = MIMainLayer::getCurrentMainLayer();
            return current != nullptr && current->getConnectingLayer() == nullptr;
        }));
        settle();
    }

    // The button of the text key below the node.
    static ButtonLabelTTF* buttonOf(CCNode* node, const char* key)
    {
        for (ButtonLabelTTF* button : nodesOf<ButtonLabelTTF>(node)) {
            if (button->isVisible() && button->getLabel() != nullptr &&
                std::string(button->getLabel()->getString()) == getString(key))
                return button;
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
};
