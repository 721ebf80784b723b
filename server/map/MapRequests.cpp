// The world map's window, bookmarks, owner summaries and teleports, and the lookups its popups
// make (wonder titles, adding a contact).
#include <algorithm>
#include <climits>
#include <cstdint>

#include "army/ServerMarches.h"
#include "mail/ServerMailRecords.h"
#include "protocol/MessageIds.h"
#include "service/GameService.h"
#include "service/PayloadReader.h"
#include "service/RequestTable.h"
#include "wire/WireFields.h"

namespace {

constexpr size_t kMostBookmarks = 50;
constexpr size_t kLongestAlias = 64;
constexpr int kTeleportTries = 200;
constexpr int32_t kRandomTeleportItem = 1000;
constexpr int32_t kCityTeleportItem = 1050;
// A teleport's refusals: the chosen land taken, an army out, no free land found.
constexpr int32_t kLandTaken = 20008;
constexpr int32_t kArmiesOut = 20010;
constexpr int32_t kNoFreePlace = 20014;

void writeWindow(WireFields& out, RequestContext& c, int32_t row, int32_t column)
{
    const ServerWorldMap& map = c.service.worldMap();
    const ServerWorldMap::Window window = map.windowAround(row, column);
    map.writeCells(out, window, c.service.players(), c.now);
    ServerMarches::writeInWindow(out, window, map, c.service.players(), c.now);
}

WireBytes query(RequestContext& c)
{
    const int32_t row = c.in.int32();
    const int32_t column = c.in.int32();
    if (!c.in.ok()) return {};
    WireFields w;
    writeWindow(w, c, row, column);
    return replyPayload(w);
}

WireBytes saveBookmark(RequestContext& c)
{
    const std::string alias = c.in.string();
    const int32_t row = c.in.int32();
    const int32_t column = c.in.int32();
    if (!c.in.ok()) return {};
    std::vector<ServerMapPlayer::Bookmark>& bookmarks = c.player().map.bookmarks;
    if (alias.size() > kLongestAlias || !c.service.worldMap().inside(row, column) || bookmarks.size() >= kMostBookmarks)
        return errorPayload(MessageError::kUnknown, {});
    bookmarks.push_back({alias, row, column});
    return replyPayload({});
}

WireBytes listBookmarks(RequestContext& c)
{
    const std::vector<ServerMapPlayer::Bookmark>& bookmarks = c.player().map.bookmarks;
    WireFields w;
    w.int32(static_cast<int32_t>(bookmarks.size()));
    for (const ServerMapPlayer::Bookmark& b : bookmarks) w.string(b.alias).int32(b.row).int32(b.column);
    return replyPayload(w);
}

WireBytes deleteBookmark(RequestContext& c)
{
    const int32_t row = c.in.int32();
    const int32_t column = c.in.int32();
    if (!c.in.ok()) return {};
    std::vector<ServerMapPlayer::Bookmark>& bookmarks = c.player().map.bookmarks;
    for (auto it = bookmarks.begin(); it != bookmarks.end(); ++it) {
        if (it->row == row && it->column == column) {
            bookmarks.erase(it);
            return replyPayload({});
        }
    }
    return errorPayload(MessageError::kUnknown, {});
}

// The power of a lord of the server's own, reckoned as a player's from the troops he holds and
// his place's level.
int64_t lordsPower(RequestContext& c, int64_t owner)
{
    const ServerWorldMap& map = c.service.worldMap();
    int32_t row = 0;
    int32_t column = 0;
    if (!map.cityOf(owner, c.service.players(), row, column)) return 0;
    const ServerWorldMap::Cell cell = map.cellAt(row, column, c.service.players(), c.now);
    if (cell.owner != owner || !ServerWorldMap::lordsPlace(cell, c.service.players())) return 0;
    ServerPlayer standIn;
    standIn.buildings = {{0, cell.level}};
    for (const auto& [troop, count] : map.lordHolding(cell, c.now).troops) standIn.troops.push_back({troop, count, 0});
    return c.service.power().of(standIn);
}

WireBytes ownerSummary(RequestContext& c)
{
    const int64_t owner = c.in.int64();
    if (!c.in.ok()) return {};
    WireFields w;
    if (!c.service.worldMap().writeSummary(w, owner, c.service.players())) return errorPayload(MessageError::kUnknown, {});
    // A lord of the server's own map has no alliance and no protection; his power is that of
    // what he holds. A player may be attacked again when his protection has run out.
    const int64_t index = c.service.findPlayerId(owner);
    if (index < 0) {
        w.string("").int64(lordsPower(c, owner)).int64(0);
        return replyPayload(w);
    }
    const ServerPlayer& player = c.service.player(static_cast<size_t>(index));
    ServerMailRecords::writeAllianceAndPower(w, c.service, player);
    w.int64(player.hero.boostLeft(ServerHeroPlayer::kProtection, c.now));
    return replyPayload(w);
}

bool vacant(RequestContext& c, int32_t row, int32_t column)
{
    const ServerWorldMap& map = c.service.worldMap();
    return map.inside(row, column) &&
           map.cellAt(row, column, c.service.players(), c.now).type == ServerWorldMap::kVacant;
}

// A teleport spends its item: the random one for row and column -1, else the city teleport. A
// city with an army out stays where it is: the army would come home to nothing.
WireBytes teleport(RequestContext& c)
{
    int32_t row = c.in.int32();
    int32_t column = c.in.int32();
    const int32_t withWindow = c.in.int32();
    if (!c.in.ok()) return {};
    const bool random = row == -1 && column == -1;
    const int32_t item = random ? kRandomTeleportItem : kCityTeleportItem;
    ServerPlayer& player = c.player();
    if (!random && !c.service.worldMap().inside(row, column)) return errorPayload(MessageError::kUnknown, {});
    if (!player.map.marches.empty()) return errorPayload(kArmiesOut, {});
    if (player.items.count(item) < 1) return errorPayload(MessageError::kNotEnough, {});
    if (random) {
        const int32_t size = c.service.worldMap().size();
        bool found = false;
        for (int i = 0; i < kTeleportTries && size > 0 && !found; ++i) {
            row = static_cast<int32_t>(c.service.draw() % static_cast<uint32_t>(size));
            column = static_cast<int32_t>(c.service.draw() % static_cast<uint32_t>(size));
            found = vacant(c, row, column);
        }
        if (!found) return errorPayload(kNoFreePlace, {});
    } else if (!vacant(c, row, column)) {
        return errorPayload(kLandTaken, {});
    }
    player.items.take(item, 1);
    player.cityRow = row;
    player.cityColumn = column;
    WireFields w;
    w.int32(item).int32(static_cast<int32_t>(std::min<int64_t>(player.items.count(item), INT32_MAX)));
    w.int32(row).int32(column);
    // The map that asked shows the place it moved to.
    if (withWindow == 1) writeWindow(w, c, row, column);
    return replyPayload(w);
}

WireBytes wonderTitles(RequestContext& c)
{
    WireFields w;
    c.service.wonder().writeTitles(w, c.service);
    return replyPayload(w);
}

}  // namespace

void addMapRequests(RequestTable& table)
{
    using Access = RequestTable::Access;
    table.add(MessageId::kMapQuery, query, Access::Player, false);
    table.add(MessageId::kMapBookmarkSave, saveBookmark, Access::Player, true);
    table.add(MessageId::kMapBookmarkQuery, listBookmarks, Access::Player, false);
    table.add(MessageId::kMapBookmarkDelete, deleteBookmark, Access::Player, true);
    table.add(MessageId::kMapPlayerQuery, ownerSummary, Access::Player, false);
    table.add(MessageId::kMapTeleport, teleport, Access::Player, true);
    table.add(MessageId::kBuildingQueryWonderTitle, wonderTitles, Access::Player, false);
}
