#pragma once

#include <cstdint>

#include "core/CCArray.h"
#include "framework/net/MISocketBuffer.h"
#include "model/ModelRead.h"
#include "protocol/ProtocolFields.h"

class Blackjack;
class CCString;
class Hero;
class MISocketBuffer;
class NoticeGroup;
class PendingOrder;
class Player;

// Steps that several messages share when they read a reply or push. Each reports whether its
// records were read whole; after a false the message stops reading and applies nothing more.
namespace ProtocolRead {

// The error codes under the names the screens use; the values live in ProtocolFields.
constexpr int32_t kNotEnough = ProtocolFields::kErrorNotEnough;
constexpr int32_t kAlreadyDone = ProtocolFields::kErrorAlreadyDone;

// The current player. Before any login there is none: a fresh autoreleased player stands in so
// the message's fields are still consumed, and the message code is logged.
Player* player(int32_t code);
// int32 n, then n rewards, appended to the list only when all were read whole; false, with the
// reply marked cut short, otherwise.
bool rewards(MISocketBuffer* buffer, CCArray* into);
// Notices applied while read, then dropped.
bool notices(MISocketBuffer* buffer);
// A reward list and then notices (applied and dropped); the rewards are appended only when
// both were read whole.
bool rewardsAndNotices(MISocketBuffer* buffer, CCArray* into);
// int32 flag, then notices into the group when it is 1 (applied while read).
bool optionalNotices(MISocketBuffer* buffer, NoticeGroup* into);
// int32 n quest records; the completed quests first, then the others, each in arrival order.
bool quests(MISocketBuffer* buffer, CCArray* into);
// int32 n event records; the claimable events first, then the others, each in arrival order.
// Without an array for the middle part nothing goes between them.
bool events(MISocketBuffer* buffer, CCArray* into, CCArray* middle = nullptr);
// A blackjack game record into a new game (owned by the caller); null when cut short.
Blackjack* game(MISocketBuffer* buffer);
// int32 flag (stored in has), then a game record when it is 1; false when cut short. The game,
// if any, is owned by the caller.
bool optionalGame(MISocketBuffer* buffer, bool& has, Blackjack*& game);
// The finished game of a 20019 reply: int32 flag and a game record when 1 (installed as the
// current game once the notices after it were read too), then int32 flag and notices into the
// group when 1.
bool finishedGame(MISocketBuffer* buffer, bool& has, NoticeGroup* notices);
// int32 flag and a game record when 1, then one item count record; the game, if any, is
// installed once both were read.
bool gameAndItemCount(MISocketBuffer* buffer, bool& has);
// The id of the current blackjack game as requests send it. The table sends its requests only
// while a game is current.
int64_t currentGameId();
// The quest status (int32 flag, the main quest when 1, int32 quest badge count), stored once
// read whole.
bool questStatus(MISocketBuffer* buffer, Player* player);
// Gem shop offers (int32 n, then the offers), replacing the player's once read whole.
bool gemShopItems(MISocketBuffer* buffer, Player* player);
// int32 merchant relation, int32 refresh count, int64 ms until the offers change and the
// offers; stored once read whole.
bool gemShop(MISocketBuffer* buffer, Player* player);
// The current player's hero (a player always has one after login); null, logged with the code,
// for a push that comes before the first login.
Hero* hero(int32_t code);
// A string, then notices into the group (applied while read) when there is a group; the string
// goes into the slot only when both were read whole.
bool named(MISocketBuffer* buffer, CCString*& slot, NoticeGroup* notices = nullptr);
// Chat lines (int32 n, then the lines), appended in order; with dropBlocked those whose sender
// the current player has blocked are left out.
bool chats(MISocketBuffer* buffer, CCArray* into, bool dropBlocked);
// A pending order the server sent (one reference, taken over): the player's order of its id
// takes its state in place, so screens holding it see the change; without one it joins the
// player's orders (added set). The order now standing, with one reference for the caller.
PendingOrder* mergeOrder(Player* player, PendingOrder* read, bool& added);

// A new T read from the buffer, or null (released) when its record was cut short.
template <class T>
CCObject* created(MISocketBuffer* buffer)
{
    auto* record = new T();
    if (record->readFromBuffer(buffer) && ModelRead::intact(buffer)) return record;
    record->release();
    return nullptr;
}

// int32 count, then that many records, each read by read(buffer, into), which appends it or
// leaves it out and returns false when its record could not be read whole. Read until done or the
// bytes run out, never sized beyond what the bytes left can hold; a negative count is no record.
// False, with the reply marked cut short, when the count or a record could not be read.
template <class Read>
bool each(MISocketBuffer* buffer, CCArray* into, int32_t minRecordBytes, Read read)
{
    const int32_t n = ModelRead::count(buffer, minRecordBytes);
    bool whole = n >= 0;
    // The count was checked against the bytes left, so room for it is bounded by the reply.
    if (whole && minRecordBytes > 0) ccArrayEnsureExtraCapacity(into->data, static_cast<unsigned int>(n));
    for (int32_t i = 0; whole && i < n; ++i) whole = read(buffer, into);
    if (!whole) ProtocolFields::markCutShort(buffer);
    return whole;
}

// int32 count, then that many records, each made by create (a new object, or null when its
// record was cut short or of an unknown kind), read as each() reads. They join result only when
// every one was read whole; the number of records, or -1 with the reply marked cut short.
template <class Create>
int32_t records(MISocketBuffer* buffer, CCArray* result, int32_t minRecordBytes, Create create)
{
    auto* read = new CCArray();
    const bool whole = each(buffer, read, minRecordBytes, [&create](MISocketBuffer* b, CCArray* into) {
        CCObject* record = create(b);
        if (record == nullptr) return false;
        const bool intact = ModelRead::intact(b);
        if (intact) into->addObject(record);
        record->release();
        return intact;
    });
    const int32_t n = whole ? static_cast<int32_t>(read->count()) : -1;
    if (whole) result->addObjectsFromArray(read);
    read->release();
    return n;
}

// int32 n and n records of T; an autoreleased array, or null when cut short.
template <class T>
CCArray* list(MISocketBuffer* buffer, int32_t minRecordBytes)
{
    CCArray* read = CCArray::create();
    return records(buffer, read, minRecordBytes, &created<T>) >= 0 ? read : nullptr;
}

}  // namespace ProtocolRead
