// The hero's gear: forging from crafting materials (with gear essence for better qualities),
// breaking down, wearing, changing runes, embedding and taking out gems, merging gems, and where
// a material is found. Gems are items of the player's bag; the rest is the player's gear.
#include <algorithm>
#include <cstdint>

#include "campaign/CampaignRules.h"
#include "gear/GearRules.h"
#include "protocol/MessageIds.h"
#include "quests/QuestProgress.h"
#include "service/GameService.h"
#include "service/PayloadReader.h"
#include "service/RequestTable.h"
#include "wire/WireFields.h"

namespace {

constexpr int32_t kSilver = 800002;
constexpr int32_t kGearEssence = 800012;
constexpr int32_t kRuneEssence = 800020;
// What the client calls crafting materials in a shortage.
constexpr int32_t kGearCraftMaterial = 800600;
constexpr int32_t kObtainGearCraft = 3;
// Crafting materials have one type number in a notice and another in a reward; breakPiece() writes
// both, so the two must not be swapped.
constexpr int32_t kNoticeGearCraft = 2;
constexpr int32_t kRewardGearCraft = 3;

using Piece = ServerGearPlayer::Piece;

// Parses the five bundle files anew on each call and returns the rules by value. The handlers hold
// Craft, Kind and Gem pointers obtained from them, so the rules object has to stay in a local for
// the whole request.
GearRules gearRules(RequestContext& c)
{
    const ResourceList& files = c.service.resources();
    return GearRules::parse(files.content("gears.xml"), files.content("gear_crafts.xml"), files.content("items.xml"),
                            files.content("campaign_skill.xml"), files.content("gamedata.xml"));
}

int32_t craftCount(const ServerPlayer& player, int32_t craft)
{
    const auto held = player.gear.crafts.find(craft);
    return held != player.gear.crafts.end() ? held->second : 0;
}

void silverUpdate(WireFields& w, const ServerPlayer& player)
{
    w.int32(kSilver).int64(player.silver);
}

void essenceUpdate(WireFields& w, int32_t property, int32_t value)
{
    w.int32(property).int32(value);
}

void itemCount(WireFields& w, const ServerPlayer& player, int32_t item)
{
    // The count is held in 64 bits and sent in 32, so it is capped: 3000000000 goes out as
    // 2147483647.
    w.int32(item).int32(static_cast<int32_t>(std::min<int64_t>(player.items.count(item), INT32_MAX)));
}

// The craft's stock, silver, the pieces and the essence, as the forge's refusals resynchronise them.
WireFields forgeState(const GearRules& rules, const ServerPlayer& player, int32_t craft)
{
    WireFields w;
    w.int32(craft).int32(craftCount(player, craft));
    silverUpdate(w, player);
    w.int32(static_cast<int32_t>(player.gear.pieces.size()));
    for (const Piece& piece : player.gear.pieces) rules.writePiece(w, piece);
    essenceUpdate(w, kGearEssence, player.gear.gearEssence);
    return w;
}

WireBytes forgeShort(const GearRules& rules, const ServerPlayer& player, int32_t craft, int32_t lacking)
{
    // The id of what is lacking goes in front, so the client can say what is short; the state it
    // corrects itself by follows.
    WireFields w;
    w.int32(lacking).raw(forgeState(rules, player, craft).bytes());
    return errorPayload(MessageError::kNotEnough, w);
}

// Every refusal comes before the first deduction, so a forging pays material, silver and essence
// together or nothing at all. The piece then gets its quality from one draw and its rune, if the
// bundle has any, from another.
WireBytes forge(RequestContext& c)
{
    const int32_t craftId = c.in.int32();
    const int32_t essence = c.in.int32();
    if (!c.in.ok()) return {};
    const GearRules rules = gearRules(c);
    const GearRules::Craft* craft = rules.craft(craftId);
    // Null for an unknown craft as well as for one that forges no known gear, so the test of kind
    // below also covers the reads of craft after it.
    const GearRules::Kind* kind = craft != nullptr ? rules.forgedKind(*craft) : nullptr;
    if (kind == nullptr || essence < 0 || essence > craft->essenceMax) return errorPayload(MessageError::kUnknown, {});
    ServerPlayer& player = c.player();
    ServerGearPlayer& gear = player.gear;
    if (craftCount(player, craftId) < craft->craftCost) return forgeShort(rules, player, craftId, kGearCraftMaterial);
    if (player.silver < craft->silverCost) return forgeShort(rules, player, craftId, kSilver);
    if (gear.gearEssence < essence) return forgeShort(rules, player, craftId, kGearEssence);
    // A maximum of 0 or less means no limit. With a maximum of 50, the forging that would make a
    // 51st piece is refused.
    if (rules.gearMax() > 0 && static_cast<int64_t>(gear.pieces.size()) >= rules.gearMax())
        return errorPayload(MessageError::kMaxLevel, forgeState(rules, player, craftId));

    gear.crafts[craftId] -= craft->craftCost;
    player.silver -= craft->silverCost;
    gear.gearEssence -= essence;
    Piece piece;
    // Raised before use, so ids grow by one with each piece and the id of a broken one is not
    // handed out again here.
    piece.id = ++gear.lastPieceId;
    piece.gear = kind->id;
    piece.quality = GearRules::pickQuality(*craft, essence, c.service.draw());
    // The emptiness test keeps the modulo from dividing by zero; with 5 runes, a draw of 13 picks
    // index 3.
    if (!rules.runes().empty()) piece.rune = rules.runes()[c.service.draw() % rules.runes().size()];
    // Sockets start at 0, which embedGem() and removeGem() read as empty; the size set here is
    // what socketOf() checks a slot against.
    piece.gems.assign(static_cast<size_t>(rules.gemMax()), 0);
    gear.pieces.push_back(piece);

    WireFields w;
    w.int32(craftId).int32(craftCount(player, craftId));
    silverUpdate(w, player);
    rules.writePiece(w, piece);
    essenceUpdate(w, kGearEssence, gear.gearEssence);
    QuestProgress::count(player, QuestProgress::kForgeGear, 1);
    return replyPayload(w);
}

// A worn piece has to be taken off and its gems taken out first, so that breaking it destroys no
// gem.
WireBytes breakPiece(RequestContext& c)
{
    const int32_t id = c.in.int32();
    if (!c.in.ok()) return {};
    const GearRules rules = gearRules(c);
    ServerPlayer& player = c.player();
    ServerGearPlayer& gear = player.gear;
    const Piece* piece = gear.find(id);
    if (piece == nullptr) {
        WireFields w;
        silverUpdate(w, player);
        essenceUpdate(w, kGearEssence, gear.gearEssence);
        return errorPayload(MessageError::kAlreadyDone, w);
    }
    if (piece->equipped) return errorPayload(MessageError::kGearInUse, {});
    if (std::any_of(piece->gems.begin(), piece->gems.end(), [](int32_t gem) { return gem > 0; }))
        return errorPayload(MessageError::kPassword, {});
    const GearRules::Kind* kind = rules.kind(piece->gear);
    const GearRules::Craft* craft = kind != nullptr ? rules.craftOf(*kind) : nullptr;
    // Half the materials of a forging come back.
    const int32_t returned = craft != nullptr ? craft->craftCost / 2 : 0;
    // The piece's distance from data() is its index in the vector. After the erase the pointer no
    // longer stands for this piece, which is why the craft and the returned amount are worked out
    // above.
    gear.pieces.erase(gear.pieces.begin() + (piece - gear.pieces.data()));
    WireFields w;
    // A cost of 7 returns 3, while a cost of 1 returns 0 and is answered with two empty lists,
    // like a gear that has no craft.
    if (craft != nullptr && returned > 0) {
        gear.crafts[craft->id] += returned;
        w.int32(1).int32(kNoticeGearCraft).int32(returned).int32(craft->id).int32(craft->id).int32(craftCount(player, craft->id));
        w.int32(1).int32(kRewardGearCraft).int32(craft->id).int32(returned);
    } else {
        w.int32(0).int32(0);
    }
    QuestProgress::count(player, QuestProgress::kBreakGear, 1);
    return replyPayload(w);
}

WireBytes changeRune(RequestContext& c)
{
    const int32_t id = c.in.int32();
    if (!c.in.ok()) return {};
    const GearRules rules = gearRules(c);
    ServerPlayer& player = c.player();
    ServerGearPlayer& gear = player.gear;
    Piece* piece = gear.find(id);
    const GearRules::Kind* kind = piece != nullptr ? rules.kind(piece->gear) : nullptr;
    if (kind == nullptr) return errorPayload(MessageError::kUnknown, {});
    if (piece->rune < 0) return errorPayload(MessageError::kVersion, {});
    const int32_t cost = rules.runeCost(kind->tier);
    // A negative cost has to be refused, since subtracting it below would add essence.
    if (cost < 0) return errorPayload(MessageError::kUnknown, {});
    WireFields w;
    if (gear.runeEssence < cost) {
        essenceUpdate(w, kRuneEssence, gear.runeEssence);
        rules.writePiece(w, *piece);
        return errorPayload(MessageError::kNotEnough, w);
    }
    gear.runeEssence -= cost;
    // Another rune than the one set, when the bundle has another.
    const std::vector<int32_t>& runes = rules.runes();
    std::vector<int32_t> others;
    std::copy_if(runes.begin(), runes.end(), std::back_inserter(others), [&](int32_t rune) { return rune != piece->rune; });
    // With runes 1, 2 and 3 in the bundle and 2 set, others holds 1 and 3, and a draw of 7 gives
    // index 1, so rune 3. An empty list leaves the rune as it is and avoids a modulo by zero.
    if (!others.empty()) piece->rune = others[c.service.draw() % others.size()];
    essenceUpdate(w, kRuneEssence, gear.runeEssence);
    rules.writePiece(w, *piece);
    QuestProgress::count(player, QuestProgress::kEmbedRune, 1);
    return replyPayload(w);
}

// Gives 0 for a building the player does not have, which fails an unlock level of 1 or more and
// passes one of 0.
int32_t buildingLevel(const ServerPlayer& player, int32_t building)
{
    for (const auto& [id, level] : player.buildings) {
        if (id == building) return level;
    }
    return 0;
}

// Action 0 takes the piece off and 1 puts it on. The reply gives the id taken off and the id put
// on, each 0 where nothing changed that way.
WireBytes usePiece(RequestContext& c)
{
    const int32_t id = c.in.int32();
    const int32_t action = c.in.int32();
    if (!c.in.ok()) return {};
    const GearRules rules = gearRules(c);
    ServerPlayer& player = c.player();
    Piece* piece = player.gear.find(id);
    const GearRules::Kind* kind = piece != nullptr ? rules.kind(piece->gear) : nullptr;
    if (kind == nullptr || (action != 0 && action != 1)) return errorPayload(MessageError::kUnknown, {});
    int32_t off = 0;
    int32_t on = 0;
    if (action == 0) {
        if (piece->equipped) off = piece->id;
        piece->equipped = false;
    } else {
        const std::vector<int32_t>& unlock = rules.unlockLevels();
        // The slot of the type opens with the stronghold's level.
        const auto type = static_cast<size_t>(kind->type);
        // A type past the end of the list has no stronghold level to meet.
        if (type < unlock.size() && buildingLevel(player, 0) < unlock[type]) return errorPayload(MessageError::kNotEnough, {});
        if (player.hero.level < rules.requiredHeroLevel(*kind)) return errorPayload(MessageError::kPrerequisite, {});
        for (Piece& worn : player.gear.pieces) {
            const GearRules::Kind* wornKind = rules.kind(worn.gear);
            // Keeps one worn piece to a type: the one worn until now comes off and is reported.
            // The piece itself is passed over, so putting on what is already worn reports nothing
            // taken off.
            if (worn.equipped && worn.id != piece->id && wornKind != nullptr && wornKind->type == kind->type) {
                worn.equipped = false;
                off = worn.id;
            }
        }
        piece->equipped = true;
        on = piece->id;
    }
    return replyPayload(WireFields().int32(off).int32(on));
}

WireBytes queryObtain(RequestContext& c)
{
    const int32_t kind = c.in.int32();
    const int32_t id = c.in.int32();
    if (!c.in.ok()) return {};
    const ServerPlayer& player = c.player();
    const CampaignRules campaigns = CampaignRules::parse(c.service.resources().content("campaigns.xml"),
                                                         c.service.resources().content("campaign_enemies.xml"));
    WireFields levels;
    int32_t count = 0;
    for (const CampaignRules::Campaign& campaign : campaigns.campaigns()) {
        for (const CampaignRules::Level& level : campaign.levels) {
            // Type and id have to match within the same loot entry; a level is listed once,
            // however many of its entries match.
            const bool yields = std::any_of(level.loot.begin(), level.loot.end(), [&](const ServerCampaignPlayer::Loot& loot) {
                return loot.type == kind && loot.id == id;
            });
            if (!yields) continue;
            const auto progress = player.campaign.levels.find(level.id);
            const bool played = progress != player.campaign.levels.end();
            // A level without a progress entry is still listed, with 0 clears and 0 stars.
            levels.int32(level.id).int32(played ? progress->second.clears : 0).int32(played ? progress->second.stars : 0);
            levels.int32(campaigns.unlocked(player.campaign, level.id) ? 1 : 0);
            ++count;
        }
    }
    WireFields w;
    silverUpdate(w, player);
    w.int32(count).raw(levels.bytes());
    return replyPayload(w);
}

// The gear's socket, or null for a piece or socket the player does not have.
int32_t* socketOf(ServerPlayer& player, int32_t id, int32_t slot)
{
    Piece* piece = player.gear.find(id);
    // The slot is tested for being negative before the cast, which would turn -1 into a huge
    // index.
    if (piece == nullptr || slot < 0 || static_cast<size_t>(slot) >= piece->gems.size()) return nullptr;
    // Points into the piece's own list of gems, so it holds only until the pieces or that list
    // change size.
    return &piece->gems[static_cast<size_t>(slot)];
}

// A gem is taken from the bag only once the socket is known to be empty, and set only if one was
// taken. From there on success and refusal answer with the same fields, the gem's count and the
// piece, so a refusal also brings the client up to date.
WireBytes embedGem(RequestContext& c)
{
    const int32_t id = c.in.int32();
    const int32_t slot = c.in.int32();
    const int32_t gem = c.in.int32();
    if (!c.in.ok()) return {};
    const GearRules rules = gearRules(c);
    ServerPlayer& player = c.player();
    int32_t* socket = socketOf(player, id, slot);
    if (socket == nullptr || rules.gem(gem) == nullptr) return errorPayload(MessageError::kUnknown, {});
    int32_t error = 0;
    if (*socket > 0) {
        error = MessageError::kAlreadyDone;
    } else if (!player.items.take(gem, 1)) {
        error = MessageError::kNotEnough;
    } else {
        *socket = gem;
        QuestProgress::count(player, QuestProgress::kEmbedGem, 1);
    }
    WireFields w;
    itemCount(w, player, gem);
    // The find() cannot come back null: socketOf() found a piece by this id, and none has been
    // removed since.
    rules.writePiece(w, *player.gear.find(id));
    return error == 0 ? replyPayload(w) : errorPayload(error, w);
}

WireBytes removeGem(RequestContext& c)
{
    const int32_t id = c.in.int32();
    const int32_t slot = c.in.int32();
    if (!c.in.ok()) return {};
    const GearRules rules = gearRules(c);
    ServerPlayer& player = c.player();
    int32_t* socket = socketOf(player, id, slot);
    if (socket == nullptr) return errorPayload(MessageError::kUnknown, {});
    WireFields w;
    if (*socket <= 0) {
        // Already empty: the whole bag and the piece as they are.
        w.int32(static_cast<int32_t>(player.items.all().size()));
        for (const auto& [item, count] : player.items.all()) itemCount(w, player, item);
        rules.writePiece(w, *player.gear.find(id));
        return errorPayload(MessageError::kAlreadyDone, w);
    }
    // Empties the socket and keeps the gem's id in one step, as the bag and the reply still need
    // it.
    const int32_t gem = std::exchange(*socket, 0);
    player.items.add(gem, 1);
    itemCount(w, player, gem);
    rules.writePiece(w, *player.gear.find(id));
    return replyPayload(w);
}

WireBytes mergeGem(RequestContext& c)
{
    const int32_t id = c.in.int32();
    if (!c.in.ok()) return {};
    const GearRules rules = gearRules(c);
    const GearRules::Gem* gem = rules.gem(id);
    const GearRules::Gem* next = gem != nullptr ? rules.nextGem(*gem) : nullptr;
    // A merge cost of 0 or less is refused, as it would make a gem out of nothing; so is a gem
    // that has no next one.
    if (next == nullptr || rules.gemMergeCost() <= 0) return errorPayload(MessageError::kUnknown, {});
    ServerPlayer& player = c.player();
    // At a cost of 4, ten of a gem become six and one of the next. When take() fails nothing is
    // added, and the reply still carries both counts.
    const bool merged = player.items.take(id, rules.gemMergeCost());
    if (merged) {
        player.items.add(next->id, 1);
        QuestProgress::count(player, QuestProgress::kMergeItem, 1);
    }
    WireFields w;
    itemCount(w, player, id);
    itemCount(w, player, next->id);
    return merged ? replyPayload(w) : errorPayload(MessageError::kNotEnough, w);
}

}  // namespace

void addGearRequests(RequestTable& table)
{
    table.add(MessageId::kGearForge, forge, RequestTable::Access::Player, true);
    table.add(MessageId::kGearBreak, breakPiece, RequestTable::Access::Player, true);
    table.add(MessageId::kGearEmbedRune, changeRune, RequestTable::Access::Player, true);
    table.add(MessageId::kGearUse, usePiece, RequestTable::Access::Player, true);
    // The flag is false for the one request here that only reads the player.
    table.add(MessageId::kQueryObtain, queryObtain, RequestTable::Access::Player, false);
    table.add(MessageId::kGearEmbedGem, embedGem, RequestTable::Access::Player, true);
    table.add(MessageId::kGearRemoveGem, removeGem, RequestTable::Access::Player, true);
    table.add(MessageId::kGemMerge, mergeGem, RequestTable::Access::Player, true);
}
