// Floor fights of campaign levels and lairs: the server deals out the fight, the client fights it
// and reports how it went.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "army/LairTimes.h"
#include "army/ServerMarches.h"
#include "campaign/CampaignEnergy.h"
#include "campaign/CampaignRules.h"
#include "items/ShopLedger.h"
#include "protocol/MessageIds.h"
#include "quests/QuestProgress.h"
#include "quests/QuestRewards.h"
#include "service/GameService.h"
#include "service/PayloadReader.h"
#include "service/RequestTable.h"
#include "service/ServerDay.h"
#include "wire/WireFields.h"

namespace {

using Fight = ServerCampaignPlayer::Fight;
using Loot = ServerCampaignPlayer::Loot;

constexpr int64_t kStrengthPerTroop = 10;
constexpr int32_t kMaxFloors = 10;
constexpr int32_t kResetItem = 3700;
constexpr int32_t kAutoRunItem = 3800;
constexpr int32_t kAutoRunStars = 3;
// Flag, crystal tip, crystal, morale, mana, scroll turns and the last one, as the fight's rules read them.
constexpr int32_t kFightParams[7] = {200, 3, 300, 100, 10, 3, 300};

CampaignRules campaignRules(RequestContext& c)
{
    return CampaignRules::parse(c.service.resources().content("campaigns.xml"),
                                c.service.resources().content("campaign_enemies.xml"));
}

CampaignEnergy campaignEnergy(RequestContext& c)
{
    return CampaignEnergy::parse(c.service.resources().content("gamedata.xml"));
}

void writeLoot(WireFields& w, const Loot& loot)
{
    w.int32(loot.type).int32(loot.id);
    if (loot.type == 1)
        w.int64(loot.amount);
    else
        w.int32(static_cast<int32_t>(loot.amount));
}

int64_t strengthOf(const ServerMarches::Troops& troops)
{
    int64_t sum = 0;
    for (const auto& entry : troops) sum += std::max<int64_t>(entry.second, 0);
    return sum * kStrengthPerTroop;
}

// The hero as the player has him: the client takes these as his level, experience and skill points.
void writeHeroBlock(WireFields& w, const ServerPlayer& player)
{
    w.int32(player.hero.level).int64(player.hero.exp).int32(player.hero.skillPoints);
}

// Floors grow by an enemy each, their enemies by the level's place in the campaigns.
Fight dealFight(const CampaignRules& rules, const CampaignRules::Level& level, int32_t mode, int64_t strength,
                WireFields& w)
{
    Fight fight;
    fight.mode = mode;
    fight.level = level.id;
    fight.strength = strength;
    fight.loot = level.loot;
    const int32_t floors = std::clamp(level.floors, 1, kMaxFloors);
    const int64_t tier = 1 + level.id % 100;
    const std::vector<int32_t>& enemyIds = rules.enemies();

    for (int32_t param : kFightParams) w.int32(param);
    w.int64(strength).int64(0).int32(0);
    w.int32(0);  // no campaign skills
    w.int32(static_cast<int32_t>(fight.loot.size()));
    for (const Loot& loot : fight.loot) writeLoot(w, loot);
    w.int32(floors);
    for (int32_t floor = 0; floor < floors; ++floor) {
        w.int32(0).int32(0).int32(0).int32(0).int32(0);  // no drops besides the loot
        w.int32(0);                                      // no scrolls
        const int32_t enemies = 2 + floor;
        w.int32(enemies);
        for (int32_t i = 0; i < enemies; ++i) {
            const int32_t id = enemyIds.empty() ? 1 : enemyIds[static_cast<size_t>(i) % enemyIds.size()];
            const int64_t value = 10 * tier * (floor + 1);
            w.int32(id).int32(0);                      // no enemy skills
            w.int64(40 * tier * (floor + 1)).int32(0);  // health, no status
            w.int32(i % 3).int64(value);                // type, value when killed
            fight.enemyValue += value;
        }
    }
    return fight;
}

struct Report
{
    int64_t strength = 0;
    int32_t percent = 0;
    int64_t killedValue = 0;
    std::vector<Loot> loot;
};

std::optional<Report> readReport(PayloadReader& in)
{
    Report report;
    report.strength = in.int64();
    in.int64();  // the counterpart only keeps the client's sum
    report.percent = in.int32();
    report.killedValue = in.int64();
    const int32_t count = in.int32();
    for (int32_t i = 0; i < count && in.ok(); ++i) {
        Loot loot;
        loot.type = in.int32();
        loot.id = in.int32();
        loot.amount = in.int32();
        report.loot.push_back(loot);
    }
    if (!in.ok() || count < 0) return std::nullopt;
    return report;
}

QuestCatalogue::Reward rewardOf(const Loot& loot, int64_t amount)
{
    return {loot.type, loot.id, amount};
}

// Gives the loot and writes the notices that tell the client what it holds after each gift.
void giveLoot(RequestContext& c, WireFields& w, const std::vector<QuestCatalogue::Reward>& loot)
{
    QuestRewards::payWithNotices(w, c.player(), loot, c.service.quests().gear());
}

// What the report claims, never more of a kind than the floors held.
std::vector<QuestCatalogue::Reward> claimedLoot(Fight fight, const Report& report)
{
    std::vector<QuestCatalogue::Reward> given;
    for (const Loot& claimed : report.loot) {
        for (Loot& offered : fight.loot) {
            if (offered.type != claimed.type || offered.id != claimed.id) continue;
            const int64_t amount = std::clamp<int64_t>(claimed.amount, 0, offered.amount);
            offered.amount -= amount;
            if (amount > 0) given.push_back(rewardOf(offered, amount));
            break;
        }
    }
    return given;
}

// The answer to a report of a fight that is not open (settled before, or never dealt).
WireBytes settledError(const ServerPlayer& player)
{
    WireFields w;
    w.int32(0).int32(0);  // items, gear crafts
    writeHeroBlock(w, player);
    return errorPayload(MessageError::kSettled, w);
}

ServerCampaignPlayer::LevelProgress& progressToday(ServerPlayer& player, int32_t level, int64_t now)
{
    ServerCampaignPlayer::LevelProgress& progress = player.campaign.levels[level];
    if (ServerDay::isLater(now, progress.day)) {
        progress.day = ServerDay::of(now);
        progress.clears = 0;
    }
    return progress;
}

int32_t starsOf(const CampaignRules::Campaign& campaign, const ServerCampaignPlayer& progress)
{
    int32_t stars = 0;
    for (const CampaignRules::Level& level : campaign.levels) {
        const auto done = progress.levels.find(level.id);
        if (done != progress.levels.end()) stars += done->second.stars;
    }
    return stars;
}

// The clears of today, without starting a record for the level.
int32_t clearsToday(const ServerCampaignPlayer& progress, int32_t level, int64_t now)
{
    const auto done = progress.levels.find(level);
    return done != progress.levels.end() && !ServerDay::isLater(now, done->second.day) ? done->second.clears : 0;
}

WireBytes queryCampaigns(RequestContext& c)
{
    const CampaignRules rules = campaignRules(c);
    const ServerCampaignPlayer& progress = c.player().campaign;
    WireFields w;
    w.int32(static_cast<int32_t>(rules.campaigns().size()));
    for (const CampaignRules::Campaign& campaign : rules.campaigns()) {
        const int32_t stars = starsOf(campaign, progress);
        const bool open = !campaign.levels.empty() && rules.unlocked(progress, campaign.levels.front().id);
        w.int32(campaign.id).int32(stars).int32(open ? 1 : 0);
    }
    return replyPayload(w);
}

WireBytes levelAttack(RequestContext& c)
{
    const int32_t levelId = c.in.int32();
    const std::optional<ServerMarches::Troops> troops = ServerMarches::readTroops(c.in);
    if (!troops) return {};
    ServerPlayer& player = c.player();
    const CampaignRules rules = campaignRules(c);
    const CampaignRules::Level* level = rules.level(levelId);
    if (level == nullptr || !rules.unlocked(player.campaign, levelId)) return errorPayload(MessageError::kUnknown, {});
    const CampaignEnergy energy = campaignEnergy(c);
    WireFields energyNow;
    energy.write(energyNow, player.campaign, c.now);
    if (level->clearsMax > 0 && progressToday(player, levelId, c.now).clears >= level->clearsMax)
        return errorPayload(MessageError::kNoClearsLeft, energyNow);
    if (energy.now(player.campaign, c.now) < level->energy) return errorPayload(MessageError::kNotEnough, energyNow);
    WireBytes lacking = ServerMarches::checkTroops(player, c.service.troopRules(), *troops);
    if (!lacking.empty()) return lacking;
    // Without troops the fight would be lost before its first step.
    const int64_t strength = strengthOf(*troops);
    if (strength <= 0) return errorPayload(MessageError::kUnknown, {});

    energy.spend(player.campaign, level->energy, c.now);
    // A fight dealt is one of the day's, however it ends and whether or not it is reported.
    progressToday(player, levelId, c.now).clears += 1;
    WireFields w;
    energy.write(w, player.campaign, c.now);
    player.campaign.fight = dealFight(rules, *level, 0, strength, w);
    return replyPayload(w);
}

struct Settled
{
    WireBytes answer;  // when no fight was settled
    Fight fight;
    Report report;
    std::vector<QuestCatalogue::Reward> loot;  // to give
    int64_t exp = 0;
    bool done = false;
};

// Reads a report of the player's open fight of the mode and settles it: the experience gained is
// the killed enemies' value, at most all of it; the loot is given with the reply's notices.
Settled settleOpen(RequestContext& c, int32_t mode)
{
    Settled settled;
    std::optional<Report> report = readReport(c.in);
    if (!report) return settled;
    ServerPlayer& player = c.player();
    if (!player.campaign.fight || player.campaign.fight->mode != mode) {
        settled.answer = settledError(player);
        return settled;
    }
    settled.fight = *std::exchange(player.campaign.fight, std::nullopt);
    settled.report = std::move(*report);
    settled.loot = claimedLoot(settled.fight, settled.report);
    settled.exp = std::clamp<int64_t>(settled.report.killedValue, 0, settled.fight.enemyValue);
    c.service.heroRules().addExperience(player.hero, settled.exp);
    settled.done = true;
    return settled;
}

WireBytes levelAttackResult(RequestContext& c)
{
    const Settled settled = settleOpen(c, 0);
    if (!settled.done) return settled.answer;
    const CampaignRules rules = campaignRules(c);
    ServerCampaignPlayer::LevelProgress& progress = progressToday(c.player(), settled.fight.level, c.now);
    progress.stars = std::max(progress.stars, rules.stars(std::clamp(settled.report.percent, 0, 100)));

    WireFields w;
    w.int64(settled.exp);
    giveLoot(c, w, settled.loot);
    writeHeroBlock(w, c.player());
    return replyPayload(w);
}

WireBytes lairFight(RequestContext& c)
{
    const ServerMarches::Location location = ServerMarches::readLocation(c.in);
    if (!c.in.ok()) return {};
    ServerPlayer& player = c.player();
    const ServerMapPlayer::March* march = ServerMarches::find(player, location, c.now);
    if (march == nullptr || march->kind != ServerMapPlayer::kLair || !ServerMarches::staying(*march, c.now))
        return errorPayload(MessageError::kUnknown, {});
    const ServerWorldMap::Cell lair =
        c.service.worldMap().cellAt(march->targetRow, march->targetColumn, c.service.players(), c.now);
    const CampaignRules rules = campaignRules(c);
    const CampaignRules::Level* level = rules.lairLevel(lair.type == ServerWorldMap::kLair ? lair.level : 1);
    if (level == nullptr) return errorPayload(MessageError::kUnknown, {});
    // Each fight spends a lair attack; the army's own fight dealt again does not.
    const bool dealt = player.campaign.fight && player.campaign.fight->mode == 1 && player.campaign.fight->march == march->id;
    if (!dealt && !LairTimes::spend(player.map, c.now)) return errorPayload(MessageError::kNotEnough, {});

    WireFields w;
    w.int32(level->id);
    Fight fight = dealFight(rules, *level, 1, strengthOf(march->troops), w);
    fight.march = march->id;
    player.campaign.fight = fight;
    w.int32(LairTimes::kProperty).int32(LairTimes::left(player.map, c.now));
    return replyPayload(w);
}

WireBytes lairFightResult(RequestContext& c)
{
    const Settled settled = settleOpen(c, 1);
    if (!settled.done) return settled.answer;
    ServerPlayer& player = c.player();
    // The army walks home once its fight is over.
    for (ServerMapPlayer::March& march : player.map.marches)
        if (march.id == settled.fight.march && march.kind == ServerMapPlayer::kLair) ServerMarches::callBack(march, c.now);
    // A lair is attacked by its fight, not by the march that waits at it.
    QuestProgress::count(player, QuestProgress::kAttackLair, 1);

    WireFields w;
    ServerMarches::writeArmyBadge(w, player);
    w.int64(settled.exp).int32(0);  // no lair badge
    giveLoot(c, w, settled.loot);
    writeHeroBlock(w, c.player());
    return replyPayload(w);
}

// Reads the request's level id; its level when the bundle has it and the player has opened it.
const CampaignRules::Level* requestedOpenLevel(RequestContext& c, const CampaignRules& rules, int32_t& levelId)
{
    levelId = c.in.int32();
    const CampaignRules::Level* level = c.in.ok() ? rules.level(levelId) : nullptr;
    return level != nullptr && rules.unlocked(c.player().campaign, levelId) ? level : nullptr;
}

// No answer to a request cut short; the unknown error when what it names was not found.
std::optional<WireBytes> refusalOf(RequestContext& c, const void* found)
{
    if (!c.in.ok()) return WireBytes{};
    if (found == nullptr) return errorPayload(MessageError::kUnknown, {});
    return std::nullopt;
}

// Reads the request's campaign id; the campaign when the bundle has it.
const CampaignRules::Campaign* requestedCampaign(RequestContext& c, const CampaignRules& rules, int32_t& campaignId)
{
    campaignId = c.in.int32();
    return c.in.ok() ? rules.campaign(campaignId) : nullptr;
}

WireBytes queryLevels(RequestContext& c)
{
    const CampaignRules rules = campaignRules(c);
    int32_t campaignId = 0;
    const CampaignRules::Campaign* campaign = requestedCampaign(c, rules, campaignId);
    if (std::optional<WireBytes> refused = refusalOf(c, campaign)) return *refused;
    const ServerCampaignPlayer& progress = c.player().campaign;
    WireFields w;
    campaignEnergy(c).write(w, progress, c.now);
    const auto chest = progress.chests.find(campaignId);
    w.int32(chest != progress.chests.end() ? chest->second : -1);
    for (const CampaignRules::Level& level : campaign->levels) {
        const auto done = progress.levels.find(level.id);
        w.int32(clearsToday(progress, level.id, c.now)).int32(done != progress.levels.end() ? done->second.stars : 0);
        w.int32(rules.unlocked(progress, level.id) ? 1 : 0);
    }
    return replyPayload(w);
}

// A reset item gives a level that has used up today's clears all of them again.
WireBytes resetLevel(RequestContext& c)
{
    const CampaignRules rules = campaignRules(c);
    int32_t levelId = 0;
    const CampaignRules::Level* level = requestedOpenLevel(c, rules, levelId);
    if (std::optional<WireBytes> refused = refusalOf(c, level)) return *refused;
    ServerPlayer& player = c.player();
    if (clearsToday(player.campaign, levelId, c.now) < level->clearsMax) return errorPayload(MessageError::kPrerequisite, {});
    if (!player.items.take(kResetItem, 1)) return errorPayload(MessageError::kNotEnough, {});
    progressToday(player, levelId, c.now).clears = 0;
    // The reply carries nothing: the item spent is told by a notice.
    WireFields spent;
    ShopLedger::itemNotice(spent.int32(1), player, kResetItem, -1);
    player.pushes.push_back(pushPayload(MessageId::kNotifyNoticeGroup, spent.bytes()));
    return replyPayload({});
}

// The server fights a level cleared with three stars: an auto-run item and the level's energy
// buy one clear, its loot and the experience of all its enemies.
WireBytes autoRun(RequestContext& c)
{
    const CampaignRules rules = campaignRules(c);
    int32_t levelId = 0;
    const CampaignRules::Level* level = requestedOpenLevel(c, rules, levelId);
    if (std::optional<WireBytes> refused = refusalOf(c, level)) return *refused;
    ServerPlayer& player = c.player();
    const auto done = player.campaign.levels.find(levelId);
    if (done == player.campaign.levels.end() || done->second.stars < kAutoRunStars)
        return errorPayload(MessageError::kPrerequisite, {});
    const CampaignEnergy energy = campaignEnergy(c);
    WireFields refused;
    if (level->clearsMax > 0 && clearsToday(player.campaign, levelId, c.now) >= level->clearsMax) {
        energy.write(refused, player.campaign, c.now);
        ShopLedger::itemCount(refused, player, kAutoRunItem);
        writeHeroBlock(refused, player);
        return errorPayload(MessageError::kNoClearsLeft, refused);
    }
    if (player.items.count(kAutoRunItem) < 1) {
        ShopLedger::itemCount(refused, player, kAutoRunItem);
        writeHeroBlock(refused, player);
        return errorPayload(MessageError::kNoItem, refused);
    }
    if (!energy.spend(player.campaign, level->energy, c.now)) {
        energy.write(refused, player.campaign, c.now);
        writeHeroBlock(refused, player);
        return errorPayload(MessageError::kNotEnough, refused);
    }
    player.items.take(kAutoRunItem, 1);
    ServerCampaignPlayer::LevelProgress& progress = progressToday(player, levelId, c.now);
    progress.clears += 1;
    WireFields unused;
    const Fight fought = dealFight(rules, *level, 0, 0, unused);
    c.service.heroRules().addExperience(player.hero, fought.enemyValue);

    WireFields w;
    ShopLedger::itemCount(w, player, kAutoRunItem);
    w.int32(progress.clears);
    energy.write(w, player.campaign, c.now);
    w.int64(fought.enemyValue);
    std::vector<QuestCatalogue::Reward> given;
    for (const Loot& loot : level->loot) given.push_back(rewardOf(loot, loot.amount));
    giveLoot(c, w, given);
    w.int32(static_cast<int32_t>(level->loot.size()));
    for (const Loot& loot : level->loot) writeLoot(w, loot);
    writeHeroBlock(w, c.player());
    return replyPayload(w);
}

// The next star chest of a campaign, once its stars reach the chest's count.
WireBytes claimChest(RequestContext& c)
{
    const CampaignRules rules = campaignRules(c);
    int32_t campaignId = 0;
    const CampaignRules::Campaign* campaign = requestedCampaign(c, rules, campaignId);
    if (std::optional<WireBytes> refused = refusalOf(c, campaign)) return *refused;
    ServerPlayer& player = c.player();
    const auto claimed = player.campaign.chests.find(campaignId);
    const int32_t tier = claimed != player.campaign.chests.end() ? claimed->second : -1;
    if (tier >= 2) return errorPayload(MessageError::kAlreadyDone, {});
    const int32_t next = tier + 1;
    if (starsOf(*campaign, player.campaign) < rules.chestStars(next)) return errorPayload(MessageError::kPrerequisite, {});
    std::vector<QuestCatalogue::Reward> rewards;
    if (static_cast<size_t>(next) < campaign->chests.size()) {
        const Loot& chest = campaign->chests[static_cast<size_t>(next)];
        if (chest.type >= 1 && chest.type <= 3) rewards.push_back({chest.type, chest.id, chest.amount});
    }
    WireFields w;
    QuestRewards::pay(w, player, rewards, c.service.quests().gear());
    player.campaign.chests[campaignId] = next;
    w.int32(next);
    return replyPayload(w);
}

}  // namespace

void addCombatRequests(RequestTable& table)
{
    using Access = RequestTable::Access;
    table.add(MessageId::kQueryCampaignData, queryCampaigns, Access::Player, false);
    table.add(MessageId::kQueryLevelData, queryLevels, Access::Player, false);
    table.add(MessageId::kLevelDataReset, resetLevel, Access::Player, true);
    table.add(MessageId::kLevelAutoRun, autoRun, Access::Player, true);
    table.add(MessageId::kClaimCampaignReward, claimChest, Access::Player, true);
    table.add(MessageId::kLevelAttack, levelAttack, Access::Player, true);
    table.add(MessageId::kLevelAttackResult, levelAttackResult, Access::Player, true);
    table.add(MessageId::kMapAttackLairLevel, lairFight, Access::Player, true);
    table.add(MessageId::kMapAttackLairResult, lairFightResult, Access::Player, true);
}
