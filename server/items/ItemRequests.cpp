// The inventory's requests: the player's items, and using some of one. What a use does comes
// from the bundle's item data; items whose use this server does not know are refused and kept.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include "items/ItemUse.h"
#include "protocol/MessageIds.h"
#include "quests/QuestProgress.h"
#include "service/GameService.h"
#include "service/PayloadReader.h"
#include "service/RequestTable.h"
#include "wire/WireFields.h"

namespace {

int32_t clampedCount(int64_t count)
{
    return static_cast<int32_t>(std::min<int64_t>(count, INT32_MAX));
}

WireBytes inventory(RequestContext& c)
{
    const std::map<int32_t, int64_t>& held = c.player().items.all();
    WireFields w;
    w.int32(static_cast<int32_t>(held.size()));
    for (const auto& [id, count] : held) w.int32(id).int32(clampedCount(count));
    return replyPayload(w);
}

WireBytes useItem(RequestContext& c)
{
    const int32_t id = c.in.int32();
    const int32_t count = c.in.int32();
    if (!c.in.ok()) return {};
    ServerPlayer& player = c.player();
    const HeroRules::Item* item = c.service.heroRules().item(id);
    if (item == nullptr || count < 1) return errorPayload(MessageError::kUnknown, {});
    const int64_t held = player.items.count(id);
    if (held < count) return errorPayload(MessageError::kNotEnough, WireFields().int32(id).int32(clampedCount(held)));
    // The use is worked out on a copy, so that a refused one changes nothing.
    ServerPlayer after = player;
    ItemUse::Result use = ItemUse::apply(c.service, *item, count, c.now, after);
    if (!use.done) return errorPayload(MessageError::kUnknown, {});
    after.items.take(id, count);
    player = std::move(after);
    QuestProgress::count(player, QuestProgress::kUseItem, count);
    if (id == QuestProgress::kBookOfLeadership) QuestProgress::count(player, QuestProgress::kUseBookOfLeadership, count);
    WireFields w;
    w.int32(id).int32(clampedCount(player.items.count(id)));
    w.int32(use.notices).raw(use.noticeFields);
    w.int32(use.rewards).raw(use.rewardFields);
    w.int32(0);  // no troop-size value
    return replyPayload(w);
}

}  // namespace

void addItemRequests(RequestTable& table)
{
    using Access = RequestTable::Access;
    table.add(MessageId::kQueryInventory, inventory, Access::Player, false);
    table.add(MessageId::kUseItem, useItem, Access::Player, true);
}
