// The prison's and the captive hero's requests: the heroes the player holds, releasing or
// executing one for a reward, who holds the player's own hero and buying it free.
#include <cstdint>

#include "account/GoldPropertyUpdate.h"
#include "city/ServerPrison.h"
#include "protocol/MessageIds.h"
#include "service/GameService.h"
#include "service/PayloadReader.h"
#include "service/RequestTable.h"
#include "wire/WireFields.h"

namespace {

constexpr int32_t kPrisonSilver = 800002;
// Silver per level of the hero let go: an execution pays more than a release.
constexpr int64_t kReleaseSilverPerLevel = 1000;
constexpr int64_t kExecuteSilverPerLevel = 2000;

WireBytes prisoners(RequestContext& c)
{
    const std::vector<size_t> held = ServerPrison::prisonersOf(c.service, *c.session.player, c.now);
    WireFields w;
    w.int32(static_cast<int32_t>(held.size()));
    for (size_t prisoner : held) ServerPrison::writePrisoner(w, c.service.player(prisoner), c.now);
    return replyPayload(w);
}

WireBytes captor(RequestContext& c)
{
    const size_t self = *c.session.player;
    const ServerPlayer& player = c.player();
    const int64_t holder = c.service.findPlayerId(player.hero.captorId);
    if (!ServerPrison::held(c.service, player, c.now) || holder < 0) {
        // Escaped, or held by a player who is gone: free from now on.
        if (player.hero.captorId != -1) ServerPrison::setFree(c.service, self);
        return errorPayload(MessageError::kNotCaptured, {});
    }
    const ServerPlayer& captor = c.service.player(static_cast<size_t>(holder));
    WireFields w;
    ServerPrison::writeCaptor(w, captor, ServerPrison::held(c.service, captor, c.now));
    return replyPayload(w);
}

// Lets a held hero go, paying the captor silver by the hero's level; 20019 for one not held.
WireBytes letGo(RequestContext& c, bool execute)
{
    const int64_t id = c.in.int64();
    if (!c.in.ok()) return {};
    const size_t self = *c.session.player;
    int64_t found = -1;
    for (size_t prisoner : ServerPrison::prisonersOf(c.service, self, c.now)) {
        if (c.service.player(prisoner).id == id) found = static_cast<int64_t>(prisoner);
    }
    if (found < 0) return errorPayload(MessageError::kNotCaptured, {});
    const ServerPlayer& prisoner = c.service.player(static_cast<size_t>(found));
    if (execute && c.now - prisoner.hero.capturedAt < c.service.heroRules().executeTime())
        return errorPayload(MessageError::kNotEnough, {});
    const int64_t silver = (execute ? kExecuteSilverPerLevel : kReleaseSilverPerLevel) * prisoner.hero.level;
    // The hero's player hears who let it go.
    WireFields told = WireFields().string(c.player().name);
    if (execute) told.int32(0);  // no notices
    c.service.player(static_cast<size_t>(found))
        .hero.pushes.push_back(pushPayload(execute ? MessageId::kNotifyHeroExecuted : MessageId::kNotifyHeroReleased, told));
    ServerPrison::setFree(c.service, static_cast<size_t>(found));
    ServerPlayer& player = c.player();
    player.silver += silver;
    WireFields w;
    w.int32(1).int32(1).int32(kPrisonSilver).int64(silver);          // the reward
    w.int32(1).int32(0).int64(silver).int32(kPrisonSilver).int64(player.silver);  // its notice
    return replyPayload(w);
}

WireBytes release(RequestContext& c)
{
    return letGo(c, false);
}

WireBytes execute(RequestContext& c)
{
    return letGo(c, true);
}

WireBytes rescue(RequestContext& c)
{
    const size_t self = *c.session.player;
    ServerPlayer& player = c.player();
    if (!ServerPrison::held(c.service, player, c.now)) {
        if (player.hero.captorId != -1) ServerPrison::setFree(c.service, self);
        return errorPayload(MessageError::kAlreadyDone, goldPropertyUpdate(player.gold));
    }
    const int32_t denominator = c.service.heroRules().rescueDenominator();
    if (denominator <= 0) return errorPayload(MessageError::kUnknown, {});
    const int64_t price = static_cast<int64_t>(player.hero.level) * player.hero.level / denominator;
    if (player.gold < price) return errorPayload(MessageError::kNotEnough, goldPropertyUpdate(player.gold));
    player.gold -= static_cast<int32_t>(price);
    ServerPrison::setFree(c.service, self);
    return replyPayload(goldPropertyUpdate(player.gold));
}

}  // namespace

void addPrisonerRequests(RequestTable& table)
{
    using Access = RequestTable::Access;
    table.add(MessageId::kPrisonerQuery, prisoners, Access::Player, false);
    table.add(MessageId::kPrisonerSelfQuery, captor, Access::Player, false);
    table.add(MessageId::kPrisonerRelease, release, Access::Player, true);
    table.add(MessageId::kPrisonerExecute, execute, Access::Player, true);
    table.add(MessageId::kPrisonerRescue, rescue, Access::Player, true);
}
