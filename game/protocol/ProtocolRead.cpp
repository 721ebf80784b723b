
/*
 * Supplies the reply readers that message classes chain together, from rewards, notices and quests
 * to games, shop offers, chats and orders. They consume the buffer in wire order, and most report
 * by a bool or a null whether the read held. Several read into a scratch array or player and copy
 * to the real target at the end, so a cut record does not replace good data. Objects made while
 * reading carry a reference that is released here or handed to the caller.
 */
#include "protocol/ProtocolRead.h"
#include "core/CCArray.h"
#include "core/CCAutoreleasePool.h"
#include "core/CCLog.h"
#include "core/CCString.h"
#include "data/quests/EventData.h"
#include "data/quests/QuestData.h"
#include "framework/net/MISocketBuffer.h"
#include "model/casino/Blackjack.h"
#include "model/Chat.h"
#include "model/Hero.h"
#include "model/ModelRead.h"
#include "model/push/NoticeGroup.h"
#include "model/orders/PendingOrder.h"
#include "model/Player.h"
#include "model/rewards/Reward.h"

namespace {

// A reward is its type and at least an id and an amount; a quest record 20 bytes, an event
// record 32.
constexpr int32_t kRewardBytes = 12;
constexpr int32_t kQuestBytes = 20;
constexpr int32_t kEventBytes = 32;
// A sender's contact summary and the text's length at the least.
constexpr int32_t kMinChatBytes = 56 + 4;

// Reads the list into a scratch array, then appends the records that pass first and the rest
// after the middle part, keeping arrival order within each part.
template <class Record, class First>
bool partitioned(MISocketBuffer* buffer, CCArray* into, int32_t minRecordBytes, CCArray* middle, First first)
{
    CCArray* read = CCArray::create();
    // Returning here leaves the target untouched, since nothing has been moved out of the scratch
    // array yet.
    if (!ModelRead::list(buffer, read, minRecordBytes, &ProtocolRead::created<Record>)) return false;
    for (unsigned int i = 0; i < read->count(); ++i) {
        auto* record = static_cast<Record*>(read->objectAtIndex(i));
        if (first(record)) into->addObject(record);
    }
    // With arrivals A, B, C, D of which B and D pass the test, the target receives B, D, then the
    // middle records, then A, C.
    if (middle != nullptr) into->addObjectsFromArray(middle);
    for (unsigned int i = 0; i < read->count(); ++i) {
        auto* record = static_cast<Record*>(read->objectAtIndex(i));
        if (!first(record)) into->addObject(record);
    }
    return true;
}

}  // namespace

namespace ProtocolRead {

Player* player(int32_t code)
{
    if (Player* current = Player::sharedPlayer()) return current;
    CCLog("message %d arrived without a current player", code);
    Player* stand = Player::create();
    stand->autorelease();
    return stand;
}

bool rewards(MISocketBuffer* buffer, CCArray* into)
{
    // A negative result from records means the list could not be read; zero or more counts as
    // success, so an empty list is fine.
    return records(buffer, into, kRewardBytes,
                   [](MISocketBuffer* b) -> CCObject* { return Reward::createFromBuffer(b); }) >= 0;
}

bool notices(MISocketBuffer* buffer)
{
    NoticeGroup* group = ProtocolFields::readNotices(buffer);
    if (group == nullptr) return false;
    // The notices took effect while they were read, so the group itself is no longer needed.
    group->release();
    return ModelRead::intact(buffer);
}

bool rewardsAndNotices(MISocketBuffer* buffer, CCArray* into)
{
    CCArray* read = CCArray::create();
    // The rewards wait in their own array until the notices have held, so a failure in either part
    // adds none of them.
    if (!rewards(buffer, read) || !notices(buffer)) return false;
    into->addObjectsFromArray(read);
    return true;
}

bool optionalNotices(MISocketBuffer* buffer, NoticeGroup* into)
{
    const bool present = ModelRead::boolean(buffer);
    // The flag must be checked before it is used, as a boolean read past the end says nothing
    // about the notices.
    if (!ModelRead::intact(buffer)) return false;
    return !present || (into->readFromBuffer(buffer) && ModelRead::intact(buffer));
}

bool quests(MISocketBuffer* buffer, CCArray* into)
{
    return partitioned<QuestData>(buffer, into, kQuestBytes, nullptr,
                                  [](QuestData* quest) { return quest->isCompleted(); });
}

bool events(MISocketBuffer* buffer, CCArray* into, CCArray* middle)
{
    // Claimable events come first, then the records of the middle array, then the remaining
    // events.
    return partitioned<EventData>(buffer, into, kEventBytes, middle,
                                  [](EventData* event) { return event->isClaimable(); });
}

Blackjack* game(MISocketBuffer* buffer)
{
    return static_cast<Blackjack*>(created<Blackjack>(buffer));
}

bool optionalGame(MISocketBuffer* buffer, bool& has, Blackjack*& game)
{
    // Cleared at the start so that callers can test and release the pointer after a failure as
    // well.
    game = nullptr;
    has = ModelRead::boolean(buffer);
    if (!ModelRead::intact(buffer)) return false;
    // An absent game is a success with a null pointer; has tells it apart from a game that could
    // not be read.
    if (!has) return true;
    game = ProtocolRead::game(buffer);
    return game != nullptr;
}

bool finishedGame(MISocketBuffer* buffer, bool& has, NoticeGroup* notices)
{
    Blackjack* finished = nullptr;
    const bool read = optionalGame(buffer, has, finished) && optionalNotices(buffer, notices);
    // The shared game is replaced after the notices have been read too, so a half-read reply keeps
    // the old one.
    if (read && finished != nullptr) Blackjack::setSharedBlackjack(finished);
    // This drops the reader's own reference on success and failure alike.
    if (finished != nullptr) finished->release();
    return read;
}

bool gameAndItemCount(MISocketBuffer* buffer, bool& has)
{
    Blackjack* next = nullptr;
    const bool read = optionalGame(buffer, has, next) && Player::sharedPlayer()->readItemCount(buffer);
    // As with a finished game, the new one becomes shared once the part behind it, here the item
    // count, has held.
    if (read && next != nullptr) Blackjack::setSharedBlackjack(next);
    if (next != nullptr) next->release();
    return read;
}

int64_t currentGameId()
{
    return Blackjack::sharedBlackjack()->getBet();
}

bool questStatus(MISocketBuffer* buffer, Player* player)
{
    // A player of its own takes the record first: a badge count cut short must not land.
    Player* scratch = Player::create();
    const bool read = scratch->readQuest(buffer) && ModelRead::intact(buffer);
    if (read) {
        // The main quest and the badge count move over together, so the player does not show one
        // without the other.
        player->setMainQuest(scratch->getMainQuest());
        player->setQuestBadgeCount(scratch->getQuestBadgeCount());
    }
    scratch->release();
    return read;
}

bool gemShopItems(MISocketBuffer* buffer, Player* player)
{
    // Read into a player of their own first, so a cut list leaves the offers shown as they were.
    Player* scratch = Player::create();
    const bool read = scratch->readGemShopItems(buffer) && ModelRead::intact(buffer);
    if (read) {
        // The player's array is emptied and refilled in place, so holders of that array see the
        // new offers.
        player->getGemShopItems()->removeAllObjects();
        player->getGemShopItems()->addObjectsFromArray(scratch->getGemShopItems());
    }
    scratch->release();
    return read;
}

bool gemShop(MISocketBuffer* buffer, Player* player)
{
    const int32_t relation = buffer->readInt32();
    const int32_t refreshCount = buffer->readInt32();
    const int64_t untilChange = buffer->readInt64();
    // The three header values stay in locals until the offers have been read, so relation, refresh
    // count and time change along with the offers or not at all.
    if (!ModelRead::intact(buffer) || !gemShopItems(buffer, player)) return false;
    player->setGemMerchantRelation(relation);
    player->setGemShopRefreshCount(refreshCount);
    // The reply gives a remaining time, which is turned into an end time for the player to hold.
    player->setGemShopTime(ModelRead::endTimeAfter(untilChange));
    return true;
}

Hero* hero(int32_t code)
{
    Player* current = Player::sharedPlayer();
    if (current != nullptr) return current->getHero();
    CCLog("message %d arrived without a current player", code);
    return nullptr;
}

bool named(MISocketBuffer* buffer, CCString*& slot, NoticeGroup* notices)
{
    CCString* text = buffer->readString();
    const bool read = ModelRead::intact(buffer) && (notices == nullptr || notices->readFromBuffer(buffer));
    // The slot changes after the optional notices have been read, and assignRetained gives it a
    // reference of its own before the local one is released.
    if (read) assignRetained(slot, text);
    text->release();
    return read;
}

bool chats(MISocketBuffer* buffer, CCArray* into, bool dropBlocked)
{
    Player* player = Player::sharedPlayer();
    return each(buffer, into, kMinChatBytes, [&](MISocketBuffer* b, CCArray* list) {
        Chat* chat = Chat::create();
        const bool whole = chat->readFromBuffer(b);
        // A chat without a sender cannot be matched to a blocked player and is therefore kept.
        const bool blocked = dropBlocked && player != nullptr && chat->getSender() != nullptr &&
                             player->isBlocked(chat->getSender()->getPlayerId());
        if (whole && !blocked) list->addObject(chat);
        chat->release();
        // A blocked chat still reports success: its bytes were consumed, and returning false would
        // end the list although the next chat is readable.
        return whole;
    });
}

// Merges an order just read into the player's list, matched by order id. The caller passes in its
// reference to read and receives one reference to the returned order, whichever branch runs.
PendingOrder* mergeOrder(Player* player, PendingOrder* read, bool& added)
{
    PendingOrder* held = player->getPendingOrder(read->getOrderId());
    added = held == nullptr;
    if (added) {
        player->getPendingOrders()->addObject(read);
        // The list holds its own reference, so the caller's passes straight back with the same
        // object.
        return read;
    }
    // The held object is updated rather than swapped, so others that point to it see the new
    // values. The copy must come before read is released.
    held->copyFrom(read);
    read->release();
    held->retain();
    return held;
}

}  // namespace ProtocolRead
