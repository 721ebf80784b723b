#include "PlayerRecordWriter.h"

#include <string>

#include "wire/WireFields.h"

namespace {

constexpr int32_t kNone = 0;  // an empty list, or an absent optional record

}  // namespace

WireBytes PlayerRecordWriter::write(const ServerPlayer& player)
{
    WireFields w;
    w.int64(player.id).string(std::to_string(player.id) + "#" + player.username);
    w.string(player.name).string(player.password).string("");
    w.int32(player.cityRow).int32(player.cityColumn);
    w.int64(5000).int64(5000).int64(2000).int64(500);         // food, silver, ore, militia
    w.int32(0).int32(0).int32(0).int32(0);                    // farmers, merchants, miners, officers
    w.int32(10).int64(0);                                     // energy, time since its last point
    w.int32(100).int32(0).int32(100).int32(0).int64(0);       // gold, charged, troop size, upgrades, heal end
    w.int32(0).int32(0);                                      // gear and rune essence
    w.int32(kNone).int32(kNone);                              // gears, gear crafts
    w.int32(0).int32(0).int32(0).int32(0).int32(0).int32(0);  // badges
    w.int32(1).int32(1).int32(0).int64(0).int32(1).int64(0).int32(0);  // hero: id, free, level 1
    w.int32(kNone);                                                    // blocked players
    w.int64(-1);                                                       // no alliance
    w.int32(kNone).int32(kNone);                                       // latest chats of both channels
    w.int64(0);                                                        // no shutdown coming
    w.int32(0).int32(0).int32(0).int32(1).int32(0);    // checks, renames, portrait, lair attacks
    w.int32(0);                                        // no wonder title
    w.int64(0).int32(0);                               // casino chips
    w.string("").int32(0).int32(0).int32(0).int32(0);  // facebook id, binds, prisoners, honor, bought
    w.int32(kNone);                                    // items
    w.int32(static_cast<int32_t>(player.buildings.size()));
    for (const auto& [id, level] : player.buildings) w.int32(id).int32(level);
    w.int32(kNone).int32(kNone).int32(kNone).int32(kNone);  // orders, boosts, researches, troops
    w.int32(kNone).int32(0);                                // no main quest, quest badge
    w.int32(0).int32(0);                                    // event value and flag
    w.int32(kNone);                                         // campaigns
    return w.bytes();
}
