#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "mail/ServerMailBox.h"
#include "wire/WireFrames.h"

class GameService;
class QuestCatalogue;
class WireFields;
struct ServerPlayer;

// What the mail and contact requests write and share.
namespace ServerMailRecords {

// A player's summary as mails, contacts, members and the map carry it: his hero's id and level; no
// title, nothing charged (as his own record tells), the hero free.
WireBytes summary(const ServerPlayer& player);
// The same of someone who is no player here (a server-made lord or member, the wonder's guards):
// hero 1 at level 1.
WireBytes summary(int64_t id, const std::string& name, int32_t row, int32_t column);
// What a player's card shows after his summary: his alliance's name (empty without one) and his power.
void writeAllianceAndPower(WireFields& out, GameService& service, const ServerPlayer& player);
// The index of the player of the id, or -1.
int64_t findPlayer(GameService& service, int64_t id);
// Unread mails in the mail box, then unread reports; their sum is the mail button's badge.
struct UnreadCounts
{
    int32_t mails = 0;
    int32_t reports = 0;
};
UnreadCounts unreadCounts(const ServerMailBox& box);
// Puts a mail that arrived into the player's box and queues the push of the new mail badge for
// the player's open sessions.
void receive(ServerPlayer& recipient, ServerMailBox::Mail mail);
// The resources the bundle's notes promise a new player (property and amount): no note pays
// them, the welcome letter does.
std::vector<std::pair<int32_t, int64_t>> welcomeGift(const QuestCatalogue& catalogue);
// A new player's first mail: the welcome letter, which pays the welcome gift (property and
// amount of each resource) when he claims it.
void addWelcomeMails(ServerMailBox& box, int64_t now, const std::vector<std::pair<int32_t, int64_t>>& gift);

}  // namespace ServerMailRecords
