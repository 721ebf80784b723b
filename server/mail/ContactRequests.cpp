// The friends and blocked players of a player: kept by id, listed with each one's summary.
#include <algorithm>

#include "mail/ServerMailRecords.h"
#include "protocol/MessageIds.h"
#include "service/GameService.h"
#include "service/PayloadReader.h"
#include "service/RequestTable.h"
#include "wire/WireFields.h"

namespace {

// These numbers also reach the database: MailTables writes friends under kind 1 and blocked
// players under 0, and reads them back the same way. Changing one here means changing it there and
// in the rows already stored.
constexpr int32_t kBlocked = 0;
constexpr int32_t kFriends = 1;
// Counted for each list by itself, so 100 friends and 100 blocked players fit together.
constexpr size_t kMostContacts = 100;

// The pointer leads into the player's own mailbox, so callers edit the list in place. A kind that
// is neither constant gives null, which each handler answers with kUnknown before using it.
std::vector<int64_t>* listOf(ServerPlayer& player, int32_t kind)
{
    if (kind == kFriends) return &player.mailBox.friends;
    if (kind == kBlocked) return &player.mailBox.blocked;
    return nullptr;
}

// An id that is not in the list leaves it unchanged, so callers need not look first.
void drop(std::vector<int64_t>& list, int64_t id)
{
    list.erase(std::remove(list.begin(), list.end(), id), list.end());
}

// A player of this server, or a lord the map shows.
bool isSomeone(RequestContext& c, int64_t id)
{
    int32_t row = 0;
    int32_t column = 0;
    return ServerMailRecords::findPlayer(c.service, id) >= 0 ||
           c.service.worldMap().cityOf(id, c.service.players(), row, column);
}

WireBytes addContact(RequestContext& c)
{
    const int64_t id = c.in.int64();
    const int32_t kind = c.in.int32();
    if (!c.in.ok()) return {};
    ServerPlayer& player = c.player();
    std::vector<int64_t>* list = listOf(player, kind);
    if (list == nullptr) return errorPayload(MessageError::kUnknown, {});
    if (id == player.id || !isSomeone(c, id)) return errorPayload(MessageError::kMissing, {});
    // Adding someone twice succeeds without a second entry. MailTables saves contacts with a plain
    // INSERT keyed by player, kind and contact, so a duplicate would make the save fail. Coming
    // before the size check, this also answers a repeat on a full list with success.
    if (std::find(list->begin(), list->end(), id) != list->end()) return replyPayload({});
    if (list->size() >= kMostContacts) return errorPayload(MessageError::kMaxLevel, {});
    // A friend is never blocked at the same time.
    drop(*listOf(player, kind == kFriends ? kBlocked : kFriends), id);
    list->push_back(id);
    return replyPayload({});
}

WireBytes deleteContact(RequestContext& c)
{
    const int64_t id = c.in.int64();
    const int32_t kind = c.in.int32();
    if (!c.in.ok()) return {};
    std::vector<int64_t>* list = listOf(c.player(), kind);
    if (list == nullptr) return errorPayload(MessageError::kUnknown, {});
    drop(*list, id);
    return replyPayload({});
}

WireBytes queryContacts(RequestContext& c)
{
    const int32_t kind = c.in.int32();
    if (!c.in.ok()) return {};
    const std::vector<int64_t>* list = listOf(c.player(), kind);
    if (list == nullptr) return errorPayload(MessageError::kUnknown, {});
    WireFields shown;
    int32_t count = 0;
    for (int64_t id : *list) {
        const int64_t index = ServerMailRecords::findPlayer(c.service, id);
        // addContact also accepts lords found only on the map; they have no player record to
        // summarise, so they stay in the list but are not shown. With three ids of which one is
        // such a lord, the reply says 2.
        if (index < 0) continue;
        const ServerPlayer& contact = c.service.player(static_cast<size_t>(index));
        shown.raw(ServerMailRecords::summary(contact));
        ServerMailRecords::writeAllianceAndPower(shown, c.service, contact);
        ++count;
    }
    // The count goes ahead of the entries but is known only after the loop, which is why they are
    // gathered in a separate buffer.
    return replyPayload(WireFields().int32(count).raw(shown));
}

}  // namespace

void addContactRequests(RequestTable& table)
{
    using Access = RequestTable::Access;
    table.add(MessageId::kAddContact, addContact, Access::Player, true);
    table.add(MessageId::kDeleteContact, deleteContact, Access::Player, true);
    table.add(MessageId::kQueryContact, queryContacts, Access::Player, false);
}
