#pragma once

#include <cstdint>
#include <vector>

#include "service/ServerPlayer.h"
#include "wire/WireFields.h"

class GameService;

// Heroes held captive: who holds whom, until a release, an execution, a rescue or the escape
// time sets the hero free. Nobody fights a hero on this server yet, so captures are scripted.
class ServerPrison
{
public:
    // The captor's prison takes the captive's hero, both saved. False, and nothing changed, for
    // an unknown player, a player capturing itself, or a hero held already.
    static bool capture(GameService& service, int64_t captorId, int64_t captiveId, int64_t now);

    // Whether the player's hero is held at `now`: captured and not yet escaped.
    static bool held(const GameService& service, const ServerPlayer& player, int64_t now);
    // Sets the hero of the player of an index free and drops it from its captor's prison; both
    // are saved.
    static void setFree(GameService& service, size_t captive);
    // The players whose heroes the player of an index holds at `now`, by index in capture
    // order. Heroes that escaped or whose players are gone are let go first.
    static std::vector<size_t> prisonersOf(GameService& service, size_t captor, int64_t now);

    // A prisoner as the prison lists it: the summary head, no alliance and the whole hero.
    static void writePrisoner(WireFields& out, const ServerPlayer& prisoner, int64_t now);
    // The captor as the captive asks for it: the summary head and the hero in short.
    static void writeCaptor(WireFields& out, const ServerPlayer& captor, bool captorHeld);
    // The hero's own record, as the player record and the prisoner list carry it.
    static void writeHero(WireFields& out, const ServerPlayer& player, bool captured, int64_t now);
};
