/*
 * Keeps track of captured heroes and writes them to the wire. A capture is recorded twice, as
 * captor id and time on the captive's hero and as an entry in the captor's prisoner list, and both
 * sides have to change together. The captive's side decides: a list entry whose captive names
 * another captor is stale and gets dropped. No timer frees a hero; an escape is worked out from
 * the capture time when someone asks, and the records are cleared at the next capture or listing.
 */
#include "city/ServerPrison.h"

#include <algorithm>

#include "protocol/MessageIds.h"
#include "service/GameService.h"

namespace {

void writeSummaryHead(WireFields& out, const ServerPlayer& player)
{
    // No wonder title, no extra text, nothing charged.
    out.int64(player.id).int32(0).string(player.name).string("").int32(0).int32(player.cityRow).int32(player.cityColumn);
}

}  // namespace

bool ServerPrison::capture(GameService& service, int64_t captorId, int64_t captiveId, int64_t now)
{
    // findPlayerId turns an id into an index, negative for an unknown player. The prison stores
    // ids and looks the index up again on each use.
    const int64_t captor = service.findPlayerId(captorId);
    const int64_t captive = service.findPlayerId(captiveId);
    if (captor < 0 || captive < 0 || captor == captive) return false;
    ServerHeroPlayer& hero = service.player(static_cast<size_t>(captive)).hero;
    if (held(service, service.player(static_cast<size_t>(captive)), now)) return false;
    // One that escaped is let go by its old captor first.
    if (hero.captorId != -1) setFree(service, static_cast<size_t>(captive));
    // The escaped hero's old entry was removed above, so a captor who takes the same hero again
    // does not end up with two entries for it.
    hero.captorId = captorId;
    hero.capturedAt = now;
    service.player(static_cast<size_t>(captor)).hero.prisoners.push_back({captiveId, now});
    hero.pushes.push_back(pushPayload(MessageId::kNotifyHeroCaptured,
                                      WireFields().string(service.player(static_cast<size_t>(captor)).name)));
    service.savePlayer(static_cast<size_t>(captive));
    service.savePlayer(static_cast<size_t>(captor));
    return true;
}

bool ServerPrison::held(const GameService& service, const ServerPlayer& player, int64_t now)
{
    if (player.hero.captorId == -1) return false;
    // An escape time of zero or less means that heroes never escape by themselves. With 500 and a
    // capture at 1000, the hero is held at 1499 and free at 1500.
    const int64_t escape = service.heroRules().escapeTime();
    return escape <= 0 || now - player.hero.capturedAt < escape;
}

void ServerPrison::setFree(GameService& service, size_t captive)
{
    ServerHeroPlayer& hero = service.player(captive).hero;
    // The captor has to be looked up before the id is cleared on the next lines, or its list could
    // no longer be found.
    const int64_t captor = service.findPlayerId(hero.captorId);
    const int64_t captiveId = service.player(captive).id;
    hero.captorId = -1;
    hero.capturedAt = 0;
    service.savePlayer(captive);
    // The captive is already free and saved at this point, so a captor who no longer exists does
    // not keep the hero locked up.
    if (captor < 0) return;
    std::vector<ServerHeroPlayer::Prisoner>& prisoners = service.player(static_cast<size_t>(captor)).hero.prisoners;
    prisoners.erase(std::remove_if(prisoners.begin(), prisoners.end(),
                                   [captiveId](const ServerHeroPlayer::Prisoner& p) { return p.playerId == captiveId; }),
                    prisoners.end());
    service.savePlayer(static_cast<size_t>(captor));
}

std::vector<size_t> ServerPrison::prisonersOf(GameService& service, size_t captor, int64_t now)
{
    std::vector<size_t> held;
    // Escaped heroes are only collected during the walk, because setFree erases from the very list
    // being walked and would invalidate the iterator.
    std::vector<size_t> escaped;
    bool dropped = false;
    const int64_t captorId = service.player(captor).id;
    std::vector<ServerHeroPlayer::Prisoner>& prisoners = service.player(captor).hero.prisoners;
    for (auto p = prisoners.begin(); p != prisoners.end();) {
        const int64_t index = service.findPlayerId(p->playerId);
        // The entry goes without touching the captive: either that player is gone or its hero
        // belongs to someone else or to nobody by now.
        if (index < 0 || service.player(static_cast<size_t>(index)).hero.captorId != captorId) {
            p = prisoners.erase(p);
            dropped = true;
            continue;
        }
        if (ServerPrison::held(service, service.player(static_cast<size_t>(index)), now)) {
            held.push_back(static_cast<size_t>(index));
        } else {
            escaped.push_back(static_cast<size_t>(index));
        }
        ++p;
    }
    // Stale entries are saved here, since setFree saves the captor only when a hero has escaped.
    if (dropped) service.savePlayer(captor);
    for (size_t index : escaped) setFree(service, index);
    return held;
}

void ServerPrison::writePrisoner(WireFields& out, const ServerPlayer& prisoner, int64_t now)
{
    writeSummaryHead(out, prisoner);
    out.string("");  // no alliance
    writeHero(out, prisoner, true, now);
}

void ServerPrison::writeCaptor(WireFields& out, const ServerPlayer& captor, bool captorHeld)
{
    writeSummaryHead(out, captor);
    out.int32(captor.hero.portrait).int32(captor.hero.level).int32(captorHeld ? 1 : 0);
}

void ServerPrison::writeHero(WireFields& out, const ServerPlayer& player, bool captured, int64_t now)
{
    const ServerHeroPlayer& hero = player.hero;
    // The client gets the time spent in prison, not the moment of capture. It is kept from going
    // below zero when the capture lies after now, and is zero for a hero written as not captured.
    out.int32(hero.portrait).int32(captured ? 1 : 0).int64(captured ? std::max<int64_t>(0, now - hero.capturedAt) : 0);
    out.int32(hero.level).int64(hero.exp).int32(hero.skillPoints);
}
