/*
 * Works out what stands on each cell of the world map. Sites, lairs and the places of the lords
 * are not stored but computed from the seed whenever asked for, so the same seed and game data
 * give the same world. Over them lie the players' cities and camps, read from the player list, and
 * two records that change in play: what was harvested from a site and what a lord lost. cellAt()
 * settles a single cell and writeCells() a whole window, block by block. A lord's id holds the
 * index of his square, which leads back from an owner to his place.
 */
#include "map/ServerWorldMap.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "mail/ServerMailRecords.h"
#include "service/BundleXml.h"

namespace {

// Items are seeded one chance per square of this many cells on a side: dense enough that the
// view of a new player, some eight cells a side, holds a site or two to harvest.
constexpr int32_t kChunk = 4;
// About 1.6 items for a view of 8 by 8 cells, which is four squares. A higher chance keeps the
// items there are and adds others, as the same hash is compared with it.
constexpr uint64_t kChancePercent = 40;
constexpr int32_t kLevels = 5;
// Windows larger than this are not served: the client refuses them too.
constexpr int32_t kMaxSide = 4096;

// The SplitMix64 step used as a hash: equal values give equal results, and neighbouring square
// indexes give unrelated ones. The unsigned arithmetic is meant to wrap. Changing a constant or a
// shift makes another world out of the same seed.
uint64_t mix(uint64_t value)
{
    value += 0x9E3779B97F4A7C15ULL;
    value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9ULL;
    value = (value ^ (value >> 27)) * 0x94D049BB133111EBULL;
    return value ^ (value >> 31);
}

// The fallback covers a document without a root, an absent attribute and one that is not a number.
int32_t intAttribute(const TiXmlElement* root, const char* name, int32_t fallback)
{
    int value = 0;
    if (root == nullptr || root->QueryIntAttribute(name, &value) != TIXML_SUCCESS) return fallback;
    return value;
}

// A comma list of whole numbers; entries that are not one are left out.
std::vector<int64_t> numberList(const TiXmlElement* root, const char* name)
{
    // An entry left out moves those after it forward: "300,x,900" gives 300 and 900, with 900 at
    // index 1.
    std::vector<int64_t> values;
    const char* text = root != nullptr ? root->Attribute(name) : nullptr;
    while (text != nullptr && *text != '\0') {
        char* end = nullptr;
        // A number too long for 64 bits comes back as the largest or smallest one and so fails the
        // range check below.
        const long long value = std::strtoll(text, &end, 10);
        // Durations and rates beyond 32 bits are taken for faults, so that sums of them cannot overflow.
        if (end != text && value >= 0 && value <= INT32_MAX) values.push_back(value);
        const char* comma = std::strchr(text, ',');
        text = comma != nullptr ? comma + 1 : nullptr;
    }
    return values;
}

// A lord's place holds per level of it what a player of that level keeps: a city its troops and
// stores, a camp the army sent to it. Losses come back in a day.
constexpr int32_t kSwordsman = 1;
constexpr int32_t kArcher = 4;
// A city of level 3 holds 120 swordsmen, 60 archers, 15000 food, 15000 silver and 6000 ore; a camp
// of level 3 holds 90 swordsmen and no stores.
constexpr int32_t kCitySwordsmenPerLevel = 40;
constexpr int32_t kCityArchersPerLevel = 20;
constexpr int32_t kCampSwordsmenPerLevel = 30;
constexpr int64_t kFoodPerLevel = 5000;
constexpr int64_t kSilverPerLevel = 5000;
constexpr int64_t kOrePerLevel = 2000;
constexpr int64_t kLordRecoveryMs = 24LL * 3600 * 1000;

// What is still missing at `now` of a loss at `at`: all of it at first, none after a day. A clock
// set back finds all of it missing.
int64_t outstanding(int64_t loss, int64_t at, int64_t now)
{
    // The loss shrinks evenly over the day: of 100 lost, 75 are missing after six hours and 50
    // after twelve. The product is taken in long double because in 64-bit integers a loss above
    // some 100 billion would overflow; the cast rounds down.
    const int64_t elapsed = std::max<int64_t>(0, now - at);
    if (elapsed >= kLordRecoveryMs || loss <= 0) return 0;
    return static_cast<int64_t>(static_cast<long double>(loss) * (kLordRecoveryMs - elapsed) / kLordRecoveryMs);
}

// nullptr is how the callers tell a lord from a player. The pointer leads into the vector and
// lasts only as long as that is unchanged.
const ServerPlayer* playerOfId(const std::vector<ServerPlayer>& players, int64_t id)
{
    for (const ServerPlayer& player : players) {
        if (player.id == id) return &player;
    }
    return nullptr;
}

}  // namespace

int32_t ServerWorldMap::strongholdLevel(const ServerPlayer& player)
{
    // A player without this building counts as level 1, as does one whose level is below it.
    constexpr int32_t kStronghold = 0;
    for (const auto& [building, level] : player.buildings) {
        if (building == kStronghold) return std::max(level, 1);
    }
    return 1;
}

ServerWorldMap::ServerWorldMap(const WireBytes& gameData, const WireBytes& lairs, uint64_t seed) : m_seed(seed)
{
    // Data that cannot be read gives a world of size 0 instead of an error, so code that divides
    // by or draws from the size has to allow for 0.
    TiXmlDocument document;
    const TiXmlElement* root = parseBundleXml(gameData, document);
    m_size = std::clamp(intAttribute(root, "world_map_size", 0), 0, kMaxSide);
    m_blockSize = std::clamp(intAttribute(root, "world_map_tile_size", 0), 0, kMaxSide);
    // Keeps the division from a block size of 0 and a window's side within kMaxSide: blocks of 10
    // cells allow 409 of them, 4090 cells.
    if (m_blockSize > 0) {
        m_rowBlocks = std::clamp(intAttribute(root, "world_map_query_tile_row_count", 0), 0, kMaxSide / m_blockSize);
        m_columnBlocks =
            std::clamp(intAttribute(root, "world_map_query_tile_column_count", 0), 0, kMaxSide / m_blockSize);
    }
    m_rallyDurations = numberList(root, "war_rally_duration");
    m_harvestBase = numberList(root, "world_map_resource_harvest_base");

    TiXmlDocument lairDocument;
    const TiXmlElement* lairRoot = parseBundleXml(lairs, lairDocument);
    for (const TiXmlElement* e = lairRoot != nullptr ? lairRoot->FirstChildElement("map_lair") : nullptr;
         e != nullptr; e = e->NextSiblingElement("map_lair")) {
        int id = 0;
        // Lairs are picked by their index in this list, so adding or reordering entries in the
        // file changes which lair stands where.
        if (e->QueryIntAttribute("id", &id) == TIXML_SUCCESS) m_lairIds.push_back(id);
    }
}

uint64_t ServerWorldMap::draw(uint64_t key)
{
    // Keeps no state: the same key gives the same number, so a caller who wants another has to
    // change the key.
    return mix(key);
}

int64_t ServerWorldMap::harvestPerHour(int32_t level) const
{
    // Levels count from 1 and the list from 0. A level the list does not reach yields 0, which
    // seededInChunk() replaces with a rate of its own.
    if (level < 1 || static_cast<size_t>(level) > m_harvestBase.size()) return 0;
    return m_harvestBase[static_cast<size_t>(level - 1)];
}

ServerWorldMap::Cell ServerWorldMap::seededInChunk(int32_t chunkRow, int32_t chunkColumn) const
{
    // One hash decides everything about the square, each property taking other bits of it, so
    // nothing depends on the order in which squares are asked for. A change to these shifts or to
    // kChunk moves items, and a change to kChunk also gives the lords other ids.
    Cell cell;
    // Rounded up, so that a strip at the edge has squares too: a size of 10 gives 3 per side, and
    // the square in row 1, column 2 has index 5.
    const int32_t chunks = (m_size + kChunk - 1) / kChunk;
    const int64_t index = static_cast<int64_t>(chunkRow) * chunks + chunkColumn;
    const uint64_t h = mix(m_seed ^ mix(static_cast<uint64_t>(index)));
    if (h % 100 >= kChancePercent) return cell;
    cell.row = chunkRow * kChunk + static_cast<int32_t>((h >> 8) % kChunk);
    cell.column = chunkColumn * kChunk + static_cast<int32_t>((h >> 12) % kChunk);
    // A square cut by the world's edge can place its item outside: at size 10 the last one starts
    // at 8, and offsets 2 and 3 fall on 10 and 11. The cell is still vacant here.
    if (!inside(cell.row, cell.column)) return cell;
    cell.level = 1 + static_cast<int32_t>((h >> 24) % kLevels);
    // Of 100 items about 50 are sites, 28 lairs, 18 camps and 4 cities. Without any lair ids the
    // lairs' share goes to the sites, which also keeps the modulo below from dividing by zero.
    const uint64_t roll = (h >> 16) % 100;
    if (roll < 78 && (roll < 50 || m_lairIds.empty())) {
        cell.type = kSite;
        cell.property = 800001 + static_cast<int32_t>((h >> 28) % 3);
        const int64_t perHour = harvestPerHour(cell.level);
        // A site starts with four hours of harvest: 2000 at 500 an hour, or 4000 where the game
        // data has no rate for the level.
        cell.amount = (perHour > 0 ? perHour : 1000) * 4;
        const auto taken = m_taken.find({cell.row, cell.column});
        if (taken != m_taken.end()) cell.amount -= taken->second;
        // An emptied site turns into vacant land and stays so for as long as m_taken remembers it.
        if (cell.amount <= 0) cell = Cell{};
    } else if (roll < 78) {
        cell.type = kLair;
        cell.lair = m_lairIds[(h >> 32) % m_lairIds.size()];
    } else {
        cell.type = roll < 96 ? kCamp : kCity;
        // cityOf() undoes this sum to find the place again, so both must count squares alike.
        cell.owner = kLordIds + index;
        // A camp shows the level a scout of it is priced by.
        cell.campValue = cell.level;
    }
    return cell;
}

ServerWorldMap::Cell ServerWorldMap::seeded(int32_t row, int32_t column) const
{
    if (!inside(row, column)) return Cell{};
    // A square has one item at most, so any other cell of it is vacant. The check of inside()
    // comes first because dividing a negative row would round towards square 0.
    Cell cell = seededInChunk(row / kChunk, column / kChunk);
    if (cell.type == kVacant || cell.row != row || cell.column != column) return Cell{};
    return cell;
}

ServerWorldMap::Cell ServerWorldMap::cellAt(int32_t row, int32_t column, const std::vector<ServerPlayer>& players,
                                            int64_t now) const
{
    // Carries the place asked for even when the answer is vacant or outside the world. The order
    // below is the precedence: a player's city hides a camp, and both hide a seeded item.
    Cell cell;
    cell.row = row;
    cell.column = column;
    if (!inside(row, column)) return cell;
    for (const ServerPlayer& player : players) {
        if (player.cityRow == row && player.cityColumn == column) {
            cell.type = kCity;
            cell.level = strongholdLevel(player);
            cell.owner = player.id;
            return cell;
        }
    }
    for (const ServerPlayer& player : players) {
        for (const ServerMapPlayer::March& march : player.map.marches) {
            // A camp stands from its arrival up to, but not including, the end of its stay: with
            // arrival at 60000 and a stay of 30000 it is there from 60000 to 89999. Before stage 2
            // the stay is not known yet.
            if (march.kind != ServerMapPlayer::kCamp || march.stage < 2 || march.targetRow != row ||
                march.targetColumn != column || now < march.arrival() || now >= march.stayEnd())
                continue;
            cell.type = kCamp;
            cell.level = 1;
            cell.owner = player.id;
            cell.campValue = strongholdLevel(player);
            return cell;
        }
    }
    // seeded() gives a vacant cell without its place, so the one prepared above is returned
    // instead.
    Cell item = seeded(row, column);
    if (item.type == kVacant) return cell;
    return item;
}

void ServerWorldMap::takeFromSite(int32_t row, int32_t column, int64_t amount)
{
    // Harvests of a place add up, and seededInChunk() subtracts the sum from the full amount. Once
    // the site is used up it is no longer a site, and further calls change nothing.
    if (seeded(row, column).type == kSite && amount > 0) m_taken[{row, column}] += amount;
}

// Starts the window one block before the cell's own. With blocks of 10, a span of 30 and a world
// of 100, cell 57 gives 40, cell 5 gives 0 and cell 95 gives 70, pushed back from 80. A map query
// passes its row and column on unchecked, hence the 64-bit arithmetic.
int32_t ServerWorldMap::alignedOrigin(int32_t cell, int32_t span) const
{
    // As the client places its window, so that both count the same blocks.
    const int64_t origin = m_blockSize > 0 ? static_cast<int64_t>(cell) - cell % m_blockSize - m_blockSize : cell;
    if (origin < 0) return 0;
    // Negative when the window is larger than the world; writeCells() cuts off the part before 0.
    const int64_t last = static_cast<int64_t>(m_size) - span;
    return static_cast<int32_t>(origin <= last ? origin : last);
}

ServerWorldMap::Window ServerWorldMap::windowAround(int32_t row, int32_t column) const
{
    Window window;
    window.rows = m_rowBlocks * m_blockSize;
    window.columns = m_columnBlocks * m_blockSize;
    window.row = alignedOrigin(row, window.rows);
    window.column = alignedOrigin(column, window.columns);
    return window;
}

void ServerWorldMap::writeCells(WireFields& out, const Window& window, const std::vector<ServerPlayer>& players,
                                int64_t now) const
{
    // Only the world's part of the window holds anything.
    const int32_t firstRow = std::max(window.row, 0);
    const int32_t firstColumn = std::max(window.column, 0);
    const int32_t endRow = std::min(window.row + window.rows, m_size);
    const int32_t endColumn = std::min(window.column + window.columns, m_size);
    // Keyed by place, so that a player's cell written later replaces the seeded one, and sorted by
    // row and column, which fixes the order within a block.
    std::map<std::pair<int32_t, int32_t>, Cell> cells;
    // Goes by squares rather than cells: a window of 30 by 30 cells starting at 40, 40 takes 64
    // lookups in place of 900.
    for (int32_t chunkRow = firstRow / kChunk; chunkRow * kChunk < endRow; ++chunkRow) {
        for (int32_t chunkColumn = firstColumn / kChunk; chunkColumn * kChunk < endColumn; ++chunkColumn) {
            const Cell cell = seededInChunk(chunkRow, chunkColumn);
            if (cell.type != kVacant && window.holds(cell.row, cell.column)) cells[{cell.row, cell.column}] = cell;
        }
    }
    for (const ServerPlayer& player : players) {
        // cellAt() is asked instead of filling in the cell here, so that its precedence holds. For
        // a camp not yet pitched or already gone it returns what else is there, and vacant cells
        // are dropped below.
        if (window.holds(player.cityRow, player.cityColumn))
            cells[{player.cityRow, player.cityColumn}] = cellAt(player.cityRow, player.cityColumn, players, now);
        for (const ServerMapPlayer::March& march : player.map.marches) {
            if (march.kind == ServerMapPlayer::kCamp && window.holds(march.targetRow, march.targetColumn))
                cells[{march.targetRow, march.targetColumn}] = cellAt(march.targetRow, march.targetColumn, players, now);
        }
    }
    // Holds pointers into `cells`, which must not change from here on.
    std::vector<std::vector<const Cell*>> blocks(static_cast<size_t>(m_rowBlocks) * static_cast<size_t>(m_columnBlocks));
    for (const auto& [place, cell] : cells) {
        if (cell.type == kVacant) continue;
        // In a window from row 40 with blocks of 10, row 57 falls in block row 1; with three
        // blocks to a row and block column 2 that is block 5.
        const int32_t blockRow = (cell.row - window.row) / m_blockSize;
        const int32_t blockColumn = (cell.column - window.column) / m_blockSize;
        blocks[static_cast<size_t>(blockRow) * static_cast<size_t>(m_columnBlocks) + static_cast<size_t>(blockColumn)]
            .push_back(&cell);
    }
    for (const std::vector<const Cell*>& block : blocks) {
        // An empty block still writes its count of 0, as blocks are told apart by their order
        // alone.
        out.int32(static_cast<int32_t>(block.size()));
        for (const Cell* cell : block) writeCell(out, *cell, players, now);
    }
}

void ServerWorldMap::writeCell(WireFields& out, const Cell& cell, const std::vector<ServerPlayer>& players,
                               int64_t now) const
{
    out.int32(cell.type).int32(cell.row).int32(cell.column).int32(cell.level);
    switch (cell.type) {
        case kCity: {
            // The result can be ignored: a city's or camp's owner is a player or a seeded lord,
            // and cityOf() finds both.
            writeSummary(out, cell.owner, players);
            const ServerPlayer* lord = playerOfId(players, cell.owner);
            out.int64(lord != nullptr ? lord->hero.boostLeft(ServerHeroPlayer::kProtection, now) : 0);
            out.int64(lord != nullptr ? lord->hero.boostLeft(ServerHeroPlayer::kScoutImmunity, now) : 0);
            break;
        }
        case kSite:
            out.int32(cell.property).int64(cell.amount);
            break;
        case kLair:
            out.int32(cell.lair).int32(0);  // cleared by nobody yet
            break;
        case kCamp:
            writeSummary(out, cell.owner, players);
            out.int32(cell.campValue);
            break;
        default:
            break;
    }
}

bool ServerWorldMap::lordsPlace(const Cell& cell, const std::vector<ServerPlayer>& players)
{
    // There is no list of lords: an owner who is not among the players is one.
    return (cell.type == kCity || cell.type == kCamp) && cell.owner >= 0 && playerOfId(players, cell.owner) == nullptr;
}

std::string ServerWorldMap::lordName(int64_t owner)
{
    return "Warden " + std::to_string(owner - kLordIds);
}

ServerWorldMap::LordHolding ServerWorldMap::lordHolding(const Cell& cell, int64_t now) const
{
    // Starts from the full holding for the level and takes off what is still missing. A city of
    // level 2 has 80 swordsmen; twelve hours after losing 60 of them it lacks 30 and shows 50.
    LordHolding holding;
    const int64_t level = std::max(cell.level, 1);
    if (cell.type == kCity) {
        holding.troops = {{kSwordsman, static_cast<int32_t>(kCitySwordsmenPerLevel * level)},
                          {kArcher, static_cast<int32_t>(kCityArchersPerLevel * level)}};
        holding.food = kFoodPerLevel * level;
        holding.silver = kSilverPerLevel * level;
        holding.ore = kOrePerLevel * level;
    } else if (cell.type == kCamp) {
        holding.troops = {{kSwordsman, static_cast<int32_t>(kCampSwordsmenPerLevel * level)}};
    }
    const auto lost = m_lordLosses.find({cell.row, cell.column});
    if (lost == m_lordLosses.end()) return holding;
    const LordLoss& loss = lost->second;
    for (auto& [troop, count] : holding.troops) {
        const auto gone = loss.troops.find(troop);
        if (gone != loss.troops.end())
            count = static_cast<int32_t>(std::max<int64_t>(0, count - outstanding(gone->second, loss.at, now)));
    }
    holding.food = std::max<int64_t>(0, holding.food - outstanding(loss.food, loss.at, now));
    holding.silver = std::max<int64_t>(0, holding.silver - outstanding(loss.silver, loss.at, now));
    holding.ore = std::max<int64_t>(0, holding.ore - outstanding(loss.ore, loss.at, now));
    return holding;
}

void ServerWorldMap::lordLost(const Cell& cell, const std::vector<std::pair<int32_t, int32_t>>& troops,
                              int32_t property, int64_t taken, int64_t now)
{
    // A first loss creates an empty entry, which the ageing below leaves at zero.
    LordLoss& loss = m_lordLosses[{cell.row, cell.column}];
    // What is still missing of the losses before counts on from now.
    for (auto& [troop, count] : loss.troops) count = outstanding(count, loss.at, now);
    loss.food = outstanding(loss.food, loss.at, now);
    loss.silver = outstanding(loss.silver, loss.at, now);
    loss.ore = outstanding(loss.ore, loss.at, now);
    // Moved only after all the old losses were reckoned against the former time. With 40 lost,
    // twelve hours later 20 are missing; another 10 make it 30, which take a full day from now to
    // come back.
    loss.at = now;
    for (const auto& [troop, count] : troops) loss.troops[troop] += std::max(count, 0);
    const int64_t plundered = std::max<int64_t>(taken, 0);
    // The same numbers seededInChunk() gives to sites. Plunder of any other property is not
    // recorded.
    if (property == 800001) loss.food += plundered;
    if (property == 800002) loss.silver += plundered;
    if (property == 800003) loss.ore += plundered;
}

bool ServerWorldMap::cityOf(int64_t owner, const std::vector<ServerPlayer>& players, int32_t& row,
                            int32_t& column) const
{
    if (const ServerPlayer* player = playerOfId(players, owner)) {
        row = player->cityRow;
        column = player->cityColumn;
        return true;
    }
    const int32_t chunks = (m_size + kChunk - 1) / kChunk;
    const int64_t index = owner - kLordIds;
    // Also guards the divisions below against a world of size 0. At size 10, with 3 squares per
    // side, index 5 leads to row 1, column 2.
    if (chunks == 0 || index < 0 || index >= static_cast<int64_t>(chunks) * chunks) return false;
    const Cell cell = seededInChunk(static_cast<int32_t>(index / chunks), static_cast<int32_t>(index % chunks));
    // The id may point to a square with no lord in it; `row` and `column` are then left as they
    // were. The place found can be a camp as well as a city, and a player's city may stand on it,
    // which only cellAt() tells.
    if (cell.owner != owner) return false;
    row = cell.row;
    column = cell.column;
    return true;
}

bool ServerWorldMap::writeSummary(WireFields& out, int64_t owner, const std::vector<ServerPlayer>& players) const
{
    int32_t row = 0;
    int32_t column = 0;
    // Returns before anything is written, so that ownerSummary() can still answer with an error.
    if (!cityOf(owner, players, row, column)) return false;
    const ServerPlayer* player = playerOfId(players, owner);
    out.raw(player != nullptr ? ServerMailRecords::summary(*player)
                              : ServerMailRecords::summary(owner, lordName(owner), row, column));
    return true;
}
