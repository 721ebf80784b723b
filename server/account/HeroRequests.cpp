// The player popup's requests: the hero's skills asked for, learned and reset, and renaming the
// player or a captive it holds. Prices and limits come from the bundle's hero data.
#include <cstdint>
#include <string>

#include "account/GoldPropertyUpdate.h"
#include "city/ServerPrison.h"
#include "protocol/MessageIds.h"
#include "quests/QuestProgress.h"
#include "service/GameService.h"
#include "service/PayloadReader.h"
#include "service/RequestTable.h"
#include "wire/WireFields.h"

namespace {

// The kinds playerStatus answers; any other number in the request gets kUnknown.
constexpr int32_t kStatusReligion = 1;
constexpr int32_t kStatusHeroSkills = 2;

// Characters of a UTF-8 text, or -1 when it holds a control character or is no UTF-8.
int64_t nicknameLength(const std::string& text)
{
    // Counts characters, not bytes: an é sent as c3 a9 is one. An empty text gives 0, so callers
    // must refuse 0 as well as -1.
    int64_t characters = 0;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        size_t width = 0;
        if (lead < 0x20 || lead == 0x7f) return -1;
        // The lead byte fixes the width. Stray continuation bytes, c0 and c1 (which could only
        // start overlong forms) and f5 upward match no range and end in -1.
        if (lead < 0x80) width = 1;
        else if (lead >= 0xc2 && lead < 0xe0) width = 2;
        else if (lead >= 0xe0 && lead < 0xf0) width = 3;
        else if (lead >= 0xf0 && lead < 0xf5) width = 4;
        else return -1;
        // A sequence cut off by the end of the text is refused here, before the loop below would
        // read past it.
        if (i + width > text.size()) return -1;
        for (size_t k = 1; k < width; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xc0) != 0x80) return -1;
        }
        i += width;
        ++characters;
    }
    return characters;
}

WireBytes playerStatus(RequestContext& c)
{
    const int32_t kind = c.in.int32();
    if (!c.in.ok()) return {};
    const ServerHeroPlayer& hero = c.player().hero;
    if (kind == kStatusReligion) return replyPayload(WireFields().int32(0).int32(0));  // none chosen, none offered
    if (kind != kStatusHeroSkills) return errorPayload(MessageError::kUnknown, {});
    WireFields w;
    // The count goes ahead of the id and level pairs, so the reader knows how many follow.
    w.int32(hero.skillPoints).int32(static_cast<int32_t>(hero.skills.size()));
    for (const auto& [skill, level] : hero.skills) w.int32(skill).int32(level);
    return replyPayload(w);
}

// Every check comes before the first change, so a refused rename costs no gold and leaves both
// names alone.
WireBytes changeNickname(RequestContext& c)
{
    const int64_t target = c.in.int64();
    const std::string nickname = c.in.string();
    if (!c.in.ok()) return {};
    const HeroRules& rules = c.service.heroRules();
    ServerPlayer& player = c.player();
    const int64_t length = nicknameLength(nickname);
    // Catches the empty name (0) and the malformed one (-1) together.
    if (length < 1 || length > rules.nicknameLengthMax()) return errorPayload(MessageError::kUnknown, {});
    // The player itself, or a captive it holds; the first rename of its own is free.
    const bool own = target == player.id;
    // An index into the service's players, whereas target is a player id; -1 means no match yet.
    int64_t renamed = own ? static_cast<int64_t>(*c.session.player) : -1;
    if (!own) {
        for (size_t prisoner : ServerPrison::prisonersOf(c.service, *c.session.player, c.now)) {
            if (c.service.player(prisoner).id == target) renamed = static_cast<int64_t>(prisoner);
        }
        if (renamed < 0) return errorPayload(MessageError::kMissing, {});
    }
    // A captive's rename is charged even while the player's own free one is unused, and does not
    // use it up.
    const int32_t price = own && player.hero.renames == 0 ? 0 : rules.nicknameCost();
    if (player.gold < price) return errorPayload(MessageError::kNotEnough, goldPropertyUpdate(player.gold));
    player.gold -= price;
    if (own) ++player.hero.renames;
    c.service.player(static_cast<size_t>(renamed)).name = nickname;
    // The captive is another player than the one asking, so its new name needs a save of its own.
    if (!own) c.service.savePlayer(static_cast<size_t>(renamed));
    QuestProgress::count(player, QuestProgress::kChangeNickname, 1);
    return replyPayload(WireFields().int32(player.hero.renames).raw(goldPropertyUpdate(player.gold)));
}

WireBytes skillLevelUp(RequestContext& c)
{
    const int32_t id = c.in.int32();
    if (!c.in.ok()) return {};
    const HeroRules::Skill* skill = c.service.heroRules().skill(id);
    if (skill == nullptr) return errorPayload(MessageError::kUnknown, {});
    ServerHeroPlayer& hero = c.player().hero;
    // Looked up with find, since operator[] would leave a level 0 entry behind when the request is
    // then refused.
    const auto learned = hero.skills.find(id);
    const int32_t level = learned == hero.skills.end() ? 0 : learned->second;
    if (level >= skill->levelMax) return errorPayload(MessageError::kMaxLevel, {});
    // An unlockSkill of -1 means no prerequisite. Otherwise that skill must already be learned to
    // unlockLevel at least; one not learned at all fails too.
    if (skill->unlockSkill != -1) {
        const auto required = hero.skills.find(skill->unlockSkill);
        if (required == hero.skills.end() || required->second < skill->unlockLevel)
            return errorPayload(MessageError::kVersion, {});
    }
    if (hero.skillPoints < 1) return errorPayload(MessageError::kNotEnough, {});
    // Each level costs exactly one point, which skillReset relies on when it refunds the sum of
    // the levels.
    --hero.skillPoints;
    hero.skills[id] = level + 1;
    QuestProgress::count(c.player(), QuestProgress::kUseHeroSkillPoint, 1);
    return replyPayload(WireFields().int32(hero.skillPoints).int32(level + 1));
}

WireBytes skillReset(RequestContext& c)
{
    ServerPlayer& player = c.player();
    ServerHeroPlayer& hero = player.hero;
    // With nothing learned there is nothing to refund, so the request ends before any gold is
    // taken.
    if (hero.skills.empty()) return errorPayload(MessageError::kUnknown, {});
    // A level the data prices no reset for is never charged a guessed price.
    const int64_t price = c.service.heroRules().resetCost(hero.level);
    if (price < 0) return errorPayload(MessageError::kUnknown, {});
    // Past this check the price is no more than the player's gold, an int32, so the narrowing cast
    // below loses nothing.
    if (player.gold < price) return errorPayload(MessageError::kNotEnough, goldPropertyUpdate(player.gold));
    // Unspent points plus one for each learned level: 1 left over with skills at 3 and 2 gives 6.
    // The sum is 64 bits wide so that a total too large for skillPoints is refused before the gold
    // is charged.
    int64_t points = hero.skillPoints;
    for (const auto& [skill, level] : hero.skills) points += level;
    if (points > INT32_MAX) return errorPayload(MessageError::kUnknown, {});
    player.gold -= static_cast<int32_t>(price);
    hero.skillPoints = static_cast<int32_t>(points);
    hero.skills.clear();
    return replyPayload(WireFields().int32(hero.skillPoints).raw(goldPropertyUpdate(player.gold)));
}

}  // namespace

void addHeroRequests(RequestTable& table)
{
    using Access = RequestTable::Access;
    // The query passes false as its last argument; the three requests that change the player pass
    // true.
    table.add(MessageId::kQueryPlayerStatus, playerStatus, Access::Player, false);
    table.add(MessageId::kPlayerChangeNickname, changeNickname, Access::Player, true);
    table.add(MessageId::kHeroSkillLevelUp, skillLevelUp, Access::Player, true);
    table.add(MessageId::kHeroSkillReset, skillReset, Access::Player, true);
}
