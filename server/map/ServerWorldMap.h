#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "service/ServerPlayer.h"
#include "wire/WireFields.h"
#include "wire/WireFrames.h"

// The shared world map: sites, lairs, camps and cities of server-made lords placed from a seed,
// with the players' cities and camps laid over them. Only a site's remaining amount changes here;
// everything else follows from the seed and the players.
class ServerWorldMap
{
public:
    enum CellType : int32_t
    {
        kVacant = -1,
        kCity = 0,
        kSite = 1,
        kLair = 2,
        kCamp = 3,
    };

    // A city's level: its stronghold's; a city without one still stands at level 1.
    static int32_t strongholdLevel(const ServerPlayer& player);

    struct Cell
    {
        int32_t type = kVacant;
        int32_t row = 0;
        int32_t column = 0;
        int32_t level = 0;
        int32_t property = 0;  // a site's resource
        int64_t amount = 0;    // a site's remaining amount
        int32_t lair = 0;      // a lair's id
        int64_t owner = -1;    // a city's or camp's owner
        int32_t campValue = 0;  // a camp's level, as a scout of it is priced
    };

    // "gamedata.xml" gives the world's size, its blocks and the window; "map_lair.xml" the lairs.
    ServerWorldMap(const WireBytes& gameData, const WireBytes& lairs, uint64_t seed);

    int32_t size() const { return m_size; }
    bool inside(int32_t row, int32_t column) const
    {
        return row >= 0 && column >= 0 && row < m_size && column < m_size;
    }
    // The wonder stands at the world's centre.
    int32_t wonderRow() const { return m_size / 2; }
    int32_t wonderColumn() const { return m_size / 2; }
    const std::vector<int64_t>& rallyDurations() const { return m_rallyDurations; }
    // The harvest per hour of a site level; 0 for a level the data has none for.
    int64_t harvestPerHour(int32_t level) const;

    // What stands on a cell: a player's city, a player's camp, else the seeded item.
    Cell cellAt(int32_t row, int32_t column, const std::vector<ServerPlayer>& players, int64_t now) const;
    // Takes a harvested amount from a site; an emptied site leaves vacant land.
    void takeFromSite(int32_t row, int32_t column, int64_t amount);

    // The cells the client's window around a place covers: whole blocks from the block before
    // the place's, moved back so that the window ends at the world's far edge.
    struct Window
    {
        int32_t row = 0;
        int32_t column = 0;
        int32_t rows = 0;
        int32_t columns = 0;
        bool holds(int32_t r, int32_t c) const
        {
            return r >= row && c >= column && r - row < rows && c - column < columns;
        }
    };
    Window windowAround(int32_t row, int32_t column) const;
    // The window's cells block by block, row-major, each block's non-vacant cells after their
    // count, as the client reads them.
    void writeCells(WireFields& out, const Window& window, const std::vector<ServerPlayer>& players,
                    int64_t now) const;
    // A cell record of a non-vacant cell, a city's protection as it runs on from `now`.
    void writeCell(WireFields& out, const Cell& cell, const std::vector<ServerPlayer>& players, int64_t now) const;
    // The summary of a player or of a server-made lord; false when nobody has the id.
    bool writeSummary(WireFields& out, int64_t owner, const std::vector<ServerPlayer>& players) const;
    // The place of a lord's or player's city; false when nobody has the id.
    bool cityOf(int64_t owner, const std::vector<ServerPlayer>& players, int32_t& row, int32_t& column) const;

    // What a server-made lord holds at his city or camp, as a player of its level would: troops,
    // and at a city stores. What attacks took comes back over a day.
    struct LordHolding
    {
        std::vector<std::pair<int32_t, int32_t>> troops;  // troop id and count
        int64_t food = 0;
        int64_t silver = 0;
        int64_t ore = 0;
    };
    // Whether the cell is a city or camp of a server-made lord, not of a player.
    static bool lordsPlace(const Cell& cell, const std::vector<ServerPlayer>& players);
    static std::string lordName(int64_t owner);
    LordHolding lordHolding(const Cell& cell, int64_t now) const;
    // An attack's toll on a lord's place: each troop's losses, and a store's plunder.
    void lordLost(const Cell& cell, const std::vector<std::pair<int32_t, int32_t>>& troops, int32_t property,
                  int64_t taken, int64_t now);

    // A seeded draw: the same key always gives the same word.
    static uint64_t draw(uint64_t key);

    // Ids of server-made lords lie below every player's.
    static constexpr int64_t kLordIds = 1000000;

private:
    Cell seeded(int32_t row, int32_t column) const;
    Cell seededInChunk(int32_t chunkRow, int32_t chunkColumn) const;
    int32_t alignedOrigin(int32_t cell, int32_t span) const;

    int32_t m_size = 0;
    int32_t m_blockSize = 0;
    int32_t m_rowBlocks = 0;
    int32_t m_columnBlocks = 0;
    std::vector<int64_t> m_rallyDurations;
    std::vector<int64_t> m_harvestBase;
    std::vector<int32_t> m_lairIds;
    uint64_t m_seed = 0;
    // Sites harvested so far: the amount taken, by cell.
    std::map<std::pair<int32_t, int32_t>, int64_t> m_taken;
    // What the lords' places lost, by cell, as it stood at `at`.
    struct LordLoss
    {
        std::map<int32_t, int64_t> troops;
        int64_t food = 0;
        int64_t silver = 0;
        int64_t ore = 0;
        int64_t at = 0;
    };
    std::map<std::pair<int32_t, int32_t>, LordLoss> m_lordLosses;
};
