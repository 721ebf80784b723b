#pragma once

#include <cstdint>

#include "core/CCObject.h"

// The current player. For now only the property-id tables: ids 800000 and up name the player's
// resources and derived panel values; ids below are items.
class Player : public CCObject
{
public:
    // "gold" 800000, "food" 800001 ... "player_level" 800504; -1 for any other name.
    static int32_t getPropertyIdByName(const char* name);
    // The key of an id, from which its icon and display name are made; "" (never null) for ids
    // without one. 800500 has "rmb_currency" only while the language is simplified Chinese.
    static const char* getPropertyKey(int32_t id);
};
