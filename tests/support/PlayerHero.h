#pragma once

#include <cstdint>

#include "model/Hero.h"
#include "model/Player.h"

// A player as the game holds every player it shows: its own from the login reply on, whose
// record always carries the hero, and the others as their summaries bring them. A new player's
// hero has portrait 1 at level 1. The hero is returned, owned by the player.
inline Hero* giveHero(Player* player, int32_t level = 1, int32_t portrait = 1)
{
    Hero* hero = Hero::create();
    hero->setId(portrait);
    hero->setLevel(level);
    player->setHero(hero);
    hero->release();
    return hero;
}
