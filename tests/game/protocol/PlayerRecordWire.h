#pragma once

#include <cstdint>
#include <string>

#include "game/model/ModelTestSupport.h"

// The player record of a login or register reply: no lists, a hero, the given login and
// password.
inline Wire playerRecord(int64_t id, const std::string& login, const std::string& password, int64_t shutdown = 0)
{
    Wire w;
    w.i64(id).str(login).str("Name").str(password).str("");
    w.i32(10).i32(20);                                      // city row, column
    w.i64(100).i64(200).i64(300).i64(400);                  // food, silver, ore, militia
    w.i32(0).i32(0).i32(0).i32(0);                          // workers
    w.i32(5).i64(0);                                        // energy
    w.i32(250).i32(0).i32(100).i32(0).i64(0);               // gold, charged, troop size, upgrades, heal
    w.i32(0).i32(0);                                        // essences
    w.i32(0).i32(0);                                        // gears, gear crafts
    w.i32(0).i32(0).i32(0).i32(0).i32(0).i32(0);            // badges
    w.i32(1).i32(3).i32(0).i64(0).i32(12).i64(400).i32(2);  // hero
    w.i32(0).i64(-1).i32(0).i32(0);                         // blocked, alliance, no chats
    w.i64(shutdown);                                        // shutdown
    w.i32(1).i32(3).i32(0).i32(1).i32(5);                   // checks, renames, portrait, lair times
    w.i32(0).i64(0).i32(0);                                 // wonder title, casino chips
    w.str("fb-player").i32(0).i32(0).i32(0).i32(0);
    w.i32(0).i32(0).i32(0).i32(0).i32(0).i32(0);  // items, buildings, orders, boosts, researches, troops
    w.i32(0).i32(0);                              // no main quest, badge
    w.i32(0).i32(0);                              // event
    w.i32(0);                                     // campaigns
    return w;
}
