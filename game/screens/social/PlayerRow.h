#pragma once

class CCNode;
class Player;

// The sender or contact part of a mail or contact row: the hero level in its box, the name on
// its strip and, right of the name, the VIP tag and level digits of a player who has a VIP level.
// Fractions are of the cell.
namespace PlayerRow {

struct Tags
{
    int level;
    int name;
    int vipTag;
    int vipDigits;
};

// Which of the level box and the name strip, which overlap, is made first (and so lies under).
enum class Order
{
    kStripFirst,
    kLevelBoxFirst
};

// Built once per cell with the level box centred at x; returns the name's left edge.
float build(CCNode* cell, float levelX, float y, const Tags& tags, Order order);
// Shows the level, the name (its left edge kept) and the VIP level of the player, or the level 0
// and no VIP level without one (a system mail's sender). The cell was built with the same tags.
void fill(CCNode* cell, Player* player, const char* name, const Tags& tags);

}  // namespace PlayerRow
