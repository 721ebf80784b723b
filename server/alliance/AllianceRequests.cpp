// Alliances: founding, finding and joining one, its members and their titles, applications,
// settings, gifts, invitations and the troops allies keep in each other's cities.
#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

#include "account/PlayerRecordWriter.h"
#include "army/ServerMarches.h"
#include "army/ServerRallies.h"
#include "items/ShopLedger.h"
#include "mail/ServerMailRecords.h"
#include "orders/ServerOrders.h"
#include "protocol/MessageIds.h"
#include "service/GameService.h"
#include "service/PayloadReader.h"
#include "service/RequestTable.h"
#include "wire/WireFields.h"

namespace {

using Alliance = ServerAlliances::Alliance;
using Member = ServerAlliances::Member;
using March = ServerMapPlayer::March;

// Property numbers precede the new balance in replies: gold goes out as this number and an int32,
// loyalty as the next one and an int64, so the width depends on the property.
constexpr int32_t kGoldProperty = 800000;
constexpr int32_t kLoyaltyProperty = 800100;
constexpr int64_t kMostRequirement = 999;  // the settings take three digits
constexpr int64_t kLongAgo = 24LL * 3600 * 1000;  // last seen, for members not seen since the start
constexpr int64_t kSampleVisits = 9LL * 3600 * 1000;  // how often the server's own members come by
constexpr int64_t kSamplePowerLeast = 6000;
constexpr int64_t kSamplePowerStep = 450;
// An expired gift stays listed for this long with no time left, and queryGifts removes it
// afterwards. A gift that ran out two hours ago is still shown; one that ran out 24 hours ago is
// gone at the next query.
constexpr int64_t kExpiredGiftKept = 24LL * 3600 * 1000;
constexpr int32_t kGiftItem = 1100;
constexpr int32_t kItemReward = 2;
constexpr int32_t kInvitationMail = 5;
// Only reported here, beside the troops already staying with an ally; none of the requests below
// enforces it.
constexpr int32_t kGarrisonCapacity = 20000;
constexpr int32_t kHelpCountProperty = 800505;
constexpr int32_t kResourceReward = 1;
// Used both to refuse a sixth helper and to tell the client the limit, so the two stay in step.
constexpr int32_t kHelpLimit = 5;
constexpr int64_t kHelpLoyalty = 10;
constexpr int64_t kHelpExperience = 10;
constexpr int64_t kLeastHelp = 60000;  // ms off the order, or a hundredth of it when more

// A refusal that carries only a code. Handlers that must also correct numbers on the client, such
// as help, call errorPayload with fields of their own.
WireBytes fail(int32_t code)
{
    return errorPayload(code, {});
}

// Characters of a UTF-8 text; -1 when it holds a control character or a broken sequence.
int64_t charactersOf(const std::string& text)
{
    int64_t count = 0;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length of the sequence: 0xC3 shifted right by five is 6, so "é"
        // (C3 A9) takes two bytes and counts once. A continuation byte in lead position, such as
        // 0xA9, matches no case and gets 0, which makes the whole text invalid.
        size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        // The bounds check must come before the inner loop, which reads up to length - 1 bytes
        // beyond the lead. Every byte below 0x20 is refused, line breaks included, which is why
        // changeDescription replaces them first.
        if (length == 0 || i + length > text.size() || lead < 0x20 || lead == 0x7F) return -1;
        for (size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return -1;
        }
        i += length;
        ++count;
    }
    return count;
}

// The limit is in characters, not bytes, so accented or non-Latin names get the same room as plain
// ones.
bool validName(const std::string& name, size_t most)
{
    const int64_t length = charactersOf(name);
    // The test for length > 0 has to stay first: it stops -1 from being cast to a huge size_t, and
    // keeps front() and back() from being called on an empty name.
    return length > 0 && static_cast<size_t>(length) <= most && name.front() != ' ' && name.back() != ' ';
}

// The player of a member; null for a server-made one.
const ServerPlayer* playerOf(GameService& service, int64_t id)
{
    const int64_t index = service.findPlayerId(id);
    return index < 0 ? nullptr : &service.player(static_cast<size_t>(index));
}

// The writable form, for handlers that change another player. Such a change needs its own
// savePlayer for that player, as in acceptMember, expel, invite and help.
ServerPlayer* playerOf(RequestContext& c, int64_t id)
{
    const int64_t index = c.service.findPlayerId(id);
    return index < 0 ? nullptr : &c.service.player(static_cast<size_t>(index));
}

void writeSummary(WireFields& w, GameService& service, const Member& member)
{
    const ServerPlayer* player = playerOf(service, member.id);
    // Real players are summarised from their current record; server-made members only have the
    // name and city position kept in the membership itself.
    w.raw(player != nullptr ? ServerMailRecords::summary(*player)
                            : ServerMailRecords::summary(member.id, member.name, member.row, member.column));
}

// The field order is the wire format. The shop, accept and whole-alliance replies share this
// block, so a change here changes all of them.
void writeInfo(WireFields& w, const ServerAlliances& alliances, const Alliance& a)
{
    w.int64(a.id).int32(a.portrait).string(a.name).string(a.description);
    w.int32(static_cast<int32_t>(a.members.size())).int32(alliances.levelOf(a)).int64(a.experience);
    w.int32(a.recruitType).int64(a.requirement);
}

bool claimable(const ServerAlliances::Gift& gift, int64_t playerId, int64_t now)
{
    // A gift whose expiry equals now has already run out; claimGift draws the line at the same
    // instant, so the badge does not count a gift that would be refused.
    return gift.expires > now &&
           std::find(gift.claimedBy.begin(), gift.claimedBy.end(), playerId) == gift.claimedBy.end();
}

// The alliance's war page: rallies its members lead, and attacks of others on its members'
// cities, each naming the member to reinforce. Armies that have arrived have fought.
struct WarList
{
    // Each counter must equal the number of records in the buffer beside it, because queryWars
    // sends the counter first and the client has nothing else to tell where the list ends.
    int32_t defences = 0;
    WireFields defence;
    int32_t rallies = 0;
    WireFields rally;

    int32_t count() const { return defences + rallies; }
};

void writeWarArmy(WireFields& w, int64_t own, int64_t total)
{
    // Totals are summed in 64 bits but sent in 32, so they are capped at INT32_MAX instead of
    // wrapping to a negative army.
    w.int32(static_cast<int32_t>(std::min<int64_t>(own, INT32_MAX))).int32(static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX)));
    w.int32(0);  // a march
}

// The member in another alliance than `home`; null when none lists it.
const Member* memberElsewhere(const ServerAlliances& alliances, const Alliance& home, int64_t id)
{
    for (const Alliance& a : alliances.all()) {
        // Alliances are compared by address, so `home` must be the element held in the list and
        // not a copy of it.
        if (&a == &home) continue;
        if (const Member* m = a.member(id)) return m;
    }
    return nullptr;
}

// Goes through every march of every player, then every war of the server-made members, and sorts
// each into a rally of this alliance or an attack on it. The records are written on the way, so
// the counts and the lists come from one pass.
WarList warsOf(RequestContext& c, const Alliance& alliance)
{
    WarList list;
    const std::vector<ServerPlayer>& players = c.service.players();
    const ServerWorldMap& map = c.service.worldMap();
    const ServerPlayer& self = c.player();
    for (const ServerPlayer& player : players) {
        const bool ally = alliance.member(player.id) != nullptr;
        for (const March& march : player.map.marches) {
            if (march.stage >= 2) continue;
            // A rally counts all the troops that joined it; a plain march counts only its own.
            const int64_t total = march.rally > 0 ? ServerRallies::troops(c.service, player, march) : march.troopCount();
            if (ally && march.rally > 0) {
                const int64_t own = ServerRallies::troopsOf(c.service, player, march, self.id);
                writeWarArmy(list.rally, own, total);
                ServerMarches::writeRecord(list.rally, player, march, map, players, c.now);
                ++list.rallies;
            } else if (const Member* target = ally || march.kind != ServerMapPlayer::kAttackCity
                                                  ? nullptr
                                                  : alliance.member(march.targetOwner)) {
                writeWarArmy(list.defence, 0, total);
                ServerMarches::writeRecord(list.defence, player, march, map, players, c.now);
                // A defence record ends with a 1 and the summary of the member under attack; rally
                // records have no such tail. The server-made wars below must write the same shape.
                list.defence.int32(1);
                writeSummary(list.defence, c.service, *target);
                ++list.defences;
            }
        }
    }
    // The rallies of server-made members, which have no marches of their own.
    for (const Alliance& rallying : c.service.alliances().all()) {
        for (const ServerAlliances::War& war : rallying.wars) {
            const Member* leader = rallying.member(war.leader);
            const Member* target = memberElsewhere(c.service.alliances(), rallying, war.target);
            const bool ours = &rallying == &alliance;
            // A war is skipped when its leader is no longer in the rallying alliance or its target
            // is in no other one. If alliance A rallies against a member of B, A sees it as a
            // rally, B as a defence, and C not at all.
            if (leader == nullptr || target == nullptr || (!ours && alliance.member(target->id) == nullptr)) continue;
            const March march = ServerAlliances::warMarch(war, *leader, *target, c.now);
            WireFields summary;
            // The leader's summary is written into a buffer of its own because this form of
            // writeRecord takes it as bytes, there being no player record to read it from.
            writeSummary(summary, c.service, *leader);
            WireFields& out = ours ? list.rally : list.defence;
            // The player's own share is 0, since the march is made up from the war and holds no
            // troops of the asking player.
            writeWarArmy(out, 0, march.troopCount());
            ServerMarches::writeRecord(out, summary.bytes(), march, c.now);
            if (ours) {
                ++list.rallies;
            } else {
                out.int32(1);
                writeSummary(out, c.service, *target);
                ++list.defences;
            }
        }
    }
    return list;
}

// Wars, applications (only officers can answer them) and gifts the player can claim.
void writeBadges(WireFields& w, RequestContext& c, const Alliance& a)
{
    const int64_t playerId = c.player().id;
    const auto gifts = std::count_if(a.gifts.begin(), a.gifts.end(),
                                     [&](const ServerAlliances::Gift& g) { return claimable(g, playerId, c.now); });
    // Builds the full war list just to count it, so the badge always agrees with what queryWars
    // would show. Every reply with badges therefore pays for a pass over all marches.
    w.int32(warsOf(c, a).count());
    // Other members get 0 instead of the real number, so they see no badge for something they
    // cannot answer.
    w.int32(a.isOfficer(playerId) ? static_cast<int32_t>(a.applicants.size()) : 0);
    w.int32(static_cast<int32_t>(gifts));
}

// A stable spread of a member's id, for what the server makes up about its own members.
uint64_t spread(int64_t id)
{
    // The multiplication is unsigned on purpose: it wraps on overflow, which is well defined,
    // where a signed product would not be. Neighbouring ids end up far apart after the modulo.
    return static_cast<uint64_t>(id) * 2654435761u;
}

// The server's own members never log in: each comes by once in a while, at a time of his own,
// so that their last-seen times differ and move on.
int64_t sampleSeenAgo(int64_t id, int64_t now)
{
    // For id 1 the spread is 2654435761, and modulo 32400000 (nine hours in ms) it leaves an
    // offset of 30035761.
    const auto offset = static_cast<int64_t>(spread(id) % static_cast<uint64_t>(kSampleVisits));
    // With that offset and now at 0, member 1 was seen 30035761 ms ago, about 8 h 20 min. The
    // value grows with the clock and falls back to 0 when it reaches nine hours, which reads as a
    // new visit. The second modulo keeps the result in range even if the sum is negative.
    return ((now + offset) % kSampleVisits + kSampleVisits) % kSampleVisits;
}

// A server-made member has no city of his own to count: a sample power.
int64_t samplePower(int64_t id)
{
    // Gives one of 40 values from 6000 to 23550. For id 1, 2654435761 % 40 is 1, so the power is
    // 6450; it depends on the id alone and so stays the same between requests.
    return kSamplePowerLeast + static_cast<int64_t>(spread(id) % 40) * kSamplePowerStep;
}

void writeMembers(WireFields& w, RequestContext& c, const Alliance& a)
{
    w.int32(static_cast<int32_t>(a.members.size()));
    for (const Member& m : a.members) {
        writeSummary(w, c.service, m);
        const ServerPlayer* player = playerOf(c.service, m.id);
        // Seeded players have a record but belong to the server like those without one, so they
        // get a made-up visit time as well.
        const bool ours = player == nullptr || player->seeded;
        const int64_t seen = c.service.alliances().lastSeen(m.id);
        // The order of the cases matters: the asking player is marked with -1 whatever was
        // recorded, a recorded visit beats a made-up one, and only a real player with no record
        // falls through to kLongAgo. The clamp to 0 covers a visit recorded later than c.now.
        const int64_t ago = m.id == c.player().id ? -1
                            : seen >= 0          ? std::max<int64_t>(0, c.now - seen)
                            : ours               ? sampleSeenAgo(m.id, c.now)
                                                 : kLongAgo;
        w.int64(m.totalLoyalty).int64(ago).int64(player != nullptr ? c.service.power().of(*player) : samplePower(m.id));
    }
    const Member* leader = a.leader();
    // -1 tells the client that there is no leader.
    w.int64(leader != nullptr ? leader->id : -1);
    int32_t officers = 0;
    // The ids are collected apart because their count has to be written before them. The leader is
    // among the officers, so his id goes out twice: alone above and again in this list.
    WireFields ids;
    for (const Member& m : a.members) {
        if (m.title == ServerAlliances::kLeader || m.title == ServerAlliances::kChancellor) {
            ids.int64(m.id);
            ++officers;
        }
    }
    w.int32(officers).raw(ids);
}

// The full picture of an alliance as the client reads it after founding, joining or opening the
// page. The three parts must stay in this order.
void writeWhole(WireFields& w, RequestContext& c, const Alliance& a)
{
    writeInfo(w, c.service.alliances(), a);
    writeBadges(w, c, a);
    writeMembers(w, c, a);
}

void writeSearchEntry(WireFields& w, GameService& service, const Alliance& a)
{
    w.int64(a.id).int32(a.portrait).string(a.name).int32(service.alliances().levelOf(a));
    const Member* leader = a.leader();
    // The leader's summary follows only after a 1, so a reader must check this flag before going
    // on to the member count.
    w.int32(leader != nullptr ? 1 : 0);
    if (leader != nullptr) writeSummary(w, service, *leader);
    w.int32(static_cast<int32_t>(a.members.size())).int32(a.recruitType).int64(a.requirement);
}

// The asking player's alliance; null when it has none (an id of an alliance that ended is
// dropped).
Alliance* ownAlliance(RequestContext& c)
{
    ServerPlayer& player = c.player();
    // Both sides must agree: the player's id has to name an alliance that exists, and that
    // alliance has to list the player. Hence handlers that get a non-null result may use
    // member(c.player().id) without a null check.
    Alliance* alliance = c.service.alliances().find(player.allianceId);
    if (alliance == nullptr || alliance->member(player.id) == nullptr) {
        player.allianceId = -1;
        return nullptr;
    }
    // Even a plain query counts as a visit, since nearly every alliance request passes through
    // here; writeMembers shows the time to the others.
    c.service.alliances().seen(player.id, c.now);
    return alliance;
}

// Makes the player a member, keeping its alliance id in step and its applications dropped.
void enter(GameService& service, ServerPlayer& player, Alliance& alliance)
{
    // Checks nothing and saves nothing. Callers make sure first that the alliance has room and
    // that the player is in no other one, and afterwards save the alliances.
    Member m;
    m.id = player.id;
    m.name = player.name;
    m.row = player.cityRow;
    m.column = player.cityColumn;
    alliance.members.push_back(m);
    player.allianceId = alliance.id;
    // Drops the applications to all alliances, so no other officer is left with a request from a
    // player who has already joined.
    service.alliances().dropApplications(player.id);
}

// Either takes the whole cost or leaves the gold untouched. Callers run it as their last check, so
// that a refusal for any other reason costs nothing.
bool payGold(ServerPlayer& player, int32_t cost)
{
    if (player.gold < cost) return false;
    player.gold -= cost;
    return true;
}

WireBytes create(RequestContext& c)
{
    const std::string name = c.in.string();
    const int32_t portrait = c.in.int32();
    // A payload that could not be read gets an empty reply instead of an error code. Every handler
    // with arguments makes this check before it acts on them.
    if (!c.in.ok()) return {};
    ServerAlliances& alliances = c.service.alliances();
    ServerPlayer& player = c.player();
    if (ownAlliance(c) != nullptr) return fail(MessageError::kAlreadyDone);
    if (!validName(name, alliances.rules().nameLengthMax) || portrait < 0 || portrait > alliances.rules().portraitMax)
        return fail(MessageError::kUnknown);
    // Here and in changeName, this code tells the client that the name is taken.
    if (alliances.named(name) != nullptr) return fail(MessageError::kQueueFull);
    if (!payGold(player, alliances.rules().createCost)) return fail(MessageError::kNotEnough);
    Member founder;
    founder.id = player.id;
    founder.name = player.name;
    Alliance& alliance = alliances.create(name, portrait, founder);
    // create() already has the founder as a member, so enter() is not used; the other two things
    // it does, setting the alliance id and dropping old applications, are done here by hand.
    player.allianceId = alliance.id;
    alliances.dropApplications(player.id);
    c.service.saveAlliances();
    WireFields w;
    // The new alliance id and the gold left after paying come first, then the same page that join
    // and queryMembers send.
    w.int64(alliance.id).int32(kGoldProperty).int32(player.gold);
    writeWhole(w, c, alliance);
    return replyPayload(w);
}

WireBytes search(RequestContext& c)
{
    const int64_t id = c.in.int64();
    if (!c.in.ok()) return {};
    if (ownAlliance(c) != nullptr) return fail(MessageError::kAlreadyDone);
    const Alliance* found = c.service.alliances().find(id);
    WireFields w;
    // An unknown id is not an error: the reply is 0 with no entry after it, and 1 with the entry
    // when found.
    w.int32(found != nullptr ? 1 : 0);
    if (found != nullptr) writeSearchEntry(w, c.service, *found);
    return replyPayload(w);
}

WireBytes join(RequestContext& c)
{
    const int64_t id = c.in.int64();
    if (!c.in.ok()) return {};
    ServerAlliances& alliances = c.service.alliances();
    if (ownAlliance(c) != nullptr) return fail(MessageError::kAlreadyDone);
    Alliance* alliance = alliances.find(id);
    if (alliance == nullptr) return fail(MessageError::kMissing);
    ServerPlayer& player = c.player();
    // For an alliance that takes applications, nothing but the application is recorded. Room is
    // checked only when an officer accepts, and the power requirement applies only to open
    // alliances. Applying twice leaves a single entry, and the reply is the same 0.
    if (alliance->recruitType != ServerAlliances::kOpen) {
        if (std::find(alliance->applicants.begin(), alliance->applicants.end(), player.id) == alliance->applicants.end())
            alliance->applicants.push_back(player.id);
        c.service.saveAlliances();
        return replyPayload(WireFields().int32(0));
    }
    // This code stands for a full alliance, here and in acceptMember.
    if (alliances.full(*alliance)) return fail(MessageError::kVersion);
    if (c.service.power().of(player) < alliance->requirement) return fail(MessageError::kNotEnough);
    enter(c.service, player, *alliance);
    c.service.saveAlliances();
    WireFields w;
    // 1 means the player is in, and the whole alliance follows; the 0 above means only that the
    // application is waiting.
    w.int32(1);
    writeWhole(w, c, *alliance);
    return replyPayload(w);
}

WireBytes queryMembers(RequestContext& c)
{
    WireFields w;
    if (const Alliance* alliance = ownAlliance(c)) {
        w.int32(1);
        writeWhole(w, c, *alliance);
        return replyPayload(w);
    }
    const std::vector<Alliance>& all = c.service.alliances().all();
    // A player without an alliance gets 0 and then every alliance as a search entry, so one
    // request serves both the member page and the list to choose from.
    w.int32(0).int32(static_cast<int32_t>(all.size()));
    for (const Alliance& a : all) writeSearchEntry(w, c.service, a);
    return replyPayload(w);
}

WireBytes acceptMember(RequestContext& c)
{
    const int64_t applicantId = c.in.int64();
    const int32_t decision = c.in.int32();
    if (!c.in.ok()) return {};
    Alliance* alliance = ownAlliance(c);
    if (alliance == nullptr) return fail(MessageError::kMissing);
    if (!alliance->isOfficer(c.player().id)) return fail(MessageError::kNoAlliance);
    auto& applicants = alliance->applicants;
    ServerPlayer* applicant = playerOf(c, applicantId);
    // The application must still be listed: another officer may have answered it meanwhile, or the
    // player may have joined elsewhere, which drops it.
    if (std::find(applicants.begin(), applicants.end(), applicantId) == applicants.end() || applicant == nullptr ||
        (decision != 0 && decision != 1))
        return fail(MessageError::kUnknown);
    // The applicant got into an alliance while the application was waiting. The stale entry is
    // erased and saved although the reply is a refusal, or it would come back in the list. A
    // decline skips this check and simply removes the entry.
    if (decision == 1 && c.service.alliances().find(applicant->allianceId) != nullptr) {
        std::erase(applicants, applicantId);
        c.service.saveAlliances();
        return fail(MessageError::kAlreadyDone);
    }
    // Checked before the erase below, so an applicant refused for lack of room stays listed and
    // can be accepted later. Declining needs no room.
    if (decision == 1 && c.service.alliances().full(*alliance)) return fail(MessageError::kVersion);
    std::erase(applicants, applicantId);
    if (decision == 1) {
        enter(c.service, *applicant, *alliance);
        // The applicant is not the player making this request, so the new alliance id on that
        // record has to be saved explicitly.
        c.service.savePlayer(static_cast<size_t>(c.service.findPlayerId(applicantId)));
    }
    c.service.saveAlliances();
    WireFields w;
    // The alliance block is sent only after an acceptance, which changes the member count; a
    // decline changes only the badges.
    if (decision == 1) writeInfo(w, c.service.alliances(), *alliance);
    writeBadges(w, c, *alliance);
    return replyPayload(w);
}

WireBytes queryShop(RequestContext& c)
{
    const Alliance* alliance = ownAlliance(c);
    if (alliance == nullptr) return fail(MessageError::kMissing);
    WireFields w;
    writeInfo(w, c.service.alliances(), *alliance);
    writeBadges(w, c, *alliance);
    w.int32(kLoyaltyProperty).int64(alliance->member(c.player().id)->loyalty);
    return replyPayload(w);
}

WireBytes claimGift(RequestContext& c)
{
    const int32_t giftId = c.in.int32();
    if (!c.in.ok()) return {};
    Alliance* alliance = ownAlliance(c);
    if (alliance == nullptr) return fail(MessageError::kMissing);
    const auto gift = std::find_if(alliance->gifts.begin(), alliance->gifts.end(),
                                   [&](const ServerAlliances::Gift& g) { return g.id == giftId; });
    ServerPlayer& player = c.player();
    if (gift == alliance->gifts.end()) return fail(MessageError::kUnknown);
    // This comes before the expiry check, so a gift that was claimed and has since run out is
    // reported as already claimed.
    if (std::find(gift->claimedBy.begin(), gift->claimedBy.end(), player.id) != gift->claimedBy.end())
        return fail(MessageError::kAlreadyDone);
    if (gift->expires <= c.now) return fail(MessageError::kMaxLevel);
    // The claim is recorded before the badges are written below, so their gift count already
    // leaves this one out.
    gift->claimedBy.push_back(player.id);
    const ServerAlliances& alliances = c.service.alliances();
    alliance->giftExperience += static_cast<int64_t>(alliances.rules().giftExpFactor) * gift->level;
    // One gift can lift several levels, and what is left over carries on. If the first two needs
    // were 100 and 200, 350 points at level 1 would leave 250 at level 2 and then 50 at level 3.
    // At the highest level the loop stops without spending any.
    while (alliance->giftLevel < alliances.rules().giftLevelMax &&
           alliance->giftExperience >= alliances.giftExperienceNeed(alliance->giftLevel)) {
        alliance->giftExperience -= alliances.giftExperienceNeed(alliance->giftLevel);
        ++alliance->giftLevel;
    }
    // The last level's bar fills and stays full.
    const int64_t lastNeed = alliances.giftExperienceNeed(alliance->giftLevel);
    // A negative need means there is no bar to cap against. With a last need of 300, 340 points
    // are stored as 300.
    if (alliance->giftLevel >= alliances.rules().giftLevelMax && lastNeed >= 0)
        alliance->giftExperience = std::min(alliance->giftExperience, lastNeed);
    // The gift's level is also the number of items given, with at least one for a level of 0 or
    // below.
    const int32_t amount = std::max(1, gift->level);
    player.items.add(kGiftItem, amount);
    c.service.saveAlliances();
    WireFields w;
    writeBadges(w, c, *alliance);
    w.int32(alliance->giftLevel).int64(alliance->giftExperience);
    w.int32(1).int32(kItemReward).int32(kGiftItem).int32(amount);
    // The reward list is for the popup; the notice gives the client the item.
    w.int32(1);
    ShopLedger::itemNotice(w, player, kGiftItem, amount);
    return replyPayload(w);
}

// The officers' settings: the alliance when the asking player may change it, else the refusal.
Alliance* officersAlliance(RequestContext& c, WireBytes& refusal)
{
    Alliance* alliance = ownAlliance(c);
    if (alliance == nullptr) {
        // `refusal` is filled exactly when the result is null, so callers return it as it is and
        // need not tell the two reasons apart.
        refusal = fail(MessageError::kMissing);
    } else if (!alliance->isOfficer(c.player().id)) {
        refusal = fail(MessageError::kNoAlliance);
        alliance = nullptr;
    }
    return alliance;
}

WireBytes changeName(RequestContext& c)
{
    const std::string name = c.in.string();
    if (!c.in.ok()) return {};
    WireBytes refusal;
    Alliance* alliance = officersAlliance(c, refusal);
    if (alliance == nullptr) return refusal;
    ServerAlliances& alliances = c.service.alliances();
    if (!validName(name, alliances.rules().nameLengthMax)) return fail(MessageError::kUnknown);
    const Alliance* holder = alliances.named(name);
    // The alliance may be the holder of the name itself, so giving it its own name again is
    // accepted, and still costs the fee.
    if (holder != nullptr && holder != alliance) return fail(MessageError::kQueueFull);
    ServerPlayer& player = c.player();
    if (!payGold(player, alliances.rules().renameCost)) return fail(MessageError::kNotEnough);
    alliance->name = name;
    c.service.saveAlliances();
    return replyPayload(WireFields().int32(kGoldProperty).int32(player.gold));
}

WireBytes changePortrait(RequestContext& c)
{
    const int32_t portrait = c.in.int32();
    if (!c.in.ok()) return {};
    WireBytes refusal;
    Alliance* alliance = officersAlliance(c, refusal);
    if (alliance == nullptr) return refusal;
    ServerAlliances& alliances = c.service.alliances();
    if (portrait < 0 || portrait > alliances.rules().portraitMax) return fail(MessageError::kUnknown);
    ServerPlayer& player = c.player();
    if (!payGold(player, alliances.rules().portraitCost)) return fail(MessageError::kNotEnough);
    alliance->portrait = portrait;
    c.service.saveAlliances();
    return replyPayload(WireFields().int32(kGoldProperty).int32(player.gold));
}

WireBytes changeRecruitType(RequestContext& c)
{
    const int32_t type = c.in.int32();
    const int64_t requirement = c.in.int64();
    if (!c.in.ok()) return {};
    WireBytes refusal;
    Alliance* alliance = officersAlliance(c, refusal);
    if (alliance == nullptr) return refusal;
    // Only the two known types are stored, because join treats everything other than kOpen as
    // taking applications.
    if ((type != ServerAlliances::kOpen && type != ServerAlliances::kByApplication) || requirement < 0 ||
        requirement > kMostRequirement)
        return fail(MessageError::kUnknown);
    alliance->recruitType = type;
    alliance->requirement = requirement;
    c.service.saveAlliances();
    return replyPayload({});
}

WireBytes changeTitle(RequestContext& c)
{
    const int64_t memberId = c.in.int64();
    const int32_t title = c.in.int32();
    if (!c.in.ok()) return {};
    Alliance* alliance = ownAlliance(c);
    if (alliance == nullptr) return fail(MessageError::kMissing);
    Member* self = alliance->member(c.player().id);
    // Titles are the leader's alone to give, stricter than the settings above, which chancellors
    // may change too.
    if (self->title != ServerAlliances::kLeader) return fail(MessageError::kNoAlliance);
    Member* member = alliance->member(memberId);
    if (member == nullptr || member == self || title < ServerAlliances::kMember || title > ServerAlliances::kChancellor)
        return fail(MessageError::kUnknown);
    // The leader counts among the officers the constant allows.
    if (title == ServerAlliances::kChancellor && member->title != ServerAlliances::kChancellor &&
        alliance->chancellorCount() >= c.service.alliances().rules().officerMax - 1)
        return fail(MessageError::kMaxLevel);
    // Giving away the leadership makes the old leader a plain member in the same step, so there
    // are never two. The new leader's title is set right after, before anything is saved.
    if (title == ServerAlliances::kLeader) self->title = ServerAlliances::kMember;
    member->title = title;
    c.service.saveAlliances();
    return replyPayload({});
}

// Takes the player out of its alliance and its alliance id with it.
void leave(GameService& service, ServerPlayer& player)
{
    // Shared by quit and expel, so it works from the leaving player's own id, not the asking
    // player's. The id is taken out and reset in one step and the old value kept, as the removal
    // and the channel below still need it.
    const int64_t left = std::exchange(player.allianceId, -1);
    service.alliances().remove(left, player.id);
    service.saveAlliances();
    // An alliance's channel is known by its negated id: alliance 12 uses channel -12. The range
    // check keeps the narrowing to 32 bits from hitting some other channel, and leaves out -1,
    // which means no alliance.
    if (left > 0 && left <= INT32_MAX) service.dropChannelIfEmpty(-static_cast<int32_t>(left));
}

WireBytes quit(RequestContext& c)
{
    if (ownAlliance(c) == nullptr) return fail(MessageError::kMissing);
    // An alliance pointer taken before this call should not be used after it, since the removal
    // may end the alliance; that is why the result of ownAlliance is only tested here.
    leave(c.service, c.player());
    return replyPayload({});
}

WireBytes expel(RequestContext& c)
{
    const int64_t memberId = c.in.int64();
    if (!c.in.ok()) return {};
    WireBytes refusal;
    Alliance* alliance = officersAlliance(c, refusal);
    if (alliance == nullptr) return refusal;
    const Member* self = alliance->member(c.player().id);
    const Member* member = alliance->member(memberId);
    // Nobody can expel himself; leaving goes through quit.
    if (member == nullptr || member == self) return fail(MessageError::kUnknown);
    // Chancellors expel plain members only; nobody expels the leader.
    if (member->title == ServerAlliances::kLeader ||
        (member->title == ServerAlliances::kChancellor && self->title != ServerAlliances::kLeader))
        return fail(MessageError::kNoAlliance);
    // A real player needs both sides undone, membership and alliance id, and that record saved. A
    // server-made member has no record, so only the membership goes.
    if (ServerPlayer* expelled = playerOf(c, memberId)) {
        leave(c.service, *expelled);
        c.service.savePlayer(static_cast<size_t>(c.service.findPlayerId(memberId)));
    } else {
        c.service.alliances().remove(alliance->id, memberId);
        c.service.saveAlliances();
    }
    return replyPayload({});
}

WireBytes queryGifts(RequestContext& c)
{
    Alliance* alliance = ownAlliance(c);
    if (alliance == nullptr) return fail(MessageError::kMissing);
    // Gifts expired a day ago are of no more use to anyone.
    const size_t before = alliance->gifts.size();
    // Cleaning up happens when someone opens the list, not on a timer, and the alliances are saved
    // only if something was removed.
    std::erase_if(alliance->gifts, [&](const ServerAlliances::Gift& g) { return g.expires + kExpiredGiftKept <= c.now; });
    if (alliance->gifts.size() != before) c.service.saveAlliances();
    const int64_t playerId = c.player().id;
    WireFields w;
    writeBadges(w, c, *alliance);
    w.int32(alliance->giftLevel).int64(alliance->giftExperience);
    WireFields gifts;
    int32_t count = 0;
    for (const ServerAlliances::Gift& g : alliance->gifts) {
        // Gifts the player has claimed are hidden, but expired ones stay in the list with 0 time
        // left, so its length can exceed the badge, which counts only claimable gifts.
        if (std::find(g.claimedBy.begin(), g.claimedBy.end(), playerId) != g.claimedBy.end()) continue;
        gifts.int32(g.id).string(g.buyer).int32(g.quality).int32(g.level);
        gifts.int64(std::max<int64_t>(0, g.expires - c.now)).int32(0);
        ++count;
    }
    w.int32(count).raw(gifts);
    return replyPayload(w);
}

WireBytes queryApplications(RequestContext& c)
{
    const Alliance* alliance = ownAlliance(c);
    if (alliance == nullptr) return fail(MessageError::kMissing);
    WireFields w;
    writeBadges(w, c, *alliance);
    WireFields listed;
    int32_t count = 0;
    for (int64_t id : alliance->applicants) {
        const ServerPlayer* applicant = playerOf(c.service, id);
        // An applicant without a player record is passed over, so the count is taken while writing
        // and not from the size of the applicant list.
        if (applicant == nullptr) continue;
        listed.raw(ServerMailRecords::summary(*applicant));
        listed.string("").int64(c.service.power().of(*applicant));  // in no alliance yet
        ++count;
    }
    w.int32(count).raw(listed);
    return replyPayload(w);
}

WireBytes changeDescription(RequestContext& c)
{
    const std::string text = c.in.string();
    if (!c.in.ok()) return {};
    WireBytes refusal;
    Alliance* alliance = officersAlliance(c, refusal);
    if (alliance == nullptr) return refusal;
    // Line breaks are the multi-line box's own; other control characters are refused.
    std::string flat = text;
    std::replace(flat.begin(), flat.end(), '\n', ' ');
    const int64_t length = charactersOf(flat);
    // The negative case is tested first, so the cast never sees -1. Unlike a name, a description
    // may be empty.
    if (length < 0 || static_cast<size_t>(length) > c.service.alliances().rules().descriptionLengthMax)
        return fail(MessageError::kUnknown);
    alliance->description = text;
    c.service.saveAlliances();
    return replyPayload({});
}

WireBytes queryWars(RequestContext& c)
{
    const Alliance* alliance = ownAlliance(c);
    if (alliance == nullptr) return fail(MessageError::kMissing);
    const WarList wars = warsOf(c, *alliance);
    WireFields w;
    writeBadges(w, c, *alliance);
    // 1 when this alliance is the one that holds the wonder.
    w.int32(c.service.wonder().allianceId() == alliance->id ? 1 : 0);
    w.int32(wars.defences).raw(wars.defence).int32(wars.rallies).raw(wars.rally);
    return replyPayload(w);
}

WireBytes invite(RequestContext& c)
{
    const int64_t targetId = c.in.int64();
    if (!c.in.ok()) return {};
    const Alliance* alliance = ownAlliance(c);
    if (alliance == nullptr) return fail(MessageError::kMissing);
    ServerPlayer* target = playerOf(c, targetId);
    // Server-made members have no record and no mailbox, so they cannot be invited.
    if (target == nullptr || target == &c.player()) return fail(MessageError::kUnknown);
    if (c.service.alliances().find(target->allianceId) != nullptr) return fail(MessageError::kAlreadyDone);
    // An invitation reserves no place and lifts no condition: join checks recruit type, room and
    // requirement again when the player answers it.
    if (c.service.alliances().full(*alliance)) return fail(MessageError::kMaxLevel);
    ServerMailBox::Mail mail;
    mail.type = kInvitationMail;
    mail.senderId = c.player().id;
    mail.senderName = c.player().name;
    mail.title = std::to_string(alliance->id);  // the client joins the alliance of this id
    mail.content = alliance->name;
    mail.sentAt = c.now;
    // A box full of mails its owner keeps takes no invitation.
    if (!target->mailBox.hasRoomFor(mail)) return fail(MessageError::kUnknown);
    ServerMailRecords::receive(*target, std::move(mail));
    c.service.savePlayer(static_cast<size_t>(c.service.findPlayerId(targetId)));
    return replyPayload({});
}

// Troops of other players staying in the city of `host`, one group per army.
std::vector<std::pair<const ServerPlayer*, const ServerMapPlayer::March*>> garrisonedIn(GameService& service, int64_t host,
                                                                                         int64_t now)
{
    // The pairs point into the service's players and their marches, so they are valid only until
    // those change. Both callers use them up within the same request.
    std::vector<std::pair<const ServerPlayer*, const ServerMapPlayer::March*>> armies;
    for (const ServerPlayer& player : service.players()) {
        for (const ServerMapPlayer::March& march : player.map.marches) {
            if (march.kind == ServerMapPlayer::kGarrison && march.targetOwner == host && ServerMarches::staying(march, now))
                armies.emplace_back(&player, &march);
        }
    }
    return armies;
}

WireBytes queryReinforcements(RequestContext& c)
{
    const auto armies = garrisonedIn(c.service, c.player().id, c.now);
    WireFields w;
    w.int32(static_cast<int32_t>(armies.size()));
    for (const auto& [owner, march] : armies) {
        // Armies come as groups: the number of troop kinds, then one row for each kind with the
        // owner repeated. Two kinds from one ally give a 2 and two rows with the same name.
        w.int32(static_cast<int32_t>(march->troops.size()));
        for (const auto& [troop, count] : march->troops) w.int64(owner->id).string(owner->name).int32(troop).int32(count);
    }
    return replyPayload(w);
}

WireBytes queryAllyGarrison(RequestContext& c)
{
    const int64_t allyId = c.in.int64();
    if (!c.in.ok()) return {};
    const Alliance* alliance = ownAlliance(c);
    if (alliance == nullptr) return fail(MessageError::kNoAlliance);
    // Only the total of another member's garrison is shown; the player's own city is queried with
    // queryReinforcements, which lists the owners.
    if (allyId == c.player().id || alliance->member(allyId) == nullptr) return fail(MessageError::kMissing);
    int64_t amount = 0;
    for (const auto& army : garrisonedIn(c.service, allyId, c.now)) amount += army.second->troopCount();
    return replyPayload(WireFields().int32(static_cast<int32_t>(std::min<int64_t>(amount, INT32_MAX))).int32(kGarrisonCapacity));
}

// An ally's order that still takes help, with its helpers.
struct HelpRequest
{
    // All three point into the owner's record and are good only while its orders and requests stay
    // unchanged. A null `order` means there is nothing to help with, and is what callers test.
    ServerPlayer* owner = nullptr;
    ServerPlayer::Order* order = nullptr;
    ServerAllianceHelp::Asked* asked = nullptr;
};

HelpRequest helpRequest(ServerPlayer& owner, ServerAllianceHelp::Asked& asked, int64_t now)
{
    ServerPlayer::Order* order = ServerOrders::find(owner, asked.order);
    // An order whose end has come counts as done even if it is still in the list, so it takes no
    // more help.
    if (order == nullptr || order->end <= now) return {};
    return {&owner, order, &asked};
}

// The requests of the player's allies it has not helped yet and that take more help.
std::vector<HelpRequest> alliesRequests(RequestContext& c, const Alliance& alliance)
{
    std::vector<HelpRequest> requests;
    const int64_t self = c.player().id;
    for (const Member& m : alliance.members) {
        // The player's own requests are left out, as are server-made members, who have no orders.
        ServerPlayer* ally = m.id == self ? nullptr : playerOf(c, m.id);
        if (ally == nullptr) continue;
        for (ServerAllianceHelp::Asked& asked : ally->allianceHelp.asked) {
            const HelpRequest request = helpRequest(*ally, asked, c.now);
            // These are the conditions under which help() succeeds, so the number sent by
            // writeHelpCount is the number of requests the player can really answer.
            if (request.order != nullptr && static_cast<int32_t>(asked.helpers.size()) < kHelpLimit &&
                std::find(asked.helpers.begin(), asked.helpers.end(), self) == asked.helpers.end())
                requests.push_back(request);
        }
    }
    return requests;
}

void writeHelpRequest(WireFields& w, const HelpRequest& r)
{
    w.int32(r.order->type).int32(r.order->id);
    w.raw(ServerMailRecords::summary(*r.owner));
    w.int32(static_cast<int32_t>(r.asked->helpers.size())).int32(kHelpLimit);
    w.int32(r.order->building).int32(r.order->level);
}

void writeHelpCount(WireFields& w, RequestContext& c, const Alliance& alliance)
{
    w.int32(kHelpCountProperty).int32(static_cast<int32_t>(alliesRequests(c, alliance).size()));
}

WireBytes askForHelp(RequestContext& c)
{
    const int32_t orderId = c.in.int32();
    if (!c.in.ok()) return {};
    if (ownAlliance(c) == nullptr) return fail(MessageError::kNoAlliance);
    ServerPlayer& player = c.player();
    const ServerPlayer::Order* order = ServerOrders::find(player, orderId);
    if (order == nullptr || order->end <= c.now) return fail(MessageError::kAlreadyDone);
    // A request stays on record as long as its order does, so each order can be asked for once,
    // even after all five helps have been used.
    if (player.allianceHelp.isAsked(orderId)) return fail(MessageError::kQueueFull);
    // Requests of orders that have ended are of no more use.
    std::erase_if(player.allianceHelp.asked,
                  [&](const ServerAllianceHelp::Asked& a) { return ServerOrders::find(player, a.order) == nullptr; });
    player.allianceHelp.asked.push_back({orderId, {}});
    return replyPayload({});
}

WireBytes help(RequestContext& c)
{
    const int64_t requesterId = c.in.int64();
    const int32_t orderId = c.in.int32();
    if (!c.in.ok()) return {};
    const Alliance* alliance = ownAlliance(c);
    if (alliance == nullptr) return fail(MessageError::kNoAlliance);
    ServerPlayer& self = c.player();
    // `alliance` is const here, so the member is looked up again through the service to get one
    // whose loyalty can be changed.
    Member* member = c.service.alliances().find(alliance->id)->member(self.id);
    // Null for the player himself, for anyone outside the alliance and for members without a
    // record. All of these end in the same refusal as an order that has finished.
    ServerPlayer* requester = requesterId == self.id || alliance->member(requesterId) == nullptr ? nullptr : playerOf(c, requesterId);
    ServerAllianceHelp::Asked* asked = requester != nullptr ? requester->allianceHelp.find(orderId) : nullptr;
    const HelpRequest request = asked != nullptr ? helpRequest(*requester, *asked, c.now) : HelpRequest{};
    WireFields w;
    if (request.order == nullptr) {
        // The refusals carry the current help count, because the client acted on a list that was
        // out of date and can correct its badge from the reply.
        writeHelpCount(w, c, *alliance);
        return errorPayload(MessageError::kMissing, w);
    }
    if (std::find(asked->helpers.begin(), asked->helpers.end(), self.id) != asked->helpers.end()) {
        w.int32(kLoyaltyProperty).int64(member->loyalty);
        writeHelpCount(w, c, *alliance);
        return errorPayload(MessageError::kAlreadyDone, w);
    }
    if (static_cast<int32_t>(asked->helpers.size()) >= kHelpLimit) {
        writeHelpCount(w, c, *alliance);
        return errorPayload(MessageError::kMaxLevel, w);
    }
    // Recorded before the count is written at the end, so the request just helped is no longer
    // part of it.
    asked->helpers.push_back(self.id);
    ServerPlayer::Order& order = *request.order;
    // Takes off a hundredth of the order's full duration, but at least a minute. Four hours
    // (14400000 ms) lose 144000 ms; ten minutes would lose only 6000, so they lose 60000. The end
    // never moves before now, so an order with 30 seconds left ends at once.
    order.end = std::max(c.now, order.end - std::max(kLeastHelp, order.duration / 100));
    // The asker's client is told the order's new end, and who helped.
    WireFields helped;
    // Written after the end was moved, or the asker's client would get the old time.
    PlayerRecordWriter::writeOrder(helped, order, c.now, true);
    helped.raw(ServerMailRecords::summary(self));
    requester->pushes.push_back(pushPayload(MessageId::kNotifyOrderHelp, helped));
    // The requester is another player than the one asking, so the shortened order needs its own
    // save.
    c.service.savePlayer(static_cast<size_t>(c.service.findPlayerId(requesterId)));
    // Both grow together: `loyalty` is the balance sent to the shop page, `totalLoyalty` the
    // figure in the member list.
    member->loyalty += kHelpLoyalty;
    member->totalLoyalty += kHelpLoyalty;
    // Helping allies is what grows an alliance: each help earns it experience towards its next level.
    c.service.alliances().find(alliance->id)->experience += kHelpExperience;
    c.service.saveAlliances();
    w.int32(kLoyaltyProperty).int64(member->loyalty);
    writeHelpCount(w, c, *alliance);
    w.int32(kResourceReward).int32(kLoyaltyProperty).int64(kHelpLoyalty);
    return replyPayload(w);
}

WireBytes queryHelp(RequestContext& c)
{
    const int32_t kind = c.in.int32();
    if (!c.in.ok()) return {};
    if (kind != 0 && kind != 1) return fail(MessageError::kUnknown);
    const Alliance* alliance = ownAlliance(c);
    // Kind 0 lists what allies ask for and needs an alliance. Kind 1 lists the player's own
    // requests and works without one, so `alliance` may be null from here on.
    if (kind == 0 && alliance == nullptr) return fail(MessageError::kNoAlliance);
    std::vector<HelpRequest> requests;
    if (kind == 0) {
        requests = alliesRequests(c, *alliance);
    } else {
        for (ServerAllianceHelp::Asked& asked : c.player().allianceHelp.asked) {
            // Unlike the list of allies' requests, the player's own keeps those that already have
            // all their helpers, so their progress stays visible.
            const HelpRequest request = helpRequest(c.player(), asked, c.now);
            if (request.order != nullptr) requests.push_back(request);
        }
    }
    WireFields w;
    w.int32(static_cast<int32_t>(requests.size()));
    for (const HelpRequest& r : requests) writeHelpRequest(w, r);
    return replyPayload(w);
}

}  // namespace

void addAllianceRequests(RequestTable& table)
{
    using Access = RequestTable::Access;
    // The handlers are local to this file and reach the service only through this table, so a new
    // request needs both a handler above and an entry here.
    table.add(MessageId::kAllianceCreate, create, Access::Player, true);
    table.add(MessageId::kAllianceSearch, search, Access::Player, false);
    table.add(MessageId::kAllianceJoin, join, Access::Player, true);
    table.add(MessageId::kAllianceQueryMember, queryMembers, Access::Player, true);
    table.add(MessageId::kAllianceAcceptMember, acceptMember, Access::Player, false);
    table.add(MessageId::kAllianceQueryShop, queryShop, Access::Player, false);
    table.add(MessageId::kAllianceClaimGift, claimGift, Access::Player, true);
    table.add(MessageId::kAllianceChangeName, changeName, Access::Player, true);
    table.add(MessageId::kAllianceChangePortrait, changePortrait, Access::Player, true);
    table.add(MessageId::kAllianceChangeRecruitType, changeRecruitType, Access::Player, false);
    table.add(MessageId::kAllianceChangeTitle, changeTitle, Access::Player, false);
    table.add(MessageId::kAllianceQuit, quit, Access::Player, true);
    table.add(MessageId::kAllianceExpel, expel, Access::Player, false);
    table.add(MessageId::kAllianceQueryGift, queryGifts, Access::Player, false);
    table.add(MessageId::kAllianceQueryApplication, queryApplications, Access::Player, false);
    table.add(MessageId::kAllianceChangeDescription, changeDescription, Access::Player, false);
    table.add(MessageId::kAllianceQueryWar, queryWars, Access::Player, false);
    table.add(MessageId::kAllianceInvite, invite, Access::Player, false);
    table.add(MessageId::kReinforcementQuery, queryReinforcements, Access::Player, false);
    table.add(MessageId::kReinforcementQueryAlliance, queryAllyGarrison, Access::Player, false);
    table.add(MessageId::kPendingOrderForHelp, askForHelp, Access::Player, true);
    table.add(MessageId::kPendingOrderHelp, help, Access::Player, false);
    table.add(MessageId::kPendingOrderQueryHelp, queryHelp, Access::Player, false);
}
