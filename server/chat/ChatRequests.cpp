// The kingdom chat: lines sent to a language channel reach every session in it.
#include <utility>

#include "chat/ChatLine.h"
#include "protocol/MessageIds.h"
#include "service/GameService.h"
#include "service/PayloadReader.h"
#include "service/RequestTable.h"
#include "wire/WireFields.h"

namespace {

constexpr int32_t kKingdom = 0;
constexpr int32_t kAlliance = 1;
constexpr size_t kLongestChatLine = 1000;  // bytes

// The fields are filled by position, so a reordering of ChatLine's members must be repeated here;
// two swapped int32 members would still compile.
WireBytes chatLine(const ServerPlayer& sender, const std::string& allianceName, const std::string& text)
{
    return ChatLine{sender.id, sender.name, sender.cityRow, sender.cityColumn, allianceName, text}.bytes();
}

std::string allianceNameOf(RequestContext& c)
{
    const ServerAlliances::Alliance* alliance = c.service.alliances().find(c.player().allianceId);
    return alliance != nullptr ? alliance->name : "";
}

// The player's alliance's channel: its id negated, apart from the language channels; 0 for
// a player in no alliance.
int32_t allianceChannel(RequestContext& c)
{
    const ServerAlliances::Alliance* alliance = c.service.alliances().find(c.player().allianceId);
    // 0 doubles as "no channel", and the callers test for it. The bound keeps the cast exact:
    // alliance 7 speaks in channel -7, while an id above INT32_MAX gets 0.
    if (alliance == nullptr || alliance->member(c.player().id) == nullptr || alliance->id > INT32_MAX) return 0;
    return -static_cast<int32_t>(alliance->id);
}

// The count comes first, then the stored lines as they are, since each is already in wire form.
WireFields recentLines(const GameService& service, int32_t channel)
{
    const std::vector<WireBytes>& lines = service.chatLines(channel);
    WireFields w;
    w.int32(static_cast<int32_t>(lines.size()));
    for (const WireBytes& line : lines) w.raw(line);
    return w;
}

WireBytes sendChat(RequestContext& c)
{
    const int32_t kind = c.in.int32();
    const std::string text = c.in.string();
    if (!c.in.ok()) return {};
    const ServerPlayer& player = c.player();
    const int32_t alliance = allianceChannel(c);
    if (kind == kAlliance && alliance == 0) return errorPayload(MessageError::kMissing, {});
    // Nobody hears the kingdom chat of a player who has not chosen a channel.
    if (kind == kKingdom && !c.service.isChatChannel(player.chatChannel)) return errorPayload(MessageError::kMissing, {});
    // The limit counts bytes, not characters: 1000 bytes pass, 1001 are refused, and text in
    // multi-byte characters reaches it sooner.
    if ((kind != kKingdom && kind != kAlliance) || text.empty() || text.size() > kLongestChatLine)
        return errorPayload(MessageError::kUnknown, {});
    // The kind is one of the two known ones by now, so whatever is not alliance is kingdom.
    c.service.sayInChannel(kind == kAlliance ? alliance : player.chatChannel, chatLine(player, allianceNameOf(c), text));
    return replyPayload({});
}

WireBytes selectChannel(RequestContext& c)
{
    const int32_t channel = c.in.int32();
    if (!c.in.ok()) return {};
    if (!c.service.isChatChannel(channel)) return errorPayload(MessageError::kUnknown, {});
    // The new channel is stored before the old one is offered for dropping, so by then this
    // player's record no longer names the old one. Choosing the same channel again drops nothing,
    // and its lines are still there for the reply.
    const int32_t left = std::exchange(c.player().chatChannel, channel);
    if (left != channel) c.service.dropChannelIfEmpty(left);
    return replyPayload(WireFields().int32(channel).raw(recentLines(c.service, channel)));
}

WireBytes queryChat(RequestContext& c)
{
    const int32_t kind = c.in.int32();
    if (!c.in.ok()) return {};
    // Worked out for either kind, but a player in no alliance is refused only when asking for
    // alliance lines.
    const int32_t alliance = allianceChannel(c);
    if (kind == kAlliance && alliance == 0) return errorPayload(MessageError::kMissing, {});
    if (kind != kKingdom && kind != kAlliance) return errorPayload(MessageError::kUnknown, {});
    const int32_t channel = c.player().chatChannel;
    // The flag and the channel describe the player's language channel even when alliance lines are
    // asked for; only the lines depend on the kind. The flag is 0 when that channel is a valid
    // choice and 1 when it is not.
    return replyPayload(WireFields()
                            .int32(c.service.isChatChannel(channel) ? 0 : 1)
                            .int32(channel)
                            .raw(recentLines(c.service, kind == kAlliance ? alliance : channel)));
}

}  // namespace

void addChatRequests(RequestTable& table)
{
    using Access = RequestTable::Access;
    table.add(MessageId::kSendChat, sendChat, Access::Player, false);
    table.add(MessageId::kSelectChatChannel, selectChannel, Access::Player, true);
    table.add(MessageId::kQueryChat, queryChat, Access::Player, false);
}
