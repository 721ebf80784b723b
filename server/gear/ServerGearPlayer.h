#pragma once

#include <cstdint>
#include <map>
#include <vector>

// A player's gear: the pieces owned, the crafting materials, and the two essences spent on
// forging and runes. Gems are items, kept in the player's item bag.
struct ServerGearPlayer
{
    struct Piece
    {
        int32_t id = 0;       // the instance id, unique to the player
        int32_t gear = 0;     // the gear kind of "gears.xml"
        int32_t quality = 1;  // 1 .. quality_max
        int32_t rune = -1;    // a campaign skill id, -1 for none
        bool equipped = false;
        std::vector<int32_t> gems;  // a gem item id per socket, 0 for an empty one
        bool operator==(const Piece&) const = default;
    };

    std::vector<Piece> pieces;
    // Crafting material id and count; what a new player starts with, to forge from the first day.
    std::map<int32_t, int32_t> crafts = {{1, 20}, {2, 20}, {3, 20}, {4, 20}, {5, 20}, {6, 20}};
    int32_t gearEssence = 100;
    int32_t runeEssence = 1000;
    int32_t lastPieceId = 0;

    // Null for an instance id the player does not own.
    Piece* find(int32_t id)
    {
        for (Piece& piece : pieces) {
            if (piece.id == id) return &piece;
        }
        return nullptr;
    }
    bool operator==(const ServerGearPlayer&) const = default;
};
