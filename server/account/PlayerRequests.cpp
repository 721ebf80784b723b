// The player's own look: the hero's portrait, free the first time and priced in gold after.
#include <algorithm>

#include "protocol/MessageIds.h"
#include "service/BundleXml.h"
#include "service/GameService.h"
#include "service/PayloadReader.h"
#include "service/RequestTable.h"
#include "wire/WireFields.h"

namespace {

constexpr int32_t kPortraitGold = 800000;

struct PortraitRules
{
    int highestId = 0;
    int price = 0;
};

// Reads the bundle anew at each call. A missing file or attribute leaves its default, so without a
// portrait_id_max only portrait 0 is accepted.
PortraitRules portraitRules(const GameService& service)
{
    TiXmlDocument document;
    const TiXmlElement* root = parseBundleXml(service.resources().content("gamedata.xml"), document);
    PortraitRules rules;
    if (root == nullptr) return rules;
    root->QueryIntAttribute("portrait_id_max", &rules.highestId);
    root->QueryIntAttribute("portrait_change_cost", &rules.price);
    // A negative price would add gold when it is subtracted.
    rules.price = std::max(rules.price, 0);
    return rules;
}

WireBytes changePortrait(RequestContext& c)
{
    const int32_t portrait = c.in.int32();
    if (!c.in.ok()) return {};
    const PortraitRules rules = portraitRules(c.service);
    if (portrait < 0 || portrait > rules.highestId) return errorPayload(MessageError::kUnknown, {});
    ServerPlayer& player = c.player();
    // A portraitId below 1 means none was chosen yet. With a price of 50, going from 0 to 3 is
    // free and going on from 3 to 5 costs 50.
    const int32_t price = player.quests.portraitId < 1 ? 0 : rules.price;
    // Nothing has changed up to here, so a refusal leaves gold and portrait as they were; the
    // reply tells the gold he has.
    if (player.gold < price) return errorPayload(MessageError::kNotEnough, WireFields().int32(kPortraitGold).int32(player.gold));
    player.gold -= price;
    player.quests.portraitId = portrait;
    return replyPayload(WireFields().int32(portrait).int32(kPortraitGold).int32(player.gold));
}

}  // namespace

void addPlayerRequests(RequestTable& table)
{
    table.add(MessageId::kPlayerChangePortrait, changePortrait, RequestTable::Access::Player, true);
}
