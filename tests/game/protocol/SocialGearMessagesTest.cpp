/*
 * Checks the chat, contact, mail, gear and obtain messages from both sides: the bytes each request
 * writes, and what a reply leaves in the request and on the current player. Most tests build a
 * reply field by field and decode it directly, while the last two send a request through the
 * loopback server and wait for the main layer to log it. One rule runs through the truncation
 * tests: a reply that ends early gives a nonzero result and changes neither the player nor the
 * objects the screens share. Cut lengths count the 4-byte result word, which is why many of them
 * add 4 to the size of the fields.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/CCArray.h"
#include "core/CCString.h"
#include "data/campaign/Level.h"
#include "data/chat/ChatChannelCache.h"
#include "data/gear/GearCraft.h"
#include "data/gear/GearCraftData.h"
#include "data/gear/GearData.h"
#include "data/items/Item.h"
#include "game/data/SampleGameData.h"
#include "game/protocol/ProtocolTestSupport.h"
#include "model/Chat.h"
#include "model/Player.h"
#include "model/campaign/CampaignData.h"
#include "model/campaign/LevelData.h"
#include "model/mail/Mail.h"
#include "model/push/NoticeGroup.h"
#include "model/rewards/Reward.h"
#include "protocol/campaign/ProtocolQueryObtain.h"
#include "protocol/chat/ProtocolQueryChat.h"
#include "protocol/chat/ProtocolSelectChatChannel.h"
#include "protocol/chat/ProtocolSendChat.h"
#include "protocol/gear/ProtocolGearBreak.h"
#include "protocol/gear/ProtocolGearEmbed.h"
#include "protocol/gear/ProtocolGearEmbedGem.h"
#include "protocol/gear/ProtocolGearForge.h"
#include "protocol/gear/ProtocolGearRemoveGem.h"
#include "protocol/gear/ProtocolGearUse.h"
#include "protocol/mail/ProtocolAddContact.h"
#include "protocol/mail/ProtocolClaimMailReward.h"
#include "protocol/mail/ProtocolDeleteContact.h"
#include "protocol/mail/ProtocolForwardMail.h"
#include "protocol/mail/ProtocolHandleBatchMail.h"
#include "protocol/mail/ProtocolQueryContact.h"
#include "protocol/mail/ProtocolQueryMailDetail.h"
#include "protocol/mail/ProtocolQueryMailList.h"
#include "protocol/mail/ProtocolRemoveMail.h"
#include "protocol/mail/ProtocolSaveMail.h"
#include "protocol/mail/ProtocolSendMail.h"
#include "support/PlayerHero.h"

namespace {

// Property ids that head an id and value pair in a reply. The value replaces the old balance: gold
// updates of 510 and then 20 leave 20, not 530. The same ids also name what is lacking in a
// refused forge.
constexpr int32_t kGold = 800000;
constexpr int32_t kGearEssence = 800012;
constexpr int32_t kRuneEssence = 800020;

// Another player's contact summary as the server sends it.
Wire contact(int64_t id, const std::string& name)
{
    // The last two fields are the alliance name and the power, which the contact query test reads
    // back as proof that the whole record was consumed in step.
    return Wire().i64(id).i32(0).str(name).str("").i32(0).i32(1).i32(2).i32(0).i32(0).i32(0).str("ally").i64(
        900);
}

Wire chatLine(int64_t senderId, const std::string& text)
{
    // The sender's full summary comes before the text, so blocked senders can be told apart by id.
    return contact(senderId, "p" + std::to_string(senderId)).str(text);
}

// A gear's state: instance id, three gem sockets, gear id, quality, rune, equipped.
Wire gearState(int32_t instanceId, int32_t gearId, int32_t quality, bool equipped, int32_t gem = 0)
{
    // Eight int32 fields, 32 bytes in all. The tests that cut a reply inside a gear depend on this
    // size.
    return Wire()
        .i32(instanceId)
        .i32(gem)
        .i32(0)
        .i32(0)
        .i32(gearId)
        .i32(quality)
        .i32(0)
        .i32(equipped ? 1 : 0);
}

Wire gold(int32_t amount)
{
    return Wire().i32(kGold).i32(amount);
}

std::string text(CCString* s)
{
    // A null string reads as empty, so a missing text makes a comparison fail instead of crashing
    // the test. Null and empty cannot be told apart through this helper.
    return s != nullptr ? s->getCString() : "";
}

class SocialGearMessagesTest : public ModelTest
{
protected:
    SocialGearMessagesTest() : player(installPlayer()) {}
    ~SocialGearMessagesTest() override
    {
        // The channel cache is shared by the whole process, so a tab set in one test would
        // otherwise reach the next one.
        ChatChannelCache::sharedChatChannelCache()->setCurrentTab(savedTab);
    }

    // A gear the player holds, built from its wire record.
    GearData* holdGear(int32_t instanceId, int32_t gearId, bool equipped = false)
    {
        auto* gear = new GearData();
        // Held gears start with quality 2 and empty sockets, so a test can tell an untouched gear
        // from one that a reply has filled.
        MISocketBuffer* buffer = gearState(instanceId, gearId, 2, equipped).buffer();
        gear->readFromBuffer(buffer);
        buffer->release();
        player->getGears()->addObject(gear);
        // The player's list keeps the gear alive. The returned pointer is borrowed and holds only
        // while the gear stays in that list, so it must not be used after a reply that replaces or
        // drops it.
        gear->release();
        return gear;
    }

    GearCraftData* holdCraft(int32_t craftId, int32_t count)
    {
        // Works like holdGear: the craft is read from its wire form, an id and a count, and then
        // belongs to the player's list.
        auto* craft = new GearCraftData();
        MISocketBuffer* buffer = Wire().i32(craftId).i32(count).buffer();
        craft->readFromBuffer(buffer);
        buffer->release();
        player->getGearCrafts()->addObject(craft);
        craft->release();
        return craft;
    }

    Player* other(int64_t id)
    {
        Player* p = Player::create();
        p->setPlayerId(id);
        // Autoreleased, so a test can create the player inside a constructor call without having
        // to release it.
        p->autorelease();
        return p;
    }

    Mail* mail(int32_t type, int64_t id)
    {
        Mail* m = Mail::createByType(type);
        m->setMailId(id);
        m->autorelease();
        return m;
    }

    std::vector<int32_t> gearIds() const
    {
        // Keeps the order of the list, so comparing the result checks the sorting as well as which
        // gears are held.
        std::vector<int32_t> ids;
        CCArray* gears = player->getGears();
        for (unsigned int i = 0; i < gears->count(); ++i)
            ids.push_back(static_cast<GearData*>(gears->objectAtIndex(i))->getId());
        return ids;
    }

    SampleGameData data;
    Player* player;
    // Read while the fixture is built, before a test body can change the tab, and put back by the
    // destructor.
    uint8_t savedTab = ChatChannelCache::sharedChatChannelCache()->getCurrentTab();
};

// The round trips read summaries and gears, which need the data tables.
class SocialGearRoundTripTest : public ProtocolRoundTripTest
{
protected:
    // A fresh current player; the fixture drops it at the end.
    Player* installPlayer()
    {
        Player* player = Player::create();
        Player::setSharedPlayer(player);
        giveHero(player);
        // The shared player slot holds the remaining reference. The returned pointer is good until
        // the fixture's teardown clears that slot.
        player->release();
        return player;
    }

    SampleGameData data;
};

TEST_F(SocialGearMessagesTest, EveryRequestEncodesItsFieldsAfterTheCode)
{
    ASSERT_FALSE(data.failed);
    // A chat line carries no channel argument of its own; it is sent for the current tab, which is
    // the 1 expected in the first case.
    ChatChannelCache::sharedChatChannelCache()->setCurrentTab(1);
    auto* greeting = new CCString("hi");
    auto* title = new CCString("t");
    auto* content = new CCString("body");
    auto* gear = new GearData();
    gear->setId(12);
    struct Case
    {
        MIProtocol* request;
        int32_t code;
        Wire fields;
    };
    // Several constructor arguments stay on the client and must not show up in the bytes: the 99
    // of a break or an embed, the 9 of a gem removal, the middle 1 of a mail list query. A null
    // recipient is written as -1 and a null title as an empty string. The cursor 0x123456789 needs
    // more than 32 bits, so writing it as an int32 would be noticed.
    const std::vector<Case> cases = {
        {new ProtocolSendChat(greeting), 40101, Wire().i32(1).str("hi")},
        {new ProtocolSelectChatChannel(3), 40102, Wire().i32(3)},
        {new ProtocolQueryChat(1, 1), 40103, Wire().i32(1)},
        {new ProtocolAddContact(other(77), 0), 40151, Wire().i64(77).i32(0)},
        {new ProtocolDeleteContact(other(78), 1), 40152, Wire().i64(78).i32(1)},
        {new ProtocolQueryContact(0, 2), 40153, Wire().i32(0)},
        {new ProtocolQueryMailList(2, 1, -1), 40201, Wire().i32(2).i64(-1)},
        {new ProtocolQueryMailList(0, 1, 0x123456789LL), 40201, Wire().i32(0).i64(0x123456789LL)},
        {new ProtocolQueryMailDetail(1, mail(5, 9001)), 40202, Wire().i32(1).i64(9001)},
        {new ProtocolSendMail(nullptr, nullptr, content), 40203, Wire().i64(-1).str("").str("body")},
        {new ProtocolSendMail(other(77), title, content), 40203, Wire().i64(77).str("t").str("body")},
        {new ProtocolRemoveMail(mail(5, 9002), 0), 40204, Wire().i32(0).i64(9002)},
        {new ProtocolSaveMail(mail(5, 9003), 1), 40205, Wire().i32(1).i64(9003)},
        {new ProtocolForwardMail(0, mail(5, 9004), other(79), nullptr), 40206,
         Wire().i32(0).i64(9004).i64(79).str("")},
        {new ProtocolForwardMail(1, mail(5, 9004), other(79), title), 40206,
         Wire().i32(1).i64(9004).i64(79).str("t")},
        {new ProtocolHandleBatchMail(1, 0), 40207, Wire().i32(1).i32(0)},
        {new ProtocolClaimMailReward(mail(1, 9005)), 40208, Wire().i64(9005)},
        {new ProtocolGearForge(4, 0), 40351, Wire().i32(4).i32(0)},
        {new ProtocolGearForge(4, 35), 40351, Wire().i32(4).i32(35)},
        {new ProtocolGearBreak(12, 99), 40352, Wire().i32(12)},
        {new ProtocolGearEmbed(12, 99), 40354, Wire().i32(12)},
        {new ProtocolGearUse(gear, 0), 40355, Wire().i32(12).i32(0)},
        {new ProtocolQueryObtain(3, 4), 40358, Wire().i32(3).i32(4)},
        {new ProtocolGearEmbedGem(12, 1, 700), 40359, Wire().i32(12).i32(1).i32(700)},
        {new ProtocolGearRemoveGem(12, 2, 9), 40360, Wire().i32(12).i32(2)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.request->getCode(), c.code);
        EXPECT_EQ(encodedBytes(c.request), expectedRequest(c.code, c.fields)) << c.code;
        c.request->release();
    }
    // The strings and the gear are released after the loop because the requests in the table were
    // built from them.
    gear->release();
    content->release();
    title->release();
    greeting->release();
}

TEST_F(SocialGearMessagesTest, ChatRepliesKeepTheirLinesAndDropBlockedSendersOnlyForTheChannelQuery)
{
    player->addBlocked(2);
    // Both replies share this list, but the channel query has a choice flag and the channel id in
    // front of it while the channel selection has the id alone. Sender 2 is blocked, so the query
    // keeps two of the three lines and the selection keeps three.
    const Wire lines = Wire().i32(3).add(chatLine(1, "a")).add(chatLine(2, "b")).add(chatLine(3, "c"));

    auto* query = new ProtocolQueryChat(0, 0);
    deliverReply(query, Wire().i32(1).i32(3).add(lines));
    EXPECT_EQ(query->getResult(), 0);
    EXPECT_TRUE(query->needsChannelChoice());
    EXPECT_EQ(query->getChannelId(), 3);
    ASSERT_EQ(query->getChats()->count(), 2u);
    EXPECT_EQ(text(static_cast<Chat*>(query->getChats()->objectAtIndex(0))->getText()), "a");
    EXPECT_EQ(text(static_cast<Chat*>(query->getChats()->objectAtIndex(1))->getText()), "c");
    query->release();

    auto* select = new ProtocolSelectChatChannel(9);
    deliverReply(select, Wire().i32(2).add(lines));
    EXPECT_EQ(select->getResult(), 0);
    // The server's channel 2 wins over the 9 that was asked for.
    EXPECT_EQ(select->getChannelId(), 2);
    EXPECT_EQ(select->getChats()->count(), 3u);
    select->release();
}

TEST_F(SocialGearMessagesTest, AChannelOfBlockedSendersOnlyIsEmptyAndOnlyAFlagOfOneAsksForAChoice)
{
    player->addBlocked(1);
    player->addBlocked(2);
    for (int32_t flag : {0, 1, 2, -1}) {
        auto* query = new ProtocolQueryChat(1, 1);
        // Both senders are blocked, so two lines arrive and none is kept. That still counts as a
        // success, unlike the empty list of a reply cut short.
        deliverReply(query, Wire().i32(flag).i32(0).i32(2).add(chatLine(1, "x")).add(chatLine(2, "y")));
        EXPECT_EQ(query->getResult(), 0) << flag;
        EXPECT_EQ(query->needsChannelChoice(), flag == 1);
        EXPECT_EQ(query->getChats()->count(), 0u);
        query->release();
    }
}

TEST_F(SocialGearMessagesTest, AChatListCutShortIsAFailureWithNoLines)
{
    const Wire reply = Wire().i32(0).i32(4).i32(2).add(chatLine(1, "a")).add(chatLine(3, "b"));
    for (size_t cut : {size_t{6}, reply.size() - 1}) {
        auto* query = new ProtocolQueryChat(0, 0);
        // The 4 stands for the result word. A cut of 6 ends halfway through the channel id; the
        // other takes the last byte of the last line, when flag, channel 4 and the first line were
        // already readable. The channel still reads 0, so nothing is stored until the whole list
        // has been read.
        deliverReply(query, reply, cut + 4);
        EXPECT_NE(query->getResult(), 0) << cut;
        EXPECT_EQ(query->getChats()->count(), 0u);
        EXPECT_EQ(query->getChannelId(), 0);
        query->release();
    }
    // A count the bytes left cannot hold is as short as a cut record.
    auto* select = new ProtocolSelectChatChannel(1);
    // The count claims 1000 lines and one follows. The channel stays at the 1 given to the
    // constructor and does not become the 5 from the reply.
    deliverReply(select, Wire().i32(5).i32(1000).add(chatLine(1, "a")));
    EXPECT_NE(select->getResult(), 0);
    EXPECT_EQ(select->getChannelId(), 1);
    select->release();
}

TEST_F(SocialGearMessagesTest, SendChatStampsTheLastChatTimeAndKeepsTheRequiredLevelOfARefusal)
{
    auto* sent = new ProtocolSendChat(nullptr);
    deliverReply(sent);
    EXPECT_EQ(sent->getResult(), 0);
    EXPECT_EQ(player->getLastChatTime(), now());
    sent->release();

    // Moving the clock makes the first stamp out of date, so the equality below shows that a
    // refusal stamps the time again.
    advanceMillis(1000);
    auto* refused = new ProtocolSendChat(nullptr);
    deliverFailure(refused, 20025, Wire().i32(6));
    EXPECT_EQ(refused->getRequiredLevel(), 6);
    EXPECT_EQ(player->getLastChatTime(), now());
    refused->release();
}

TEST_F(SocialGearMessagesTest, ContactRepliesChangeTheBlockedListByKind)
{
    struct Case
    {
        bool add;
        uint8_t kind;
        bool blockedBefore;
        bool blockedAfter;
    };
    const Case cases[] = {
        {true, 0, false, true},   // block
        {true, 1, true, false},   // befriending unblocks
        {false, 0, true, false},  // unblock
        {false, 1, true, true},   // deleting a friend leaves the blocked list alone
    };
    for (const Case& c : cases) {
        // Starting each round unblocked keeps the rows independent of their order. Kind 0 is the
        // blocked list and kind 1 the friends; adding a friend also unblocks, while deleting one
        // does not.
        player->removeBlocked(42);
        if (c.blockedBefore) player->addBlocked(42);
        MIProtocol* request = c.add ? static_cast<MIProtocol*>(new ProtocolAddContact(other(42), c.kind))
                                    : new ProtocolDeleteContact(other(42), c.kind);
        // The contact kind never stands in for the message's own kind, which routes it.
        EXPECT_EQ(request->getKind(), MIProtocol::kRequest);
        deliverReply(request);
        EXPECT_EQ(player->isBlocked(42), c.blockedAfter) << c.add << " kind " << int{c.kind};
        request->release();
    }

    auto* query = new ProtocolQueryContact(1, 0);
    // The second contact is the one checked: it comes out right only if the first record was read
    // to its exact end.
    deliverReply(query, Wire().i32(2).add(contact(5, "ann")).add(contact(6, "bo")));
    ASSERT_EQ(query->getContacts()->count(), 2u);
    auto* second = static_cast<Player*>(query->getContacts()->objectAtIndex(1));
    EXPECT_EQ(second->getPlayerId(), 6);
    EXPECT_EQ(text(second->getAllianceName()), "ally");
    EXPECT_EQ(second->getPower(), 900);
    query->release();
}

TEST_F(SocialGearMessagesTest, EveryMailboxReplySetsTheBadgeToTheSumOfItsCounters)
{
    const std::vector<std::function<MIProtocol*()>> requests = {
        [] { return new ProtocolQueryMailList(1, 0, -1); },
        [this] { return new ProtocolQueryMailDetail(0, mail(5, 1)); },
        [this] { return new ProtocolRemoveMail(mail(5, 1), 0); },
        [] { return new ProtocolHandleBatchMail(0, 1); },
    };
    const Wire detail = Wire().i64(1).i32(0).str("t").str("c").i64(5).i32(0);
    for (size_t i = 0; i < requests.size(); ++i) {
        MIProtocol* request = requests[i]();
        // The counters come first in each of these replies. The list then needs a mail count, here
        // 0, and the detail a whole mail record; the other two end after the counters.
        const Wire rest = i == 0 ? Wire().i32(0) : i == 1 ? detail : Wire();
        deliverReply(request, Wire().i32(3).i32(4).add(rest));
        EXPECT_EQ(request->getResult(), 0) << i;
        // The badge is the sum of the two counters, 3 + 4 = 7, and does not add to an earlier
        // badge.
        EXPECT_EQ(player->getUnreadMailCount(), 7) << i;
        request->release();

        // Counters at the int32 limit saturate instead of wrapping into a negative badge.
        request = requests[i]();
        deliverReply(request, Wire().i32(INT32_MAX).i32(5).add(rest));
        EXPECT_EQ(player->getUnreadMailCount(), INT32_MAX) << i;
        request->release();
        // Clears the saturated badge, which the next round and the truncated batch below would
        // otherwise start from.
        player->setUnreadMailCount(0);
    }

    auto* batch = new ProtocolHandleBatchMail(0, 1);
    // Eight bytes hold the result word and the first counter, so the 9 arrives whole and the
    // second counter is missing. Neither the request nor the badge may take the 9.
    deliverReply(batch, Wire().i32(9), 4 + 4);
    EXPECT_NE(batch->getResult(), 0);
    EXPECT_EQ(player->getUnreadMailCount(), 0);
    EXPECT_EQ(batch->getUnreadCount1(), 0);
    batch->release();
}

TEST_F(SocialGearMessagesTest, AMailListMakesEachMailByTypeAndKeepsTypesWithoutAClass)
{
    // The part of a mail entry that follows its type. The type comes first on the wire because it
    // decides which kind of object reads the rest.
    auto entry = [](int64_t id) { return Wire().i64(id).i32(0).str("title").i64(1000).i32(1).i32(0); };
    auto* list = new ProtocolQueryMailList(0, 1, 55);
    deliverReply(list, Wire()
                           .i32(2)
                           .i32(0)
                           .i32(4)
                           .i32(1)
                           .add(entry(11))
                           .i32(0)
                           .add(entry(12))
                           .i32(9999)
                           .add(entry(13))
                           .i32(5)
                           .add(entry(14)));
    EXPECT_EQ(list->getResult(), 0);
    // The cursor is the one the request was made with; the reply carries none.
    EXPECT_EQ(list->getCursor(), 55);
    EXPECT_EQ(list->getUnreadCount1(), 2);
    ASSERT_EQ(list->getMails()->count(), 4u);
    // Type 9999 has no class of its own but still gives a mail with its type and id. Its entry has
    // to be read in full, or mail 14 behind it would start at the wrong byte.
    const std::pair<int32_t, int64_t> mails[] = {{1, 11}, {0, 12}, {9999, 13}, {5, 14}};
    for (unsigned int i = 0; i < 4; ++i) {
        auto* mail = static_cast<Mail*>(list->getMails()->objectAtIndex(i));
        EXPECT_EQ(mail->getMailType(), mails[i].first);
        EXPECT_EQ(mail->getMailId(), mails[i].second);
        EXPECT_TRUE(mail->isRead());
    }
    list->release();
}

TEST_F(SocialGearMessagesTest, AMailDetailFillsTheMailGivenAndACutDetailLeavesItAsItWas)
{
    Mail* shown = mail(5, 31);
    const Wire reply =
        Wire().i32(1).i32(2).i64(31).i32(0).str("new title").str("new content").i64(777).i32(4);

    // Cut inside the detail: the mail the screens share keeps every field, the badge too.
    auto* cut = new ProtocolQueryMailDetail(0, shown);
    // Dropping 6 bytes removes the last int32 and 2 bytes of the time, so both counters, the title
    // and the content had arrived whole. They must still not reach the mail or the badge.
    deliverReply(cut, reply, 4 + reply.size() - 6);
    EXPECT_NE(cut->getResult(), 0);
    EXPECT_FALSE(shown->isRead());
    EXPECT_EQ(shown->getTitleString(), "");
    EXPECT_EQ(shown->getTime(), 0);
    EXPECT_EQ(player->getUnreadMailCount(), 0);
    cut->release();

    auto* whole = new ProtocolQueryMailDetail(0, shown);
    deliverReply(whole, reply);
    EXPECT_EQ(whole->getResult(), 0);
    // The reply is written into the mail object the caller passed in, so whoever else holds that
    // mail sees the new content without fetching it from the request.
    EXPECT_EQ(whole->getMail(), shown);
    EXPECT_TRUE(shown->isRead());
    EXPECT_EQ(shown->getContentString(), "new content");
    EXPECT_EQ(shown->getTime(), 777);
    EXPECT_EQ(shown->getDetailValue(), 4);
    EXPECT_EQ(player->getUnreadMailCount(), 3);
    whole->release();
}

TEST_F(SocialGearMessagesTest, AClaimedMailRewardAppliesItsNotices)
{
    auto* claim = new ProtocolClaimMailReward(mail(1, 8));
    // One resource notice: change 250, then the gold property update.
    deliverReply(claim, Wire().i32(1).i32(0).i64(250).add(gold(1250)));
    EXPECT_EQ(claim->getResult(), 0);
    ASSERT_NE(claim->getNoticeGroup(), nullptr);
    EXPECT_EQ(claim->getNoticeGroup()->getNotices()->count(), 1u);
    EXPECT_EQ(player->getGold(), 1250);
    claim->release();
}

TEST_F(SocialGearMessagesTest, AForgeStoresTheCraftCountBothUpdatesAndTheNewGear)
{
    ASSERT_FALSE(data.failed);
    // The reply gives the new craft count, not the number used up: 30 becomes 20 because the
    // server says 20.
    GearCraftData* craft = holdCraft(2, 30);
    auto* forge = new ProtocolGearForge(2, 10);
    deliverReply(
        forge, Wire().i32(2).i32(20).add(gold(400)).add(gearState(70, 2, 3, false)).i32(kGearEssence).i32(5));
    EXPECT_EQ(forge->getResult(), 0);
    EXPECT_EQ(craft->getCount(), 20);
    EXPECT_EQ(player->getGold(), 400);
    EXPECT_EQ(player->getGearEssence(), 5);
    ASSERT_NE(forge->getGear(), nullptr);
    EXPECT_EQ(forge->getGear()->getQuality(), 3);
    // The request and the player's list refer to one and the same gear object, not to two copies.
    EXPECT_EQ(player->getGear(70), forge->getGear());
    forge->release();
}

TEST_F(SocialGearMessagesTest, AForgeReplyForACraftThePlayerLacksStillAppliesTheRestAndLogsTheId)
{
    ASSERT_FALSE(data.failed);
    GearCraftData* craft = holdCraft(2, 30);
    auto* forge = new ProtocolGearForge(3, 0);
    // Capturing has to begin before the reply is decoded, since the message about the unknown
    // craft is written during decoding.
    CapturedLog log;
    deliverReply(
        forge, Wire().i32(3).i32(9).add(gold(400)).add(gearState(71, 3, 1, false)).i32(kGearEssence).i32(5));
    const std::string logged = log.take();
    EXPECT_NE(logged.find("message 40351: gear craft 3"), std::string::npos) << logged;
    EXPECT_EQ(forge->getResult(), 0);
    // The reply is about craft 3, so the count 9 must not land on craft 2, the one the player does
    // have.
    EXPECT_EQ(craft->getCount(), 30);
    EXPECT_EQ(player->getGold(), 400);
    EXPECT_NE(player->getGear(71), nullptr);
    forge->release();
}

TEST_F(SocialGearMessagesTest, AForgeReplyCutAnywhereChangesNothing)
{
    ASSERT_FALSE(data.failed);
    // Unlike the other replies this one includes its result word, so the offsets are absolute:
    // craft count ends at 12, gold at 20, gear at 52 and essence at 60. The cuts at 20, 30 and 59
    // leave the gold update complete, yet the gold must stay at 7.
    const Wire reply =
        Wire().i32(0).i32(2).i32(20).add(gold(400)).add(gearState(70, 2, 3, false)).i32(kGearEssence).i32(5);
    // Cut after the first property update, inside the gear and inside the last update.
    for (size_t cut : {size_t{20}, size_t{30}, reply.size() - 1}) {
        // Each round gets a new player so that nothing carries over from the one before. The
        // fixture's pointer has to be fetched again, as holdCraft works through it.
        installPlayer();
        player = Player::sharedPlayer();
        player->setGold(7);
        GearCraftData* craft = holdCraft(2, 30);
        auto* forge = new ProtocolGearForge(2, 0);
        deliverPayload(forge, reply, cut);
        EXPECT_NE(forge->getResult(), 0) << cut;
        EXPECT_EQ(player->getGold(), 7) << cut;
        EXPECT_EQ(craft->getCount(), 30) << cut;
        EXPECT_EQ(player->getGears()->count(), 0u) << cut;
        EXPECT_EQ(forge->getGear(), nullptr);
        forge->release();
    }
}

TEST_F(SocialGearMessagesTest, ForgeFailuresResynchroniseTheCraftsAndTheWholeGearList)
{
    ASSERT_FALSE(data.failed);
    GearCraftData* craft = holdCraft(2, 30);
    holdGear(1, 1);
    // What both failures carry to bring the client back in line: a craft count, the gold, the
    // complete gear list with its own count, and the gear essence.
    const Wire resync = Wire()
                            .i32(2)
                            .i32(25)
                            .add(gold(90))
                            .i32(2)
                            .add(gearState(3, 1, 1, false))
                            .add(gearState(4, 2, 1, true))
                            .i32(kGearEssence)
                            .i32(8);

    auto* lacking = new ProtocolGearForge(2, 0);
    // Code 20013 puts the id of what is lacking in front of the common part. Code 20011 below has
    // no such word and leaves the lacking id at 0, so the code must be known before the rest can
    // be read.
    deliverFailure(lacking, 20013, Wire().i32(kGearEssence).add(resync));
    EXPECT_EQ(lacking->getErrorCode(), 20013);
    EXPECT_EQ(lacking->getLackingId(), kGearEssence);
    // The craft is updated in place, so the pointer from holdCraft still works. The gears are
    // replaced instead: gear 1 is gone, and the test keeps no pointer to it.
    EXPECT_EQ(craft->getCount(), 25);
    EXPECT_EQ(player->getGold(), 90);
    EXPECT_EQ(player->getGearEssence(), 8);
    EXPECT_EQ(gearIds(), (std::vector<int32_t>{4, 3}));  // replaced, the equipped gear first
    EXPECT_EQ(lacking->getGear(), nullptr);
    lacking->release();

    auto* full = new ProtocolGearForge(2, 0);
    // A gear count of 0 is an order to empty the list, not a sign that there is nothing to do.
    deliverFailure(full, 20011, Wire().i32(2).i32(24).add(gold(80)).i32(0).i32(kGearEssence).i32(8));
    EXPECT_EQ(full->getLackingId(), 0);
    EXPECT_EQ(craft->getCount(), 24);
    EXPECT_TRUE(gearIds().empty());
    full->release();
}

TEST_F(SocialGearMessagesTest, ABreakAppliesItsNoticesKeepsTheRewardsAndDropsTheGear)
{
    ASSERT_FALSE(data.failed);
    holdGear(1, 1);
    holdGear(2, 2, true);
    auto* broken = new ProtocolGearBreak(1, 0);
    // Notices come first and rewards second, the other way round from the prisoner replies. The
    // reply does not name the broken gear, so the request drops it by the id it was made with.
    deliverReply(broken, Wire().i32(1).i32(0).i64(10).add(gold(510)).i32(1).i32(1).i32(kGold).i64(10));
    EXPECT_EQ(broken->getResult(), 0);
    EXPECT_EQ(player->getGold(), 510);
    ASSERT_EQ(broken->getRewards()->count(), 1u);
    EXPECT_EQ(static_cast<Reward*>(broken->getRewards()->objectAtIndex(0))->getAmount(), 10);
    EXPECT_EQ(gearIds(), std::vector<int32_t>{2});
    broken->release();

    // The gear went missing meanwhile: two updates, the list sorted all the same.
    holdGear(5, 3, false);
    holdGear(6, 4, true);
    auto* gone = new ProtocolGearBreak(9, 0);
    CapturedLog log;
    // Gear 2 is still held from the first half. The list before the reply is 2, 5, 6 with 2 and 6
    // equipped, and sorting moves the equipped ones forward to give 2, 6, 5 even though there is
    // no gear 9 to remove.
    deliverFailure(gone, 20019, Wire().add(gold(20)).i32(kGearEssence).i32(3));
    EXPECT_NE(log.take().find("message 40352: gear 9"), std::string::npos);
    EXPECT_EQ(player->getGold(), 20);
    EXPECT_EQ(player->getGearEssence(), 3);
    EXPECT_EQ(gearIds(), (std::vector<int32_t>{2, 6, 5}));
    gone->release();
}

TEST_F(SocialGearMessagesTest, AGearStateReplyFillsTheHeldGearOnlyWhenWholeAndIsReadPastForAGearNotHeld)
{
    ASSERT_FALSE(data.failed);
    GearData* gear = holdGear(8, 1);
    const Wire reply = Wire().i32(kRuneEssence).i32(40).add(gearState(8, 1, 5, false, 700));

    auto* cut = new ProtocolGearEmbed(8, 0);
    // Two bytes are missing from the gear's last field, its equipped flag. The rune essence pair
    // in front was complete, yet the essence stays 0 and the gear keeps quality 2, so neither is
    // applied before the whole reply has been read.
    deliverReply(cut, reply, 4 + reply.size() - 2);
    EXPECT_NE(cut->getResult(), 0);
    EXPECT_EQ(gear->getQuality(), 2);
    EXPECT_NE(gear->getGear(), nullptr);
    EXPECT_EQ(player->getRuneEssence(), 0);
    cut->release();

    auto* embed = new ProtocolGearEmbed(8, 0);
    deliverReply(embed, reply);
    EXPECT_EQ(embed->getResult(), 0);
    EXPECT_EQ(gear->getQuality(), 5);
    ASSERT_NE(gear->getGems()[0], nullptr);
    EXPECT_EQ(gear->getGems()[0]->getId(), 700);
    EXPECT_EQ(player->getRuneEssence(), 40);
    embed->release();

    auto* missing = new ProtocolGearEmbed(99, 0);
    CapturedLog log;
    // This failure has the same layout as a success. The essence of 41 is applied, while the
    // record for gear 99 is read and dropped with a log entry, and gear 8 keeps the values from
    // the reply before.
    deliverFailure(missing, 20013, Wire().i32(kRuneEssence).i32(41).add(gearState(99, 1, 1, false)));
    EXPECT_NE(log.take().find("message 40354: gear 99"), std::string::npos);
    EXPECT_EQ(player->getRuneEssence(), 41);
    EXPECT_EQ(gear->getQuality(), 5);
    missing->release();
}

TEST_F(SocialGearMessagesTest, GemRepliesStoreTheItemCountsAndTheGear)
{
    ASSERT_FALSE(data.failed);
    GearData* gear = holdGear(8, 1);
    auto* embed = new ProtocolGearEmbedGem(8, 0, 700);
    // The count that follows the item id is the player's new total for gem 700, not a change; 2, 3
    // and 4 in turn replace one another.
    deliverReply(embed, Wire().i32(700).i32(2).add(gearState(8, 1, 2, false, 700)));
    EXPECT_EQ(player->getItemCount(700), 2);
    ASSERT_NE(gear->getGems()[0], nullptr);
    embed->release();

    auto* removed = new ProtocolGearRemoveGem(8, 0, 0);
    // An empty socket arrives as gem id 0, which clears the gem the earlier reply had set.
    deliverReply(removed, Wire().i32(700).i32(3).add(gearState(8, 1, 2, false)));
    EXPECT_EQ(player->getItemCount(700), 3);
    EXPECT_EQ(gear->getGems()[0], nullptr);
    removed->release();

    auto* empty = new ProtocolGearRemoveGem(8, 1, 0);
    // This failure lists item totals with a count in front, here two pairs, where a success has
    // exactly one pair and no count. The gear record follows in both.
    deliverFailure(empty, 20019,
                   Wire().i32(2).i32(700).i32(4).i32(500).i32(1).add(gearState(8, 1, 4, false)));
    EXPECT_EQ(player->getItemCount(700), 4);
    EXPECT_EQ(player->getItemCount(500), 1);
    EXPECT_EQ(gear->getQuality(), 4);
    empty->release();
}

TEST_F(SocialGearMessagesTest, AnEquipReplySwapsTheFlagsOfHeldGearsAndSortsTheList)
{
    ASSERT_FALSE(data.failed);
    GearData* worn = holdGear(1, 1, true);
    GearData* spare = holdGear(2, 1);
    GearData* boots = holdGear(3, 4);
    auto* use = new ProtocolGearUse(spare, 1);
    // The first id is the gear taken off, the second the one put on. Both flags come from the
    // reply, not from the gear the request was made with.
    deliverReply(use, Wire().i32(1).i32(2));
    EXPECT_TRUE(use->isEquip());
    EXPECT_FALSE(worn->isEquipped());
    EXPECT_TRUE(spare->isEquipped());
    EXPECT_EQ(gearIds().front(), 2);
    use->release();

    // An id the player does not hold changes nothing for it; the other flag and sorting apply.
    auto* odd = new ProtocolGearUse(boots, 1);
    CapturedLog log;
    // Gear 404 is unknown, so nothing is taken off and gears 2 and 3 both end up equipped. The
    // list 2, 3, 1 shows that sorting still puts them ahead of the unequipped gear 1.
    deliverReply(odd, Wire().i32(404).i32(3));
    EXPECT_NE(log.take().find("message 40355: gear 404"), std::string::npos);
    EXPECT_TRUE(boots->isEquipped());
    EXPECT_TRUE(spare->isEquipped());
    EXPECT_EQ(gearIds(), (std::vector<int32_t>{2, 3, 1}));
    odd->release();
}

TEST_F(SocialGearMessagesTest, AnObtainAnswerKeepsTheKnownLevelsCutToEightAndAppliesItsUpdate)
{
    ASSERT_FALSE(data.failed);
    // Ten levels (ids may repeat), three of them not cleared today, and one unknown id.
    const int32_t ids[] = {101, 102, 103, 201, 202, 203, 101, 102, 103, 201};
    // The zeros stand at positions 1, 3 and 6. The ids repeat, so levels are told apart by
    // position and clear count rather than by id alone.
    const int32_t clears[] = {1, 0, 2, 0, 1, 1, 0, 1, 1, 1};
    Wire levels;
    levels.i32(11);
    for (int i = 0; i < 10; ++i) levels.i32(ids[i]).i32(clears[i]).i32(3).i32(0);
    // The unknown level is dropped while reading, before the list is shortened, so the trimming
    // starts from ten levels and not eleven.
    levels.i32(999).i32(1).i32(1).i32(0);
    auto* obtain = new ProtocolQueryObtain(3, 4);
    CapturedLog log;
    deliverReply(obtain, Wire().add(gold(66)).add(levels));
    EXPECT_NE(log.take().find("message 40358: level 999"), std::string::npos);
    EXPECT_EQ(obtain->getResult(), 0);
    EXPECT_EQ(player->getGold(), 66);
    ASSERT_NE(obtain->getCampaignData(), nullptr);
    CCArray* kept = obtain->getCampaignData()->getLevels();
    // The algorithm's steps: two uncleared levels go, and at eight the loop ends.
    ASSERT_EQ(kept->count(), 8u);
    // Removing the entries at positions 1 and 3 leaves 101, 103, 202, 203, 101, 102, 103, 201.
    // Position 1 is now 103, and position 4 is the second 101, the uncleared level that stays
    // because eight are left.
    EXPECT_EQ(static_cast<LevelData*>(kept->objectAtIndex(1))->getLevel()->getId(), 103);
    EXPECT_EQ(static_cast<LevelData*>(kept->objectAtIndex(4))->getChallengeCount(), 0);
    EXPECT_EQ(obtain->getCampaignData()->getObtainKind(), 3);
    EXPECT_EQ(obtain->getCampaignData()->getObtainId(), 4);
    EXPECT_EQ(obtain->getObtainId(), 4);
    obtain->release();

    // The first half left the gold at 66, the very value the cut reply carries, so it has to be
    // changed or the check below could not fail.
    player->setGold(1);
    auto* cut = new ProtocolQueryObtain(3, 4);
    const Wire reply = Wire().add(gold(66)).add(levels);
    // Three bytes are missing at the very end, inside the record of the unknown level. Even that
    // is a failure: the gold update is not applied and no campaign data is made.
    deliverReply(cut, reply, 4 + reply.size() - 3);
    EXPECT_NE(cut->getResult(), 0);
    EXPECT_EQ(player->getGold(), 1);
    EXPECT_EQ(cut->getCampaignData(), nullptr);
    cut->release();
}

TEST_F(SocialGearRoundTripTest, AChatQueryGoesOutAndItsLinesReachTheMainLayer)
{
    ASSERT_FALSE(data.failed);
    // Blocked senders are looked up on the current player, so one is installed before the reply is
    // decoded.
    installPlayer();
    auto* query = new ProtocolQueryChat(1, 0);
    // The facade takes one reference when sending. The extra one lets the test read the lines
    // after the main layer has finished with the query.
    query->retain();
    const LoopbackServer::Frame frame = send(query);
    EXPECT_EQ(frame.payload, expectedRequest(40103, Wire().i32(1)));
    server.reply(frame.serial,
                 LoopbackServer::Fields().raw(Wire().i32(0).i32(2).i32(1).add(chatLine(5, "hello")).bytes()));
    ASSERT_TRUE(pumpUntilLogged("reply 40103"));
    EXPECT_EQ(query->getResult(), 0);
    EXPECT_EQ(query->getChannelId(), 2);
    ASSERT_EQ(query->getChats()->count(), 1u);
    EXPECT_EQ(text(static_cast<Chat*>(query->getChats()->objectAtIndex(0))->getText()), "hello");
    query->release();
}

TEST_F(SocialGearRoundTripTest, AnEquipGoesOutAndItsReplyFlagsTheGearBeforeTheMainLayerSeesIt)
{
    ASSERT_FALSE(data.failed);
    Player* player = installPlayer();
    auto* gear = new GearData();
    gear->setId(6);
    player->getGears()->addObject(gear);
    // The player's list holds the gear from here on, which keeps it valid until the checks after
    // the reply.
    gear->release();
    auto* use = new ProtocolGearUse(gear, 1);
    use->retain();
    const LoopbackServer::Frame frame = send(use);
    EXPECT_EQ(frame.payload, expectedRequest(40355, Wire().i32(6).i32(1)));
    // The ids are in the same order as before, taken off first. No gear is held under 0, and the
    // reply still succeeds and puts on gear 6.
    server.reply(frame.serial, LoopbackServer::Fields().int32(0).int32(6));
    ASSERT_TRUE(pumpUntilLogged("reply 40355"));
    EXPECT_EQ(use->getResult(), 0);
    EXPECT_TRUE(gear->isEquipped());
    use->release();
}

}  // namespace
