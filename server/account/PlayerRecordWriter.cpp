#include "account/PlayerRecordWriter.h"

#include <algorithm>
#include <cstdint>
#include <climits>
#include <string>

#include "army/LairTimes.h"
#include "army/MarchRules.h"
#include "army/ServerMarches.h"
#include "city/ServerPrison.h"
#include "gear/GearRules.h"
#include "items/ShopLedger.h"
#include "mail/ServerMailRecords.h"
#include "orders/ServerOrders.h"
#include "service/ServerDay.h"
#include "wire/WireFields.h"

namespace {

constexpr int32_t kNone = 0;  // an empty list, or an absent optional record

}  // namespace

WireBytes PlayerRecordWriter::write(int64_t now, const ServerPlayer& player, const std::string& password,
                                    const std::vector<int32_t>& researches, bool captured,
                                    const WireBytes& questAndEvents, const ServerWorldMap& map,
                                    const std::vector<ServerPlayer>& players, int32_t checkInDays,
                                    int32_t wonderTitle)
{
    WireFields w;
    w.int64(player.id).string(std::to_string(player.id) + "#" + player.username);
    w.string(player.name).string(password).string("");
    w.int32(player.cityRow).int32(player.cityColumn);
    w.int64(player.food).int64(player.silver).int64(player.ore).int64(player.militia);
    w.int32(player.farmers).int32(player.merchants).int32(player.miners).int32(player.officers);
    w.int32(player.campaign.energy).int64(std::max<int64_t>(0, now - player.campaign.energyStamp));  // energy, time since counted
    w.int32(player.gold).int32(0).int32(MarchRules::kBaseTroopSize).int32(0);  // charged, troop size, upgrades
    w.int64(std::max<int64_t>(0, player.healEnd - now));  // until the hospital heals again
    GearRules::writePlayerGear(w, player.gear);               // essences, gears, gear crafts
    const ServerMailRecords::UnreadCounts unread = ServerMailRecords::unreadCounts(player.mailBox);
    w.int32(unread.mails + unread.reports);                   // the mail badge
    w.int32(0).int32(0).int32(0);                             // alliance, help, gem merchant badges
    w.int32(static_cast<int32_t>(player.map.marches.size())).int32(0);  // army and lair badges
    w.int32(1);  // a hero
    ServerPrison::writeHero(w, player, captured, now);
    w.int32(kNone);                                                    // blocked players
    w.int64(player.allianceId);
    w.int32(kNone).int32(kNone);                                       // latest chats of both channels
    w.int64(0);                                                        // no shutdown coming
    w.int32(player.settings.dailyCheck(now))
        .int32(player.settings.totalCheck(now, checkInDays));  // check-ins
    const int32_t lairTimesBought = ServerDay::isLater(now, player.shop.day) ? 0 : player.shop.lairTimesBought;
    w.int32(player.hero.renames).int32(player.quests.portraitId).int32(LairTimes::left(player.map, now));  // renames, portrait, lair attacks
    w.int32(wonderTitle > 0 ? wonderTitle : 0);        // the wonder title, 0 for none
    // Chips produced since the stamp; none are stored apart from it.
    w.int64(player.shop.chipStamp > 0 ? std::max<int64_t>(0, now - player.shop.chipStamp) : 0).int32(0);
    w.string("").int32(player.settings.emailBinds);   // facebook id, e-mail binds
    w.int32(static_cast<int32_t>(player.hero.prisoners.size())).int32(0).int32(lairTimesBought);  // prisoners, honor, lair attacks bought
    w.int32(static_cast<int32_t>(player.items.all().size()));  // items
    for (const auto& [item, count] : player.items.all())
        w.int32(item).int32(static_cast<int32_t>(std::min<int64_t>(count, INT32_MAX)));
    w.int32(static_cast<int32_t>(player.buildings.size()));
    for (const auto& [id, level] : player.buildings) w.int32(id).int32(level);
    // Marches are orders too: without them a march out at login would vanish from the client.
    w.int32(static_cast<int32_t>(player.orders.size() + player.map.marches.size()));
    for (const ServerPlayer::Order& order : player.orders)
        writeOrder(w, order, now, player.allianceHelp.isAsked(order.id));
    for (const ServerMarches::March& march : player.map.marches)
        ServerMarches::writeRecord(w, player, march, map, players, now);
    int32_t boosts = 0;
    for (const ServerHeroPlayer::Boost& boost : player.hero.boosts) boosts += boost.end > now ? 1 : 0;
    w.int32(boosts);
    for (const ServerHeroPlayer::Boost& boost : player.hero.boosts) {
        if (boost.end > now) w.int32(boost.type).int32(boost.value).int32(0).int64(boost.end - now);
    }
    // Every research of the bundle, so that the academy can offer its first level.
    w.int32(static_cast<int32_t>(researches.size()));
    for (int32_t research : researches) w.int32(research).int32(ServerOrders::researchLevel(player, research));
    ServerMarches::writeTroops(w, player);                  // with the count of each out marching
    w.raw(questAndEvents);                                  // main quest, quest badge, event value and flag
    w.int32(kNone);                                         // campaigns
    return w.bytes();
}

void PlayerRecordWriter::writeOrder(WireFields& out, const ServerPlayer::Order& order, int64_t now, bool helpAsked)
{
    out.int32(order.type).int32(order.id).int64(std::max<int64_t>(0, order.end - now)).int64(order.duration);
    out.int32(helpAsked ? 1 : 0);
    out.int32(order.building).int32(order.level);
}
